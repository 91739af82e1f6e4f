/*
 * Drives the employee screens against a test database: the module list, the record editor, the
 * machine assignment dialogs, the employee pickers, deletion, the workbook export and the printed
 * reports. The fixture swaps the machine picker for a queue of answers and the print preview for a
 * list of captured documents. Modal dialogs are run by scripts, and a script has to be queued
 * before the click or Execute call that opens its dialog; replies to questions are likewise set
 * beforehand. Once the dialog has closed, the tests read the tables, the grid or the captured
 * documents to see what really happened.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <deque>

#include "admin/TfrUztEdc.h"
#include "core/MainFormServices.h"
#include "core/tests/ShellTestFixture.h"
#include "core/uLogAppDomain.h"
#include "core/uLogAppGrid.h"
#include "employees/EmployeesRegistration.h"
#include "employees/ListaPracownikowFormUnit.h"
#include "employees/MaszynaPracownikFormUnit.h"
#include "employees/PokazMaszynePraFormUnit.h"
#include "employees/PracownicyFrameUnit.h"
#include "employees/PracownikFormUnit.h"
#include "employees/uLogPracownicy.h"
#include "employees/ufmPraLst.h"
#include "framework/ListaElementowFormUnit.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "framework/uInterface.h"
#include "framework/uSlowniki.h"
#include "framework/uxfrListaWyboru.h"
#include "maintenance/TxExportXLS.h"
#include "platform/controls/XCheckBox.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/files/WorkbookReader.h"
#include "platform/grid/XDBGrid.h"
#include "platform/report/ReportDocument.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/ListReads.h"

namespace employeesguitest {
namespace {

using employees::TListaPracownikowForm;
using employees::TMaszynaPracownikForm;
using employees::TPokazMaszynePraForm;
using employees::TPracownicyFrame;
using employees::TPracownikForm;

// Shared ground for the tests: a main form with the employee module registered, one lathe in group
// 1 and three presses in a group of their own. The base fixture supplies the database, the dialog
// scripts, the recorded alerts and the replies to questions, where 1 stands for "Tak" and 2 for
// "Nie".
class EmployeesGuiTest : public shelltest::ShellTest {
protected:
    // The base set-up comes first because the form, the registration and the inserts below build
    // on it. The two service slots are replaced after that, with lambdas that hold a pointer to
    // this fixture.
    void SetUp() override {
        ShellTest::SetUp();
        makeForm();
        form->PrepareWindow();  // the grid-layout file
        // The letters matter to the tests: without E the hourly rate is hidden, and without P
        // deletion is refused. Tests overwrite this text to change the rights midway.
        form->RightsText = QStringLiteral("PE1");
        core::UserSession() = {QStringLiteral("ADMINISTRATOR"), QStringLiteral("1"), true};
        employees::RegisterEmployees();
        // Replies with the queued answers in order, without opening a window. An empty queue acts
        // as a user who cancels, so a test gets a cancelled pick by queuing nothing.
        core::ModuleServices().machines.MachinePicker = [this](QWidget*) {
            if (picks.empty())
                return QStringList{QString(), QString(), QString(), QStringLiteral("CANCEL")};
            const QStringList answer = picks.front();
            picks.pop_front();
            return answer;
        };
        core::PrintServices().Preview = [this](const platform::report::Document& d, QWidget*) {
            previews.push_back(d);
        };
        // The presses get a group separate from the lathe's, so that adding "the whole group" has
        // a known outcome: P-1, P-2 and P-3, but not T-1.
        presses = exec(QStringLiteral("insert into grupa (nazwa_gru) values ('PRASY')"));
        lathe = machine(QStringLiteral("T-1"), QStringLiteral("Tokarka"), 1);
        press1 = machine(QStringLiteral("P-1"), QStringLiteral("Prasa 1"), presses);
        press2 = machine(QStringLiteral("P-2"), QStringLiteral("Prasa 2"), presses);
        press3 = machine(QStringLiteral("P-3"), QStringLiteral("Prasa 3"), presses);
    }

    // The print slots are reset because the preview lambda points into this fixture and would
    // dangle after it is destroyed. The module is unregistered before the base class takes the
    // shell down.
    void TearDown() override {
        core::PrintServices() = core::PrintServiceSlots();
        core::UnregisterModule(200);
        ShellTest::TearDown();
    }

    // Runs one statement and gives the id of the last inserted row. The result means something
    // after an insert; callers that run an update or create a trigger ignore it.
    qint64 exec(const QString& sql) {
        db().execute(sql);
        return db().lastInsertId();
    }
    // The two-argument arg() fills %1 and both places of %2 in one pass, and the second call fills
    // %3. So "P-1", "Prasa 1" gives the description 'opis Prasa 1'. The texts go into the SQL
    // unescaped, so they must not contain an apostrophe.
    qint64 machine(const QString& code, const QString& name, qint64 group) {
        return exec(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas, opis_mas, id_gru_mas) "
                                   "values ('%1', '%2', 'opis %2', %3)")
                        .arg(code, name)
                        .arg(group));
    }
    // Builds a confirmed answer in the shape the picker slot returns: id, name, an unused text
    // here, and the status last, where the dialogs look for "OK" or "CANCEL".
    QStringList pick(qint64 id, const QString& name) {
        return {QString::number(id), name, QString(), QStringLiteral("OK")};
    }
    // An employee saved by the record's own save; his id.
    QString employee(const QString& code, const QString& surname, bool inactive = false,
                     std::vector<employees::EmployeeMachineRow> machines = {}) {
        // The fixed values are relied on elsewhere: the rate "12,5" is later read back as 125
        // after multiplying by 10 and printed as "12,50", and the first name shows up in capitals
        // as "JAN".
        employees::EmployeeValues v;
        v.Code = code;
        v.Surname = surname;
        v.FirstName = QStringLiteral("Jan");
        v.BirthDate = QDate(1980, 1, 2);
        v.EmploymentDate = QDate(2020, 3, 4);
        v.Voivodeship = QStringLiteral("(brak)");
        v.Rate = QStringLiteral("12,5");
        v.Inactive = inactive;
        v.Machines = std::move(machines);
        QString id;
        // EXPECT and not ASSERT, since a fatal assertion needs a function returning void. After a
        // failed insert the test goes on with whatever id holds.
        EXPECT_EQ(employees::InsertEmployee(v, id), 1);
        return id;
    }
    // The condition is appended as it stands after "where", so it must not be empty.
    int count(const QString& table, const QString& where) {
        return one(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") +
                   where)
            .toInt();
    }
    // Loads module 200 into the main form the way the shell does and returns its frame. The result
    // is null if another kind of module came up, which is why callers assert on it before use.
    TPracownicyFrame* openModule() {
        form->WczytajModul(200);
        auto* frame = qobject_cast<TPracownicyFrame*>(form->CurrentModule);
        EXPECT_NE(frame, nullptr);
        return frame;
    }
    // Replaces the grid's selection with the rows whose id is in the list. Record numbers start at
    // 1. An id that is not in the grid is passed over silently, so the employees must already be
    // loaded when this is called.
    static void mark(TPracownicyFrame* frame, const QStringList& ids) {
        platform::grid::TXDBGrid* grid = frame->dbgPracownicy;
        grid->ClearSelectedRecords();
        for (int recNo = 1; recNo <= grid->RecordCount(); ++recNo) {
            if (ids.contains(grid->FieldText(recNo, QStringLiteral("id_pra"))))
                grid->SelectRecord(recNo);
        }
    }
    // The assignment dialog of the editor: the next picker answer, the group box, duties.
    void addMachine(TPracownikForm* editor, const QStringList& answer, bool group,
                    const QString& duties) {
        // Both the picker answer and the dialog script are queued before the click at the end,
        // which opens the dialog. Inside, the search button takes the answer first, since
        // confirming without a machine is refused.
        picks.push_back(answer);
        dialogs.next([group, duties](QDialog* d) {
            auto* dialog = qobject_cast<TMaszynaPracownikForm*>(d);
            ASSERT_NE(dialog, nullptr);
            dialog->sbSzukajMaszyny->click();
            dialog->xcbGrupa->setChecked(group);
            dialog->memoOpis->setPlainText(duties);
            dialog->sbOK->click();
        });
        editor->sbDodajMaszyne->click();
    }
    // Queues a script for the next dialog, which must be the employee editor. A failed assertion
    // leaves the script alone, not the test around it. Scripts often capture locals by reference,
    // so the editor has to be opened in the same scope.
    void editor(const std::function<void(TPracownikForm&)>& script) {
        dialogs.next([script](QDialog* d) {
            auto* e = qobject_cast<TPracownikForm*>(d);
            ASSERT_NE(e, nullptr);
            script(*e);
        });
    }
    // Edits the current employee of the module: first (when given), then the first name
    // "Adam", saved with "Tak" to the question; the name is stored in capitals.
    void renameToAdam(TPracownicyFrame* frame, const QString& id,
                      const std::function<void(TPracownikForm&)>& first = {}) {
        // The reply is set after the optional first step, so replies used up or left over there
        // cannot reach the save question. Since the row's name really changes, a caller also knows
        // that a save took place.
        editor([&](TPracownikForm& e) {
            if (first)
                first(e);
            e.editImie->setText(QStringLiteral("Adam"));
            answers = {1};  // "Czy chcesz zapisać zmiany?"
            e.sbOK->click();
        });
        // Opens the editor on the grid's current record, not on the id passed in; callers must
        // Locate that id first, or the check below reads a row that was not edited.
        frame->sbEdytuj->click();
        EXPECT_EQ(one(QStringLiteral("select imie_pra from pracownicy where id_pra = ") + id),
                  QStringLiteral("ADAM"));
    }
    // Column 0 holds the machine code. The order is that of the list on screen, which callers
    // compare exactly.
    static QStringList listedCodes(const TPracownikForm& e) {
        QStringList codes;
        for (int i = 0; i < e.lvMaszyny->topLevelItemCount(); ++i)
            codes << e.lvMaszyny->topLevelItem(i)->text(0);
        return codes;
    }

    // Answers still to be given by the machine picker, taken from the front.
    std::deque<QStringList> picks;
    // Documents in the order they were previewed; they add up over a test, so a second print is
    // found at index 1.
    std::vector<platform::report::Document> previews;
    qint64 presses = 0, lathe = 0, press1 = 0, press2 = 0, press3 = 0;
};

TEST_F(EmployeesGuiTest, ModuleSearchesAndAddsAnEmployeeWithMachinesOneByOneAndByGroup) {
    // The module is opened before the employees exist, so its list has to be read again with "show
    // all" before they can be counted.
    TPracownicyFrame* frame = openModule();
    ASSERT_NE(frame, nullptr);
    employee(QStringLiteral("K-1"), QStringLiteral("Kowalski"));
    employee(QStringLiteral("N-1"), QStringLiteral("Nowak"));
    frame->sbPokazWszystko->click();
    EXPECT_EQ(frame->dbgPracownicy->RecordCount(), 3);  // with the system employee
    frame->xcbSzukaj->setCurrentIndex(frame->xcbSzukaj->findData(QStringLiteral("nazwisko_pra")));
    // Typing alone narrows the list, with no button pressed, and the lower-case text finds the
    // surname although it is stored in capitals.
    frame->xeditSzukaj->setText(QStringLiteral("kow"));
    ASSERT_EQ(frame->dbgPracownicy->RecordCount(), 1);
    EXPECT_EQ(frame->qPraPracownicy->FieldText(QStringLiteral("kod_pra")), QStringLiteral("K-1"));

    // The script adds four machines in turn and checks the list after them. Traced: T-1 comes in
    // alone, P-1 alone, P-2 brings P-3 along, and the second T-1 is refused with a message, which
    // leaves four rows in the order they were added.
    editor([&](TPracownikForm& e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Dodaj Pracownika"));
        EXPECT_EQ(e.edRzt->text(), QStringLiteral("(brak)"));
        e.editKod->setText(QStringLiteral("z-9"));
        e.editNazwisko->setText(QStringLiteral("Zieliński"));
        e.editImie->setText(QStringLiteral("Piotr"));
        // A machine of the default group is added alone, group box or not.
        addMachine(&e, pick(lathe, QStringLiteral("Tokarka")), true, QStringLiteral("toczenie"));
        addMachine(&e, pick(press1, QStringLiteral("Prasa 1")), false, QStringLiteral("obsługa"));
        // The group adds its other machines with the same duties; P-1 is skipped silently.
        addMachine(&e, pick(press2, QStringLiteral("Prasa 2")), true, QStringLiteral("prasowanie"));
        // Taken before the repeated lathe is tried, so that the message checked next can come from
        // that step alone: a duplicate inside a group is silent, a duplicate picked singly is
        // reported.
        EXPECT_TRUE(alerts.empty());
        addMachine(&e, pick(lathe, QStringLiteral("Tokarka")), false, QString());
        EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Dana Maszyna jest już na liście!")});
        EXPECT_EQ(listedCodes(e), (QStringList{QStringLiteral("T-1"), QStringLiteral("P-1"),
                                               QStringLiteral("P-2"), QStringLiteral("P-3")}));
        e.sbOK->click();
    });
    frame->sbDodaj->click();
    EXPECT_EQ(dialogs.lastTexts(), QString());
    // The code was typed as "z-9"; finding it as 'Z-9' shows that the save turns it into capitals.
    const QString id = one(QStringLiteral("select id_pra from pracownicy where kod_pra = 'Z-9'"));
    ASSERT_NE(id, QStringLiteral("<no row>"));
    // Not dismissed: the end-of-employment picker started unticked.
    EXPECT_EQ(one(QStringLiteral("select coalesce(data_zwolnienia, 'NULL') from pracownicy "
                                 "where id_pra = ") +
                  id),
              QStringLiteral("NULL"));
    // Adding an employee must also leave one row with his id in this second table.
    EXPECT_EQ(count(QStringLiteral("pracownicyid"), QStringLiteral("id_pid = ") + id), 1);
    QStringList stored;
    platform::db::Query q(&db());
    q.setSql(QStringLiteral("select m.kod_mas, p.czynnosci_p2m from pra2mas p join maszyny m on "
                            "m.id_mas = p.id_mas_p2m where p.id_pra_p2m = ") +
             id + QStringLiteral(" order by m.kod_mas"));
    q.open();
    for (; !q.eof(); q.next())
        stored << q.text(0) + QLatin1Char('=') + q.text(1);
    // P-1 keeps "obsługa", the duties it was first added with: the later group pick skipped it and
    // did not overwrite them with "prasowanie". P-3, which was never picked itself, carries the
    // duties entered for P-2.
    EXPECT_EQ(stored,
              (QStringList{QStringLiteral("P-1=obsługa"), QStringLiteral("P-2=prasowanie"),
                           QStringLiteral("P-3=prasowanie"), QStringLiteral("T-1=toczenie")}));
}

// A save that leaves the machines as the card showed them keeps their stored rows: duties
// with spaces around, no remarks, a flag as another program wrote it, a machine's second row.
TEST_F(EmployeesGuiTest, MachinesLeftAsShownKeepTheirStoredRows) {
    const QString id =
        employee(QStringLiteral("K-2"), QStringLiteral("Nowak"), false,
                 {{QStringLiteral("T-1"), QStringLiteral("Tokarka"), QStringLiteral("toczenie")}});
    // Puts in values that the editor would not write in this form, straight into the table, so
    // that rewriting the row from the screen would be noticed.
    exec(QStringLiteral("update pra2mas set czynnosci_p2m = '  toczenie  ', uwagi_p2m = NULL, "
                        "odp_p2m = 'TAK' where id_pra_p2m = ") +
         id);
    // A second row for the same lathe. The dialogs refuse such a duplicate, so it is written by
    // hand; a save that rebuilt the rows from distinct machines would lose it.
    exec(QStringLiteral("insert into pra2mas (id_pra_p2m, id_mas_p2m, czynnosci_p2m, uwagi_p2m, "
                        "odp_p2m) values (%1, %2, 'smarowanie', 'drugi wiersz', 0)")
             .arg(id)
             .arg(lathe));
    // The rows in the order written, as one text.
    const QString stored =
        QStringLiteral(
            "select group_concat(r, ';') from (select id_p2m || '|' || id_mas_p2m || "
            "'|' || coalesce(czynnosci_p2m, '<NULL>') || '|' || coalesce(uwagi_p2m, "
            "'<NULL>') || '|' || odp_p2m as r from pra2mas where id_pra_p2m = ") +
        id + QStringLiteral(" order by id_p2m)");
    // The text includes id_p2m, so deleting a row and inserting an equal one would also count as a
    // change. The coalesce calls are needed because joining with NULL gives NULL, and group_concat
    // would then leave that row out.
    const QString before = one(stored);
    // One separator means two rows. Without this check the final comparison could pass on an empty
    // or shortened text.
    ASSERT_EQ(before.count(QLatin1Char(';')), 1) << before.toStdString();
    TPracownicyFrame* frame = openModule();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->qPraPracownicy->Locate(QStringLiteral("id_pra"), id));
    // Only the first name is changed, which forces a real save while the machine list stays
    // untouched.
    renameToAdam(frame, id);
    EXPECT_EQ(one(stored), before);
}

TEST_F(EmployeesGuiTest, EditingKeepsRemarksUntickingAsksAndSystemEmployeeIsRefused) {
    const QString id =
        employee(QStringLiteral("K-1"), QStringLiteral("Kowalski"), false,
                 {{QStringLiteral("T-1"), QStringLiteral("Tokarka"), QStringLiteral("toczenie")},
                  {QStringLiteral("P-1"), QStringLiteral("Prasa 1"), QString()}});
    exec(QStringLiteral("update pra2mas set uwagi_p2m = 'ostrożnie' where id_mas_p2m = %1")
             .arg(lathe));
    TPracownicyFrame* frame = openModule();
    ASSERT_NE(frame, nullptr);

    ASSERT_TRUE(frame->qPraPracownicy->Locate(QStringLiteral("id_pra"), core::SystemEmployeeId()));
    // No dialog script is queued, because the refusal has to come before an editor opens.
    frame->sbEdytuj->click();
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Nie można edytować wybranego rekordu!")});
    // Cleared so that the count of one alert inside the script below refers to the machine
    // question and not to this refusal.
    alerts.clear();

    ASSERT_TRUE(frame->qPraPracownicy->Locate(QStringLiteral("id_pra"), id));
    renameToAdam(frame, id, [&](TPracownikForm& e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Szczegóły Pracownika"));
        // The machines are listed by code although T-1 was given first, so item 0 in the steps
        // below is P-1.
        ASSERT_EQ(listedCodes(e), (QStringList{QStringLiteral("P-1"), QStringLiteral("T-1")}));
        // "Nie" ticks the row again, "Tak" removes it from the list.
        answers = {2};
        // Changing the check state by code asks the question at once, inside this call, which is
        // why the reply is set beforehand and the result can be read on the next line.
        e.lvMaszyny->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        EXPECT_EQ(e.lvMaszyny->topLevelItem(0)->checkState(0), Qt::Checked);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].text,
                  QStringLiteral("Czy na pewno chesz cofnąć przypisanie do maszyny:\nPrasa "
                                 "1\npracownikowi:\nKOWALSKI JAN ?"));
        answers = {1};
        e.lvMaszyny->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        EXPECT_EQ(listedCodes(e), QStringList{QStringLiteral("T-1")});
        // Both rows are still stored: removing a machine changes the list on the card, and the
        // table follows when the card is saved.
        EXPECT_EQ(count(QStringLiteral("pra2mas"), QStringLiteral("id_pra_p2m = ") + id), 2);
    });
    // The remark is not among the data passed when the employee was created. Finding it after the
    // save shows that the remaining machine's row was kept, not written anew from the list.
    EXPECT_EQ(one(QStringLiteral("select uwagi_p2m from pra2mas where id_pra_p2m = ") + id),
              QStringLiteral("ostrożnie"));
    EXPECT_EQ(count(QStringLiteral("pra2mas"), QStringLiteral("id_pra_p2m = ") + id), 1);

    // "Nie" to the save question closes as confirmed and writes nothing.
    TPracownikForm form2;
    editor([&](TPracownikForm& e) {
        e.editImie->setText(QStringLiteral("Ewa"));
        answers = {2};
        e.sbOK->click();
    });
    // Execute gives 1 although nothing was saved, so a caller cannot take 1 as proof of a change.
    // Cancelling gives 2 instead.
    EXPECT_EQ(form2.Execute(id, 400), 1);
    EXPECT_EQ(one(QStringLiteral("select imie_pra from pracownicy where id_pra = ") + id),
              QStringLiteral("ADAM"));
}

// A field the clerk changed is saved though it reads as before in the form it is saved in (a
// code retyped in the capitals it is stored in, an address rid of its spaces); a field he left
// keeps what another program stored.
TEST_F(EmployeesGuiTest, AChangeThatReadsAsTheStoredValueIsSavedAndAFieldLeftIsKept) {
    const QString id = employee(QStringLiteral("K-1"), QStringLiteral("Kowalski"));
    // Three stored values that differ from what the card would write: a small-letter code, an
    // address with spaces around it and a tax field left as 'abc'. The script changes the first
    // two and leaves the third.
    exec(QStringLiteral("update pracownicy set kod_pra = 'k-1', email_pra = ' jan@zelm.pl ', "
                        "nip_pra = 'abc' where id_pra = ") +
         id);
    TPracownikForm card;
    editor([this](TPracownikForm& e) {
        EXPECT_EQ(e.editKod->text(), QStringLiteral("k-1"));
        // Compared after conversion to capitals, "k-1" and "K-1" are equal, so a save that looked
        // for changes that way would skip this field. The test requires the new text to reach the
        // table.
        e.editKod->setText(QStringLiteral("K-1"));
        e.editEmail->setText(QStringLiteral("jan@zelm.pl"));
        answers = {1};  // "Czy chcesz zapisać zmiany?"
        e.sbOK->click();
    });
    EXPECT_EQ(card.Execute(id, 400), 1);
    EXPECT_EQ(one(QStringLiteral("select kod_pra || '|' || email_pra || '|' || nip_pra from "
                                 "pracownicy where id_pra = ") +
                  id),
              QStringLiteral("K-1|jan@zelm.pl|abc"));
}

TEST_F(EmployeesGuiTest, EditorWarnsOnEmptyCodeAndCancelledDictionaryPickGivesNone) {
    TPracownikForm dialog;
    editor([&](TPracownikForm& e) {
        e.editNazwisko->setText(QStringLiteral("Nowak"));
        e.editImie->setText(QStringLiteral("Anna"));
        e.sbOK->click();
        // The empty code stops the confirmation before any question, and the card stays open with
        // its other fields intact.
        EXPECT_EQ(alertTexts(),
                  QStringList{QStringLiteral("Pole 'Kod Pracownika' nie może być puste!")});
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(e.editNazwisko->text(), QStringLiteral("Nowak"));
        // A value is put in first so that the effect of cancelling is visible: the cancelled
        // dictionary replaces "PRODUKCJA" with "(brak)". The machine pickers behave differently
        // and keep the earlier choice.
        e.editKomorka->setText(QStringLiteral("PRODUKCJA"));
        dialogs.next([](QDialog* d) {
            auto* list = qobject_cast<TListaElementowForm*>(d);
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->windowTitle(), QStringLiteral("Komórki Organizacyjne"));
            list->btAnuluj->click();
        });
        e.btKomorka->click();
        EXPECT_EQ(e.editKomorka->text(), QStringLiteral("(brak)"));
        e.sbAnuluj->click();
    });
    // Id "0" opens the card for a new employee; 2 is the result of cancelling. The one remaining
    // row is the system employee.
    EXPECT_EQ(dialog.Execute(QStringLiteral("0"), 400), 2);
    EXPECT_EQ(one(QStringLiteral("select count(*) from pracownicy")), QStringLiteral("1"));
}

TEST_F(EmployeesGuiTest, WithoutRightERateStaysHiddenSavedAndOutOfCardAndWorkbook) {
    const QString id =
        employee(QStringLiteral("K-1"), QStringLiteral("Kowalski"), false,
                 {{QStringLiteral("T-1"), QStringLiteral("Tokarka"), QStringLiteral("toczenie")}});
    // A stored layout that shows the rate column.
    {
        TPracownicyFrame* frame = openModule();
        ASSERT_NE(frame, nullptr);
        const int rate =
            core::GridColumnIndex(frame->dbgPracownicy, QStringLiteral("stawka_rbh_pra"));
        ASSERT_GE(rate, 0);
        EXPECT_TRUE(frame->dbgPracownicy->ColumnVisible(rate));
        ASSERT_NE(form->GridLayoutIni, nullptr);
        // Saved while the rights still include E, so the stored layout says the rate is visible.
        // The frame built afterwards has to override it.
        frame->dbgPracownicy->SaveLayout(form->GridLayoutIni.get());
    }
    form->RightsText = QStringLiteral("P1");
    // A new frame is built because the open one was set up under the old rights. It has no parent,
    // so the unique_ptr owns it and destroys it at the end of the test.
    auto owned = std::make_unique<TPracownicyFrame>(nullptr);
    TPracownicyFrame* frame = owned.get();
    platform::grid::TXDBGrid* grid = frame->dbgPracownicy;
    const int rate = core::GridColumnIndex(grid, QStringLiteral("stawka_rbh_pra"));
    EXPECT_FALSE(grid->ColumnVisible(rate));
    // MatchFixedString ignores case here, so the rate could not slip into the search list under
    // another spelling of the field name.
    EXPECT_EQ(frame->xcbSzukaj->findData(QStringLiteral("stawka_rbh_pra"), Qt::UserRole,
                                         Qt::MatchFixedString),
              -1);
    // The column chooser does not bring it back.
    grid->SetColumnVisible(rate, true);
    // The column was switched on by code just before, and the chooser is now confirmed as it
    // stands. The grid must end up with the rate hidden again even though the chooser closed with
    // OK.
    dialogs.next(
        [](QDialog* d) { d->findChild<QAbstractButton*>(QStringLiteral("sbOK"))->click(); });
    frame->sbKolumny->click();
    EXPECT_FALSE(grid->ColumnVisible(rate));

    // The workbook has no rate either.
    core::PrintServices().ExportGridTable = [](platform::grid::TGridBase& g, const QString& file,
                                               const QString& name) {
        maintenance::TxExportXLS exporter;
        exporter.SetFilePath(file);
        exporter.SetSourceConnection(&core::DMMaszyny->ADOConnection);
        return exporter.ExportFromGrid(&g, name, false);
    };
    const QString path = home.file(QStringLiteral("pracownicy.xlsx"));
    dialogs.next([path](QDialog* d) {
        auto* dialog = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(dialog, nullptr);
        // The directory and the bare file name are set separately in Qt's own file dialog, whose
        // name field is called "fileNameEdit".
        dialog->setDirectory(QFileInfo(path).absolutePath());
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(QFileInfo(path).fileName());
        // QFileDialog declares accept() as protected, while it is public in QDialog. The cast
        // makes the call possible, and since the method is virtual the file dialog's version still
        // runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    frame->sbExcel->click();
    ASSERT_TRUE(QFileInfo::exists(path));
    const platform::files::WorkbookReader workbook(path);
    // The first row of the first sheet. value(0) gives an empty list when there are no rows, so
    // the check for "Nazwisko" is what keeps the check for a missing rate from passing on an empty
    // workbook.
    const QStringList header = workbook.rows(0).value(0);
    EXPECT_TRUE(header.contains(QStringLiteral("Nazwisko"))) << header.join('|').toStdString();
    EXPECT_FALSE(header.join('|').contains(QStringLiteral("Stawka"), Qt::CaseInsensitive));

    // The editor hides the rate but keeps it; the card prints no rate.
    ASSERT_TRUE(frame->qPraPracownicy->Locate(QStringLiteral("id_pra"), id));
    editor([&](TPracownikForm& e) {
        EXPECT_TRUE(e.edStawkaRbh->isHidden());
        // Printed before saving, so the card is captured while the editor is still open under the
        // reduced rights.
        e.sbDrukujPracownika->click();
        answers = {1};
        e.sbOK->click();
    });
    frame->sbEdytuj->click();
    // The clerk could not see the rate, yet the save must not blank it. The stored 12.5 times 10
    // reads as 125, which avoids comparing a decimal separator.
    EXPECT_EQ(
        one(QStringLiteral("select stawka_rbh_pra * 10 from pracownicy where id_pra = ") + id),
        QStringLiteral("125"));
    ASSERT_EQ(previews.size(), 1u);
    const QStringList card = previews[0].pageTexts(0);
    EXPECT_TRUE(card.contains(QStringLiteral("(brak uprawnień)")));
    EXPECT_TRUE(card.contains(QStringLiteral("Obługiwane maszyny:")));
    EXPECT_TRUE(card.contains(QStringLiteral("KOWALSKI")));
    for (const char* text : {"Kod", "Czynności", "T-1", "Tokarka", "toczenie"})
        EXPECT_TRUE(card.contains(QString::fromUtf8(text))) << text;

    // With E back in the rights, a fresh editor shows the rate again. The rights text lacks the 1
    // from the set-up, which makes no difference to the rate.
    form->RightsText = QStringLiteral("PE");
    TPracownikForm withRate;
    editor([&](TPracownikForm& e) {
        EXPECT_FALSE(e.edStawkaRbh->isHidden());
        e.sbDrukujPracownika->click();
        e.sbAnuluj->click();
    });
    EXPECT_EQ(withRate.Execute(id, 400), 2);
    ASSERT_EQ(previews.size(), 2u);
    // The second preview carries the rate with two decimals, "12,50" for an entered "12,5", which
    // confirms that its absence earlier came from the rights.
    EXPECT_TRUE(previews[1].pageTexts(0).contains(QStringLiteral("12,50")));
}

TEST_F(EmployeesGuiTest, DeleteRefusesTheSystemEmployeeAsksAboutRegisterAndRollsBack) {
    const QString a = employee(QStringLiteral("A-1"), QStringLiteral("Adamski"));
    const QString b = employee(QStringLiteral("B-1"), QStringLiteral("Bednarz"));
    const QString c = employee(QStringLiteral("C-1"), QStringLiteral("Czarnecki"), false,
                               {{QStringLiteral("T-1"), QStringLiteral("Tokarka"), QString()}});
    // Gives the second employee a work register entry, which leads to a different question when he
    // is deleted.
    exec(
        QStringLiteral("insert into rejestr (id_pra_rej, id_mas_rej, ilosc_rej) values (%1, %2, 3)")
            .arg(b)
            .arg(lathe));
    TPracownicyFrame* frame = openModule();
    ASSERT_NE(frame, nullptr);

    // Without P the deletion ends in a refusal, before any question is asked.
    form->RightsText = QStringLiteral("1");
    mark(frame, {a});
    frame->sbUsun->click();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].text.startsWith(QStringLiteral("Nie można wykonać tej operacji!")));
    form->RightsText = QStringLiteral("P");
    alerts.clear();

    // A mixed selection: the system employee is refused, but the other marked one is still
    // deleted. No reply is queued for the question, so the fixture's default counts as consent
    // here.
    mark(frame, {core::SystemEmployeeId(), a});
    frame->sbUsun->click();
    EXPECT_EQ(
        alertTexts(),
        (QStringList{QStringLiteral("Czy na pewno chcesz usunąć wybranego(nych) pracownika(ów)?"),
                     QStringLiteral("Nie można usunąć wybranego rekordu!")}));
    EXPECT_EQ(count(QStringLiteral("pracownicy"), QStringLiteral("id_pra = ") + a), 0);
    EXPECT_EQ(count(QStringLiteral("pracownicy"), QStringLiteral("systemowy <> 0")), 1);
    alerts.clear();

    mark(frame, {b});
    frame->sbUsun->click();
    // The warning about register entries takes the place of the usual question; the clerk is asked
    // once, not twice.
    EXPECT_EQ(alertTexts(),
              QStringList{QStringLiteral(
                  "Uwaga! Zostaną usunięte również wpisy z rejestru "
                  "roboczogodzinowego!\n\n Czy mimo to chcesz usunąć pracownika(ów)?")});
    EXPECT_EQ(count(QStringLiteral("rejestr"), QStringLiteral("id_pra_rej = ") + b), 0);
    EXPECT_EQ(count(QStringLiteral("pracownicy"), QStringLiteral("id_pra = ") + b), 0);
    alerts.clear();

    // Makes the deletion fail partway. The trigger fires per deleted row, which is why this
    // employee was created with a machine; without a pra2mas row the deletion would succeed.
    exec(
        QStringLiteral("create trigger no_delete before delete on pra2mas begin "
                       "select raise(abort, 'zablokowane'); end"));
    mark(frame, {c});
    frame->sbUsun->click();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1].text, QStringLiteral("Pracownik nie zostal poprawnie usunięty"));
    // Employee and assignment must both still be there after the error, so no half-finished
    // deletion is left behind. The two rows in the grid are this employee and the system one.
    EXPECT_EQ(count(QStringLiteral("pracownicy"), QStringLiteral("id_pra = ") + c), 1);
    EXPECT_EQ(count(QStringLiteral("pra2mas"), QStringLiteral("id_pra_p2m = ") + c), 1);
    EXPECT_EQ(frame->dbgPracownicy->RecordCount(), 2);
}

TEST_F(EmployeesGuiTest, PickersOfferOnlyActiveEmployees) {
    const QString active = employee(QStringLiteral("A-1"), QStringLiteral("Adamski"));
    const QString inactive = employee(QStringLiteral("X-1"), QStringLiteral("Xiński"), true);
    // Reads the ids of the rows a picker really offers. It takes the base grid type, so the same
    // check serves the older picker and the framework list.
    const auto ids = [](platform::grid::TGridBase* grid) {
        QStringList list;
        for (int recNo = 1; recNo <= grid->RecordCount(); ++recNo)
            list << grid->FieldText(recNo, QStringLiteral("id_pra"));
        return list;
    };

    // The older picker through PickEmployee (the framework's pickers).
    dialogs.next([&](QDialog* d) {
        auto* picker = qobject_cast<TListaPracownikowForm*>(d);
        ASSERT_NE(picker, nullptr);
        EXPECT_FALSE(ids(picker->dbgLista).contains(inactive));
        // The search starts on the first column (the surname); Enter in its box searches
        // and keeps the picker open.
        EXPECT_EQ(picker->xcbSzukaj->currentData().toString(), QStringLiteral("nazwisko_pra"));
        picker->activateWindow();
        picker->xeditSzukaj->setFocus();
        // Lets the pending activation and focus events run, so that Enter is handled as if typed
        // in the search box. In a plain QDialog, Enter could press the default button and close
        // it.
        QApplication::processEvents();
        picker->xeditSzukaj->setText(QStringLiteral("Ada"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        // sendEvent delivers at once and does not take the event over, so an event on the stack is
        // fine here.
        QApplication::sendEvent(picker->xeditSzukaj, &enter);
        EXPECT_TRUE(picker->isVisible());
        EXPECT_EQ(ids(picker->dbgLista), QStringList{active});
        // Showing everything drops the search text's effect but keeps the chosen column, and it
        // must not let the inactive employee in.
        picker->sbPokazWszystko->click();
        EXPECT_EQ(picker->xcbSzukaj->currentData().toString(), QStringLiteral("nazwisko_pra"));
        EXPECT_FALSE(ids(picker->dbgLista).contains(inactive));
        EXPECT_TRUE(ids(picker->dbgLista).contains(active));
        ASSERT_TRUE(picker->qListaPracownikow->Locate(QStringLiteral("id_pra"), active));
        picker->sbOK->click();
    });
    core::TStringMap row;
    // On success the picked record is copied into the map under its column names, and the result
    // is 1.
    EXPECT_EQ(PickEmployee(&row, nullptr), 1);
    EXPECT_EQ(core::PeekMapValue(&row, QStringLiteral("NAZWISKO_PRA")), QStringLiteral("ADAMSKI"));

    // "&Anuluj" answers five empty texts and "CANCEL", with the modal result -1.
    int result = 0;
    dialogs.next([&](QDialog* d) {
        qobject_cast<TListaPracownikowForm*>(d)->sbAnuluj->click();
        // Read inside the script, while the dialog still exists. The variable starts at 0, so -1
        // can only have come from the cancel button.
        result = d->result();
    });
    EXPECT_EQ(core::ModuleServices().employees.EmployeePicker(nullptr),
              (QStringList{QString(), QString(), QString(), QString(), QString(),
                           QStringLiteral("CANCEL")}));
    EXPECT_EQ(result, -1);

    // The performer buttons of the core.
    dialogs.next([&](QDialog* d) {
        auto* picker = qobject_cast<TListaPracownikowForm*>(d);
        ASSERT_TRUE(picker->qListaPracownikow->Locate(QStringLiteral("id_pra"), active));
        picker->sbOK->click();
    });
    TXEdit name;
    QString performer;
    // The unneeded controls are passed as null. The pick puts surname and first name into the edit
    // and the employee's id into performer.
    core::PickPerformer(&name, nullptr, nullptr, nullptr, nullptr, performer, nullptr);
    EXPECT_EQ(name.text(), QStringLiteral("ADAMSKI JAN"));
    EXPECT_EQ(performer, active);

    // The framework list, through the user editor's employee choice.
    const int user = addUser(QStringLiteral("anna"), QStringLiteral("x"), QString());
    dialogs.next([&](QDialog* d) {
        auto* userEditor = qobject_cast<TfrUztEdc*>(d);
        ASSERT_NE(userEditor, nullptr);
        // Queued from inside the user editor's script, since the choice list opens on top of that
        // editor when its button is clicked.
        dialogs.next([&](QDialog* p) {
            auto* pickList = qobject_cast<TxfrListaWyboru*>(p);
            ASSERT_NE(pickList, nullptr);
            auto* list = qobject_cast<employees::TfmPraLst*>(pickList->List);
            ASSERT_NE(list, nullptr);
            list->sbPokazWszystko->click();
            // The rows are waited for before the grid is read; on a list still loading, the check
            // that the inactive employee is missing would prove nothing.
            zelmtest::WaitForLists();
            EXPECT_FALSE(ids(list->dbMain).contains(inactive));
            ASSERT_TRUE(list->qMain->Locate(QStringLiteral("id_pra"), active));
            pickList->sbOK->click();
        });
        userEditor->sbKnt->click();
        userEditor->sbOK->click();
    });
    core::TStringMap params;
    Interface::EdcSimple<TfrUztEdc>(QString::number(user), &params, nullptr);
    // The choice reaches the user's row after both dialogs were confirmed: the list passes the
    // employee to the editor, and the editor's OK stores his id.
    EXPECT_EQ(one(QStringLiteral("select id_prc_uzt from uzytkownicy where id_uzy = %1").arg(user)),
              active);
}

TEST_F(EmployeesGuiTest, DetailedReportPrintsAPagePerMarkedEmployeeWithEmptySections) {
    const QStringList ids{employee(QStringLiteral("A-1"), QStringLiteral("Adamski")),
                          employee(QStringLiteral("B-1"), QStringLiteral("Bednarz")),
                          employee(QStringLiteral("C-1"), QStringLiteral("Czarnecki"))};
    TPracownicyFrame* frame = openModule();
    ASSERT_NE(frame, nullptr);
    mark(frame, ids);
    frame->sbDrukPrzeglad->click();
    // All marked employees go into one document and not one each; the page count then has to match
    // the selection.
    ASSERT_EQ(previews.size(), 1u);
    ASSERT_EQ(previews[0].pageCount(), 3);
    const QStringList codes{QStringLiteral("A-1"), QStringLiteral("B-1"), QStringLiteral("C-1")};
    for (int page = 0; page < 3; ++page) {
        const QStringList texts = previews[0].pageTexts(page);
        EXPECT_TRUE(texts.contains(codes[page])) << page;
        // None of these employees has data for the sections, and the headings must be printed all
        // the same.
        for (const char* section :
             {"Dane pracownika:", "Uprawnienia:", "Szkolenia:", "Maszyny:", "Powiadomienia:",
              "Wypożyczenia:", "Badania:", "Nazwa uprawnienia", "Zdolny do pracy"})
            EXPECT_TRUE(texts.contains(QString::fromUtf8(section))) << section;
        // The rate stays out of this report even though the rights in force here include E.
        EXPECT_FALSE(texts.contains(QStringLiteral("12,50")));
    }
}

TEST_F(EmployeesGuiTest, AssignmentDialogsKeepTheMachineOfACancelledPickAndRefuseNone) {
    // The editor's dialog: without a machine the confirmation is refused.
    TMaszynaPracownikForm add;
    dialogs.next([&](QDialog*) {
        // Nothing was queued in picks, so the fixture's picker answers "CANCEL" and the machine
        // field stays empty.
        add.sbSzukajMaszyny->click();  // the picker cancels
        add.sbOK->click();
        EXPECT_EQ(alertTexts(),
                  QStringList{QStringLiteral("Pole 'Nazwa Maszyny' nie może być puste")});
        add.sbAnuluj->click();
    });
    // The dialog returns a list of texts with the status at the end, so last() is enough to tell a
    // cancelled assignment.
    EXPECT_EQ(add.Execute(QStringLiteral("0"), QStringLiteral("0"), 400).last(),
              QStringLiteral("CANCEL"));
    alerts.clear();

    // The module's dialog: insert, then a cancelled pick keeps the machine and "Nie" saves
    // nothing.
    const QString id = employee(QStringLiteral("K-1"), QStringLiteral("Kowalski"));
    TPokazMaszynePraForm insert;
    picks.push_back(pick(press1, QStringLiteral("Prasa 1")));
    dialogs.next([&](QDialog*) {
        insert.sbSzukajMaszyny->click();
        // The spaces around the duties are deliberate input: the row is expected to hold
        // "prasowanie" without them.
        insert.memoOpis->setPlainText(QStringLiteral(" prasowanie "));
        insert.meUwagi->setPlainText(QStringLiteral("uwaga"));
        insert.sbOK->click();
    });
    // Id "0" inserts a new assignment for the given employee. No save question is asked on this
    // path, as the single alert at the end of the test confirms.
    EXPECT_EQ(insert.Execute(QStringLiteral("0"), 400, id, QStringLiteral("KOWALSKI"),
                             QStringLiteral("JAN")),
              1);
    const QString assignment =
        one(QStringLiteral("select id_p2m from pra2mas where id_pra_p2m = ") + id);
    EXPECT_EQ(one(QStringLiteral("select czynnosci_p2m || '/' || uwagi_p2m || '/' || id_mas_p2m "
                                 "from pra2mas where id_p2m = ") +
                  assignment),
              QStringLiteral("prasowanie/uwaga/%1").arg(press1));

    TPokazMaszynePraForm edit;
    dialogs.next([&](QDialog*) {
        EXPECT_EQ(edit.editMaszyna->text(), QStringLiteral("Prasa 1"));
        edit.sbSzukajMaszyny->click();  // cancelled
        EXPECT_EQ(edit.editMaszyna->text(), QStringLiteral("Prasa 1"));
        // Name and id are checked separately, because a cancelled pick that cleared the id alone
        // would leave the field looking right while the save lost the machine.
        EXPECT_EQ(edit.Machine().value(0), QString::number(press1));
        answers = {2};
        edit.sbOK->click();
    });
    // As with the employee card, "Nie" closes the dialog with 1, the same result as a save.
    EXPECT_EQ(edit.Execute(assignment, 400, id, QStringLiteral("KOWALSKI"), QStringLiteral("JAN")),
              1);
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Czy chcesz zapisać zmiany?")});
}

}  // namespace
}  // namespace employeesguitest
