#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// Operating hours as a service: a machine's all-time total of units (REJESTR) and the due
// rules of its activities (DZIALANIA). An activity falls due after N units, once or, when
// periodic, again after every further N; its reminder window opens A units into a cycle and
// its overdue warning lasts until B units counted from the start of the cycle just ended.
// The two tests are independent: both can hold at once.
namespace analyses {

// One activity's numbers: N (przeg_po_dzi), A (przyp_od_dzi), B (przyp_do_dzi).
struct ActivityRule {
    bool Periodic = false;
    qint64 N = 0;
    qint64 A = 0;
    qint64 B = 0;
};

// What the rules say for a total T. Remaining counts from T truncated toward zero.
struct ActivityDue {
    bool Reminder = false;
    qint64 Remaining = 0;
    qint64 ReminderCycle = 0;
    bool Overdue = false;
    qint64 OverdueCycle = 0;
};

// The due rules for a total. k = trunc(T) div N whole cycles done. Periodic: reminder when
// kN + A < T < (k+1)N, cycle k+1; overdue when k > 0 and kN <= T < kN + (B - N), cycle k.
// Not periodic: reminder when A < T < N, overdue when N <= T < B, cycle 1. An activity with
// N <= 0 is never due.
ActivityDue EvaluateActivity(const ActivityRule& rule, double total);

// The sum of the machine's REJESTR units over all employees and days, as the database gives
// it (decimal separator included); "0" when it has none. A failed read throws
// platform::db::DbError, as do ActivitiesText, GetDueActivities and MachineUnit.
QString MachineTotal(const QString& machineId);

// The activities row of the register grid: for each activity in database order, its
// reminder text (name + "  Pozostało: " + n + " " + unit + " ") and then its overdue text
// (" UWAGA! " + name + " "), joined without separator. T is the total as a single-precision
// number.
QString ActivitiesText(const QString& machineId);

// The due list of the hours card's notifications, T truncated to a whole number first: for
// each activity and each test that holds (reminder, then overdue) seven texts: id, unit,
// name, remaining ("0" when overdue), notified flag ("1" when a notification exists for the
// entry's cycle: periodic powiadomienie_dzi at or past the cycle, otherwise not 0), cycle, T.
// The number of entries comes last.
QStringList GetDueActivities(const QString& machineId);

}  // namespace analyses

namespace analyses {

// One calendar month of the hours card: a machine, an employee and, per day, the
// employee's units as shown and the units of the other employees (both texts, "" for
// none), and both as numbers: as stored, as typed, or a counter reading less the counter
// before the day. The counters, the sums and the save take the numbers, never the texts of
// two decimals (a month made without them counts its texts). The opening counter sums every
// employee's rows of the machine before the month: the machine's reading, like the counters
// of the days.
struct HoursMonth {
    QString MachineId;
    QString EmployeeId;
    QDate First;  // the first day of the month
    double Opening = 0;
    QStringList Units;
    QStringList Others;
    QList<double> UnitValues;
    QList<double> OtherValues;
    // The days the clerk typed (units or counter): only these are written at a save.
    QList<bool> Changed;
    // The days were read from REJESTR: a month that was not read is never saved.
    bool Read = false;
    int days() const { return static_cast<int>(Units.size()); }
};

// Reads the month of date for the machine and employee (ids checked as numbers: one that is
// not leaves the days empty and the month not Read). A failed read throws
// platform::db::DbError.
HoursMonth LoadHoursMonth(const QString& machineId, const QString& employeeId, const QDate& date);

// The counter at the end of day d (1-based): the opening counter and every unit of days
// 1 to d. Before day d: the units of days 1 to d - 1 and the other employees' of day d.
double CounterOfDay(const HoursMonth& month, int day);
double CounterBeforeDay(const HoursMonth& month, int day);
// What the grid shows for day d in "Suma" and "Stan Licznika": empty for a day without
// units of anybody, else the number with two decimals.
QString DaySumText(const HoursMonth& month, int day);
QString DayCounterText(const HoursMonth& month, int day);
// A number with the two decimals of the card's grid.
QString HoursText(double value);

// Why a typed text is refused in "Jednostki" (empty and numbers of at least 0 pass) or in
// "Stan Licznika" of day d (numbers not below the counter before the day pass); an empty
// text when it is accepted.
QString CheckUnitsText(const QString& text);
QString CheckCounterText(const HoursMonth& month, int day, const QString& text);
// CheckUnitsText of day d's "Jednostki", and refused too when with it a total of the card (a
// day's sum, a counter, the month's and so the machine's) would be no finite number.
QString CheckUnitsText(const HoursMonth& month, int day, const QString& text);
// Takes a typed counter reading of day d: the day's units become the reading less the
// counter before the day (shown with two decimals, kept whole), the day changed. False, and nothing
// changed, when CheckCounterText refuses it.
bool ApplyCounterReading(HoursMonth& month, int day, const QString& text);
// Takes units typed for day d (1-based): the day's units and the day changed.
void SetDayUnits(HoursMonth& month, int day, const QString& units);

// Writes the days of the month the clerk changed into REJESTR in one transaction: such a day
// becomes one row of the employee holding its units (his other rows of the day go), none when
// its units are empty; a day not changed keeps its rows as stored. A month that was not Read writes
// nothing and answers false. A failing statement rolls the whole month back and shows the error
// with the statement after the rollback; false then. Units that are not numbers are refused the
// same way before anything is written.
bool SaveHoursMonth(const HoursMonth& month);

// Turns the due list of GetDueActivities into notifications: for every entry not yet
// notified, a notification of type 13 for the activity's machine, its MAS2POW link, the
// activity marked with the entry's cycle and to be done, and the calendar event; each
// entry in a transaction of its own, followed by "Zostało ustawione powiadomienie o
// działaniu.". At most one notification per cycle: of an activity listed twice only the
// later cycle counts, and an entry whose cycle the activity has stored already (or a later
// one, saved meanwhile elsewhere) is skipped; the stored cycle never goes back. A failure
// rolls its entry back, shows the error after the rollback and ends the walk. The number of
// notifications made.
int CreateDueNotifications(const QStringList& dueList);

// Takes a machine out of the register: its activities, every employee's REJESTR rows and
// then its flag, in one transaction. A failure keeps all of them and shows the error after
// the rollback; false then (also for an id that is not a number).
bool RemoveRegisterMachine(const QString& machineId);

// The period kinds of the register grid: the index of "Dzień", "Tydzień", "Miesiąc" and
// "Kwartał".
enum PeriodKind : int { PeriodDay = 0, PeriodWeek = 1, PeriodMonth = 2, PeriodQuarter = 3 };

// The period rows of the register grid for a kind, the date chosen and the number of months
// (day, week) or years (month, quarter): each row's label and first day, and the span the
// machines' statements read.
struct RegisterPeriodList {
    int Kind = PeriodDay;
    QStringList Labels;
    QList<QDate> Starts;
    QDate From;
    QDate To;
    int count() const { return static_cast<int>(Labels.size()); }
};
RegisterPeriodList RegisterPeriods(int kind, const QDate& date, int count);

// The machine's units in each period row ("" for a period without units), from one
// statement per machine whose rows are matched to the periods in one pass. A week row
// takes the result rows (year, week number) whose week, counted from the Monday on or
// before 1 January, begins on the row's Monday, so a week split by the new year is summed.
// Throws platform::db::DbError when the statement fails.
QStringList PeriodSums(const RegisterPeriodList& periods, const QString& machineId);
// The statement PeriodSums runs for the machine; empty for an id that is not a number.
QString PeriodStatement(const RegisterPeriodList& periods, const QString& machineId);

// The unit of the machine's first activity; empty when it has none. Throws
// platform::db::DbError when the read fails.
QString MachineUnit(const QString& machineId);

}  // namespace analyses
