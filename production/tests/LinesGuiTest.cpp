// The production lines module and the line editor, driven as a user would.
#include <QAction>
#include <QButtonGroup>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <deque>

#include "core/DatabaseBusy.h"
#include "core/uLogApp.h"
#include "core/uLogAppGrid.h"
#include "framework/TxDataSet.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/Connection.h"
#include "platform/grid/TxGridView.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/GradientPanel.h"
#include "production/tests/ProductionTest.h"
#include "production/ufmLprMain.h"
#include "production/ufmPowLst.h"
#include "production/ufrLprEdc.h"
#include "tests/support/DatabaseFaults.h"

namespace productionguitest {
namespace {

using production::TfmLprMain;
using production::TfrLprEdc;

// Drives the module's frame and the line editor through their buttons. Each test queues the
// answers of the pickers and the script of the editor, then clicks in the module; the click opens
// the editor, the script fills and closes it, and the checks then read the database, the lists and
// the recorded messages.
class LinesGuiTest : public productiontest::ProductionTest {
protected:
    LinesGuiTest() : ProductionTest(QStringLiteral("UMO")) {}

    void SetUp() override {
        ProductionTest::SetUp();
        // The older pickers answer what the test queued, else they are cancelled.
        core::ModuleServices().machines.MachineGroupPicker = [this](QWidget*) {
            // The queues are fields of the fixture, so a test, or a script within it, can fill
            // them long after the pickers were put in place.
            return takeAnswer(groupAnswers);
        };
        core::ModuleServices().employees.EmployeePicker = [this](QWidget*) {
            return takeAnswer(employeeAnswers);
        };
    }

    // Each opening of a picker uses up one queued answer. The last entry is the verdict, OK or
    // CANCEL, and the chosen id comes first. An empty queue gives a cancel, so a picker the test
    // did not expect changes nothing.
    static QStringList takeAnswer(std::deque<QStringList>& queue) {
        if (queue.empty())
            return {QString(), QStringLiteral("CANCEL")};
        // Copied before pop_front(), which destroys the element that front() refers to.
        QStringList answer = queue.front();
        queue.pop_front();
        return answer;
    }
    // Inserts a contractor whose code and name are the same text and returns its id.
    QString contractor(const QString& name) {
        return exec(QStringLiteral("insert into kontrahenci (kod_knt, nazwa_knt) values ('%1', "
                                   "'%1')")
                        .arg(name));
    }
    // The script must be given before the click that opens the editor.
    void editor(const std::function<void(TfrLprEdc&)>& script) { scriptEditor(script); }
    // Saves a new line with the code and name from the module's "Dodaj".
    QString addLine(TfmLprMain* frame, const QString& code) {
        editor([code](TfrLprEdc& e) {
            e.edKod->setText(code);
            e.edNazwa->setText(QStringLiteral("Linia ") + code);
            e.sbOK->click();
        });
        frame->sbDodaj->click();
        // Codes are unique, so the code finds the new line again; if the save failed, the result
        // is the text <no row> instead of an id.
        return one(QStringLiteral("select id_mas from maszyny where kod_mas = '") + code +
                   QStringLiteral("'"));
    }

    std::deque<QStringList> groupAnswers;
    std::deque<QStringList> employeeAnswers;
};

// Goes through a cancelled new line, a saved one, an edit and a last look, checking after the
// saves the line's row, its registered id and the history.
TEST_F(LinesGuiTest, NewLineIsStoredWithItsDefaultsRegisteredAndRecorded) {
    // Returns the id of the new group, which the queued picker answer hands over further down.
    const QString group = exec(QStringLiteral("insert into grupa (nazwa_gru) values ('Tłocznie')"));
    TfmLprMain* frame = openModule();
    ASSERT_NE(frame, nullptr);

    // A cancelled new line leaves nothing, no registered id and no history row either.
    const int before = count(QStringLiteral("maszyny"), QStringLiteral("1 = 1"));
    // The history is counted apart from the machines, since a cancelled line could leave a trace
    // there alone.
    const int historyBefore = count(QStringLiteral("historia"), QStringLiteral("1 = 1"));
    editor([](TfrLprEdc& e) {
        e.edKod->setText(QStringLiteral("L-X"));
        e.edNazwa->setText(QStringLiteral("Anulowana"));
        e.sbAnuluj->click();
    });
    frame->sbDodaj->click();
    EXPECT_EQ(count(QStringLiteral("maszyny"), QStringLiteral("1 = 1")), before);
    EXPECT_EQ(count(QStringLiteral("historia"), QStringLiteral("1 = 1")), historyBefore);

    // A new line with a group chosen; the picker's cancel keeps the group.
    groupAnswers = {{QString(), QStringLiteral("x"), QStringLiteral("CANCEL")},
                    {group, QStringLiteral("Tłocznie"), QStringLiteral("OK")}};
    QString title;
    QString groupShown;
    editor([&](TfrLprEdc& e) {
        title = e.paTitle->caption();
        // The first button is in service and is the default; it is stored as 0 in ruch_mas, the
        // second one as 1.
        EXPECT_TRUE(e.rgRuchButtons->button(0)->isChecked());
        e.edKod->setText(QStringLiteral("L-1"));
        e.edNazwa->setText(QStringLiteral("Linia pras"));
        // Unticked, the date is stored as null and not as some day, which the query below checks
        // through typeof.
        e.dtpUr->setChecked(false);
        // The first click takes the cancelled answer, whose name x must not be taken over; the
        // second takes the real group.
        e.sbGru->click();
        e.sbGru->click();
        groupShown = e.edGru->text();
        e.sbOK->click();
    });
    frame->sbDodaj->click();
    EXPECT_EQ(title.trimmed(), QStringLiteral("NOWA LINIA PRODUKCYJNA"));
    EXPECT_EQ(groupShown, QStringLiteral("Tłocznie"));
    const QString line = one(QStringLiteral("select id_mas from maszyny where kod_mas = 'L-1'"));
    ASSERT_NE(line, QStringLiteral("<no row>"));
    // Read the expected text in order: kind 2, in service 0, the group, the system employee as
    // receiver, contractor 1, no receiver's name, the year as the text 0, and a null date.
    // coalesce and typeof keep a null from turning the whole joined text into null.
    EXPECT_EQ(one(QStringLiteral("select rodzaj_mas || '|' || ruch_mas || '|' || id_gru_mas || "
                                 "'|' || id_pra_odebral_mas || '|' || id_knt_odebral_mas || '|' "
                                 "|| coalesce(organ_odbierajacy_mas, '') || '|' || "
                                 "typeof(rok_produkcji_mas) || rok_produkcji_mas || '|' || "
                                 "typeof(data_ur_mas) from maszyny where id_mas = ") +
                  line),
              QStringLiteral("2|0|") + group + QLatin1Char('|') + systemEmployee +
                  QStringLiteral("|1||text0|null"));
    // The id of the line is entered once in the register of ids, under the same number as in
    // maszyny.
    EXPECT_EQ(count(QStringLiteral("maszynyid"), QStringLiteral("id_mid = ") + line), 1);
    // A new line is history action 0 of module 5, recorded with its code.
    EXPECT_EQ(one(QStringLiteral("select akcja || '|' || modul || '|' || kod from historia where "
                                 "rec_id = ") +
                  line),
              QStringLiteral("0|5|L-1"));
    // The list shows the new line as its current row.
    EXPECT_EQ(frame->qMain->FieldText(QStringLiteral("id_mas")), line);

    // Out of service is stored and shown again; the edit is history action 1.
    editor([](TfrLprEdc& e) {
        e.rgRuchButtons->button(1)->click();
        e.sbOK->click();
    });
    frame->sbEdytuj->click();
    EXPECT_EQ(one(QStringLiteral("select ruch_mas from maszyny where id_mas = ") + line),
              QStringLiteral("1"));
    // Exactly one row: the save recorded the edit once, beside the row for the creation.
    EXPECT_EQ(count(QStringLiteral("historia"), QStringLiteral("akcja = 1 and modul = 5 and "
                                                               "rec_id = ") +
                                                    line),
              1);
    // Starts as false and is checked after the editor has closed, so the test also fails if the
    // script never ran.
    bool outOfService = false;
    editor([&](TfrLprEdc& e) {
        EXPECT_EQ(e.paTitle->caption().trimmed(), QStringLiteral("EDYCJA LINI PRODUKCYJNEJ"));
        EXPECT_EQ(e.edGru->text(), QStringLiteral("Tłocznie"));
        outOfService = e.rgRuchButtons->button(1)->isChecked();
        e.sbAnuluj->click();
    });
    frame->sbEdytuj->click();
    EXPECT_TRUE(outOfService);
}

// A line whose id the register cannot take (a damaged page of the register) is not saved:
// the save is rolled back whole (no line, no registered id, no history row) and the cause is
// told once.
TEST_F(LinesGuiTest, ALineTheRegisterCannotTakeIsNotSaved) {
    TfmLprMain* frame = openModule();
    ASSERT_NE(frame, nullptr);
    // The three tables are compared by their whole content and not by counts, so a changed row
    // would show as well as an added one.
    const QString tables = dumpTables({"MASZYNY", "MASZYNYID", "HISTORIA"});
    // Prepares the damage to the register only; maszyny and historia stay writable, so only a
    // rollback can leave them unchanged.
    const zelmtest::DatabaseFault damaged = zelmtest::DamagedInPlaceFault(db(), "MASZYNYID");
    int result = 0;
    QStringList told;
    editor([&](TfrLprEdc& e) {
        e.edKod->setText(QStringLiteral("L-9"));
        e.edNazwa->setText(QStringLiteral("Linia 9"));
        // Marks how many messages were shown so far; mid(before) then gives just those caused by
        // this save.
        const qsizetype before = shown().size();
        // The damage lasts for the click on OK alone, so opening and closing the editor work on a
        // whole database.
        damaged.fault();
        e.sbOK->click();
        damaged.cure();
        told = shown().mid(before);
        result = e.ResultId;
        // If the refused save leaves the editor open, it has to be cancelled here so that the
        // click that opened it can return.
        if (e.isVisible())
            e.sbAnuluj->click();
    });
    frame->sbDodaj->click();
    // No id of a stored line was given back: a real one would be 1 or more.
    EXPECT_LT(result, 1);
    ASSERT_EQ(told.size(), 1) << told.join('|').toStdString();
    EXPECT_TRUE(told[0].contains(damaged.phrase)) << told[0].toStdString();
    EXPECT_EQ(dumpTables({"MASZYNY", "MASZYNYID", "HISTORIA"}), tables);
}

// Codes are unique across all kinds of machines, compared without regard to case or outer spaces.
TEST_F(LinesGuiTest, EditorRefusesMissingAndTakenCodesAndAMissingName) {
    machine(QStringLiteral("M-1"), 0);
    machine(QStringLiteral("N-1"), 3);
    TfmLprMain* frame = openModule();
    ASSERT_NE(frame, nullptr);
    const QString line = addLine(frame, QStringLiteral("L-1"));
    alerts.clear();
    // The script tries four bad codes in the same open editor, then a good one. That the later
    // tries work at all shows that a refusal keeps the editor open.
    editor([](TfrLprEdc& e) {
        e.edNazwa->setText(QString());
        for (const QString& code :
             {QString(), QStringLiteral(" m-1 "), QStringLiteral("n-1"), QStringLiteral("l-1")}) {
            // The empty code is reported as missing. The text m-1 with spaces around it meets
            // machine M-1, n-1 meets N-1 of another kind, and l-1 meets the line saved above.
            e.edKod->setText(code);
            e.sbOK->click();
        }
        e.edKod->setText(QStringLiteral("L-2"));
        e.edNazwa->setText(QStringLiteral("Linia"));
        e.sbOK->click();
    });
    frame->sbDodaj->click();
    // Four refused codes give four messages. The name was empty all along but is not mentioned, so
    // the code is checked first and a refusal stops there.
    EXPECT_EQ(alertTexts(), (QStringList{QStringLiteral("Brak kodu części!"),
                                         QStringLiteral("Kod musi być unikalny!"),
                                         QStringLiteral("Kod musi być unikalny!"),
                                         QStringLiteral("Kod musi być unikalny!")}));
    // L-1 and L-2: none of the refused tries left a row.
    EXPECT_EQ(count(QStringLiteral("maszyny"), QStringLiteral("rodzaj_mas = 2")), 2);

    // The line's own code is accepted; a blank name is refused.
    ASSERT_TRUE(frame->qMain->Locate(QStringLiteral("id_mas"), line));
    alerts.clear();
    editor([](TfrLprEdc& e) {
        // With the trailing space dropped this is the line's own code, which must not count as
        // taken by the line itself.
        e.edKod->setText(QStringLiteral("L-1 "));
        // Two spaces count as no name, so the first OK is refused and the second, with a real
        // name, is accepted.
        e.edNazwa->setText(QStringLiteral("  "));
        e.sbOK->click();
        e.edNazwa->setText(QStringLiteral("Nowa nazwa"));
        e.sbOK->click();
    });
    frame->sbEdytuj->click();
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Pole nazwa jest wymagane!")});
    EXPECT_EQ(one(QStringLiteral("select nazwa_mas from maszyny where id_mas = ") + line),
              QStringLiteral("Nowa nazwa"));
}

// The receiver is held in three columns: employee, contractor and a name. Choosing a contractor
// sets the employee back to the system employee, and choosing an employee sets the contractor back
// to 1, so the two choices replace each other.
TEST_F(LinesGuiTest, ReceiverIsAnEmployeeOrAContractorNeverBoth) {
    const QString worker = employee(QStringLiteral("Kowalski"), QStringLiteral("Jan"));
    const QString firm = contractor(QStringLiteral("Serwis Sp."));
    // The contractor list answers the queued contractor ids.
    std::deque<QString> contractors;
    QStringList located;
    core::ModuleServices().contractors.ContractorList = [&](core::TStringMap* map, QWidget*) {
        // Notes the contractor the list was asked to open on, together with its title; the last
        // two checks read these notes.
        located << core::PeekMapValue(map, QStringLiteral("_@LOCATE#")) + QLatin1Char('|') +
                       core::PeekMapValue(map, QStringLiteral("_@TITLE#"));
        // With nothing queued the list is cancelled: it returns 0 and leaves ID_KNT unset.
        if (contractors.empty())
            return 0;
        (*map)[QStringLiteral("ID_KNT")] = contractors.front();
        contractors.pop_front();
        return 1;
    };
    TfmLprMain* frame = openModule();
    ASSERT_NE(frame, nullptr);
    const QString line = addLine(frame, QStringLiteral("L-1"));
    // Reads the stored receiver afresh at each call. A missing name is read as empty text, since a
    // null would swallow the two ids.
    const auto receiver = [&] {
        return one(QStringLiteral("select id_pra_odebral_mas || '|' || id_knt_odebral_mas || '|' "
                                  "|| coalesce(organ_odbierajacy_mas, '') from maszyny where "
                                  "id_mas = ") +
                   line);
    };
    // One edit of the line: what is chosen in the open editor, and what receiver() must give after
    // OK.
    struct Step {
        const char* what;
        std::function<void(TfrLprEdc&)> choose;
        QString stored;
    };
    // The steps edit the same line one after another, so their order matters: the last two expect
    // the employee that the second one stored.
    const Step steps[] = {
        {"employee, then contractor",
         [&](TfrLprEdc& e) {
             // Queued inside the script, right before the click that uses it up.
             employeeAnswers = {{worker, QStringLiteral("OK")}};
             e.sbPrcKnt->click();
             EXPECT_EQ(e.edOdb->text(), QStringLiteral("Kowalski Jan"));
             contractors = {firm};
             // Triggers the menu's action directly, so no menu has to be opened.
             e.miKontrahent->trigger();
             EXPECT_EQ(e.edOdb->text(), QStringLiteral("Serwis Sp."));
             // The list opens on the chosen contractor; cancelled, it changes nothing.
             e.miKontrahent->trigger();
         },
         systemEmployee + QLatin1Char('|') + firm + QStringLiteral("|Serwis Sp.")},
        {"the employee again",
         [&](TfrLprEdc& e) {
             employeeAnswers = {{worker, QStringLiteral("OK")}};
             e.miPracownik->trigger();
         },
         worker + QStringLiteral("|1|Kowalski Jan")},
        {"contractor 1 keeps the employee",
         [&](TfrLprEdc& e) {
             // Contractor 1 stands for no contractor, as in a new line. Picking it must not push
             // out the employee already chosen.
             contractors = {QStringLiteral("1")};
             e.miKontrahent->trigger();
         },
         worker + QStringLiteral("|1|Kowalski Jan")},
        {"cancelled picks change nothing",
         [&](TfrLprEdc& e) {
             // Both queues are empty by now, so the two pickers answer with a cancel.
             e.miKontrahent->trigger();
             e.miPracownik->trigger();
         },
         worker + QStringLiteral("|1|Kowalski Jan")},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        editor([&](TfrLprEdc& e) {
            step.choose(e);
            e.sbOK->click();
        });
        frame->sbEdytuj->click();
        EXPECT_EQ(receiver(), step.stored);
    }
    // The first opening finds contractor 1 from the new line; the second finds the firm picked a
    // moment earlier, before anything was saved.
    EXPECT_EQ(located.value(0), QStringLiteral("1|Wybierz kontrahenta"));
    EXPECT_EQ(located.value(1), firm + QStringLiteral("|Wybierz kontrahenta"));
}

// Looks at the list twice, first as the user who sees all lines, then as one who is bound to an
// employee and sees only the lines assigned to him.
TEST_F(LinesGuiTest, ListShowsOnlyLinesAndARestrictedUserOnlyHis) {
    // Machines of the kinds 0, 1 and 3 must not appear in a list that shows kind 2 alone.
    machine(QStringLiteral("M-1"), 0);
    machine(QStringLiteral("O-1"), 1);
    machine(QStringLiteral("N-1"), 3);
    const QString mine = machine(QStringLiteral("L-1"), 2);
    machine(QStringLiteral("L-2"), 2);
    // An open request paints the line.
    exec(QStringLiteral("insert into zgloszenie (id_mas_zgl, wykonano_zgl) values (%1, 0)")
             .arg(mine));
    TfmLprMain* frame = openModule();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(codes(frame->qMain), (QStringList{"L-1", "L-2"}));
    ASSERT_TRUE(frame->qMain->Locate(QStringLiteral("id_mas"), mine));
    // KOLORUJ is the value by which the row is painted; with an open request it is -1.
    EXPECT_EQ(frame->qMain->FieldAsInteger(QStringLiteral("KOLORUJ")), -1);

    // The employee is assigned to L-1 only, so L-2 must drop out of the list after the new login.
    const QString worker = employee(QStringLiteral("Nowak"), QStringLiteral("Anna"));
    exec(QStringLiteral("insert into pra2mas (id_pra_p2m, id_mas_p2m) values (%1, %2)")
             .arg(worker, mine));
    addUser(QStringLiteral("nowak"), QStringLiteral("Haslo-1234"), QStringLiteral("U"), QString(),
            false, worker.toInt(), true);
    // The form of the earlier login goes away before the next one. The frame pointer belonged to
    // that form and is therefore fetched again below.
    form.reset();
    ASSERT_TRUE(loginAs(QStringLiteral("nowak"), QStringLiteral("Haslo-1234")));
    frame = openModule();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(codes(frame->qMain), QStringList{"L-1"});
}

// A component is a row in lpr2mas that links a line and a machine. The test adds, repeats, cancels
// and removes such links and checks that the machines themselves are left alone.
TEST_F(LinesGuiTest, ComponentsAreAssignedOncePerLineAndThePickerOffersNoLines) {
    machine(QStringLiteral("M-1"), 0);
    machine(QStringLiteral("O-1"), 1);
    machine(QStringLiteral("N-1"), 3);
    const QString lineA = machine(QStringLiteral("L-A"), 2);
    const QString lineB = machine(QStringLiteral("L-B"), 2);
    TfmLprMain* frame = openModule();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->qMain->Locate(QStringLiteral("id_mas"), lineA));

    QStringList offered;
    pickMachine(QStringLiteral("M-1"), &offered);
    frame->sbWyp->click();
    // All three machines that are no lines are offered, sorted by code, whatever their kind;
    // neither L-A nor L-B is among them.
    EXPECT_EQ(offered, (QStringList{"M-1", "N-1", "O-1"}));
    pickMachine(QStringLiteral("O-1"));
    frame->sbWyp->click();
    EXPECT_EQ(codes(frame->qMas), (QStringList{"M-1", "O-1"}));
    // The same machine again: the warning, still one row.
    alerts.clear();
    pickMachine(QStringLiteral("M-1"));
    frame->sbWyp->click();
    EXPECT_EQ(alertTexts(),
              QStringList{QStringLiteral(" Wybrane urządzenie jest już składnikiem lini "
                                         "produkcyjnej !")});
    // Still the two links to M-1 and O-1; the repeated M-1 was refused with the warning.
    EXPECT_EQ(count(QStringLiteral("lpr2mas"), QStringLiteral("id_lpr_l2m = ") + lineA), 2);
    // A cancelled pick writes nothing.
    pickMachine(QString());
    frame->sbWyp->click();
    EXPECT_EQ(count(QStringLiteral("lpr2mas"), QStringLiteral("1 = 1")), 2);

    // On a second line the machine is accepted; the tab follows the current line.
    ASSERT_TRUE(frame->qMain->Locate(QStringLiteral("id_mas"), lineB));
    // A machine is refused only if it already belongs to the same line, so M-1 can be a component
    // of both.
    pickMachine(QStringLiteral("M-1"));
    frame->sbWyp->click();
    EXPECT_EQ(codes(frame->qMas), QStringList{"M-1"});
    ASSERT_TRUE(frame->qMain->Locate(QStringLiteral("id_mas"), lineA));
    EXPECT_EQ(codes(frame->qMas), (QStringList{"M-1", "O-1"}));

    // Removing asks and deletes only the link.
    ASSERT_TRUE(frame->qMas->Locate(QStringLiteral("kod_mas"), QStringLiteral("O-1")));
    // One No is queued for the first click, which must leave the link. The second click finds no
    // queued answer, and the removal goes ahead.
    answers = {core::AlertNo};
    frame->sbUsunWyp->click();
    EXPECT_EQ(codes(frame->qMas), (QStringList{"M-1", "O-1"}));
    frame->sbUsunWyp->click();
    EXPECT_EQ(codes(frame->qMas), QStringList{"M-1"});
    // O-1 is no longer a component but is still there as a machine.
    EXPECT_EQ(count(QStringLiteral("maszyny"), QStringLiteral("kod_mas = 'O-1'")), 1);

    // Deleting the line leaves its components.
    alerts.clear();
    // L-A is still the current line, so this deletes L-A and not L-B.
    frame->sbUsun->click();
    EXPECT_EQ(alertTexts().value(0), QStringLiteral("Czy usunąć wybraną linię produkcyjną?"));
    EXPECT_EQ(count(QStringLiteral("maszyny"), QStringLiteral("id_mas = ") + lineA), 0);
    // The remaining link from L-A to M-1 stays in lpr2mas after the line is gone; the one to O-1
    // was removed before.
    EXPECT_EQ(count(QStringLiteral("lpr2mas"), QStringLiteral("id_lpr_l2m = ") + lineA), 1);
    EXPECT_EQ(codes(frame->qMain), QStringList{"L-B"});
}

// Each selected row is asked about and decided by itself, so a No spares its own row and does not
// stop the rows after it.
TEST_F(LinesGuiTest, EmployeesAreDeletedOneQuestionPerSelectedRow) {
    const QString line = machine(QStringLiteral("L-1"), 2);
    // The ids of the assignments in the order of the surnames, so index 1 is Bielski.
    QStringList assignments;
    for (const char* surname : {"Adamski", "Bielski", "Cieślak"})
        assignments << exec(
            QStringLiteral("insert into pra2mas (id_pra_p2m, id_mas_p2m) values "
                           "(%1, %2)")
                .arg(employee(QString::fromUtf8(surname), QStringLiteral("X")), line));
    TfmLprMain* frame = openModule();
    ASSERT_NE(frame, nullptr);
    frame->pcDetails->setCurrentIndex(TfmLprMain::TabEmployees);
    ASSERT_EQ(frame->qPra->RecordCount(), 3);
    core::GridSelectAll(frame->dbPra);
    alerts.clear();
    // Yes, No, Yes over three rows deletes the first and the third; Bielski's assignment, the
    // middle one, is left.
    answers = {core::AlertYes, core::AlertNo, core::AlertYes};
    frame->sbUsunPracownika->click();
    // This constructor makes a list of three equal texts, one question for each selected row.
    EXPECT_EQ(alertTexts(), QStringList(3, QStringLiteral("Czy na pewno chcesz usunąć wpisy?")));
    EXPECT_EQ(count(QStringLiteral("pra2mas"), QStringLiteral("id_mas_p2m = ") + line), 1);
    EXPECT_EQ(count(QStringLiteral("pra2mas"), QStringLiteral("id_p2m = ") + assignments[1]), 1);
    EXPECT_EQ(frame->qPra->RecordCount(), 1);

    // Without right "M" nothing is asked.
    form->RightsText = QStringLiteral("U");
    alerts.clear();
    frame->sbUsunPracownika->click();
    // One message comes, and it is not the question: the missing right is told and nothing is
    // deleted.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].text, QStringLiteral("Czy na pewno chcesz usunąć wpisy?"));
    EXPECT_EQ(count(QStringLiteral("pra2mas"), QStringLiteral("id_mas_p2m = ") + line), 1);
}

// Only the visited tab keeps its data open, and it follows the current line; tabs left behind are
// closed. The test visits locations, requests and notifications in turn, then the three tabs that
// only show.
TEST_F(LinesGuiTest, TabsFollowTheCurrentLineAndNotificationsAreKeptFromTheirTab) {
    const QString lineA = machine(QStringLiteral("L-A"), 2);
    const QString lineB = machine(QStringLiteral("L-B"), 2);
    exec(QStringLiteral("insert into zgloszenie (id_mas_zgl, opis_zgl, wykonano_zgl) values (%1, "
                        "'Wyciek', 0)")
             .arg(lineA));
    exec(QStringLiteral("insert into lokalizacje (id_mas_lok, miejsce_lok, stala_lok) values "
                        "(%1, 'Hala 1', 'Tak')")
             .arg(lineA));
    // Notifications are made through the calendar's editor: here a row of its own.
    core::TStringMap given;
    // Stands in for the calendar's editor. It keeps a copy of the parameters for the checks; the
    // id 0 asks for a new notification, and any other id is answered with 0.
    core::ModuleServices().calendar.EditNotification = [&](const QString& id,
                                                           core::TStringMap* params, QWidget*) {
        if (params)
            given = *params;
        if (id != QLatin1String("0"))
            return 0;
        const QString pow =
            exec(QStringLiteral("insert into powiadomienia (opis_pow) values "
                                "('Smarowanie')"));
        // The link to the line is needed as well as the notification itself, because a
        // notification belongs to a line through mas2pow.
        exec(QStringLiteral("insert into mas2pow (id_mas_m2p, id_pow_m2p) values (%1, %2)")
                 .arg(core::PeekMapValue(params, QStringLiteral("ID_MAS")), pow));
        return pow.toInt();
    };
    TfmLprMain* frame = openModule();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->qMain->Locate(QStringLiteral("id_mas"), lineA));
    frame->pcDetails->setCurrentIndex(TfmLprMain::TabLocations);
    EXPECT_EQ(frame->qLok->RecordCount(), 1);
    EXPECT_EQ(frame->pcDetails->count(), 11);

    // Requests: the repairs module's list, made on the first visit.
    frame->pcDetails->setCurrentIndex(TfmLprMain::TabRequests);
    // Leaving the locations tab has closed its data.
    EXPECT_FALSE(frame->qLok->Active());
    ASSERT_NE(frame->Details[TfmLprMain::TabRequests], nullptr);
    EXPECT_EQ(frame->Details[TfmLprMain::TabRequests]->qMain->RecordCount(), 1);
    ASSERT_TRUE(frame->qMain->Locate(QStringLiteral("id_mas"), lineB));
    // The request belongs to L-A, so moving to L-B empties the open list without another visit to
    // the tab.
    EXPECT_EQ(frame->Details[TfmLprMain::TabRequests]->qMain->RecordCount(), 0);

    frame->pcDetails->setCurrentIndex(TfmLprMain::TabNotifications);
    auto* notifications =
        qobject_cast<production::TfmPowLst*>(frame->Details[TfmLprMain::TabNotifications]);
    ASSERT_NE(notifications, nullptr);
    EXPECT_FALSE(frame->Details[TfmLprMain::TabRequests]->qMain->Active());
    notifications->lbDodaj->click();
    // L-B is the current line at this moment, so the new notification must be made for it.
    EXPECT_EQ(core::PeekMapValue(&given, QStringLiteral("ID_MAS")), lineB);
    EXPECT_EQ(core::PeekMapValue(&given, QStringLiteral("TPO")),
              QStringLiteral("LINIE PRODUKCYJNE"));
    ASSERT_EQ(notifications->qMain->RecordCount(), 1);
    const QString pow = notifications->qMain->FieldText(QStringLiteral("id_pow"));
    alerts.clear();
    notifications->lbUsun->click();
    EXPECT_EQ(alertTexts(),
              QStringList{QStringLiteral("Czy na pewno chcesz usunąć wybrane powiadomienie(a)?")});
    // Deleting takes the notification itself along with its link, unlike the removal of a
    // component, where the machine stays.
    EXPECT_EQ(count(QStringLiteral("powiadomienia"), QStringLiteral("id_pow = ") + pow), 0);
    EXPECT_EQ(count(QStringLiteral("mas2pow"), QStringLiteral("id_pow_m2p = ") + pow), 0);
    EXPECT_EQ(notifications->qMain->RecordCount(), 0);

    // The read-only tabs open without buttons.
    for (int tab : {TfmLprMain::TabIssuedParts, TfmLprMain::TabComponentRepairs,
                    TfmLprMain::TabComponentInspections}) {
        frame->pcDetails->setCurrentIndex(tab);
        ASSERT_NE(frame->Details[tab], nullptr) << tab;
        // isHidden() tells whether the panel itself was hidden, not merely whether its window
        // happens to be off the screen.
        EXPECT_TRUE(frame->Details[tab]->paLeft->isHidden()) << tab;
        EXPECT_TRUE(frame->Details[tab]->paSearch->isHidden()) << tab;
        EXPECT_TRUE(frame->Details[tab]->qMain->Active()) << tab;
    }
}

// The lists a tab makes on its first visit, first visited while another workstation holds the
// database: each tab shows its list saying that it was not read, built whole, the cause told
// once; once the database is free its own refresh reads it.
TEST_F(LinesGuiTest, ATabFirstVisitedUnderALockShowsItsListSayingItWasNotRead) {
    const QString line = machine(QStringLiteral("L-1"), 2);
    TfmLprMain* frame = openModule();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->qMain->Locate(QStringLiteral("id_mas"), line));
    // A second connection to the same database file plays the other workstation.
    platform::db::Connection other;
    const zelmtest::DatabaseFault locked =
        zelmtest::LockedFault(db(), other, home.file(QStringLiteral("db/maszyny.mdb")));
    // Each pass visits a tab for the first time in this test, since the list is built only then; a
    // tab opened earlier would not show the case.
    for (const int tab : {TfmLprMain::TabInspections, TfmLprMain::TabRepairs, TfmLprMain::TabEvents,
                          TfmLprMain::TabNotifications, TfmLprMain::TabIssuedParts}) {
        SCOPED_TRACE(tab);
        locked.fault();
        // Forgets the wait of an earlier pass, so each tab meets the lock as a new action and
        // tells the cause itself.
        platform::db::forgetBusyWait();
        alerts.clear();
        frame->pcDetails->setCurrentIndex(tab);
        // Lets anything the change of tab has put off run while the lock is still held.
        QApplication::processEvents();
        locked.cure();
        EXPECT_EQ(alertTexts(), QStringList{core::DatabaseBusyMessage});
        TxfmLstBaz* list = frame->Details[static_cast<size_t>(tab)];
        ASSERT_NE(list, nullptr);
        // isVisibleTo() asks whether the list would show if the frame were shown, so the answer
        // does not depend on the window itself.
        EXPECT_TRUE(list->isVisibleTo(frame));
        // The list shows its rows either in the old grid or in the new view; one of them has to be
        // there.
        EXPECT_TRUE(list->dbMain->isVisibleTo(frame) || list->tvMain->isVisibleTo(frame));
        EXPECT_TRUE(list->qMain->NotRead());
        // Built whole: the old grid's search choice is filled.
        EXPECT_TRUE(list->NewGridVisible() || list->cbFiltr->count() > 0);

        platform::db::forgetBusyWait();
        // The list's own button reads it again, now that the lock is gone, and clears the mark of
        // a list not read.
        list->sbPokazWszystko->click();
        EXPECT_FALSE(list->qMain->NotRead());
        // The messages were not cleared since the visit, so 1 means that the successful refresh
        // added none.
        EXPECT_EQ(alerts.size(), 1u);
    }
}

}  // namespace
}  // namespace productionguitest
