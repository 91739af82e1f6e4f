// The work tables of the analysis charts on a fresh database.
#include <gtest/gtest.h>

#include <memory>

#include "analyses/uAnalizy.h"
#include "tests/support/FreshDatabaseTest.h"

namespace {

class WorkTablesTest : public zelmtest::FreshDatabaseTest {};

TEST_F(WorkTablesTest, CostTableCopiesEveryRecordWithItsDateAndZeroForNoCost) {
    const qint64 machine =
        insert(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('K', 'K')"));
    insert(QStringLiteral("insert into naprawy (id_mas_nap, data_naprawy_nap, koszt_nap) values "
                          "(%1, '2024-03-05 10:30:00', NULL)")
               .arg(machine));
    insert(QStringLiteral("insert into przeglady (id_mas_prz, data_nastepnego_prz, data_wyk_prz, "
                          "koszt_prz) values (%1, '2024-04-01', NULL, 12.5), (%1, '2024-04-01', "
                          "'2024-04-03', 1)")
               .arg(machine));
    ASSERT_TRUE(analyses::FillCostTable());
    ASSERT_TRUE(analyses::FillCostTable());  // refilled, not added to
    EXPECT_EQ(one(QStringLiteral("select count(*) from analizy_suma_kosztow")), "3");
    EXPECT_EQ(one(QStringLiteral("select data_kosztu_ask || '|' || koszt_ask from "
                                 "analizy_suma_kosztow where typ_ask = 0")),
              "2024-03-05|0.0");
    EXPECT_EQ(one(QStringLiteral("select group_concat(data_kosztu_ask, ',') from (select "
                                 "data_kosztu_ask from analizy_suma_kosztow where typ_ask = 1 "
                                 "order by 1)")),
              "2024-04-01,2024-04-03");
}

TEST_F(WorkTablesTest, DateTableHoldsEveryDayOfTheRangeEitherWayRound) {
    ASSERT_TRUE(
        analyses::FillDateTable(QStringLiteral("2024-03-03"), QStringLiteral("2024-02-27")));
    EXPECT_EQ(one(QStringLiteral("select count(*) || '|' || min(data_adt) || '|' || max(data_adt) "
                                 "from analizy_daty")),
              "6|2024-02-27|2024-03-03");
    ASSERT_TRUE(analyses::ClearDateTable());
    EXPECT_EQ(one(QStringLiteral("select count(*) from analizy_daty")), "0");
    EXPECT_FALSE(analyses::FillDateTable(QStringLiteral("x"), QStringLiteral("2024-01-01")));
}

// Two program instances on one database: each connection fills and reads its own work
// tables, and the database's tables of those names stay empty.
TEST_F(WorkTablesTest, TwoConnectionsFillTheirOwnWorkTables) {
    const qint64 machine =
        insert(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('K', 'K')"));
    insert(QStringLiteral("insert into naprawy (id_mas_nap, data_naprawy_nap, koszt_nap) values "
                          "(%1, '2024-03-05 10:30:00', 4)")
               .arg(machine));
    auto other = std::make_unique<core::TDMMaszyny>();
    core::TDMMaszyny* first = dm.get();
    const auto use = [](core::TDMMaszyny* module) { core::DMMaszyny = module; };
    other->DataModuleCreate();
    for (core::TDMMaszyny* module : {first, other.get()}) {
        use(module);
        ASSERT_TRUE(analyses::CreateWorkTables());
    }
    use(first);
    ASSERT_TRUE(
        analyses::FillDateTable(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-01")));
    ASSERT_TRUE(analyses::FillCostTable());
    use(other.get());
    ASSERT_TRUE(
        analyses::FillDateTable(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-03")));
    // A repair the second instance adds after the first filled its cost table.
    other->ADOConnection.execute(
        QStringLiteral("insert into naprawy (id_mas_nap, data_naprawy_nap, koszt_nap) values "
                       "(%1, '2024-03-06 08:00:00', 6)")
            .arg(machine));
    ASSERT_TRUE(analyses::FillCostTable());
    const auto read = [](core::TDMMaszyny* module, const char* sql) {
        platform::db::Query q(&module->ADOConnection);
        q.setSql(QString::fromLatin1(sql));
        q.open();
        return q.text(0);
    };
    EXPECT_EQ(read(first, "select count(*) from analizy_daty"), "1");
    EXPECT_EQ(read(other.get(), "select count(*) from analizy_daty"), "3");
    EXPECT_EQ(read(first, "select sum(koszt_ask) from analizy_suma_kosztow"), "4");
    EXPECT_EQ(read(other.get(), "select sum(koszt_ask) from analizy_suma_kosztow"), "10");
    // Clearing one leaves the other's.
    ASSERT_TRUE(analyses::ClearDateTable());
    EXPECT_EQ(read(first, "select count(*) from analizy_daty"), "1");
    EXPECT_EQ(read(first, "select count(*) from main.analizy_daty"), "0");
    EXPECT_EQ(read(first, "select count(*) from main.analizy_suma_kosztow"), "0");
    use(first);
    other.reset();
}

}  // namespace
