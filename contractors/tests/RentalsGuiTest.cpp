/*
 * Tests the rental module by driving its frame, editors and printouts against a test database:
 * lending, returning, reserving, documents and list filters. The fixture seeds items, employees
 * and a contractor, and replaces the employee picker, contractor list and print preview with
 * lambdas that read or fill its own fields. A test queues a script for the next dialog first, and
 * only then clicks the button or calls Interface::EdcSimple that opens it, because the script runs
 * while that dialog is open. Results are then checked in the tables, in the reloaded lists and in
 * the recorded alerts and previews.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <deque>

#include "contractors/tests/ContractorsShellTest.h"
#include "contractors/ufmWypLst.h"
#include "contractors/ufmWypMain.h"
#include "contractors/ufrRezEdc.h"
#include "contractors/ufrWdkEdc.h"
#include "contractors/ufrWdmPrn.h"
#include "contractors/ufrWypEdc.h"
#include "contractors/ufrWypPrn.h"
#include "contractors/ufrZwrEdc.h"
#include "core/DocumentSession.h"
#include "core/MainFormServices.h"
#include "core/ModuleServices.h"
#include "framework/TxDataSet.h"
#include "framework/uInterface.h"
#include "framework/uxfrListaWyboru.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XPanel.h"
#include "platform/db/Connection.h"
#include "platform/grid/XDBGrid.h"
#include "platform/report/ReportDocument.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/ListReads.h"

namespace rentalsguitest {
namespace {

using contractors::TfmWypMain;
using contractors::TfrRezEdc;
using contractors::TfrWypEdc;
using contractors::TfrZwrEdc;

// The expectations use fixed values for "no link" in wypozyczenia: id_wyp_wyp is 1 on an issue
// that comes from no reservation, and id_knt_wyp is 1 when the borrower is an employee. For
// id_pra_wyp the value is 0 instead. This is why new row ids are checked to be greater than 1.
class RentalsTest : public contractorstest::ContractorsShellTest {
protected:
    void SetUp() override {
        ContractorsShellTest::SetUp();
        setUpShell(QStringLiteral("X1"));
        // A print ends up as a copy in previews instead of a window, so a test can read its pages
        // after the click has returned. The lambda holds the fixture's this pointer and may only
        // be called while the fixture lives.
        core::PrintServices().Preview = [this](const platform::report::Document& d, QWidget*) {
            previews.push_back(d);
        };
        // The employee picker answers the queued ids; the contractor list the queued one.
        core::ModuleServices().employees.EmployeePicker = [this](QWidget*) {
            // With nothing queued the picker behaves as if the user cancelled. A test must
            // therefore queue one id for each click that opens it, in the order of the clicks.
            if (employeeAnswers.empty())
                return QStringList{QString(), QStringLiteral("CANCEL")};
            const QString id = QString::number(employeeAnswers.front());
            employeeAnswers.pop_front();
            return QStringList{id, QStringLiteral("OK")};
        };
        // Answers every call with the one seeded contractor. The field firm is read when the list
        // is called, not here, so the lambda can be installed before the contractor is inserted
        // below.
        core::ModuleServices().contractors.ContractorList = [this](core::TStringMap* map,
                                                                   QWidget*) {
            // Drops whatever the caller passed in, so that the map holds the chosen id and nothing
            // else.
            map->clear();
            (*map)[QStringLiteral("ID_KNT")] = QString::number(firm);
            return 1;
        };
        // The price of 12.5 is what the cost tests count on: three days out give 37.50. It is the
        // one seeded item with a price.
        lathe =
            exec(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas, rodzaj_mas, "
                                "cena_wyp_mas) values ('T-1', 'Tokarka', 0, 12.5)"));
        // Kind 3 against the lathe's kind 0 lets the kind filter tell the two items apart.
        drill =
            exec(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas, rodzaj_mas) "
                                "values ('W-1', 'Wiertarka', 3)"));
        // An item of kind 2 does not appear in the module's item list: the unfiltered list is
        // expected to hold T-1 and W-1 but not L-1. It can still be rented and put on a document,
        // which the document tests use.
        line =
            exec(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas, rodzaj_mas) "
                                "values ('L-1', 'Linia', 2)"));
        issuer =
            exec(QStringLiteral("insert into pracownicy (kod_pra, imie_pra, nazwisko_pra) "
                                "values ('P1', 'Jan', 'Kowalski')"));
        borrower =
            exec(QStringLiteral("insert into pracownicy (kod_pra, imie_pra, "
                                "nazwisko_pra) values ('P2', 'Anna', 'Nowak')"));
        firm =
            exec(QStringLiteral("insert into kontrahenci (kod_knt, nazwa_knt) values ('F-1', "
                                "'Firma Sp.')"));
    }
    // The condition is pasted into the SQL as it stands, so it must be a complete expression; "1 =
    // 1" counts the whole table.
    int count(const QString& where) {
        return one(QStringLiteral("select count(*) from wypozyczenia where ") + where).toInt();
    }
    // Gives the value as the text the database layer makes of it, so decimals come with a comma
    // (37.5 reads "37,5") and an unset value compares equal to an empty string.
    QString cell(const QString& column, qint64 id) {
        return one(QStringLiteral("select ") + column +
                   QStringLiteral(" from wypozyczenia where id_wyp = ") + QString::number(id));
    }
    // "type:status:from:to" of the events of a rental row, by type.
    QString events(qint64 rentalId) {
        // Reads through a query of its own on the test's connection, so it also sees changes that
        // an open document session has not yet made final.
        platform::db::Query q(&db());
        q.setSql(QStringLiteral("select id_tpz_zad, status_zad, data_od_zad, data_do_zad from "
                                "zadania where id_fk_zad = ") +
                 QString::number(rentalId) + QStringLiteral(" order by id_tpz_zad"));
        q.open();
        QStringList rows;
        // Dates are cut to their first ten characters, which drops a time part if there is one. An
        // event that is not closed has no end date and so ends in a bare colon, as in
        // "12:0:2024-03-04:".
        for (; !q.eof(); q.next())
            rows << q.text(0) + QLatin1Char(':') + q.text(1) + QLatin1Char(':') +
                        q.text(2).left(10) + QLatin1Char(':') + q.text(3).left(10);
        return rows.join(QLatin1Char(' '));
    }
    // Writes an issue straight into the table, without the editor and its checks, and returns the
    // new row's id. The borrower is the seeded employee. The row is linked to no reservation, and
    // the planned return goes into data_zwr_wyp, the same column that holds the actual date on a
    // return row.
    qint64 issue(qint64 machine, const QString& issued, const QString& planned) {
        return exec(QStringLiteral("insert into wypozyczenia (typ_wyp, id_mas_wyp, id_pra_wyp, "
                                   "id_knt_wyp, id_prawyd_wyp, data_wyd_wyp, data_zwr_wyp, "
                                   "id_wyp_wyp) values ('W', %1, %2, 1, %3, '%4', '%5', 1)")
                        .arg(machine)
                        .arg(borrower)
                        .arg(issuer)
                        .arg(issued, planned));
    }
    // Uses EXPECT and not ASSERT because the ASSERT macros can only return from a void function.
    // On a wrong module the test is marked as failed and the caller receives null.
    TfmWypMain* openModule() {
        form->WczytajModul(1700);
        auto* frame = qobject_cast<TfmWypMain*>(form->CurrentModule);
        EXPECT_NE(frame, nullptr);
        return frame;
    }
    // Makes the item the current row, which the toggle, reservation and print buttons act on. The
    // wait comes first because the lists load in the background, and a search in a list still
    // loading could miss the row. Being void, it can use ASSERT, but a failure leaves only this
    // helper and not the calling test.
    static void locate(TfmWypMain* frame, qint64 id) {
        zelmtest::WaitForLists();
        ASSERT_TRUE(frame->qMain->Locate(QStringLiteral("id_mas"), QString::number(id)));
    }
    // Reads what the grid shows once loading is done. Grid records count from 1, and the codes are
    // sorted so that a comparison does not depend on the grid's order.
    static QStringList codes(TfmWypMain* frame) {
        zelmtest::WaitForLists();
        QStringList listed;
        for (int recNo = 1; recNo <= frame->dbMain->RecordCount(); ++recNo)
            listed << frame->dbMain->FieldText(recNo, QStringLiteral("kod_mas"));
        listed.sort();
        return listed;
    }
    // Queues the script for the next dialog and checks that it is the expected editor. Call it
    // before the action that opens the dialog. The script is copied into the queue, but what it
    // captures by reference must still be alive when the dialog opens. A wrong dialog fails with
    // its class name and the script is skipped.
    template <class Editor>
    void onEditor(const std::function<void(Editor&)>& script) {
        dialogs.next([script](QDialog* d) {
            auto* e = qobject_cast<Editor*>(d);
            ASSERT_NE(e, nullptr) << d->metaObject()->className();
            script(*e);
        });
    }
    // The named control, or a part of it, has the focus.
    static bool hasFocus(QWidget* dialog, const char* name) {
        // The focus of a composite control, such as a date picker, may sit on a child widget, so
        // an ancestor of the focused widget counts too. A name that is not found, or no focus at
        // all, gives false.
        auto* control = dialog->findChild<QWidget*>(QLatin1String(name));
        QWidget* focused = QApplication::focusWidget();
        return control && focused && (focused == control || control->isAncestorOf(focused));
    }
    static void setDate(TXDateTimePicker* picker, const QString& date) {
        picker->setDate(QDate::fromString(date, Qt::ISODate));
    }

    // The next rentals pick list chooses the row.
    void pickRental(qint64 id) {
        // Can be called from inside an editor's script, as the document tests do: the pick list
        // then opens on top of that editor and takes this script. The id must be in the list,
        // otherwise the script stops before OK.
        dialogs.next([id](QDialog* d) {
            auto* pick = qobject_cast<TxfrListaWyboru*>(d);
            ASSERT_NE(pick, nullptr);
            ASSERT_TRUE(pick->List->qMain->Locate(QStringLiteral("id_wyp"), QString::number(id)));
            pick->sbOK->click();
        });
    }
    // Rental ids on a document in ascending order, so expected lists must be written in the order
    // in which the rentals were inserted.
    QStringList positions(qint64 document) {
        platform::db::Query q(&db());
        q.setSql(QStringLiteral("select id_wyp_wdp from wyp_dok_poz where id_wdk_wdp = ") +
                 QString::number(document) + QStringLiteral(" order by id_wyp_wdp"));
        q.open();
        QStringList ids;
        for (; !q.eof(); q.next())
            ids << q.text(0);
        return ids;
    }

    // Documents in the order they were printed. A test that prints twice either clears this in
    // between or uses the index.
    std::vector<platform::report::Document> previews;
    // Answers for the employee picker, taken from the front. Where both people are chosen, the
    // issuer is queued first because the scripts click sbWyd before sbPrcKnt.
    std::deque<qint64> employeeAnswers;
    // Row ids set in SetUp. They are read from the inserts and not assumed, so the tests do not
    // depend on how the database numbers its rows.
    qint64 lathe = 0, drill = 0, line = 0, issuer = 0, borrower = 0, firm = 0;
};

// Follows one item through a whole cycle. The same button, sbWyp, opens the issue editor while the
// item is available and the return editor while it is out, and the test checks the rows, their
// events and the lists after each half.
TEST_F(RentalsTest, ToggleLendsAnAvailableItemAndTakesItBackWithItsCost) {
    TfmWypMain* frame = openModule();
    ASSERT_NE(frame, nullptr);
    locate(frame, lathe);
    qint64 rental = 0;
    onEditor<TfrWypEdc>([&](TfrWypEdc& e) {
        EXPECT_EQ(e.edMas->text(), QStringLiteral("T-1"));
        // isVisibleTo asks whether the control would show if the editor were shown, so the answer
        // does not depend on the window being on screen. The button is offered on a new issue but
        // not when a saved one is reopened.
        EXPECT_TRUE(e.sbMasDo->isVisibleTo(&e));
        employeeAnswers = {issuer, borrower};
        e.sbWyd->click();
        e.sbPrcKnt->click();
        EXPECT_EQ(e.edOdb->text(), QStringLiteral("Nowak Anna"));
        setDate(e.dtpDataWyd, QStringLiteral("2024-03-01"));
        setDate(e.dtpDataZwr, QStringLiteral("2024-03-04"));
        e.sbOK->click();
    });
    frame->sbWyp->click();
    rental = one(QStringLiteral("select max(id_wyp) from wypozyczenia where typ_wyp = 'W'"))
                 .toLongLong();
    ASSERT_GT(rental, 1);
    EXPECT_EQ(cell(QStringLiteral("id_wyp_wyp"), rental), QStringLiteral("1"));
    // Saving an issue writes two events: type 8 for the issue, already closed on its own day, and
    // type 12 for the planned return, still open and therefore without an end date.
    EXPECT_EQ(events(rental), QStringLiteral("8:1:2024-03-01:2024-03-01 12:0:2024-03-04:"));
    // Saving makes the lists reload in the background, so the status text is read only after they
    // have settled.
    zelmtest::WaitForLists();
    EXPECT_EQ(frame->qMain->FieldText(QStringLiteral("STATUS_WYP_TEXT")),
              QStringLiteral("Wypożyczone"));
    EXPECT_EQ(frame->qWyp->FieldText(QStringLiteral("id_wyp")), QString::number(rental));

    // The rented item's toggle opens the return, filled from its issue.
    onEditor<TfrZwrEdc>([&](TfrZwrEdc& e) {
        // The return date starts as the planned return of the issue, so the cost below can be
        // calculated without entering a date.
        EXPECT_EQ(e.dtpDataZwr->date(), QDate(2024, 3, 4));
        EXPECT_EQ(e.dtpWyp->date(), QDate(2024, 3, 1));
        EXPECT_EQ(e.edWyd->text(), QStringLiteral("Kowalski Jan"));
        // A borrower loaded from a saved row shows the first name first, while one just picked
        // shows the surname first ("Nowak Anna" above).
        EXPECT_EQ(e.edOdb->text(), QStringLiteral("Anna Nowak"));
        EXPECT_EQ(e.edWartWyp->text(), QStringLiteral("0,00"));
        // The cost is days out times the item's price: 1 to 4 March is 3 days, and 3 * 12.5 =
        // 37.50. Until the button is clicked the box stays at 0,00.
        e.btKosztCzesci->click();
        EXPECT_EQ(e.edWartWyp->text(), QStringLiteral("37,50"));
        e.sbOK->click();
    });
    frame->sbWyp->click();
    const qint64 back =
        one(QStringLiteral("select max(id_wyp) from wypozyczenia where typ_wyp = 'Z'"))
            .toLongLong();
    ASSERT_GT(back, rental);
    // The return is a row of its own that points back to its issue and repeats the issuer and
    // borrower. The cost is stored on the issue and not on the return.
    EXPECT_EQ(cell(QStringLiteral("id_wyp_wyp"), back), QString::number(rental));
    EXPECT_EQ(cell(QStringLiteral("id_prawyd_wyp"), back), QString::number(issuer));
    EXPECT_EQ(cell(QStringLiteral("id_pra_wyp"), back), QString::number(borrower));
    EXPECT_EQ(cell(QStringLiteral("wartosc_wyp"), rental), QStringLiteral("37,5"));
    EXPECT_EQ(events(back), QStringLiteral("9:1:2024-03-04:2024-03-04"));
    // Saving the return also closes the planned return event of the issue: its status goes from 0
    // to 1 and it receives the actual return date as its end.
    EXPECT_EQ(events(rental),
              QStringLiteral("8:1:2024-03-01:2024-03-01 12:1:2024-03-04:2024-03-04"));
    zelmtest::WaitForLists();
    EXPECT_EQ(frame->qMain->FieldText(QStringLiteral("STATUS_WYP_TEXT")),
              QStringLiteral("Dostępne"));
    EXPECT_EQ(frame->laKoszt->text(), QStringLiteral("37,50"));
    EXPECT_TRUE(alerts.empty()) << alertTexts().join(QLatin1Char('|')).toStdString();
}

// A cost typed and saved while its box still has the focus is stored as the box shows it
// once left: rounded to the grosz.
TEST_F(RentalsTest, ACostSavedWithTheFocusInItsBoxIsStoredRounded) {
    const qint64 rental = issue(lathe, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-04"));
    TfmWypMain* frame = openModule();
    locate(frame, lathe);
    onEditor<TfrZwrEdc>([&](TfrZwrEdc& e) {
        // A widget has the focus only in the active window, so the editor is activated and the
        // pending events are processed before the assertion.
        e.activateWindow();
        e.edWartWyp->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(e.edWartWyp->hasFocus());
        // The separator is taken from the edit rules so that the text is a valid number under the
        // current settings. The third decimal makes rounding visible: 40.159 must become 40.16.
        e.edWartWyp->setText(QStringLiteral("40") + TXEditRules::DecimalSeparator() +
                             QStringLiteral("159"));
        // click() called from code does not move the focus as a mouse click might, so the box is
        // not left before the save. The save itself has to apply the rounding.
        e.sbOK->click();
    });
    frame->sbWyp->click();
    EXPECT_EQ(count(QStringLiteral("typ_wyp = 'Z'")), 1);
    EXPECT_EQ(cell(QStringLiteral("wartosc_wyp"), rental), QStringLiteral("40,16"));
}

// The editor opens while the issue is still out, and the return row appears only afterwards. The
// check therefore has to happen at the moment of saving; one made on opening would let a second
// return through.
TEST_F(RentalsTest, AReturnSavedMeanwhileOnAnotherWorkstationStopsThisOne) {
    const qint64 rental = issue(lathe, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-04"));
    // Keys of the form "_@VAL#COLUMN" preset columns of a new row. Here they tie the return to its
    // issue, as the module's toggle would otherwise do.
    core::TStringMap newReturn{{QStringLiteral("_@VAL#ID_WYP_WYP"), QString::number(rental)}};
    dialogs.next([&](QDialog* d) {
        // While this editor is open, the other workstation returns the same issue.
        platform::db::Connection other;
        // A second connection to the same database file plays the other workstation. It is closed
        // again before OK is clicked, so it holds nothing open during the save.
        other.open(db().path());
        other.execute(QStringLiteral("insert into wypozyczenia (typ_wyp, id_mas_wyp, id_pra_wyp, "
                                     "id_knt_wyp, id_wyp_wyp, data_zwr_wyp) values ('Z', %1, %2, "
                                     "1, %3, '2024-03-04')")
                          .arg(lathe)
                          .arg(borrower)
                          .arg(rental));
        other.close();
        qobject_cast<TxfrEdc*>(d)->sbOK->click();
    });
    // EdcSimple gives the id of the saved row, and zero or less when nothing was saved.
    EXPECT_LE(Interface::EdcSimple<TfrZwrEdc>(QStringLiteral("0"), &newReturn, form.get()), 0);
    EXPECT_EQ(count(QStringLiteral("typ_wyp = 'Z' and id_wyp_wyp = ") + QString::number(rental)),
              1);
    // The refused save leaves no trace: no cost on the issue and no return event. The single
    // return row counted above is the other workstation's.
    EXPECT_EQ(cell(QStringLiteral("wartosc_wyp"), rental), QString());
    EXPECT_EQ(one(QStringLiteral("select count(*) from zadania where id_tpz_zad = 9")),
              QStringLiteral("0"));
    ASSERT_EQ(
        alertTexts(),
        QStringList{QStringLiteral("Wypożyczenie zostało już zwrócone na innym stanowisku.")});
    // The message must come up with no transaction open, since one left open would last until the
    // user closed the message.
    EXPECT_EQ(alerts[0].transactionLevel, 0);
}

// The lower bound of the cost: issue and return on the same day are 0 days apart, so even with a
// price of 12.5 the result is 0,00 and not one day's charge. Cancelling afterwards must store
// neither the return nor the calculated cost.
TEST_F(RentalsTest, ObliczOnTheIssueDayGivesZero) {
    const qint64 rental = issue(lathe, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-01"));
    TfmWypMain* frame = openModule();
    locate(frame, lathe);
    onEditor<TfrZwrEdc>([&](TfrZwrEdc& e) {
        e.btKosztCzesci->click();
        EXPECT_EQ(e.edWartWyp->text(), QStringLiteral("0,00"));
        e.sbAnuluj->click();
    });
    frame->sbWyp->click();
    EXPECT_EQ(count(QStringLiteral("typ_wyp = 'Z'")), 0);
    EXPECT_EQ(cell(QStringLiteral("wartosc_wyp"), rental), QString());
}

TEST_F(RentalsTest, EmptyListOpensAnIssueWithoutItemThatCannotBeSaved) {
    // Done before the module opens, so its list is empty from the first load and CurrentId is 0.
    db().execute(QStringLiteral("delete from maszyny"));
    TfmWypMain* frame = openModule();
    EXPECT_EQ(frame->CurrentId(), 0);
    onEditor<TfrWypEdc>([&](TfrWypEdc& e) {
        EXPECT_EQ(e.edMas->text(), QString());
        // No issuer or borrower has been chosen either, yet exactly one message is expected, the
        // one about the item. That check comes before those for the people, and the first refusal
        // ends the save.
        e.sbOK->click();
        EXPECT_TRUE(e.isVisible());
        e.sbAnuluj->click();
    });
    frame->sbWyp->click();
    EXPECT_EQ(alertTexts(),
              QStringList{QStringLiteral("Nie wybrano maszyny / osprzętu do wypożyczenia !")});
}

TEST_F(RentalsTest, EmptyListOpensAReservationWithoutItemThatCannotBeSaved) {
    db().execute(QStringLiteral("delete from maszyny"));
    TfmWypMain* frame = openModule();
    EXPECT_EQ(frame->CurrentId(), 0);
    onEditor<TfrRezEdc>([&](TfrRezEdc& e) {
        // The employee is chosen first, so the missing item is the one thing left that can stop
        // the save.
        employeeAnswers = {issuer};
        e.sbWyd->click();
        e.sbOK->click();
        EXPECT_TRUE(e.isVisible());
        e.sbAnuluj->click();
    });
    frame->sbDodajRez->click();
    EXPECT_EQ(alertTexts(),
              QStringList{QStringLiteral("Nie wybrano maszyny / osprzętu do rezerwacji !")});
    EXPECT_EQ(count(QStringLiteral("typ_wyp = 'R'")), 0);
    EXPECT_EQ(one(QStringLiteral("select count(*) from zadania")), QStringLiteral("0"));
}

// Each check refuses with its text, keeps the editor open and writes nothing; the same day
// for issue and return passes.
TEST_F(RentalsTest, EditorChecksRefuseWithTheirTextsAndFocus) {
    const qint64 rental = issue(lathe, QStringLiteral("2024-03-10"), QStringLiteral("2024-03-12"));
    const qint64 reservation =
        exec(QStringLiteral(
                 "insert into wypozyczenia (typ_wyp, id_mas_wyp, id_prawyd_wyp, data_wyd_wyp, "
                 "data_zwr_wyp) values ('R', %1, %2, '2024-04-01', '2024-04-02')")
                 .arg(drill)
                 .arg(issuer));
    // One refused save: how the editor is opened, how it is filled in, the message expected and
    // the object name of the control that must have the focus afterwards.
    struct Case {
        const char* name;
        std::function<int()> open;
        std::function<void(QDialog*)> fill;
        QString expected;
        const char* focus;
    };
    // Builds a script that fills in an issue, leaving out the people a case wants missing. The
    // inner lambda captures by value because the parameters are gone by the time the dialog opens;
    // the date pointer stays valid because it points to a string literal.
    const auto issueWith = [&](bool withIssuer, bool withBorrower, const char* to) {
        return [=](QDialog* d) {
            auto& e = *qobject_cast<TfrWypEdc*>(d);
            // Removes ids left from an earlier case, which the picker would otherwise hand out
            // first.
            employeeAnswers.clear();
            if (withIssuer) {
                employeeAnswers.push_back(issuer);
                e.sbWyd->click();
            }
            if (withBorrower) {
                employeeAnswers.push_back(borrower);
                e.sbPrcKnt->click();
            }
            setDate(e.dtpDataWyd, QStringLiteral("2024-03-10"));
            setDate(e.dtpDataZwr, QLatin1String(to));
        };
    };
    const auto returnOn = [&](const char* day) {
        return [=](QDialog* d) {
            setDate(qobject_cast<TfrZwrEdc*>(d)->dtpDataZwr, QLatin1String(day));
        };
    };
    // These maps are handed over by address and used for several openings, so they must outlive
    // every call of the lambdas below.
    core::TStringMap newIssue{{QStringLiteral("_@VAL#ID_MAS_WYP"), QString::number(drill)}};
    core::TStringMap newReturn{{QStringLiteral("_@VAL#ID_WYP_WYP"), QString::number(rental)}};
    core::TStringMap newReservation{{QStringLiteral("_@VAL#ID_MAS_WYP"), QString::number(drill)}};
    const auto openIssue = [&] {
        return Interface::EdcSimple<TfrWypEdc>(QStringLiteral("0"), &newIssue, form.get());
    };
    const auto openReturn = [&] {
        return Interface::EdcSimple<TfrZwrEdc>(QStringLiteral("0"), &newReturn, form.get());
    };
    const auto openReservation = [&] {
        return Interface::EdcSimple<TfrRezEdc>(QStringLiteral("0"), &newReservation, form.get());
    };
    // The dates sit one day before the issue day of 10 March, so together with the same-day saves
    // after the loop they fix the exact border: the 9th is refused and the 10th passes.
    const Case cases[] = {
        {"no issuer", openIssue, issueWith(false, true, "2024-03-11"),
         QStringLiteral("Nie wybrano pracownika wydającego!"), "sbWyd"},
        {"no borrower", openIssue, issueWith(true, false, "2024-03-11"),
         QStringLiteral("Nie wybrano odbierającego!"), "sbPrcKnt"},
        {"planned return before issue", openIssue, issueWith(true, true, "2024-03-09"),
         QStringLiteral("Planowana data zwrotu nie może być wczesniejsza od daty wydania!"),
         "dtpDataZwr"},
        {"return before issue", openReturn, returnOn("2024-03-09"),
         QStringLiteral("Planowana data zwrotu nie może być wczesniejsza od daty wydania!"),
         "dtpDataZwr"},
        {"reservation without employee", openReservation, [](QDialog*) {},
         QStringLiteral("Nie wybrano pracownika rezerwującego !"), "sbWyd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        // Counts the whole table, so an unwanted row of whatever type would show up after the
        // refusal.
        const int rows = count(QStringLiteral("1 = 1"));
        dialogs.next([&](QDialog* d) {
            // The dialog must be on screen before OK is clicked, because isVisible and the focus
            // check can hold only for a shown window.
            d->show();
            c.fill(d);
            qobject_cast<TxfrEdc*>(d)->sbOK->click();
            EXPECT_TRUE(d->isVisible());
            EXPECT_TRUE(hasFocus(d, c.focus));
            // The refused save leaves the editor open, so the script has to cancel it. Otherwise
            // the call to open would not return.
            qobject_cast<TxfrEdc*>(d)->sbAnuluj->click();
        });
        EXPECT_EQ(c.open(), 0);
        EXPECT_EQ(alertTexts(), QStringList{c.expected});
        EXPECT_EQ(count(QStringLiteral("1 = 1")), rows);
    }
    // The same day passes for an issue and a return.
    dialogs.next([&](QDialog* d) {
        issueWith(true, true, "2024-03-10")(d);
        qobject_cast<TxfrEdc*>(d)->sbOK->click();
    });
    // The same presets as in the refused cases now give a saved row, which shows that the refusals
    // came from the entered values.
    EXPECT_GT(openIssue(), 0);
    dialogs.next([&](QDialog* d) {
        returnOn("2024-03-10")(d);
        qobject_cast<TxfrEdc*>(d)->sbOK->click();
    });
    // Returns the issue made at the start of the test, whose issue day is also 10 March.
    EXPECT_GT(openReturn(), 0);
    (void)reservation;
}

TEST_F(RentalsTest, BorrowerIsAnEmployeeOrAContractorNeverBoth) {
    core::TStringMap preset{{QStringLiteral("_@VAL#ID_MAS_WYP"), QString::number(lathe)}};
    onEditor<TfrWypEdc>([&](TfrWypEdc& e) {
        employeeAnswers = {issuer, borrower};
        e.sbWyd->click();
        e.sbPrcKnt->click();
        // In the borrower button's menu, entry 0 picks an employee and entry 1 a contractor, while
        // a plain click picks an employee. The contractor chosen here replaces the employee picked
        // just before.
        e.sbPrcKnt->menu()->actions().at(1)->trigger();
        EXPECT_EQ(e.edOdb->text(), QStringLiteral("Firma Sp."));
        e.sbOK->click();
    });
    const int first = Interface::EdcSimple<TfrWypEdc>(QStringLiteral("0"), &preset, form.get());
    ASSERT_GT(first, 0);
    // The two columns are cleared to different values: 0 when there is no employee, and 1, checked
    // further down, when there is no contractor.
    EXPECT_EQ(cell(QStringLiteral("id_pra_wyp"), first), QStringLiteral("0"));
    EXPECT_EQ(cell(QStringLiteral("id_knt_wyp"), first), QString::number(firm));

    // Reopened it shows the contractor; an employee chosen then clears it.
    onEditor<TfrWypEdc>([&](TfrWypEdc& e) {
        EXPECT_EQ(e.edOdb->text(), QStringLiteral("Firma Sp."));
        EXPECT_FALSE(e.sbMasDo->isVisibleTo(&e));
        employeeAnswers = {borrower};
        e.sbPrcKnt->menu()->actions().at(0)->trigger();
        e.sbOK->click();
    });
    // With an id instead of "0" the editor opens the saved row, needs no presets, and gives back
    // the same id after saving.
    EXPECT_EQ(Interface::EdcSimple<TfrWypEdc>(QString::number(first), nullptr, form.get()), first);
    EXPECT_EQ(cell(QStringLiteral("id_pra_wyp"), first), QString::number(borrower));
    EXPECT_EQ(cell(QStringLiteral("id_knt_wyp"), first), QStringLiteral("1"));
    // Its two events were updated, not added.
    EXPECT_EQ(one(QStringLiteral("select count(*) from zadania where id_fk_zad = ") +
                  QString::number(first)),
              QStringLiteral("2"));
}

// The person who reserves becomes the borrower of the issue made from the reservation, and both
// dates are carried over; only the issuer still has to be chosen. The issue points to its
// reservation through id_wyp_wyp.
TEST_F(RentalsTest, IssueFromReservationCarriesItsValuesAndClosesItsEvent) {
    TfmWypMain* frame = openModule();
    locate(frame, drill);
    onEditor<TfrRezEdc>([&](TfrRezEdc& e) {
        EXPECT_EQ(e.edMas->text(), QStringLiteral("W-1"));
        employeeAnswers = {borrower};
        e.sbWyd->click();
        setDate(e.dtpDataWyp, QStringLiteral("2024-05-06"));
        setDate(e.dtpDataZwr, QStringLiteral("2024-05-08"));
        e.sbOK->click();
    });
    frame->sbDodajRez->click();
    // The new reservation must be the current row of its list after saving. The issue made below
    // through sbRez starts from that row.
    const qint64 reservation = frame->qRez->FieldText(QStringLiteral("id_wyp")).toLongLong();
    ASSERT_GT(reservation, 1);
    EXPECT_EQ(cell(QStringLiteral("typ_wyp"), reservation), QStringLiteral("R"));
    EXPECT_EQ(cell(QStringLiteral("id_knt_wyp"), reservation), QStringLiteral("1"));
    // A reservation has a single event, type 10, which stays open until an issue is made from it.
    EXPECT_EQ(events(reservation), QStringLiteral("10:0:2024-05-06:"));

    onEditor<TfrWypEdc>([&](TfrWypEdc& e) {
        EXPECT_EQ(e.edOdb->text(), QStringLiteral("Anna Nowak"));
        EXPECT_EQ(e.dtpDataWyd->date(), QDate(2024, 5, 6));
        EXPECT_EQ(e.dtpDataZwr->date(), QDate(2024, 5, 8));
        employeeAnswers = {issuer};
        e.sbWyd->click();
        e.sbOK->click();
    });
    frame->sbRez->click();
    const qint64 rental =
        one(QStringLiteral("select max(id_wyp) from wypozyczenia where typ_wyp = 'W'"))
            .toLongLong();
    ASSERT_GT(rental, reservation);
    EXPECT_EQ(cell(QStringLiteral("id_wyp_wyp"), rental), QString::number(reservation));
    // The issue closes the reservation's event: the status becomes 1 and the end date is 6 May,
    // the day of issue.
    EXPECT_EQ(events(reservation), QStringLiteral("10:1:2024-05-06:2024-05-06"));

    // The item is out now: a second issue from the reservation is refused.
    frame->sbRez->click();
    // No editor script is queued for this click, as the refusal comes before an editor opens. The
    // text ends in a space, and the comparison is exact.
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Maszyna niedostępna! ")});
}

// The row and its events stand or fall together.
TEST_F(RentalsTest, FailedPlannedReturnEventLeavesNoIssueAndCancelRestoresAnEdit) {
    // The trigger makes the insert of the planned return event fail. By then the rental row and
    // its type 8 event may already be written, so the empty tables below show that the whole save
    // is rolled back. A temp trigger exists only on this connection and must be dropped before the
    // normal save that follows.
    db().execute(
        QStringLiteral("create temp trigger no12 before insert on zadania when new.id_tpz_zad = 12 "
                       "begin select raise(abort, 'no'); end"));
    core::TStringMap preset{{QStringLiteral("_@VAL#ID_MAS_WYP"), QString::number(lathe)}};
    onEditor<TfrWypEdc>([&](TfrWypEdc& e) {
        employeeAnswers = {issuer, borrower};
        e.sbWyd->click();
        e.sbPrcKnt->click();
        e.sbOK->click();
    });
    EXPECT_LE(Interface::EdcSimple<TfrWypEdc>(QStringLiteral("0"), &preset, form.get()), 0);
    EXPECT_EQ(count(QStringLiteral("typ_wyp = 'W'")), 0);
    EXPECT_EQ(one(QStringLiteral("select count(*) from zadania")), QStringLiteral("0"));
    db().execute(QStringLiteral("drop trigger temp.no12"));

    onEditor<TfrWypEdc>([&](TfrWypEdc& e) {
        employeeAnswers = {issuer, borrower};
        e.sbWyd->click();
        e.sbPrcKnt->click();
        setDate(e.dtpDataWyd, QStringLiteral("2024-03-01"));
        setDate(e.dtpDataZwr, QStringLiteral("2024-03-02"));
        e.sbOK->click();
    });
    const int id = Interface::EdcSimple<TfrWypEdc>(QStringLiteral("0"), &preset, form.get());
    ASSERT_GT(id, 0);
    // Taken before the edit, so the events can be compared as a whole after the cancel.
    const QString before = events(id);
    // An edit saved from inside a cancelled editor: the save is kept in the session and the
    // cancel of the outer document undoes it, events included.
    core::DocumentSession outer;
    onEditor<TfrWypEdc>([&](TfrWypEdc& e) {
        setDate(e.dtpDataZwr, QStringLiteral("2024-03-20"));
        e.sbOK->click();
    });
    EXPECT_EQ(Interface::EdcSimple<TfrWypEdc>(QString::number(id), nullptr, form.get()), id);
    // The change can be read on this connection before the session ends. That proves the edit was
    // written and that the cancel below really has something to undo.
    EXPECT_EQ(cell(QStringLiteral("data_zwr_wyp"), id), QStringLiteral("2024-03-20"));
    outer.cancel();
    EXPECT_EQ(cell(QStringLiteral("data_zwr_wyp"), id), QStringLiteral("2024-03-02"));
    EXPECT_EQ(events(id), before);
}

// The drill is out and the lathe is available, so the two status boxes pick one item each. Ticking
// both gives both items, the same as ticking neither.
TEST_F(RentalsTest, StatusBoxesKindAndPeriodNarrowTheLists) {
    const qint64 out = issue(drill, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-05"));
    TfmWypMain* frame = openModule();
    EXPECT_EQ(codes(frame), (QStringList{QStringLiteral("T-1"), QStringLiteral("W-1")}));
    frame->ckWyp->click();
    EXPECT_EQ(codes(frame), QStringList{QStringLiteral("W-1")});
    frame->ckDos->click();
    EXPECT_EQ(codes(frame), (QStringList{QStringLiteral("T-1"), QStringLiteral("W-1")}));
    frame->ckDos->click();
    frame->ckWyp->click();
    // The button ids are not the stored kinds throughout: button 1 finds the lathe of kind 0,
    // button 3 the drill of kind 3, and button 0 removes the filter.
    frame->grRodzaj->button(3)->click();
    EXPECT_EQ(codes(frame), QStringList{QStringLiteral("W-1")});
    frame->grRodzaj->button(1)->click();
    EXPECT_EQ(codes(frame), QStringList{QStringLiteral("T-1")});
    frame->grRodzaj->button(0)->click();

    // The period keeps issues of both bound days and drops returns.
    const qint64 closing = exec(
        QStringLiteral("insert into wypozyczenia (typ_wyp, id_mas_wyp, id_prawyd_wyp, id_pra_wyp, "
                       "data_zwr_wyp, id_wyp_wyp) values ('Z', %1, %2, %3, '2024-03-31', %4)")
            .arg(drill)
            .arg(issuer)
            .arg(borrower)
            .arg(out));
    // Issued on the last day of the period, so it must stay in the list; the next issue, dated 1
    // April, is one day too late. The return above is dated 31 March and must still be left out,
    // which shows that returns are dropped whatever their date.
    const qint64 last = issue(drill, QStringLiteral("2024-03-31"), QStringLiteral("2024-04-02"));
    const qint64 later =
        exec(QStringLiteral(
                 "insert into wypozyczenia (typ_wyp, id_mas_wyp, id_prawyd_wyp, id_pra_wyp, "
                 "data_wyd_wyp, data_zwr_wyp, id_wyp_wyp) values ('W', %1, %2, %3, '2024-04-01', "
                 "'2024-04-03', 1)")
                 .arg(drill)
                 .arg(issuer)
                 .arg(borrower));
    (void)later;
    // The rows were inserted behind the module's back, so it has to be told to reload before they
    // can appear.
    frame->RefreshList(0);
    locate(frame, drill);
    const auto rentalIds = [&] {
        zelmtest::WaitForLists();
        QStringList ids;
        for (int recNo = 1; recNo <= frame->dbWyp->RecordCount(); ++recNo)
            ids << frame->dbWyp->FieldText(recNo, QStringLiteral("id_wyp"));
        // The ids are sorted as text, so an expected list must go through the same sort, as the
        // list "both" does below.
        ids.sort();
        return ids;
    };
    // Two issues inside the period, one after it and one return make four rows.
    EXPECT_EQ(rentalIds().size(), 4);
    frame->pnlFiltrowanie2->ChangeState();
    setDate(frame->dtpWypOd, QStringLiteral("2024-03-01"));
    setDate(frame->dtpWypDo, QStringLiteral("2024-03-31"));
    EXPECT_EQ(rentalIds().size(), 4);  // nothing until "Filtruj"
    frame->SpeedButton2->click();
    QStringList both{QString::number(out), QString::number(last)};
    both.sort();
    EXPECT_EQ(rentalIds(), both);
    // Folding the panel again also lifts the period, so all four rows are back without another
    // click on the filter button.
    frame->pnlFiltrowanie2->ChangeState();
    EXPECT_TRUE(frame->pnlFiltrowanie2->Folded());
    EXPECT_EQ(rentalIds().size(), 4);
    (void)closing;
}

// Two workstations: the item is lent on the second after the issue editor opened on the
// first; the first's save is refused and one rental stays open.
TEST_F(RentalsTest, ItemLentMeanwhileOnAnotherWorkstationIsRefused) {
    platform::db::Connection other;
    other.open(home.file(QStringLiteral("db/maszyny.mdb")));
    core::TStringMap preset{{QStringLiteral("_@VAL#ID_MAS_WYP"), QString::number(lathe)}};
    // The other workstation's insert happens inside the script, after the editor has opened for a
    // free item but before OK. The availability of the item must therefore be read again when
    // saving.
    onEditor<TfrWypEdc>([&](TfrWypEdc& e) {
        employeeAnswers = {issuer, borrower};
        e.sbWyd->click();
        e.sbPrcKnt->click();
        other.execute(QStringLiteral("insert into wypozyczenia (typ_wyp, id_mas_wyp, id_pra_wyp, "
                                     "id_prawyd_wyp, data_wyd_wyp, data_zwr_wyp, id_wyp_wyp) "
                                     "values ('W', %1, %2, %3, '2024-03-01', '2024-03-02', 1)")
                          .arg(lathe)
                          .arg(borrower)
                          .arg(issuer));
        e.sbOK->click();
    });
    EXPECT_LE(Interface::EdcSimple<TfrWypEdc>(QStringLiteral("0"), &preset, form.get()), 0);
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Maszyna niedostępna! ")});
    // Counts rentals still out, whichever workstation made them. A count of 2 would mean that both
    // saves got through.
    EXPECT_EQ(one(QStringLiteral("select count(*) from v_wyp_niezwrocone where id_mas_wyp = ") +
                  QString::number(lathe)),
              QStringLiteral("1"));
}

// Covers the entry point through which other modules open a rental. Cancelling the editor gives 0,
// and an id that matches no rental gives -1 without opening one.
TEST_F(RentalsTest, CalendarOpensRentalEventsInTheirEditor) {
    const qint64 rental = issue(lathe, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-04"));
    onEditor<TfrWypEdc>([&](TfrWypEdc& e) {
        EXPECT_EQ(e.edMas->text(), QStringLiteral("T-1"));
        e.sbAnuluj->click();
    });
    EXPECT_EQ(core::CallModuleService(core::ModuleServices().contractors.EditRentalByType, -9,
                                      QString::number(rental)),
              0);
    EXPECT_EQ(core::CallModuleService(core::ModuleServices().contractors.EditRentalByType, -9,
                                      QStringLiteral("999")),
              -1);
    // Without the right nothing opens.
    form->RightsText = QStringLiteral("T1");
    // No script is queued here because no editor may open. The result is 0, the same as for a
    // cancelled editor, so a caller cannot tell the two apart.
    EXPECT_EQ(core::CallModuleService(core::ModuleServices().contractors.EditRentalByType, -9,
                                      QString::number(rental)),
              0);
}

TEST_F(RentalsTest, NewDocumentCancelledLeavesNothingAndSavedTakesTheTitleAsTyped) {
    const qint64 rental = issue(lathe, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-04"));
    TfmWypMain* frame = openModule();
    // The documents are on the third tab, and their buttons and list are used from there.
    frame->pcDetails->setCurrentIndex(2);
    onEditor<contractors::TfrWdkEdc>([&](contractors::TfrWdkEdc& e) {
        EXPECT_EQ(e.edTytul->text(), QString());
        EXPECT_EQ(e.dtpData->date(), platform::clock::Today());
        // Queued inside the editor's script because the pick list is the next dialog to open, on
        // top of the document editor.
        pickRental(rental);
        e.sbWyp->click();
        // The position is in the editor's list before the document is saved. The cancel then has
        // to remove both the document and this position, which the two counts after it check.
        EXPECT_EQ(e.dbWyp->RecordCount(), 1);
        e.sbAnuluj->click();
    });
    frame->sbDodajDokPoz->click();
    EXPECT_EQ(one(QStringLiteral("select count(*) from wyp_dok")), QStringLiteral("0"));
    EXPECT_EQ(one(QStringLiteral("select count(*) from wyp_dok_poz")), QStringLiteral("0"));

    onEditor<contractors::TfrWdkEdc>([&](contractors::TfrWdkEdc& e) {
        EXPECT_EQ(e.edTytul->LengthLimit(), 50);
        e.sbOK->click();
    });
    frame->sbDodajDokPoz->click();
    EXPECT_EQ(one(QStringLiteral("select count(*) from wyp_dok")), QStringLiteral("1"));
    // A document can be saved without a title. coalesce makes a null and an empty title count as
    // the same.
    EXPECT_EQ(one(QStringLiteral("select coalesce(tytul_wdk, '') from wyp_dok")), QString());
    EXPECT_EQ(frame->qWdk->RecordCount(), 1);
}

TEST_F(RentalsTest, DocumentPositionsFollowOkAndCancelAndAreUniquePerDocument) {
    const qint64 a = issue(lathe, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-04"));
    const qint64 b = issue(drill, QStringLiteral("2024-03-02"), QStringLiteral("2024-03-05"));
    const qint64 c = issue(line, QStringLiteral("2024-03-03"), QStringLiteral("2024-03-06"));
    const qint64 document =
        exec(QStringLiteral("insert into wyp_dok (tytul_wdk, data_wdk) values ('Wydanie', "
                            "'2024-03-01')"));
    exec(QStringLiteral("insert into wyp_dok_poz (id_wdk_wdp, id_wyp_wdp) values (%1, %2)")
             .arg(document)
             .arg(a));
    exec(QStringLiteral("insert into wyp_dok_poz (id_wdk_wdp, id_wyp_wdp) values (%1, %2)")
             .arg(document)
             .arg(b));
    const QStringList before{QString::number(a), QString::number(b)};
    // Add c, remove a.
    const auto edit = [&](bool ok) {
        onEditor<contractors::TfrWdkEdc>([&, ok](contractors::TfrWdkEdc& e) {
            EXPECT_EQ(e.edTytul->text(), QStringLiteral("Wydanie"));
            pickRental(c);
            e.sbWyp->click();
            ASSERT_TRUE(e.qWyp->Locate(QStringLiteral("id_wyp_wdp"), QString::number(a)));
            e.sbUsunRez->click();
            EXPECT_EQ(e.dbWyp->RecordCount(), 2);
            (ok ? e.sbOK : e.sbAnuluj)->click();
        });
        return Interface::EdcSimple<contractors::TfrWdkEdc>(QString::number(document), nullptr,
                                                            form.get());
    };
    // The cancelled run comes first and must leave a and b as they were, otherwise the saved run
    // would not start from the same rows.
    EXPECT_EQ(edit(false), 0);
    EXPECT_EQ(positions(document), before);
    EXPECT_EQ(edit(true), document);
    QStringList after{QString::number(b), QString::number(c)};
    EXPECT_EQ(positions(document), after);

    // The same rental twice: the warning, one row; in a second document it is accepted.
    alerts.clear();
    // Called without an editor. It gives 0 when the rental is already on the document and a
    // positive number when a position was added.
    EXPECT_EQ(contractors::TfrWdkEdc::AddPosition(QString::number(b), QString::number(document)),
              0);
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Wybrana pozycja już istnieje!")});
    EXPECT_EQ(positions(document), after);
    const qint64 second = exec(QStringLiteral("insert into wyp_dok (tytul_wdk) values ('Drugi')"));
    EXPECT_GT(contractors::TfrWdkEdc::AddPosition(QString::number(b), QString::number(second)), 0);

    // Deleting the document takes its positions, never the rentals.
    TfmWypMain* frame = openModule();
    frame->pcDetails->setCurrentIndex(2);
    ASSERT_TRUE(frame->qWdk->Locate(QStringLiteral("id_wdk"), QString::number(document)));
    frame->btUsunWdk->click();
    EXPECT_TRUE(positions(document).isEmpty());
    EXPECT_EQ(count(QStringLiteral("id_wyp in (") + QString::number(b) + QLatin1Char(',') +
                    QString::number(c) + QLatin1Char(')')),
              2);
    // The second document shares rental b with the deleted one and must keep its own position.
    EXPECT_EQ(positions(second), QStringList{QString::number(b)});
    EXPECT_EQ(frame->qWdk->RecordCount(), 1);
}

// Every text element of the page, and that no two of them overlap.
static QStringList textsWithoutOverlap(const platform::report::Document& document, int page) {
    QStringList texts;
    QVector<QRectF> rects;
    for (const platform::report::Element& e : document.elements(page)) {
        if (e.type != platform::report::Element::Type::Text || e.lines.join(QString()).isEmpty())
            continue;
        // Each box is shrunk by 0.3 on every side, so neighbours that touch or overlap by up to
        // 0.6 still pass. For example, boxes from 0 to 10 and from 9.5 to 20 become 0.3 to 9.7 and
        // 9.8 to 19.7.
        const QRectF inner = e.rect.adjusted(0.3, 0.3, -0.3, -0.3);
        // Compares with the boxes collected so far, so each pair on the page is checked once.
        for (const QRectF& other : rects)
            EXPECT_FALSE(inner.intersects(other)) << e.lines.join(' ').toStdString();
        rects << inner;
        texts << e.lines.join(QLatin1Char(' '));
    }
    return texts;
}

TEST_F(RentalsTest, DocumentPrintListsEveryPositionUnderItsHeadingsAndGrowsWithLongTexts) {
    // The remark is 9 + 12 * 17 + 6 = 219 characters long, and its first and last words occur
    // nowhere else in the test data. Finding both in the print shows that the text was wrapped and
    // not cut off.
    const QString longRemark = QStringLiteral("Początek ") +
                               QStringLiteral("uwagi do pozycji ").repeated(12) +
                               QStringLiteral("Koniec");
    db().execute(QStringLiteral("update maszyny set nazwa_mas = 'Wiertarka stołowa z długą "
                                "nazwą do sprawdzenia zawijania' where id_mas = ") +
                 QString::number(drill));
    const qint64 document =
        exec(QStringLiteral("insert into wyp_dok (tytul_wdk, data_wdk, uwagi_wdk) values "
                            "('Przekazanie', '2024-03-01', '%1')")
                 .arg(QStringLiteral("Start ") + QStringLiteral("uwagi dokumentu ").repeated(10) +
                      QStringLiteral("Meta")));
    for (const qint64 machine : {lathe, drill, line}) {
        const qint64 rental =
            issue(machine, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-04"));
        db().execute(QStringLiteral("update wypozyczenia set opis_wyp = '") + longRemark +
                     QStringLiteral("' where id_wyp = ") + QString::number(rental));
        exec(QStringLiteral("insert into wyp_dok_poz (id_wdk_wdp, id_wyp_wdp) values (%1, %2)")
                 .arg(document)
                 .arg(rental));
    }
    TfmWypMain* frame = openModule();
    frame->pcDetails->setCurrentIndex(2);
    frame->sbDrukujWz->click();
    ASSERT_EQ(previews.size(), 1u);
    // A reference into previews, so it must not be used after the vector is cleared further down.
    const platform::report::Document& print = previews.front();
    QStringList texts;
    for (int page = 0; page < print.pageCount(); ++page)
        texts << textsWithoutOverlap(print, page);
    const QString all = texts.join(QLatin1Char(' '));
    for (const char* word : {"Przekazanie", "2024-03-01", "Pozycje:", "Uwagi:", "Start", "Meta",
                             "Tokarka", "zawijania", "Linia"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(word))) << word;
    // The three positions share the same remark, so its beginning and its end must each appear
    // three times over all pages.
    EXPECT_EQ(all.count(QStringLiteral("Koniec")), 3);
    EXPECT_EQ(all.count(QStringLiteral("Początek")), 3);
    // Each machine's name stands under "Nazwa Maszyny" (repeated on every page).
    int names = 0;
    for (int page = 0; page < print.pageCount(); ++page) {
        // Reset for each page, so a name on a page without its own heading fails the null check
        // instead of being measured against the heading of an earlier page.
        QRectF heading;
        for (const platform::report::Element& e : print.elements(page)) {
            if (e.lines.join(QLatin1Char(' ')) == QStringLiteral("Nazwa Maszyny"))
                heading = e.rect;
        }
        // A second pass, because the order of the elements on a page need not put the heading
        // before the names.
        for (const platform::report::Element& e : print.elements(page)) {
            const QString text = e.lines.join(QLatin1Char(' '));
            if (text != QStringLiteral("Tokarka") && text != QStringLiteral("Linia") &&
                !text.startsWith(QStringLiteral("Wiertarka")))
                continue;
            ++names;
            ASSERT_FALSE(heading.isNull());
            // The name must start at the heading's left edge, give or take 0.5, and lie below it;
            // the 0.1 allows for the two boxes meeting exactly.
            EXPECT_NEAR(e.rect.left(), heading.left(), 0.5);
            EXPECT_GT(e.rect.top(), heading.bottom() - 0.1);
        }
    }
    // One name for each position. It also guards the loop above, which would check nothing if no
    // name were found.
    EXPECT_EQ(names, 3);

    // A document without positions prints its header and "Uwagi:".
    previews.clear();
    db().execute(QStringLiteral("delete from wyp_dok_poz"));
    frame->sbDrukujWz->click();
    // A document without positions still produces a print, with the document's own remarks and no
    // item rows.
    ASSERT_EQ(previews.size(), 1u);
    const QString empty = previews.front().pageTexts(0).join(QLatin1Char(' '));
    EXPECT_TRUE(empty.contains(QStringLiteral("Uwagi:")));
    EXPECT_TRUE(empty.contains(QStringLiteral("Meta")));
    EXPECT_FALSE(empty.contains(QStringLiteral("Tokarka")));
}

TEST_F(RentalsTest, IssueAndReturnPrintOneRowAndAReservationNothing) {
    const qint64 rental = issue(lathe, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-04"));
    exec(QStringLiteral("insert into wypozyczenia (typ_wyp, id_mas_wyp, id_pra_wyp, "
                        "id_prawyd_wyp, data_zwr_wyp, id_wyp_wyp) values ('Z', %1, %2, %3, "
                        "'2024-03-04', %4)")
             .arg(lathe)
             .arg(borrower)
             .arg(issuer)
             .arg(rental));
    const qint64 reservation =
        exec(QStringLiteral(
                 "insert into wypozyczenia (typ_wyp, id_mas_wyp, id_prawyd_wyp, data_wyd_wyp, "
                 "data_zwr_wyp) values ('R', %1, %2, '2024-04-01', '2024-04-02')")
                 .arg(lathe)
                 .arg(issuer));
    TfmWypMain* frame = openModule();
    locate(frame, lathe);
    // The print button works on the current row of the rentals list, so the wanted row is located
    // before each click.
    ASSERT_TRUE(frame->qWyp->Locate(QStringLiteral("id_wyp"), QString::number(rental)));
    frame->sbDrukujWypZwr->click();
    ASSERT_TRUE(frame->qWyp->Locate(QStringLiteral("typ_wyp"), QStringLiteral("Z")));
    frame->sbDrukujWypZwr->click();
    // Called directly with the reservation's id. It adds no preview, so the count below stays at
    // the two printed rows.
    frame->PrintIssueOrReturn(QString::number(reservation));
    ASSERT_EQ(previews.size(), 2u);
    const QString issued = textsWithoutOverlap(previews[0], 0).join(QLatin1Char(' '));
    // The heading is the first text on the page and tells an issue from a return; the same
    // printout serves both row types.
    EXPECT_TRUE(issued.startsWith(QStringLiteral("Wypożyczenie"))) << issued.toStdString();
    EXPECT_TRUE(issued.contains(QStringLiteral("Nowak Anna")));
    EXPECT_EQ(issued.count(QStringLiteral("Tokarka")), 1);
    const QString returned = textsWithoutOverlap(previews[1], 0).join(QLatin1Char(' '));
    EXPECT_TRUE(returned.startsWith(QStringLiteral("Zwrot"))) << returned.toStdString();
}

}  // namespace
}  // namespace rentalsguitest
