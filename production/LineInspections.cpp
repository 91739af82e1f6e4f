/*
 * Writes line inspections and what hangs on them: the group row in PRZEGLADY_GRUPY, its members in
 * PRZEGLADY, and its reminder in POWIADOMIENIA with a link to the line in MAS2POW. The group row
 * is the source: propagation and the reminder read it from the database, so an edit must be
 * written there before they are called. Values in the insert and update maps are ready SQL text,
 * which is why ids pass through SqlId, texts through TextLiteral, and a missing value is spelled
 * NULL. The functions keep no state between calls and answer with return codes.
 */
#include "production/LineInspections.h"

#include <QDate>
#include <QStringList>

#include "core/DMMaszynyUnit.h"
#include "core/TStringMap.h"
#include "core/WriteTransaction.h"
#include "core/uConst.h"
#include "core/uLogApp.h"
#include "inspections/uLogPrzeglady.h"
#include "platform/clock/ProgramClock.h"
#include "platform/db/DbError.h"
#include "production/LineGroups.h"

namespace production {

namespace {

// The reminder of the line inspection id (a number) is of this type with this record id.
QString reminderCondition(const QString& id) {
    // Both halves are needed, since the record id alone would also match a reminder of another
    // type with the same number. Selecting and deleting share this text, so they agree on which
    // reminder belongs to the inspection.
    return QStringLiteral("id_tpo_pow = ") + core::NotificationTypeLineInspection +
           QStringLiteral(" and id_typ_pow = ") + id;
}

}  // namespace

int AddLineMachineInspection(int lineInspectionId, int machineId) {
    if (lineInspectionId <= 0 || machineId <= 0)
        return -1;
    // Read once, so that the two date columns below get the same day even when the call runs
    // across midnight.
    const QString today = core::DateLiteral(platform::clock::Today());
    const core::TStringMap values{{QStringLiteral("ID_MAS_PRZ"), QString::number(machineId)},
                                  {QStringLiteral("ID_PGR_PRZ"), QString::number(lineInspectionId)},
                                  {QStringLiteral("DATA_PRZ"), today},
                                  {QStringLiteral("DATA_NASTEPNEGO_PRZ"), today},
                                  {QStringLiteral("ID_TPRZ_PRZ"), QStringLiteral("1")},
                                  {QStringLiteral("FK_KNT"), QStringLiteral("1")},
                                  {QStringLiteral("CZAS_PRZ"), QStringLiteral("0")},
                                  {QStringLiteral("KOSZT_PRZ"), QStringLiteral("0")}};
    const int id =
        core::InsertMapGetId(values, QStringLiteral("PRZEGLADY"), QStringLiteral("ID_PRZ"));
    return id > 0 ? id : -1;
}

int PropagateLineInspection(int lineInspectionId) {
    const QString id = QString::number(lineInspectionId);
    core::TStringMap group;
    if (core::SelectToMap(
            &group, QStringLiteral("select * from przeglady_grupy where id_pgr = ") + id) != 1)
        return -1;
    QStringList members;
    if (core::SelectToVector(
            members, QStringLiteral("select id_prz from przeglady where id_pgr_prz = ") + id) != 0)
        return -1;
    // An id that SqlId turns into empty text becomes NULL below; left empty, it would break the
    // UPDATE statement.
    const QString type = core::SqlId(core::PeekMapValue(&group, QStringLiteral("ID_TPR_PGR")));
    // A blank done date is written as NULL, so taking the date off the line inspection also clears
    // it on the members.
    const QString done = core::PeekMapValue(&group, QStringLiteral("DATA_WYK_PGR")).trimmed();
    // The map is built once and applied to each member. Columns not listed here keep the member's
    // own values.
    const core::TStringMap values{
        {QStringLiteral("ID_TPRZ_PRZ"), type.isEmpty() ? QStringLiteral("NULL") : type},
        {QStringLiteral("CZAS_POS_PRZ"),
         core::TextLiteral(core::PeekMapValue(&group, QStringLiteral("CZAS_PRZESTOJU_PGR")))},
        {QStringLiteral("DATA_NASTEPNEGO_PRZ"),
         core::TextLiteral(core::PeekMapValue(&group, QStringLiteral("DATA_PLAN_PGR")))},
        {QStringLiteral("DATA_WYK_PRZ"),
         done.isEmpty() ? QStringLiteral("NULL") : core::TextLiteral(done)}};
    for (const QString& member : members) {
        const QString key = core::SqlId(member);
        // Without a key the condition would end at "id_prz = ", so such a member is skipped.
        if (!key.isEmpty())
            core::UpdateMap(values, QStringLiteral("PRZEGLADY"),
                            QStringLiteral(" where id_prz = ") + key);
    }
    return 1;
}

int SyncLineInspectionReminder(int lineInspectionId, int leadDays) {
    const QString id = QString::number(lineInspectionId);
    core::TStringMap group;
    if (core::SelectToMap(&group, QStringLiteral("select * from przeglady_grupy where id_pgr = ") +
                                      id + QLatin1Char(' ')) != 1)
        return -1;
    // The planned date is used in two ways: as stored text when an existing reminder is updated,
    // and parsed into a date when a new one is created.
    const QString plan = core::PeekMapValue(&group, QStringLiteral("DATA_PLAN_PGR")).trimmed();
    const QString done = core::PeekMapValue(&group, QStringLiteral("DATA_WYK_PGR")).trimmed();
    core::TStringMap reminder;
    const int found =
        core::SelectToMap(&reminder, QStringLiteral("select ID_POW from POWIADOMIENIA where ") +
                                         reminderCondition(id) + QLatin1Char(' '));
    // Exactly one reminder is updated in place. Its text, event date and start date stay as they
    // were; the marking date and the status change.
    if (found == 1) {
        const QString reminderId =
            core::SqlId(core::PeekMapValue(&reminder, QStringLiteral("ID_POW")));
        if (reminderId.isEmpty())
            return -1;
        // With an empty done date the status becomes 1, with a filled one 2. Clearing the done
        // date later therefore brings the same reminder back to 1.
        return core::RunSql(QStringLiteral("update powiadomienia set data_zaznaczenia_pow = ") +
                            core::TextLiteral(plan) + QStringLiteral(", id_spo_pow = ") +
                            (done.isEmpty() ? QStringLiteral("1") : QStringLiteral("2")) +
                            QStringLiteral(" where id_pow = ") + reminderId) == 1
                   ? 1
                   : -1;
    }
    // Creation goes on only for found 0 with no done date. A found of 2, or of 0 with a done date,
    // gives 0, and a found of -1 gives -1.
    if (found != 0 || !done.isEmpty())
        return found < 0 ? -1 : 0;

    // The first ten characters drop a time of day that may follow the date. An empty or
    // differently written plan gives an invalid date and ends in -1 below.
    const QDate planned = QDate::fromString(plan.left(10), QStringLiteral("yyyy-MM-dd"));
    const QString line = core::SqlId(core::PeekMapValue(&group, QStringLiteral("ID_MID_PGR")));
    core::TStringMap machine;
    // The order of the tests matters: an empty line id is caught before it is put into the query.
    if (!planned.isValid() || line.isEmpty() ||
        core::SelectToMap(&machine,
                          QStringLiteral("select * from MASZYNY where id_mas = ") + line) != 1)
        return -1;
    const QDate today = platform::clock::Today();
    // With a plan on the 20th and leadDays 7, the reminder starts on the 13th while its event date
    // stays the 20th. The marking date starts as yesterday, and a later call that finds the
    // reminder replaces it with the planned date.
    const core::TStringMap values{
        {QStringLiteral("OPIS_POW"),
         core::TextLiteral(QStringLiteral("Przegląd lini produkcyjnej (") +
                           core::PeekMapValue(&machine, QStringLiteral("KOD_MAS")) +
                           QStringLiteral(") ") +
                           core::PeekMapValue(&machine, QStringLiteral("NAZWA_MAS")) +
                           QStringLiteral(" Powiadomienie dodane automatycznie."))},
        {QStringLiteral("DATA_DODANIA_POW"), core::DateLiteral(today)},
        {QStringLiteral("DATA_ZDARZENIA_POW"), core::DateLiteral(planned)},
        {QStringLiteral("DATA_START_POW"), core::DateLiteral(core::DaysBefore(planned, leadDays))},
        {QStringLiteral("ID_TPO_POW"), core::NotificationTypeLineInspection},
        {QStringLiteral("ID_TYP_POW"), id},
        {QStringLiteral("ID_SPO_POW"), QStringLiteral("'1'")},
        {QStringLiteral("CZESTOTLIWOSC_POW"), QStringLiteral("'1'")},
        {QStringLiteral("ID_CPO_POW"), QStringLiteral("1")},
        {QStringLiteral("ZAWSZE_POW"), QStringLiteral("1")},
        {QStringLiteral("DATA_ZAZNACZENIA_POW"), core::DateLiteral(today.addDays(-1))}};
    // The reminder and its link to the line are kept together or not at all (a savepoint
    // inside the caller's save).
    if (!core::DMMaszyny)
        return -2;
    try {
        core::WriteTransaction transaction(core::ThrowFailures);
        // The reminder goes in first because the link row needs its new id.
        const int reminderId =
            core::InsertMapGetId(values, QStringLiteral("POWIADOMIENIA"), QStringLiteral("ID_POW"));
        if (reminderId <= 0)
            return -2;
        const core::TStringMap link{{QStringLiteral("ID_MAS_M2P"), line},
                                    {QStringLiteral("ID_POW_M2P"), QString::number(reminderId)}};
        // Returning here leaves the block without a commit, so the reminder inserted just above is
        // dropped too.
        if (core::InsertMapGetId(link, QStringLiteral("MAS2POW"), QStringLiteral("ID_M2P")) <= 0)
            return -2;
        transaction.commit();
    } catch (const platform::db::DbError&) {
        // The exception stops here, and the caller learns of the failure through -2 alone.
        return -2;
    }
    return 1;
}

int DeleteLineInspection(int lineInspectionId) {
    const QString id = QString::number(lineInspectionId);
    // This is a subquery, evaluated when the link delete runs, and not a list of ids read
    // beforehand.
    const QString reminders =
        QStringLiteral("select id_pow from powiadomienia where ") + reminderCondition(id);
    // The order of the statements counts: links are found through their reminders, so they must go
    // while the reminders still exist. The group row goes last, after its members, links and
    // reminders.
    return DeleteLineGroup(
        lineInspectionId, QStringLiteral("select id_prz from przeglady where id_pgr_prz = ") + id,
        [](const QString& member) { return inspections::DeleteInspection(member); },
        {QStringLiteral(" delete from mas2pow where id_pow_m2p in (") + reminders +
             QStringLiteral(") "),
         QStringLiteral(" delete from powiadomienia where ") + reminderCondition(id),
         QStringLiteral(" delete from przeglady_grupy where id_pgr = ") + id + QLatin1Char(' ')});
}

int LineInspectionOfRequest(int requestId) {
    core::TStringMap group;
    const int found = core::SelectToMap(
        &group, QStringLiteral(" select * from przeglady_grupy where id_zgl_pgr = ") +
                    QString::number(requestId));
    if (found < 0)
        return -1;
    if (found == 0)
        return 0;
    // The answer has the form that NewLineGroupForRequest takes as existing: a positive id or -1
    // blocks a new inspection, and 0 allows one.
    return core::PeekMapValue(&group, QStringLiteral("ID_PGR")).toInt();
}

int InsertLineInspection(const QString& lineId, const QString& requestId) {
    const QString line = core::SqlId(lineId);
    const QString request = core::SqlId(requestId);
    // A missing request is stored as NULL and not as 0, so a search by request number does not
    // match inspections made without one.
    const core::TStringMap values{
        {QStringLiteral("ID_MID_PGR"), line.isEmpty() ? QStringLiteral("NULL") : line},
        {QStringLiteral("ID_ZGL_PGR"),
         request.isEmpty() || request == QLatin1String("0") ? QStringLiteral("NULL") : request}};
    const int id =
        core::InsertMapGetId(values, QStringLiteral("PRZEGLADY_GRUPY"), QStringLiteral("ID_PGR"));
    return id > 0 ? id : -1;
}

}  // namespace production
