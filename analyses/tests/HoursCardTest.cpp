// The hours card's month without a window: loading, counters, typed readings, the save in
// one transaction and the due notifications; and the removal of a register machine.
#include "analyses/uLogCzas.h"
#include "tests/support/FreshDatabaseTest.h"

namespace hourscardtest {
namespace {

using analyses::HoursMonth;

// Gives every test one machine in the register and two employees on a fresh database, so that a
// test can tell one person's units from those of the whole machine.
class HoursCardTest : public zelmtest::FreshDatabaseTest {
protected:
    // The base class goes first because the inserts below need its database. The ids are kept as
    // text since they are only ever joined into SQL.
    void SetUp() override {
        FreshDatabaseTest::SetUp();
        // rejczas_mas is -1 while a machine belongs to the register; the removal test below
        // expects it to become 0.
        machine =
            QString::number(insert(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas, "
                                                  "rejczas_mas) values ('K-1', 'Koparka', -1)")));
        jan = QString::number(insert(QStringLiteral(
            "insert into pracownicy (imie_pra, nazwisko_pra) values ('Jan', 'Nowak')")));
        ewa = QString::number(insert(QStringLiteral(
            "insert into pracownicy (imie_pra, nazwisko_pra) values ('Ewa', 'Lis')")));
    }
    // Each call adds one row, so two calls for the same day leave two rows that the card has to
    // add up. The amount goes through the second arg(), which fills the %4 still left and writes a
    // decimal point, as SQL needs.
    void units(const QString& employee, const QString& day, double amount) {
        insert(QStringLiteral("insert into rejestr (id_mas_rej, id_pra_rej, data_rej, ilosc_rej) "
                              "values (%1, %2, '%3', %4)")
                   .arg(machine, employee, day)
                   .arg(amount));
    }
    // Any day picks its whole month: the 17th is passed, yet the lists run from 1 to 31 March.
    HoursMonth march(const QString& employee) {
        return analyses::LoadHoursMonth(machine, employee, QDate(2024, 3, 17));
    }
    QString machine, jan, ewa;
};

TEST_F(HoursCardTest, LoadShowsTheEmployeesUnitsAndEveryonesSumsAndCounters) {
    // These two rows make the opening counter: 60 + 40 = 100, although the month is loaded for Jan
    // alone.
    units(jan, QStringLiteral("2024-02-10"), 60);  // before the month: both employees count
    units(ewa, QStringLiteral("2024-02-11"), 40);
    units(jan, QStringLiteral("2024-03-02"), 5);
    units(ewa, QStringLiteral("2024-03-07"), 3.5);
    const HoursMonth month = march(jan);
    EXPECT_EQ(month.days(), 31);
    EXPECT_DOUBLE_EQ(month.Opening, 100);
    // Units counts from zero, so day 2 is index 1 and day 7 is index 6, while DaySumText and
    // DayCounterText take the day's number itself.
    EXPECT_EQ(month.Units.at(1), QStringLiteral("5,00"));
    // A day on which only another employee worked: "Suma" and the counter, no units.
    EXPECT_EQ(month.Units.at(6), QString());
    EXPECT_EQ(analyses::DaySumText(month, 7), QStringLiteral("3,50"));
    // The counter runs over both employees: 100 before the month, 5 on day 2 and 3.5 on day 7 give
    // 108.5.
    EXPECT_EQ(analyses::DayCounterText(month, 7), QStringLiteral("108,50"));
    EXPECT_EQ(analyses::DayCounterText(month, 2), QStringLiteral("105,00"));
    // Days without anybody's units show nothing.
    EXPECT_EQ(analyses::DaySumText(month, 3), QString());
    // The counter still stands at 105 on day 3, but it is shown only on days that have units.
    EXPECT_EQ(analyses::DayCounterText(month, 3), QString());
    EXPECT_EQ(analyses::LoadHoursMonth(machine, jan, QDate(2024, 4, 1)).days(), 30);
}

TEST_F(HoursCardTest, ACounterReadingGivesTheDaysUnitsAndALowerOneIsRefused) {
    units(jan, QStringLiteral("2024-02-10"), 100);
    units(jan, QStringLiteral("2024-03-09"), 4);
    HoursMonth month = march(jan);
    // Everything below is worked out from this 100, so the test stops here if it is wrong.
    ASSERT_DOUBLE_EQ(analyses::CounterBeforeDay(month, 5), 100);
    EXPECT_EQ(analyses::DayCounterText(month, 9), QStringLiteral("104,00"));

    // A reading of 90 would mean -10 units for day 5. ApplyCounterReading returns false and leaves
    // the day as it was, and CheckCounterText gives the text for the user with the lowest reading
    // allowed.
    EXPECT_FALSE(analyses::ApplyCounterReading(month, 5, QStringLiteral("90")));
    EXPECT_EQ(analyses::CheckCounterText(month, 5, QStringLiteral("90")),
              QStringLiteral("Stan licznika nie może być mniejszy niż stan z poprzedniego dnia "
                             "(100,00)."));
    EXPECT_EQ(month.Units.at(4), QString());

    // The reading is turned into units: 120 less the 100 before day 5 leaves 20. Later days keep
    // their units and their counters move along, so day 9 goes from 104 to 120 + 4 = 124.
    ASSERT_TRUE(analyses::ApplyCounterReading(month, 5, QStringLiteral("120")));
    EXPECT_EQ(month.Units.at(4), QStringLiteral("20,00"));
    EXPECT_EQ(analyses::DayCounterText(month, 5), QStringLiteral("120,00"));
    EXPECT_EQ(analyses::DayCounterText(month, 9), QStringLiteral("124,00"));

    // For a counter an empty text is an error like a word or a negative number; for units, checked
    // below, empty is valid and means a day without work.
    for (const char* bad : {"abc", "-1", ""})
        EXPECT_FALSE(analyses::CheckCounterText(month, 5, QString::fromLatin1(bad)).isEmpty())
            << bad;
    EXPECT_TRUE(analyses::CheckUnitsText(QString()).isEmpty());
    EXPECT_TRUE(analyses::CheckUnitsText(QStringLiteral("2,5")).isEmpty());
    EXPECT_FALSE(analyses::CheckUnitsText(QStringLiteral("-2")).isEmpty());
    EXPECT_FALSE(analyses::CheckUnitsText(QStringLiteral("x")).isEmpty());
}

// A day's value with which a total of the card (the month's sum, the counter, the machine's
// total) would be no finite number is refused with its column named; one that keeps them finite
// passes.
TEST_F(HoursCardTest, AValueWhoseTotalsWouldNotBeFiniteIsRefusedWithItsColumnNamed) {
    // The month is filled by hand instead of loaded. Both lists need one text per day, 31 for
    // March, because the days are looked up by position.
    HoursMonth month;
    month.First = QDate(2024, 3, 1);
    month.Units = QStringList(31, QString());
    month.Others = QStringList(31, QString());
    month.Read = true;
    const QString tooLarge = QStringLiteral(
        "Z tą wartością suma w okresie i łączna suma maszyny nie byłyby liczbą; wpisz mniejszą.");
    // A double ends near 1.8e308, so one value of 1e308 still fits, while two of them add up to
    // infinity. That is why the same text passes alone on day 1 and is refused on day 2.
    EXPECT_EQ(analyses::CheckUnitsText(month, 1, QStringLiteral("1e308")), QString());
    month.Units[0] = QStringLiteral("1e308");
    EXPECT_EQ(analyses::CheckUnitsText(month, 2, QStringLiteral("1e308")),
              QStringLiteral("Jednostki: ") + tooLarge);
    // The day's own value replaced, not added.
    EXPECT_EQ(analyses::CheckUnitsText(month, 1, QStringLiteral("1,5e308")), QString());
    EXPECT_EQ(analyses::CheckUnitsText(month, 2, QStringLiteral("5")), QString());
    // A counter reading on day 2 that makes its units 1e308 beside day 1's.
    month.Units[0] = QString();
    // Index 4 is day 5, so the other large value lies after the day that takes the reading.
    // Nothing comes before day 2, so its units would be the full 1e308 and the month's sum 2e308.
    month.Units[4] = QStringLiteral("1e308");
    EXPECT_EQ(analyses::CheckCounterText(month, 2, QStringLiteral("1e308")),
              QStringLiteral("Stan licznika: ") + tooLarge);
    EXPECT_FALSE(analyses::ApplyCounterReading(month, 2, QStringLiteral("1e308")));
    // The refused reading must not leave a half-applied value in the day.
    EXPECT_EQ(month.Units.at(1), QString());
    // The large value on day 5 does not block the month as such: 1000 beside 1e308 is still
    // finite.
    EXPECT_TRUE(analyses::ApplyCounterReading(month, 2, QStringLiteral("1000")));
}

// The three edits lead to the three kinds of statement: a day that loses its row, a day whose row
// changes and a day that had none. Ewa's row shares day 3 with the one deleted, so a delete by
// machine and date alone would show up here.
TEST_F(HoursCardTest, SaveDeletesUpdatesAndInsertsOnlyTheEmployeesTouchedDays) {
    units(jan, QStringLiteral("2024-03-03"), 8);
    units(jan, QStringLiteral("2024-03-04"), 6);
    units(ewa, QStringLiteral("2024-03-03"), 2);
    HoursMonth month = march(jan);
    // SetDayUnits changes only the month in memory; the table is touched by SaveHoursMonth.
    analyses::SetDayUnits(month, 3, QString());              // day 3 cleared: its row goes
    analyses::SetDayUnits(month, 4, QStringLiteral("7,5"));  // day 4 changed
    analyses::SetDayUnits(month, 10, QStringLiteral("1"));   // day 10 new
    ASSERT_TRUE(analyses::SaveHoursMonth(month));
    // SQLite writes a real number with its decimal point when it is joined to text, hence 2.0 and
    // not 2. The order by makes the list comparable.
    EXPECT_EQ(rows(QStringLiteral("select id_pra_rej || '|' || data_rej || '|' || ilosc_rej from "
                                  "rejestr order by data_rej, id_pra_rej")),
              (QStringList{ewa + QStringLiteral("|2024-03-03|2.0"),
                           jan + QStringLiteral("|2024-03-04|7.5"),
                           jan + QStringLiteral("|2024-03-10|1.0")}));
    EXPECT_TRUE(alerts.empty());
}

// Days stored with more decimals than the grid shows (1234.567, 0.005, a day of two rows
// 3 + 4, another employee's 0.004): the counters and sums count them as stored, and a counter
// reading typed on a later day makes the machine's stored total the reading itself.
TEST_F(HoursCardTest, CountersComeFromTheStoredDaysNotTheirTwoDecimals) {
    // The amounts are given as SQL text because QString::arg writes a double with six significant
    // digits by default: units() would store 1234.567 as 1234.57 and the test would lose the very
    // decimals it is about.
    const std::pair<const QString*, const char*> days[] = {
        {&jan, "'2024-02-20', 100"},   {&jan, "'2024-03-01', 1234.567"},
        {&jan, "'2024-03-02', 0.005"}, {&jan, "'2024-03-03', 3"},
        {&jan, "'2024-03-03', 4"},     {&ewa, "'2024-03-03', 0.004"}};
    for (const auto& [employee, dayAndUnits] : days)
        insert(QStringLiteral("insert into rejestr (id_mas_rej, id_pra_rej, data_rej, ilosc_rej) "
                              "values (%1, %2, %3)")
                   .arg(machine, *employee, QLatin1String(dayAndUnits)));
    HoursMonth month = march(jan);
    EXPECT_EQ(month.Units.at(0), QStringLiteral("1234,57"));
    // Day 3 adds 3 + 4 of Jan's and 0.004 of Ewa's, 7.004 in all, which makes the counter before
    // day 10 exactly 1341.576.
    EXPECT_DOUBLE_EQ(analyses::CounterBeforeDay(month, 10), 100 + 1234.567 + 0.005 + 7.004);
    // 100 + 1234.567 + 0.005 is 1334.572; rounding happens only when the text is made.
    EXPECT_EQ(analyses::DayCounterText(month, 2), QStringLiteral("1334,57"));
    EXPECT_EQ(analyses::DaySumText(month, 3), QStringLiteral("7,00"));
    // The day receives 2000 - 1341.576 = 658.424 and shows it as 658,42. The exact figure has to
    // be kept beside the text, or the save below could not store it.
    ASSERT_TRUE(analyses::ApplyCounterReading(month, 10, QStringLiteral("2000")));
    EXPECT_EQ(month.Units.at(9), QStringLiteral("658,42"));
    EXPECT_EQ(analyses::DayCounterText(month, 10), QStringLiteral("2000,00"));
    ASSERT_TRUE(analyses::SaveHoursMonth(month));
    // The machine's stored total is the reading typed; the day holds the reading less the
    // stored counter before it, unrounded.
    EXPECT_EQ(one(QStringLiteral("select round(sum(ilosc_rej), 9) = 2000 from rejestr where "
                                 "id_mas_rej = ") +
                  machine),
              QStringLiteral("1"));
    EXPECT_EQ(one(QStringLiteral("select round(ilosc_rej, 9) = 658.424 from rejestr where "
                                 "data_rej = '2024-03-10'")),
              QStringLiteral("1"));
    EXPECT_TRUE(alerts.empty());
}

TEST_F(HoursCardTest, AFailingStatementRollsTheWholeMonthBack) {
    units(jan, QStringLiteral("2024-03-03"), 8);
    // The trigger refuses 20 March only, so the changes to days 3 and 5 would succeed by
    // themselves. In SQLite raise(abort) undoes just the failing statement and leaves the
    // transaction open, which means the rollback has to come from the save itself.
    exec(
        QStringLiteral("create temp trigger refuse_day before insert on rejestr when "
                       "new.data_rej = '2024-03-20' begin select raise(abort, 'zablokowane'); "
                       "end;"));
    HoursMonth month = march(jan);
    analyses::SetDayUnits(month, 3, QStringLiteral("9"));
    analyses::SetDayUnits(month, 5, QStringLiteral("1"));
    analyses::SetDayUnits(month, 20, QStringLiteral("2"));
    EXPECT_FALSE(analyses::SaveHoursMonth(month));
    // Day 3 is back at 8 and day 5 has no row: nothing of the month stays when one of its days
    // fails.
    EXPECT_EQ(rows(QStringLiteral("select data_rej || '|' || ilosc_rej from rejestr")),
              QStringList{QStringLiteral("2024-03-03|8.0")});
    // One failed save gives one message, however many days were in it. The count is asserted
    // because the lines below index the first alert.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, core::AlertError);
    EXPECT_TRUE(alerts[0].details.contains(QStringLiteral("zablokowane")));
    // The details carry both the database's own reason and the statement that failed.
    EXPECT_TRUE(alerts[0].details.contains(QStringLiteral("INSERT INTO rejestr")));
    // Level 0 means that the rollback was finished before the user was told, so no transaction is
    // held open while a message waits.
    EXPECT_EQ(alerts[0].transactionLevel, 0);
}

// With a cycle of 100 and a window from 80 to 120, the first cycle's window covers counters 80 to
// 120 and the second's 180 to 220. The counter starts between them at 175, and the save takes it
// to 185.
TEST_F(HoursCardTest, ASaveCrossingTheReminderNotifiesOncePerCycle) {
    const QString activity = QString::number(insert(
        QStringLiteral("insert into dzialania (id_mas_dzi, nazwa_dzi, okresowe_dzi, przeg_po_dzi, "
                       "jednostka_dzi, przyp_od_dzi, przyp_do_dzi) values (%1, 'Wymiana oleju', "
                       "-1, 100, 'Rh', "
                       "80, 120)")
            .arg(machine)));
    units(jan, QStringLiteral("2024-02-01"), 175);
    // At 175 the first window is over and the second has not begun, so the list of due activities
    // leads to no notification.
    EXPECT_EQ(analyses::CreateDueNotifications(analyses::GetDueActivities(machine)), 0);

    HoursMonth month = march(jan);
    // These 10 units bring the counter from 175 to 185, past the second cycle's start at 180.
    analyses::SetDayUnits(month, 1, QStringLiteral("10"));
    ASSERT_TRUE(analyses::SaveHoursMonth(month));
    // GetDueActivities reads the saved state and CreateDueNotifications works from its list, so
    // the month has to be saved before either is called. The result is the number of notifications
    // made.
    EXPECT_EQ(analyses::CreateDueNotifications(analyses::GetDueActivities(machine)), 1);
    EXPECT_EQ(count(QStringLiteral("powiadomienia"), QStringLiteral("fk_dzi_pow = ") + activity),
              1);
    EXPECT_EQ(one(QStringLiteral("select opis_pow || '|' || id_tpo_pow from powiadomienia")),
              QStringLiteral("Zbliża się termin przeglądu (Kod:K-1 - Wymiana oleju)  Zostało "
                             "przepracownych 185 Rh  |13"));
    // A notification is more than its own row: it also has a link to the machine and a task, and
    // each of them must appear exactly once.
    EXPECT_EQ(count(QStringLiteral("mas2pow"), QStringLiteral("id_mas_m2p = ") + machine), 1);
    EXPECT_EQ(count(QStringLiteral("zadania"), QStringLiteral("id_tpz_zad = 11")), 1);
    // The activity remembers the cycle it was notified for, here 2. That stored number keeps the
    // second save below quiet although 185 is still inside the window.
    EXPECT_EQ(one(QStringLiteral("select powiadomienie_dzi || '|' || wykonac_dzi from dzialania")),
              QStringLiteral("2|-1"));
    EXPECT_EQ(alertTexts().last(), QStringLiteral("Zostało ustawione powiadomienie o działaniu."));

    // Saved again in the same window: nothing new.
    ASSERT_TRUE(analyses::SaveHoursMonth(month));
    EXPECT_EQ(analyses::CreateDueNotifications(analyses::GetDueActivities(machine)), 0);
    EXPECT_EQ(count(QStringLiteral("powiadomienia")), 1);
    EXPECT_EQ(count(QStringLiteral("mas2pow")), 1);
}

TEST_F(HoursCardTest, WindowsLongerThanTheGapStillNotifyOncePerCycle) {
    // Reminder from 10 units in, overdue until 150: at 120 the counter stands in cycle 1's
    // overdue window and cycle 2's reminder window at once.
    insert(QStringLiteral("insert into dzialania (id_mas_dzi, nazwa_dzi, okresowe_dzi, "
                          "przeg_po_dzi, jednostka_dzi, przyp_od_dzi, przyp_do_dzi) values (%1, "
                          "'Smarowanie', -1, 100, 'Rh', 10, 150)")
               .arg(machine));
    units(jan, QStringLiteral("2024-02-01"), 120);
    // Cycle 1 covers 10 to 150 and cycle 2 covers 110 to 250, so 120 lies in both. The list ends
    // with the cycle chosen, and that has to be the later one.
    ASSERT_EQ(analyses::GetDueActivities(machine).last(), QStringLiteral("2"));
    HoursMonth month = march(jan);
    // Three rounds are run because a choice that swung between cycles 1 and 2 would differ from
    // the stored number each time and notify again. The month is unchanged, yet saving it must
    // still succeed.
    for (int save = 1; save <= 3; ++save) {
        ASSERT_TRUE(analyses::SaveHoursMonth(month));
        EXPECT_EQ(analyses::CreateDueNotifications(analyses::GetDueActivities(machine)),
                  save == 1 ? 1 : 0)
            << save;
        EXPECT_EQ(one(QStringLiteral("select powiadomienie_dzi from dzialania")),
                  QStringLiteral("2"))
            << save;
    }
    EXPECT_EQ(count(QStringLiteral("powiadomienia")), 1);
    EXPECT_EQ(count(QStringLiteral("mas2pow")), 1);
    EXPECT_EQ(count(QStringLiteral("zadania"), QStringLiteral("id_tpz_zad = 11")), 1);

    // A list read before another workstation stored a later cycle makes nothing, and the
    // stored cycle stays.
    exec(QStringLiteral("update dzialania set powiadomienie_dzi = 0"));
    // The list must be read before the update that follows: it still names cycle 2 when the table
    // already says 3. CreateDueNotifications therefore has to compare with the stored cycle and
    // not trust the list alone.
    const QStringList due = analyses::GetDueActivities(machine);
    exec(QStringLiteral("update dzialania set powiadomienie_dzi = 3"));
    EXPECT_EQ(analyses::CreateDueNotifications(due), 0);
    EXPECT_EQ(one(QStringLiteral("select powiadomienie_dzi from dzialania")), QStringLiteral("3"));
    EXPECT_EQ(count(QStringLiteral("powiadomienia")), 1);
}

TEST_F(HoursCardTest, AFailedNotificationStepIsRolledBackAndReported) {
    // This activity is not periodic: its window runs once from 50 to 120, and the counter of 60
    // set below stands inside it.
    insert(QStringLiteral("insert into dzialania (id_mas_dzi, nazwa_dzi, okresowe_dzi, "
                          "przeg_po_dzi, jednostka_dzi, przyp_od_dzi, przyp_do_dzi) values (%1, "
                          "'Przegląd', 0, 100, 'Km', 50, 120)")
               .arg(machine));
    units(jan, QStringLiteral("2024-02-01"), 60);
    // The link to the machine is refused while the notification itself could be written, so the
    // step fails halfway.
    exec(
        QStringLiteral("create temp trigger refuse_link before insert on mas2pow begin select "
                       "raise(abort, 'nie'); end;"));
    EXPECT_EQ(analyses::CreateDueNotifications(analyses::GetDueActivities(machine)), 0);
    // The notification is taken back together with its link, and the stored cycle stays 0. A cycle
    // kept at this point would silence the activity although nobody had been notified.
    EXPECT_EQ(count(QStringLiteral("powiadomienia")), 0);
    EXPECT_EQ(one(QStringLiteral("select powiadomienie_dzi from dzialania")), QStringLiteral("0"));
    // The list is checked first because back() on an empty one is undefined.
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back().text, QStringLiteral("Nie można dodać powiadomienia o dzialaniu!"));
    EXPECT_EQ(alerts.back().transactionLevel, 0);
}

// Removal deletes the machine's activities and the units of all employees and clears its flag in
// maszyny, while the machine's own row stays.
TEST_F(HoursCardTest, RemovingAMachineTakesItsActivitiesAndEveryRowOrNothing) {
    insert(QStringLiteral("insert into dzialania (id_mas_dzi, nazwa_dzi) values (%1, 'A')")
               .arg(machine));
    units(jan, QStringLiteral("2024-03-01"), 1);
    units(ewa, QStringLiteral("2024-03-02"), 2);
    // Only the change of the flag is refused. The activity and both rows of units must still be
    // there afterwards, whatever had been deleted before the refusal.
    exec(
        QStringLiteral("create temp trigger keep_flag before update on maszyny begin select "
                       "raise(abort, 'nie'); end;"));
    EXPECT_FALSE(analyses::RemoveRegisterMachine(machine));
    EXPECT_EQ(count(QStringLiteral("dzialania")), 1);
    EXPECT_EQ(count(QStringLiteral("rejestr")), 2);
    ASSERT_FALSE(alerts.empty());
    EXPECT_TRUE(alerts.back().details.contains(QStringLiteral("rejczas_mas")));

    // With the trigger gone the same call succeeds, so the failed attempt left nothing behind that
    // blocks a second one.
    exec(QStringLiteral("drop trigger keep_flag;"));
    EXPECT_TRUE(analyses::RemoveRegisterMachine(machine));
    EXPECT_EQ(count(QStringLiteral("dzialania")), 0);
    EXPECT_EQ(count(QStringLiteral("rejestr")), 0);
    // Joining an empty text turns the number into text for the comparison.
    EXPECT_EQ(one(QStringLiteral("select rejczas_mas || '' from maszyny")), QStringLiteral("0"));
    // The identifier has to be a plain number; a longer expression makes the call return false.
    EXPECT_FALSE(analyses::RemoveRegisterMachine(QStringLiteral("1 or 1=1")));
}

}  // namespace
}  // namespace hourscardtest
