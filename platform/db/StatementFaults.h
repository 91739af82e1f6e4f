#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace platform::db {

// A fault made up for a test (Connection::setStatementFaults): the connection counts the
// statements it runs and fails the one chosen as the database would fail it, through the same
// DbError, counts and busy-wait bookkeeping (BusyFailures.h) as a real failure, so that the
// program tells it as it tells a real one. A statement is one that the connection steps for
// its caller: execute, select, a cursor's statement and each of its pages, a transaction's
// BEGIN and COMMIT, a script; not the steps that end a transaction (ROLLBACK, a savepoint's
// RELEASE), not the temporary tables' writes, not the reads of the schema.
class StatementFaults {
public:
    enum class Kind {
        // Another workstation held the lock past the busy timeout (SQLITE_BUSY): the wait of
        // the action has run out, as after a real one.
        Busy,
        // A damaged page (SQLITE_CORRUPT).
        Damaged,
    };

    // Fails the n-th statement counted (from 1): once, or, persistent, that one and every
    // later one until cure. Another call replaces the plan.
    void failAt(int n, Kind kind, bool persistent = false);
    // No more failures; the count goes on.
    void cure();
    // Forgets the count, the statements recorded and the plan.
    void reset();

    // How many statements were counted, and their texts (as SQLite runs them).
    int count() const { return static_cast<int>(m_statements.size()); }
    const QStringList& statements() const { return m_statements; }
    // Whether the n-th statement (from 1) ran while its connection held the write lock: no
    // other workstation's lock can fail it then (but a COMMIT, which must wait for readers).
    bool lockHeld(int n) const { return n >= 1 && n <= count() && m_lockHeld[n - 1]; }
    // How many statements were failed.
    int failed() const { return m_failed; }

    // The connection's count of one more statement: the fault it must fail with (a SQLite
    // result code), or 0 to run it. A busy is not made up where the lock is held.
    int next(const QString& sql, bool lockHeld);

private:
    QStringList m_statements;
    std::vector<bool> m_lockHeld;
    int m_at = 0;
    Kind m_kind = Kind::Busy;
    bool m_persistent = false;
    int m_failed = 0;
};

}  // namespace platform::db
