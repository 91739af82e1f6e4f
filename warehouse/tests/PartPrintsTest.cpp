// The part cards, the part labels and the stock-taking print, read back from their PDF, and
// the warehouse module's buttons that start them.
#include <QTemporaryDir>

#include "core/MainFormServices.h"
#include "framework/TxDataSet.h"
#include "platform/grid/XDBGrid.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/tests/ReportTestSupport.h"
#include "platform/ui/FlatButton.h"
#include "warehouse/tests/WarehouseGuiFixture.h"
#include "warehouse/ufmMag.h"
#include "warehouse/ufrCzeKodKresPrn.h"
#include "warehouse/ufrCzePrint.h"
#include "warehouse/ufrInwPrn.h"

namespace warehouseguitest {
namespace {

using platform::report::Document;
using warehouse::TfmMag;
using warehouse::TfrCzeKodKresPrn;
using warehouse::TfrCzePrint;
using warehouse::TfrInwPrn;

// Prints are checked in two ways: by calling Prepare and reading the saved PDF back, or by
// pressing the module's buttons and looking at the documents that reach the replaced preview.
class PartPrintsTest : public WarehouseGuiTest {
protected:
    void SetUp() override {
        WarehouseGuiTest::SetUp();
        // Copies the document instead of showing a window. The copies stay in the order of the
        // prints, which the button test relies on for its indexes.
        core::PrintServices().Preview = [this](const Document& d, QWidget*) {
            previews.push_back(d);
        };
    }
    void TearDown() override {
        // The callback holds this fixture's pointer, so it is removed before the fixture goes
        // away.
        core::PrintServices().Preview = nullptr;
        WarehouseGuiTest::TearDown();
    }
    // Gives one string per page. The file name is fixed, so a second call in the same test
    // overwrites the first PDF.
    QStringList pages(const Document& document) {
        const QString file = dir.path() + QStringLiteral("/wydruk.pdf");
        platform::report::SavePdf(document, file);
        return reporttest::pdfPages(file);
    }
    // The page texts with the layout's runs of blanks folded to one.
    static QString flat(const QString& text) { return text.simplified(); }
    QString namedPart(const QString& code, const QString& name, const QString& barcode) {
        const QString partId = part(code, barcode);
        // Name and id are filled in by one call, so a percent sign in the name would not be taken
        // for a placeholder. An apostrophe would end the SQL text.
        exec(QStringLiteral("update CZESCI set NAZWA_CZE = '%1' where ID_CZE = %2")
                 .arg(name, partId));
        return partId;
    }
    TfmMag* openModule() {
        form->WczytajModul(1400);
        // The cast gives null if another module, or none, became current; the caller must check
        // before using it.
        return qobject_cast<TfmMag*>(form->CurrentModule);
    }

    std::vector<Document> previews;
    QTemporaryDir dir;
};

TEST_F(PartPrintsTest, CardsPrintAPagePerPartWithItsStockAndPlaces) {
    // The marker at the end shows that the wrapped name was printed to its last word and not cut
    // off.
    const QString longName = QStringLiteral("Łożysko ") +
                             QStringLiteral("bardzo długie ").repeated(20) +
                             QStringLiteral("KONIECNAZWY");
    const QString a = namedPart(QStringLiteral("K1"), longName, QStringLiteral("A-1"));
    const QString b = namedPart(QStringLiteral("K2"), QStringLiteral("Pasek"), QString());
    const QString c =
        namedPart(QStringLiteral("K3"), QStringLiteral("Filtr"), QStringLiteral("C3"));
    exec(QStringLiteral("update CZESCI set CENA_JEDNOSTKOWA = 12.5 where ID_CZE = ") + a);
    receive(QStringLiteral("1"), a, 3);
    exec(QStringLiteral("insert into LOKALIZACJA_CZESCI (RZAD, REGAL, POLKA, MIEJSCE_NA_POLCE, "
                        "FK_CZN) values ('R7', 'G2', 'P3', 'M4', %1)")
             .arg(a));
    // Four entries but three parts: the third is not a number and must be dropped, neither
    // printing a card nor widening the selection.
    TfrCzePrint cards({a, b, QStringLiteral("1 or 1=1"), c}, nullptr);
    const QStringList text = pages(cards.Prepare());
    // An assertion that stops the test, because the pages are read by index below.
    ASSERT_EQ(text.size(), 3) << text.join("\n----\n").toStdString();
    for (const QString& page : text) {
        EXPECT_TRUE(page.contains(QStringLiteral("Karta części")));
        EXPECT_TRUE(page.contains(QStringLiteral("Lokalizacje części:")));
        for (const char* title : {"rząd", "regał", "półka", "miejsce na półce"})
            EXPECT_TRUE(page.contains(QString::fromUtf8(title))) << title;
    }
    // The long name grows and pushes the next lines down.
    EXPECT_TRUE(flat(text[0]).contains(QStringLiteral("KONIECNAZWY Kod: K1")))
        << text[0].toStdString();
    EXPECT_TRUE(flat(text[0]).contains(QStringLiteral("12,50 zł")));
    EXPECT_TRUE(flat(text[0]).contains(QStringLiteral("R7 G2 P3 M4")));
    // The stock is the quantity received above.
    EXPECT_TRUE(flat(text[0]).contains(QStringLiteral("Stan: 3"))) << text[0].toStdString();
    EXPECT_TRUE(text[0].contains(QStringLiteral("A-1")));
    EXPECT_TRUE(flat(text[1]).contains(QStringLiteral("Nazwa: Pasek")));
    // The place belongs to the first part and must not carry over to the next card.
    EXPECT_FALSE(text[1].contains(QStringLiteral("R7")));
    // The card after the dropped entry is K3, so the pages follow the order of the ids.
    EXPECT_TRUE(flat(text[2]).contains(QStringLiteral("Kod: K3")));
}

TEST_F(PartPrintsTest, LabelsCarryCodeAndNameAndAPartWithoutBarCodeStillGetsItsText) {
    const QString a =
        namedPart(QStringLiteral("K1"), QStringLiteral("Name one"), QStringLiteral("111"));
    const QString b = namedPart(QStringLiteral("K2"), QStringLiteral("Name two"), QString());
    TfrCzeKodKresPrn labels(nullptr);
    // Prepare takes a ready SQL condition on the parts, here a list of two ids.
    const Document document =
        labels.Prepare(QStringLiteral(" ID_CZE IN ( ") + a + "," + b + QStringLiteral(" ) "));
    const QStringList text = pages(document);
    // Labels share a page, unlike the cards, which take one page per part.
    ASSERT_EQ(text.size(), 1);
    const QString page = flat(text[0]);
    EXPECT_TRUE(page.contains(QStringLiteral("(K1) Name one"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("(K2) Name two"))) << page.toStdString();
    // The label's text itself keeps the two blanks after the parenthesis.
    EXPECT_TRUE(document.pageTexts(0).join('|').contains(QStringLiteral("(K1)  Name one")));
    // The symbol's human-readable line.
    EXPECT_TRUE(page.contains(QStringLiteral("111")));
}

TEST_F(PartPrintsTest, TheStockTakingPrintShowsItsHeaderAndItemsWithTheirDifferences) {
    const QString a = namedPart(QStringLiteral("K1"), QStringLiteral("Łożysko"), QString());
    const QString b = namedPart(QStringLiteral("K2"), QStringLiteral("Pasek"), QString());
    const QString longName = QStringLiteral("Roczna ") +
                             QStringLiteral("inwentaryzacja ").repeated(25) +
                             QStringLiteral("KONIEC");
    const QString inw = id(QStringLiteral("insert into INWENTARYZACJE (NAZWA, DATA, FK_MGZ, "
                                          "ZAKONCZONO) values ('%1', '2024-06-30', 1, -1)")
                               .arg(longName));
    // The difference is the actual quantity minus the recorded one: 3 - 5 = -2 for the first item
    // and 4 - 1 = 3 for the second.
    exec(QStringLiteral("insert into INWENTARYZACJE_POZYCJE (FK_INW, FK_CZE, ILOSC, "
                        "ILOSC_RZECZYWISTA) values (%1, %2, 5, 3), (%1, %3, 1, 4)")
             .arg(inw, a, b));
    // This one has no items, and neither a date nor a closing mark is given.
    const QString empty =
        id(QStringLiteral("insert into INWENTARYZACJE (NAZWA, FK_MGZ) values "
                          "('Pusta', 1)"));
    TfrInwPrn print(nullptr);
    const QStringList text = pages(print.Prepare(inw.toInt()));
    ASSERT_EQ(text.size(), 1);
    const QString page = flat(text[0]);
    // The items are matched as whole lines after folding blanks, which ties name, code, quantities
    // and difference to one row.
    for (const char* expected :
         {"Inwentaryzacja:", "KONIEC", "Magazyn: MAGAZYN GŁÓWNY", "Data: 2024-06-30",
          "Zakończona: Zakończona", "Pozycje inwentaryzacji:", "nazwa części", "różnica",
          "Łożysko K1 5 3 -2", "Pasek K2 1 4 3"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << page.toStdString();
    // Without items: the header and the column titles.
    const QString none = flat(pages(print.Prepare(empty.toInt())).value(0));
    EXPECT_TRUE(none.contains(QStringLiteral("Nazwa: Pusta")));
    EXPECT_TRUE(none.contains(QStringLiteral("rzeczywisty")));
}

TEST_F(PartPrintsTest, TheModulesButtonsPrintTheMarkedPartsOrTheCurrentOne) {
    const QString a =
        namedPart(QStringLiteral("K1"), QStringLiteral("Name one"), QStringLiteral("111"));
    const QString b =
        namedPart(QStringLiteral("K2"), QStringLiteral("Name two"), QStringLiteral("222"));
    TfmMag* frame = openModule();
    ASSERT_NE(frame, nullptr);
    platform::grid::TXDBGrid* grid = frame->Czesci.grid;
    ASSERT_EQ(grid->RecordCount(), 2);
    // Moves to K2, so that a label of the first row instead of the current one would be noticed.
    ASSERT_TRUE(frame->Czesci.query->Locate(QStringLiteral("id_cze"), b));
    // Nothing marked: the label of the current part; no cards.
    frame->sbKodKresDrukuj->click();
    frame->sbDrukuj->click();
    // Two clicks, one document: without marks the card button prints nothing.
    ASSERT_EQ(previews.size(), 1u);
    QString labels = previews[0].pageTexts(0).join('|');
    EXPECT_TRUE(labels.contains(QStringLiteral("(K2)  Name two")));
    EXPECT_FALSE(labels.contains(QStringLiteral("(K1)")));
    // Both marked: both labels, and a card each.
    grid->SelectAllRecords();
    frame->sbKodKresDrukuj->click();
    frame->sbDrukuj->click();
    // The earlier label print plus one document from each of the two buttons.
    ASSERT_EQ(previews.size(), 3u);
    labels = previews[1].pageTexts(0).join('|');
    EXPECT_TRUE(labels.contains(QStringLiteral("(K1)  Name one")));
    EXPECT_TRUE(labels.contains(QStringLiteral("(K2)  Name two")));
    EXPECT_EQ(previews[2].pageCount(), 2);

    // A double click in the stock view: the cards of its marked rows, nothing without marks.
    frame->dbgMagDblClick();
    // The stock view goes by its own marks; the rows marked in the parts grid do not count here.
    EXPECT_EQ(previews.size(), 3u);
    // With no rows, selecting all would mark nothing and the next check would fail for the wrong
    // reason.
    ASSERT_GT(frame->dbgMag->RecordCount(), 0);
    frame->dbgMag->SelectAllRecords();
    frame->dbgMagDblClick();
    ASSERT_EQ(previews.size(), 4u);
    EXPECT_EQ(previews[3].pageCount(), 2);
    EXPECT_TRUE(previews[3].pageTexts(0).join('|').contains(QStringLiteral("Karta części")));
    (void)a;
}

}  // namespace
}  // namespace warehouseguitest
