#pragma once

#include <sqlite3.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/db/Connection.h"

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

// The same for a statement in SQLite's own dialect.
inline QStringList SqlitePlan(sqlite3* db, const QByteArray& sql) {
    QStringList lines;
    sqlite3_stmt* plan = nullptr;
    if (sqlite3_prepare_v2(db, "EXPLAIN QUERY PLAN " + sql, -1, &plan, nullptr) == SQLITE_OK) {
        while (sqlite3_step(plan) == SQLITE_ROW)
            lines << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
    }
    sqlite3_finalize(plan);
    return lines;
}

// Whether a statement (SQLite's text) gives rows only after sorting (or grouping) rows, read
// from its bytecode rather than from the plan the program reads
// (platform::db::sortsBeforeFirstRow), so that a fault of that reading shows here: a sort
// opcode (SorterSort, Sort) that runs once, outside every loop of the program, sorts what
// every row of a loop before it gave; one in a subroutine called from inside a loop sorts each
// run of equal leading keys (the keys after those an index gives), a run as long as the file
// makes it; one inside a loop (a correlated subquery's, run for each row) sorts one row's few
// rows. A statement that does not prepare counts as one.
inline bool SortsBeforeFirstRowByCode(sqlite3* db, const QByteArray& sql) {
    sqlite3_stmt* code = nullptr;
    if (sqlite3_prepare_v2(db, "EXPLAIN " + sql, -1, &code, nullptr) != SQLITE_OK) {
        sqlite3_finalize(code);
        return true;
    }
    struct Op {
        int addr;
        QByteArray name;
        int p1;
        int p2;
    };
    std::vector<Op> ops;
    while (sqlite3_step(code) == SQLITE_ROW)
        ops.push_back({sqlite3_column_int(code, 0),
                       QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(code, 1))),
                       sqlite3_column_int(code, 2), sqlite3_column_int(code, 3)});
    sqlite3_finalize(code);
    // A loop: the instructions from a step's target back to the step.
    std::vector<std::pair<int, int>> loops;
    for (const Op& op : ops) {
        if ((op.name == "Next" || op.name == "Prev" || op.name == "SorterNext" ||
             op.name == "VNext") &&
            op.p2 <= op.addr)
            loops.emplace_back(op.p2, op.addr);
    }
    const auto inLoop = [&loops](int addr) {
        return std::any_of(loops.begin(), loops.end(), [addr](const std::pair<int, int>& l) {
            return l.first <= addr && addr <= l.second;
        });
    };
    // A subroutine: from a Gosub's target to the Return of its register.
    const auto inSubroutine = [&](int addr) {
        for (const Op& call : ops) {
            if (call.name != "Gosub" || call.p2 > addr)
                continue;
            const auto ret = std::find_if(ops.begin(), ops.end(), [&](const Op& op) {
                return op.addr >= call.p2 && op.name == "Return" && op.p1 == call.p1;
            });
            if (ret != ops.end() && addr <= ret->addr)
                return true;
        }
        return false;
    };
    return std::any_of(ops.begin(), ops.end(), [&](const Op& op) {
        return (op.name == "SorterSort" || op.name == "Sort") &&
               (!inLoop(op.addr) || inSubroutine(op.addr));
    });
}

// The same for a statement in the Jet dialect, translated as the connection runs it.
inline bool SortsBeforeFirstRow(platform::db::Connection& db, const QString& jetSql) {
    return SortsBeforeFirstRowByCode(db.handle(), db.translate(jetSql).toUtf8());
}

}  // namespace zelmtest
