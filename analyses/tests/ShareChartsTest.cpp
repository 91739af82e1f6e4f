// The share charts' statements on a small register: counts per machine in the period,
// the average repair time and the kinds of defect.
#include <gtest/gtest.h>

#include <QBarSeries>
#include <QDir>
#include <QPieSeries>

#include "analyses/uProfilAnalizy.h"
#include "analyses/uWykresyUdzialu.h"
#include "analyses/ufmWykresyUdzialu.h"
#include "tests/support/FreshDatabaseTest.h"

namespace {

using analyses::ShareChartStatement;
using analyses::TShareChart;

class ShareChartsTest : public zelmtest::FreshDatabaseTest {
protected:
    void SetUp() override {
        FreshDatabaseTest::SetUp();
        a = insert(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('A', 'Alfa')"));
        b = insert(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('B', 'Beta')"));
        repair(a, "2024-03-01 08:00:00", "90");
        repair(a, "2024-03-04 12:00:00", "30");
        repair(b, "2024-03-02 00:00:00", "NULL");
        // On the last day at 10:00: after the period's last instant (its midnight).
        repair(b, "2024-03-05 10:00:00", "600");
        machines = QStringLiteral("0,0,%1,%2").arg(a).arg(b);
    }
    void repair(qint64 machine, const char* date, const char* minutes) {
        insert(QStringLiteral("insert into naprawy (id_mas_nap, data_naprawy_nap, czas_nap) "
                              "values (%1, '%2', %3)")
                   .arg(machine)
                   .arg(QLatin1String(date), QLatin1String(minutes)));
    }
    QStringList run(TShareChart chart, const QString& ids, const QString& fields) {
        const QString sql = ShareChartStatement(chart, QStringLiteral("2024-03-01"),
                                                QStringLiteral("2024-03-05"), ids);
        return rows(QStringLiteral("select ") + fields + QStringLiteral(" from (") + sql +
                    QStringLiteral(") order by 1"));
    }
    qint64 a = 0;
    qint64 b = 0;
    QString machines;
};

TEST_F(ShareChartsTest, RepairsPerMachineInThePeriod) {
    EXPECT_EQ(run(TShareChart::RepairShare, machines, QStringLiteral("KM, ILOSC_NAPRAW_MASZYNY")),
              QStringList({"A (Alfa)|2", "B (Beta)|1"}));
    EXPECT_TRUE(
        run(TShareChart::RepairShare, QStringLiteral("0,0"), QStringLiteral("KM")).isEmpty());
}

TEST_F(ShareChartsTest, AverageRepairTimeCountsAnEmptyTimeAsZero) {
    EXPECT_EQ(run(TShareChart::RepairTime, machines, QStringLiteral("KM, WSPOLCZYNNIK")),
              QStringList({"A (Alfa)|1", "B (Beta)|0"}));
}

TEST_F(ShareChartsTest, InspectionsCountOnTheirDoneOrElseTheirPlannedDay) {
    insert(QStringLiteral("insert into przeglady (id_mas_prz, data_nastepnego_prz, data_wyk_prz) "
                          "values (%1, '2024-03-03', NULL)")
               .arg(a));
    insert(QStringLiteral("insert into przeglady (id_mas_prz, data_nastepnego_prz, data_wyk_prz) "
                          "values (%1, '2024-03-03', '2024-04-01')")
               .arg(b));
    EXPECT_EQ(run(TShareChart::InspectionShare, machines,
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
        EXPECT_EQ(chart.Series3->count(), 2);
        EXPECT_EQ(chart.TitleLines(),
                  QStringList({"Udział napraw", "za okres od 2024-03-01 do 2024-03-05",
                               "Łączna ilość napraw w podanym okresie: 3"}));
        chart.resize(800, 500);
        const QString dir = QDir::temp().filePath(QStringLiteral("zelm-shots"));
        QDir().mkpath(dir);
        chart.ShowSeries(2);
        EXPECT_TRUE(chart.grab().save(dir + QStringLiteral("/share-chart.png")));
    }
    profile.ClearMachines();
    analyses::TfmWykresUNWOLN empty(&profile, nullptr, QStringLiteral("Udział napraw"), 1);
    empty.RefreshChart();
    EXPECT_EQ(empty.Series3->count(), 0);
    EXPECT_EQ(empty.TitleLines().value(2),
              QStringLiteral("Łączna ilość napraw w podanym okresie: 0"));
    analyses::TfmWykresSCTAM time(&profile, nullptr, QStringLiteral("Czas"), 8);
    time.RefreshChart();
    EXPECT_EQ(time.TitleLines().size(), 2);
}

}  // namespace
