// The spare-part editor and the storage places of a part.
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>

#include "framework/uInterface.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/GradientPanel.h"
#include "warehouse/tests/WarehouseGuiFixture.h"
#include "warehouse/ufmLklLst.h"
#include "warehouse/ufrCzeEdc.h"
#include "warehouse/ufrLklEdc.h"

namespace warehouseguitest {
namespace {

using warehouse::TfmLklLst;
using warehouse::TfrCzeEdc;
using warehouse::TfrLklEdc;

class PartEditorTest : public WarehouseGuiTest {
protected:
    // The script is registered first, since EdcSimple opens the editor in which it runs. The part
    // id "0" asks for a new part. The return value is the id of the saved part, or -1 when saving
    // failed.
    int newPart(const std::function<void(TfrCzeEdc&)>& script, const QString& partId = "0") {
        editor<TfrCzeEdc>(script);
        return Interface::EdcSimple<TfrCzeEdc>(partId, nullptr, form.get());
    }
    // The column may be any SQL expression, which lets a test join several fields into one string.
    // The code is put between quotes unchanged, so it must not contain an apostrophe.
    QString partField(const QString& code, const QString& column) {
        return one(QStringLiteral("select ") + column +
                   QStringLiteral(" from czesci where kod_cze = '") + code + QStringLiteral("'"));
    }
};

TEST_F(PartEditorTest, NewPartIsRefusedForTakenCodesAndSavedWithNormalisedQuantities) {
    // These two rows supply the taken codes and the taken bar code. Neither code is a number, so
    // the proposal of new codes still starts from the beginning.
    part(QStringLiteral("ABC"), QStringLiteral("12A"));
    part(QStringLiteral("ŻÓŁW"));
    QStringList refused;
    const int result = newPart([&](TfrCzeEdc& e) {
        // No numeric code yet: the first proposal.
        EXPECT_EQ(e.edKod->text(), QStringLiteral("0001"));
        EXPECT_EQ(e.xcbJednostka->count(), 16);
        EXPECT_EQ(e.xcbJednostka->currentText(), QStringLiteral("szt"));
        EXPECT_EQ(e.edStanMinCze->text(), QStringLiteral("0"));
        e.sbOK->click();  // no name
        e.edNazwa->setText(QStringLiteral("Filtr"));
        // An empty code is refused as missing. " abc " must match ABC after trimming and without
        // regard to case, and "żółw" must match "ŻÓŁW", which SQLite's built-in upper and lower do
        // not manage, as they fold ASCII letters alone.
        for (const QString& code : {QString(), QStringLiteral(" abc "), QStringLiteral("żółw")}) {
            e.edKod->setText(code);
            e.sbOK->click();
        }
        e.edKod->setText(QStringLiteral("X1"));
        // The bar code is compared in the same way: " 12a " equals the stored 12A.
        e.edKodKres->setText(QStringLiteral(" 12a "));
        e.sbOK->click();
        // The alerts are copied before the click that succeeds, so the list holds the refusals
        // alone.
        refused = alertTexts();
        // Still the two parts from the start: a refused click has written nothing.
        EXPECT_EQ(count(QStringLiteral("czesci"), QStringLiteral("1 = 1")), 2);
        e.edKodKres->clear();
        e.edStanMinCze->clear();
        e.edZamPo->setText(QStringLiteral("2,50"));
        e.sbOK->click();
    });
    // Five refused clicks give five messages in the order of the clicks: no name, no code, two
    // taken codes, one taken bar code. The editor stays open throughout.
    EXPECT_EQ(
        refused,
        (QStringList{QStringLiteral("Brak nazwy części!"), QStringLiteral("Brak kodu części!"),
                     QStringLiteral("Część o takim kodzie już istnieje!"),
                     QStringLiteral("Część o takim kodzie już istnieje!"),
                     QStringLiteral("Część o takim kodzie kreskowym już istnieje!")}));
    EXPECT_GT(result, 0);
    // An emptied minimum is saved as 0 and "2,50" as 2.5, and an emptied bar code becomes NULL,
    // not an empty text. The coalesce is needed because joining NULL with || would make the whole
    // string NULL.
    EXPECT_EQ(partField(QStringLiteral("X1"), QStringLiteral("stan_min_cze || '|' || zamawiac_po "
                                                             "|| '|' || coalesce(kod_kreskowy, "
                                                             "'NULL') || '|' || jednostka_cze || "
                                                             "'|' || id_czt_cze || '|' || fk_knt")),
              QStringLiteral("0.0|2.5|NULL|szt|1|1"));
    EXPECT_EQ(partField(QStringLiteral("X1"), QStringLiteral("login_zm")),
              QStringLiteral("ADMINISTRATOR"));

    // A second part without a bar code is no duplicate; the next code follows "0001".
    part(QStringLiteral("0001"));
    // X1 already has a NULL bar code, so this save shows that two missing bar codes do not clash.
    EXPECT_GT(newPart([](TfrCzeEdc& e) {
                  EXPECT_EQ(e.edKod->text(), QStringLiteral("0002"));
                  e.edNazwa->setText(QStringLiteral("Pasek"));
                  e.sbOK->click();
              }),
              0);
    EXPECT_EQ(partField(QStringLiteral("0002"), QStringLiteral("coalesce(kod_kreskowy, 'NULL')")),
              QStringLiteral("NULL"));
}

TEST_F(PartEditorTest, EditingKeepsTheOwnCodeAndAClearedBarCodeAndAnOddUnit) {
    const QString abc = part(QStringLiteral("ABC"), QStringLiteral("B-1"));
    // The unit is stored in other case than the list's "kg". The editor must find the entry all
    // the same, and saving then writes the list's spelling.
    exec(QStringLiteral("update czesci set jednostka_cze = 'KG' where id_cze = ") + abc);
    const QString odd = part(QStringLiteral("ODD"));
    // A unit missing from the list must be shown and kept, or opening and saving an old part would
    // change its unit.
    exec(QStringLiteral("update czesci set jednostka_cze = 'beczka' where id_cze = ") + odd);
    // Saving an existing part returns its own id.
    EXPECT_EQ(newPart(
                  [](TfrCzeEdc& e) {
                      EXPECT_EQ(e.paTitle->caption().trimmed(), QStringLiteral("EDYCJA CZĘŚCI"));
                      EXPECT_EQ(e.xcbJednostka->currentText(), QStringLiteral("kg"));
                      e.edKodKres->clear();
                      e.sbOK->click();
                  },
                  abc),
              abc.toInt());
    // No alert means that the part's own code was not taken for a duplicate.
    EXPECT_TRUE(alerts.empty());
    // Clearing the bar code of an existing part does not remove it: B-1 is still stored after the
    // save.
    EXPECT_EQ(partField(QStringLiteral("ABC"), QStringLiteral("kod_kreskowy || '|' || "
                                                              "jednostka_cze")),
              QStringLiteral("B-1|kg"));
    newPart(
        [](TfrCzeEdc& e) {
            EXPECT_EQ(e.xcbJednostka->currentText(), QStringLiteral("beczka"));
            e.sbOK->click();
        },
        odd);
    EXPECT_EQ(partField(QStringLiteral("ODD"), QStringLiteral("jednostka_cze")),
              QStringLiteral("beczka"));
}

TEST_F(PartEditorTest, AFailedStockUpdateOrARefusedDrawingLeavesNoPart) {
    // The trigger aborts updates but lets inserts through, so the save breaks down after the new
    // row has been written.
    exec(
        QStringLiteral("create trigger czesci_fail before update on czesci begin select "
                       "raise(abort, 'test'); end"));
    const int result = newPart([](TfrCzeEdc& e) {
        e.edNazwa->setText(QStringLiteral("Filtr"));
        e.sbOK->click();
    });
    EXPECT_EQ(result, -1);
    // The part inserted before the failing update has to be gone again.
    EXPECT_EQ(count(QStringLiteral("czesci"), QStringLiteral("1 = 1")), 0);
    EXPECT_TRUE(alertTexts().contains(
        QStringLiteral(" Wystąpił błąd podczas aktualizowania stanu magazynu! ")));
    // The trigger must go before the second half, where a save is expected to succeed.
    exec(QStringLiteral("drop trigger czesci_fail"));

    // A missing drawing: "Nie" keeps the editor open, "Tak" saves.
    alerts.clear();
    // One answer is queued, for the first click. The second click raises the same question again
    // and relies on the fixture's default answer to save.
    answers = {core::AlertNo};
    const int saved = newPart([this](TfrCzeEdc& e) {
        e.edNazwa->setText(QStringLiteral("Filtr"));
        e.edLink->setText(home.file(QStringLiteral("brak.pdf")));
        e.sbOK->click();
        // After "Nie" the editor is still open and nothing is stored, so the user can correct the
        // path.
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(count(QStringLiteral("czesci"), QStringLiteral("1 = 1")), 0);
        e.sbOK->click();
    });
    EXPECT_GT(saved, 0);
    EXPECT_EQ(alertTexts(),
              (QStringList(2, QStringLiteral("Ścieżka do rysunku jest niepoprawna. Czy mimo to "
                                             "zapisać zmiany?"))));
}

TEST_F(PartEditorTest, ReceivedPartBelowItsMinimumKeepsTheDayItFirstFellShort) {
    // The minimum is 5 and the receipt brings 2, so the part is short from the start.
    const QString id = part(QStringLiteral("P1"), QString(), 5);
    receive(QStringLiteral("1"), id, 2);
    // Opens the part and confirms it without a change; the date must come from the save itself.
    auto save = [&] { newPart([](TfrCzeEdc& e) { e.sbOK->click(); }, id); };
    save();
    const QString today = platform::clock::Today().toString(Qt::ISODate);
    EXPECT_EQ(partField(QStringLiteral("P1"), QStringLiteral("DATA_PRZEKROCZENIA")), today);
    // An older day is written by hand, because a second save on the same day could not show
    // whether the date was kept or set anew.
    exec(QStringLiteral("update czesci set DATA_PRZEKROCZENIA = '2024-01-02' where id_cze = ") +
         id);
    save();
    EXPECT_EQ(partField(QStringLiteral("P1"), QStringLiteral("DATA_PRZEKROCZENIA")),
              QStringLiteral("2024-01-02"));
}

TEST_F(PartEditorTest, ExtraFieldLabelsTakeTheirDefinitionsNames) {
    // The dictionary's code is unique, so a field has one definition or none.
    exec(QStringLiteral("delete from slownik_pol where kod_spl = 'dod_cze1'"));
    exec(QStringLiteral("update slownik_pol set nazwa_spl = 'Kolor' where kod_spl = 'dod_cze2'"));
    newPart([](TfrCzeEdc& e) {
        EXPECT_EQ(e.dod_cze1->text(), QStringLiteral("(brak definicji pola)"));
        EXPECT_EQ(e.dod_cze2->text(), QStringLiteral("Kolor"));
        EXPECT_EQ(e.dod_cze2->toolTip(), QStringLiteral("Kolor"));
        e.sbAnuluj->click();
    });
}

TEST_F(PartEditorTest, LookupsChooseProducerAndSupplierAndOpenAsksBeforeAProgram) {
    const QString maker =
        id(QStringLiteral("insert into kontrahenci (kod_knt, nazwa_knt) values ('M', 'Maker')"));
    QStringList asked;
    // Stands in for the contractor list: it records the filter, title and start record it was
    // asked for and answers as if the user had picked the one contractor.
    core::ModuleServices().contractors.ContractorList = [&](core::TStringMap* map, QWidget*) {
        asked << core::PeekMapValue(map, QStringLiteral("FILTR")) + QLatin1Char('|') +
                     core::PeekMapValue(map, QStringLiteral("_@TITLE#")) + QLatin1Char('|') +
                     core::PeekMapValue(map, QStringLiteral("_@LOCATE#"));
        // The answer carries the id alone, so the name "Maker" shown in both fields has to be
        // looked up by the editor.
        map->clear();
        (*map)[QStringLiteral("ID_KNT")] = maker;
        return 1;
    };
    const QString document = home.file(QStringLiteral("rysunek.pdf"));
    const QString program = home.file(QStringLiteral("narzedzie.desktop"));
    // Both files exist with the same content, so what sets the program apart is its name.
    for (const QString& path : {document, program}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // The first answer closes the message about the missing file, the second refuses to start the
    // program. Opening the document asks nothing.
    answers = {core::AlertOk, core::AlertNo};
    newPart([&](TfrCzeEdc& e) {
        e.sbProducent->click();
        e.sbDost->click();
        EXPECT_EQ(e.edProd->text(), QStringLiteral("Maker"));
        EXPECT_EQ(e.edDost->text(), QStringLiteral("Maker"));
        e.edLink->setText(home.file(QStringLiteral("brak.pdf")));
        e.LMDDockButton2->click();
        e.edLink->setText(program);
        e.LMDDockButton2->click();  // "Nie"
        e.edLink->setText(document);
        e.LMDDockButton2->click();
        e.edNazwa->setText(QStringLiteral("Filtr"));
        e.sbOK->click();
    });
    // Producer and supplier come from the same filtered list and differ in the title. Both
    // searches start at contractor 1, the value a new part has.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("P|Wybierz producenta|1"),
                                  QStringLiteral("P|Wybierz dostawcę|1")}));
    EXPECT_EQ(alertTexts(), (QStringList{QStringLiteral("Nie można odnaleźć pliku!"),
                                         QStringLiteral("Wybrany plik jest programem. Czy na "
                                                        "pewno chcesz go uruchomić?")}));
    // The missing file and the refused program were not handed on for opening.
    EXPECT_EQ(opened, QStringList{document});
    EXPECT_EQ(partField(QStringLiteral("0001"), QStringLiteral("fk_knt || '|' || id_dosknt_cze")),
              maker + QLatin1Char('|') + maker);
}

TEST_F(PartEditorTest, LocationsAreSavedBlankOrTwiceAndPrintedUnderThePartsName) {
    const QString id = part(QStringLiteral("K-7"));
    exec(QStringLiteral("update czesci set nazwa_cze = 'Łożysko ''A''' where id_cze = ") + id);
    // The list is tied to one part by the name of its key field and the value; new places get that
    // value as fk_czn.
    core::TStringMap link{{QStringLiteral("_@FK_FIELD"), QStringLiteral("FK_CZN")},
                          {QStringLiteral("_@FK_VALUE"), id},
                          {QStringLiteral("ZALEZNA"), QStringLiteral("1")}};
    QWidget page;
    auto* list = Interface::DetListSimple<TfmLklLst>(&link, &page, nullptr);
    // The first pass saves an empty place, the next two the same shelf twice. None is refused, so
    // three rows are expected, two of them alike.
    for (int i = 0; i < 3; ++i) {
        editor<TfrLklEdc>([i](TfrLklEdc& e) {
            if (i > 0) {
                e.edRzad->setText(QStringLiteral("R1"));
                e.edPolka->setText(QStringLiteral("P2"));
            }
            e.sbOK->click();
        });
        list->lbDodaj->click();
    }
    EXPECT_EQ(count(QStringLiteral("lokalizacja_czesci"), QStringLiteral("fk_czn = ") + id), 3);
    EXPECT_EQ(count(QStringLiteral("lokalizacja_czesci"),
                    QStringLiteral("rzad = 'R1' and polka = 'P2' and fk_czn = ") + id),
              2);
    EXPECT_EQ(list->qMain->RecordCount(), 3);

    QString title;
    // Catches the print options in place of printing, as the title is all that matters here.
    ListServices().PrintListGrid = [&](TxfmLstBaz&, core::TStringMap& options) {
        title = core::PeekMapValue(&options, QStringLiteral("TYTUL"));
    };
    list->sbDrukuj->click();
    // The callback refers to the local title, so the slots are put back to empty before that
    // variable ends.
    ListServices() = ListServiceSlots();
    EXPECT_EQ(title, QStringLiteral("Lokalizacja cześci K-7 ( Łożysko 'A' ) "));

    // Without right "G" nothing is added.
    form->RightsText = QStringLiteral("1");
    alerts.clear();
    list->lbDodaj->click();
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_EQ(count(QStringLiteral("lokalizacja_czesci"), QStringLiteral("1 = 1")), 3);
}

}  // namespace
}  // namespace warehouseguitest
