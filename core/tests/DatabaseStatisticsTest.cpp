// The statistics of the query planner kept near the tables' sizes.
#include <gtest/gtest.h>

#include <QDate>

#include "core/DatabaseStatistics.h"
#include "tests/support/FreshDatabaseTest.h"

namespace {

class DatabaseStatisticsTest : public zelmtest::FreshDatabaseTest {
protected:
    void addMachines(int from, int to) {
        exec(QStringLiteral("WITH RECURSIVE s(n) AS (SELECT %1 UNION ALL SELECT n + 1 FROM s "
                            "WHERE n < %2) INSERT INTO MASZYNY (kod_mas, nazwa_mas) SELECT 'K' "
                            "|| n, 'M' FROM s")
                 .arg(from)
                 .arg(to));
    }
    // The row count the statistics hold for the table (0: none). ANALYZE reads a sample of
    // a large table and estimates its count from it.
    int analysedRows(const char* table) {
        if (count(QStringLiteral("sqlite_master"), QStringLiteral("name = 'sqlite_stat1'")) == 0)
            return 0;
        return one(QStringLiteral("select coalesce(max(cast(stat as integer)), 0) from "
                                  "sqlite_stat1 where tbl = '%1'")
                       .arg(QLatin1String(table)))
            .toInt();
    }
};

TEST_F(DatabaseStatisticsTest, AnalysesTablesNeverAnalysedOrWhoseSizeChangedMuch) {
    // Small tables are left to the planner's own assumptions.
    addMachines(1, 999);
    EXPECT_TRUE(core::RefreshStatistics(db()).isEmpty());
    EXPECT_EQ(analysedRows("MASZYNY"), 0);
    addMachines(1000, 1000);
    EXPECT_EQ(core::RefreshStatistics(db()), QStringList({QStringLiteral("MASZYNY")}));
    EXPECT_EQ(analysedRows("MASZYNY"), 1000);
    // Nothing changed: nothing to do.
    EXPECT_TRUE(core::RefreshStatistics(db()).isEmpty());
    // A few more rows are not much; twice as many and a hundred are.
    addMachines(1001, 1500);
    EXPECT_TRUE(core::RefreshStatistics(db()).isEmpty());
    addMachines(1501, 2200);
    EXPECT_EQ(core::RefreshStatistics(db()), QStringList({QStringLiteral("MASZYNY")}));
    EXPECT_NEAR(analysedRows("MASZYNY"), 2200, 220);
    // Most rows deleted: analysed again.
    exec(QStringLiteral("delete from maszyny where id_mas > 500"));
    EXPECT_EQ(core::RefreshStatistics(db()), QStringList({QStringLiteral("MASZYNY")}));
    EXPECT_NEAR(analysedRows("MASZYNY"), 500, 50);
}

TEST_F(DatabaseStatisticsTest, OncePerDay) {
    addMachines(1, 1000);
    const QDate day(2026, 3, 2);
    EXPECT_TRUE(core::RefreshStatisticsOncePerDay(db(), day));
    EXPECT_EQ(analysedRows("MASZYNY"), 1000);
    EXPECT_EQ(one(QStringLiteral("select wartosc_opcji from opcje where nazwa_opcji = "
                                 "'statystyki_dnia'")),
              QStringLiteral("2026-03-02"));
    addMachines(1001, 2500);
    EXPECT_FALSE(core::RefreshStatisticsOncePerDay(db(), day));
    EXPECT_EQ(analysedRows("MASZYNY"), 1000);
    EXPECT_TRUE(core::RefreshStatisticsOncePerDay(db(), day.addDays(1)));
    EXPECT_NEAR(analysedRows("MASZYNY"), 2500, 250);
    EXPECT_EQ(count(QStringLiteral("opcje"), QStringLiteral("nazwa_opcji = 'statystyki_dnia'")), 1);
}

}  // namespace
