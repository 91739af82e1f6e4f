// The work tables of the analysis charts on a fresh database.
#include <gtest/gtest.h>

#include <memory>

#include "analyses/uAnalizy.h"
#include "platform/db/BusyFailures.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/FreshDatabaseTest.h"
#include "tests/support/NoTransactionLeft.h"

namespace {

class WorkTablesTest : public zelmtest::FreshDatabaseTest {};

TEST_F(WorkTablesTest, CostTableCopiesEachRecordWithItsDateAndZeroForNoCost) {
    const qint64 machine =
        insert(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('K', 'K')"));
    insert(QStringLiteral("insert into naprawy (id_mas_nap, data_naprawy_nap, koszt_nap) values "
                          "(%1, '2024-03-05 10:30:00', NULL)")
               .arg(machine));
    insert(QStringLiteral("insert into przeglady (id_mas_prz, data_nastepnego_prz, data_wyk_prz, "
                          "koszt_prz) values (%1, '2024-04-01', NULL, 12.5), (%1, '2024-04-01', "
                          "'2024-04-03', 1)")
               .arg(machine));
    const QString chosen = QString::number(machine);
    const QString from = QStringLiteral("2024-01-01");
    const QString to = QStringLiteral("2024-12-31");
    ASSERT_TRUE(analyses::FillCostTable(chosen, from, to));
    ASSERT_TRUE(analyses::FillCostTable(chosen, from, to));  // refilled, not added to
    EXPECT_EQ(one(QStringLiteral("select count(*) from analizy_suma_kosztow")), "3");
    EXPECT_EQ(one(QStringLiteral("select data_kosztu_ask || '|' || koszt_ask from "
                                 "analizy_suma_kosztow where typ_ask = 0")),
              "2024-03-05|0.0");
    EXPECT_EQ(one(QStringLiteral("select group_concat(data_kosztu_ask, ',') from (select "
                                 "data_kosztu_ask from analizy_suma_kosztow where typ_ask = 1 "
                                 "order by 1)")),
              "2024-04-01,2024-04-03");
}

// The cost table holds the chosen machines' records of the period and no others: a record on
// the last day at any hour counts, one at the next midnight does not; an inspection is dated
// by its done day, else its planned day. The cost charts read no other rows.
TEST_F(WorkTablesTest, CostTableHoldsOnlyTheChosenMachinesRecordsOfThePeriod) {
    const auto machine = [this](const char* code) {
        return QString::number(
            insert(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('%1', 'M')")
                       .arg(QLatin1String(code))));
    };
    const QString a = machine("A");
    const QString b = machine("B");
    const QString other = machine("C");
    const struct {
        const QString& machine;
        const char* repairDate;  // NULL: an inspection with the planned and done days below
        const char* planned;
        const char* done;
        int cost;
    } records[] = {
        {a, "'2024-02-29 23:59:59'", nullptr, nullptr, 1},  // the day before
        {a, "'2024-03-01'", nullptr, nullptr, 2},
        {b, "'2024-03-31 18:00:00'", nullptr, nullptr, 4},
        {b, "'2024-04-01'", nullptr, nullptr, 8},  // the day after
        {other, "'2024-03-10'", nullptr, nullptr, 16},
        {a, nullptr, "'2024-02-20'", "'2024-03-02'", 32},  // done in the period
        {a, nullptr, "'2024-03-20'", "'2024-04-02'", 64},  // planned in, done after
        {b, nullptr, "'2024-03-15'", "NULL", 128},         // planned in the period
        {b, nullptr, "NULL", "NULL", 256},                 // no day
        {other, nullptr, "'2024-03-15'", "NULL", 512},
    };
    for (const auto& r : records) {
        if (r.repairDate)
            insert(QStringLiteral("insert into naprawy (id_mas_nap, data_naprawy_nap, koszt_nap) "
                                  "values (%1, %2, %3)")
                       .arg(r.machine, QLatin1String(r.repairDate))
                       .arg(r.cost));
        else
            insert(QStringLiteral("insert into przeglady (id_mas_prz, data_nastepnego_prz, "
                                  "data_wyk_prz, koszt_prz) values (%1, %2, %3, %4)")
                       .arg(r.machine, QLatin1String(r.planned), QLatin1String(r.done))
                       .arg(r.cost));
    }
    const QString chosen = QStringLiteral("0, 0, %1,%2 x").arg(a, b);
    ASSERT_TRUE(analyses::FillCostTable(chosen, QStringLiteral("2024-03-01"),
                                        QStringLiteral("2024-03-31")));
    EXPECT_EQ(one(QStringLiteral("select sum(koszt_ask) from analizy_suma_kosztow")), "166");
    // A backward range is the same period.
    ASSERT_TRUE(analyses::FillCostTable(chosen, QStringLiteral("2024-03-31"),
                                        QStringLiteral("2024-03-01")));
    EXPECT_EQ(one(QStringLiteral("select group_concat(koszt, ',') from (select cast(koszt_ask "
                                 "as integer) as koszt from analizy_suma_kosztow order by 1)")),
              "2,4,32,128");
    // No machine chosen: an empty table; a date that does not parse: false.
    ASSERT_TRUE(analyses::FillCostTable(QStringLiteral("0, 0"), QStringLiteral("2024-03-01"),
                                        QStringLiteral("2024-03-31")));
    EXPECT_EQ(one(QStringLiteral("select count(*) from analizy_suma_kosztow")), "0");
    EXPECT_FALSE(
        analyses::FillCostTable(chosen, QStringLiteral("x"), QStringLiteral("2024-03-31")));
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
    const QString march = QStringLiteral("2024-03-31");
    ASSERT_TRUE(
        analyses::FillCostTable(QString::number(machine), QStringLiteral("2024-03-01"), march));
    use(other.get());
    ASSERT_TRUE(
        analyses::FillDateTable(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-03")));
    // A repair the second instance adds after the first filled its cost table.
    other->ADOConnection.execute(
        QStringLiteral("insert into naprawy (id_mas_nap, data_naprawy_nap, koszt_nap) values "
                       "(%1, '2024-03-06 08:00:00', 6)")
            .arg(machine));
    ASSERT_TRUE(
        analyses::FillCostTable(QString::number(machine), QStringLiteral("2024-03-01"), march));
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

// A fill that fails, on another program's lock past the busy timeout or on a damaged page of
// the repairs, ends what it began: the connection holds no transaction and no lock that would
// stop another workstation, and writes again; so after the next fill, whose figures are right.
TEST_F(WorkTablesTest, AFailedFillLeavesNoTransactionOrLockBehind) {
    const QString machine = QString::number(
        insert(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('K', 'K')")));
    insert(QStringLiteral("insert into naprawy (id_mas_nap, data_naprawy_nap, koszt_nap) values "
                          "(%1, '2025-05-05', 7)")
               .arg(machine));
    const auto fill = [&machine] {
        return analyses::FillCostTable(machine, QStringLiteral("2025-01-01"),
                                       QStringLiteral("2025-12-31"));
    };
    const QString path = db().path();
    sqlite3* holder = nullptr;
    const zelmtest::DatabaseFault locked = {
        "locked",
        [&] {
            ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &holder), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
                      SQLITE_OK);
            db().setBusyTimeout(200);
        },
        [&] {
            sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(holder);
        },
        {}};
    // Each fault, and whether it is gone before the checks: the lock is released, the damage
    // stays until after them (mending the file reopens the connection).
    const std::pair<zelmtest::DatabaseFault, bool> faults[] = {
        {locked, true}, {zelmtest::DamagedTableFault(db(), path, "NAPRAWY"), false}};
    for (const auto& [fault, goneFirst] : faults) {
        const std::string what = fault.what;
        ASSERT_TRUE(fill()) << what;
        platform::db::forgetBusyWait();
        fault.fault();
        EXPECT_FALSE(fill()) << what;
        if (goneFirst)
            fault.cure();
        platform::db::forgetBusyWait();
        zelmtest::ExpectNoTransactionLeft(db(), what + ", after the failed fill");
        if (!goneFirst)
            fault.cure();
        ASSERT_TRUE(fill()) << what;
        EXPECT_EQ(one(QStringLiteral("select sum(koszt_ask) from analizy_suma_kosztow")), "7")
            << what;
        zelmtest::ExpectNoTransactionLeft(db(), what + ", after the next fill");
    }
}

}  // namespace
