// A document cancelled while another program holds the database's write lock: every holder
// of a document session keeps its window as it was and tells the busy sentence once; the
// next cancel, once the lock is gone, undoes everything and removes the marks. Where no
// window is left to keep, the undo waits for the next start, which says that a cancel could
// not be finished.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <functional>
#include <vector>

#include "core/DatabaseBusy.h"
#include "core/DatabaseErrors.h"
#include "core/DocumentSession.h"
#include "core/MainFormUnit.h"
#include "core/UserSession.h"
#include "employees/ListaSzkolenFormUnit.h"
#include "framework/uxfrEdc.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/ChangeJournal.h"
#include "platform/db/Connection.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "repairs/ufrZgloszenieNP.h"
#include "warehouse/WarehouseRegistration.h"
#include "warehouse/tests/WarehouseGuiFixture.h"
#include "warehouse/uLogMag.h"
#include "warehouse/ufmMag.h"
#include "warehouse/ufrMagGenRW.h"
#include "warehouse/ufrMagPZ.h"
#include "warehouse/ufrMagPzPoz.h"
#include "warehouse/ufrZamEdc.h"

namespace {

using warehouse::TfmMag;

// The warehouse's screens with a part in stock, an order of it and its reservation for a
// repair, and a training.
class CancelUnderLockTest : public warehouseguitest::WarehouseGuiTest {
protected:
    void SetUp() override {
        WarehouseGuiTest::SetUp();
        warehouse::RegisterDataServices();
        db().setBusyTimeout(200);
        thePart = part(QStringLiteral("A1"), QStringLiteral("111"));
        receive(QStringLiteral("1"), thePart, 5);
        machine =
            id(QStringLiteral("insert into MASZYNY (KOD_MAS, NAZWA_MAS, RODZAJ_MAS) values "
                              "('T-1', 'Tokarka', 0)"));
        const QString order = id(QStringLiteral(
            "insert into ZAMOWIENIA (DATA_ZAM, NUMER_ZAM, NUMER, FK_ZTP_ZAM, WYSTAWIL_ZAM) "
            "values ('2024-05-01', 'ZAM 1/2024', 1, 2, 'Kowal')"));
        id(QStringLiteral("insert into POZYCJE_ZAM (id_zam_poz, id_cze_poz, sztuk_poz, "
                          "cena_netto_poz, kwota_vat_poz, stawka_vat_poz, cena_brutto_poz) "
                          "values (%1, %2, 4, 10, 2.3, '23', 12.3)")
               .arg(order, thePart));
        repair = id(QStringLiteral("insert into NAPRAWY (id_mas_nap, koszt_rob_nap) values (%1, 0)")
                        .arg(machine));
        const QString person = id(QStringLiteral(
            "insert into PRACOWNICY (IMIE_PRA, NAZWISKO_PRA) values ('Jan', 'Kowalski')"));
        id(QStringLiteral("insert into REZERWACJE (TYP_REZ, ID_NAPPRZ_REZ, ID_CZE_REZ, "
                          "ID_MGZ_REZ, SZTUK_REZ, CENA_JED_REZ, WYDANE_REZ, ZRODLO_REZ, "
                          "ID_OS_REZ) values ('N', %1, %2, 1, 2, 0, 'NIE', 0, %3)")
               .arg(repair, thePart, person));
        training = id(QStringLiteral(
            "insert into SZKOLENIA (data_szk, prowadzacy_szk, nazwa_szk, opis_szk, "
            "data_koniec_szk) values ('2024-03-20', 'KOWALSKI', 'BHP', '', '2024-03-21')"));
    }

    // Another program holds the database as `sqlite3` with "BEGIN IMMEDIATE;" does: reads
    // go on, writes wait for it. Each begins a new action of the clerk.
    void lock() {
        platform::db::forgetBusyWait();
        other.open(home.file(QStringLiteral("db/maszyny.mdb")));
        other.executeScript(QStringLiteral("BEGIN IMMEDIATE"));
    }
    void unlock() {
        other.close();
        platform::db::forgetBusyWait();
    }

    // Every row a document of the holders writes, its marks included.
    QString dump() {
        return dumpTables({"PZ", "POZYCJE_PZ", "WZ", "POZYCJE_WZ", "REZERWACJE", "ZAMOWIENIA",
                           "POZYCJE_ZAM", "NAPRAWY", "SZKOLENIA", "ZGLOSZENIE", "ZADANIA",
                           "DOKUMENTY_OTWARTE"});
    }

    static QStringList undoFiles() {
        return QDir(platform::db::undoFileFolder())
            .entryList({QStringLiteral("*.zmiany")}, QDir::Files);
    }

    // The warehouse module on its orders tab, the main warehouse chosen.
    TfmMag* ordersTab() {
        form->WczytajModul(1400);
        auto* frame = qobject_cast<TfmMag*>(form->CurrentModule);
        if (!frame)
            return nullptr;
        frame->pcMag->setCurrentIndex(1);
        const int index = frame->cbMag->findText(QStringLiteral("MAGAZYN GŁÓWNY"));
        frame->cbMag->setCurrentIndex(index);
        emit frame->cbMag->activated(index);
        return frame;
    }

    platform::db::Connection other;
    QString thePart, machine, repair, training;
};

TEST_F(CancelUnderLockTest, EveryHolderKeepsItsWindowUntilItsCancelIsWritten) {
    const auto anuluj = [](QDialog* d) {
        auto* button = d->findChild<platform::ui::TFlatButton*>(QStringLiteral("sbAnuluj"));
        ASSERT_NE(button, nullptr) << d->metaObject()->className();
        button->click();
    };
    const auto escape = [](QDialog* d) { d->reject(); };
    struct Holder {
        const char* what;
        std::function<void()> open;  // runs the holder, whose window the handler gets
        std::function<void(QDialog*)> fill;
        std::function<void(QDialog*)> cancel;
    };
    const std::vector<Holder> holders = {
        {"a new receipt (a record editor)",
         [] { warehouse::TfrMagPZ::NewDocument(QStringLiteral("1"), nullptr); },
         [this](QDialog* d) {
             // A line added through its item editor.
             dialogs.next([](QDialog* i) {
                 auto* item = qobject_cast<warehouse::TfrMagPzPoz*>(i);
                 ASSERT_NE(item, nullptr);
                 item->xedNetto->setText(QStringLiteral("7"));
                 emit item->xedNetto->textEdited(QStringLiteral("7"));
                 item->xedCzeSztuk->setText(QStringLiteral("3"));
                 item->sbOK->click();
             });
             auto* receipt = qobject_cast<warehouse::TfrMagPZ*>(d);
             ASSERT_NE(receipt, nullptr);
             receipt->edKodKres->setText(QStringLiteral("111"));
             emit receipt->edKodKres->returnPressed();
         },
         anuluj},
        {"the RW generator",
         [this] {
             warehouse::GenerateRwFromReservations(repair, QStringLiteral("N"), QStringLiteral("1"),
                                                   nullptr);
         },
         [](QDialog* d) { qobject_cast<warehouse::TfrMagGenRW*>(d)->sbPrawo->click(); }, escape},
        {"a receipt made from an order",
         [this] {
             TfmMag* frame = ordersTab();
             ASSERT_NE(frame, nullptr);
             frame->sbGenPzFromZam->click();
         },
         nullptr, anuluj},
        {"an order for marked parts",
         [this] { warehouse::GenerateOrderForParts(thePart, nullptr); }, nullptr, escape},
        {"a training's copy",
         [this] {
             employees::TListaSzkolenForm list;
             list.CloneTraining(training);
         },
         nullptr, anuluj},
        {"a request",
         [this] {
             repairs::EditMachineRequest(QStringLiteral("0"), machine, QStringLiteral("Tokarka"),
                                         QStringLiteral("T-1"));
         },
         nullptr, escape},
    };
    for (const Holder& h : holders) {
        SCOPED_TRACE(h.what);
        const QString before = dump();
        alerts.clear();
        bool shown = false;
        dialogs.next([&](QDialog* d) {
            shown = true;
            if (h.fill)
                h.fill(d);
            const QString filled = dump();
            ASSERT_NE(filled, before);
            lock();
            h.cancel(d);
            // Nothing undone, no mark removed, the window as it was; the cause told once.
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(dump(), filled);
            EXPECT_EQ(alertTexts(), QStringList{core::DatabaseBusyMessage});
            for (const auto& alert : alerts)
                EXPECT_EQ(alert.transactionLevel, 0);
            unlock();
            h.cancel(d);
            EXPECT_FALSE(d->isVisible());
        });
        h.open();
        EXPECT_TRUE(shown);
        EXPECT_EQ(dump(), before);
        EXPECT_EQ(alertTexts(), QStringList{core::DatabaseBusyMessage});
        EXPECT_TRUE(undoFiles().isEmpty());
    }
}

// "Zatwierdź" after a cancel that could not be written saves the document as usual.
TEST_F(CancelUnderLockTest, AConfirmAfterACancelThatFailedSavesTheDocument) {
    dialogs.next([&](QDialog* d) {
        auto* editor = qobject_cast<TxfrEdc*>(d);
        ASSERT_NE(editor, nullptr);
        lock();
        editor->sbAnuluj->click();
        unlock();
        ASSERT_TRUE(editor->isVisible());
        editor->sbOK->click();
        EXPECT_FALSE(editor->isVisible());
    });
    EXPECT_GT(warehouse::GenerateOrderForParts(thePart, nullptr), 0);
    EXPECT_EQ(one(QStringLiteral("select count(*) from ZAMOWIENIA")), QStringLiteral("2"));
    EXPECT_EQ(one(QStringLiteral("select count(*) from DOKUMENTY_OTWARTE")), QStringLiteral("0"));
    EXPECT_EQ(alertTexts(), QStringList{core::DatabaseBusyMessage});
}

// A receipt made from an order whose editor does not open: there is no window to keep, so
// the undo that the lock refuses waits for the next start, which names the receipt as a
// cancel not finished rather than as a crash.
TEST_F(CancelUnderLockTest, WithNoWindowTheUndoWaitsForTheNextStartWhichSaysWhy) {
    const QString before = dump();
    TfmMag* frame = ordersTab();
    ASSERT_NE(frame, nullptr);
    const auto editor = TfmMag::ReceiptEditor();
    QString receipt;
    TfmMag::ReceiptEditor() = [&](TfmMag&, int id, core::DocumentSession*) {
        receipt = QString::number(id);
        lock();
        return false;
    };
    alerts.clear();
    try {
        frame->sbGenPzFromZam->click();
    } catch (const std::exception& e) {
        // The list is not read again after the wait ran out; the program's exception display
        // tells it as this, the cause told already.
        core::ShowFailure(e);
    }
    TfmMag::ReceiptEditor() = editor;
    unlock();
    EXPECT_EQ(alertTexts(), QStringList{core::DatabaseBusyMessage});
    ASSERT_FALSE(receipt.isEmpty());
    const QString number =
        one(QStringLiteral("select numer_pz from PZ where id_pz = ") + receipt).trimmed();
    EXPECT_EQ(one(QStringLiteral("select count(*) from DOKUMENTY_OTWARTE")), QStringLiteral("1"));
    EXPECT_EQ(undoFiles().size(), 1);

    EXPECT_EQ(core::RecoverDocumentSessions(&db()), core::UndoResult::Undone);
    EXPECT_EQ(core::TakeDocumentRecoveryReport(),
              QStringLiteral("Wycofano dokumenty, których anulowania nie udało się dokończyć "
                             "podczas poprzedniej pracy programu: %1.")
                  .arg(number));
    EXPECT_EQ(dump(), before);
    EXPECT_TRUE(undoFiles().isEmpty());
}

}  // namespace
