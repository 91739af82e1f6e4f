/*
 * Exercises date shifting and series generation against a database set up for each test. The
 * fixture stores one machine, source() adds the inspection that a series starts from, and
 * freeWeekends() must be set before generating, because planned days are moved to working ones. A
 * test then calls GenerateSeries and reads the tables back: a success is judged by copies,
 * reminders, machine links and tasks, a refusal by its return code, the alerts raised and the
 * absence of copies. The first test needs no records and checks ShiftDateByUnit alone.
 */
#include "inspections/uLogPrzeglady.h"
#include "platform/clock/ProgramClock.h"
#include "tests/support/FreshDatabaseTest.h"

namespace inspectionstest {
namespace {

// Each test gets its own machine through SetUp. The helpers write SQL directly, so a test can
// prepare rows without going through the editor's validation.
class SeriesTest : public zelmtest::FreshDatabaseTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, since the insert below needs its database.
        FreshDatabaseTest::SetUp();
        // The new id is kept as text because it is only pasted into further SQL and conditions.
        machine = QString::number(insert(
            QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('T-1', 'Tokarka')")));
    }

    // Both columns take the same %1, so Saturday and Sunday are switched together; true is stored
    // as -1.
    void freeWeekends(bool free) {
        exec(QStringLiteral("update konfiguracja set wolna_sobota = %1, wolna_niedziela = %1")
                 .arg(free ? -1 : 0));
    }

    // A saved inspection planned for the date, done by performer 1, an overhaul.
    QString source(const QString& plannedDate) {
        // %2 fills both the planned and the done date, so the source counts as done on its planned
        // day. The performer, minutes, request and overhaul values are all non-zero, which lets a
        // test tell a column that a copy clears from one it keeps.
        return QString::number(insert(
            QStringLiteral("insert into przeglady (id_mas_prz, data_prz, data_nastepnego_prz, "
                           "data_wyk_prz, wykonawca_prz, id_wyk1_prz, czas_wykonawca1_prz, "
                           "id_zgl_prz, remont_prz, zakres_prz) values (%1, '2023-12-01', '%2', "
                           "'%2', 'KOWALSKI', 3, 60, 4, -1, 'Wymiana oleju')")
                .arg(machine, plannedDate)));
    }

    // "DATA_PRZ|DATA_NASTEPNEGO_PRZ" of the generated copies in key order.
    QStringList copies(const QString& sourceId) {
        // Key order is creation order, so row k is the k-th copy even when two copies share a
        // planned day.
        return rows(QStringLiteral("select data_prz, data_nastepnego_prz from przeglady where "
                                   "id_prz_prz = %1 order by id_prz")
                        .arg(sourceId));
    }

    QString machine;
};

// The two-month case tells counting from the base apart from stepping: 31 January plus two months
// is 31 March, while stepping through 29 February would end on 29 March.
TEST_F(SeriesTest, ShiftDateByUnitCountsFromTheBaseAndClampsMonthEnds) {
    const QDate endOfJanuary(2024, 1, 31);
    // An empty expected text means that no day is returned. The pair 7976 and 7975 years brackets
    // the upper limit: from 2024 they lead to the years 10000 and 9999.
    const struct {
        int unit;
        qint64 period;
        int multiplier;
        QDate base;
        const char* expected;
    } cases[] = {
        {inspections::PU_DAY, 10, 2, endOfJanuary, "2024-02-20"},
        {inspections::PU_WEEK, 1, 3, endOfJanuary, "2024-02-21"},
        {inspections::PU_MONTH, 1, 1, endOfJanuary, "2024-02-29"},
        {inspections::PU_MONTH, 1, 2, endOfJanuary, "2024-03-31"},
        {inspections::PU_MONTH, 1, 3, endOfJanuary, "2024-04-30"},
        {inspections::PU_YEAR, 1, 1, QDate(2024, 2, 29), "2025-02-28"},
        {inspections::PU_YEAR, 2, 2, QDate(2024, 2, 29), "2028-02-29"},
        {inspections::PU_MONTH, 0, 5, endOfJanuary, "2024-01-31"},
        {7, 1, 1, endOfJanuary, "2024-01-31"},
        // Past the last day a date column holds: no day.
        {inspections::PU_DAY, 2147483647, 2, endOfJanuary, ""},
        {inspections::PU_WEEK, 3000000000LL, 1, endOfJanuary, ""},
        {inspections::PU_MONTH, 1000000, 1, endOfJanuary, ""},
        {inspections::PU_YEAR, 7976, 1, endOfJanuary, ""},
        {inspections::PU_YEAR, 7975, 1, endOfJanuary, "9999-01-31"},
    };
    for (const auto& c : cases) {
        // A null QString equals an empty one, so the cases without a day compare equal to "".
        EXPECT_EQ(inspections::ShiftDateByUnit(c.unit, c.period, c.multiplier, c.base),
                  QString::fromLatin1(c.expected))
            << c.unit << " " << c.period << "x" << c.multiplier;
    }
}

TEST_F(SeriesTest, MonthlyCopiesCountFromTheSourceAndChainTheirLastDates) {
    // 31 March 2024 is a Sunday; with free weekends the second copy would be moved and the month
    // ends below would not match.
    freeWeekends(false);
    const QString id = source(QStringLiteral("2024-01-31"));
    EXPECT_EQ(inspections::GenerateSeries(id, 1, 3, inspections::PU_MONTH, 5), 0);
    EXPECT_EQ(copies(id), (QStringList{QStringLiteral("2024-01-31|2024-02-29"),
                                       QStringLiteral("2024-02-29|2024-03-31"),
                                       QStringLiteral("2024-03-31|2024-04-30")}));

    // Each copy is a cleared planned inspection of the series with its reminder.
    EXPECT_EQ(rows(QStringLiteral("select distinct data_wyk_prz, wykonawca_prz, id_wyk1_prz, "
                                  "czas_wykonawca1_prz, id_zgl_prz, remont_prz, zakres_prz, "
                                  "data_zatrzymania_prz = data_nastepnego_prz from przeglady "
                                  "where id_prz_prz = ") +
                   id),
              QStringList{QStringLiteral("||0|0|0|True|Wymiana oleju|1")});
    // A reminder is marked with the day before it was added, and the series adds its reminders
    // today.
    const QString yesterday =
        platform::clock::Today().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
    // With five reminder days the start falls five days before the event, as 29 February gives 24
    // February. The 'none' shows that series reminders carry no inspection id.
    EXPECT_EQ(rows(QStringLiteral("select data_zdarzenia_pow, data_start_pow, "
                                  "data_zaznaczenia_pow, coalesce(id_typ_pow, 'none'), id_tpo_pow, "
                                  "id_spo_pow from powiadomienia order by id_pow")),
              (QStringList{QStringLiteral("2024-02-29|2024-02-24|%1|none|9|1").arg(yesterday),
                           QStringLiteral("2024-03-31|2024-03-26|%1|none|9|1").arg(yesterday),
                           QStringLiteral("2024-04-30|2024-04-25|%1|none|9|1").arg(yesterday)}));
    // One link for each of the three reminders, all to the same machine.
    EXPECT_EQ(count(QStringLiteral("mas2pow"), QStringLiteral("id_mas_m2p = ") + machine), 3);
    EXPECT_EQ(count(QStringLiteral("zadania"),
                    QStringLiteral("id_tpz_zad = 4 and id_fk_zad in (select id_prz from "
                                   "przeglady where id_prz_prz = %1)")
                        .arg(id)),
              3);
}

// A period whose copies fall past the calendar (a type's stored count) writes nothing and
// says so once.
TEST_F(SeriesTest, APeriodPastTheCalendarGeneratesNothing) {
    const QString id = source(QStringLiteral("2024-01-31"));
    // The first copy is already inserted when its shifted day turns out to be missing, so the
    // empty tables below also show that the rollback removed it.
    EXPECT_EQ(inspections::GenerateSeries(id, 2147483647, 2, inspections::PU_DAY, 0), -1);
    EXPECT_EQ(count(QStringLiteral("przeglady"), QStringLiteral("id_prz_prz = ") + id), 0);
    EXPECT_EQ(count(QStringLiteral("powiadomienia"), QStringLiteral("1 = 1")), 0);
    EXPECT_EQ(alertTexts().size(), 1) << alertTexts().join(QLatin1Char('|')).toStdString();
}

// 12 January 2024 is a Friday made free here. The first weekly copy moves from it over the weekend
// to Monday the 15th, yet the second is the 19th, two weeks from the base, and not the 22nd.
TEST_F(SeriesTest, CopiesMoveToWorkingDaysWithoutCarryingTheShift) {
    freeWeekends(true);
    exec(QStringLiteral("insert into dni_wolne (nazwa, data) values ('Wolne', '2024-01-12')"));
    // 28 February 2026 is a Saturday, hence 2 March for the second yearly copy. A count of 0 is a
    // success that writes nothing.
    const struct {
        const char* label;
        const char* base;
        int period, count, unit;
        QStringList planned;
    } cases[] = {
        {"weekly, a Friday off",
         "2024-01-05",
         1,
         2,
         inspections::PU_WEEK,
         {QStringLiteral("2024-01-15"), QStringLiteral("2024-01-19")}},
        {"period 0 on a Saturday",
         "2024-01-06",
         0,
         2,
         inspections::PU_DAY,
         {QStringLiteral("2024-01-08"), QStringLiteral("2024-01-08")}},
        {"yearly from 29 February",
         "2024-02-29",
         1,
         2,
         inspections::PU_YEAR,
         {QStringLiteral("2025-02-28"), QStringLiteral("2026-03-02")}},
        {"count 0", "2024-01-05", 1, 0, inspections::PU_WEEK, {}},
    };
    // Earlier cases stay in the database, so copies are picked by their own source id, while the
    // reminder check covers all cases so far.
    for (const auto& c : cases) {
        const QString id = source(QString::fromLatin1(c.base));
        EXPECT_EQ(inspections::GenerateSeries(id, c.period, c.count, c.unit, 0), 0) << c.label;
        EXPECT_EQ(rows(QStringLiteral("select data_nastepnego_prz from przeglady where "
                                      "id_prz_prz = %1 order by id_prz")
                           .arg(id)),
                  c.planned)
            << c.label;
        // Reminder days 0: the reminder starts on the planned day.
        EXPECT_EQ(count(QStringLiteral("powiadomienia"),
                        QStringLiteral("data_start_pow <> data_zdarzenia_pow")),
                  0)
            << c.label;
    }
}

// A source without a planned day has no days to give its copies, nor a day to move to a
// working one: the calendar refuses such copies and the series is rolled back whole, told
// once, without a box of a statement run on a blank day.
TEST_F(SeriesTest, ABlankBaseDayIsRefusedWholeAndToldOnce) {
    freeWeekends(true);
    const QString id = source(QStringLiteral("2024-01-31"));
    // The helper has to be given a day, so it is blanked afterwards.
    exec(QStringLiteral("update przeglady set data_nastepnego_prz = NULL where id_prz = ") + id);
    EXPECT_EQ(inspections::GenerateSeries(id, 1, 2, inspections::PU_MONTH, 0), -1);
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral(" Nie udało się wygenerować przeglądu! ")});
    // The alert must be the only thing told; a statement that failed on a blank day would leave
    // its text in messages.
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(copies(id).isEmpty());
}

TEST_F(SeriesTest, AFailedLinkRollsTheWholeSeriesBack) {
    freeWeekends(false);
    const QString id = source(QStringLiteral("2024-01-31"));
    // The condition lets the first link through and aborts the second, so one complete copy exists
    // when the series fails and has to disappear too.
    exec(
        QStringLiteral("CREATE TEMP TRIGGER blokada BEFORE INSERT ON mas2pow WHEN (SELECT "
                       "count(*) FROM mas2pow) >= 1 BEGIN SELECT RAISE(ABORT, 'blokada'); END"));
    EXPECT_EQ(inspections::GenerateSeries(id, 1, 3, inspections::PU_MONTH, 5), -1);
    EXPECT_EQ(alertTexts(),
              QStringList{QStringLiteral("Nie można dodać maszyny do powiadomienia!")});
    EXPECT_TRUE(copies(id).isEmpty());
    for (const char* table : {"powiadomienia", "mas2pow"})
        EXPECT_EQ(count(QString::fromLatin1(table)), 0) << table;
    // Tasks of the source itself are left out of the count; only those of copies must be gone.
    EXPECT_EQ(count(QStringLiteral("zadania"), QStringLiteral("id_fk_zad <> ") + id), 0);

    // The id 0 is refused before any write begins.
    EXPECT_EQ(inspections::GenerateSeries(QStringLiteral("0"), 1, 3, inspections::PU_MONTH, 5), -1);
}

// A type whose unit code is none of the four (the dialog then shows no unit) generates
// nothing and names the type.
TEST_F(SeriesTest, AnUnknownUnitIsRefusedNamingTheType) {
    const QString id = source(QStringLiteral("2024-01-05"));
    const QString type = QString::number(
        insert(QStringLiteral("insert into typprzegladu (nazwa_tprz) values ('UDT roczny')")));
    // The source helper sets no type, and the refusal looks up the name to show through this
    // column.
    exec(QStringLiteral("update przeglady set id_tprz_prz = %1 where id_prz = %2").arg(type, id));
    for (const int unit : {-1, 4}) {
        // Cleared each round, so the count below belongs to this unit alone.
        alerts.clear();
        EXPECT_EQ(inspections::GenerateSeries(id, 1, 3, unit, 0), -2) << unit;
        // Fatal on purpose: the next line reads alerts[0], which must exist.
        ASSERT_EQ(alerts.size(), 1u) << unit;
        EXPECT_TRUE(alerts[0].text.contains(QStringLiteral("\"UDT roczny\""))) << unit;
    }
    EXPECT_TRUE(copies(id).isEmpty());
}

}  // namespace
}  // namespace inspectionstest
