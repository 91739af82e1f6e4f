/*
 * Checks the data conversions that an upgrade runs on an old database: drawing issue items from
 * receipts, dating low stock, pricing parts and dating inspections. The tests build rows through
 * the fixture, run a conversion and read the tables back as text, where decimals have a comma and
 * null is empty. Failures are provoked with triggers that abort one write, with a missing value or
 * with a damaged table. The last test runs a whole version upgrade, to show that a failing step
 * also undoes the version number written before it.
 */
#include <QDate>
#include <QLabel>
#include <functional>

#include "inspections/uLogPrzeglady.h"
#include "maintenance/tests/MaintenanceTestFixture.h"
#include "maintenance/ufrAktualizator.h"
#include "platform/clock/ProgramClock.h"
#include "tests/support/DatabaseFaults.h"

namespace maintenancetest {
namespace {

using maintenance::TfrAktualizator;

// A warehouse with parts, receipts and issue documents built row by row.
class MigrationsTest : public MaintenanceTest {
protected:
    // The base SetUp must run first, since adding the warehouse needs the open connection.
    void SetUp() override {
        MaintenanceTest::SetUp();
        warehouse = addWarehouse();
    }

    qint64 addWarehouse() {
        return insert(QStringLiteral("insert into magazyny (nazwa_mgz) values ('Główny')"));
    }
    // Both arguments are pasted in as SQL text, so a date brings its own quotes, as in
    // "'2024-01-15'", and NULL is written as a word. The counter keeps the part codes apart: K1,
    // K2 and so on.
    qint64 addPart(const QString& minimum = QStringLiteral("0"),
                   const QString& exceededSince = QStringLiteral("NULL")) {
        return insert(QStringLiteral("insert into czesci (kod_cze, nazwa_cze, stan_min_cze, "
                                     "data_przekroczenia) values ('K%1', 'Łożysko', %2, %3)")
                          .arg(++m_parts)
                          .arg(minimum, exceededSince));
    }
    // A receipt of one item; answers the item's id.
    qint64 addReceipt(qint64 part, const QString& date, const QString& quantity,
                      const QString& price = QStringLiteral("1"), qint64 store = 0) {
        // A store of 0 stands for the warehouse made in SetUp. The date is quoted here and so is
        // passed bare, while quantity and price go in as SQL numbers with a decimal point.
        const qint64 receipt =
            insert(QStringLiteral("insert into pz (data_pz, typ_pz, id_mgz_pz, id_knt_pz) values "
                                  "('%1', 'PZ', %2, 1)")
                       .arg(date)
                       .arg(store ? store : warehouse));
        return insert(QStringLiteral("insert into pozycje_pz (id_pz_ppz, id_cze_ppz, sztuk_ppz, "
                                     "cena_netto_ppz) values (%1, %2, %3, %4)")
                          .arg(receipt)
                          .arg(part)
                          .arg(quantity, price));
    }
    // Answers the document's id, unlike addReceipt, which answers the item's.
    qint64 addIssue(const QString& date) {
        return insert(QStringLiteral("insert into wz (data_wz, typ_wz, id_mgz_wz) values ('%1', "
                                     "'WZ', %2)")
                          .arg(date)
                          .arg(warehouse));
    }
    // An issue item as an old database held it: not yet drawn from a receipt item.
    qint64 addIssueItem(qint64 document, qint64 part, const QString& quantity,
                        const QString& machine = QStringLiteral("7")) {
        // id_ppz_pwz is left out and so stays null, which is how the tests tell an old item from a
        // drawn one. The part code is stored as K'1, so copying it into new rows has to cope with
        // a quote.
        return insert(QStringLiteral("insert into pozycje_wz (id_wz_pwz, id_cze_pwz, sztuk_pwz, "
                                     "id_mas_pwz, seria_pwz, cze_kod_pwz, cze_nazwa_pwz) values "
                                     "(%1, %2, %3, %4, 'S/1', 'K''1', 'Łożysko')")
                          .arg(document)
                          .arg(part)
                          .arg(quantity, machine));
    }
    // "receipt item:quantity" of the items drawn from receipt items, in insert order.
    QStringList drawn() {
        return rows(
            QStringLiteral("select id_ppz_pwz, sztuk_pwz from pozycje_wz "
                           "where id_ppz_pwz is not null order by id_pwz"));
    }
    // Matches one line of drawn(): receipt item 12 with quantity 1,5 gives "12|1,5".
    QString key(qint64 receiptItem, const QString& quantity) {
        return QString::number(receiptItem) + QLatin1Char('|') + quantity;
    }

    qint64 warehouse = 0;

private:
    int m_parts = 0;
};

TEST_F(MigrationsTest, IssueItemsAreDrawnFromTheOldestReceiptsFirst) {
    // Each case lists its receipts in insert order, and expected refers to them by that index. In
    // the first case 10 pieces are needed: the two receipts of 2024-03-01 go first, the lower id
    // leading, and give 4 and 3, then the newest supplies the last 3 from its 8. A shortage is not
    // a failure: with 6 in stock against 10 needed, 6 are drawn and the conversion still answers
    // true.
    const struct {
        const char* label;
        const char* need;
        std::vector<std::pair<const char*, const char*>> receipts;  // date, quantity
        std::vector<std::pair<int, const char*>> expected;          // receipt index, quantity
    } cases[] = {
        // Receipt 0 is the newest but has the lowest id.
        {"spread over three",
         "10",
         {{"2024-03-05", "8"}, {"2024-03-01", "4"}, {"2024-03-01", "3"}},
         {{1, "4"}, {2, "3"}, {0, "3"}}},
        {"first receipt is enough", "4", {{"2024-03-01", "4"}, {"2024-03-02", "3"}}, {{0, "4"}}},
        {"stock short", "10", {{"2024-03-01", "6"}}, {{0, "6"}}},
        {"no stock", "5", {}, {}},
        {"fractions", "2.5", {{"2024-03-01", "1.5"}, {"2024-03-02", "3"}}, {{0, "1,5"}, {1, "1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // drawn() and the distinct query below read the whole table, so the items of the previous
        // case must go. Its receipts may stay, because they belong to another part.
        exec(QStringLiteral("delete from pozycje_wz"));
        const qint64 part = addPart();
        std::vector<qint64> receiptItems;
        for (const auto& [date, quantity] : c.receipts)
            receiptItems.push_back(
                addReceipt(part, QString::fromUtf8(date), QString::fromUtf8(quantity)));
        const qint64 document = addIssue(QStringLiteral("2024-04-01"));
        const qint64 item = addIssueItem(document, part, QString::fromUtf8(c.need));

        TfrAktualizator upgrader;
        EXPECT_TRUE(upgrader.ConvertIssueItems());

        QStringList expected;
        for (const auto& [index, quantity] : c.expected)
            expected << key(receiptItems[static_cast<size_t>(index)], QString::fromUtf8(quantity));
        EXPECT_EQ(drawn(), expected);
        // The new items copy the old one's values; the old item stays as it was.
        EXPECT_EQ(rows(QStringLiteral("select distinct id_wz_pwz, id_mas_pwz, id_cze_pwz, "
                                      "seria_pwz, cze_kod_pwz, cze_nazwa_pwz from pozycje_wz")),
                  QStringList{QStringLiteral("%1|7|%2|S/1|K'1|Łożysko").arg(document).arg(part)});
        // The old item still has no receipt item and keeps its full quantity, so a need of 2.5
        // reads back as "|2,5".
        EXPECT_EQ(rows(QStringLiteral("select id_ppz_pwz, sztuk_pwz from pozycje_wz where "
                                      "id_pwz = %1")
                           .arg(item))
                      .value(0),
                  QStringLiteral("|") + QString::fromUtf8(c.need).replace('.', ','));
        // Running short of stock shows no message either.
        EXPECT_TRUE(alerts.empty());
    }
}

TEST_F(MigrationsTest, KeepsTheIssuedQuantityOfEachReceiptItem) {
    const qint64 part = addPart();
    const qint64 first = addReceipt(part, QStringLiteral("2024-03-01"), QStringLiteral("4"));
    const qint64 second = addReceipt(part, QStringLiteral("2024-03-02"), QStringLiteral("10"));
    // This receipt is as old as the first one, so the warehouse alone keeps it out of the draw.
    const qint64 other = addReceipt(part, QStringLiteral("2024-03-01"), QStringLiteral("5"),
                                    QStringLiteral("1"), addWarehouse());
    // Six pieces take all 4 of the first receipt and 2 of the second one's 10.
    addIssueItem(addIssue(QStringLiteral("2024-04-01")), part, QStringLiteral("6"));

    TfrAktualizator upgrader;
    ASSERT_TRUE(upgrader.ConvertIssueItems());

    const auto issued = [this](qint64 id) {
        return one(QStringLiteral("select wydano_ppz from pozycje_pz where id_ppz = %1").arg(id));
    };
    EXPECT_EQ(issued(first), QStringLiteral("4"));
    EXPECT_EQ(issued(second), QStringLiteral("2"));
    // Stock of another warehouse is not drawn from.
    EXPECT_EQ(issued(other), QStringLiteral("0"));
}

TEST_F(MigrationsTest, TheEarlierDocumentIsServedFirst) {
    const qint64 part = addPart();
    const qint64 receipt = addReceipt(part, QStringLiteral("2024-03-01"), QStringLiteral("5"));
    // The later document is inserted first and gets the lower id, so serving by id instead of by
    // date would give a different result.
    const qint64 later = addIssue(QStringLiteral("2024-04-10"));
    const qint64 earlier = addIssue(QStringLiteral("2024-04-01"));
    addIssueItem(later, part, QStringLiteral("3"));
    addIssueItem(earlier, part, QStringLiteral("4"));

    TfrAktualizator upgrader;
    ASSERT_TRUE(upgrader.ConvertIssueItems());

    // Of the 5 pieces the document of 2024-04-01 takes its 4, which leaves 1 of the 3 wanted by
    // the other. Sorting by id_pwz also shows whose item was written first.
    EXPECT_EQ(
        rows(QStringLiteral("select id_wz_pwz, sztuk_pwz from pozycje_wz where "
                            "id_ppz_pwz = %1 order by id_pwz")
                 .arg(receipt)),
        (QStringList{QStringLiteral("%1|4").arg(earlier), QStringLiteral("%1|1").arg(later)}));
    // The label ends at the number of items handled out of the total, and the item served only in
    // part counts as handled.
    EXPECT_EQ(upgrader.Label1->text(), QStringLiteral("2 z 2"));
}

TEST_F(MigrationsTest, ConversionFailsWhenAnItemCannotBeWritten) {
    // The first case needs no trigger: the null machine alone must make the conversion fail. The
    // third relies on the conversion writing data_przekroczenia even for a part whose minimum is
    // 0.
    const struct {
        const char* label;
        const char* trigger;  // makes one write of the conversion fail
        const char* machine;
    } cases[] = {
        {"item without a machine", nullptr, "NULL"},
        {"issued quantity not kept",
         "CREATE TRIGGER blokada BEFORE UPDATE OF wydano_ppz ON POZYCJE_PZ BEGIN SELECT "
         "RAISE(ABORT, 'blokada'); END",
         "7"},
        {"stock date not kept",
         "CREATE TRIGGER blokada BEFORE UPDATE OF data_przekroczenia ON CZESCI BEGIN SELECT "
         "RAISE(ABORT, 'blokada'); END",
         "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Items left from the previous case would be converted again and could fail for their own
        // reason, hiding the fault under test.
        exec(QStringLiteral("delete from pozycje_wz"));
        // The triggers share one name, so the last must be gone before the next is created; IF
        // EXISTS covers the passes with none to drop.
        db().executeScript(QStringLiteral("DROP TRIGGER IF EXISTS blokada"));
        if (c.trigger)
            db().executeScript(QString::fromUtf8(c.trigger));
        const qint64 part = addPart();
        addReceipt(part, QStringLiteral("2024-03-01"), QStringLiteral("5"));
        addIssueItem(addIssue(QStringLiteral("2024-04-01")), part, QStringLiteral("2"),
                     QString::fromUtf8(c.machine));

        TfrAktualizator upgrader;
        EXPECT_FALSE(upgrader.ConvertIssueItems());
    }
}

TEST_F(MigrationsTest, MinimumStockDate) {
    const QString today = platform::clock::Today().toString(QStringLiteral("yyyy-MM-dd"));
    // Low means strictly below the minimum: a stock of 3 against 3 clears the date, while 3
    // against 5 sets today or keeps the date already there. A part never received loses its date
    // too, although its minimum is 5.
    const struct {
        const char* label;
        const char* minimum;
        const char* since;
        const char* stock;  // nullptr: never received
        QString expected;
    } cases[] = {
        {"below the minimum, no date yet", "5", "NULL", "3", today},
        {"below the minimum, date kept", "5", "'2024-01-15'", "3", QStringLiteral("2024-01-15")},
        {"at the minimum", "3", "'2024-01-15'", "3", QString()},
        {"above the minimum", "2", "NULL", "3", QString()},
        {"never received", "5", "'2024-01-15'", nullptr, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const qint64 part = addPart(QString::fromUtf8(c.minimum), QString::fromUtf8(c.since));
        if (c.stock)
            addReceipt(part, QStringLiteral("2024-03-01"), QString::fromUtf8(c.stock));
        EXPECT_TRUE(maintenance::RecheckMinimumStockDate(QString::number(part)));
        // A null date equals the empty QString expected here, because Qt compares null and empty
        // strings as equal; a missing part would give "<no row>" and fail.
        EXPECT_EQ(one(QStringLiteral("select data_przekroczenia from czesci where id_cze = %1")
                          .arg(part)),
                  c.expected);
    }
}

TEST_F(MigrationsTest, PartPricesBecomeTheLastPurchasePrice) {
    const qint64 bought = addPart();
    // The newer receipt is inserted first, so taking the highest id would give 99 instead of 12.5.
    addReceipt(bought, QStringLiteral("2024-03-05"), QStringLiteral("1"), QStringLiteral("12.5"));
    addReceipt(bought, QStringLiteral("2024-01-01"), QStringLiteral("1"), QStringLiteral("99"));
    const qint64 sameDay = addPart();
    // On equal dates the row added later decides, so the price becomes 4.
    addReceipt(sameDay, QStringLiteral("2024-03-05"), QStringLiteral("1"), QStringLiteral("3"));
    addReceipt(sameDay, QStringLiteral("2024-03-05"), QStringLiteral("1"), QStringLiteral("4"));
    const qint64 never = addPart();
    // No receipt has this price, so the 0 expected for the part never bought proves that it was
    // written.
    exec(QStringLiteral("update czesci set cena_jednostkowa = 50"));

    TfrAktualizator upgrader;
    EXPECT_TRUE(upgrader.RecalcPartPrices());

    const auto price = [this](qint64 id) {
        return one(QStringLiteral("select cena_jednostkowa from czesci where id_cze = %1").arg(id));
    };
    EXPECT_EQ(price(bought), QStringLiteral("12,5"));
    EXPECT_EQ(price(sameDay), QStringLiteral("4"));
    EXPECT_EQ(price(never), QStringLiteral("0"));

    // The WHEN clause blocks a single part, and one refused update is enough for the step to
    // answer false.
    db().executeScript(
        QStringLiteral(
            "CREATE TRIGGER blokada BEFORE UPDATE OF cena_jednostkowa ON CZESCI WHEN NEW.ID_CZE = "
            "%1 BEGIN SELECT RAISE(ABORT, 'blokada'); END")
            .arg(sameDay));
    EXPECT_FALSE(upgrader.RecalcPartPrices());
}

TEST_F(MigrationsTest, InspectionDatesAreRecomputedPerMachine) {
    // done and planned are SQL text: a quoted date or the word NULL.
    const auto inspection = [this](int machine, const QString& done, const QString& planned) {
        return insert(QStringLiteral("insert into przeglady (id_mas_prz, data_wyk_prz, "
                                     "data_nastepnego_prz) values (%1, %2, %3)")
                          .arg(machine)
                          .arg(done, planned));
    };
    const qint64 first = inspection(1, QStringLiteral("'2024-01-10'"), QStringLiteral("NULL"));
    const qint64 second = inspection(1, QStringLiteral("'2024-03-05'"), QStringLiteral("NULL"));
    const qint64 sameDay = inspection(1, QStringLiteral("'2024-03-05'"), QStringLiteral("NULL"));
    const qint64 planned = inspection(1, QStringLiteral("NULL"), QStringLiteral("'2024-04-01'"));
    const qint64 undated = inspection(1, QStringLiteral("NULL"), QStringLiteral("NULL"));
    const qint64 otherMachine =
        inspection(2, QStringLiteral("NULL"), QStringLiteral("'2024-05-01'"));

    TfrAktualizator upgrader;
    // Without the inspections' recomputation installed the step writes nothing.
    EXPECT_TRUE(upgrader.RecalcInspectionDates());
    EXPECT_EQ(one(QStringLiteral("select count(*) from przeglady where data_ostatnia_prz is not "
                                 "null")),
              QStringLiteral("0"));

    std::vector<int> recomputed;
    // The lambda refers to the vector above, which dies with the test body; TearDown then empties
    // the hook. It notes each id and passes it on, so the real dates are written as well.
    maintenance::SetInspectionDatesRecompute(
        [&recomputed](platform::db::Connection& connection, int id) {
            recomputed.push_back(id);
            inspections::RecomputeInspectionDates(connection, id);
        });
    EXPECT_TRUE(upgrader.RecalcInspectionDates());
    // Once per machine, through the inspections' own routine.
    EXPECT_EQ(recomputed, (std::vector<int>{int(first), int(otherMachine)}));

    const auto dates = [this](qint64 id) {
        return rows(QStringLiteral("select data_ostatnia_prz, data_poprzednia_prz from "
                                   "przeglady where id_prz = %1")
                        .arg(id))
            .value(0);
    };
    // Each row of machine 1 gets its last done date, 2024-03-05, even the undated one. The
    // previous date depends on the row: that of 2024-01-10 has nothing before it, the two of
    // 2024-03-05 each count the other, and the planned one follows both. A row with neither date
    // gets no previous date.
    EXPECT_EQ(dates(first), QStringLiteral("2024-03-05|"));
    EXPECT_EQ(dates(second), QStringLiteral("2024-03-05|2024-03-05"));
    EXPECT_EQ(dates(sameDay), QStringLiteral("2024-03-05|2024-03-05"));
    EXPECT_EQ(dates(planned), QStringLiteral("2024-03-05|2024-03-05"));
    EXPECT_EQ(dates(undated), QStringLiteral("2024-03-05|"));
    // Machine 2 has an inspection planned but none done, so both columns read back empty.
    EXPECT_EQ(dates(otherMachine), QStringLiteral("|"));
    EXPECT_TRUE(upgrader.Label1->text().isEmpty());
}

// Dates that cannot be read or written fail their version whole: nothing of it stays, the
// stored version is not advanced (the step runs again at the next start) and the failure is
// told once, by the upgrade.
TEST_F(MigrationsTest, InspectionDatesNotRecomputedFailTheirVersionOnce) {
    insert(
        QStringLiteral("insert into przeglady (id_mas_prz, data_wyk_prz) values (1, "
                       "'2024-01-10'), (1, '2024-03-05')"));
    maintenance::SetInspectionDatesRecompute([](platform::db::Connection& connection, int id) {
        inspections::RecomputeInspectionDates(connection, id);
    });
    // The first step writes the version number and the second the dates, so a failure finds the
    // stamp already made; reading 25 afterwards proves that it was undone.
    writeUpgradeDatabase(
        {stamp(26, 1), {26, 2, QStringLiteral("DATYPRZ115"), QStringLiteral("Daty")}});
    // The helper supplies the damage, its cure and the phrase to look for in the message, so both
    // faults can run through the same loop.
    const zelmtest::DatabaseFault damaged = zelmtest::DamagedInPlaceFault(db(), "PRZEGLADY");
    const struct {
        const char* what;
        std::function<void()> fault;
        std::function<void()> cure;
        QString phrase;
    } cases[] = {
        {"an update refused",
         [this] {
             db().executeScript(
                 QStringLiteral("CREATE TRIGGER blokada BEFORE UPDATE OF data_ostatnia_prz ON "
                                "PRZEGLADY BEGIN SELECT RAISE(ABORT, 'blokada'); END"));
         },
         [this] { db().executeScript(QStringLiteral("DROP TRIGGER blokada")); },
         QStringLiteral("Nie można zaktualizować bazy danych!")},
        {"a damaged page of the inspections", damaged.fault, damaged.cure, damaged.phrase},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setStoredVersion(QStringLiteral("25"));
        // Messages pile up over the cases, so the count taken before the upgrade marks where this
        // case's own begin.
        const qsizetype before = shown().size();
        c.fault();
        TfrAktualizator upgrader;
        upgrader.setConnectRetryDelay(0);
        EXPECT_FALSE(upgrader.Upgrade(QStringLiteral("25"), QStringLiteral("26")));
        // The table has to be readable again before the checks, since one of them counts its rows.
        c.cure();
        const QStringList told = shown().mid(before);
        // The test stops here when nothing was told, because the next line reads told[0].
        ASSERT_EQ(told.size(), 1) << told.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(told[0].contains(c.phrase)) << told[0].toStdString();
        EXPECT_EQ(storedVersion(), QStringLiteral("25"));
        EXPECT_EQ(one(QStringLiteral("select count(*) from przeglady where data_ostatnia_prz is "
                                     "not null")),
                  QStringLiteral("0"));
        // A transaction left open would take in the writes of the next case.
        EXPECT_EQ(db().transactionLevel(), 0);
    }

    // With the faults cured, the same step goes through from the same stored version, and both
    // rows get the later of the two done dates.
    TfrAktualizator upgrader;
    upgrader.setConnectRetryDelay(0);
    EXPECT_TRUE(upgrader.Upgrade(QStringLiteral("25"), QStringLiteral("26")));
    EXPECT_EQ(storedVersion(), QStringLiteral("26"));
    EXPECT_EQ(one(QStringLiteral("select count(*) from przeglady where data_ostatnia_prz = "
                                 "'2024-03-05'")),
              QStringLiteral("2"));
}

}  // namespace
}  // namespace maintenancetest
