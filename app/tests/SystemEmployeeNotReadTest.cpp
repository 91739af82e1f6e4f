// The system employee that cannot be read (another program's lock, a damaged page of the
// employees) is a failure, never "none" or "not the system one": what is decided by it writes
// nothing and opens nothing, and the clerk is told the one cause.
#include <gtest/gtest.h>

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "calendar/uKalendarzSync.h"
#include "core/DatabaseErrors.h"
#include "core/uLogApp.h"
#include "inspections/ufrPrzeglad.h"
#include "platform/db/BusyFailures.h"
#include "platform/ui/ModalSeam.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/ShellTestFixture.h"

namespace {

class SystemEmployeeNotReadTest : public shelltest::ShellTest {
protected:
    QString insert(const QString& sql) {
        db().execute(sql);
        return QString::number(db().lastInsertId());
    }
    core::TStringMap row(const QString& sql) {
        core::TStringMap map;
        EXPECT_EQ(core::SelectToMap(&map, sql), 1) << sql.toStdString();
        return map;
    }
};

TEST_F(SystemEmployeeNotReadTest, NothingIsWrittenOrOpenedAndOneCauseIsTold) {
    ASSERT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), shelltest::kAdminPassword));
    const QString system = core::SystemEmployeeId();
    ASSERT_FALSE(system.isEmpty());
    const QString machine = insert(
        QStringLiteral("insert into MASZYNY (KOD_MAS, NAZWA_MAS) values ('T-1', 'Tokarka')"));
    const QString worker = insert(QStringLiteral(
        "insert into PRACOWNICY (KOD_PRA, NAZWISKO_PRA, IMIE_PRA) values ('P1', 'Nowak', 'Jan')"));
    // Performed by the worker and by the system employee, whose event is never written.
    const core::TStringMap repair =
        row(QStringLiteral("select * from NAPRAWY where ID_NAP = ") +
            insert(QStringLiteral("insert into NAPRAWY (ID_MAS_NAP, DATA_NAPRAWY_NAP, "
                                  "DATA_USZKODZENIA_NAP, ID_WYK1_NAP, ID_WYK2_NAP) values (%1, "
                                  "'2024-05-02', '2024-05-01', %2, %3)")
                       .arg(machine, worker, system)));
    const core::TStringMap inspection =
        row(QStringLiteral("select * from PRZEGLADY where ID_PRZ = ") +
            insert(QStringLiteral("insert into PRZEGLADY (ID_MAS_PRZ, DATA_NASTEPNEGO_PRZ, "
                                  "ID_WYK1_PRZ, ID_WYK2_PRZ) values (%1, '2024-06-01', %2, %3)")
                       .arg(machine, system, worker)));

    struct Site {
        const char* what;
        // Runs the clerk's action; true when it stopped as a failure (no answer, no window).
        std::function<bool()> run;
    };
    bool opened = false;
    const std::vector<Site> sites = {
        {"a repair's performer events",
         [&] { return calendar::SyncRepairPerformerEvents(repair) == -1; }},
        {"an inspection's performer events",
         [&] { return calendar::SyncInspectionPerformerEvents(inspection) == -1; }},
        // The receiver of a new inspection is the system employee: the editor does not open on
        // a blank one. The failure ends the action, told as the program tells it.
        {"a new inspection's editor",
         [&] {
             dialogs.next([&](QDialog* d) {
                 opened = true;
                 d->reject();
             });
             core::TStringMap params;
             try {
                 inspections::EditInspection(QStringLiteral("0"), &params, nullptr);
             } catch (const std::exception& e) {
                 core::ShowFailure(e);
             }
             platform::ui::clearModalHandlers();
             return !opened;
         }},
    };

    platform::db::Connection other;
    for (const zelmtest::DatabaseFault& fault : zelmtest::LockedAndDamagedFaults(
             db(), other, home.file(QStringLiteral("db/maszyny.mdb")), "PRACOWNICY")) {
        for (const Site& site : sites) {
            SCOPED_TRACE(std::string(fault.what) + " " + site.what);
            const QString rows = dumpTables({"ZADANIA", "PRZEGLADY", "NAPRAWY"});
            opened = false;
            platform::db::forgetBusyWait();
            fault.fault();
            const qsizetype before = shown().size();
            const bool stopped = site.run();
            const QStringList told = shown().mid(before);
            fault.cure();
            EXPECT_TRUE(stopped);
            ASSERT_EQ(told.size(), 1) << told.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(told[0].contains(fault.phrase)) << told[0].toStdString();
            EXPECT_EQ(dumpTables({"ZADANIA", "PRZEGLADY", "NAPRAWY"}), rows);
        }
    }

    // Read, the worker has his events and the system employee none.
    platform::db::forgetBusyWait();
    EXPECT_EQ(calendar::SyncRepairPerformerEvents(repair), 1);
    EXPECT_EQ(calendar::SyncInspectionPerformerEvents(inspection), 1);
    EXPECT_EQ(one(QStringLiteral("select group_concat(ID_PRA_ZAD) from ZADANIA")),
              worker + QLatin1Char(',') + worker);
}

}  // namespace
