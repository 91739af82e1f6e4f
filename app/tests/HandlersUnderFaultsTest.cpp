// The older routines that catch a failure of their own statement, and the handlers of the
// modules' clicks, under the faults of the database: another program holding it, a file
// opened read-only, a damaged page. Each tells the cause by its Polish sentence (after its own
// lead), writes nothing, and works once the fault is gone.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <functional>
#include <string>
#include <vector>

#include "core/uLogAppCtl.h"
#include "employees/uLogPracownicy.h"
#include "framework/TxDataSet.h"
#include "inspections/InspectionsRegistration.h"
#include "inspections/uLogPrzeglady.h"
#include "platform/controls/XPanel.h"
#include "platform/db/BusyFailures.h"
#include "repairs/RepairsRegistration.h"
#include "repairs/ZgloszenieRecord.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/ShellTestFixture.h"

namespace {

class HandlersUnderFaultsTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        shelltest::ShellTest::SetUp();
        machine = insert(QStringLiteral(
            "insert into MASZYNY (KOD_MAS, NAZWA_MAS, RODZAJ_MAS) values ('M-1', 'Tokarka', 0)"));
        employee =
            insert(QStringLiteral("insert into PRACOWNICY (KOD_PRA, IMIE_PRA, "
                                  "NAZWISKO_PRA, SYSTEMOWY) values ('P1', 'Jan', 'Nowak', 0)"));
    }
    qint64 insert(const QString& sql) {
        db().execute(sql);
        return db().lastInsertId();
    }
    int count(const char* table) {
        return one(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt();
    }
    QString path() { return home.file(QStringLiteral("db/maszyny.mdb")); }

    qint64 machine = 0;
    qint64 employee = 0;
};

TEST_F(HandlersUnderFaultsTest, WritesTellTheCauseAndWriteNothing) {
    const QString machineId = QString::number(machine);
    const QString employeeId = QString::number(employee);
    const std::vector<zelmtest::FaultedSave> writes = {
        {"employee's machines",
         [&] { return employees::AssignMachines(employeeId, {machineId}) == 1 ? 1 : 0; }},
        {"new request", [&] { return repairs::InsertBlankRequest(machineId) > 0 ? 1 : 0; }},
    };
    platform::db::Connection other;
    zelmtest::ExpectEachSaveRefusedWithItsCause(
        zelmtest::LockedAndReadOnlyFaults(db(), other, path()), writes, 0, *this,
        [&](const std::string& what) {
            EXPECT_EQ(count("PRA2MAS"), 0) << what;
            EXPECT_EQ(count("ZGLOSZENIE"), 0) << what;
            // The routine's own lead stays first; SQLite's text is only in the details.
            for (const Alert& alert : alerts)
                EXPECT_FALSE(alert.text.contains(QStringLiteral("database"))) << what;
        });

    platform::db::forgetBusyWait();
    alerts.clear();
    EXPECT_EQ(employees::AssignMachines(employeeId, {machineId}), 1);
    EXPECT_GT(repairs::InsertBlankRequest(machineId), 0);
    EXPECT_EQ(count("PRA2MAS"), 1);
    EXPECT_EQ(count("ZGLOSZENIE"), 1);
    EXPECT_TRUE(alerts.empty()) << alertTexts().join('|').toStdString();
}

// A read that another program's lock refuses: the busy sentence, not "Błąd zapytania" with
// the statement; the combo box keeps its items.
TEST_F(HandlersUnderFaultsTest, AComboBoxReadTellsABusyDatabaseByItsSentence) {
    QComboBox combo;
    combo.addItem(QStringLiteral("(brak)"));
    const QString sql = QStringLiteral("select id_mas, nazwa_mas from maszyny");
    platform::db::Connection other;
    const zelmtest::DatabaseFault locked =
        zelmtest::LockedAndReadOnlyFaults(db(), other, path())[0];
    platform::db::forgetBusyWait();
    locked.fault();
    EXPECT_EQ(core::FillComboWithComboIds(&combo, sql, QString(), QString(), QString()), -1);
    locked.cure();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(alertTexts(), QStringList{core::DatabaseBusyMessage});
    EXPECT_EQ(combo.count(), 1);

    platform::db::forgetBusyWait();
    alerts.clear();
    EXPECT_EQ(core::FillComboWithComboIds(&combo, sql, QString(), QString(), QString()), 0);
    EXPECT_GE(combo.findText(QStringLiteral("Tokarka")), 0);
    EXPECT_TRUE(alerts.empty());
}

// The dates of a machine's inspections on a file opened read-only: one sentence after the
// write transaction, not a "Błąd zapytania" with the statement for every inspection.
TEST_F(HandlersUnderFaultsTest, InspectionDatesOnAReadOnlyFileTellTheCauseOnce) {
    // Three inspections of the machine, done on their planned days.
    db().execute(QStringLiteral("insert into PRZEGLADY (ID_MAS_PRZ, DATA_NASTEPNEGO_PRZ, "
                                "DATA_WYK_PRZ) values (%1, '2024-03-01', '2024-03-01'), (%1, "
                                "'2024-06-01', '2024-06-01'), (%1, '2024-09-01', '2024-09-01')")
                     .arg(machine));
    platform::db::Connection other;
    const zelmtest::DatabaseFault readOnly =
        zelmtest::LockedAndReadOnlyFaults(db(), other, path())[1];
    readOnly.fault();
    inspections::RecomputeMachineInspectionDates(static_cast<int>(machine));
    readOnly.cure();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    ASSERT_EQ(alerts.size(), 1u) << alertTexts().join('|').toStdString();
    EXPECT_TRUE(alerts[0].text.contains(readOnly.phrase)) << alerts[0].text.toStdString();
    EXPECT_EQ(alerts[0].transactionLevel, 0);
    EXPECT_EQ(count("PRZEGLADY where DATA_OSTATNIA_PRZ is not null"), 0);

    alerts.clear();
    inspections::RecomputeMachineInspectionDates(static_cast<int>(machine));
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(count("PRZEGLADY where DATA_OSTATNIA_PRZ = '2024-09-01'"), 3);
}

}  // namespace

// The filter button and ticks of "Naprawy" and "Przeglądy" read the list again: under another
// program's lock or a damaged page the click tells the cause once and leaves the list not
// read, nothing thrown past it; once the fault is gone the same click reads it.
TEST_F(HandlersUnderFaultsTest, TheFilterClicksOfRepairsAndInspectionsTellAFailedReadInPlace) {
    repairs::RegisterRepairs();
    inspections::RegisterInspections();
    insert(QStringLiteral("insert into NAPRAWY (ID_MAS_NAP, DATA_NAPRAWY_NAP, WYKONANO_NAP) "
                          "values (%1, '2024-05-02 10:00:00', 'NIE')")
               .arg(machine));
    insert(QStringLiteral("insert into PRZEGLADY (ID_MAS_PRZ, DATA_NASTEPNEGO_PRZ) values (%1, "
                          "'2024-05-02')")
               .arg(machine));
    addUser(QStringLiteral("jan"), QStringLiteral("Jan-1"), QStringLiteral("NR"));
    ASSERT_TRUE(loginAs(QStringLiteral("jan"), QStringLiteral("Jan-1")));
    form->resize(1280, 800);
    struct Module {
        int number;
        const char* table;
        const char* list;
    };
    for (const Module& module :
         {Module{110, "NAPRAWY", "qNapNaprawy"}, Module{1100, "PRZEGLADY", "qPrzeglady"}}) {
        form->WczytajModul(module.number);
        QWidget* frame = form->CurrentModule;
        ASSERT_NE(frame, nullptr) << module.number;
        auto* list = frame->findChild<TxDataSet*>(QLatin1String(module.list));
        ASSERT_NE(list, nullptr) << module.list;
        ASSERT_EQ(list->RecordCount(), 1) << module.number;
        frame->findChild<TXPanel*>(QStringLiteral("pnlFiltrowanie"))->ChangeState();  // unfold
        platform::db::Connection other;
        for (const zelmtest::DatabaseFault& fault :
             zelmtest::LockedAndDamagedFaults(db(), other, path(), module.table)) {
            for (const char* control : {"sbFiltruj", "ckNieWykonane", "ckNieZatwierdzone"}) {
                SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                                 .arg(module.number)
                                 .arg(QLatin1String(fault.what), QLatin1String(control))
                                 .toStdString());
                auto* button = frame->findChild<QAbstractButton*>(QLatin1String(control));
                ASSERT_NE(button, nullptr);
                platform::db::forgetBusyWait();
                alerts.clear();
                fault.fault();
                EXPECT_NO_THROW(button->click());
                fault.cure();
                ASSERT_EQ(alerts.size(), 1u) << alertTexts().join('|').toStdString();
                EXPECT_TRUE(alerts[0].text.contains(fault.phrase)) << alerts[0].text.toStdString();
                EXPECT_TRUE(list->NotRead());

                platform::db::forgetBusyWait();
                alerts.clear();
                button->click();
                EXPECT_TRUE(alerts.empty()) << alertTexts().join('|').toStdString();
                EXPECT_FALSE(list->NotRead());
            }
        }
    }
}
