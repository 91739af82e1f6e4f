// An editor opens only on a record it read: when the read of its record or of its lines fails
// (another program's lock past the busy timeout, a damaged page), the editor is not shown,
// the cause is told once, and nothing the clerk does next can save blanks over the record;
// an opener that wrote first (the receipt made from an order) has its writes undone, at once
// or as soon as the database can be written. An opening that reads whole shows what is stored
// (the receipt made from an order its lines and totals), and one that only reads waits for no
// other writer.
#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>
#include <vector>

#include "core/DatabaseBusy.h"
#include "core/DatabaseErrors.h"
#include "core/DocumentSession.h"
#include "core/uLogAppText.h"
#include "framework/SlownikiEdc.h"
#include "framework/TxDataSet.h"
#include "framework/uInterface.h"
#include "framework/uxfrListaWyboru.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/ChangeJournal.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/ModalSeam.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/FindChild.h"
#include "tests/support/ListReads.h"
#include "tests/support/LockHolder.h"
#include "tests/support/WaitsSeen.h"
#include "warehouse/tests/WarehouseGuiFixture.h"
#include "warehouse/ufmMag.h"
#include "warehouse/ufrInwEdc.h"
#include "warehouse/ufrMagPZ.h"
#include "warehouse/ufrMagWz.h"
#include "warehouse/ufrMagWzPoz.h"
#include "warehouse/ufrMgzEdc.h"
#include "warehouse/ufrZamEdc.h"

namespace warehouseguitest {
namespace {

using warehouse::TfmMag;

// A receipt, an issue and an order, each with a line and every header field filled, and the
// main warehouse's description.
class EditorOpeningTest : public WarehouseGuiTest {
protected:
    void SetUp() override {
        WarehouseGuiTest::SetUp();
        warehouse::RegisterDataServices();
        db().setBusyTimeout(200);
        exec("update MAGAZYNY set OPIS_MGZ = 'Hala 2' where ID_MGZ = 1");
        thePart = part(QStringLiteral("A1"), QStringLiteral("111"));
        receive(QStringLiteral("1"), thePart, 5);
        receipt = one(QStringLiteral("select max(id_pz) from PZ"));
        exec(QStringLiteral("update PZ set numer_pz = 'PZ 1/5/2024', numer = 1, przyjal_pz = "
                            "'Kowal', uwagi_pz = 'dostawa', dok_zr_pz = 'FV 7' where id_pz = ") +
             receipt);
        // The issue as the clerk makes it: its line scanned, its people named.
        editor<warehouse::TfrMagWz>([this](warehouse::TfrMagWz& e) {
            editor<warehouse::TfrMagWzPoz>([](warehouse::TfrMagWzPoz& item) {
                item.xedCzeSztuk->setText(QStringLiteral("2"));
                item.sbOK->click();
            });
            e.edKodKres->setText(QStringLiteral("111"));
            emit e.edKodKres->returnPressed();
            e.edWystawil->setText(QStringLiteral("Nowak"));
            e.edOdebral->setText(QStringLiteral("Lis"));
            e.meUwagi->setPlainText(QStringLiteral("na zmianę"));
            e.sbOK->click();
        });
        EXPECT_EQ(warehouse::TfrMagWz::ExecuteNew(QStringLiteral("1"), nullptr), 1);
        issue = one(QStringLiteral("select max(id_wz) from WZ"));
        order = id(QStringLiteral(
            "insert into ZAMOWIENIA (DATA_ZAM, NUMER_ZAM, NUMER, FK_ZTP_ZAM, WYSTAWIL_ZAM, "
            "UWAGI_ZAM, DOSTAWCA_NAZWA_ZAM) values ('2024-05-01', 'ZAM 1/2024', 1, 2, 'Kowal', "
            "'pilne', 'Hurtownia')"));
        id(QStringLiteral("insert into POZYCJE_ZAM (id_zam_poz, id_cze_poz, sztuk_poz, "
                          "cena_netto_poz, kwota_vat_poz, stawka_vat_poz, cena_brutto_poz) "
                          "values (%1, %2, 4, 10, 2.3, '23', 12.3)")
               .arg(order, thePart));
        alerts.clear();
        messages.clear();
    }

    QString dump() {
        return dumpTables({"MAGAZYNY", "PZ", "POZYCJE_PZ", "WZ", "POZYCJE_WZ", "ZAMOWIENIA",
                           "POZYCJE_ZAM", "DOKUMENTY_OTWARTE"});
    }
    platform::db::Connection other;
    QString thePart, receipt, issue, order;
};

TEST_F(EditorOpeningTest, AnEditorWhoseReadFailsIsNotShownAndNothingIsSavedOverItsRecord) {
    // What the clerk would do in the editor: the fault gone, fill what the save asks for and
    // press "Zatwierdź".
    const auto confirm = [](QDialog* d) {
        for (const char* name : {"edPrzyjal", "edWystawil", "edOdebral"})
            if (auto* edit = d->findChild<TXEdit*>(QLatin1String(name)))
                if (edit->text().isEmpty())
                    edit->setText(QStringLiteral("Kowal"));
        if (auto* name = d->findChild<TXEdit*>(QStringLiteral("edNazwa")))
            name->setText(QStringLiteral("MAGAZYN GŁÓWNY"));
        d->findChild<platform::ui::TFlatButton*>(QStringLiteral("sbOK"))->click();
    };
    struct Editor {
        const char* what;
        const char* table;  // the table of its record, damaged
        // Opens it; fault brings the failure on right before the editor reads.
        std::function<void(const std::function<void()>& fault)> open;
    };
    const std::vector<Editor> editors = {
        {"a record editor", "MAGAZYNY",
         [](const std::function<void()>& fault) {
             fault();
             Interface::EdcSimple<warehouse::TfrMgzEdc>(QStringLiteral("1"), nullptr, nullptr);
         }},
        {"the receipt", "PZ",
         [this](const std::function<void()>& fault) {
             fault();
             warehouse::TfrMagPZ::EditDocument(receipt, nullptr);
         }},
        {"the issue", "WZ",
         [this](const std::function<void()>& fault) {
             fault();
             warehouse::TfrMagWz::ExecuteEdit(issue, nullptr);
         }},
        {"the order", "ZAMOWIENIA",
         [this](const std::function<void()>& fault) {
             fault();
             Interface::EdcSimple<warehouse::TfrZamEdc>(order, nullptr, nullptr);
         }},
        {"the receipt made from an order", "PZ",
         [this](const std::function<void()>& fault) {
             TfmMag* frame = ordersTab();
             ASSERT_NE(frame, nullptr);
             // The receipt and its lines are written; the fault meets its editor's read.
             const auto editor = TfmMag::ReceiptEditor();
             TfmMag::ReceiptEditor() = [&](TfmMag& module, int id, core::DocumentSession* lent) {
                 fault();
                 return editor(module, id, lent);
             };
             try {
                 frame->sbGenPzFromZam->click();
             } catch (const std::exception& e) {
                 // The tab's lists read again under the lock: told as the program's exception
                 // display tells it, the cause told already.
                 core::ShowFailure(e);
             }
             TfmMag::ReceiptEditor() = editor;
         }},
    };
    for (const Editor& e : editors) {
        const std::vector<zelmtest::DatabaseFault> faults = zelmtest::LockedAndDamagedFaults(
            db(), other, home.file(QStringLiteral("db/maszyny.mdb")), e.table);
        for (const zelmtest::DatabaseFault& fault : faults) {
            SCOPED_TRACE(std::string(e.what) + " " + fault.what);
            bool faulty = false;
            const auto bring = [&] {
                platform::db::forgetBusyWait();
                fault.fault();
                faulty = true;
            };
            const auto cure = [&] {
                if (faulty)
                    fault.cure();
                faulty = false;
                platform::db::forgetBusyWait();
            };
            const QString before = dump();
            alerts.clear();
            bool shown = false;
            dialogs.next([&](QDialog* d) {
                shown = true;
                cure();
                confirm(d);
            });
            e.open(bring);
            cure();
            EXPECT_FALSE(shown);
            platform::ui::clearModalHandlers();

            // Told once, by its cause (an undo the fault refused too says so after it, and
            // that the document will be withdrawn).
            const QStringList told = alertTexts();
            ASSERT_FALSE(told.isEmpty());
            EXPECT_TRUE(told[0].contains(fault.phrase)) << told[0].toStdString();
            for (int i = 1; i < told.size(); ++i)
                EXPECT_TRUE(told[i].startsWith(core::UndoFailedText) ||
                            told[i].endsWith(QStringLiteral("zostanie wycofany, gdy tylko baza "
                                                            "danych pozwoli na zapis.")))
                    << told.join(QLatin1Char('/')).toStdString();
            for (const auto& alert : alerts)
                EXPECT_EQ(alert.transactionLevel, 0);

            // Whatever the opener wrote is undone, at once or once the fault is gone: the
            // try waits for the lists read again meanwhile, as the program's retry does (no
            // withdrawal runs while a read goes on).
            zelmtest::WaitForLists();
            core::TryPendingWithdrawals();
            EXPECT_FALSE(core::WithdrawalsPending());
            EXPECT_EQ(dump(), before);
            EXPECT_TRUE(undoFiles().isEmpty());
        }
    }
}

// A receipt made from an order whose editor a lock refused: the warehouse's lists are read
// again until the first failure (the user's employee), told once (the busy sentence was told
// as the editor was refused), and the list of that read and the stock after it say they were
// not read, without a read of their own.
TEST_F(EditorOpeningTest, ListsReadAgainAfterARefusedReceiptStopAtTheFirstFailure) {
    TfmMag* frame = ordersTab();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->Zam.query->Active());
    ASSERT_TRUE(frame->qMag->Active());
    const zelmtest::DatabaseFault lock =
        zelmtest::LockedFault(db(), other, home.file(QStringLiteral("db/maszyny.mdb")));
    const auto editor = TfmMag::ReceiptEditor();
    TfmMag::ReceiptEditor() = [&](TfmMag& module, int id, core::DocumentSession* lent) {
        platform::db::forgetBusyWait();
        lock.fault();
        return editor(module, id, lent);
    };
    alerts.clear();
    messages.clear();
    frame->sbGenPzFromZam->click();
    TfmMag::ReceiptEditor() = editor;
    lock.cure();
    platform::db::forgetBusyWait();

    // The editor is refused at its mark (the busy sentence); the lists make no box of their own.
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(alertTexts().count(core::DatabaseBusyMessage), 1)
        << alertTexts().join(QLatin1Char('/')).toStdString();
    EXPECT_TRUE(frame->Zam.query->NotRead());
    EXPECT_TRUE(frame->qMag->NotRead());
    EXPECT_EQ(frame->qMag->ReadFailure(), core::DatabaseBusyMessage);
    core::TryPendingWithdrawals();
    EXPECT_FALSE(core::WithdrawalsPending());
}

// The receipt made from an order opens in its own editor as any receipt does: with the lines
// the order gave it and the totals they make.
TEST_F(EditorOpeningTest, TheReceiptMadeFromAnOrderOpensWithItsLinesAndTotals) {
    exec(QStringLiteral("update POZYCJE_ZAM set cze_kod_poz = 'A1' where id_zam_poz = ") + order);
    id(QStringLiteral("insert into POZYCJE_ZAM (id_zam_poz, id_cze_poz, cze_kod_poz, sztuk_poz, "
                      "cena_netto_poz, kwota_vat_poz, stawka_vat_poz, cena_brutto_poz) values "
                      "(%1, %2, 'B2', 2, 20, 4.6, '23', 24.6)")
           .arg(order, part(QStringLiteral("B2"))));
    TfmMag* frame = ordersTab();
    ASSERT_NE(frame, nullptr);
    bool shown = false;
    editor<warehouse::TfrMagPZ>([&](warehouse::TfrMagPZ& e) {
        shown = true;
        const QString stored = QStringLiteral(" from POZYCJE_PZ where id_pz_ppz = ") + e.Id;
        ASSERT_EQ(one(QStringLiteral("select count(*)") + stored), QStringLiteral("2"));
        QStringList lines;
        for (int row = 0; row < e.qPoz->RecordCount(); ++row)
            lines << e.qPoz->Text(row, QStringLiteral("ID_PPZ")) + QLatin1Char('|') +
                         e.qPoz->Text(row, QStringLiteral("CZE_KOD_PPZ"));
        EXPECT_EQ(lines.join(QLatin1Char(',')),
                  one(QStringLiteral("select group_concat(line) from (select id_ppz || '|' || "
                                     "cze_kod_ppz as line") +
                      stored + QStringLiteral(" order by cze_kod_ppz)")));
        const auto total = [&](const char* column) {
            return core::FormatAmount(
                db().select(
                        QStringLiteral("select sum(sztuk_ppz * %1)").arg(QLatin1String(column)) +
                        stored)
                    .rows.at(0)
                    .at(0)
                    .toDouble());
        };
        EXPECT_EQ(e.xedNetto->text(), QStringLiteral("80,00"));
        EXPECT_EQ(e.xedNetto->text(), total("cena_netto_ppz"));
        EXPECT_EQ(e.xedKwotaVat->text(), total("kwota_vat_ppz"));
        EXPECT_EQ(e.xedBrutto->text(), total("cena_brutto_ppz"));
        e.sbAnuluj->click();
    });
    const QString before = dump();
    frame->sbGenPzFromZam->click();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(alertTexts().isEmpty()) << alertTexts().join(QLatin1Char('/')).toStdString();
    // Cancelled: the receipt and its lines are withdrawn.
    EXPECT_EQ(dump(), before);
}

// An opening only reads: another workstation's write in progress (its write lock held past the
// busy timeout) neither delays nor refuses it, and the editor still knows what this workstation
// writes into its row before the save (the stock-taking's warehouse, written at once).
TEST_F(EditorOpeningTest, AnEditorOpensWhileAnotherWorkstationWritesAndSavesOverItsOwnWrites) {
    const QString path = home.file(QStringLiteral("db/maszyny.mdb"));
    const QString place = id(QStringLiteral("insert into MIEJSCA (NAZWA_MIE) values ('Hala 3')"));
    const QString second = warehouse(QStringLiteral("Drugi"));
    const QString counting =
        id(QStringLiteral("insert into INWENTARYZACJE (NAZWA, DATA, FK_MGZ) "
                          "values ('Roczna', '2024-06-01', 1)"));
    constexpr int kTimeoutMs = 2000;
    db().setBusyTimeout(kTimeoutMs);
    platform::db::forgetBusyWait();
    zelmtest::LockHolder writer;
    ASSERT_TRUE(writer.holdWriteLockFor(path, 30000));
    // Opened without a wait for the lock, which the writer holds past the busy timeout: no
    // wait of the opening ran out.
    const int waitsBefore = platform::db::busyWaitsRunOut();
    bool opened = false;

    dialogs.next([&](QDialog* d) {
        opened = true;
        EXPECT_EQ(platform::db::busyWaitsRunOut(), waitsBefore);
        EXPECT_EQ(zelmtest::child<QLineEdit>(d, "edNazwa")->text(), QStringLiteral("Hala 3"));
        zelmtest::child<QAbstractButton>(d, "sbAnuluj")->click();
    });
    EXPECT_EQ(Interface::EdcSimple<TfrMieEdc>(place, nullptr, nullptr), 0);
    EXPECT_TRUE(opened);

    opened = false;
    editor<warehouse::TfrInwEdc>([&](warehouse::TfrInwEdc& e) {
        opened = true;
        EXPECT_EQ(platform::db::busyWaitsRunOut(), waitsBefore);
        EXPECT_EQ(e.edNazwa->text(), QStringLiteral("Roczna"));
        EXPECT_EQ(e.edMgz->text(), QStringLiteral("MAGAZYN GŁÓWNY"));
        writer.kill();
        platform::db::forgetBusyWait();
        dialogs.next([&](QDialog* d) {
            auto* pick = qobject_cast<TxfrListaWyboru*>(d);
            ASSERT_NE(pick, nullptr);
            ASSERT_TRUE(pick->List->qMain->Locate(QStringLiteral("id_mgz"), second));
            pick->sbOK->click();
        });
        e.sbDost->click();
        ASSERT_EQ(
            one(QStringLiteral("select FK_MGZ from INWENTARYZACJE where ID_INW = ") + counting),
            second);
        e.edNazwa->setText(QStringLiteral("Roczna 2024"));
        // A write in progress shorter than the wait: the save waits for it (the other ends it
        // once the save has begun to wait).
        zelmtest::LockHolder brief;
        ASSERT_TRUE(brief.holdWriteLockFor(path, 60000));
        const zelmtest::WaitsSeen waits([&brief] { brief.kill(); });
        e.sbOK->click();
        EXPECT_GE(waits.count(), 1);
        EXPECT_FALSE(e.isVisible());
    });
    EXPECT_EQ(Interface::EdcSimple<warehouse::TfrInwEdc>(counting, nullptr, nullptr),
              counting.toInt());
    EXPECT_TRUE(opened);
    EXPECT_EQ(platform::db::busyWaitsRunOut(), waitsBefore);
    // No question whether to save over another workstation's change: the change was its own.
    EXPECT_TRUE(alerts.empty()) << alertTexts().join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(
        one(QStringLiteral("select NAZWA || '|' || FK_MGZ from INWENTARYZACJE where ID_INW = ") +
            counting),
        QStringLiteral("Roczna 2024|") + second);
}

// The editor of a stored receipt, issue or order opens only once the document is marked open
// here. Under another workstation's write held past the wait, or with the marks' pages
// damaged (a mark that cannot be read is not "free"), it is not shown, the cause is told once
// and nothing is marked; once the fault is gone it opens, marked.
TEST_F(EditorOpeningTest, AStoredDocumentOpensOnlyOnceItIsMarkedOpen) {
    const QString path = home.file(QStringLiteral("db/maszyny.mdb"));
    struct Editor {
        const char* what;
        const char* table;
        QString id;
        std::function<void()> open;
    };
    const std::vector<Editor> editors = {
        {"the receipt", "PZ", receipt,
         [this] { warehouse::TfrMagPZ::EditDocument(receipt, nullptr); }},
        {"the issue", "WZ", issue, [this] { warehouse::TfrMagWz::ExecuteEdit(issue, nullptr); }},
        {"the order", "ZAMOWIENIA", order,
         [this] { Interface::EdcSimple<warehouse::TfrZamEdc>(order, nullptr, nullptr); }},
    };
    const std::vector<zelmtest::DatabaseFault> faults = {
        {"a write held past the wait",
         [this, path] {
             other.open(path);
             other.executeScript(QStringLiteral("BEGIN IMMEDIATE"));
         },
         [this] { other.close(); }, core::DatabaseBusyMessage},
        zelmtest::DamagedInPlaceFault(db(), "DOKUMENTY_OTWARTE"),
    };
    for (const Editor& e : editors) {
        const QString marked =
            QStringLiteral("tabela_dot = '%1' and id_dot = %2").arg(QLatin1String(e.table), e.id);
        const QString anyMark = QStringLiteral("1 = 1");
        for (const zelmtest::DatabaseFault& fault : faults) {
            SCOPED_TRACE(std::string(e.what) + " " + fault.what);
            platform::db::forgetBusyWait();
            fault.fault();
            alerts.clear();
            bool shown = false;
            dialogs.next([&](QDialog* d) {
                shown = true;
                zelmtest::child<QAbstractButton>(d, "sbAnuluj")->click();
            });
            e.open();
            fault.cure();
            platform::ui::clearModalHandlers();
            EXPECT_FALSE(shown);
            const QStringList told = alertTexts();
            ASSERT_EQ(told.size(), 1) << told.join(QLatin1Char('/')).toStdString();
            EXPECT_TRUE(told[0].contains(fault.phrase)) << told[0].toStdString();
            EXPECT_EQ(count(QStringLiteral("DOKUMENTY_OTWARTE"), anyMark), 0);

            platform::db::forgetBusyWait();
            alerts.clear();
            int marks = -1;
            dialogs.next([&](QDialog* d) {
                shown = true;
                marks = count(QStringLiteral("DOKUMENTY_OTWARTE"), marked);
                zelmtest::child<QAbstractButton>(d, "sbAnuluj")->click();
            });
            e.open();
            platform::ui::clearModalHandlers();
            EXPECT_TRUE(shown);
            EXPECT_EQ(marks, 1);
            EXPECT_EQ(count(QStringLiteral("DOKUMENTY_OTWARTE"), anyMark), 0);
            EXPECT_TRUE(alerts.empty()) << alertTexts().join(QLatin1Char('/')).toStdString();
        }
    }
}

}  // namespace
}  // namespace warehouseguitest
