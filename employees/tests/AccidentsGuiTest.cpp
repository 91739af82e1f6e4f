/*
 * Drives the accident module, its two editors, the involvement dialog and the printout through
 * their real widgets against a test database. The fixture opens the shell, registers the
 * employees' modules and replaces the machine picker and the print preview with functions that
 * answer from a queue or record what they get. Modal dialogs are scripted: a test first queues
 * what to do in the next dialog and then clicks the button that opens it. Results are checked in
 * the widgets, in the recorded alerts and by direct SQL on the tables.
 */
#include <sqlite3.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <deque>

#include "core/DatabaseBusy.h"
#include "core/MainFormServices.h"
#include "core/tests/ShellTestFixture.h"
#include "employees/EmployeesRegistration.h"
#include "employees/ListaPracownikowFormUnit.h"
#include "employees/PraWypadekFormUnit.h"
#include "employees/WypadekFormUnit.h"
#include "employees/WypadekPrintFormUnit.h"
#include "employees/WypadkiFrameUnit.h"
#include "framework/TxDataSet.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/db/Connection.h"
#include "platform/grid/XDBGrid.h"
#include "platform/report/ReportDocument.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/ListReads.h"

namespace accidentsguitest {
namespace {

using employees::AccidentForm;
using employees::TMasWypadekForm;
using employees::TPokazWypadekForm;
using employees::TPraWypadekForm;
using employees::TWypadkiFrame;

// Holds three machines and two employees by their ids, along with helpers that insert rows, read
// tables back and script the dialogs. Each test starts from this data and adds the accidents it
// needs.
class AccidentsGuiTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        makeForm();
        form->PrepareWindow();
        // The letter W is the right the module asks for before adding, editing or deleting; the
        // delete test takes it away for a while.
        form->RightsText = QStringLiteral("W1");
        core::UserSession() = {QStringLiteral("ADMINISTRATOR"), QStringLiteral("1"), true};
        // Registers the modules that TearDown removes again and fills the service slot through
        // which the machine editor is opened.
        employees::RegisterEmployees();
        // Stands in for the machine picker. Each call uses up one queued answer of id, name,
        // description and state; with an empty queue it behaves like a picker that was cancelled.
        core::ModuleServices().machines.MachinePicker = [this](QWidget*) {
            if (picks.empty())
                return QStringList{QString(), QString(), QString(), QStringLiteral("CANCEL")};
            const QStringList answer = picks.front();
            picks.pop_front();
            return answer;
        };
        // Keeps the document instead of showing it, so a test can read the texts of its pages
        // afterwards.
        core::PrintServices().Preview = [this](const platform::report::Document& d, QWidget*) {
            previews.push_back(d);
        };
        // The three machines have different kinds: 0, 3 and 2. No machine has kind 1, which the
        // kind filter test uses to get an empty list.
        press = machine(QStringLiteral("P-1"), QStringLiteral("Prasa"), 0);
        drill = machine(QStringLiteral("W-1"), QStringLiteral("Wiertarka"), 3);
        line = machine(QStringLiteral("L-1"), QStringLiteral("Linia"), 2);
        nowak = employee(QStringLiteral("N-1"), QStringLiteral("NOWAK"), QStringLiteral("JAN"));
        adamska = employee(QStringLiteral("A-1"), QStringLiteral("ADAMSKA"), QStringLiteral("EWA"));
    }

    void TearDown() override {
        // The slots can hold functions that capture this fixture or a test's local variables, so
        // they are emptied before those go away.
        core::PrintServices() = core::PrintServiceSlots();
        core::UnregisterModule(120);
        core::UnregisterModule(200);
        ShellTest::TearDown();
    }

    // Returns the id of the last inserted row, which means something only after an insert. For an
    // update the callers ignore it.
    QString exec(const QString& sql) {
        db().execute(sql);
        return QString::number(db().lastInsertId());
    }
    // %2 stands twice in the text, so the name also makes up the description: "Prasa" gives "opis
    // Prasa".
    QString machine(const QString& code, const QString& name, int kind) {
        return exec(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas, opis_mas, rodzaj_mas) "
                                   "values ('%1', '%2', 'opis %2', %3)")
                        .arg(code, name)
                        .arg(kind));
    }
    // The position and the unit are simply the rows with the lowest ids already in their tables,
    // so checks must not depend on which ones these are.
    QString employee(const QString& code, const QString& surname, const QString& firstName) {
        return exec(QStringLiteral("insert into pracownicy (kod_pra, nazwisko_pra, imie_pra, "
                                   "id_sta_pra, id_kor_pra) values ('%1', '%2', '%3', (select "
                                   "min(id_sta) from stanowiska), (select min(id_kor) from "
                                   "komorkiorganizacyjne))")
                        .arg(code, surname, firstName));
    }
    // Circumstances and remarks are stored as empty strings, not as NULL.
    QString accident(const QString& machineId, const QString& when, const QString& cause) {
        return exec(QStringLiteral("insert into wypadki (id_mas_wyp, przyczyna_wyp, "
                                   "okolicznosci_wyp, uwagi_wyp, data_wypadku_wyp) values (%1, "
                                   "'%2', '', '', '%3')")
                        .arg(machineId, cause, when));
    }
    // Reads the first column of every row as text, in the order the query gives.
    QStringList column(const QString& sql) {
        platform::db::Query q(&db());
        q.setSql(sql);
        q.open();
        QStringList values;
        for (; !q.eof(); q.next())
            values << q.text(0);
        return values;
    }
    // Gives "employee id=note" for each row, ordered by the row's own id. In SQL a NULL note makes
    // the whole joined text NULL, so a test that stores such notes needs a query of its own with
    // coalesce.
    QStringList involvedRows(const QString& id) {
        return column(QStringLiteral("select id_pra_w2p || '=' || opis_w2p from wyp2pra where "
                                     "id_wyp_w2p = ") +
                      id + QStringLiteral(" order by id_w2p"));
    }
    // A failed check here doesn't end the test, because the ASSERT macros can't be used in a
    // function that returns a value. Callers therefore test the pointer with ASSERT_NE before
    // using it.
    TWypadkiFrame* openModule() {
        form->WczytajModul(120);
        auto* frame = qobject_cast<TWypadkiFrame*>(form->CurrentModule);
        EXPECT_NE(frame, nullptr);
        return frame;
    }
    // Waits for the list reads to finish, or the grid could still show the rows of the previous
    // filter. The causes are sorted, so the expected lists are alphabetical and do not depend on
    // the order of the grid.
    static QStringList listed(TWypadkiFrame* frame) {
        zelmtest::WaitForLists();
        QStringList causes;
        for (int recNo = 1; recNo <= frame->dbgWypadki->RecordCount(); ++recNo)
            causes << frame->dbgWypadki->FieldText(recNo, QStringLiteral("przyczyna_wyp"));
        causes.sort();
        return causes;
    }
    // Replaces the grid's selection with the rows of the given ids. Records are counted from 1,
    // and an id that is not listed is passed over without an error.
    static void mark(TWypadkiFrame* frame, const QStringList& ids) {
        platform::grid::TXDBGrid* grid = frame->dbgWypadki;
        grid->ClearSelectedRecords();
        for (int recNo = 1; recNo <= grid->RecordCount(); ++recNo) {
            if (ids.contains(grid->FieldText(recNo, QStringLiteral("id_wyp"))))
                grid->SelectRecord(recNo);
        }
    }
    // "Szukaj" beside the list: the involvement dialog picks the employee in the employee
    // picker and takes the note.
    void involve(AccidentForm& editor, const QString& employeeId, const QString& note) {
        // The steps are queued before the click at the end, because that click returns only after
        // the modal dialog has closed. The picker's steps are queued inside the dialog's own, just
        // before the click that opens the picker. A failed ASSERT leaves only the function it
        // stands in, not the test.
        dialogs.next([this, employeeId, note](QDialog* d) {
            auto* dialog = qobject_cast<TPraWypadekForm*>(d);
            ASSERT_NE(dialog, nullptr);
            dialogs.next([employeeId](QDialog* p) {
                auto* picker = qobject_cast<employees::TListaPracownikowForm*>(p);
                ASSERT_NE(picker, nullptr);
                ASSERT_TRUE(
                    picker->qListaPracownikow->Locate(QStringLiteral("id_pra"), employeeId));
                picker->sbOK->click();
            });
            dialog->sbSzukaj->click();
            dialog->memoOpis->setPlainText(note);
            dialog->sbOK->click();
        });
        editor.sbSzukajPracownika->click();
    }
    // One text for each row, "surname/first name/note", in the order shown on the form.
    static QStringList rows(const AccidentForm& e) {
        QStringList texts;
        for (int i = 0; i < e.lvPracownicy->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = e.lvPracownicy->topLevelItem(i);
            texts << item->text(0) + QLatin1Char('/') + item->text(1) + QLatin1Char('/') +
                         item->text(2);
        }
        return texts;
    }
    // Queues steps for the next dialog and checks that it is the expected editor. The body is
    // copied into the queued function, but what it captures by reference must live until the
    // dialog has run.
    template <class Editor>
    void script(const std::function<void(Editor&)>& body) {
        dialogs.next([body](QDialog* d) {
            auto* e = qobject_cast<Editor*>(d);
            ASSERT_NE(e, nullptr);
            body(*e);
        });
    }

    // Answers for the machine picker, used from the front.
    std::deque<QStringList> picks;
    // Documents that were sent to the preview, in the order of printing.
    std::vector<platform::report::Document> previews;
    QString press, drill, line, nowak, adamska;
};

// Follows one accident from its entry with two employees to an edit that removes one of them and
// changes the machine, checking the stored rows after each save.
TEST_F(AccidentsGuiTest, ModuleAddsEditsMovesAndPrintsAnAccidentWithItsEmployees) {
    TWypadkiFrame* frame = openModule();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->dbgWypadki->RecordCount(), 0);

    picks.push_back(
        {press, QStringLiteral("Prasa"), QStringLiteral("opis Prasa"), QStringLiteral("OK")});
    // Only queued here; it runs during the click on sbDodaj further down, when the editor opens.
    script<TPokazWypadekForm>([&](TPokazWypadekForm& e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Dodaj Wypadek"));
        EXPECT_TRUE(e.sbDrukujWypadek->isHidden());
        e.sbSzukajMaszyny->click();
        EXPECT_EQ(e.editMaszyna->text(), QStringLiteral("Prasa"));
        e.dtpWypadek->setPickerDate(QDate(2024, 3, 5));
        e.dtpWypadekTime->setDateTime(QDateTime(QDate(2024, 3, 5), QTime(10, 15)));
        // The spaces around the cause and around the first note check the trimming: the tables
        // must later hold "poślizg" and "stłuczenie".
        e.memoPrzyczyna->setPlainText(QStringLiteral(" poślizg "));
        e.memoOkolicznosci->setPlainText(QStringLiteral("mokra posadzka"));
        involve(e, nowak, QStringLiteral(" stłuczenie "));
        involve(e, adamska, QStringLiteral("świadek"));
        // The same employee again is refused.
        involve(e, nowak, QStringLiteral("drugi raz"));
        EXPECT_EQ(alertTexts(),
                  QStringList{QStringLiteral("Pracownik NOWAK JAN jest już wpisany na listę!")});
        EXPECT_EQ(rows(e), (QStringList{QStringLiteral("NOWAK/JAN/stłuczenie"),
                                        QStringLiteral("ADAMSKA/EWA/świadek")}));
        EXPECT_EQ(e.EmployeeIds, (QStringList{nowak, adamska}));
        EXPECT_FALSE(e.Changed);  // a new accident is never "changed"
        e.sbOK->click();
    });
    frame->sbDodaj->click();
    // Drops the refusal recorded in the first editor, so that the check of the question in the
    // second one sees its own text only.
    alerts.clear();
    ASSERT_EQ(frame->dbgWypadki->RecordCount(), 1);
    const QString id = frame->qWypWypadki->FieldText(QStringLiteral("id_wyp"));
    // The date and the time come from two pickers and are stored as one value: 5 March 2024 and
    // 10:15 give "2024-03-05 10:15:00".
    EXPECT_EQ(one(QStringLiteral("select id_mas_wyp || '|' || przyczyna_wyp || '|' || "
                                 "data_wypadku_wyp from wypadki where id_wyp = ") +
                  id),
              press + QStringLiteral("|poślizg|2024-03-05 10:15:00"));
    EXPECT_EQ(involvedRows(id), (QStringList{nowak + QStringLiteral("=stłuczenie"),
                                             adamska + QStringLiteral("=świadek")}));

    // Editing: "Nie" to the untick keeps the row, "Tak" removes it; the accident moves to
    // the drill; the print shows the accident as stored.
    picks.push_back({drill, QStringLiteral("Wiertarka"), QStringLiteral("opis Wiertarka"),
                     QStringLiteral("OK")});
    script<TPokazWypadekForm>([&](TPokazWypadekForm& e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Szczegóły Wypadku"));
        EXPECT_FALSE(e.Changed);
        EXPECT_EQ(e.editMaszyna->text(), QStringLiteral("Prasa"));
        EXPECT_EQ(e.dtpWypadekTime->dateTime().time(), QTime(10, 15));
        // ADAMSKA now comes first although NOWAK was entered first, so item 0 in the steps below
        // is ADAMSKA. This is an ASSERT because those steps would otherwise work on the wrong row.
        ASSERT_EQ(rows(e), (QStringList{QStringLiteral("ADAMSKA/EWA/świadek"),
                                        QStringLiteral("NOWAK/JAN/stłuczenie")}));
        // The reply for the next question box: 2 stands for "Nie", 1 for "Tak". It must be set
        // before the untick, which asks at once.
        answers = {2};
        e.lvPracownicy->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        EXPECT_EQ(e.lvPracownicy->topLevelItem(0)->checkState(0), Qt::Checked);
        EXPECT_EQ(alertTexts(), QStringList{QStringLiteral(
                                    "Czy na pewno chesz usunąć wpis pracownika:\nADAMSKA EWA ?")});
        EXPECT_FALSE(e.Changed);
        answers = {1};
        e.lvPracownicy->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        EXPECT_EQ(rows(e), QStringList{QStringLiteral("NOWAK/JAN/stłuczenie")});
        // The ids must lose the same entry as the rows, since a row's employee is found by its
        // position.
        EXPECT_EQ(e.EmployeeIds, QStringList{nowak});
        EXPECT_TRUE(e.Changed);
        // Prints while the removal of ADAMSKA is not yet saved and before the machine is changed,
        // which is what the page checks at the end rely on.
        e.sbDrukujWypadek->click();
        e.sbSzukajMaszyny->click();
        EXPECT_EQ(e.editMaszyna->text(), QStringLiteral("Wiertarka"));
        answers = {1};  // "Czy chcesz zapisać zmiany?"
        e.sbOK->click();
    });
    frame->sbEdytuj->click();
    // The editor's save makes the module requery its list, so the reads must finish before the
    // current row's machine name is checked below.
    zelmtest::WaitForLists();
    EXPECT_EQ(one(QStringLiteral("select id_mas_wyp from wypadki where id_wyp = ") + id), drill);
    EXPECT_EQ(involvedRows(id), QStringList{nowak + QStringLiteral("=stłuczenie")});
    EXPECT_EQ(frame->qWypWypadki->FieldText(QStringLiteral("nazwa_mas")),
              QStringLiteral("Wiertarka"));

    // ADAMSKA had already been removed from the form when the print was asked for. Finding her and
    // her note on the page shows that the printout reads the tables and not the form.
    ASSERT_EQ(previews.size(), 1u);
    const QStringList page = previews[0].pageTexts(0);
    for (const char* text : {"Wypadek", "Kod Maszyny:", "P-1", "Prasa", "poślizg", "mokra posadzka",
                             "Pracownicy powiązani z wypadkiem:", "Nazwisko", "ADAMSKA", "NOWAK",
                             "stłuczenie", "świadek"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text;
}

// A save that leaves the employees as shown keeps their stored rows: notes with their
// spaces or none, a second row of one employee, a row of an employee no longer on file.
TEST_F(AccidentsGuiTest, EmployeesLeftAsShownKeepTheirStoredRows) {
    const QString id =
        accident(press, QStringLiteral("2024-03-05 10:15:00"), QStringLiteral("poślizg"));
    // The four rows become before[0] to before[3]: a note with outer spaces, a NULL note, a second
    // row for the same employee, and an employee id that has no record. In each text %1 is
    // replaced by the accident's id.
    for (const QString& values :
         {nowak + QStringLiteral(", %1, '  stłuczenie  '"), adamska + QStringLiteral(", %1, NULL"),
          adamska + QStringLiteral(", %1, 'drugi wpis'"),
          QStringLiteral("999999, %1, 'zwolniony'")})
        exec(QStringLiteral("insert into wyp2pra (id_pra_w2p, id_wyp_w2p, opis_w2p) values (") +
             values.arg(id) + QLatin1Char(')'));
    // Marks NULL with a text of its own, so that a NULL note turned into an empty one would show
    // up as a difference.
    const QString stored = QStringLiteral(
        "select id_w2p || '|' || id_pra_w2p || '|' || coalesce(opis_w2p, '<NULL>') from wyp2pra "
        "order by id_w2p");
    const QStringList before = column(stored);
    TWypadkiFrame* frame = openModule();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->dbgWypadki->RecordCount(), 1);
    script<TPokazWypadekForm>([&](TPokazWypadekForm& e) {
        // Three rows are shown for four stored ones: 999999 has no record among the employees and
        // is not listed.
        EXPECT_EQ(e.lvPracownicy->topLevelItemCount(), 3);
        e.memoPrzyczyna->setPlainText(QStringLiteral("poślizg na oleju"));
        answers = {1};  // "Czy chcesz zapisać zmiany?"
        e.sbOK->click();
    });
    frame->sbEdytuj->click();
    EXPECT_EQ(one(QStringLiteral("select przyczyna_wyp from wypadki where id_wyp = ") + id),
              QStringLiteral("poślizg na oleju"));
    // The changed cause was written, while the link rows are compared with their ids, employees
    // and notes as they were before the save.
    EXPECT_EQ(column(stored), before);

    // A row the clerk removed is deleted; every other stays as stored.
    script<TPokazWypadekForm>([&](TPokazWypadekForm& e) {
        answers = {1};
        // Item 0 is the first row of ADAMSKA, the one with the NULL note, so before[1] is the row
        // that must be missing at the end.
        e.lvPracownicy->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        // The first reply was for the removal; this one is for the question whether to save.
        answers = {1};
        e.sbOK->click();
    });
    frame->sbEdytuj->click();
    EXPECT_EQ(column(stored), (QStringList{before[0], before[2], before[3]}));
}

// Confirms the form three times with something missing and checks that each refusal names one
// field, leaves the window open and keeps what was typed.
TEST_F(AccidentsGuiTest, ModuleEditorRefusesAMissingMachineFirstAndKeepsItsInput) {
    TPokazWypadekForm editor;
    script<TPokazWypadekForm>([&](TPokazWypadekForm& e) {
        // Nothing has been queued in picks, so the picker answers "CANCEL".
        e.sbSzukajMaszyny->click();  // cancelled: no machine
        EXPECT_TRUE(e.editMaszyna->text().isEmpty());
        // Machine and cause are both empty at this point, and the machine alone is reported, so it
        // is checked first.
        e.sbOK->click();
        EXPECT_EQ(alertTexts(),
                  QStringList{QStringLiteral("Pole 'Nazwa Maszyny' nie może być puste!")});
        alerts.clear();
        picks.push_back({press, QStringLiteral("Prasa"), QString(), QStringLiteral("OK")});
        // With the machine filled in, the next confirmation gets as far as the cause.
        e.sbSzukajMaszyny->click();
        e.sbOK->click();
        EXPECT_EQ(alertTexts(),
                  QStringList{QStringLiteral("Pole 'Przyczyna' nie może być puste!")});
        alerts.clear();
        // A picker cancelled after a choice empties the machine again.
        e.sbSzukajMaszyny->click();
        // The cause is filled in now, so the message that follows can only be about the machine,
        // which the cancelled picker has emptied.
        e.memoPrzyczyna->setPlainText(QStringLiteral("upadek"));
        e.sbOK->click();
        EXPECT_EQ(alertTexts(),
                  QStringList{QStringLiteral("Pole 'Nazwa Maszyny' nie może być puste!")});
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(e.memoPrzyczyna->toPlainText(), QStringLiteral("upadek"));
        e.sbAnuluj->click();
    });
    // The queued steps run inside this call. Cancelling answers 2, and the empty table below shows
    // that none of the refused attempts left a row behind.
    EXPECT_EQ(editor.Execute(QStringLiteral("0"), 400), 2);
    EXPECT_EQ(one(QStringLiteral("select count(*) from wypadki")), QStringLiteral("0"));
}

// Opens the machine editor through the service slot, the way other modules reach it, and covers
// its answers: -1099 without a machine, 1 when confirmed and 2 when cancelled.
TEST_F(AccidentsGuiTest, MachineEditorThroughTheServiceSavesForItsMachineOnly) {
    auto& open = core::ModuleServices().employees.MachineAccidentEditor;
    // The slot is filled by RegisterEmployees in SetUp; an empty one would make the calls below
    // throw, so the test stops here instead.
    ASSERT_TRUE(open);
    // Without a machine: -1099 and no window (an unexpected dialog fails the test).
    EXPECT_EQ(open(QStringLiteral("0"), 400, QStringLiteral("0"), QStringLiteral("X"), nullptr),
              -1099);
    EXPECT_EQ(open(QStringLiteral("0"), 400, QString(), QStringLiteral("X"), nullptr), -1099);

    script<TMasWypadekForm>([&](TMasWypadekForm& e) {
        EXPECT_EQ(e.lblNazwaMaszyny->text(), QStringLiteral("Prasa"));
        e.sbOK->click();
        // This editor calls the field 'Przyczyna Wypadku', while the module's editor says
        // 'Przyczyna'. The two texts are not interchangeable in the checks.
        EXPECT_EQ(alertTexts(),
                  QStringList{QStringLiteral("Pole 'Przyczyna Wypadku' nie może być puste!")});
        e.memoPrzyczyna->setPlainText(QStringLiteral("przecięcie"));
        // Adds the employee directly with the answer the involvement dialog would give, so no
        // dialog has to be scripted.
        e.AddInvolvedEmployee({adamska, QStringLiteral("ADAMSKA"), QStringLiteral("EWA"),
                               QStringLiteral("palec"), QStringLiteral("OK")});
        e.sbOK->click();
    });
    EXPECT_EQ(open(QStringLiteral("0"), 400, press, QStringLiteral("Prasa"), nullptr), 1);
    const QString id =
        one(QStringLiteral("select id_wyp from wypadki where id_mas_wyp = ") + press);
    // one() gives "<no row>" when the query finds nothing; the id is used in further SQL, so the
    // test can't go on without a real one.
    ASSERT_NE(id, QStringLiteral("<no row>"));
    EXPECT_EQ(involvedRows(id), QStringList{adamska + QStringLiteral("=palec")});
    alerts.clear();

    // Opened untouched and confirmed: no question, nothing written.
    db().execute(
        QStringLiteral("create temp trigger no_write before update on wypadki begin "
                       "select raise(abort, 'zapis'); end"));
    // From here on the trigger aborts every update of wypadki. Result 1 without an alert therefore
    // means that no update was attempted.
    script<TMasWypadekForm>([&](TMasWypadekForm& e) {
        EXPECT_EQ(e.memoPrzyczyna->toPlainText(), QStringLiteral("przecięcie"));
        EXPECT_FALSE(e.Changed);
        e.sbOK->click();
    });
    EXPECT_EQ(open(id, 400, press, QStringLiteral("Prasa"), nullptr), 1);
    EXPECT_TRUE(alerts.empty());
    // Changed, "Nie" to the question: confirmed, nothing written.
    script<TMasWypadekForm>([&](TMasWypadekForm& e) {
        // Setting the text from code marks the accident as changed too, since the form no longer
        // counts it as its own filling of the fields.
        e.memoUwagi->setPlainText(QStringLiteral("nowe"));
        EXPECT_TRUE(e.Changed);
        answers = {2};
        e.sbOK->click();
    });
    // "Nie" still counts as confirmed, hence 1 and not 2. The trigger is still in place, so the
    // single recorded text, the question, shows that nothing was written.
    EXPECT_EQ(open(id, 400, press, QStringLiteral("Prasa"), nullptr), 1);
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Czy chcesz zapisać zmiany?")});
    alerts.clear();
    db().execute(QStringLiteral("drop trigger no_write"));

    // At another machine the accident is not found: the error, then empty fields.
    script<TMasWypadekForm>([&](TMasWypadekForm& e) {
        EXPECT_TRUE(e.memoPrzyczyna->toPlainText().isEmpty());
        e.sbAnuluj->click();
    });
    // The accident belongs to the press but is opened for the drill, so it is looked up by its
    // machine as well as its id. The form still appears after the error and has to be cancelled by
    // the steps above.
    EXPECT_EQ(open(id, 400, drill, QStringLiteral("Wiertarka"), nullptr), 2);
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Nie mogę znaleźć informacji o wypadku!")});
}

// Checks that the ids in EmployeeIds keep matching the rows when an edit is refused and when one
// is accepted. The accident is never saved, so the test works on the form's state alone.
TEST_F(AccidentsGuiTest, InvolvementDialogAndRowEditsKeepTheIdsInStep) {
    // Confirmed without an employee the dialog answers "CANCEL".
    TPraWypadekForm dialog;
    dialogs.next([&](QDialog*) {
        dialog.memoOpis->setPlainText(QStringLiteral("uwaga"));
        dialog.sbOK->click();
    });
    // The answer keeps its five places even when cancelled: the typed note stays in the fourth,
    // and the state in the last tells the caller not to use it.
    EXPECT_EQ(dialog.Execute(), (QStringList{QString(), QString(), QString(),
                                             QStringLiteral("uwaga"), QStringLiteral("CANCEL")}));

    TPokazWypadekForm editor;
    script<TPokazWypadekForm>([&](TPokazWypadekForm& e) {
        // The list is still empty, so there is no row to act on and both buttons give the same
        // warning.
        e.sbEdytuj->click();
        e.sbInfoPracownik->click();
        EXPECT_EQ(alertTexts(), (QStringList{QStringLiteral("Nie wybrano pracownika do edycji!"),
                                             QStringLiteral("Nie wybrano pracownika do edycji!")}));
        alerts.clear();
        e.AddInvolvedEmployee({nowak, QStringLiteral("NOWAK"), QStringLiteral("JAN"), QString(),
                               QStringLiteral("OK")});
        e.AddInvolvedEmployee({adamska, QStringLiteral("ADAMSKA"), QStringLiteral("EWA"),
                               QStringLiteral("świadek"), QStringLiteral("OK")});
        // Both the edit and the information button work on the current row, so it has to be set
        // before either is clicked.
        e.lvPracownicy->setCurrentItem(e.lvPracownicy->topLevelItem(0));
        // Changing the first row to the employee of the second is refused.
        dialogs.next([&](QDialog* d) {
            auto* involvement = qobject_cast<TPraWypadekForm*>(d);
            ASSERT_NE(involvement, nullptr);
            // The dialog opens with the row's employee already filled in, written as surname and
            // first name.
            EXPECT_EQ(involvement->editPracownik->text(), QStringLiteral("NOWAK JAN"));
            dialogs.next([&](QDialog* p) {
                auto* picker = qobject_cast<employees::TListaPracownikowForm*>(p);
                ASSERT_TRUE(picker->qListaPracownikow->Locate(QStringLiteral("id_pra"), adamska));
                picker->sbOK->click();
            });
            involvement->sbSzukaj->click();
            involvement->sbOK->click();
        });
        e.sbEdytuj->click();
        EXPECT_EQ(alertTexts(),
                  QStringList{QStringLiteral("Pracownik ADAMSKA EWA jest już wpisany na listę!")});
        // The refused change must leave the id of the first row as it was; otherwise both rows
        // would stand for ADAMSKA.
        EXPECT_EQ(e.EmployeeIds, (QStringList{nowak, adamska}));
        // A new note is taken.
        dialogs.next([&](QDialog* d) {
            auto* involvement = qobject_cast<TPraWypadekForm*>(d);
            involvement->memoOpis->setPlainText(QStringLiteral("złamanie"));
            involvement->sbOK->click();
        });
        // The employee is the same as before and only the note differs, so the check for
        // duplicates must not count the row against itself.
        e.sbEdytuj->click();
        EXPECT_EQ(rows(e), (QStringList{QStringLiteral("NOWAK/JAN/złamanie"),
                                        QStringLiteral("ADAMSKA/EWA/świadek")}));
        alerts.clear();
        e.sbInfoPracownik->click();
        ASSERT_EQ(alerts.size(), 1u);
        // The code N-1 appears neither in the rows nor in the answers given above, so the text has
        // to come from the stored employee. Only its beginning is compared, since the position
        // depends on what the database holds.
        EXPECT_TRUE(alerts[0].text.startsWith(
            QStringLiteral("Informacje o pracowniku: NOWAK JAN:\nKod: N-1\nStanowisko: ")))
            << alerts[0].text.toStdString();
        e.sbAnuluj->click();
    });
    EXPECT_EQ(editor.Execute(QStringLiteral("0"), 400), 2);
}

// Places accidents right at the edges of the filter's days and checks both ends of the range, then
// a range that runs backwards.
TEST_F(AccidentsGuiTest, DateFilterTakesTheWholeLastDayAndRefusesAReversedRange) {
    // The causes name the places around 5 to 6 March: "przed" is one minute too early, "od" the
    // first moment inside, "do" within the last day, and "po" the first moment after it.
    accident(press, QStringLiteral("2024-03-04 23:59:00"), QStringLiteral("przed"));
    accident(press, QStringLiteral("2024-03-05 00:00:00"), QStringLiteral("od"));
    accident(press, QStringLiteral("2024-03-06 10:00:00"), QStringLiteral("do"));
    accident(press, QStringLiteral("2024-03-07 00:00:00"), QStringLiteral("po"));
    TWypadkiFrame* frame = openModule();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->dbgWypadki->RecordCount(), 4);
    frame->cbWypadki->setChecked(true);
    const struct {
        QDate from, to;
        QStringList expected;
    } cases[] = {
        {QDate(2024, 3, 5), QDate(2024, 3, 6), {QStringLiteral("do"), QStringLiteral("od")}},
        {QDate(2024, 3, 6), QDate(2024, 3, 6), {QStringLiteral("do")}},
        {QDate(2024, 3, 4), QDate(2024, 3, 4), {QStringLiteral("przed")}},
    };
    // In the first case the upper bound is 7 March 00:00, exclusive: "od" and "do" are listed and
    // "po" is not. The second and third cases use one day for both ends, which must still cover
    // that whole day.
    for (const auto& c : cases) {
        frame->xdtPocz->setPickerDate(c.from);
        frame->xdtKon->setPickerDate(c.to);
        frame->sbFiltruj->click();
        EXPECT_EQ(listed(frame), c.expected) << c.from.toString().toStdString();
    }
    EXPECT_TRUE(alerts.empty());
    // The end is still 4 March from the last case, so a start of 7 March turns the range round.
    frame->xdtPocz->setPickerDate(QDate(2024, 3, 7));
    frame->sbFiltruj->click();
    EXPECT_EQ(
        alertTexts(),
        QStringList{QStringLiteral("Data końcowa nie może być wcześniejsza niż data początkowa!")});
    // The refused range does not requery, so the grid goes on showing the result of the last case.
    EXPECT_EQ(listed(frame), QStringList{QStringLiteral("przed")});
    frame->sbPokazWszystko->click();
    // The button has to untick the date filter itself; if it stayed on, the range would still be
    // refused and the four rows would not return.
    EXPECT_FALSE(frame->cbWypadki->isChecked());
    EXPECT_EQ(frame->dbgWypadki->RecordCount(), 4);
}

// Goes through the kind buttons first as an administrator and then as a user limited to two
// machines, to show that the two limits work together.
TEST_F(AccidentsGuiTest, KindFilterAndTheUsersMachinesLimitTheList) {
    accident(press, QStringLiteral("2024-01-01 08:00:00"), QStringLiteral("prasa"));
    accident(drill, QStringLiteral("2024-01-02 08:00:00"), QStringLiteral("wiertarka"));
    accident(line, QStringLiteral("2024-01-03 08:00:00"), QStringLiteral("linia"));
    TWypadkiFrame* frame = openModule();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(listed(frame), (QStringList{QStringLiteral("linia"), QStringLiteral("prasa"),
                                          QStringLiteral("wiertarka")}));
    frame->grRodzaj->button(1)->click();
    EXPECT_EQ(listed(frame), QStringList{QStringLiteral("prasa")});
    frame->grRodzaj->button(3)->click();
    EXPECT_EQ(listed(frame), QStringList{QStringLiteral("wiertarka")});
    // Button 2 asks for kind 1, which none of the three machines has. The line, of kind 2, must
    // not turn up here either.
    frame->grRodzaj->button(2)->click();
    EXPECT_TRUE(listed(frame).isEmpty());
    // "Pokaż Wszystko" keeps the kind.
    frame->grRodzaj->button(3)->click();
    frame->sbPokazWszystko->click();
    EXPECT_EQ(listed(frame), QStringList{QStringLiteral("wiertarka")});

    // A user limited to his machines: the press and the line only.
    exec(QStringLiteral("insert into pra2mas (id_pra_p2m, id_mas_p2m) values (%1, %2), (%1, %3)")
             .arg(nowak, press, line));
    // The limit is written to the user's record as well as to the session below, so the two agree
    // wherever the restriction looks.
    exec(QStringLiteral("update uzytkownicy set id_prc_uzt = %1, tylko_maszyny_pra_uzt = true "
                        "where id_uzy = 1")
             .arg(nowak));
    // The module is already open when the session changes, so the next requery must apply the new
    // limit without the frame being built again.
    core::UserSession().Employee = nowak;
    core::UserSession().OnlyMachines = true;
    frame->grRodzaj->button(0)->click();
    EXPECT_EQ(listed(frame), (QStringList{QStringLiteral("linia"), QStringLiteral("prasa")}));
    // Showing everything clears the search and the dates but must not lift the limit to the user's
    // machines.
    frame->sbPokazWszystko->click();
    EXPECT_EQ(listed(frame), (QStringList{QStringLiteral("linia"), QStringLiteral("prasa")}));
    frame->grRodzaj->button(3)->click();
    // The drill does have an accident of this kind, but it is not among the user's machines, so
    // both conditions together leave nothing.
    EXPECT_TRUE(listed(frame).isEmpty());
    frame->grRodzaj->button(1)->click();
    EXPECT_EQ(listed(frame), QStringList{QStringLiteral("prasa")});
}

// Deletes several marked accidents while one is blocked, and then tries again while another
// connection holds the database, checking after each attempt what is left and which messages were
// shown.
TEST_F(AccidentsGuiTest, DeleteGoesAccidentByAccidentAndReportsTheFailedOneOnce) {
    const QString a = accident(press, QStringLiteral("2024-01-01 08:00:00"), QStringLiteral("a"));
    const QString b = accident(press, QStringLiteral("2024-01-02 08:00:00"), QStringLiteral("b"));
    const QString c = accident(press, QStringLiteral("2024-01-03 08:00:00"), QStringLiteral("c"));
    const QString d = accident(press, QStringLiteral("2024-01-04 08:00:00"), QStringLiteral("d"));
    // Three of the four accidents get a link row, so that the blocked one has something the
    // rollback must restore. Accident d has none and is kept for the lock test.
    for (const QString& id : {a, b, c})
        exec(QStringLiteral("insert into wyp2pra (id_pra_w2p, id_wyp_w2p, opis_w2p) values (%1, "
                            "%2, 'x')")
                 .arg(nowak, id));
    TWypadkiFrame* frame = openModule();
    ASSERT_NE(frame, nullptr);

    // Without right "W" nothing is asked or deleted.
    form->RightsText = QStringLiteral("1");
    // A row is marked, so the missing right is the only thing that can stop the deletion. The
    // single alert shows that the question was not asked.
    mark(frame, {a});
    frame->sbUsun->click();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].text.startsWith(QStringLiteral("Nie można wykonać tej operacji!")));
    form->RightsText = QStringLiteral("W");
    alerts.clear();

    // Rows listed but none marked: the question, then nothing.
    frame->dbgWypadki->ClearSelectedRecords();
    frame->sbUsun->click();
    EXPECT_EQ(alertTexts(),
              QStringList{QStringLiteral("Czy na pewno chcesz usunąć wybrany(e) wypadek(ki)?")});
    EXPECT_EQ(frame->dbgWypadki->RecordCount(), 4);
    alerts.clear();

    db().execute(QStringLiteral("create temp trigger keep_b before delete on wypadki when "
                                "old.id_wyp = ") +
                 b + QStringLiteral(" begin select raise(abort, 'zablokowane'); end"));
    // The trigger lets the link row of b go and then aborts the delete of b itself, so the failure
    // comes in the middle of the transaction. It stands between a and c to show that the deletion
    // carries on after it.
    mark(frame, {a, b, c});
    frame->sbUsun->click();
    EXPECT_EQ(alertTexts(),
              (QStringList{QStringLiteral("Czy na pewno chcesz usunąć wybrany(e) wypadek(ki)?"),
                           QStringLiteral("Wypadek nie został poprawnie usunięty")}));
    EXPECT_EQ(listed(frame), (QStringList{QStringLiteral("b"), QStringLiteral("d")}));
    // The links of a and c are gone, while that of b, already deleted in its transaction, is back.
    EXPECT_EQ(column(QStringLiteral("select id_wyp_w2p from wyp2pra")), QStringList{b});
    // The level is the one recorded with the alert: 0 means that the transaction had ended before
    // the message waited for the user, so no lock is held meanwhile.
    EXPECT_EQ(alerts.back().transactionLevel, 0);

    // Another workstation holding the write lock: said as such after the rollback, nothing
    // deleted, and the connection is free for the next delete.
    sqlite3_busy_timeout(db().handle(), 100);
    platform::db::Connection other;
    // A second connection to the same database file plays the other workstation.
    other.open(db().path());
    other.beginTransaction();
    alerts.clear();
    mark(frame, {d});
    frame->sbUsun->click();
    // Frees the lock before the results are read and before the final delete, which must succeed
    // on the same connection that has just failed.
    other.rollback();
    EXPECT_EQ(alertTexts(),
              (QStringList{QStringLiteral("Czy na pewno chcesz usunąć wybrany(e) wypadek(ki)?"),
                           core::DatabaseBusyMessage}));
    EXPECT_EQ(alerts.back().transactionLevel, 0);
    EXPECT_EQ(listed(frame), (QStringList{QStringLiteral("b"), QStringLiteral("d")}));
    alerts.clear();
    mark(frame, {d});
    frame->sbUsun->click();
    EXPECT_EQ(listed(frame), QStringList{QStringLiteral("b")});
}

// Covers the case in which the nested section has no rows: its heading must print all the same.
TEST_F(AccidentsGuiTest, PrintoutOfAnAccidentWithoutEmployeesKeepsTheirHeading) {
    const QString id =
        accident(press, QStringLiteral("2024-03-05 10:15:00"), QStringLiteral("poślizg"));
    employees::TWypadekPrintForm print;
    print.LoadById(id);
    const platform::report::Document document = print.Prepare();
    ASSERT_EQ(document.pageCount(), 1);
    const QStringList page = document.pageTexts(0);
    // contains() compares whole texts, so "Uwagi" is found only as the column heading of the
    // employees and not in the caption "Uwagi:" of the accident.
    for (const char* text : {"Wypadek", "Nazwa Maszyny:", "Prasa", "Data Wypadku:", "poślizg",
                             "Pracownicy powiązani z wypadkiem:", "Imię", "Uwagi"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text;
}

// Checks what the list print asks for and, when a folder is given, saves pictures of the module,
// both editors and the printout.
TEST_F(AccidentsGuiTest, ListPrintAndScreenshots) {
    const QString id =
        accident(press, QStringLiteral("2024-03-05 10:15:00"), QStringLiteral("poślizg"));
    exec(QStringLiteral("insert into wyp2pra (id_pra_w2p, id_wyp_w2p, opis_w2p) values (%1, %2, "
                        "'stłuczenie')")
             .arg(nowak, id));
    TWypadkiFrame* frame = openModule();
    ASSERT_NE(frame, nullptr);
    core::GridReportRequest request;
    // Stands in for the options dialog: it checks the title offered, replaces it as a user would,
    // and answers true for confirmed.
    core::PrintServices().AskReportOptions = [](core::ReportOptionsDialogData& data, QWidget*) {
        EXPECT_EQ(data.title, QStringLiteral("Wypadki"));
        data.title = QStringLiteral("Wypadki 2024");
        return true;
    };
    // Records the request instead of building a report; the empty document it returns is enough
    // for the print to go on.
    core::PrintServices().BuildGridReport = [&](const core::GridReportRequest& r) {
        request = r;
        return platform::report::Document();
    };
    frame->sbDrukujMaszyny->click();
    // Two different titles: the caption given by the frame stays as it is, while the title printed
    // is the one changed in the options.
    EXPECT_EQ(request.reportTitle, QStringLiteral("Wydruk: Wypadki"));
    EXPECT_EQ(request.titleText, QStringLiteral("Wypadki 2024"));
    EXPECT_EQ(request.kind, 4);
    EXPECT_EQ(request.grid, frame->dbgWypadki);

    // The rest saves pictures and checks nothing, so without the variable the test is finished
    // here.
    const QString folder = qEnvironmentVariable("ZELM_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    form->resize(1000, 600);
    frame->resize(1000, 560);
    frame->grab().save(QDir(folder).filePath(QStringLiteral("wypadki.png")));
    script<TPokazWypadekForm>([&](TPokazWypadekForm& e) {
        e.grab().save(QDir(folder).filePath(QStringLiteral("wypadek.png")));
        e.sbAnuluj->click();
    });
    // The single accident in the list is the current row, so this opens it in the module's editor,
    // where the queued steps take the picture and cancel.
    frame->sbEdytuj->click();
    TMasWypadekForm machineEditor;
    script<TMasWypadekForm>([&](TMasWypadekForm& e) {
        e.grab().save(QDir(folder).filePath(QStringLiteral("maswypadek.png")));
        e.sbAnuluj->click();
    });
    // The same accident in the machine's editor. The id of the press must be given, as the
    // accident would not be found at another machine.
    machineEditor.Execute(id, 400, press, QStringLiteral("Prasa"));
    employees::TWypadekPrintForm print;
    print.LoadById(id);
    print.Prepare().pageImage(0).save(QDir(folder).filePath(QStringLiteral("wypadek-druk.png")));
}

}  // namespace
}  // namespace accidentsguitest
