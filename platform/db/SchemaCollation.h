#pragma once

#include <QString>
#include <optional>

namespace platform::db {

class Connection;

// Builds before the Polish case-insensitive collation had a name of its own declared it as
// NOCASE, which the connection redefines. Other tools read that name as SQLite's own
// NOCASE, an order of their own: their integrity check reports the program's indexes out
// of order, and what they write leaves indexes out of the program's order. A file moves to
// the collation's own name (PolishCollationName) once, when the program opens it.

// The schema statement with every "COLLATE NOCASE" (the name bare or quoted) naming
// PolishCollationName instead; literals and comments are left as they are.
QString withPolishCollationName(const QString& sql);

// Whether any object of the database's schema still declares NOCASE.
bool usesOldCollationName(Connection& db);

// Two rows of a unique index that the Polish collation takes for one, written by another
// tool: the values of column in table that differ only in letter case.
struct CaseDuplicate {
    QString table;
    QString column;
    QString first;
    QString second;
};

// Looks through every unique index with a text column in a case-insensitive collation for
// two rows equal in the Polish collation, reading only and past the indexes: the first
// found, none when the rebuild of moveToPolishCollationName can take every index.
std::optional<CaseDuplicate> findCaseDuplicate(Connection& db);

// Renames NOCASE to PolishCollationName in the schema's statements and rebuilds every
// index, in one transaction that takes the write lock at once; the stored values stay as
// they are. Answers whether anything was renamed (not when the schema names NOCASE
// nowhere, as another workstation may have moved it meanwhile). Throws DbError with
// nothing changed: a refused write, another workstation's lock, or a unique index that
// holds two values equal in the Polish collation (written by another tool).
bool moveToPolishCollationName(Connection& db);

}  // namespace platform::db
