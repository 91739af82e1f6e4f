#pragma once

#include <QString>

namespace platform::db {
class Connection;
}

namespace core {

// The administrator's login in a new database.
inline const QString AdministratorLogin = QStringLiteral("ADMINISTRATOR");

// Creates a new database file at the current version from the schema scripts of every
// subsystem, with the rows a new database needs; the administrator's password is stored
// as a hash. Throws platform::db::DbError; an existing file is refused and left as it was,
// and so is an empty password.
void CreateNewDatabase(const QString& path, const QString& administratorPassword);

// Gives a database at the current version what the schema scripts have gained since an
// earlier build created it, so that it holds the objects a new database gets, without a
// new version number. Compared with a database made from the scripts: a missing table is
// created and given the rows the scripts write into it; a missing index, view or trigger
// is created, and one whose stored SQL differs is made again from the scripts; an object
// the scripts drop with "DROP ... IF EXISTS" and no longer create is dropped. A table that
// exists gets the columns the scripts added to it (as they define them, with a default for
// the rows it holds) and is otherwise left as it is, but for a table the scripts fill from other
// tables (INSERT ... SELECT ... FROM): when a trigger writing it is missing or differs, it is
// emptied and filled again, since it was not kept while that trigger was away. Everything is done
// in one transaction, taken only when something differs, so a current database is not written.
// Answers whether anything changed; throws platform::db::DbError (nothing changed then).
bool UpdateSchema(platform::db::Connection& db);

}  // namespace core
