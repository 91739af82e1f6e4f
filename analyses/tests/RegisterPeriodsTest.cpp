// The periods of the register grid and each machine's units in them, without a window.
#include "analyses/uLogCzas.h"
#include "tests/support/FreshDatabaseTest.h"

namespace registerperiodstest {
namespace {

using analyses::RegisterPeriods;

// Holds one machine in a fresh database and keeps its id as text, the form in which PeriodSums
// takes it. Rows added through units() are what the sums are later read from.
class RegisterPeriodsTest : public zelmtest::FreshDatabaseTest {
protected:
    void SetUp() override {
        FreshDatabaseTest::SetUp();
        machine =
            QString::number(insert(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas, "
                                                  "rejczas_mas) values ('K-1', 'Koparka', -1)")));
    }
    // Writes one register row. QString::arg prints the double with a point whatever the locale, so
    // 1.5 stays a valid SQL number. Another employee number gives a second row for the same
    // machine and day.
    void units(const QString& day, double amount, int employee = 1) {
        insert(QStringLiteral("insert into rejestr (id_mas_rej, id_pra_rej, data_rej, ilosc_rej) "
                              "values (%1, %2, '%3', %4)")
                   .arg(machine)
                   .arg(employee)
                   .arg(day)
                   .arg(amount));
    }
    QString machine;
};

TEST_F(RegisterPeriodsTest, TheFourKindsGiveTheirRowsAndLabels) {
    const struct {
        int kind;
        QDate date;
        // Counts months for the day grid and years for the month and quarter grids: 2 with days
        // from February 2024 gives 29 + 31 = 60 rows, 2 with quarters gives 8. The single week
        // case covers one month.
        int count;
        int rows;
        const char* first;
        const char* last;
    } cases[] = {
        {analyses::PeriodDay, QDate(2024, 2, 10), 2, 60, "2024-02-01", "2024-03-31"},
        {analyses::PeriodWeek, QDate(2025, 6, 15), 1, 6, "2025-05-26 - 2025-06-01 (22)",
         "2025-06-30 - 2025-07-06 (27)"},
        {analyses::PeriodMonth, QDate(2024, 7, 1), 1, 12, "2024-01", "2024-12"},
        {analyses::PeriodQuarter, QDate(2024, 5, 5), 1, 4, "2024 kwartał:1", "2024 kwartał:4"},
        {analyses::PeriodQuarter, QDate(2024, 5, 5), 2, 8, "2024 kwartał:1", "2025 kwartał:4"},
    };
    // The list starts at the beginning of its span, not at the given date: 10 February yields 1
    // February. Weeks are whole ones touching the month. 1 June 2025 is a Sunday, so week 22 from
    // 26 May comes first, and Monday 30 June adds week 27, six rows in all.
    for (const auto& c : cases) {
        const analyses::RegisterPeriodList p = RegisterPeriods(c.kind, c.date, c.count);
        ASSERT_EQ(p.count(), c.rows) << c.kind;
        EXPECT_EQ(p.Labels.first(), QString::fromUtf8(c.first)) << c.kind;
        EXPECT_EQ(p.Labels.last(), QString::fromUtf8(c.last)) << c.kind;
    }
    EXPECT_EQ(RegisterPeriods(analyses::PeriodDay, QDate(2024, 2, 10), 0).count(), 0);
}

TEST_F(RegisterPeriodsTest, UnitsLandInTheirPeriodsAndEmptyPeriodsStayEmpty) {
    units(QStringLiteral("2024-02-01"), 2);
    units(QStringLiteral("2024-02-01"), 1.5, 2);
    units(QStringLiteral("2024-02-29"), 4);
    units(QStringLiteral("2024-04-01"), 9);  // outside the span
    const analyses::RegisterPeriodList days =
        RegisterPeriods(analyses::PeriodDay, QDate(2024, 2, 1), 2);
    const QStringList values = analyses::PeriodSums(days, machine);
    ASSERT_EQ(values.size(), 60);
    // Both employees' rows are added, 2 + 1.5, and written with a decimal comma. A day without
    // rows gives an empty string, not "0".
    EXPECT_EQ(values.at(0), QStringLiteral("3,5"));
    EXPECT_EQ(values.at(1), QString());
    // Index 28 is 29 February, index 59 is 31 March. The 9 units of 1 April therefore appear
    // nowhere in this list, but do appear under April and the second quarter below.
    EXPECT_EQ(values.at(28), QStringLiteral("4"));
    EXPECT_EQ(values.at(59), QString());

    const QStringList months =
        analyses::PeriodSums(RegisterPeriods(analyses::PeriodMonth, QDate(2024, 7, 1), 1), machine);
    EXPECT_EQ(months.mid(0, 4),
              (QStringList{QString(), QStringLiteral("7,5"), QString(), QStringLiteral("9")}));
    const QStringList quarters = analyses::PeriodSums(
        RegisterPeriods(analyses::PeriodQuarter, QDate(2024, 1, 1), 1), machine);
    EXPECT_EQ(quarters,
              (QStringList{QStringLiteral("7,5"), QStringLiteral("9"), QString(), QString()}));
}

TEST_F(RegisterPeriodsTest, AWeekAcrossTheNewYearHoldsAllSevenDays) {
    // 2022 starts on a Saturday: the week of Monday 27 December 2021 is split by the
    // weekly statement's numbering into week 53 of 2021 and week 1 of 2022.
    for (const char* day : {"2021-12-27", "2021-12-31", "2022-01-01", "2022-01-02", "2022-01-03"})
        units(QString::fromLatin1(day), 1);
    const analyses::RegisterPeriodList weeks =
        RegisterPeriods(analyses::PeriodWeek, QDate(2021, 12, 5), 1);
    // December 2021 begins in the week of Monday 29 November, which puts 27 December at index 4
    // and leaves a row before it for the check of row - 1.
    const int row = static_cast<int>(weeks.Starts.indexOf(QDate(2021, 12, 27)));
    ASSERT_GE(row, 0);
    const QStringList values = analyses::PeriodSums(weeks, machine);
    // 27 and 31 December, 1 and 2 January make 4. The unit of Monday 3 January belongs to the next
    // week.
    EXPECT_EQ(values.at(row), QStringLiteral("4"));
    EXPECT_EQ(values.at(row - 1), QString());
    // The next span starts with the same week and then the week of 3 January.
    const analyses::RegisterPeriodList january =
        RegisterPeriods(analyses::PeriodWeek, QDate(2022, 1, 20), 1);
    const QStringList next = analyses::PeriodSums(january, machine);
    EXPECT_EQ(january.Starts.first(), QDate(2021, 12, 27));
    EXPECT_EQ(next.mid(0, 2), (QStringList{QStringLiteral("4"), QStringLiteral("1")}));
    // Likewise in years starting on a Friday (2021) and a Sunday (2023).
    exec(QStringLiteral("delete from rejestr"));
    for (const char* day : {"2020-12-28", "2021-01-01", "2021-01-03", "2022-12-26", "2023-01-01"})
        units(QString::fromLatin1(day), 1);
    const analyses::RegisterPeriodList dec2020 =
        RegisterPeriods(analyses::PeriodWeek, QDate(2020, 12, 1), 1);
    // The last row is the week of 28 December 2020 to 3 January 2021, with its three units. For
    // December 2022 it is 26 December to 1 January, with two.
    EXPECT_EQ(analyses::PeriodSums(dec2020, machine).last(), QStringLiteral("3"));
    const analyses::RegisterPeriodList dec2022 =
        RegisterPeriods(analyses::PeriodWeek, QDate(2022, 12, 1), 1);
    EXPECT_EQ(analyses::PeriodSums(dec2022, machine).last(), QStringLiteral("2"));
}

}  // namespace
}  // namespace registerperiodstest
