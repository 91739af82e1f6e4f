#include "analyses/uLogCzas.h"

#include <cmath>
#include <memory>

#include "core/TStringMap.h"
#include "core/uLogApp.h"
#include "core/uLogAppText.h"
#include "platform/db/SystemFormats.h"

namespace analyses {

namespace {

QString sqlId(const QString& text) {
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok ? QString::number(value) : QString();
}

// One activity as read from DZIALANIA.
struct TActivity {
    QString Id, Name, Unit;
    qint64 Notified = 0;
    TActivityRule Rule;
};

// The machine's activities in database order; none for an id that is not a number.
std::vector<TActivity> readActivities(const QString& machineId) {
    std::vector<TActivity> activities;
    const QString id = sqlId(machineId);
    if (id.isEmpty())
        return activities;
    const std::unique_ptr<platform::db::Query> q =
        core::OpenNewQuery(QStringLiteral(" select * from dzialania where id_mas_dzi = ") + id);
    if (!q)
        return activities;
    const int idField = q->fieldIndex(QStringLiteral("id_dzi"));
    const int nameField = q->fieldIndex(QStringLiteral("nazwa_dzi"));
    const int unitField = q->fieldIndex(QStringLiteral("jednostka_dzi"));
    const int notifiedField = q->fieldIndex(QStringLiteral("powiadomienie_dzi"));
    const int periodicField = q->fieldIndex(QStringLiteral("okresowe_dzi"));
    const int nField = q->fieldIndex(QStringLiteral("przeg_po_dzi"));
    const int aField = q->fieldIndex(QStringLiteral("przyp_od_dzi"));
    const int bField = q->fieldIndex(QStringLiteral("przyp_do_dzi"));
    for (; !q->eof(); q->next()) {
        TActivity a;
        a.Id = q->text(idField);
        a.Name = q->text(nameField);
        a.Unit = q->text(unitField);
        a.Notified = q->field(notifiedField).asInteger();
        a.Rule.Periodic = q->field(periodicField).asBoolean();
        a.Rule.N = q->field(nField).asInteger();
        a.Rule.A = q->field(aField).asInteger();
        a.Rule.B = q->field(bField).asInteger();
        activities.push_back(std::move(a));
    }
    return activities;
}

}  // namespace

TActivityDue EvaluateActivity(const TActivityRule& rule, double total) {
    TActivityDue due;
    if (rule.N <= 0)
        return due;
    const auto whole = static_cast<qint64>(std::trunc(total));
    const double n = static_cast<double>(rule.N);
    if (rule.Periodic) {
        const qint64 k = whole / rule.N;
        const double start = static_cast<double>(k) * n;
        if (start + static_cast<double>(rule.A) < total && total < start + n) {
            due.Reminder = true;
            due.Remaining = (k + 1) * rule.N - whole;
            due.ReminderCycle = k + 1;
        }
        if (k > 0 && start <= total && total < start + static_cast<double>(rule.B - rule.N)) {
            due.Overdue = true;
            due.OverdueCycle = k;
        }
    } else {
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

QString MachineTotal(const QString& machineId) {
    const QString id = sqlId(machineId);
    core::TStringMap row;
    if (id.isEmpty() ||
        core::SelectToMap(&row, QStringLiteral("select sum(ilosc_rej) as suma from rejestr where "
                                               "id_mas_rej = ") +
                                    id + QLatin1Char(' ')) < 1)
        return QStringLiteral("0");
    const QString sum = core::PeekMapValue(&row, QStringLiteral("SUMA"));
    return sum.isEmpty() ? QStringLiteral("0") : sum;
}

QString ActivitiesText(const QString& machineId) {
    const float total = core::ParseFloatAnySeparator(MachineTotal(machineId), 0.0f);
    QString text;
    for (const TActivity& a : readActivities(machineId)) {
        const TActivityDue due = EvaluateActivity(a.Rule, total);
        if (due.Reminder)
            text += a.Name + QStringLiteral("  Pozostało: ") + QString::number(due.Remaining) +
                    QLatin1Char(' ') + a.Unit + QLatin1Char(' ');
        if (due.Overdue)
            text += QStringLiteral(" UWAGA! ") + a.Name + QLatin1Char(' ');
    }
    return text;
}

QStringList GetDueActivities(const QString& machineId) {
    double sum = 0;
    if (!platform::db::parseNumber(MachineTotal(machineId), sum, true))
        sum = 0;
    const auto total = static_cast<qint64>(std::trunc(sum));
    QStringList list;
    int entries = 0;
    const auto add = [&](const TActivity& a, qint64 remaining, qint64 cycle) {
        const bool notified = a.Rule.Periodic ? a.Notified == cycle : a.Notified != 0;
        list << a.Id << a.Unit << a.Name << QString::number(remaining)
             << QString::number(notified ? 1 : 0) << QString::number(cycle)
             << QString::number(total);
        ++entries;
    };
    for (const TActivity& a : readActivities(machineId)) {
        const TActivityDue due = EvaluateActivity(a.Rule, static_cast<double>(total));
        if (due.Reminder)
            add(a, due.Remaining, due.ReminderCycle);
        if (due.Overdue)
            add(a, 0, due.OverdueCycle);
    }
    list << QString::number(entries);
    return list;
}

}  // namespace analyses
