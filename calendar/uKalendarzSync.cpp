/*
 * Keeps the calendar events in ZADANIA in step with the repairs, inspections, trainings, requests,
 * rentals and notifications they stand for. The usual path is to turn the id into a plain integer,
 * read the source row, look its events up by source id (ID_FK_ZAD) and type (ID_TPZ_ZAD), then
 * insert or rewrite them through syncEvent. The event maps carry ready SQL text, so source values
 * are turned into literals or bare numbers on the way in. Syncing an issue or a return goes on to
 * the row it was made from, whose approval depends on the linked row already being stored. The
 * deletes use the same pair of source id and type, so the type numbers in both halves must agree.
 */
#include "calendar/uKalendarzSync.h"

#include <QDate>
#include <QVariant>
#include <functional>

#include "core/DatabaseErrors.h"
#include "core/uConst.h"
#include "core/uLogApp.h"
#include "platform/clock/ProgramClock.h"
#include "platform/db/DbError.h"
#include "platform/db/JetValue.h"

namespace calendar {
namespace {

using core::TStringMap;

// The table and key for the insert and update helpers. The look-ups and deletes spell the table
// name inside their own SQL, so a rename has to reach those too.
const QString kEvents = QStringLiteral("ZADANIA");
const QString kEventKey = QStringLiteral("ID_ZAD");
// Goes into the maps as it is, beside the output of TextLiteral and DateLiteral. Quoting it would
// store a four-letter text instead of no value.
const QString kNull = QStringLiteral("NULL");

// The id as the integer it must be, or empty: a text that is no number never reaches a
// statement.
QString idText(const QString& id) {
    // The number is printed anew instead of passing the text on, so what is joined into SQL is
    // digits with at most a minus sign: " 007 " becomes "7", while "12a", an empty text or a
    // number too big for 64 bits becomes empty. Callers test for empty before they build a
    // statement.
    bool ok = false;
    const qlonglong value = id.trimmed().toLongLong(&ok);
    return ok ? QString::number(value) : QString();
}

QString value(const TStringMap& row, const QString& key) {
    return core::PeekMapValue(&row, key);
}

// "date of X": the date part of the stored value as a literal. A value that is not a date
// ends the operation with the data layer's error.
QString dateOf(const QString& text) {
    // The time of day is dropped: a stored 14:30 on some day gives that day alone. The throw comes
    // while an event's map is still being filled, so that event is not written, but events written
    // earlier in the same call, such as the damage event of SyncRepairEvents, come before it.
    const auto parsed = platform::db::parseJetDateTime(text.trimmed());
    if (!parsed)
        throw platform::db::DbError(QStringLiteral("'%1' nie jest poprawną datą").arg(text));
    return core::DateLiteral(parsed->date());
}

// An id column written bare; an empty value is 0 (none).
QString bare(const QString& text) {
    return core::QuoteByType(text.trimmed(), core::TD_CALKOWITA);
}

bool isTrue(const QString& text) {
    // The maps hold texts, so the flag is handed over as a text and jetTruth alone decides which
    // texts count as true.
    return platform::db::jetTruth(QVariant(text.trimmed()));
}

// Answers with the new event's ID_ZAD; insertPerPerformer counts an answer above 0 as an inserted
// event.
int insertEvent(const TStringMap& event) {
    return core::InsertMapGetId(event, kEvents, kEventKey);
}

// Gives all events matched by where the same values. Columns absent from the map keep what they
// hold, and the rewrites below rely on that to leave performers, types or dates alone.
int updateEvents(const TStringMap& event, const QString& where) {
    return core::UpdateMap(event, kEvents, where);
}

// Looks the events up with lookupSql and creates the first one or rewrites them all. A
// failed look-up writes nothing and answers -1.
int syncEvent(const QString& lookupSql, const std::function<int()>& create,
              const std::function<int()>& rewrite) {
    TStringMap found;
    // Just the count matters here; the rows read into found are not used. A negative count has to
    // leave before the choice below, which would otherwise take -1 for "some found" and run the
    // rewrite.
    const int count = core::SelectToMap(&found, lookupSql);
    if (count < 0)
        return -1;
    // The answer is that of the branch taken, so its meaning varies: a new id, a count of inserted
    // events, or what the update gives.
    return count == 0 ? create() : rewrite();
}

// The look-up and the where-clause of the repair, inspection, training and request events.
QString sourceWhere(const QString& id, const QString& type) {
    // Both values are joined unquoted, so id must come from idText. The type is needed because
    // ID_FK_ZAD holds ids of several tables: repair 12 and inspection 12 share the number and
    // differ by type 3 or 4. The leading blank lets the clause follow a table name directly.
    return QStringLiteral(" where id_fk_zad = ") + id + QStringLiteral(" and ID_TPZ_ZAD = ") +
           type + QLatin1Char(' ');
}
QString sourceLookup(const QString& id, const QString& type) {
    return QStringLiteral(" select * from zadania") + sourceWhere(id, type);
}

// The look-up of the rental-family events.
QString rentalLookup(const QString& id, const QString& type) {
    // Selects the same rows as sourceLookup, which is why syncRentalEvent can look up with this
    // and rewrite with sourceWhere.
    return QStringLiteral("select * from zadania where ID_FK_ZAD = ") + id +
           QStringLiteral(" AND ID_TPZ_ZAD = ") + type + QLatin1Char(' ');
}

bool readRow(TStringMap& row, const QString& table, const QString& keyColumn, const QString& id) {
    // Only exactly one row counts as read. No row, several rows and a failed read all give false,
    // so the callers cannot tell them apart.
    return core::SelectToMap(&row, QStringLiteral(" select * from ") + table +
                                       QStringLiteral(" where ") + keyColumn +
                                       QStringLiteral(" = ") + id + QLatin1Char(' ')) == 1;
}

bool readRental(TStringMap& row, const QString& id) {
    return readRow(row, QStringLiteral("wypozyczenia"), QStringLiteral("id_wyp"), id);
}

// The row of the given kind made from the rental row id, when exactly one is.
bool singleLinkedRental(TStringMap& row, const QString& id, const QString& kind) {
    // The link runs from the later row to the earlier one: an issue names its reservation, a
    // return names its issue. Two linked rows of the kind give false just as none does.
    return core::SelectToMap(
               &row, QStringLiteral(" select * from wypozyczenia where id_wyp_wyp = ") + id +
                         QStringLiteral(" and typ_wyp = ") + core::TextLiteral(kind) +
                         QStringLiteral(" ")) == 1;
}

// The rental row this one was made from, or empty when none ("1", the placeholder, or no
// link at all).
QString sourceRental(const TStringMap& row) {
    const QString link = value(row, QStringLiteral("ID_WYP_WYP")).trimmed();
    return link == QLatin1String("1") ? QString() : link;
}

// One event per performer column (pattern with %1 for 1..5) that holds a real employee,
// or one with ID_PRA_ZAD 0 when none does. The count of inserted events, -1 for none.
int insertPerPerformer(TStringMap event, const TStringMap& source, const QString& pattern) {
    // Who the system employee is is read before any event is written: not read (told once),
    // no event is written and the answer is -1, as for a failed look-up.
    QStringList performers;
    if (!core::ReadWhole([&] {
            for (int n = 1; n <= 5; ++n) {
                const QString performer = value(source, pattern.arg(n)).trimmed();
                // Anything but a clear 1 drops the column. If columns 1 and 3 pass with employees
                // 5 and 8, the list is 5, 8 and two events follow; the same employee in two
                // columns gives two events.
                if (core::IsNotSystemEmployeeId(performer) == 1)
                    performers << performer;
            }
        }))
        return -1;
    int inserted = 0;
    for (const QString& performer : performers) {
        // The event was taken by value, so the one map is reused, and the inserted events differ
        // in this column alone.
        event[QStringLiteral("ID_PRA_ZAD")] = performer;
        if (insertEvent(event) > 0)
            ++inserted;
    }
    // The event without an employee still records the work in the calendar, and the next sync
    // finds it and rewrites it instead of inserting again.
    if (performers.isEmpty()) {
        event[QStringLiteral("ID_PRA_ZAD")] = QStringLiteral("0");
        if (insertEvent(event) > 0)
            ++inserted;
    }
    // A failed insert does not stop the others and is left out of the count: three performers with
    // one failure give 2.
    return inserted > 0 ? inserted : -1;
}

}  // namespace

// Inserts without looking for existing events, so a second direct call adds a second set.
// SyncRepairEvents calls it only after its look-up of type 3 found none.
int SyncRepairPerformerEvents(TStringMap repair) {
    TStringMap event;
    event[QStringLiteral("DATA_OD_ZAD")] =
        dateOf(value(repair, QStringLiteral("DATA_NAPRAWY_NAP")));
    event[QStringLiteral("OPIS_ZAD")] =
        core::TextLiteral(value(repair, QStringLiteral("PODJETE_SRODKI_NAP")));
    event[QStringLiteral("ID_TPZ_ZAD")] = QStringLiteral("3");
    event[QStringLiteral("ID_MAS_ZAD")] = bare(value(repair, QStringLiteral("ID_MAS_NAP")));
    event[QStringLiteral("ID_FK_ZAD")] = bare(value(repair, QStringLiteral("ID_NAP")));
    const bool approved = isTrue(value(repair, QStringLiteral("ZATWIERDZONO_NAP")));
    event[QStringLiteral("STATUS_ZAD")] = approved ? QStringLiteral("1") : QStringLiteral("0");
    // An approved repair's new events end on the day they start, the repair date. A later rewrite
    // in SyncRepairEvents puts the current day here instead.
    event[QStringLiteral("DATA_DO_ZAD")] = approved ? event[QStringLiteral("DATA_OD_ZAD")] : kNull;
    return insertPerPerformer(event, repair, QStringLiteral("ID_WYK%1_NAP"));
}

// Like its repair counterpart it inserts without a look-up; SyncInspectionEvents makes sure first
// that no type 4 event exists.
int SyncInspectionPerformerEvents(TStringMap inspection) {
    TStringMap event;
    event[QStringLiteral("DATA_OD_ZAD")] =
        dateOf(value(inspection, QStringLiteral("DATA_NASTEPNEGO_PRZ")));
    event[QStringLiteral("OPIS_ZAD")] =
        core::TextLiteral(value(inspection, QStringLiteral("ZAKRES_PRZ")));
    event[QStringLiteral("ID_TPZ_ZAD")] = QStringLiteral("4");
    event[QStringLiteral("ID_MAS_ZAD")] = bare(value(inspection, QStringLiteral("ID_MAS_PRZ")));
    event[QStringLiteral("ID_FK_ZAD")] = bare(value(inspection, QStringLiteral("ID_PRZ")));
    const bool approved = isTrue(value(inspection, QStringLiteral("ZATWIERDZONO_PRZ")));
    event[QStringLiteral("STATUS_ZAD")] = approved ? QStringLiteral("1") : QStringLiteral("0");
    // The done date is quoted as it was read, without parsing, whereas the planned date above goes
    // through dateOf and loses its time.
    event[QStringLiteral("DATA_DO_ZAD")] =
        approved ? core::TextLiteral(value(inspection, QStringLiteral("DATA_WYK_PRZ"))) : kNull;
    return insertPerPerformer(event, inspection, QStringLiteral("ID_WYK%1_PRZ"));
}

// A repair has two groups of events: type 2 for the damage, type 3 for the work, one per
// performer. Answers 0 when the id is no number or the repair was not read, otherwise 1, or -1
// when either group failed.
int SyncRepairEvents(const QString& repairId) {
    const QString id = idText(repairId);
    TStringMap repair;
    if (id.isEmpty() || !readRow(repair, QStringLiteral("naprawy"), QStringLiteral("id_nap"), id))
        return 0;

    const QString damageWhere = sourceWhere(id, QStringLiteral("2"));
    const int damage = syncEvent(
        sourceLookup(id, QStringLiteral("2")),
        [&] {
            TStringMap event;
            const QString damageDate =
                dateOf(value(repair, QStringLiteral("DATA_USZKODZENIA_NAP")));
            // The damage is a single day that is already past planning, so it starts and ends on
            // the same date and is approved from the start.
            event[QStringLiteral("DATA_OD_ZAD")] = damageDate;
            event[QStringLiteral("DATA_DO_ZAD")] = damageDate;
            event[QStringLiteral("OPIS_ZAD")] =
                core::TextLiteral(value(repair, QStringLiteral("PRZYCZYNA_USZKODZENIA_NAP")));
            event[QStringLiteral("ID_TPZ_ZAD")] = QStringLiteral("2");
            event[QStringLiteral("ID_MAS_ZAD")] = bare(value(repair, QStringLiteral("ID_MAS_NAP")));
            event[QStringLiteral("STATUS_ZAD")] = QStringLiteral("1");
            event[QStringLiteral("ID_FK_ZAD")] = id;
            event[QStringLiteral("ID_PRA_ZGL_ZAD")] =
                bare(value(repair, QStringLiteral("ID_PRA_NAP")));
            return insertEvent(event);
        },
        [&] {
            // The damage keeps its dates and approval.
            TStringMap event;
            // The reporting employee is left as it was too; the map holds just the machine and the
            // cause.
            event[QStringLiteral("ID_MAS_ZAD")] = bare(value(repair, QStringLiteral("ID_MAS_NAP")));
            event[QStringLiteral("OPIS_ZAD")] =
                core::TextLiteral(value(repair, QStringLiteral("PRZYCZYNA_USZKODZENIA_NAP")));
            return updateEvents(event, damageWhere);
        });

    const QString workWhere = sourceWhere(id, QStringLiteral("3"));
    // Runs even when the damage sync answered -1; the two results are joined at the end.
    const int work = syncEvent(
        sourceLookup(id, QStringLiteral("3")), [&] { return SyncRepairPerformerEvents(repair); },
        [&] {
            // One update covers the events of all performers. With neither ID_PRA_ZAD nor OPIS_ZAD
            // in the map, the performers and descriptions stay as they were at creation, even if
            // the repair's have changed since.
            const bool approved = isTrue(value(repair, QStringLiteral("ZATWIERDZONO_NAP")));
            TStringMap event;
            event[QStringLiteral("STATUS_ZAD")] =
                approved ? QStringLiteral("1") : QStringLiteral("0");
            event[QStringLiteral("ID_MAS_ZAD")] = bare(value(repair, QStringLiteral("ID_MAS_NAP")));
            event[QStringLiteral("DATA_OD_ZAD")] =
                dateOf(value(repair, QStringLiteral("DATA_NAPRAWY_NAP")));
            // The end date is the day of this sync, not a column of the repair, so syncing an
            // approved repair again on a later day moves it.
            event[QStringLiteral("DATA_DO_ZAD")] =
                approved ? core::DateLiteral(platform::clock::Today()) : kNull;
            return updateEvents(event, workWhere);
        });
    return damage < 0 || work < 0 ? -1 : 1;
}

int SyncInspectionEvents(const QString& inspectionId) {
    const QString id = idText(inspectionId);
    TStringMap inspection;
    if (id.isEmpty() ||
        !readRow(inspection, QStringLiteral("przeglady"), QStringLiteral("id_prz"), id))
        return 0;
    const int result = syncEvent(
        sourceLookup(id, QStringLiteral("4")),
        [&] { return SyncInspectionPerformerEvents(inspection); },
        [&] {
            const bool approved = isTrue(value(inspection, QStringLiteral("ZATWIERDZONO_PRZ")));
            TStringMap event;
            // ID_TPZ_ZAD is left out so that one update can cover types 4 and 5 with each event
            // keeping its own. The look-up asks for type 4 alone, so an inspection with just type
            // 5 events goes to the create branch.
            event[QStringLiteral("STATUS_ZAD")] =
                approved ? QStringLiteral("1") : QStringLiteral("0");
            event[QStringLiteral("ID_MAS_ZAD")] =
                bare(value(inspection, QStringLiteral("ID_MAS_PRZ")));
            event[QStringLiteral("DATA_OD_ZAD")] =
                dateOf(value(inspection, QStringLiteral("DATA_NASTEPNEGO_PRZ")));
            event[QStringLiteral("DATA_DO_ZAD")] =
                approved ? core::TextLiteral(value(inspection, QStringLiteral("DATA_WYK_PRZ")))
                         : kNull;
            // Done-inspection events (type 5) follow their planned ones.
            return updateEvents(event, QStringLiteral(" where id_fk_zad = ") + id +
                                           QStringLiteral(" and ID_TPZ_ZAD IN (4,5) "));
        });
    return result < 0 ? -1 : 1;
}

// Unlike the repair and inspection syncs, this passes on the answer of the insert or update
// itself; 0 also stands for an id or row that could not be used.
int SyncTrainingEvent(const QString& trainingId) {
    const QString id = idText(trainingId);
    TStringMap training;
    if (id.isEmpty() ||
        !readRow(training, QStringLiteral("szkolenia"), QStringLiteral("id_szk"), id))
        return 0;
    // No machine, employee or approval date: a training is never approved.
    auto event = [&] {
        // Shared by both branches and built only when one of them runs. The type is added for a
        // new event alone, since the rewrite already selects by it.
        TStringMap e;
        e[QStringLiteral("DATA_OD_ZAD")] = dateOf(value(training, QStringLiteral("DATA_SZK")));
        e[QStringLiteral("OPIS_ZAD")] =
            core::TextLiteral(value(training, QStringLiteral("NAZWA_SZK")));
        e[QStringLiteral("STATUS_ZAD")] = QStringLiteral("0");
        e[QStringLiteral("ID_FK_ZAD")] = id;
        return e;
    };
    return syncEvent(
        sourceLookup(id, QStringLiteral("6")),
        [&] {
            TStringMap e = event();
            e[QStringLiteral("ID_TPZ_ZAD")] = QStringLiteral("6");
            return insertEvent(e);
        },
        [&] { return updateEvents(event(), sourceWhere(id, QStringLiteral("6"))); });
}

int SyncRequestEvent(const QString& requestId) {
    const QString id = idText(requestId);
    TStringMap request;
    if (id.isEmpty() ||
        !readRow(request, QStringLiteral("zgloszenie"), QStringLiteral("id_zgl"), id))
        return 0;
    const QString received = value(request, QStringLiteral("DATA_PRZYJECIA_ZGL"));
    // Approval is a parameter because the two branches judge it differently. A request received
    // but not done is created with status 1; the next sync finds WYKONANO_ZGL not true and sets 0,
    // while DATA_DO_ZAD keeps the date of receipt.
    auto event = [&](bool approved) {
        TStringMap e;
        e[QStringLiteral("DATA_OD_ZAD")] =
            dateOf(value(request, QStringLiteral("DATA_BIEZACA_ZGL")));
        e[QStringLiteral("OPIS_ZAD")] =
            core::TextLiteral(value(request, QStringLiteral("OPIS_ZGL")));
        e[QStringLiteral("ID_MAS_ZAD")] = bare(value(request, QStringLiteral("ID_MAS_ZGL")));
        e[QStringLiteral("ID_PRA_ZGL_ZAD")] =
            bare(value(request, QStringLiteral("ID_PRAC_ZGLASZAJACY_ZGL")));
        e[QStringLiteral("ID_PRA_ZAD")] =
            bare(value(request, QStringLiteral("ID_PRAC_PRZYJMUJACY_ZGL")));
        e[QStringLiteral("DATA_DO_ZAD")] = received.isEmpty() ? kNull : dateOf(received);
        e[QStringLiteral("STATUS_ZAD")] = approved ? QStringLiteral("1") : QStringLiteral("0");
        return e;
    };
    return syncEvent(
        sourceLookup(id, QStringLiteral("7")),
        [&] {
            // A new event is approved by the receipt of the request.
            TStringMap e = event(!received.isEmpty());
            e[QStringLiteral("ID_TPZ_ZAD")] = QStringLiteral("7");
            e[QStringLiteral("ID_FK_ZAD")] = id;
            return insertEvent(e);
        },
        [&] {
            // Later on by the request being done.
            const bool done = isTrue(value(request, QStringLiteral("WYKONANO_ZGL")));
            return updateEvents(event(done), sourceWhere(id, QStringLiteral("7")));
        });
}

namespace {

// The columns every rental-family event takes from its row: the description, machine and
// issuing employee.
void putRentalColumns(TStringMap& event, const TStringMap& row) {
    event[QStringLiteral("OPIS_ZAD")] = core::TextLiteral(value(row, QStringLiteral("OPIS_WYP")));
    event[QStringLiteral("ID_MAS_ZAD")] = bare(value(row, QStringLiteral("ID_MAS_WYP")));
    event[QStringLiteral("ID_PRA_ZGL_ZAD")] = bare(value(row, QStringLiteral("ID_PRAWYD_WYP")));
}

// Sync of one rental-family event whose row has been read: fill gives the columns of a new
// event (isNew) or of the rewrite.
int syncRentalEvent(const QString& id, const QString& type, const TStringMap& row,
                    const std::function<void(TStringMap&, bool)>& fill) {
    // At most one of the two branches runs, so fill is called once, or not at all when the look-up
    // fails. It comes after the common columns and could override them, but on a new event the
    // type and source id are set last.
    return syncEvent(
        rentalLookup(id, type),
        [&] {
            TStringMap event;
            putRentalColumns(event, row);
            fill(event, true);
            event[QStringLiteral("ID_TPZ_ZAD")] = type;
            event[QStringLiteral("ID_FK_ZAD")] = id;
            return insertEvent(event);
        },
        [&] {
            TStringMap event;
            putRentalColumns(event, row);
            fill(event, false);
            return updateEvents(event, sourceWhere(id, type));
        });
}

// Approval of a reservation by its issue, or of a planned return by its return: exactly one
// linked row of that kind approves, with the date column of that row as read.
void putLinkedApproval(TStringMap& event, const QString& id, const QString& kind,
                       const QString& dateColumn) {
    TStringMap linked;
    // For reservation 40, a single "W" row with ID_WYP_WYP 40 gives status 1 and that row's date.
    // With none or several the event goes back to open, so a sync after the issue is removed
    // withdraws the approval.
    if (singleLinkedRental(linked, id, kind)) {
        event[QStringLiteral("STATUS_ZAD")] = QStringLiteral("1");
        event[QStringLiteral("DATA_DO_ZAD")] = core::TextLiteral(value(linked, dateColumn));
    } else {
        event[QStringLiteral("STATUS_ZAD")] = QStringLiteral("0");
        event[QStringLiteral("DATA_DO_ZAD")] = kNull;
    }
}

}  // namespace

// The placeholder row "1" has no event and answers 0, while an id or row that cannot be read
// answers -1.
int SyncReservationEvent(const QString& reservationId) {
    if (reservationId == QLatin1String("1"))
        return 0;
    const QString id = idText(reservationId);
    TStringMap row;
    if (id.isEmpty() || !readRental(row, id))
        return -1;
    return syncRentalEvent(id, core::EventTypeReservation, row, [&](TStringMap& event, bool isNew) {
        event[QStringLiteral("DATA_OD_ZAD")] = dateOf(value(row, QStringLiteral("DATA_WYD_WYP")));
        // A new event starts open without a search for an issue. The linked row is considered from
        // the next sync on, when the event is found and rewritten.
        if (isNew) {
            event[QStringLiteral("STATUS_ZAD")] = QStringLiteral("0");
            event[QStringLiteral("DATA_DO_ZAD")] = kNull;
        } else {
            putLinkedApproval(event, id, QStringLiteral("W"), QStringLiteral("DATA_WYD_WYP"));
        }
    });
}

int SyncRentalEvent(const QString& rentalId) {
    if (rentalId == QLatin1String("1"))
        return 0;
    const QString id = idText(rentalId);
    TStringMap row;
    if (id.isEmpty() || !readRental(row, id))
        return 0;
    const int result =
        syncRentalEvent(id, core::EventTypeRental, row, [&](TStringMap& event, bool) {
            const QString issued = dateOf(value(row, QStringLiteral("DATA_WYD_WYP")));
            // An issue has already happened, so its event is approved at once and starts and ends
            // on the issue date, new or rewritten.
            event[QStringLiteral("DATA_OD_ZAD")] = issued;
            event[QStringLiteral("DATA_DO_ZAD")] = issued;
            event[QStringLiteral("STATUS_ZAD")] = QStringLiteral("1");
        });
    // The reservation the issue was made from is now approved by it.
    const QString reservation = sourceRental(row);
    // The issue row must be stored by now, since the reservation's approval is read back from the
    // table. This sync runs even when the issue's own event failed, and its answer is not passed
    // on.
    if (!reservation.isEmpty())
        SyncReservationEvent(reservation);
    return result;
}

// Takes the id of the issue, not of a return: one issue row carries both a rental event and a
// planned-return event, told apart by type.
int SyncPlannedReturnEvent(const QString& rentalId) {
    if (rentalId == QLatin1String("1"))
        return 0;
    const QString id = idText(rentalId);
    TStringMap row;
    if (id.isEmpty() || !readRental(row, id))
        return 0;
    return syncRentalEvent(
        id, core::EventTypePlannedReturn, row, [&](TStringMap& event, bool isNew) {
            event[QStringLiteral("DATA_OD_ZAD")] =
                dateOf(value(row, QStringLiteral("DATA_ZWR_WYP")));
            if (isNew) {
                event[QStringLiteral("STATUS_ZAD")] = QStringLiteral("0");
                event[QStringLiteral("DATA_DO_ZAD")] = kNull;
            } else {
                // Once a "Z" row is linked to this issue, its actual return date becomes the end
                // date, while DATA_OD_ZAD keeps the planned one from the issue.
                putLinkedApproval(event, id, QStringLiteral("Z"), QStringLiteral("DATA_ZWR_WYP"));
            }
        });
}

int SyncReturnEvent(const QString& returnId) {
    if (returnId == QLatin1String("1"))
        return 0;
    const QString id = idText(returnId);
    TStringMap row;
    if (id.isEmpty() || !readRental(row, id))
        return -1;
    const int result =
        syncRentalEvent(id, core::EventTypeReturn, row, [&](TStringMap& event, bool isNew) {
            const QString returned = value(row, QStringLiteral("DATA_ZWR_WYP"));
            event[QStringLiteral("DATA_OD_ZAD")] = dateOf(returned);
            // A new event gets the bare date; a rewrite stores the text as read, with its time of
            // day if there is one.
            event[QStringLiteral("DATA_DO_ZAD")] =
                isNew ? dateOf(returned) : core::TextLiteral(returned);
            event[QStringLiteral("STATUS_ZAD")] = QStringLiteral("1");
        });
    // The issue's planned return is now approved by this return.
    const QString issue = sourceRental(row);
    // For return 52 made from issue 47, this syncs the planned return of 47. If its event exists
    // and 52 is the only "Z" row linked to 47, the event gets status 1 and the date of 52.
    if (!issue.isEmpty())
        SyncPlannedReturnEvent(issue);
    return result;
}

// Gives the new event's id, or -1 for a bad id, an unread notification, a failed look-up and an
// event that already exists alike, so -1 need not mean an error.
int AddNotificationEvent(const QString& notificationId, const QString& machineId) {
    const QString id = idText(notificationId);
    TStringMap notification;
    if (id.isEmpty() ||
        !readRow(notification, QStringLiteral("powiadomienia"), QStringLiteral("id_pow"), id))
        return -1;
    // An existing event is left as it is.
    return syncEvent(
        rentalLookup(id, core::EventTypeNotification),
        [&] {
            TStringMap event;
            event[QStringLiteral("DATA_OD_ZAD")] =
                dateOf(value(notification, QStringLiteral("DATA_START_POW")));
            event[QStringLiteral("OPIS_ZAD")] =
                core::TextLiteral(value(notification, QStringLiteral("OPIS_POW")));
            event[QStringLiteral("ID_TPZ_ZAD")] = core::EventTypeNotification;
            // The machine is the caller's argument, not a column of the notification row; an empty
            // one is stored as 0.
            event[QStringLiteral("ID_MAS_ZAD")] = bare(machineId);
            event[QStringLiteral("STATUS_ZAD")] = QStringLiteral("0");
            event[QStringLiteral("DATA_DO_ZAD")] = kNull;
            event[QStringLiteral("ID_FK_ZAD")] = id;
            return insertEvent(event);
        },
        [] { return -1; });
}

namespace {

// Runs head + id + tail when the id is a number; -1 otherwise.
int deleteEvents(const QString& id, const QString& head, const QString& tail) {
    // The tail has to begin with a blank, as it follows the digits directly: id 12 with the repair
    // tail ends in "12 and id_tpz_zad in ( 2,3 )".
    const QString key = idText(id);
    if (key.isEmpty())
        return -1;
    return core::RunSql(head + key + tail);
}

}  // namespace

// Deletes by the event's own key, whereas the functions after it take the id of the source row and
// remove the events made from it.
int DeleteCalendarEvent(const QString& eventId) {
    return deleteEvents(eventId, QStringLiteral("delete from zadania where id_zad = "),
                        QStringLiteral("  "));
}

// Types 2 and 3 are the damage and work events that SyncRepairEvents writes; a type added there
// has to be added here.
int DeleteRepairEvents(const QString& repairId) {
    return deleteEvents(repairId, QStringLiteral(" delete from zadania where id_fk_zad = "),
                        QStringLiteral(" and id_tpz_zad in ( 2,3 ) "));
}

int DeleteInspectionEvents(const QString& inspectionId) {
    return deleteEvents(inspectionId, QStringLiteral(" delete from zadania where id_fk_zad = "),
                        QStringLiteral(" and id_tpz_zad in ( 4,5 ) "));
}

int DeleteTrainingEvent(const QString& trainingId) {
    return deleteEvents(trainingId, QStringLiteral(" delete from zadania where id_fk_zad = "),
                        QStringLiteral(" and id_tpz_zad = 6 "));
}

int DeleteRequestEvent(const QString& requestId) {
    return deleteEvents(requestId, QStringLiteral(" delete from zadania where id_fk_zad = "),
                        QStringLiteral(" and id_tpz_zad = 7 "));
}

// Has to run while the rental row still exists, because the row's kind decides which event types
// go. The event of the row it was made from is not touched; its approval changes when that row is
// synced again.
int DeleteRentalEvents(const QString& rentalId) {
    const QString id = idText(rentalId);
    TStringMap row;
    if (id.isEmpty() ||
        core::SelectToMap(&row,
                          QStringLiteral("select * from wypozyczenia where id_wyp = ") + id) != 1)
        return -1;
    // An issue "W" loses two events, the rental and the planned return, a return "Z" and a
    // reservation "R" one type each. With any other kind nothing is deleted, since the types would
    // be unknown.
    const QString kind = value(row, QStringLiteral("TYP_WYP")).trimmed();
    QString types;
    if (kind == QLatin1String("W"))
        types = core::EventTypeRental + QLatin1Char(',') + core::EventTypePlannedReturn;
    else if (kind == QLatin1String("Z"))
        types = core::EventTypeReturn;
    else if (kind == QLatin1String("R"))
        types = core::EventTypeReservation;
    else
        return -1;
    return core::RunSql(QStringLiteral(" delete from zadania where id_fk_zad = ") + id +
                        QStringLiteral(" and id_tpz_zad in ( ") + types + QStringLiteral(" ) "));
}

}  // namespace calendar
