/*
 * Works the leasing module and its contract editor through their real controls in a main window,
 * then reads the database to see what was saved. A script for a dialog is queued before the click
 * that opens it and runs while that dialog is up, so scripts can nest, as when the editor opens a
 * pick list. Questions take the next queued answer; once none is left, they are answered so that
 * the action goes ahead. Reminders are read by lease, so each test can follow a contract and its
 * notifications together.
 */
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QToolButton>
#include <optional>

#include "contractors/tests/ContractorsShellTest.h"
#include "contractors/ufmLsnMain.h"
#include "contractors/ufrLsnEdc.h"
#include "core/DocumentSession.h"
#include "core/MainFormServices.h"
#include "core/ModuleServices.h"
#include "framework/TFrozenConditionsPanel.h"
#include "framework/TxDataSet.h"
#include "framework/uInterface.h"
#include "framework/ufrPrintReport.h"
#include "framework/uxfrListaWyboru.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XPanel.h"
#include "platform/grid/XDBGrid.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/GradientPanel.h"
#include "tests/support/ListReads.h"
#include "tests/support/PrintCheck.h"

namespace leasingguitest {
namespace {

using contractors::TfmLsnMain;
using contractors::TfrLsnEdc;

// The closing space is part of the text, as the tests compare whole alert texts.
const QString kZeroQuestion = QStringLiteral(
    "Pozostałe kwoty spłaty i amortyzacji leasingu są zerowe! Czy mimo to kontynuować? ");

// Gives each test two machines and a lessor, and a machine pick list that answers from
// pickMachine. The tests set that field before the editor's machine button is clicked.
class LeasingGuiTest : public contractorstest::ContractorsShellTest {
protected:
    void SetUp() override {
        ContractorsShellTest::SetUp();
        // Makes the main window and registers the contractors modules, which the module and editor
        // tests need. The letter case of these rights counts: a later test switches to "v1" to get
        // a viewer.
        setUpShell(QStringLiteral("V1"));
        // The machines list stands in for the machine register's pick list (a higher
        // subsystem): it answers the chosen machine's row and records what it was asked.
        core::ModuleServices().machines.MachineList = [this](core::TStringMap* map, QWidget*) {
            // The map carries the request in and the answer out, so the request is copied before
            // the map is cleared for the answer.
            pickAsked = *map;
            // No machine set means the list was closed without a choice; the map is left as it
            // was.
            if (pickMachine.isEmpty())
                return 0;
            map->clear();
            (*map)[QStringLiteral("ID_MAS")] = pickMachine;
            (*map)[QStringLiteral("KOD_MAS")] =
                one(QStringLiteral("select kod_mas from maszyny where id_mas = ") + pickMachine);
            // Tells the caller that the map now holds a chosen row.
            return 1;
        };
        drill = QString::number(exec(QStringLiteral(
            "insert into maszyny (kod_mas, nazwa_mas) values ('W-1', 'Wiertarka')")));
        lathe = QString::number(exec(
            QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('T-1', 'Tokarka')")));
        lessor = QString::number(
            exec(QStringLiteral("insert into kontrahenci (kod_knt, nazwa_knt, typ_frl_knt) values "
                                "('L1', 'Leasing Polska', -1)")));
    }
    // Returns the first column alone, so a query for several values has to join them into one
    // text. In SQL a NULL among the joined parts makes the whole text NULL.
    QStringList rows(const QString& sql) {
        platform::db::Query q(&db());
        q.setSql(sql);
        q.open();
        QStringList result;
        for (; !q.eof(); q.next())
            result << q.text(0);
        return result;
    }
    // The reminders of a lease: event, start, marking date, state, machine links.
    QStringList reminders(const QString& lease) {
        // The kind is part of the condition because id_typ_pow is just a number: a notification of
        // another kind may hold the same one. Ordering by id lists reminders as they were made, so
        // the first is the one for the first payment.
        return rows(QStringLiteral("select p.data_zdarzenia_pow || '|' || p.data_start_pow || '|' "
                                   "|| p.data_zaznaczenia_pow || '|' || p.id_spo_pow || '|' || "
                                   "(select count(*) from mas2pow m where m.id_pow_m2p = "
                                   "p.id_pow) from powiadomienia p join typpowiadomienia t on "
                                   "t.id_tpo = p.id_tpo_pow where t.nazwa_tpo = 'LEASINGI' and "
                                   "p.id_typ_pow = ") +
                    lease + QStringLiteral(" order by p.id_pow"));
    }
    // Writes the row directly and so makes no reminder; a test that needs one goes through the
    // editor. The period is 2, a month. The machine's id is used twice, as the link and in the
    // contract number, which keeps numbers of different machines apart.
    QString lease(const QString& machine, const QString& due, const QString& remaining,
                  const QString& instalment) {
        return QString::number(
            exec(QStringLiteral("insert into leasingi (id_mid_lsn, id_knt_lsn, numer_umowy_lsn, "
                                "data_splaty_raty_lsn, fk_okres_splaty, poz_kwota_splaty_lsn, "
                                "rata_mies_lsn, przypomnij_dni_lsn, ilosc_rat_lsn) values (%1, "
                                "%2, 'U/%1', '%3', 2, %4, %5, 3, 12)")
                     .arg(machine, lessor, due, remaining, instalment)));
    }
    // Queues the script first, because EdcSimple doesn't return until the editor closes. The
    // result is the contract's id when it was saved, and zero or less when it was cancelled or
    // could not be written.
    int edit(const QString& id, const std::function<void(TfrLsnEdc&)>& script) {
        dialogs.next([script](QDialog* d) {
            auto* e = qobject_cast<TfrLsnEdc*>(d);
            ASSERT_NE(e, nullptr);
            script(*e);
        });
        return Interface::EdcSimple<TfrLsnEdc>(id, nullptr, form.get());
    }
    // What a contract needs: the machine, the number of instalments and the period.
    void fill(TfrLsnEdc& e) {
        // Leaves the remaining amounts untouched. They count as zero, so a test that saves a new
        // contract must set one of them or expect the question about zero amounts.
        pickMachine = drill;
        e.sbMid->click();
        e.edIloscRat->setText(QStringLiteral("24"));
        // The second entry, the month, which is saved as 2 in fk_okres_splaty.
        e.cbOkresSplaty->setCurrentIndex(1);
    }
    // The cast gives null if another frame or none came up, so the callers assert the result
    // before using it.
    TfmLsnMain* openModule() {
        form->WczytajModul(2000);
        return qobject_cast<TfmLsnMain*>(form->CurrentModule);
    }

    // Ids as text. An empty pickMachine makes the pick list answer that nothing was chosen.
    QString drill, lathe, lessor, pickMachine;
    core::TStringMap pickAsked;
};

TEST_F(LeasingGuiTest, NewContractIsSavedWithTheReminderOfItsFirstPayment) {
    // New reminders are expected to carry the day before today as their marking date. It is taken
    // from the program's clock, like the dates in the editor.
    const QDate yesterday = platform::clock::Today().addDays(-1);
    const int id = edit(QStringLiteral("0"), [&](TfrLsnEdc& e) {
        EXPECT_EQ(e.paTitle->caption(), QStringLiteral("NOWY LEASING"));
        EXPECT_EQ(e.cbOkresSplaty->count(), 4);
        EXPECT_EQ(e.cbOkresSplaty->currentIndex(), -1);
        EXPECT_EQ(e.dtTerminSplatyRaty->date(), platform::clock::Today());
        fill(e);
        EXPECT_EQ(pickAsked[QStringLiteral("_@TITLE#")], QStringLiteral(" URZĄDZENIA "));
        EXPECT_EQ(e.edMid->text(), QStringLiteral("W-1"));
        // Queued while the editor's own script is running, for the pick list that the click on the
        // contractor button opens. That click returns after the list has closed, so the name can
        // be checked right away.
        dialogs.next([&](QDialog* d) {
            auto* pick = qobject_cast<TxfrListaWyboru*>(d);
            ASSERT_NE(pick, nullptr);
            ASSERT_TRUE(pick->List->qMain->Locate(QStringLiteral("id_knt"), lessor));
            pick->sbOK->click();
        });
        e.sbKnt->click();
        EXPECT_EQ(e.edKnt->text(), QStringLiteral("Leasing Polska"));
        e.edNrUm->setText(QStringLiteral("UM/1/2024"));
        e.edKwCalkowita->setText(QStringLiteral("12000,5"));
        e.edRataMies->setText(QStringLiteral("500"));
        // A comma with nothing after it is still a number; it is stored as 11500.0.
        e.edPozKw->setText(QStringLiteral("11500,"));
        // One zero amount does not bring up the question as long as the other is above zero.
        e.edPozKwAm->setText(QStringLiteral("0"));
        // With a lead of 5 days set below, the reminder for 20 May has to start on 15 May.
        e.dtTerminSplatyRaty->setDate(QDate(2024, 5, 20));
        e.spDni->setValue(5);
        // The quotes in the notes check that the text reaches the database unchanged.
        e.meOpis->setPlainText(QStringLiteral("Umowa z 'opcją' wykupu"));
        e.sbOK->click();
    });
    ASSERT_GT(id, 0);
    const QString key = QString::number(id);
    EXPECT_TRUE(alerts.empty()) << alertTexts().join(QLatin1Char('\n')).toStdString();
    // Joins the saved columns into one text, so a wrong value shows beside its neighbours. Amounts
    // are stored with a point, though typed with a comma, and dates in ISO form.
    EXPECT_EQ(one(QStringLiteral("select id_mid_lsn || '|' || id_knt_lsn || '|' || "
                                 "numer_umowy_lsn || '|' || kwota_calkowita_lsn || '|' || "
                                 "poz_kwota_splaty_lsn || '|' || ilosc_rat_lsn || '|' || "
                                 "fk_okres_splaty || '|' || data_splaty_raty_lsn || '|' || "
                                 "przypomnij_dni_lsn || '|' || uwagi_lsn from leasingi where "
                                 "id_lsn = ") +
                  key),
              drill + QLatin1Char('|') + lessor +
                  QStringLiteral("|UM/1/2024|12000.5|11500.0|24|2|2024-05-20|5|Umowa z 'opcją' "
                                 "wykupu"));
    // One reminder: payment date, start 5 days earlier, yesterday as marking date, state 1 and no
    // machine links.
    EXPECT_EQ(reminders(key),
              QStringList{QStringLiteral("2024-05-20|2024-05-15|") +
                          yesterday.toString(Qt::ISODate) + QStringLiteral("|1|0")});

    // Editing the payment date of an existing contract writes no reminder and asks nothing
    // about zero amounts.
    edit(key, [&](TfrLsnEdc& e) {
        EXPECT_EQ(e.paTitle->caption(), QStringLiteral("EDYCJA LEASINGU"));
        EXPECT_EQ(e.edMid->text(), QStringLiteral("W-1"));
        EXPECT_EQ(e.edKnt->text(), QStringLiteral("Leasing Polska"));
        EXPECT_EQ(e.cbOkresSplaty->currentText(), QStringLiteral("Miesiąc"));
        // An amount is shown with two decimals when read back, whatever was typed.
        EXPECT_EQ(e.edPozKw->text(), QStringLiteral("11500,00"));
        // Would raise the question in a new contract, where the amortisation is zero too; for an
        // existing one the save must go through without it.
        e.edPozKw->setText(QStringLiteral("0"));
        e.dtTerminSplatyRaty->setDate(QDate(2024, 6, 20));
        e.sbOK->click();
    });
    EXPECT_TRUE(alerts.empty()) << alertTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(
        one(QStringLiteral("select data_splaty_raty_lsn from leasingi where id_lsn = ") + key),
        QStringLiteral("2024-06-20"));
    EXPECT_EQ(reminders(key).size(), 1);

    // A new contract cancelled with the document that opened it leaves neither.
    {
        // The editor's save takes place inside this outer document, so its writes are not final
        // until the outer one ends. Cancelling has to take back the contract and its reminder,
        // while the first contract, saved earlier, stays.
        core::DocumentSession outer;
        const int second = edit(QStringLiteral("0"), [&](TfrLsnEdc& e) {
            fill(e);
            e.edPozKw->setText(QStringLiteral("100"));
            e.sbOK->click();
        });
        ASSERT_GT(second, 0);
        // Shows that the reminder was there before the cancel.
        EXPECT_EQ(reminders(QString::number(second)).size(), 1);
        outer.cancel();
        EXPECT_EQ(one(QStringLiteral("select count(*) from leasingi")), QStringLiteral("1"));
        EXPECT_TRUE(reminders(QString::number(second)).isEmpty());
    }
}

// A contract without its reminder would let a payment pass unnoticed, so the two are saved
// together or not at all.
TEST_F(LeasingGuiTest, ANewContractWhoseReminderCannotBeWrittenIsNotSaved) {
    exec(
        QStringLiteral("create temp trigger refuse_reminder before insert on powiadomienia "
                       "begin select raise(abort, 'zablokowane'); end"));
    // Counted beforehand because the table may already hold notifications from the set-up.
    const QString notifications = one(QStringLiteral("select count(*) from powiadomienia"));
    const int id = edit(QStringLiteral("0"), [&](TfrLsnEdc& e) {
        fill(e);
        e.edPozKw->setText(QStringLiteral("100"));
        e.sbOK->click();
    });
    EXPECT_LE(id, 0);
    EXPECT_EQ(one(QStringLiteral("select count(*) from leasingi")), QStringLiteral("0"));
    EXPECT_EQ(one(QStringLiteral("select count(*) from powiadomienia")), notifications);
    ASSERT_EQ(alertTexts(), QStringList{QStringLiteral(
                                "Nie można dodać przypomnienia o spłacie raty leasingu. Umowa "
                                "nie została zapisana.")});
    // The alert comes up with no transaction open, so the rollback is over and the database isn't
    // held while the user reads the message.
    EXPECT_EQ(alerts[0].transactionLevel, 0);
}

// Each case starts from a form that would pass and spoils one thing, so exactly one alert may come
// up.
TEST_F(LeasingGuiTest, ChecksRefuseInOrderAndZeroAmountsAreAskedForANewContract) {
    struct Case {
        const char* name;
        // Run after the form is filled and just before OK is clicked, so it can undo any of the
        // values set earlier.
        std::function<void(TfrLsnEdc&)> spoil;
        QString expected;
    };
    const Case cases[] = {
        {"no machine", [](TfrLsnEdc& e) { e.Values[QStringLiteral("ID_MID_LSN")] = QString(); },
         QStringLiteral("Nie wybrano urządzenia!")},
        {"no instalments", [](TfrLsnEdc& e) { e.edIloscRat->setText(QStringLiteral("0")); },
         QStringLiteral("Nie podano ilości rat!")},
        {"no period", [](TfrLsnEdc& e) { e.cbOkresSplaty->setCurrentIndex(-1); },
         QStringLiteral("Nie podano okresu spłaty raty!")},
        {"end before start",
         [](TfrLsnEdc& e) {
             // One day apart, the smallest difference that puts the end before the start.
             e.dtpDataOd->setDate(QDate(2024, 5, 2));
             e.dtpDataDo->setDate(QDate(2024, 5, 1));
         },
         QStringLiteral("Data końcowa nie może być wcześniejsza niż data początkowa!")},
        {"zero amounts, Nie",
         [this](TfrLsnEdc& e) {
             // An amount this small counts as zero: the question comes up although the text isn't
             // "0".
             e.edPozKw->setText(QStringLiteral("0,0009"));
             // Queued for the question that the click on OK will raise. "Nie" acts like a failed
             // check: nothing is saved and the editor stays open.
             answers << core::AlertNo;
         },
         kZeroQuestion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The alert of the case before would otherwise be counted in this one.
        alerts.clear();
        EXPECT_EQ(edit(QStringLiteral("0"),
                       [&](TfrLsnEdc& e) {
                           fill(e);
                           e.edPozKw->setText(QStringLiteral("10"));
                           c.spoil(e);
                           e.sbOK->click();
                           // A refused save must leave the editor up with its values, so the user
                           // can correct them; cancelling then gives the result 0.
                           EXPECT_TRUE(e.isVisible());
                           e.sbAnuluj->click();
                       }),
                  0);
        EXPECT_EQ(alertTexts(), QStringList{c.expected});
        EXPECT_EQ(one(QStringLiteral("select count(*) from leasingi")), QStringLiteral("0"));
    }

    // "Tak" saves the contract with its zero amounts.
    alerts.clear();
    // The form is filled without amounts this time, so the question is expected and is the sole
    // alert.
    answers << core::AlertYes;
    const int id = edit(QStringLiteral("0"), [&](TfrLsnEdc& e) {
        fill(e);
        e.sbOK->click();
    });
    EXPECT_GT(id, 0);
    EXPECT_EQ(alertTexts(), QStringList{kZeroQuestion});
}

TEST_F(LeasingGuiTest, AmountEditsTakeNumbersOnly) {
    edit(QStringLiteral("0"), [&](TfrLsnEdc& e) {
        // Typed keys need a visible field with the focus, and the pending events have to be
        // handled before typing starts.
        e.show();
        e.edRataMies->setText(QString());
        e.edRataMies->setFocus();
        QApplication::processEvents();
        // The letter and the third decimal are dropped one by one, so "1a2,345" becomes 12,34.
        shelltest::ShellTest::typeText(e.edRataMies, QStringLiteral("1a2,345"));
        EXPECT_EQ(e.edRataMies->text(), QStringLiteral("12,34"));
        // A paste goes through the same rule: a text that is no number is refused whole.
        e.edRataMies->selectAll();
        // The old text is selected, so a paste that was accepted would replace it; as the new text
        // is refused, the old one stays.
        e.edRataMies->insert(QStringLiteral("12 zł"));
        EXPECT_EQ(e.edRataMies->text(), QStringLiteral("12,34"));
        e.edRataMies->selectAll();
        e.edRataMies->insert(QStringLiteral("99,5"));
        EXPECT_EQ(e.edRataMies->text(), QStringLiteral("99,5"));
        // The number of instalments takes whole numbers, and a refused paste leaves the field
        // empty as it was.
        e.edIloscRat->insert(QStringLiteral("1,5"));
        EXPECT_EQ(e.edIloscRat->text(), QString());
        e.sbAnuluj->click();
    });
}

TEST_F(LeasingGuiTest, ModulePaysInstalmentsAndDeletesContractsWithTheirReminders) {
    // Put in directly and therefore without a reminder, it serves further on as the contract
    // deleted on another workstation.
    const QString other =
        lease(lathe, QStringLiteral("2024-03-10"), QStringLiteral("900"), QStringLiteral("100"));
    TfmLsnMain* frame = openModule();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(form->windowTitle().right(10), QStringLiteral(" - Leasing"));
    // The leasing module hides the clone and machine report buttons but keeps the column chooser.
    EXPECT_FALSE(frame->sbKlonuj->isVisibleTo(frame));
    EXPECT_FALSE(frame->sbDrukujMaszynaRep->isVisibleTo(frame));
    EXPECT_TRUE(frame->sbKolumny->isVisibleTo(frame));
    EXPECT_EQ(frame->dbMain->ColumnCount(), 20);
    // The contract is made in the editor, so it has the reminder of its first payment.
    dialogs.next([&](QDialog* d) {
        auto* e = qobject_cast<TfrLsnEdc*>(d);
        // Inside the script a failed assertion leaves just the script, not the test.
        ASSERT_NE(e, nullptr);
        fill(*e);
        // The amounts are chosen so that two payments show both rules: 2500 less 1000 twice leaves
        // 500, while 150 less 200 would go below zero and has to stop at 0.
        e->edRataMies->setText(QStringLiteral("1000"));
        e->edPozKw->setText(QStringLiteral("2500"));
        e->edKwotaMiesAm->setText(QStringLiteral("200"));
        e->edPozKwAm->setText(QStringLiteral("150"));
        // The last day of January has no match in February, which tests how the next payment date
        // is found.
        e->dtTerminSplatyRaty->setDate(QDate(2024, 1, 31));
        e->spDni->setValue(5);
        e->sbOK->click();
    });
    frame->sbDodaj->click();
    // The list may still be reading after the editor closes, so its rows are checked once that is
    // over.
    zelmtest::WaitForLists();
    // The list stands on the contract just added; it must not be the one inserted at the start.
    const QString key = frame->qMain->FieldText(QStringLiteral("id_lsn"));
    ASSERT_NE(key, other);
    EXPECT_EQ(frame->qMain->RecordCount(), 2);
    // No lessor was picked in the editor, and the list shows the placeholder name for it.
    EXPECT_EQ(frame->qMain->FieldText(QStringLiteral("KONTRAHENCI.nazwa_knt")),
              QStringLiteral("(brak)"));
    EXPECT_EQ(frame->qMain->FieldText(QStringLiteral("okres_splaty_raty")),
              QStringLiteral("Miesiąc"));

    // "Nie" pays nothing; "Tak" books the instalment and stays on the row.
    alerts.clear();
    // One answer is queued for three clicks: the first is refused and the next two pay.
    answers << core::AlertNo;
    frame->sbZaplacRate->click();
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Czy zaplacić rate?")});
    EXPECT_EQ(reminders(key).size(), 1);
    frame->sbZaplacRate->click();
    zelmtest::WaitForLists();
    frame->sbZaplacRate->click();
    zelmtest::WaitForLists();
    EXPECT_EQ(frame->qMain->FieldText(QStringLiteral("id_lsn")), key);
    // Each date follows from the one before: 31 January gives 29 February, and that gives 29
    // March, not 31 March. The day lost in February does not come back.
    EXPECT_EQ(frame->qMain->FieldText(QStringLiteral("DATA_SPLATY_RATY_LSN")),
              QStringLiteral("2024-03-29"));
    // The number of instalments stays 24; paying lowers the remaining amounts and leaves that
    // column alone.
    EXPECT_EQ(one(QStringLiteral("select poz_kwota_splaty_lsn || '|' || "
                                 "poz_kwota_amortyzacji_lsn || '|' || ilosc_rat_lsn from leasingi "
                                 "where id_lsn = ") +
                  key),
              QStringLiteral("500.0|0.0|24"));
    const QStringList paid = reminders(key);
    // The first reminder remains and each payment adds one for the next date, starting 5 days
    // before it.
    ASSERT_EQ(paid.size(), 3);
    EXPECT_TRUE(paid[1].startsWith(QStringLiteral("2024-02-29|2024-02-24|")));
    EXPECT_TRUE(paid[2].startsWith(QStringLiteral("2024-03-29|2024-03-24|")));

    // A viewer may not pay.
    form->RightsText = QStringLiteral("v1");
    alerts.clear();
    frame->sbZaplacRate->click();
    ASSERT_EQ(alerts.size(), 1u);
    // The refusal is a warning shown in place of the question, so no answer is needed and no
    // reminder is added.
    EXPECT_EQ(alerts[0].kind, core::AlertWarning);
    EXPECT_EQ(reminders(key).size(), 3);
    form->RightsText = QStringLiteral("V1");

    // Deleted meanwhile on another workstation: nothing is written, the clerk is told and the
    // row goes.
    zelmtest::WaitForLists();
    ASSERT_TRUE(frame->qMain->Locate(QStringLiteral("id_lsn"), other));
    // Goes past the module, so the list still shows the row and the click acts on a contract that
    // is gone. The question is therefore asked first, and the loss is noticed when the payment is
    // to be written.
    exec(QStringLiteral("delete from leasingi where id_lsn = ") + other);
    alerts.clear();
    frame->sbZaplacRate->click();
    EXPECT_EQ(alertTexts(), QStringList({QStringLiteral("Czy zaplacić rate?"),
                                         QStringLiteral("Rekord usunięto na innym stanowisku.")}));
    EXPECT_TRUE(reminders(other).isEmpty());
    EXPECT_EQ(frame->qMain->RecordCount(), 1);

    // Delete: the question, then the contract with every reminder of it.
    const QString notLeasing = QString::number(
        exec(QStringLiteral("insert into powiadomienia (opis_pow, id_tpo_pow, id_typ_pow) values "
                            "('Inny', 1, ") +
             key + QStringLiteral(")")));
    // The row of the other contract has just left the list, so the current row is set again before
    // deleting.
    ASSERT_TRUE(frame->qMain->Locate(QStringLiteral("id_lsn"), key));
    alerts.clear();
    answers << core::AlertNo;
    frame->sbUsun->click();
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Czy usunąć wybrany leasing?")});
    EXPECT_EQ(frame->qMain->RecordCount(), 1);
    // The queued "Nie" is used up, so this click deletes.
    frame->sbUsun->click();
    EXPECT_EQ(frame->qMain->RecordCount(), 0);
    EXPECT_TRUE(reminders(key).isEmpty());
    EXPECT_EQ(
        one(QStringLiteral("select count(*) from powiadomienia where id_pow = ") + notLeasing),
        QStringLiteral("1"));
}

TEST_F(LeasingGuiTest, SearchesSortsAndFreezesOnTheLessorsColumn) {
    lease(drill, QStringLiteral("2024-03-10"), QStringLiteral("900"), QStringLiteral("100"));
    const QString second =
        lease(lathe, QStringLiteral("2024-04-10"), QStringLiteral("800"), QStringLiteral("100"));
    // Moves the second contract to contractor 1, whose name does not contain the searched text.
    exec(QStringLiteral("update leasingi set id_knt_lsn = 1 where id_lsn = ") + second);
    TfmLsnMain* frame = openModule();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->qMain->RecordCount(), 2);
    // Looked up by its title, so the test does not depend on the order of the columns.
    const int lessorColumn = frame->cbFiltr->findText(QStringLiteral("Firma leasingująca"));
    ASSERT_GE(lessorColumn, 0);
    frame->cbFiltr->setCurrentIndex(lessorColumn);
    // Part of the name in lower case must be enough to find "Leasing Polska".
    frame->edFiltr->setText(QStringLiteral("leas"));
    frame->RefreshList(0);
    // The name comes from the joined contractors table, so a condition built with a wrong column
    // name would show up as an error box and not just as a wrong count.
    EXPECT_TRUE(errorBoxes.isEmpty()) << errorBoxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(frame->qMain->RecordCount(), 1);

    // Frozen, the search outlives refreshes until the conditions are cleared.
    frame->pnlFiltrowanie->ChangeState();
    frame->paMrozenieFiltracji->tbMF_Dodaj->click();
    EXPECT_EQ(frame->paMrozenieFiltracji->lstMF_Warunki->count(), 1);
    // Showing all rows clears the ordinary search but not the frozen condition, so one row
    // remains.
    frame->sbPokazWszystko->click();
    EXPECT_EQ(frame->qMain->RecordCount(), 1);
    frame->paMrozenieFiltracji->tbMF_Czysc->click();
    EXPECT_EQ(frame->qMain->RecordCount(), 2);

    // Sorting by the column and refreshing reads the rows again.
    frame->dbMain->SetFieldName(QStringLiteral("KONTRAHENCI.nazwa_knt"));
    frame->RefreshList(0);
    EXPECT_TRUE(errorBoxes.isEmpty()) << errorBoxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(frame->qMain->RecordCount(), 2);
}

TEST_F(LeasingGuiTest, ThePrintOfTheListShowsLongTextsWhole) {
    const QString id =
        lease(drill, QStringLiteral("2024-03-10"), QStringLiteral("900"), QStringLiteral("100"));
    // Twenty columns share the page, so the end words are short enough for one column.
    exec(QStringLiteral("update leasingi set uwagi_lsn = '%1 KONUW', numer_umowy_lsn = "
                        "'%2 KONUM' where id_lsn = %3")
             .arg(QStringLiteral("Uwagi do umowy leasingu ").repeated(12),
                  QStringLiteral("UM/2024/").repeated(8), id));
    exec(QStringLiteral("update kontrahenci set nazwa_knt = '%1 KONFI' where id_knt = ")
             .arg(QStringLiteral("Przedsiębiorstwo Leasingowe ").repeated(5)) +
         lessor);
    // Accepts the options as they are; returning false would stand for a user who cancelled the
    // print.
    core::PrintServices().AskReportOptions = [](core::ReportOptionsDialogData& data, QWidget*) {
        EXPECT_EQ(data.title, QStringLiteral("Leasing"));
        return true;
    };
    // Stays empty if the print stops before the report is built; the check on it then shows the
    // alerts that came up.
    std::optional<platform::report::Document> printed;
    // Calls the real report builder and keeps a copy of what it made, so the checks run on the
    // same document the module gets. The function refers to a local variable of the test; the
    // print services are reset in TearDown.
    core::PrintServices().BuildGridReport = [&](const core::GridReportRequest& request) {
        printed = BuildGridReport(request);
        return *printed;
    };
    // Does nothing, so no preview window opens and the click can return.
    core::PrintServices().Preview = [](const platform::report::Document&, QWidget*) {};
    TfmLsnMain* frame = openModule();
    ASSERT_NE(frame, nullptr);
    frame->sbDrukujMaszyny->click();
    ASSERT_TRUE(printed.has_value()) << alertTexts().join(QLatin1Char('/')).toStdString();
    EXPECT_TRUE(zelmtest::ShowsWhole(
        *printed, {QStringLiteral("KONUW"), QStringLiteral("KONUM"), QStringLiteral("KONFI")}));
    // When this variable names a folder, the print and a picture of the window are saved there for
    // looking at; otherwise the test writes no files.
    const QString folder = qEnvironmentVariable("ZELM_LOOK_DIR");
    if (!folder.isEmpty()) {
        platform::report::SavePdf(*printed, QDir(folder).filePath(QStringLiteral("Leasing.pdf")));
        form->resize(1366, 768);
        form->grab().save(QDir(folder).filePath(QStringLiteral("TfmLsnMain.png")));
    }
}

// The two leases differ just in their machine, so a count of one shows that the limit by machine
// was applied.
TEST_F(LeasingGuiTest, ARestrictedUserSeesOnlyLeasesOfHisMachines) {
    lease(drill, QStringLiteral("2024-03-10"), QStringLiteral("900"), QStringLiteral("100"));
    lease(lathe, QStringLiteral("2024-03-10"), QStringLiteral("900"), QStringLiteral("100"));
    const QString worker = QString::number(
        exec(QStringLiteral("insert into pracownicy (kod_pra, imie_pra, nazwisko_pra) values "
                            "('P1', 'Anna', 'Nowak')")));
    // Links the worker to the lathe alone; the drill's lease must then be missing from the list.
    exec(QStringLiteral("insert into pra2mas (id_pra_p2m, id_mas_p2m) values (%1, %2)")
             .arg(worker, lathe));
    addUser(QStringLiteral("nowak"), QStringLiteral("Haslo-1234"), QStringLiteral("V"), QString(),
            false, worker.toInt(), true);
    // The administrator's window goes before the new login, so the module opens in the worker's
    // own session.
    form.reset();
    ASSERT_TRUE(loginAs(QStringLiteral("nowak"), QStringLiteral("Haslo-1234")));
    TfmLsnMain* frame = openModule();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->qMain->RecordCount(), 1);
    EXPECT_EQ(frame->qMain->FieldText(QStringLiteral("kod_mas")), QStringLiteral("T-1"));
}

}  // namespace
}  // namespace leasingguitest
