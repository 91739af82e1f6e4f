// The share charts' statements on a small register: counts per machine in the period,
// the average repair time and the kinds of defect.
#include <gtest/gtest.h>

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLegend>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>

#include "analyses/uProfilAnalizy.h"
#include "analyses/uWykresyUdzialu.h"
#include "analyses/ufmWykresyUdzialu.h"
#include "platform/controls/XPanel.h"
#include "platform/db/SystemFormats.h"
#include "tests/support/FreshDatabaseTest.h"

namespace {

using analyses::ShareChart;
using analyses::ShareChartStatement;

// Two machines with repairs in and just outside the period of 1 to 5 March 2024. The tests read
// the statements directly through run() or draw the frames from a profile holding the same
// machines and dates.
class ShareChartsTest : public zelmtest::FreshDatabaseTest {
protected:
    void SetUp() override {
        FreshDatabaseTest::SetUp();
        a = insert(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('A', 'Alfa')"));
        b = insert(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('B', 'Beta')"));
        // A gets 90 + 30 minutes. B gets one repair without a time, which must still count as a
        // repair, and one of 600 minutes that the period must leave out.
        repair(a, "2024-03-01 08:00:00", "90");
        repair(a, "2024-03-04 12:00:00", "30");
        repair(b, "2024-03-02 00:00:00", "NULL");
        // On the last day at 10:00: after the period's last instant (its midnight).
        repair(b, "2024-03-05 10:00:00", "600");
        // The id list starts with two zeros. "0,0" alone is a list that matches no machine, yet
        // still makes a valid SQL list.
        machines = QStringLiteral("0,0,%1,%2").arg(a).arg(b);
    }
    // The minutes are passed as text and put in without quotes, so that "NULL" becomes an SQL
    // null. The date is quoted here.
    void repair(qint64 machine, const char* date, const char* minutes) {
        insert(QStringLiteral("insert into naprawy (id_mas_nap, data_naprawy_nap, czas_nap) "
                              "values (%1, '%2', %3)")
                   .arg(machine)
                   .arg(QLatin1String(date), QLatin1String(minutes)));
    }
    // Wraps the chart's statement as a subquery, so a test can name just the columns it checks.
    // Sorting by the first column fixes the row order, and the columns of a row come back joined
    // by "|".
    QStringList run(ShareChart chart, const QString& ids, const QString& fields) {
        const QString sql = ShareChartStatement(chart, QStringLiteral("2024-03-01"),
                                                QStringLiteral("2024-03-05"), ids);
        return rows(QStringLiteral("select ") + fields + QStringLiteral(" from (") + sql +
                    QStringLiteral(") order by 1"));
    }
    // Both machines over the period, the chart drawn with its marks.
    void drawWithMarks(analyses::TProfilAnalizy& profile, analyses::ShareChartFrame& chart) {
        // The frame reads the machines and dates from the profile when it refreshes, so the state
        // has to be set before RefreshChart(), though the frame may already have been built.
        profile.SetState(QStringLiteral("OSTATNI"), machines, QStringLiteral("2024-03-01"),
                         QStringLiteral("2024-03-05"), 1);
        chart.resize(900, 500);
        chart.show();
        chart.RefreshChart();
        chart.SetMarksVisible(true);
    }
    qint64 a = 0;
    qint64 b = 0;
    QString machines;
};

// B has two repairs in the register but counts one, since the repair at 10:00 on 5 March lies
// after the midnight that ends the period.
TEST_F(ShareChartsTest, RepairsPerMachineInThePeriod) {
    EXPECT_EQ(run(ShareChart::RepairShare, machines, QStringLiteral("KM, ILOSC_NAPRAW_MASZYNY")),
              QStringList({"A (Alfa)|2", "B (Beta)|1"}));
    EXPECT_TRUE(
        run(ShareChart::RepairShare, QStringLiteral("0,0"), QStringLiteral("KM")).isEmpty());
}

// The result is in hours: A has (90 + 30) / 2 = 60 minutes, so 1. B's missing time counts as 0;
// had the 600 minutes been taken in, B would show 5.
TEST_F(ShareChartsTest, AverageRepairTimeCountsAnEmptyTimeAsZero) {
    EXPECT_EQ(run(ShareChart::RepairTime, machines, QStringLiteral("KM, WSPOLCZYNNIK")),
              QStringList({"A (Alfa)|1", "B (Beta)|0"}));
}

// A's inspection is not done, so its planned 3 March counts. B's was planned for the same day but
// done on 1 April, and the done day wins. B thus has no row at all, and the total is 1.
TEST_F(ShareChartsTest, InspectionsCountOnTheirDoneOrElseTheirPlannedDay) {
    insert(QStringLiteral("insert into przeglady (id_mas_prz, data_nastepnego_prz, data_wyk_prz) "
                          "values (%1, '2024-03-03', NULL)")
               .arg(a));
    insert(QStringLiteral("insert into przeglady (id_mas_prz, data_nastepnego_prz, data_wyk_prz) "
                          "values (%1, '2024-03-03', '2024-04-01')")
               .arg(b));
    EXPECT_EQ(run(ShareChart::InspectionShare, machines,
                  QStringLiteral("KM, ILOSC_PRZEGLADOW_MASZYNY, ILOSC_PRZEGLADOW")),
              QStringList({"A (Alfa)|1|1"}));
}

TEST_F(ShareChartsTest, TheFrameDrawsOnePointPerMachineAndTitlesTheTotal) {
    analyses::TProfilAnalizy profile;
    profile.SetState(QStringLiteral("OSTATNI"), machines, QStringLiteral("2024-03-01"),
                     QStringLiteral("2024-03-05"), 1);
    {
        analyses::TfmWykresUNWOLN chart(&profile, nullptr, QStringLiteral("Udział napraw"), 1);
        chart.RefreshChart();
        // One slice for each machine, while the total in the third title line adds their repairs:
        // 2 + 1 = 3.
        EXPECT_EQ(chart.Series3->count(), 2);
        EXPECT_EQ(chart.titleLines(),
                  QStringList({"Udział napraw", "za okres od 2024-03-01 do 2024-03-05",
                               "Łączna ilość napraw w podanym okresie: 3"}));
        chart.resize(800, 500);
        const QString dir = QDir::temp().filePath(QStringLiteral("zelm-shots"));
        QDir().mkpath(dir);
        chart.ShowSeries(2);
        EXPECT_TRUE(chart.grab().save(dir + QStringLiteral("/share-chart.png")));
    }
    // From here on the profile has no machines. The frame must then draw no slices and still write
    // its total line, with 0.
    profile.ClearMachines();
    analyses::TfmWykresUNWOLN empty(&profile, nullptr, QStringLiteral("Udział napraw"), 1);
    empty.RefreshChart();
    EXPECT_EQ(empty.Series3->count(), 0);
    // value(2) gives an empty string if the line is absent, so a missing total fails the
    // comparison instead of stopping the program.
    EXPECT_EQ(empty.titleLines().value(2),
              QStringLiteral("Łączna ilość napraw w podanym okresie: 0"));
    analyses::TfmWykresSCTAM time(&profile, nullptr, QStringLiteral("Czas"), 8);
    time.RefreshChart();
    // The average time chart has no total line, just its title and the period.
    EXPECT_EQ(time.titleLines().size(), 2);
}

TEST(ShareMarksTest, PercentsWithUpToTwoDecimalsAndTheTotal) {
    using analyses::MarkStyle;
    using analyses::MarkText;
    // The expected texts are built with the separator the program itself uses, so the test holds
    // whether that is a comma or a point.
    const QString sep = platform::db::decimalSeparator();
    // At most two decimals, rounded, with trailing zeros dropped: 33.333… gives 33.33, 12.5 keeps
    // one decimal and 25 none.
    EXPECT_EQ(analyses::PercentText(100.0 / 3), QStringLiteral("33") + sep + QStringLiteral("33%"));
    EXPECT_EQ(analyses::PercentText(25), QStringLiteral("25%"));
    EXPECT_EQ(analyses::PercentText(12.5), QStringLiteral("12") + sep + QStringLiteral("5%"));
    const QString label = QStringLiteral("A (Alfa)");
    EXPECT_EQ(MarkText(MarkStyle::LabelPercentTotal, label, 2, 3),
              QStringLiteral("A (Alfa) 66") + sep + QStringLiteral("67% z 3"));
    EXPECT_EQ(MarkText(MarkStyle::LabelPercent, label, 1, 4), QStringLiteral("A (Alfa) 25%"));
    EXPECT_EQ(MarkText(MarkStyle::LabelValue, label, 1.5, 4),
              QStringLiteral("A (Alfa) 1") + sep + QStringLiteral("5"));
    // This style writes the bare value and does not use the total, so a total of 0 makes no
    // difference.
    EXPECT_EQ(MarkText(MarkStyle::Value, label, 7, 0), QStringLiteral("7"));
    // Nothing to share: 0 per cent, not a division by zero.
    EXPECT_EQ(MarkText(MarkStyle::LabelPercent, label, 0, 0), QStringLiteral("A (Alfa) 0%"));
}

TEST_F(ShareChartsTest, EveryPointHasItsColourAndItsMark) {
    analyses::TProfilAnalizy profile;
    analyses::TfmWykresUNWOLN chart(&profile, nullptr, QStringLiteral("Udział napraw"), 1);
    drawWithMarks(profile, chart);
    const QString sep = platform::db::decimalSeparator();
    // Bars: one set per machine, each its own colour, marked with label, percent and total.
    const QList<QBarSet*> sets = chart.Series2->barSets();
    ASSERT_EQ(sets.size(), 2);
    EXPECT_EQ(sets[0]->label(), QStringLiteral("A (Alfa)"));
    EXPECT_NE(sets[0]->color(), sets[1]->color());
    // The bar series' own labels stay off. The marks are read from the frame through barMarks().
    EXPECT_FALSE(chart.Series2->isLabelsVisible());
    EXPECT_EQ(chart.barMarks(),
              QStringList({QStringLiteral("A (Alfa) 66") + sep + QStringLiteral("67% z 3"),
                           QStringLiteral("B (Beta) 33") + sep + QStringLiteral("33% z 3")}));
    // The pie: the same colours, marks with label and percent, the legend with the label.
    chart.ShowSeries(2);
    EXPECT_TRUE(chart.barMarks().isEmpty());
    const QList<QPieSlice*> slices = chart.Series3->slices();
    ASSERT_EQ(slices.size(), 2);
    // The sets were fetched before the switch to the pie and are used again here, so ShowSeries()
    // has to keep the bar sets alive. Colours are compared by position, the second slice with the
    // second set.
    EXPECT_EQ(slices[1]->color(), sets[1]->color());
    EXPECT_EQ(slices[1]->label(), QStringLiteral("B (Beta) 33") + sep + QStringLiteral("33%"));
    EXPECT_TRUE(slices[1]->isLabelVisible());
    // A pie's legend marker takes over the slice's label by default, which here includes the
    // percent. The frame has to give the marker the plain machine label itself.
    EXPECT_EQ(chart.Chart->legend()->markers(chart.Series3).at(1)->label(),
              QStringLiteral("B (Beta)"));
    // The export names the points by their labels, whichever type shows.
    const QString file = QDir::temp()
                             .filePath(QStringLiteral("zelm-share-%1.csv"))
                             .arg(QCoreApplication::applicationPid());
    // The file starts with the UTF-8 byte order mark, separates columns by tabs and ends lines
    // with CR LF. It holds the raw counts, not the percents of the marks.
    const QByteArray expected =
        QByteArray("\xEF\xBB\xBF") + QStringLiteral(
                                         "Kod maszyny\tUdział napraw\r\nA (Alfa)\t2\r\n"
                                         "B (Beta)\t1\r\n")
                                         .toUtf8();
    for (int type : {1, 2}) {
        chart.ShowSeries(type);
        ASSERT_TRUE(chart.ExportCsv(file));
        // The file object goes out of scope at the end of each pass, which closes it before the
        // next export writes to the same name.
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        EXPECT_EQ(in.readAll(), expected) << type;
    }
    QFile::remove(file);
    chart.ShowSeries(1);
    // Pending events are run first, so that the picture shows the chart laid out for the type just
    // chosen.
    QCoreApplication::processEvents();
    const QString dir = QDir::temp().filePath(QStringLiteral("zelm-shots"));
    QDir().mkpath(dir);
    EXPECT_TRUE(chart.grab().save(dir + QStringLiteral("/share-bars-marks.png")));
    chart.ShowSeries(2);
    chart.SetLegendVisible(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(chart.grab().save(dir + QStringLiteral("/share-pie-marks.png")));
}

TEST_F(ShareChartsTest, SctamMarksTheAverageAndInspectionsFoldTheirPanelTo84) {
    analyses::TProfilAnalizy profile;
    analyses::TfmWykresSCTAM time(&profile, nullptr, QStringLiteral("Czas"), 8);
    drawWithMarks(profile, time);
    // These marks carry the average in hours next to the label, not a percent, as a share of a sum
    // of averages would have no use here.
    EXPECT_EQ(time.barMarks(), QStringList({"A (Alfa) 1", "B (Beta) 0"}));
    analyses::TfmWykresUPWOLP inspections(&profile, nullptr, QStringLiteral("Przeglądy"), 2);
    // The inspections frame has a lower filter panel than the average time frame, 84 against 110.
    // Both the remembered unfolded size and the present height must match, so that folding and
    // unfolding returns to the same height.
    EXPECT_EQ(inspections.pnlFiltrowanie->UnfoldedSize(), 84);
    EXPECT_EQ(inspections.pnlFiltrowanie->height(), 84);
    EXPECT_EQ(time.pnlFiltrowanie->height(), 110);
    inspections.resize(900, 500);
    const QString dir = QDir::temp().filePath(QStringLiteral("zelm-shots"));
    EXPECT_TRUE(inspections.grab().save(dir + QStringLiteral("/share-inspections.png")));
}

}  // namespace
