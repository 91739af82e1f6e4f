#pragma once

#include <QString>

#include "core/TStringMap.h"

// Calendar events (ZADANIA) kept in step with the dated records of the other modules. A
// module calls the matching operation right after its own statement, inside its own
// transaction; the operation reads the source row again and inserts or rewrites the
// events linked to it by the pair (ID_FK_ZAD, ID_TPZ_ZAD). No operation opens a transaction
// or shows a message of its own (the row-map routines they use report failed selects and
// updates). A source date that is not a date throws platform::db::DbError; statements
// already run stay, the caller's transaction decides.
//
// Event types: 2 damage and 3 work of a repair, 4 planned and 5 done inspection, 6
// training, 7 request, 8 rental, 9 return, 10 reservation, 11 notification, 12 planned
// return.
namespace calendar {

// Damage event (type 2) and work events (type 3) of the repair. A new damage event is
// approved on the damage date; later syncs rewrite its machine and description only. Work
// events are made per performer at the first sync; later syncs rewrite all of them, with
// today as approval date once the repair is approved. 0 when the repair is not found, -1
// when a step failed, else 1.
int SyncRepairEvents(const QString& repairId);
// One type-3 event per performer ID_WYK1_NAP..ID_WYK5_NAP (the system employee skipped),
// or one with ID_PRA_ZAD 0 when no performer qualifies. The number of events inserted; -1
// when none was, also when the system employee could not be read (told; nothing written).
int SyncRepairPerformerEvents(core::TStringMap repair);

// Planned-inspection events (type 4, per performer at the first sync); later syncs rewrite
// the type 4 and 5 events of the inspection, the approval date being DATA_WYK_PRZ as read.
// 0 when the inspection is not found, -1 when a step failed, else 1.
int SyncInspectionEvents(const QString& inspectionId);
// As SyncRepairPerformerEvents, for ID_WYK1_PRZ..ID_WYK5_PRZ and type 4.
int SyncInspectionPerformerEvents(core::TStringMap inspection);

// Training event (type 6), never approved. 0 not found; the new event id or -1 after an
// insert; 0 or -1 after an update.
int SyncTrainingEvent(const QString& trainingId);

// Request event (type 7). A new event is approved when the request has a receipt date
// (which becomes the approval date); later syncs take the approval from WYKONANO_ZGL.
// 0 not found; the new event id or -1 after an insert; 0 or -1 after an update.
int SyncRequestEvent(const QString& requestId);

// Rental family, rows of WYPOZYCZENIA; the id "1" (the placeholder row) gives 0 at once.
// Rental issue (type 8, approved), then the reservation it was made from (ID_WYP_WYP) is
// synced. 0 for a missing row; else the new id or -1 after an insert, 0 or -1 after an
// update.
int SyncRentalEvent(const QString& rentalId);
// Planned return of an issue (type 12), approved with the return date when exactly one
// return row links to the issue. Results as SyncRentalEvent.
int SyncPlannedReturnEvent(const QString& rentalId);
// Return (type 9, approved), then the planned return is synced. -1 for a missing
// row; else as SyncRentalEvent.
int SyncReturnEvent(const QString& returnId);
// Reservation (type 10), approved with the issue date when exactly one issue row links to
// it. Results as SyncReturnEvent.
int SyncReservationEvent(const QString& reservationId);

// Notification event (type 11) on the machine given; never rewritten. The new event id;
// -1 when the notification is missing, its event exists (or the look-up failed) or the
// insert failed.
int AddNotificationEvent(const QString& notificationId, const QString& machineId);

// Deletes: 1, or -1 when the statement failed or the id is not a number.
int DeleteCalendarEvent(const QString& eventId);
int DeleteRepairEvents(const QString& repairId);
int DeleteInspectionEvents(const QString& inspectionId);
int DeleteTrainingEvent(const QString& trainingId);
int DeleteRequestEvent(const QString& requestId);
// The events of one WYPOZYCZENIA row by its kind: 'W' types 8 and 12, 'Z' 9, 'R' 10. -1
// without a statement for a missing row or another kind.
int DeleteRentalEvents(const QString& rentalId);

}  // namespace calendar
