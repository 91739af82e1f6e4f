// The operating-hours register module driven as a user: machines added and removed, the
// activity editor's checks and writes, the hours card from typing to notifications, and
// the rights of every change.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

#include "analyses/AnalysesRegistration.h"
#include "analyses/ufmCzas.h"
#include "analyses/ufrCzasDzialanie.h"
#include "analyses/ufrCzasRejestr.h"
#include "core/MainFormUnit.h"
#include "core/ModuleServices.h"
#include "core/tests/ShellTestFixture.h"
#include "core/uLogApp.h"
#include "core/uLogAppGrid.h"
#include "framework/TxDataSet.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/ListReads.h"

namespace {

using analyses::TfmCzas;
using analyses::TfrCzasDzialanie;
using analyses::TfrCzasRejestr;

// Each test seeds a fresh set of machines, logs a user in with chosen rights, opens the module in
// the main form and presses the buttons a user would press, then checks both the controls and the
// rows in the database. The machine picker is replaced by a function that answers from a field, so
// that field has to be set before the add button is clicked. Modal editors are handled by a
// callback queued before the click that opens them, because the click returns only after the
// editor has closed. The last test builds the hours card itself, without login or module.
class RegisterModuleTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        analyses::RegisterAnalyses();
        // The rows leave rejczas_mas unset, so no machine counts as being in the register until a
        // test adds it or sets the field to -1.
        for (const char* code : {"K-1", "K-2", "K-3"})
            machines << QString::number(
                insert(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('%1', "
                                      "'Koparka %1')")
                           .arg(QString::fromLatin1(code))));
        // The machine list answers the ids the user marked.
        core::ModuleServices().machines.MachineListMulti = [this](core::TStringMap* params,
                                                                  QWidget*) {
            // The title is kept as proof that the picker was called: an empty listTitle means it
            // never ran.
            listTitle = core::PeekMapValue(params, QStringLiteral("_@TITLE#"));
            (*params)[QStringLiteral("_@ID_LIST#")] = chosen;
            // Zero stands for a picker closed without a choice, one for a list of ids handed back
            // through the map.
            return chosen.isEmpty() ? 0 : 1;
        };
    }
    void TearDown() override {
        // Takes back the registration made in SetUp while the base fixture still stands, so the
        // next test can register the module again.
        core::UnregisterModule(1300);
        ShellTest::TearDown();
    }
    // The string holds the rights as letters, so "JR" grants two of them. Call it before
    // openModule, so that the module is opened under this user.
    void login(const QString& rights) {
        addUser(QStringLiteral("jan"), QStringLiteral("Jan-1"), rights);
        ASSERT_TRUE(loginAs(QStringLiteral("jan"), QStringLiteral("Jan-1")));
    }
    TfmCzas* openModule() {
        form->resize(1280, 760);
        form->WczytajModul(1300);
        auto* frame = form->findChild<TfmCzas*>();
        // An EXPECT, since a fatal assertion cannot be used in a function that returns a value.
        // The caller has to check for null before using the frame.
        EXPECT_NE(frame, nullptr);
        return frame;
    }
    qint64 insert(const QString& sql) {
        db().execute(sql);
        // The id belongs to the latest insert on this connection, so it is read before any other
        // statement runs.
        return db().lastInsertId();
    }
    // The default condition is true for every row, which keeps the statement valid without a
    // special case for a missing filter.
    int count(const QString& table, const QString& where = QStringLiteral("1 = 1")) {
        return one(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") +
                   where)
            .toInt();
    }
    // Only the saving is checked, not the picture. The file goes to a folder under the system's
    // temporary directory and a later run overwrites it.
    static void shoot(QWidget* widget, const QString& name) {
        const QString dir = QDir::temp().filePath(QStringLiteral("zelm-shots"));
        QDir().mkpath(dir);
        EXPECT_TRUE(widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
    }
    // Fills the activity editor: type, N, unit, reminder start and end.
    static void fill(TfrCzasDzialanie* e, const QString& n, const QString& from,
                     const QString& to) {
        // Type and unit are fixed, so the callers vary only the three numbers that the editor
        // compares. Description and check boxes keep whatever state they had.
        e->xedTyp->setText(QStringLiteral("Wymiana oleju"));
        e->xedPo->setText(n);
        e->cbbJednostka->setEditText(QStringLiteral("Rh"));
        e->xedOd->setText(from);
        e->xedDo->setText(to);
    }

    // Ids as text, in the order K-1, K-2, K-3, ready to be joined into SQL or compared with field
    // texts.
    QStringList machines;
    // Comma-separated ids the picker will answer with; left empty, the picker reports that nothing
    // was chosen.
    QString chosen;
    QString listTitle;
};

TEST_F(RegisterModuleTest, MachinesAreAddedAndOnlyTheMarkedOnesRemovedWithAllTheirRows) {
    login(QStringLiteral("J"));
    TfmCzas* frame = openModule();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->dbgCzasMaszyny->RecordCount(), 0);

    // Two real ids followed by an entry that is not a number. Exactly two machines may enter the
    // register, and the table must still answer the count below, so the third entry has to be
    // dropped rather than reach the SQL.
    chosen = machines[0] + QStringLiteral(",") + machines[1] + QStringLiteral(",x;drop");
    frame->sbDodajMaszyne->click();
    EXPECT_EQ(listTitle, QStringLiteral(" WYBIERZ MASZYNĘ "));
    EXPECT_EQ(frame->dbgCzasMaszyny->RecordCount(), 2);
    EXPECT_EQ(count(QStringLiteral("maszyny"), QStringLiteral("rejczas_mas <> 0")), 2);

    for (const QString& m : machines.mid(0, 2)) {
        insert(QStringLiteral("insert into dzialania (id_mas_dzi, nazwa_dzi) values (%1, 'A')")
                   .arg(m));
        // Rows of two employees show that the removal is not limited to one of them. Two machines
        // with two rows each make four, so removing one machine must leave two.
        for (int employee : {1, 2})
            insert(QStringLiteral("insert into rejestr (id_mas_rej, id_pra_rej, data_rej, "
                                  "ilosc_rej) values (%1, %2, '2024-03-01', 3)")
                       .arg(m)
                       .arg(employee));
    }
    frame->resize(1280, 700);
    shoot(frame, QStringLiteral("hours-register-module"));

    // Nothing marked: the current row alone is not removed.
    answers = {core::AlertYes};
    // A "Yes" is already queued, so a question asked here by mistake would be accepted and the
    // count below would fall from 2 to 1.
    frame->sbUsunMaszyne->click();
    EXPECT_EQ(count(QStringLiteral("maszyny"), QStringLiteral("rejczas_mas <> 0")), 2);

    // The first row marked: its activities and every employee's rows go with it.
    frame->dbgCzasMaszyny->SelectRecord(1, true);
    // The id is read before the removal, because afterwards row 1 is the other machine.
    const QString removed = frame->dbgCzasMaszyny->FieldText(1, QStringLiteral("id_mas"));
    answers = {core::AlertYes};
    frame->sbUsunMaszyne->click();
    // The list is searched for a whole entry, not a part of one, so the two spaces at the end of
    // the text matter.
    EXPECT_TRUE(alertTexts().contains(
        QStringLiteral("Zostaną usunięte informacje o działaniach i rejestr roboczogodzin dla tej "
                       "maszyny. Czy na pewno chcesz usunąć maszynę z rejestru?  ")));
    EXPECT_EQ(count(QStringLiteral("dzialania"), QStringLiteral("id_mas_dzi = ") + removed), 0);
    EXPECT_EQ(count(QStringLiteral("rejestr"), QStringLiteral("id_mas_rej = ") + removed), 0);
    EXPECT_EQ(count(QStringLiteral("rejestr")), 2);
    // The counts above ask the database directly, but the grid has to finish reading its list
    // before its row count means anything.
    zelmtest::WaitForLists();
    EXPECT_EQ(frame->dbgCzasMaszyny->RecordCount(), 1);
}

TEST_F(RegisterModuleTest, WithoutRightJEveryChangeOnlyWarns) {
    login(QStringLiteral("R"));
    // All three machines are put in the register, so a removal that slipped through would show in
    // the count at the end.
    db().execute(QStringLiteral("update maszyny set rejczas_mas = -1"));
    insert(QStringLiteral("insert into dzialania (id_mas_dzi, nazwa_dzi) values (%1, 'A')")
               .arg(machines[0]));
    TfmCzas* frame = openModule();
    ASSERT_NE(frame, nullptr);
    chosen = machines[0];
    // With every row marked, the remove button and the Delete key have something to act on, so a
    // warning cannot come merely from an empty selection.
    core::GridSelectAll(frame->dbgCzasMaszyny);
    alerts.clear();
    for (platform::ui::TFlatButton* button : {frame->sbDodajMaszyne, frame->sbUsunMaszyne,
                                              frame->sbDaneRejestr, frame->sbDodajDzialanie})
        button->click();
    // The list acts on a key released where it was pressed.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // sendEvent delivers at once and does not take ownership, so the events can live on the stack.
    QApplication::sendEvent(frame->dbgCzasMaszyny, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(frame->dbgCzasMaszyny, &release);
    // Four buttons and one Delete key make five alerts: each action warns exactly once and asks
    // nothing further.
    ASSERT_EQ(alerts.size(), 5u) << alertTexts().join(QLatin1Char('/')).toStdString();
    for (const auto& alert : alerts)
        EXPECT_EQ(alert.kind, core::AlertWarning);
    // The right is checked before the picker opens, otherwise the title would have been recorded.
    EXPECT_TRUE(listTitle.isEmpty());
    EXPECT_EQ(count(QStringLiteral("maszyny"), QStringLiteral("rejczas_mas <> 0")), 3);
    EXPECT_EQ(count(QStringLiteral("dzialania")), 1);
}

TEST_F(RegisterModuleTest, ANewInspectionGoesToTheInspectionEditorWithTheMachine) {
    login(QStringLiteral("JR"));
    db().execute(QStringLiteral("update maszyny set rejczas_mas = -1 where id_mas = ") +
                 machines[2]);
    QString id;
    QString machine;
    // The function writes to the two locals by reference, which works because the click below
    // calls it while they are still in scope. It replaces the inspection editor, so no dialog
    // opens.
    core::ModuleServices().inspections.EditInspection = [&](const QString& inspectionId,
                                                            core::TStringMap* params, QWidget*) {
        id = inspectionId;
        machine = core::PeekMapValue(params, QStringLiteral("ID_MAS"));
        return 0;
    };
    TfmCzas* frame = openModule();
    ASSERT_NE(frame, nullptr);
    frame->sbPokazNapPrz->click();
    // The id "0" marks a new inspection, as opposed to the id of a stored one.
    EXPECT_EQ(id, QStringLiteral("0"));
    // Only the third machine is in the register, so it is the current row. Using the third rather
    // than the first shows that the id comes from the grid and not from the first machine in the
    // table.
    EXPECT_EQ(machine, machines[2]);
}

TEST_F(RegisterModuleTest, TheActivityEditorChecksItsNumbersAndWritesTheActivity) {
    login(QStringLiteral("J"));
    db().execute(QStringLiteral("update maszyny set rejczas_mas = -1 where id_mas = ") +
                 machines[0]);
    TfmCzas* frame = openModule();
    ASSERT_NE(frame, nullptr);

    // Queued before the click on the add button below, which opens the dialog and returns once it
    // is closed. The whole first half of the test runs inside this callback.
    dialogs.next([&](QDialog* d) {
        auto* e = qobject_cast<TfrCzasDzialanie*>(d);
        ASSERT_NE(e, nullptr);
        // A new activity offers no "done" box; the edit pass further down expects it to be shown.
        EXPECT_FALSE(e->ckWyk->isVisible());
        EXPECT_EQ(e->laKodMas->text(), QStringLiteral("K-1"));
        EXPECT_EQ(e->laJedn1->text(), QString());
        const struct {
            const char *n, *from, *to, *warning;
        } refused[] = {
            {"", "80", "120", "Proszę wpisać wartość po jakiej ma nastąpić działanie!"},
            {"100", "100", "120", "Przypomnienie musi zaczynać się przed planowanym przeglądem !"},
            {"100", "99", "99", "Przypomnienie nie może się konczyć przed planowanym przegladem!"},
        };
        // Each row breaks one rule: N is missing, the reminder starts at N (100 is not below 100),
        // or it ends before N (99 is below 100). Every refusal must leave the editor open with
        // exactly one warning, which is why the alerts are cleared on each pass.
        for (const auto& c : refused) {
            alerts.clear();
            fill(e, QString::fromLatin1(c.n), QString::fromLatin1(c.from),
                 QString::fromLatin1(c.to));
            e->sbOK->click();
            EXPECT_TRUE(e->isVisible());
            EXPECT_EQ(alertTexts(), QStringList{QString::fromUtf8(c.warning)});
        }
        // The tightest values that pass: the start 99 is strictly below N = 100, while the end may
        // equal it.
        fill(e, QStringLiteral("100"), QStringLiteral("99"), QStringLiteral("100"));
        e->ckOkresowe->click();
        EXPECT_EQ(e->Label2->text(), QStringLiteral("Co:"));
        // The apostrophes have to come back unchanged from the database, which shows that the text
        // is not pasted raw into the SQL.
        e->meOpis->setPlainText(QStringLiteral("Uwaga: olej 'syntetyczny'"));
        shoot(e, QStringLiteral("activity-editor"));
        e->sbOK->click();
    });
    frame->sbDodajDzialanie->click();
    // One string compares all written columns at once. In SQL a null in any part makes the whole
    // result null, so this also proves that every column was filled. The ticked periodic box is
    // stored as -1, and login_zm holds the logged-in user.
    EXPECT_EQ(one(QStringLiteral("select nazwa_dzi || '|' || okresowe_dzi || '|' || przeg_po_dzi "
                                 "|| '|' || przyp_od_dzi || '|' || przyp_do_dzi || '|' || "
                                 "jednostka_dzi || '|' || opis_dzi || '|' || login_zm from "
                                 "dzialania")),
              QStringLiteral("Wymiana oleju|-1|100|99|100|Rh|Uwaga: olej 'syntetyczny'|jan"));
    EXPECT_EQ(frame->dbgDzialania->RecordCount(), 1);

    // Edited: a loaded "Km" shows twice; "Nie" writes nothing, "Tak" writes.
    db().execute(QStringLiteral("update dzialania set jednostka_dzi = 'Km'"));
    // "No" comes first, so the stored 100 is still there to be checked before "Yes" changes it to
    // 110.
    for (int answer : {int(core::AlertNo), int(core::AlertYes)}) {
        dialogs.next([&](QDialog* d) {
            auto* e = qobject_cast<TfrCzasDzialanie*>(d);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->laHeader->text(), QStringLiteral("Edycja Działania"));
            EXPECT_EQ(e->laJedn1->text(), QStringLiteral("Km"));
            EXPECT_EQ(e->laJedn2->text(), QStringLiteral("Km"));
            EXPECT_TRUE(e->ckWyk->isVisibleTo(e));
            e->xedPo->setText(QStringLiteral("110"));
            // The end has to move along with N: the stored end of 100 would lie before 110 and be
            // refused, whereas 99, 110 and 120 satisfy both rules and let the question appear.
            e->xedDo->setText(QStringLiteral("120"));
            answers = {answer};
            e->sbOK->click();
        });
        frame->sbEdytujDzialanie->click();
        EXPECT_EQ(one(QStringLiteral("select przeg_po_dzi from dzialania")),
                  answer == core::AlertYes ? QStringLiteral("110") : QStringLiteral("100"));
    }
}

TEST_F(RegisterModuleTest, TheHoursCardRefusesALowerCounterAndItsSaveNotifiesTheReminder) {
    login(QStringLiteral("J"));
    db().execute(QStringLiteral("update maszyny set rejczas_mas = -1 where id_mas = ") +
                 machines[0]);
    // Due at 100 with a reminder from 80 to 120. The hours typed below add up to 95, which falls
    // inside that range without reaching 100.
    insert(QStringLiteral("insert into dzialania (id_mas_dzi, nazwa_dzi, okresowe_dzi, "
                          "przeg_po_dzi, jednostka_dzi, przyp_od_dzi, przyp_do_dzi) values (%1, "
                          "'Smarowanie', 0, 100, 'Rh', 80, 120)")
               .arg(machines[0]));
    const QString employee = one(QStringLiteral("select min(id_pra) from pracownicy"));
    // The sum after saving is read for employee 1, so the test stops here if the seeded employee
    // has another id.
    ASSERT_EQ(employee, QStringLiteral("1"));
    TfmCzas* frame = openModule();
    ASSERT_NE(frame, nullptr);
    // The activity list shows whether the activity is due, as the card leaves it.
    const auto due = [&] {
        // The flag may arrive as a number or as a word, so both spellings of false are accepted
        // after lowering the case.
        return frame->dbgDzialania->FieldText(1, QStringLiteral("wykonac_dzi")).toLower();
    };
    ASSERT_EQ(frame->dbgDzialania->RecordCount(), 1);
    EXPECT_TRUE(due() == QLatin1String("0") || due() == QLatin1String("false"))
        << due().toStdString();
    const QDate today = platform::clock::Today();
    dialogs.next([&](QDialog* d) {
        auto* card = qobject_cast<TfrCzasRejestr*>(d);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->edMas->text(), QStringLiteral("K-1"));
        // One row per day, counted from zero: row 2 is day 3 and row 3 is day 4. The columns used
        // here are 1 for units, 2 for the sum and 3 for the counter.
        EXPECT_EQ(card->sgRob->rowCount(), today.daysInMonth());
        // As opened, the units and the counter take typing, the sum does not.
        for (int column : {1, 2, 3})
            EXPECT_EQ(card->sgRob->item(0, column)->flags().testFlag(Qt::ItemIsEditable),
                      column != 2)
                << column;
        // Nothing was recorded before, so a counter of 90 on day 3 means 90 units on that day; the
        // card fills in the units from the counter.
        EXPECT_TRUE(card->CellEdited(2, 3, QStringLiteral("90")));
        EXPECT_EQ(card->sgRob->item(2, 1)->text(), QStringLiteral("90,00"));
        EXPECT_EQ(card->sgRob->item(2, 3)->text(), QStringLiteral("90,00"));
        // A lower counter on day 4: refused with the reason, the other days kept.
        EXPECT_FALSE(card->CellEdited(3, 3, QStringLiteral("50")));
        EXPECT_EQ(card->laBlad->text(),
                  QStringLiteral("Dzień 4: Stan licznika nie może być mniejszy niż stan z "
                                 "poprzedniego dnia (90,00)."));
        EXPECT_EQ(card->sgRob->item(2, 1)->text(), QStringLiteral("90,00"));
        // The refused value leaves no units behind on day 4.
        EXPECT_EQ(card->sgRob->item(3, 1)->text(), QString());
        // Typed through the cell editor the same way.
        card->sgRob->setCurrentCell(3, 3);
        // The cell was made current just before, because the editor is looked up through the
        // current index.
        card->sgRob->editItem(card->sgRob->item(3, 3));
        auto* editor =
            qobject_cast<QLineEdit*>(card->sgRob->indexWidget(card->sgRob->currentIndex()));
        // An EXPECT with an "if" instead of a fatal assertion, which would leave the callback and
        // skip the click on OK at its end.
        EXPECT_NE(editor, nullptr);
        if (editor) {
            editor->setText(QStringLiteral("40"));
            sendKey(editor, Qt::Key_Return);
            // Gives work that the key press has posted to the event loop a chance to run before
            // the results are read.
            QCoreApplication::processEvents();
            EXPECT_TRUE(card->laBlad->text().contains(QStringLiteral("(90,00)")));
            // After a refusal the editor stays open with the typed text, so the user can correct
            // it; the same editor then takes 95.
            EXPECT_EQ(editor->text(), QStringLiteral("40"));
            editor->setText(QStringLiteral("95"));
            sendKey(editor, Qt::Key_Return);
            QCoreApplication::processEvents();
            // The units are the difference between the counters: 95 on day 4 less 90 on day 3
            // gives 5.
            EXPECT_EQ(card->sgRob->item(3, 1)->text(), QStringLiteral("5,00"));
        }
        shoot(card, QStringLiteral("hours-card"));
        card->sbOK->click();
    });
    frame->sbDaneRejestr->click();
    // The stored units are 90 + 5 = 95, so the refused 50 and 40 left nothing in the table.
    EXPECT_EQ(one(QStringLiteral("select sum(ilosc_rej) from rejestr where id_pra_rej = 1")),
              QStringLiteral("95"));
    // 95 lies between 80 and 120, so the save creates one notification and one task, and the user
    // is told about it.
    EXPECT_EQ(count(QStringLiteral("powiadomienia"), QStringLiteral("id_tpo_pow = 13")), 1);
    EXPECT_EQ(count(QStringLiteral("zadania"), QStringLiteral("id_tpz_zad = 11")), 1);
    EXPECT_TRUE(
        alertTexts().contains(QStringLiteral("Zostało ustawione powiadomienie o "
                                             "działaniu.")));
    zelmtest::WaitForLists();
    ASSERT_EQ(frame->dbgDzialania->RecordCount(), 1);
    // The same field that read false before the card was opened must now read otherwise, without
    // the module being reopened.
    EXPECT_FALSE(due() == QLatin1String("0") || due() == QLatin1String("false"))
        << due().toStdString();
}

// A month the card could not read (another workstation's lock, a damaged page) shows the
// notice in place of its days, takes no typing, and "Zatwierdź" refuses it: the stored rows
// of that month stay. "Odczytaj ponownie" then reads and shows them.
TEST_F(RegisterModuleTest, AMonthTheCardCouldNotReadIsNeverSavedOverTheStoredOne) {
    // Days 1 to 3 get 5, 6 and 7 units, which gives the "3/18" checked below. The date pattern has
    // room for a single digit, so the day must stay below 10.
    for (int day = 1; day <= 3; ++day)
        insert(QStringLiteral("insert into rejestr (id_mas_rej, id_pra_rej, data_rej, ilosc_rej) "
                              "values (%1, 1, '2026-11-0%2', %3)")
                   .arg(machines[0])
                   .arg(day)
                   .arg(day + 4));
    // Row count and sum in one text, so both a lost row and a changed amount show up. The cast
    // keeps decimals out of the comparison.
    const auto stored = [this] {
        return one(QStringLiteral(
            "select count(*) || '/' || cast(sum(ilosc_rej) as integer) from rejestr where "
            "data_rej >= '2026-11-01'"));
    };
    ASSERT_EQ(stored(), QStringLiteral("3/18"));
    TfrCzasRejestr card(form.get());
    // Opened on October, so the first read of November happens with the fault already in place.
    ASSERT_TRUE(card.OpenFor(machines[0], QDate(2026, 10, 15)));
    const auto pickMonth = [&card](const QDate& date) {
        {
            // With the signals blocked, setting the date does not start a read by itself. The
            // handler is then called once by hand, so one pick means one read and the single alert
            // can be counted.
            const QSignalBlocker block(card.dtpData);
            card.dtpData->setPickerDate(date);
        }
        card.dtpDataChange();
    };
    // Handed to the faults as a second connection and declared outside the loop, so it lives
    // through all of them.
    platform::db::Connection other;
    for (const zelmtest::DatabaseFault& fault : zelmtest::LockedAndDamagedFaults(
             db(), other, home.file(QStringLiteral("db/maszyny.mdb")), "REJESTR")) {
        SCOPED_TRACE(fault.what);
        platform::db::forgetBusyWait();
        fault.fault();
        alerts.clear();
        pickMonth(QDate(2026, 11, 1));
        // One failure, told once: the reads stop at the first.
        ASSERT_EQ(alertTexts().size(), 1) << alertTexts().join(QLatin1Char('/')).toStdString();
        EXPECT_TRUE(alertTexts()[0].contains(fault.phrase)) << alertTexts()[0].toStdString();
        EXPECT_FALSE(card.MonthRead());
        // isVisibleTo asks whether the control would show if the card did, so the check does not
        // depend on the card being on screen.
        EXPECT_TRUE(card.laNieOdczytano->isVisibleTo(&card));
        EXPECT_EQ(card.laNieOdczytano->text(), TxDataSet::NotReadNotice());
        EXPECT_FALSE(card.sgRob->isVisibleTo(&card));
        EXPECT_EQ(card.sgRob->rowCount(), 0);
        // Neither the check before editing nor the direct entry of a value may accept input, since
        // there are no rows to hold it.
        EXPECT_FALSE(card.CanEditCell(0, 1));
        EXPECT_FALSE(card.CellEdited(0, 1, QStringLiteral("9")));
        // The fault ends before OK is pressed, so the refusal has to come from the card
        // remembering the failed read and not from a database that still rejects writes.
        fault.cure();

        // The database free again: the card stays open and nothing is written.
        platform::db::forgetBusyWait();
        alerts.clear();
        card.sbOK->click();
        // Rejected is also the result a dialog starts with, so this shows that the card was not
        // accepted, not that it was closed.
        EXPECT_EQ(card.result(), QDialog::Rejected);
        EXPECT_EQ(stored(), QStringLiteral("3/18"));
        EXPECT_TRUE(card.laNieOdczytano->isVisibleTo(&card));
        EXPECT_TRUE(card.laBlad->text().contains(QStringLiteral("nic nie zapisano")))
            << card.laBlad->text().toStdString();

        // Read again: the stored days.
        card.sbOdczytaj->click();
        EXPECT_TRUE(alerts.empty()) << alertTexts().join(QLatin1Char('/')).toStdString();
        EXPECT_TRUE(card.MonthRead());
        EXPECT_FALSE(card.laNieOdczytano->isVisibleTo(&card));
        // November has 30 days, all shown although only three have rows. Row 2 is day 3, with its
        // 7 units.
        ASSERT_EQ(card.sgRob->rowCount(), 30);
        EXPECT_EQ(card.sgRob->item(2, 1)->text(), QStringLiteral("7,00"));
        EXPECT_TRUE(card.CanEditCell(2, 1));
        // Back to October, so that the next fault again meets a card that has to read November
        // anew.
        pickMonth(QDate(2026, 10, 1));
        ASSERT_TRUE(card.MonthRead());
    }
    // A month read whole saves as before.
    pickMonth(QDate(2026, 11, 1));
    // Emptying day 1 takes away its 5 units: 18 - 5 = 13. The row itself goes as well, leaving two
    // rows rather than three with a zero.
    ASSERT_TRUE(card.CellEdited(0, 1, QStringLiteral("")));
    card.sbOK->click();
    EXPECT_EQ(card.result(), QDialog::Accepted);
    EXPECT_EQ(stored(), QStringLiteral("2/13"));
}

}  // namespace
