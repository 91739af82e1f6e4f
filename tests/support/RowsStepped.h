#pragma once

#include <sqlite3.h>

#include "platform/db/Connection.h"

// Counts the rows that a connection's statements give while it lives (SQLite's row trace),
// its reads of the schema (PRAGMA) aside: how much a step of the program read, whatever the
// time it took.
namespace zelmtest {

class RowsStepped {
public:
    explicit RowsStepped(platform::db::Connection& db) : m_db(db.handle()) {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_ROW, &RowsStepped::row, this);
    }
    ~RowsStepped() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    RowsStepped(const RowsStepped&) = delete;
    RowsStepped& operator=(const RowsStepped&) = delete;

    long long count() const { return m_rows; }
    // The rows counted since the last call.
    long long take() {
        const long long rows = m_rows;
        m_rows = 0;
        return rows;
    }

private:
    static int row(unsigned, void* self, void* stmt, void*) {
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
        if (!sql || sqlite3_strnicmp(sql, "PRAGMA", 6) != 0)
            ++static_cast<RowsStepped*>(self)->m_rows;
        return 0;
    }

    sqlite3* m_db;
    long long m_rows = 0;
};

}  // namespace zelmtest
