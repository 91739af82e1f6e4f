#include "platform/db/OrderPlan.h"

#include <sqlite3.h>

#include <QHash>
#include <QList>
#include <QSet>
#include <cstring>
#include <utility>

#include "platform/db/Connection.h"

namespace platform::db {

namespace {

// One line of a statement's plan: its id, its parent's and what it says.
struct PlanLine {
    int id;
    int parent;
    QByteArray detail;
};

// The plan SQLite chooses for the statement; false when it cannot be prepared.
bool readPlan(Connection& db, const QString& jetSql, QList<PlanLine>& lines) {
    if (!db.isOpen())
        return false;
    const QByteArray sql = "EXPLAIN QUERY PLAN " + db.translate(jetSql).toUtf8();
    sqlite3_stmt* plan = nullptr;
    if (sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &plan, nullptr) != SQLITE_OK) {
        sqlite3_finalize(plan);
        return false;
    }
    while (sqlite3_step(plan) == SQLITE_ROW) {
        const auto* detail = reinterpret_cast<const char*>(sqlite3_column_text(plan, 3));
        lines.append({sqlite3_column_int(plan, 0), sqlite3_column_int(plan, 1),
                      QByteArray(detail ? detail : "")});
    }
    sqlite3_finalize(plan);
    return true;
}

bool sortsBeforeFirstRow(const QList<PlanLine>& plan, bool runsAside = false) {
    QHash<int, std::pair<int, QByteArray>> lines;
    QList<int> sorts;
    for (const PlanLine& line : plan) {
        lines.insert(line.id, {line.parent, line.detail});
        // Every temporary b-tree: the whole order's, that of the keys after those an index
        // gives (RIGHT PART OF ORDER BY, which sorts each run of equal leading keys, a run as
        // long as the file makes it), a GROUP BY's, a DISTINCT's; and a subquery computed whole
        // before the statement's first row (MATERIALIZE).
        if (runsAside && line.detail.startsWith("USE TEMP B-TREE FOR RIGHT PART OF ORDER BY"))
            continue;
        if (line.detail.startsWith("USE TEMP B-TREE") || line.detail.startsWith("MATERIALIZE"))
            sorts << line.id;
    }
    // A temporary b-tree inside a correlated subquery holds the few rows of one row's
    // subquery; every other one (the statement's own order, a view or subquery materialized
    // or run beside it) holds rows of the whole statement.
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

}  // namespace

bool sortsBeforeFirstRow(Connection& db, const QString& jetSql) {
    QList<PlanLine> plan;
    return !readPlan(db, jetSql, plan) || sortsBeforeFirstRow(plan);
}

bool sortsOnlyRuns(Connection& db, const QString& jetSql) {
    QList<PlanLine> plan;
    return readPlan(db, jetSql, plan) && sortsBeforeFirstRow(plan) &&
           !sortsBeforeFirstRow(plan, true);
}

bool findsRowsByKey(Connection& db, const QString& jetSql) {
    QList<PlanLine> plan;
    if (!readPlan(db, jetSql, plan) || sortsBeforeFirstRow(plan))
        return false;
    // The parents whose first table is taken; the plan lists a loop's tables in its order.
    QSet<int> looked;
    for (const PlanLine& line : std::as_const(plan)) {
        const QByteArray& text = line.detail;
        if (!text.startsWith("SCAN ") && !text.startsWith("SEARCH "))
            continue;
        if (text.startsWith("SCAN json_each") || looked.contains(line.parent))
            continue;
        looked.insert(line.parent);
        // Searched by a key's value, not through a range of another column.
        const int constraint = text.indexOf(" (");
        if (!(text.startsWith("SEARCH ") && constraint > 0 && text.indexOf("=?", constraint) > 0))
            return false;
    }
    return true;
}

}  // namespace platform::db
