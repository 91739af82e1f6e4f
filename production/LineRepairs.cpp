/*
 * Writes line repairs: the group row in NAPRAWY_GRUPY and its member repairs in NAPRAWY. A group
 * is inserted with a reporter and a damage moment drawn from its request where there is one;
 * members are then added under it, and propagation copies the group's current columns over them,
 * so the group row must be written first. Map values are ready SQL text, quoted or NULL. Where a
 * reporter has to be looked up, a failure mark is set before the reads and tested before the
 * insert, which separates "not found", where a default serves, from "could not be read", where
 * nothing is written.
 */
#include "production/LineRepairs.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>

#include "core/DatabaseErrors.h"
#include "core/TStringMap.h"
#include "core/uLogApp.h"
#include "platform/clock/ProgramClock.h"
#include "production/LineGroups.h"
#include "repairs/NaprawyFrameServices.h"

namespace production {

namespace {

// The pattern is the one requestMoment uses, so damage dates have the same form whether they come
// from the clock or from a request.
QString nowText() {
    return platform::clock::Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Accepts the word True in any letter case, or a number other than zero: "true", "1", "-1" and
// "0,5" are true, while "0", empty text and other words are false.
bool readsTrue(const QString& text) {
    const QString value = text.trimmed();
    if (value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    bool number = false;
    const double parsed =
        QString(value).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&number);
    return number && parsed != 0;
}

// The moment of a request: its date with the time of day of its time column.
QString requestMoment(const core::TStringMap& request) {
    // Without a readable date the result is empty, which the caller takes as no moment at all; a
    // time alone is not enough.
    const QString dateText = core::PeekMapValue(&request, QStringLiteral("DATA_BIEZACA_ZGL"));
    const QString timeText = core::PeekMapValue(&request, QStringLiteral("CZAS_ZGL")).trimmed();
    const QDate date = QDate::fromString(dateText.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return QString();
    // The time is taken from the end of the text, so a date in front of it does no harm.
    // "14:05:30" is read here, while "14:05" fails this pattern and is read by the shorter one
    // below. If neither fits, the moment falls at midnight of the request's date.
    QTime time = QTime::fromString(timeText.right(8), QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(timeText.right(5), QStringLiteral("HH:mm"));
    return QDateTime(date, time.isValid() ? time : QTime(0, 0))
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace

int AddLineMachineRepair(int lineRepairId, int machineId) {
    if (lineRepairId <= 0 || machineId <= 0)
        return -1;
    // The reporter not read (told) is not written as the system employee: nothing is added.
    const core::DatabaseFailureMark failures;
    // Taken once, so the repair date and the damage date of the new row are identical.
    const QString now = core::TextLiteral(nowText());
    // ID_PRA_NAP starts with the system employee and is replaced below when the group names a
    // reporter.
    core::TStringMap values{{QStringLiteral("ID_MAS_NAP"), QString::number(machineId)},
                            {QStringLiteral("ID_NGR_NAP"), QString::number(lineRepairId)},
                            {QStringLiteral("DATA_NAPRAWY_NAP"), now},
                            {QStringLiteral("DATA_USZKODZENIA_NAP"), now},
                            {QStringLiteral("FK_KNT"), QStringLiteral("1")},
                            {QStringLiteral("ID_PRA_NAP"), core::SqlId(core::SystemEmployeeId())},
                            {QStringLiteral("CZAS_NAP"), QStringLiteral("0")},
                            {QStringLiteral("KOSZT_NAP"), QStringLiteral("'0'")},
                            {QStringLiteral("KOSZT_WALUTA_NAP"), QStringLiteral("'0'")},
                            {QStringLiteral("PRZYCZYNA_NAPRAWY_NAP"), QStringLiteral("''")},
                            {QStringLiteral("PRZYCZYNA_USZKODZENIA_NAP"), QStringLiteral("''")},
                            {QStringLiteral("PODJETE_SRODKI_NAP"), QStringLiteral("''")},
                            {QStringLiteral("UWAGI_NAP"), QStringLiteral("''")},
                            {QStringLiteral("WYKONANO_NAP"), QStringLiteral("'NIE'")}};
    core::TStringMap group;
    // A group that is not found is no failure here, and the system employee stays. A failed read
    // also passes this test, and the failure mark below catches it.
    if (core::SelectToMap(&group, QStringLiteral("select * from naprawy_grupy where id_ngr = ") +
                                      QString::number(lineRepairId)) == 1) {
        const QString reporter =
            core::SqlId(core::PeekMapValue(&group, QStringLiteral("ID_PRC_NGR")));
        if (!reporter.isEmpty())
            values[QStringLiteral("ID_PRA_NAP")] = reporter;
    }
    // This must come after the last read and before the insert, because the mark covers both the
    // look-up of the system employee and that of the group.
    if (failures.failed())
        return -1;
    // With neither a reporter nor a system employee the value would be empty text, which is not
    // valid in the INSERT, so NULL takes its place.
    if (values[QStringLiteral("ID_PRA_NAP")].isEmpty())
        values[QStringLiteral("ID_PRA_NAP")] = QStringLiteral("NULL");
    const int id =
        core::InsertMapGetId(values, QStringLiteral("NAPRAWY"), QStringLiteral("ID_NAP"));
    return id > 0 ? id : -1;
}

int PropagateLineRepair(int lineRepairId) {
    const QString id = QString::number(lineRepairId);
    core::TStringMap group;
    if (core::SelectToMap(&group,
                          QStringLiteral("select * from naprawy_grupy where id_ngr = ") + id) != 1)
        return -1;
    QStringList members;
    if (core::SelectToVector(
            members, QStringLiteral("select id_nap from naprawy where id_ngr_nap = ") + id) != 0)
        return -1;
    // Unlike AddLineMachineRepair, propagation does not fall back on the system employee: a group
    // without a reporter sets NULL on its members.
    const QString reporter = core::SqlId(core::PeekMapValue(&group, QStringLiteral("ID_PRC_NGR")));
    // One map serves each member, so differing downtimes, dates or done marks among them are
    // levelled to the group's. The group's done mark is translated on the way: "1" or "True"
    // becomes 'TAK', and "0" or empty text becomes 'NIE'.
    const core::TStringMap values{
        {QStringLiteral("ID_PRA_NAP"), reporter.isEmpty() ? QStringLiteral("NULL") : reporter},
        {QStringLiteral("CZAS_POS_NAP"),
         core::TextLiteral(core::PeekMapValue(&group, QStringLiteral("CZAS_PRZESTOJU_NGR")))},
        {QStringLiteral("DATA_NAPRAWY_NAP"),
         core::TextLiteral(core::PeekMapValue(&group, QStringLiteral("DATA_NAPRAWY_NGR")))},
        {QStringLiteral("DATA_USZKODZENIA_NAP"),
         core::TextLiteral(core::PeekMapValue(&group, QStringLiteral("DATA_USZKODZENIA_NGR")))},
        {QStringLiteral("WYKONANO_NAP"),
         readsTrue(core::PeekMapValue(&group, QStringLiteral("WYKONANO_NGR")))
             ? QStringLiteral("'TAK'")
             : QStringLiteral("'NIE'")}};
    for (const QString& member : members) {
        const QString key = core::SqlId(member);
        // An empty key would leave the condition without a value, so that member is passed over.
        if (!key.isEmpty())
            core::UpdateMap(values, QStringLiteral("NAPRAWY"),
                            QStringLiteral(" where id_nap = ") + key);
    }
    return 1;
}

int DeleteLineRepair(int lineRepairId) {
    const QString id = QString::number(lineRepairId);
    // Members go first, through the repairs' own delete; the group row follows in the same
    // transaction, so a refused repair keeps the group as well.
    return DeleteLineGroup(
        lineRepairId, QStringLiteral("select id_nap from naprawy where id_ngr_nap = ") + id,
        [](const QString& member) { return repairs::DeleteRepair(member); },
        {QStringLiteral(" delete from naprawy_grupy where id_ngr = ") + id + QLatin1Char(' ')});
}

int LineRepairOfRequest(int requestId) {
    core::TStringMap group;
    const int found = core::SelectToMap(
        &group, QStringLiteral(" select * from naprawy_grupy where id_zgl_ngr = ") +
                    QString::number(requestId));
    if (found < 0)
        return -1;
    // No row gives 0, kept apart from the -1 of a failed look-up, because 0 is the one answer that
    // lets NewLineGroupForRequest open a new repair.
    if (found == 0)
        return 0;
    return core::PeekMapValue(&group, QStringLiteral("ID_NGR")).toInt();
}

// Both output pointers may be null, and they are written only after a successful insert, so on -1
// the caller's strings are unchanged.
int InsertLineRepair(const QString& lineId, const QString& requestId, QString* reporterId,
                     QString* damageMoment) {
    const QString line = core::SqlId(lineId);
    const QString request = core::SqlId(requestId);
    // The reporter and the moment not read (told) are not written as the system employee
    // and no moment: nothing is inserted.
    const core::DatabaseFailureMark failures;
    // The system employee is the starting value; it gives way when the request names an employee
    // who is found.
    QString reporter = core::SqlId(core::SystemEmployeeId());
    QString moment;
    core::TStringMap values{
        {QStringLiteral("ID_MID_NGR"), line.isEmpty() ? QStringLiteral("NULL") : line},
        {QStringLiteral("ID_ZGL_NGR"),
         request.isEmpty() || request == QLatin1String("0") ? QStringLiteral("NULL") : request}};
    // A request of "0" counts as none, as in the map above, so nothing is looked up and the moment
    // stays empty.
    if (!request.isEmpty() && request != QLatin1String("0")) {
        core::TStringMap row;
        if (core::SelectToMap(
                &row, QStringLiteral("select * from zgloszenie where id_zgl = ") + request) == 1) {
            const QString employee =
                core::PeekMapValue(&row, QStringLiteral("ID_PRAC_ZGLASZAJACY_ZGL")).trimmed();
            core::TStringMap found;
            // The id is tested before it goes into the query, and the row must exist in
            // pracownicy. With a blank or unknown employee the system employee remains, yet the
            // moment below is still taken from the request.
            if (core::IsPositiveId(employee) == 1 &&
                core::SelectToMap(&found,
                                  QStringLiteral("select ID_PRA from pracownicy where id_pra = ") +
                                      core::SqlId(employee)) == 1)
                reporter = core::SqlId(employee);
            moment = requestMoment(row);
        }
    }
    // Tested after the look-ups and before the insert, so a default that stands in for an unread
    // value is not stored.
    if (failures.failed())
        return -1;
    values[QStringLiteral("ID_PRC_NGR")] = reporter.isEmpty() ? QStringLiteral("NULL") : reporter;
    // With no moment the column is left out of the INSERT, so the table's own default applies.
    if (!moment.isEmpty())
        values[QStringLiteral("DATA_USZKODZENIA_NGR")] = core::TextLiteral(moment);
    const int id =
        core::InsertMapGetId(values, QStringLiteral("NAPRAWY_GRUPY"), QStringLiteral("ID_NGR"));
    if (id <= 0)
        return -1;
    // The caller gets the plain id, or empty text where the row received NULL, and not the word
    // NULL itself.
    if (reporterId)
        *reporterId = reporter;
    if (damageMoment)
        *damageMoment = moment;
    return id;
}

}  // namespace production
