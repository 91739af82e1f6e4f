#pragma once

#include <QString>

namespace platform::db {
class Connection;
}

// Whether a file is a database of this program: the start checks the file it opens, a
// restore the copy it would write over the database.
namespace core {

// Throws DbError (SQLITE_NOTADB) when the file open on connection lacks the program's table
// OPCJE: a database without tables, or another program's. A failed read throws its own.
void RequireProgramTables(platform::db::Connection& connection);

// Whether a stored OPCJE.db_wersja is one the program opens or upgrades: a whole number from
// 1 to DatabaseVersion, blanks around it left out ("1.0" counts as 1).
bool IsKnownDatabaseVersion(const QString& storedVersion);

// What is wrong with a database file offered in place of the program's database.
struct DatabaseFileCheck {
    enum Fault {
        Sound,
        NotProgramDatabase,  // no SQLite file, or one without the program's tables
        Damaged,             // PRAGMA quick_check found damage, or a page cannot be read
        UnknownVersion,      // OPCJE holds a version the program neither opens nor upgrades
        Unreadable,          // the file cannot be read (rights, a disk fault)
    };
    Fault fault = Sound;
    QString version;  // the stored version, for UnknownVersion
    QString details;  // SQLite's text, or what was found
};

// Opens the file read-only through the program's connection and checks it whole: the
// program's tables (RequireProgramTables), PRAGMA quick_check ok, and one version in OPCJE
// that IsKnownDatabaseVersion takes.
DatabaseFileCheck CheckDatabaseFile(const QString& path);

}  // namespace core
