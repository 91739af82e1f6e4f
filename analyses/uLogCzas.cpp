/*
 * Works out from the entries in rejestr which activities of a machine are due, one employee's
 * month of units with the counter they lead to, and sums per day, week, month or quarter.
 * MachineTotal feeds EvaluateActivity, whose results GetDueActivities packs into the flat list
 * CreateDueNotifications reads. A month comes from LoadHoursMonth, is edited through SetDayUnits
 * or ApplyCounterReading and goes back through SaveHoursMonth, which refuses a month that was not
 * read. RegisterPeriods lays out the periods, PeriodStatement builds their query and PeriodSums
 * matches its rows to them by start date.
 */
#include "analyses/uLogCzas.h"

#include <QHash>
#include <cmath>

#include "calendar/uKalendarzSync.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/TStringMap.h"
#include "core/UserSession.h"
#include "core/WriteTransaction.h"
#include "core/uLogApp.h"
#include "core/uLogAppText.h"
#include "platform/clock/ProgramClock.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/SystemFormats.h"

namespace analyses {

namespace {

// One activity as read from DZIALANIA.
struct Activity {
    QString Id, Name, Unit;
    // For a periodic activity the last cycle notified; for a one-off activity any value but 0
    // means notified.
    qint64 Notified = 0;
    ActivityRule Rule;
};

// The machine's activities in database order; none for an id that is not a number.
std::vector<Activity> readActivities(const QString& machineId) {
    std::vector<Activity> activities;
    // The id is joined into the SQL text, so nothing but the result of SqlId may go there; an
    // empty result means the id was refused.
    const QString id = core::SqlId(machineId);
    if (id.isEmpty())
        return activities;
    // Throws: activities not read are never "none due".
    platform::db::Query q(&core::DMMaszyny->ADOConnection);
    q.setSql(QStringLiteral(" select * from dzialania where id_mas_dzi = ") + id);
    q.open();
    const int idField = q.fieldIndex(QStringLiteral("id_dzi"));
    const int nameField = q.fieldIndex(QStringLiteral("nazwa_dzi"));
    const int unitField = q.fieldIndex(QStringLiteral("jednostka_dzi"));
    const int notifiedField = q.fieldIndex(QStringLiteral("powiadomienie_dzi"));
    const int periodicField = q.fieldIndex(QStringLiteral("okresowe_dzi"));
    const int nField = q.fieldIndex(QStringLiteral("przeg_po_dzi"));
    const int aField = q.fieldIndex(QStringLiteral("przyp_od_dzi"));
    const int bField = q.fieldIndex(QStringLiteral("przyp_do_dzi"));
    for (; !q.eof(); q.next()) {
        Activity a;
        a.Id = q.text(idField);
        a.Name = q.text(nameField);
        a.Unit = q.text(unitField);
        a.Notified = q.field(notifiedField).asInteger();
        a.Rule.Periodic = q.field(periodicField).asBoolean();
        a.Rule.N = q.field(nField).asInteger();
        a.Rule.A = q.field(aField).asInteger();
        a.Rule.B = q.field(bField).asInteger();
        activities.push_back(std::move(a));
    }
    return activities;
}

}  // namespace

// Tells whether a total lies in the reminder window before an inspection, in the overdue window
// after it, or in both. With N 100, A 80 and B 120, a periodic activity at 185 gives a reminder
// for cycle 2 with 15 remaining, and at 105 it is overdue for cycle 1. When the windows overlap,
// both answers are set: with A 10 and B 120, a total of 115 is overdue for cycle 1 and already
// reminds of cycle 2.
ActivityDue EvaluateActivity(const ActivityRule& rule, double total) {
    ActivityDue due;
    // Without a positive interval nothing can fall due, and the division by N below needs it to be
    // other than 0.
    if (rule.N <= 0)
        return due;
    // The windows are tested with the full total, while cycles and the remaining units count whole
    // units: 185.7 of 200 leaves 15.
    const auto whole = static_cast<qint64>(std::trunc(total));
    const double n = static_cast<double>(rule.N);
    if (rule.Periodic) {
        // The number of intervals completed; the current one begins at k * N.
        const qint64 k = whole / rule.N;
        const double start = static_cast<double>(k) * n;
        // Both ends are exclusive: with A 80 and N 100 the reminder begins just above 180, and at
        // 200 the next interval has begun.
        if (start + static_cast<double>(rule.A) < total && total < start + n) {
            due.Reminder = true;
            due.Remaining = (k + 1) * rule.N - whole;
            due.ReminderCycle = k + 1;
        }
        // B is measured from 0 like N, so B - N is how long a finished cycle stays overdue. In the
        // first interval k is 0: no inspection has been reached yet, so nothing can be overdue.
        if (k > 0 && start <= total && total < start + static_cast<double>(rule.B - rule.N)) {
            due.Overdue = true;
            due.OverdueCycle = k;
        }
    } else {
        // A one-off activity has a single cycle, so A, N and B are compared with the total
        // directly and the cycle number is 1.
        if (static_cast<double>(rule.A) < total && total < n) {
            due.Reminder = true;
            due.Remaining = rule.N - whole;
            due.ReminderCycle = 1;
        }
        if (n <= total && total < static_cast<double>(rule.B)) {
            due.Overdue = true;
            due.OverdueCycle = 1;
        }
    }
    return due;
}

// Returns the sum of all units registered for the machine, by any employee, as the text the
// database gives; an id that is refused gives "0".
QString MachineTotal(const QString& machineId) {
    const QString id = core::SqlId(machineId);
    if (id.isEmpty())
        return QStringLiteral("0");
    // Throws: a total not read is never 0.
    const core::TStringMap row = core::ReadFirstRow(
        QStringLiteral("select sum(ilosc_rej) as suma from rejestr where id_mas_rej = ") + id +
        QLatin1Char(' '));
    // A machine without entries still yields a row, with a null sum, which must become a number
    // for the callers.
    const QString sum = core::PeekMapValue(&row, QStringLiteral("SUMA"));
    return sum.isEmpty() ? QStringLiteral("0") : sum;
}

// Builds one line of text from the activities inside a window; an activity in both windows appears
// twice, first with its remaining units and then with the warning. The total keeps its fraction
// here, unlike in GetDueActivities: at 80.5 with A 80 the reminder is already shown.
QString ActivitiesText(const QString& machineId) {
    const double total = core::ParseFloatAnySeparator(MachineTotal(machineId), 0.0);
    QString text;
    for (const Activity& a : readActivities(machineId)) {
        const ActivityDue due = EvaluateActivity(a.Rule, total);
        if (due.Reminder)
            text += a.Name + QStringLiteral("  Pozostało: ") + QString::number(due.Remaining) +
                    QLatin1Char(' ') + a.Unit + QLatin1Char(' ');
        if (due.Overdue)
            text += QStringLiteral(" UWAGA! ") + a.Name + QLatin1Char(' ');
    }
    return text;
}

// Returns a flat list with seven texts per due entry and the number of entries as the last
// element, so a machine with nothing due gives a list holding just "0". CreateDueNotifications
// reads the entries by position, so the two must change together.
QStringList GetDueActivities(const QString& machineId) {
    double sum = 0;
    if (!platform::db::parseNumber(MachineTotal(machineId), sum, true))
        sum = 0;
    // The fraction is dropped before the windows are tested, so the total in the list is the very
    // number the decision was made with.
    const auto total = static_cast<qint64>(std::trunc(sum));
    QStringList list;
    int entries = 0;
    // The order within an entry is id, unit, name, remaining, notified (1 or 0), cycle and total,
    // at offsets 0 to 6.
    const auto add = [&](const Activity& a, qint64 remaining, qint64 cycle) {
        // The stored cycle only grows: every cycle up to it has had its notification.
        const bool notified = a.Rule.Periodic ? a.Notified >= cycle : a.Notified != 0;
        list << a.Id << a.Unit << a.Name << QString::number(remaining)
             << QString::number(notified ? 1 : 0) << QString::number(cycle)
             << QString::number(total);
        ++entries;
    };
    for (const Activity& a : readActivities(machineId)) {
        const ActivityDue due = EvaluateActivity(a.Rule, static_cast<double>(total));
        if (due.Reminder)
            add(a, due.Remaining, due.ReminderCycle);
        // An overdue entry has 0 remaining. It may follow a reminder of the same activity, which
        // then has the next cycle number.
        if (due.Overdue)
            add(a, 0, due.OverdueCycle);
    }
    // The closing count makes the length 7 * entries + 1.
    list << QString::number(entries);
    return list;
}

namespace {

QString dateText(const QDate& date) {
    return date.toString(platform::db::shortDateFormat());
}

// Text that cannot be read as a number counts as 0; callers that must refuse such text check it
// first with CheckUnitsText or CheckCounterText.
double numberOf(const QString& text) {
    double value = 0;
    return platform::db::parseNumber(text, value, true) ? value : 0.0;
}

// The units of day d (1-based) as a number: the value kept, else the text's.
double unitsOf(const HoursMonth& month, int day) {
    // The value list may be shorter than the list of texts; a day beyond both counts as 0 instead
    // of failing.
    return day >= 1 && day <= month.UnitValues.size() ? month.UnitValues.at(day - 1)
                                                      : numberOf(month.Units.value(day - 1));
}
double othersOf(const HoursMonth& month, int day) {
    return day >= 1 && day <= month.OtherValues.size() ? month.OtherValues.at(day - 1)
                                                       : numberOf(month.Others.value(day - 1));
}
// The units of days first to last (1-based), of the employee or of the others.
double sumOf(const HoursMonth& month, double (*of)(const HoursMonth&, int), int first, int last) {
    double sum = 0;
    // The range is cut to the days of the month, so a range ending at day 0, as CounterBeforeDay
    // asks for on day 1, sums to 0.
    for (int d = std::max(1, first); d <= std::min(last, month.days()); ++d)
        sum += of(month, d);
    return sum;
}

// Day d's units shown as text and counted as value; the day changed.
void setDay(HoursMonth& month, int day, const QString& text, double value) {
    // A day outside the month is ignored, which keeps the indexing below in range.
    if (day < 1 || day > month.days())
        return;
    month.Units[day - 1] = text;
    // Values missing before this day are filled from their texts, so lengthening the list does not
    // turn units already shown into 0.
    while (month.UnitValues.size() < month.Units.size())
        month.UnitValues << numberOf(month.Units.at(month.UnitValues.size()));
    month.UnitValues[day - 1] = value;
    while (month.Changed.size() < month.Units.size())
        month.Changed << false;
    // SaveHoursMonth writes the days marked here and leaves the others as stored.
    month.Changed[day - 1] = true;
}

// Looks at the texts, not the values. LoadHoursMonth fills the others' text for each day that has
// rows, so a stored day whose sums are 0 does not count as empty.
bool dayIsEmpty(const HoursMonth& month, int day) {
    return month.Units.value(day - 1).trimmed().isEmpty() &&
           month.Others.value(day - 1).trimmed().isEmpty();
}

}  // namespace

// Reads the month of the date for one machine and splits each day's units into those of the
// employee and those of everyone else. The lists get their full length first, so a month returned
// early for a refused id can still be shown, but its Read stays unset.
HoursMonth LoadHoursMonth(const QString& machineId, const QString& employeeId, const QDate& date) {
    HoursMonth month;
    month.MachineId = machineId;
    month.EmployeeId = employeeId;
    month.First = QDate(date.year(), date.month(), 1);
    const int days = month.First.daysInMonth();
    for (int d = 0; d < days; ++d) {
        month.Units << QString();
        month.Others << QString();
        month.Changed << false;
        month.UnitValues << 0.0;
        month.OtherValues << 0.0;
    }
    const QString m = core::SqlId(machineId);
    const QString p = core::SqlId(employeeId);
    if (m.isEmpty() || p.isEmpty() || !core::DMMaszyny)
        return month;
    const QString s = core::DateLiteral(month.First);
    const QString e = core::DateLiteral(month.First.addDays(days - 1));
    // Both reads throw: a month read in part is never taken for the stored one.
    const core::TStringMap opening = core::ReadFirstRow(
        QStringLiteral(" select sum ( ilosc_rej ) as SUMA from rejestr where  id_mas_rej = ") + m +
        QStringLiteral(" and data_rej < CDATE( ") + s + QStringLiteral(" ) "));
    if (!opening.empty())
        month.Opening = numberOf(core::PeekMapValue(&opening, QStringLiteral("SUMA")));
    platform::db::Query q(&core::DMMaszyny->ADOConnection);
    // One grouped query gives a row per day with entries; the two iif sums divide the same rows by
    // employee, so no entry is counted in both.
    q.setSql(
        QStringLiteral(" select  Day( data_rej ) AS DZIEN,  sum ( ilosc_rej ) AS SUMA,  sum ( iif "
                       "(  id_pra_rej = ") +
        p + QStringLiteral(", 0, ilosc_rej ) ) AS SUMA_BEZ_PRA,  sum ( iif (  id_pra_rej = ") + p +
        QStringLiteral(", ilosc_rej, 0 ) ) AS SUMA_PRA  from rejestr where  id_mas_rej = ") + m +
        QStringLiteral(" and data_rej >= CDATE( ") + s +
        QStringLiteral(" )  and data_rej <= CDATE( ") + e +
        QStringLiteral(" )  GROUP BY Day( data_rej )  ORDER BY Day( data_rej ) ASC "));
    q.open();
    const int dayField = q.fieldIndex(QStringLiteral("DZIEN"));
    const int othersField = q.fieldIndex(QStringLiteral("SUMA_BEZ_PRA"));
    const int ownField = q.fieldIndex(QStringLiteral("SUMA_PRA"));
    for (; !q.eof(); q.next()) {
        const int d = q.field(dayField).asInteger();
        // The day number becomes a list index below.
        if (d < 1 || d > days)
            continue;
        const double own = q.field(ownField).asFloat();
        const double others = q.field(othersField).asFloat();
        // An employee's sum of 0 leaves the cell blank instead of showing a zero, though the
        // others' text is still set for that day.
        if (own > 0)
            month.Units[d - 1] = HoursText(own);
        month.Others[d - 1] = HoursText(others);
        // The unrounded sums are kept beside the texts because the counter adds them up: three
        // days of one third show 0.33 each, which would add to 0.99 instead of 1.
        month.UnitValues[d - 1] = own;
        month.OtherValues[d - 1] = others;
    }
    // Set last, so that an exception or an early return cannot leave a month that SaveHoursMonth
    // would accept.
    month.Read = true;
    return month;
}

// The counter at the end of the day: the opening sum plus the units of the employee and of the
// others from day 1 through this day.
double CounterOfDay(const HoursMonth& month, int day) {
    return month.Opening + sumOf(month, unitsOf, 1, day) + sumOf(month, othersOf, 1, day);
}

// The others' units of the day itself are included but the employee's are not, so a reading less
// this value is what the employee adds that day. With an opening of 1000, 8 own units on day 1 and
// 3 units of others on day 2, the value for day 2 is 1011, and a reading of 1016 means 5 units.
double CounterBeforeDay(const HoursMonth& month, int day) {
    return month.Opening + sumOf(month, unitsOf, 1, day - 1) + sumOf(month, othersOf, 1, day);
}

QString HoursText(double value) {
    return platform::db::formatDecimal(value, 2, 2);
}

// Adds the unrounded values and rounds once, so the result can differ by a hundredth from the sum
// of the two texts shown.
QString DaySumText(const HoursMonth& month, int day) {
    if (dayIsEmpty(month, day))
        return QString();
    return HoursText(unitsOf(month, day) + othersOf(month, day));
}

QString DayCounterText(const HoursMonth& month, int day) {
    return dayIsEmpty(month, day) ? QString() : HoursText(CounterOfDay(month, day));
}

// Returns the reason for refusal, or an empty text when the entry is acceptable. Blank is
// acceptable: it means that the employee has no units that day.
QString CheckUnitsText(const QString& text) {
    if (text.trimmed().isEmpty())
        return QString();
    double value = 0;
    if (!platform::db::parseNumber(text, value, true) || value < 0)
        return QStringLiteral("Liczba jednostek musi być liczbą nie mniejszą niż 0.");
    return QString();
}

namespace {

// Whether every total the card shows and saves stays a finite number with units as day d's.
bool totalsFinite(HoursMonth month, int day, double units) {
    setDay(month, day, QString(), units);
    // The units are never negative: the last day's counter is the largest total.
    return std::isfinite(CounterOfDay(month, month.days()));
}

const QString kTotalsTooLarge = QStringLiteral(
    "Z tą wartością suma w okresie i łączna suma maszyny nie byłyby liczbą; wpisz mniejszą.");

}  // namespace

// A reading must be a number, not negative, and not below the counter the day starts from;
// otherwise the units derived from it would be negative. Returns the reason, or an empty text.
QString CheckCounterText(const HoursMonth& month, int day, const QString& text) {
    double value = 0;
    if (!platform::db::parseNumber(text, value, true) || value < 0)
        return QStringLiteral("Stan licznika musi być liczbą nie mniejszą niż 0.");
    const double before = CounterBeforeDay(month, day);
    if (value < before)
        return QStringLiteral(
                   "Stan licznika nie może być mniejszy niż stan z poprzedniego dnia "
                   "(") +
               HoursText(before) + QStringLiteral(").");
    // The units to be stored are the difference, so the totals are tried with that and not with
    // the reading. Days outside the month are left out because setDay would ignore them.
    if (day >= 1 && day <= month.days() && !totalsFinite(month, day, value - before))
        return QStringLiteral("Stan licznika: ") + kTotalsTooLarge;
    return QString();
}

// Adds the check of the totals to the plain check of the text. A blank entry and a day outside the
// month stop at the plain check, having no units to try.
QString CheckUnitsText(const HoursMonth& month, int day, const QString& text) {
    const QString why = CheckUnitsText(text);
    if (!why.isEmpty() || text.trimmed().isEmpty() || day < 1 || day > month.days())
        return why;
    if (!totalsFinite(month, day, numberOf(text)))
        return QStringLiteral("Jednostki: ") + kTotalsTooLarge;
    return QString();
}

// Turns a counter reading into the employee's units of the day. The reading is checked again here,
// so a refused one returns false and leaves the month unchanged.
bool ApplyCounterReading(HoursMonth& month, int day, const QString& text) {
    if (day < 1 || day > month.days() || !CheckCounterText(month, day, text).isEmpty())
        return false;
    double value = 0;
    platform::db::parseNumber(text, value, true);
    // The earlier days must already hold their final units: a later change to one of them moves
    // this day's counter, while the units stored here stay the same.
    const double units = value - CounterBeforeDay(month, day);
    // The text is rounded but the value is not, so the counter of the day comes back to the
    // reading typed.
    setDay(month, day, HoursText(units), units);
    return true;
}

// Takes the text as typed, without checking it. Unreadable text counts as 0 in the sums until
// SaveHoursMonth refuses it.
void SetDayUnits(HoursMonth& month, int day, const QString& units) {
    setDay(month, day, units, numberOf(units));
}

// Writes the changed days in one transaction, so a failure leaves the stored month as it was. The
// month is const and its change marks stay set; saving it again replaces the same days with the
// same units.
bool SaveHoursMonth(const HoursMonth& month) {
    const QString m = core::SqlId(month.MachineId);
    const QString p = core::SqlId(month.EmployeeId);
    // A month that was not read holds no stored days: its empty days would delete them.
    if (m.isEmpty() || p.isEmpty() || !core::DMMaszyny || !month.First.isValid() || !month.Read)
        return false;
    // The texts are checked before the transaction begins, so a refused day stops the save with
    // nothing written. Days that were not changed are checked too.
    for (int d = 1; d <= month.days(); ++d) {
        const QString why = CheckUnitsText(month.Units.at(d - 1));
        if (!why.isEmpty()) {
            core::ShowAlert(core::AlertError, QStringLiteral("Dzień %1: ").arg(d) + why);
            return false;
        }
    }
    const QString y = QString::number(month.First.year());
    const QString mo = QString::number(month.First.month());
    QString failure;
    // Declared outside the try block so that the alert can show the statement that failed.
    QString statement;
    try {
        platform::db::Connection& connection = core::DMMaszyny->ADOConnection;
        core::WriteTransaction transaction(core::ThrowFailures);
        for (int d = 1; d <= month.days(); ++d) {
            // A day nobody typed keeps its rows: their values, a 0, several rows.
            if (!month.Changed.value(d - 1))
                continue;
            const QString u = month.Units.at(d - 1).trimmed();
            // Matches year, month and day separately, so rows of that day stored with a time are
            // replaced as well.
            const QString x = QStringLiteral(" and id_pra_rej=") + p +
                              QStringLiteral(" and Year(data_rej)= ") + y +
                              QStringLiteral(" and Day(data_rej)= ") + QString::number(d) +
                              QStringLiteral(" and Month(data_rej) = ") + mo + QStringLiteral("  ");
            // The day typed is one row of the employee: his other rows of the day go.
            statement = QStringLiteral("delete from rejestr where id_mas_rej=") + m + x;
            connection.execute(statement);
            // A blanked day ends with the delete; a typed 0 goes on and is stored as a row.
            if (u.isEmpty())
                continue;
            // The number typed, or the reading less the counter before the day, unrounded.
            statement = QStringLiteral(
                            " INSERT INTO rejestr(id_mas_rej, ilosc_rej, data_rej, "
                            "id_pra_rej )  VALUES (  ") +
                        m + QStringLiteral(", ") + core::NumberLiteral(unitsOf(month, d)) +
                        QStringLiteral(", ") + core::DateLiteral(month.First.addDays(d - 1)) +
                        QStringLiteral(", ") + p + QStringLiteral(" ) ");
            connection.execute(statement);
        }
        transaction.commit();
        return true;
    } catch (const platform::db::DbError& e) {
        failure = e.message();
    }
    // The transaction has been rolled back when the message shows.
    core::ShowAlert(core::AlertError,
                    QStringLiteral("Nie można zapisać rejestru roboczogodzin! Żaden dzień "
                                   "miesiąca nie został zapisany."),
                    failure + QStringLiteral("\n") + statement);
    return false;
}

// Expects the list made by GetDueActivities and returns how many notifications were created. Each
// entry has its own transaction, and the first failure ends the run: the notifications made before
// it stay, the remaining entries are not tried.
int CreateDueNotifications(const QStringList& dueList) {
    if (dueList.isEmpty() || dueList.last() == QLatin1String("0") || !core::DMMaszyny)
        return 0;
    // The last element is the count and not part of an entry: 15 elements hold 2 entries.
    const int entries = (static_cast<int>(dueList.size()) - 1) / 7;
    // Windows longer than the gap to the next inspection list an activity twice (this
    // cycle's overdue entry and the next one's reminder): only its latest cycle is notified.
    QHash<QString, qint64> latest;
    for (int i = 0; i < entries; ++i) {
        const QStringList entry = dueList.mid(i * 7, 7);
        // A new key starts at 0, so the larger of the stored and the current cycle is right for
        // the first entry too.
        qint64& cycle = latest[entry.at(0)];
        cycle = std::max(cycle, entry.at(5).toLongLong());
    }
    int made = 0;
    for (int i = 0; i < entries; ++i) {
        const QStringList entry = dueList.mid(i * 7, 7);
        // Skips entries flagged as notified and older cycles of an activity listed twice: with
        // cycles 1 and 2 in the list, cycle 2 goes on.
        if (entry.at(4) == QLatin1String("1") ||
            entry.at(5).toLongLong() < latest.value(entry.at(0)))
            continue;
        const QString activityId = core::SqlId(entry.at(0));
        if (activityId.isEmpty())
            return made;
        const QString unit = entry.at(1);
        const QString name = entry.at(2);
        const QString cycle = core::SqlId(entry.at(5));
        core::TStringMap machine;
        // The list may be older than the database: an activity or machine no longer found ends the
        // run here without a message.
        if (cycle.isEmpty() ||
            core::SelectToMap(&machine,
                              QStringLiteral(" select m.nazwa_mas, m.kod_mas, m.id_mas from "
                                             "maszyny m, dzialania d where d.id_mas_dzi = "
                                             "m.id_mas and d.id_dzi = ") +
                                  activityId + QStringLiteral(" ")) != 1)
            return made;
        const QString machineId =
            core::SqlId(core::PeekMapValue(&machine, QStringLiteral("ID_MAS")));
        // Case and blanks around the unit do not matter; a unit other than KM and SZT takes the
        // last wording.
        const QString kind = unit.toUpper().trimmed();
        QString unitsText = kind == QLatin1String("KM") ? QStringLiteral(" Zostało przejechanych ")
                            : kind == QLatin1String("SZT")
                                ? QStringLiteral(" Zostało wyprodukowanych ")
                                : QStringLiteral(" Zostało przepracownych ");
        unitsText += entry.at(6) + QLatin1Char(' ') + unit;
        const QString description = QStringLiteral("Zbliża się termin przeglądu (Kod:") +
                                    core::PeekMapValue(&machine, QStringLiteral("KOD_MAS")) +
                                    QStringLiteral(" - ") + name + QStringLiteral(") ") +
                                    unitsText + QStringLiteral("  ");
        const QString today = core::DateLiteral(platform::clock::Today());
        const QString yesterday = core::DateLiteral(platform::clock::Today().addDays(-1));
        // Doubles as the success flag: it holds the message of the step under way and is emptied
        // after the commit, so any text left means that the entry was not stored.
        QString failure;
        QString reason;
        try {
            // Also a refused begin: nothing is added then.
            failure = QStringLiteral("Nie można dodać przeglądu!");
            // The calendar's messages wait until the transaction has ended.
            core::WriteTransaction transaction(core::ThrowFailures);
            platform::db::Connection& connection = core::DMMaszyny->ADOConnection;
            // The activity is marked first, and only when its stored cycle is older: a
            // cycle is notified once, also when another workstation saved meanwhile, and
            // the stored cycle never goes back.
            const bool already =
                connection.execute(QStringLiteral(" UPDATE DZIALANIA set powiadomienie_dzi = ") +
                                   cycle + QStringLiteral(", wykonac_dzi = True where id_dzi = ") +
                                   activityId +
                                   QStringLiteral(" and iif(powiadomienie_dzi is null, 0, "
                                                  "powiadomienie_dzi) < ") +
                                   cycle + QStringLiteral(" ")) == 0;
            if (already) {
                // Ends the transaction without adding anything; the entry is neither counted nor
                // reported as an error.
                transaction.cancel();
                continue;
            }
            connection.execute(
                QStringLiteral(" INSERT INTO powiadomienia  (   opis_pow,  data_dodania_pow,  "
                               "data_zdarzenia_pow, data_start_pow, id_tpo_pow, id_spo_pow, "
                               "czestotliwosc_pow, id_cpo_pow, zawsze_pow, "
                               "data_zaznaczenia_pow, FK_DZI_POW )  VALUES ( ") +
                core::TextLiteral(description) + QStringLiteral(", ") + today +
                QStringLiteral(", ") + today + QStringLiteral(", ") + today +
                QStringLiteral(", 13, '1', '1', 1, 1, ") + yesterday + QStringLiteral(", ") +
                activityId + QStringLiteral(" ) "));
            // From here on the notification exists and the steps that link it may fail, so the
            // message changes.
            failure = QStringLiteral("Nie można dodać powiadomienia o dzialaniu!");
            // Read before the next insert, which would replace the last inserted id.
            const QString notificationId = QString::number(connection.lastInsertId());
            // Throwing, rather than returning, sends this case through the same rollback and alert
            // as a database error, so the activity is not left marked without a notification.
            if (machineId.isEmpty())
                throw platform::db::DbError(QStringLiteral("Brak maszyny działania."));
            connection.execute(
                QStringLiteral(" INSERT INTO mas2pow (id_mas_m2p, id_pow_m2p) VALUES ( ") +
                machineId + QStringLiteral(", ") + notificationId + QStringLiteral(" ) "));
            // Called before the commit, so a DbError thrown here also undoes the mark and the
            // notification.
            calendar::AddNotificationEvent(notificationId, machineId);
            transaction.commit();
            failure.clear();
        } catch (const platform::db::DbError& e) {
            reason = e.message();
        }
        if (!failure.isEmpty()) {
            core::ShowAlert(core::AlertError, failure, reason);
            return made;
        }
        ++made;
        core::ShowAlert(core::AlertInfo,
                        QStringLiteral("Zostało ustawione powiadomienie o działaniu."));
    }
    return made;
}

// Takes a machine out of the register: its activities and the entries of all employees are
// deleted, while the machine itself stays with its register flag cleared. The three statements
// share a transaction, so a failure leaves none of them in effect.
bool RemoveRegisterMachine(const QString& machineId) {
    const QString id = core::SqlId(machineId);
    if (id.isEmpty() || !core::DMMaszyny)
        return false;
    const QStringList statements = {
        QStringLiteral(" delete from dzialania where id_mas_dzi = ") + id + QLatin1Char(' '),
        QStringLiteral(" delete from rejestr where id_mas_rej = ") + id + QLatin1Char(' '),
        QStringLiteral("UPDATE maszyny SET rejczas_mas = False where id_mas = ") + id +
            QLatin1Char(' ')};
    QString statement;
    try {
        platform::db::Connection& connection = core::DMMaszyny->ADOConnection;
        core::WriteTransaction transaction(core::ThrowFailures);
        for (const QString& sql : statements) {
            // Remembers the current statement for the alert after the rollback.
            statement = sql;
            connection.execute(sql);
        }
        transaction.commit();
        return true;
    } catch (const platform::db::DbError& e) {
        // After the rollback; a database that refused the write is told by its cause.
        const QString failed = QStringLiteral("Nie można usunąć maszyny z rejestru roboczogodzin!");
        // The general alert with the statement is the fallback for errors ShowDatabaseError did
        // not report.
        if (!core::ShowDatabaseError(e, failed))
            core::ShowAlert(core::AlertError, failed,
                            e.message() + QStringLiteral("\n") + statement);
    }
    return false;
}

namespace {

// Qt counts Monday as 1 and Sunday as 7, so a Wednesday goes back 2 days, a Sunday 6, and a Monday
// stays.
QDate mondayOf(const QDate& date) {
    return date.addDays(1 - date.dayOfWeek());
}

// The Monday on which week w of year y begins when week 1 holds 1 January.
QDate weekStart(int year, int week) {
    // 1 January 2025 is a Wednesday, so week 1 of 2025 starts on 30 December 2024 and week 2 on 6
    // January. Week 53 of 2024 gives 30 December 2024 too, which lets both halves of a week across
    // the new year meet in one period.
    return mondayOf(QDate(year, 1, 1)).addDays(7 * (week - 1));
}

QString sqlDate(const QDate& date) {
    return QStringLiteral("CDATE(") + core::DateLiteral(date) + QStringLiteral(")");
}

}  // namespace

// Lists the start dates and labels of consecutive periods. The count means months for days and
// weeks, but years for months and quarters: a count of 2 with quarters gives 8 periods. An invalid
// date or a count below 1 gives no periods.
RegisterPeriodList RegisterPeriods(int kind, const QDate& date, int count) {
    RegisterPeriodList periods;
    periods.Kind = kind;
    if (!date.isValid() || count <= 0)
        return periods;
    const QDate first(date.year(), date.month(), 1);
    switch (kind) {
        case PeriodWeek: {
            // Weeks are shown whole, so the first may begin in the month before.
            periods.From = mondayOf(first);
            const QDate last =
                QDate(date.year(), date.month(), first.daysInMonth()).addMonths(count - 1);
            periods.To = mondayOf(last).addDays(6);
            for (QDate monday = periods.From; monday <= periods.To; monday = monday.addDays(7)) {
                periods.Starts << monday;
                // The bracketed number is the ISO week and serves as a label; PeriodStatement
                // numbers weeks from 1 January, so the two can differ for the same Monday. Sums
                // are matched by start date, not by this number.
                periods.Labels << dateText(monday) + QStringLiteral(" - ") +
                                      dateText(monday.addDays(6)) + QStringLiteral(" (") +
                                      QString::number(monday.weekNumber()) + QStringLiteral(")");
            }
            break;
        }
        case PeriodMonth:
        case PeriodQuarter: {
            periods.From = QDate(date.year(), 1, 1);
            periods.To = QDate(date.year() + count - 1, 12, 31);
            const int step = kind == PeriodMonth ? 1 : 3;
            for (QDate start = periods.From; start <= periods.To; start = start.addMonths(step)) {
                periods.Starts << start;
                // Quarters are numbered from their first month: April gives (4 - 1) / 3 + 1 = 2.
                periods.Labels << (kind == PeriodMonth
                                       ? start.toString(QStringLiteral("yyyy-MM"))
                                       : start.toString(QStringLiteral("yyyy")) +
                                             QStringLiteral(" kwartał:") +
                                             QString::number((start.month() - 1) / 3 + 1));
            }
            break;
        }
        default: {
            // An unknown kind is recorded as days, so the result states what the list really
            // holds.
            periods.Kind = PeriodDay;
            periods.From = first;
            periods.To = first.addMonths(count).addDays(-1);
            for (QDate day = periods.From; day <= periods.To; day = day.addDays(1)) {
                periods.Starts << day;
                periods.Labels << dateText(day);
            }
            break;
        }
    }
    return periods;
}

// Builds the query whose rows PeriodSums reads by position: the columns naming the period come
// first, the sum is last, and the rows are in date order. A refused id gives an empty text.
QString PeriodStatement(const RegisterPeriodList& periods, const QString& machineId) {
    const QString id = core::SqlId(machineId);
    if (id.isEmpty())
        return QString();
    const QString y = QString::number(periods.From.year());
    QString sql;
    switch (periods.Kind) {
        case PeriodWeek: {
            // The 2 makes weeks begin on Monday, and week 1 is the one holding 1 January;
            // weekStart follows the same rule and must change with it.
            const QString w = QStringLiteral(" DatePart('ww',data_rej, 2 ) ");
            sql = QStringLiteral(" SELECT Year(data_rej) AS rok, ") + w +
                  QStringLiteral(
                      " AS tydzien, sum(ilosc_rej) AS ilosc FROM rejestr WHERE "
                      "id_mas_rej=") +
                  id + QStringLiteral(" and data_rej between ") + sqlDate(periods.From) +
                  QStringLiteral(" and ") + sqlDate(periods.To) + QStringLiteral(" GROUP BY ") + w +
                  QStringLiteral(", Year(data_rej) ORDER BY Year(data_rej) asc, ") + w +
                  QStringLiteral(" asc ");
            break;
        }
        case PeriodMonth:
            // The years read reach one past the last period; PeriodSums stops at the first row
            // beyond its periods.
            sql = QStringLiteral(
                      " select Year(data_rej) as rok, Month(data_rej) as mies, "
                      "sum(ilosc_rej) as ilosc from rejestr where id_mas_rej=") +
                  id + QStringLiteral(" and Year(data_rej) between ") + y +
                  QStringLiteral(" and ") + QString::number(periods.To.year() + 1) +
                  QStringLiteral(
                      " group by Month(data_rej), Year(data_rej) order by "
                      "Year(data_rej) asc,  Month(data_rej) asc ");
            break;
        case PeriodQuarter:
            sql = QStringLiteral(
                      " SELECT Year(data_rej) AS rok, DatePart('q',data_rej) AS "
                      "kwartal, sum(ilosc_rej) AS ilosc FROM rejestr WHERE "
                      "id_mas_rej=") +
                  id + QStringLiteral(" and data_rej between ") + sqlDate(periods.From) +
                  QStringLiteral(" and ") + sqlDate(periods.To) +
                  QStringLiteral(
                      " GROUP BY DatePart('q',data_rej), Year(data_rej) ORDER BY "
                      "Year(data_rej), DatePart('q',data_rej) ");
            break;
        default:
            // Grouping is by the stored date and time, so a day can return several rows. The upper
            // bound of one day more takes in entries with a time on the last day; those of the day
            // after match no period in PeriodSums.
            sql = QStringLiteral(
                      "SELECT data_rej,  sum(ilosc_rej) AS ilosc FROM rejestr WHERE "
                      "id_mas_rej=") +
                  id + QStringLiteral(" and data_rej between ") + sqlDate(periods.From) +
                  QStringLiteral(" and ") + sqlDate(periods.To.addDays(1)) +
                  QStringLiteral(" GROUP BY data_rej ORDER BY data_rej asc ");
            break;
    }
    return sql;
}

// Returns one text per period, in the order of the periods. A period without entries stays blank,
// which sets it apart from one whose sum is 0.
QStringList PeriodSums(const RegisterPeriodList& periods, const QString& machineId) {
    QStringList values;
    for (int i = 0; i < periods.count(); ++i)
        values << QString();
    const QString sql = PeriodStatement(periods, machineId);
    if (sql.isEmpty() || periods.count() == 0 || !core::DMMaszyny)
        return values;
    const platform::db::ResultSet result = core::DMMaszyny->ADOConnection.select(sql);
    // The first day of the period each result row belongs to.
    const auto startOf = [&periods](const platform::db::Row& row) -> QDate {
        switch (periods.Kind) {
            case PeriodWeek:
                return weekStart(row.at(0).toInt(), row.at(1).toInt());
            case PeriodMonth:
                return QDate(row.at(0).toInt(), row.at(1).toInt(), 1);
            case PeriodQuarter:
                return QDate(row.at(0).toInt(), (row.at(1).toInt() - 1) * 3 + 1, 1);
            default:
                // The first ten characters are the date, so rows of one day with different times
                // get the same start.
                return QDate::fromString(row.at(0).toString().left(10), Qt::ISODate);
        }
    };
    // Rows and results are both in date order: one pass over the two.
    std::vector<double> sums(static_cast<size_t>(periods.count()), 0.0);
    std::vector<bool> found(static_cast<size_t>(periods.count()), false);
    int i = 0;
    for (const platform::db::Row& row : result.rows) {
        const QDate start = startOf(row);
        // The index only moves forward, which works because starts and rows both ascend; rows in
        // another order would be lost.
        while (i < periods.count() && periods.Starts.at(i) < start)
            ++i;
        if (i >= periods.count())
            break;
        // A row that belongs to no listed period, or whose sum is null, is passed over.
        if (periods.Starts.at(i) != start || row.isNull(row.size() - 1))
            continue;
        // Adds instead of assigning, since several rows can share a period: a week across the new
        // year comes as week 53 of one year and week 1 of the next.
        sums[static_cast<size_t>(i)] += row.back().toDouble();
        found[static_cast<size_t>(i)] = true;
    }
    for (int k = 0; k < periods.count(); ++k)
        if (found[static_cast<size_t>(k)])
            values[k] = platform::db::formatNumber(sums[static_cast<size_t>(k)]);
    return values;
}

// The unit is kept with the activities, not with the machine. The query sets no order, so for a
// machine whose activities have different units the first row returned decides.
QString MachineUnit(const QString& machineId) {
    const QString id = core::SqlId(machineId);
    if (id.isEmpty())
        return QString();
    // Throws, as the other figures of the register grid.
    const core::TStringMap row = core::ReadFirstRow(
        QStringLiteral(" select jednostka_dzi from dzialania where id_mas_dzi = ") + id +
        QLatin1Char(' '));
    return core::PeekMapValue(&row, QStringLiteral("JEDNOSTKA_DZI"));
}

}  // namespace analyses
