#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

// One machine's series of a chart: the rows of the chart's query come in date order and
// every machine's accumulator sees all of them; a row opens a new point when it falls in
// another bucket (day, week, month or year by the unit id 0 to 3), and adds to the current
// point only when it is the accumulator's machine. So point i of every machine covers the
// same bucket.
namespace analyses {

class TMaszynaChart {
public:
    // What a row carries: its machine, date, and the bucket numbers of its date (day of
    // the year, week of the year, month, year).
    struct Row {
        int machineId = 0;
        QDateTime date;
        int day = 0;
        int week = 0;
        int month = 0;
        int year = 0;
    };

    int FId = -1;
    QString FIdText;
    QString FKod;
    QString FNazwa;

    void AddCount(const Row& row, int unit);
    void AddValue(const Row& row, int unit, double amount);
    void AddToSum(const Row& row, int unit, double amount);
    // The current point's value: the first (second) amounts' share of both, 0 when that sum
    // or the total is 0.
    void AddFirstShare(const Row& row, int unit, double first, double second);
    void AddSecondShare(const Row& row, int unit, double first, double second);

    int Count() const { return static_cast<int>(FValues.size()); }
    const std::vector<QDateTime>& Dates() const { return FDates; }
    const std::vector<double>& Values() const { return FValues; }

private:
    // Opens a point when the row is in another bucket; true when it did.
    bool step(const Row& row, int unit);
    void share(const Row& row, int unit, double first, double second, bool firstShare);

    std::vector<QDateTime> FDates;
    std::vector<double> FValues;
    int FLastDay = -1;
    int FLastWeek = -1;
    int FLastMonth = -1;
    int FLastYear = -1;
    double FSum1 = 0;
    double FSum2 = 0;
};

// The label of the bucket that begins on the date: the short date (unit 0 and unknown
// units), "week/year" by ISO 8601 (1), "full month name/year" (2), the year (3).
QString PeriodLabel(const QDate& date, int unit);

// A period label on two lines (rich text) for the chart's axis: "period/" over the year,
// a day's date broken at the separator beside its year; a year alone stays on one line.
QString AxisLabelText(const QString& label);

}  // namespace analyses
