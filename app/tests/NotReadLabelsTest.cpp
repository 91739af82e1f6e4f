// What a window reads again after its opening (a pick, the print of what was chosen), under
// another program's lock and over a damaged page: a value not read says "(nie odczytano)" in
// place of a blank or a guess, nothing of it is printed, and the clerk is told the one cause.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analyses/ufrCzasKartaWybor.h"
#include "core/MainFormServices.h"
#include "core/ModuleServices.h"
#include "core/NotReadText.h"
#include "employees/MaszynaPracownikFormUnit.h"
#include "framework/uInterface.h"
#include "platform/db/BusyFailures.h"
#include "platform/report/ReportDocument.h"
#include "platform/ui/FlatButton.h"
#include "production/ufrPrzezEdc.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/ShellTestFixture.h"

namespace {

class NotReadLabelsTest : public shelltest::ShellTest {
protected:
    void TearDown() override {
        core::PrintServices() = core::PrintServiceSlots();
        ShellTest::TearDown();
    }
    QString insert(const QString& sql) {
        db().execute(sql);
        return QString::number(db().lastInsertId());
    }
};

TEST_F(NotReadLabelsTest, EachShowsNotReadAndTellsOneCause) {
    const QString group = insert(QStringLiteral("insert into grupa (nazwa_gru) values ('PRASY')"));
    const QString machine = insert(
        QStringLiteral("insert into maszyny (kod_mas, nazwa_mas, id_gru_mas, rodzaj_mas) values "
                       "('P-1', 'Prasa', %1, 0)")
            .arg(group));
    const QString employee = insert(QStringLiteral(
        "insert into pracownicy (kod_pra, nazwisko_pra, imie_pra) values ('K-1', 'Nowak', 'Jan')"));
    core::ModuleServices().machines.MachinePicker = [&](QWidget*) {
        return QStringList{machine, QStringLiteral("Prasa"), QString(), QStringLiteral("OK")};
    };
    std::vector<platform::report::Document> previews;
    core::PrintServices().Preview = [&](const platform::report::Document& d, QWidget*) {
        previews.push_back(d);
    };

    // The event's editor, opened on the machine, whose kind it reads again after a pick.
    core::TStringMap params{{QStringLiteral("_@VAL#FK_MAS_PRZEZ"), machine}};
    const auto event =
        std::make_unique<production::TfrPrzezEdc>(QStringLiteral("0"), &params, nullptr);
    ASSERT_EQ(event->Execute(), 1);
    ASSERT_EQ(event->Label17->text(), QStringLiteral("Maszyna/Osprzęt"));
    // The assignment of a machine to an employee, its group read after the pick.
    std::unique_ptr<employees::TMaszynaPracownikForm> assignment;
    const auto pickForAssignment = [&] {
        assignment = std::make_unique<employees::TMaszynaPracownikForm>();
        dialogs.next([&](QDialog*) {
            assignment->sbSzukajMaszyny->click();
            assignment->sbAnuluj->click();
        });
        assignment->Execute(QStringLiteral("0"), QStringLiteral("0"), 400);
    };
    // The blank hours card for the employee and the machine.
    analyses::TfrCzasKartaWybor card(nullptr);
    card.Employee = {employee,  QStringLiteral("Nowak"), QStringLiteral("Jan"), QString(),
                     QString(), QStringLiteral("OK")};
    card.MachineIds = {machine};

    struct Site {
        const char* what;
        const char* table;  // the damaged one
        std::function<void()> act;
        std::function<void(const std::string& what)> check;
    };
    const std::vector<Site> sites = {
        {"an assignment's machine group", "GRUPA", pickForAssignment,
         [&](const std::string& what) {
             EXPECT_EQ(assignment->laGrupa->text(), core::NotReadText) << what;
         }},
        {"an event's device kind", "MASZYNY", [&] { event->ShowDeviceKind(); },
         [&](const std::string& what) {
             EXPECT_EQ(event->Label17->text(), core::NotReadText) << what;
         }},
        {"the hours card's machines", "MASZYNY", [&] { card.FillMachineList(); },
         [&](const std::string& what) {
             ASSERT_EQ(card.lvMaszyny->topLevelItemCount(), 1) << what;
             const QTreeWidgetItem* item = card.lvMaszyny->topLevelItem(0);
             EXPECT_EQ(item->text(0), core::NotReadText) << what;
             EXPECT_EQ(item->text(1), core::NotReadText) << what;
             // Still there to be taken off the list.
             EXPECT_EQ(item->data(0, Qt::UserRole).toString(), machine) << what;
         }},
        {"the hours card's print", "MASZYNY", [&] { card.sbOK->click(); },
         [&](const std::string& what) { EXPECT_TRUE(previews.empty()) << what; }},
    };

    platform::db::Connection other;
    for (const Site& site : sites) {
        for (const zelmtest::DatabaseFault& fault : zelmtest::LockedAndDamagedFaults(
                 db(), other, home.file(QStringLiteral("db/maszyny.mdb")), site.table)) {
            const std::string what = std::string(site.what) + ", " + fault.what;
            platform::db::forgetBusyWait();
            const qsizetype before = shown().size();
            fault.fault();
            site.act();
            fault.cure();
            const QStringList told = shown().mid(before);
            EXPECT_EQ(told.size(), 1) << what << ": " << told.join('|').toStdString();
            EXPECT_TRUE(told.value(0).contains(fault.phrase))
                << what << ": " << told.value(0).toStdString();
            site.check(what);
        }
    }

    // Read, each shows what it read and the card is printed.
    platform::db::forgetBusyWait();
    pickForAssignment();
    EXPECT_EQ(assignment->laGrupa->text(), QStringLiteral("PRASY"));
    event->ShowDeviceKind();
    EXPECT_EQ(event->Label17->text(), QStringLiteral("Maszyna/Osprzęt"));
    card.FillMachineList();
    ASSERT_EQ(card.lvMaszyny->topLevelItemCount(), 1);
    EXPECT_EQ(card.lvMaszyny->topLevelItem(0)->text(1), QStringLiteral("P-1"));
    card.sbOK->click();
    EXPECT_EQ(previews.size(), 1u);
}

}  // namespace
