/*
 * Exercises contractor deletion and lookup, machine rentals and media costs on a fresh database,
 * then checks results with SQL read from tables and views. The fixture gives each test one
 * machine; its helpers write issues and returns with their calendar events, and MediaTest adds two
 * repairs and an inspection with known starting costs. Ids travel as text, as the functions under
 * test take most of them that way. Alerts and messages pile up in lists over a test, so a check on
 * them covers what came before it unless the list was cleared.
 */
#include "calendar/uKalendarzSync.h"
#include "contractors/uLogKontrahenci.h"
#include "core/DocumentSession.h"
#include "core/uLogApp.h"
#include "tests/support/FreshDatabaseTest.h"
#include "tests/support/QueryPlan.h"

namespace contractorstest {
namespace {

// Holds one machine that all rentals of a test share, so a second issue before a return puts the
// same item out twice. The tests rely on row 1 of the contractors and rentals tables being there
// before they insert anything.
class ContractorsTest : public zelmtest::FreshDatabaseTest {
protected:
    // The base set-up has to run first, because the machine is inserted into the database it
    // prepares.
    void SetUp() override {
        FreshDatabaseTest::SetUp();
        machine = id(insert(QStringLiteral(
            "insert into maszyny (kod_mas, nazwa_mas) values ('W-1', 'Wiertarka')")));
    }

    static QString id(qint64 value) { return QString::number(value); }

    // Code and name get the same text. The quotes are escaped because the name is pasted into the
    // statement: O'Hara would otherwise end the SQL string after the O.
    QString contractor(const QString& name) {
        return id(insert(QStringLiteral("insert into kontrahenci (kod_knt, nazwa_knt) values ('") +
                         core::EscapeQuotes(name) + QStringLiteral("', '") +
                         core::EscapeQuotes(name) + QStringLiteral("')")));
    }

    // An issue with its calendar events, as the issue editor saves it.
    QString issue(const QString& issued, const QString& due) {
        // The last column, id_wyp_wyp, names the issue a return closes. An issue closes none, so
        // it points at reserved row 1.
        const QString row = id(
            insert(QStringLiteral("insert into wypozyczenia (typ_wyp, id_mas_wyp, id_pra_wyp, "
                                  "id_prawyd_wyp, data_wyd_wyp, data_zwr_wyp, id_wyp_wyp) values "
                                  "('W', %1, 1, 1, '%2', '%3', 1)")
                       .arg(machine, issued, due)));
        // Events are made by separate calls after the insert, not by the insert itself. A result
        // above zero is taken as success; a failure here is reported but the row id is still
        // returned.
        EXPECT_GT(calendar::SyncRentalEvent(row), 0);
        EXPECT_GT(calendar::SyncPlannedReturnEvent(row), 0);
        return row;
    }
    // Closes an issue by adding a row of kind 'Z' that points back at it through id_wyp_wyp; the
    // issue row itself is not rewritten. The issue date is left out, since a return has just its
    // own date.
    QString giveBack(const QString& issueId, const QString& returned) {
        const QString row =
            id(insert(QStringLiteral("insert into wypozyczenia (typ_wyp, id_mas_wyp, id_pra_wyp, "
                                     "id_prawyd_wyp, data_zwr_wyp, id_wyp_wyp) values "
                                     "('Z', %1, 1, 1, '%2', %3)")
                          .arg(machine, returned, issueId)));
        EXPECT_GT(calendar::SyncReturnEvent(row), 0);
        return row;
    }
    // The event types of a rental row, in order.
    QStringList events(const QString& rentalId) {
        // Sorted by type number, so an issue gives 8 then 12 and a return gives 9. The filter on
        // the four types keeps out tasks of other kinds that may carry the same number in
        // id_fk_zad.
        return rows(QStringLiteral("select id_tpz_zad from zadania where id_fk_zad = ") + rentalId +
                    QStringLiteral(" and id_tpz_zad in (8, 9, 10, 12) order by 1"));
    }

    // The id of the shared item as text, ready to be pasted into SQL.
    QString machine;
};

// Insertion order matters here: ids grow with it, and when several names match, the lowest id is
// expected.
TEST_F(ContractorsTest, ContractorNamesMatchLiterallyWithoutRegardToCase) {
    const QString fifty = contractor(QStringLiteral("50 zł"));
    const QString percent = contractor(QStringLiteral("50%"));
    const QString acme = contractor(QStringLiteral("ACME"));
    // Differs from the row before it just in case, so a search for "acme" finds both and must
    // settle on the earlier one.
    contractor(QStringLiteral("Acme"));
    const QString hara = contractor(QStringLiteral("O'Hara"));
    const QString under = contractor(QStringLiteral("a_b [x]"));
    contractor(QStringLiteral("axb [x]"));
    // Contractor 1 is the answer when nothing matches, an empty name included. "50%" tells a
    // literal comparison from a pattern: as a LIKE pattern it would also match "50 zł", which has
    // the lower id. "5%" would match both of them but must give 1. "50 ZŁ" checks that case
    // folding reaches beyond ASCII letters.
    const struct {
        const char* name;
        QString expected;
    } cases[] = {
        {"acme", acme},  // the lowest of two matches
        {"50%", percent}, {"50 ZŁ", fifty}, {"O'Hara", hara}, {"a_b [x]", under},
        {"5%", "1"},      {"nikt", "1"},    {"", "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(contractors::GetContractorIdByName(QString::fromUtf8(c.name)), c.expected)
            << c.name;
    EXPECT_TRUE(alerts.empty());
}

// Three outcomes are told apart by the result: 0 for the reserved row, with no alert, -1 for a
// contractor still in use, with one, and 1 for a deleted row.
TEST_F(ContractorsTest, DeletingAContractorSparesTheReservedRowAndReferencedOnes) {
    const QString free = contractor(QStringLiteral("Wolny"));
    const QString used = contractor(QStringLiteral("Zajęty"));
    // A reservation is enough to count as a reference; the contractor need not have an issue.
    insert(QStringLiteral("insert into wypozyczenia (typ_wyp, id_mas_wyp, id_knt_wyp) values "
                          "('R', ") +
           machine + QStringLiteral(", ") + used + QStringLiteral(")"));

    EXPECT_EQ(contractors::DeleteContractor(QStringLiteral("1")), 0);
    // Has to be checked before the next delete, whose alert would otherwise be counted here.
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(contractors::DeleteContractor(used), -1);
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral(
                                "Nie można usunąć kontrahenta. Kontrahent powiązany z innymi "
                                "rekordami w bazie.")});
    EXPECT_EQ(contractors::DeleteContractor(free), 1);
    // Read from the table to prove that the refused deletes left their rows and the allowed one
    // took no other.
    EXPECT_EQ(rows(QStringLiteral("select id_knt from kontrahenci order by 1")),
              (QStringList{QStringLiteral("1"), used}));
}

// Follows one item through free, lent and returned. OpenRentalId and IsMachineAvailable have to
// agree at each stage while the view they depend on exists.
TEST_F(ContractorsTest, AnItemIsAvailableUntilAnIssueNoReturnNames) {
    EXPECT_TRUE(contractors::IsMachineAvailable(machine));
    EXPECT_EQ(contractors::OpenRentalId(machine), QString());
    const QString out = issue(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-10"));
    EXPECT_FALSE(contractors::IsMachineAvailable(machine));
    EXPECT_EQ(contractors::OpenRentalId(machine), out);
    giveBack(out, QStringLiteral("2024-03-09"));
    EXPECT_TRUE(contractors::IsMachineAvailable(machine));

    // A query that fails lends nothing out: the item counts as taken.
    exec(QStringLiteral("drop view v_wyp_niezwrocone"));
    EXPECT_FALSE(contractors::IsMachineAvailable(machine));
    // The empty answer means both "nothing is out" and "the query failed", so a caller can't take
    // it as proof that the item is free; IsMachineAvailable answers false in the failed case.
    EXPECT_EQ(contractors::OpenRentalId(machine), QString());
    EXPECT_FALSE(contractors::IsMachineAvailable(QStringLiteral("1 or 1=1")));
}

// The open issues kept for the rentals module are the issues no return closes, through
// inserts, returns, a return moved to another issue, a kind changed, an item changed and
// deletes; the module's status is the one read from the issues themselves; and a database
// written while the table's triggers were away is filled again by the schema update.
TEST_F(ContractorsTest, KeptOpenIssuesFollowEveryRentalWrite) {
    const QString other = id(insert(
        QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('W-2', 'Szlifierka')")));
    // The first query reads the table kept by triggers, the next one works out the same pairs of
    // issue and item from the rentals. They name their columns differently but return them in the
    // same order, so their rows compare as text.
    const QString kept = QStringLiteral("select id_wyp, id_mas from wyp_niezwrocone order by 1");
    const QString open =
        QStringLiteral("select id_wyp, id_mas_wyp from v_wyp_niezwrocone order by 1");
    const QString status =
        QStringLiteral("select id_mas, dostepna, status_wyp_text from qWypMaszyny order by id_mas");
    // Works out availability afresh for each machine: any open issue makes it 0 and 'Wypożyczone',
    // none makes it -1 and 'Dostępne'. It reads the view and not the kept table, so it can expose
    // a stale table.
    const QString formerStatus = QStringLiteral(
        "select m.id_mas, CASE WHEN (SELECT MAX(n.ID_WYP) FROM v_wyp_niezwrocone n WHERE "
        "n.ID_MAS_WYP = m.id_mas) IS NULL THEN -1 ELSE 0 END, CASE WHEN (SELECT MAX(n.ID_WYP) "
        "FROM v_wyp_niezwrocone n WHERE n.ID_MAS_WYP = m.id_mas) IS NULL THEN 'Dostępne' ELSE "
        "'Wypożyczone' END from maszyny m order by m.id_mas");
    // Run after each write with a step name, so that a failure tells which kind of write the
    // triggers missed.
    const auto same = [&](const char* step) {
        EXPECT_EQ(rows(kept), rows(open)) << step;
        // The module's status text may go on after a comma, and just the part before it is
        // compared. The comma added to the text makes instr find one even when there is none: for
        // "Dostępne" it is at position 9, so 8 characters are kept, the whole word.
        EXPECT_EQ(rows(QStringLiteral("select id_mas, dostepna, substr(status_wyp_text, 1, "
                                      "instr(status_wyp_text || ',', ',') - 1) from "
                                      "qWypMaszyny order by id_mas")),
                  rows(formerStatus))
            << step;
    };
    // Both issues are on the same item, so the table has to hold one row per issue and not one per
    // machine.
    const QString a = issue(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-10"));
    const QString b = issue(QStringLiteral("2024-03-02"), QStringLiteral("2024-03-10"));
    same("two issues");
    EXPECT_EQ(rows(kept).size(), 2);
    const QString back = giveBack(a, QStringLiteral("2024-03-05"));
    same("a returned");
    // One update has to change two issues: a, which the return no longer names, is open again, and
    // b becomes closed.
    exec(QStringLiteral("update wypozyczenia set id_wyp_wyp = %1 where id_wyp = %2").arg(b, back));
    same("the return moved to b");
    // At this point a is the open issue, so its kept row must take the new item while the issue id
    // stays the same.
    exec(QStringLiteral("update wypozyczenia set id_mas_wyp = %1 where id_wyp = %2").arg(other, a));
    same("a moved to the other item");
    // A reservation is not an issue, and b is still closed by the return, so nothing is left open.
    exec(QStringLiteral("update wypozyczenia set typ_wyp = 'R' where id_wyp = ") + a);
    same("a made a reservation");
    // The kept table and the view must judge the kind alike whatever its case; a comparison that
    // minds case in just one of them would part them here.
    exec(QStringLiteral("update wypozyczenia set typ_wyp = 'w' where id_wyp = ") + a);
    same("a an issue again, written in lower case");
    // Takes away the return that closed b, so b has to come back into the table.
    exec(QStringLiteral("delete from wypozyczenia where id_wyp = ") + back);
    same("the return deleted");
    exec(QStringLiteral("delete from wypozyczenia where id_wyp = ") + a);
    same("a deleted");
    // After all the steps b is the one open issue, still on the first item.
    EXPECT_EQ(rows(kept), QStringList{b + QLatin1Char('|') + machine});
    EXPECT_EQ(
        one(QStringLiteral("select status_wyp_text from qWypMaszyny where id_mas = ") + machine),
        QStringLiteral("Wypożyczone"));
    EXPECT_FALSE(rows(status).isEmpty());

    // Written without the triggers (as by a build that does not keep the table): the schema
    // update makes them again and fills the table from the rentals.
    exec(QStringLiteral("drop trigger TR_WYPOZYCZENIA_NIEZWROCONE_INS"));
    // Both writes are inserts, so they miss the dropped trigger: the table keeps b although it is
    // returned, and lacks the new issue.
    giveBack(b, QStringLiteral("2024-03-20"));
    issue(QStringLiteral("2024-04-01"), QStringLiteral("2024-04-10"));
    // Proves that table and view really differ beforehand; without it the check after the schema
    // update could pass with nothing to repair.
    EXPECT_NE(rows(kept), rows(open));
    EXPECT_TRUE(core::UpdateSchema(db()));
    same("after the schema update");
}

// Deleting one id has to clear two rentals and three events, as a return left behind would name an
// issue that no longer exists.
TEST_F(ContractorsTest, DeletingAnIssueTakesItsReturnAndAllTheirEvents) {
    const QString out = issue(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-10"));
    const QString back = giveBack(out, QStringLiteral("2024-03-09"));
    // Asserted first, so that the empty lists after the delete mean the events were removed and
    // not that there were none.
    ASSERT_EQ(events(out), (QStringList{QStringLiteral("8"), QStringLiteral("12")}));
    ASSERT_EQ(events(back), QStringList{QStringLiteral("9")});

    EXPECT_EQ(contractors::DeleteRental(out), 1);
    // The row left is the reserved one. The result above is 1 although two rows went, so it is a
    // success code and not a row count.
    EXPECT_EQ(count(QStringLiteral("wypozyczenia")), 1);
    EXPECT_TRUE(events(out).isEmpty());
    EXPECT_TRUE(events(back).isEmpty());
    EXPECT_TRUE(alerts.empty());
}

// A return may go as long as its issue can become open again; with the item already lent anew,
// that would leave two open issues for one item.
TEST_F(ContractorsTest, DeletingAReturnReopensItsIssueUnlessTheItemIsOutAgain) {
    const QString first = issue(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-10"));
    const QString back = giveBack(first, QStringLiteral("2024-03-09"));
    // The planned return of the first issue carries a state that follows the return: 1 once the
    // item is back, 0 when the return is deleted. The text is kept because it is run both before
    // and after.
    const QString plannedReturn =
        QStringLiteral("select status_zad from zadania where id_tpz_zad = 12 and id_fk_zad = ") +
        first;
    ASSERT_EQ(one(plannedReturn), QStringLiteral("1"));
    const QString second = issue(QStringLiteral("2024-04-01"), QStringLiteral("2024-04-10"));

    // The second issue is still out, so the delete is refused with 0 and an alert, and the return
    // stays.
    EXPECT_EQ(contractors::DeleteRental(back), 0);
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Nie można usunąć rekordu. ")});
    EXPECT_EQ(count(QStringLiteral("wypozyczenia"), QStringLiteral("id_wyp = ") + back), 1);

    giveBack(second, QStringLiteral("2024-04-09"));
    // Drops the refusal's alert, which would otherwise fail the check that the next delete is
    // silent.
    alerts.clear();
    EXPECT_EQ(contractors::DeleteRental(back), 1);
    EXPECT_TRUE(alerts.empty());
    // The first issue is the open one again, not the second, which has its own return.
    EXPECT_EQ(contractors::OpenRentalId(machine), first);
    EXPECT_TRUE(events(back).isEmpty());
    EXPECT_EQ(one(plannedReturn), QStringLiteral("0"));
}

// These three give 0 without an alert, unlike the refusal for an item lent again, which also gives
// 0 but tells the user. Text that is not a plain number is treated like an id that isn't there.
TEST_F(ContractorsTest, TheReservedRowAndMissingRowsAreLeftInSilence) {
    EXPECT_EQ(contractors::DeleteRental(QStringLiteral("1")), 0);
    EXPECT_EQ(contractors::DeleteRental(QStringLiteral("999")), 0);
    EXPECT_EQ(contractors::DeleteRental(QStringLiteral("1; delete from maszyny")), 0);
    EXPECT_EQ(count(QStringLiteral("wypozyczenia")), 1);
    EXPECT_TRUE(alerts.empty());
}

// Compares the totals shown by the contractors list with sums made on the spot after each kind of
// write. Both queries have to list contractors in the same order and turn missing sums into 0 for
// the texts to match.
TEST_F(ContractorsTest, TheListsRepairAndInspectionTotalsFollowEveryWriteAndUndo) {
    const QString a = contractor(QStringLiteral("Serwis A"));
    const QString b = contractor(QStringLiteral("Serwis B"));
    const QString listed = QStringLiteral(
        "select id_knt, KOSZT_NAPRAW, LICZBA_NAPRAW, KOSZT_PRZEGLADOW, LICZBA_PRZEGLADOW from "
        "qKontrahenci order by id_knt");
    // The same figures summed over the tables themselves.
    const QString summed = QStringLiteral(
        "select k.id_knt, coalesce((select sum(koszt_nap) from naprawy where fk_knt = "
        "k.id_knt), 0), (select count(*) from naprawy where fk_knt = k.id_knt), "
        "coalesce((select sum(koszt_prz) from przeglady where fk_knt = k.id_knt), 0), (select "
        "count(*) from przeglady where fk_knt = k.id_knt) from kontrahenci k order by id_knt");
    // The cost is pasted in as SQL, so NULL can be passed as well as a number. A repair without a
    // cost still counts in the number of repairs but adds nothing to the sum.
    const auto repair = [&](const QString& firm, const QString& cost) {
        return id(insert(QStringLiteral("insert into naprawy (id_mas_nap, fk_knt, koszt_nap) "
                                        "values (%1, %2, %3)")
                             .arg(machine, firm, cost)));
    };
    const QString r1 = repair(a, QStringLiteral("10.5"));
    const QString r2 = repair(a, QStringLiteral("0.1"));
    const QString r3 = repair(b, QStringLiteral("NULL"));
    const QString p1 = id(insert(
        QStringLiteral("insert into przeglady (id_mas_prz, fk_knt, koszt_prz) values (%1, %2, 0.2)")
            .arg(machine, a)));
    // The steps build on each other. Serwis B starts with one repair without cost, gains the 10.5
    // one, gains the inspection at 3, loses the first repair and last the inspection. Serwis A
    // ends with nothing. The repair added without a contractor and the update that sets columns to
    // themselves must leave the totals right too.
    const QStringList steps = {
        QString(),
        QStringLiteral("update naprawy set koszt_nap = 0.2 where id_nap = ") + r2,
        QStringLiteral("update naprawy set fk_knt = %1 where id_nap = %2").arg(b, r1),
        QStringLiteral("update naprawy set uwagi_nap = 'x' where id_nap = ") + r3,
        QStringLiteral("update przeglady set fk_knt = %1, koszt_prz = 3 where id_prz = %2")
            .arg(b, p1),
        QStringLiteral("delete from naprawy where id_nap = ") + r3,
        QStringLiteral("insert into naprawy (id_mas_nap, koszt_nap) values (%1, 1.25)")
            .arg(machine),
        QStringLiteral("update naprawy set koszt_nap = koszt_nap, fk_knt = fk_knt"),
        QStringLiteral("update naprawy set fk_knt = NULL where id_nap = ") + r2,
        QStringLiteral("delete from przeglady where id_prz = ") + p1,
    };
    // The empty first step runs nothing and checks the totals left by the inserts alone.
    for (const QString& step : steps) {
        if (!step.isEmpty())
            exec(step);
        EXPECT_EQ(rows(listed), rows(summed)) << step.toStdString();
    }
    // Contractors sort as 1, A, B, so offset 2 is Serwis B, with one repair at 10.5. The helper
    // prints the decimal point as a comma.
    EXPECT_EQ(one(listed + QStringLiteral(" limit 1 offset 2")), b + QStringLiteral("|10,5|1|0|0"));

    // Undoing a document's writes runs the totals back as well.
    const QStringList before = rows(listed);
    // Opened after the "before" figures are read, so that cancelling has to lead back to exactly
    // those.
    core::DocumentSession session;
    repair(a, QStringLiteral("4"));
    exec(QStringLiteral("update naprawy set koszt_nap = 1, fk_knt = %1 where id_nap = %2")
             .arg(a, r1));
    // Serwis A had nothing; the new repair at 4 and the moved one, now costing 1, give 5 over two
    // repairs.
    EXPECT_EQ(one(listed + QStringLiteral(" limit 1 offset 1")), a + QStringLiteral("|5|2|0|0"));
    EXPECT_EQ(session.cancel(), core::UndoResult::Undone);
    EXPECT_EQ(rows(listed), before);
}

// The temporary trigger refuses the issue row alone, so its return and events can be deleted
// before the failure. They must all come back, which needs the whole delete to be one transaction.
TEST_F(ContractorsTest, AFailingDeleteLeavesTheIssueWithItsReturnAndEvents) {
    const QString out = issue(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-10"));
    const QString back = giveBack(out, QStringLiteral("2024-03-09"));
    exec(QStringLiteral("create temp trigger keep_issue before delete on wypozyczenia when "
                        "old.id_wyp = ") +
         out + QStringLiteral(" begin select raise(abort, 'kept'); end"));

    EXPECT_EQ(contractors::DeleteRental(out), -1);
    EXPECT_EQ(alertTexts(),
              QStringList{QStringLiteral(
                  "Nie można usunąć rekordu powiązanego z innymi rekordami w bazie.")});
    // The reserved row, the issue and its return.
    EXPECT_EQ(count(QStringLiteral("wypozyczenia")), 3);
    EXPECT_EQ(events(out), (QStringList{QStringLiteral("8"), QStringLiteral("12")}));
    EXPECT_EQ(events(back), QStringList{QStringLiteral("9")});
}

// Adds owners for media entries. A repair starts at 10 + 20 + 30 = 60 and the inspection at 5, so
// a cost above that is the net value of its entries.
class MediaTest : public ContractorsTest {
protected:
    void SetUp() override {
        ContractorsTest::SetUp();
        repairA = repair();
        repairB = repair();
        inspection =
            id(insert(QStringLiteral("insert into przeglady (id_mas_prz, koszt_rob_prz) values (") +
                      machine + QStringLiteral(", 5)")));
    }

    // The total column koszt_nap is not set here; the tests have it filled by RecomputeMediaCosts
    // before they read it.
    QString repair() {
        return id(insert(QStringLiteral("insert into naprawy (id_mas_nap, koszt_czesci_nap, "
                                        "koszt_rob_nap, koszt_fak_nap) values (") +
                         machine + QStringLiteral(", 10, 20, 30)")));
    }
    // The owner column is a parameter because an entry belongs to a repair or to an inspection
    // through different columns. It goes into the SQL as a name, so it must be a real column of
    // media.
    QString entry(const QString& column, const QString& owner, const QString& net) {
        return id(insert(QStringLiteral("insert into media (id_mr_med, id_jm_med, ilosc_med, "
                                        "wartosc_med, id_pra_med, id_mas_med, %1) values "
                                        "(NULL, NULL, 1, %2, 1, %3, %4)")
                             .arg(column, net, machine, owner)));
    }
    double repairCost(const QString& repairId) {
        return one(QStringLiteral("select koszt_nap from naprawy where id_nap = ") + repairId)
            .replace(QLatin1Char(','), QLatin1Char('.'))
            .toDouble();
    }
    double inspectionCost() {
        return one(QStringLiteral("select koszt_prz from przeglady where id_prz = ") + inspection)
            .replace(QLatin1Char(','), QLatin1Char('.'))
            .toDouble();
    }
    // Builds the owner map that RecomputeMediaCosts takes twice, for the owners before and after a
    // change. An empty text, or the word NULL, stands for no owner of that kind.
    core::TStringMap links(const QString& repairId, const QString& inspectionId) {
        return {{QStringLiteral("ID_NAP_MED"), repairId},
                {QStringLiteral("ID_PRZ_MED"), inspectionId}};
    }

    QString repairA, repairB, inspection;
};

// The repair comes to 60 + 100 + 120.5 = 280.5 and the inspection to 5 + 7 = 12. Deleting the
// 120.5 entry leaves 160, and deleting the 7 leaves 5.
TEST_F(MediaTest, DeletingAnEntryLowersItsRepairOrInspectionByTheNetValue) {
    const QString kept = entry(QStringLiteral("id_nap_med"), repairA, QStringLiteral("100"));
    const QString gone = entry(QStringLiteral("id_nap_med"), repairA, QStringLiteral("120.5"));
    const QString ofInspection =
        entry(QStringLiteral("id_prz_med"), inspection, QStringLiteral("7"));
    // The entries were inserted by plain SQL, so the costs have to be worked out once before a
    // delete can be seen to lower them. The empty first map means there were no earlier owners.
    ASSERT_TRUE(contractors::RecomputeMediaCosts({}, links(repairA, inspection)));
    EXPECT_DOUBLE_EQ(repairCost(repairA), 280.5);
    EXPECT_DOUBLE_EQ(inspectionCost(), 12);

    EXPECT_EQ(contractors::DeleteMediaEntry(gone.toInt()), 1);
    EXPECT_DOUBLE_EQ(repairCost(repairA), 160);
    EXPECT_EQ(contractors::DeleteMediaEntry(ofInspection.toInt()), 1);
    EXPECT_DOUBLE_EQ(inspectionCost(), 5);
    EXPECT_EQ(alertTexts(),
              (QStringList(2, QStringLiteral("Czy na pewno chcesz usunąć wybrany rekord?"))));

    // With this answer the entry stays and the result is -1, the same as for an entry that does
    // not exist.
    alertAnswer = 2;
    EXPECT_EQ(contractors::DeleteMediaEntry(kept.toInt()), -1);
    EXPECT_EQ(count(QStringLiteral("media")), 1);
    EXPECT_EQ(contractors::DeleteMediaEntry(999), -1);
    EXPECT_EQ(alerts.size(), 3u);  // no question for a missing entry
}

// A delete and the new cost of its repair stand or fall together: here the cost can't be written,
// so the entry must still be there and the cost remain 60 + 40 = 100.
TEST_F(MediaTest, AFailedRecomputationKeepsTheEntryAndItsCost) {
    const QString gone = entry(QStringLiteral("id_nap_med"), repairA, QStringLiteral("40"));
    ASSERT_TRUE(contractors::RecomputeMediaCosts({}, links(repairA, {})));
    exec(QStringLiteral(
        "create temp trigger frozen before update on naprawy begin select raise(abort, 'x'); end"));

    EXPECT_EQ(contractors::DeleteMediaEntry(gone.toInt()), 0);
    EXPECT_EQ(count(QStringLiteral("media")), 1);
    EXPECT_DOUBLE_EQ(repairCost(repairA), 100);
    EXPECT_FALSE(contractors::RecomputeMediaCosts(links(repairA, {}), links(repairA, {})));

    // A refused delete says so once the transaction is gone.
    messages.clear();
    exec(QStringLiteral(
        "create temp trigger kept before delete on media begin select raise(abort, 'x'); end"));
    // The trigger on repairs is still in place, yet the result is -1 and not 0. So the entry is
    // deleted before the cost is worked out, and a refused delete stops there.
    EXPECT_EQ(contractors::DeleteMediaEntry(gone.toInt()), -1);
    EXPECT_EQ(messages, QStringList{QStringLiteral(
                            "Nie można usunąć rekordu, ponieważ jest powiązany z rekordami w "
                            "innej tabeli.")});
    EXPECT_EQ(count(QStringLiteral("media")), 1);
}

// The link is changed by plain SQL, which leaves both costs stale. Passing the old and the new
// owner matters: with just the new one, repair A would stay at 110 instead of falling to 60.
TEST_F(MediaTest, MovingAnEntryRecomputesTheOldAndTheNewOwner) {
    const QString moved = entry(QStringLiteral("id_nap_med"), repairA, QStringLiteral("50"));
    ASSERT_TRUE(contractors::RecomputeMediaCosts({}, links(repairA, {})));
    ASSERT_DOUBLE_EQ(repairCost(repairA), 110);

    exec(QStringLiteral("update media set id_nap_med = ") + repairB +
         QStringLiteral(" where id_med = ") + moved);
    EXPECT_TRUE(contractors::RecomputeMediaCosts(links(repairA, {}), links(repairB, {})));
    EXPECT_DOUBLE_EQ(repairCost(repairA), 60);
    EXPECT_DOUBLE_EQ(repairCost(repairB), 110);

    // Moves the value of 50 from a repair to an inspection: repair B falls from 110 to 60 and the
    // inspection rises from 5 to 55.
    exec(QStringLiteral("update media set id_nap_med = NULL, id_prz_med = ") + inspection +
         QStringLiteral(" where id_med = ") + moved);
    EXPECT_TRUE(contractors::RecomputeMediaCosts(links(repairB, {}),
                                                 links(QStringLiteral("NULL"), inspection)));
    EXPECT_DOUBLE_EQ(repairCost(repairB), 60);
    EXPECT_DOUBLE_EQ(inspectionCost(), 55);

    // The entries of a deleted repair stay; their delete has no cost to recompute.
    exec(QStringLiteral("delete from naprawy where id_nap = ") + repairA);
    // Inserted after the repair was deleted, so it names an owner that is gone; having nothing to
    // recompute must not count as a failure.
    const QString orphan = entry(QStringLiteral("id_nap_med"), repairA, QStringLiteral("1"));
    EXPECT_EQ(contractors::DeleteMediaEntry(orphan.toInt()), 1);
}

// The media list in its own order (the entry date, either way) shows its first rows without
// sorting every entry.
TEST_F(ContractorsTest, MediaListOrderNeedsNoSort) {
    // Both directions are tried because an index can be read forwards or backwards, while a plan
    // that sorts would have to read all entries before showing the first. The plan is printed on
    // failure.
    for (const char* order : {"", " DESC"}) {
        const QString list =
            QStringLiteral("SELECT * FROM qMedia ORDER BY DATA_WPROWADZENIA_MED") + order;
        EXPECT_FALSE(zelmtest::SortsBeforeFirstRow(db(), list))
            << zelmtest::QueryPlan(db(), list).join(QLatin1Char('\n')).toStdString();
    }
}

}  // namespace
}  // namespace contractorstest
