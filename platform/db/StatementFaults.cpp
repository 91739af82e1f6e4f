/*
 * Numbers the statements as they are announced through next, which records each one before it
 * decides whether the plan fails it.
 */
#include "platform/db/StatementFaults.h"

#include <sqlite3.h>

namespace platform::db {

void StatementFaults::failAt(int n, Kind kind, bool persistent) {
    m_at = n;
    m_kind = kind;
    m_persistent = persistent;
}

void StatementFaults::cure() {
    m_at = 0;
}

void StatementFaults::reset() {
    m_statements.clear();
    m_lockHeld.clear();
    m_at = 0;
    m_failed = 0;
}

int StatementFaults::next(const QString& sql, bool lockHeld) {
    m_statements << sql;
    m_lockHeld.push_back(lockHeld);
    const int n = count();
    if (m_at <= 0 || n < m_at || (n > m_at && !m_persistent))
        return 0;
    // A one-time Busy plan is spent here without a failure, as later statements are already past
    // m_at.
    if (m_kind == Kind::Busy && lockHeld)
        return 0;
    ++m_failed;
    return m_kind == Kind::Busy ? SQLITE_BUSY : SQLITE_CORRUPT;
}

}  // namespace platform::db
