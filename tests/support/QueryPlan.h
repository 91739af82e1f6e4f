#pragma once

#include <sqlite3.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace zelmtest {

// The lines of the query plan SQLite chooses for a statement (Jet dialect, translated as
// the connection runs it), at every level; empty when the statement does not prepare.
inline QStringList QueryPlan(platform::db::Connection& db, const QString& jetSql) {
    QStringList lines;
    sqlite3_stmt* plan = nullptr;
    const QByteArray sql = "EXPLAIN QUERY PLAN " + db.translate(jetSql).toUtf8();
    if (sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &plan, nullptr) != SQLITE_OK) {
        sqlite3_finalize(plan);
        return lines;
    }
    while (sqlite3_step(plan) == SQLITE_ROW)
        lines << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
    sqlite3_finalize(plan);
    return lines;
}

// Whether the statement sorts (or groups) its rows before its first row, found by running it
// rather than from its plan, so that it checks platform::db::sortsBeforeFirstRow: SQLite's own
// count of the sorts the statement ran (SQLITE_STMTSTATUS_SORT) once it has given its first row
// (or ended), its parameters left NULL. A sorter runs its sort even with no row to sort; a sort
// in a correlated subquery run for the first row counts too. A statement that does not prepare
// counts as one that sorts.
inline bool SortsBeforeFirstRow(platform::db::Connection& db, const QString& jetSql) {
    QByteArray sql;
    try {
        sql = db.translate(jetSql).toUtf8();
    } catch (const platform::db::DbError&) {
        return true;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return true;
    }
    sqlite3_step(stmt);
    const int sorts = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_SORT, 0);
    sqlite3_finalize(stmt);
    return sorts > 0;
}

}  // namespace zelmtest
