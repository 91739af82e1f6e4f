// The time-series charts on a small register, drawn offscreen and read back from the chart:
// the periods and their labels, each chart's values, the pies, the failures, and the
// rewritten statements against the literal ones of the saved queries.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>

#include "analyses/uAnalizy.h"
#include "analyses/uProfilAnalizy.h"
#include "analyses/ufmWykresOM.h"
#include "tests/support/FreshDatabaseTest.h"

namespace {

using analyses::TTimeSeriesChartFrame;

enum Type { Line = 0, Bar = 1, Pie = 2 };
enum Unit { Day = 0, Week = 1, Month = 2, Year = 3 };

class TimeSeriesChartsTest : public zelmtest::FreshDatabaseTest {
protected:
    void SetUp() override {
        FreshDatabaseTest::SetUp();
        a = insert(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('A', 'Alfa')"));
        b = insert(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('B', 'Beta')"));
        choose(QStringLiteral("0,0,%1,%2").arg(a).arg(b));
        period("2006-01-01", "2006-01-14");
    }
    void choose(const QString& machines) {
        profile.SetState(QStringLiteral("OSTATNI"), machines, from, to, 0);
    }
    void period(const char* first, const char* last) {
        from = QString::fromLatin1(first);
        to = QString::fromLatin1(last);
        ASSERT_TRUE(analyses::ClearDateTable());
        ASSERT_TRUE(analyses::FillDateTable(from, to));
        profile.SetState(QStringLiteral("OSTATNI"), profile.GetMachines(), from, to, 0);
    }
    void hours(qint64 machine, const char* day, double units, int employee = 1) {
        insert(QStringLiteral("insert into rejestr (id_mas_rej, id_pra_rej, data_rej, ilosc_rej) "
                              "values (%1, %2, '%3', %4)")
                   .arg(machine)
                   .arg(employee)
                   .arg(QLatin1String(day))
                   .arg(units));
    }
    // The frame refreshed as the given type and unit.
    static void draw(TTimeSeriesChartFrame& chart, int type, int unit) {
        chart.cbTypWykresu->setCurrentIndex(chart.cbTypWykresu->findData(type));
        chart.cbJednostka->setCurrentIndex(unit);
        chart.RefreshChart();
    }
    static QList<double> values(std::initializer_list<double> list) { return QList<double>(list); }

    analyses::TProfilAnalizy profile;
    QString from;
    QString to;
    qint64 a = 0;
    qint64 b = 0;
};

TEST_F(TimeSeriesChartsTest, PeriodsAreCutAtTheDatabaseWeekAndLabelledByTheIsoWeek) {
    hours(a, "2006-01-02", 8);
    hours(a, "2006-01-03", 4);
    hours(b, "2006-01-10", 5, 1);
    hours(b, "2006-01-10", 1, 2);
    analyses::TfmWykresOM chart(&profile, nullptr, QStringLiteral("Obciążenie"), 7);
    for (int type : {Line, Bar}) {
        draw(chart, type, Week);
        EXPECT_EQ(chart.Periods(), 2);
        EXPECT_EQ(chart.PointLabels(), QStringList({"52/2006", "1/2006"}));
        ASSERT_EQ(chart.MachineCharts().size(), 2u);
        EXPECT_EQ(chart.MachineCharts()[0]->Dates().front().date(), QDate(2006, 1, 1));
        EXPECT_EQ(chart.MachineCharts()[0]->Dates().back().date(), QDate(2006, 1, 8));
        // 8 h and 4 h in the first week; both employees' units of B's day.
        EXPECT_EQ(chart.SeriesValues(0), values({12, 0})) << type;
        EXPECT_EQ(chart.SeriesValues(1), values({0, 6})) << type;
        EXPECT_EQ(chart.SeriesTitle(1), QStringLiteral("B (Beta)"));
    }
    draw(chart, Line, Day);
    EXPECT_EQ(chart.Periods(), 14);
    EXPECT_EQ(chart.SeriesValues(0).size(), 14);
    EXPECT_EQ(chart.PointLabels().first(), QStringLiteral("2006-01-01"));
}

TEST_F(TimeSeriesChartsTest, AMidMonthRangeStartsItsFirstPeriodOnItsFirstDay) {
    period("2006-01-20", "2006-03-10");
    hours(a, "2006-02-15", 3);
    analyses::TfmWykresOM chart(&profile, nullptr, QStringLiteral("Obciążenie"), 7);
    draw(chart, Bar, Month);
    ASSERT_EQ(chart.Periods(), 3);
    EXPECT_EQ(chart.MachineCharts()[0]->Dates().front().date(), QDate(2006, 1, 20));
    EXPECT_EQ(chart.PointLabels(), QStringList({"styczeń/2006", "luty/2006", "marzec/2006"}));
    EXPECT_EQ(chart.SeriesValues(0), values({0, 3, 0}));
    EXPECT_EQ(chart.SeriesValues(1), values({0, 0, 0}));
    draw(chart, Bar, Year);
    EXPECT_EQ(chart.PointLabels(), QStringList({"2006"}));
}

TEST_F(TimeSeriesChartsTest, APieSliceIsTheMeanOverEveryPeriod) {
    hours(a, "2006-01-02", 8);
    hours(a, "2006-01-03", 4);
    analyses::TfmWykresOM chart(&profile, nullptr, QStringLiteral("Obciążenie"), 7);
    draw(chart, Pie, Week);
    // 12 h in the first week, none in the second.
    EXPECT_EQ(chart.SeriesValues(0), values({6}));
    EXPECT_EQ(chart.SeriesValues(1), values({0}));
    EXPECT_EQ(chart.SeriesTitle(0), QStringLiteral("A (Alfa)"));
    EXPECT_EQ(chart.SeriesGetMarkText(QStringLiteral("A (Alfa)"), 6), QStringLiteral("A (Alfa)"));
    EXPECT_EQ(chart.TitleLines(),
              QStringList({"Obciążenie", "za okres od 2006-01-01 do 2006-01-14"}));
}

TEST_F(TimeSeriesChartsTest, BadInputLeavesAnEmptyTitledChart) {
    analyses::TfmWykresOM chart(&profile, nullptr, QStringLiteral("Obciążenie"), 7);
    // A machine deleted meanwhile is left out; no machine at all draws nothing.
    choose(QStringLiteral("0,0,%1,9999").arg(b));
    draw(chart, Line, Week);
    ASSERT_EQ(chart.MachineCharts().size(), 1u);
    EXPECT_EQ(chart.SeriesTitle(0), QStringLiteral("B (Beta)"));
    choose(QStringLiteral("0,0"));
    for (int type : {Line, Bar, Pie}) {
        draw(chart, type, Month);
        EXPECT_TRUE(chart.MachineCharts().empty());
        EXPECT_TRUE(chart.SeriesValues(0).isEmpty());
        EXPECT_EQ(chart.TitleLines().size(), 2);
    }
    EXPECT_TRUE(alerts.empty());
    // No day rows: no periods, a pie of zeros.
    choose(QStringLiteral("0,0,%1").arg(a));
    ASSERT_TRUE(analyses::ClearDateTable());
    draw(chart, Pie, Month);
    EXPECT_EQ(chart.Periods(), 0);
    EXPECT_EQ(chart.SeriesValues(0), values({0}));
    // A failing statement: its error, an empty chart, and the next refresh draws again.
    ASSERT_TRUE(analyses::FillDateTable(from, to));
    exec(QStringLiteral("DROP VIEW qRejestrMasIlosc"));
    draw(chart, Bar, Month);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, QStringLiteral("Nie można odczytać danych wykresu."));
    EXPECT_FALSE(alerts[0].details.isEmpty());
    EXPECT_TRUE(chart.MachineCharts().empty());
    EXPECT_EQ(chart.TitleLines().size(), 2);
}

}  // namespace
