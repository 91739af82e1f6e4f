/*
 * Drives the employees module through its own widgets: a test opens it in the shell, picks an
 * employee and a tab, clicks buttons and compares the database, the alerts and the grids with what
 * it expects. Dialogs are handled by callbacks queued before the action that opens them, and
 * answers to questions are queued the same way. Lists are waited for where a grid must be reread
 * before its rows are counted. Alerts pile up in the fixture, so a test clears them before a step
 * whose messages it compares alone.
 */
#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>

#include "core/ModuleServices.h"
#include "core/UserSession.h"
#include "employees/EmployeesRegistration.h"
#include "employees/ListaSzkolenFormUnit.h"
#include "employees/PraUprawnienieFormUnit.h"
#include "employees/PracownicyFrameUnit.h"
#include "employees/SzkolenieFormUnit.h"
#include "employees/UprawnienieFormUnit.h"
#include "employees/uLogPracownicy.h"
#include "employees/uLogSzkolenia.h"
#include "employees/uLogWyposazenie.h"
#include "employees/ufmBdnLst.h"
#include "employees/ufmWpsLst.h"
#include "employees/ufrBdnEdc.h"
#include "employees/ufrWpsEdc.h"
#include "framework/TxDataSet.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XCheckBox.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/db/BusyFailures.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/ListReads.h"
#include "tests/support/ShellTestFixture.h"

namespace employeetabstest {
namespace {

using employees::TfmBdnLst;
using employees::TfmWpsLst;
using employees::TfrBdnEdc;
using employees::TfrWpsEdc;
using employees::TListaSzkolenForm;
using employees::TPracownicyFrame;
using employees::TPraUprawnienieForm;
using employees::TSzkolenieForm;
using employees::TUprawnienieForm;

class EmployeeTabsGuiTest : public shelltest::ShellTest {
protected:
    // The order matters: the form has to exist before its rights are set, and the module has to be
    // registered before openOn() can load it as number 200. The 'P' in the rights is what allows
    // adding; the rentals test takes it away.
    void SetUp() override {
        ShellTest::SetUp();
        makeForm();
        form->PrepareWindow();
        form->RightsText = QStringLiteral("PEO1");
        core::UserSession() = {QStringLiteral("ADMINISTRATOR"), QStringLiteral("1"), true};
        employees::RegisterEmployees();
        employeeId = employee(QStringLiteral("K-1"), QStringLiteral("Kowalski"));
    }

    void TearDown() override {
        // Unregistered before the base tears down, so that the next test's SetUp registers the
        // module afresh.
        core::UnregisterModule(200);
        ShellTest::TearDown();
    }

    // The returned id means something only after an insert; callers that run updates, deletes or
    // create triggers ignore it.
    qint64 exec(const QString& sql) {
        db().execute(sql);
        return db().lastInsertId();
    }
    // Goes through InsertEmployee rather than plain SQL, so the row is written the way the program
    // writes it. A failed insert is reported but does not stop the caller, which then goes on with
    // whatever id it got.
    QString employee(const QString& code, const QString& surname) {
        employees::EmployeeValues v;
        v.Code = code;
        v.Surname = surname;
        v.FirstName = QStringLiteral("Jan");
        v.BirthDate = QDate(1980, 1, 2);
        v.EmploymentDate = QDate(2020, 3, 4);
        v.Voivodeship = QStringLiteral("(brak)");
        QString id;
        EXPECT_EQ(employees::InsertEmployee(v, id), 1);
        return id;
    }
    // The condition is joined into the SQL as it stands; callers pass '1 = 1' to count the whole
    // table.
    int count(const QString& table, const QString& where) {
        return one(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") +
                   where)
            .toInt();
    }
    // The module on the employee K-1, with the tab shown.
    TPracownicyFrame* openOn(QWidget* TPracownicyFrame::*tab) {
        // The tab comes as a pointer to member because the frame exists only once the module is
        // loaded; it is resolved on the new frame at the end. The employee is located before the
        // tab is switched, so the tab opens on K-1. Null means another kind of module was loaded,
        // which is why callers assert the result.
        form->WczytajModul(200);
        auto* frame = qobject_cast<TPracownicyFrame*>(form->CurrentModule);
        EXPECT_NE(frame, nullptr);
        if (!frame)
            return nullptr;
        frame->qPraPracownicy->Locate(QStringLiteral("id_pra"), employeeId);
        frame->pcPracownicy->setCurrentWidget(frame->*tab);
        return frame;
    }
    // Queues the body for the next dialog, so it has to be called before the click that opens it.
    // A dialog of another type fails the test with its class name and the body is not run. For a
    // dialog opened from a dialog, the inner script is queued inside the outer body.
    template <class Dialog>
    void script(const std::function<void(Dialog&)>& body) {
        dialogs.next([body](QDialog* d) {
            auto* dialog = qobject_cast<Dialog*>(d);
            ASSERT_NE(dialog, nullptr) << d->metaObject()->className();
            body(*dialog);
        });
    }
    // The wait comes first because a list still loading would give too low a count. Record numbers
    // run from 1 up to and including RecordCount().
    static void markAll(platform::grid::TXDBGrid* grid) {
        zelmtest::WaitForLists();
        grid->ClearSelectedRecords();
        for (int recNo = 1; recNo <= grid->RecordCount(); ++recNo)
            grid->SelectRecord(recNo);
    }
    // A new training through the list's "Dodaj", then chosen from the list.
    void addTrainingThroughTab(TPracownicyFrame* frame, const QString& name, const QDate& start,
                               const QDate& end) {
        // The outer script handles the list of trainings and queues the editor's script itself,
        // just before its "Dodaj" opens the editor. Queued the other way round, the editor's
        // script would meet the list and fail on its type.
        script<TListaSzkolenForm>([this, name, start, end](TListaSzkolenForm& list) {
            script<TSzkolenieForm>([name, start, end](TSzkolenieForm& e) {
                e.editNazwa->setText(name);
                e.editProwadzacy->setText(QStringLiteral("nowak"));
                e.dtpSzkolenia->setPickerDate(start);
                e.dtpKoniecSzkolenia->setPickerDate(end);
                e.sbOK->click();
            });
            list.sbDodaj->click();
            zelmtest::WaitForLists();
            // The editor saves the name in capitals, so 'bhp' has to be looked for as 'BHP'. The
            // wait before it lets the list take in the new row, otherwise OK could choose another
            // one or none.
            list.qListaSzkolen->Locate(QStringLiteral("nazwa_szk"), name.toUpper());
            list.sbOK->click();
        });
        // Both scripts run within this click. The wait after it is for the tab's own grid, which
        // is reread once the training is assigned.
        frame->sbDodajSzkolenie->click();
        zelmtest::WaitForLists();
    }

    QString employeeId;
};

TEST_F(EmployeeTabsGuiTest, PermissionsTabAddsAnIndefinitePermissionRefusesItsTwinAndDeletes) {
    TPracownicyFrame* frame = openOn(&TPracownicyFrame::tsUprawnienia);
    ASSERT_NE(frame, nullptr);
    // Used for the accepted save and for the refused one. A refusal leaves the editor open, so it
    // is then closed with cancel; after an accepted save it is no longer visible and cancel is
    // skipped.
    const auto addIndefinite = [this, frame] {
        script<TPraUprawnienieForm>([](TPraUprawnienieForm& e) {
            EXPECT_EQ(e.windowTitle(), QStringLiteral("Dodaj Uprawnienie"));
            // Outer spaces and small Polish letters are given on purpose: the stored name must be
            // 'WÓZEK ŻURAW', with ó and ż raised as well.
            e.editNazwa->setText(QStringLiteral("  wózek żuraw "));
            e.memoOpis->setPlainText(QStringLiteral("UDT"));
            e.xcbUprawnienie->setChecked(true);
            EXPECT_FALSE(e.dtpWygasniecie->isEnabled());
            e.sbOK->click();
            if (e.isVisible())
                e.sbAnuluj->click();
        });
        frame->sbDodajUprawnienie->click();
    };
    addIndefinite();
    zelmtest::WaitForLists();
    EXPECT_TRUE(alerts.empty()) << alertTexts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(frame->dbgUprawnienia->RecordCount(), 1);
    // An indefinite permission is stored with the fixed date 1901-01-01 beside the flag 'Tak', not
    // with the date the picker happened to hold.
    EXPECT_EQ(
        one(QStringLiteral("select nazwa_upr || '|' || substr(data_wygasniecia_upr, 1, 10) "
                           "|| '|' || bezterminowe_upr from uprawnienia where id_pra_upr = ") +
            employeeId),
        QStringLiteral("WÓZEK ŻURAW|1901-01-01|Tak"));

    // The same indefinite permission again: refused whatever date the picker showed.
    addIndefinite();
    EXPECT_EQ(alertTexts(),
              QStringList{QStringLiteral("Podane uprawnienie istnieje już w bazie!")});
    EXPECT_EQ(count(QStringLiteral("uprawnienia"), QStringLiteral("id_pra_upr = ") + employeeId),
              1);

    // Reopened: ticked, the picker disabled on the no-expiry date; "Nie" saves nothing.
    alerts.clear();
    script<TPraUprawnienieForm>([](TPraUprawnienieForm& e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Szczegóły Uprawnienia"));
        EXPECT_TRUE(e.xcbUprawnienie->isChecked());
        EXPECT_FALSE(e.dtpWygasniecie->isEnabled());
        EXPECT_EQ(e.dtpWygasniecie->pickerDate(), QDate(1901, 1, 1));
        // Unticking replaces the fixed 1901 date with today, so a permission made limited does not
        // start from an expiry long past.
        e.xcbUprawnienie->setChecked(false);
        EXPECT_TRUE(e.dtpWygasniecie->isEnabled());
        EXPECT_EQ(e.dtpWygasniecie->pickerDate(), platform::clock::Today());
        e.sbOK->click();
    });
    // The answer has to be queued before the click, because the question comes up while the click
    // is still running.
    answers = {core::AlertNo};
    frame->sbEdytujUprawnienie->click();
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Czy chcesz zapisać zmiany?")});
    EXPECT_EQ(one(QStringLiteral("select bezterminowe_upr from uprawnienia")),
              QStringLiteral("Tak"));

    // Delete of the marked row after its question.
    alerts.clear();
    // The button works on marked records, so the row has to be marked and not merely be the
    // current one.
    markAll(frame->dbgUprawnienia);
    frame->sbUsunUprawnienie->click();
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Czy na pewno chcesz usunąć uprawnienia?")});
    EXPECT_EQ(count(QStringLiteral("uprawnienia"), QStringLiteral("1 = 1")), 0);
    zelmtest::WaitForLists();
    EXPECT_EQ(frame->dbgUprawnienia->RecordCount(), 0);
}

TEST_F(EmployeeTabsGuiTest, TrainingsTabAddsEditsAndTheTrainingKeepsItsCalendarEvent) {
    TPracownicyFrame* frame = openOn(&TPracownicyFrame::tsSzkolenia);
    ASSERT_NE(frame, nullptr);
    // Start and end on the same day are allowed; only an end before the start is refused, as the
    // editor's own test shows.
    addTrainingThroughTab(frame, QStringLiteral("bhp"), QDate(2024, 3, 20), QDate(2024, 3, 20));
    EXPECT_TRUE(alerts.empty()) << alertTexts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(frame->dbgSzkolenia->RecordCount(), 1);
    const QString training = one(QStringLiteral("select id_szk from szkolenia"));
    EXPECT_EQ(one(QStringLiteral("select nazwa_szk || '|' || prowadzacy_szk from szkolenia")),
              QStringLiteral("BHP|NOWAK"));
    // The training's event is the row of zadania with ID_TPZ_ZAD = 6 and the training's id in
    // ID_FK_ZAD. It takes its text from the name and its first day from the start date.
    EXPECT_EQ(one(QStringLiteral("select OPIS_ZAD || '|' || substr(DATA_OD_ZAD, 1, 10) from "
                                 "zadania where ID_TPZ_ZAD = 6 and ID_FK_ZAD = ") +
                  training),
              QStringLiteral("BHP|2024-03-20"));

    // The same training chosen again is refused.
    script<TListaSzkolenForm>([](TListaSzkolenForm& list) {
        // The list needs its rows before OK is clicked: the one training in it is then the current
        // row and the one chosen.
        zelmtest::WaitForLists();
        list.sbOK->click();
    });
    frame->sbDodajSzkolenie->click();
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral(
                                "Dane szkolenie jest już przypisane pracownikowi!\nNie można "
                                "przypisać ponownie tego samego szkolenia!")});
    // The refusal leaves the single link from the first assignment.
    EXPECT_EQ(count(QStringLiteral("pra2szk"), QStringLiteral("1 = 1")), 1);
    zelmtest::WaitForLists();

    // Edited from the tab: the event follows the new name and date.
    alerts.clear();
    script<TSzkolenieForm>([](TSzkolenieForm& e) {
        EXPECT_EQ(e.editNazwa->text(), QStringLiteral("BHP"));
        e.editNazwa->setText(QStringLiteral("ppoż"));
        e.dtpSzkolenia->setPickerDate(QDate(2024, 3, 18));
        e.sbOK->click();
    });
    frame->sbEdytujSzkolenie->click();
    // No answer was queued, and the question then counts as accepted: the checks below find the
    // change saved.
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Czy chcesz zapisać zmiany?")});
    EXPECT_EQ(one(QStringLiteral("select OPIS_ZAD || '|' || substr(DATA_OD_ZAD, 1, 10) from "
                                 "zadania where ID_TPZ_ZAD = 6 and ID_FK_ZAD = ") +
                  training),
              QStringLiteral("PPOŻ|2024-03-18"));
    // Still one event, so the edit changed the existing row instead of adding a second one beside
    // it.
    EXPECT_EQ(count(QStringLiteral("zadania"), QStringLiteral("ID_TPZ_ZAD = 6")), 1);

    // Deleting the row of the tab leaves the training.
    alerts.clear();
    markAll(frame->dbgSzkolenia);
    frame->sbUsunSzkolenie->click();
    // A row of the tab is only the link between employee and training in pra2szk, so other
    // employees could still hold the same training.
    EXPECT_EQ(count(QStringLiteral("pra2szk"), QStringLiteral("1 = 1")), 0);
    EXPECT_EQ(count(QStringLiteral("szkolenia"), QStringLiteral("1 = 1")), 1);
}

TEST_F(EmployeeTabsGuiTest, TrainingEditorValidatesDatesAndRefusesATwinInOtherLetterCase) {
    // Calls InsertTraining() directly to get its code, which a click on OK would not give. The
    // cancel afterwards only closes the editor: a training already stored stays, as the final
    // count of two shows. The locals can be captured by reference because the script runs inside
    // Execute().
    const auto save = [this](const QString& name, const QDate& start, const QDate& end) {
        int result = 0;
        script<TSzkolenieForm>([&](TSzkolenieForm& e) {
            e.editNazwa->setText(name);
            e.editProwadzacy->setText(QStringLiteral("Nowak"));
            e.memoOpis->setPlainText(QStringLiteral("opis"));
            e.dtpSzkolenia->setPickerDate(start);
            e.dtpKoniecSzkolenia->setPickerDate(end);
            result = e.InsertTraining();
            e.sbAnuluj->click();
        });
        TSzkolenieForm editor;
        editor.Execute(QStringLiteral("0"), 200);
        return result;
    };
    // The end is one day before the start, 19 against 20 March, and this has its own code, -7099,
    // apart from the -1099 of a repeated training.
    EXPECT_EQ(save(QStringLiteral("bhp"), QDate(2024, 3, 20), QDate(2024, 3, 19)), -7099);
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Data zakończenia szkolenia nie może być "
                                                       "wcześniejsza niż data rozpoczęcia "
                                                       "szkolenia!")});
    EXPECT_EQ(save(QStringLiteral("bhp"), QDate(2024, 3, 20), QDate(2024, 3, 20)), 1);
    alerts.clear();
    // The first 'bhp' is stored as 'BHP' and 'BhP' becomes the same, so with equal dates it is a
    // twin.
    EXPECT_EQ(save(QStringLiteral("BhP"), QDate(2024, 3, 20), QDate(2024, 3, 20)), -1099);
    EXPECT_EQ(alertTexts(),
              QStringList{QStringLiteral(
                  "Dane szkolenie już istnieje w bazie!\nNie można dodać szkolenia!")});
    // Only the end date differs, by one day, and that is enough for a separate training: the end
    // date takes part in the comparison.
    EXPECT_EQ(save(QStringLiteral("bhp"), QDate(2024, 3, 20), QDate(2024, 3, 21)), 1);
    EXPECT_EQ(count(QStringLiteral("szkolenia"), QStringLiteral("1 = 1")), 2);
    // Two trainings and two events: the refused saves left no event behind.
    EXPECT_EQ(count(QStringLiteral("zadania"), QStringLiteral("ID_TPZ_ZAD = 6")), 2);
}

TEST_F(EmployeeTabsGuiTest, TrainingListClonesAndDeletesWithBindingsAndEvent) {
    TPracownicyFrame* frame = openOn(&TPracownicyFrame::tsSzkolenia);
    ASSERT_NE(frame, nullptr);
    addTrainingThroughTab(frame, QStringLiteral("bhp"), QDate(2024, 3, 20), QDate(2024, 3, 21));
    const QString training = one(QStringLiteral("select id_szk from szkolenia"));
    // With K-1, bound through the tab, these two make three employee bindings. They are written by
    // SQL, as are the machine bindings below, because the test is about removing them and not
    // about making them.
    for (const QString& other : {employee(QStringLiteral("N-1"), QStringLiteral("Nowak")),
                                 employee(QStringLiteral("Z-1"), QStringLiteral("Zając"))})
        exec(QStringLiteral("insert into pra2szk (id_pra_p2s, id_szk_p2s) values (%1, %2)")
                 .arg(other, training));
    for (int machine = 1; machine <= 2; ++machine)
        exec(QStringLiteral("insert into mas2szk (id_mas_m2s, id_szk_m2s) values (%1, %2)")
                 .arg(machine)
                 .arg(training));

    TListaSzkolenForm list;
    // Clone + "&Anuluj" leaves nothing; clone + "Nie" keeps an exact copy without an event.
    script<TSzkolenieForm>([](TSzkolenieForm& e) { e.sbAnuluj->click(); });
    // A cancelled clone returns -1 and the count stays at one, so the copy does not survive the
    // editor being cancelled.
    EXPECT_EQ(list.CloneTraining(training), -1);
    EXPECT_EQ(count(QStringLiteral("szkolenia"), QStringLiteral("1 = 1")), 1);
    script<TSzkolenieForm>([](TSzkolenieForm& e) { e.sbOK->click(); });
    // "Nie" declines only the changes made in the editor, not the clone: the copy stays and its id
    // is returned, which is above zero.
    answers = {core::AlertNo};
    const int copy = list.CloneTraining(training);
    ASSERT_GT(copy, 0);
    // Each row's columns are joined into one text and the different texts are counted against the
    // rows: '1/2' means two rows with the same content.
    EXPECT_EQ(one(QStringLiteral("select count(distinct data_szk || data_koniec_szk || nazwa_szk "
                                 "|| prowadzacy_szk || opis_szk) || '/' || count(*) from "
                                 "szkolenia")),
              QStringLiteral("1/2"));
    EXPECT_EQ(
        count(QStringLiteral("zadania"), QStringLiteral("ID_FK_ZAD = ") + QString::number(copy)),
        0);

    // Clone + "Tak" without a change: refused as the twin of its source, then undone.
    alerts.clear();
    script<TSzkolenieForm>([](TSzkolenieForm& e) {
        e.sbOK->click();
        // The refused save keeps the editor open, so the script has to cancel it; that cancel is
        // also what makes the clone return -1.
        if (e.isVisible())
            e.sbAnuluj->click();
    });
    answers = {core::AlertYes};
    EXPECT_EQ(list.CloneTraining(training), -1);
    EXPECT_EQ(alertTexts(),
              (QStringList{QStringLiteral("Czy chcesz zapisać zmiany?"),
                           QStringLiteral("Dane szkolenie już istnieje w bazie!\nNie można "
                                          "dodać szkolenia!")}));
    // The source and the copy kept earlier; the refused third one is gone.
    EXPECT_EQ(count(QStringLiteral("szkolenia"), QStringLiteral("1 = 1")), 2);

    // Delete: two machine and three employee bindings, the event and the training.
    EXPECT_EQ(employees::DeleteTraining(training), 1);
    EXPECT_EQ(count(QStringLiteral("mas2szk"), QStringLiteral("1 = 1")), 0);
    EXPECT_EQ(count(QStringLiteral("pra2szk"), QStringLiteral("1 = 1")), 0);
    EXPECT_EQ(count(QStringLiteral("zadania"), QStringLiteral("ID_TPZ_ZAD = 6")), 0);
    // The remaining training is the copy, so the deletion went by the given id and not by equal
    // content.
    EXPECT_EQ(count(QStringLiteral("szkolenia"), QStringLiteral("1 = 1")), 1);

    // A failing statement deletes nothing.
    exec(QStringLiteral("insert into pra2szk (id_pra_p2s, id_szk_p2s) values (%1, %2)")
             .arg(employeeId)
             .arg(copy));
    // The trigger blocks the deletion of the training itself, not of its bindings. The binding
    // counted at the end must still be there, which shows that the deletions succeed or fail
    // together.
    exec(
        QStringLiteral("create trigger no_delete before delete on szkolenia begin select "
                       "raise(abort, 'locked'); end"));
    alerts.clear();
    EXPECT_EQ(employees::DeleteTraining(QString::number(copy)), -1);
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Nie mogę usunąć wskazanego Szkolenia!")});
    EXPECT_EQ(count(QStringLiteral("pra2szk"), QStringLiteral("1 = 1")), 1);
}

TEST_F(EmployeeTabsGuiTest, MachinesTabAddsManyAndDeletesEachMarkedRowAfterItsQuestion) {
    TPracownicyFrame* frame = openOn(&TPracownicyFrame::tsMaszyny);
    ASSERT_NE(frame, nullptr);
    QStringList machines;
    // arg() fills both places marked %1, so each machine is named like its code.
    for (const char* code : {"M-1", "M-2", "M-3"})
        machines << QString::number(
            exec(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('%1', '%1')")
                     .arg(QLatin1String(code))));
    core::TStringMap asked;
    // Takes the place of the machine picker: it keeps a copy of the parameters for the checks
    // below, returns the chosen ids as one comma-separated text and reports 1 for a choice made.
    // The list is captured by reference, so the 'x' appended later is part of the next choice.
    core::ModuleServices().machines.MachineListMulti = [&](core::TStringMap* params, QWidget*) {
        asked = *params;
        (*params)[QStringLiteral("_@ID_LIST#")] = machines.join(QLatin1Char(','));
        return 1;
    };
    frame->sbDodajWiele->click();
    zelmtest::WaitForLists();
    EXPECT_EQ(asked[QStringLiteral("_@MULTISELECT#")], QStringLiteral("id_mas"));
    EXPECT_EQ(asked[QStringLiteral("_@TITLE#")], QStringLiteral(" WYBIERZ MASZYNY "));
    ASSERT_EQ(frame->dbgMaszyny->RecordCount(), 3);

    // The Delete key deletes the marked rows, each after its own question.
    markAll(frame->dbgMaszyny);
    // One answer for each marked row, in order. The "no" in the middle skips its own row without
    // stopping the rest, so three rows less two leave one.
    answers = {core::AlertYes, core::AlertNo, core::AlertYes};
    // The event is sent straight to the grid, so the test does not depend on which widget has the
    // focus.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(frame->dbgMaszyny, &del);
    EXPECT_EQ(alerts.size(), 3u);
    EXPECT_EQ(count(QStringLiteral("pra2mas"), QStringLiteral("id_pra_p2m = ") + employeeId), 1);
    zelmtest::WaitForLists();
    EXPECT_EQ(frame->dbgMaszyny->RecordCount(), 1);

    // A machine that is not there refuses the whole list.
    alerts.clear();
    // The ids before 'x' are real machines, two of them free to be assigned again after the
    // deletion. The count stays at one, so the valid ones are not added either.
    machines << QStringLiteral("x");
    frame->sbDodajWiele->click();
    EXPECT_EQ(
        alertTexts(),
        QStringList{QStringLiteral("Nie mogę dodać przypisania pracownika i maszyny do bazy!")});
    EXPECT_EQ(count(QStringLiteral("pra2mas"), QStringLiteral("id_pra_p2m = ") + employeeId), 1);
}

TEST_F(EmployeeTabsGuiTest, NotificationButtonWorksOnlyOnThePermissionTrainingAndMachineTabs) {
    TPracownicyFrame* frame = openOn(&TPracownicyFrame::tsUprawnienia);
    ASSERT_NE(frame, nullptr);
    QStringList calls;
    // Notes each call as kind, owner and owner kind, and returns an error code on purpose: each
    // call then also raises an alert, and three calls must give three alerts.
    core::ModuleServices().calendar.QuickNotification = [&](const QString& kind,
                                                            const QString& owner, int ownerKind,
                                                            QWidget*) {
        calls << kind + QLatin1Char('|') + owner + QLatin1Char('|') + QString::number(ownerKind);
        return -1099;
    };
    // The button is clicked on seven tabs. The last four must cause neither a call nor an alert,
    // so the three expected entries also prove that the others stay silent.
    for (QWidget* tab : {frame->tsUprawnienia, frame->tsSzkolenia, frame->tsMaszyny,
                         frame->tsPowiadomienia, frame->tsWyp, frame->tsBdn, frame->tsWps}) {
        frame->pcPracownicy->setCurrentWidget(tab);
        frame->sbUstawPowiadomienie->click();
    }
    EXPECT_EQ(calls, (QStringList{QStringLiteral("UPRAWNIENIA|") + employeeId + "|100",
                                  QStringLiteral("SZKOLENIA|") + employeeId + "|100",
                                  QStringLiteral("MASZYNY|") + employeeId + "|100"}));
    EXPECT_EQ(alerts.size(), 3u);
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.front().text,
              QStringLiteral("Wystąpił błąd i zdarzenie nie zostało poprawnie zapisane do bazy"));
}

TEST_F(EmployeeTabsGuiTest, ExaminationsTabAddsEditsAndDeletesTheEmployeesExaminations) {
    TPracownicyFrame* frame = openOn(&TPracownicyFrame::tsBdn);
    ASSERT_NE(frame, nullptr);
    // The tab's list is read from the frame after openOn() has shown the tab; the cast gives
    // access to its concrete buttons and methods.
    auto* list = qobject_cast<TfmBdnLst*>(frame->ExaminationsList.data());
    ASSERT_NE(list, nullptr);
    script<TfrBdnEdc>([this](TfrBdnEdc& e) {
        // A new examination starts with today's date, without a next date and not ticked as fit.
        EXPECT_EQ(e.dtData->pickerDate(), platform::clock::Today());
        EXPECT_FALSE(e.dtDataNast->isChecked());
        EXPECT_FALSE(e.ckZdolny->isChecked());
        // A name of spaces counts as empty. The refusal leaves the editor open, so the same script
        // goes on with a proper name and the second OK saves.
        e.edNazwa->setText(QStringLiteral("   "));
        e.sbOK->click();
        EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Pole nazwa nie może być puste!")});
        e.edNazwa->setText(QStringLiteral("Okresowe"));
        e.dtData->setPickerDate(QDate(2024, 3, 20));
        e.ckZdolny->setChecked(true);
        e.sbOK->click();
    });
    list->lbDodaj->click();
    // ifnull() is needed because joining a NULL would turn the whole text into NULL. ZDOLNY is
    // compared with 0, so the check holds whatever non-zero value stands for true. The name keeps
    // its letter case, unlike the names of permissions and trainings.
    EXPECT_EQ(
        one(QStringLiteral("select NAZWA || '|' || FK_PRC || '|' || substr(DATA, 1, 10) || "
                           "'|' || ifnull(DATA_NASTEPNEGO, 'NULL') || '|' || (ZDOLNY <> 0) from "
                           "badania")),
        QStringLiteral("Okresowe|") + employeeId + QStringLiteral("|2024-03-20|NULL|1"));
    EXPECT_EQ(list->qMain->RecordCount(), 1);

    const QString id = one(QStringLiteral("select ID from badania"));
    script<TfrBdnEdc>([](TfrBdnEdc& e) {
        // The picker's tick decides whether there is a next date: left unticked in the first save,
        // it gave NULL.
        e.dtDataNast->setChecked(true);
        e.dtDataNast->setPickerDate(QDate(2025, 3, 20));
        e.sbOK->click();
    });
    // The edit must keep the employee's id in FK_PRC while it changes the date, so both are read
    // together.
    list->EditItem(id.toInt());
    EXPECT_EQ(one(QStringLiteral("select substr(DATA_NASTEPNEGO, 1, 10) || '|' || FK_PRC from "
                                 "badania")),
              QStringLiteral("2025-03-20|") + employeeId);

    // Shown again, the same list is refreshed; another employee's tab shows none.
    frame->pcPracownicy->setCurrentWidget(frame->tsWps);
    frame->pcPracownicy->setCurrentWidget(frame->tsBdn);
    EXPECT_EQ(frame->ExaminationsList.data(), list);
    EXPECT_EQ(list->qMain->RecordCount(), 1);

    // Deleting asks first, so the answer is queued before the call; 1 is returned for a deleted
    // item.
    answers = {core::AlertYes};
    EXPECT_EQ(list->DeleteItem(id.toInt()), 1);
    EXPECT_EQ(count(QStringLiteral("badania"), QStringLiteral("1 = 1")), 0);
}

TEST_F(EmployeeTabsGuiTest, MachinePermissionKeepsPolishSmallLettersAndOneNamePerMachine) {
    // Opens the editor through the service offered to other modules, with id '0' for a new
    // permission. It returns 1 after a save and 2 when the refused editor is cancelled. The
    // machine is given by id and name, and no machine is created for it.
    const auto add = [this](const QString& machine, const QString& name) {
        script<TUprawnienieForm>([name](TUprawnienieForm& e) {
            EXPECT_EQ(e.lblNazwaMaszyny->text(), QStringLiteral("Prasa"));
            e.editNazwa->setText(name);
            e.sbOK->click();
            if (e.isVisible())
                e.sbAnuluj->click();
        });
        return core::ModuleServices().employees.MachinePermissionEditor(
            QStringLiteral("0"), 400, machine, QStringLiteral("Prasa"), nullptr);
    };
    // Only the plain letters are raised here: 'wózek' becomes 'WóZEK', as SQLite's built-in
    // upper() would give. The employee's permissions raise ó too, so the two kinds of names must
    // not be expected to look alike. The employee id is stored as 0.
    EXPECT_EQ(add(QStringLiteral("5"), QStringLiteral(" wózek ")), 1);
    EXPECT_EQ(one(QStringLiteral("select nazwa_upr || '|' || id_mas_upr || '|' || id_pra_upr "
                                 "from uprawnienia")),
              QStringLiteral("WóZEK|5|0"));
    // Given in the stored form, with the small ó, the name is recognised as already there.
    EXPECT_EQ(add(QStringLiteral("5"), QStringLiteral("WóZEK")), 2);
    EXPECT_EQ(alertTexts(),
              QStringList{QStringLiteral("Podane uprawnienie istnieje już w bazie!")});
    // The same name at machine 6 is accepted, because a name has to be unique only within its
    // machine.
    EXPECT_EQ(add(QStringLiteral("6"), QStringLiteral("wózek")), 1);
    EXPECT_EQ(count(QStringLiteral("uprawnienia"), QStringLiteral("1 = 1")), 2);
}

TEST_F(EmployeeTabsGuiTest, ScreenshotOfTheModuleWithTheTrainingsTab) {
    TPracownicyFrame* frame = openOn(&TPracownicyFrame::tsSzkolenia);
    ASSERT_NE(frame, nullptr);
    addTrainingThroughTab(frame, QStringLiteral("bhp"), QDate(2024, 3, 20), QDate(2024, 3, 21));
    // The size is fixed before the picture is taken, and the pending events are processed so that
    // the layout has settled at that size.
    frame->resize(1100, 700);
    QCoreApplication::processEvents();
    // The picture is written only when the variable names a directory; without it the test still
    // checks that the tab shows its row.
    const QString path = qEnvironmentVariable("ZELM_SCREENSHOT_DIR");
    if (!path.isEmpty())
        frame->grab().save(path + QStringLiteral("/employee_tabs.png"));
    EXPECT_EQ(frame->dbgSzkolenia->RecordCount(), 1);
}

TEST_F(EmployeeTabsGuiTest, RentalsTabFollowsTheEmployeeAndShowsOpenRentalsUntilUnticked) {
    const QString other = employee(QStringLiteral("N-1"), QStringLiteral("Nowak"));
    const qint64 lathe =
        exec(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('T-1', 'Tokarka')"));
    const qint64 drill = exec(
        QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('W-1', 'Wiertarka')"));
    // Writes an issue, type 'W'. The return further down is a row of its own, type 'Z', which
    // names the issue it closes in id_wyp_wyp.
    const auto issue = [&](qint64 machine, const QString& to) {
        return exec(QStringLiteral("insert into wypozyczenia (typ_wyp, id_mas_wyp, id_pra_wyp, "
                                   "data_wyd_wyp, data_zwr_wyp, id_wyp_wyp) values ('W', %1, %2, "
                                   "'2024-03-01', '2024-03-10', 1)")
                        .arg(machine)
                        .arg(to));
    };
    // K-1 took the lathe and gave it back, and still has the drill. N-1 holds the lathe, so one
    // machine appears under both employees and the tab has to filter by employee as well as by
    // machine.
    const qint64 returned = issue(lathe, employeeId);
    exec(QStringLiteral("insert into wypozyczenia (typ_wyp, id_mas_wyp, id_pra_wyp, data_zwr_wyp, "
                        "id_wyp_wyp) values ('Z', %1, %2, '2024-03-08', %3)")
             .arg(lathe)
             .arg(employeeId)
             .arg(returned));
    issue(drill, employeeId);
    issue(lathe, other);
    TPracownicyFrame* frame = openOn(&TPracownicyFrame::tsWyp);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->cbZwr->isChecked());
    // With the box ticked only open rentals are listed, which for K-1 is the drill.
    ASSERT_EQ(frame->dbWyp->RecordCount(), 1);
    EXPECT_EQ(frame->qWyp->FieldText(QStringLiteral("kod_mas")), QStringLiteral("W-1"));
    // Unticked, both issues are listed. The return has its own database row but does not count as
    // a third rental.
    frame->cbZwr->click();
    EXPECT_EQ(frame->dbWyp->RecordCount(), 2);
    // Moving to another employee is enough to refill the tab: its one rental replaces the two of
    // K-1.
    frame->qPraPracownicy->Locate(QStringLiteral("id_pra"), other);
    EXPECT_EQ(frame->dbWyp->RecordCount(), 1);

    // Without right "P" nothing is added, with the rights warning.
    frame->pcPracownicy->setCurrentWidget(frame->tsUprawnienia);
    // The rights change while the module is open, so the button has to check them when it is
    // clicked. No script is queued, as no editor is expected to open.
    form->RightsText = QStringLiteral("1");
    frame->sbDodajUprawnienie->click();
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_EQ(count(QStringLiteral("uprawnienia"), QStringLiteral("1 = 1")), 0);
}

// Adds what the equipment tab needs: units of measure, a product counted in pairs, an employee who
// issues the items and a product picker that answers without a window.
class EquipmentTabTest : public EmployeeTabsGuiTest {
protected:
    void SetUp() override {
        EmployeeTabsGuiTest::SetUp();
        // Two units are created so that the choice means something: after the pick the editor has
        // to show 'para', the product's own unit.
        pieces = exec(QStringLiteral("insert into jednostki_miary (kod_jm) values ('szt')"));
        pairs = exec(QStringLiteral("insert into jednostki_miary (kod_jm) values ('para')"));
        boots = exec(QStringLiteral("insert into produkty (kod, nazwa, fk_jm, grupa_prod) values "
                                    "('BUT-1', 'Buty', %1, 1)")
                         .arg(pairs));
        issuer = employee(QStringLiteral("W-1"), QStringLiteral("Wydający"));
        // There is no condition, so the current user is covered too. The editor proposes the
        // user's employee as the issuer, and that is how the stored items get this id.
        exec(QStringLiteral("update uzytkownicy set ID_PRC_UZT = ") + issuer);
        // Picks the boots whatever is asked, and keeps the request so that a test can check which
        // product group the editor wanted.
        core::ModuleServices().production.ProductPickList = [this](core::TStringMap* params,
                                                                   QWidget*) {
            productAsked = *params;
            (*params)[QStringLiteral("ID")] = QString::number(boots);
            return 1;
        };
    }
    // A new item through the tab's list: the product picked, the usable-until date and the
    // reminder days (negative: no reminder).
    void addItem(TfmWpsLst* list, const QDate& usableUntil, int days) {
        script<TfrWpsEdc>([usableUntil, days](TfrWpsEdc& e) {
            EXPECT_FALSE(e.ckPrzypomnienie->isChecked());
            // isVisibleTo() asks whether the box would show once its dialog is shown, so the
            // answer depends on the tick and not on the state of the window.
            EXPECT_FALSE(e.spDni->isVisibleTo(&e));
            // The pick fills in the unit as well, so the unit is checked after it and not chosen
            // by hand.
            e.btProd->click();
            EXPECT_EQ(e.cbJm->currentText(), QStringLiteral("para"));
            e.edIlosc->setText(QStringLiteral("2"));
            e.dtDataUzywalnosci->setPickerDate(usableUntil);
            // Zero is a valid number of days, a reminder on the last day itself, so only a
            // negative value means none.
            if (days >= 0) {
                e.ckPrzypomnienie->setChecked(true);
                e.spDni->setValue(days);
            }
            e.sbOK->click();
        });
        list->lbDodaj->click();
    }
    // Reads only reminders that belong to an equipment item. It returns a single value, so callers
    // keep one such reminder at a time.
    QString reminder(const QString& columns) {
        return one(QStringLiteral("select ") + columns +
                   QStringLiteral(" from powiadomienia where ID_WPS_POW is not null"));
    }

    qint64 pieces = 0, pairs = 0, boots = 0;
    QString issuer;
    core::TStringMap productAsked;
};

TEST_F(EquipmentTabTest, AnItemWithReminderDaysHasOneReminderLinkedToItsHolder) {
    TPracownicyFrame* frame = openOn(&TPracownicyFrame::tsWps);
    ASSERT_NE(frame, nullptr);
    auto* list = qobject_cast<TfmWpsLst*>(frame->EquipmentList.data());
    ASSERT_NE(list, nullptr);
    addItem(list, QDate(2024, 3, 20), 7);
    EXPECT_TRUE(alerts.empty()) << alertTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(productAsked[QStringLiteral("GRUPA_PROD")], QStringLiteral("1"));
    // The holder is the employee of the tab and the issuer is the user's employee: two different
    // people, so swapped columns would be noticed.
    EXPECT_EQ(one(QStringLiteral("select ID_PRA_WPS || '|' || ID_PRA_WYDAL_WPS || '|' || "
                                 "ID_JM_WPS || '|' || PRZYPOMNIENIE_DNI_WPS from wyposazenie2")),
              employeeId + QLatin1Char('|') + issuer + QLatin1Char('|') + QString::number(pairs) +
                  QStringLiteral("|7"));
    // The reminder starts the given days before the last usable day: 20 March less 7 is 13 March,
    // while the event date stays 20 March. A new reminder has ID_SPO_POW 1.
    EXPECT_EQ(reminder(QStringLiteral("substr(DATA_START_POW, 1, 10) || '|' || "
                                      "substr(DATA_ZDARZENIA_POW, 1, 10) || '|' || ID_SPO_POW || "
                                      "'|' || OPIS_POW")),
              QStringLiteral("2024-03-13|2024-03-20|1|Upływa termin używalności wyposażenia "
                             "BUT-1 dla pracownika: JAN KOWALSKI."));
    // The reminder reaches the employee through this link row, which is counted apart from the
    // reminder itself.
    EXPECT_EQ(count(QStringLiteral("pra2pow"), QStringLiteral("ID_PRA_P2P = ") + employeeId), 1);
    EXPECT_EQ(list->qMain->RecordCount(), 1);

    // Closed by the user, then re-saved with a later date: updated in place, still closed.
    const QString item = one(QStringLiteral("select ID_WPS from wyposazenie2"));
    // Set by SQL as if the user had closed the reminder; the save below must not put the state
    // back to 1.
    exec(QStringLiteral("update powiadomienia set ID_SPO_POW = 2"));
    script<TfrWpsEdc>([](TfrWpsEdc& e) {
        EXPECT_TRUE(e.ckPrzypomnienie->isChecked());
        EXPECT_EQ(e.spDni->value(), 7);
        e.dtDataUzywalnosci->setPickerDate(QDate(2024, 4, 30));
        // With 0 days the start and the event fall on the same day, 30 April for both.
        typeValue(e.spDni, 0);
        e.sbOK->click();
    });
    list->EditItem(item.toInt());
    // One reminder and one link after the second save: the existing rows were reused, which is
    // also why the closed state could survive.
    EXPECT_EQ(count(QStringLiteral("powiadomienia"), QStringLiteral("1 = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("pra2pow"), QStringLiteral("1 = 1")), 1);
    EXPECT_EQ(reminder(QStringLiteral("substr(DATA_START_POW, 1, 10) || '|' || "
                                      "substr(DATA_ZDARZENIA_POW, 1, 10) || '|' || ID_SPO_POW")),
              QStringLiteral("2024-04-30|2024-04-30|2"));

    // Deleting the item deletes its reminder and the link.
    answers = {core::AlertYes};
    // The reminder and the link are separate rows in other tables, so each is counted to show that
    // nothing is left pointing to the deleted item.
    EXPECT_EQ(list->DeleteItem(item.toInt()), 1);
    EXPECT_EQ(count(QStringLiteral("wyposazenie2"), QStringLiteral("1 = 1")), 0);
    EXPECT_EQ(count(QStringLiteral("powiadomienia"), QStringLiteral("1 = 1")), 0);
    EXPECT_EQ(count(QStringLiteral("pra2pow"), QStringLiteral("1 = 1")), 0);
}

// An item stored without reminder days (none, or a blank another program wrote): the clerk
// ticks "Powiadomienie", leaves the days as the box shows them (0) and confirms: the days are
// saved 0, the reminder is made on the usable-until day, and the item reopens ticked.
TEST_F(EquipmentTabTest, AReminderTickedOverNoStoredDaysIsSavedWithTheDaysShown) {
    TPracownicyFrame* frame = openOn(&TPracownicyFrame::tsWps);
    ASSERT_NE(frame, nullptr);
    auto* list = qobject_cast<TfmWpsLst*>(frame->EquipmentList.data());
    ASSERT_NE(list, nullptr);
    // Both forms of "no days" have to behave alike: a NULL and an empty text.
    for (const char* none : {"NULL", "''"}) {
        SCOPED_TRACE(none);
        // Clears reminders from the round before, so that reminder() finds just the one made in
        // this round.
        exec(QStringLiteral("delete from powiadomienia"));
        // The days go into the SQL unquoted, so that NULL is the null value and '' an empty text.
        const qint64 item = exec(
            QStringLiteral("insert into wyposazenie2 (ID_PRA_WPS, ID_PROD_WPS, ILOSC_WPS, "
                           "ID_JM_WPS, DATA_WYDANIA_WPS, DATA_UZYWALNOSCI_WPS, ID_PRA_WYDAL_WPS, "
                           "PRZYPOMNIENIE_DNI_WPS) values (%1, %2, 1, %3, '2024-01-10', "
                           "'2024-05-20', %4, %5)")
                .arg(employeeId, QString::number(boots), QString::number(pairs), issuer,
                     QLatin1String(none)));
        script<TfrWpsEdc>([](TfrWpsEdc& e) {
            EXPECT_FALSE(e.ckPrzypomnienie->isChecked());
            e.ckPrzypomnienie->click();
            EXPECT_TRUE(e.spDni->isVisibleTo(&e));
            // The days are only read and never set here: the save has to take the shown 0 although
            // nobody typed it.
            EXPECT_EQ(e.spDni->value(), 0);
            e.sbOK->click();
        });
        // A saved edit returns the id of the item.
        EXPECT_EQ(list->EditItem(static_cast<int>(item)), static_cast<int>(item));
        EXPECT_TRUE(alerts.empty()) << alertTexts().join(QLatin1Char('|')).toStdString();
        // quote() tells the number 0 from the text '0', which would come back in quotes, and from
        // a missing value, which would come back as NULL.
        EXPECT_EQ(one(QStringLiteral("select quote(PRZYPOMNIENIE_DNI_WPS) from wyposazenie2 "
                                     "where ID_WPS = ") +
                      QString::number(item)),
                  QStringLiteral("0"));
        // 20 May less 0 days: the start equals the event date.
        EXPECT_EQ(reminder(QStringLiteral("substr(DATA_START_POW, 1, 10) || '|' || "
                                          "substr(DATA_ZDARZENIA_POW, 1, 10)")),
                  QStringLiteral("2024-05-20|2024-05-20"));
        // Reopening shows that the tick depends on whether days are stored and not on their being
        // above zero.
        script<TfrWpsEdc>([](TfrWpsEdc& e) {
            EXPECT_TRUE(e.ckPrzypomnienie->isChecked());
            EXPECT_EQ(e.spDni->value(), 0);
            e.sbAnuluj->click();
        });
        list->EditItem(static_cast<int>(item));
        exec(QStringLiteral("delete from wyposazenie2"));
    }
}

TEST_F(EquipmentTabTest, IssuerMustBeARealEmployeeAndAReminderThatFailsRefusesTheSave) {
    TPracownicyFrame* frame = openOn(&TPracownicyFrame::tsWps);
    ASSERT_NE(frame, nullptr);
    auto* list = qobject_cast<TfmWpsLst*>(frame->EquipmentList.data());
    ASSERT_NE(list, nullptr);
    // No employee of the user: the issuer starts as no choice and is refused.
    exec(QStringLiteral("update uzytkownicy set ID_PRC_UZT = NULL"));
    // The checks run in order and stop at the first failure. The first OK ends at the missing
    // product; once that is picked, the second gets past it and ends at the missing issuer, so the
    // two alerts stand in this order.
    script<TfrWpsEdc>([this](TfrWpsEdc& e) {
        e.sbOK->click();
        e.btProd->click();
        e.edIlosc->setText(QStringLiteral("1"));
        e.sbOK->click();
        EXPECT_EQ(alertTexts(), (QStringList{QStringLiteral("Nie wybrano asortymentu!"),
                                             QStringLiteral("Proszę wskazać pracownika!")}));
        e.sbAnuluj->click();
    });
    list->lbDodaj->click();
    EXPECT_EQ(count(QStringLiteral("wyposazenie2"), QStringLiteral("1 = 1")), 0);

    // A reminder that cannot be written rolls the item back.
    alerts.clear();
    // The issuer is put back first, otherwise the save would be refused before it ever came to the
    // reminder.
    exec(QStringLiteral("update uzytkownicy set ID_PRC_UZT = ") + issuer);
    // Only the writing of reminders is blocked, so the item itself could be stored; the count of
    // zero below then shows that it was undone.
    exec(
        QStringLiteral("create trigger no_reminder before insert on powiadomienia begin select "
                       "raise(abort, 'locked'); end"));
    script<TfrWpsEdc>([](TfrWpsEdc& e) {
        e.btProd->click();
        e.edIlosc->setText(QStringLiteral("1"));
        e.ckPrzypomnienie->setChecked(true);
        e.spDni->setValue(3);
        e.sbOK->click();
        if (e.isVisible())
            e.sbAnuluj->click();
    });
    list->lbDodaj->click();
    // Looks for the one text among all that was shown, so further messages beside it do not fail
    // the test.
    EXPECT_TRUE(shown().contains(QStringLiteral("Nie można dodać powiadomienia!")))
        << shown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("wyposazenie2"), QStringLiteral("1 = 1")), 0);

    // No current employee: "Dodaj" does nothing.
    frame->xcbSzukaj->setCurrentIndex(frame->xcbSzukaj->findData(QStringLiteral("nazwisko_pra")));
    frame->xeditSzukaj->setText(QStringLiteral("nikt taki"));
    ASSERT_EQ(frame->dbgPracownicy->RecordCount(), 0);
    // No script is queued: 0 is returned without an editor being opened.
    EXPECT_EQ(list->AddItem(), 0);
}

// The issuer's check reads the system employee: under another program's lock and over a
// damaged page of the employees that is no real issuer; the save is refused at that one
// failure, the editor stays open and nothing is written.
TEST_F(EquipmentTabTest, AnIssuerCheckNotReadRefusesTheSave) {
    TPracownicyFrame* frame = openOn(&TPracownicyFrame::tsWps);
    ASSERT_NE(frame, nullptr);
    auto* list = qobject_cast<TfmWpsLst*>(frame->EquipmentList.data());
    ASSERT_NE(list, nullptr);
    // A second connection for the faults to work with, declared outside the loop because it has to
    // last through all of them.
    platform::db::Connection other;
    for (const zelmtest::DatabaseFault& c : zelmtest::LockedAndDamagedFaults(
             db(), other, home.file(QStringLiteral("db/maszyny.mdb")), "PRACOWNICY")) {
        script<TfrWpsEdc>([&](TfrWpsEdc& e) {
            // The product and the quantity are entered while the database can still be read, so
            // the save gets as far as the issuer's check.
            e.btProd->click();
            e.edIlosc->setText(QStringLiteral("1"));
            // Alerts, messages and the remembered waiting are reset right before the fault, so
            // that what is counted below belongs to this save alone.
            alerts.clear();
            messages.clear();
            platform::db::forgetBusyWait();
            // The counter keeps running on this thread, so the failures of the save are the
            // difference between two readings.
            const int before = platform::db::failuresOnThisThread();
            c.fault();
            e.sbOK->click();
            const int failures = platform::db::failuresOnThisThread() - before;
            // Cured before the checks, because an assertion that leaves the script early would
            // otherwise leave the fault in place, and the count after the loop's click needs a
            // readable table.
            c.cure();
            // Exactly one failure means that the save stopped at the first read that failed and
            // tried no further statement.
            EXPECT_EQ(failures, 1) << c.what;
            EXPECT_TRUE(e.isVisible()) << c.what;
            // The cause alone, without the statement that met it.
            const QStringList told = alertTexts() + messages;
            // Asserted, since back() on the next line needs at least one text. Alerts and messages
            // are joined because the cause may be told in either way.
            ASSERT_EQ(told.size(), 1) << c.what << ": " << told.join(" / ").toStdString();
            EXPECT_TRUE(told.back().contains(c.phrase))
                << c.what << ": " << told.join(" / ").toStdString();
            // The editor is still open after the refusal and has to be closed for the click on
            // "Dodaj" to finish.
            e.sbAnuluj->click();
        });
        list->lbDodaj->click();
        EXPECT_EQ(count(QStringLiteral("wyposazenie2"), QStringLiteral("1 = 1")), 0) << c.what;
    }
}

}  // namespace
}  // namespace employeetabstest
