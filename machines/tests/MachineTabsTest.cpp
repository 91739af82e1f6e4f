// The machine's tabs as a user drives them: locations and insurance policies added,
// edited and deleted through the buttons beside the tab lists, with the editors scripted.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPlainTextEdit>

#include "core/ModuleServices.h"
#include "framework/TxDataSet.h"
#include "framework/controls/XComboBox.h"
#include "framework/controls/XDateTimePicker.h"
#include "framework/controls/XEdit.h"
#include "machines/MachineForms.h"
#include "machines/MaszynyFrameUnit.h"
#include "machines/tests/MachinesGuiFixture.h"
#include "machines/ufrLokalizacja.h"
#include "machines/ufrUbzEdc.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"

namespace {

class MachineTabsTest : public machinestest::GuiTest {
protected:
    // The next location editor: place, permanent or the dates (null "to": unticked), then
    // "&Zatwierdź"; the editor is kept open when the save is refused, then cancelled.
    void nextLocation(const QString& place, bool permanent, QDate from = {}, QDate to = {}) {
        dialogs.next([=](QDialog* d) {
            auto* editor = qobject_cast<TfrLokalizacja*>(d);
            ASSERT_NE(editor, nullptr);
            if (!place.isNull())
                editor->edMiejsce->setText(place);
            if (editor->ckLokalizacja->isChecked() != permanent)
                editor->ckLokalizacja->click();
            if (!permanent) {
                editor->dtOd->setPickerDate(from);
                editor->dtDo->setPickerDate(to.isValid() ? to : QDate::currentDate());
                editor->dtDo->setChecked(to.isValid());
            }
            editor->sbOKClick();
            if (editor->isVisible())
                editor->sbAnulujClick();
        });
    }
    QString locations(const QString& machineId) {
        return one(
            "select group_concat(miejsce_lok || ':' || stala_lok || ':' || "
            "ifnull(data_od_lok, '-') || ':' || ifnull(data_do_lok, '-'), ' | ') "
            "from (select * from LOKALIZACJE where id_mas_lok = " +
            machineId + " order by id_lok)");
    }
    TMaszynyFrame* openOn(const QString& code, const QString& sheet) {
        TMaszynyFrame* f = openModule();
        EXPECT_TRUE(f->dbgMaszyny->Locate(QStringLiteral("kod_mas"), code));
        f->pcMaszyny->setCurrentWidget(f->Sheet(sheet));
        return f;
    }
};

TEST_F(MachineTabsTest, LocationsAreAddedEditedAndDeletedWithOnePermanentPerMachine) {
    const QString id = machine(QStringLiteral("TOK-1"));
    TMaszynyFrame* f = openOn(QStringLiteral("TOK-1"), QStringLiteral("tsLokalizacja"));
    auto* grid = f->findChild<platform::grid::TXDBGrid*>(QStringLiteral("dbgLokalizacja"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->ColumnFieldName(1), QStringLiteral("miejsce_lok"));

    nextLocation(QStringLiteral(" Hala A "), true);
    f->sbDodajLokalizacje->click();
    EXPECT_EQ(locations(id), QStringLiteral("Hala A:Tak:-:-"));
    EXPECT_EQ(grid->RecordCount(), 1);
    EXPECT_GE(f->xcbLok->findText(QStringLiteral("Hala A")), 0) << "filter refilled";

    // A second permanent one is refused; a temporary one with reversed dates too.
    nextLocation(QStringLiteral("Hala B"), true);
    f->sbDodajLokalizacje->click();
    nextLocation(QStringLiteral("Hala B"), false, QDate(2026, 5, 2), QDate(2026, 5, 1));
    f->sbDodajLokalizacje->click();
    nextLocation(QString(), true);  // no place at all
    f->sbDodajLokalizacje->click();
    EXPECT_EQ(alertTexts(),
              QStringList({"Dana maszyna posiada już stałą lokalizację!\nMaszyna nie może "
                           "posiadać dwóch stałych lokalizacji!",
                           "Data 'Od' nie może być późniejsza niż data 'Do'!",
                           "Pole 'Miejsce' nie może być puste!"}));
    // Equal dates, and an open end stored as NULL.
    nextLocation(QStringLiteral("Hala B"), false, QDate(2026, 5, 1), QDate(2026, 5, 1));
    f->sbDodajLokalizacje->click();
    nextLocation(QStringLiteral("Plac"), false, QDate(2026, 6, 1));
    f->sbDodajLokalizacje->click();
    EXPECT_EQ(locations(id), QStringLiteral("Hala A:Tak:-:- | Hala B:Nie:2026-05-01:2026-05-01 | "
                                            "Plac:Nie:2026-06-01:-"));

    // Re-saving the permanent row itself is allowed; the place id stays.
    db().execute(QStringLiteral("insert into MIEJSCA (nazwa_mie) values ('Hala A')"));
    const QString place = QString::number(db().lastInsertId());
    db().execute("update LOKALIZACJE set id_mie_lok = " + place + " where miejsce_lok = 'Hala A'");
    ASSERT_TRUE(f->Tabs.first().query->Locate(QStringLiteral("miejsce_lok"), "Hala A"));
    alerts.clear();
    nextLocation(QStringLiteral("Hala A1"), true);
    f->sbEdytujLokalizacje->click();
    EXPECT_EQ(alertTexts(), QStringList({"Czy chcesz zapisać zmiany?"}));
    EXPECT_EQ(one("select id_mie_lok from LOKALIZACJE where miejsce_lok = 'Hala A1'"), place);
    // "Nie" closes without saving; turning a temporary row permanent is refused.
    answers = {core::AlertNo};
    ASSERT_TRUE(f->Tabs.first().query->Locate(QStringLiteral("miejsce_lok"), "Plac"));
    nextLocation(QStringLiteral("Plac 2"), false, QDate(2026, 6, 1));
    f->sbEdytujLokalizacje->click();
    ASSERT_TRUE(f->Tabs.first().query->Locate(QStringLiteral("miejsce_lok"), "Plac"));
    nextLocation(QString(), true);
    f->sbEdytujLokalizacje->click();
    EXPECT_EQ(locations(id), QStringLiteral("Hala A1:Tak:-:- | Hala B:Nie:2026-05-01:2026-05-01 | "
                                            "Plac:Nie:2026-06-01:-"));

    // Deleting the bookmarked rows asks once; "Nie" keeps them.
    grid->SelectRecordRange(1, grid->RecordCount());
    alerts.clear();
    answers = {core::AlertNo};
    f->sbUsunLokalizacje->click();
    EXPECT_EQ(alertTexts(), QStringList({"Czy na pewno chcesz usunąć wybrane lokalizacje?"}));
    EXPECT_EQ(count("LOKALIZACJE"), 3);
    f->sbUsunLokalizacje->click();
    EXPECT_EQ(count("LOKALIZACJE"), 0);
    EXPECT_EQ(grid->RecordCount(), 0);
    EXPECT_EQ(f->xcbLok->count(), 1);
}

TEST_F(MachineTabsTest, LocationButtonsCheckTheRightFirstAndTheServicesAnswerMissingRows) {
    EXPECT_EQ(AddMachineLocation(999), -1);
    EXPECT_EQ(EditMachineLocation(999), -1);
    const QString id = machine(QStringLiteral("TOK-2"));
    dialogs.next([](QDialog* d) { qobject_cast<TfrLokalizacja*>(d)->sbAnulujClick(); });
    EXPECT_EQ(AddMachineLocation(id.toInt()), 0);
    TfrLokalizacja editor;
    EXPECT_EQ(editor.Execute(QStringLiteral("0"), 500, QStringLiteral("0"), QString()), 2);

    // Without the machines right the refusal comes even with an empty list.
    db().execute(QStringLiteral("delete from MASZYNY"));
    addUser(QStringLiteral("kowal"), QStringLiteral("Haslo-1234"), QStringLiteral("N"));
    form.reset();
    ASSERT_TRUE(loginAs(QStringLiteral("kowal"), QStringLiteral("Haslo-1234")));
    TMaszynyFrame* f = openModule();
    alerts.clear();
    f->sbDodajLokalizacje->click();
    f->sbDodUbz->click();
    EXPECT_EQ(alerts.size(), 1u) << "insurance checks the list before the right";
}

TEST_F(MachineTabsTest, InsurancePoliciesAreAddedEditedAndDeletedFromTheTab) {
    machine(QStringLiteral("TOK-3"));
    db().execute(
        QStringLiteral("insert into KONTRAHENCI (kod_knt, nazwa_knt) values ('PZ', 'Pol-Ubez')"));
    const QString insurer = QString::number(db().lastInsertId());
    QString filter;
    core::ModuleServices().contractors.ContractorList = [&](core::TStringMap* map, QWidget*) {
        filter = (*map)[QStringLiteral("FILTR")];
        map->clear();
        (*map)[QStringLiteral("ID_KNT")] = insurer;
        (*map)[QStringLiteral("NAZWA_KNT")] = QStringLiteral("Pol-Ubez");
        return 1;
    };
    TMaszynyFrame* f = openOn(QStringLiteral("TOK-3"), QStringLiteral("tsUbz"));
    auto* grid = f->findChild<platform::grid::TXDBGrid*>(QStringLiteral("dbUbz"));

    // The machine is shown at once; the amount 0 and a missing insurer are refused.
    QString shownMachine;
    dialogs.next([&](QDialog* d) {
        auto* e = qobject_cast<TfrUbzEdc*>(d);
        ASSERT_NE(e, nullptr);
        shownMachine = e->edMas->text();
        e->edPol->setText(QStringLiteral("POL/1"));
        e->OkClicked();
        e->edNetto->setText(QStringLiteral("1500"));
        e->OkClicked();
        e->sbWyd->click();
        e->dtpDataDo->setDate(QDate(2020, 1, 1));  // before the start: accepted
        e->OkClicked();
    });
    f->sbDodUbz->click();
    EXPECT_EQ(shownMachine, QStringLiteral("TOK-3"));
    EXPECT_EQ(filter, QStringLiteral("B"));
    EXPECT_EQ(alertTexts(), QStringList({"Proszę określić kwotę ubezpieczenia!",
                                         "Proszę wybrać ubezpieczyciela!"}));
    EXPECT_EQ(one("select NUMER_POLISY_UBZ || '|' || KWOTA_UBZ || '|' || ID_KNT_UBZ || '|' || "
                  "substr(DATA_DO_UBZ, 1, 10) from UBEZPIECZENIA"),
              "POL/1|1500.0|" + insurer + "|2020-01-01");
    EXPECT_EQ(grid->RecordCount(), 1);
    EXPECT_EQ(grid->FieldText(1, QStringLiteral("nazwa_knt")), QStringLiteral("Pol-Ubez"));

    // Edited; a cancelled edit changes nothing.
    dialogs.next([](QDialog* d) {
        auto* e = qobject_cast<TfrUbzEdc*>(d);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->edKnt->text(), QStringLiteral("Pol-Ubez"));
        e->meUwagi->setPlainText(QStringLiteral("dopłata"));
        e->OkClicked();
    });
    f->sbEdUbz->click();
    dialogs.next([](QDialog* d) {
        auto* e = qobject_cast<TfrUbzEdc*>(d);
        e->edPol->setText(QStringLiteral("INNA"));
        e->sbAnuluj->click();
    });
    f->sbEdUbz->click();
    EXPECT_EQ(one("select NUMER_POLISY_UBZ || '|' || UWAGI_UBZ from UBEZPIECZENIA"),
              "POL/1|dopłata");

    // Deleted after the question; "Nie" keeps it.
    answers = {core::AlertNo};
    f->btUsUbz->click();
    EXPECT_EQ(count("UBEZPIECZENIA"), 1);
    f->btUsUbz->click();
    EXPECT_EQ(count("UBEZPIECZENIA"), 0);
    EXPECT_EQ(grid->RecordCount(), 0);

    const QByteArray shots = qgetenv("ZELM_SCREENSHOTS");
    if (!shots.isEmpty()) {
        machine(QStringLiteral("TOK-4"));
        db().execute(
            QStringLiteral("insert into LOKALIZACJE (id_mas_lok, miejsce_lok, stala_lok, "
                           "id_mie_lok) select id_mas, 'Hala A', 'Tak', 1 from MASZYNY"));
        f->RefreshMachineList(0);
        f->pcMaszyny->setCurrentWidget(f->Sheet(QStringLiteral("tsLokalizacja")));
        QApplication::processEvents();
        f->grab().save(QDir(QString::fromLocal8Bit(shots)).filePath("machine_tabs.png"));
    }
}

}  // namespace
