// A document cancelled while another program holds the database's write lock: every holder
// of a document session keeps its window as it was and tells the busy sentence once; the
// next cancel, once the lock is gone, undoes everything and removes the marks. Where no
// window is left to keep, the document is withdrawn as soon as the lock is gone, while the
// program runs; a program that ends first leaves it to its next start, which says that a
// cancel could not be finished.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <functional>
#include <utility>
#include <vector>

#include "core/DatabaseBusy.h"
#include "core/DatabaseErrors.h"
#include "core/DocumentSession.h"
#include "core/MainFormUnit.h"
#include "core/UserSession.h"
#include "employees/ListaSzkolenFormUnit.h"
#include "framework/TxDataSet.h"
#include "framework/uInterface.h"
#include "framework/uxfrEdc.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/ChangeJournal.h"
#include "platform/db/Connection.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "repairs/ufmZgl2Lst.h"
#include "repairs/ufmZglLst.h"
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
    // As `sqlite3` with "BEGIN EXCLUSIVE;": not even read.
    void lockWhole() {
        platform::db::forgetBusyWait();
        other.open(home.file(QStringLiteral("db/maszyny.mdb")));
        other.executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
    }

    // The receipt made from the order on the orders tab, whose editor does not open: bring
    // takes the lock meanwhile. Its id and number.
    std::pair<QString, QString> receiptWhoseEditorFails(TfmMag* frame,
                                                        const std::function<void()>& bring) {
        const auto editor = TfmMag::ReceiptEditor();
        std::pair<QString, QString> receipt;
        TfmMag::ReceiptEditor() = [&](TfmMag&, int id, core::DocumentSession*) {
            receipt.first = QString::number(id);
            receipt.second =
                one(QStringLiteral("select numer_pz from PZ where id_pz = ") + receipt.first)
                    .trimmed();
            bring();
            return false;
        };
        try {
            frame->sbGenPzFromZam->click();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the action ended in: " << e.what();
        }
        TfmMag::ReceiptEditor() = editor;
        return receipt;
    }

    // The stock as the warehouse's grid shows it: each row's part code and quantity, then the
    // grid's notice when it has one.
    static QStringList stockShown(TfmMag* frame) {
        QStringList shown;
        for (int row = 0; row < frame->qMag->RecordCount(); ++row)
            shown << frame->qMag->Text(row, QStringLiteral("kod_cze")) + QLatin1Char('=') +
                         frame->qMag->Text(row, QStringLiteral("stan"));
        if (!frame->dbgMag->Notice().isEmpty())
            shown << frame->dbgMag->Notice();
        return shown;
    }

    // Every row a document of the holders writes, its marks included.
    QString dump() {
        return dumpTables({"PZ", "POZYCJE_PZ", "WZ", "POZYCJE_WZ", "REZERWACJE", "ZAMOWIENIA",
                           "POZYCJE_ZAM", "NAPRAWY", "SZKOLENIA", "ZGLOSZENIE", "ZADANIA",
                           "DOKUMENTY_OTWARTE"});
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

// A receipt made from an order whose editor does not open, while another program holds the
// whole database: the clerk is told once that it will be withdrawn, and the stock grid, read
// again, says it was not read rather than keeping its earlier rows. While the lock lasts the
// receipt stays, its mark this workstation's own; once the lock is gone the program's timer
// withdraws the receipt, its lots and its mark without a restart, and the stock grid shows
// the stock without them.
TEST_F(CancelUnderLockTest, AReceiptWhoseCancelMetALockIsWithdrawnOnceTheLockIsGone) {
    const QString before = dump();
    TfmMag* frame = ordersTab();
    ASSERT_NE(frame, nullptr);
    const QStringList stockBefore = stockShown(frame);
    ASSERT_EQ(stockBefore, QStringList{QStringLiteral("A1=5")});
    alerts.clear();

    const auto [receipt, number] = receiptWhoseEditorFails(frame, [this] { lockWhole(); });
    ASSERT_FALSE(number.isEmpty());
    EXPECT_EQ(alertTexts(),
              (QStringList{core::DatabaseBusyMessage,
                           QStringLiteral("Dokument %1 zostanie wycofany, gdy tylko baza danych "
                                          "pozwoli na zapis.")
                               .arg(number)}));
    EXPECT_EQ(stockShown(frame), QStringList{TxDataSet::NotReadNotice()});

    // Another program now only writes: the tries still fail, and tell nothing.
    other.executeScript(QStringLiteral("ROLLBACK; BEGIN IMMEDIATE"));
    platform::db::forgetBusyWait();
    core::TryPendingWithdrawals();
    EXPECT_EQ(count(QStringLiteral("PZ"), QStringLiteral("id_pz = ") + receipt), 1);
    EXPECT_EQ(count(QStringLiteral("POZYCJE_PZ"), QStringLiteral("id_pz_ppz = ") + receipt), 1);
    EXPECT_EQ(count(QStringLiteral("DOKUMENTY_OTWARTE"), QStringLiteral("id_dot = ") + receipt), 1);
    {
        // This workstation's next document takes another undo slot; the receipt's mark is
        // still its own.
        core::DocumentSession next;
        EXPECT_EQ(core::DocumentOpenElsewhere(QStringLiteral("PZ"), receipt),
                  core::DocumentOpen::Free);
    }
    EXPECT_EQ(alerts.size(), 2u);

    unlock();
    core::RetryPendingWithdrawals(10);
    QElapsedTimer waited;
    waited.start();
    while (core::WithdrawalsPending() && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    core::RetryPendingWithdrawals(0);
    EXPECT_EQ(dump(), before);
    EXPECT_TRUE(undoFiles().isEmpty());
    EXPECT_EQ(stockShown(frame), stockBefore);
    EXPECT_EQ(alerts.size(), 2u);
}

// A document withdrawn while the program runs is gone from each list that showed it: the
// list reads again once the withdrawal is written, keeping the others' rows.
TEST_F(CancelUnderLockTest, EachListThatShowedAWithdrawnDocumentReadsAgain) {
    struct List {
        const char* what;
        QString write;  // the document's row
        // Opens the list in the panel; answers how many rows it shows.
        std::function<std::function<int()>(QWidget*)> open;
    };
    const std::vector<List> lists = {
        {"the trainings", QStringLiteral("insert into SZKOLENIA (nazwa_szk) values ('KOPIA')"),
         [](QWidget* panel) -> std::function<int()> {
             auto* list = new employees::TListaSzkolenForm(panel);
             return [list] { return list->qListaSzkolen->RecordCount(); };
         }},
        {"the machine's requests",
         QStringLiteral("insert into ZGLOSZENIE (id_mas_zgl) values (%1)").arg(machine),
         [this](QWidget* panel) -> std::function<int()> {
             core::TStringMap params{{QStringLiteral("_@FK_FIELD"), QStringLiteral("ID_MAS_ZGL")},
                                     {QStringLiteral("_@FK_VALUE"), machine}};
             auto* list = Interface::DetListSimple<repairs::TfmZglLst>(&params, panel, nullptr);
             return [list] { return list->qMain->RecordCount(); };
         }},
        {"all requests",
         QStringLiteral("insert into ZGLOSZENIE (id_mas_zgl) values (%1)").arg(machine),
         [](QWidget* panel) -> std::function<int()> {
             core::TStringMap params;
             auto* list = Interface::FrameSimple<repairs::TfmZgl2Lst>(&params, panel);
             return [list] {
                 while (list->qMain->Fetching())
                     QCoreApplication::processEvents();
                 return list->qMain->RecordCount();
             };
         }},
    };
    for (const List& l : lists) {
        SCOPED_TRACE(l.what);
        const QString before = dump();
        QWidget panel;
        {
            core::DocumentSession session;
            exec(l.write);
            const std::function<int()> shown = l.open(&panel);
            const int rows = shown();
            ASSERT_GE(rows, 1);
            lock();
            EXPECT_EQ(session.cancelOrLeave(), core::UndoResult::Failed);
            unlock();
            core::TryPendingWithdrawals();
            EXPECT_FALSE(core::WithdrawalsPending());
            EXPECT_EQ(dump(), before);
            EXPECT_EQ(shown(), rows - 1);
        }
    }
}

// The program ends while a receipt waits to be withdrawn: its undo file stays, and the next
// start withdraws it and says that a cancel could not be finished.
TEST_F(CancelUnderLockTest, AWithdrawalStillWaitingAtTheEndIsFinishedByTheNextStart) {
    const QString before = dump();
    TfmMag* frame = ordersTab();
    ASSERT_NE(frame, nullptr);
    const auto [receipt, number] = receiptWhoseEditorFails(frame, [this] { lock(); });
    ASSERT_FALSE(number.isEmpty());
    EXPECT_EQ(count(QStringLiteral("PZ"), QStringLiteral("id_pz = ") + receipt), 1);
    EXPECT_EQ(undoFiles().size(), 1);

    db().close();
    unlock();
    EXPECT_FALSE(core::WithdrawalsPending());
    EXPECT_EQ(undoFiles().size(), 1);
    db().open(home.file(QStringLiteral("db/maszyny.mdb")));
    EXPECT_EQ(core::RecoverDocumentSessions(&db()), core::UndoResult::Undone);
    EXPECT_EQ(core::TakeDocumentRecoveryReport(),
              QStringLiteral("Wycofano dokumenty, których anulowania nie udało się dokończyć "
                             "podczas poprzedniej pracy programu: %1.")
                  .arg(number));
    EXPECT_EQ(dump(), before);
    EXPECT_TRUE(undoFiles().isEmpty());
}

}  // namespace
