/*
 * Builds the statements of four share charts from SQL fragments and formats the texts of the
 * points drawn from them. The repair count and repair time charts share a head and a tail, and
 * each puts its own value column between the two; the inspection and defect charts have statements
 * of their own. The fragments open and close parentheses across their borders, so a change in one
 * must be matched in its neighbours. The machine list limits which machines get a row, while the
 * totals that the counts are compared with cover all machines of the period. PercentText and
 * MarkText work on plain numbers and do not depend on the statements.
 */
#include "analyses/uWykresyUdzialu.h"

#include "core/uLogApp.h"
#include "platform/db/SystemFormats.h"

namespace analyses {

namespace {

// The repair charts' statements begin alike: each machine with its repairs and all repairs
// of the period (start and end are date literals), up to the opening of the value's column.
QString repairCountHead(const QString& start, const QString& end) {
    // The ILOSC_NAPRAW subquery has no machine condition and so counts the repairs of all machines
    // in the period. The text ends inside an open parenthesis: RepairShare fills it with a
    // quotient and RepairTime with a whole subquery, and each must close it before naming the
    // column.
    return QStringLiteral(
               " SELECT DISTINCT NAP.ID_MAS_NAP,          MAS.KOD_MAS, MAS.KOD_MAS & ' (' "
               "& MAS.NAZWA_MAS & ')' as KM,             COUNT( NAP.ID_MAS_NAP ) AS "
               "ILOSC_NAPRAW_MASZYNY,            (                                         "
               "                      SELECT   COUNT( NAP2.ID_MAS_NAP )                    "
               "   FROM     NAPRAWY NAP2                                   WHERE    "
               "NAP2.DATA_NAPRAWY_NAP >= CDate(") +
           start + QStringLiteral(")              AND      NAP2.DATA_NAPRAWY_NAP <= CDate(") + end +
           QStringLiteral(
               ")          ) AS ILOSC_NAPRAW,                                          (  ");
}

// ... and end alike: the end of the period, the chosen machines, grouped by machine.
QString repairsOfMachinesTail(const QString& end, const QString& machines) {
    // The leading parenthesis closes the CDATE( that the caller opened before its start date, so
    // this text can only follow directly after that date. The KM expression is written out again
    // in GROUP BY because a selected column that is not an aggregate has to be grouped by its
    // expression.
    return QStringLiteral(")    AND     NAP.DATA_NAPRAWY_NAP <= CDATE(") + end +
           QStringLiteral(")    AND     NAP.ID_MAS_NAP IN ( ") + machines +
           QStringLiteral(
               " )      GROUP BY                                                           "
               " ID_MAS_NAP, KOD_MAS ,MAS.KOD_MAS & ' (' & MAS.NAZWA_MAS & ')'             "
               "                   ");
}

}  // namespace

// The machine charts join the records to MASZYNY with an inner join, so a chosen machine without a
// record in the period gives no row at all, rather than a row with 0. Both ends of the period are
// included by the comparisons.
QString ShareChartStatement(ShareChart chart, const QString& from, const QString& to,
                            const QString& machines) {
    const QString start = core::TextLiteral(from);
    const QString end = core::TextLiteral(to);
    switch (chart) {
        // The machine's count is divided by the count of all repairs in the period. With 40
        // repairs in total and 10 on this machine the value is 10 / 40 * 100 = 25, whichever other
        // machines are chosen, so the shares of a partial choice add up to less than 100.
        case ShareChart::RepairShare:
            return repairCountHead(start, end) +
                   QStringLiteral(
                       "                                                             COUNT( "
                       "NAP.ID_MAS_NAP )                                     /                     "
                       "                                      (                                    "
                       "                           SELECT   COUNT( NAP2.ID_MAS_NAP )               "
                       "            FROM     NAPRAWY NAP2                                       "
                       "WHERE    NAP2.DATA_NAPRAWY_NAP >= CDate(") +
                   start +
                   QStringLiteral(")                  AND      NAP2.DATA_NAPRAWY_NAP <= CDate(") +
                   end +
                   QStringLiteral(
                       ")              )                                                       ) "
                       "* 100 AS WSPOLCZYNNIK                             FROM    NAPRAWY NAP,     "
                       "                                           MASZYNY MAS                     "
                       "                    WHERE   MAS.ID_MAS   = NAP.ID_MAS_NAP                  "
                       "     AND     NAP.DATA_NAPRAWY_NAP >= CDATE(") +
                   start + repairsOfMachinesTail(end, machines);
        // An inspection is dated by DATA_WYK_PRZ, or by DATA_NASTEPNEGO_PRZ while the first is
        // null. The same IIF stands in both total subqueries and in the outer WHERE, and the
        // copies must agree, or an inspection could be counted for its machine but be missing from
        // the total. As with repairs, the totals cover all machines.
        case ShareChart::InspectionShare:
            return QStringLiteral(
                       " SELECT DISTINCT PRZ.ID_MAS_PRZ,          MAS.KOD_MAS, MAS.KOD_MAS & ' (' "
                       "& MAS.NAZWA_MAS & ')' as KM,            COUNT( PRZ.ID_MAS_PRZ ) AS "
                       "ILOSC_PRZEGLADOW_MASZYNY,            (                                     "
                       "                          SELECT   COUNT( PRZ2.ID_MAS_PRZ )                "
                       "       FROM     PRZEGLADY PRZ2                                   WHERE    "
                       "IIF( PRZ2.DATA_WYK_PRZ IS NULL , PRZ2.DATA_NASTEPNEGO_PRZ, "
                       "PRZ2.DATA_WYK_PRZ ) >= CDate(") +
                   start +
                   QStringLiteral(
                       ")              AND      IIF( PRZ2.DATA_WYK_PRZ IS NULL , "
                       "PRZ2.DATA_NASTEPNEGO_PRZ, PRZ2.DATA_WYK_PRZ ) <= CDate(") +
                   end +
                   QStringLiteral(
                       ")          ) AS ILOSC_PRZEGLADOW,                                         "
                       " (                                                               COUNT( "
                       "PRZ.ID_MAS_PRZ )                                     /                     "
                       "                                      (                                    "
                       "                           SELECT   COUNT( PRZ2.ID_MAS_PRZ )               "
                       "            FROM     PRZEGLADY PRZ2                                       "
                       "WHERE    IIF( PRZ2.DATA_WYK_PRZ IS NULL , PRZ2.DATA_NASTEPNEGO_PRZ, "
                       "PRZ2.DATA_WYK_PRZ ) >= CDate(") +
                   start +
                   QStringLiteral(
                       ")                  AND      IIF( PRZ2.DATA_WYK_PRZ IS NULL , "
                       "PRZ2.DATA_NASTEPNEGO_PRZ, PRZ2.DATA_WYK_PRZ ) <= CDate(") +
                   end +
                   QStringLiteral(
                       ")              )                                                       ) "
                       "* 100 AS WSPOLCZYNNIK                             FROM    PRZEGLADY PRZ,   "
                       "                                             MASZYNY MAS                   "
                       "                      WHERE   MAS.ID_MAS   = PRZ.ID_MAS_PRZ                "
                       "       AND     IIF( PRZ.DATA_WYK_PRZ IS NULL , PRZ.DATA_NASTEPNEGO_PRZ, "
                       "PRZ.DATA_WYK_PRZ ) >= CDATE(") +
                   start +
                   QStringLiteral(
                       ")    AND     IIF( PRZ.DATA_WYK_PRZ IS NULL , PRZ.DATA_NASTEPNEGO_PRZ, "
                       "PRZ.DATA_WYK_PRZ ) <= CDATE(") +
                   end + QStringLiteral(")    AND     PRZ.ID_MAS_PRZ IN ( ") + machines +
                   QStringLiteral(
                       " )      GROUP BY                                                           "
                       " ID_MAS_PRZ, KOD_MAS, MAS.KOD_MAS & ' (' & MAS.NAZWA_MAS & ')'             "
                       "                   ");
        // The average comes from a subquery tied to the outer row's machine, over the same period.
        // A null czas_nap counts as 0 instead of being skipped by Avg: times of 120, null and 60
        // give 180 / 3 = 60, and the division by 60 makes that 1 hour. Without the iif the result
        // would be 90 / 60 = 1.5.
        case ShareChart::RepairTime:
            return repairCountHead(start, end) +
                   QStringLiteral(
                       "                                                           SELECT   Avg( "
                       "iif ( NAP3.czas_nap is null, 0 , NAP3.czas_nap)  )                    FROM "
                       "    NAPRAWY NAP3                                       WHERE    "
                       "NAP3.DATA_NAPRAWY_NAP >= CDate(") +
                   start +
                   QStringLiteral(")                  AND      NAP3.DATA_NAPRAWY_NAP <= CDate(") +
                   end +
                   QStringLiteral(
                       ")                  AND      NAP3.ID_MAS_NAP = NAP.ID_MAS_NAP              "
                       "                    ) / 60 AS WSPOLCZYNNIK                             "
                       "FROM    NAPRAWY NAP,                                                "
                       "MASZYNY MAS                                         WHERE   MAS.ID_MAS   = "
                       "NAP.ID_MAS_NAP                       AND     NAP.DATA_NAPRAWY_NAP >= "
                       "CDATE(") +
                   start + repairsOfMachinesTail(end, machines);
        // Reads the qNaprawyAnalizy query instead of the tables and groups by the defect columns,
        // not by machine. It returns counts in ILOSC and has no WSPOLCZYNNIK column, so its rows
        // cannot be read like those of the other charts.
        case ShareChart::DefectShare:
            return QStringLiteral(
                       " select COUNT( * ) AS ILOSC, fk_urd_nap, kod_urd, nazwa_urd from "
                       "qNaprawyAnalizy  WHERE   ID_MAS_NAP IN ( ") +
                   machines +
                   QStringLiteral(" )                     AND     data_naprawy_nap >= CDATE(") +
                   start + QStringLiteral(")    AND     data_naprawy_nap <= CDATE(") + end +
                   QStringLiteral(
                       ")    GROUP BY                                                           "
                       "fk_urd_nap , kod_urd, nazwa_urd ");
    }
    // Reached only with a value outside the enumeration, as each case returns. The switch has no
    // default, so a compiler can warn when a new chart is not handled.
    return QString();
}

// Expects a number on the scale of 0 to 100 and not a fraction: 12.5 gives "12,5%" with a comma as
// separator, while 0.125 would give "0,13%" or the like after rounding to two decimals.
QString PercentText(double percent) {
    return platform::db::formatDecimal(percent, 0, 2) + QLatin1Char('%');
}

// The value and percent texts are prepared before the style is looked at, and each style joins the
// pieces it needs. A value of 10 in a total of 40 gives 10 / 40 * 100 = 25, so LabelPercentTotal
// writes the label followed by "25% z 40".
QString MarkText(MarkStyle style, const QString& label, double value, double total) {
    const QString valueText = platform::db::formatDecimal(value, 0, 3);
    // The test for 0 keeps a series without any values from dividing by zero, which would put a
    // non-number into the text.
    const QString percent = PercentText(total == 0 ? 0 : value / total * 100);
    switch (style) {
        case MarkStyle::Value:
            return valueText;
        case MarkStyle::LabelValue:
            return label + QLatin1Char(' ') + valueText;
        case MarkStyle::LabelPercent:
            return label + QLatin1Char(' ') + percent;
        // The total is formatted with the same limit of three decimals as a value, so the two read
        // alike.
        case MarkStyle::LabelPercentTotal:
            return label + QLatin1Char(' ') + percent + QStringLiteral(" z ") +
                   platform::db::formatDecimal(total, 0, 3);
    }
    // A style outside the enumeration falls back to the plain value.
    return valueText;
}

}  // namespace analyses
