/*
 * Checks how a lease's next instalment is worked out, how paying it changes the lease and adds a
 * reminder, and what deleting a lease takes along. The tests insert leases by SQL into a fresh
 * database holding one machine, call the contractors functions by lease id and read the tables
 * back as text. Return codes are checked together with the stored rows, because a refused or
 * failed payment has to leave the lease as it was. The last test breaks the table of reminder
 * types on purpose and repairs it before reading the results.
 */
#include "contractors/uLogKontrahenci.h"
#include "core/WriteTransaction.h"
#include "core/uLogApp.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/FreshDatabaseTest.h"

namespace leasingtest {
namespace {

class LeasingTest : public zelmtest::FreshDatabaseTest {
protected:
    void SetUp() override {
        FreshDatabaseTest::SetUp();
        // The machine has to exist before the first lease, since lease() writes its id into
        // id_mid_lsn.
        machine = QString::number(insert(QStringLiteral(
            "insert into maszyny (kod_mas, nazwa_mas) values ('W-1', 'Wiertarka')")));
    }
    QString lease(const QString& due, int period, const QString& remaining,
                  const QString& instalment,
                  const QString& remainingDepreciation = QStringLiteral("0"),
                  const QString& depreciation = QStringLiteral("0"), int leadDays = 0) {
        // An empty due date becomes an unquoted SQL NULL, which is how the test for a missing date
        // gets its row. The chained arg calls fill the lowest markers still open, so their order
        // must match the column list: machine and date take %1 and %2, the period %3, the four
        // amounts %4 to %7 and the lead days %8.
        return QString::number(insert(
            QStringLiteral("insert into leasingi (id_mid_lsn, data_splaty_raty_lsn, "
                           "fk_okres_splaty, poz_kwota_splaty_lsn, rata_mies_lsn, "
                           "poz_kwota_amortyzacji_lsn, kwota_mies_amortyzacji_lsn, "
                           "przypomnij_dni_lsn, ilosc_rat_lsn) values (%1, %2, %3, %4, %5, %6, "
                           "%7, %8, 10)")
                .arg(machine, due.isEmpty() ? QStringLiteral("NULL")
                                            : QLatin1Char('\'') + due + QLatin1Char('\''))
                .arg(period)
                .arg(remaining, instalment, remainingDepreciation, depreciation)
                .arg(leadDays)));
    }
    // Gives one "event date|start date|id_spo_pow" string per reminder, in order of insertion. The
    // join on the type name matters because id_typ_pow is shared by all notification types, so the
    // lease id alone could match a row of another type.
    QStringList reminders(const QString& leaseId) {
        return rows(QStringLiteral("select p.data_zdarzenia_pow || '|' || p.data_start_pow || '|' "
                                   "|| p.id_spo_pow from powiadomienia p join typpowiadomienia t "
                                   "on t.id_tpo = p.id_tpo_pow where t.nazwa_tpo = 'LEASINGI' "
                                   "and p.id_typ_pow = ") +
                    leaseId + QStringLiteral(" order by p.id_pow"));
    }
    QString machine;
};

TEST_F(LeasingTest, NextInstalmentFollowsThePeriodAndKeepsAmountsAtZeroOrAbove) {
    const struct {
        const char* due;
        int period;
        const char* remaining;
        const char* instalment;
        const char* next;
        const char* left;
    } cases[] = {
        {"2024-01-31", 2, "1000", "250", "2024-02-29", "750"},
        {"2024-02-29", 2, "1000", "250", "2024-03-29", "750"},
        {"2024-11-30", 3, "300", "500", "2025-02-28", "0"},
        {"2024-12-28", 1, "300", "100", "2025-01-04", "200"},
        {"2024-02-29", 4, "0", "0", "2025-02-28", "0"},
    };
    // A day missing from the target month falls back to its last day: 2024-01-31 plus a month
    // gives 2024-02-29. The next step counts from that stored date, so it gives 2024-03-29 and not
    // the 31st. An instalment of 500 against 300 left ends at 0, not at -200.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.due);
        const QString id =
            lease(QLatin1String(c.due), c.period, QLatin1String(c.remaining),
                  QLatin1String(c.instalment), QStringLiteral("1000"), QStringLiteral("250"));
        QString left, depreciation;
        QDate next;
        ASSERT_EQ(contractors::ComputeNextInstalment(id, left, depreciation, next), 1);
        EXPECT_EQ(next, QDate::fromString(QLatin1String(c.next), Qt::ISODate));
        EXPECT_EQ(left, QLatin1String(c.left));
        // Depreciation is the same in every case, 1000 - 250 = 750, whatever the period or the
        // instalment.
        EXPECT_EQ(depreciation, QStringLiteral("750"));
    }
    QString left, depreciation;
    QDate next;
    // The three refusals have codes of their own: -2 for a lease without a date, -3 for a period
    // outside the known ones (7 here), and -1 for an id with no lease behind it.
    EXPECT_EQ(contractors::ComputeNextInstalment(
                  lease(QString(), 2, QStringLiteral("1"), QStringLiteral("1")), left, depreciation,
                  next),
              -2);
    EXPECT_EQ(contractors::ComputeNextInstalment(
                  lease(QStringLiteral("2024-01-01"), 7, QStringLiteral("1"), QStringLiteral("1")),
                  left, depreciation, next),
              -3);
    EXPECT_EQ(contractors::ComputeNextInstalment(QStringLiteral("999"), left, depreciation, next),
              -1);
}

TEST_F(LeasingTest, PaymentBooksTheInstalmentAndAddsTheNextReminder) {
    const QString id =
        lease(QStringLiteral("2024-01-31"), 2, QStringLiteral("2500"), QStringLiteral("1000"),
              QStringLiteral("150"), QStringLiteral("200"), 5);
    ASSERT_EQ(contractors::PayLeaseInstalment(id), 1);
    // The loan part goes from 2500 to 1500, while depreciation of 150 less 200 stops at 0. The
    // ".0" comes from reading the stored amounts as text, unlike the plain "750" that
    // ComputeNextInstalment returns.
    EXPECT_EQ(one(QStringLiteral("select poz_kwota_splaty_lsn || '|' || poz_kwota_amortyzacji_lsn "
                                 "|| '|' || data_splaty_raty_lsn from leasingi where id_lsn = ") +
                  id),
              QStringLiteral("1500.0|0.0|2024-02-29"));
    // The reminder is for the new due date, not the one just paid, and starts the lease's 5 lead
    // days earlier: 2024-02-29 less 5 days is 2024-02-24.
    EXPECT_EQ(reminders(id), QStringList{QStringLiteral("2024-02-29|2024-02-24|1")});
    EXPECT_EQ(one(QStringLiteral("select count(*) from mas2pow")), QStringLiteral("0"));
    // A second payment starts from the date the first one stored and adds a reminder beside the
    // earlier one, so two remain.
    ASSERT_EQ(contractors::PayLeaseInstalment(id), 1);
    EXPECT_EQ(reminders(id).size(), 2);
    EXPECT_EQ(one(QStringLiteral("select data_splaty_raty_lsn from leasingi where id_lsn = ") + id),
              QStringLiteral("2024-03-29"));

    // Without a period or a date nothing is written.
    const QString noPeriod =
        lease(QStringLiteral("2024-01-31"), 9, QStringLiteral("100"), QStringLiteral("10"));
    // A refusal for an unknown period returns 0 and tells the user, which keeps it apart from the
    // -1 of a failed write.
    EXPECT_EQ(contractors::PayLeaseInstalment(noPeriod), 0);
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Nie podano okresu spłaty raty!")});
    EXPECT_TRUE(reminders(noPeriod).isEmpty());
    // A reminder that cannot be written takes the update back.
    exec(
        QStringLiteral("create temp trigger nopow before insert on powiadomienia begin "
                       "select raise(abort, 'no'); end"));
    // The date stays at 2024-03-29, where the second payment left it.
    EXPECT_EQ(contractors::PayLeaseInstalment(id), -1);
    EXPECT_EQ(one(QStringLiteral("select data_splaty_raty_lsn from leasingi where id_lsn = ") + id),
              QStringLiteral("2024-03-29"));
}

// A stored lead longer than the calendar: the payment is booked and its reminder starts at
// the first day a date column holds.
TEST_F(LeasingTest, APaymentWithAStoredLeadPastTheCalendarStartsItsReminderAtOnce) {
    // The values are the largest signed 32-bit number, one that no longer fits 32 bits, and the
    // largest signed 64-bit number, so both the reading of the lead and the date arithmetic are
    // pushed past their range.
    for (const char* lead : {"2147483647", "3000000000", "9223372036854775807"}) {
        SCOPED_TRACE(lead);
        const QString id =
            lease(QStringLiteral("2024-01-31"), 2, QStringLiteral("100"), QStringLiteral("10"));
        // The lead is set by an update because lease() takes it as an int, which could not carry
        // the two larger values.
        exec(QStringLiteral("update leasingi set przypomnij_dni_lsn = '%1' where id_lsn = %2")
                 .arg(QLatin1String(lead), id));
        EXPECT_EQ(contractors::PayLeaseInstalment(id), 1)
            << alertTexts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(reminders(id), QStringList{QStringLiteral("2024-02-29|0100-01-01|1")});
    }
}

TEST_F(LeasingTest, DeleteTakesOnlyTheLeasesOwnReminders) {
    const QString first =
        lease(QStringLiteral("2024-01-31"), 2, QStringLiteral("100"), QStringLiteral("10"));
    const QString second =
        lease(QStringLiteral("2024-01-31"), 2, QStringLiteral("100"), QStringLiteral("10"));
    ASSERT_GT(contractors::AddLeaseReminder(first), 0);
    ASSERT_GT(contractors::AddLeaseReminder(second), 0);
    // A notification of another type that names the same id.
    const QString other = QString::number(
        insert(QStringLiteral("insert into typpowiadomienia (nazwa_tpo) values ('TYP TESTOWY')")));
    // The row shares id_typ_pow with the first lease and differs in its type, so a delete that
    // matched the id alone would remove it too.
    insert(QStringLiteral("insert into powiadomienia (opis_pow, id_tpo_pow, id_typ_pow) values "
                          "('x', %1, %2)")
               .arg(other, first));
    EXPECT_EQ(contractors::DeleteLease(first), 1);
    EXPECT_EQ(one(QStringLiteral("select count(*) from leasingi where id_lsn = ") + first),
              QStringLiteral("0"));
    EXPECT_TRUE(reminders(first).isEmpty());
    EXPECT_EQ(reminders(second).size(), 1);
    // Counted by type directly, since reminders() looks at the LEASINGI type and would not show
    // this row.
    EXPECT_EQ(one(QStringLiteral("select count(*) from powiadomienia where id_tpo_pow = ") + other),
              QStringLiteral("1"));
}

// The reminders' type that cannot be read (a damaged page, a read the database refuses) is no
// type: the payment is not booked without its next reminder, and the failure is told once.
TEST_F(LeasingTest, APaymentWhoseReminderTypeIsNotReadBooksNothing) {
    const QString id =
        lease(QStringLiteral("2024-01-31"), 2, QStringLiteral("2500"), QStringLiteral("1000"));
    // Each fault carries a label, a step that breaks the table, a step that mends it and a phrase
    // expected in the alert. Renaming the table away makes a query that names it fail.
    const std::vector<zelmtest::DatabaseFault> faults = {
        zelmtest::DamagedInPlaceFault(db(), "TYPPOWIADOMIENIA"),
        {"refused",
         [this] { exec(QStringLiteral("alter table typpowiadomienia rename to tpo_away")); },
         [this] { exec(QStringLiteral("alter table tpo_away rename to typpowiadomienia")); },
         core::WriteFailedMessage}};
    for (const zelmtest::DatabaseFault& fault : faults) {
        SCOPED_TRACE(fault.what);
        // Cleared for each fault, so that the count of one alert below belongs to this payment
        // alone.
        alerts.clear();
        fault.fault();
        EXPECT_EQ(contractors::PayLeaseInstalment(id), -1);
        // The cure has to come before the checks, because reminders() itself joins the type table.
        // It also leaves the table whole for the next fault.
        fault.cure();
        EXPECT_EQ(one(QStringLiteral("select data_splaty_raty_lsn || '|' || poz_kwota_splaty_lsn "
                                     "from leasingi where id_lsn = ") +
                      id),
                  QStringLiteral("2024-01-31|2500.0"));
        EXPECT_TRUE(reminders(id).isEmpty());
        // Asserted rather than expected, since the next line reads the first element.
        ASSERT_EQ(alertTexts().size(), 1) << alertTexts().join('|').toStdString();
        EXPECT_TRUE(alertTexts()[0].contains(fault.phrase)) << alertTexts()[0].toStdString();
    }
}

}  // namespace
}  // namespace leasingtest
