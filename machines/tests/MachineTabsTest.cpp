// The machine's tabs as a user drives them: locations and insurance policies added,
// edited and deleted through the buttons beside the tab lists, with the editors scripted.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "core/DatabaseBusy.h"
#include "core/ModuleServices.h"
#include "core/uConst.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "machines/MachineForms.h"
#include "machines/MaszynyFrameUnit.h"
#include "machines/Pra2MasFormUnit.h"
#include "machines/tests/MachinesGuiFixture.h"
#include "machines/ufrDodajDokMas.h"
#include "machines/ufrLokalizacja.h"
#include "machines/ufrPomiar.h"
#include "machines/ufrUbzEdc.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/db/BusyFailures.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/ListReads.h"

namespace {

// Clicks the buttons of the machine frame's tabs and checks the alerts raised, the rows left in
// the database and often the grid's records. A dialog's script is queued with dialogs.next before
// the click that opens it, and replies to message boxes are queued in answers; once that queue is
// empty, the questions asked here are accepted. Pickers and editors of other modules are replaced
// by lambdas in core::ModuleServices, which return prepared values or note their arguments.
// Commands act on the tab query's current row or the grid's selection, so tests position these
// first, often after WaitForLists.
class MachineTabsTest : public machinestest::GuiTest {
protected:
    // The next location editor: place, permanent or the dates (null "to": unticked), then
    // "&Zatwierdź"; the editor is kept open when the save is refused, then cancelled.
    void nextLocation(const QString& place, bool permanent, QDate from = {}, QDate to = {}) {
        // The script runs later, when a click opens the editor, so the arguments are captured by
        // value; references would point at parameters that no longer exist.
        dialogs.next([=](QDialog* d) {
            auto* editor = qobject_cast<TfrLokalizacja*>(d);
            ASSERT_NE(editor, nullptr);
            // A null place leaves the field as the editor opened it: empty for a new location, the
            // stored place for an edited one.
            if (!place.isNull())
                editor->edMiejsce->setText(place);
            // The box is clicked and only when its state differs, so its click handling runs as
            // for a user and a box that already fits is not toggled away.
            if (editor->ckLokalizacja->isChecked() != permanent)
                editor->ckLokalizacja->click();
            if (!permanent) {
                editor->dtOd->setPickerDate(from);
                editor->dtDo->setPickerDate(to.isValid() ? to : platform::clock::Today());
                // The tick is set after the date and alone decides whether the location has an
                // end. Without an end date the picker still holds the program clock's today, which
                // must not be stored.
                editor->dtDo->setChecked(to.isValid());
            }
            editor->sbOKClick();
            if (editor->isVisible())
                editor->sbAnulujClick();
        });
    }
    // Gives a machine's locations as one string in id order, each as place:permanent:from:to, for
    // example Hala B:Nie:2026-05-01:2026-05-01. The ifnull calls matter: joining a NULL date with
    // || makes the whole row NULL, and group_concat would then skip it silently.
    QString locations(const QString& machineId) {
        return one(
            "select group_concat(miejsce_lok || ':' || stala_lok || ':' || "
            "ifnull(data_od_lok, '-') || ':' || ifnull(data_do_lok, '-'), ' | ') "
            "from (select * from LOKALIZACJE where id_mas_lok = " +
            machineId + " order by id_lok)");
    }
    // Selects the machine before switching to the sheet, since the tab's buttons work for the
    // machine that is current in the main list. Failures are reported with EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    TMaszynyFrame* openOn(const QString& code, const QString& sheet) {
        TMaszynyFrame* f = openModule();
        EXPECT_TRUE(f->dbgMaszyny->Locate(QStringLiteral("kod_mas"), code));
        f->pcMaszyny->setCurrentWidget(f->Sheet(sheet));
        return f;
    }
};

// Builds up three locations for one machine and compares the complete list through locations()
// after groups of steps, so a refused save that still wrote something would change the string.
TEST_F(MachineTabsTest, LocationsAreAddedEditedAndDeletedWithOnePermanentPerMachine) {
    const QString id = machine(QStringLiteral("TOK-1"));
    TMaszynyFrame* f = openOn(QStringLiteral("TOK-1"), QStringLiteral("tsLokalizacja"));
    auto* grid = f->findChild<platform::grid::TXDBGrid*>(QStringLiteral("dbgLokalizacja"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->ColumnFieldName(1), QStringLiteral("miejsce_lok"));

    // The blanks around the place are there on purpose: the stored value is expected without them.
    nextLocation(QStringLiteral(" Hala A "), true);
    f->sbDodajLokalizacje->click();
    EXPECT_EQ(locations(id), QStringLiteral("Hala A:Tak:-:-"));
    EXPECT_EQ(grid->RecordCount(), 1);
    EXPECT_GE(f->xcbLok->findText(QStringLiteral("Hala A")), 0) << "filter refilled";

    // A second permanent one is refused; a temporary one with reversed dates too.
    nextLocation(QStringLiteral("Hala B"), true);
    f->sbDodajLokalizacje->click();
    // The start is one day after the end, the smallest reversal. The equal dates further down are
    // the nearest accepted case.
    nextLocation(QStringLiteral("Hala B"), false, QDate(2026, 5, 2), QDate(2026, 5, 1));
    f->sbDodajLokalizacje->click();
    nextLocation(QString(), true);  // no place at all
    f->sbDodajLokalizacje->click();
    // One alert for each refused save, in the order of the clicks. The editor is cancelled after
    // each refusal, so nothing has been added yet.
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
    // The place id is written straight into the table because the script types only text. The edit
    // below renames the place to Hala A1, and the id must still be there afterwards.
    const QString place = QString::number(db().lastInsertId());
    db().execute("update LOKALIZACJE set id_mie_lok = " + place + " where miejsce_lok = 'Hala A'");
    ASSERT_TRUE(f->Tabs.first().query->Locate(QStringLiteral("miejsce_lok"), "Hala A"));
    alerts.clear();
    nextLocation(QStringLiteral("Hala A1"), true);
    f->sbEdytujLokalizacje->click();
    // The save question is the only alert, which shows that the rule of one permanent location
    // does not count the row being edited against itself.
    EXPECT_EQ(alertTexts(), QStringList({"Czy chcesz zapisać zmiany?"}));
    EXPECT_EQ(one("select id_mie_lok from LOKALIZACJE where miejsce_lok = 'Hala A1'"), place);
    // "Nie" closes without saving; turning a temporary row permanent is refused.
    answers = {core::AlertNo};
    ASSERT_TRUE(f->Tabs.first().query->Locate(QStringLiteral("miejsce_lok"), "Plac"));
    nextLocation(QStringLiteral("Plac 2"), false, QDate(2026, 6, 1));
    f->sbEdytujLokalizacje->click();
    ASSERT_TRUE(f->Tabs.first().query->Locate(QStringLiteral("miejsce_lok"), "Plac"));
    // The null place keeps "Plac" and only the permanent tick changes. Hala A1 is already
    // permanent, so this save is refused and the list below stays as it was.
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
    // The single "Nie" was used up by the previous click. With no answer queued the question is
    // accepted and the three rows go.
    f->sbUsunLokalizacje->click();
    EXPECT_EQ(count("LOKALIZACJE"), 0);
    EXPECT_EQ(grid->RecordCount(), 0);
    // One entry stays in the place filter even when no location is left.
    EXPECT_EQ(f->xcbLok->count(), 1);
}

TEST_F(MachineTabsTest, LocationButtonsCheckTheRightFirstAndTheServicesAnswerMissingRows) {
    // The services report through their result: -1 for an id without a row, 0 for an editor that
    // was cancelled. No script is queued for the calls with 999, so they must return without
    // opening a dialog.
    EXPECT_EQ(AddMachineLocation(999), -1);
    EXPECT_EQ(EditMachineLocation(999), -1);
    const QString id = machine(QStringLiteral("TOK-2"));
    dialogs.next([](QDialog* d) { qobject_cast<TfrLokalizacja*>(d)->sbAnulujClick(); });
    EXPECT_EQ(AddMachineLocation(id.toInt()), 0);
    TfrLokalizacja editor;
    // Called directly with "0" for its ids, the editor returns 2, again with no script queued for
    // it.
    EXPECT_EQ(editor.Execute(QStringLiteral("0"), 500, QStringLiteral("0"), QString()), 2);

    // Without the machines right the refusal comes even with an empty list.
    db().execute(QStringLiteral("delete from MASZYNY"));
    addUser(QStringLiteral("kowal"), QStringLiteral("Haslo-1234"), QStringLiteral("N"));
    // The form is dropped before the login, so the frame used below is opened under the new user's
    // rights.
    form.reset();
    ASSERT_TRUE(loginAs(QStringLiteral("kowal"), QStringLiteral("Haslo-1234")));
    TMaszynyFrame* f = openModule();
    alerts.clear();
    f->sbDodajLokalizacje->click();
    f->sbDodUbz->click();
    // Two clicks give one alert. The location button refuses for the missing right although there
    // is no machine, while the insurance button finds the list empty and stays silent.
    EXPECT_EQ(alerts.size(), 1u) << "insurance checks the list before the right";
}

TEST_F(MachineTabsTest, InsurancePoliciesAreAddedEditedAndDeletedFromTheTab) {
    machine(QStringLiteral("TOK-3"));
    db().execute(
        QStringLiteral("insert into KONTRAHENCI (kod_knt, nazwa_knt) values ('PZ', 'Pol-Ubez')"));
    const QString insurer = QString::number(db().lastInsertId());
    QString filter;
    // Stands in for the contractor list: it notes the filter passed in, then empties the map and
    // returns just the chosen contractor's id and name, with 1 for a choice made. It refers to
    // locals of this test, so it may run only while the test does.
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
        // OK is pressed three times in one dialog. The first try still has the amount 0, the
        // second has 1500 but no insurer, and the third follows the choice of an insurer and is
        // saved.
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
    // The amount reads back as 1500.0 because SQLite writes a real number with a decimal part when
    // it is joined to text. The end date is cut to its first 10 characters to compare the day
    // without a time.
    EXPECT_EQ(one("select NUMER_POLISY_UBZ || '|' || KWOTA_UBZ || '|' || ID_KNT_UBZ || '|' || "
                  "substr(DATA_DO_UBZ, 1, 10) from UBEZPIECZENIA"),
              "POL/1|1500.0|" + insurer + "|2020-01-01");
    EXPECT_EQ(grid->RecordCount(), 1);
    // The policy row stores the insurer's id, while the list has to show the name that belongs to
    // it.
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
        // The number is changed before cancelling, so a dialog that wrote on closing would leave
        // INNA in the table instead of POL/1.
        e->edPol->setText(QStringLiteral("INNA"));
        e->sbAnuluj->click();
    });
    f->sbEdUbz->click();
    EXPECT_EQ(one("select NUMER_POLISY_UBZ || '|' || UWAGI_UBZ from UBEZPIECZENIA"),
              "POL/1|dopłata");

    // Deleted after the question; "Nie" keeps it.
    answers = {core::AlertNo};
    // The queued "Nie" answers this click; the second click finds no queued answer and goes
    // through.
    f->btUsUbz->click();
    EXPECT_EQ(count("UBEZPIECZENIA"), 1);
    f->btUsUbz->click();
    EXPECT_EQ(count("UBEZPIECZENIA"), 0);
    EXPECT_EQ(grid->RecordCount(), 0);

    // The picture is taken only when the environment variable names a folder. The block comes last
    // because it adds a machine and locations that would upset the counts above.
    const QByteArray shots = qgetenv("ZELM_SCREENSHOTS");
    if (!shots.isEmpty()) {
        machine(QStringLiteral("TOK-4"));
        db().execute(
            QStringLiteral("insert into LOKALIZACJE (id_mas_lok, miejsce_lok, stala_lok, "
                           "id_mie_lok) select id_mas, 'Hala A', 'Tak', 1 from MASZYNY"));
        f->RefreshMachineList(0);
        f->pcMaszyny->setCurrentWidget(f->Sheet(QStringLiteral("tsLokalizacja")));
        // Lets pending layout and paint events run, so that the grab shows the sheet that was just
        // selected.
        QApplication::processEvents();
        f->grab().save(QDir(QString::fromLocal8Bit(shots)).filePath("machine_tabs.png"));
    }
}

TEST_F(MachineTabsTest, EmployeesAreAssignedWithOneResponsiblePerMachine) {
    const QString id = machine(QStringLiteral("AS-1"));
    const QString other = machine(QStringLiteral("AS-2"));
    QStringList ids;
    // The same word becomes both code and surname, since arg replaces each %1 in the text. The ids
    // are collected in this order and used by index below.
    for (const char* name : {"Nowak", "Kowal", "Lis"}) {
        db().execute(QStringLiteral("insert into PRACOWNICY (kod_pra, nazwisko_pra, imie_pra) "
                                    "values ('%1', '%1', 'Jan')")
                         .arg(QLatin1String(name)));
        ids << QString::number(db().lastInsertId());
    }
    // Another machine's responsible employee keeps the flag.
    db().execute("insert into PRA2MAS (id_pra_p2m, id_mas_p2m, odp_p2m) values (" + ids[2] + ", " +
                 other + ", -1)");
    QString picked;
    // The picker returns the employee's id first and "OK" last. It reads picked through a
    // reference, so each assignment decides whom the next search returns.
    core::ModuleServices().employees.EmployeePicker = [&](QWidget*) {
        return QStringList({picked, QStringLiteral("X"), QStringLiteral("Jan"), QString(),
                            QString(), QString(), QStringLiteral("OK")});
    };
    TMaszynyFrame* f = openOn(QStringLiteral("AS-1"), QStringLiteral("tsPracownicy"));
    // Assigns one employee through the dialog. picked has to be set before the click, because the
    // picker is called while the dialog's script is running.
    const auto assign = [&](const QString& employee, bool responsible) {
        picked = employee;
        dialogs.next([=](QDialog* d) {
            auto* a = qobject_cast<TPra2MasForm*>(d);
            ASSERT_NE(a, nullptr);
            // This first OK has no employee and is refused with an alert, so two assignments leave
            // exactly two alerts.
            a->sbOKClick();  // no employee yet
            a->sbSzukajPracownikaClick();
            a->memoOpis->setPlainText(QStringLiteral("  obsługa  "));
            a->ckOdp->setChecked(responsible);
            a->sbOKClick();
        });
        f->sbDodajPracownika->click();
    };
    assign(ids[0], true);
    assign(ids[1], true);
    EXPECT_EQ(alertTexts(), QStringList({"Pole 'Nazwisko i Imię Pracownika' nie może być puste",
                                         "Pole 'Nazwisko i Imię Pracownika' nie może być puste"}));
    // Naming the second employee responsible took the flag from the first: 0 for the first and -1,
    // the stored form of a set flag, for the second. The description is stored without its
    // surrounding blanks.
    EXPECT_EQ(one("select group_concat(id_pra_p2m || ':' || odp_p2m || ':' || czynnosci_p2m, "
                  "' ') from (select * from PRA2MAS where id_mas_p2m = " +
                  id + " order by id_p2m)"),
              ids[0] + ":0:obsługa " + ids[1] + ":-1:obsługa");
    // Clearing the previous responsible employee must stay within one machine, so the flag on AS-2
    // is still set.
    EXPECT_EQ(one("select odp_p2m || '' from PRA2MAS where id_mas_p2m = " + other), "-1");
    zelmtest::WaitForLists();
    EXPECT_EQ(f->Tabs[4].grid->RecordCount(), 2);

    // Only the tick changed: asked, then saved.
    alerts.clear();
    ASSERT_TRUE(f->Tabs[4].query->Locate(QStringLiteral("id_pra"), ids[0]));
    dialogs.next([](QDialog* d) {
        auto* a = qobject_cast<TPra2MasForm*>(d);
        EXPECT_EQ(a->editPracownik->text(), QStringLiteral("Nowak Jan"));
        // Nothing else is changed, so the tick alone has to count as a change for the save
        // question to appear. Setting it moves the flag back, which turns "0 -1" into "-1 0".
        a->ckOdp->setChecked(true);
        a->sbOKClick();
    });
    f->sbEdytujPracownika->click();
    EXPECT_EQ(alertTexts(), QStringList({"Czy chcesz zapisać zmiany?"}));
    EXPECT_EQ(one("select group_concat(odp_p2m, ' ') from (select * from PRA2MAS where "
                  "id_mas_p2m = " +
                  id + " order by id_p2m)"),
              "-1 0");

    // Two selected rows: asked twice, "Nie" to the first keeps it; employees stay.
    f->Tabs[4].grid->SelectRecordRange(1, 2);
    alerts.clear();
    // The question comes once for each row. "Nie" keeps the first, and the second finds no queued
    // answer and is deleted, which leaves one of the two links.
    answers = {core::AlertNo};
    f->sbUsunPracownika->click();
    EXPECT_EQ(alertTexts(), QStringList({"Czy na pewno chcesz usunąć wpisy?",
                                         "Czy na pewno chcesz usunąć wpisy?"}));
    EXPECT_EQ(count("PRA2MAS where id_mas_p2m = " + id), 1);
    EXPECT_EQ(count("PRACOWNICY where kod_pra in ('Nowak', 'Kowal', 'Lis')"), 3);
    TPra2MasForm none;
    // An Execute call for which no matching rows exist returns -1099 and opens no dialog.
    EXPECT_EQ(none.Execute("0", "0", QString(), "0", QString(), QString(), 500), -1099);
}

TEST_F(MachineTabsTest, AccidentsAreDeletedWithTheirPeopleAndInspectionsGoToTheirModule) {
    const QString id = machine(QStringLiteral("WY-1"));
    for (const char* cause : {"A", "B", "C"}) {
        db().execute("insert into WYPADKI (id_mas_wyp, przyczyna_wyp) values (" + id + ", '" +
                     QLatin1String(cause) + "')");
        // The id is read while the statement text is being built, before this insert runs, so it
        // is still the accident's id. Each accident thus gets one person row of its own.
        db().execute(QStringLiteral("insert into WYP2PRA (id_wyp_w2p) values (%1)")
                         .arg(db().lastInsertId()));
    }
    QStringList calls;
    // Notes accident, level and machine for each call. The result 1 has the tab treat the editor
    // as finished, and the calls are compared together at the end of the test.
    core::ModuleServices().employees.MachineAccidentEditor = [&](const QString& accident, int level,
                                                                 const QString& machineId,
                                                                 const QString&, QWidget*) {
        calls << accident + "/" + QString::number(level) + "/" + machineId;
        return 1;
    };
    core::ModuleServices().inspections.EditInspection = [&](const QString& inspection,
                                                            core::TStringMap* params, QWidget*) {
        calls << "prz " + inspection + "/" + (*params)[QStringLiteral("ID_MAS")];
        return 0;
    };
    TMaszynyFrame* f = openOn(QStringLiteral("WY-1"), QStringLiteral("tsWypadki"));
    f->sbDodajWypadek->click();
    zelmtest::WaitForLists();
    ASSERT_TRUE(f->Tabs[3].query->Locate(QStringLiteral("przyczyna_wyp"), "B"));
    // The id of accident B is kept for two checks: the edit must pass it on, and its person row
    // must be the one that survives the deletion.
    const QString second = f->Tabs[3].query->FieldText(QStringLiteral("id_wyp"));
    f->sbEdytujWypadek->click();
    // Three selected, "Nie" to the second: the first and the third go with their people.
    f->Tabs[3].grid->SelectRecordRange(1, 3);
    // The answers are used row by row in selection order, so A and C are deleted and B stays.
    answers = {core::AlertYes, core::AlertNo, core::AlertYes};
    f->sbUsunWypadek->click();
    EXPECT_EQ(alerts.size(), 3u);
    EXPECT_EQ(one("select group_concat(przyczyna_wyp) from WYPADKI"), "B");
    EXPECT_EQ(one("select group_concat(id_wyp_w2p) from WYP2PRA"), second);
    // A refused accident delete keeps its people.
    db().execute(
        QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON WYPADKI BEGIN SELECT "
                       "RAISE(ABORT, 'refused'); END"));
    // From here on the trigger aborts each delete from WYPADKI. If the people were removed without
    // regard to that failure, the remaining row in WYP2PRA would disappear.
    alerts.clear();
    zelmtest::WaitForLists();
    f->Tabs[3].grid->SelectRecord(1);
    f->sbUsunWypadek->click();
    // The first alert is the usual question, accepted by default, and the second is the refusal.
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alertTexts().last(), QStringLiteral("Nie mogę usunąć wpisu!"));
    EXPECT_EQ(count("WYP2PRA"), 1);

    f->pcMaszyny->setCurrentWidget(f->Sheet(QStringLiteral("tsPrzeglady")));
    f->sbDodajPrzeglad->click();
    f->sbEdytujPrzeglad->click();  // empty list: nothing
    // A new accident or inspection is passed as id 0 together with the machine. The edit click on
    // the empty inspection list adds no entry, so there are three calls and not four.
    EXPECT_EQ(calls, QStringList({"0/500/" + id, second + "/500/" + id, "prz 0/" + id}));
}

TEST_F(MachineTabsTest, EquipmentIsMountedOnOneMachineAtATime) {
    const QString m1 = machine(QStringLiteral("M1"));
    const QString m2 = machine(QStringLiteral("M2"));
    // The second argument 1 makes this one equipment, while M1 and M2 are created with the default
    // and count as machines.
    const QString eq = machine(QStringLiteral("OSP"), 1);
    QString pick;
    QStringList filters;
    // Notes which filter the tab asked for and returns whatever pick holds at that moment, so pick
    // has to be set before the click.
    core::ModuleServices().machines.MachineList = [&](core::TStringMap* map, QWidget*) {
        filters << (*map)[QStringLiteral("FILTR")];
        (*map)[QStringLiteral("ID_MAS")] = pick;
        return 1;
    };
    TMaszynyFrame* f = openOn(QStringLiteral("M1"), QStringLiteral("tsOsp"));
    const TMaszynyFrame::DetailTab& osp = f->Tab(QStringLiteral("tsOsp"));
    pick = eq;
    f->sbDodOsp->click();
    f->sbDodOsp->click();  // the same pair again
    // The second click picked the same pair and was refused, so the list still has one record.
    EXPECT_EQ(alertTexts(), QStringList({" Powiązanie osprzętu z maszyną już istnieje !"}));
    EXPECT_EQ(osp.grid->RecordCount(), 1);
    f->sbOspDoMas->click();  // mounted on M1
    // From the equipment's side: linked to M2 and mounted there without a question.
    ASSERT_TRUE(f->dbgMaszyny->Locate(QStringLiteral("kod_mas"), QStringLiteral("OSP")));
    f->pcMaszyny->setCurrentWidget(f->Sheet(QStringLiteral("tsMas")));
    const TMaszynyFrame::DetailTab& carriers = f->Tab(QStringLiteral("tsMas"));
    pick = m2;
    f->sbDodMas->click();
    // M2 was linked a moment ago; its row has to be current, because the mount button works on the
    // current row.
    ASSERT_TRUE(carriers.query->Locate(QStringLiteral("id_mas_m2m"), m2));
    alerts.clear();
    f->sbMasDoOsp->click();
    EXPECT_TRUE(alerts.empty());
    // The query joins the machines of all mounted rows, so a single id also proves that the
    // earlier mount on M1 was taken away.
    EXPECT_EQ(one("select group_concat(id_mas_m2m) from MAS2MAS where wyp_m2m"), m2);
    // The frame still stands on OSP, so this would link equipment to equipment. It is refused
    // before the picker opens, which is why the filter list at the end has three entries for four
    // link clicks.
    f->sbDodOsp->click();  // equipment on equipment
    EXPECT_EQ(alertTexts(), QStringList({" Nie można przypisywać osprzętu do osprzętu !"}));
    // From M1's side the mount elsewhere is named; "Nie" keeps it, "Tak" moves it.
    ASSERT_TRUE(f->dbgMaszyny->Locate(QStringLiteral("kod_mas"), QStringLiteral("M1")));
    f->pcMaszyny->setCurrentWidget(f->Sheet(QStringLiteral("tsOsp")));
    alerts.clear();
    // The "Nie" goes to the question that names M2 as the present carrier, and the mount stays
    // there.
    answers = {core::AlertNo};
    zelmtest::WaitForLists();
    f->sbOspDoMas->click();
    EXPECT_EQ(alertTexts(), QStringList({" Wybrany osprzęt znajduje się obecienie przy maszynie "
                                         "Maszyna M2(M2) Czy kontynuować ?"}));
    EXPECT_EQ(one("select group_concat(id_mas_m2m) from MAS2MAS where wyp_m2m"), m2);
    zelmtest::WaitForLists();
    // The same question is now accepted by default, and the mount moves from M2 to M1 in one step.
    f->sbOspDoMas->click();
    EXPECT_EQ(one("select group_concat(id_mas_m2m) from MAS2MAS where wyp_m2m"), m1);
    zelmtest::WaitForLists();
    // The button works as a switch: M1 is the current carrier now, so a further click takes the
    // equipment off and no mounted row is left.
    f->sbOspDoMas->click();  // a mounted row is unmounted
    EXPECT_EQ(count("MAS2MAS where wyp_m2m"), 0);
    EXPECT_EQ(filters, QStringList({"O", "O", "M"}));
    // Unlinked after the question.
    f->sbUsunOsp->click();
    EXPECT_EQ(count("MAS2MAS where id_mas_m2m = " + m1), 0);
}

TEST_F(MachineTabsTest, RepairsOpenTheirCardAndDeletingNeedsTheDeleteRight) {
    const QString id = machine(QStringLiteral("NP-1"));
    db().execute(QStringLiteral("insert into KONTRAHENCI (kod_knt, nazwa_knt) values ('S', 'S')"));
    // The lowest contractor id is looked up because the tab is expected to pass it as the firm of
    // a new repair.
    const QString lowest = one(QStringLiteral("select min(id_knt) from KONTRAHENCI"));
    db().execute("insert into NAPRAWY (id_mas_nap, fk_knt) values (" + id + ", " + lowest + ")");
    const QString repair = QString::number(db().lastInsertId());
    QStringList calls;
    // Notes the repair, the machine and the firm out of the card's many arguments and returns 2
    // without showing anything.
    core::ModuleServices().repairs.ShowRepairCard =
        [&](const QString& repairId, const QString& machineId, const QString&, const QString&,
            const QString&, const QString&, const QString&, const QString& firm, const QString&,
            core::TStringMap*) {
            calls << repairId + "/" + machineId + "/" + firm;
            return 2;
        };
    addUser(QStringLiteral("serwis"), QStringLiteral("Haslo-1234"), QStringLiteral("N"));
    form.reset();
    ASSERT_TRUE(loginAs(QStringLiteral("serwis"), QStringLiteral("Haslo-1234")));
    TMaszynyFrame* f = openOn(QStringLiteral("NP-1"), QStringLiteral("tsNaprawy"));
    f->sbDodajNaprawe->click();
    f->sbEdytujNaprawe->click();
    // Adding passes repair id 0 with the lowest contractor as firm. Editing passes the stored
    // repair with its own firm, which is the same contractor here.
    EXPECT_EQ(calls, QStringList({"0/" + id + "/" + lowest, repair + "/" + id + "/" + lowest}));
    f->Tab(QStringLiteral("tsNaprawy")).grid->SelectRecord(1);
    f->sbUsunNaprawe->click();
    // The missing right is the only alert, so the refusal comes before any question about
    // deleting.
    EXPECT_EQ(alertTexts(), QStringList({"Brak uprawnień do usuwania rekordów."}));
    EXPECT_EQ(count("NAPRAWY"), 1);
}

// What a tab reads for the editor it opens is the editor's opening: under another program's
// lock neither the repair card (its firm) nor a document's editor opens, and the cause is told
// once, after the box of the helper that read.
TEST_F(MachineTabsTest, ATabsEditorWhoseReadIsRefusedDoesNotOpen) {
    const QString id = machine(QStringLiteral("NP-2"));
    db().execute("insert into NAPRAWY (id_mas_nap, fk_knt) values (" + id + ", 1)");
    db().execute("insert into DOKUMENTY (id_mas_dok, tytul_dok, sciezka_dok) values (" + id +
                 ", 'Instrukcja', 'instrukcja.pdf')");
    int cards = 0;
    core::ModuleServices().repairs.ShowRepairCard =
        [&](const QString&, const QString&, const QString&, const QString&, const QString&,
            const QString&, const QString&, const QString&, const QString&, core::TStringMap*) {
            ++cards;
            return 2;
        };
    addUser(QStringLiteral("serwis"), QStringLiteral("Haslo-1234"), QStringLiteral("NM"));
    form.reset();
    ASSERT_TRUE(loginAs(QStringLiteral("serwis"), QStringLiteral("Haslo-1234")));
    TMaszynyFrame* f = openOn(QStringLiteral("NP-2"), QStringLiteral("tsNaprawy"));
    // The second connection is declared before the fault that uses it, so it is still there
    // whenever the fault is set or cured.
    platform::db::Connection other;
    const zelmtest::DatabaseFault locked =
        zelmtest::LockedFault(db(), other, home.file(QStringLiteral("db/maszyny.mdb")));
    const std::pair<const char*, platform::ui::TFlatButton*> edits[] = {
        {"tsNaprawy", f->sbEdytujNaprawe}, {"tsDokumenty", f->sbEdDok}};
    for (const auto& [sheet, edit] : edits) {
        SCOPED_TRACE(sheet);
        f->pcMaszyny->setCurrentWidget(f->Sheet(QLatin1String(sheet)));
        // The tab's rows are read before the lock.
        zelmtest::WaitForLists();
        platform::db::forgetBusyWait();
        locked.fault();
        // Remembers how many boxes have been shown so far, so that only those of this click are
        // looked at afterwards.
        const qsizetype before = shown().size();
        edit->click();  // no dialog comes (the fixture fails an unexpected one)
        // The lock is lifted before the checks, because a failing ASSERT leaves the test at once
        // and would otherwise leave the database locked.
        locked.cure();
        // The cause, after the failed statement's own box where the read has one.
        const QStringList told = shown().mid(before);
        ASSERT_TRUE(told.size() == 1 || told.size() == 2)
            << told.join(QLatin1Char('/')).toStdString();
        if (told.size() == 2)
            EXPECT_TRUE(told[0].startsWith(QStringLiteral("Błąd zapytania")))
                << told[0].toStdString();
        EXPECT_EQ(told.last(), core::DatabaseBusyMessage);
    }
    // The card would open only if the click went on after the failed read, so the counter has to
    // stay at 0.
    EXPECT_EQ(cards, 0);
}

// A check a tab's command reads before it writes, under another program's lock and over a
// damaged page of the table it reads: the command stops at that one failure (its boxes and no
// more), no answer follows ("exists", the question of a mount elsewhere, a saved location) and
// nothing is written.
TEST_F(MachineTabsTest, ACheckNotReadIsNoAnswerAndWritesNothing) {
    const QString m1 = machine(QStringLiteral("CK-1"));
    const QString m2 = machine(QStringLiteral("CK-2"));
    const QString eq = machine(QStringLiteral("CK-OSP"), 1);
    const QString eq2 = machine(QStringLiteral("CK-OSP2"), 1);
    // The first equipment is linked to CK-1 unmounted and is mounted on CK-2, so mounting it on
    // CK-1 has to look for a mount elsewhere. The second one is linked to nothing, and the picker
    // returns it for the link case.
    db().execute("insert into MAS2MAS (id_mas_m2m, id_osp_m2m, wyp_m2m) values (" + m1 + ", " + eq +
                 ", 0), (" + m2 + ", " + eq + ", 1)");
    db().execute(QStringLiteral("insert into LOKALIZACJE (id_mas_lok, miejsce_lok, stala_lok) "
                                "values (%1, 'Hala A', 'Tak')")
                     .arg(m1));
    db().execute(QStringLiteral("insert into CZESCI (nazwa_cze, kod_cze) values ('Filtr', 'F1')"));
    const QString part = QString::number(db().lastInsertId());
    db().execute(QStringLiteral("insert into SZKOLENIA (nazwa_szk) values ('BHP')"));
    const QString training = QString::number(db().lastInsertId());
    core::ModuleServices().machines.MachineList = [&](core::TStringMap* map, QWidget*) {
        (*map)[QStringLiteral("ID_MAS")] = eq2;
        return 1;
    };
    core::ModuleServices().warehouse.PartPicker = [&](QWidget*) {
        return QStringList{part, QStringLiteral("OK")};
    };
    core::ModuleServices().employees.ChooseTraining = [&](QWidget*) { return training; };
    // Puts what the commands could write into one string: the equipment links with their mount
    // flags, the numbers of part and training links, and the places. One comparison then covers
    // each of the cases.
    const auto state = [this] {
        return one("select group_concat(id_mas_m2m || ':' || id_osp_m2m || ':' || wyp_m2m) from "
                   "MAS2MAS") +
               " / " + one("select count(*) from MAS2CZE") + " / " +
               one("select count(*) from MAS2SZK") + " / " +
               one("select group_concat(miejsce_lok) from LOKALIZACJE");
    };
    TMaszynyFrame* f = openOn(QStringLiteral("CK-1"), QStringLiteral("tsOsp"));
    const QString before = state();
    platform::db::Connection other;
    const QString path = home.file(QStringLiteral("db/maszyny.mdb"));
    struct Case {
        const char* what;
        const char* sheet;
        const char* table;
        bool locked;  // the lock reaches the check (not a read before it)
        // Each case sets the fault itself, because the right moment differs. Most do it just
        // before the click, but the location case first needs its editor open and filled in.
        std::function<void(const zelmtest::DatabaseFault&)> run;
    };
    const std::vector<Case> cases = {
        {"mount", "tsOsp", "MAS2MAS", true,
         [&](const zelmtest::DatabaseFault& c) {
             c.fault();
             f->sbOspDoMas->click();
         }},
        {"equipment link", "tsOsp", "MAS2MAS", true,
         [&](const zelmtest::DatabaseFault& c) {
             c.fault();
             f->sbDodOsp->click();
         }},
        {"part link", "tsCzesci", "MAS2CZE", false,
         [&](const zelmtest::DatabaseFault& c) {
             c.fault();
             f->sbDodajCze->click();
         }},
        {"training link", "tsSzkolenia", "MAS2SZK", true,
         [&](const zelmtest::DatabaseFault& c) {
             c.fault();
             f->sbDodajSzkolenie->click();
         }},
        {"second fixed location", "tsLokalizacja", "LOKALIZACJE", true,
         [&](const zelmtest::DatabaseFault& c) {
             dialogs.next([&](QDialog* d) {
                 auto* editor = qobject_cast<TfrLokalizacja*>(d);
                 ASSERT_NE(editor, nullptr);
                 editor->edMiejsce->setText(QStringLiteral("Hala B"));
                 if (!editor->ckLokalizacja->isChecked())
                     editor->ckLokalizacja->click();
                 // The fault is set only after the editor has opened, so it meets the check made
                 // on saving and not the reads that open the editor.
                 c.fault();
                 editor->sbOKClick();
                 // The editor must stay open when the check cannot be read; it is cancelled
                 // afterwards so that the click can finish.
                 EXPECT_TRUE(editor->isVisible()) << "the save goes on";
                 editor->sbAnulujClick();
             });
             f->sbDodajLokalizacje->click();
         }},
    };
    for (const Case& k : cases) {
        // Each case runs once for each fault prepared for its table, and the damage is aimed at
        // the table that the check reads.
        for (const zelmtest::DatabaseFault& c :
             zelmtest::LockedAndDamagedFaults(db(), other, path, k.table)) {
            // For the part link a read before the check would already meet the lock, so this case
            // runs with the damaged page only.
            if (!k.locked && std::string(c.what) == "locked")
                continue;
            const std::string what = std::string(k.what) + ", " + c.what;
            f->pcMaszyny->setCurrentWidget(f->Sheet(QLatin1String(k.sheet)));
            ASSERT_TRUE(f->dbgMaszyny->Locate(QStringLiteral("kod_mas"), QStringLiteral("CK-1")));
            platform::db::forgetBusyWait();
            const qsizetype shownBefore = shown().size();
            // The counter is a running total for the thread, so the difference tells how many
            // statements failed during this one command. One means that nothing further was tried
            // after the check.
            const int failuresBefore = platform::db::failuresOnThisThread();
            k.run(c);
            const int failures = platform::db::failuresOnThisThread() - failuresBefore;
            // The fault has to be removed before state() is called, as that reads the same tables.
            c.cure();
            const QStringList told = shown().mid(shownBefore);
            EXPECT_EQ(failures, 1) << what;
            // Exactly two boxes are expected, first the failed statement and then its cause with
            // the wording of this fault. A third would be an answer drawn from a check that was
            // never read.
            ASSERT_EQ(told.size(), 2) << what << ": " << told.join(" / ").toStdString();
            EXPECT_TRUE(told[0].startsWith(QStringLiteral("Błąd zapytania"))) << what;
            EXPECT_TRUE(told[1].contains(c.phrase)) << what << ": " << told[1].toStdString();
            EXPECT_EQ(state(), before) << what;
        }
    }
}

TEST_F(MachineTabsTest, TrainingsAreLinkedOnceAndDeletesNameTheCurrentTraining) {
    machine(QStringLiteral("SZ-1"));
    QStringList trainings;
    for (const char* name : {"BHP", "Wózki"}) {
        db().execute(QStringLiteral("insert into SZKOLENIA (nazwa_szk) values ('%1')")
                         .arg(QString::fromUtf8(name)));
        trainings << QString::number(db().lastInsertId());
    }
    QString chosen;
    QStringList edited;
    // Returns whatever chosen holds when the button is clicked, so the loop below only has to
    // change that variable.
    core::ModuleServices().employees.ChooseTraining = [&](QWidget*) { return chosen; };
    core::ModuleServices().employees.TrainingEditor = [&](const QString& id, int, QWidget*) {
        edited << id;
        return 2;
    };
    TMaszynyFrame* f = openOn(QStringLiteral("SZ-1"), QStringLiteral("tsSzkolenia"));
    const TMaszynyFrame::DetailTab& tab = f->Tab(QStringLiteral("tsSzkolenia"));
    // Four choices give two links: the first two are new, the third repeats the first and raises
    // the alert, and "-1" adds nothing and says nothing.
    for (const QString& training : {trainings[0], trainings[1], trainings[0], QString("-1")}) {
        chosen = training;
        f->sbDodajSzkolenie->click();
    }
    EXPECT_EQ(alertTexts(), QStringList({"Dane szkolenie jest już przypisane maszynie!\nNie można "
                                         "przypisać ponownie tego samego szkolenia!"}));
    EXPECT_EQ(count("MAS2SZK"), 2);
    zelmtest::WaitForLists();
    // The click added links and the list was read again, so the row is located after the wait. The
    // edit button takes the training from this current row.
    ASSERT_TRUE(tab.query->Locate(QStringLiteral("nazwa_szk"), QStringLiteral("Wózki")));
    f->sbEdytujSzkolenie->click();  // edited even when cancelled: the list is refreshed
    EXPECT_EQ(edited, QStringList({trainings[1]}));
    zelmtest::WaitForLists();
    ASSERT_TRUE(tab.query->Locate(QStringLiteral("nazwa_szk"), QStringLiteral("Wózki")));
    tab.grid->SelectRecordRange(1, 2);
    alerts.clear();
    // Both rows are selected, but each question names Wózki, the current row. "Nie" for the first
    // and "Tak" for the second leave one link; the trainings themselves are not deleted.
    answers = {core::AlertNo, core::AlertYes};
    f->sbUsunSzkolenie->click();
    EXPECT_EQ(alertTexts(), QStringList({"Czy na pewno chcesz usunąć wpis dla:\nWózki ?",
                                         "Czy na pewno chcesz usunąć wpis dla:\nWózki ?"}));
    EXPECT_EQ(count("MAS2SZK"), 1);
    EXPECT_EQ(count("SZKOLENIA"), 2);
}

TEST_F(MachineTabsTest, MeasurementWithReminderAddsItsNotificationInOneTransaction) {
    const QString id = machine(QStringLiteral("PR-1"));
    TMaszynyFrame* f = openOn(QStringLiteral("PR-1"), QStringLiteral("tsPomiary"));
    // The date comes from the program clock, as the marking date compared below is expected to be
    // the day before it.
    const QDate today = platform::clock::Today();
    // Next measurement shown but unticked: the row stores NULL, the notification its date.
    const auto script = [&](bool remind) {
        dialogs.next([=](QDialog* d) {
            auto* p = qobject_cast<TfrPomiar*>(d);
            ASSERT_NE(p, nullptr);
            p->dtData->setDate(QDate(2026, 3, 1));
            p->dtNast->setPickerDate(QDate(2027, 3, 1));
            if (remind)
                p->dtpPow->setDate(QDate(2027, 2, 1));
            p->edNumerProt->setText(QStringLiteral("P/7"));
            p->sbOKClick();
            if (p->isVisible())
                p->sbAnulujClick();
        });
    };
    // The trigger refuses the row that links the machine to the notification. The three tables are
    // then counted together: a sum of 0 shows that the measurement and the notification were
    // undone as well.
    db().execute(
        QStringLiteral("CREATE TRIGGER no_link BEFORE INSERT ON MAS2POW BEGIN SELECT "
                       "RAISE(ABORT, 'refused'); END"));
    script(true);
    f->sbDodajPomiar->click();
    EXPECT_EQ(count("POMIARY") + count("POWIADOMIENIA") + count("MAS2POW"), 0);
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back().text, QStringLiteral("Nie można dodać pomiaru!"));
    EXPECT_EQ(alerts.back().transactionLevel, 0) << "shown after the rollback";

    db().execute(QStringLiteral("DROP TRIGGER no_link"));
    alerts.clear();
    script(true);
    f->sbDodajPomiar->click();
    EXPECT_EQ(alertTexts(), QStringList({"Zostało ustawione powiadomienie o następnym pomiarze."}));
    // The next measurement was shown but not ticked, so its column is NULL and reads as '-', while
    // the same date still reaches the notification below.
    EXPECT_EQ(one("select ifnull(data_nast_pom, '-') || '|' || nr_protokolu_pom || '|' || "
                  "substr(data_pom, 1, 10) from POMIARY"),
              "-|P/7|2026-03-01");
    // The fields follow in this order: text, event date (the next measurement), start date (the
    // reminder), marking date (yesterday) and type. The type is checked by its name through the
    // join, so the test does not depend on its id.
    EXPECT_EQ(one("select opis_pow || '|' || substr(data_zdarzenia_pow, 1, 10) || '|' || "
                  "substr(data_start_pow, 1, 10) || '|' || substr(data_zaznaczenia_pow, 1, 10) "
                  "|| '|' || t.nazwa_tpo from POWIADOMIENIA p join TYPPOWIADOMIENIA t on "
                  "t.id_tpo = p.id_tpo_pow"),
              "Pomiar maszyny: (PR-1) Maszyna PR-1. Powiadomienie dodane automatycznie.|"
              "2027-03-01|2027-02-01|" +
                  today.addDays(-1).toString(Qt::ISODate) + "|POMIARY");
    // The comparison in brackets gives 1 in SQLite when the link points to the single
    // notification. The inner select relies on there being just one.
    EXPECT_EQ(one("select id_mas_m2p || '/' || (id_pow_m2p = (select id_pow from "
                  "POWIADOMIENIA)) from MAS2POW"),
              id + "/1");
    EXPECT_EQ(f->Tabs[9].grid->RecordCount(), 1);

    // Without a reminder only the measurement; editing never touches the notification.
    script(false);
    f->sbDodajPomiar->click();
    EXPECT_EQ(count("POMIARY"), 2);
    EXPECT_EQ(count("POWIADOMIENIA"), 1);
    dialogs.next([](QDialog* d) {
        auto* p = qobject_cast<TfrPomiar*>(d);
        // Asks whether the reminder field is hidden within the dialog itself, independent of
        // whether the dialog is on screen. An edit offers no reminder and so cannot add a second
        // notification.
        EXPECT_FALSE(p->dtpPow->isVisibleTo(p));
        EXPECT_EQ(p->edNumerProt->text(), QStringLiteral("P/7"));
        EXPECT_FALSE(p->dtNast->isChecked());
        p->edNumerProt->setText(QStringLiteral("P/8"));
        p->sbOKClick();
    });
    f->sbEdytujPomiar->click();
    // Two measurements carried P/7, and a count of one shows that the edit changed just the
    // current row.
    EXPECT_EQ(count("POMIARY where nr_protokolu_pom = 'P/8'"), 1);
    EXPECT_EQ(count("POWIADOMIENIA"), 1);

    f->Tabs[9].grid->SelectRecordRange(1, f->Tabs[9].grid->RecordCount());
    f->sbUsunPomiar->click();
    EXPECT_EQ(count("POMIARY"), 0);
    EXPECT_EQ(count("POWIADOMIENIA"), 1) << "only the measurement rows go";

    // The notifications tab names its columns as the production line's tab does.
    const platform::grid::TXDBGrid* notifications = f->Tabs[6].grid;
    ASSERT_EQ(notifications->objectName(), QStringLiteral("dbgPowiadomienia"));
    QStringList titles;
    for (int i = 0; i < notifications->ColumnCount(); ++i)
        titles << notifications->ColumnTitle(i);
    EXPECT_EQ(titles, (QStringList{"Data", "Opis", "Status", "Typ"}));
}

TEST_F(MachineTabsTest, DocumentsAreLinkedOrCopiedAndOpenedByTheirKind) {
    const QString id = machine(QStringLiteral("DOK-1"));
    QStringList opened;
    // Collects the targets and returns true, so no external program is started. The hook refers to
    // the local list.
    core::SetShellOpenHook([&](const QString& target) {
        opened << target;
        return true;
    });
    TMaszynyFrame* f = openOn(QStringLiteral("DOK-1"), QStringLiteral("tsDokumenty"));
    const QString source = home.file(QStringLiteral("in/instrukcja.txt"));
    QDir().mkpath(QFileInfo(source).path());
    // Two of the files differ in the case of their extension, .qrp and .QRP, because opening
    // treats them differently.
    for (const QString& file : {source, home.file(QStringLiteral("in/raport.qrp")),
                                home.file(QStringLiteral("in/raport2.QRP"))}) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("x");
    }
    // Adds the file through the disk dialog, copied or not.
    const auto attach = [&](const QString& file, bool copy, const QString& title) {
        dialogs.next([=](QDialog* d) {
            auto* a = qobject_cast<TfrDodajDokMas*>(d);
            ASSERT_NE(a, nullptr);
            a->sbOKClick();  // no path yet
            // The file dialog opens while this script is still running, so its own script is
            // queued from inside, just before the click that opens it.
            dialogs.next([=](QDialog* files) {
                auto* dialog = qobject_cast<QFileDialog*>(files);
                ASSERT_NE(dialog, nullptr);
                dialog->setDirectory(QFileInfo(file).path());
                // Reaches the name field by the object name that Qt's own file dialog gives it, so
                // the dialog has to be Qt's and not the system's.
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(name, nullptr);
                name->setText(QFileInfo(file).fileName());
                // accept is protected in QFileDialog but public in QDialog, so the call goes
                // through the base class and still runs the file dialog's own checks.
                static_cast<QDialog*>(dialog)->accept();
                EXPECT_EQ(dialog->result(), QDialog::Accepted)
                    << dialog->selectedFiles().join(QLatin1Char(',')).toStdString();
            });
            a->sbWybierzZDyskuClick();
            a->meTytul->setPlainText(title);
            a->ckSkopiuj->setChecked(copy);
            a->sbOKClick();
            if (a->isVisible())
                a->sbAnulujClick();
        });
        f->sbDodajDok->click();
    };
    attach(source, false, QStringLiteral(" Instrukcja "));
    attach(source, true, QStringLiteral("Kopia"));
    const QString target = home.file(QStringLiteral("docmas/instrukcja.txt"));
    EXPECT_EQ(alertTexts(), QStringList({"Nie wybrano dokumentu!", "Nie wybrano dokumentu!"}));
    // A linked file keeps its source path with kind 0, while a copied one gets the path in docmas
    // with kind -1. The title keeps its blanks in the first row.
    EXPECT_EQ(
        one("select group_concat(tytul_dok || '|' || sciezka_dok || '|' || typ_dok || "
            "'|' || dodal_dok, ' ; ') from (select * from DOKUMENTY order by id_dok)"),
        " Instrukcja |" + source + "|0|ADMINISTRATOR ; Kopia|" + target + "|-1|ADMINISTRATOR");
    EXPECT_TRUE(QFile::exists(target));

    // Copying again asks before overwriting; "Nie" keeps the dialog and stores nothing. The
    // target chosen itself with "Tak" stays as it is.
    alerts.clear();
    // The first answer is used by the "no document" message and the second by the overwrite
    // question. The next call finds the queue empty, so its overwrite question is accepted.
    answers = {core::AlertOk, core::AlertNo};
    attach(source, true, QStringLiteral("Jeszcze raz"));
    attach(target, true, QStringLiteral("Sam"));
    EXPECT_EQ(alertTexts(),
              QStringList({"Nie wybrano dokumentu!",
                           "Plik o podanej nazwie już istnieje.\nCzy nadpisać istniejący plik?",
                           "Nie wybrano dokumentu!",
                           "Plik o podanej nazwie już istnieje.\nCzy nadpisać istniejący plik?"}));
    // Two documents from before plus "Sam"; the one whose overwriting was declined has left no
    // row.
    EXPECT_EQ(count("DOKUMENTY"), 3);
    EXPECT_EQ(one("select sciezka_dok from DOKUMENTY where tytul_dok = 'Sam'"), target);

    // Edit: the typed text trimmed, the title left as stored, the kind unchanged.
    auto* grid = f->Tabs[7].grid;
    zelmtest::WaitForLists();
    ASSERT_TRUE(f->Tabs[7].query->Locate(QStringLiteral("tytul_dok"), " Instrukcja "));
    dialogs.next([](QDialog* d) {
        auto* a = qobject_cast<TfrDodajDokMas*>(d);
        EXPECT_EQ(a->meTytul->toPlainText(), QStringLiteral(" Instrukcja "));
        a->meOpis->setPlainText(QStringLiteral("  opis  "));
        a->sbOKClick();
    });
    f->sbEdDok->click();
    EXPECT_EQ(count("DOKUMENTY where tytul_dok = ' Instrukcja ' and opis_dok = 'opis' and "
                    "typ_dok = 0"),
              1);

    // Opening: ".qrp" through the report preview, ".QRP" to the shell, a missing file
    // refused, a stored "\\" read as "/".
    db().execute("insert into DOKUMENTY (id_mas_dok, tytul_dok, sciezka_dok) values (" + id +
                 ", 'R1', '" + home.file("in/raport.qrp") + "'), (" + id + ", 'R2', '" +
                 home.file("in/raport2.QRP") + "'), (" + id + ", 'R3', '" +
                 QString(home.file("in/raport.qrp")).replace('/', '\\') + "'), (" + id +
                 ", 'R4', 'brak.txt')");
    // The rows were inserted behind the tab's back, so the list has to be read again before Locate
    // can find them.
    f->Tabs[7].rd->Refresh(false);
    zelmtest::WaitForLists();
    alerts.clear();
    for (const char* title : {"R1", "R2", "R3", "R4"}) {
        ASSERT_TRUE(f->Tabs[7].query->Locate(QStringLiteral("tytul_dok"), title));
        f->sbUruchomDok->click();
    }
    // Three files are opened for four rows. R1 and R3 both lead to raport.pdf, since the
    // backslashes in R3 are read as slashes, R2 goes to the shell unchanged, and R4 produces only
    // the alert.
    EXPECT_EQ(opened, QStringList({home.file("in/raport.pdf"), home.file("in/raport2.QRP"),
                                   home.file("in/raport.pdf")}));
    EXPECT_EQ(alertTexts(), QStringList({"Scieżka nie wskazuje na żaden plik!"}));

    // A path stored relative to the program folder is found there, wherever the program was
    // started from: the edit saves it and the file opens.
    ASSERT_NE(QDir::currentPath() + QLatin1Char('/'), core::ProgramFolder());
    db().execute("insert into DOKUMENTY (id_mas_dok, tytul_dok, sciezka_dok) values (" + id +
                 ", 'R5', 'docmas/instrukcja.txt')");
    f->Tabs[7].rd->Refresh(false);
    zelmtest::WaitForLists();
    ASSERT_TRUE(f->Tabs[7].query->Locate(QStringLiteral("tytul_dok"), "R5"));
    alerts.clear();
    opened.clear();
    dialogs.next([](QDialog* d) {
        auto* a = qobject_cast<TfrDodajDokMas*>(d);
        a->meOpis->setPlainText(QStringLiteral("względna"));
        a->sbOKClick();
        // The dialog closes on OK, so the relative path was accepted as an existing file.
        EXPECT_FALSE(a->isVisible());
    });
    f->sbEdDok->click();
    EXPECT_TRUE(alerts.empty()) << alertTexts().join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(one("select opis_dok from DOKUMENTY where tytul_dok = 'R5'"), "względna");
    // The tab reads its rows again after the editor.
    zelmtest::WaitForLists();
    ASSERT_TRUE(f->Tabs[7].query->Locate(QStringLiteral("tytul_dok"), "R5"));
    f->sbUruchomDok->click();
    // The relative path opens as the full path in docmas, the copy made near the start of this
    // test.
    EXPECT_EQ(opened, QStringList{target});

    // Deleting the selected rows leaves the files.
    grid->SelectRecordRange(1, grid->RecordCount());
    f->sbUsunDok->click();
    EXPECT_EQ(count("DOKUMENTY"), 0);
    EXPECT_TRUE(QFile::exists(target));
    // The hook holds a reference to the local list, so it is removed before the list goes out of
    // scope.
    core::SetShellOpenHook(nullptr);
}

}  // namespace
