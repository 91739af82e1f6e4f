// The deletes of the modules that read before they write (their row, a lowest key, a type,
// a count, the parts a row holds) under the faults of the database: another program holding
// it and a file opened read-only. Each stops with one box that tells the cause (never a
// link from another table), leaves its row, and deletes it once the fault is gone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "calendar/uPowiadomienia.h"
#include "calendar/ufmTpzLst.h"
#include "contractors/uLogKontrahenci.h"
#include "contractors/ufmKntMain.h"
#include "employees/uLogPracownicy.h"
#include "employees/uLogSzkolenia.h"
#include "employees/uLogWyposazenie.h"
#include "inspections/uLogPrzeglady.h"
#include "inspections/ufmTprLst.h"
#include "platform/db/BusyFailures.h"
#include "production/uLogLinie.h"
#include "repairs/ZgloszenieRecord.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/ShellTestFixture.h"
#include "warehouse/uLogMag.h"
#include "warehouse/uMagStan.h"

namespace {

// One delete: the row it removes (its table, key column and key) and the call, answering
// whether it deleted the row.
struct Delete {
    // Names the case in the failure output only: it labels the save tried under the faults and the
    // trace of the final loop. No query uses it.
    const char* what;
    const char* table;
    const char* keyColumn;
    // Filled by the insert written inside the table's own braces, so the row is there before any
    // delete runs. The calls take the key as text, so it goes through QString::number first.
    qint64 id;
    // The modules answer in their own ways, and each lambda turns that into one yes or no: most
    // give 1, the reservation gives 0, the part gives a bool, and the inspection and the request
    // give back the key itself, so key 7 must come back as 7. A new case has to compare with its
    // own function's success value, or a refusal could read as a delete.
    std::function<bool(const QString& id)> run;
};

class DeletesUnderFaultsTest : public shelltest::ShellTest {
protected:
    // The key must be read straight after the insert and on the same connection, since a further
    // insert would put its own key in its place.
    qint64 insert(const QString& sql) {
        db().execute(sql);
        return db().lastInsertId();
    }
    int rows(const Delete& d) {
        // The two-text arg fills %1 and %2 in one pass, and the next arg fills %3, giving for
        // example "select count(*) from LEASINGI where ID_LSN = 4". With a key column the count is
        // 1 while the row stands and 0 once it is gone.
        return one(QStringLiteral("select count(*) from %1 where %2 = %3")
                       .arg(QLatin1String(d.table), QLatin1String(d.keyColumn))
                       .arg(d.id))
            .toInt();
    }
};

// The same rows serve both halves of the test: first each delete is run under the faults and must
// leave its row, then each is run again without them and must remove it. A delete that slipped
// through in the first half would therefore show twice, in the count after the fault and in the
// second run.
TEST_F(DeletesUnderFaultsTest, EachDeleteStopsAtAFaultOfTheDatabaseAndTellsItsCause) {
    // The parent row that the rental, lease, inspection, request and both link cases name. No case
    // deletes it, so those rows keep a real machine to point at throughout.
    const qint64 machine = insert(QStringLiteral(
        "insert into MASZYNY (KOD_MAS, NAZWA_MAS, RODZAJ_MAS) values ('M-1', 'Tokarka', 0)"));
    const qint64 line = insert(QStringLiteral(
        "insert into MASZYNY (KOD_MAS, NAZWA_MAS, RODZAJ_MAS) values ('L-1', 'Linia A', 2)"));
    // Held by the reservation case alone. The part case deletes B-2, a row of its own, so no
    // reservation made here stands in the way of that delete.
    const qint64 reserved = insert(
        QStringLiteral("insert into CZESCI (KOD_CZE, NAZWA_CZE) values ('A-1', 'Łożysko 6204')"));
    // Declared before the table because one lambda keeps a reference to it: it has to outlive each
    // run of that delete, including those in the last loop.
    contractors::TfmKntMain contractorsList(nullptr, nullptr);
    // Building this vector also fills the database: each insert runs while its entry is made, so
    // all the rows exist together before the first delete is tried.
    const std::vector<Delete> deletes = {
        {"contractor", "KONTRAHENCI", "ID_KNT",
         insert(QStringLiteral(
             "insert into KONTRAHENCI (KOD_KNT, NAZWA_KNT) values ('K-1', 'Serwis')")),
         [](const QString& id) { return contractors::DeleteContractor(id) == 1; }},
        {"rental", "WYPOZYCZENIA", "ID_WYP",
         insert(QStringLiteral("insert into WYPOZYCZENIA (TYP_WYP, ID_MAS_WYP, DATA_WYD_WYP) "
                               "values ('R', %1, '2024-05-03')")
                    .arg(machine)),
         [](const QString& id) { return contractors::DeleteRental(id) == 1; }},
        {"lease", "LEASINGI", "ID_LSN",
         insert(QStringLiteral("insert into LEASINGI (ID_MID_LSN, NUMER_UMOWY_LSN) values (%1, "
                               "'UL/1/2024')")
                    .arg(machine)),
         [](const QString& id) { return contractors::DeleteLease(id) == 1; }},
        {"task type", "TYPY_ZADAN", "ID_TPZ",
         insert(QStringLiteral("insert into TYPY_ZADAN (NAZWA_TPZ) values ('Własny')")),
         [](const QString& id) { return calendar::DeleteTaskType(id) == 1; }},
        {"notification", "POWIADOMIENIA", "ID_POW",
         insert(QStringLiteral("insert into POWIADOMIENIA (OPIS_POW, DATA_ZDARZENIA_POW, "
                               "ID_TPO_POW) values ('Przegląd gaśnic', '2024-06-01', 1)")),
         [](const QString& id) { return calendar::DeleteNotification(id) == 1; }},
        {"employee", "PRACOWNICY", "ID_PRA",
         insert(QStringLiteral("insert into PRACOWNICY (KOD_PRA, IMIE_PRA, NAZWISKO_PRA, "
                               "SYSTEMOWY) values ('P1', 'Jan', 'Nowak', 0)")),
         [](const QString& id) { return employees::DeleteEmployee(id) == 1; }},
        {"training", "SZKOLENIA", "ID_SZK",
         insert(QStringLiteral("insert into SZKOLENIA (NAZWA_SZK) values ('BHP')")),
         [](const QString& id) { return employees::DeleteTraining(id) == 1; }},
        {"equipment", "WYPOSAZENIE2", "ID_WPS",
         insert(QStringLiteral("insert into WYPOSAZENIE2 (ID_PRA_WPS, ILOSC_WPS) values (1, 1)")),
         [](const QString& id) { return employees::DeleteEquipmentItem(id) == 1; }},
        {"inspection", "PRZEGLADY", "ID_PRZ",
         insert(QStringLiteral("insert into PRZEGLADY (ID_MAS_PRZ, DATA_NASTEPNEGO_PRZ) values "
                               "(%1, '2024-06-01')")
                    .arg(machine)),
         [](const QString& id) { return inspections::DeleteInspection(id) == id.toInt(); }},
        {"reservation", "REZERWACJE", "ID_REZ",
         insert(QStringLiteral("insert into REZERWACJE (TYP_REZ, ID_NAPPRZ_REZ, ID_CZE_REZ, "
                               "ID_MGZ_REZ, SZTUK_REZ, WYDANE_REZ) values ('N', 0, %1, 1, 1, "
                               "'NIE')")
                    .arg(reserved)),
         [](const QString& id) { return warehouse::DeleteReservation(id) == 0; }},
        {"part", "CZESCI", "ID_CZE",
         insert(QStringLiteral(
             "insert into CZESCI (KOD_CZE, NAZWA_CZE) values ('B-2', 'Pasek klinowy')")),
         [](const QString& id) { return warehouse::DeletePart(id); }},
        {"request", "ZGLOSZENIE", "ID_ZGL",
         insert(QStringLiteral("insert into ZGLOSZENIE (ID_MAS_ZGL, OPIS_ZGL) values (%1, "
                               "'Stuki w wrzecionie')")
                    .arg(machine)),
         [](const QString& id) { return repairs::DeleteRequest(id) == id.toInt(); }},
        {"inspection type", "TYPPRZEGLADU", "ID_TPRZ",
         insert(QStringLiteral("insert into TYPPRZEGLADU (NAZWA_TPRZ) values ('Roczny')")),
         [](const QString& id) { return inspections::DeleteInspectionType(id) == 1; }},
        {"machine of a contractor", "KNT2MAS", "ID_K2M",
         insert(QStringLiteral("insert into KNT2MAS (ID_KNT_K2M, ID_MAS_K2M) values (1, %1)")
                    .arg(machine)),
         [&contractorsList](const QString& id) { return contractorsList.UnlinkMachine(id) == 1; }},
        {"line component", "LPR2MAS", "ID_L2M",
         insert(QStringLiteral("insert into LPR2MAS (ID_LPR_L2M, ID_MID_L2M) values (%1, %2)")
                    .arg(line)
                    .arg(machine)),
         [](const QString& id) { return production::RemoveLineComponent(id) == 1; }},
    };
    std::vector<zelmtest::FaultedSave> saves;
    // The lambda's reference is to the element inside the vector, not to a copy that ends with the
    // loop's turn. It stays good only while the vector neither grows nor goes away before the
    // saves have run. The bool becomes 1 or 0 to suit the shared check.
    for (const Delete& d : deletes)
        saves.push_back({d.what, [&d] { return d.run(QString::number(d.id)) ? 1 : 0; }});

    // A second connection of its own, since a connection is not kept out by a lock that it holds
    // itself.
    platform::db::Connection other;
    // The 0 is the answer the wrappers above give for a delete that did not happen, so a 1 under a
    // fault means that the row was reported as deleted.
    zelmtest::ExpectEachSaveRefusedWithItsCause(
        zelmtest::LockedAndReadOnlyFaults(db(), other, home.file(QStringLiteral("db/maszyny.mdb"))),
        saves, 0, *this, [&](const std::string& what) {
            // A part of a word, so that it matches whatever ending follows. A read that failed but
            // was taken for "linked rows found" would show itself by such a message, blaming
            // another table for a fault of the database.
            for (const QString& message : messages)
                EXPECT_FALSE(message.contains(QStringLiteral("powiązan"))) << what;
            // Emptied so that the next call of this check looks only at what was shown since.
            messages.clear();
            // Counts the rows of all the cases, not just the one tried, so a delete that took a
            // row of another case is noticed too.
            for (const Delete& d : deletes)
                EXPECT_EQ(rows(d), 1) << what << ": " << d.what;
        });

    platform::db::forgetBusyWait();
    // These runs prove that the refusals came from the faults: a case whose delete could never
    // succeed would pass the first half and fail here.
    for (const Delete& d : deletes) {
        SCOPED_TRACE(d.what);
        // Boxes from the faults or from the case before would otherwise be counted against this
        // one.
        alerts.clear();
        EXPECT_TRUE(d.run(QString::number(d.id)));
        // Checked beside the answer, because a function could report success and still leave the
        // row.
        EXPECT_EQ(rows(d), 0);
        EXPECT_TRUE(alerts.empty()) << alertTexts().join(QLatin1Char('|')).toStdString();
    }
}

}  // namespace
