/*
 * Runs the warehouse's order functions against a test database and checks what they store or hand
 * back: the orders list view, last order prices, order totals, new order headers and receipts made
 * from an order. The tests fill the tables through the fixture's helpers or plain SQL, call one
 * function, then compare its result map or read the rows back as text joined by "|". Ids travel as
 * strings, because insert returns them so, and are turned into integers where a function wants
 * one. Expected amounts use a decimal comma, while the numbers put into SQL use a point.
 */
#include <QDate>
#include <QFile>

#include "platform/clock/ProgramClock.h"
#include "tests/support/QueryPlan.h"
#include "warehouse/tests/WarehouseTestFixture.h"
#include "warehouse/uLogMag.h"

namespace warehousetest {
namespace {

class OrderTest : public WarehouseTest {
protected:
    // Returns the new order's id as text. Orders made here share one number, so tests can tell
    // them apart by id or date but not by NUMER_ZAM.
    QString order(const QString& date) {
        return insert(QStringLiteral("insert into ZAMOWIENIA (DATA_ZAM, NUMER_ZAM) values ('%1', "
                                     "'ZAM 7/2024')")
                          .arg(date));
    }
    QString orderItem(const QString& orderId, const QString& partId, double quantity, double net,
                      const QString& rate) {
        const double vat = net * rate.toDouble() / 100;
        return insert(QStringLiteral("insert into POZYCJE_ZAM (id_zam_poz, id_cze_poz, sztuk_poz, "
                                     "cena_netto_poz, kwota_vat_poz, stawka_vat_poz, "
                                     "cena_brutto_poz, cze_kod_poz, cze_nazwa_poz, "
                                     "cze_numer_kat_poz, pro_nazwa_poz) values (%1, %2, %3, %4, "
                                     "%5, '%6', %7, 'K1', 'Pasek ''A''', 'KAT-1', 'Producent')")
                          .arg(orderId, partId)
                          .arg(quantity)
                          .arg(net)
                          .arg(vat)
                          .arg(rate)
                          .arg(net + vat));
    }
};

// The orders list as it was before its names were read per row.
const char* const kFormerOrdersView = R"(
SELECT
    zam.*,
    zst1.KOD_ZST AS KOD_ZST1,
    zst2.KOD_ZST AS KOD_ZST2,
    zst3.KOD_ZST AS KOD_ZST3,
    CASE WHEN pra1.ID_PRA IS NULL THEN ''
         ELSE coalesce(pra1.NAZWISKO_PRA,'') || ' ' || coalesce(pra1.IMIE_PRA,'') END AS PRA1,
    CASE WHEN pra2.ID_PRA IS NULL THEN ''
         ELSE coalesce(pra2.NAZWISKO_PRA,'') || ' ' || coalesce(pra2.IMIE_PRA,'') END AS PRA2,
    CASE WHEN pra3.ID_PRA IS NULL THEN ''
         ELSE coalesce(pra3.NAZWISKO_PRA,'') || ' ' || coalesce(pra3.IMIE_PRA,'') END AS PRA3,
    CASE WHEN zam.DATA_REALIZACJI_ZAM IS NULL THEN 'Otwarte' ELSE 'Zrealizowane' END AS STATUS,
    ztp.TYP AS TYP,
    mas.KOD_MAS AS kod_mas,
    mas.NAZWA_MAS AS nazwa_mas,
    gru.NAZWA_GRU AS nazwa_gru
FROM ZAMOWIENIA zam
LEFT JOIN ZAMOWIENIA_STATUSY zst1 ON zst1.ID_ZST = zam.FK_ZST1
LEFT JOIN ZAMOWIENIA_STATUSY zst2 ON zst2.ID_ZST = zam.FK_ZST2
LEFT JOIN ZAMOWIENIA_STATUSY zst3 ON zst3.ID_ZST = zam.FK_ZST3
LEFT JOIN PRACOWNICY pra1 ON pra1.ID_PRA = zam.FK_PRA1
LEFT JOIN PRACOWNICY pra2 ON pra2.ID_PRA = zam.FK_PRA2
LEFT JOIN PRACOWNICY pra3 ON pra3.ID_PRA = zam.FK_PRA3
LEFT JOIN ZAMOWIENIA_TYP ztp ON ztp.ID_ZTP = zam.FK_ZTP_ZAM
LEFT JOIN MASZYNY mas ON mas.ID_MAS = zam.FK_MAS_ZAM
LEFT JOIN GRUPA gru ON gru.ID_GRU = zam.FK_GRU_ZAM)";

// The orders list gives the rows of its former joins: every status, employee, kind, machine
// and group set, missing or pointing nowhere; and its order by number reads the number's
// index also once ANALYZE has counted tables of one or two rows.
TEST_F(OrderTest, OrdersListAsItsFormerJoinsAndInNumberOrderWithoutASort) {
    // Z1 has matches to join, while the ids 995 to 999 used by Z2 and Z4 match no row, so the left
    // joins give NULL there. Employee 52 has no surname: the former view's coalesce makes Z1's
    // PRA2 " Ewa" with a leading blank, and the new view must give the same. An employee id
    // without a row gives an empty name.
    db().executeScript(QStringLiteral(
        "insert into ZAMOWIENIA_STATUSY (ID_ZST, KOD_ZST) values (41, 'OK'), (42, 'NIE');"
        "insert into PRACOWNICY (ID_PRA, KOD_PRA, NAZWISKO_PRA, IMIE_PRA) values "
        "(51, 'P1', 'Nowak', 'Jan'), (52, 'P2', NULL, 'Ewa');"
        "insert into GRUPA (id_gru, nazwa_gru) values (61, 'Prasy');"
        "insert into MASZYNY (id_mas, kod_mas, nazwa_mas) values (71, 'M1', 'Prasa');"
        "insert into ZAMOWIENIA (NUMER_ZAM, FK_ZST1, FK_ZST2, FK_ZST3, FK_PRA1, FK_PRA2, "
        "FK_PRA3, FK_MAS_ZAM, FK_GRU_ZAM, DATA_REALIZACJI_ZAM) values "
        "('Z1', 41, 42, NULL, 51, 52, NULL, 71, 61, '2024-01-02'),"
        "('Z2', NULL, NULL, 999, NULL, NULL, 998, 997, 996, NULL);"
        "insert into ZAMOWIENIA (NUMER_ZAM, FK_ZTP_ZAM) values ('Z3', NULL), ('Z4', 995);"));
    // A temporary view belongs to the connection and leaves the schema under test as it is.
    exec(QStringLiteral("CREATE TEMP VIEW qZamowieniaDawniej AS ") +
         QString::fromUtf8(kFormerOrdersView));
    // Both sides are sorted by id, so the two lists can be compared row by row.
    const QStringList now = rows(QStringLiteral("select * from qzamowienia order by id_zam"));
    EXPECT_EQ(now, rows(QStringLiteral("select * from qZamowieniaDawniej order by id_zam")));
    // Keeps the comparison above from passing on two empty lists.
    EXPECT_GE(now.size(), 4);

    // A new department's tables of names: one employee, one status.
    db().executeScript(QStringLiteral(
        "delete from PRACOWNICY where ID_PRA <> 51; delete from ZAMOWIENIA_STATUSY where ID_ZST "
        "<> 41;"
        "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 20000) "
        "INSERT INTO ZAMOWIENIA (DATA_ZAM, NUMER_ZAM, FK_PRA1, FK_MAS_ZAM, WYSTAWIL_ZAM) SELECT "
        "date('2020-01-01', '+' || (n % 1500) || ' days'), 'ZAM ' || n || '/2024', 51, 71, "
        "'Kowal' FROM s;"
        "ANALYZE;"));
    // The orders now number over 20000 against one employee, one status and one machine. With such
    // counts from ANALYZE the planner could prefer to start from a tiny table, which would lose
    // the index order and force a sort of the whole list.
    const QString list = QStringLiteral("select * from qzamowienia ORDER BY numer_zam");
    EXPECT_FALSE(zelmtest::SortsBeforeFirstRow(db(), list))
        << zelmtest::QueryPlan(db(), list).join(QLatin1Char('\n')).toStdString();
}

// Covers a part without order items first, then the choice of the newest item by order date and,
// on equal dates, by item id.
TEST_F(OrderTest, LastOrderPrices) {
    const QString p = part(QStringLiteral("P1"));
    exec(QStringLiteral("update CZESCI set ZAMAWIAC_PO = 6 where ID_CZE = ") + p);
    // The foreign key INNE must still be there afterwards: the function adds its values to the map
    // and does not clear it.
    core::TStringMap prices = {{QStringLiteral("INNE"), QStringLiteral("x")}};
    warehouse::GetLastOrderPrices(p.toInt(), prices);
    // The whole map is compared, so a surplus key fails too. For a part never ordered the prices
    // are 0 and the rate is 23, and ZAMAWIAC_PO is left out although the part has 6 there.
    EXPECT_EQ(prices, (core::TStringMap{{QStringLiteral("CENA_BRUTTO_POZ"), QStringLiteral("0")},
                                        {QStringLiteral("CENA_NETTO_POZ"), QStringLiteral("0")},
                                        {QStringLiteral("INNE"), QStringLiteral("x")},
                                        {QStringLiteral("KWOTA_VAT_POZ"), QStringLiteral("0")},
                                        {QStringLiteral("STAWKA_VAT_POZ"), QStringLiteral("23")}}));

    // The id is kept because a second item joins this order further down.
    const QString later = order(QStringLiteral("2024-03-01"));
    orderItem(later, p, 1, 7, QStringLiteral("8"));
    // An older order entered afterwards does not win.
    orderItem(order(QStringLiteral("2024-01-01")), p, 1, 5, QStringLiteral("23"));
    // A fresh map, so the values checked next cannot be left over from the call above.
    core::TStringMap newest;
    warehouse::GetLastOrderPrices(p.toInt(), newest);
    EXPECT_EQ(newest[QStringLiteral("CENA_NETTO_POZ")], QStringLiteral("7"));
    EXPECT_EQ(newest[QStringLiteral("STAWKA_VAT_POZ")], QStringLiteral("8"));
    // This value comes from the part and appears once an order item has been found.
    EXPECT_EQ(newest[QStringLiteral("ZAMAWIAC_PO")], QStringLiteral("6"));

    // Within one order date the higher item id wins.
    orderItem(later, p, 1, 7.5, QStringLiteral("23"));
    // The map still holds 7 from the previous call, so this also shows that old values are
    // overwritten.
    warehouse::GetLastOrderPrices(p.toInt(), newest);
    EXPECT_EQ(newest[QStringLiteral("CENA_NETTO_POZ")], QStringLiteral("7,5"));
}

TEST_F(OrderTest, OrderTotals) {
    const QString p = part(QStringLiteral("P1"));
    const QString mixed = order(QStringLiteral("2024-03-01"));
    orderItem(mixed, p, 2, 10, QStringLiteral("23"));
    orderItem(mixed, p, 1, 5, QStringLiteral("8"));
    core::TStringMap totals;
    warehouse::RecalcOrderTotals(mixed.toInt(), totals);
    EXPECT_EQ(totals, (core::TStringMap{
                          {QStringLiteral("CENA_BRUTTO_ZAM"), QStringLiteral("30")},
                          {QStringLiteral("CENA_NETTO_ZAM"), QStringLiteral("25")},
                          {QStringLiteral("KWOTA_VAT_ZAM"), QStringLiteral("5")},
                          {QStringLiteral("STAWKA_VAT_ZAM"), QStringLiteral("Różne stawki")}}));

    const QString single = order(QStringLiteral("2024-03-01"));
    // As doubles 3 * 1.1 is not exactly 3.3, so the expected "3,3" also checks that the total is
    // shown without stray digits.
    orderItem(single, p, 3, 1.1, QStringLiteral("23"));
    warehouse::RecalcOrderTotals(single.toInt(), totals);
    EXPECT_EQ(totals[QStringLiteral("STAWKA_VAT_ZAM")], QStringLiteral("23"));
    EXPECT_EQ(totals[QStringLiteral("CENA_NETTO_ZAM")], QStringLiteral("3,3"));
    // An order without items has no common rate either. The map still says 23 from the call before
    // and must be overwritten.
    warehouse::RecalcOrderTotals(order(QStringLiteral("2024-03-02")).toInt(), totals);
    EXPECT_EQ(totals[QStringLiteral("STAWKA_VAT_ZAM")], QStringLiteral("Różne stawki"));
}

// Items without a rate (NULL or empty) do not count towards the order's common rate.
TEST_F(OrderTest, TheCommonRateLeavesOutItemsWithoutARate) {
    const QString p = part(QStringLiteral("P1"));
    struct Case {
        QStringList rates;  // "NULL" for an item without one
        QString expected;
    };
    // The entry '' stands for SQL's empty string. One rate shared by the items that have one is
    // reported; no rate at all, or two different ones, gives the text for differing rates.
    const Case cases[] = {{{"23", "NULL"}, "23"},
                          {{"23", "''", "23"}, "23"},
                          {{"NULL"}, "Różne stawki"},
                          {{"NULL", "''"}, "Różne stawki"},
                          {{"8", "NULL", "23"}, "Różne stawki"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rates.join(QLatin1Char(',')).toStdString());
        const QString o = order(QStringLiteral("2024-03-01"));
        for (const QString& rate : c.rates) {
            // The item starts with a valid rate and is changed afterwards, because orderItem puts
            // the rate between quotes and would store NULL as a four-letter text.
            const QString item = orderItem(o, p, 1, 10, QStringLiteral("23"));
            // NULL and '' go into the statement as they stand, and a real rate gets its quotes
            // here.
            exec(QStringLiteral("update POZYCJE_ZAM set stawka_vat_poz = ") +
                 (rate == QLatin1String("NULL") || rate == QLatin1String("''")
                      ? rate
                      : QLatin1Char('\'') + rate + QLatin1Char('\'')) +
                 QStringLiteral(" where id_poz = ") + item);
        }
        core::TStringMap totals;
        // Missing rates are no failure: the result is Computed for each case.
        EXPECT_EQ(warehouse::RecalcOrderTotals(o.toInt(), totals),
                  warehouse::OrderTotalsResult::Computed);
        EXPECT_EQ(totals[QStringLiteral("STAWKA_VAT_ZAM")], c.expected);
        // Items without a rate still count towards the net sum, so three items at 10 give 30.
        EXPECT_EQ(totals[QStringLiteral("CENA_NETTO_ZAM")], QString::number(10 * c.rates.size()));
    }
}

TEST_F(OrderTest, OrderHeaderCarriesTheCompanyAndItsNumber) {
    QFile ini(home.file(core::SettingsFile));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The company name is split after \x82 because a hex escape takes in as many hex digits as
    // follow, and the "a" and "d" of the next letters are such digits. The two bytes are the UTF-8
    // form of "ł".
    ini.write(
        "[Firma]\nnazwa=Zak\xc5\x82"
        "ad 'Pod Lipami'\nulica=Polna 1\nkod=00-001\n"
        "miasto=Warszawa\nnip=123\nkrs=456\nsad_rejonowy=SR\nkapital_zakladowy=5000\n");
    // Closing writes the buffered text out, which must happen before the settings are read.
    ini.close();
    const QDate today = platform::clock::Today();
    // An order dated today with NUMER 4 already exists, so the new header has to get 5.
    exec(QStringLiteral("insert into ZAMOWIENIA (DATA_ZAM, NUMER) values ('%1', 4)")
             .arg(today.toString(Qt::ISODate)));

    const int id = warehouse::CreateOrderHeader();
    ASSERT_GT(id, 0);
    // The row shows number and year in NUMER_ZAM, the company's name with its apostrophes intact
    // both as the buyer and as the delivery address, postcode and town joined into one field, and
    // an empty supplier between two bars. Net starts at 0 and the rate at 23.
    EXPECT_EQ(one(QStringLiteral("select NUMER_ZAM, NUMER, DATA_ZAM, FIRMA_NAZWA, FIRMA_ADR_ZAM, "
                                 "FIRMA_MIASTO_ZAM, FIRMA_NIP_ZAM, CENA_NETTO_ZAM, STAWKA_VAT_ZAM, "
                                 "DOSTAWCA_NAZWA_ZAM, ADRD_NAZWA_ZAM, ADRD_MISATO_ZAM, "
                                 "FIRMA_KRS_ZAM, FIRMA_SAD_ZAM, FIRMA_KAPITAL_ZAM, WYSTAWIL_ZAM "
                                 "from ZAMOWIENIA where ID_ZAM = %1")
                      .arg(id)),
              QStringLiteral("ZAM 5/%1|5|%2|Zakład 'Pod Lipami'|Polna 1|00-001 Warszawa|123|0|23|"
                             "|Zakład 'Pod Lipami'|00-001 Warszawa|456|SR|5000|jan")
                  .arg(today.year())
                  .arg(today.toString(Qt::ISODate)));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(OrderTest, ReceiptFromAnOrder) {
    const QString p = part(QStringLiteral("P1"));
    // The second part is counted in kg, a unit orderItem never writes, so the receipt must take it
    // from the part.
    const QString q = part(QStringLiteral("P2"), 0, QStringLiteral("kg"));
    const QString o = order(QStringLiteral("2024-03-01"));
    orderItem(o, p, 2, 10, QStringLiteral("23"));
    orderItem(o, q, 1.5, 4, QStringLiteral("8"));
    // A second warehouse shows that the receipt is booked to the one passed in.
    const QString second = warehouse(QStringLiteral("Drugi"));

    const int pz = warehouse::GenerateReceiptFromOrder(o, second);
    ASSERT_GT(pz, 0);
    EXPECT_EQ(
        one(QStringLiteral("select typ_pz, id_mgz_pz, uwagi_pz, cena_netto_pz, "
                           "cena_brutto_pz from PZ where id_pz = %1")
                .arg(pz)),
        QStringLiteral("PZ|%1|Wygenerowano na podstawie zamówienia ZAM 7/2024|0|0").arg(second));
    // Sorting by item id checks that the receipt's items follow the order's. Quantity 1.5 reads
    // back as "1,5", and the unit price, not the line's value, is copied.
    EXPECT_EQ(rows(QStringLiteral("select id_cze_ppz, sztuk_ppz, cena_netto_ppz, stawka_vat_ppz, "
                                  "cze_kod_ppz, cze_nazwa_ppz, cze_nr_kat_ppz, pro_nazwa_ppz, "
                                  "jednostka_ppz from POZYCJE_PZ where id_pz_ppz = %1 order by "
                                  "id_ppz")
                       .arg(pz)),
              (QStringList{QStringLiteral("%1|2|10|23|K1|Pasek 'A'|KAT-1|Producent|szt").arg(p),
                           QStringLiteral("%1|1,5|4|8|K1|Pasek 'A'|KAT-1|Producent|kg").arg(q)}));
    // Generating the receipt also sets the part's own unit price to the net price of the order
    // item.
    EXPECT_EQ(one(QStringLiteral("select CENA_JEDNOSTKOWA from CZESCI where ID_CZE = ") + q),
              QStringLiteral("4"));

    // An order that does not exist leaves no receipt behind.
    const int before = count(QStringLiteral("from PZ"));
    // The count is compared with the one taken before, as the receipt made above is still in the
    // table.
    EXPECT_EQ(warehouse::GenerateReceiptFromOrder(QStringLiteral("999"), second), -1);
    EXPECT_EQ(count(QStringLiteral("from PZ")), before);
}

}  // namespace
}  // namespace warehousetest
