// The issue document editor: new documents by picker or bar code, numbering by kind and
// month, the checks before saving, the transfer-in receipt of an MM-, and cancelling.
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "core/uLogAppCtl.h"
#include "framework/TxDataSet.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/db/Query.h"
#include "platform/ui/FlatButton.h"
#include "warehouse/tests/WarehouseGuiFixture.h"
#include "warehouse/ufrMagWz.h"
#include "warehouse/ufrMagWzPoz.h"

namespace warehouseguitest {
namespace {

using warehouse::TfrMagWz;
using warehouse::TfrMagWzPoz;

// One active warehouse holding 10 of a part with a bar code.
class IssueEditorTest : public WarehouseGuiTest {
protected:
    // The existing warehouses are switched off before "Główny" is made, so it is the one active
    // warehouse. The transfer test depends on that to be told that no second warehouse exists. In
    // the other order the new warehouse would be switched off as well.
    void SetUp() override {
        WarehouseGuiTest::SetUp();
        exec("update MAGAZYNY set AKTYWNY_MGZ = 0");
        store = warehouse(QStringLiteral("Główny"));
        thePart = part(QStringLiteral("K"), QStringLiteral("590"));
        lot = receive(store, thePart, 10);
    }
    // The lots are in the snapshot beside the documents because an issue also writes wydano_ppz in
    // POZYCJE_PZ. Comparing two dumps therefore catches a quantity not given back as well as a row
    // left behind.
    QString dump() { return dumpTables({"WZ", "POZYCJE_WZ", "POZYCJE_PZ", "PZ"}); }
    // The next item editor saves the quantity.
    void nextItem(const QString& quantity) {
        // This just queues the steps, so it has to be called before the scan or edit that opens
        // the item editor. The quantity is captured by value because the steps run after nextItem
        // has returned.
        editor<TfrMagWzPoz>([quantity](TfrMagWzPoz& e) {
            e.xedCzeSztuk->setText(quantity);
            e.sbOK->click();
        });
    }
    // Setting the text does not emit returnPressed, so the signal is raised by hand, as a bar code
    // reader ending with Enter would.
    void scan(TfrMagWz& e, const QString& code) {
        e.edKodKres->setText(code);
        e.edKodKres->returnPressed();
    }
    // The month has no leading zero: kind "RW" with n = 1 in March 2024 gives "RW 1/3/2024". The
    // date comes from the program clock, as elsewhere in these tests.
    static QString thisMonth(const QString& kind, int n) {
        const QDate today = platform::clock::Today();
        return QStringLiteral("%1 %2/%3/%4").arg(kind).arg(n).arg(today.month()).arg(today.year());
    }

    QString store, thePart, lot;
};

// Each refused "Zatwierdź" leaves the editor open and adds one alert. The list compared at the end
// thus shows both the order of the checks (items, issuer, receiver) and that each attempt stopped
// at the first thing missing.
TEST_F(IssueEditorTest, NewRwByBarcodeIsCheckedInOrderAndSavedWithItsNumber) {
    editor<TfrMagWz>([&](TfrMagWz& e) {
        EXPECT_EQ(e.xedNumer->text(), thisMonth("RW", 1));
        EXPECT_EQ(e.edMgz->text(), QStringLiteral("Główny"));
        // The issuer is missing from the start, yet the first confirmation has to complain about
        // the missing items, which are checked earlier.
        e.edWystawil->clear();
        e.sbOK->click();
        // No item editor is queued for this scan, because an unknown code has to end in the
        // label's message without opening one.
        scan(e, QStringLiteral("nieznany"));
        EXPECT_EQ(e.laKodInfo->text(),
                  QStringLiteral("Nie znaleziono części o podanym kodzie kreskowym!"));
        nextItem(QStringLiteral("3"));
        // The spaces around the code are deliberate: the lookup has to find "590" all the same,
        // and a successful scan has to clear the message of the failed one.
        scan(e, QStringLiteral(" 590 "));
        EXPECT_TRUE(e.laKodInfo->text().isEmpty());
        EXPECT_EQ(e.qPoz->RecordCount(), 1);
        e.sbOK->click();
        e.edWystawil->setText(QStringLiteral("Nowak Anna"));
        e.sbOK->click();
        // The apostrophe checks that a typed name reaches the database unchanged and does not
        // break the statement that stores it.
        e.edOdebral->setText(QStringLiteral("O'Brien Tom"));
        e.sbOK->click();
    });
    // The steps queued above run inside this call. It answers 1 for a saved document and 2 for a
    // cancelled one, as the other tests here show.
    EXPECT_EQ(TfrMagWz::ExecuteNew(store, form.get()), 1);
    EXPECT_EQ(alertTexts(), (QStringList{"Brak pozycji w WZ", "Brak osoby wystawiającej!",
                                         "Brak osoby odbierającej!"}));
    // An RW moves nothing to another warehouse, so its target has to equal its source. The
    // comparison in brackets yields 1 in SQLite, which is the last part of the expected text.
    EXPECT_EQ(one("select numer_wz || '|' || typ_wz || '|' || odebral_wz || '|' || "
                  "(id_mgzdoc_wz = id_mgz_wz) from WZ"),
              thisMonth("RW", 1) + "|RW|O'Brien Tom|1");
    // 10 pieces were received and 3 issued, so 7 remain.
    EXPECT_EQ(one("select stan from qMagazyn where id_cze = " + thePart + " and ID_MGZ = " + store)
                  .toDouble(),
              7.0);
}

// A save whose follow-up fails after the header was written (the reservation of the item's
// repair refused) keeps the editor and what was typed, nothing written; once the reservation
// can be written, "Zatwierdź" saves it.
TEST_F(IssueEditorTest, AFailedSaveKeepsTheEditorAndWhatWasTyped) {
    // The editor's state is copied out while it is open, and the checks are made after ExecuteNew
    // has returned, when its widgets may no longer be read.
    bool keptOpen = false;
    QString kept;
    QString stored;
    editor<TfrMagWz>([&](TfrMagWz& e) {
        nextItem(QStringLiteral("3"));
        scan(e, QStringLiteral("590"));
        // The item goes to a repair, whose reservation the save brings in step.
        exec("update POZYCJE_WZ set id_napprz_pwz = 1, typ_nap_pwz = 'N'");
        e.edOdebral->setText(QStringLiteral("Kowalski Jan"));
        // The trigger is made after the item has been added and linked to its repair, so those
        // steps pass and the refusal falls on the reservation written by the save.
        exec(
            "create trigger test_refuse before insert on REZERWACJE begin select "
            "raise(abort, 'no'); end");
        alerts.clear();
        e.sbOK->click();
        keptOpen = e.isVisible();
        kept = e.edOdebral->text();
        // The header row exists while the editor is open, so it can be read by its id. An empty
        // receiver here means that the header written by the failed save was taken back.
        stored = one("select coalesce(odebral_wz, '') from WZ where id_wz = " + e.Id);
        exec("drop trigger test_refuse");
        // If the first confirmation closed the editor, the second click is skipped and the check
        // of keptOpen reports the failure.
        if (keptOpen)
            e.sbOK->click();
    });
    const int result = TfrMagWz::ExecuteNew(store, form.get());
    EXPECT_TRUE(keptOpen);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(kept, QStringLiteral("Kowalski Jan"));
    EXPECT_EQ(stored, QString());
    EXPECT_EQ(one("select odebral_wz from WZ"), QStringLiteral("Kowalski Jan"));
}

TEST_F(IssueEditorTest, KindAndDateRenumberAndATakenNumberIsStoredAsTheNext) {
    editor<TfrMagWz>([&](TfrMagWz& e) {
        // The buttons stand in the order RW, WZ, MM-, so index 1 chooses a WZ. Each kind counts on
        // its own, hence number 1 again.
        e.rgTypWzButtons->button(1)->click();
        EXPECT_EQ(e.xedNumer->text(), thisMonth("WZ", 1));
        // Month and year are both taken from the shifted date, since a month added in December
        // also changes the year.
        const QDate next = platform::clock::Today().addMonths(1);
        e.dtpData->setDate(next);
        EXPECT_EQ(e.xedNumer->text(),
                  QStringLiteral("WZ 1/%1/%2").arg(next.month()).arg(next.year()));
        // Going back to the current month brings back its number 1, which is the number the row
        // inserted below takes.
        e.dtpData->setDate(platform::clock::Today());
        // Another workstation saves a WZ with this number meanwhile.
        exec(QStringLiteral("insert into WZ (data_wz, typ_wz, numer, numer_wz, id_mgz_wz) values "
                            "('%1', 'WZ', 1, '%2', %3)")
                 .arg(platform::clock::Today().toString(Qt::ISODate), thisMonth("WZ", 1), store));
        nextItem(QStringLiteral("1"));
        scan(e, QStringLiteral("590"));
        e.edOdebral->setText(QStringLiteral("Firma X"));
        e.sbOK->click();
    });
    EXPECT_EQ(TfrMagWz::ExecuteNew(store, form.get()), 1) << alertTexts().join('|').toStdString();
    // The text number and the numer column have to move together: with 1 taken, both must say 2.
    EXPECT_EQ(count("WZ", "numer_wz = '" + thisMonth("WZ", 2) + "' and numer = 2"), 1);
}

TEST_F(IssueEditorTest, AnExternalIssueForARepairKeepsItsKindAndReservationsInStep) {
    const QString machine =
        id(QStringLiteral("insert into MASZYNY (kod_mas, nazwa_mas) values ('M-1', 'Prasa')"));
    const QString repair =
        id(QStringLiteral("insert into NAPRAWY (id_mas_nap, koszt_rob_nap) values (%1, 0)")
               .arg(machine));
    const QString centre = id(QStringLiteral("insert into CENTRUM_KOSZTOW (KOD) values ('CK-1')"));
    // The document is dated in a past month and already numbered, so an editor that numbered it
    // afresh would show something other than "WZ 1/3/2024".
    const QString document = id(QStringLiteral("insert into WZ (data_wz, typ_wz, numer, numer_wz, "
                                               "id_mgz_wz, wystawil_wz, odebral_wz, fk_cks_wz) "
                                               "values ('2024-03-04', 'WZ', 1, 'WZ 1/3/2024', "
                                               "%1, 'A', 'B', %2)")
                                    .arg(store, centre));
    editor<TfrMagWz>([&](TfrMagWz& e) {
        EXPECT_TRUE(e.rgTypWzButtons->button(1)->isChecked());
        EXPECT_EQ(e.xedNumer->text(), QStringLiteral("WZ 1/3/2024"));
        EXPECT_EQ(e.edCks->text(), QStringLiteral("CK-1"));
        EXPECT_TRUE(e.paKres->isHidden());
        EXPECT_FALSE(e.dtpData->isEnabled());
        // Clearing the cost centre has to be stored as a database null, which the query at the end
        // prints as the word NULL.
        e.lbtCksUs->click();
        EXPECT_TRUE(e.edCks->text().isEmpty());
        // An item for the repair, added as the issues tab's item editor would.
        editor<TfrMagWzPoz>([&](TfrMagWzPoz& item) {
            item.ShowLink(QStringLiteral("N"), repair);
            item.xedCzeSztuk->setText(QStringLiteral("2"));
            item.sbOK->click();
        });
        // The item is added by a direct call and not through the editor's own button, so the
        // editor is told to reload its items before the save.
        EXPECT_EQ(TfrMagWzPoz::AddItem(document, thePart, 1, &e), 1);
        e.RefreshItems();
        e.sbOK->click();
    });
    EXPECT_EQ(TfrMagWz::ExecuteEdit(document, form.get()), 1);
    EXPECT_EQ(one("select typ_wz || '|' || numer_wz || '|' || coalesce(fk_cks_wz, 'NULL') from WZ "
                  "where id_wz = " +
                  document),
              QStringLiteral("WZ|WZ 1/3/2024|NULL"));
    // The format %g prints the real 2.0 as "2". The row shows that the save made a reservation for
    // the 2 pieces and marked it as issued.
    EXPECT_EQ(one("select printf('%g', SZTUK_REZ) || '|' || WYDANE_REZ || '|' || ZRODLO_REZ from "
                  "REZERWACJE where TYP_REZ = 'N' and ID_NAPPRZ_REZ = " +
                  repair),
              QStringLiteral("2|TAK|1"));
}

// Two items of 2 and 4 pieces fit in the lot of 10, so both are written while the editor is open.
// Cancelling has to remove them and the header, and give 6 pieces back to the lot.
TEST_F(IssueEditorTest, CancelledNewDocumentLeavesNothing) {
    const QString before = dump();
    editor<TfrMagWz>([&](TfrMagWz& e) {
        nextItem(QStringLiteral("2"));
        scan(e, QStringLiteral("590"));
        nextItem(QStringLiteral("4"));
        scan(e, QStringLiteral("590"));
        EXPECT_EQ(e.qPoz->RecordCount(), 2);
        e.sbAnuluj->click();
    });
    EXPECT_EQ(TfrMagWz::ExecuteNew(store, form.get()), 2);
    EXPECT_EQ(dump(), before);
}

TEST_F(IssueEditorTest, ADeletedItemGivesItsQuantityBackToTheLot) {
    editor<TfrMagWz>([&](TfrMagWz& e) {
        nextItem(QStringLiteral("3"));
        scan(e, QStringLiteral("590"));
        EXPECT_EQ(one("select wydano_ppz from POZYCJE_PZ where id_ppz = " + lot).toDouble(), 3.0);
        // The reply is set before the question is asked. "No" has to leave the item in place, and
        // the same call with "Yes" removes it.
        answers = {core::AlertNo};
        EXPECT_FALSE(e.DeleteItem());
        EXPECT_EQ(e.qPoz->RecordCount(), 1);
        answers = {core::AlertYes};
        EXPECT_TRUE(e.DeleteItem());
        EXPECT_EQ(e.qPoz->RecordCount(), 0);
        EXPECT_EQ(count("POZYCJE_WZ", "1 = 1"), 0);
        // The lot is read while the editor is still open, so it is the deletion that gives the 3
        // pieces back and not the later cancel. A null counts as nothing issued.
        EXPECT_EQ(
            one("select coalesce(wydano_ppz, 0) from POZYCJE_PZ where id_ppz = " + lot).toDouble(),
            0.0);
        e.sbAnuluj->click();
    });
    EXPECT_EQ(TfrMagWz::ExecuteNew(store, form.get()), 2);
}

TEST_F(IssueEditorTest, TransferOutNeedsASecondWarehouseAndMakesItsReceiptOnce) {
    editor<TfrMagWz>([&](TfrMagWz& e) {
        // With one active warehouse a transfer has no target, so the choice is refused and the
        // kind falls back to button 0, the RW.
        e.rgTypWzButtons->button(2)->click();
        EXPECT_TRUE(alertTexts().contains(
            QStringLiteral("Do utworzenia dokumentu MM potrzebny jest więcej niż jeden magazyn.")));
        EXPECT_TRUE(e.rgTypWzButtons->button(0)->isChecked());
        EXPECT_TRUE(e.cbMagazyn->isHidden());
        e.sbAnuluj->click();
    });
    EXPECT_EQ(TfrMagWz::ExecuteNew(store, form.get()), 2);

    const QString target = warehouse(QStringLiteral("Filia"));
    int document = 0;
    editor<TfrMagWz>([&](TfrMagWz& e) {
        e.rgTypWzButtons->button(2)->click();
        EXPECT_EQ(e.xedNumer->text(), thisMonth("MM-", 1));
        EXPECT_FALSE(e.cbMagazyn->isHidden());
        EXPECT_TRUE(e.edOdebral->isHidden());
        // Warehouse 1 is not among the targets, so none is chosen yet.
        core::SelectByComboId(e.cbMagazyn, target);
        nextItem(QStringLiteral("2"));
        scan(e, QStringLiteral("590"));
        document = e.Id.toInt();
        e.sbOK->click();
    });
    EXPECT_EQ(TfrMagWz::ExecuteNew(store, form.get()), 1) << alertTexts().join('|').toStdString();
    EXPECT_EQ(one("select id_mgzdoc_wz from WZ where id_wz = " + QString::number(document)),
              target);
    // A saved transfer opens with its kind and the adding of items locked. Confirming it once more
    // must not make another receipt, so the count at the end stays 1.
    editor<TfrMagWz>([&](TfrMagWz& e) {
        EXPECT_TRUE(e.rgTypWzButtons->button(2)->isChecked());
        EXPECT_FALSE(e.rgTypWz->isEnabled());
        EXPECT_FALSE(e.sbDodaj->isEnabled());
        e.sbOK->click();
    });
    EXPECT_EQ(TfrMagWz::ExecuteEdit(QString::number(document), form.get()), 1);
    EXPECT_EQ(count("PZ", "ID_WZMM_PZ = " + QString::number(document)), 1);
}

TEST_F(IssueEditorTest, AHeaderThatCannotBeMadeSaysSoAndOpensNothing) {
    struct Case {
        const char* trigger;
        QStringList alerts;
        QStringList messages;
    };
    // The first case refuses the header's insert. The second lets the insert through and refuses
    // the update that follows, so a row already written has to be removed again. The two failures
    // are told by different means: an alert and a message.
    const Case cases[] = {
        {"before insert on WZ",
         {QStringLiteral("Nie można dodać dokumentu. Prawdopodobnie trwa dodawanie dokumentu na "
                         "innym stanowisku. ")},
         {}},
        {"before update on WZ", {}, {QStringLiteral("Błąd przy tworzeniu ID nowego WZ")}},
    };
    for (const Case& c : cases) {
        alerts.clear();
        messages.clear();
        exec(QStringLiteral("create trigger test_refuse %1 begin select raise(abort, 'no'); end")
                 .arg(QLatin1String(c.trigger)));
        EXPECT_EQ(TfrMagWz::ExecuteNew(store, form.get()), 2) << c.trigger;
        EXPECT_EQ(alertTexts(), c.alerts) << c.trigger;
        EXPECT_EQ(messages, c.messages) << c.trigger;
        EXPECT_EQ(count("WZ", "1 = 1"), 0) << c.trigger;
        // Both cases use the same trigger name, so it has to be dropped before the next one can be
        // created.
        exec(QStringLiteral("drop trigger test_refuse"));
    }
}

TEST_F(IssueEditorTest, OneIssueIsSpreadOverTheOldestLotsFirst) {
    const QString spread = part(QStringLiteral("F"), QStringLiteral("591"));
    // The lots are received out of date order, so neither their ids nor the order of receipt would
    // give the expected result. Of the 10 pieces, January gives all 4, February all 3, and March
    // the remaining 3 of its 8.
    const QString march = receive(store, spread, 8, QStringLiteral("2024-03-01"));
    const QString january = receive(store, spread, 4, QStringLiteral("2024-01-01"));
    const QString february = receive(store, spread, 3, QStringLiteral("2024-02-01"));
    editor<TfrMagWz>([&](TfrMagWz& e) {
        nextItem(QStringLiteral("10"));
        scan(e, QStringLiteral("591"));
        EXPECT_EQ(e.qPoz->RecordCount(), 3);
        e.edOdebral->setText(QStringLiteral("Nowak"));
        e.sbOK->click();
    });
    EXPECT_EQ(TfrMagWz::ExecuteNew(store, form.get()), 1) << alertTexts().join('|').toStdString();
    EXPECT_EQ(one("select group_concat(lot, ',') from (select ID_PPZ_PWZ || '|' || "
                  "printf('%g', SZTUK_PWZ) as lot from POZYCJE_WZ order by ID_PWZ)"),
              january + "|4," + february + "|3," + march + "|3");
}

TEST_F(IssueEditorTest, CancellingAnEditBringsBackTheChangedQuantity) {
    editor<TfrMagWz>([&](TfrMagWz& e) {
        nextItem(QStringLiteral("2"));
        scan(e, QStringLiteral("590"));
        e.edOdebral->setText(QStringLiteral("Nowak"));
        e.sbOK->click();
    });
    ASSERT_EQ(TfrMagWz::ExecuteNew(store, form.get()), 1);
    const QString document = one("select id_wz from WZ");
    // The snapshot is taken after the first save, so cancelling the edit has to return to the
    // saved document and not to an empty one.
    const QString before = dump();
    editor<TfrMagWz>([&](TfrMagWz& e) {
        editor<TfrMagWzPoz>([](TfrMagWzPoz& item) {
            item.xedCzeSztuk->setText(QStringLiteral("5"));
            item.sbOK->click();
        });
        e.EditItem();
        // The change from 2 to 5 is already in the database before the document is confirmed, so
        // the cancel has to undo a written row and not merely drop typed text.
        EXPECT_EQ(one("select SZTUK_PWZ from POZYCJE_WZ").toDouble(), 5.0);
        e.sbAnuluj->click();
    });
    EXPECT_EQ(TfrMagWz::ExecuteEdit(document, form.get()), 2);
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(one("select SZTUK_PWZ from POZYCJE_WZ").toDouble(), 2.0);
}

}  // namespace
}  // namespace warehouseguitest
