// The repairs module driven as a user: the card with performers and costs, the duplicate
// refusal, editing, deleting the marked repairs, the filters and the list print's totals.
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <functional>

#include "contractors/uLogKontrahenci.h"
#include "core/DataEvents.h"
#include "core/MainFormServices.h"
#include "core/MainFormUnit.h"
#include "core/ModuleServices.h"
#include "core/tests/ShellTestFixture.h"
#include "core/uLogApp.h"
#include "core/uLogAppGrid.h"
#include "core/uLogAppText.h"
#include "framework/TxDataSet.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XPanel.h"
#include "platform/db/BusyFailures.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "repairs/NaprawaPrintFormUnit.h"
#include "repairs/NaprawyFrameUnit.h"
#include "repairs/PokazNapraweFormUnit.h"
#include "repairs/RepairsRegistration.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/FindChild.h"
#include "tests/support/ListReads.h"
#include "warehouse/uLogMag.h"

namespace {

using repairs::TNaprawyFrame;
using repairs::TPokazNapraweForm;

// Runs the repairs module inside the program's main form. The pickers that would open other
// modules' windows are replaced by fixed answers, and modal cards are served by scripts queued in
// dialogs. A script has to be queued before the click or call that opens its card, because that
// call returns only after the card is closed.
class RepairsModuleTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The warehouse and contractors lend repairs their services, as the program does.
        warehouse::RegisterDataServices();
        contractors::RegisterDataServices();
        repairs::RegisterRepairs();
        // The last column is the kind that the list's radio buttons filter by: 0 for this machine,
        // 3 for the tool below.
        machine = insert(
            QStringLiteral("insert into maszyny (kod_mas, nazwa_mas, opis_mas, rodzaj_mas) values "
                           "('T-1', 'Tokarka', 'CNC', 0)"));
        tool = insert(QStringLiteral(
            "insert into maszyny (kod_mas, nazwa_mas, rodzaj_mas) values ('K-1', 'Klucz', 3)"));
        const qint64 position =
            insert(QStringLiteral("insert into stanowiska (nazwa_sta) values ('Mechanik')"));
        const qint64 type =
            insert(QStringLiteral("insert into typpracownika (nazwa_tpr) values ('Etat')"));
        // The hourly rate of 40 is the base of the labour costs expected in the tests.
        employee = insert(QStringLiteral("insert into pracownicy (imie_pra, nazwisko_pra, "
                                         "stawka_rbh_pra, id_sta_pra, id_tpr_pra) values ('Jan', "
                                         "'Kowalski', 40, %1, %2)")
                              .arg(position)
                              .arg(type));
        // The answer is read by position: id, name, description and "OK" for a confirmed choice.
        core::ModuleServices().machines.MachinePicker = [this](QWidget*) {
            return QStringList{QString::number(machine), QStringLiteral("Tokarka"),
                               QStringLiteral("CNC"), QStringLiteral("OK")};
        };
        // Here the surname comes before the first name, which is why the card shows "Kowalski
        // Jan".
        core::ModuleServices().employees.EmployeePicker = [this](QWidget*) {
            return QStringList{QString::number(employee), QStringLiteral("Kowalski"),
                               QStringLiteral("Jan"), QStringLiteral("OK")};
        };
    }
    void TearDown() override {
        // Module 110 was registered in SetUp for the whole program; it is taken out again so that
        // the next test can register it afresh.
        core::UnregisterModule(110);
        ShellTest::TearDown();
    }

    // The rights are a text of letters and digits, and each test picks the ones it needs. A failed
    // ASSERT leaves only this function, so the calling test would go on without a login.
    void login(const QString& rights) {
        addUser(QStringLiteral("jan"), QStringLiteral("Jan-1"), rights);
        ASSERT_TRUE(loginAs(QStringLiteral("jan"), QStringLiteral("Jan-1")));
    }
    qint64 insert(const QString& sql) {
        db().execute(sql);
        return db().lastInsertId();
    }
    // A repair written directly, as other modules write them (most columns left NULL).
    qint64 repair(qint64 machineId, const QString& repairAt, const QString& damageAt,
                  const QString& done = QStringLiteral("NIE")) {
        // The fixed values return in many expectations: a cost of 100, 45 minutes of work and 1500
        // minutes of standstill, which is 1 day and 1 hour (1440 + 60). Columns not named here,
        // such as the labour cost, stay unset.
        return insert(QStringLiteral("insert into naprawy (id_mas_nap, id_pra_nap, fk_knt, "
                                     "data_naprawy_nap, data_uszkodzenia_nap, wykonano_nap, "
                                     "koszt_nap, czas_nap, czas_pos_nap) values (%1, %2, %3, '%4', "
                                     "'%5', '%6', 100, 45, 1500)")
                          .arg(machineId)
                          .arg(employee)
                          .arg(firstFirm())
                          .arg(repairAt, damageAt, done));
    }
    QString firstFirm() { return one(QStringLiteral("select min(id_knt) from kontrahenci")); }
    // Gives a null pointer when the module did not load, since EXPECT does not stop the test; some
    // callers assert on it before going on.
    TNaprawyFrame* openModule() {
        form->resize(1280, 800);
        form->WczytajModul(110);
        auto* frame = form->findChild<TNaprawyFrame*>();
        EXPECT_NE(frame, nullptr);
        return frame;
    }
    // The rows of the module's list, once its read has ended.
    static int rows(TNaprawyFrame* frame) {
        // The list is read in the background, so a count taken before the wait could belong to the
        // previous contents.
        zelmtest::WaitForLists();
        return frame->dbgNaprawy->RecordCount();
    }
    int count(const QString& where = QStringLiteral("1 = 1")) {
        return one(QStringLiteral("select count(*) from naprawy where ") + where).toInt();
    }
    static void shoot(QWidget* widget, const QString& name) {
        const QString dir = QDir::temp().filePath(QStringLiteral("zelm-shots"));
        QDir().mkpath(dir);
        EXPECT_TRUE(widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
    }
    // Fills a new repair's card as a user does.
    void fillNewRepair(TPokazNapraweForm* card, const QString& cause) {
        // Both buttons take their answer from the stub pickers. Machine and reporter are therefore
        // equal on each card, and the cause is what keeps two new repairs from being duplicates.
        card->sbSzukajMaszyne->click();
        card->sbSzukajPracownika->click();
        card->memoPrzyczyna->setPlainText(cause);
    }

    // A new repair's card from the module's "Dodaj", filled as a user does, handed to script.
    void addRepair(const std::function<void(TPokazNapraweForm*)>& script) {
        // Right N allows the changes, 9 the deleting and S the costs tab.
        login(QStringLiteral("N9S"));
        TNaprawyFrame* frame = openModule();
        ASSERT_NE(frame, nullptr);
        // Capturing by reference is fine because the script runs inside the click below, while
        // script and the locals still exist.
        dialogs.next([&](QDialog* d) {
            auto* card = qobject_cast<TPokazNapraweForm*>(d);
            ASSERT_NE(card, nullptr);
            fillNewRepair(card, QStringLiteral("Pęknięty pasek"));
            script(card);
        });
        frame->sbDodaj->click();
    }

    qint64 machine = 0;
    qint64 tool = 0;
    qint64 employee = 0;
};

// "Zatwierdź" clicked twice and then Enter on a new repair save it once: the activations
// after the save succeeded do nothing.
TEST_F(RepairsModuleTest, ConfirmingANewRepairAgainSavesItOnce) {
    addRepair([](TPokazNapraweForm* card) {
        card->sbOK->click();
        card->sbOK->click();
        // The key goes straight to the card, past the button, so the second way of confirming is
        // covered as well.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(card, &enter);
    });
    EXPECT_EQ(count(), 1);
    // A count of 1 alone could also mean that the second save was tried and refused as a
    // duplicate. The absent message rules that out.
    EXPECT_FALSE(alertTexts().contains(QStringLiteral("Podana naprawa istnieje już w bazie!")));
}

// The time boxes hold whole numbers of their own keys: "1,5" is asked again as a whole number,
// a negative time pasted is refused, and a performer's box is named by its column and row. The
// card stays open and nothing is saved.
TEST_F(RepairsModuleTest, ATimeThatIsNoWholeOrIsNegativeIsRefusedWithItsBoxNamed) {
    addRepair([this](TPokazNapraweForm* card) {
        // The box to fill, the text pasted into it and the complete message expected for it.
        struct Case {
            TXEdit* box;
            const char* pasted;
            QString refusal;
        };
        // The final true asks for a whole number; the pay may have decimals and goes without it.
        // Index 1 is the second performer row, which the message names "wiersz II".
        const Case cases[] = {
            {card->seD, "1,5",
             core::NoNumberText(QStringLiteral("Czas naprawy"), QStringLiteral("1,5"), true)},
            {card->seDp, "-3",
             core::NegativeNumberText(QStringLiteral("Czas przestoju maszyny"),
                                      QStringLiteral("-3"))},
            {card->seDO[1], "1,5",
             core::NoNumberText(QStringLiteral("CZAS PRACY (dni, godziny, minuty), wiersz II"),
                                QStringLiteral("1,5"), true)},
            {card->edKwotaPra[1], "abc",
             core::NoNumberText(QStringLiteral("Stawka wynagodzenia, wiersz II"),
                                QStringLiteral("abc"))},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.pasted);
            const QString before = c.box->text();
            c.box->selectAll();
            // The text comes in through the clipboard, a way round any filter on typed keys, so
            // the check on confirming has to catch it.
            QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
            c.box->paste();
            alerts.clear();
            card->sbOK->click();
            EXPECT_EQ(alertTexts(), QStringList{c.refusal});
            EXPECT_TRUE(card->isVisible());
            // The old value is put back because a box left wrong would raise its own refusal in
            // the next case.
            c.box->setText(before);
        }
        card->sbAnuluj->click();
    });
    EXPECT_EQ(count(), 0);
}

TEST_F(RepairsModuleTest, AddWithPerformersAndCostsRefuseDuplicateEditAndDeleteMarked) {
    login(QStringLiteral("N9S"));
    TNaprawyFrame* frame = openModule();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(rows(frame), 0);

    // Add: a performer with 2 h 30 min at 40 an hour and 15 pay, ticked into the labour.
    dialogs.next([&](QDialog* d) {
        auto* card = qobject_cast<TPokazNapraweForm*>(d);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->windowTitle(), QStringLiteral("Dodaj Naprawę"));
        // A repair that is not saved yet has nothing to print, and without a request the request
        // label has no text to show.
        EXPECT_TRUE(card->sbDrukujNaprawe->isHidden());
        EXPECT_TRUE(card->laZgl->isHidden());
        fillNewRepair(card, QStringLiteral("Pęknięty pasek"));
        card->sbPrac[0]->click();
        EXPECT_EQ(card->edOsoba[0]->text(), QStringLiteral("Kowalski Jan"));
        EXPECT_TRUE(card->seGO[0]->isEnabled());
        EXPECT_FALSE(card->seGO[2]->isEnabled() && !card->edOsoba[2]->text().isEmpty());
        card->seGO[0]->setText(QStringLiteral("2"));
        card->seMO[0]->setText(QStringLiteral("30"));
        card->edKwotaPra[0]->setText(QStringLiteral("15"));
        card->ckCzPO[0]->click();
        // 2 h 30 min is 2.5 hours: 2.5 * 40 = 100, and the pay of 15 makes 115.
        EXPECT_EQ(card->edKosztRobocizny->text(), QStringLiteral("115,00"));
        // The time must not change while it is part of the sum, or unticking the box would take
        // off another amount than was added.
        EXPECT_FALSE(card->seGO[0]->isEnabled());  // locked while counted
        card->edKosztCzesci->setText(QStringLiteral("100"));
        card->btSumaKoszt->click();
        // Parts 100 plus labour 115; the other costs are empty and count as 0.
        EXPECT_EQ(card->xedKosztNap->text(), QStringLiteral("215,00"));
        card->pcPrzeglad->setCurrentWidget(card->tsWykonawcy);
        card->resize(633, 620);
        shoot(card, QStringLiteral("repair-card"));
        card->sbOK->click();
    });
    frame->sbDodaj->click();
    ASSERT_EQ(count(), 1) << alertTexts().join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(rows(frame), 1);
    // The time is stored in minutes: 2 * 60 + 30 = 150. The costs are compared inside the query,
    // where a true comparison gives 1, so the test does not depend on how a number is written out.
    // A repair without a request stores 0 and gets the first firm.
    EXPECT_EQ(one(QStringLiteral("select osoba_nap || '|' || id_wyk1_nap || '|' || "
                                 "czas_wykonawca1_nap || '|' || dolicz_czas_wykonawca1_nap || "
                                 "'|' || (koszt_rob_nap = 115) || '|' || (koszt_nap = 215) || '|' "
                                 "|| id_zgl_nap || '|' || fk_knt from naprawy")),
              QStringLiteral("Kowalski Jan|%1|150|1|1|1|0|%2").arg(employee).arg(firstFirm()));

    // The same repair again is refused and the card stays open until cancelled.
    alerts.clear();
    dialogs.next([&](QDialog* d) {
        auto* card = qobject_cast<TPokazNapraweForm*>(d);
        fillNewRepair(card, QStringLiteral("Pęknięty pasek"));
        card->sbOK->click();
        EXPECT_TRUE(alertTexts().contains(QStringLiteral("Podana naprawa istnieje już w bazie!")));
        // After the refusal the card is still open, and the click on "Dodaj" would not return
        // without this.
        card->sbAnuluj->click();
    });
    frame->sbDodaj->click();
    EXPECT_EQ(count(), 1);

    // Edit: "Zatwierdzono" ticks "Wykonano"; the loaded labour cost stays as it was.
    dialogs.next([&](QDialog* d) {
        auto* card = qobject_cast<TPokazNapraweForm*>(d);
        EXPECT_EQ(card->windowTitle(), QStringLiteral("Szczegóły Naprawy"));
        EXPECT_EQ(card->editMaszyna->text(), QStringLiteral("Tokarka"));
        EXPECT_EQ(card->editPracownik->text(), QStringLiteral("Kowalski Jan"));
        EXPECT_TRUE(card->ckCzPO[0]->isChecked());
        // The performer's box is loaded ticked, but loading must not count him again, which would
        // give 230.
        EXPECT_EQ(card->edKosztRobocizny->text(), QStringLiteral("115,00"));
        card->ckZatwierdzono->click();
        EXPECT_TRUE(card->ckWyk->isChecked());
        card->sbOK->click();
    });
    frame->sbEdytuj->click();
    EXPECT_EQ(count(QStringLiteral("wykonano_nap = 'TAK' and zatwierdzono_nap <> 0 and "
                                   "koszt_rob_nap = 115")),
              1);

    // "Nie" to the save question closes the card, writes nothing and answers 0.
    const QString id = frame->dbgNaprawy->FieldText(QStringLiteral("id_nap"));
    // Queues the answer for the question the card asks before it saves.
    answers = {core::AlertNo};
    dialogs.next([&](QDialog* d) {
        auto* card = qobject_cast<TPokazNapraweForm*>(d);
        card->memoUwagi->setPlainText(QStringLiteral("Nie zapisane"));
        card->sbOK->click();
    });
    EXPECT_EQ(
        repairs::OpenRepairCard(id, QString::number(machine), QStringLiteral("Tokarka"),
                                QString::number(employee), QStringLiteral("Kowalski"),
                                QStringLiteral("Jan"), QString(), firstFirm(), QString(), nullptr),
        0);
    EXPECT_EQ(count(QStringLiteral("uwagi_nap = 'Nie zapisane'")), 0);

    // A second repair, then both marked and deleted.
    dialogs.next([&](QDialog* d) {
        auto* card = qobject_cast<TPokazNapraweForm*>(d);
        // Another cause, since the repair stored first has the same machine, reporter and days.
        fillNewRepair(card, QStringLiteral("Luz na wrzecionie"));
        card->sbOK->click();
    });
    frame->sbDodaj->click();
    ASSERT_EQ(count(), 2);
    EXPECT_EQ(rows(frame), 2);
    frame->resize(1280, 760);
    shoot(frame, QStringLiteral("repairs-module"));
    // The delete works on the marked rows, so both repairs have to be marked first.
    core::GridSelectAll(frame->dbgNaprawy);
    frame->sbUsun->click();
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(rows(frame), 0);
    EXPECT_TRUE(alertTexts().contains(
        QStringLiteral(" Czy na pewno chcesz usunąć wybraną(e) naprawę(y)?")));
}

TEST_F(RepairsModuleTest, ChangesNeedRightNAndDeleteRightNine) {
    login(QStringLiteral("N"));
    repair(machine, QStringLiteral("2024-05-01 10:00:00"), QStringLiteral("2024-05-01 08:00:00"));
    TNaprawyFrame* frame = openModule();
    ASSERT_EQ(rows(frame), 1);
    core::GridSelectAll(frame->dbgNaprawy);
    frame->sbUsun->click();
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(alertTexts().contains(QStringLiteral("Brak uprawnień do usuwania rekordów.")));
    // No card is queued for these two calls: the id 0 is answered with 0 and an id that is not
    // stored with -1, before a window opens.
    EXPECT_EQ(repairs::EditRepair(QStringLiteral("0")), 0);
    EXPECT_EQ(repairs::EditRepair(QStringLiteral("987")), -1);

    // Keys: Enter edits the current repair, Insert adds one (cancelled here).
    QStringList titles;
    // One script for each of the two key presses below; each notes the title of its card and
    // cancels it.
    for (int i = 0; i < 2; ++i)
        dialogs.next([&](QDialog* d) {
            titles << d->windowTitle();
            qobject_cast<TPokazNapraweForm*>(d)->sbAnuluj->click();
        });
    // The handler is called directly, so the test does not depend on which widget has the focus.
    frame->dbgNaprawyKeyUp(Qt::Key_Return, Qt::NoModifier);
    frame->dbgNaprawyKeyUp(Qt::Key_Insert, Qt::NoModifier);
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral("Szczegóły Naprawy"), QStringLiteral("Dodaj Naprawę")}));
}

TEST_F(RepairsModuleTest, FiltersActOnlyUnfoldedAndTheEndDayDiffersByDate) {
    login(QStringLiteral("N"));
    // On the end day at 23:30: inside by the repair date, outside by the damage date.
    const qint64 late = repair(machine, QStringLiteral("2024-05-10 23:30:00"),
                               QStringLiteral("2024-05-10 23:30:00"));
    // The only repair marked done, and outside the May range by both of its dates.
    repair(machine, QStringLiteral("2024-06-01 10:00:00"), QStringLiteral("2024-06-01 08:00:00"),
           QStringLiteral("TAK"));
    // Inserted last, so it has the highest key although its dates are not the latest.
    const qint64 toolRepair =
        repair(tool, QStringLiteral("2024-05-05 10:00:00"), QStringLiteral("2024-05-05 08:00:00"));
    TNaprawyFrame* frame = openModule();
    ASSERT_EQ(rows(frame), 3);
    // The search starts on the first column: typed text narrows at once.
    const QString searchField = frame->xcbSzukaj->currentData().toString();
    // Taken before anything is typed, so that the later comparison can show that "Pokaż wszystko"
    // empties the search text but leaves the chosen column.
    EXPECT_FALSE(searchField.isEmpty());
    frame->xeditSzukaj->setText(QStringLiteral("zzz"));
    EXPECT_EQ(rows(frame), 0);
    frame->sbPokazWszystko->click();
    EXPECT_EQ(frame->xcbSzukaj->currentData().toString(), searchField);
    ASSERT_EQ(rows(frame), 3);

    // The range has to be set before the date boxes are ticked, as they take their limits from it.
    frame->xdtPocz->setPickerDate(QDate(2024, 5, 1));
    frame->xdtKon->setPickerDate(QDate(2024, 5, 10));
    frame->cbNaprawa->setChecked(true);
    frame->ckNieWykonane->click();  // folded: no effect
    EXPECT_EQ(rows(frame), 3);
    frame->grRodzaj->button(3)->click();  // "Narzędzia": kind 3
    EXPECT_EQ(rows(frame), 1);
    // Button 0 lists all kinds again; otherwise the kind would narrow the counts below too.
    frame->grRodzaj->button(0)->click();

    // ChangeState only toggles, so the next line makes sure that the panel really ended up
    // unfolded.
    frame->pnlFiltrowanie->ChangeState();  // unfold
    ASSERT_TRUE(frame->FilterUnfolded());
    struct Case {
        bool repairDate, damageDate, notDone;
        int expected;
    };
    // The three rows are the late May repair, the done June one and the tool's. By repair date the
    // late one and the tool's remain; by damage date only the tool's, because there the end day
    // counts from its beginning; not done are again the late one and the tool's.
    const Case cases[] = {
        {true, false, false, 2},   // 23:30 of the end day is inside
        {false, true, false, 1},   // ... but not by the damage moment
        {false, false, true, 2},   // not done
        {false, false, false, 3},  // nothing ticked
    };
    for (const Case& c : cases) {
        // All three boxes are set for each case, so nothing is carried over from the case before.
        frame->cbNaprawa->setChecked(c.repairDate);
        frame->cbUszkodzenie->setChecked(c.damageDate);
        frame->ckNieWykonane->setChecked(c.notDone);
        EXPECT_TRUE(frame->ApplyFilters(false));
        EXPECT_EQ(rows(frame), c.expected) << c.repairDate << c.damageDate << c.notDone;
    }
    // Read again without keeping the position: the newest key first and current, the late
    // repair of the end day under it.
    frame->cbNaprawa->setChecked(true);
    EXPECT_TRUE(frame->ApplyFilters(false));
    ASSERT_EQ(rows(frame), 2);
    // The order follows the key and not the date: the tool's repair of 5 May stands above the one
    // of 10 May.
    EXPECT_EQ(frame->dbgNaprawy->FieldText(QStringLiteral("id_nap")), QString::number(toolRepair));
    EXPECT_EQ(frame->dbgNaprawy->FieldText(2, QStringLiteral("id_nap")), QString::number(late));

    // The start, 11 May, now lies after the end, 10 May. The filter is refused with one message
    // and answers false.
    frame->xdtPocz->setPickerDate(QDate(2024, 5, 11));
    alerts.clear();
    EXPECT_FALSE(frame->ApplyFilters(false));
    EXPECT_EQ(
        alertTexts(),
        QStringList{QStringLiteral("Data końcowa nie może być wcześniejsza niż data początkowa!")});
    frame->sbPokazWszystko->click();
    EXPECT_EQ(rows(frame), 3);
}

TEST_F(RepairsModuleTest, LoadsRowsWithNullsAndWithoutRightSKeepsTheCosts) {
    login(QStringLiteral("N"));
    const qint64 id = repair(machine, QStringLiteral("2024-05-01 10:00:00"),
                             QStringLiteral("2024-05-01 08:00:00"));
    dialogs.next([&](QDialog* d) {
        auto* card = qobject_cast<TPokazNapraweForm*>(d);
        // The costs tab needs right S, which this login lacks.
        EXPECT_FALSE(card->pcPrzeglad->isTabVisible(card->pcPrzeglad->indexOf(card->tsKoszty)));
        EXPECT_FALSE(card->dtpUszkodzenie->isEnabled());  // no right "F"
        // The 45 minutes are spread over the day, hour and minute boxes, so the days show 0.
        EXPECT_EQ(card->seD->text(), QStringLiteral("0"));
        EXPECT_EQ(card->seM->text(), QStringLiteral("45"));
        card->edKosztRobocizny->setText(QStringLiteral("999"));  // hidden: never written
        card->sbOK->click();
    });
    EXPECT_EQ(repairs::EditRepair(QString::number(id)), 1);
    // The total of 100 stays although a hidden box was changed, and the labour cost that was not
    // set is written as 0. The 1500 minutes pass through the separate time boxes and come back as
    // the same number.
    EXPECT_EQ(count(QStringLiteral("koszt_nap = 100 and koszt_rob_nap = 0 and czas_nap = 45 and "
                                   "czas_pos_nap = 1500")),
              1);
}

TEST_F(RepairsModuleTest, CardFromRequestCopiesItsActionsAndKeepsTheMachine) {
    login(QStringLiteral("NSF"));
    // The request names a firm that is not in the contractors' table, and fills the actions 1, 2
    // and 5 with gaps between them. Both need special treatment on the card.
    const qint64 request = insert(
        QStringLiteral("insert into zgloszenie (nr_zgloszenia_zgl, id_mas_zgl, "
                       "id_prac_zglaszajacy_zgl, wykonujacy1_zgl, firma_zewnetrzna_zgl, "
                       "opis_zgl, dzialanie01_zgl, dzialanie02_zgl, dzialanie05_zgl, "
                       "data_biezaca_zgl) values (7, %1, %2, 'Kowalski Jan', 'Nieznana firma', "
                       "'Hałas', 'Stop', 'Smarowanie', 'Test', '2024-04-02')")
            .arg(machine)
            .arg(employee));
    // The request's key is handed over in the parameter map under this name.
    core::TStringMap params{{QStringLiteral("ID_ZGL"), QString::number(request)}};
    dialogs.next([&](QDialog* d) {
        auto* card = qobject_cast<TPokazNapraweForm*>(d);
        EXPECT_EQ(card->editMaszyna->text(), QStringLiteral("Tokarka"));
        // The machine is given by the request, so the search button is not offered.
        EXPECT_TRUE(card->sbSzukajMaszyne->isHidden());
        EXPECT_EQ(card->laZgl->text(), QStringLiteral(" Na podstawie zgłoszenia nr 7"));
        // Empty actions are skipped instead of leaving blank lines, and each one used ends with a
        // line break.
        EXPECT_EQ(card->memoSrodki->toPlainText(), QStringLiteral("Stop\nSmarowanie\nTest\n"));
        EXPECT_EQ(card->memoPrzyczyna->toPlainText(), QStringLiteral("Hałas"));
        // The request holds the performer as a text only; the card finds the employee by that
        // name.
        EXPECT_EQ(card->PerformerIds[0], QString::number(employee));
        EXPECT_EQ(card->dtpUszkodzenie->pickerDate(), QDate(2024, 4, 2));
        // Saving a done repair marks its request done too, which the last check of this test reads
        // from the database.
        card->ckWyk->click();
        card->sbOK->click();
    });
    const int id = repairs::AddRepair(&params);
    ASSERT_GT(id, 0) << alertTexts().join(QLatin1Char('/')).toStdString();
    // The unknown firm was replaced by the first one in the table.
    EXPECT_EQ(one(QStringLiteral("select id_zgl_nap || '|' || fk_knt from naprawy")),
              QString::number(request) + QLatin1Char('|') + firstFirm());
    EXPECT_EQ(one(QStringLiteral("select count(*) from zgloszenie where wykonano_zgl <> 0")),
              QStringLiteral("1"));
}

TEST_F(RepairsModuleTest, CardFromARequestWithoutReporterOpensWithTheReporterBlank) {
    login(QStringLiteral("NSF"));
    // The reporter's column is left out and stays NULL.
    const qint64 request =
        insert(QStringLiteral("insert into zgloszenie (nr_zgloszenia_zgl, id_mas_zgl, opis_zgl) "
                              "values (8, %1, 'Wyciek')")
                   .arg(machine));
    core::TStringMap params{{QStringLiteral("ID_ZGL"), QString::number(request)}};
    dialogs.next([&](QDialog* d) {
        auto* card = qobject_cast<TPokazNapraweForm*>(d);
        // Trimmed, because a surname and first name joined with a blank would leave that blank
        // even when both are empty.
        EXPECT_TRUE(card->editPracownik->text().trimmed().isEmpty());
        EXPECT_EQ(card->memoPrzyczyna->toPlainText(), QStringLiteral("Wyciek"));
        card->sbAnuluj->click();
    });
    repairs::AddRepair(&params);
    // The missing reporter must not lead to a message on opening, nor does cancelling ask
    // anything.
    EXPECT_TRUE(shown().isEmpty()) << shown().join(QLatin1Char('/')).toStdString();
}

// Ticking adds the performer's cost: 200 + 115 = 315. Unticking takes it off, 315 - 115 = 200, but
// not below zero: 100 - 115 gives 0. A negative labour cost is left as it is when ticked, so -5
// stays -5.
TEST(RepairRules, LabourCostFollowsThePerformerBox) {
    struct Case {
        float labour, cost;
        bool ticked;
        float expected;
    };
    const Case cases[] = {
        {0, 115, true, 115},    {200, 115, true, 315}, {-5, 115, true, -5},
        {315, 115, false, 200}, {100, 115, false, 0},  {0, 115, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(repairs::ToggledLabourCost(c.labour, c.cost, c.ticked), c.expected)
            << c.labour << " " << c.cost << " " << c.ticked;
}

TEST(RepairRules, TimeTotalsAndExecutorsAsPrinted) {
    // Zero has its own wording with all three units. Otherwise leading units that are 0 are
    // dropped and the lower ones kept: 1500 = 1440 + 60 + 0 gives 1 day, 1 hour and 0 minutes,
    // while 60 begins with the hours.
    EXPECT_EQ(core::MinutesTotalText(0), QStringLiteral("0 dni 0 godzin 0 minut"));
    EXPECT_EQ(core::MinutesTotalText(45), QStringLiteral("45min "));
    EXPECT_EQ(core::MinutesTotalText(1500), QStringLiteral("1dni 1godz 0min "));
    EXPECT_EQ(core::MinutesTotalText(60), QStringLiteral("1godz 0min "));
    EXPECT_TRUE(repairs::ZeroTotalsText().startsWith(QStringLiteral("Koszt napraw: 0,00\n\r")));
    // An empty name is skipped and each one used is followed by four blanks, the last one
    // included.
    EXPECT_EQ(repairs::TNaprawaPrintForm::JoinExecutors(
                  {QStringLiteral("A"), QString(), QStringLiteral("C")}),
              QStringLiteral("A    C    "));
    // The seconds are cut off, and two blanks separate date and time.
    EXPECT_EQ(repairs::TNaprawaPrintForm::MomentText(QStringLiteral("2024-05-01 08:05:00")),
              QStringLiteral("2024-05-01  08:05"));
}

TEST_F(RepairsModuleTest, TotalsRunOverTheListedRows) {
    login(QStringLiteral("N"));
    repair(machine, QStringLiteral("2024-05-01 10:00:00"), QStringLiteral("2024-05-01 08:00:00"));
    repair(tool, QStringLiteral("2024-05-02 10:00:00"), QStringLiteral("2024-05-02 08:00:00"));
    TNaprawyFrame* frame = openModule();
    frame->grRodzaj->button(1)->click();  // machines only
    ASSERT_EQ(rows(frame), 1);
    // The list's own SQL is wrapped as a subquery, so the totals follow whatever filter the list
    // has at the moment.
    const QString totals = repairs::RepairTotalsText(
        QStringLiteral(" from (") + frame->qNapNaprawy->Sql() + QStringLiteral(" )"));
    // The tool's repair also costs 100, so 200 here would mean that the filter had been ignored.
    EXPECT_TRUE(totals.startsWith(QStringLiteral("Koszt napraw: 100,00\n\r")))
        << totals.toStdString();
    EXPECT_TRUE(totals.contains(QStringLiteral("Czas napraw: 45min \n\r")));
    EXPECT_TRUE(totals.contains(QStringLiteral("Czas przestojów: 1dni 1godz 0min \n\r")));
}

}  // namespace

namespace {

TEST_F(RepairsModuleTest, ReservationsFromTheRequestFollowTheCurrentRepair) {
    login(QStringLiteral("NC"));
    const qint64 store = insert(
        QStringLiteral("insert into magazyny (nazwa_mgz, aktywny_mgz) values ('Główny', 1)"));
    const qint64 part =
        insert(QStringLiteral("insert into czesci (kod_cze, nazwa_cze) values ('P-1', 'Pasek')"));
    const qint64 request =
        insert(QStringLiteral("insert into zgloszenie (nr_zgloszenia_zgl, id_mas_zgl) values "
                              "(3, %1)")
                   .arg(machine));
    // The request also lists a part deleted since: its reservation cannot be inserted.
    for (const qint64 listed : {part, part + 1000})
        insert(QStringLiteral("insert into cze2zgl (id_zgl_c2z, id_cze_c2z) values (%1, %2)")
                   .arg(request)
                   .arg(listed));
    const qint64 first = repair(machine, QStringLiteral("2024-05-01 10:00:00"),
                                QStringLiteral("2024-05-01 08:00:00"));
    // Only this repair is linked to the request; the one inserted next has none.
    db().execute(QStringLiteral("update naprawy set id_zgl_nap = %1 where id_nap = %2")
                     .arg(request)
                     .arg(first));
    repair(tool, QStringLiteral("2024-04-01 10:00:00"), QStringLiteral("2024-04-01 08:00:00"));
    int picks = 0;
    bool chosen = false;
    // Stands in for the choice of a warehouse. 0 means that nothing was chosen; otherwise the key
    // goes into the map and the answer is 1. The flag is captured by reference, so the test
    // switches the behaviour later without a new stub.
    core::ModuleServices().warehouse.WarehouseList = [&](core::TStringMap* params, QWidget*) {
        ++picks;
        if (!chosen)
            return 0;
        (*params)[QStringLiteral("ID_MGZ")] = QString::number(store);
        return 1;
    };
    TNaprawyFrame* frame = openModule();
    ASSERT_EQ(rows(frame), 2);
    // The list has the newest key first, so the repair inserted first is in row 2.
    frame->dbgNaprawy->SetRecNo(2);  // newest first
    ASSERT_EQ(frame->dbgNaprawy->FieldText(QStringLiteral("id_nap")), QString::number(first));

    // No warehouse chosen: nothing added, nothing shown.
    frame->sbRezFromZgl->click();
    EXPECT_EQ(one(QStringLiteral("select count(*) from rezerwacje")), QStringLiteral("0"));
    EXPECT_TRUE(alerts.empty()) << alertTexts().join(QLatin1Char('/')).toStdString();
    chosen = true;
    picks = 0;

    // Twice: every request part is reserved twice, a never-received part at price 0; the
    // information counts the reservations inserted, not the parts listed.
    frame->sbRezFromZgl->click();
    // Existing reservations do not keep the parts from being reserved again.
    frame->sbRezFromZgl->click();
    EXPECT_EQ(picks, 2);
    // The request lists two parts, but the second key belongs to no part, so each click adds one
    // reservation and says so.
    EXPECT_EQ(alertTexts().count(QStringLiteral("Dodano 1 pozycje do rezerwacji")), 2)
        << alertTexts().join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(one(QStringLiteral("select count(*) from rezerwacje where id_napprz_rez = %1 and "
                                 "typ_rez = 'N' and wydane_rez = 'NIE' and cena_jed_rez = 0 and "
                                 "id_mgz_rez = %2")
                      .arg(first)
                      .arg(store)),
              QStringLiteral("2"));
    // The reservations are a list of their own and are read in the background after the inserts.
    zelmtest::WaitForLists();
    EXPECT_EQ(frame->Rez.grid->RecordCount(), 2);

    // The other repair has no request: a warning, nothing added; its lists are empty.
    frame->dbgNaprawy->SetRecNo(1);
    zelmtest::WaitForLists();
    EXPECT_EQ(frame->Rez.grid->RecordCount(), 0);
    alerts.clear();
    frame->sbRezFromZgl->click();
    EXPECT_EQ(alertTexts(),
              QStringList{QStringLiteral("Wybrana naprawa nie ma powiązanego zgłoszenia.")});

    // Back on the first, the marked reservations are deleted.
    frame->dbgNaprawy->SetRecNo(2);
    zelmtest::WaitForLists();
    ASSERT_EQ(frame->Rez.grid->RecordCount(), 2);
    core::GridSelectAll(frame->Rez.grid);
    frame->sbUsunRez->click();
    EXPECT_EQ(one(QStringLiteral("select count(*) from rezerwacje")), QStringLiteral("0"));
    zelmtest::WaitForLists();
    EXPECT_EQ(frame->Rez.grid->RecordCount(), 0);
    frame->pcMag->setCurrentIndex(0);
    shoot(frame, QStringLiteral("repairs-module-parts"));
}

}  // namespace

namespace {

TEST_F(RepairsModuleTest, MediaTabAddsThroughTheMediaEditorAndDeletesTheCurrentEntry) {
    login(QStringLiteral("NC"));
    const qint64 id = repair(machine, QStringLiteral("2024-05-01 10:00:00"),
                             QStringLiteral("2024-05-01 08:00:00"));
    QString preset;
    // Stands in for the media editor: "0" asks for a new entry, and the repair it belongs to
    // arrives as a preset for the column. The stub stores a row under that preset and returns the
    // new key, as a confirmed editor would.
    core::ModuleServices().contractors.EditMediaEntry = [&](const QString& entry,
                                                            core::TStringMap* params, QWidget*) {
        EXPECT_EQ(entry, QStringLiteral("0"));
        preset = core::PeekMapValue(params, QStringLiteral("_@VAL#ID_NAP_MED"));
        return static_cast<int>(
            insert(QStringLiteral("insert into media (id_nap_med, wartosc_med) values (%1, 20.5)")
                       .arg(preset)));
    };
    TNaprawyFrame* frame = openModule();
    EXPECT_EQ(frame->Med.grid->RecordCount(), 0);
    frame->SpeedButton3->click();
    EXPECT_EQ(preset, QString::number(id));
    ASSERT_EQ(frame->Med.grid->RecordCount(), 1);

    // The card shows the media cost and sums it.
    dialogs.next([&](QDialog* d) {
        auto* card = qobject_cast<TPokazNapraweForm*>(d);
        EXPECT_EQ(card->edMed->text(), QStringLiteral("20,50"));
        card->edKosztCzesci->setText(QStringLiteral("100"));
        card->edKosztRobocizny->setText(QStringLiteral("115"));
        card->edWartFak->setText(QStringLiteral("0"));
        card->btSumaKoszt->click();
        // 100 for parts + 115 for labour + 0 for the invoice + 20.50 for media = 235.50. The media
        // value comes from the table and is not typed in.
        EXPECT_EQ(card->xedKosztNap->text(), QStringLiteral("235,50"));
        card->sbAnuluj->click();
    });
    // The card is cancelled, so the answer is 0 and the costs typed in are not saved.
    EXPECT_EQ(repairs::EditRepair(QString::number(id)), 0);

    // No row is marked: the button deletes the entry the grid stands on.
    frame->SpeedButton5->click();
    EXPECT_EQ(one(QStringLiteral("select count(*) from media")), QStringLiteral("0"));
    EXPECT_EQ(frame->Med.grid->RecordCount(), 0);
}

}  // namespace

namespace {

TEST_F(RepairsModuleTest, RepairPrintShowsOnlyThisRepairsIssuedPartsAndTheSignatures) {
    login(QStringLiteral("N"));
    const qint64 id = repair(machine, QStringLiteral("2024-05-01 10:05:00"),
                             QStringLiteral("2024-05-01 08:00:00"));
    // The first and third performers are set and the second is left out, so the print must close
    // the gap between the names.
    db().execute(QStringLiteral("update naprawy set osoba_nap = 'Kowalski Jan', wykonawca3_nap = "
                                "'Nowak Adam' where id_nap = %1")
                     .arg(id));
    const qint64 store =
        insert(QStringLiteral("insert into magazyny (nazwa_mgz) values ('Główny')"));
    // The marker stands twice in the text, and a single arg() fills both, so code and name are
    // equal.
    const auto part = [&](const char* code) {
        return insert(QStringLiteral("insert into czesci (kod_cze, nazwa_cze) values ('%1', '%1')")
                          .arg(QLatin1String(code)));
    };
    // Type, issued flag and owner can be chosen; the rest is the same for each reservation.
    const auto reserve = [&](qint64 partId, const char* type, const char* issued, qint64 owner) {
        insert(QStringLiteral("insert into rezerwacje (typ_rez, id_napprz_rez, id_cze_rez, "
                              "id_mgz_rez, sztuk_rez, cena_jed_rez, wydane_rez) values ('%1', %2, "
                              "%3, %4, 1, 10, '%5')")
                   .arg(QLatin1String(type))
                   .arg(owner)
                   .arg(partId)
                   .arg(store)
                   .arg(QLatin1String(issued)));
    };
    // Only the first meets all three conditions. Each of the others fails exactly one: not issued,
    // another type, another repair.
    reserve(part("ISSUED-N"), "N", "TAK", id);
    reserve(part("WAITING-N"), "N", "NIE", id);
    reserve(part("ISSUED-P"), "P", "TAK", id);
    reserve(part("OTHER-N"), "N", "TAK", id + 100);

    repairs::TNaprawaPrintForm print;
    print.LoadRepair(QString::number(id));
    print.SetLocation(QStringLiteral("Hala A"));
    // The layout is built from what the form holds, so repair and location have to be set before.
    const platform::report::Document document = print.Layout();
    ASSERT_GE(document.pageCount(), 1);
    // The texts are trimmed because the joined names end with blanks, and collected from all pages
    // so that the test does not depend on where a page breaks.
    QStringList texts;
    for (int page = 0; page < document.pageCount(); ++page)
        for (const QString& text : document.pageTexts(page))
            texts << text.trimmed();
    for (const char* expected :
         {"T-1", "Tokarka", "Hala A", "2024-05-01  10:05", "Kowalski Jan    Nowak Adam", "ISSUED-N",
          "Podpis osoby wykonującej naprawę", "Podpis osoby zatwierdzającej naprawę"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected)))
            << expected << " in " << texts.join(QLatin1Char('|')).toStdString();
    for (const char* absent : {"WAITING-N", "ISSUED-P", "OTHER-N"})
        EXPECT_FALSE(texts.contains(QString::fromLatin1(absent))) << absent;
}

}  // namespace

namespace {

TEST_F(RepairsModuleTest, ListPrintPutsTheTotalsOfTheListedOrMarkedRowsUnderTheTitle) {
    login(QStringLiteral("N"));
    repair(machine, QStringLiteral("2024-05-01 10:00:00"), QStringLiteral("2024-05-01 08:00:00"));
    repair(tool, QStringLiteral("2024-05-02 10:00:00"), QStringLiteral("2024-05-02 08:00:00"));
    bool selectedOnly = false;
    // Stands in for the options window. The variable is captured by reference, so each print below
    // can choose between all listed rows and the marked ones.
    core::PrintServices().AskReportOptions = [&](core::ReportOptionsDialogData& data, QWidget*) {
        EXPECT_EQ(data.title, QStringLiteral("Naprawy"));
        data.selectedOnly = selectedOnly;
        return true;
    };
    QStringList totals;
    // Catches the totals on their way to the report instead of building one. The const_cast is
    // there because PeekMapValue takes a pointer to a map that is not const; the map is only read.
    core::PrintServices().BuildGridReport = [&](const core::GridReportRequest& request) {
        EXPECT_EQ(request.kind, core::AlertQuestion);
        totals << core::PeekMapValue(const_cast<core::TStringMap*>(request.options),
                                     QStringLiteral("ADD_PRINT_TEXT"));
        return platform::report::Document();
    };
    // An empty preview keeps the test from opening a window.
    core::PrintServices().Preview = [](const platform::report::Document&, QWidget*) {};
    TNaprawyFrame* frame = openModule();
    ASSERT_EQ(rows(frame), 2);

    frame->sbDrukujMaszyny->click();
    ASSERT_EQ(totals.size(), 1) << alertTexts().join(QLatin1Char('/')).toStdString();
    // Two rows of the fixture's values: 2 * 100 = 200; 2 * 45 = 90 minutes, or 1 h 30 min; 2 *
    // 1500 = 3000 minutes, or 2 days (2880) and 2 hours (120).
    EXPECT_EQ(totals[0], QStringLiteral("Koszt napraw: 200,00\n\rKoszt części: 0,00\n\rKoszt "
                                        "robocizny: 0,00\n\rKoszt mediów: 0,00\n\rCzas napraw: "
                                        "1godz 30min \n\rCzas przestojów: 2dni 2godz 0min \n\r"));

    // Marked rows only, none marked: zero totals.
    selectedOnly = true;
    frame->sbDrukujMaszyny->click();
    ASSERT_EQ(totals.size(), 2);
    // With nothing marked, the print must not fall back to the totals of the whole list.
    EXPECT_EQ(totals[1], repairs::ZeroTotalsText());
    EXPECT_TRUE(totals[1].contains(QStringLiteral("Czas napraw: 0 dni 0 godzin 0 minut")));

    // Every row marked (Ctrl+A): the totals over the marked ids.
    core::GridSelectionKeyUp(Qt::Key_A, Qt::ControlModifier, frame->dbgNaprawy);
    frame->sbDrukujMaszyny->click();
    ASSERT_EQ(totals.size(), 3);
    EXPECT_TRUE(totals[2].startsWith(QStringLiteral("Koszt napraw: 200,00")))
        << totals[2].toStdString();
}

}  // namespace

namespace {

TEST_F(RepairsModuleTest, LineRepairMemberKeepsTheLinesValuesAndSavesWithoutAReporter) {
    // Right F would allow changing the damage date, so the box found locked below is locked by the
    // line and not by a missing right.
    login(QStringLiteral("NF"));
    const qint64 id = repair(machine, QStringLiteral("2024-05-01 10:00:00"),
                             QStringLiteral("2024-05-01 08:00:00"));
    // The value in id_ngr_nap makes the repair part of a line. The other columns get values that
    // the card does not let the user see or change here, to be looked for after the save.
    db().execute(
        QStringLiteral("update naprawy set id_ngr_nap = 5, id_pra_nap = NULL, kwotapra2_nap = 7, "
                       "id_wyk2_nap = %1, data_planowana_nap = '2024-04-30 07:00:00' where "
                       "id_nap = %2")
            .arg(employee)
            .arg(id));
    dialogs.next([&](QDialog* d) {
        auto* card = qobject_cast<TPokazNapraweForm*>(d);
        for (QWidget* locked : std::initializer_list<QWidget*>{
                 card->seDp, card->sbSzukajMaszyne, card->sbSzukajPracownika, card->dtpUszkodzenie,
                 card->dtpNaprawa, card->dtpNaprawaPlan, card->ckWyk})
            EXPECT_FALSE(locked->isEnabled()) << locked->objectName().toStdString();
        // An empty reporter would refuse an ordinary repair; here the save must go through all the
        // same.
        EXPECT_TRUE(card->editPracownik->text().isEmpty());
        card->memoUwagi->setPlainText(QStringLiteral("Linia"));
        card->sbOK->click();
    });
    EXPECT_EQ(repairs::EditRepair(QString::number(id)), 1)
        << alertTexts().join(QLatin1Char('/')).toStdString();
    // What the card did not show is written back as it was stored.
    EXPECT_EQ(count(QStringLiteral("uwagi_nap = 'Linia' and id_ngr_nap = 5 and kwotapra2_nap = 7 "
                                   "and id_wyk2_nap = %1 and data_planowana_nap like "
                                   "'2024-04-30 07:00%'")
                        .arg(employee)),
              1);
}

}  // namespace

namespace {

TEST_F(RepairsModuleTest, ReservationButtonsReachTheWarehouseUnderTheirRights) {
    login(QStringLiteral("N"));
    const qint64 store = insert(
        QStringLiteral("insert into magazyny (nazwa_mgz, aktywny_mgz) values ('Główny', 1)"));
    const qint64 belt =
        insert(QStringLiteral("insert into czesci (kod_cze, nazwa_cze) values ('P-1', 'Pasek')"));
    const qint64 bearing =
        insert(QStringLiteral("insert into czesci (kod_cze, nazwa_cze) values ('L-1', 'Łożysko')"));
    const qint64 id = repair(machine, QStringLiteral("2024-05-01 10:00:00"),
                             QStringLiteral("2024-05-01 08:00:00"));
    // Gives back the key of the new reservation, which the stub editor below also returns as its
    // own answer.
    const auto reserve = [&](qint64 part) {
        return insert(QStringLiteral("insert into rezerwacje (typ_rez, id_napprz_rez, id_cze_rez, "
                                     "id_mgz_rez, sztuk_rez, cena_jed_rez, wydane_rez) values "
                                     "('N', %1, %2, %3, 1, 2.5, 'NIE')")
                          .arg(id)
                          .arg(part)
                          .arg(store));
    };
    const qint64 first = reserve(belt);
    TNaprawyFrame* frame = openModule();
    ASSERT_EQ(frame->Rez.grid->RecordCount(), 1);
    const QString missing = QStringLiteral("Nie można wczytać modułu!");

    // The warehouse's screens are not there: the user is told. Without "Q" the order is
    // refused with an information, without "G" the issue with the rights warning.
    for (platform::ui::TFlatButton* button : {frame->sbDodajRez, frame->sbEdRez})
        button->click();
    // The first two clicks fail for the missing editor, the next two for the missing rights, so
    // four messages come in the order of the clicks.
    frame->sbZam->click();
    frame->SpeedButton7->click();
    ASSERT_EQ(alerts.size(), 4u);
    EXPECT_EQ(alertTexts().mid(0, 3),
              (QStringList{missing, missing,
                           QStringLiteral("Brak uprawnień do edycji dokumentów zamówień!")}));
    EXPECT_EQ(alerts[2].kind, core::AlertInfo);
    EXPECT_EQ(alerts[3].kind, core::AlertWarning);

    // Enter adds with the repair's presets and locates the new row, Insert and a double
    // click edit the current reservation.
    QList<QPair<QString, core::TStringMap>> calls;
    qint64 added = 0;
    // Notes each call with a copy of its parameters. For the key "0" it stores a new reservation,
    // as a confirmed editor would; for another key it returns the same one.
    core::ModuleServices().warehouse.EditReservation = [&](const QString& reservation,
                                                           core::TStringMap* params, QWidget*) {
        calls.append({reservation, *params});
        if (reservation == QLatin1String("0")) {
            added = reserve(bearing);
            return static_cast<int>(added);
        }
        return reservation.toInt();
    };
    frame->dbgRezKeyUp(Qt::Key_Return, Qt::NoModifier);
    ASSERT_EQ(calls.size(), 1);
    // The presets tie the new reservation to this repair, with type 'N' and not issued.
    EXPECT_EQ(calls[0].second,
              (core::TStringMap{{QStringLiteral("_@VAL#ID_NAPPRZ_REZ"), QString::number(id)},
                                {QStringLiteral("_@VAL#TYP_REZ"), QStringLiteral("N")},
                                {QStringLiteral("_@VAL#WYDANE_REZ"), QStringLiteral("NIE")}}));
    EXPECT_EQ(frame->Rez.grid->RecordCount(), 2);
    EXPECT_EQ(frame->Rez.grid->FieldText(QStringLiteral("id_rez")), QString::number(added));
    // The test does not rely on the order of the two reservations; it looks for the older one and
    // makes it current.
    frame->Rez.grid->SetRecNo(
        frame->Rez.grid->FieldText(1, QStringLiteral("id_rez")) == QString::number(first) ? 1 : 2);
    frame->dbgRezKeyUp(Qt::Key_Insert, Qt::NoModifier);
    emit frame->Rez.grid->OnDblClick();
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[1].first, QString::number(first));
    // An edit passes no presets, since they would overwrite the stored values.
    EXPECT_TRUE(calls[1].second.empty());
    EXPECT_EQ(calls[2].first, QString::number(first));

    // With "Q" and "G": the marked parts are ordered, the repair's reservations issued.
    form->RightsText = QStringLiteral("NQG");
    QStringList ordered;
    int orderAnswer = 0;
    // The answer can be changed between the clicks: 0 stands for a cancelled editor, another
    // number for the new order.
    core::ModuleServices().warehouse.GenerateOrderForParts = [&](const QString& parts, QWidget*) {
        ordered << parts;
        return orderAnswer;
    };
    QList<int> issued;
    // Marks just the first reservation as issued, so the lists afterwards differ by exactly one
    // row.
    core::ModuleServices().warehouse.IssueReservedParts = [&](int repairId) {
        issued << repairId;
        db().execute(QStringLiteral("update rezerwacje set wydane_rez = 'TAK' where id_rez = %1")
                         .arg(first));
        return 1;
    };
    alerts.clear();
    frame->sbZam->click();  // nothing marked: nothing ordered
    zelmtest::WaitForLists();
    core::GridSelectAll(frame->Rez.grid);
    frame->sbZam->click();  // the order editor cancelled
    orderAnswer = 12;
    frame->sbZam->click();
    // Three clicks but two calls: without marked rows the order editor is not reached.
    ASSERT_EQ(ordered.size(), 2);
    // The keys come as one text with commas. Both sides are sorted because their order depends on
    // the list and does not matter.
    QStringList parts = ordered[1].split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString& part : parts)
        part = part.trimmed();
    parts.sort();
    QStringList expected{QString::number(belt), QString::number(bearing)};
    expected.sort();
    EXPECT_EQ(parts, expected);
    // One message for three clicks: only the answer 12 counts as an order added.
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Zamówienie zostało dodane!")});
    const int usedBefore = frame->Wyd.grid->RecordCount();
    frame->SpeedButton7->click();
    EXPECT_EQ(issued, QList<int>{static_cast<int>(id)});
    zelmtest::WaitForLists();
    // The issued reservation leaves the list of open ones.
    EXPECT_EQ(frame->Rez.grid->RecordCount(), 1);
    // An RW committed elsewhere (the warehouse tells through the data events) shows the
    // issued part under "Części użyte" at once.
    emit core::DataEvents().partsIssued(QString::number(id), QStringLiteral("N"));
    zelmtest::WaitForLists();
    EXPECT_EQ(frame->Wyd.grid->RecordCount(), usedBefore + 1);
}

}  // namespace

namespace {

TEST_F(RepairsModuleTest, APerformerWithoutTimeAddsThePayAndAnUnknownOneWithoutRateNothing) {
    login(QStringLiteral("NS"));
    dialogs.next([&](QDialog* d) {
        auto* card = qobject_cast<TPokazNapraweForm*>(d);
        // An amount already there, so the test sees what is added and not just a total.
        card->edKosztRobocizny->setText(QStringLiteral("200"));
        // Kowalski, no working time, 15 pay: the pay alone.
        card->sbPrac[0]->click();
        card->edKwotaPra[0]->setText(QStringLiteral("15"));
        card->ckCzPO[0]->click();
        // No time gives 0 * 40, so only the pay counts: 200 + 15 = 215.
        EXPECT_EQ(card->edKosztRobocizny->text(), QStringLiteral("215,00"));
        // A name no employee has: the rate is asked, no answer adds nothing, the box stays.
        core::ModuleServices().employees.EmployeePicker = [](QWidget*) {
            return QStringList{QStringLiteral("0"), QStringLiteral("Obcy"),
                               QStringLiteral("Wykonawca"), QStringLiteral("OK")};
        };
        // The picker now answers with the id 0 and a name that is not in the employees' table, so
        // no rate can be looked up.
        card->sbPrac[1]->click();
        card->seGO[1]->setText(QStringLiteral("2"));
        card->edKwotaPra[1]->setText(QStringLiteral("10"));
        QString asked;
        // A second script for the window that the tick below opens on top of the card. It empties
        // the rate and confirms.
        dialogs.next([&](QDialog* rate) {
            asked = rate->windowTitle();
            zelmtest::child<QLineEdit>(rate, "edNazwa")->clear();
            zelmtest::child<QAbstractButton>(rate, "sbOK")->click();
        });
        card->ckCzPO[1]->click();
        EXPECT_EQ(asked, QStringLiteral("Stawka za roboczogodzinę"));
        // Without a rate the pay of 10 is left out as well, although the box remains ticked.
        EXPECT_EQ(card->edKosztRobocizny->text(), QStringLiteral("215,00"));
        EXPECT_TRUE(card->ckCzPO[1]->isChecked());
        card->sbAnuluj->click();
    });
    EXPECT_EQ(repairs::AddRepair(nullptr), 0);
}

}  // namespace

namespace {

// What the repairs read after a card or the list opened, under another program's lock and over
// a damaged page of the table read: one failure told, no value taken for it (a price or a cost
// of 0, a performer asked about as unknown), nothing written.
TEST_F(RepairsModuleTest, AValueNotReadIsNoZeroAndNothingIsReservedOnIt) {
    login(QStringLiteral("NC"));
    const QString path = home.file(QStringLiteral("db/maszyny.mdb"));
    platform::db::Connection other;
    // Counts the failed database calls since a noted value, to show that one failed read is not
    // followed by further attempts.
    const auto failuresSince = [](int before) {
        return platform::db::failuresOnThisThread() - before;
    };

    // Reservations from the request: a purchase price not read reserves nothing.
    const qint64 store = insert(
        QStringLiteral("insert into magazyny (nazwa_mgz, aktywny_mgz) values ('Główny', 1)"));
    const qint64 part =
        insert(QStringLiteral("insert into czesci (kod_cze, nazwa_cze) values ('P-1', 'Pasek')"));
    const qint64 request = insert(
        QStringLiteral("insert into zgloszenie (nr_zgloszenia_zgl, id_mas_zgl) values (3, %1)")
            .arg(machine));
    insert(QStringLiteral("insert into cze2zgl (id_zgl_c2z, id_cze_c2z) values (%1, %2)")
               .arg(request)
               .arg(part));
    const qint64 first = repair(machine, QStringLiteral("2024-05-01 10:00:00"),
                                QStringLiteral("2024-05-01 08:00:00"));
    db().execute(QStringLiteral("update naprawy set id_zgl_nap = %1 where id_nap = %2")
                     .arg(request)
                     .arg(first));
    core::ModuleServices().warehouse.WarehouseList = [&](core::TStringMap* params, QWidget*) {
        (*params)[QStringLiteral("ID_MGZ")] = QString::number(store);
        return 1;
    };
    TNaprawyFrame* frame = openModule();
    ASSERT_EQ(rows(frame), 1);
    {
        // Purchase prices are read from this table. A part without any purchase is reserved at
        // price 0, as another test shows, so a failed read must be told apart from "no purchase".
        const zelmtest::DatabaseFault c = zelmtest::DamagedInPlaceFault(db(), "POZYCJE_PZ");
        alerts.clear();
        platform::db::forgetBusyWait();
        const int before = platform::db::failuresOnThisThread();
        c.fault();
        frame->sbRezFromZgl->click();
        // Taken before the cure, so that nothing the repair of the database does can enter the
        // count.
        const int failures = failuresSince(before);
        c.cure();
        EXPECT_EQ(failures, 1);
        ASSERT_EQ(alertTexts().size(), 1) << alertTexts().join(" / ").toStdString();
        EXPECT_TRUE(alertTexts()[0].contains(c.phrase)) << alertTexts()[0].toStdString();
        EXPECT_EQ(one(QStringLiteral("select count(*) from rezerwacje")), QStringLiteral("0"));
    }

    // On the card: the issued parts' cost and a performer's rate, read after the opening.
    for (const zelmtest::DatabaseFault& c :
         zelmtest::LockedAndDamagedFaults(db(), other, path, "PRACOWNICY")) {
        // The card is opened and filled while the database works; the fault begins only with the
        // step under test.
        dialogs.next([&](QDialog* d) {
            auto* card = qobject_cast<TPokazNapraweForm*>(d);
            ASSERT_NE(card, nullptr);
            card->sbPrac[0]->click();
            card->seGO[0]->setText(QStringLiteral("2"));
            // Known amounts in both boxes, so an overwriting with 0 would be seen.
            card->edKosztRobocizny->setText(QStringLiteral("200,00"));
            card->edKosztCzesci->setText(QStringLiteral("12,00"));
            struct Step {
                const char* what;
                std::function<void()> act;
            };
            // Each step starts one read: the first looks up the employee's rate, the second the
            // cost of the issued parts.
            const std::vector<Step> steps = {
                {"performer's rate", [&] { card->ckCzPO[0]->click(); }},
                {"parts' cost", [&] { card->btKosztCzesci->click(); }},
            };
            for (const Step& step : steps) {
                if (std::string(step.what) == "parts' cost" && std::string(c.what) != "locked")
                    continue;  // its statement reads no employee
                const std::string what = std::string(step.what) + ", " + c.what;
                alerts.clear();
                platform::db::forgetBusyWait();
                const int before = platform::db::failuresOnThisThread();
                c.fault();
                step.act();  // no rate is asked (the fixture fails an unexpected dialog)
                const int failures = failuresSince(before);
                c.cure();
                EXPECT_EQ(failures, 1) << what;
                const QStringList told = alertTexts();
                ASSERT_FALSE(told.isEmpty()) << what;
                // Only the last message is compared, as others may come before it.
                EXPECT_TRUE(told.back().contains(c.phrase))
                    << what << ": " << told.join(" / ").toStdString();
                // The tick is taken back when the rate could not be read. With a rate the user
                // leaves blank it stays, so the two cases end differently.
                EXPECT_FALSE(card->ckCzPO[0]->isChecked()) << what;
                EXPECT_EQ(card->edKosztRobocizny->text(), QStringLiteral("200,00")) << what;
                EXPECT_EQ(card->edKosztCzesci->text(), QStringLiteral("12,00")) << what;
            }
            card->sbAnuluj->click();
        });
        // Opens the card that the queued script serves; its answer does not matter because the
        // script cancels.
        repairs::AddRepair(nullptr);
    }
    EXPECT_EQ(count(), 1);

    // The list's print: totals not read print no zeros in their place, and no report at all.
    int reports = 0;
    // Points to the fault of the current round, so that one stub serves them all. The list of
    // faults lives until the loop ends, which keeps the pointer valid.
    const zelmtest::DatabaseFault* printFault = nullptr;
    core::PrintServices().AskReportOptions = [&](core::ReportOptionsDialogData&, QWidget*) {
        printFault->fault();  // after the options, as the totals are read
        return true;
    };
    // Only counts: a single call would mean that a report was built without its totals.
    core::PrintServices().BuildGridReport = [&](const core::GridReportRequest&) {
        ++reports;
        return platform::report::Document();
    };
    core::PrintServices().Preview = [](const platform::report::Document&, QWidget*) {};
    for (const zelmtest::DatabaseFault& c :
         zelmtest::LockedAndDamagedFaults(db(), other, path, "NAPRAWY")) {
        printFault = &c;
        alerts.clear();
        platform::db::forgetBusyWait();
        frame->sbDrukujMaszyny->click();
        // Cured before the checks, because a failed ASSERT leaves the test at once and would leave
        // the fault in place.
        c.cure();
        EXPECT_EQ(reports, 0) << c.what;
        ASSERT_FALSE(alerts.empty()) << c.what;
        EXPECT_TRUE(alertTexts().back().contains(c.phrase))
            << c.what << ": " << alertTexts().join(" / ").toStdString();
    }
}

}  // namespace
