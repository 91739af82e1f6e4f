// The inspections module driven as a user: adding, editing, cloning and deleting through
// the editor, the filters, the inspection types list and the series dialog.
#include <QButtonGroup>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "core/uLogAppGrid.h"
#include "core/uLogAppText.h"
#include "framework/uInterface.h"
#include "framework/uxfrListaWyboru.h"
#include "inspections/tests/InspectionsGuiTest.h"
#include "inspections/ufmPrzeglady.h"
#include "inspections/ufmTprLst.h"
#include "inspections/ufrPrzegladCyklEdc.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XPanel.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/ListReads.h"

namespace inspectionsgui {
namespace {

using inspections::TfmPrzeglady;
using inspections::TfrPrzeglad;
using inspections::TfrPrzegladCyklEdc;

// Fixture for driving the module's frame by its own buttons. Tests look at a result from two
// sides: rows() asks the grid, count() asks the table, so a change that was saved but not shown,
// or shown but not saved, fails one of them.
class ModuleTest : public InspectionsGuiTest {
protected:
    // The frame is found among the form's children, so it lives and dies with the form. EXPECT_NE
    // only records a failure: the caller still gets the null pointer and has to stop on it before
    // using the frame.
    TfmPrzeglady* openModule() {
        form->resize(1280, 800);
        form->WczytajModul(1100);
        auto* frame = form->findChild<TfmPrzeglady*>();
        EXPECT_NE(frame, nullptr);
        return frame;
    }
    int rows(TfmPrzeglady* frame) { return frame->dbgPrzeglady->RecordCount(); }
    // The condition is appended after "where", so the default "1 = 1" keeps the statement valid
    // when a test wants the whole table.
    int count(const QString& where = QStringLiteral("1 = 1")) {
        return one(QStringLiteral("select count(*) from przeglady where ") + where).toInt();
    }
};

TEST_F(ModuleTest, AddEditCloneAndDeleteThroughTheEditor) {
    login(QStringLiteral("R9SH"));
    TfmPrzeglady* frame = openModule();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(rows(frame), 0);

    // Add: machine, a performer with one hour, the total summed.
    dialogs.next([&](QDialog* d) {
        auto* e = qobject_cast<TfrPrzeglad*>(d);
        ASSERT_NE(e, nullptr);
        e->sbSzukajMaszyny->click();
        e->sbWyk[0]->click();
        e->seGO[0]->setText(QStringLiteral("1"));
        e->ckCzPO[0]->click();
        e->edKosztCzesci->setText(QStringLiteral("10"));
        e->sbKosztSuma->click();
        e->memoUwagi->setPlainText(QStringLiteral("Wymiana oleju"));
        e->resize(680, 820);
        shoot(e, QStringLiteral("inspection-editor"));
        e->sbOK->click();
    });
    // The click opens the editor and the handler queued above works in it, so the handler has to
    // be queued first. The inspection is already in the table when click() returns.
    frame->sbDodaj->click();
    ASSERT_EQ(count(), 1) << alertTexts().join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(rows(frame), 1);
    // Kept so that the clone step can show that the current row has moved to a different
    // inspection.
    const QString first = frame->dbgPrzeglady->FieldText(QStringLiteral("id_prz"));
    // One hour gives a labour cost of 40, and with parts for 10 the total is 50, so the sum button
    // must be clicked after both were entered. Joining with || also catches a column left null,
    // because SQL then makes the whole text null.
    EXPECT_EQ(one(QStringLiteral("select koszt_rob_prz || '|' || koszt_prz || '|' || "
                                 "wykonawca_prz || '|' || id_wyk1_prz from przeglady")),
              QStringLiteral("40.0|50.0|KOWALSKI JAN|") + QString::number(employee));

    // Edit: saved as done.
    dialogs.next([&](QDialog* d) {
        auto* e = qobject_cast<TfrPrzeglad*>(d);
        EXPECT_EQ(e->windowTitle(), QStringLiteral("Szczegóły Przeglądu / Remontu"));
        e->ckWyk->click();
        e->sbOK->click();
    });
    frame->sbEdytuj->click();
    // Ticking ckWyk is what fills the completion date; the inspection was added without touching
    // that box.
    EXPECT_EQ(count(QStringLiteral("data_wyk_prz is not null")), 1);

    // Clone: a new inspection with the source's values.
    dialogs.next([&](QDialog* d) {
        auto* e = qobject_cast<TfrPrzeglad*>(d);
        EXPECT_EQ(e->windowTitle(), QStringLiteral("Dodaj Przegląd / Remont"));
        EXPECT_EQ(e->memoUwagi->toPlainText(), QStringLiteral("Wymiana oleju"));
        e->sbOK->click();
    });
    frame->sbKlonuj->click();
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(rows(frame), 2);
    EXPECT_NE(frame->dbgPrzeglady->FieldText(QStringLiteral("id_prz")), first);
    frame->resize(1280, 760);
    shoot(frame, QStringLiteral("inspections-module"));

    // Delete both.
    core::GridSelectAll(frame->dbgPrzeglady);
    frame->sbUsun->click();
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(rows(frame), 0);
    // contains() on a string list compares whole entries, so the leading space belongs to the
    // expected text.
    EXPECT_TRUE(alertTexts().contains(
        QStringLiteral(" Czy na pewno chcesz usunąć wybrany(e) przegląd(y)?")));
}

// The same deletion is tried by two users. With "R" alone nothing goes and a notice appears; with
// "R9" the marked rows are deleted one by one, so a row the database refuses stays while its
// neighbours go.
TEST_F(ModuleTest, DeleteNeedsRightNineAndOneFailureLeavesTheOthersDeleted) {
    login(QStringLiteral("R"));
    // The date is passed as an SQL literal with its own quotes, which lets other calls pass a bare
    // NULL through the same kind of parameter.
    const int a = inspection(QStringLiteral("'2030-01-01'"));
    const int b = inspection(QStringLiteral("'2030-02-01'"));
    inspection(QStringLiteral("'2030-03-01'"));
    TfmPrzeglady* frame = openModule();
    ASSERT_EQ(rows(frame), 3);
    core::GridSelectAll(frame->dbgPrzeglady);
    frame->sbUsun->click();
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(alertTexts().last(), QStringLiteral("Brak uprawnień do usuwania rekordów."));

    // Destroying the form also destroys its frame, so the frame pointer dangles until openModule()
    // is called again for the second user.
    form.reset();
    alerts.clear();
    login(QStringLiteral("R9"), QStringLiteral("ewa"));
    // The trigger aborts the deletion of b only. Its date lies between the other two, so whether
    // the rows are taken by rising or falling date, one comes before the failure and one after it.
    db().execute(QStringLiteral("create trigger keep_b before delete on przeglady when old.id_prz "
                                "= %1 begin select raise(abort, 'zablokowany'); end")
                     .arg(b));
    frame = openModule();
    core::GridSelectAll(frame->dbgPrzeglady);
    frame->sbUsun->click();
    // group_concat joins the ids that are left, so equality with b proves both that one row
    // remains and which one it is.
    EXPECT_EQ(one(QStringLiteral("select group_concat(id_prz) from przeglady")),
              QString::number(b));
    EXPECT_TRUE(alertTexts().contains(QStringLiteral(" Nie można usunąć przeglądu")));
    EXPECT_EQ(rows(frame), 1);
    EXPECT_NE(a, b);
}

// Three inspections tell the conditions apart: one open and one done on the default machine, and
// one open on the tool. The expected row counts below follow from which of them each filter lets
// through.
TEST_F(ModuleTest, AFoldedPanelAppliesOnlyTheKindAndReversedDatesWarn) {
    login(QStringLiteral("R"));
    inspection(QStringLiteral("'2030-01-01'"));
    inspection(QStringLiteral("'2030-01-02'"), QStringLiteral("'2024-01-02'"));
    inspection(QStringLiteral("'2030-01-03'"), QStringLiteral("NULL"), tool);
    // Doubled quotes are SQL escaping, so the stored place is Hala 'A'. The quotes in the name
    // check that the location filter still builds a valid condition from such a text.
    db().execute(QStringLiteral("insert into lokalizacje (id_mas_lok, miejsce_lok, stala_lok) "
                                "values (%1, 'Hala ''A''', 'tak')")
                     .arg(tool));
    TfmPrzeglady* frame = openModule();
    ASSERT_EQ(rows(frame), 3);

    frame->ckNieWykonane->click();  // folded: no effect
    EXPECT_EQ(rows(frame), 3);
    // The kind takes effect at the click, without ApplyFilter(), even while the panel is folded.
    // It drops the tool's inspection, so 3 rows become 2.
    frame->grRodzaj->button(1)->click();  // "Maszyny"
    EXPECT_EQ(rows(frame), 2);

    frame->pnlFiltrowanie->ChangeState();  // unfold
    ASSERT_TRUE(frame->FilterUnfolded());
    EXPECT_EQ(frame->xcbLok->itemText(0), QStringLiteral("...Dowolna..."));
    // The box ticked while the panel was folded counts now. Of the 2 machine inspections one has a
    // completion date, which leaves 1.
    EXPECT_TRUE(frame->ApplyFilter());
    EXPECT_EQ(rows(frame), 1);

    // The kind is widened again and the second click on ckNieWykonane clears it, so that the
    // location alone decides the next result.
    frame->grRodzaj->button(0)->click();
    frame->ckNieWykonane->click();
    frame->xcbLok->setCurrentText(QStringLiteral("Hala 'A'"));
    // Entry 0 stands for any location, so index 1 confirms that a real place was chosen before the
    // filter is applied.
    ASSERT_EQ(frame->xcbLok->currentIndex(), 1);
    EXPECT_TRUE(frame->ApplyFilter());
    EXPECT_EQ(rows(frame), 1);
    EXPECT_EQ(frame->dbgPrzeglady->FieldText(QStringLiteral("kod_mas")), QStringLiteral("K-1"));

    frame->xdtPocz->setPickerDate(QDate(2024, 5, 2));
    frame->xdtKon->setPickerDate(QDate(2024, 5, 1));
    alerts.clear();
    // The start, 2 May, is after the end, 1 May. ApplyFilter() then returns false and leaves the
    // list as it was, still showing the one row found by location. The alerts were cleared first
    // so that the comparison allows exactly one message.
    EXPECT_FALSE(frame->ApplyFilter());
    EXPECT_EQ(alertTexts(),
              QStringList{QStringLiteral("Data końcowa nie może być wcześniejsza niż data "
                                         "początkowa!")});
    EXPECT_EQ(rows(frame), 1);

    // Showing everything also drops the location and the refused dates, otherwise the 3 rows could
    // not come back.
    frame->sbPokazWszystko->click();
    EXPECT_EQ(rows(frame), 3);
}

// The account belongs to an employee whom pra2mas links to one machine only. The inspection of the
// tool must stay hidden both on opening and after "show all", which lifts the user's filters but
// not this restriction.
TEST_F(ModuleTest, ShowAllKeepsARestrictedUsersMachines) {
    addUser(QStringLiteral("ola"), QStringLiteral("Ola-1"), QStringLiteral("R"), QString(), false,
            static_cast<int>(employee), true);
    db().execute(QStringLiteral("insert into pra2mas (id_pra_p2m, id_mas_p2m) values (%1, %2)")
                     .arg(employee)
                     .arg(machine));
    ASSERT_TRUE(loginAs(QStringLiteral("ola"), QStringLiteral("Ola-1")));
    inspection(QStringLiteral("'2030-01-01'"));
    inspection(QStringLiteral("'2030-01-02'"), QStringLiteral("NULL"), tool);
    TfmPrzeglady* frame = openModule();
    EXPECT_EQ(rows(frame), 1);
    frame->sbPokazWszystko->click();
    EXPECT_EQ(rows(frame), 1);
    EXPECT_EQ(frame->dbgPrzeglady->FieldText(QStringLiteral("kod_mas")), QStringLiteral("T-1"));
}

TEST_F(ModuleTest, TheTypeIsPickedFromTheTypesList) {
    login(QStringLiteral("R"));
    const qint64 type =
        insert(QStringLiteral("insert into typprzegladu (nazwa_tprz, "
                              "ile_okresow_tpr, typ_okresu_tpr, powtorzen_tpr) "
                              "values ('UDT roczny', 1, 3, 2)"));
    core::TStringMap params;
    // The editor receives the address of params, so the map is declared first and is destroyed
    // after the editor.
    auto e = std::make_unique<TfrPrzeglad>(QStringLiteral("0"), &params, nullptr);
    ASSERT_EQ(e->Execute(), 1);
    dialogs.next([&](QDialog* d) {
        auto* pick = qobject_cast<TxfrListaWyboru*>(d);
        ASSERT_NE(pick, nullptr);
        EXPECT_TRUE(zelmtest::dialogTexts(d).contains(QStringLiteral("TYPY PRZEGLĄDÓW")));
        // OK takes the row the list stands on, so the cursor is moved to the new type first. A
        // failed ASSERT here leaves only the handler, not the whole test.
        ASSERT_TRUE(pick->List->dbMain->Locate(QStringLiteral("id_tprz"), QString::number(type)));
        pick->sbOK->click();
    });
    e->sbSzukajTypuPrzegladu->click();
    EXPECT_EQ(e->TypeId, QString::number(type));
    EXPECT_EQ(e->edTypPrzegladu->text(), QStringLiteral("UDT roczny"));
}

// Three deletions with different outcomes: the lowest id is left alone without an error, a type
// used by an inspection is refused with a message, and an unused one goes. Only the last changes
// the number of types, hence types - 1 at the end.
TEST_F(ModuleTest, TypesDeleteSparesTheLowestAndReportsOneInUse) {
    login(QStringLiteral("R"));
    const qint64 used =
        insert(QStringLiteral("insert into typprzegladu (nazwa_tprz) values ('B')"));
    const qint64 unused =
        insert(QStringLiteral("insert into typprzegladu (nazwa_tprz) values ('C')"));
    db().execute(QStringLiteral("insert into przeglady (id_mas_prz, id_tprz_prz) values (%1, %2)")
                     .arg(machine)
                     .arg(used));
    const int types = one(QStringLiteral("select count(*) from typprzegladu")).toInt();
    const QString lowest = one(QStringLiteral("select min(id_tprz) from typprzegladu"));
    auto* list = Interface::FrameSimple<inspections::TfmTprLst>(nullptr, nullptr);
    // Refreshing with an id makes that row current, and the wait and the check ensure it before
    // the button's method deletes the current row. Alerts are cleared for each call, so entry 0 is
    // the question and entry 1 the refusal, if there is one.
    const auto remove = [&](const QString& id) {
        list->RefreshList(id.toInt());
        zelmtest::WaitForLists();
        ASSERT_EQ(QString::number(list->CurrentId()), id);
        alerts.clear();
        list->sbUsunClick();
    };
    remove(lowest);
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Czy usunąć wybrany typ przeglądu?")});
    remove(QString::number(used));
    // value(1) gives an empty string when there is no second alert, so a missing refusal fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(alertTexts().value(1), QStringLiteral("Nie można usunąć rekordu, ponieważ jest "
                                                    "powiązany z rekordami w innej tabeli."));
    remove(QString::number(unused));
    EXPECT_EQ(one(QStringLiteral("select count(*) from typprzegladu")).toInt(), types - 1);
    // The list was created without a parent, so nothing else deletes it.
    delete list;
}

TEST_F(ModuleTest, TheSeriesDialogPlansCopiesWithTheTypesDefaults) {
    login(QStringLiteral("RSH"));
    const qint64 type = insert(QStringLiteral(
        "insert into typprzegladu (nazwa_tprz, ile_okresow_tpr, typ_okresu_tpr, powtorzen_tpr) "
        "values ('Miesięczny', 1, 2, 3)"));
    const int id = inspection(QStringLiteral("'2031-01-31'"));
    // No condition is needed, as the table holds just the one inspection.
    db().execute(QStringLiteral("update przeglady set id_tprz_prz = %1").arg(type));

    // "Nie" to the save question: no series.
    {
        auto e = openEditor(QString::number(id));
        // Answer 2 declines saving. The button then stops before the series dialog, so no handler
        // is queued here. The block destroys this editor before the next one opens the same
        // inspection.
        answers = {2};
        e->sbCyklicznie->click();
        EXPECT_EQ(count(), 1);
    }

    auto e = openEditor(QString::number(id));
    dialogs.next([&](QDialog* d) {
        auto* series = qobject_cast<TfrPrzegladCyklEdc*>(d);
        ASSERT_NE(series, nullptr);
        // The three values come from the type's row: period 1, unit 2, repetitions 3.
        EXPECT_EQ(series->edOkres->text(), QStringLiteral("1"));
        EXPECT_EQ(series->cbJednostka->currentIndex(), 2);
        EXPECT_EQ(series->edLiczbaPrz->text(), QStringLiteral("3"));
        shoot(series, QStringLiteral("series-dialog"));
        series->edLiczbaPrz->setText(QStringLiteral("0"));
        series->sbOK->click();
        EXPECT_EQ(alertTexts().last(),
                  QStringLiteral(" Proszę wpisać liczbę przeglądów do wygenerowania! "));
        EXPECT_EQ(count(), 1);
        // A count or a period with a decimal is refused with its box named, never read as 0.
        const std::pair<TXEdit*, const char*> decimals[] = {
            {series->edLiczbaPrz, "Liczba przeglądów"}, {series->edOkres, "Przegląd co"}};
        // Each box gets its old text back before the next one is tried. The count box goes back to
        // the "0" typed above, so in the second round a zero count and the period "2,5" are both
        // wrong. The expected message names the period, which means the decimal check comes before
        // the check for zero.
        for (const auto& [box, label] : decimals) {
            const QString before = box->text();
            box->setText(QStringLiteral("2,5"));
            series->sbOK->click();
            EXPECT_EQ(alertTexts().last(),
                      core::NoNumberText(QString::fromUtf8(label), QStringLiteral("2,5"), true));
            EXPECT_TRUE(series->isVisible());
            EXPECT_EQ(count(), 1);
            box->setText(before);
        }
        // Needed because the loop restored "0", not the type's 3.
        series->edLiczbaPrz->setText(QStringLiteral("3"));
        series->sbOK->click();
    });
    e->sbCyklicznie->click();
    // The copies point to their source through id_prz_prz. With 3 copies and the source itself, 4
    // inspections have no completion date.
    EXPECT_EQ(count(QStringLiteral("id_prz_prz = ") + QString::number(id)), 3);
    EXPECT_EQ(count(QStringLiteral("data_wyk_prz is null")), 4);
}

// The type gives a period of 2 but neither a unit nor a number of repetitions. The known value is
// kept, and only the nulls are replaced, by unit index 1 and a count of 1.
TEST_F(ModuleTest, ATypeWithoutNumbersPresetsAWeekAndOneInspection) {
    login(QStringLiteral("R"));
    const qint64 type = insert(QStringLiteral(
        "insert into typprzegladu (nazwa_tprz, ile_okresow_tpr, typ_okresu_tpr, powtorzen_tpr) "
        "values ('Dziwny', 2, NULL, NULL)"));
    const int id = inspection(QStringLiteral("'2031-01-31'"));
    db().execute(QStringLiteral("update przeglady set id_tprz_prz = %1").arg(type));
    // Created before the handler is queued, because the handler reads its boxes through this
    // variable.
    TfrPrzegladCyklEdc series(nullptr);
    dialogs.next([&](QDialog* d) {
        EXPECT_EQ(series.cbJednostka->currentIndex(), 1);
        EXPECT_EQ(series.edLiczbaPrz->text(), QStringLiteral("1"));
        EXPECT_EQ(series.edOkres->text(), QStringLiteral("2"));
        d->done(QDialog::Rejected);
    });
    // Cancelling gives 2, the dialog's own result code and not the value of QDialog::Rejected,
    // which is 0. Nothing is added to the table.
    EXPECT_EQ(series.Execute(QString::number(id)), 2);
    EXPECT_EQ(count(), 1);
}

}  // namespace
}  // namespace inspectionsgui
