/*
 * Judges whether a SQLite file is a database of this program and, for a file offered in its place,
 * whether it is fit for use. The inner askProgramDatabase reads the schema and the version row;
 * AskProgramDatabase wraps it and turns a refused statement into an answer.
 * AskDatabaseFileUntouched runs that question through readUntouched and lets read errors out as
 * DbError. CheckDatabaseFile opens the file itself, adds the damage and version checks, and
 * reports a DbError as a fault instead.
 */
#include "core/ProgramDatabase.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <memory>

#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/uConst.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/UntouchedRead.h"
#include "platform/files/LockedFiles.h"

namespace core {

using platform::db::DbError;

namespace {

// SQLite's extended codes keep the primary code in the low byte, so the mask makes every variant
// match: 266, a failed read, gives 266 & 255 = 10, SQLITE_IOERR, and is not taken for
// SQLITE_NOTADB.
DatabaseFileCheck::Fault faultOf(const DbError& error) {
    if ((error.code() & 0xff) == SQLITE_NOTADB)
        return DatabaseFileCheck::NotProgramDatabase;
    return IsDatabaseDamaged(error) ? DatabaseFileCheck::Damaged : DatabaseFileCheck::Unreadable;
}

// The question's answer; a statement of it that the file refuses (a collation or a
// function the program lacks) throws SQLITE_ERROR's DbError.
DatabaseFileCheck askProgramDatabase(platform::db::Connection& connection) {
    // The tables and columns every build's schema has had.
    static const struct {
        const char* table;
        QStringList columns;
    } required[] = {
        {"opcje", {QStringLiteral("nazwa_opcji"), QStringLiteral("wartosc_opcji")}},
        {"uzytkownicy", {QStringLiteral("login_uzy"), QStringLiteral("haslo_uzy")}},
        {"maszyny", {}},
    };
    // The join gives one row for each column, so a single read covers all three tables. Names are
    // lowered on both sides because SQLite does not tell their case apart, while the comparison in
    // QStringList does.
    const platform::db::ResultSet found = connection.select(QStringLiteral(
        "SELECT lower(m.name), lower(c.name) FROM sqlite_master AS m "
        "JOIN pragma_table_info(m.name) AS c "
        "WHERE m.type = 'table' AND lower(m.name) IN ('opcje', 'uzytkownicy', 'maszyny')"));
    QHash<QString, QStringList> columns;
    for (const auto& row : found.rows)
        columns[row.at(0).toString()] << row.at(1).toString();
    DatabaseFileCheck answer;
    QStringList missing;
    // Goes on after the first gap so that the message names everything missing, for example
    // "tabeli MASZYNY, kolumny OPCJE.wartosc_opcji". A missing table is named once, without its
    // columns.
    for (const auto& need : required) {
        const QString table = QString::fromLatin1(need.table);
        if (!columns.contains(table)) {
            missing << QStringLiteral("tabeli %1").arg(table.toUpper());
            continue;
        }
        for (const QString& column : need.columns) {
            if (!columns.value(table).contains(column))
                missing << QStringLiteral("kolumny %1.%2").arg(table.toUpper(), column);
        }
    }
    if (!missing.isEmpty()) {
        answer.fault = DatabaseFileCheck::NotProgramDatabase;
        answer.details = QStringLiteral("Plik bazy danych nie zawiera ") +
                         missing.join(QStringLiteral(", ")) + QStringLiteral(" programu.");
        return answer;
    }
    // The version row as the start's version check reads it.
    const platform::db::ResultSet version = connection.select(
        QStringLiteral("SELECT wartosc_opcji FROM opcje WHERE nazwa_opcji LIKE 'db_wersja'"));
    // No row and several rows both count as no version, since nothing tells which of several would
    // be right. LIKE ignores the case of the option's name, so rows that differ only in case are
    // counted together.
    if (version.rows.size() != 1) {
        answer.fault = DatabaseFileCheck::NoVersion;
        answer.details = QStringLiteral("Brak informacji o wersji bazy danych.");
        return answer;
    }
    answer.version = version.rows.front().at(0).toString();
    return answer;
}

}  // namespace

// SQLITE_ERROR means that SQLite would not run the statement on this schema, which says something
// about the file. Other errors, such as a lock or a failed read, say nothing about whose database
// it is and go on to the caller.
DatabaseFileCheck AskProgramDatabase(platform::db::Connection& connection) {
    try {
        return askProgramDatabase(connection);
    } catch (const DbError& e) {
        // Its tables hold what no database of the program holds.
        if ((e.code() & 0xff) != SQLITE_ERROR)
            throw;
        DatabaseFileCheck answer;
        answer.fault = DatabaseFileCheck::NotProgramDatabase;
        answer.details = e.message();
        return answer;
    }
}

DatabaseFileCheck AskDatabaseFileUntouched(const QString& path, int busyTimeoutMs) {
    // Declared outside the lambda so that the scratch folder lasts until the read is over, not
    // just until its path has been returned.
    std::unique_ptr<platform::files::ScratchDir> scratch;
    const auto scratchFolder = [&scratch, &path](qint64 bytes) {
        const QString own = QFileInfo(path).absolutePath();
        // What a check ended by a crash left in the file's folder.
        platform::files::RemoveAbandonedScratch(own);
        // The temporary folder is offered first and the file's own folder second. An empty result,
        // here or below, means that no folder can take the copy.
        const QString parent = platform::files::ScratchParent(bytes, {QDir::tempPath(), own});
        if (parent.isEmpty())
            return QString();
        scratch = std::make_unique<platform::files::ScratchDir>(parent);
        return scratch->isValid() ? scratch->path() : QString();
    };
    DatabaseFileCheck answer;
    platform::db::readUntouched(path, busyTimeoutMs, scratchFolder,
                                [&answer](platform::db::Connection& connection) {
                                    answer = AskProgramDatabase(connection);
                                });
    return answer;
}

void TellMissingDatabaseVersion() {
    ShowAlert(AlertError, QStringLiteral("Nie można dokonać konwersji bazy!"),
              QStringLiteral("[ZELM0006] Brak informacji o wersji bazy danych."));
}

// toInt refuses "1.0", so exactly that text is mapped to "1" first. " 1.0 " therefore passes as 1,
// while "1.5", an empty text and "0" are refused.
bool IsKnownDatabaseVersion(const QString& storedVersion) {
    const QString text = storedVersion.trimmed();
    bool ok = false;
    const int version = (text == QLatin1String("1.0") ? QStringLiteral("1") : text).toInt(&ok);
    return ok && version >= 1 && version <= DatabaseVersion.toInt();
}

DatabaseFileCheck CheckDatabaseFile(const QString& path) {
    DatabaseFileCheck check;
    platform::db::Connection connection;
    try {
        connection.open(path, false, true);
        check = AskProgramDatabase(connection);
        // Only a foreign file ends the check here. One without a version goes on to the damage
        // check first, so a file that is both damaged and without its version is reported as
        // Damaged.
        if (check.fault == DatabaseFileCheck::NotProgramDatabase)
            return check;
        // The argument stops the list after ten problems, which keeps details short for a badly
        // damaged file.
        const platform::db::ResultSet found =
            connection.select(QStringLiteral("PRAGMA quick_check(10)"));
        QStringList problems;
        for (const auto& row : found.rows)
            problems << row.at(0).toString();
        // An undamaged file answers with the single row "ok"; anything else is a list of problems,
        // even when it has one entry.
        if (problems != QStringList{QStringLiteral("ok")}) {
            check.fault = DatabaseFileCheck::Damaged;
            check.details = problems.join(QLatin1Char('\n'));
            return check;
        }
        // A copy without its version cannot be opened: it is no database of the program.
        if (check.fault == DatabaseFileCheck::NoVersion) {
            check.fault = DatabaseFileCheck::NotProgramDatabase;
            return check;
        }
        if (!IsKnownDatabaseVersion(check.version)) {
            check.fault = DatabaseFileCheck::UnknownVersion;
            check.details = QStringLiteral("Baza danych ma wersję '%1', program wymaga wersji %2.")
                                .arg(check.version, DatabaseVersion);
        }
    } catch (const DbError& e) {
        // Reached from the opening or from any of the reads. A version read before the failure
        // stays in the result.
        check.fault = faultOf(e);
        check.details = e.message();
    }
    return check;
}

}  // namespace core
