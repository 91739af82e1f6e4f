// A record card or form whose record cannot be read (another program's lock past the busy
// timeout, a damaged page of its table) is not shown: the cause is told once, and nothing the
// clerk could confirm in it is saved over the record.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <functional>
#include <vector>

#include "calendar/PokazPowiadomienieFormUnit.h"
#include "core/DatabaseErrors.h"
#include "core/UserSession.h"
#include "employees/PracownikFormUnit.h"
#include "employees/WypadekFormUnit.h"
#include "machines/PokazMaszynyFormUnit.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/ModalSeam.h"
#include "repairs/NaprawyFrameUnit.h"
#include "repairs/ufrZgloszenieNP.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/ShellTestFixture.h"

namespace {

// A machine with a repair, a request, an accident and a notification, and an employee, every
// text of theirs filled.
class CardOpeningTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        makeForm();
        form->PrepareWindow();
        form->RightsText = QStringLiteral("MPNWRKOZDSJBGATLXCEFHIUVYQ1234567");
        core::UserSession() = {QStringLiteral("ADMINISTRATOR"), QStringLiteral("1"), true};
        machine = insert(
            "insert into MASZYNY (KOD_MAS, NAZWA_MAS, OPIS_MAS, RODZAJ_MAS, NR_FABRYCZNY_MAS) "
            "values ('T-1', 'Tokarka', 'hala 2', 0, 'F-77')");
        employee = insert(
            "insert into PRACOWNICY (KOD_PRA, IMIE_PRA, NAZWISKO_PRA, ULICA_PRA, OPIS_PRA) "
            "values ('P1', 'Jan', 'Kowalski', 'Polna 1', 'tokarz')");
        insert(QStringLiteral("insert into PRA2MAS (ID_PRA_P2M, ID_MAS_P2M, CZYNNOSCI_P2M) values "
                              "(%1, %2, 'obsługa')")
                   .arg(employee, machine));
        repair = insert(QStringLiteral("insert into NAPRAWY (ID_MAS_NAP, ID_PRA_NAP, "
                                       "DATA_NAPRAWY_NAP, DATA_USZKODZENIA_NAP, "
                                       "PRZYCZYNA_USZKODZENIA_NAP, PODJETE_SRODKI_NAP, "
                                       "UWAGI_NAP, FK_KNT) values (%1, %2, '2024-05-02 10:00:00', "
                                       "'2024-05-02 08:00:00', 'łożysko', 'wymiana', 'ok', 1)")
                            .arg(machine, employee));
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
    }
    QString insert(const QString& sql) {
        db().execute(sql);
        return QString::number(db().lastInsertId());
    }
    QString insert(const char* sql) { return insert(QString::fromUtf8(sql)); }

    // Every row of the cards' tables, in key order.
    QString dump() {
        return dumpTables({"MASZYNY", "PRACOWNICY", "PRA2MAS", "NAPRAWY", "ZGLOSZENIE", "WYPADKI",
                           "WYP2PRA", "POWIADOMIENIA"});
    }

    platform::db::Connection other;
    QString machine, employee, repair, request, accident, notification;
};

TEST_F(CardOpeningTest, ACardWhoseRecordIsNotReadIsNotShownAndSavesNothing) {
    struct Card {
        const char* what;
        const char* table;  // its record's, damaged
        std::function<void()> open;
    };
    const std::vector<Card> cards = {
        {"the machine card", "MASZYNY",
         [this] {
             TPokazMaszyneForm card;
             card.Execute(machine, 400);
         }},
        {"the repair card", "NAPRAWY",
         [this] {
             repairs::ShowRepairCard(repair, machine, QStringLiteral("Tokarka"), employee,
                                     QStringLiteral("Kowalski"), QStringLiteral("Jan"), QString(),
                                     QStringLiteral("1"), QString(), nullptr);
         }},
        {"the employee editor", "PRACOWNICY",
         [this] {
             employees::TPracownikForm editor;
             editor.Execute(employee, 400);
         }},
        {"the accident editor", "WYPADKI",
         [this] {
             employees::TPokazWypadekForm editor;
             editor.Execute(accident, 400);
         }},
        {"the request form", "ZGLOSZENIE",
         [this] {
             repairs::EditMachineRequest(request, machine, QStringLiteral("Tokarka"),
                                         QStringLiteral("T-1"));
         }},
        {"the notification card", "POWIADOMIENIA",
         [this] { calendar::EditNotification(notification, nullptr, nullptr); }},
    };
    for (const Card& card : cards) {
        const std::vector<zelmtest::DatabaseFault> faults = zelmtest::LockedAndDamagedFaults(
            db(), other, home.file(QStringLiteral("db/maszyny.mdb")), card.table);
        for (const zelmtest::DatabaseFault& fault : faults) {
            SCOPED_TRACE(std::string(card.what) + " " + fault.what);
            const QString before = dump();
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
            alerts.clear();
            try {
                card.open();
            } catch (const std::exception& e) {
                // A form whose own making reads (its lists of choices) ends the action: told
                // as the program's exception display tells it.
                core::ShowFailure(e);
            }
            cure();
            platform::ui::clearModalHandlers();
            EXPECT_FALSE(shown);
            ASSERT_EQ(alertTexts().size(), 1) << alertTexts().join(QLatin1Char('/')).toStdString();
            EXPECT_TRUE(alertTexts()[0].contains(fault.phrase)) << alertTexts()[0].toStdString();
            EXPECT_EQ(dump(), before);
        }
    }
}

}  // namespace
