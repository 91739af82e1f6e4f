// The warehouses list with its employees, the warehouse editor and the order statuses.
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "framework/uInterface.h"
#include "framework/uxfrListaWyboru.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/GradientPanel.h"
#include "warehouse/tests/WarehouseGuiFixture.h"
#include "warehouse/ufmMgzLst.h"
#include "warehouse/ufmZstLst.h"
#include "warehouse/ufrMgzEdc.h"
#include "warehouse/ufrZstEdc.h"

namespace warehouseguitest {
namespace {

using warehouse::TfmMgzLst;
using warehouse::TfmZstLst;
using warehouse::TfrMgzEdc;
using warehouse::TfrZstEdc;

// Holds what the tests share beyond the base fixture: a parent widget for the frames and two short
// helpers.
class WarehousesListTest : public WarehouseGuiTest {
protected:
    // The null first argument means the list opens without parameters, unlike the status list
    // below, which is told its field through a map.
    TfmMgzLst* openList() { return Interface::FrameSimple<TfmMgzLst>(nullptr, &owner); }
    // Both %1 places take the code, so employee("K1") stores the surname "Nowak K1". The returned
    // key is what the link table rows below refer to.
    QString employee(const QString& code) {
        return id(QStringLiteral("insert into pracownicy (kod_pra, imie_pra, nazwisko_pra) "
                                 "values ('%1', 'Jan', 'Nowak %1')")
                      .arg(code));
    }
    QWidget owner;
};

// Covers deletion both through the static DeleteWarehouse and through the list's button: the first
// warehouse, one in use, one spare, and a user without the right.
TEST_F(WarehousesListTest, DeleteSparesTheFirstWarehouseAndOneInUse) {
    const QString used = warehouse(QStringLiteral("Używany"));
    const QString spare = warehouse(QStringLiteral("Zbędny"));
    // One issue document pointing at the warehouse is enough to make it "in use" for the later
    // delete.
    id(QStringLiteral("insert into WZ (data_wz, typ_wz, id_mgz_wz) values ('2024-06-01', 'WZ', ") +
       used + QStringLiteral(")"));
    // The first warehouse: nothing, without a word.
    EXPECT_EQ(TfmMgzLst::DeleteWarehouse(QStringLiteral("1")), 0);
    // An id that is not a plain number must be refused just as quietly, and must not widen the
    // delete to other rows.
    EXPECT_EQ(TfmMgzLst::DeleteWarehouse(QStringLiteral("1 or 1=1")), 0);
    EXPECT_TRUE(alerts.empty());
    // Three rows are the main warehouse plus the two added above, so neither call removed
    // anything.
    EXPECT_EQ(count(QStringLiteral("magazyny"), QStringLiteral("1 = 1")), 3);

    TfmMgzLst* list = openList();
    EXPECT_EQ(column(list, QStringLiteral("NAZWA_MGZ")),
              (QStringList{QStringLiteral("MAGAZYN GŁÓWNY"), QStringLiteral("Używany"),
                           QStringLiteral("Zbędny")}));
    locate(list, QStringLiteral("id_mgz"), used);
    // No answer is queued here, and the refusal follows the question, so the question counts as
    // accepted by default.
    list->sbUsun->click();
    EXPECT_EQ(alertTexts(), (QStringList{QStringLiteral("Czy usunąć wybrany magazyn?"),
                                         QStringLiteral("Nie można usunąć magazynu powiązanego z "
                                                        "innymi rekordami w bazie.")}));
    EXPECT_EQ(count(QStringLiteral("magazyny"), QStringLiteral("id_mgz = ") + used), 1);
    locate(list, QStringLiteral("id_mgz"), spare);
    // The queued No serves one question. The first click therefore keeps the row, and the second,
    // with the queue empty again, deletes it.
    answers = {core::AlertNo};
    list->sbUsun->click();
    EXPECT_EQ(count(QStringLiteral("magazyny"), QStringLiteral("id_mgz = ") + spare), 1);
    list->sbUsun->click();
    EXPECT_EQ(count(QStringLiteral("magazyny"), QStringLiteral("id_mgz = ") + spare), 0);
    // The list reloads apart from the click, so the record count is read after waiting for it.
    zelmtest::WaitForLists();
    EXPECT_EQ(list->qMain->RecordCount(), 2);

    // Without right "G" each command warns and does nothing; browsing still works.
    form->RightsText = QStringLiteral("1");
    // Earlier questions and refusals are dropped so that the count of three covers just the three
    // clicks that follow.
    alerts.clear();
    locate(list, QStringLiteral("id_mgz"), used);
    list->sbDodaj->click();
    list->sbEdytuj->click();
    list->sbUsun->click();
    ASSERT_EQ(alerts.size(), 3u);
    for (const auto& alert : alerts)
        EXPECT_EQ(alert.kind, core::AlertWarning);
    EXPECT_EQ(count(QStringLiteral("magazyny"), QStringLiteral("1 = 1")), 2);
}

// Not empty means stock on hand or an open reservation. Three warehouses separate the cases: one
// with stock, one with neither, one with a reservation alone.
TEST_F(WarehousesListTest, EditorAsksBeforeDeactivatingAWarehouseThatIsNotEmpty) {
    const QString stocked = warehouse(QStringLiteral("Z zapasem"));
    const QString empty = warehouse(QStringLiteral("Pusty"));
    const QString reserved = warehouse(QStringLiteral("Z rezerwacją"));
    const QString p = part(QStringLiteral("P1"));
    receive(stocked, p, 3);
    // Issued in full, but still reserved.
    const QString lot = receive(reserved, p, 1);
    // The issue is written by plain SQL, past the program's own issue routine, so the test has to
    // set the lot's issued count itself further down.
    const QString rw = id(QStringLiteral("insert into WZ (data_wz, typ_wz, id_mgz_wz) values "
                                         "('2024-06-01', 'RW', ") +
                          reserved + QStringLiteral(")"));
    exec(QStringLiteral("insert into POZYCJE_WZ (ID_WZ_PWZ, ID_PPZ_PWZ, ID_CZE_PWZ, SZTUK_PWZ) "
                        "values (%1, %2, %3, 1)")
             .arg(rw, lot, p));
    // One piece received and one issued leaves nothing in the lot, so the reservation is the sole
    // reason left for a question.
    exec(QStringLiteral("update POZYCJE_PZ set wydano_ppz = 1 where id_ppz = ") + lot);
    exec(QStringLiteral("insert into REZERWACJE (TYP_REZ, ID_NAPPRZ_REZ, ID_CZE_REZ, ID_MGZ_REZ, "
                        "SZTUK_REZ, WYDANE_REZ) values ('N', 1, %1, %2, 2, 'NIE')")
             .arg(p, reserved));

    const QString question =
        QStringLiteral(" Uwaga! Magazyn nie jest pusty! Czy mimo to ma być deaktywowany ?");
    // Queues one answer, unticks the active box and presses OK. After a No the editor stays open,
    // so the handler cancels it to let the call return. The result is 0 for a cancelled edit and
    // the warehouse id for a saved one.
    auto deactivate = [&](const QString& warehouseId, int answer) {
        alerts.clear();
        answers = {answer};
        editor<TfrMgzEdc>([](TfrMgzEdc& e) {
            EXPECT_TRUE(e.ckAktywny->isChecked());
            e.ckAktywny->setChecked(false);
            e.sbOK->click();
            if (e.isVisible())
                e.sbAnuluj->click();
        });
        return Interface::EdcSimple<TfrMgzEdc>(warehouseId, nullptr, form.get());
    };
    // A refusal must leave the stored flag untouched, not just return 0, hence the look into the
    // table after it.
    EXPECT_EQ(deactivate(stocked, core::AlertNo), 0);
    EXPECT_EQ(alertTexts(), QStringList{question});
    EXPECT_EQ(one(QStringLiteral("select aktywny_mgz from magazyny where id_mgz = ") + stocked),
              QStringLiteral("True"));
    EXPECT_EQ(deactivate(reserved, core::AlertNo), 0);
    EXPECT_EQ(alertTexts(), QStringList{question});
    // The queued No would block the save if a question came up. Getting the id back, with no
    // alerts, proves that none did.
    EXPECT_EQ(deactivate(empty, core::AlertNo), empty.toInt());
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(one(QStringLiteral("select aktywny_mgz from magazyny where id_mgz = ") + empty),
              QStringLiteral("False"));
    // The same warehouse as in the first case, now answered Yes: the question comes again, but the
    // save goes through.
    EXPECT_EQ(deactivate(stocked, core::AlertYes), stocked.toInt());
    EXPECT_EQ(alertTexts(), QStringList{question});

    // A new warehouse needs a name and starts active.
    alerts.clear();
    // The first OK meets a name of two spaces and must leave the editor open, since the second OK
    // is pressed in the same session.
    editor<TfrMgzEdc>([](TfrMgzEdc& e) {
        EXPECT_EQ(e.paTitle->caption().trimmed(), QStringLiteral("NOWY MAGAZYN"));
        e.edNazwa->setText(QStringLiteral("  "));
        e.sbOK->click();
        e.edNazwa->setText(QStringLiteral("Drugi"));
        e.meOpis->setPlainText(QStringLiteral("Hala 2"));
        e.sbOK->click();
    });
    // The id "0" opens the editor for a new record, and a positive result is the key it was given.
    EXPECT_GT(Interface::EdcSimple<TfrMgzEdc>(QStringLiteral("0"), nullptr, form.get()), 0);
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Brak nazwy magazynu!")});
    // The active flag is compared with -1 in SQL, although reading the column through one() gives
    // "True" or "False".
    EXPECT_EQ(count(QStringLiteral("magazyny"),
                    QStringLiteral("nazwa_mgz = 'Drugi' and aktywny_mgz = -1 and opis_mgz = "
                                   "'Hala 2'")),
              1);
}

// Checks that the detail tab filters by the selected warehouse and that one employee cannot be
// linked twice to the same one.
TEST_F(WarehousesListTest, EmployeesTabFollowsTheWarehouseAndTakesEachEmployeeOnce) {
    const QString second = warehouse(QStringLiteral("Drugi"));
    const QString kowal = employee(QStringLiteral("K1"));
    const QString nowak = employee(QStringLiteral("N1"));
    exec(QStringLiteral("insert into PRC_2_MGZ (FK_PRC, FK_MGZ) values (%1, 1)").arg(nowak));
    QStringList asked;
    // Stands in for the employee picker: it notes the condition and title it was asked with, then
    // answers as if K1 had been chosen.
    core::ModuleServices().employees.EmployeeList = [&](core::TStringMap* map, QWidget*) {
        asked << core::PeekMapValue(map, QStringLiteral("_@WARUNEK#1")) + QLatin1Char('|') +
                     core::PeekMapValue(map, QStringLiteral("_@TITLE#"));
        // The request keys are removed first, so the caller gets back nothing but the chosen id.
        map->clear();
        (*map)[QStringLiteral("ID_PRA")] = kowal;
        return 1;
    };
    TfmMgzLst* list = openList();
    ASSERT_EQ(list->pcDetails->tabText(0), QStringLiteral("Pracownicy"));
    auto* employees = qobject_cast<TxfmLst*>(list->Details[0].data());
    ASSERT_NE(employees, nullptr);
    // The user sees "Dodaj" and "Usuń", and nothing else of the tool bar.
    QStringList shown;
    // Visibility is asked relative to the list, so the result does not depend on the list itself
    // being on screen. Unnamed children are skipped because they could not be told apart in the
    // comparison.
    for (const QWidget* w : employees->paSearch->findChildren<QWidget*>())
        if (w->isVisibleTo(list) && !w->objectName().isEmpty())
            shown << w->objectName();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("sbDodaj"), QStringLiteral("sbUsun")}));
    locate(list, QStringLiteral("id_mgz"), QStringLiteral("1"));
    EXPECT_EQ(column(employees, QStringLiteral("kod_pra")), QStringList{QStringLiteral("N1")});
    // Moving to a warehouse without employees must empty the tab, which held N1 a moment ago.
    locate(list, QStringLiteral("id_mgz"), second);
    EXPECT_TRUE(column(employees, QStringLiteral("kod_pra")).isEmpty());
    // The picker gives K1 both times: the first click links him, the second finds the link and
    // only warns, so one row remains.
    employees->sbDodaj->click();
    employees->sbDodaj->click();
    EXPECT_EQ(asked.value(0), QStringLiteral("id_pra > 1| WYBIERZ PRACOWNIKA "));
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Wybrany pracownik jest już na liście")});
    EXPECT_EQ(count(QStringLiteral("prc_2_mgz"), QStringLiteral("fk_mgz = ") + second), 1);
    EXPECT_EQ(column(employees, QStringLiteral("kod_pra")), QStringList{QStringLiteral("K1")});
    EXPECT_FALSE(employees->sbEdytuj->isVisible());
}

// Runs the picker through the module service, as other modules would call it, rather than by
// opening the list directly.
TEST_F(WarehousesListTest, WarehouseListServiceAnswersTheChosenWarehouse) {
    const QString second = warehouse(QStringLiteral("Drugi"));
    // The false makes it inactive, so the AKTYWNY_MGZ condition passed below has to keep it out of
    // the list.
    warehouse(QStringLiteral("Nieczynny"), false);
    // The handler is set before the service call, because the dialog opens inside that call and is
    // answered there.
    dialogs.next([&](QDialog* d) {
        auto* pick = qobject_cast<TxfrListaWyboru*>(d);
        ASSERT_NE(pick, nullptr);
        EXPECT_EQ(column(pick->List, QStringLiteral("NAZWA_MGZ")),
                  (QStringList{QStringLiteral("Drugi"), QStringLiteral("MAGAZYN GŁÓWNY")}));
        auto* list = qobject_cast<TxfmLst*>(pick->List);
        EXPECT_FALSE(list->paDetIn->isVisible());
        ASSERT_TRUE(pick->List->qMain->Locate(QStringLiteral("id_mgz"), second));
        pick->sbOK->click();
    });
    // The map works both ways: it carries the title, condition and detail switch in, and the
    // chosen ID_MGZ is read from it afterwards.
    core::TStringMap params{{QStringLiteral("_@TITLE#"),
                             QStringLiteral("Wybierz magazyn, na którym będą rezerwowane części")},
                            {QStringLiteral("_@WARUNEK#1"), QStringLiteral(" AKTYWNY_MGZ = true ")},
                            {QStringLiteral("_@HIDE_DETAILS"), QStringLiteral("1")}};
    EXPECT_EQ(core::ModuleServices().warehouse.WarehouseList(&params, form.get()), 1);
    EXPECT_EQ(core::PeekMapValue(&params, QStringLiteral("ID_MGZ")), second);
}

// Statuses share one table, and NUMER_ZST tells which field each belongs to. The test adds, edits
// and deletes one through the list for field 2.
TEST_F(WarehousesListTest, StatusesBelongToTheFieldTheyWereAddedFrom) {
    core::TStringMap second{{QStringLiteral("NUMER_ZST"), QStringLiteral("2")}};
    TfmZstLst* list = Interface::FrameSimple<TfmZstLst>(&second, &owner);
    // The alert is checked between the two OK presses, which shows that the blank code was refused
    // while the editor stayed open.
    editor<TfrZstEdc>([this](TfrZstEdc& e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Status zamówienia"));
        e.edKod->setText(QStringLiteral("   "));
        e.sbOK->click();
        EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Pole kod nie może być puste!")});
        e.edKod->setText(QStringLiteral("Zatwierdzone"));
        e.sbOK->click();
    });
    list->sbDodaj->click();
    EXPECT_EQ(one(QStringLiteral("select numer_zst from zamowienia_statusy where kod_zst = "
                                 "'Zatwierdzone'")),
              QStringLiteral("2"));
    EXPECT_EQ(column(list, QStringLiteral("KOD_ZST")), QStringList{QStringLiteral("Zatwierdzone")});

    // Editing keeps the field; the first field's list does not show it.
    editor<TfrZstEdc>([](TfrZstEdc& e) {
        e.edKod->setText(QStringLiteral("Zatw."));
        e.sbOK->click();
    });
    list->sbEdytuj->click();
    // Joining both columns checks field and code at once: "2" and "Zatw." give "2Zatw.".
    EXPECT_EQ(one(QStringLiteral("select numer_zst || kod_zst from zamowienia_statusy")),
              QStringLiteral("2Zatw."));
    core::TStringMap first{{QStringLiteral("NUMER_ZST"), QStringLiteral("1")}};
    EXPECT_TRUE(column(Interface::FrameSimple<TfmZstLst>(&first, &owner), QStringLiteral("KOD_ZST"))
                    .isEmpty());

    // Deleting asks first.
    alerts.clear();
    list->sbUsun->click();
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Czy na pewno chcesz usunąć wybrany "
                                                       "rekord?")});
    EXPECT_EQ(count(QStringLiteral("zamowienia_statusy"), QStringLiteral("1 = 1")), 0);
}

}  // namespace
}  // namespace warehouseguitest
