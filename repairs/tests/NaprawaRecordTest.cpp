/*
 * Checks how a repair record is inserted, updated and loaded, and what else a save writes: history
 * entries, tasks and the done mark of a linked request. Tests start from one fully filled record
 * and change just the field in question, so a refusal can be traced to that field. A refused or
 * failed save answers -1099 and the alert text tells the reason, so tests compare both. The last
 * two tests hand their saves to shared helpers that play another workstation's change and database
 * faults.
 */
#include <QDateTime>
#include <QString>
#include <functional>
#include <utility>

#include "core/ColumnChanges.h"
#include "core/DatabaseBusy.h"
#include "machines/tests/MachinesTestFixture.h"
#include "platform/db/BusyFailures.h"
#include "repairs/NaprawaRecord.h"
#include "repairs/ZgloszenieRecord.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/TwoWorkstations.h"

namespace {

using repairs::RepairRecord;

class NaprawaRecordTest : public machinestest::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        machine = insertId(
            QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('M-1', 'Tokarka')"));
        reporter = insertId(QStringLiteral(
            "insert into pracownicy (nazwisko_pra, imie_pra) values ('Nowak', 'Jan')"));
    }

    // Two calls give equal records, which the insert refuses as duplicates. A test that inserts a
    // second repair while the first is stored has to change one of the compared fields.
    RepairRecord record() const {
        RepairRecord r;
        r.MachineId = machine;
        r.MachineName = QStringLiteral("Tokarka");
        r.ReporterId = reporter;
        r.ReporterName = QStringLiteral("Nowak Jan");
        r.Cause = QStringLiteral("Pęknięty pasek");
        r.Measures = QStringLiteral("Wymiana");
        r.Recommendations = QStringLiteral("Kontrola");
        r.OutsidePeople = QStringLiteral("Serwis");
        r.DamageAt = QDateTime(QDate(2024, 3, 5), QTime(8, 0));
        r.RepairAt = QDateTime(QDate(2024, 3, 6), QTime(9, 15));
        return r;
    }

    // Uses EXPECT because a gtest ASSERT cannot stand in a function that returns a value. After a
    // failed insert the test therefore goes on with whatever id was set, possibly an empty one.
    QString save(const RepairRecord& r) {
        QString id;
        EXPECT_EQ(repairs::InsertRepair(r, &id), 1);
        return id;
    }

    QString machine;
    QString reporter;
};

TEST_F(NaprawaRecordTest, ADuplicateNeedsAllEightFieldsEqual) {
    // The stored repair that each case below is compared with.
    save(record());
    const QString refused = QStringLiteral("Podana naprawa istnieje już w bazie!");
    struct Case {
        const char* what;
        std::function<void(RepairRecord&)> change;
        bool duplicate;
    };
    // Three cases turn a text into a pattern that would match the stored one: "P%" fits "Pęknięty
    // pasek", "Wymian_" fits "Wymiana" and "[S]erwis" fits "Serwis". They must be accepted as new,
    // which proves that the texts are compared literally.
    const Case cases[] = {
        {"same fields, other time of the day",
         [](RepairRecord& r) {
             // Only the day counts: 8:00 and 17:30 of the same date are equal.
             r.DamageAt.setTime(QTime(17, 30));
             r.RepairAt.setTime(QTime(23, 59));
         },
         true},
        {"performers, costs and firm play no part",
         [](RepairRecord& r) {
             r.Performers[0].Name = QStringLiteral("Kowal");
             r.TotalCost = QStringLiteral("99");
             r.FirmId = QStringLiteral("1");
         },
         true},
        {"cause with blanks around", [](RepairRecord& r) { r.Cause = " " + r.Cause + " "; }, true},
        {"damage day", [](RepairRecord& r) { r.DamageAt = r.DamageAt.addDays(-1); }, false},
        {"repair day", [](RepairRecord& r) { r.RepairAt = r.RepairAt.addDays(1); }, false},
        {"cause", [](RepairRecord& r) { r.Cause += QStringLiteral("!"); }, false},
        {"cause as a pattern", [](RepairRecord& r) { r.Cause = QStringLiteral("P%"); }, false},
        {"measures", [](RepairRecord& r) { r.Measures = QStringLiteral("Wymian_"); }, false},
        {"recommendations", [](RepairRecord& r) { r.Recommendations.clear(); }, false},
        {"machine",
         [this](RepairRecord& r) {
             r.MachineId = insertId(QStringLiteral("insert into maszyny (kod_mas) values ('M-2')"));
         },
         false},
        {"reporter", [](RepairRecord& r) { r.ReporterId = QStringLiteral("1"); }, false},
        {"outside people", [](RepairRecord& r) { r.OutsidePeople = QStringLiteral("[S]erwis"); },
         false},
    };
    for (const Case& c : cases) {
        // Each case edits a fresh copy, so changes do not add up from one case to the next.
        RepairRecord r = record();
        c.change(r);
        alerts.clear();
        const int before = count(QStringLiteral("naprawy"));

        EXPECT_EQ(repairs::InsertRepair(r), c.duplicate ? -1099 : 1) << c.what;

        EXPECT_EQ(count(QStringLiteral("naprawy")), before + (c.duplicate ? 0 : 1)) << c.what;
        EXPECT_EQ(alertTexts(), c.duplicate ? QStringList{refused} : QStringList()) << c.what;
        // Without this an accepted repair would stay behind, and a later case could be refused
        // because of it instead of the first one.
        if (!c.duplicate)  // keep only the first repair for the next case
            exec("delete from naprawy where id_nap <> (select min(id_nap) from naprawy)");
    }
}

TEST_F(NaprawaRecordTest, ANewRepairGetsItsDefaultsEventsAndHistory) {
    RepairRecord r = record();
    // The apostrophes must reach the column unchanged and not end the SQL text.
    r.Cause = QStringLiteral("Zerwany 'pasek'");
    // A value that is no number is stored as 0, the fifth part of the expected text.
    r.InvoiceValue = QStringLiteral("abc");
    // Index 1 is the second performer, so the values must appear in the columns numbered 2.
    r.Performers[1] = {QStringLiteral("Kowal Adam"), reporter, 90, true, QStringLiteral("12,5")};
    const QString id = save(r);

    // The & operator turns NULL into an empty text, so the two columns that must be NULL are
    // tested with isnull and reported as one word. The defaults expected first are firm 1,
    // receiver 1 and request 0.
    EXPECT_EQ(one("select fk_knt & '|' & ID_PRAODB_NAP & '|' & ID_ZGL_NAP & '|' & "
                  "iif(isnull(data_gwar_nap) and isnull(fk_urd_nap), 'NULL', '?') & '|' & "
                  "koszt_fak_nap & '|' & wykonano_nap & '|' & zatwierdzono_nap & '|' & "
                  "data_uszkodzenia_nap & '|' & przyczyna_uszkodzenia_nap & '|' & "
                  "wykonawca2_nap & '|' & czas_wykonawca2_nap & '|' & "
                  "dolicz_czas_wykonawca2_nap & '|' & ID_WYK2_NAP & '|' & KWOTAPRA2_NAP "
                  "from naprawy where id_nap = " +
                  id),
              "1|1|0|NULL|0|NIE|0|2024-03-05 08:00:00|Zerwany 'pasek'|Kowal Adam|90|1|" + reporter +
                  "|12,5");
    // The second number is the action: 0 for an insert here, 1 for an update and 2 for a delete in
    // the other tests.
    EXPECT_EQ(one("select modul & '/' & akcja & '/' & rec_id & '/' & kod from historia"),
              "2/0/" + id + "/" + id);
    // The text is pasted behind "from", so a table name may bring its own where clause.
    EXPECT_EQ(count("zadania where id_fk_zad = " + id + " and id_tpz_zad = 2"), 1);
}

TEST_F(NaprawaRecordTest, RequiredFieldsAndALineMembersReporter) {
    RepairRecord r = record();
    // A single blank counts as empty.
    r.MachineName = QStringLiteral(" ");
    EXPECT_EQ(repairs::InsertRepair(r), -1099);
    r = record();
    r.ReporterName.clear();
    EXPECT_EQ(repairs::InsertRepair(r), -1099);
    EXPECT_EQ(alertTexts(),
              QStringList({QStringLiteral("Pole 'Nazwa Maszyny' nie może być puste!"),
                           QStringLiteral("Pole 'Zgłaszający Uszkodzenie' nie może być puste!")}));
    EXPECT_EQ(count(QStringLiteral("naprawy")), 0);

    // The reporter's name is still empty from the step above. For a member of a line repair that
    // is accepted, and the reporter id 0 is stored as 1.
    r.LineRepairMember = true;
    r.ReporterId = QStringLiteral("0");
    const QString id = save(r);
    EXPECT_EQ(one("select id_pra_nap from naprawy where id_nap = " + id), QStringLiteral("1"));
}

TEST_F(NaprawaRecordTest, ADoneRepairMarksItsRequestAndNeverUnmarksIt) {
    const QString request = QString::number(repairs::InsertBlankRequest(machine));
    const QString done = "select wykonano_zgl from zgloszenie where id_zgl = " + request;
    RepairRecord r = record();
    r.RequestId = request;
    // With its key set, the same record now serves the updates below.
    r.Id = save(r);
    EXPECT_EQ(one(done), QStringLiteral("False"));

    r.Done = true;
    ASSERT_EQ(repairs::UpdateRepair(r), 1);
    EXPECT_EQ(one(done), QStringLiteral("True"));
    // Marking the request done also creates a task of type 7, which refers to the request and not
    // to the repair.
    EXPECT_EQ(count("zadania where id_fk_zad = " + request + " and id_tpz_zad = 7"), 1);

    // Taking the tick back changes the repair only; the request stays done.
    r.Done = false;
    ASSERT_EQ(repairs::UpdateRepair(r), 1);
    EXPECT_EQ(one(done), QStringLiteral("True"));
    EXPECT_EQ(column("select akcja from historia where rec_id = " + r.Id),
              QStringList({"0", "1", "1"}));
}

TEST_F(NaprawaRecordTest, AFailedUpdateKeepsTheRow) {
    RepairRecord r = record();
    r.Id = save(r);
    // The trigger aborts the update inside the database, after the record's own checks have
    // passed.
    exec(QStringLiteral(
        "create trigger t before update on naprawy begin select raise(abort, 'no'); end"));
    db().invalidateSchema();
    r.Cause = QStringLiteral("Inna");
    EXPECT_EQ(repairs::UpdateRepair(r), -1099);
    EXPECT_EQ(alertTexts().last(), QStringLiteral("Nie mogę aktualizować naprawy w bazie!"));
    EXPECT_EQ(one("select przyczyna_uszkodzenia_nap from naprawy"),
              QStringLiteral("Pęknięty pasek"));
}

// A stored repair without a receiver keeps none when saved again; a new one gets the
// system employee.
TEST_F(NaprawaRecordTest, AnEmptyReceiverIsWrittenBackAsNull) {
    const QString id = save(record());
    // The coalesce tells a NULL receiver from an empty text, which would look alike otherwise.
    const QString receiver = "select coalesce(ID_PRAODB_NAP, 'NULL') from naprawy where id_nap = ";
    EXPECT_EQ(one(receiver + id), QStringLiteral("1"));
    exec(QStringLiteral("update naprawy set ID_PRAODB_NAP = NULL where id_nap = ") + id);
    RepairRecord r;
    ASSERT_TRUE(repairs::LoadRepairRecord(id, &r));
    EXPECT_EQ(r.ReceiverId, QString());
    // The card's names are filled in by hand since no card is open, and a repair without them is
    // refused as incomplete.
    r.MachineName = QStringLiteral("Tokarka");  // shown on the card
    r.ReporterName = QStringLiteral("Nowak Jan");
    ASSERT_EQ(repairs::UpdateRepair(r), 1);
    EXPECT_EQ(one(receiver + id), QStringLiteral("NULL"));
}

TEST_F(NaprawaRecordTest, SaveOverAnotherWorkstationsChangeAsksFirst) {
    int n = 0;
    zelmtest::CheckedRecord repair;
    repair.add = [&] {
        RepairRecord r = record();
        // The counter makes each added repair's cause different; equal ones would be refused as
        // duplicates.
        r.Cause = QStringLiteral("Przyczyna %1").arg(++n);
        return save(r);
    };
    repair.load = [](const QString& id, core::SaveCheck& check) {
        // Notes the row as it stands at loading, so that the save can later tell whether somebody
        // else changed it.
        check.remember(QStringLiteral("naprawy"), QStringLiteral("id_nap"), id);
    };
    repair.save = [&](const QString& id, core::SaveCheck& check) {
        RepairRecord r = record();
        r.Id = id;
        r.Recommendations = QStringLiteral("B");
        core::ColumnChanges changes;
        // The check travels with the list of changed columns, which is how UpdateRepair gets hold
        // of it.
        changes.setCheck(&check);
        changes.add(QStringLiteral("uwagi_nap"));
        return repairs::UpdateRepair(r, &changes);
    };
    repair.valueSql = QStringLiteral("select uwagi_nap from naprawy where id_nap = %1");
    repair.otherUpdate = QStringLiteral("update naprawy set uwagi_nap = 'A' where id_nap = %1");
    repair.otherDelete = QStringLiteral("delete from naprawy where id_nap = %1");
    // Both values must differ, since the stored text alone shows whose save won.
    repair.mine = QStringLiteral("B");
    repair.theirs = QStringLiteral("A");
    zelmtest::ExpectSaveAsksOverAnotherWorkstation(
        *this, db(), home.file(QStringLiteral("db/maszyny.mdb")), repair);
}

// A save that meets another program's lock or a read-only file tells that cause once, never a
// false reason ("Podana naprawa istnieje już w bazie!"), and writes nothing.
TEST_F(NaprawaRecordTest, ADatabaseFaultIsToldByItsCauseAndWritesNothing) {
    const QString path = home.file(QStringLiteral("db/maszyny.mdb"));
    RepairRecord stored = record();
    // Stored while the database still works; the update case needs an existing row.
    stored.Id = save(stored);
    platform::db::Connection other;
    const std::vector<zelmtest::DatabaseFault> cases =
        zelmtest::LockedAndReadOnlyFaults(db(), other, path);
    const std::vector<zelmtest::FaultedSave> saves = {
        {"insert",
         [&] {
             RepairRecord r = record();
             // Without another cause the insert would meet the duplicate check, which answers the
             // same -1099 for a different reason.
             r.Cause = QStringLiteral("Inna");
             return repairs::InsertRepair(r);
         }},
        {"update",
         [&] {
             RepairRecord r = stored;
             r.Cause = QStringLiteral("Inna");
             return repairs::UpdateRepair(r);
         }},
    };
    zelmtest::ExpectEachSaveRefusedWithItsCause(
        cases, saves, -1099, *this, [&](const std::string& what) {
            // One list covers both cases: a second entry would mean that the insert went through,
            // another text that the update did.
            EXPECT_EQ(column(QStringLiteral("select przyczyna_uszkodzenia_nap from naprawy")),
                      QStringList{QStringLiteral("Pęknięty pasek")})
                << what;
        });
}

}  // namespace
