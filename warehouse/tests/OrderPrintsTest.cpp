// The purchase-order print and the request for quotation, read back from their PDF, and the
// e-mail of a document with its print attached.
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/ModuleServices.h"
#include "core/uLogApp.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/tests/ReportTestSupport.h"
#include "warehouse/tests/WarehouseGuiFixture.h"
#include "warehouse/ufmMag.h"
#include "warehouse/ufrZamPrn.h"
#include "warehouse/ufrZofPrn.h"

namespace warehouseguitest {
namespace {

using warehouse::TfmMag;
using warehouse::TfrZamPrn;
using warehouse::TfrZofPrn;

// Each test writes an order row, and where needed its items, straight into the database with SQL,
// then runs a print or mailing class on the row's id. For the prints, document() returns the id
// and text() loads it, saves a PDF and hands back the page text, which the tests search for
// captions that must or must not appear. The mailing test replaces the shared calendar hook with a
// lambda that records what it was given, so no message is composed.
class OrderPrintsTest : public WarehouseGuiTest {
protected:
    // A document of the type with the given extra columns ("column = value, ...").
    QString document(int type, const QString& set = QString()) {
        // The this-> is needed: the new local id is already in scope in its own initializer and
        // hides the inherited id() function.
        const QString id = this->id(
            QStringLiteral("insert into ZAMOWIENIA (DATA_ZAM, NUMER_ZAM, FK_ZTP_ZAM, "
                           "WYSTAWIL_ZAM, FIRMA_NAZWA, FIRMA_NIP_ZAM, DOSTAWCA_NAZWA_ZAM, "
                           "CENA_NETTO_ZAM, KWOTA_VAT_ZAM, CENA_BRUTTO_ZAM, STAWKA_VAT_ZAM, "
                           "WALUTA_ZAM, FORMA_PLATNOSCI_ZAM, NA_KOSZT_ZAM) values ('2024-05-01', "
                           "'ZAM 5/2024', %1, 'Kowal', 'Firma SA', '111', 'Hurtownia', 100, 23, "
                           "123, '23', 'PLN', 2, 1)")
                .arg(type));
        // Runs after the insert, so a column named in set replaces the default above, as
        // FORMA_PLATNOSCI_ZAM = 4 replaces 2. The text goes into the SQL as it stands, so string
        // values must bring their own quotes.
        if (!set.isEmpty())
            exec(QStringLiteral("update ZAMOWIENIA set ") + set +
                 QStringLiteral(" where ID_ZAM = ") + id);
        return id;
    }
    // The record must be loaded before SavePdf. Each call writes the same file name, so a second
    // print in one test replaces the first. simplified() turns every run of whitespace, page
    // breaks included, into one space, so expected strings must use single spaces.
    QString text(TfrBazowyPrn& print, const QString& id) {
        print.LoadById(id);
        const QString file = dir.path() + QStringLiteral("/zam.pdf");
        print.SavePdf(file);
        return reporttest::pdfPages(file).join(QStringLiteral("\f")).simplified();
    }
    // Created anew for each test and deleted with its contents when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(OrderPrintsTest, TheOrderPrintShowsAcceptancesDiscountTermsAndItems) {
    exec(
        QStringLiteral("update KONFIGURACJA set ZAM1_KNF = 'ZAM1', ZAM2_KNF = 'ZAM2', "
                       "ZAM3_KNF = 'ZAM3'"));
    const QString person =
        id(QStringLiteral("insert into PRACOWNICY (IMIE_PRA, NAZWISKO_PRA) "
                          "values ('Jan', 'Nowak')"));
    const QString ok =
        id(QStringLiteral("insert into ZAMOWIENIA_STATUSY (KOD_ZST, NUMER_ZST) "
                          "values ('OK', 1)"));
    // Only the first acceptance gets a status and a person, so the second must print its label
    // alone. UWAGI_ZAM is filled while its print flag is 0, which shows that the flag, not an
    // empty text, keeps the notes off the page.
    const QString o = document(2, QStringLiteral("DRUKUJ_AKCEPTACJE_ZAM = -1, FK_ZST1 = %1, "
                                                 "FK_PRA1 = %2, RABAT_ZAM = 5, "
                                                 "DOSTAWCA_NIP_ZAM = NULL, UWAGI_ZAM = 'Pilne', "
                                                 "DRUKUJ_UWAGI_ZAM = 0")
                                      .arg(ok, person));
    const QString p = part(QStringLiteral("K1"));
    exec(QStringLiteral("update CZESCI set JEDNOSTKA_CZE = 'szt' where ID_CZE = ") + p);
    // %1 occurs in both rows and arg() fills each occurrence, so both items belong to the same
    // order. The second has no part record, so its code and name can come only from the item row,
    // and no unit follows its quantity: "K9 Usunięta 1" against "2 szt".
    exec(QStringLiteral("insert into POZYCJE_ZAM (id_zam_poz, id_cze_poz, sztuk_poz, "
                        "cena_netto_poz, stawka_vat_poz, cena_brutto_poz, cze_kod_poz, "
                        "cze_nazwa_poz, pro_kod_poz) values (%1, %2, 2, 10, '23', 12.3, 'K1', "
                        "'Pasek', 'PRO1'), (%1, NULL, 1, 5, '8', 5.4, 'K9', 'Usunięta', '')")
             .arg(o, p));
    TfrZamPrn print(nullptr, nullptr);
    const QString page = text(print, o);
    // Checked on the field because the page text has its spaces collapsed: the double and triple
    // spaces here become single ones in "ZAM1: OK (Nowak Jan)" below.
    EXPECT_EQ(print.Acceptance[0], QStringLiteral("ZAM1:  OK   (Nowak Jan) "));
    EXPECT_EQ(print.Acceptance[1], QStringLiteral("ZAM2:    "));
    for (const char* expected :
         {"Zapotrzebowanie nr ZAM 5/2024", "ZAM1: OK (Nowak Jan)", "Podpis", "( Rabat:5% )",
          "Forma płatności: Przelew", "Dostawa towaru na koszt: Dostawcy", "NIP: 111", "K1 Pasek",
          "2 szt", "10,00", "12,30", "K9 Usunięta 1", "Netto: 100,00 PLN", "Wystawił: Kowal",
          "ZAM 5/2024 str.1 z 1"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("Uwagi")));
    EXPECT_FALSE(page.contains(QStringLiteral("Pilne")));
    // The supplier has no NIP: only the company's caption.
    EXPECT_EQ(page.count(QStringLiteral("NIP: ")), 1);

    // Flag off, discount 0 or empty, no items: "Zamówienie nr ", no boxes, no discount.
    for (const QString& discount : {QStringLiteral("0"), QStringLiteral("NULL")}) {
        const QString plain =
            document(2, QStringLiteral("RABAT_ZAM = %1, FORMA_PLATNOSCI_ZAM = 4, NA_KOSZT_ZAM = 0, "
                                       "DRUKUJ_UWAGI_ZAM = -1, UWAGI_ZAM = 'Pilne'")
                            .arg(discount));
        TfrZamPrn second(nullptr, nullptr);
        const QString shown = text(second, plain);
        EXPECT_TRUE(shown.contains(QStringLiteral("Zamówienie nr ZAM 5/2024")));
        EXPECT_TRUE(shown.contains(QStringLiteral("Pozycje zamówienia")));
        EXPECT_TRUE(shown.contains(QStringLiteral("Uwagi Pilne")));
        for (const char* absent : {"Podpis", "Rabat", "Forma płatności", "Dostawa towaru"})
            EXPECT_FALSE(shown.contains(QString::fromUtf8(absent))) << absent;
    }
}

TEST_F(OrderPrintsTest, TheRequestForQuotationHasNoPricesAndNoAcceptances) {
    const QString o = document(1, QStringLiteral("DRUKUJ_AKCEPTACJE_ZAM = -1"));
    // The price 77 appears nowhere else in the test data, so finding it on the page would mean
    // that a price was printed.
    exec(QStringLiteral("insert into POZYCJE_ZAM (id_zam_poz, sztuk_poz, cena_netto_poz, "
                        "cze_kod_poz, cze_nazwa_poz, pro_nazwa_poz) values (%1, 3, 77, 'K1', "
                        "'Pasek', 'Producent X')")
             .arg(o));
    TfrZofPrn print(nullptr, nullptr);
    const QString page = text(print, o);
    for (const char* expected : {"Zapytanie ofertowe", "Pozycje zapytania ofertowego", "K1",
                                 "Pasek", "Producent X", "Wystawił: Kowal", "ZAM 5/2024 str.1 z 1"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << page.toStdString();
    for (const char* absent : {"Podpis", "Zapotrzebowanie", "77"})
        EXPECT_FALSE(page.contains(QString::fromUtf8(absent))) << absent;
}

TEST_F(OrderPrintsTest, AnEmailedOrderAttachesItsPdfAndRemovesItAfterwards) {
    const QString o = document(2);
    QString attachment;
    bool existed = false;
    core::TStringMap sent;
    // The lambda holds references to this test's locals, so the hook must not outlive the test.
    // The file's existence is recorded inside the call because the attachment is gone once
    // EmailOrder returns.
    core::ModuleServices().calendar.ComposeEmail = [&](core::TStringMap args) {
        sent = args;
        attachment = core::PeekMapValue(&args, QStringLiteral("ZALACZNIK"));
        existed = QFileInfo::exists(attachment);
        return 7;
    };
    EXPECT_EQ(TfmMag::EmailOrder(o), 7);
    // The slash of "ZAM 5/2024" becomes an underscore in the file name, while the spaces stay. The
    // subject keeps the slash.
    EXPECT_EQ(QFileInfo(attachment).fileName(), QStringLiteral("Zamowienie_nr_ZAM 5_2024.pdf"));
    EXPECT_TRUE(existed);
    // This means something only together with the check above: a path that was never written would
    // pass here too.
    EXPECT_FALSE(QFileInfo::exists(attachment));
    EXPECT_EQ(core::PeekMapValue(&sent, QStringLiteral("TEMAT_EML")),
              QStringLiteral(" Zamówienie nr ZAM 5/2024"));
    // Clears the shared hook for later tests. The checks above are EXPECT, not ASSERT, so a failed
    // one still lets execution reach this line.
    core::ModuleServices().calendar.ComposeEmail = nullptr;
}

}  // namespace
}  // namespace warehouseguitest
