#pragma once

#include <QString>

namespace core {

// The administrator's login in a new database.
inline const QString AdministratorLogin = QStringLiteral("ADMINISTRATOR");

// Creates a new database file at the current version from the schema scripts of every
// subsystem, with the rows a new database needs; the administrator's password is stored
// as a hash. Throws platform::db::DbError; an existing file is refused and left as it was,
// and so is an empty password.
void CreateNewDatabase(const QString& path, const QString& administratorPassword);

}  // namespace core
