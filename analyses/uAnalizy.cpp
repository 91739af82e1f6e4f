/*
 * Fills and empties two temporary tables, one with the days of a period and one with the repair
 * and inspection costs of chosen machines. The fill functions parse the period, build SQL and hand
 * it to one shared writer, which creates the tables on first use. The connection comes from the
 * global core::DMMaszyny at each call, so that must be set beforehand, and switching it switches
 * to another set of tables. Database errors and unreadable dates come back as false.
 */
#include "analyses/uAnalizy.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/DMMaszynyUnit.h"
#include "core/uLogApp.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SystemFormats.h"
#include "platform/db/Transaction.h"

namespace analyses {

namespace {

// Runs the statements one after the other in one transaction. They make this connection's
// temporary tables only, which needs no write lock of the file.
bool runAll(std::initializer_list<QString> statements) {
    platform::db::Connection& connection = core::DMMaszyny->ADOConnection;
    try {
        platform::db::Transaction transaction(connection, platform::db::TransactionMode::ReadsOnly);
        for (const QString& sql : statements)
            connection.execute(sql);
        // Reached only when each statement has succeeded; an exception leaves the block with the
        // transaction uncommitted.
        transaction.commit();
    } catch (const platform::db::DbError&) {
        return false;
    }
    return true;
}

// Writes the work tables (see the header), made first when this connection has none yet:
// the open lists read on.
bool fillWorkTable(const std::vector<platform::db::Connection::TemporaryWrite>& writes) {
    platform::db::Connection& connection = core::DMMaszyny->ADOConnection;
    try {
        // The names must match the spelling in CreateWorkTables, since SQLite compares these texts
        // case-sensitively. With one table present the count is 1, and creating both again is
        // harmless because of IF NOT EXISTS.
        if (connection
                    .select(QStringLiteral("select count(*) from sqlite_temp_master where type = "
                                           "'table' and name in ('ANALIZY_DATY', "
                                           "'ANALIZY_SUMA_KOSZTOW')"))
                    .rows.front()
                    .front()
                    .toInt() < 2 &&
            !CreateWorkTables())
            return false;
        // The whole list goes in one call and in order, so a leading DELETE comes before the
        // inserts that refill the table.
        connection.executeTemporary(writes);
    } catch (const platform::db::DbError&) {
        return false;
    }
    return true;
}

// The period from first to last (short-date texts), a backward one swapped; false when a date
// does not parse.
bool parsePeriod(const QString& first, const QString& last, QDate& from, QDate& to) {
    const QString format = platform::db::shortDateFormat();
    from = QDate::fromString(first.trimmed(), format);
    to = QDate::fromString(last.trimmed(), format);
    if (!from.isValid() || !to.isValid())
        return false;
    // Equal dates stay as they are and make a period of one day.
    if (from > to)
        std::swap(from, to);
    return true;
}

}  // namespace

// Only entries made of digits reach the SQL text; others are dropped without an error. Eighteen
// digits always fit a 64-bit integer, and the conversion removes leading zeros. "0, 0, 12,007 x"
// gives 0, 0, 12, 7: duplicates stay, which an IN list tolerates.
QStringList MachineIdNumbers(const QString& machines) {
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    static const QRegularExpression wholeNumber(QStringLiteral("^[0-9]{1,18}$"));
    QStringList ids;
    for (const QString& entry : machines.split(separators, Qt::SkipEmptyParts)) {
        if (wholeNumber.match(entry).hasMatch())
            ids << QString::number(entry.toLongLong());
    }
    return ids;
}

// Can be repeated: existing tables keep their rows. An unqualified name finds the temporary table
// before one of the same name in the database file.
bool CreateWorkTables() {
    return runAll({QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ANALIZY_DATY "
                                  "( DATA_ADT DATETIME )"),
                   QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ANALIZY_SUMA_KOSZTOW "
                                  "( TYP_ASK INTEGER, ID_ASK INTEGER, DATA_KOSZTU_ASK DATETIME, "
                                  "KOSZT_ASK REAL, ID_MAS_ASK INTEGER )")});
}

bool FillCostTable(const QString& machines, const QString& first, const QString& last) {
    QDate from, to;
    if (!parsePeriod(first, last, from, to))
        return false;
    // "0" keeps the list valid SQL when no machine is chosen.
    const QStringList ids = QStringList{QStringLiteral("0")} + MachineIdNumbers(machines);
    // Dates are stored as ISO texts: from the first day's midnight to the midnight after the
    // last day, a range the machine-and-date indexes serve.
    const QString range = QStringLiteral(" >= ") + core::DateLiteral(from) +
                          QStringLiteral(" AND %1 < ") + core::DateLiteral(to.addDays(1)) +
                          QStringLiteral(" ");
    const QString inList = ids.join(QStringLiteral(", "));
    // The done day wins over the planned one. With neither, the comparison yields NULL and the
    // inspection is left out.
    const QString inspectionDay = QStringLiteral("coalesce(DATA_WYK_PRZ, DATA_NASTEPNEGO_PRZ)");
    // The old rows go first, so a refill replaces them. Type 0 marks repairs and type 1
    // inspections, and a missing cost becomes 0. For March 2024 the condition runs from March 1 to
    // before April 1, so a repair at 18:00 on March 31 counts.
    return fillWorkTable(
        {{QStringLiteral(" DELETE FROM ANALIZY_SUMA_KOSZTOW "), {}},
         {QStringLiteral(" INSERT INTO ANALIZY_SUMA_KOSZTOW ( TYP_ASK, ID_ASK,  DATA_KOSZTU_ASK, "
                         "KOSZT_ASK, ID_MAS_ASK )  SELECT 0, ID_NAP,  DateValue(DATA_NAPRAWY_NAP), "
                         "IIF( ISNULL(KOSZT_NAP), 0, KOSZT_NAP), ID_MAS_NAP FROM NAPRAWY  "
                         "WHERE ID_MAS_NAP IN ( ") +
              inList + QStringLiteral(" ) AND DATA_NAPRAWY_NAP") +
              range.arg(QStringLiteral("DATA_NAPRAWY_NAP")),
          {}},
         {QStringLiteral(" INSERT INTO ANALIZY_SUMA_KOSZTOW ( TYP_ASK, ID_ASK,  DATA_KOSZTU_ASK, "
                         "KOSZT_ASK, ID_MAS_ASK )  SELECT 1, ID_PRZ,  DateValue(IIF( DATA_WYK_PRZ "
                         "IS NULL , DATA_NASTEPNEGO_PRZ, DATA_WYK_PRZ )), IIF( ISNULL(KOSZT_PRZ), "
                         "0, KOSZT_PRZ), ID_MAS_PRZ FROM PRZEGLADY  WHERE ID_MAS_PRZ IN ( ") +
              inList + QStringLiteral(" ) AND ") + inspectionDay + range.arg(inspectionDay),
          {}}});
}

bool ClearDateTable() {
    return fillWorkTable({{QStringLiteral(" DELETE FROM ANALIZY_DATY "), {}}});
}

// Adds to the rows already there, so a caller who wants only this period runs ClearDateTable
// first.
bool FillDateTable(const QString& first, const QString& last) {
    QDate from, to;
    if (!parsePeriod(first, last, from, to))
        return false;
    const QString format = platform::db::shortDateFormat();
    platform::db::Connection::TemporaryWrite days{
        QStringLiteral(" INSERT INTO ANALIZY_DATY ( DATA_ADT )  VALUES ( :DATA_ADT ) "), {}};
    // Both ends are included: 2024-02-27 to 2024-03-03 gives 6 rows, February 29 among them. As
    // from is never after to, there is at least one set of values for the insert's parameter.
    for (QDate d = from; d <= to; d = d.addDays(1))
        days.values.push_back({{QStringLiteral(":DATA_ADT"), d.toString(format)}});
    return fillWorkTable({days});
}

}  // namespace analyses
