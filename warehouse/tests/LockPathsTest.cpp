// The failure paths that used to show their box while this workstation held the database's
// write lock: each is forced with a trigger, and inside the message hook another
// workstation tries to take the write lock with a short wait. It must get it.
#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

#include "core/DatabaseBusy.h"
#include "core/uConst.h"
#include "inspections/uLogPrzeglady.h"
#include "platform/db/BusyFailures.h"
#include "repairs/ZgloszenieRecord.h"
#include "tests/support/DatabaseFaults.h"
#include "warehouse/tests/WarehouseTestFixture.h"
#include "warehouse/uLogMag.h"
#include "warehouse/uLogMagPz.h"

namespace warehousetest {
namespace {

// Message boxes are caught by hooks instead of being shown. The two lists grow together, so entry
// n of lockFree tells whether the write lock was free while box n of shown was open.
class LockPathsTest : public WarehouseTest {
protected:
    void SetUp() override {
        WarehouseTest::SetUp();
        // Every box: is the write lock free for another workstation while it is open?
        const auto probe = [this](const QString& text) {
            // A connection of its own is needed: asked on the connection under test, the question
            // would tell nothing about others.
            platform::db::Connection other;
            other.open(home.file(core::DatabaseFile));
            // A short wait in milliseconds, so that a held lock is reported quickly.
            sqlite3_busy_timeout(other.handle(), 200);
            bool free = true;
            try {
                other.beginTransaction();
                // Gives the lock back at once, or the probe itself would block the code under
                // test.
                other.rollback();
            } catch (const platform::db::DbError&) {
                // Not getting the lock is a result to record. The exception must not travel out
                // through the code that opened the box.
                free = false;
            }
            shown << text;
            lockFree << free;
        };
        // Boxes reach the user by two routes, plain messages and alerts, so both hooks lead to the
        // same probe. The alert hook also has to return an answer.
        core::SetSimpleMessageHook(probe);
        core::SetAlertHook([probe](int, const QString& text, const QString&) {
            probe(text);
            return 1;
        });
    }

    // Makes every matching write of table fail.
    void refuse(const QString& event, const QString& table) {
        // The event is pasted in as it stands, so it may name a column, as in "update of
        // uwagi_pz". The trigger's name is fixed, so one must be dropped before the next is made.
        exec(QStringLiteral("create trigger test_refuse before %1 on %2 begin select "
                            "raise(abort, 'test'); end")
                 .arg(event, table));
        // The trigger was made by plain SQL, so the connection is told that the schema has
        // changed; the same is done after the drop.
        db().invalidateSchema();
    }

    QStringList shown;
    QList<bool> lockFree;
};

// Goes through the failure paths one by one: prepare, set the trigger, run, drop the trigger, then
// check the message, the lock and the transaction level.
TEST_F(LockPathsTest, EveryFailureIsShownAfterTheLockIsReleased) {
    const QString thePart = part(QStringLiteral("F-1"));
    lot(receipt(QStringLiteral("1"), QStringLiteral("2024-05-01")), thePart, 50);
    const QString document = issueDocument(QStringLiteral("1"));
    // Inserts a new one-piece reservation on each call, so the cases do not share one.
    const auto reservation = [&] {
        return insert(QStringLiteral("insert into REZERWACJE (TYP_REZ, ID_NAPPRZ_REZ, ID_CZE_REZ, "
                                     "ID_MGZ_REZ, SZTUK_REZ, CENA_JED_REZ, WYDANE_REZ, "
                                     "ZRODLO_REZ) values ('N', 0, %1, 1, 1, 9, 'NIE', 0)")
                          .arg(thePart));
    };
    struct Case {
        const char* path;
        QString event;
        QString table;
        // Its writes come before the trigger exists and so cannot be refused by it.
        std::function<void()> prepare;  // before the trigger
        std::function<int()> run;
        // Only the start of the first box is compared, as further text may follow it.
        QString message;
    };
    // Filled in by prepare and read by run. Both capture them by reference, which is why they are
    // declared before the table.
    QString issuedItem;
    QString order;
    QString machine;
    // The event chooses where a path breaks. A trigger on update of WZ, for example, lets the
    // insert of the header through and stops the update that comes after it.
    const std::vector<Case> cases = {
        {"AddIssueItem: stock data", QStringLiteral("update"), QStringLiteral("CZESCI"), [] {},
         [&] { return warehouse::AddIssueItem(document, issueLine(thePart, QStringLiteral("1"))); },
         QStringLiteral(" Wystąpił błąd podczas aktualizowania stanu magazynu! ")},
        {"IssueReservationItem", QStringLiteral("update"), QStringLiteral("REZERWACJE"), [] {},
         [&] {
             // The reservation is inserted while the trigger is active, which works because only
             // updates of REZERWACJE are refused.
             return warehouse::IssueReservationItem(reservation(), document, QStringLiteral("S"));
         },
         QStringLiteral("Nie mogę zapisać WZ!")},
        {"ReturnReservationItem", QStringLiteral("delete"), QStringLiteral("POZYCJE_WZ"),
         [&] {
             const QString r = reservation();
             ASSERT_EQ(warehouse::IssueReservationItem(r, document, QStringLiteral("S")), 0);
             // The item made from this reservation is looked up by the reservation's id, since
             // IssueReservationItem returns a status and not the item's id.
             issuedItem = one(QStringLiteral("select max(id_pwz) from POZYCJE_WZ where "
                                             "id_rez_pwz = ") +
                              r);
         },
         [&] { return warehouse::ReturnReservationItem(issuedItem); },
         QStringLiteral(" Nie można usunąć pozycji_wz (rezerwacja)!")},
        {"CreateRwDocument", QStringLiteral("update"), QStringLiteral("WZ"), [] {},
         [] { return warehouse::CreateRwDocument(QStringLiteral("1")); },
         core::DocumentNumberBusyMessage},
        {"CreateReceiptDocument", QStringLiteral("update"), QStringLiteral("PZ"), [] {},
         [] { return warehouse::CreateReceiptDocument(QStringLiteral("1"), QStringLiteral("PZ")); },
         QStringLiteral("Błąd przy tworzeniu ID nowego PZ")},
        {"CreateOrderHeader", QStringLiteral("update"), QStringLiteral("ZAMOWIENIA"), [] {},
         [] { return warehouse::CreateOrderHeader(); }, core::DocumentNumberBusyMessage},
        {"GenerateReceiptFromOrder", QStringLiteral("update of uwagi_pz"), QStringLiteral("PZ"),
         [&] {
             // The trigger of this case fires only when uwagi_pz is being set. Other updates of
             // the new PZ pass, so the failure comes at the description and not earlier.
             order =
                 insert(QStringLiteral("insert into ZAMOWIENIA (DATA_ZAM, NUMER, NUMER_ZAM) "
                                       "values ('2024-06-01', 7, 'ZAM 7/2024')"));
         },
         [&] { return warehouse::GenerateReceiptFromOrder(order, QStringLiteral("1")); },
         QStringLiteral("Błąd przy uaktualnianiu opisu PZ! ")},
        {"RecomputeMachineInspectionDates", QStringLiteral("update"), QStringLiteral("PRZEGLADY"),
         [&] {
             machine =
                 insert(QStringLiteral("insert into MASZYNY (KOD_MAS, NAZWA_MAS) values "
                                       "('M-1', 'Tokarka')"));
             insert(QStringLiteral("insert into PRZEGLADY (ID_MAS_PRZ, DATA_WYK_PRZ) values "
                                   "(%1, '2024-05-01')")
                        .arg(machine));
         },
         [&] { return inspections::RecomputeMachineInspectionDates(machine.toInt()) ? 0 : -1; },
         QStringLiteral("Nie można przeliczyć dat przeglądów!")},
    };
    for (const Case& c : cases) {
        c.prepare();
        refuse(c.event, c.table);
        // Cleared after prepare, so that only boxes from the run itself are judged.
        shown.clear();
        lockFree.clear();
        c.run();
        // Dropped before the checks, because a failed ASSERT leaves the test at once.
        exec(QStringLiteral("drop trigger test_refuse"));
        db().invalidateSchema();
        ASSERT_FALSE(shown.isEmpty()) << c.path;
        EXPECT_TRUE(shown.first().startsWith(c.message))
            << c.path << ": " << shown.first().toStdString();
        // Every box of the path has to find the lock free, not just the first, so the list is
        // compared with one true for each box shown.
        EXPECT_EQ(lockFree, QList<bool>(shown.size(), true)) << c.path;
        // The failed path must also have closed its own transaction, or the next case would start
        // inside it.
        EXPECT_EQ(db().transactionLevel(), 0) << c.path;
    }
}

// Another workstation keeps the write lock for longer than this one waits: the numbered
// inserts say that the database is busy instead of failing without a word.
TEST_F(LockPathsTest, NumberedInsertsSayTheDatabaseIsBusy) {
    // Inserted before the other connection takes the lock; afterwards this write would be blocked
    // as well.
    const QString order =
        insert(QStringLiteral("insert into ZAMOWIENIA (DATA_ZAM, NUMER, "
                              "NUMER_ZAM) values ('2024-06-01', 7, 'ZAM 7/2024')"));
    // Shortens this connection's wait to 100 ms, so each of the five inserts gives up soon.
    sqlite3_busy_timeout(db().handle(), 100);
    platform::db::Connection other;
    other.open(home.file(core::DatabaseFile));
    // Held through the whole loop, so no insert can get the lock on a later try.
    other.beginTransaction();
    const std::vector<std::pair<const char*, std::function<int()>>> inserts = {
        {"request", [] { return repairs::InsertBlankRequest(QStringLiteral("1")); }},
        {"RW", [] { return warehouse::CreateRwDocument(QStringLiteral("1")); }},
        {"PZ",
         [] {
             return warehouse::CreateReceiptDocument(QStringLiteral("1"), QStringLiteral("PZ"));
         }},
        {"order", [] { return warehouse::CreateOrderHeader(); }},
        {"receipt from order",
         [&] { return warehouse::GenerateReceiptFromOrder(order, QStringLiteral("1")); }},
    };
    for (const auto& [what, run] : inserts) {
        shown.clear();
        // A negative result tells the caller that no document was made, and the user gets exactly
        // one box. What the probe notes in lockFree is not looked at here, since the other
        // connection holds the lock on purpose.
        EXPECT_LT(run(), 0) << what;
        EXPECT_EQ(shown, QStringList{core::DatabaseBusyMessage}) << what;
    }
    other.rollback();
}

// The deletes of receipts and issues and of their items on a database another program holds
// or that is read-only: one box that tells the cause (the lock not had, or the read before
// it refused), nothing changed.
TEST_F(LockPathsTest, DocumentDeletesMeetingADatabaseFaultTellItsCause) {
    // Another program holds the lock in one case: the boxes are only recorded.
    core::SetSimpleMessageHook([this](const QString& text) { shown << text; });
    // Replaces the probing hooks from SetUp. The answer 1 stays the same; only the test of the
    // lock is left out.
    core::SetAlertHook([this](int, const QString& text, const QString&) {
        shown << text;
        return 1;
    });
    const QString thePart = part(QStringLiteral("F-1"));
    const QString receiptId = receipt(QStringLiteral("1"), QStringLiteral("2024-05-01"));
    // Nothing is drawn from this lot, while the other one has 2 pieces issued from it. The receipt
    // item delete uses the spare one, so drawn stock is not a reason for it to be refused.
    const QString spare = lot(receiptId, thePart, 5);
    const QString drawnLot = lot(receiptId, thePart, 50);
    const QString document = issueDocument(QStringLiteral("1"));
    const QString item = drawn(document, drawnLot, thePart, 2);
    // Reads the full rows of the tables these deletes could touch, so a changed quantity shows up
    // as well as a missing row.
    const auto snapshot = [&] {
        QStringList all;
        for (const char* table : {"PZ", "POZYCJE_PZ", "WZ", "POZYCJE_WZ", "STANY_CZESCI"})
            all << rows(QStringLiteral("select * from ") + QLatin1String(table));
        return all;
    };
    const QStringList before = snapshot();
    const std::vector<std::pair<const char*, std::function<int()>>> deletes = {
        {"receipt item", [&] { return warehouse::DeleteReceiptItem(spare); }},
        {"issue item", [&] { return warehouse::DeleteIssueItem(item); }},
        {"receipt", [&] { return warehouse::DeleteReceipt(receiptId); }},
        {"issue", [&] { return warehouse::DeleteIssue(document); }},
    };
    // Lives outside the loop because the faults are built on it and use it until the last one is
    // cured.
    platform::db::Connection other;
    for (const zelmtest::DatabaseFault& fault :
         zelmtest::LockedAndReadOnlyFaults(db(), other, home.file(core::DatabaseFile))) {
        for (const auto& [what, run] : deletes) {
            SCOPED_TRACE(std::string(fault.what) + " " + what);
            // Clears what was remembered of an earlier wait, so each delete meets the fault as if
            // it were the first.
            platform::db::forgetBusyWait();
            fault.fault();
            shown.clear();

            EXPECT_EQ(run(), 0);

            // Cured before the checks: a failed ASSERT would otherwise leave the fault in place.
            fault.cure();
            ASSERT_EQ(shown.size(), 1) << shown.join(QStringLiteral(" / ")).toStdString();
            // The phrase belongs to the fault, so the box must tell a locked database from a
            // read-only one.
            EXPECT_TRUE(shown[0].contains(fault.phrase)) << shown[0].toStdString();
            // Since nothing may change, each of the deletes starts from the same data, whatever
            // ran before it.
            EXPECT_EQ(snapshot(), before);
        }
    }
}

}  // namespace
}  // namespace warehousetest
