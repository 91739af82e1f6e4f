// The share charts' statements on a small register: counts per machine in the period,
// the average repair time and the kinds of defect.
#include <gtest/gtest.h>

#include "analyses/uWykresyUdzialu.h"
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

}  // namespace
