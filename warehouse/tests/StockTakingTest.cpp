// Stock-takings: the list, the header editor with its items tab, the bar-code entry, the
// item editor and its book quantity, and cancelling a stock-taking as a whole.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "core/MainFormServices.h"
#include "core/uLogAppText.h"
#include "framework/uInterface.h"
#include "framework/uxfrListaWyboru.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/GradientPanel.h"
#include "warehouse/tests/WarehouseGuiFixture.h"
#include "warehouse/ufmInwLst.h"
#include "warehouse/ufmIwpLst.h"
#include "warehouse/ufrInwEdc.h"
#include "warehouse/ufrIwpEdc.h"

namespace warehouseguitest {
namespace {

using warehouse::TfmInwLst;
using warehouse::TfmIwpLst;
using warehouse::TfrInwEdc;
using warehouse::TfrIwpEdc;

// The entry box shows this one notice both for a code that matches no part and for a blank code,
// so the tests compare against a single text.
const QString kUnknown = QStringLiteral("Nie znaleziono części o podanym kodzie kreskowym!");

// Shared helpers for stock-taking tests. Rows are seeded straight through SQL, while the behaviour
// under test is driven through the windows' own buttons. A handler given to editor<> or
// dialogs.next has to be registered before the click that opens the window, because the click
// returns only after the handler has closed it.
class StockTakingTest : public WarehouseGuiTest {
protected:
    TfmInwLst* openList() { return Interface::FrameSimple<TfmInwLst>(nullptr, &owner); }
    // The items list is the header editor's first detail. The cast gives null when that detail is
    // of another type, which is why the tests assert the result before using it.
    static TfmIwpLst* items(TfrInwEdc& e) { return qobject_cast<TfmIwpLst*>(e.Details[0].data()); }
    // A stored stock-taking of the warehouse and its item of the part.
    QString stockTaking(const QString& name, const QString& warehouseId = QStringLiteral("1")) {
        // Both values go into the statement in a single arg call, so a percent sign in the name is
        // not taken for the second placeholder. The name stands between bare quotes and must not
        // contain an apostrophe.
        return id(QStringLiteral("insert into INWENTARYZACJE (NAZWA, DATA, FK_MGZ) values ('%1', "
                                 "'2024-06-01', %2)")
                      .arg(name, warehouseId));
    }
    // The book quantity goes to ILOSC and the counted one to ILOSC_RZECZYWISTA. item(inw, a, 2, 3)
    // therefore stores a part with 2 on the books and 3 found, a difference of 1.
    QString item(const QString& stockTakingId, const QString& partId, double book, double counted) {
        return id(QStringLiteral("insert into INWENTARYZACJE_POZYCJE (FK_INW, FK_CZE, ILOSC, "
                                 "ILOSC_RZECZYWISTA) values (%1, %2, %3, %4)")
                      .arg(stockTakingId, partId)
                      .arg(book)
                      .arg(counted));
    }
    // Types the code into the items list's bar-code box and presses Enter.
    static void scan(TfmIwpLst* list, const QString& code) {
        // The text has to be in the box before the key handler runs, since the handler is called
        // directly and gets nothing but the key.
        list->edKodKres->setText(code);
        list->edKodKresKeyDown(Qt::Key_Return);
    }
    // Counts the rows of the whole table, not those of one stock-taking, so the expected numbers
    // hold only while the test has created every row itself.
    int headers() { return count(QStringLiteral("INWENTARYZACJE"), QStringLiteral("1 = 1")); }
    int lines() { return count(QStringLiteral("INWENTARYZACJE_POZYCJE"), QStringLiteral("1 = 1")); }
    QWidget owner;
};

// The new header and its items are real rows while the editor is open, so cancelling has to remove
// them again: one header and two items before the cancel, none of either afterwards.
TEST_F(StockTakingTest, ANewStockTakingCountedByBarCodeAndCancelledLeavesNothing) {
    const QString a = part(QStringLiteral("K1"), QStringLiteral("111"));
    const QString b = part(QStringLiteral("K2"), QStringLiteral("222"));
    // Only K1 gets stock. This is what later separates the two book quantities, 4 for K1 and 0 for
    // K2.
    receive(QStringLiteral("1"), a, 4);
    TfmInwLst* list = openList();
    editor<TfrInwEdc>([&](TfrInwEdc& e) {
        EXPECT_EQ(e.paTitle->caption(), QStringLiteral("NOWA INWENTARYZACJA"));
        EXPECT_EQ(e.edMgz->text(), QStringLiteral("MAGAZYN GŁÓWNY"));
        // The header is there at once, holding only its warehouse.
        EXPECT_EQ(headers(), 1);
        TfmIwpLst* tab = items(e);
        ASSERT_NE(tab, nullptr);
        // One handler for each of the two scans below. Each accepts the item editor with the
        // values it opened with.
        for (int n = 0; n < 2; ++n)
            editor<TfrIwpEdc>([](TfrIwpEdc& item) { item.sbOK->click(); });
        // The blanks around the code are deliberate: K1 is stored with 111 and must still be
        // found.
        scan(tab, QStringLiteral(" 111 "));
        scan(tab, QStringLiteral("222"));
        // A successful scan empties the box, ready for the next code. A refused one keeps its
        // text, as the next test shows.
        EXPECT_TRUE(tab->edKodKres->text().isEmpty());
        EXPECT_EQ(column(tab, QStringLiteral("kod_cze")),
                  (QStringList{QStringLiteral("K1"), QStringLiteral("K2")}));
        // The book quantity comes from the stock at the moment of the scan: 4 from the receipt
        // above, and 0 for the part that was never received.
        EXPECT_EQ(column(tab, QStringLiteral("ILOSC")),
                  (QStringList{QStringLiteral("4"), QStringLiteral("0")}));
        EXPECT_EQ(lines(), 2);
        e.sbAnuluj->click();
    });
    list->sbDodaj->click();
    EXPECT_EQ(headers(), 0);
    EXPECT_EQ(lines(), 0);
    EXPECT_TRUE(alerts.empty()) << alertTexts().join('|').toStdString();
    (void)b;
}

TEST_F(StockTakingTest, BarCodeEntryRefusesUnknownCodesAndOpensACountedPartsItem) {
    const QString a = part(QStringLiteral("K1"), QStringLiteral("111"));
    const QString inw = stockTaking(QStringLiteral("Maj"));
    // Book 2, counted 3. The part has no receipt, so a 2 shown later in the editor can only come
    // from this stored item and not from the current stock.
    const QString counted = item(inw, a, 2, 3);
    TfmInwLst* list = openList();
    locate(list, QStringLiteral("ID_INW"), inw);
    editor<TfrInwEdc>([&](TfrInwEdc& e) {
        TfmIwpLst* tab = items(e);
        ASSERT_NE(tab, nullptr);
        // Unknown and empty codes: the red notice, the text selected, no editor.
        for (const QString& code : {QStringLiteral("999"), QStringLiteral("   ")}) {
            scan(tab, code);
            EXPECT_EQ(tab->laKodInfo->text(), kUnknown);
            // The whole entry stays selected, blanks included, so the next scan replaces it
            // instead of being appended to it.
            EXPECT_EQ(tab->edKodKres->selectedText(), code);
        }
        // Any other key clears the notice.
        tab->edKodKresKeyDown(Qt::Key_A);
        EXPECT_TRUE(tab->laKodInfo->text().isEmpty());
        // A counted part's code opens its item, whose part cannot be changed.
        editor<TfrIwpEdc>([&](TfrIwpEdc& item) {
            EXPECT_EQ(item.Id, counted);
            EXPECT_FALSE(item.sbCze->isEnabled());
            EXPECT_EQ(item.edStan->text(), QStringLiteral("2"));
            item.edIlosc->setText(QStringLiteral("5"));
            item.sbOK->click();
        });
        scan(tab, QStringLiteral("111"));
        // The difference is counted minus book: 5 - 2 = 3. The list shows it as soon as the item
        // editor is accepted.
        EXPECT_EQ(column(tab, QStringLiteral("ROZNICA")), QStringList{QStringLiteral("3")});
        e.edNazwa->setText(QStringLiteral("Maj"));
        e.sbOK->click();
    });
    list->sbEdytuj->click();
    // Scanning a part that is already counted edits its row and adds no second one.
    EXPECT_EQ(lines(), 1);
    EXPECT_EQ(one(QStringLiteral("select ILOSC_RZECZYWISTA from INWENTARYZACJE_POZYCJE")),
              QStringLiteral("5"));
    EXPECT_TRUE(alerts.empty()) << alertTexts().join('|').toStdString();
}

// Item changes reach the database while the header editor is still open. Its cancel must therefore
// undo both a deletion and an edit that the item editor had already accepted.
TEST_F(StockTakingTest, CancelOnAStoredStockTakingBringsDeletedAndChangedItemsBack) {
    const QString a = part(QStringLiteral("K1"));
    const QString b = part(QStringLiteral("K2"));
    const QString inw = stockTaking(QStringLiteral("Maj"));
    item(inw, a, 2, 2);
    const QString second = item(inw, b, 1, 1);
    TfmInwLst* list = openList();
    locate(list, QStringLiteral("ID_INW"), inw);
    editor<TfrInwEdc>([&](TfrInwEdc& e) {
        TfmIwpLst* tab = items(e);
        ASSERT_NE(tab, nullptr);
        locate(tab, QStringLiteral("ID_IWP"), second);
        // Deleting asks for confirmation, so the answer has to be waiting before the click.
        answers = {core::AlertYes};
        tab->lbUsun->click();
        EXPECT_EQ(lines(), 1);
        editor<TfrIwpEdc>([](TfrIwpEdc& item) {
            item.edIlosc->setText(QStringLiteral("7"));
            item.sbOK->click();
        });
        // After the deletion only the first item is left, so the edit changes its counted quantity
        // from 2 to 7.
        tab->lbEdytuj->click();
        EXPECT_EQ(one(QStringLiteral("select ILOSC_RZECZYWISTA from INWENTARYZACJE_POZYCJE")),
                  QStringLiteral("7"));
        e.sbAnuluj->click();
    });
    list->sbEdytuj->click();
    // The inner select fixes the order in which the values are joined. SQL turns the real numbers
    // into text here, hence 2.0 and 1.0, whereas the plain select above reads 7.
    EXPECT_EQ(one(QStringLiteral("select group_concat(ILOSC_RZECZYWISTA, '|') from (select "
                                 "ILOSC_RZECZYWISTA from INWENTARYZACJE_POZYCJE order by "
                                 "ID_IWP)")),
              QStringLiteral("2.0|1.0"));
}

TEST_F(StockTakingTest, TheWarehouseChangesOnlyWithoutItemsAndIsWrittenAtOnce) {
    const QString second = warehouse(QStringLiteral("Drugi"));
    const QString a = part(QStringLiteral("K1"));
    const QString empty = stockTaking(QStringLiteral("Pusta"));
    const QString full = stockTaking(QStringLiteral("Pełna"));
    item(full, a, 1, 1);
    TfmInwLst* list = openList();
    locate(list, QStringLiteral("ID_INW"), full);
    editor<TfrInwEdc>([&](TfrInwEdc& e) {
        // With an item present the button gives only the warning. No picker handler is registered
        // here, since none is expected to open.
        e.sbDost->click();
        EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Nie można zmienić magazynu dla "
                                                           "inwentaryzacji z dodanymi "
                                                           "pozycjami.")});
        e.sbAnuluj->click();
    });
    list->sbEdytuj->click();
    EXPECT_EQ(one(QStringLiteral("select FK_MGZ from INWENTARYZACJE where ID_INW = ") + full),
              QStringLiteral("1"));

    alerts.clear();
    locate(list, QStringLiteral("ID_INW"), empty);
    editor<TfrInwEdc>([&](TfrInwEdc& e) {
        dialogs.next([&](QDialog* d) {
            auto* pick = qobject_cast<TxfrListaWyboru*>(d);
            ASSERT_NE(pick, nullptr);
            EXPECT_EQ(pick->List->paTitle->text().trimmed(),
                      QStringLiteral("Wybierz magazyn do inwentaryzacji"));
            ASSERT_TRUE(pick->List->qMain->Locate(QStringLiteral("id_mgz"), second));
            pick->sbOK->click();
        });
        e.sbDost->click();
        EXPECT_EQ(e.edMgz->text(), QStringLiteral("Drugi"));
        // Read while the editor is still open, before OK: the choice itself writes the warehouse
        // into the header.
        EXPECT_EQ(one(QStringLiteral("select FK_MGZ from INWENTARYZACJE where ID_INW = ") + empty),
                  second);
        e.sbOK->click();
    });
    list->sbEdytuj->click();
    EXPECT_EQ(one(QStringLiteral("select FK_MGZ from INWENTARYZACJE where ID_INW = ") + empty),
              second);
    // Exactly one of the two rows shows the new warehouse: the empty stock-taking has moved and
    // the one with an item has not.
    EXPECT_EQ(column(list, QStringLiteral("NAZWA_MGZ")).count(QStringLiteral("Drugi")), 1);
}

TEST_F(StockTakingTest, ThePickerRefusesACountedPartAndTheBookQuantityStaysAsEntered) {
    const QString a = part(QStringLiteral("K1"), QStringLiteral("111"));
    const QString b = part(QStringLiteral("K2"));
    receive(QStringLiteral("1"), b, 6);
    const QString inw = stockTaking(QStringLiteral("Maj"));
    item(inw, a, 0, 0);
    TfmInwLst* list = openList();
    locate(list, QStringLiteral("ID_INW"), inw);
    // Prepares the answer to the next picker window and has to be called before each click on
    // sbCze. The part's id is copied because the handler runs after this lambda has returned.
    const auto pickPart = [&](const QString& partId) {
        dialogs.next([&, partId](QDialog* d) {
            auto* pick = qobject_cast<TxfrListaWyboru*>(d);
            ASSERT_NE(pick, nullptr);
            // Only the stock-taking's warehouse is offered.
            for (const QString& w : column(pick->List, QStringLiteral("ID_MGZ")))
                EXPECT_EQ(w, QStringLiteral("1"));
            // This also guards the loop above, which would pass on an empty list: the part must be
            // among the rows offered, even K1, which has no stock.
            ASSERT_TRUE(pick->List->qMain->Locate(QStringLiteral("id_cze"), partId));
            pick->sbOK->click();
        });
    };
    editor<TfrInwEdc>([&](TfrInwEdc& e) {
        TfmIwpLst* tab = items(e);
        ASSERT_NE(tab, nullptr);
        editor<TfrIwpEdc>([&](TfrIwpEdc& item) {
            EXPECT_EQ(item.edStan->text(), QStringLiteral("0"));
            // No part yet: both warnings in their order.
            item.edIlosc->clear();
            // Quantity and part are both missing, yet only the part is reported, and the editor
            // stays open for the steps that follow.
            item.sbOK->click();
            pickPart(a);
            item.sbCze->click();
            EXPECT_EQ(alertTexts(),
                      (QStringList{QStringLiteral("Pole kodu części nie może być puste!"),
                                   QStringLiteral("Dana część jest już zinwentaryzowana")}));
            // The alerts pile up until cleared, and the next check expects the number warning
            // alone.
            alerts.clear();
            pickPart(b);
            item.sbCze->click();
            EXPECT_EQ(item.edNazwa->text(), QStringLiteral("K2"));
            // Choosing the part fills in its stock of 6 as the book quantity and proposes the same
            // 6 as the counted one.
            EXPECT_EQ(item.edStan->text(), QStringLiteral("6"));
            EXPECT_EQ(item.edIlosc->text(), QStringLiteral("6"));
            item.edIlosc->setText(QStringLiteral("abc"));
            item.sbOK->click();
            EXPECT_EQ(alertTexts(),
                      QStringList{core::NoNumberText(QStringLiteral("Stan rzeczywisty"),
                                                     QStringLiteral("abc"))});
            item.edIlosc->setText(QStringLiteral("4"));
            item.sbOK->click();
        });
        tab->lbDodaj->click();
        e.sbOK->click();
    });
    list->sbEdytuj->click();
    // A receipt afterwards leaves the saved item as it was entered.
    receive(QStringLiteral("1"), b, 10);
    // The stock is now 6 + 10 = 16, but the item keeps the book quantity of its entry, so the
    // difference stays 4 - 6 = -2.
    EXPECT_EQ(one(QStringLiteral("select ILOSC || '|' || ILOSC_RZECZYWISTA || '|' || ROZNICA "
                                 "from qInwentaryzacjePozycje where FK_CZE = ") +
                  b),
              QStringLiteral("6.0|4.0|-2.0"));
}

TEST_F(StockTakingTest, NoActiveWarehouseOrNoNameKeepsTheUserWhereHeWas) {
    TfmInwLst* list = openList();
    // An empty name: the warning, the editor stays; then saved with a name.
    editor<TfrInwEdc>([&](TfrInwEdc& e) {
        // A name made only of blanks counts as empty.
        e.edNazwa->setText(QStringLiteral("  "));
        e.sbOK->click();
        EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Pole nazwa nie może być puste!")});
        EXPECT_TRUE(e.isVisible());
        e.edNazwa->setText(QStringLiteral("Roczna"));
        e.ckZak->setChecked(true);
        e.sbOK->click();
    });
    list->sbDodaj->click();
    EXPECT_EQ(column(list, QStringLiteral("NAZWA")), QStringList{QStringLiteral("Roczna")});
    EXPECT_EQ(column(list, QStringLiteral("STAN_ZAK")), QStringList{QStringLiteral("Zakończona")});

    alerts.clear();
    // With every warehouse inactive, adding must stop at the warning. No editor handler is
    // registered, and the single header counted below is the one saved before.
    exec(QStringLiteral("update MAGAZYNY set AKTYWNY_MGZ = 0"));
    list->sbDodaj->click();
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Brak aktywnego magazynu!")});
    EXPECT_EQ(headers(), 1);

    // Deleting the header takes its items along.
    const QString a = part(QStringLiteral("K1"));
    // The select gives a single id because just one header exists at this point, which is also the
    // row the list deletes.
    item(one(QStringLiteral("select ID_INW from INWENTARYZACJE")), a, 1, 1);
    answers = {core::AlertYes};
    list->sbUsun->click();
    EXPECT_EQ(headers(), 0);
    EXPECT_EQ(lines(), 0);
}

TEST_F(StockTakingTest, DrukujSzczegolyPrintsTheCurrentStockTaking) {
    stockTaking(QStringLiteral("Maj"));
    const QString june = stockTaking(QStringLiteral("Czerwiec"));
    std::vector<platform::report::Document> previews;
    // Takes the place of the preview window and keeps a copy of each document, so that its text
    // can be examined after the click.
    core::PrintServices().Preview = [&](const platform::report::Document& d, QWidget*) {
        previews.push_back(d);
    };
    TfmInwLst* list = openList();
    locate(list, QStringLiteral("ID_INW"), june);
    list->sbDrukujMaszynaRep->click();
    // The replacement refers to a local vector and must not outlive this test. It is removed
    // before the assertion below, which would leave the function on failure.
    core::PrintServices().Preview = nullptr;
    ASSERT_EQ(previews.size(), 1u);
    const QString page = previews[0].pageTexts(0).join('|');
    EXPECT_TRUE(page.contains(QStringLiteral("Czerwiec")));
    // The other stock-taking was stored only for this check: the printout covers the current row
    // and not the whole list.
    EXPECT_FALSE(page.contains(QStringLiteral("Maj")));
}

TEST_F(StockTakingTest, TheMenuOpensTheListInThePickListWindow) {
    stockTaking(QStringLiteral("Maj"));
    // The checks inside the handler run only if a window opens. Without this flag the test would
    // pass when the menu did nothing.
    bool shown = false;
    dialogs.next([&](QDialog* d) {
        shown = true;
        auto* pick = qobject_cast<TxfrListaWyboru*>(d);
        ASSERT_NE(pick, nullptr);
        ASSERT_NE(qobject_cast<TfmInwLst*>(pick->List), nullptr);
        EXPECT_EQ(column(pick->List, QStringLiteral("NAZWA")), QStringList{QStringLiteral("Maj")});
        EXPECT_TRUE(pick->List->sbDrukujMaszynaRep->isVisibleTo(pick->List));
        // Closing the window lets the menu call below return.
        pick->sbAnuluj->click();
    });
    form->Inwentaryzacje1Click();
    EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace warehouseguitest
