// The receipt document editor: a new receipt made, filled and confirmed or cancelled as a
// whole, the totals and the common rate, the checks of "&Zatwierdź", the bar-code box, the
// item delete refused while issues draw on it, and an MM+ document fixed in its items.
#include <QDate>
#include <QDateTime>
#include <QLabel>

#include "core/DatabaseBusy.h"
#include "core/DocumentSession.h"
#include "framework/TxDataSet.h"
#include "framework/uInterface.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/Connection.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/DatabaseFaults.h"
#include "warehouse/StockDocumentEditor.h"
#include "warehouse/tests/WarehouseGuiFixture.h"
#include "warehouse/uLogMag.h"
#include "warehouse/uMagStan.h"
#include "warehouse/ufrMagPZ.h"
#include "warehouse/ufrMagPzPoz.h"
#include "warehouse/ufrMagWz.h"
#include "warehouse/ufrZamEdc.h"

namespace warehouseguitest {
namespace {

using warehouse::TfrMagPZ;
using warehouse::TfrMagPzPoz;

// Takes the receipt editor, and beside it the issue and order editors, from opening to closing and
// checks what each way of ending leaves behind: the header, the items and the row in
// DOKUMENTY_OTWARTE that marks a document as open. A test queues a script and then calls the
// opening method, which runs the script inside the dialog; for a receipt the answer is 1 when it
// was written and 2 when it was cancelled or refused. Trouble from elsewhere is made with a second
// connection or data module, with triggers, or with rows written straight into the tables. The
// fixture's `alerts` and `answers` are shared by the test and its scripts, so it matters when they
// are cleared and filled.
class ReceiptEditorTest : public WarehouseGuiTest {
protected:
    // The next item editor saves quantity pieces at net price and rate.
    void nextItem(const QString& quantity, const QString& net, const QString& rate) {
        // Captures by value: the script runs later, when the item editor opens, and by then the
        // temporary strings of the call are gone.
        editor<TfrMagPzPoz>([=](TfrMagPzPoz& e) {
            e.xcbStawkaVat->setCurrentText(rate);
            e.xedNetto->setText(net);
            // setText does not send textEdited, which Qt keeps for typing by the user, so the
            // signal is raised by hand to make the editor react to the new price.
            emit e.xedNetto->textEdited(net);
            e.xedCzeSztuk->setText(quantity);
            e.sbOK->click();
        });
    }
    // The next item editor picks nothing: the part comes from the caller.
    QString addViaBarcode(TfrMagPZ& e, const QString& code) {
        e.edKodKres->setText(code);
        // Raised by hand as if Enter had been pressed. A known code opens the item editor and
        // closes it again within this emit, so a script must be queued with nextItem beforehand.
        // Afterwards the label already holds the outcome: empty for success, otherwise the reason.
        emit e.edKodKres->returnPressed();
        return e.laKodInfo->text();
    }
    int rows(const QString& table) { return count(table, QStringLiteral("1 = 1")); }
};

TEST_F(ReceiptEditorTest, ANewReceiptIsSavedWithItsTotalsOrLeavesNothingWhenCancelled) {
    const QString first = part(QStringLiteral("A1"), QStringLiteral("111"));
    const QString second = part(QStringLiteral("B2"), QStringLiteral("222"));
    QStringList refused;
    editor<TfrMagPZ>([&](TfrMagPZ& e) {
        EXPECT_EQ(e.edPrzyjal->text(), QStringLiteral("ADMINISTRATOR"));
        // The first number of the month, with the month unpadded: in May 2024 it would read PZ
        // 1/5/2024.
        EXPECT_EQ(e.xedNumer->text(), QStringLiteral("PZ 1/%1/%2")
                                          .arg(platform::clock::Today().month())
                                          .arg(platform::clock::Today().year()));
        EXPECT_EQ(e.edMgz->text(), QStringLiteral("MAGAZYN GŁÓWNY"));
        e.sbOK->click();  // no items
        EXPECT_EQ(addViaBarcode(e, QStringLiteral("999")),
                  QStringLiteral("Nie znaleziono części o podanym kodzie kreskowym!"));
        // The unknown code is left selected, so the next code typed replaces it instead of being
        // added to its end.
        EXPECT_EQ(e.edKodKres->selectedText(), QStringLiteral("999"));
        nextItem(QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("23"));
        // The spaces round the code must not matter: " 111 " finds the part whose bar code is 111.
        EXPECT_TRUE(addViaBarcode(e, QStringLiteral(" 111 ")).isEmpty());
        // With a single item the common rate is simply that item's rate.
        EXPECT_EQ(e.xcbStawkaVat->currentText(), QStringLiteral("23"));
        nextItem(QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("8"));
        addViaBarcode(e, QStringLiteral("222"));
        // 2 x 10 + 3 x 5 = 35. The rates 23 and 8 differ, so the common rate gives way to a text.
        EXPECT_EQ(e.xedNetto->text(), QStringLiteral("35,00"));
        EXPECT_EQ(e.xcbStawkaVat->currentText(), QStringLiteral("Różne stawki"));
        e.edPrzyjal->clear();
        e.sbOK->click();  // no receiver
        // Copied at this point, after both refused attempts, so the comparison below does not
        // depend on what the successful save may show.
        refused = alertTexts();
        e.edPrzyjal->setText(QStringLiteral("Nowak Jan"));
        e.sbOK->click();
    });
    EXPECT_EQ(TfrMagPZ::NewDocument(QStringLiteral("1"), form.get()), 1);
    EXPECT_EQ(refused, (QStringList{QStringLiteral("Brak pozycji w PZ"),
                                    QStringLiteral("Brak osoby przyjmującej")}));
    // The header keeps the text for mixed rates in the rate column, and the total reads 35.0
    // because the database writes a real number that way when it is joined to a text.
    EXPECT_EQ(one(QStringLiteral("select typ_pz || '|' || cena_netto_pz || '|' || stawka_vat_pz "
                                 "|| '|' || przyjal_pz || '|' || id_knt_pz from PZ")),
              QStringLiteral("PZ|35.0|Różne stawki|Nowak Jan|1"));
    // The 2 pieces of the first item count as stock once the receipt is confirmed.
    EXPECT_EQ(
        count(QStringLiteral("qListaCzesci"), QStringLiteral("stan_cze = 2 and id_cze = ") + first),
        1);

    // A second receipt with an item, cancelled: nothing of it is left.
    editor<TfrMagPZ>([&](TfrMagPZ& e) {
        nextItem(QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("23"));
        addViaBarcode(e, QStringLiteral("222"));
        // Two items of the confirmed receipt and this one. The item is in the table while its
        // editor is still open, so the cancel really has something to remove.
        EXPECT_EQ(rows(QStringLiteral("POZYCJE_PZ")), 3);
        e.sbAnuluj->click();
    });
    EXPECT_EQ(TfrMagPZ::NewDocument(QStringLiteral("1"), form.get()), 2);
    EXPECT_EQ(rows(QStringLiteral("PZ")), 1);
    EXPECT_EQ(rows(QStringLiteral("POZYCJE_PZ")), 2);
    // The second part is back at the 3 pieces of the first receipt, not at 3 + 4 = 7.
    EXPECT_EQ(count(QStringLiteral("qListaCzesci"),
                    QStringLiteral("stan_cze = 3 and id_cze = ") + second),
              1);
}

// A receipt whose new lot another workstation issued from cannot be undone: the cancel names
// the issue and the editor stays open with its mark; a second cancel (after the question)
// or "Zatwierdź" writes the receipt whole, so the list never shows it without its totals.
TEST_F(ReceiptEditorTest, ACancelThatAnIssueElsewhereStopsKeepsTheReceiptOpenUntilItIsWritten) {
    warehouse::RegisterDerivedValues();
    core::TDMMaszyny other;
    other.DataModuleCreate();
    // Plays two workstations in one process. The data module and the login are global and have to
    // change together; whatever runs between two calls of `as` works as the workstation set last.
    const auto as = [&](core::TDMMaszyny* module, const char* login) {
        core::DMMaszyny = module;
        core::UserSession().Login = QLatin1String(login);
    };
    // One way of ending the editor after its first cancel was refused. Both ways have to leave the
    // same records, which are checked once for all cases after the editor has closed.
    struct Case {
        const char* what;
        std::function<void(TfrMagPZ&)> finish;
    };
    const std::vector<Case> cases = {
        {"a second cancel",
         [&](TfrMagPZ& e) {
             // `answers` holds the reply to the coming question. "Nie" has to leave the editor
             // open, or the "Tak" that follows would have no editor to act on.
             answers = {core::AlertNo};
             e.sbAnuluj->click();  // "Nie": still open
             EXPECT_TRUE(e.isVisible());
             answers = {core::AlertYes};
             // Esc reaches a QDialog through reject, so leaving by the keyboard has to take the
             // same path as the button.
             e.reject();  // Esc
         }},
        {"Zatwierdź", [](TfrMagPZ& e) { e.sbOK->click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A part of its own in each case, so that B draws on this receipt's lot.
        const QString code = QString::number(&c - cases.data() + 333);
        const QString q = part(QStringLiteral("Q") + code, code);
        QString receipt, issue;
        editor<TfrMagPZ>([&](TfrMagPZ& e) {
            // Kept for the checks after the editor has closed, because NewDocument answers with a
            // result and not with the id.
            receipt = e.Id;
            nextItem(QStringLiteral("10"), QStringLiteral("7"), QStringLiteral("23"));
            addViaBarcode(e, code);
            // Filled in before the trouble starts, so that the later write is not refused for want
            // of a receiver.
            e.edPrzyjal->setText(QStringLiteral("Nowak Jan"));
            // B issues 3 of the 10 from the new lot.
            as(&other, "MAGAZYNIER");
            issue = QString::number(warehouse::CreateRwDocument(QStringLiteral("1")));
            // The line names the part but no lot. The lot just entered is the only one this part
            // has, so the 3 pieces must come from it.
            core::TStringMap line{{QStringLiteral("SZTUK_PWZ"), QStringLiteral("3")},
                                  {QStringLiteral("ID_CZE_PWZ"), q},
                                  {QStringLiteral("ID_MAS_PWZ"), QStringLiteral("0")},
                                  {QStringLiteral("ID_NAPPRZ_PWZ"), QStringLiteral("0")},
                                  {QStringLiteral("TYP_NAP_PWZ"), QString()}};
            EXPECT_EQ(warehouse::AddIssueItem(issue, line), 1);
            // Back to the first workstation before its editor is used again; otherwise the cancel
            // would run with B's module and login.
            as(dm.get(), "ADMINISTRATOR");
            alerts.clear();
            e.sbAnuluj->click();
            EXPECT_EQ(alertTexts(),
                      QStringList{QStringLiteral("Nie można anulować przyjęcia: z jego pozycji "
                                                 "wydano już części na innym stanowisku (%1). "
                                                 "Uzupełnij dokument i zatwierdź go.")
                                      .arg(one("select numer_wz from WZ where id_wz = " + issue))});
            EXPECT_TRUE(e.isVisible());
            // The mark has to outlast the refused cancel, since the document is still being edited
            // here.
            EXPECT_EQ(count(QStringLiteral("DOKUMENTY_OTWARTE"),
                            QStringLiteral("tabela_dot = 'PZ' and id_dot = ") + receipt),
                      1);
            c.finish(e);
        });
        // 1 in both cases: even the path that ends with a cancel reports a written receipt.
        EXPECT_EQ(TfrMagPZ::NewDocument(QStringLiteral("1"), form.get()), 1);
        // Level 0 means that no transaction was open while a box was shown. An open one could keep
        // the database locked for as long as the user takes to answer.
        for (const auto& alert : alerts)
            EXPECT_EQ(alert.transactionLevel, 0);
        // The receipt whole with its lot, B's issue from it, no mark left.
        EXPECT_EQ(one(QStringLiteral("select cena_netto_pz || '|' || stawka_vat_pz || '|' || "
                                     "przyjal_pz from PZ where id_pz = ") +
                      receipt),
                  QStringLiteral("70.0|23|Nowak Jan"));
        EXPECT_EQ(count(QStringLiteral("POZYCJE_WZ"), QStringLiteral("id_wz_pwz = ") + issue +
                                                          QStringLiteral(" and sztuk_pwz = 3")),
                  1);
        EXPECT_EQ(count(QStringLiteral("DOKUMENTY_OTWARTE"), QStringLiteral("1 = 1")), 0);
    }
}

// Another workstation holds the lock while the receipt is cancelled: the check of issues
// drawing on it cannot read, so the cancel stops with the cause and the receipt stays open;
// once the lock is gone the cancel leaves nothing.
TEST_F(ReceiptEditorTest, ACancelWhoseCheckCannotReadKeepsTheReceiptOpen) {
    part(QStringLiteral("L1"), QStringLiteral("441"));
    platform::db::Connection other;
    editor<TfrMagPZ>([&](TfrMagPZ& e) {
        nextItem(QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("23"));
        addViaBarcode(e, QStringLiteral("441"));
        ASSERT_EQ(rows(QStringLiteral("POZYCJE_PZ")), 1);
        // A wait of 100 milliseconds lets the locked read fail soon instead of holding up the
        // test.
        db().setBusyTimeout(100);
        platform::db::forgetBusyWait();
        other.open(home.file(QStringLiteral("db/maszyny.mdb")));
        // With SQLite's rollback journal an exclusive transaction shuts out readers as well as
        // writers. A lock against writers alone would let the check of issues read and would not
        // reach the case tested here.
        other.executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
        alerts.clear();
        e.sbAnuluj->click();
        EXPECT_TRUE(e.isVisible());
        EXPECT_TRUE(alertTexts().contains(core::DatabaseBusyMessage))
            << alertTexts().join(" / ").toStdString();
        // The general text about a failed undo must not come as well: the check fails before
        // anything is undone, so the cause is all there is to tell.
        EXPECT_FALSE(
            alertTexts().contains(QStringLiteral("Nie udało się anulować zmian dokumentu!")));
        // Closing the connection ends its transaction and with it the lock, which lets the same
        // cancel go through on the second try.
        other.close();
        platform::db::forgetBusyWait();
        e.sbAnuluj->click();
    });
    EXPECT_EQ(TfrMagPZ::NewDocument(QStringLiteral("1"), form.get()), 2);
    EXPECT_EQ(rows(QStringLiteral("PZ")), 0);
    EXPECT_EQ(rows(QStringLiteral("POZYCJE_PZ")), 0);
    // The mark has to go together with the receipt, or the table would go on naming a document
    // that no longer exists.
    EXPECT_EQ(rows(QStringLiteral("DOKUMENTY_OTWARTE")), 0);
}

// A header that cannot be made says so once, in the receipt's own words, and opens
// nothing; a header that cannot be saved keeps the editor open.
TEST_F(ReceiptEditorTest, AHeaderThatCannotBeMadeOrSavedSaysItsOwnText) {
    // `trigger` is the event at which the database refuses the header. Alerts and messages are
    // recorded apart, and each case expects its text in one of them and silence in the other.
    struct Case {
        const char* trigger;
        QStringList alerts;
        QStringList messages;
    };
    const Case cases[] = {
        {"before insert on PZ",
         {QStringLiteral("Nie można dodać dokumentu. Prawdopodobnie trwa dodawanie dokumentu na "
                         "innym stanowisku. ")},
         {}},
        {"before update on PZ", {}, {QStringLiteral("Błąd przy tworzeniu ID nowegoPZ")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        alerts.clear();
        messages.clear();
        // raise(abort) undoes the failing statement and reports an error but leaves an open
        // transaction standing, so the code under test has to clean up by itself.
        exec(QStringLiteral("create trigger test_refuse %1 begin select raise(abort, 'no'); end")
                 .arg(QLatin1String(c.trigger)));
        EXPECT_EQ(TfrMagPZ::NewDocument(QStringLiteral("1"), form.get()), 2);
        EXPECT_EQ(alertTexts(), c.alerts);
        EXPECT_EQ(messages, c.messages);
        // In the second case the insert had passed before the update was refused, so the count of
        // 0 shows that the header already inserted was taken back.
        EXPECT_EQ(rows(QStringLiteral("PZ")), 0);
        // Both cases use the same trigger name, and a trigger left in place would also refuse the
        // receipt made further down.
        exec(QStringLiteral("drop trigger test_refuse"));
    }

    part(QStringLiteral("A1"), QStringLiteral("111"));
    editor<TfrMagPZ>([&](TfrMagPZ& e) {
        nextItem(QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("23"));
        addViaBarcode(e, QStringLiteral("111"));
        // Created after the item was added and limited to updates that set przyjal_pz, so it
        // strikes the save of the header behind "Zatwierdź".
        exec(
            QStringLiteral("create trigger test_refuse before update of przyjal_pz on PZ begin "
                           "select raise(abort, 'no'); end"));
        alerts.clear();
        e.sbOK->click();
        EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Nie mogę zapisać PZ!")});
        EXPECT_TRUE(e.isVisible());
        exec(QStringLiteral("drop trigger test_refuse"));
        // The same click works once the trigger is gone: the failed save must leave the editor and
        // its data fit for another try.
        e.sbOK->click();
    });
    EXPECT_EQ(TfrMagPZ::NewDocument(QStringLiteral("1"), form.get()), 1);
    EXPECT_EQ(rows(QStringLiteral("PZ")), 1);
}

// A new receipt, issue or order whose header the database refuses: the document's box, then
// the cause's sentence (a read-only file), as for its items; under another workstation's lock
// the box alone, whose words say the cause then. No editor opens and nothing is left behind.
TEST_F(ReceiptEditorTest, ANewDocumentsRefusedHeaderTellsTheBoxThenTheCause) {
    const QString box = QStringLiteral(
        "Nie można dodać dokumentu. Prawdopodobnie trwa dodawanie dokumentu na innym "
        "stanowisku. ");
    // The two functions that make a header without an editor get the words of the box from their
    // caller, whereas the editors bring their own.
    const warehouse::NewDocumentTexts texts{box, QStringLiteral("numer")};
    platform::db::Connection other;
    const std::vector<zelmtest::DatabaseFault> faults =
        zelmtest::LockedAndReadOnlyFaults(db(), other, home.file(QStringLiteral("db/maszyny.mdb")));
    // One way to make a document, with the box its refusal has to begin with. `create` checks its
    // own result, because the failure value differs: 2 from the receipt and issue editors, less
    // than 1 from the order editor, -1 from the functions without an editor.
    struct Document {
        const char* what;
        // An editor under the lock never gets as far as its header: the begin of its save
        // waits for the lock and tells it.
        bool editor;
        QString box;
        std::function<void()> create;
    };
    const Document documents[] = {
        {"PZ editor", true, box,
         [this] { EXPECT_EQ(TfrMagPZ::NewDocument(QStringLiteral("1"), form.get()), 2); }},
        {"WZ editor", true, box,
         [this] {
             EXPECT_EQ(warehouse::TfrMagWz::ExecuteNew(QStringLiteral("1"), form.get()), 2);
         }},
        {"order editor", true, QStringLiteral("Blad dodania nowego rekordu!"),
         [this] {
             EXPECT_LT(Interface::EdcSimple<warehouse::TfrZamEdc>(QStringLiteral("0"), nullptr,
                                                                  form.get()),
                       1);
         }},
        {"PZ header", false, box,
         [&] {
             EXPECT_EQ(warehouse::CreateReceiptDocument(QStringLiteral("1"), QStringLiteral("PZ"),
                                                        QString(), &texts),
                       -1);
         }},
        {"RW header", false, box,
         [&] { EXPECT_EQ(warehouse::CreateRwDocument(QStringLiteral("1"), &texts), -1); }},
    };
    for (const zelmtest::DatabaseFault& fault : faults) {
        const bool locked = fault.phrase == core::DatabaseBusyMessage;
        for (const Document& document : documents) {
            if (locked && document.editor)
                continue;
            SCOPED_TRACE(std::string(fault.what) + " " + document.what);
            platform::db::forgetBusyWait();
            // The texts shown pile up over all the cases, so the position before the call is kept
            // and only what comes after it is compared.
            const qsizetype before = shown().size();
            fault.fault();
            document.create();
            // Ended before the rows are counted, because the counts below could not be read while
            // the other connection holds its lock.
            fault.cure();
            const QStringList told = shown().mid(before);
            // Under the lock the box comes alone; for the other cause a second text follows it.
            // This is an ASSERT because told[0] and told[1] are indexed next.
            ASSERT_EQ(told.size(), locked ? 1 : 2) << told.join(" / ").toStdString();
            EXPECT_EQ(told[0], document.box);
            if (!locked) {
                EXPECT_TRUE(told[1].contains(fault.phrase)) << told[1].toStdString();
            }
            // The sum over the three header tables has to be 0 for every way of making a document,
            // so no case may leave a header behind for the next one.
            EXPECT_EQ(rows(QStringLiteral("PZ")) + rows(QStringLiteral("WZ")) +
                          rows(QStringLiteral("ZAMOWIENIA")),
                      0);
        }
    }
}

TEST_F(ReceiptEditorTest, ANewDateRenumbersTheReceiptInItsMonth) {
    // Another receipt already holds number 1 of the coming month.
    const QDate next = platform::clock::Today().addMonths(1);
    // Fills `numer` but not the printed number, so the 2 expected below has to be counted from
    // this column.
    exec(QStringLiteral("insert into PZ (data_pz, typ_pz, id_mgz_pz, numer) values ('%1', 'PZ', "
                        "1, 1)")
             .arg(next.toString(QStringLiteral("yyyy-MM-dd"))));
    editor<TfrMagPZ>([&](TfrMagPZ& e) {
        // Setting the date is enough to renumber. In December the coming month is January of the
        // next year, so the number has to take its year from the new date too.
        e.dtpData->setDate(next);
        EXPECT_EQ(e.xedNumer->text(),
                  QStringLiteral("PZ 2/%1/%2").arg(next.month()).arg(next.year()));
        e.sbAnuluj->click();
    });
    EXPECT_EQ(TfrMagPZ::NewDocument(QStringLiteral("1"), form.get()), 2);
}

TEST_F(ReceiptEditorTest, AnItemDrawnOnStaysAndAnMmPlusKeepsItsItems) {
    const QString item = receive(QStringLiteral("1"), part(QStringLiteral("C3")), 10);
    const QString free = receive(QStringLiteral("1"), part(QStringLiteral("D4")), 1);
    // `receive` answers with the id of the item, so the document is looked up through it.
    const QString document =
        one(QStringLiteral("select id_pz_ppz from POZYCJE_PZ where id_ppz = ") + item);
    // Puts the second item under the first one's document, so that one editor holds both an item
    // drawn on by an issue and a free one.
    exec(QStringLiteral("update POZYCJE_PZ set id_pz_ppz = ") + document +
         QStringLiteral(" where id_ppz = ") + free);
    // Without a receiver the "Zatwierdź" at the end of the script would be refused.
    exec(QStringLiteral("update PZ set przyjal_pz = 'Jan' where id_pz = ") + document);
    const QString issue = id(QStringLiteral(
        "insert into WZ (DATA_WZ, TYP_WZ, ID_MGZ_WZ) values ('2024-05-02', 'RW', 1)"));
    // Draws 1 of the 10 pieces. A single piece is enough to tie the item to an issue and keep it
    // from being deleted.
    exec(QStringLiteral("insert into POZYCJE_WZ (ID_WZ_PWZ, ID_PPZ_PWZ, SZTUK_PWZ) values "
                        "(%1, %2, 1)")
             .arg(issue, item));
    editor<TfrMagPZ>([&](TfrMagPZ& e) {
        // An existing receipt offers less than a new one: the bar-code panel is hidden and the
        // date is fixed.
        EXPECT_TRUE(e.paKres->isHidden());
        EXPECT_FALSE(e.dtpData->isEnabled());
        ASSERT_TRUE(e.qPoz->Locate(QStringLiteral("id_ppz"), item));
        EXPECT_FALSE(e.DeleteItem());
        ASSERT_TRUE(e.qPoz->Locate(QStringLiteral("id_ppz"), free));
        // The refused delete just before must not stand in the way of this one, which concerns an
        // item no issue draws on.
        EXPECT_TRUE(e.DeleteItem());
        EXPECT_EQ(e.qPoz->RecordCount(), 1);
        e.sbOK->click();
    });
    EXPECT_EQ(TfrMagPZ::EditDocument(document, form.get()), 1);
    ASSERT_GE(alerts.size(), 3u);
    EXPECT_EQ(alerts[1].text, QStringLiteral(" Nie można usunąć rekordu! Pozycja PZ powiązana z "
                                             "dokumentami wydań."));
    // The refusal, too, has to appear after the transaction has ended.
    EXPECT_EQ(alerts[1].transactionLevel, 0);
    EXPECT_EQ(rows(QStringLiteral("POZYCJE_PZ")), 1);

    // Turns the same document into MM+ directly in the table; the editor reads the type when it
    // opens again.
    exec(QStringLiteral("update PZ set typ_pz = 'MM+' where id_pz = ") + document);
    editor<TfrMagPZ>([&](TfrMagPZ& e) {
        EXPECT_EQ(e.Label3->text(), QStringLiteral("Dokument MM+ numer:"));
        EXPECT_FALSE(e.sbDodaj->isEnabled());
        EXPECT_FALSE(e.sbUsun->isEnabled());
        // Called directly because a disabled button stops clicks and nothing more, so the method
        // has to refuse by itself.
        EXPECT_FALSE(e.DeleteItem());
        e.sbAnuluj->click();
    });
    EXPECT_EQ(TfrMagPZ::EditDocument(document, form.get()), 2);
    EXPECT_EQ(rows(QStringLiteral("POZYCJE_PZ")), 1);
}

// A document that another workstation has open is not edited here: the editor does not open
// and says why; a mark left for over a day is taken over after the question.
TEST_F(ReceiptEditorTest, ADocumentOpenElsewhereOpensNoEditorUnlessAbandonedAndTakenOver) {
    warehouse::RegisterDocumentTitles();
    const QString receipt =
        id(QStringLiteral("insert into PZ (data_pz, typ_pz, id_mgz_pz, numer_pz) values "
                          "('2024-05-01', 'PZ', 1, 'PZ 1/5/2024')"));
    const QString issue =
        id(QStringLiteral("insert into WZ (data_wz, typ_wz, id_mgz_wz, numer_wz) values "
                          "('2024-05-01', 'RW', 1, 'RW 1/5/2024')"));
    const QString order =
        id(QStringLiteral("insert into ZAMOWIENIA (DATA_ZAM, NUMER_ZAM, NUMER, FK_ZTP_ZAM) "
                          "values ('2024-05-01', 'ZAM 1/2024', 1, 2)"));
    // `table` and `key` make up the mark, and `title` is the number that the message has to show.
    // `editorScript` is called only for the answer that lets the editor open.
    struct Case {
        const char* what;
        QString table, key, title;
        std::function<void()> open;
        std::function<void()> editorScript;  // the editor expected, or none
    };
    // Calling one of these lambdas presses nothing yet: it queues a script that cancels the next
    // editor of its kind.
    const auto cancelPz = [this] { editor<TfrMagPZ>([](TfrMagPZ& e) { e.sbAnuluj->click(); }); };
    const auto cancelWz = [this] {
        editor<warehouse::TfrMagWz>([](warehouse::TfrMagWz& e) { e.sbAnuluj->click(); });
    };
    const auto cancelOrder = [this] {
        editor<warehouse::TfrZamEdc>([](warehouse::TfrZamEdc& e) { e.sbAnuluj->click(); });
    };
    const std::vector<Case> cases = {
        {"receipt", QStringLiteral("PZ"), receipt, QStringLiteral("PZ 1/5/2024"),
         [&] { TfrMagPZ::EditDocument(receipt, nullptr); }, cancelPz},
        {"issue", QStringLiteral("WZ"), issue, QStringLiteral("RW 1/5/2024"),
         [&] { warehouse::TfrMagWz::ExecuteEdit(issue, nullptr); }, cancelWz},
        {"order", QStringLiteral("ZAMOWIENIA"), order, QStringLiteral("ZAM 1/2024"),
         [&] { Interface::EdcSimple<warehouse::TfrZamEdc>(order, nullptr, nullptr); }, cancelOrder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Swaps whatever mark there is for one held by another workstation. The time passed in
        // decides whether the mark counts as in use or as abandoned.
        const auto markedBy = [&](const QString& when) {
            exec(QStringLiteral("delete from DOKUMENTY_OTWARTE"));
            exec(QStringLiteral("insert into DOKUMENTY_OTWARTE (TABELA_DOT, ID_DOT, "
                                "STANOWISKO_DOT, LOGIN_DOT, DATA_DOT) values ('%1', %2, "
                                "'inny#1', 'MAGAZYNIER', '%3')")
                     .arg(c.table, c.key, when));
        };
        // Open there now: the information, no editor, the mark as it was.
        markedBy(platform::clock::MachineNow().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        alerts.clear();
        // No script is queued for this call, so an editor that opened all the same would find
        // nothing prepared to close it.
        c.open();
        // Named by its number, the computer (without the program's slot) and the user.
        EXPECT_EQ(alertTexts(),
                  QStringList{QStringLiteral("Dokument %1 jest otwarty do edycji na stanowisku "
                                             "inny (MAGAZYNIER).")
                                  .arg(c.title)});
        EXPECT_EQ(one(QStringLiteral("select STANOWISKO_DOT from DOKUMENTY_OTWARTE")),
                  QStringLiteral("inny#1"));
        // Untouched since the day before: "Nie" leaves it, "Tak" opens the editor with the
        // mark its own until it closes.
        markedBy(QStringLiteral("2024-01-02 08:30:00"));
        // "Nie" has to come first: it leaves the old mark as it was, so the same mark serves for
        // "Tak" without being written again.
        for (const int answer : {core::AlertNo, core::AlertYes}) {
            alerts.clear();
            answers = {answer};
            // Queued for "Tak" only, since a script left over from "Nie" would still be waiting
            // when the next dialog opens.
            if (answer == core::AlertYes)
                c.editorScript();
            c.open();
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_TRUE(alerts[0].text.contains(QStringLiteral("MAGAZYNIER")));
            EXPECT_TRUE(alerts[0].text.contains(QStringLiteral("2024-01-02 08:30")));
            // After "Tak" the mark was taken over and then removed as the editor closed, so 0 rows
            // are left; after "Nie" the other workstation's row remains.
            EXPECT_EQ(count(QStringLiteral("DOKUMENTY_OTWARTE"), QStringLiteral("1 = 1")),
                      answer == core::AlertYes ? 0 : 1);
        }
    }
}

// A document another workstation took over while its editor stayed open here (its mark now the
// other's): whatever the clerk presses is answered with the take-over first, before any dialog,
// question or check of its own (an item editor, the delete's question, "Brak osoby
// wystawiającej!"); nothing is written, the editor closes by itself, and its cancel leaves the
// document as the other has it.
TEST_F(ReceiptEditorTest, EveryActionOfAnEditorWhoseDocumentWasTakenOverAnswersWithItFirst) {
    warehouse::RegisterDocumentTitles();
    const QString p = part(QStringLiteral("P1"));
    // Gives the bar-code press a code that exists. Without the take-over an item editor would open
    // here, and it is exactly that dialog which must not come first.
    part(QStringLiteral("P2"), QStringLiteral("999"));
    const QString receipt =
        id(QStringLiteral("insert into PZ (data_pz, typ_pz, id_mgz_pz, numer_pz) values "
                          "('2024-05-01', 'PZ', 1, 'PZ 1/5/2024')"));
    const QString lot = id(QStringLiteral("insert into POZYCJE_PZ (id_pz_ppz, id_cze_ppz, "
                                          "sztuk_ppz, cena_netto_ppz, stawka_vat_ppz) values "
                                          "(%1, %2, 3, 10, '23')")
                               .arg(receipt, p));
    const QString issue =
        id(QStringLiteral("insert into WZ (data_wz, typ_wz, id_mgz_wz, numer_wz, wystawil_wz) "
                          "values ('2024-05-01', 'RW', 1, 'RW 1/5/2024', 'Kowal')"));
    // Gives the issue a line to edit, drawn from the receipt's lot, so "Edytuj" has a current row
    // to work on.
    exec(QStringLiteral("insert into POZYCJE_WZ (ID_WZ_PWZ, ID_PPZ_PWZ, SZTUK_PWZ) values "
                        "(%1, %2, 1)")
             .arg(issue, lot));
    // The issuer is filled in, so the order's own check has no reason to speak except in the case
    // that clears the field.
    const QString order =
        id(QStringLiteral("insert into ZAMOWIENIA (DATA_ZAM, NUMER_ZAM, NUMER, FK_ZTP_ZAM, "
                          "WYSTAWIL_ZAM) values ('2024-05-01', 'ZAM 1/2024', 1, 2, 'Kowal')"));
    exec(QStringLiteral("insert into POZYCJE_ZAM (id_zam_poz, id_cze_poz, sztuk_poz, "
                        "cena_netto_poz, kwota_vat_poz, stawka_vat_poz, cena_brutto_poz) values "
                        "(%1, %2, 2, 10, 2.3, '23', 12.3)")
             .arg(order, p));

    using Press = std::function<void(QDialog*)>;
    // Makes a press out of a pointer to a button member. The receipt and issue editors share it
    // through their common base; `ordered` does the same for the order editor.
    const auto stock = [](auto member) {
        return [member](QDialog* d) {
            auto* e = qobject_cast<warehouse::StockDocumentEditor*>(d);
            ASSERT_NE(e, nullptr);
            (e->*member)->click();
        };
    };
    const auto ordered = [](auto member) {
        return [member](QDialog* d) {
            auto* e = qobject_cast<warehouse::TfrZamEdc*>(d);
            ASSERT_NE(e, nullptr);
            (e->*member)->click();
        };
    };
    // These two buttons belong to TxfrEdc, the base of all three editors, so one press serves
    // every kind.
    const Press confirm = [](QDialog* d) { qobject_cast<TxfrEdc*>(d)->sbOK->click(); };
    const Press cancel = [](QDialog* d) { qobject_cast<TxfrEdc*>(d)->sbAnuluj->click(); };
    using SE = warehouse::StockDocumentEditor;
    using ZE = warehouse::TfrZamEdc;
    const Press barcode = [](QDialog* d) {
        auto* e = qobject_cast<SE*>(d);
        ASSERT_NE(e, nullptr);
        e->edKodKres->setText(QStringLiteral("999"));
        emit e->edKodKres->returnPressed();
    };
    struct Kind {
        const char* what;
        QString titleSql;  // the number of the document marked
        bool madeHere;     // its editor made it: that write stays
        std::function<void()> open;
        std::vector<std::pair<const char*, Press>> actions;
    };
    // Finds the document through its mark instead of a known id, because the new receipt gets its
    // id only when its editor opens. The subselect relies on the table holding a single mark.
    const auto marked = [](const QString& table, const QString& number, const QString& key) {
        return QStringLiteral("select %2 from %1 where %3 = (select id_dot from DOKUMENTY_OTWARTE)")
            .arg(table, number, key);
    };
    // Each action is tried by itself, since each has a first step of its own, such as a dialog, a
    // question or a check, that could come before the news of the take-over.
    const std::vector<Kind> kinds = {
        {"receipt",
         marked(QStringLiteral("PZ"), QStringLiteral("numer_pz"), QStringLiteral("id_pz")),
         false,
         [&] { TfrMagPZ::EditDocument(receipt, nullptr); },
         {{"Dodaj", stock(&SE::sbDodaj)},
          {"Edytuj", stock(&SE::sbEdytuj)},
          {"Usuń", stock(&SE::sbUsun)},
          {"Zatwierdź", confirm},
          {"Anuluj", cancel}}},
        {"new receipt",
         marked(QStringLiteral("PZ"), QStringLiteral("numer_pz"), QStringLiteral("id_pz")),
         true,
         [&] { TfrMagPZ::NewDocument(QStringLiteral("1"), form.get()); },
         {{"Dodaj", stock(&SE::sbDodaj)},
          {"bar code", barcode},
          {"Zatwierdź", confirm},
          {"Anuluj", cancel}}},
        // An issue's lines are neither added nor deleted once it was confirmed.
        {"issue",
         marked(QStringLiteral("WZ"), QStringLiteral("numer_wz"), QStringLiteral("id_wz")),
         false,
         [&] { warehouse::TfrMagWz::ExecuteEdit(issue, nullptr); },
         {{"Edytuj", stock(&SE::sbEdytuj)}, {"Zatwierdź", confirm}, {"Anuluj", cancel}}},
        {"order",
         marked(QStringLiteral("ZAMOWIENIA"), QStringLiteral("numer_zam"),
                QStringLiteral("id_zam")),
         false,
         [&] { Interface::EdcSimple<ZE>(order, nullptr, nullptr); },
         {{"Dodaj", ordered(&ZE::sbDodaj)},
          {"Edytuj", ordered(&ZE::sbEdytuj)},
          {"Usuń", ordered(&ZE::sbUsun)},
          // Nothing changed here: a save that would change no value is refused all the same.
          {"Zatwierdź", confirm},
          // The save's own check would speak first on the old code.
          {"Zatwierdź with no issuer",
           [](QDialog* d) {
               auto* e = qobject_cast<ZE*>(d);
               ASSERT_NE(e, nullptr);
               e->edWystawil->clear();
               e->sbOK->click();
           }},
          {"Anuluj", cancel}}},
    };
    // Joins values from receipts, issue items and orders into one text, so a single comparison
    // covers the documents of every kind.
    const QString snapshot = QStringLiteral(
        "select (select group_concat(uwagi_pz || numer_pz) from PZ) || (select "
        "group_concat(sztuk_ppz) from POZYCJE_PZ) || (select group_concat(sztuk_pwz) from "
        "POZYCJE_WZ) || (select group_concat(wystawil_zam || cena_netto_zam) from ZAMOWIENIA) "
        "|| (select group_concat(sztuk_poz) from POZYCJE_ZAM)");
    for (const Kind& k : kinds) {
        for (const auto& [action, press] : k.actions) {
            SCOPED_TRACE(std::string(k.what) + ": " + action);
            // The press before this one left the other workstation's mark in place, and with it
            // the editor would not open again.
            exec(QStringLiteral("delete from DOKUMENTY_OTWARTE"));
            QString before;
            QString title;
            bool pressed = false;
            // `press` is copied by name because a structured binding cannot be captured by a plain
            // [&] before C++20.
            dialogs.next([&, press = press](QDialog* d) {
                // Read while the dialog is open, as only then do the mark and the new receipt's
                // number exist.
                title = one(k.titleSql).trimmed();
                // The mark is changed through a connection of its own, as another workstation
                // would do it, so the editor gets no notice before the button is pressed.
                platform::db::Connection other;
                other.open(db().path());
                other.execute(
                    QStringLiteral("update DOKUMENTY_OTWARTE set STANOWISKO_DOT = "
                                   "'inny#1', LOGIN_DOT = 'MAGAZYNIER'"));
                // Taken anew for each press, after the editor has opened. A new receipt has
                // written its header by then, and those headers stay in the table from one press
                // to the next, so an older text would differ for that reason alone.
                before = one(snapshot);
                alerts.clear();
                press(d);
                pressed = true;
            });
            // The script presses one button and does not close the dialog, so the return of this
            // call shows that the editor closed by itself.
            k.open();
            // False if the editor never opened; title and snapshot would then be empty and the
            // comparisons below would mean nothing.
            EXPECT_TRUE(pressed);
            // Compares with the label in the table of actions, so a cancel listed under another
            // label would be held to the wrong sentence.
            const bool cancelled = QLatin1String(action) == QLatin1String("Anuluj");
            QString told = (cancelled ? QStringLiteral("Dokument %1 nie został wycofany: przejęto "
                                                       "go na innym stanowisku i pozostaje taki, "
                                                       "jak go tam zapisano.")
                                      : QStringLiteral("Dokument %1 przejęto na innym "
                                                       "stanowisku; nic nie zapisano."))
                               .arg(title);
            // The header of a new receipt was written here before the take-over, so the box has to
            // add that these earlier changes stay in the document.
            if (k.madeHere)
                told += QStringLiteral(
                            " Niezatwierdzone zmiany wprowadzone wcześniej na tym "
                            "stanowisku pozostają w dokumencie %1, który należy teraz "
                            "do tamtego stanowiska.")
                            .arg(title);
            EXPECT_EQ(alertTexts(), QStringList{told});
            EXPECT_EQ(one(snapshot), before);
            // Even a cancel, which otherwise removes the mark, has to leave it to the workstation
            // that now holds the document.
            EXPECT_EQ(one(QStringLiteral("select STANOWISKO_DOT from DOKUMENTY_OTWARTE")),
                      QStringLiteral("inny#1"));
        }
    }
}

}  // namespace
}  // namespace warehouseguitest
