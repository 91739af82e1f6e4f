#include "core/DatabaseStatistics.h"

#include <QHash>
#include <QVariant>
#include <algorithm>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

namespace core {

namespace {

const QString kDayOption = QStringLiteral("statystyki_dnia");
// A table is first analysed once it holds this many rows. Below that the planner's own
// assumptions serve every statement well, and statistics of a nearly empty table would
// mislead it once the table grows (a scan of it for each row of another table).
constexpr qint64 kFirstAnalysedRows = 1000;

QVariant scalar(platform::db::Connection& db, const QString& sql,
                const platform::db::Params& params = {}) {
    const platform::db::ResultSet result = db.select(sql, params);
    return result.rows.empty() || result.rows.front().empty() ? QVariant()
                                                              : result.rows.front().front();
}

// The row count each analysed table had at its last ANALYZE (the first figure of its
// statistics), by upper-case table name.
QHash<QString, qint64> analysedSizes(platform::db::Connection& db) {
    QHash<QString, qint64> sizes;
    if (scalar(db, QStringLiteral("select count(*) from sqlite_master where type = 'table' and "
                                  "name = 'sqlite_stat1'"))
            .toInt() == 0)
        return sizes;
    const platform::db::ResultSet rows =
        db.select(QStringLiteral("select tbl, stat from sqlite_stat1"));
    for (const auto& row : rows.rows) {
        const QString table = row.at(0).toString().toUpper();
        const qint64 count = row.at(1).toString().section(QLatin1Char(' '), 0, 0).toLongLong();
        sizes.insert(table, std::max(sizes.value(table, 0), count));
    }
    return sizes;
}

bool changedMuch(qint64 now, qint64 then) {
    return now > 2 * then + 100 || 2 * now + 100 < then;
}

}  // namespace

QStringList RefreshStatistics(platform::db::Connection& db) {
    const QHash<QString, qint64> analysed = analysedSizes(db);
    // Tables with an index: the planner has no use for the statistics of others.
    const platform::db::ResultSet tables = db.select(QStringLiteral(
        "select distinct tbl_name from sqlite_master where type = 'index' and tbl_name not "
        "like 'sqlite%' order by tbl_name"));
    QStringList stale;
    for (const auto& row : tables.rows) {
        const QString table = row.at(0).toString();
        const qint64 count =
            scalar(db, QStringLiteral("select count(*) from ") + platform::db::quotedName(table))
                .toLongLong();
        const auto known = analysed.constFind(table.toUpper());
        if (known == analysed.cend() ? count >= kFirstAnalysedRows : changedMuch(count, *known))
            stale << table;
    }
    if (stale.isEmpty())
        return stale;
    platform::db::Transaction transaction(db);
    // A sample of each index is enough for the planner (and bounds the time on large tables).
    db.executeScript(QStringLiteral("PRAGMA analysis_limit = 1000"));
    for (const QString& table : stale)
        db.executeScript(QStringLiteral("ANALYZE ") + platform::db::quotedName(table));
    transaction.commit();
    return stale;
}

bool RefreshStatisticsOncePerDay(platform::db::Connection& db, const QDate& today) {
    const QString day = today.toString(Qt::ISODate);
    try {
        platform::db::Params params;
        params.insert(QStringLiteral(":NAZWA"), kDayOption);
        if (scalar(db, QStringLiteral("select wartosc_opcji from opcje where nazwa_opcji = :NAZWA"),
                   params)
                .toString() == day)
            return false;
        RefreshStatistics(db);
        params.insert(QStringLiteral(":WARTOSC"), day);
        platform::db::Transaction transaction(db);
        if (db.execute(QStringLiteral("update opcje set wartosc_opcji = :WARTOSC where "
                                      "nazwa_opcji = :NAZWA"),
                       params) == 0)
            db.execute(QStringLiteral("insert into opcje (nazwa_opcji, wartosc_opcji) values "
                                      "(:NAZWA, :WARTOSC)"),
                       params);
        transaction.commit();
    } catch (const platform::db::DbError&) {
        return false;
    }
    return true;
}

}  // namespace core
