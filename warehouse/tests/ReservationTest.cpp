/*
 * Checks how the warehouse functions issue a reservation to a document, take it back, build
 * reservations from a document's items and sum up the cost of issued parts. The fixture writes the
 * starting rows with plain SQL. The tests then call the functions and read the tables back as
 * text, with a row's fields joined by "|". They also compare the list of messages told to the
 * user, so a result must be right both in the database and in what was said. Two tests compare
 * whole tables before and after, one around a failed action and one around a cancelled session.
 */
#include <functional>
#include <string>
#include <vector>

#include "core/DocumentSession.h"
#include "core/uLogApp.h"
#include "inspections/uLogPrzeglady.h"
#include "platform/db/BusyFailures.h"
#include "repairs/WarehouseServices.h"
#include "tests/support/DatabaseFaults.h"
#include "warehouse/tests/WarehouseTestFixture.h"
#include "warehouse/uLogMag.h"
#include "warehouse/uMagStan.h"

namespace warehousetest {
namespace {

// A machine with a repair and an inspection, a part, and an RW document in warehouse 1.
class ReservationTest : public WarehouseTest {
protected:
    // The base fixture comes first because the inserts need its database. The machine comes before
    // the repair and the inspection, which store its id. The repair starts with a labour cost of
    // 5, which the cost checks later add to the parts.
    void SetUp() override {
        WarehouseTest::SetUp();
        machine = insert(QStringLiteral("insert into MASZYNY (kod_mas) values ('M1')"));
        repair =
            insert(QStringLiteral("insert into NAPRAWY (id_mas_nap, koszt_rob_nap) values (%1, 5)")
                       .arg(machine));
        inspection =
            insert(QStringLiteral("insert into PRZEGLADY (ID_MAS_PRZ) values (%1)").arg(machine));
        thePart = part(QStringLiteral("P1"));
        document = issueDocument(QStringLiteral("1"));
    }

    // Writes an unissued reservation straight into the table, in warehouse 1 like the document.
    // Kind "N" ties it to the repair, any other kind to the inspection. The price of 9 is a
    // marker: the take-back test expects 0 afterwards.
    QString reservation(double quantity, int source = 0,
                        const QString& kind = QStringLiteral("N")) {
        return insert(QStringLiteral("insert into REZERWACJE (TYP_REZ, ID_NAPPRZ_REZ, ID_CZE_REZ, "
                                     "ID_MGZ_REZ, SZTUK_REZ, CENA_JED_REZ, WYDANE_REZ, ZRODLO_REZ) "
                                     "values ('%1', %2, %3, 1, %4, 9, 'NIE', %5)")
                          .arg(kind, kind == QLatin1String("N") ? repair : inspection, thePart)
                          .arg(quantity)
                          .arg(source));
    }
    // An item of the document for a repair or inspection, drawn on a lot.
    QString recordItem(const QString& lotId, double quantity, const QString& kind,
                       const QString& record) {
        // Leaves ID_REZ_PWZ unset, so a link found there later was made by the function under
        // test. The three ids fill %1 to %3 in one call, then the quantity takes %4 and the last
        // call %5 and %6.
        return insert(
            QStringLiteral("insert into POZYCJE_WZ (ID_WZ_PWZ, ID_PPZ_PWZ, ID_CZE_PWZ, "
                           "SZTUK_PWZ, TYP_NAP_PWZ, ID_NAPPRZ_PWZ) values (%1, %2, %3, %4, "
                           "'%5', %6)")
                .arg(document, lotId, thePart)
                .arg(quantity)
                .arg(kind, record));
    }

    QString machine, repair, inspection, thePart, document;
};

// One round of IssueAndTakeBack: the lots in stock, the quantity reserved and its ZRODLO_REZ, then
// the expected return value and number of document items.
struct IssueCase {
    const char* name;
    std::vector<double> lots;
    double reserved;
    int source;
    int result;
    int items;
};

TEST_F(ReservationTest, IssueAndTakeBack) {
    // A lot of 4 cannot cover 5, so nothing is issued, not even the 4. Lots of 2 and 3 cover 5
    // together and give one item per lot. The last case differs by its source of 1, which matters
    // when it is taken back.
    const std::vector<IssueCase> cases = {
        {"stock below the reservation", {4}, 5, 0, -4, 0},
        {"issued from two lots", {2, 3}, 5, 0, 0, 2},
        {"made from a document, issued", {5}, 5, 1, 0, 1},
    };
    for (const IssueCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own stock: the 4 left from the first case would otherwise add to the
        // 2 and 3 of the second. The machine, repair and document from SetUp stay.
        exec(QStringLiteral("delete from POZYCJE_WZ"));
        exec(QStringLiteral("delete from POZYCJE_PZ"));
        exec(QStringLiteral("delete from REZERWACJE"));
        QStringList lots;
        // Each quantity gets a receipt of its own, so the stock is really split over separate
        // lots.
        for (double quantity : c.lots)
            lots << lot(receipt(QStringLiteral("1"), QStringLiteral("2024-01-10")), thePart,
                        quantity);
        const QString r = reservation(c.reserved, c.source);

        EXPECT_EQ(warehouse::IssueReservationItem(r, document, QStringLiteral("S")), c.result);
        // The item id comes first so that section 1 onwards can be compared without it, while
        // section 0 still gives the id to take back.
        const QStringList items = rows(
            QStringLiteral("select id_pwz, id_rez_pwz, id_mas_pwz, typ_nap_pwz, id_napprz_pwz, "
                           "dolicz, seria_pwz from POZYCJE_WZ order by id_pwz"));
        // Must stop the test on a mismatch, because items.last() below needs a row.
        ASSERT_EQ(items.size(), c.items);
        for (const QString& item : items)
            EXPECT_EQ(item.section(QLatin1Char('|'), 1),
                      QStringLiteral("%1|%2|N|%3|True|S").arg(r, machine, repair));
        // A refused issue leaves the reservation unissued and without a document, so there is
        // nothing to take back.
        if (c.result != 0) {
            EXPECT_EQ(one(QStringLiteral("select WYDANE_REZ, ID_WZ_REZ from REZERWACJE")),
                      QStringLiteral("NIE|"));
            continue;
        }
        EXPECT_EQ(one(QStringLiteral("select WYDANE_REZ, ID_WZ_REZ from REZERWACJE")),
                  QStringLiteral("TAK|") + document);

        // Taking back any one item takes back the whole reservation.
        EXPECT_EQ(warehouse::ReturnReservationItem(items.last().section(QLatin1Char('|'), 0, 0)),
                  0);
        // With two lots only the last item's id was passed, yet both items must be gone.
        EXPECT_EQ(count(QStringLiteral("from POZYCJE_WZ")), 0);
        // Source 0 goes back to "NIE", while a reservation made from a document stays "TAK". Both
        // lose their document and end with a price of 0.
        EXPECT_EQ(one(QStringLiteral("select WYDANE_REZ, ID_WZ_REZ, CENA_JED_REZ from REZERWACJE")),
                  (c.source == 0 ? QStringLiteral("NIE") : QStringLiteral("TAK")) +
                      QStringLiteral("||0"));
        // The issued quantity of each lot must return to 0, or the stock would stay used up
        // without an item to show for it.
        for (const QString& l : lots)
            EXPECT_EQ(one(QStringLiteral("select wydano_ppz from POZYCJE_PZ where id_ppz = ") + l),
                      QStringLiteral("0"));
    }
    // Covers the refused case too: a shortage is reported by the return value alone, without a
    // message.
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ReservationTest, TakingBackAnItemWithoutReservationChangesNothing) {
    const QString l = lot(receipt(QStringLiteral("1"), QStringLiteral("2024-01-10")), thePart, 5);
    const QString plain = drawn(document, l, thePart, 1);
    // A second item without a reservation: a take-back that matched items by their empty link
    // would remove this one as well.
    drawn(document, l, thePart, 1);
    EXPECT_EQ(warehouse::ReturnReservationItem(plain), -1);
    EXPECT_EQ(count(QStringLiteral("from POZYCJE_WZ")), 2);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Nie mogę uaktualnić rezerwacji!")});
}

// Items are grouped by the record they are for: 2 + 3 for the repair give one reservation of 5,
// the 1 for the inspection gives another, and the item for no record gives none.
TEST_F(ReservationTest, IssueDocumentItemsBecomeIssuedReservations) {
    const QString l =
        lot(receipt(QStringLiteral("1"), QStringLiteral("2024-01-10")), thePart, 20, 10);
    const QString two = recordItem(l, 2, QStringLiteral("N"), repair);
    const QString three = recordItem(l, 3, QStringLiteral("N"), repair);
    recordItem(l, 1, QStringLiteral("P"), inspection);
    drawn(document, l, thePart, 4);  // for no record

    // The 1 means success, not a count: two reservations are made here.
    ASSERT_EQ(warehouse::SyncReservationsFromIssue(document), 1);
    const QString reservations = QStringLiteral(
        "select TYP_REZ, ID_NAPPRZ_REZ, ID_CZE_REZ, ID_MGZ_REZ, SZTUK_REZ, WYDANE_REZ, ID_WZ_REZ, "
        "ZRODLO_REZ, ID_OS_REZ from REZERWACJE order by TYP_REZ");
    // The quantity is left open: the second argument puts a literal "%1" in its place, and
    // tail.arg(5) fills it later. This works because one arg call with several strings does not
    // replace inside the text it has just inserted.
    const QString tail =
        QStringLiteral("|%1|1|%2|TAK|%3|1|%4")
            .arg(thePart, QStringLiteral("%1"), document, core::SystemEmployeeId());
    EXPECT_EQ(rows(reservations), (QStringList{QStringLiteral("N|") + repair + tail.arg(5),
                                               QStringLiteral("P|") + inspection + tail.arg(1)}));
    const QString repairReservation =
        one(QStringLiteral("select ID_REZ from REZERWACJE where TYP_REZ = 'N'"));
    EXPECT_EQ(rows(QStringLiteral("select ID_REZ_PWZ from POZYCJE_WZ where ID_PWZ in (%1, %2)")
                       .arg(two, three)),
              (QStringList{repairReservation, repairReservation}));
    // 5 pieces at 10 make 50 for parts, and the labour of 5 brings the repair to 55.
    EXPECT_EQ(one(QStringLiteral("select KOSZT_CZESCI_NAP, KOSZT_NAP from NAPRAWY")),
              QStringLiteral("50|55"));
    EXPECT_EQ(one(QStringLiteral("select KOSZT_CZESCI_PRZ from PRZEGLADY")), QStringLiteral("10"));

    // Saved again after the item of 3 became 4: the same reservation, now 6.
    exec(QStringLiteral("update POZYCJE_WZ set SZTUK_PWZ = 4 where ID_PWZ = ") + three);
    ASSERT_EQ(warehouse::SyncReservationsFromIssue(document), 1);
    EXPECT_EQ(rows(reservations), (QStringList{QStringLiteral("N|") + repair + tail.arg(6),
                                               QStringLiteral("P|") + inspection + tail.arg(1)}));

    // Only counted items count; a record without any costs 0,00.
    exec(QStringLiteral("update POZYCJE_WZ set DOLICZ = 0 where ID_PWZ = ") + three);
    // Only the item of 2 still counts, so 2 x 10 gives 20,00. The result is text with a decimal
    // comma.
    EXPECT_EQ(warehouse::GetIssuedPartsCost(repair, QStringLiteral("N")), QStringLiteral("20,00"));
    EXPECT_EQ(
        warehouse::GetIssuedPartsCost(QString::number(repair.toInt() + 1), QStringLiteral("N")),
        QStringLiteral("0,00"));
    // Writes the new sum into the repair: 20 for parts, 25 with labour. Success is 0 here, unlike
    // the 1 of SyncReservationsFromIssue.
    EXPECT_EQ(warehouse::UpdateRepairPartsCost(repair), 0);
    EXPECT_EQ(one(QStringLiteral("select KOSZT_CZESCI_NAP, KOSZT_NAP from NAPRAWY")),
              QStringLiteral("20|25"));
    EXPECT_EQ(warehouse::GetReservationMachineId(repairReservation), machine);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ReservationTest, DeleteReservationAndHooks) {
    const QString r = reservation(2);
    QStringList changed;
    EXPECT_EQ(warehouse::DeleteReservation(r), 0);
    EXPECT_EQ(count(QStringLiteral("from REZERWACJE")), 0);
    EXPECT_EQ(warehouse::OnPartsReservationsChanged({thePart, QStringLiteral("2")}), 1);

    // Registered, the repairs' and inspections' slots reach the warehouse.
    warehouse::RegisterDataServices();
    EXPECT_EQ(repairs::OnPartReservationsChanged(thePart), 1);
    EXPECT_TRUE(inspections::WarehouseServices().IsWarehouseActive(QStringLiteral("1")));
    EXPECT_FALSE(inspections::WarehouseServices().IsWarehouseActive(QStringLiteral("0")));
    EXPECT_EQ(inspections::WarehouseServices().GetIssuedPartsCost(repair, QStringLiteral("N")),
              QStringLiteral("0,00"));
    // The service tables outlive the test, so they are emptied again for tests that run later in
    // the same process.
    repairs::WarehouseServices() = {};
    inspections::WarehouseServices() = {};
}

// Issuing a reservation and taking it back while another program holds the database, or
// on a read-only file: the cause told once (no false reason), nothing written, and the same
// action works once the cause is gone.
TEST_F(ReservationTest, ADatabaseFaultIsToldByItsCauseAndWritesNothing) {
    lot(receipt(QStringLiteral("1"), QStringLiteral("2024-01-10")), thePart, 9);
    ASSERT_TRUE(warehouse::UpdatePartStockInfo(thePart));
    const QString path = home.file(core::DatabaseFile);
    // Declared before the faults that are given it, so it is destroyed after them.
    platform::db::Connection other;
    const std::vector<zelmtest::DatabaseFault> faults =
        zelmtest::LockedAndReadOnlyFaults(db(), other, path);
    const auto snapshot = [&] {
        QStringList all;
        for (const char* table : {"REZERWACJE", "POZYCJE_WZ", "POZYCJE_PZ", "CZESCI", "NAPRAWY"})
            all << rows(QStringLiteral("select * from ") + QLatin1String(table));
        return all;
    };
    struct Action {
        const char* what;
        std::function<void()> prepare;  // before the fault
        std::function<int()> run;
    };
    // Shared by the actions through reference capture: prepare stores the new ids here and run
    // reads them, so both runs of a round work on the same row.
    QString r;
    QString item;
    const Action actions[] = {
        {"issue", [&] { r = reservation(4); },
         [&] { return warehouse::IssueReservationItem(r, document, QStringLiteral("S")); }},
        {"take back",
         [&] {
             r = reservation(2);
             ASSERT_EQ(warehouse::IssueReservationItem(r, document, QStringLiteral("S")), 0);
             item = one(QStringLiteral("select max(id_pwz) from POZYCJE_WZ"));
         },
         [&] { return warehouse::ReturnReservationItem(item); }},
    };
    for (const zelmtest::DatabaseFault& f : faults) {
        for (const Action& a : actions) {
            SCOPED_TRACE(std::string(f.what) + " " + a.what);
            a.prepare();
            // Taken after prepare, whose own writes are not part of what the failed run is judged
            // by.
            const QStringList before = snapshot();
            // Gives the run a fresh wait for the lock, as a new action of the user would have.
            platform::db::forgetBusyWait();
            messages.clear();
            f.fault();

            EXPECT_EQ(a.run(), -1);

            // The fault must end before the tables are read again for the comparison.
            f.cure();
            ASSERT_EQ(messages.size(), 1) << messages.join(QStringLiteral(" / ")).toStdString();
            EXPECT_TRUE(messages[0].contains(f.phrase)) << messages[0].toStdString();
            // A transaction left open by the failed run would enclose the retry below.
            EXPECT_EQ(db().transactionLevel(), 0);
            EXPECT_EQ(snapshot(), before);

            platform::db::forgetBusyWait();
            messages.clear();
            EXPECT_EQ(a.run(), 0);
            EXPECT_TRUE(messages.isEmpty()) << messages.join(QStringLiteral(" / ")).toStdString();
            exec(QStringLiteral("delete from POZYCJE_WZ"));
            exec(QStringLiteral("delete from REZERWACJE"));
            // The rows were removed by plain SQL, so the part's stock data are computed again
            // before the next round draws on the same lot of 9.
            ASSERT_TRUE(warehouse::UpdatePartStockInfo(thePart));
        }
    }
}

// The RW generator's work in one document session: cancel leaves everything as it was.
TEST_F(ReservationTest, CancelledSessionLeavesNoTrace) {
    const QString l = lot(receipt(QStringLiteral("1"), QStringLiteral("2024-01-10")), thePart, 9);
    const QString r = reservation(4);
    // The part's stock data as every write of its lots leaves them: an undo computes them
    // again from the rows.
    ASSERT_TRUE(warehouse::UpdatePartStockInfo(thePart));
    // WZ is included because the session creates a document of its own, which must vanish too.
    const QStringList tables = {QStringLiteral("REZERWACJE"), QStringLiteral("POZYCJE_WZ"),
                                QStringLiteral("POZYCJE_PZ"), QStringLiteral("WZ"),
                                QStringLiteral("CZESCI")};
    auto snapshot = [&] {
        QStringList all;
        for (const QString& table : tables)
            all << rows(QStringLiteral("select * from ") + table);
        return all;
    };
    const QStringList before = snapshot();
    {
        core::DocumentSession session(&db());
        const int rw = warehouse::CreateRwDocument(QStringLiteral("1"));
        ASSERT_GT(rw, 0);
        ASSERT_EQ(warehouse::IssueReservationItem(r, QString::number(rw), QString()), 0);
        ASSERT_EQ(
            warehouse::AddIssueItem(QString::number(rw), issueLine(thePart, QStringLiteral("2"))),
            1);
        // 9 less the reserved 4 and the added 2 leaves 3. This proves the writes had reached the
        // lot, so the comparison after the cancel is not met by a session that did nothing.
        EXPECT_EQ(left(l), QStringLiteral("3"));
        EXPECT_EQ(session.cancel(), core::UndoResult::Undone);
    }
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
}  // namespace warehousetest
