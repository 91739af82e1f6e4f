/*
 * Turns date-ordered query rows into one machine's chart points and words the labels of their
 * buckets. The Add methods first hand the row to step, which may open a point at 0, and only then
 * compare the machine. Rows of other machines must therefore be fed in too, or the points of two
 * series no longer line up. A series keeps to one unit, because step remembers only the bucket
 * numbers of the unit it is given.
 */
#include "analyses/uMaszynaChart.h"

#include <QLocale>
#include <QRegularExpression>

#include "platform/db/SystemFormats.h"

namespace analyses {

bool TMaszynaChart::step(const Row& row, int unit) {
    bool open = false;
    switch (unit) {
        case 0:
            open = row.day != FLastDay || row.year != FLastYear;
            FLastDay = row.day;
            break;
        case 1:
            open = row.week != FLastWeek || row.year != FLastYear;
            FLastWeek = row.week;
            break;
        case 2:
            open = row.month != FLastMonth || row.year != FLastYear;
            FLastMonth = row.month;
            break;
        case 3:
            open = row.year != FLastYear;
            break;
        default:
            return false;
    }
    // FLastYear can stay as it is here: each case compares the year, so a row that opens nothing
    // has the year already stored.
    if (!open)
        return false;
    FLastYear = row.year;
    FDates.push_back(row.date);
    FValues.push_back(0);
    return true;
}

void TMaszynaChart::AddCount(const Row& row, int unit) {
    step(row, unit);
    if (row.machineId == FId && !FValues.empty())
        FValues.back() += 1;
}

void TMaszynaChart::AddValue(const Row& row, int unit, double amount) {
    step(row, unit);
    if (row.machineId == FId && !FValues.empty())
        FValues.back() += amount;
}

void TMaszynaChart::AddToSum(const Row& row, int unit, double amount) {
    // The sums restart with the bucket even when another machine's row opens it; otherwise the
    // machine's next row would still carry the previous bucket's amount.
    if (step(row, unit))
        FSum1 = FSum2 = 0;
    if (row.machineId == FId && !FValues.empty()) {
        FSum2 += amount;
        FValues.back() = FSum2;
    }
}

void TMaszynaChart::share(const Row& row, int unit, double first, double second, bool firstShare) {
    if (step(row, unit))
        FSum1 = FSum2 = 0;
    if (row.machineId != FId || FValues.empty())
        return;
    // Shares of single rows cannot be added up, so the point is worked out again from the bucket's
    // sums: 30 and 10 give 0.75 as the first share, 0.25 as the second.
    FSum1 += first;
    FSum2 += second;
    const double part = firstShare ? FSum1 : FSum2;
    const double total = FSum1 + FSum2;
    FValues.back() = part == 0 || total == 0 ? 0 : part / total;
}

void TMaszynaChart::AddFirstShare(const Row& row, int unit, double first, double second) {
    share(row, unit, first, second, true);
}

void TMaszynaChart::AddSecondShare(const Row& row, int unit, double first, double second) {
    share(row, unit, first, second, false);
}

QString PeriodLabel(const QDate& date, int unit) {
    switch (unit) {
        case 1: {
            int year = 0;
            const int week = date.weekNumber(&year);
            Q_UNUSED(year);
            return QString::number(week) + QLatin1Char('/') + QString::number(date.year());
        }
        case 2:
            return QLocale(QLocale::Polish, QLocale::Poland).standaloneMonthName(date.month()) +
                   QLatin1Char('/') + date.toString(QStringLiteral("yyyy"));
        case 3:
            return date.toString(QStringLiteral("yyyy"));
        default:
            return date.toString(platform::db::shortDateFormat());
    }
}

QString AxisLabelText(const QString& label) {
    if (label.contains(QLatin1Char('/')))
        return QString(label).replace(QLatin1Char('/'), QStringLiteral("/<br>"));
    static const QRegularExpression yearFirst(QStringLiteral("^(\\d{4}\\D)(.+)$"));
    static const QRegularExpression yearLast(QStringLiteral("^(.+\\D)(\\d{4})$"));
    // "2024-03-05" becomes "2024-" over "03-05", and "05.03.2024" becomes "05.03." over "2024".
    for (const QRegularExpression* pattern : {&yearFirst, &yearLast}) {
        const QRegularExpressionMatch match = pattern->match(label);
        if (match.hasMatch())
            return match.captured(1) + QStringLiteral("<br>") + match.captured(2);
    }
    return label;
}

}  // namespace analyses
