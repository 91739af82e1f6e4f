#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The statements and titles of the two cost charts of the analyses: the value of repairs,
// inspections or both per machine and period (over the day table), and each period's cost
// with its share of the whole analysed period (over the cost work table). The kind is the
// chart's choice 0 repairs, 1 inspections, 2 both; the dates are the profile's short-date
// texts and the machines its comma list of integer ids (sentinels "0" included).
namespace analyses {

// The cost-value chart's line and bar views: one row per day of the day table and record
// of the chosen machines that falls on it (a day without any gives one row with machine
// 0), in day order, with the columns JEDNOSTKA, DZIEN, MIESIAC, TYDZIEN, ROK, DATA_ADT,
// TYP_KOSZTU (0 repair, 1 inspection), ID_MAS, KOSZT, KOD_MAS, NAZWA_MAS and ID_REK (the
// record's id, so two records of one day with the same cost stay two rows). A repair costs
// on its repair day, an inspection on its DATA_PRZ. Kinds other than 0 and 1 read both.
struct CostValueSql {
    QString sql;
    QString valueTitle;  // the value axis
    QString firstLine;   // the chart title's first line
};
CostValueSql CostValueStatement(int kind, const QString& machines);

// One row per period of the unit (0 day of the year, 1 week, 2 month, 3 year; others month)
// and, for both kinds, per kind, whose cost is above 0, in the order year, period number:
// JEDNOSTKA (the period number), ROK, KOSZT_TYPU (its cost), WSPOLCZYNNIK (its cost's share in
// per cent of all rows' cost), and KOSZT (the cost again) when withCost.
struct CostShareSql {
    QString sql;
    QString valueTitle;  // "Udział napraw" ...
    QString unitTitle;   // "Dni roku" ...; empty for an unknown unit
};
CostShareSql CostShareStatement(int kind, int unit, const QString& from, const QString& to,
                                const QString& machines, bool withCost);

struct CostShareRow {
    QString label;  // JEDNOSTKA
    double cost = 0;
    double share = 0;
};
// Runs a cost share statement on the data module's connection; throws
// platform::db::DbError.
std::vector<CostShareRow> ReadCostShares(const QString& sql);
double CostSum(const std::vector<CostShareRow>& rows);

// The title's first line of the cost-value pie and of the cost share chart by kind.
QString CostValuePieTitle(int kind);
QString CostShareTitle(int kind);
// "za okres od <from> do <to>".
QString PeriodTitleLine(const QString& from, const QString& to);
// "Łączny koszt za okres: " and the total with two decimals and the system separator.
QString CostTotalLine(double total);
// Lines placed into a title: appended while it has fewer lines, else replacing that line.
void SetTitleLine(QStringList& lines, int index, const QString& text);

}  // namespace analyses
