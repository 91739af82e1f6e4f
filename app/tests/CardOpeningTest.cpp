// A record card or form whose opening cannot be read (another program's lock past the busy
// timeout, a damaged page of its table) is not shown: its first failed read ends the opening,
// the cause is told once (after the box of the helper that read, when it has one), no later
// read and no "not found" box follow, and nothing the clerk could confirm in it is saved over
// the record.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <functional>
#include <vector>

#include "calendar/PokazPowiadomienieFormUnit.h"
#include "core/DatabaseBusy.h"
#include "core/MainFormUnit.h"
#include "employees/PracownikFormUnit.h"
#include "employees/WypadekFormUnit.h"
#include "framework/uInterface.h"
#include "machines/PokazMaszynyFormUnit.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/Connection.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/ModalSeam.h"
#include "repairs/NaprawyFrameUnit.h"
#include "repairs/RepairsRegistration.h"
#include "repairs/ufrZgloszenieNP.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/ShellTestFixture.h"
#include "warehouse/uLogMag.h"
#include "warehouse/ufrCzeEdc.h"

namespace {

// The box of the older helpers' failed read (SelectToMap, DoSel and the like) before the cause.
const QString kHelperBox = QStringLiteral("Błąd zapytania");

// A machine with a repair, a request, an accident and a notification, an employee and a part,
// every text of theirs filled.
class CardOpeningTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The warehouse lends the repairs module its services, as in the program.
        warehouse::RegisterDataServices();
        repairs::RegisterRepairs();
        addUser(QStringLiteral("jan"), QStringLiteral("Jan-1"),
                QStringLiteral("MPNWRKOZDSJBGATLXCEFHIUVYQ1234567"), QString(), true);
        ASSERT_TRUE(loginAs(QStringLiteral("jan"), QStringLiteral("Jan-1")));
        machine = insert(
            "insert into MASZYNY (KOD_MAS, NAZWA_MAS, OPIS_MAS, RODZAJ_MAS, NR_FABRYCZNY_MAS) "
            "values ('T-1', 'Tokarka', 'hala 2', 0, 'F-77')");
        employee = insert(
            "insert into PRACOWNICY (KOD_PRA, IMIE_PRA, NAZWISKO_PRA, ULICA_PRA, OPIS_PRA) "
            "values ('P1', 'Jan', 'Kowalski', 'Polna 1', 'tokarz')");
        insert(QStringLiteral("insert into PRA2MAS (ID_PRA_P2M, ID_MAS_P2M, CZYNNOSCI_P2M) values "
                              "(%1, %2, 'obsługa')")
                   .arg(employee, machine));
        firm = insert("insert into KONTRAHENCI (KOD_KNT, NAZWA_KNT) values ('SRW', 'Serwis')");
        repair = insert(QStringLiteral("insert into NAPRAWY (ID_MAS_NAP, ID_PRA_NAP, "
                                       "DATA_NAPRAWY_NAP, DATA_USZKODZENIA_NAP, "
                                       "PRZYCZYNA_USZKODZENIA_NAP, PODJETE_SRODKI_NAP, "
                                       "UWAGI_NAP, FK_KNT) values (%1, %2, '2024-05-02 10:00:00', "
                                       "'2024-05-02 08:00:00', 'łożysko', 'wymiana', 'ok', %3)")
                            .arg(machine, employee, firm));
        request = insert(QStringLiteral("insert into ZGLOSZENIE (ID_MAS_ZGL, NR_ZGLOSZENIA_ZGL, "
                                        "OPIS_ZGL, UWAGI_ZGL, TYP_ZGL) values (%1, 7, "
                                        "'stuk', 'pilne', 0)")
                             .arg(machine));
        accident = insert(QStringLiteral("insert into WYPADKI (ID_MAS_WYP, PRZYCZYNA_WYP, "
                                         "OKOLICZNOSCI_WYP, UWAGI_WYP, DATA_WYPADKU_WYP) values "
                                         "(%1, 'poślizg', 'mokra posadzka', 'brak', "
                                         "'2024-04-01 07:30:00')")
                              .arg(machine));
        insert(QStringLiteral("insert into WYP2PRA (ID_WYP_W2P, ID_PRA_W2P, OPIS_W2P) values "
                              "(%1, %2, 'stłuczenie')")
                   .arg(accident, employee));
        notification = insert(
            "insert into POWIADOMIENIA (OPIS_POW, DATA_ZDARZENIA_POW, DATA_START_POW, ID_SPO_POW) "
            "values ('przegląd UDT', '2024-06-01', '2024-05-25', 1)");
        part = insert(
            "insert into CZESCI (NAZWA_CZE, KOD_CZE, JEDNOSTKA_CZE, OPIS_CZE) values "
            "('Łożysko', 'L-6204', 'szt', 'kulkowe')");
    }
    void TearDown() override {
        core::UnregisterModule(110);
        ShellTest::TearDown();
    }
    QString insert(const QString& sql) {
        db().execute(sql);
        return QString::number(db().lastInsertId());
    }
    QString insert(const char* sql) { return insert(QString::fromUtf8(sql)); }

    // The repairs module, its list on the repair.
    repairs::TNaprawyFrame* repairsModule() {
        form->resize(1280, 800);
        form->WczytajModul(110);
        auto* frame = form->findChild<repairs::TNaprawyFrame*>();
        EXPECT_NE(frame, nullptr);
        return frame;
    }

    // Every row of the cards' tables, in key order.
    QString dump() {
        return dumpTables({"MASZYNY", "PRACOWNICY", "PRA2MAS", "NAPRAWY", "ZGLOSZENIE", "WYPADKI",
                           "WYP2PRA", "POWIADOMIENIA", "CZESCI", "KONTRAHENCI"});
    }

    platform::db::Connection other;
    QString machine, employee, firm, repair, request, accident, notification, part;
};

TEST_F(CardOpeningTest, ACardStopsAtItsFirstFailedReadWithTheCauseToldOnce) {
    repairs::TNaprawyFrame* repairs = repairsModule();
    ASSERT_NE(repairs, nullptr);
    struct Card {
        const char* what;
        const char* table;  // its record's, damaged
        std::function<void()> open;
        // Whether the first failed read is an older helper's, whose own box comes before the
        // cause: under the lock (the card's first read of all) and on the damaged page (a card
        // reads its record for the save's check first, which has no box of its own).
        bool helperBoxLocked;
        bool helperBoxDamaged;
    };
    const std::vector<Card> cards = {
        {"the machine card", "MASZYNY",
         [this] {
             TPokazMaszyneForm card;
             card.Execute(machine, 400);
         },
         true, false},
        {"the machine card's copy", "MASZYNY",
         [this] {
             TPokazMaszyneForm card;
             card.Clone(machine);
         },
         true, false},
        // The list reads the repair's firm for its card.
        {"the repair card from its list", "NAPRAWY", [repairs] { repairs->sbEdytuj->click(); },
         true, true},
        {"the repair card", "NAPRAWY",
         [this] {
             repairs::ShowRepairCard(repair, machine, QStringLiteral("Tokarka"), employee,
                                     QStringLiteral("Kowalski"), QStringLiteral("Jan"), QString(),
                                     firm, QString(), nullptr);
         },
         true, false},
        {"the employee editor", "PRACOWNICY",
         [this] {
             employees::TPracownikForm editor;
             editor.Execute(employee, 400);
         },
         false, false},
        {"the accident editor", "WYPADKI",
         [this] {
             employees::TPokazWypadekForm editor;
             editor.Execute(accident, 400);
         },
         false, false},
        {"the request form", "ZGLOSZENIE",
         [this] {
             repairs::EditMachineRequest(request, machine, QStringLiteral("Tokarka"),
                                         QStringLiteral("T-1"));
         },
         true, true},
        {"the notification card", "POWIADOMIENIA",
         [this] { calendar::EditNotification(notification, nullptr, nullptr); }, false, false},
        {"the part editor", "CZESCI",
         [this] { Interface::EdcSimple<warehouse::TfrCzeEdc>(part, nullptr, nullptr); }, true,
         true},
    };
    for (const Card& card : cards) {
        const std::vector<zelmtest::DatabaseFault> faults = zelmtest::LockedAndDamagedFaults(
            db(), other, home.file(QStringLiteral("db/maszyny.mdb")), card.table);
        for (const zelmtest::DatabaseFault& fault : faults) {
            SCOPED_TRACE(std::string(card.what) + " " + fault.what);
            const bool locked = fault.phrase == core::DatabaseBusyMessage;
            const QString rows = dump();
            bool faulty = true;
            const auto cure = [&] {
                if (faulty)
                    fault.cure();
                faulty = false;
                platform::db::forgetBusyWait();
            };
            bool shown = false;
            // What the clerk would do once the fault is gone: confirm what the card shows.
            dialogs.next([&](QDialog* d) {
                shown = true;
                cure();
                if (auto* ok = d->findChild<QAbstractButton*>(QStringLiteral("sbOK")))
                    ok->click();
                if (d->isVisible())
                    d->reject();
            });
            platform::db::forgetBusyWait();
            fault.fault();
            const qsizetype before = this->shown().size();
            card.open();
            cure();
            platform::ui::clearModalHandlers();
            EXPECT_FALSE(shown);
            // Every box, of every kind.
            const QStringList told = this->shown().mid(before);
            const bool helperBox = locked ? card.helperBoxLocked : card.helperBoxDamaged;
            // The helper's box, when it has one, then the cause; nothing after them.
            EXPECT_EQ(told.size(), helperBox ? 2 : 1) << told.join(QLatin1Char('/')).toStdString();
            if (told.isEmpty())
                continue;
            if (helperBox && told.size() == 2) {
                EXPECT_TRUE(told.first().contains(kHelperBox)) << told.first().toStdString();
            }
            EXPECT_TRUE(told.last().contains(fault.phrase)) << told.last().toStdString();
            EXPECT_EQ(dump(), rows);
        }
    }
}

// A firm that is not there is no failed read: the repair card still says so, alone, and does
// not open.
TEST_F(CardOpeningTest, ARepairWhoseFirmIsGoneTellsTheMissingFirm) {
    db().execute(QStringLiteral("update NAPRAWY set FK_KNT = NULL where ID_NAP = ") + repair);
    repairs::TNaprawyFrame* repairs = repairsModule();
    ASSERT_NE(repairs, nullptr);
    bool shown = false;
    dialogs.next([&](QDialog* d) {
        shown = true;
        d->reject();
    });
    const qsizetype before = this->shown().size();
    repairs->sbEdytuj->click();
    platform::ui::clearModalHandlers();
    EXPECT_FALSE(shown);
    EXPECT_EQ(this->shown().mid(before),
              QStringList{QStringLiteral("Nie mogę znaleźć informacji o firmie naprawiającej!")});
}

}  // namespace
