/*
 * Checks the delete of a repair with its dependent rows, and the recomputing of a repair's total
 * cost, against a test database. The delete fixture stores two repairs plus rows of another type
 * under the same id, so a condition that is too loose shows as a missing neighbour. Tests take a
 * text snapshot of the tables, run the call and compare. Failures come from triggers that abort
 * one statement and from database faults. The warehouse slot is a global, which the fixture fills
 * before each test and empties after it.
 */
#include <QString>
#include <QStringList>

#include "machines/tests/MachinesTestFixture.h"
#include "repairs/NaprawyFrameServices.h"
#include "repairs/WarehouseServices.h"
#include "tests/support/DatabaseFaults.h"

namespace {

class DeleteRepairTest : public machinestest::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        // The slot outlives the test object while the lambda holds its this pointer, so TearDown
        // has to empty it.
        repairs::WarehouseServices().OnPartReservationsChanged = [this](const QString& part) {
            changedParts << part;
            return 1;
        };
        repair = insertId(QStringLiteral("insert into naprawy (id_mas_nap) values (1)"));
        other = insertId(QStringLiteral("insert into naprawy (id_mas_nap) values (1)"));
        partA = insertId(QStringLiteral("insert into czesci (kod_cze) values ('A')"));
        partB = insertId(QStringLiteral("insert into czesci (kod_cze) values ('B')"));
        // %1 is the repair to delete, %2 the other one, %3 and %4 the two parts. The repair
        // reserves part A once and part B twice; the 'P' rows carry the same id but belong to
        // another type and must survive.
        const QStringList statements = {
            "insert into rezerwacje (typ_rez, id_napprz_rez, id_cze_rez, wydane_rez) "
            "values ('N', %1, %3, 'TAK')",
            "insert into rezerwacje (typ_rez, id_napprz_rez, id_cze_rez, wydane_rez) "
            "values ('N', %1, %4, 'NIE')",
            "insert into rezerwacje (typ_rez, id_napprz_rez, id_cze_rez, wydane_rez) "
            "values ('N', %1, %4, 'NIE')",
            "insert into rezerwacje (typ_rez, id_napprz_rez, id_cze_rez) values ('P', %1, %3)",
            "insert into rezerwacje (typ_rez, id_napprz_rez, id_cze_rez) values ('N', %2, %3)",
            "insert into pozycje_wz (typ_nap_pwz, id_napprz_pwz, sztuk_pwz) values ('N', %1, 1)",
            "insert into pozycje_wz (typ_nap_pwz, id_napprz_pwz, sztuk_pwz) values ('P', %1, 2)",
            "insert into pozycje_wz (typ_nap_pwz, id_napprz_pwz, sztuk_pwz) values ('N', %2, 3)",
            "insert into zadania (id_fk_zad, id_tpz_zad) values (%1, 2)",
            "insert into zadania (id_fk_zad, id_tpz_zad) values (%1, 3)",
            "insert into zadania (id_fk_zad, id_tpz_zad) values (%1, 7)",
            "insert into zadania (id_fk_zad, id_tpz_zad) values (%2, 2)",
            "insert into media (id_nap_med, wartosc_med) values (%1, 5)",
        };
        // replace() is needed here because a chain of arg() fills the lowest marker left: in a
        // statement holding only %2 and %3, the first arg(repair) would land in %2.
        for (const QString& sql : statements)
            exec(QString(sql)
                     .replace(QStringLiteral("%1"), repair)
                     .replace(QStringLiteral("%2"), other)
                     .replace(QStringLiteral("%3"), partA)
                     .replace(QStringLiteral("%4"), partB));
    }

    void TearDown() override {
        repairs::WarehouseServices() = {};
        DataTest::TearDown();
    }

    // Everything the delete may touch, as one text per table.
    QStringList state() {
        // Tests address the texts by index: 0 reservations, 1 pozycje_wz, 2 repairs, 3 tasks, 4
        // media, 5 history. The || operator gives NULL as soon as one operand is NULL, hence the
        // coalesce around the type.
        return {
            column("select typ_rez & id_napprz_rez & wydane_rez from rezerwacje order by id_rez")
                .join(','),
            column("select coalesce(typ_nap_pwz, '') || '/' || id_napprz_pwz || '/' || sztuk_pwz "
                   "from pozycje_wz order by id_pwz")
                .join(','),
            column("select id_nap from naprawy order by id_nap").join(','),
            column("select id_fk_zad || ':' || id_tpz_zad from zadania order by id_zad").join(','),
            column("select id_nap_med from media").join(','),
            column("select modul || '/' || akcja || '/' || rec_id || '/' || kod from historia")
                .join(','),
        };
    }

    QString repair, other, partA, partB;
    QStringList changedParts;
};

TEST_F(DeleteRepairTest, RemovesTheRepairsRowsOnlyAndTellsTheWarehouse) {
    EXPECT_EQ(repairs::DeleteRepair(repair), repair.toInt());

    const QStringList after = state();
    // All three 'N' reservations go, issued or not.
    EXPECT_EQ(after[0], "P" + repair + "," + "N" + other);
    // The document line is kept with its quantity and only detached: its type becomes empty and
    // its repair id 0.
    EXPECT_EQ(after[1], "/0/1.0,P/" + repair + "/2.0,N/" + other + "/3.0");
    EXPECT_EQ(after[2], other);
    // Tasks of types 2 and 3 are removed, type 7 stays.
    EXPECT_EQ(after[3], repair + ":7," + other + ":2");
    EXPECT_EQ(after[4], repair);  // media entries stay
    EXPECT_EQ(after[5], "2/2/" + repair + "/" + repair);
    // Part B had two reservations but is reported once.
    EXPECT_EQ(changedParts, QStringList({partA, partB}));
    EXPECT_TRUE(alerts.empty());
}

TEST_F(DeleteRepairTest, AFailingStepRollsBackAndWarnsAfterwards) {
    struct Case {
        const char* trigger;
        int result;
        const char* warning;
    };
    const Case cases[] = {
        {"create trigger t before update on pozycje_wz begin select raise(abort, 'no'); end", -1,
         " Usuwanie naprawy nie powiodło się ( pozycje_wz )"},
        {"create trigger t before delete on rezerwacje begin select raise(abort, 'no'); end", -1,
         " Nie mozna usunac rezerwacji powiazancyh z naprawą"},
        {"create trigger t before delete on naprawy begin select raise(abort, 'no'); end", -2,
         " Nie można usunac rezerwacji powiazancyh z naprawą"},
    };
    const QStringList before = state();
    for (const Case& c : cases) {
        // Each case reuses the trigger name t, so the drop at the end of the loop is needed before
        // the next create can succeed.
        exec(QString::fromUtf8(c.trigger));
        db().invalidateSchema();
        alerts.clear();

        EXPECT_EQ(repairs::DeleteRepair(repair), c.result) << c.warning;

        EXPECT_EQ(state(), before) << c.warning;
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].kind, core::AlertWarning);
        EXPECT_EQ(alerts[0].text, QString::fromUtf8(c.warning));
        // Level 0 shows that the rollback was finished before the message appeared, so no
        // transaction stays open while the user reads it.
        EXPECT_EQ(alerts[0].transactionLevel, 0);
        exec(QStringLiteral("drop trigger t"));
        db().invalidateSchema();
    }
}

// Another program holding the database, a read-only file, damaged reservations: the parts
// of the reservations cannot be read or the writes are refused; the delete stops, tells the
// cause once, leaves everything as it was, and works once the cause is gone.
TEST_F(DeleteRepairTest, ADatabaseFaultStopsTheDeleteAndTellsItsCause) {
    platform::db::Connection other;
    const QString path = home.file(QStringLiteral("db/maszyny.mdb"));
    std::vector<zelmtest::DatabaseFault> faults =
        zelmtest::LockedAndReadOnlyFaults(db(), other, path);
    // A damaged reservations table makes the read of the affected parts fail, while the lock and
    // read-only faults concern the whole file.
    faults.push_back(zelmtest::DamagedTableFault(db(), path, "REZERWACJE"));
    const QStringList before = state();
    zelmtest::ExpectEachSaveRefusedWithItsCause(
        faults, {{"delete", [this] { return repairs::DeleteRepair(repair); }}}, -1, *this,
        [&](const std::string& what) {
            EXPECT_EQ(state(), before) << what;
            // The warehouse must not hear of a change that was not carried out.
            EXPECT_TRUE(changedParts.isEmpty()) << what;
        });
    platform::db::forgetBusyWait();
    alerts.clear();
    EXPECT_EQ(repairs::DeleteRepair(repair), repair.toInt());
    EXPECT_TRUE(alerts.empty());
}

TEST_F(DeleteRepairTest, AMissingRepairStillSucceedsAndTheSlotIsNeutralWhenUnset) {
    repairs::WarehouseServices() = {};
    EXPECT_EQ(repairs::OnPartReservationsChanged(partA), 1);
    // No row has this id, yet the call returns it and writes a history entry, as for a stored
    // repair.
    EXPECT_EQ(repairs::DeleteRepair(QStringLiteral("999")), 999);
    EXPECT_EQ(state()[5], QStringLiteral("2/2/999/999"));
    // An id that is not a plain number gives -2 and both repairs remain.
    EXPECT_EQ(repairs::DeleteRepair(repair + QStringLiteral(" or 1=1")), -2);
    EXPECT_EQ(count(QStringLiteral("naprawy")), 2);
}

class RecomputeRepairCostTest : public machinestest::DataTest {};

TEST_F(RecomputeRepairCostTest, AddsTheCostsAndTheMediaWithNullAsZero) {
    // The result is 100.5 + 0 + 0 + 12.25 + 7.25 = 120. The old total of 1 must not enter the sum.
    const QString id = insertId(QStringLiteral(
        "insert into naprawy (koszt_czesci_nap, koszt_rob_nap, koszt_fak_nap, koszt_nap) "
        "values (100.5, NULL, 0, 1)"));
    exec("insert into media (id_nap_med, wartosc_med) values (" + id + ", 12.25)");
    exec("insert into media (id_nap_med, wartosc_med) values (" + id + ", 7.25)");
    // A media row of another owner: without the filter by repair the total would be 1120.
    exec(QStringLiteral("insert into media (id_nap_med, wartosc_med) values (0, 1000)"));

    EXPECT_EQ(repairs::RecomputeRepairCost(id), 1);
    EXPECT_EQ(column("select koszt_nap from naprawy"), QStringList{"120"});

    // Without media and with every cost NULL the total is 0.
    const QString bare = insertId(QStringLiteral(
        "insert into naprawy (koszt_czesci_nap, koszt_rob_nap, koszt_fak_nap, koszt_nap) "
        "values (NULL, NULL, NULL, 5)"));
    // A sum over no media rows is NULL in SQL, so it needs the same zero treatment as the NULL
    // costs; otherwise the total would become NULL.
    EXPECT_EQ(repairs::RecomputeRepairCost(bare), 1);
    EXPECT_EQ(column("select koszt_nap from naprawy where id_nap = " + bare), QStringList{"0"});

    // A missing repair writes nothing.
    EXPECT_EQ(repairs::RecomputeRepairCost(QStringLiteral("999")), 0);
    EXPECT_EQ(column(QStringLiteral("select koszt_nap from naprawy order by id_nap")),
              QStringList({"120", "0"}));
}

}  // namespace
