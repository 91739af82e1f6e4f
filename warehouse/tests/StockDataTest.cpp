/*
 * Checks the warehouse module's part-level rules against a test database: minimum stock and its
 * crossing date, purchase price, remaining quantities, notices, and whether a part may be deleted
 * or a warehouse counts as empty. Each test builds receipts, lots, issues and reservations through
 * the fixture's helpers, calls the module, then reads the tables back as text with columns joined
 * by a bar. Questions to the user are scripted: a test sets the reply in answer before the call
 * and finds the question's text in messages. Messages pile up within a test, so they are cleared
 * before a later step counts them.
 */
#include <QDate>

#include "inspections/uLogPrzeglady.h"
#include "platform/clock/ProgramClock.h"
#include "warehouse/tests/WarehouseTestFixture.h"
#include "warehouse/uLogMag.h"
#include "warehouse/uMagStan.h"

namespace warehousetest {
namespace {

using StockDataTest = WarehouseTest;

// The ISO form matches the text in which the database hands dates back, so the two compare as
// strings.
QString todayText() {
    return platform::clock::Today().toString(Qt::ISODate);
}

// The minimum is 5 throughout, and the stock goes 10, 3, 2 and back to 5, so both sides of the
// limit and the limit itself are met.
TEST_F(StockDataTest, CrossingDateIsSetOnceKeptAndCleared) {
    const QString p = part(QStringLiteral("P1"), 5);
    const QString crossed =
        QStringLiteral("select DATA_PRZEKROCZENIA from CZESCI where ID_CZE = ") + p;
    lot(receipt(QStringLiteral("1"), QStringLiteral("2024-01-10")), p, 10, 8);
    EXPECT_TRUE(warehouse::UpdatePartStockInfo(p));
    EXPECT_EQ(one(crossed), QString());
    // The price 8 comes from the lot just received, and the update stamps the user and the day as
    // well.
    EXPECT_EQ(one(QStringLiteral("select LOGIN_ZM, DATA_ZM, CENA_JEDNOSTKOWA from CZESCI where "
                                 "ID_CZE = ") +
                  p),
              QStringLiteral("jan|%1|8").arg(todayText()));

    const QString document = issueDocument(QStringLiteral("1"));
    // 10 - 7 leaves 3, below 5. No UpdatePartStockInfo call follows, so issuing the item must
    // itself set the crossing date.
    ASSERT_EQ(warehouse::AddIssueItem(document, issueLine(p, QStringLiteral("7"))), 1);
    EXPECT_EQ(one(crossed), todayText());

    // A later issue keeps the first crossing day.
    exec(QStringLiteral("update CZESCI set DATA_PRZEKROCZENIA = '2024-02-03' where ID_CZE = ") + p);
    // The stock falls on to 2. The date was moved into the past first, because a rewritten date
    // would otherwise read today as well and go unnoticed.
    ASSERT_EQ(warehouse::AddIssueItem(document, issueLine(p, QStringLiteral("1"))), 1);
    EXPECT_EQ(one(crossed), QStringLiteral("2024-02-03"));

    // A receipt that lifts the stock back to the minimum clears it.
    lot(receipt(QStringLiteral("1"), QStringLiteral("2024-03-10")), p, 3, 9.5);
    // 2 + 3 gives exactly 5, and a stock equal to the minimum counts as not crossed. The price
    // becomes the new lot's 9.5 whatever the second argument says.
    EXPECT_TRUE(warehouse::UpdatePartStockInfo(p, QStringLiteral("ignored")));
    EXPECT_EQ(one(crossed), QString());
    EXPECT_EQ(one(QStringLiteral("select CENA_JEDNOSTKOWA from CZESCI where ID_CZE = ") + p),
              QStringLiteral("9,5"));

    // Never received: no crossing day although below the minimum.
    const QString never = part(QStringLiteral("P2"), 5);
    EXPECT_TRUE(warehouse::UpdatePartStockInfo(never));
    EXPECT_EQ(one(QStringLiteral("select DATA_PRZEKROCZENIA, CENA_JEDNOSTKOWA from CZESCI where "
                                 "ID_CZE = ") +
                  never),
              QStringLiteral("|0"));
    // This check goes by quantity alone: a part never received is below its minimum although it
    // has no crossing date, while 5 against 5 is not below.
    EXPECT_TRUE(warehouse::IsBelowMinimumStock(never));
    EXPECT_FALSE(warehouse::IsBelowMinimumStock(p));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(StockDataTest, LastPurchasePriceAndRemainingQuantity) {
    const QString p = part(QStringLiteral("P1"));
    EXPECT_EQ(warehouse::GetLastPurchasePrice(p), QStringLiteral("0"));
    const QString second = warehouse(QStringLiteral("Drugi"));
    const QString march = receipt(QStringLiteral("1"), QStringLiteral("2024-03-01"));
    lot(march, p, 2, 11);
    // Both receipts bear the same day, so the date alone cannot decide; the lot entered second is
    // expected to give the price.
    lot(receipt(second, QStringLiteral("2024-03-01")), p, 3, 12.25);
    // An older receipt entered later does not win.
    lot(receipt(QStringLiteral("1"), QStringLiteral("2024-01-01")), p, 4, 99);
    EXPECT_EQ(warehouse::GetLastPurchasePrice(p), QStringLiteral("12,25"));

    // An empty warehouse id sums over all warehouses: 2 + 3 + 4 = 9. Warehouse 1 holds 2 + 4 = 6
    // and the second one 3.
    EXPECT_EQ(warehouse::GetRemainingReceiptQuantity(p, QString()), 9.0);
    EXPECT_EQ(warehouse::GetRemainingReceiptQuantity(p, QStringLiteral("1")), 6.0);
    EXPECT_EQ(warehouse::GetRemainingReceiptQuantity(p, second), 3.0);
    EXPECT_EQ(warehouse::GetRemainingReceiptQuantity(part(QStringLiteral("P2")), QString()), 0.0);
}

TEST_F(StockDataTest, MinimumStockNotice) {
    const QString p = part(QStringLiteral("K1"), 10, QStringLiteral("litr"));
    // The doubled quotes store the name as Olej 'A'. Its apostrophes must survive when the notice
    // text is written to the database.
    exec(QStringLiteral("update CZESCI set NAZWA_CZE = 'Olej ''A''' where ID_CZE = ") + p);
    lot(receipt(QStringLiteral("1"), QStringLiteral("2024-01-10")), p, 3.5);
    const QString notices = QStringLiteral("from POWIADOMIENIA");

    // Reply 2 declines: the question is asked but no notice is stored. Reply 1 below accepts.
    answer = 2;
    warehouse::CheckMinimumStock(p);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Minimalny stan magazynowy dla części został "
                                                   "przekroczony! Czy dodać powiadomienie?")});
    EXPECT_EQ(count(notices), 0);

    answer = 1;
    warehouse::CheckMinimumStock(p);
    // The shortfall is 10 - 3.5 = 6.5, written with a decimal comma. The three dates at the front
    // are today, DATA_ZAZNACZENIA_POW is the day before, and the empty last column is ID_TYP_POW.
    EXPECT_EQ(rows(QStringLiteral("select OPIS_POW, DATA_DODANIA_POW, DATA_ZDARZENIA_POW, "
                                  "DATA_START_POW, ID_TPO_POW, ID_SPO_POW, CZESTOTLIWOSC_POW, "
                                  "ID_CPO_POW, ZAWSZE_POW, DATA_ZAZNACZENIA_POW, ID_TYP_POW ") +
                   notices),
              QStringList{QStringLiteral("Został przekroczony minimalny stan magazynowy na części "
                                         "(K1/Olej 'A') o 6,5 litr|%1|%1|%1|15|1|1|1|1|%2|")
                              .arg(todayText(),
                                   platform::clock::Today().addDays(-1).toString(Qt::ISODate))});

    // Without the type nothing is added and nothing said; a part above its minimum asks nothing.
    messages.clear();
    exec(QStringLiteral("delete from TYPPOWIADOMIENIA where NAZWA_TPO = 'MAGAZYN'"));
    warehouse::CheckMinimumStock(p);
    // The one notice is that of the accepted call above, and the one message is the question,
    // which is still asked.
    EXPECT_EQ(count(notices), 1);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_FALSE(warehouse::AddMinimumStockNotification(p));
    messages.clear();
    warehouse::CheckMinimumStock(part(QStringLiteral("K2")));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(StockDataTest, ShortageNoticeWhenReservationsExceedTheStock) {
    const QString p = part(QStringLiteral("K"));
    exec(QStringLiteral("update CZESCI set NAZWA_CZE = 'N' where ID_CZE = ") + p);
    lot(receipt(QStringLiteral("1"), QStringLiteral("2024-01-10")), p, 3);
    // 5.5 reserved against 3 in stock exceeds it by 2.5; the notice expected below gives the
    // shortage as 2.
    exec(QStringLiteral("insert into REZERWACJE (TYP_REZ, ID_NAPPRZ_REZ, ID_CZE_REZ, ID_MGZ_REZ, "
                        "SZTUK_REZ, WYDANE_REZ) values ('P', 1, %1, 1, 5.5, 'NIE')")
             .arg(p));
    const QString notices = QStringLiteral("from POWIADOMIENIA");
    // Reached through the inspections' slot, as the inspections library calls it.
    warehouse::RegisterDataServices();
    // The slot is read after the registration that fills it, and the assertion ends the test
    // before an empty one could be called.
    const auto check = inspections::WarehouseServices().CheckReservedAgainstStock;
    ASSERT_TRUE(check);

    answer = 2;
    check(p);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Zarezerwowano więcej części niż jest na "
                                                   "stanie magazynu! Czy dodać powiadomienie?")});
    EXPECT_EQ(count(notices), 0);
    answer = 1;
    check(p);
    EXPECT_EQ(rows(QStringLiteral("select OPIS_POW ") + notices),
              QStringList{QStringLiteral("W magazynie brakuje 2 szt części (K/N) ")});
    // Enough stock asks nothing; without the type nothing is added and nothing said.
    messages.clear();
    // With neither stock nor reservations, 0 does not exceed 0.
    check(part(QStringLiteral("K2")));
    EXPECT_TRUE(messages.isEmpty());
    exec(QStringLiteral("delete from TYPPOWIADOMIENIA where NAZWA_TPO = 'MAGAZYN'"));
    EXPECT_FALSE(warehouse::AddShortageNotification(p));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(count(notices), 1);
}

TEST_F(StockDataTest, DeletePart) {
    const QString received = part(QStringLiteral("P1"));
    const QString issued =
        lot(receipt(QStringLiteral("1"), QStringLiteral("2024-01-10")), received, 1);
    // The whole lot is issued, so no stock is left and only the documents themselves stand in the
    // way of deleting the part.
    drawn(issueDocument(QStringLiteral("1")), issued, received, 1);
    const QString reserved = part(QStringLiteral("P2"));
    exec(QStringLiteral("insert into REZERWACJE (TYP_REZ, ID_CZE_REZ, ID_MGZ_REZ, SZTUK_REZ, "
                        "WYDANE_REZ) values ('N', %1, 1, 1, 'NIE')")
             .arg(reserved));
    const QString plain = part(QStringLiteral("P3"));
    // Each part gets a machine link, to show which links a deletion takes along.
    for (const QString& p : {received, reserved, plain})
        exec(QStringLiteral("insert into MAS2CZE (ID_MAS_M2C, ID_CZE_M2C) values (1, %1)").arg(p));

    // The two refusals have different causes and different texts, listed below in the order of the
    // calls.
    EXPECT_FALSE(warehouse::DeletePart(received));
    EXPECT_FALSE(warehouse::DeletePart(reserved));
    EXPECT_EQ(messages, (QStringList{QStringLiteral(" Nie można usunąć wybranej pozycji! Część "
                                                    "powiązana z dokumentami przyjęcia/wydania!"),
                                     QStringLiteral("Nie mogę usunąć wskazanego pozycji!\nPozycja "
                                                    "jest powiązana z innymi wpisami w bazie "
                                                    "danych.")}));
    // A refused deletion must leave the part's links in place.
    EXPECT_EQ(count(QStringLiteral("from MAS2CZE where ID_CZE_M2C = ") + reserved), 1);

    EXPECT_TRUE(warehouse::DeletePart(plain));
    EXPECT_EQ(count(QStringLiteral("from CZESCI where ID_CZE = ") + plain), 0);
    // Of the three links only the deleted part's is gone.
    EXPECT_EQ(count(QStringLiteral("from MAS2CZE")), 2);
}

TEST_F(StockDataTest, WarehouseIsEmptyWithoutStockAndWaitingReservations) {
    const QString second = warehouse(QStringLiteral("Drugi"));
    EXPECT_TRUE(warehouse::IsWarehouseEmpty(second.toInt()));
    const QString p = part(QStringLiteral("P1"));
    const QString single = lot(receipt(second, QStringLiteral("2024-01-10")), p, 2);
    EXPECT_FALSE(warehouse::IsWarehouseEmpty(second.toInt()));
    EXPECT_TRUE(warehouse::IsWarehouseEmpty(1));
    // Drawing both pieces leaves the lot's row with nothing remaining, and such a lot does not
    // keep the warehouse from being empty.
    drawn(issueDocument(second), single, p, 2);
    EXPECT_TRUE(warehouse::IsWarehouseEmpty(second.toInt()));
    // The stock is still 0 here, so the waiting reservation alone makes the warehouse count as not
    // empty.
    exec(QStringLiteral("insert into REZERWACJE (TYP_REZ, ID_CZE_REZ, ID_MGZ_REZ, SZTUK_REZ, "
                        "WYDANE_REZ) values ('N', %1, %2, 1, 'NIE')")
             .arg(p, second));
    EXPECT_FALSE(warehouse::IsWarehouseEmpty(second.toInt()));
}

}  // namespace
}  // namespace warehousetest
