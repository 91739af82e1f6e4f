#pragma once

#include <sqlite3.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/db/Connection.h"
#include "platform/db/OrderPlan.h"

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

// Whether the statement's first row waits for its rows to be sorted (or grouped) first: a
// plan that orders through a temporary b-tree outside a correlated subquery (which sorts the
// few rows of one row). A plan that does not prepare counts as one.
inline bool SortsBeforeFirstRow(platform::db::Connection& db, const QString& jetSql) {
    return platform::db::sortsBeforeFirstRow(db, jetSql);
}

}  // namespace zelmtest
