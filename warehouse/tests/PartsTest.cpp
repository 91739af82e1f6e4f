// Parts in the warehouse module, the parts-in-stock list and the older part picker.
#include <QCheckBox>
#include <QFontMetrics>
#include <QTabWidget>

#include "framework/TxDataSet.h"
#include "framework/uInterface.h"
#include "framework/uSlowniki.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/GradientPanel.h"
#include "warehouse/tests/WarehouseGuiFixture.h"
#include "warehouse/ufmCzeMagLst.h"
#include "warehouse/ufmMag.h"
#include "warehouse/ufrCzeEdc.h"
#include "warehouse/ufrListaCzesci.h"

namespace warehouseguitest {
namespace {

using warehouse::TfmCzeMagLst;
using warehouse::TfmMag;
using warehouse::TfrCzeEdc;
using warehouse::TfrListaCzesci;

// Drives the parts module, the part picker and the stock list by clicking their buttons, then
// compares the boxes recorded by the fixture with the rows left in the database. What happens
// inside a modal dialog is scripted beforehand with `editor` or `dialogs.next`, because the call
// that opens the dialog answers after it has closed. `alerts` gathers over a whole test, so it is
// cleared before a step whose boxes are compared as a complete list. Records made directly in the
// tables come before the module or list is opened, or are followed by a refresh.
class PartsTest : public WarehouseGuiTest {
protected:
    // The cast gives null when another module, or none, is current, so callers assert the result
    // before touching its members.
    TfmMag* openModule() {
        form->WczytajModul(1400);
        return qobject_cast<TfmMag*>(form->CurrentModule);
    }
    // The default condition holds for every row, so a bare call counts the whole table; with an id
    // it tells whether that one part is still there.
    int parts(const QString& where = QStringLiteral("1 = 1")) {
        return count(QStringLiteral("czesci"), where);
    }
};

TEST_F(PartsTest, DeleteTakesEverySelectedPartItMayAndNothingWhenTheCurrentOneWasReceived) {
    const QString a = part(QStringLiteral("A1"));
    const QString b = part(QStringLiteral("B1"));
    const QString c = part(QStringLiteral("C1"));
    // Only B1 gets a receipt, which makes it the one part that the delete has to keep.
    receive(QStringLiteral("1"), b, 1);
    TfmMag* frame = openModule();
    ASSERT_NE(frame, nullptr);
    platform::grid::TXDBGrid* grid = frame->Czesci.grid;
    ASSERT_EQ(grid->RecordCount(), 3);
    // The current row received: refused before the question.
    ASSERT_TRUE(frame->Czesci.query->Locate(QStringLiteral("id_cze"), b));
    // A1 and C1 are selected too and could go, so the unchanged count of 3 shows that the received
    // current row stops the whole delete.
    grid->SelectAllRecords();
    frame->sbUsunCzesc->click();
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Nie można usunąć wybranej pozycji! Część "
                                                       "powiązana z dokumentami "
                                                       "przyjęcia/wydania!")});
    EXPECT_EQ(parts(), 3);
    // A current row without receipts: the others go, the received one is refused once.
    alerts.clear();
    ASSERT_TRUE(frame->Czesci.query->Locate(QStringLiteral("id_cze"), c));
    grid->SelectAllRecords();
    frame->sbUsunCzesc->click();
    // Three rows are selected but two boxes come: one question for the whole selection and one
    // warning for B1. A1 and C1 go without a box of their own, which leaves 3 - 2 = 1 part.
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].text, QStringLiteral(" Czy na pewno chcesz usunąć wybraną(e) część(ci)?"));
    EXPECT_EQ(alerts[1].kind, core::AlertWarning);
    EXPECT_EQ(parts(), 1);
    EXPECT_EQ(parts(QStringLiteral("id_cze = ") + b), 1);
    // The module's own data set has to agree with the table without a refresh by the test.
    EXPECT_EQ(frame->Czesci.query->RecordCount(), 1);
    (void)a;

    // No row marked: nothing is deleted, not even the current row.
    const QString d = part(QStringLiteral("D1"));
    // D1 was inserted after the module had loaded its rows, so Locate would not find it without
    // this reload.
    frame->Czesci.rd->Refresh(false);
    ASSERT_TRUE(frame->Czesci.query->Locate(QStringLiteral("id_cze"), d));
    grid->ClearSelectedRecords();
    alerts.clear();
    frame->sbUsunCzesc->click();
    // The same question led to deletes above, so it is the empty selection, not the answer, that
    // keeps D1.
    EXPECT_EQ(alertTexts(),
              QStringList{QStringLiteral(" Czy na pewno chcesz usunąć wybraną(e) część(ci)?")});
    EXPECT_EQ(parts(QStringLiteral("id_cze = ") + d), 1);
}

TEST_F(PartsTest, CloneTakesTheNextCodeAndTheDataButNoStockAndCancelLeavesNothing) {
    const QString source = part(QStringLiteral("0041"), QStringLiteral("BC-1"), 3);
    // Gives the source a price and a date, so that their absence from the clone further down means
    // something.
    exec(QStringLiteral("update czesci set nr_kat_cze = 'NK', cena_jednostkowa = 9, "
                        "data_przekroczenia = '2024-01-01' where id_cze = ") +
         source);
    TfmMag* frame = openModule();
    ASSERT_NE(frame, nullptr);
    editor<TfrCzeEdc>([](TfrCzeEdc& e) { e.sbAnuluj->click(); });
    // A cancelled clone answers zero or less, and the count of 1 after it shows that no half-made
    // copy stays behind.
    EXPECT_LE(frame->ClonePart(source.toInt()), 0);
    EXPECT_EQ(parts(), 1);
    // No part has the id 999. No editor script is queued for this call, since it has to end before
    // an editor opens.
    EXPECT_EQ(frame->ClonePart(999), -1);

    editor<TfrCzeEdc>([](TfrCzeEdc& e) {
        // 0041 plus one is 0042: the code is counted up as a number but keeps its leading zeros.
        EXPECT_EQ(e.edKod->text(), QStringLiteral("0042"));
        EXPECT_EQ(e.edKodKres->text(), QStringLiteral("BC-1"));
        EXPECT_EQ(e.edNrKat->text(), QStringLiteral("NK"));
        e.sbOK->click();  // the copied bar code is taken
        // The refused save leaves the editor open. The emptied code is stored as null, which the
        // query below shows as '-', so it cannot clash with BC-1.
        e.edKodKres->clear();
        e.sbOK->click();
    });
    frame->sbKlonuj->click();
    EXPECT_EQ(alertTexts(),
              QStringList{QStringLiteral("Część o takim kodzie kreskowym już istnieje!")});
    // nr_kat_cze and the 3 of stan_min_cze are copied, while the price 9 becomes 0.0 and the date
    // becomes null. The coalesce calls are needed because in SQL a null joined with || makes the
    // whole text null.
    EXPECT_EQ(one(QStringLiteral("select nazwa_cze || '|' || nr_kat_cze || '|' || stan_min_cze "
                                 "|| '|' || coalesce(kod_kreskowy, '-') || '|' || "
                                 "coalesce(data_przekroczenia, '-') || '|' || cena_jednostkowa "
                                 "from czesci where kod_cze = '0042'")),
              QStringLiteral("Część 0041|NK|3.0|-|-|0.0"));
    // After the save the module's list stands on the new part, not on the source.
    EXPECT_EQ(frame->Czesci.query->FieldText(QStringLiteral("kod_cze")), QStringLiteral("0042"));
}

TEST_F(PartsTest, PickerAnswersNineEntriesAndPickPartTheRow) {
    const QString id = part(QStringLiteral("F-1"));
    dialogs.next([](QDialog* d) { qobject_cast<TfrListaCzesci*>(d)->sbAnuluj->click(); });
    TfrListaCzesci cancelled(form.get());
    // A cancelled pick has the same length as a successful one: eight empty entries and the
    // verdict at index 8, so a caller can read that entry in both cases.
    EXPECT_EQ(cancelled.Execute(), (QStringList(8, QString()) << QStringLiteral("CANCEL")));

    dialogs.next([&](QDialog* d) {
        auto* picker = qobject_cast<TfrListaCzesci*>(d);
        ASSERT_NE(picker, nullptr);
        // "Pokaż Wszystko" keeps the column.
        picker->xcbSzukaj->setCurrentIndex(0);
        // No part matches "zz", so the list is emptied first; otherwise the button that shows
        // everything would have nothing to undo.
        picker->xeditSzukaj->setText(QStringLiteral("zz"));
        EXPECT_EQ(picker->qListaCzesci->RecordCount(), 0);
        picker->sbPokazWszystko->click();
        EXPECT_EQ(picker->xcbSzukaj->currentIndex(), 0);
        EXPECT_TRUE(picker->xeditSzukaj->text().isEmpty());
        // Finding the part again proves that the filter itself is gone and not just the text in
        // the box.
        ASSERT_TRUE(picker->qListaCzesci->Locate(QStringLiteral("id_cze"), id));
        picker->sbOK->click();
    });
    TfrListaCzesci chosen(form.get());
    const QStringList answer = chosen.Execute();
    ASSERT_EQ(answer.size(), 9);
    // The id, the name and the code hold the first three places, and the verdict stands last at
    // index 8.
    EXPECT_EQ(answer[0], id);
    EXPECT_EQ(answer[1], QStringLiteral("Część F-1"));
    EXPECT_EQ(answer[2], QStringLiteral("F-1"));
    EXPECT_EQ(answer[8], QStringLiteral("OK"));

    // Through the framework's PickPart the caller gets the part's row.
    dialogs.next([&](QDialog* d) {
        auto* picker = qobject_cast<TfrListaCzesci*>(d);
        ASSERT_TRUE(picker->qListaCzesci->Locate(QStringLiteral("id_cze"), id));
        picker->sbOK->click();
    });
    core::TStringMap map;
    // 1 stands for a part picked; the map is then read by column name rather than by position as
    // in the list above.
    EXPECT_EQ(PickPart(&map, form.get()), 1);
    EXPECT_EQ(core::PeekMapValue(&map, QStringLiteral("KOD_CZE")), QStringLiteral("F-1"));
}

// The stock list (its browse window and the part picker) shows the warehouse's and the
// part's names whole.
TEST_F(PartsTest, StockListColumnsAreAsWideAsTheirTexts) {
    const QString p = part(QStringLiteral("W-1"));
    exec(QStringLiteral("update CZESCI set NAZWA_CZE = 'Łożysko kulkowe zwykłe jednorzędowe "
                        "6204-2RS' where ID_CZE = ") +
         p);
    receive(QStringLiteral("1"), p, 1);
    QWidget owner;
    auto* list = Interface::FrameSimple<TfmCzeMagLst>(nullptr, &owner);
    platform::grid::TXDBGrid* grid = list->dbMain;
    ASSERT_GT(grid->RecordCount(), 0);
    // Uses the grid's own font, since a width measured in another font would say nothing about the
    // cells.
    const QFontMetrics metrics(grid->font());
    for (const char* field : {"NAZWA_MGZ", "nazwa_cze"}) {
        SCOPED_TRACE(field);
        const int column = grid->ColumnIndex(QLatin1String(field));
        ASSERT_GE(column, 0);
        // Strictly greater: a column exactly as wide as its text fails as well.
        EXPECT_GT(grid->ColumnWidth(column), metrics.horizontalAdvance(grid->CellText(1, column)));
    }
}

TEST_F(PartsTest, StockListShowsActiveWarehousesAndNarrowsToTheMachine) {
    const QString second = warehouse(QStringLiteral("Drugi"));
    // The false makes the warehouse inactive, so its name must not turn up in the list.
    const QString closed = warehouse(QStringLiteral("Zamknięty"), false);
    const QString linked = part(QStringLiteral("L1"));
    const QString other = part(QStringLiteral("O1"));
    const QString machine =
        id(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values "
                          "('M-1', 'Tokarka')"));
    // Only L1 is linked to the machine; O1 is there to show what the narrowing takes away.
    exec(QStringLiteral("insert into mas2cze (id_mas_m2c, id_cze_m2c) values (%1, %2)")
             .arg(machine, linked));
    (void)second;
    (void)closed;
    QWidget owner;
    // Counts by part, because the list repeats a part for each active warehouse and a plain record
    // count would mix L1 with O1.
    auto rowsOf = [](TxfmLst* list, const QString& partId) {
        int rows = 0;
        for (int row = 0; row < list->qMain->RecordCount(); ++row)
            rows += list->qMain->Text(row, QStringLiteral("id_cze")) == partId ? 1 : 0;
        return rows;
    };
    auto* all = Interface::FrameSimple<TfmCzeMagLst>(nullptr, &owner);
    EXPECT_EQ(rowsOf(all, linked), 2);  // the first and the second warehouse
    EXPECT_FALSE(column(all, QStringLiteral("NAZWA_MGZ")).contains(QStringLiteral("Zamknięty")));
    EXPECT_FALSE(all->ckMas->isVisible());
    EXPECT_EQ(all->cbFiltr->currentIndex(), 1);

    // A machine id that is no number shows everything, without an error.
    core::TStringMap odd{{QStringLiteral("ID_MAS"), QStringLiteral("1 or 1=1")}};
    auto* unnarrowed = Interface::FrameSimple<TfmCzeMagLst>(&odd, &owner);
    EXPECT_EQ(unnarrowed->qMain->RecordCount(), all->qMain->RecordCount());
    EXPECT_TRUE(alerts.empty());

    core::TStringMap params{{QStringLiteral("ID_MAS"), machine}};
    auto* narrowed = Interface::FrameSimple<TfmCzeMagLst>(&params, &owner);
    // isHidden reads the widget's own flag, whereas isVisible is also false as long as a parent
    // window is not shown.
    EXPECT_FALSE(narrowed->ckMas->isHidden());
    EXPECT_TRUE(narrowed->ckMas->text().startsWith(
        QStringLiteral(" Tylko częsci pasujące do urządzenia: ")));
    // The narrowing goes by part and not by warehouse: after the click L1 still has its 2 rows and
    // O1 has 0.
    narrowed->ckMas->click();
    EXPECT_EQ(rowsOf(narrowed, linked), 2);
    EXPECT_EQ(rowsOf(narrowed, other), 0);
}

TEST_F(PartsTest, StockListDeleteNeedsTheRightAndRefusesAReceivedPart) {
    const QString free = part(QStringLiteral("F1"));
    const QString received = part(QStringLiteral("R1"));
    receive(QStringLiteral("1"), received, 1);
    QWidget owner;
    auto* list = Interface::FrameSimple<TfmCzeMagLst>(nullptr, &owner);
    locate(list, QStringLiteral("id_cze"), received);
    list->sbUsun->click();
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Nie można usunąć wybranej pozycji! Część "
                                                       "powiązana z dokumentami "
                                                       "przyjęcia/wydania!")});
    // With this text the delete is refused by a warning, and with "G1" below it goes through. The
    // current row is the same for both clicks, so the rights alone make the difference.
    form->RightsText = QStringLiteral("1");
    alerts.clear();
    locate(list, QStringLiteral("id_cze"), free);
    list->sbUsun->click();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, core::AlertWarning);
    EXPECT_EQ(parts(QStringLiteral("id_cze = ") + free), 1);
    form->RightsText = QStringLiteral("G1");
    alerts.clear();
    list->sbUsun->click();
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Czy usunąć wybraną część?")});
    EXPECT_EQ(parts(QStringLiteral("id_cze = ") + free), 0);
}

TEST_F(PartsTest, MachinesTabLinksAMachineOnce) {
    const QString p = part(QStringLiteral("P1"));
    const QString machine =
        id(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values "
                          "('M-1', 'Tokarka')"));
    // Answers in place of the picker dialog: the machine's id first, the verdict last. The lambda
    // holds `machine` by reference, so it must not be called once this test has ended.
    core::ModuleServices().machines.MachinePicker = [&](QWidget*) {
        return QStringList{machine, QStringLiteral("OK")};
    };
    TfmMag* frame = openModule();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->qMag->Locate(QStringLiteral("id_cze"), p));
    frame->pcMag->setCurrentIndex(5);
    frame->sbDodajMas->click();
    // The picker gives the same machine again, so this click meets the existing link: one refusal,
    // and still a single row in mas2cze.
    frame->sbDodajMas->click();
    EXPECT_EQ(alertTexts(),
              QStringList{QStringLiteral(" Powiązanie wybranej części z maszyną już istnieje !")});
    EXPECT_EQ(count(QStringLiteral("mas2cze"), QStringLiteral("id_cze_m2c = ") + p), 1);
    EXPECT_EQ(frame->Mas.query->RecordCount(), 1);
    // Unlinking asks and removes it.
    frame->sbUsunMas->click();
    EXPECT_EQ(count(QStringLiteral("mas2cze"), QStringLiteral("id_cze_m2c = ") + p), 0);
}

}  // namespace
}  // namespace warehouseguitest
