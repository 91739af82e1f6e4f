// Products and production orders: the product lists of the two groups, the product and order
// editors, the production module and its one-page-per-order print.
#include <QPlainTextEdit>
#include <QPrintPreviewWidget>

#include "core/uLogAppCtl.h"
#include "framework/uInterface.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/TxGridView.h"
#include "platform/report/ReportPreview.h"
#include "production/tests/ProductionTest.h"
#include "production/ufmProdLst.h"
#include "production/ufmZlcMain.h"
#include "production/ufrProdEdc.h"
#include "production/ufrZlcEdc.h"
#include "production/ufrZlcPrn.h"
#include "tests/support/ListReads.h"

namespace productionorderstest {
namespace {

using production::TfrProdEdc;
using production::TfrZlcEdc;

// The base class unregisters modules 1900, 100 and 110, so this fixture has to remove 2100 and
// 2200 itself, and does so before the base tears the shell down.
class ProductionOrdersTest : public productiontest::ProductionTest {
protected:
    ProductionOrdersTest() : ProductionTest(QStringLiteral("U6")) {}

    void TearDown() override {
        core::UnregisterModule(2100);
        core::UnregisterModule(2200);
        ProductionTest::TearDown();
    }
    // The arguments fill %1, %2 and %3 as code, group and unit, although the statement places the
    // unit before the group. The unit is inserted without quotes, so the text NULL stores a
    // database null.
    QString product(const QString& code, int group, const QString& unit) {
        return exec(QStringLiteral("insert into produkty (kod, nazwa, fk_jm, grupa_prod) values "
                                   "('%1', 'Wyrób %1', %3, %2)")
                        .arg(code)
                        .arg(group)
                        .arg(unit));
    }
    // The next product editor gets the code and name and is confirmed; refused, it is
    // cancelled after noting the unit it showed.
    void productEditor(const QString& code, int* shownUnit = nullptr) {
        // This only queues the handler; it must be called before the click that opens the editor.
        // The code is captured by value because the handler runs after this helper has returned,
        // and shownUnit must still point to a live variable then.
        dialogs.next([code, shownUnit](QDialog* d) {
            auto* e = qobject_cast<TfrProdEdc*>(d);
            ASSERT_NE(e, nullptr);
            // Read before OK is pressed, so this is the unit the editor opened with.
            if (shownUnit)
                *shownUnit = core::SelectedId(e->cbJm);
            e->edKod->setText(code);
            // Only the name is trimmed. The code is typed exactly as given, which lets a test pass
            // one with surrounding spaces.
            e->edNazwa->setText(QStringLiteral("Nazwa ") + code.trimmed());
            e->sbOK->click();
            // An editor still visible after OK has refused the data. Cancelling it lets the click
            // that opened it return.
            if (e->isVisible())
                e->sbAnuluj->click();
        });
    }
    // The next pick list is a product list: it records its codes, runs script, and closes.
    void productList(QStringList* codes, const std::function<void(production::TfmProdLst&)>& script,
                     bool choose) {
        // The capture copies the script and the pointer, so the list behind codes has to outlive
        // the dialog.
        dialogs.next([=](QDialog* d) {
            auto* pick = qobject_cast<TxfrListaWyboru*>(d);
            ASSERT_NE(pick, nullptr);
            auto* list = qobject_cast<production::TfmProdLst*>(pick->List);
            ASSERT_NE(list, nullptr);
            // The script runs before the codes are recorded, so products it adds are included in
            // them.
            if (script)
                script(*list);
            if (codes) {
                // Waits for pending list reads first, since the rows might otherwise be those from
                // before the script's changes.
                zelmtest::WaitForLists();
                codes->clear();
                for (int row = 0; row < list->qMain->RecordCount(); ++row)
                    *codes << list->qMain->Text(row, QStringLiteral("KOD"));
                // Sorted so that expectations do not depend on the order of the rows in the list.
                codes->sort();
            }
            // OK takes the row the script left current; otherwise the dialog closes with nothing
            // chosen.
            if (choose)
                pick->sbOK->click();
            else
                pick->reject();
        });
    }
    void orderEditor(const std::function<void(TfrZlcEdc&)>& script) { scriptEditor(script); }
};

TEST_F(ProductionOrdersTest, ProductCodesAreUniqueOverBothGroupsAndEachListShowsItsGroup) {
    // AB goes into group 1 so that typing it in the group 0 list shows whether codes are compared
    // across groups.
    product(QStringLiteral("AB"), 1, QStringLiteral("1"));
    product(QStringLiteral("W-1"), 0, QStringLiteral("1"));
    // The production order editor's list: group 0; a code of group 1 refused as typed.
    QStringList offered;
    QString addedWhileOpen;
    int newUnit = 0;
    // The dialogs nest: the order editor opens the product list, which opens the product editor.
    // Each handler is queued just before the click that needs it, so the innermost one is queued
    // last.
    orderEditor([&](TfrZlcEdc& e) {
        productList(
            &offered,
            [&](production::TfmProdLst& list) {
                alerts.clear();
                // " ab " must collide with AB despite its case and spaces. The message quotes the
                // code as typed, which is why the expected text has double spaces around it.
                productEditor(QStringLiteral(" ab "), &newUnit);
                list.sbDodaj->click();
                EXPECT_EQ(alertTexts().value(0),
                          QStringLiteral("Produkt z kodem  ab  już istnieje w bazie  !"));
                productEditor(QStringLiteral("W-2"));
                list.sbDodaj->click();
            },
            false);
        e.btProd->click();
        // Added from the order editor's list: group 0 and unit 15 (until the editor is
        // cancelled, which undoes what was written while it was open).
        addedWhileOpen =
            one(QStringLiteral("select grupa_prod || '|' || fk_jm from produkty "
                               "where kod = 'W-2'"));
        e.sbAnuluj->click();
    });
    core::TStringMap none;
    // The order editor opens here and runs the script queued above; the checks that follow read
    // what it recorded.
    Interface::EdcSimple<TfrZlcEdc>(QStringLiteral("0"), &none, nullptr);
    EXPECT_EQ(newUnit, 15);
    // W-1 was there and W-2 was added by the script; AB is left out because it belongs to group 1.
    EXPECT_EQ(offered, (QStringList{"W-1", "W-2"}));
    EXPECT_EQ(addedWhileOpen, QStringLiteral("0|15"));
    // W-2 is gone even though its own editor was confirmed, because the order editor around it was
    // cancelled.
    EXPECT_EQ(count(QStringLiteral("produkty"), QStringLiteral("kod = 'W-2'")), 0);

    // The employees' equipment list through the member: group 1, added there to group 1.
    core::TStringMap equipment{
        {QStringLiteral("_@TITLE#"), QStringLiteral(" Wybierz wyposażenie pracownika ")},
        {QStringLiteral("ZALEZNA"), QStringLiteral("1")},
        {QStringLiteral("GRUPA_PROD"), QStringLiteral("1")}};
    productList(
        &offered,
        [&](production::TfmProdLst& list) {
            productEditor(QStringLiteral("R-1"));
            list.sbDodaj->click();
            // Lets the list settle after the addition before a row is located in it.
            zelmtest::WaitForLists();
            // Editing keeps its own code.
            ASSERT_TRUE(list.qMain->Locate(QStringLiteral("KOD"), QStringLiteral("AB")));
            // Cleared so that the emptiness check below concerns this edit alone.
            alerts.clear();
            productEditor(QStringLiteral("AB"));
            list.sbEdytuj->click();
            EXPECT_TRUE(alerts.empty());
        },
        false);
    // Here the list is reached through the production service instead of an editor's button, and
    // the map supplies the group.
    core::ModuleServices().production.ProductPickList(&equipment, form.get());
    EXPECT_EQ(offered, (QStringList{"AB", "R-1"}));
    EXPECT_EQ(one(QStringLiteral("select grupa_prod from produkty where kod = 'R-1'")),
              QStringLiteral("1"));

    // A map without the group is reported.
    alerts.clear();
    messages.clear();
    core::TStringMap noGroup;
    // The list is built directly, with no pick dialog around it, and deleted before the map whose
    // address it received goes out of scope.
    auto* list = new production::TfmProdLst(&noGroup, form.get());
    EXPECT_FALSE(shown().filter(QStringLiteral("GRUPA_PROD")).isEmpty());
    delete list;
}

TEST_F(ProductionOrdersTest, AnOrderTakesItsProductsUnitAndIsCheckedInOrder) {
    // One product has unit 4 and the other none, to show what choosing each does to the order's
    // unit.
    const QString withUnit = product(QStringLiteral("W-1"), 0, QStringLiteral("4"));
    const QString withoutUnit = product(QStringLiteral("W-2"), 0, QStringLiteral("NULL"));
    // Queues a product list that moves to the given id and confirms it, so it has to be called
    // before each click on btProd.
    const auto choose = [&](const QString& id) {
        productList(
            nullptr,
            [id](production::TfmProdLst& list) {
                ASSERT_TRUE(list.qMain->Locate(QStringLiteral("ID"), id));
            },
            true);
    };
    QStringList texts;
    int unitAfterFirst = 0, unitAfterSecond = 0;
    orderEditor([&](TfrZlcEdc& e) {
        alerts.clear();
        // Quantity is checked before the unit; the product before both.
        e.sbOK->click();
        choose(withUnit);
        e.btProd->click();
        unitAfterFirst = core::SelectedId(e.cbJm);
        // Unit 6 differs from the 4 that the first product brought. If it is still 6 after the
        // second choice, a product without a unit leaves the order's unit alone.
        core::SelectById(e.cbJm, 6);
        choose(withoutUnit);
        e.btProd->click();
        unitAfterSecond = core::SelectedId(e.cbJm);
        // The product and unit 6 are set but no quantity has been entered, so this click yields
        // the quantity message.
        e.sbOK->click();
        // Index -1 clears the unit. With the quantity now filled in, the next click can only
        // stumble on the unit.
        e.cbJm->setCurrentIndex(-1);
        e.edIlosc->setText(QStringLiteral("12,5"));
        e.sbOK->click();
        // Copied before the last OK, so the list holds just the three refusals.
        texts = alertTexts();
        core::SelectById(e.cbJm, 6);
        e.sbOK->click();
    });
    production::TfmZlcMain* module = nullptr;
    form->WczytajModul(2200);
    module = qobject_cast<production::TfmZlcMain*>(form->CurrentModule);
    ASSERT_NE(module, nullptr);
    // This click opens the editor that the queued script drives, so the values it records may be
    // checked only afterwards.
    module->sbDodaj->click();
    EXPECT_EQ(unitAfterFirst, 4);
    EXPECT_EQ(unitAfterSecond, 6);
    EXPECT_EQ(texts, (QStringList{"Nie wybrano wyrobu do produkcji!",
                                  "Nie określono ilości wyrobu do produkcji!",
                                  "Proszę wybrać jednostkę miary!"}));
    // Joins the saved row into one text: 12,5 typed with a comma is stored as 12.5, and the empty
    // order code leaves the trailing bar. The coalesce is needed because joining a null with ||
    // would make the whole result null.
    EXPECT_EQ(one(QStringLiteral("select fk_prd || '|' || fk_jm || '|' || ilosc || '|' || "
                                 "coalesce(id_mas_zlc, 'NULL') || '|' || kod_zamowienia from "
                                 "zlecenia")),
              withoutUnit + QStringLiteral("|6|12.5|NULL|"));

    // A second order with an empty code is refused, its code part empty.
    alerts.clear();
    // The code is left empty, like that of the order saved above, so the two collide. The refused
    // editor stays open and must be cancelled.
    orderEditor([&](TfrZlcEdc& e) {
        e.edIlosc->setText(QStringLiteral("1"));
        e.sbOK->click();
        e.sbAnuluj->click();
    });
    module->sbDodaj->click();
    EXPECT_EQ(alertTexts().value(0), QStringLiteral("Zlecenie z kodem  już istnieje w bazie  !"));
    // The helper always appends a where clause, so 1 = 1 stands for every row.
    EXPECT_EQ(count(QStringLiteral("zlecenia"), QStringLiteral("1 = 1")), 1);
}

TEST_F(ProductionOrdersTest, OneOrderAPageForTheSelectedOrdersElseTheCurrentOne) {
    const QString item = product(QStringLiteral("W-1"), 0, QStringLiteral("15"));
    const QString press = machine(QStringLiteral("P-1"), 0);
    const QString longRemarks = QStringLiteral("Początek ") +
                                QString(QStringLiteral("uwagi ")).repeated(200) +
                                QStringLiteral("Koniec");
    QStringList ids;
    // For i = 2 this gives order Z-2 with quantity 2, date 2025-01-02, the short remark and the
    // press. Z-1 has no machine, and Z-3 has the long remarks of over 1200 characters.
    for (int i = 1; i <= 3; ++i)
        ids << exec(QStringLiteral("insert into zlecenia (kod_zamowienia, fk_prd, fk_jm, ilosc, "
                                   "data_rozpoczecia, opis, id_mas_zlc) values ('Z-%1', %2, 15, "
                                   "%1, '2025-01-0%1', '%3', %4)")
                        .arg(i)
                        .arg(item, i == 3 ? longRemarks : QStringLiteral("krótko"),
                             i == 1 ? QStringLiteral("NULL") : press));
    production::TfrZlcPrn print(nullptr, nullptr);
    // The tail after the three ids is not a number. It must neither keep those orders from loading
    // nor be run as SQL; the module opened later still reads zlecenia.
    print.LoadById(ids.join(QLatin1Char(',')) + QStringLiteral(",x; drop table zlecenia"));
    const platform::report::Document document = print.Prepare();
    // A lower bound, because the long remarks may spill onto further pages. They belong to the
    // last order, so the three orders still start on pages 0, 1 and 2.
    ASSERT_GE(document.pageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const QString page = document.pageTexts(i).join(QLatin1Char('\n'));
        EXPECT_TRUE(page.contains(QStringLiteral("ZLECENIE PRODUKCYJNE"))) << i;
        EXPECT_TRUE(page.contains(QStringLiteral("Z-%1").arg(i + 1))) << i;
        // The other two codes must be absent, which shows that no page mixes orders.
        for (int other = 1; other <= 3; ++other)
            if (other != i + 1) {
                EXPECT_FALSE(page.contains(QStringLiteral("Z-%1").arg(other))) << i;
            }
    }
    // No machine: an empty "Maszyna:" row; the long remarks print whole.
    const QStringList first = document.pageTexts(0);
    // The page's texts run label, value, next label. The empty machine has to keep its place at
    // +1: if it were dropped, the date label would move up there from +2.
    const int machineRow = first.indexOf(QStringLiteral("Maszyna:"));
    ASSERT_GE(machineRow, 0);
    EXPECT_EQ(first.value(machineRow + 1), QString());
    EXPECT_EQ(first.value(machineRow + 2), QStringLiteral("Planowana data rozpoczęcia:"));
    // All pages are joined because the remarks may break across them; finding their first and last
    // words shows that neither end was cut off.
    QString all;
    for (int page = 0; page < document.pageCount(); ++page)
        all += document.pageTexts(page).join(QLatin1Char(' '));
    EXPECT_TRUE(all.contains(QStringLiteral("Początek")));
    EXPECT_TRUE(all.contains(QStringLiteral("Koniec")));
    EXPECT_TRUE(all.contains(QStringLiteral("P-1 Nazwa P-1")));

    // "Drukuj szczegóły": the selected orders, else the current one.
    form->WczytajModul(2200);
    auto* module = qobject_cast<production::TfmZlcMain*>(form->CurrentModule);
    ASSERT_NE(module, nullptr);
    int pages = 0;
    // Queues a handler that notes the page count and closes the preview. It serves one dialog, so
    // it is called again before the second print.
    const auto preview = [&] {
        dialogs.next([&](QDialog* d) {
            auto* shown = qobject_cast<platform::report::TReportPreview*>(d);
            ASSERT_NE(shown, nullptr);
            pages = shown->pvPodglad->pageCount();
            shown->reject();
        });
    };
    // Nothing has been selected yet, so the print falls back to the current row, Z-1, and gives
    // one page.
    ASSERT_TRUE(module->qMain->Locate(QStringLiteral("ID"), ids[0]));
    preview();
    module->sbDrukujMaszynaRep->click();
    EXPECT_EQ(pages, 1);
    // With every order selected the current row no longer decides, and the count is again a lower
    // bound because of the long remarks.
    module->tvMain->SelectAllRecords();
    preview();
    module->sbDrukujMaszynaRep->click();
    EXPECT_GE(pages, 3);
}

}  // namespace
}  // namespace productionorderstest
