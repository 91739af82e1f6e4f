// The per-machine accumulator of the charts: buckets by unit, the machine's own rows, the
// running sums and the shares with their zero rules, and the bucket labels.
#include <gtest/gtest.h>

#include <QDate>

#include "analyses/uMaszynaChart.h"

namespace {

using analyses::TMaszynaChart;

// All the bucket fields come from one date, so they cannot contradict each other. weekNumber()
// gives the ISO week, which near New Year can belong to a different year than the year field.
TMaszynaChart::Row row(int machine, const QDate& date) {
    TMaszynaChart::Row r;
    r.machineId = machine;
    r.date = QDateTime(date, QTime(0, 0));
    r.day = date.dayOfYear();
    r.week = date.weekNumber();
    r.month = date.month();
    r.year = date.year();
    return r;
}

TEST(MachineChartTest, RowsOfOtherMachinesOpenTheSameBucketsButAddNothing) {
    // Rows in date order: two on 3 March (machines 1 and 2), one on 20 March, one in April.
    const std::vector<TMaszynaChart::Row> rows = {
        row(1, QDate(2024, 3, 3)), row(2, QDate(2024, 3, 3)), row(1, QDate(2024, 3, 20)),
        row(2, QDate(2024, 4, 2))};
    // For machine 1 the April row of machine 2 still opens a point, with 0, so that the charts of
    // several machines share one axis. Units 0 to 3 are day, week, month and year: by month the
    // result is 2 for March and 0 for April. An unknown unit such as 7 opens no point at all.
    const struct {
        int unit;
        std::vector<double> counts;
    } cases[] = {{0, {1, 1, 0}}, {1, {1, 1, 0}}, {2, {2, 0}}, {3, {2}}, {7, {}}};
    for (const auto& c : cases) {
        TMaszynaChart chart;
        chart.FId = 1;
        for (const auto& r : rows)
            chart.AddCount(r, c.unit);
        EXPECT_EQ(chart.Values(), c.counts) << "unit " << c.unit;
    }
    // The same bucket in another year opens a new point.
    TMaszynaChart chart;
    // Both rows are in March, so comparing the month alone would merge them into one point of 12.
    chart.FId = 1;
    chart.AddValue(row(1, QDate(2023, 3, 3)), 2, 5);
    chart.AddValue(row(1, QDate(2024, 3, 3)), 2, 7);
    EXPECT_EQ(chart.Values(), std::vector<double>({5, 7}));
    EXPECT_EQ(chart.Dates().at(1).date(), QDate(2024, 3, 3));
}

TEST(MachineChartTest, SumsRestartWithEachPointAndSharesGiveZeroWithoutAmounts) {
    TMaszynaChart sum;
    sum.FId = 1;
    sum.AddToSum(row(1, QDate(2024, 1, 5)), 2, 10);
    sum.AddToSum(row(1, QDate(2024, 1, 9)), 2, 5);
    sum.AddToSum(row(1, QDate(2024, 2, 1)), 2, 1);
    // January collects 10 + 5 = 15, and February starts again from its own 1.
    EXPECT_EQ(sum.Values(), std::vector<double>({15, 1}));

    TMaszynaChart first;
    TMaszynaChart second;
    first.FId = second.FId = 1;
    for (auto* chart : {&first, &second}) {
        const bool isFirst = chart == &first;
        // Both charts get the same pairs, so their shares can be compared: 30 and 10 give 0.75 and
        // 0.25, 0 and 10 give 0 and 1. With 0 and 0 both shares are 0, where a plain division
        // would give no number.
        const auto add = [&](const TMaszynaChart::Row& r, double a, double b) {
            if (isFirst)
                chart->AddFirstShare(r, 3, a, b);
            else
                chart->AddSecondShare(r, 3, a, b);
        };
        add(row(1, QDate(2023, 5, 1)), 30, 10);
        add(row(1, QDate(2024, 5, 1)), 0, 10);
        add(row(1, QDate(2025, 5, 1)), 0, 0);
    }
    EXPECT_EQ(first.Values(), std::vector<double>({0.75, 0, 0}));
    EXPECT_EQ(second.Values(), std::vector<double>({0.25, 1, 0}));
}

TEST(MachineChartTest, BucketLabels) {
    const QDate date(2024, 12, 30);  // ISO week 1 of 2025
    EXPECT_EQ(analyses::PeriodLabel(date, 0), QStringLiteral("2024-12-30"));
    // The week is the ISO one but the year is the calendar's, so this date reads 1/2024.
    EXPECT_EQ(analyses::PeriodLabel(date, 1), QStringLiteral("1/2024"));
    EXPECT_EQ(analyses::PeriodLabel(date, 2), QStringLiteral("grudzień/2024"));
    EXPECT_EQ(analyses::PeriodLabel(date, 3), QStringLiteral("2024"));
    // An unknown unit falls back to the day's label.
    EXPECT_EQ(analyses::PeriodLabel(date, 9), QStringLiteral("2024-12-30"));
}

TEST(MachineChartTest, AxisLabelsStandOnTwoLines) {
    const struct {
        const char* label;
        // The break follows the slash, the dash after a leading year or the dot before a closing
        // year. A label without a separator stays on one line.
        const char* shown;
    } cases[] = {{"styczeń/2006", "styczeń/<br>2006"},
                 {"52/2006", "52/<br>2006"},
                 {"2006-01-16", "2006-<br>01-16"},
                 {"16.01.2006", "16.01.<br>2006"},
                 {"2006", "2006"},
                 {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(analyses::AxisLabelText(QString::fromUtf8(c.label)), QString::fromUtf8(c.shown))
            << c.label;
}

}  // namespace
