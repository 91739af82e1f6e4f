// The receipt print, read back from its PDF: the caption by type, the items, the totals
// with " PLN", the rate with "%" unless several, long texts wrapped whole.
#include "warehouse/tests/WarehouseGuiFixture.h"
#include "warehouse/ufrMagPzPrint.h"

namespace warehouseguitest {
namespace {

using warehouse::TfrMagPzPrint;

// A test writes a receipt header with document(), adds items if it needs them, and then compares
// the text that text() reads back from the print.
class ReceiptPrintTest : public WarehouseGuiTest {
protected:
    // The type and the rate vary while the amounts are fixed and agree with each other: 23 % of 35
    // is 8.05, together 43.05. The totals are stored in the header, so a receipt without items
    // still has them.
    QString document(const QString& type, const QString& rate) {
        return id(QStringLiteral("insert into PZ (data_pz, typ_pz, id_mgz_pz, numer_pz, "
                                 "dok_zr_pz, cena_netto_pz, kwota_vat_pz, stawka_vat_pz, "
                                 "cena_brutto_pz, przyjal_pz, uwagi_pz) values ('2024-05-01', "
                                 "'%1', 1, 'PZ 7/5/2024', 'FV 12', 35, 8.05, '%2', 43.05, "
                                 "'Nowak Jan', 'Dostawa częściowa')")
                      .arg(type, rate));
    }
    QString text(const QString& id) { return printedText<TfrMagPzPrint>(id); }
};

TEST_F(ReceiptPrintTest, TheReceiptShowsItsItemsAndTotalsInPln) {
    const QString receipt = document(QStringLiteral("PZ"), QStringLiteral("23"));
    // The name runs to 222 characters and ends in a word of its own, so finding KONIEC on the page
    // proves that the end was not cut off.
    const QString longName =
        QStringLiteral("Filtr oleju hydraulicznego ").repeated(8) + QStringLiteral("KONIEC");
    // Both items use %1 for the same receipt. They add up to the header's net: 2 at 10 and 3 at 5
    // make 35.
    exec(QStringLiteral("insert into POZYCJE_PZ (id_pz_ppz, cze_kod_ppz, cze_nazwa_ppz, "
                        "sztuk_ppz, jednostka_ppz, cena_netto_ppz, stawka_vat_ppz, "
                        "cena_brutto_ppz, pro_kod_ppz) values (%1, 'K1', '%2', 2, 'szt', 10, "
                        "'23', 12.3, 'PRO1'), (%1, 'K2', 'Pasek', 3, 'kpl', 5, '23', 6.15, '')")
             .arg(receipt, longName));
    const QString page = text(receipt);
    // The quantity is expected joined to its unit, and amounts with a decimal comma and two
    // places. fromUtf8 is needed for the Polish letters in these narrow strings.
    for (const char* expected : {"Dokument PZ numer:", "PZ 7/5/2024", "MAGAZYN GŁÓWNY", "FV 12",
                                 "Pozycje", "Cena jednostkowa", "2 szt", "10,00", "12,30", "3 kpl",
                                 "KONIEC", "Netto: 35,00 PLN", "23%", "Kwota VAT: 8,05 PLN",
                                 "Brutto: 43,05 PLN", "Dostawa częściowa", "Przyjął: Nowak Jan"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << page.toStdString();
}

TEST_F(ReceiptPrintTest, AnMmPlusWithMixedRatesAndNoItemsStillPrints) {
    const QString receipt = document(QStringLiteral("MM+"), QStringLiteral("Różne stawki"));
    const QString page = text(receipt);
    EXPECT_TRUE(page.contains(QStringLiteral("Dokument MM+ numer:"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Różne stawki"))) << page.toStdString();
    // The rate is stored as text and may be words instead of a number; the percent sign belongs
    // after "23" but not after these words.
    EXPECT_FALSE(page.contains(QStringLiteral("Różne stawki%")));
    EXPECT_TRUE(page.contains(QStringLiteral("Netto: 35,00 PLN")));
}

}  // namespace
}  // namespace warehouseguitest
