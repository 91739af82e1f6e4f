/*
 * Runs the inspection functions against a fresh database and compares the rows, history and
 * messages they leave. Tests build values with planned() and store them through save(), or write
 * bare rows with row() where reminders and history would be in the way. Failures are provoked by
 * triggers, locks and damaged pages; the checks then look for a complete rollback and for boxes
 * shown only outside the write. Messages pile up in alerts during a test, so it is cleared, or its
 * size noted, before a step whose messages matter, and alertAnswer sets the reply to the next
 * questions.
 */
#include <functional>
#include <string>
#include <vector>

#include "core/uLogApp.h"
#include "inspections/uLogPrzeglady.h"
#include "platform/clock/ProgramClock.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/DbError.h"
#include "tests/support/DamagedPages.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/FreshDatabaseTest.h"
#include "warehouse/uMagStan.h"

namespace inspectionstest {
namespace {

using inspections::InspectionValues;

// The layout in which the queries give dates back, so both sides compare as text.
QString iso(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

class InspectionsTest : public zelmtest::FreshDatabaseTest {
protected:
    void SetUp() override {
        FreshDatabaseTest::SetUp();
        machine = QString::number(insert(
            QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('T-1', 'Tokarka')")));
    }
    void TearDown() override {
        // The services outlive a test, and some tests store lambdas that refer to their own
        // locals. Emptying them here keeps a later test from calling into a finished one.
        inspections::WarehouseServices() = {};
        FreshDatabaseTest::TearDown();
    }

    // Values of an inspection not yet done. The reminder falls seven days before the plan, so a
    // plan of 2030-05-10 reminds on 2030-05-03, and the stop day is the planned day.
    InspectionValues planned(const QDate& date) {
        InspectionValues v;
        v.MachineId = machine;
        v.MachineName = QStringLiteral("Tokarka");
        v.LastDoneDate = QDate(2024, 1, 10);
        v.PlannedDate = date;
        v.ReminderDate = date.addDays(-7);
        v.StopDate = date;
        v.TypeId = QStringLiteral("1");
        v.FirmId = QStringLiteral("1");
        v.Login = QStringLiteral("ADMINISTRATOR");
        return v;
    }

    // Expects success but does not stop the test; the messages shown are added to the failure's
    // text to tell why the insert was refused.
    QString save(const InspectionValues& v) {
        QString id;
        EXPECT_EQ(inspections::InsertInspection(v, id), 1)
            << alertTexts().join(QLatin1Char('/')).toStdString();
        return id;
    }

    // An inspection row written directly: done and planned dates as SQL literals.
    QString row(const QString& done, const QString& plannedDate, const QString& machineId = {}) {
        // Dates are pasted in as SQL, either NULL or a quoted date. Going past InsertInspection,
        // the row gets no reminder, task or history entry.
        return QString::number(
            insert(QStringLiteral("insert into przeglady (id_mas_prz, data_wyk_prz, "
                                  "data_nastepnego_prz) values (%1, %2, %3)")
                       .arg(machineId.isEmpty() ? machine : machineId, done, plannedDate)));
    }

    // The column may be any SQL expression over the row, which the tests use to join several
    // columns or to make NULL visible.
    QString field(const QString& id, const QString& column) {
        return one(QStringLiteral("select %1 from przeglady where id_prz = %2").arg(column, id));
    }

    // The row as an editor would have read it on opening. UpdateInspection takes it beside the new
    // values, so it has to be loaded before the save it belongs to.
    core::TStringMap loaded(const QString& id) {
        core::TStringMap map;
        core::SelectToMap(&map, QStringLiteral("select * from przeglady where id_prz = ") + id);
        return map;
    }

    QString machine;
};

TEST_F(InspectionsTest, APlannedInspectionGetsOneLinkedReminderAndADoneOneNone) {
    const QDate date(2030, 5, 10);
    InspectionValues v = planned(date);
    v.PerformerIds[0] = QStringLiteral("1");
    const QString id = save(v);

    EXPECT_EQ(count(QStringLiteral("przeglady")), 1);
    const QString yesterday = iso(platform::clock::Today().addDays(-1));
    // The reminder's id_typ_pow holds the inspection's id, its event day is the planned date and
    // its start the reminder date. The marking date starts out as yesterday by the program's
    // clock, not by the system's.
    EXPECT_EQ(rows(QStringLiteral("select id_typ_pow, id_tpo_pow, data_zdarzenia_pow, "
                                  "data_start_pow, data_zaznaczenia_pow, id_spo_pow, opis_pow "
                                  "from powiadomienia")),
              QStringList{id + QStringLiteral("|9|2030-05-10|2030-05-03|") + yesterday +
                          QStringLiteral("|1|Przegląd maszyny: (T-1) Tokarka. Powiadomienie "
                                         "dodane automatycznie.")});
    EXPECT_EQ(rows(QStringLiteral("select id_mas_m2p, id_pow_m2p from mas2pow")),
              QStringList{machine + QStringLiteral("|") +
                          one(QStringLiteral("select id_pow from powiadomienia"))});
    // An add is recorded as action 0 with the inspection's id in both rec_id and kod; the delete
    // test further down sees action 2.
    EXPECT_EQ(rows(QStringLiteral("select akcja, modul, rec_id, kod from historia")),
              QStringList{QStringLiteral("0|3|%1|%1").arg(id)});
    EXPECT_GE(
        count(QStringLiteral("zadania"), QStringLiteral("id_tpz_zad = 4 and id_fk_zad = ") + id),
        1);
    EXPECT_EQ(
        alertTexts(),
        QStringList{QStringLiteral("Zostało ustawione powiadomienie o następnym przeglądzie.")});

    // The same values saved as already done: the history grows to two entries while reminders and
    // links stay at one, and no message appears.
    alerts.clear();
    InspectionValues done = planned(date);
    done.Done = true;
    done.DoneDate = QDate(2024, 2, 1);
    const QString doneId = save(done);
    EXPECT_EQ(field(doneId, QStringLiteral("data_wyk_prz")), QStringLiteral("2024-02-01"));
    EXPECT_EQ(count(QStringLiteral("powiadomienia")), 1);
    EXPECT_EQ(count(QStringLiteral("mas2pow")), 1);
    EXPECT_EQ(count(QStringLiteral("historia")), 2);
    EXPECT_TRUE(alerts.empty());

    // No reminder day: its reminder stores none (NULL, not an empty text).
    InspectionValues unreminded = planned(date);
    unreminded.ReminderDate = QDate();
    const QString unremindedId = save(unreminded);
    EXPECT_EQ(count(QStringLiteral("powiadomienia"),
                    QStringLiteral("data_start_pow is null and id_typ_pow = ") + unremindedId),
              1);
}

TEST_F(InspectionsTest, AFailedReminderLeavesNothingOfTheAttempt) {
    // The trigger lets the inspection's own row in and aborts at its reminder. The zero counts
    // below therefore prove that rows written earlier in the same attempt were taken back as well.
    exec(
        QStringLiteral("CREATE TEMP TRIGGER blokada BEFORE INSERT ON powiadomienia BEGIN "
                       "SELECT RAISE(ABORT, 'blokada'); END"));
    InspectionValues v = planned(QDate(2030, 5, 10));
    v.PerformerIds[0] = QStringLiteral("1");
    QString id;
    EXPECT_EQ(inspections::InsertInspection(v, id), -1099);
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Nie można dodać przeglądu!")});
    for (const char* table : {"przeglady", "powiadomienia", "mas2pow", "historia", "zadania"})
        EXPECT_EQ(count(QString::fromLatin1(table)), 0) << table;
}

// The machine's code, read inside the add's write, lies on a damaged page: its box waits
// until the write has ended, so that no other workstation's write waits for the clerk.
TEST_F(InspectionsTest, ABoxOfADamagedMachinePageWaitsForTheAddsEnd) {
    // Enough machines to spread the table over many pages, so that damage in its middle hits
    // machine rows. With the fixture's own machine the ids run from 1 to 1501, the range searched
    // below.
    exec(QStringLiteral(
        "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 1500) "
        "INSERT INTO MASZYNY (kod_mas, nazwa_mas) SELECT printf('G%04d', n), 'Maszyna ' || n "
        "FROM s;"));
    // Keeps the file's undamaged bytes for the rewrite at the end of the test.
    const QByteArray sound = zelmtest::DamageTableMiddle(db(), QStringLiteral("MASZYNY"));
    // The first machine whose row cannot be read.
    QString damaged;
    // Reads one machine at a time, since a query over the whole table would fail without telling
    // which id lies on the damaged page.
    for (int id = 1; id <= 1501 && damaged.isEmpty(); ++id) {
        try {
            db().select(QStringLiteral("select kod_mas from maszyny where id_mas = %1").arg(id));
        } catch (const platform::db::DbError&) {
            damaged = QString::number(id);
        }
    }
    ASSERT_FALSE(damaged.isEmpty());

    InspectionValues v = planned(QDate(2030, 5, 10));
    v.MachineId = damaged;
    QString id;
    EXPECT_EQ(inspections::InsertInspection(v, id), -1099);
    // The failed read, its cause and the add's failure, each once the write has rolled back.
    const QStringList texts = shown();
    ASSERT_EQ(texts.size(), 3) << texts.join(QLatin1Char('/')).toStdString();
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Błąd zapytania"))) << texts[0].toStdString();
    EXPECT_TRUE(texts[1].contains(QStringLiteral("jest uszkodzony"))) << texts[1].toStdString();
    EXPECT_EQ(texts[2], QStringLiteral("Nie można dodać przeglądu!"));
    // Each alert carries the transaction level at the moment it was shown. Zero means the write
    // had already ended and held no lock while the box waited.
    for (const Alert& alert : alerts)
        EXPECT_EQ(alert.transactionLevel, 0) << alert.text.toStdString();
    EXPECT_FALSE(db().inWriteTransaction());
    for (const char* table : {"przeglady", "powiadomienia", "mas2pow", "historia"})
        EXPECT_EQ(count(QString::fromLatin1(table)), 0) << table;
    zelmtest::RewriteFile(db(), sound);
}

TEST_F(InspectionsTest, InsertAndUpdateKeepTheirTrimmingAndTheCounterRule) {
    InspectionValues v = planned(QDate(2030, 5, 10));
    // On insert the first performer is trimmed and put in capitals and the second only trimmed,
    // while the invoice number keeps its spaces. The amount "12,5" is stored as 12.5 and "abc" as
    // 0.
    v.PerformerNames = {QStringLiteral(" kowalski jan "), QStringLiteral(" Nowak "), {}, {}, {}};
    v.InvoiceNumber = QStringLiteral(" F/1 ");
    v.PerformerAmounts[0] = QStringLiteral("12,5");
    v.PerformerAmounts[4] = QStringLiteral("abc");
    v.CounterReading = QStringLiteral("1234,5");
    const QString id = save(v);
    // Joining with || gives NULL as soon as one part is NULL, hence the coalesce around the
    // counter. Numbers joined inside SQL show a decimal point, whereas one read on its own comes
    // back with a comma, as in the cost test.
    const QString columns = QStringLiteral(
        "wykonawca_prz || '|' || wykonawca2_prz || '|' || nr_faktury_prz || '|' || "
        "kwotapra1_prz || '|' || kwotapra5_prz || '|' || coalesce(stan_licznika_prz, 'NULL') "
        "|| '|' || id_praodb_prz || '|' || id_zgl_prz || '|' || id_udtknt_prz");
    EXPECT_EQ(field(id, columns), QStringLiteral("KOWALSKI JAN|Nowak| F/1 |12.5|0.0|1234.5|1|0|1"));

    // A negative reading is accepted after the question ("Tak") and stored as none.
    const struct {
        // The cases run in order on the same row, so each starts from what the one before stored.
        // The refused "-3" (answer 2) thus finds and leaves NULL. Empty text and "x" are stored as
        // none without being refused.
        const char* counter;
        int answer;
        int result;
        const char* stored;
    } counters[] = {
        {"", 1, 1, "NULL"},
        {"-3", 1, 1, "NULL"},
        {"-3", 2, -7099, "NULL"},
        {"x", 1, 1, "NULL"},
        {"7", 1, 1, "7"},
        {"123456789", 1, 1, "123456789"},
        {"1234567,89", 1, 1, "1234567,89"},
    };
    for (const auto& c : counters) {
        v.CounterReading = QString::fromLatin1(c.counter);
        alertAnswer = c.answer;
        // The row is loaded afresh for each case, so the opened state matches the save before it.
        EXPECT_EQ(inspections::UpdateInspection(v, id, loaded(id)), c.result) << c.counter;
        EXPECT_EQ(field(id, QStringLiteral("coalesce(stan_licznika_prz, 'NULL')")),
                  QString::fromLatin1(c.stored))
            << c.counter;
    }
    // An update does the reverse of the insert for these two: the second performer keeps its
    // spaces and the invoice number loses them.
    EXPECT_EQ(field(id, QStringLiteral("wykonawca2_prz || '|' || nr_faktury_prz")),
              QStringLiteral(" Nowak |F/1"));
}

TEST_F(InspectionsTest, ValidationRefusesWithoutAMachineAndAsksAboutShortDowntime) {
    InspectionValues v = planned(QDate(2030, 5, 10));
    // A machine id of "0" counts as no machine, and the insert is refused before anything is
    // written.
    v.MachineId = QStringLiteral("0");
    QString id;
    EXPECT_EQ(inspections::InsertInspection(v, id), -7099);
    EXPECT_EQ(alertTexts(),
              QStringList{QStringLiteral(
                  "Pole 'Nazwa Maszyny' nie może być puste! Proszę wskazać maszynę")});

    v = planned(QDate(2030, 5, 10));
    // A downtime of 60 minutes is shorter than the 120 of the work, which raises a question;
    // answer 2 declines and the validation fails.
    v.DurationMinutes = 120;
    v.DowntimeMinutes = 60;
    alertAnswer = 2;
    EXPECT_FALSE(inspections::ValidateInspection(v));
    v.LineInspectionId = QStringLiteral("4");  // the line inspection owns the downtime
    alerts.clear();
    EXPECT_TRUE(inspections::ValidateInspection(v));
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(count(QStringLiteral("przeglady")), 0);
}

TEST_F(InspectionsTest, DatesOfEarlierAndLaterDoneInspections) {
    // Done on 10 January and twice on 5 March, one plan for 1 March, one row without dates, and a
    // planned row of machine 99 that must not mix with the others.
    const QString january = row(QStringLiteral("'2024-01-10'"), QStringLiteral("NULL"));
    const QString march = row(QStringLiteral("'2024-03-05'"), QStringLiteral("NULL"));
    const QString plannedFirst = row(QStringLiteral("NULL"), QStringLiteral("'2024-03-01'"));
    const QString sameDay = row(QStringLiteral("'2024-03-05'"), QStringLiteral("NULL"));
    const QString undated = row(QStringLiteral("NULL"), QStringLiteral("NULL"));
    const QString elsewhere =
        row(QStringLiteral("NULL"), QStringLiteral("'2024-05-01'"), QStringLiteral("99"));

    // Gives the machine's latest done date not after the limit: 5 March lies beyond 1 March, so 10
    // January is left.
    EXPECT_EQ(inspections::LastDoneDateBefore(machine, QStringLiteral("2024-03-01")),
              QStringLiteral("2024-01-10"));
    // An empty limit means no limit, and a machine without a done inspection gets today's date.
    EXPECT_EQ(inspections::LastDoneDateBefore(machine, QString()), QStringLiteral("2024-03-05"));
    EXPECT_EQ(inspections::LastDoneDateBefore(QStringLiteral("99"), QString()),
              iso(platform::clock::Today()));
    // The limit itself counts: an inspection done on that very day is found.
    EXPECT_EQ(inspections::LastDoneDateBefore(machine, QStringLiteral("2024-01-10")),
              QStringLiteral("2024-01-10"));

    // The results are SQL literals, quoted dates or NULL. "last" is the latest done date of the
    // machine. "previous" is the latest done date of another of its inspections, up to the row's
    // own done date, or its planned date if not done. The plan for 1 March therefore gets 5 March
    // as last and 10 January as previous.
    const struct {
        QString id;
        const char* last;
        const char* previous;
    } cases[] = {
        {january, "'2024-03-05'", "NULL"},
        {march, "'2024-03-05'", "'2024-03-05'"},  // the same-day pair counts each other
        {sameDay, "'2024-03-05'", "'2024-03-05'"},
        {plannedFirst, "'2024-03-05'", "'2024-01-10'"},
        {undated, "'2024-03-05'", "NULL"},  // not done and no plan
        {elsewhere, "NULL", "NULL"},        // no done inspection of its machine
    };
    for (const auto& c : cases) {
        QString last, previous;
        ASSERT_TRUE(inspections::ComputeInspectionDates(c.id.toInt(), last, previous));
        EXPECT_EQ(last, QString::fromLatin1(c.last)) << c.id.toStdString();
        EXPECT_EQ(previous, QString::fromLatin1(c.previous)) << c.id.toStdString();
    }

    // The one-pass recomputation writes what the per-inspection query gives.
    EXPECT_TRUE(inspections::RecomputeInspectionDates(march.toInt()));
    EXPECT_TRUE(inspections::RecomputeInspectionDates(elsewhere.toInt()));
    for (const auto& c : cases) {
        // The stored value reads back as a bare date, or as empty text for NULL; this turns it
        // into the literal form used in the table of cases.
        const auto literal = [](const QString& value) {
            return value.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + value + '\'';
        };
        EXPECT_EQ(literal(field(c.id, QStringLiteral("data_ostatnia_prz"))),
                  QString::fromLatin1(c.last));
        EXPECT_EQ(literal(field(c.id, QStringLiteral("data_poprzednia_prz"))),
                  QString::fromLatin1(c.previous))
            << c.id.toStdString();
    }
}

TEST_F(InspectionsTest, SavingAsDoneClosesTheReminderMarksTheRequestAndOffersTheReservations) {
    const QString request =
        QString::number(insert(QStringLiteral("insert into zgloszenie (id_mas_zgl, wykonano_zgl) "
                                              "values (%1, 0)")
                                   .arg(machine)));
    InspectionValues v = planned(QDate(2030, 5, 10));
    v.RequestId = request;
    const QString id = save(v);
    // A series generated from it, with a later planned inspection.
    const QString next = row(QStringLiteral("NULL"), QStringLiteral("'2030-06-10'"));
    // The link in id_prz_prz makes the later plan part of the series that starts at the saved
    // inspection; the offer to copy reservations looks for such a plan.
    exec(QStringLiteral("update przeglady set id_prz_prz = %1 where id_prz = %2").arg(id, next));
    const qint64 active = insert(QStringLiteral("insert into magazyny (nazwa_mgz) values ('A')"));
    const qint64 closed = insert(QStringLiteral("insert into magazyny (nazwa_mgz) values ('B')"));
    const qint64 part = insert(QStringLiteral("insert into czesci (kod_cze) values ('Ł-1')"));
    // Two reservations of the same part: 2.5 pieces in the active warehouse, already issued, and 1
    // piece in the closed one. Both belong to person 5.
    exec(QStringLiteral("insert into rezerwacje (typ_rez, id_napprz_rez, id_cze_rez, id_mgz_rez, "
                        "sztuk_rez, wydane_rez, id_os_rez) values ('P', %1, %2, %3, 2.5, 'TAK', "
                        "5), ('P', %1, %2, %4, 1, 'NIE', 5)")
             .arg(id)
             .arg(part)
             .arg(active)
             .arg(closed));

    int checkedOutsideTransaction = 0;
    inspections::WarehouseServices().IsWarehouseActive = [active](const QString& warehouse) {
        return warehouse == QString::number(active);
    };
    // Counts a check only when no transaction is open; one made inside the write would leave the
    // count short of the expected 1.
    inspections::WarehouseServices().CheckReservedAgainstStock = [&](const QString& checked) {
        EXPECT_EQ(checked, QString::number(part));
        if (db().transactionLevel() == 0)
            ++checkedOutsideTransaction;
    };

    // A save that leaves it planned touches neither the reminder nor the request.
    EXPECT_EQ(inspections::UpdateInspection(v, id, loaded(id)), 1);
    EXPECT_EQ(one(QStringLiteral("select id_spo_pow from powiadomienia")), QStringLiteral("1"));
    EXPECT_EQ(one(QStringLiteral("select wykonano_zgl from zgloszenie")), QStringLiteral("False"));

    alerts.clear();
    // Loaded while the inspection is still planned. The change from this state to done is what
    // triggers the closing of the reminder and the offer to copy.
    const core::TStringMap opened = loaded(id);
    v.Done = true;
    v.DoneDate = QDate(2030, 5, 12);
    EXPECT_EQ(inspections::UpdateInspection(v, id, opened), 1);
    EXPECT_EQ(alertTexts(),
              QStringList{QStringLiteral("Czy chcesz skopiować rezerwacje do następnego przeglądu "
                                         "nr %1 zaplanowanego na 2030-06-10 ?")
                              .arg(next)});
    // Only the reservation in the active warehouse is copied, with its 2.5 pieces. The copy starts
    // as not issued, and its person is 1 instead of the original 5.
    EXPECT_EQ(rows(QStringLiteral("select id_cze_rez, id_mgz_rez, sztuk_rez, wydane_rez, "
                                  "id_os_rez from rezerwacje where id_napprz_rez = ") +
                   next),
              QStringList{QStringLiteral("%1|%2|2,5|NIE|1").arg(part).arg(active)});
    EXPECT_EQ(checkedOutsideTransaction, 1);
    // The reminder's status goes from 1 to 2 and its marking date becomes the done date.
    EXPECT_EQ(rows(QStringLiteral("select id_spo_pow, data_zaznaczenia_pow from powiadomienia")),
              QStringList{QStringLiteral("2|2030-05-12")});
    EXPECT_EQ(one(QStringLiteral("select wykonano_zgl from zgloszenie")), QStringLiteral("True"));

    // Saving the done inspection again asks nothing; its marking date follows the done date.
    alerts.clear();
    v.DoneDate = QDate(2030, 5, 13);
    // The opened row is already done this time, so no copy is offered again and the next
    // inspection keeps its single reservation.
    EXPECT_EQ(inspections::UpdateInspection(v, id, loaded(id)), 1);
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(one(QStringLiteral("select data_zaznaczenia_pow from powiadomienia")),
              QStringLiteral("2030-05-13"));
    EXPECT_EQ(count(QStringLiteral("rezerwacje"), QStringLiteral("id_napprz_rez = ") + next), 1);
}

// Whether to offer the reservations' copy is read before the save: over a damaged page of the
// reservations it is no offer declined, and the inspection is not saved as done without it.
TEST_F(InspectionsTest, ADoneSaveWhoseReservationsAreNotReadStopsUnsaved) {
    InspectionValues v = planned(QDate(2030, 5, 10));
    const QString id = save(v);
    const QString next = row(QStringLiteral("NULL"), QStringLiteral("'2030-06-10'"));
    exec(QStringLiteral("update przeglady set id_prz_prz = %1 where id_prz = %2").arg(id, next));
    const qint64 part = insert(QStringLiteral("insert into czesci (kod_cze) values ('Ł-1')"));
    exec(QStringLiteral("insert into rezerwacje (typ_rez, id_napprz_rez, id_cze_rez, sztuk_rez, "
                        "wydane_rez) values ('P', %1, %2, 1, 'NIE')")
             .arg(id)
             .arg(part));
    // Read before the fault is set, as it stands for the editor opened while the database was
    // still sound.
    const core::TStringMap opened = loaded(id);
    v.Done = true;
    v.DoneDate = QDate(2030, 5, 12);
    v.ReceiverId = QStringLiteral("1");
    const zelmtest::DatabaseFault damaged =
        zelmtest::DamagedTableFault(db(), db().path(), "REZERWACJE");
    damaged.fault();
    alerts.clear();
    EXPECT_EQ(inspections::UpdateInspection(v, id, opened), -1099);
    // The fault is lifted before the checks, so that a failed one cannot leave the table damaged
    // and the final read sees the stored row.
    damaged.cure();
    const QStringList told = alertTexts();
    ASSERT_FALSE(told.isEmpty());
    EXPECT_TRUE(told.back().contains(QStringLiteral("uszkodzony")))
        << told.join(" / ").toStdString();
    // No question may appear: asking would mean that the unread reservations had been taken for an
    // answer.
    for (const QString& text : told)
        EXPECT_FALSE(text.startsWith(QStringLiteral("Czy chcesz"))) << text.toStdString();
    EXPECT_EQ(field(id, QStringLiteral("coalesce(data_wyk_prz, 'NULL')")), QStringLiteral("NULL"));
}

// A read that fails inside the write of the machine's inspection dates, of a series or of the
// reservations' copy (another program's lock, a damaged page of the table it reads) is no
// blank, no "none to copy" and no inactive warehouse: the write is rolled back whole, the
// failure answered, its cause told once after the rollback; a done save that copies the
// reservations is refused with it.
TEST_F(InspectionsTest, AReadFailedInsideTheDatesSeriesOrCopyWritesNothingAndIsToldOnce) {
    row(QStringLiteral("'2024-01-10'"), QStringLiteral("NULL"));
    const QString source = row(QStringLiteral("NULL"), QStringLiteral("'2024-03-05'"));
    const QString next = row(QStringLiteral("NULL"), QStringLiteral("'2024-06-05'"));
    exec(
        QStringLiteral("update przeglady set id_prz_prz = %1 where id_prz = %2").arg(source, next));
    const qint64 store = insert(QStringLiteral("insert into magazyny (nazwa_mgz) values ('A')"));
    const qint64 part = insert(QStringLiteral("insert into czesci (kod_cze) values ('Ł-1')"));
    exec(QStringLiteral("insert into rezerwacje (typ_rez, id_napprz_rez, id_cze_rez, id_mgz_rez, "
                        "sztuk_rez, wydane_rez) values ('P', %1, %2, %3, 2, 'NIE')")
             .arg(source)
             .arg(part)
             .arg(store));
    // Uses the real warehouse lookup, so that damage to MAGAZYNY reaches the copy through it; a
    // fixed answer would hide the failed read.
    inspections::WarehouseServices().IsWarehouseActive = [](const QString& warehouse) {
        return warehouse::IsActiveWarehouseId(warehouse);
    };
    InspectionValues done = planned(QDate(2024, 3, 5));
    done.Done = true;
    done.DoneDate = QDate(2024, 3, 6);
    done.ReceiverId = QStringLiteral("1");
    const core::TStringMap opened = loaded(source);
    const QString copyQuestion =
        QStringLiteral(
            "Czy chcesz skopiować rezerwacje do następnego przeglądu nr %1 "
            "zaplanowanego na 2024-06-05 ?")
            .arg(next);
    // The full contents of the tables these writes could touch, as text. Equal snapshots before
    // and after a failure show that nothing stayed behind.
    const auto snapshot = [this] {
        QStringList all;
        for (const char* table :
             {"PRZEGLADY", "POWIADOMIENIA", "MAS2POW", "ZADANIA", "REZERWACJE", "HISTORIA"})
            all << rows(QStringLiteral("select * from ") + QLatin1String(table));
        return all;
    };

    // A second connection for the lock. It is declared ahead of the fault that uses it and so
    // outlives it.
    platform::db::Connection other;
    const zelmtest::DatabaseFault locked = zelmtest::LockedFault(db(), other, db().path());
    const auto damaged = [this](const char* table) {
        return zelmtest::DamagedInPlaceFault(db(), table);
    };
    // Each operation is paired with the faults of the tables it reads. Failure is answered
    // differently by each: false, -1 or -1099, which the lambdas reduce to one bool.
    const struct {
        const char* what;
        std::vector<zelmtest::DatabaseFault> faults;
        std::function<bool()> failed;  // runs it: true when it answered its failure
        QStringList asked;             // the questions before the failure's box
    } cases[] = {
        {"the machine's inspection dates",
         {locked, damaged("PRZEGLADY")},
         [&] { return !inspections::RecomputeMachineInspectionDates(machine.toInt()); },
         {}},
        {"a series",
         {locked, damaged("PRZEGLADY"), damaged("MASZYNY")},
         [&] { return inspections::GenerateSeries(source, 1, 2, inspections::PU_MONTH, 5) == -1; },
         {}},
        {"the reservations' copy",
         {locked, damaged("REZERWACJE"), damaged("MAGAZYNY"), damaged("PRACOWNICY")},
         [&] { return inspections::CopyInspectionReservations(source, next) == -1; },
         {}},
        {"a done save copying them",
         {damaged("MAGAZYNY")},
         [&] { return inspections::UpdateInspection(done, source, opened) == -1099; },
         {copyQuestion}},
    };
    for (const auto& c : cases) {
        for (const zelmtest::DatabaseFault& fault : c.faults) {
            SCOPED_TRACE(std::string(c.what) + ", " + fault.what);
            const QStringList before = snapshot();
            // Messages are not cleared between cases, so the counts taken here mark where this
            // case's own begin.
            const qsizetype shownBefore = shown().size();
            const size_t alertsBefore = alerts.size();
            platform::db::forgetBusyWait();
            fault.fault();
            // The result is kept and judged after the cure, so that a failed check cannot leave
            // the fault in place for the next case.
            const bool failed = c.failed();
            fault.cure();
            EXPECT_TRUE(failed);
            const QStringList told = shown().mid(shownBefore);
            // Exactly one box beyond the expected questions. It comes last and has to contain the
            // phrase that belongs to the fault.
            ASSERT_EQ(told.size(), c.asked.size() + 1) << told.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(told.mid(0, c.asked.size()), c.asked);
            EXPECT_TRUE(told.back().contains(fault.phrase)) << told.back().toStdString();
            for (size_t i = alertsBefore; i < alerts.size(); ++i)
                EXPECT_EQ(alerts[i].transactionLevel, 0) << alerts[i].text.toStdString();
            EXPECT_FALSE(db().inWriteTransaction());
            EXPECT_EQ(snapshot(), before);
        }
    }

    // Read, each writes what it was asked to.
    platform::db::forgetBusyWait();
    alerts.clear();
    EXPECT_TRUE(inspections::RecomputeMachineInspectionDates(machine.toInt()));
    // The January inspection is the only done one of the machine, so it is both the last and the
    // previous date of the June plan.
    EXPECT_EQ(field(next, QStringLiteral("data_ostatnia_prz || '|' || data_poprzednia_prz")),
              QStringLiteral("2024-01-10|2024-01-10"));
    EXPECT_EQ(inspections::CopyInspectionReservations(source, next), 1);
    EXPECT_EQ(count(QStringLiteral("rezerwacje"), QStringLiteral("id_napprz_rez = ") + next), 1);
    EXPECT_EQ(inspections::GenerateSeries(source, 1, 2, inspections::PU_MONTH, 5), 0);
    // One inspection was linked to the source from the start, so three means that the series added
    // two.
    EXPECT_EQ(count(QStringLiteral("przeglady"), QStringLiteral("id_prz_prz = ") + source), 3);
    EXPECT_TRUE(alerts.empty()) << alertTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(InspectionsTest, DeleteRemovesReservationsUnlinksIssuedPartsAndRollsBackAFailure) {
    const QString id = save(planned(QDate(2030, 5, 10)));
    const qint64 part = insert(QStringLiteral("insert into czesci (kod_cze) values ('Ł-1')"));
    // Reservations and issued lines of types P and N carry the same number in id_napprz. Only
    // those of type P belong to the inspection, so deleting has to look at the type as well as the
    // number.
    exec(QStringLiteral(
             "insert into rezerwacje (typ_rez, id_napprz_rez, id_cze_rez, wydane_rez) values "
             "('P', %1, %2, 'TAK'), ('P', %1, %2, 'NIE'), ('N', %1, %2, 'NIE');"
             "insert into pozycje_wz (id_cze_pwz, typ_nap_pwz, id_napprz_pwz) values (%2, 'P', "
             "%1), (%2, 'N', %1);")
             .arg(id)
             .arg(part));
    const int notifications = count(QStringLiteral("powiadomienia"));

    // Blocks the removal of the inspection's own row. That all three reservations and the issued
    // line are still there afterwards shows that the whole delete was rolled back.
    exec(
        QStringLiteral("CREATE TEMP TRIGGER blokada BEFORE DELETE ON przeglady BEGIN SELECT "
                       "RAISE(ABORT, 'blokada'); END"));
    alerts.clear();
    EXPECT_EQ(inspections::DeleteInspection(id), -2);
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral(" Nie można usunąć przeglądu")});
    EXPECT_EQ(count(QStringLiteral("rezerwacje")), 3);
    EXPECT_EQ(count(QStringLiteral("pozycje_wz"), QStringLiteral("typ_nap_pwz = 'P'")), 1);

    exec(QStringLiteral("DROP TRIGGER blokada"));
    QStringList changed;
    inspections::WarehouseServices().OnPartReservationsChanged = [&](const QString& p) {
        changed << p;
    };
    EXPECT_EQ(inspections::DeleteInspection(id), id.toInt());
    // The part is reported once although two of its reservations were removed.
    EXPECT_EQ(changed, QStringList{QString::number(part)});
    EXPECT_EQ(rows(QStringLiteral("select typ_rez from rezerwacje")),
              QStringList{QStringLiteral("N")});
    // The issued line stays but loses its link, with the type blanked and the number set to 0; the
    // line of type N is untouched.
    EXPECT_EQ(rows(QStringLiteral("select typ_nap_pwz, id_napprz_pwz from pozycje_wz order by "
                                  "id_pwz")),
              (QStringList{QStringLiteral("|0"), QStringLiteral("N|") + id}));
    EXPECT_EQ(count(QStringLiteral("przeglady")), 0);
    EXPECT_EQ(count(QStringLiteral("zadania"), QStringLiteral("id_fk_zad = ") + id), 0);
    // One fewer than before the delete: the inspection's own reminder went with it.
    EXPECT_EQ(count(QStringLiteral("powiadomienia")), notifications - 1);
    EXPECT_EQ(count(QStringLiteral("mas2pow")), 0);
    // One add and one delete: the failed attempt left no entry in the history.
    EXPECT_EQ(rows(QStringLiteral("select akcja, modul, rec_id from historia order by id")),
              (QStringList{QStringLiteral("0|3|") + id, QStringLiteral("2|3|") + id}));
}

TEST_F(InspectionsTest, CostIsPartsMediaLabourAndInvoice) {
    const QString id = row(QStringLiteral("NULL"), QStringLiteral("'2030-01-01'"));
    // A NULL labour cost counts as 0, so the sum is 100.5 + 0 + 20 = 120.5 rather than NULL.
    exec(QStringLiteral("update przeglady set koszt_czesci_prz = 100.5, koszt_rob_prz = NULL, "
                        "koszt_fak_prz = 20 where id_prz = ") +
         id);
    EXPECT_TRUE(inspections::RecomputeInspectionCost(id));
    EXPECT_EQ(field(id, QStringLiteral("koszt_prz")), QStringLiteral("120,5"));
    // The media rows add 9.5 + 10 = 19.5, which brings 120.5 to 140.
    exec(QStringLiteral("insert into media (id_prz_med, wartosc_med) values (%1, 9.5), (%1, 10)")
             .arg(id));
    EXPECT_TRUE(inspections::RecomputeInspectionCost(id));
    EXPECT_EQ(field(id, QStringLiteral("koszt_prz")), QStringLiteral("140"));
}

TEST_F(InspectionsTest, SeriesLookUpsFollowTheSourceOfTheSeries) {
    const QString source = row(QStringLiteral("'2024-01-05'"), QStringLiteral("'2024-01-05'"));
    const QString a = row(QStringLiteral("NULL"), QStringLiteral("'2024-03-01'"));
    const QString b = row(QStringLiteral("NULL"), QStringLiteral("'2024-02-01'"));
    const QString c = row(QStringLiteral("'2024-02-03'"), QStringLiteral("'2024-02-01'"));
    // The three rows point to the source, which has no link itself. The last one is done, so it is
    // no candidate for the next plan although it was planned for the same day as the second.
    exec(QStringLiteral("update przeglady set id_prz_prz = %1 where id_prz in (%2, %3, %4)")
             .arg(source, a, b, c));
    const QString outside = row(QStringLiteral("NULL"), QStringLiteral("'2024-02-01'"));

    // The earliest plan not yet done wins: 1 February comes before 1 March.
    EXPECT_EQ(inspections::NextPlannedInspectionInSeries(source), b);
    // Asked from a member, the search goes through the series' source, and may answer a plan
    // earlier than the member's own.
    EXPECT_EQ(inspections::NextPlannedInspectionInSeries(a), b);
    EXPECT_EQ(inspections::NextPlannedInspectionInSeries(outside), QStringLiteral("0"));
    // The source was done on 5 January, before this one, but is not counted; only the inspections
    // linked to it are.
    EXPECT_EQ(inspections::FirstDoneInspectionInSeries(a), c);
    EXPECT_EQ(inspections::FirstDoneInspectionInSeries(outside), QStringLiteral("0"));
    // An id that is not a plain number answers "0" and is not taken as a condition of the query.
    EXPECT_EQ(inspections::NextPlannedInspectionInSeries(QStringLiteral("1 or 1=1")),
              QStringLiteral("0"));
}

}  // namespace
}  // namespace inspectionstest
