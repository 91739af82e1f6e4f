/*
 * Remembers a short text for the database's state together with a statement and a day, and
 * compares them later. note must run before the list's read: a write that arrives during the read
 * then makes the next comparison fail, and the list is read again rather than left stale.
 */
#include "core/ReadMark.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace core {

QString ReadMark::DatabaseState(platform::db::Connection& db) {
    if (!db.isOpen())
        return QString();
    try {
        const platform::db::ResultSet result = db.select(
            QStringLiteral("SELECT data_version, total_changes() FROM pragma_data_version"));
        if (result.rows.size() != 1 || result.rows.front().size() != 2)
            return QString();
        return result.rows.front()[0].toString() + QLatin1Char(':') +
               result.rows.front()[1].toString();
    } catch (const platform::db::DbError&) {
        // Not known: the refresh reads, and tells its own failure if the database fails it.
        return QString();
    }
}

void ReadMark::note(platform::db::Connection& db, const QString& statement, const QDate& today) {
    m_statement = statement;
    m_state = DatabaseState(db);
    m_day = today;
}

bool ReadMark::unchanged(platform::db::Connection& db, const QString& statement,
                         const QDate& today) const {
    // An empty state means it could not be read. Without this test two failures in a row would
    // compare as equal and pass for an unchanged database.
    if (m_state.isEmpty() || statement != m_statement || today != m_day)
        return false;
    return DatabaseState(db) == m_state;
}

void ReadMark::forget() {
    m_statement.clear();
    m_state.clear();
    m_day = QDate();
}

}  // namespace core
