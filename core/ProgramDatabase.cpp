#include "core/ProgramDatabase.h"

#include <sqlite3.h>

#include <QStringList>

#include "core/DatabaseErrors.h"
#include "core/uConst.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace core {

using platform::db::DbError;

namespace {

DatabaseFileCheck::Fault faultOf(const DbError& error) {
    if ((error.code() & 0xff) == SQLITE_NOTADB)
        return DatabaseFileCheck::NotProgramDatabase;
    return IsDatabaseDamaged(error) ? DatabaseFileCheck::Damaged : DatabaseFileCheck::Unreadable;
}

}  // namespace

void RequireProgramTables(platform::db::Connection& connection) {
    const platform::db::ResultSet tables = connection.select(QStringLiteral(
        "SELECT count(*) AS N FROM sqlite_master WHERE type = 'table' AND lower(name) = 'opcje'"));
    if (tables.rows.empty() || tables.rows.front().at(0).toInt() == 0) {
        throw DbError(QStringLiteral("Plik bazy danych nie zawiera tabeli OPCJE programu"),
                      QString(), SQLITE_NOTADB);
    }
}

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
        RequireProgramTables(connection);
        const platform::db::ResultSet found =
            connection.select(QStringLiteral("PRAGMA quick_check(10)"));
        QStringList problems;
        for (const auto& row : found.rows)
            problems << row.at(0).toString();
        if (problems != QStringList{QStringLiteral("ok")}) {
            check.fault = DatabaseFileCheck::Damaged;
            check.details = problems.join(QLatin1Char('\n'));
            return check;
        }
        const platform::db::ResultSet version = connection.select(
            QStringLiteral("SELECT wartosc_opcji FROM opcje WHERE nazwa_opcji LIKE 'db_wersja'"));
        if (version.rows.size() != 1) {
            check.fault = DatabaseFileCheck::NotProgramDatabase;
            check.details = QStringLiteral("Brak informacji o wersji bazy danych.");
            return check;
        }
        check.version = version.rows.front().at(0).toString();
        if (!IsKnownDatabaseVersion(check.version)) {
            check.fault = DatabaseFileCheck::UnknownVersion;
            check.details = QStringLiteral("Baza danych ma wersję '%1', program wymaga wersji %2.")
                                .arg(check.version, DatabaseVersion);
        }
    } catch (const DbError& e) {
        check.fault = faultOf(e);
        check.details = e.message();
    }
    return check;
}

}  // namespace core
