#pragma once

#include <QString>

namespace platform::db {
class Connection;
}

// Whether a file is a database of this program: the start asks it of the file it opens
// before anything is written into it, a restore of the copy it would write over the
// database.
namespace core {

// Whether a stored OPCJE.db_wersja is one the program opens or upgrades: a whole number from
// 1 to DatabaseVersion, blanks around it left out ("1.0" counts as 1).
bool IsKnownDatabaseVersion(const QString& storedVersion);

// What is wrong with a database file offered in place of the program's database.
struct DatabaseFileCheck {
    enum Fault {
        Sound,
        NotProgramDatabase,  // no SQLite file, or one without the program's tables
        NoVersion,           // the program's tables, but not one version row in OPCJE
        Damaged,             // PRAGMA quick_check found damage, or a page cannot be read
        UnknownVersion,      // OPCJE holds a version the program neither opens nor upgrades
        Unreadable,          // the file cannot be read (rights, a disk fault)
    };
    Fault fault = Sound;
    QString version;  // the stored version, when there is one
    QString details;  // SQLite's text, or what was found
};

// The one answer to "is this the program's database?", read from the schema and OPCJE of
// the file open on connection only (no page of the other tables): the tables every build's
// schema has had, OPCJE with nazwa_opcji and wartosc_opcji, UZYTKOWNICY with LOGIN_UZY and
// HASLO_UZY, and MASZYNY (a table a later build added is not asked for: the start adds it),
// then the version row as the start reads it. Sound (with the version), NotProgramDatabase
// or NoVersion, with what is missing in details. A failed read throws its DbError.
DatabaseFileCheck AskProgramDatabase(platform::db::Connection& connection);

// AskProgramDatabase of the database file at path, asked before anything is written into
// it, so that the file and its side files stay byte for byte whatever the answer
// (platform::db::readUntouched: another connection's write lock waited for up to
// busyTimeoutMs). The copy it may need lies in a scratch folder ".zelm-kopia-XXXXXX" of the
// local temporary folder, or of the file's own folder when that has no room. A failed read
// throws its DbError (platform::db::CopyWriteError when no folder took the copy).
DatabaseFileCheck AskDatabaseFileUntouched(const QString& path, int busyTimeoutMs);

// Tells that the database holds no version row, or more than one (the start ends then).
void TellMissingDatabaseVersion();

// Opens the file read-only through the program's connection and checks it whole:
// AskProgramDatabase, PRAGMA quick_check ok, and a version that IsKnownDatabaseVersion
// takes. A file without its version row counts as NotProgramDatabase here.
DatabaseFileCheck CheckDatabaseFile(const QString& path);

}  // namespace core
