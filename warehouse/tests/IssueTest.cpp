/*
 * Runs the stock functions against a database file and reads the tables back as text. Receipts
 * leave lots in POZYCJE_PZ, and AddIssueItem draws the asked quantity from them, oldest first,
 * writing one POZYCJE_WZ row per lot used. A lot also stores its issued total in wydano_ppz, which
 * must stay equal to the sum of those rows; shortages, transfer receipts and the stock value are
 * checked on the same data. A test has to make the receipt before its lot and the issue document
 * before anything is drawn, and the messages collected along the way show whether a call reported
 * a failure.
 */
#include <QDate>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "platform/clock/ProgramClock.h"
#include "platform/db/SystemFormats.h"
#include "warehouse/tests/WarehouseTestFixture.h"
#include "warehouse/uLogMag.h"

namespace warehousetest {
namespace {

using IssueTest = WarehouseTest;

// One lot: warehouse and part (indexes into the case's own), receipt date, quantity
// received and quantity already issued from it.
struct Lot {
    int warehouse;
    int part;
    const char* date;
    double received;
    double issued;
};

// One issue item expected: the lot's index and the quantity.
struct Item {
    int lot;
    double quantity;
};

// The asked quantity is text with a decimal comma, as the issue line carries it. The result is
// what AddIssueItem returns: 1 when the issue is done, -5 when the stock is too small. The items
// are listed in the order they are written.
struct FifoCase {
    const char* name;
    std::vector<Lot> lots;  // inserted in this order, so their ids ascend
    const char* asked;
    int result;
    std::vector<Item> items;
};

TEST_F(IssueTest, IssuesFirstInFirstOut) {
    // In the second case lot 0 has the lowest id but a March date, so it is left alone; lots 1 and
    // 2 share a January date and the id decides: 3 from lot 1 and 1 from lot 2 make the 4 asked.
    // In the shortage case the 9 pieces in the other warehouse do not help, and the 2 at hand are
    // not issued in part. Asking for 0 still writes an item of 0 against the first lot with stock,
    // but none when there is no lot.
    const std::vector<FifoCase> cases = {
        {"older lot first, the rest from the newer",
         {{0, 0, "2024-01-10", 2, 0}, {0, 0, "2024-02-10", 4, 0}},
         "5",
         1,
         {{0, 2}, {1, 3}}},
        {"the receipt date before the item id",
         {{0, 0, "2024-03-01", 3, 0}, {0, 0, "2024-01-01", 3, 0}, {0, 0, "2024-01-01", 3, 0}},
         "4",
         1,
         {{1, 3}, {2, 1}}},
        {"other warehouses, other parts and empty lots stay",
         {{1, 0, "2023-01-01", 5, 0},
          {0, 1, "2023-01-01", 5, 0},
          {0, 0, "2023-02-01", 3, 3},
          {0, 0, "2024-05-01", 5, 0}},
         "2,5",
         1,
         {{3, 2.5}}},
        {"a decimal quantity taken from two lots",
         {{0, 0, "2024-01-10", 0.1, 0}, {0, 0, "2024-01-11", 0.2, 0}},
         "0,3",
         1,
         {{0, 0.1}, {1, 0.2}}},
        {"too little in the warehouse writes nothing",
         {{0, 0, "2024-01-10", 2, 0}, {1, 0, "2024-01-10", 9, 0}},
         "3",
         -5,
         {}},
        {"a quantity of 0 takes the oldest lot with stock",
         {{0, 0, "2024-01-10", 1, 1}, {0, 0, "2024-01-11", 2, 0}},
         "0",
         1,
         {{1, 0}}},
        {"no stock and nothing asked", {}, "0", 1, {}},
    };
    const QString warehouses[] = {QStringLiteral("1"), warehouse(QStringLiteral("Drugi"))};
    const QString parts[] = {part(QStringLiteral("P1")), part(QStringLiteral("P2"))};
    for (const FifoCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows that refer to others are deleted before the rows they refer to: issue items before
        // their documents and lots, lots before their receipts. Warehouses and parts are kept for
        // the next case.
        exec(QStringLiteral("delete from POZYCJE_WZ"));
        exec(QStringLiteral("delete from WZ"));
        exec(QStringLiteral("delete from POZYCJE_PZ"));
        exec(QStringLiteral("delete from PZ"));
        // Earlier draws go to a document of their own, so the rows read back for the new document
        // are only those written by the call under test.
        const QString old = issueDocument(QStringLiteral("1"));
        QStringList lotIds;
        for (const Lot& l : c.lots) {
            const QString part = parts[l.part];
            // Each lot gets its own receipt, because the date that orders the lots belongs to the
            // receipt.
            lotIds << lot(receipt(warehouses[l.warehouse], QString::fromLatin1(l.date)), part,
                          l.received);
            if (l.issued > 0)
                drawn(old, lotIds.last(), part, l.issued);
        }
        // Counted after the earlier draws are in, so the comparison below also catches an item
        // written to a document other than the one asked for.
        const int before = count(QStringLiteral("from POZYCJE_WZ"));
        const QString document = issueDocument(QStringLiteral("1"));

        EXPECT_EQ(
            warehouse::AddIssueItem(document, issueLine(parts[0], QString::fromLatin1(c.asked))),
            c.result);

        QStringList expected;
        // QString::number writes a decimal point while the rows are read back with a comma, so 2.5
        // has to become 2,5 before comparing.
        for (const Item& i : c.items)
            expected << lotIds[i.lot] + QLatin1Char('|') +
                            QString::number(i.quantity).replace('.', ',');
        EXPECT_EQ(rows(QStringLiteral("select id_ppz_pwz, sztuk_pwz from POZYCJE_WZ where "
                                      "id_wz_pwz = %1 order by id_pwz")
                           .arg(document)),
                  expected);
        EXPECT_EQ(count(QStringLiteral("from POZYCJE_WZ")), before + int(c.items.size()));
        // For each lot this document drew from, the stored issued quantity must match the one the
        // view works out. The small tolerance is needed because 0.1 and 0.2 have no exact binary
        // form.
        EXPECT_EQ(count(QStringLiteral("from qPozPzPozostalo q inner join POZYCJE_PZ p on "
                                       "p.id_ppz = q.id_ppz where p.id_ppz in (select id_ppz_pwz "
                                       "from POZYCJE_WZ where id_wz_pwz = %1) and "
                                       "abs(p.wydano_ppz - q.WYDANO) > 1e-9")
                            .arg(document)),
                  0);
    }
    // This covers the refused case too: a shortage is told by the result -5 alone and adds no
    // message.
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(IssueTest, IssueItemCarriesTheLine) {
    const QString p = part(QStringLiteral("P1"));
    const QString first = lot(receipt(QStringLiteral("1"), QStringLiteral("2024-01-10")), p, 2);
    const QString second = lot(receipt(QStringLiteral("1"), QStringLiteral("2024-01-11")), p, 4);
    const QString document = issueDocument(QStringLiteral("1"));
    // The keys added to the line are column names of the issue item. The map is used again further
    // down, so what is set here stays in it until erased.
    core::TStringMap line = issueLine(p, QStringLiteral("5"));
    line[QStringLiteral("ID_MAS_PWZ")] = QStringLiteral("7");
    line[QStringLiteral("ID_NAPPRZ_PWZ")] = QStringLiteral("3");
    line[QStringLiteral("TYP_NAP_PWZ")] = QStringLiteral("N");
    line[QStringLiteral("ID_REZ_PWZ")] = QStringLiteral("12");
    line[QStringLiteral("DOLICZ")] = QStringLiteral("false");

    ASSERT_EQ(warehouse::AddIssueItem(document, line), 1);

    // The 5 pieces come from two lots, and both items must carry the same line data, differing
    // only in the lot id. The apostrophes in the code and the name must come through the SQL
    // unchanged.
    EXPECT_EQ(
        rows(QStringLiteral("select id_ppz_pwz, id_cze_pwz, seria_pwz, cze_kod_pwz, "
                            "cze_nazwa_pwz, id_mas_pwz, typ_nap_pwz, id_napprz_pwz, "
                            "id_rez_pwz, dolicz from POZYCJE_WZ order by id_pwz")),
        (QStringList{first + QStringLiteral("|%1|S-1|K'1|Filtr 'oleju'|7|N|3|12|False").arg(p),
                     second + QStringLiteral("|%1|S-1|K'1|Filtr 'oleju'|7|N|3|12|False").arg(p)}));
    // The first lot gives its 2 pieces and the second gives 3 of its 4, which leaves 1 there and
    // an issued quantity of 3.
    EXPECT_EQ(left(second), QStringLiteral("1"));
    EXPECT_EQ(one(QStringLiteral("select wydano_ppz from POZYCJE_PZ where id_ppz = ") + second),
              QStringLiteral("3"));
    EXPECT_EQ(warehouse::GetReceiptItemIssuedQuantity(second.toInt()), 3.0);
    // A lot id that does not exist counts as nothing issued.
    EXPECT_EQ(warehouse::GetReceiptItemIssuedQuantity(999), 0.0);

    // Without DOLICZ the column's default (counted) stays.
    line.erase(QStringLiteral("DOLICZ"));
    // One piece is exactly what the second lot still holds, so this issue can succeed.
    line[QStringLiteral("SZTUK_PWZ")] = QStringLiteral("1");
    ASSERT_EQ(warehouse::AddIssueItem(document, line), 1);
    // The newest item comes first in this order, so the value read is that of the issue just made.
    EXPECT_EQ(one(QStringLiteral("select dolicz from POZYCJE_WZ order by id_pwz desc")),
              QStringLiteral("True"));
}

TEST_F(IssueTest, ReceiptItemsIssuedAreRefreshedAndShortageComputed) {
    const QString p = part(QStringLiteral("P1"), 5);
    const QString first = lot(receipt(QStringLiteral("1"), QStringLiteral("2024-01-10")), p, 3);
    const QString document = issueDocument(QStringLiteral("1"));
    drawn(document, first, p, 2);
    // The lot was drawn through the fixture and not through AddIssueItem; after the refresh its
    // stored quantity must equal the 2 pieces drawn.
    EXPECT_TRUE(warehouse::UpdateReceiptItemsIssued({first}));
    EXPECT_EQ(one(QStringLiteral("select wydano_ppz from POZYCJE_PZ where id_ppz = ") + first),
              QStringLiteral("2"));
    EXPECT_FALSE(warehouse::UpdateReceiptItemIssued(QStringLiteral("999")));
    // One unknown id makes the whole call return false, even with a good id in the same list.
    EXPECT_FALSE(warehouse::UpdateReceiptItemsIssued({QStringLiteral("999"), first}));
    // The two failed calls above leave one message between them, not two.
    EXPECT_EQ(messages,
              QStringList{QStringLiteral("Uaktualnianie stanu czesci sie nie powiodło!")});

    // Stock 1 against minimum 5, then 7.
    EXPECT_EQ(warehouse::GetShortageBelowMinimum(p), 4.0);
    // Before this lot the shortage is 5 - 1 = 4. With 7 in stock the difference would be -2, and
    // the result must stop at 0.
    lot(receipt(QStringLiteral("1"), QStringLiteral("2024-01-11")), p, 6);
    EXPECT_EQ(warehouse::GetShortageBelowMinimum(p), 0.0);
}

TEST_F(IssueTest, TransferReceiptIsMadeOnceAtTheSourcePrices) {
    const QString target = warehouse(QStringLiteral("Docelowy"));
    const QString p = part(QStringLiteral("P1"));
    lot(receipt(QStringLiteral("1"), QStringLiteral("2024-01-10")), p, 2, 10);
    lot(receipt(QStringLiteral("1"), QStringLiteral("2024-01-11")), p, 4, 12.5);
    const QString transfer = issueDocument(QStringLiteral("1"), QStringLiteral("MM-"),
                                           QStringLiteral("2024-02-01"), target);
    // The 5 pieces are split into 2 at 10 and 3 at 12.5, so the receipt made from this transfer
    // needs two items with different prices.
    ASSERT_EQ(warehouse::AddIssueItem(transfer, issueLine(p, QStringLiteral("5"))), 1);

    // The result is the id of the new receipt, used below to read it back. A second call for the
    // same transfer returns 0 and adds no receipt.
    const int made = warehouse::CreateTransferReceipt(transfer);
    ASSERT_GT(made, 0);
    EXPECT_EQ(warehouse::CreateTransferReceipt(transfer), 0);
    EXPECT_EQ(count(QStringLiteral("from PZ where typ_pz = 'MM+'")), 1);

    // The receipt is dated and numbered by the program's clock, not by the transfer's own date in
    // February 2024.
    const QDate today = platform::clock::Today();
    // The net value is 2 x 10 + 3 x 12.5 = 57.5; VAT at 23% is 13.225 and the gross value 70.725.
    // Both computed amounts are rounded to 4 places so that binary remainders do not upset the
    // text comparison.
    EXPECT_EQ(one(QStringLiteral("select typ_pz, id_mgz_pz, data_pz, numer_pz, id_wzmm_pz, "
                                 "dok_zr_pz, przyjal_pz, uwagi_pz, cena_netto_pz, stawka_vat_pz, "
                                 "round(cena_brutto_pz, 4), round(kwota_vat_pz, 4) from PZ where "
                                 "id_pz = %1")
                      .arg(made)),
              QStringLiteral("MM+|%1|%2|MM+ 1/%3/%4|%5|MM- nr. MM- 1/6/2024|Kowalski||57,5|23|"
                             "70,725|13,225")
                  .arg(target, today.toString(Qt::ISODate))
                  .arg(today.month())
                  .arg(today.year())
                  .arg(transfer));
    // Each lot drawn becomes an item of its own at that lot's price; the two are not merged into
    // one at an average price.
    EXPECT_EQ(rows(QStringLiteral("select sztuk_ppz, cena_netto_ppz, id_cze_ppz, jednostka_ppz, "
                                  "cze_kod_ppz, seria_ppz from POZYCJE_PZ where id_pz_ppz = %1 "
                                  "order by id_ppz")
                       .arg(made)),
              (QStringList{QStringLiteral("2|10|%1|szt||").arg(p),
                           QStringLiteral("3|12,5|%1|szt||").arg(p)}));

    // An RW or WZ document gives no receipt: the result is 0, and the count below still finds only
    // the one made from the transfer.
    for (const char* kind : {"RW", "WZ"}) {
        const QString other = issueDocument(QStringLiteral("1"), QString::fromLatin1(kind));
        EXPECT_EQ(warehouse::CreateTransferReceipt(other), 0);
    }
    EXPECT_EQ(count(QStringLiteral("from PZ where typ_pz = 'MM+'")), 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
}

// Another workstation takes the lot while this one is about to issue from it: the issue
// waits for the other's write to end and then sees what is left, never overdrawing.
TEST_F(IssueTest, TwoWorkstationsNeverOverdrawALot) {
    const QString p = part(QStringLiteral("P1"));
    const QString single = lot(receipt(QStringLiteral("1"), QStringLiteral("2024-01-10")), p, 5);
    const QString ours = issueDocument(QStringLiteral("1"));
    const QString theirs = issueDocument(QStringLiteral("1"));

    // Makes this thread wait until the other one holds its write transaction. Otherwise our issue
    // could run first, find all 5 pieces and succeed.
    std::promise<void> locked;
    // The thread opens its own connection to the same database file, which is what makes it act as
    // a second workstation.
    std::thread other([&] {
        platform::db::Connection connection;
        connection.open(home.file(core::DatabaseFile));
        connection.beginTransaction();
        connection.execute(QStringLiteral("insert into POZYCJE_WZ (ID_WZ_PWZ, ID_PPZ_PWZ, "
                                          "ID_CZE_PWZ, SZTUK_PWZ) values (%1, %2, %3, 4)")
                               .arg(theirs, single, p));
        locked.set_value();
        // The insert is not committed yet, so for these 300 ms our issue meets an open write
        // transaction and has to wait for it.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        connection.commit();
    });
    locked.get_future().wait();
    const int result = warehouse::AddIssueItem(ours, issueLine(p, QStringLiteral("3")));
    other.join();

    // After the other's commit 5 - 4 = 1 piece is left, less than the 3 asked. Had the stock been
    // read before the wait, the issue would have seen 5 and the lot would have given 7 in all.
    EXPECT_EQ(result, -5);
    EXPECT_EQ(left(single), QStringLiteral("1"));

    // Inside the caller's transaction the issue takes the lock as well.
    db().beginTransaction();
    EXPECT_EQ(warehouse::AddIssueItem(ours, issueLine(p, QStringLiteral("1"))), 1);
    platform::db::Connection second;
    second.open(home.file(core::DatabaseFile));
    // With this short timeout the second connection gives up after 50 ms, so the refusal comes
    // quickly as an exception.
    second.select(QStringLiteral("PRAGMA busy_timeout = 50"));
    EXPECT_THROW(second.beginTransaction(), platform::db::DbError);
    // The commit comes after the refused attempt, because the lock lasts only as long as this
    // transaction. The last piece is then gone.
    db().commit();
    EXPECT_EQ(left(single), QStringLiteral("0"));
}

TEST_F(IssueTest, IssuedQuantityIsStoredAsANumberWhateverTheSeparator) {
    // The quantity taken from a lot is written as a number literal: stored as the real number,
    // so that the stock's sums add it, under either decimal separator.
    int round = 0;
    for (const QChar separator : {QLatin1Char(','), QLatin1Char('.')}) {
        platform::db::setDecimalSeparator(separator);
        // Each round uses a new part, P1 and then P2, so the lot of the first round cannot serve
        // the second.
        const QString p = part(QStringLiteral("P%1").arg(++round));
        const QString l = lot(receipt(QStringLiteral("1"), QStringLiteral("2024-01-10")), p, 4);
        const QString document = issueDocument(QStringLiteral("1"));
        ASSERT_EQ(warehouse::AddIssueItem(document, issueLine(p, QStringLiteral("2") + separator +
                                                                     QStringLiteral("5"))),
                  1);
        // The text is joined inside SQL, so 2.5 shows a point under both separators and the check
        // does not depend on how the program formats numbers. The type matters as much as the
        // value: SQLite would sum a stored text '2,5' as 2.
        EXPECT_EQ(one(QStringLiteral("select typeof(sztuk_pwz) || ' ' || sztuk_pwz from "
                                     "POZYCJE_WZ where id_wz_pwz = ") +
                      document),
                  QStringLiteral("real 2.5"))
            << separator.toLatin1();
        // Multiplying by 10 gives a whole number, which reads the same under either separator.
        EXPECT_EQ(one(QStringLiteral("select wydano_ppz * 10 from POZYCJE_PZ where id_ppz = ") + l),
                  QStringLiteral("25"));
    }
    // The separator is a setting shared by the whole process, and other tests here expect the
    // comma.
    platform::db::setDecimalSeparator(QLatin1Char(','));
}

TEST_F(IssueTest, StockValueOnADay) {
    const QString second = warehouse(QStringLiteral("Drugi"));
    const QString p = part(QStringLiteral("P1"));
    const QString q = part(QStringLiteral("P2"));
    const QString a = lot(receipt(QStringLiteral("1"), QStringLiteral("2024-01-10")), p, 3, 10);
    const QString b = lot(receipt(QStringLiteral("1"), QStringLiteral("2024-02-10")), p, 2, 12);
    // Received after both days asked about, so neither result may include its 9 pieces.
    lot(receipt(QStringLiteral("1"), QStringLiteral("2024-04-01")), p, 9, 50);
    const QString c = lot(receipt(second, QStringLiteral("2024-01-10")), q, 1, 7);
    // The same part in the second warehouse is a row of its own.
    lot(receipt(second, QStringLiteral("2024-02-01")), p, 4, 5);
    drawn(issueDocument(QStringLiteral("1"), QStringLiteral("RW"), QStringLiteral("2024-03-01")), a,
          p, 2);
    drawn(issueDocument(QStringLiteral("1"), QStringLiteral("RW"), QStringLiteral("2024-03-01")), b,
          p, 1);
    // This draw is dated after 15 March and must not lower the stock of that day.
    drawn(issueDocument(QStringLiteral("1"), QStringLiteral("RW"), QStringLiteral("2024-03-20")), b,
          p, 1);
    drawn(issueDocument(second, QStringLiteral("WZ"), QStringLiteral("2024-03-01")), c, q, 1);

    // The function returns a piece of SQL that stands after "from", so the columns and the order
    // are chosen here.
    const QString sql = QStringLiteral("select ID_MGZ_PZ, kod_cze, ilosc, wartosc from ") +
                        warehouse::StockValueOnDaySql(QDate(2024, 3, 15)) +
                        QStringLiteral(" order by ID_MGZ_PZ, kod_cze");
    // In warehouse 1 one piece is left of each lot, 1 x 10 + 1 x 12 = 22. The second warehouse has
    // 4 x 5 = 20 of P1, and its P2 is fully drawn but keeps a row with 0.
    EXPECT_EQ(rows(sql),
              (QStringList{QStringLiteral("1|P1|2|22"), QStringLiteral("%1|P1|4|20").arg(second),
                           QStringLiteral("%1|P2|0|0").arg(second)}));
    // By 31 January only the two receipts of 10 January exist and nothing is drawn, so the values
    // are 3 x 10 = 30 and 1 x 7 = 7. P1 has no row yet in the second warehouse, as it arrives
    // there in February.
    EXPECT_EQ(rows(QStringLiteral("select ilosc, wartosc from ") +
                   warehouse::StockValueOnDaySql(QDate(2024, 1, 31)) +
                   QStringLiteral(" order by ID_MGZ_PZ")),
              (QStringList{QStringLiteral("3|30"), QStringLiteral("1|7")}));
}

}  // namespace
}  // namespace warehousetest
