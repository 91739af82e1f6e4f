#pragma once

#include <sqlite3.h>

#include <QByteArray>
#include <QList>
#include <algorithm>

#include "platform/db/Connection.h"

// The work of each run of a connection's statements while one lives, in SQLite's instructions
// (counted from the run's start to its end, its reset included, by SQLite's traces): how long a
// statement held its read, whatever the machine's speed or load; and the statements run. (It
// takes the connection's one trace: no other trace of it may live meanwhile.)
namespace zelmtest {

class StatementWork {
public:
    explicit StatementWork(platform::db::Connection& db) : m_db(db.handle()) {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, &StatementWork::ran, this);
    }
    ~StatementWork() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    StatementWork(const StatementWork&) = delete;
    StatementWork& operator=(const StatementWork&) = delete;

    // The most instructions one run took, and that run's statement.
    long long most() const { return m_most; }
    const QByteArray& mostSql() const { return m_mostSql; }
    int runs() const { return m_runs; }
    // The text of every statement run, once each, in the order first run.
    const QList<QByteArray>& texts() const { return m_texts; }

private:
    static int ran(unsigned event, void* self, void* stmt, void*) {
        auto* work = static_cast<StatementWork*>(self);
        auto* statement = static_cast<sqlite3_stmt*>(stmt);
        // At a run's start, the count of the runs before (the statement may be a cached one).
        const long long steps = sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_VM_STEP, 1);
        if (event == SQLITE_TRACE_STMT) {
            const QByteArray text(sqlite3_sql(statement));
            if (!work->m_texts.contains(text))
                work->m_texts << text;
            return 0;
        }
        ++work->m_runs;
        if (steps > work->m_most) {
            work->m_most = steps;
            work->m_mostSql = QByteArray(sqlite3_sql(statement));
        }
        return 0;
    }

    sqlite3* m_db;
    long long m_most = 0;
    QByteArray m_mostSql;
    int m_runs = 0;
    QList<QByteArray> m_texts;
};

}  // namespace zelmtest
