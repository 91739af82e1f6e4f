#include "platform/db/OrderPlan.h"

#include <sqlite3.h>

#include <QHash>
#include <QList>
#include <QSet>
#include <cstring>
#include <utility>

#include "platform/db/Connection.h"

namespace platform::db {

bool sortsBeforeFirstRow(Connection& db, const QString& jetSql) {
    if (!db.isOpen())
        return true;
    const QByteArray sql = "EXPLAIN QUERY PLAN " + db.translate(jetSql).toUtf8();
    sqlite3_stmt* plan = nullptr;
    if (sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &plan, nullptr) != SQLITE_OK) {
        sqlite3_finalize(plan);
        return true;
    }
    // Each line of the plan by its id: its parent and what it says.
    QHash<int, std::pair<int, QByteArray>> lines;
    QList<int> sorts;
    while (sqlite3_step(plan) == SQLITE_ROW) {
        const int id = sqlite3_column_int(plan, 0);
        const auto* detail = reinterpret_cast<const char*>(sqlite3_column_text(plan, 3));
        const QByteArray text(detail ? detail : "");
        lines.insert(id, {sqlite3_column_int(plan, 1), text});
        if (text.startsWith("USE TEMP B-TREE FOR ORDER BY") ||
            text.startsWith("USE TEMP B-TREE FOR GROUP BY"))
            sorts << id;
    }
    sqlite3_finalize(plan);
    // A sort inside a correlated subquery sorts the few rows of one row's subquery; every
    // other one (the statement's own order, a view or subquery materialized or run beside it)
    // sorts before the statement's first row.
    for (const int sort : std::as_const(sorts)) {
        bool correlated = false;
        for (int parent = lines.value(sort).first; parent != 0 && !correlated;
             parent = lines.value(parent).first) {
            const auto it = lines.constFind(parent);
            if (it == lines.constEnd())
                break;
            correlated = it->second.startsWith("CORRELATED ");
        }
        if (!correlated)
            return true;
    }
    return false;
}

bool findsRowsByKey(Connection& db, const QString& jetSql) {
    if (!db.isOpen() || sortsBeforeFirstRow(db, jetSql))
        return false;
    const QByteArray sql = "EXPLAIN QUERY PLAN " + db.translate(jetSql).toUtf8();
    sqlite3_stmt* plan = nullptr;
    if (sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &plan, nullptr) != SQLITE_OK) {
        sqlite3_finalize(plan);
        return false;
    }
    // The parents whose first table is taken; the plan lists a loop's tables in its order.
    QSet<int> looked;
    bool found = true;
    while (found && sqlite3_step(plan) == SQLITE_ROW) {
        const int parent = sqlite3_column_int(plan, 1);
        const auto* detail = reinterpret_cast<const char*>(sqlite3_column_text(plan, 3));
        const QByteArray text(detail ? detail : "");
        if (!text.startsWith("SCAN ") && !text.startsWith("SEARCH "))
            continue;
        if (text.startsWith("SCAN json_each") || looked.contains(parent))
            continue;
        looked.insert(parent);
        // Searched by a key's value, not through a range of another column.
        const int constraint = text.indexOf(" (");
        found = text.startsWith("SEARCH ") && constraint > 0 && text.indexOf("=?", constraint) > 0;
    }
    sqlite3_finalize(plan);
    return found;
}

}  // namespace platform::db
