#pragma once

#include <QString>
#include <QStringList>

// Operating hours as a service: a machine's all-time total of units (REJESTR) and the due
// rules of its activities (DZIALANIA). An activity falls due after N units, once or, when
// periodic, again after every further N; its reminder window opens A units into a cycle and
// its overdue warning lasts until B units counted from the start of the cycle just ended.
// The two tests are independent: both can hold at once.
namespace analyses {

// One activity's numbers: N (przeg_po_dzi), A (przyp_od_dzi), B (przyp_do_dzi).
struct TActivityRule {
    bool Periodic = false;
    qint64 N = 0;
    qint64 A = 0;
    qint64 B = 0;
};

// What the rules say for a total T. Remaining counts from T truncated toward zero.
struct TActivityDue {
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
TActivityDue EvaluateActivity(const TActivityRule& rule, double total);

// The sum of the machine's REJESTR units over all employees and days, as the database gives
// it (decimal separator included); "0" when it has none or the query failed.
QString MachineTotal(const QString& machineId);

// The activities row of the register grid: for each activity in database order, its
// reminder text (name + "  Pozostało: " + n + " " + unit + " ") and then its overdue text
// (" UWAGA! " + name + " "), joined without separator. T is the total as a single-precision
// number.
QString ActivitiesText(const QString& machineId);

// The due list of the hours card's notifications, T truncated to a whole number first: for
// each activity and each test that holds (reminder, then overdue) seven texts: id, unit,
// name, remaining ("0" when overdue), notified flag ("1" when a notification exists for the
// entry's cycle: periodic powiadomienie_dzi equal to the cycle, otherwise not 0), cycle, T.
// The number of entries comes last.
QStringList GetDueActivities(const QString& machineId);

}  // namespace analyses
