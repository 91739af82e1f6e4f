#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "core/TStringMap.h"

namespace core {
class ColumnChanges;
class SaveCheck;
}  // namespace core
namespace platform::db {
class Connection;
}

// Inspections without windows: saving an inspection with its reminder, the follow-ups of a
// save (request done, reminder closed, reservations carried to the next inspection of a
// series), deleting, the derived cost and date columns, and cyclic series.
//
// Ids travel as text. Every id written unquoted into SQL is checked to be a number first;
// a missing one takes the column's neutral value. Writes of several statements run in one
// transaction of the data module; no question or message is shown while it is open.
namespace inspections {

// What the warehouse offers the inspections. The warehouse links this library, so it fills
// these at its registration; unset, nothing is called, copied or checked.
struct WarehouseServiceSlots {
    // After reservations of the part were deleted.
    std::function<void(const QString& partId)> OnPartReservationsChanged;
    // True when MAGAZYNY has an active row with that id.
    std::function<bool(const QString& warehouseId)> IsWarehouseActive;
    // May ask whether to add a shortage notification; never called inside a transaction.
    std::function<void(const QString& partId)> CheckReservedAgainstStock;
    // Net value of the parts issued to a record ("N" repair, "P" inspection), as text.
    std::function<QString(const QString& recordId, const QString& kind)> GetIssuedPartsCost;
    // Deletes a reservation: 0, or -1 after a message.
    std::function<int(const QString& reservationId)> DeleteReservation;
};
WarehouseServiceSlots& WarehouseServices();

// Notification type of inspections' reminders.
inline const QString InspectionNotificationType = QStringLiteral("PRZEGLĄDY");

// The inspection editor's values at save time.
struct InspectionValues {
    QString MachineId;
    QString MachineName;  // the machine edit's text, also used in the reminder's text
    QDate LastDoneDate;   // DATA_PRZ: the machine's last done date when the editor opened
    QDate PlannedDate;
    QDate ReminderDate;  // start of the reminder of a new planned inspection
    bool Done = false;
    QDate DoneDate;
    QDate StopDate;
    QString TypeId;
    bool Overhaul = false;  // "Remont"; else "Przegląd"
    std::array<QString, 5> PerformerNames;
    std::array<QString, 5> PerformerIds;
    std::array<qint32, 5> PerformerMinutes{};
    std::array<bool, 5> PerformerCounted{};  // "dolicz do kosztów robocizny"
    std::array<QString, 5> PerformerAmounts;
    QString Orders;  // UWAGI_PRZ
    QString Scope;
    QString WorkDone;
    QString RequiredRepairs;
    bool Admitted = false;
    QString Warranty;  // "gwarancyjny", "pogwarancyjny" or anything else for "brak"
    qint32 DurationMinutes = 0;
    qint32 DowntimeMinutes = 0;
    QString TotalCost;
    QString InvoiceNumber;
    QString ForeignCost;
    QString Currency;
    QString FirmId;
    QString PartsCost;
    QString LabourCost;
    QString InvoiceCost;  // KOSZT_FAK_PRZ
    QString InspectorId;  // UDT
    QString RequestId;
    QString ReceiverId;  // ID_PRAODB_PRZ
    bool Approved = false;
    QString CounterReading;    // the counter edit's text
    QString LineInspectionId;  // ID_PGR_PRZ: a line inspection owns planned date and downtime
    QString Login;             // LOGIN_ZM
};

// The editor's checks, with their warning and questions.
bool ValidateInspection(const InspectionValues& values);
// Saves a new inspection: its row, its calendar events, a reminder linked to the machine
// (planned only), the history row and the request's done mark. 1 (resultId = the new id),
// -7099 refused by the validation, -1099 failed (after the message).
int InsertInspection(const InspectionValues& values, QString& resultId);
// Saves an existing inspection; openedRow is its row as loaded. When this save makes it
// done and its series has a later planned inspection, the question about copying the
// reservations comes before the transaction and the stock check after it. 1, -7099, -1099.
// changes, when given, names the columns the editor's clerk changed: every other column is
// left out, so that it keeps what is stored; the change stamp is written always. Their check
// (the inspection as the editor loaded it) rolls the save back when another workstation changed
// one of them to another value since, and asks after the rollback whether to save anyway.
int UpdateInspection(const InspectionValues& values, const QString& recordId,
                     const core::TStringMap& openedRow,
                     const core::ColumnChanges* changes = nullptr);

// The machine's latest done date (strictly before limit when limit is not empty) as
// short date text; today, or the limit, when there is none.
QString LastDoneDateBefore(const QString& machineId, const QString& limit);
// Marks the reminder of a done inspection handled with its done date. 1 done, -1 the
// statement failed, 0 nothing to do.
int CloseInspectionNotification(const QString& inspectionId);
// Marks the inspection's request done (and its calendar event) once the inspection is done.
void MarkRequestDone(const QString& inspectionId);
// The next planned inspection of the series when saving as done makes the inspection done
// for the first time, it has reservations, and the user agrees to copy them; else empty.
QString OfferReservationsCopy(const QString& inspectionId, const core::TStringMap& openedRow,
                              bool savedAsDone);
// Copies the source's reservations of active warehouses to the target, not issued, reserved
// by the system employee, in one write (a part of the caller's when it has one). With
// copiedParts the parts are collected for the caller's stock check after its commit;
// without, each is checked once the copies are committed. Answers the number copied; -1
// when the reservations, the system employee or a warehouse's state could not be read or a
// copy could not be written: nothing is copied then (the caller's write is to be rolled back
// too) and the failure is told once, after the rollback.
int CopyInspectionReservations(const QString& sourceId, const QString& targetId,
                               QStringList* copiedParts = nullptr);

// Deletes the inspection with its reservations, the links of its issue items, its
// calendar events and its own reminder. The id; -1 when the reservations (or the parts they
// hold) could not be read or changed, or the issue items could not be changed; -2 when the
// inspection or its reminder could not be deleted. Nothing is deleted then; the warning
// comes after the rollback, with the database's cause when the database refused.
int DeleteInspection(const QString& inspectionId);
// KOSZT_PRZ = parts + media + labour + invoice, to the grosz. False when a read or the
// update failed or there is no such inspection.
bool RecomputeInspectionCost(const QString& inspectionId);
// The same on connection: false when there is no such inspection; throws DbError.
bool RecomputeInspectionCost(platform::db::Connection& connection, const QString& inspectionId);
// The inspection's total cost (KOSZT_PRZ) as a derived column of the change journal:
// another workstation's change of it never makes a cancel refuse, and the undo computes it
// again for the inspections and media entries it touched. Once per process.
void RegisterDerivedValues();
// Recomputes the dates of every inspection of the inspection's machine
// (RecomputeMachineInspectionDates). True when they were written, or when there is no such
// inspection or it has no machine; false after a failed read or write, told once after the
// rollback: nothing is written then.
bool RecomputeInspectionDates(int inspectionId);
// The same on connection, inside the caller's write: throws DbError when a read or a write
// fails, the caller then rolls back and tells it (the upgrade's step).
void RecomputeInspectionDates(platform::db::Connection& connection, int inspectionId);
// DATA_OSTATNIA_PRZ and DATA_POPRZEDNIA_PRZ of every inspection of the machine, worked out
// from one read of its inspections made inside the write that stores them: whole or nothing.
// True when written; false after a failed read or write, told once after the rollback.
bool RecomputeMachineInspectionDates(int machineId);
// The same on connection, inside the caller's write; throws DbError.
void RecomputeMachineInspectionDates(platform::db::Connection& connection, int machineId);
// The machine's last done date and the done date before this inspection's own (its done
// date, or its planned date while not done), as SQL literals or NULL. False without a row.
bool ComputeInspectionDates(int inspectionId, QString& lastDate, QString& previousDate);
// The earliest done inspection of the inspection's series; "0" when none.
QString FirstDoneInspectionInSeries(const QString& inspectionId);
// The not-done inspection of the series with the earliest planned date; "0" when none.
QString NextPlannedInspectionInSeries(const QString& inspectionId);

// Period unit codes of types and series.
enum PeriodUnit { PU_DAY = 0, PU_WEEK = 1, PU_MONTH = 2, PU_YEAR = 3 };
// base moved by period x multiplier units, month ends clamped; an unknown unit leaves it.
// Short date text; empty when the day moved falls outside the days a date column holds.
QString ShiftDateByUnit(int unit, qint64 period, int multiplier, const QDate& base);
// Generates count planned copies of the inspection, the k-th planned period x k units after
// its planned date and moved to a working day, each with its calendar events and reminder,
// all in one transaction, which first reads the source inspection, its machine and the
// reminders' type. 0 done, -1 failed (a read or a write: everything rolled back, then told
// once), -2 refused before anything was written: unit is none of PeriodUnit (the message
// names the inspection's type, whose unit code it came from).
int GenerateSeries(const QString& inspectionId, qint64 period, int count, int unit,
                   int reminderDays);

// What the reminders of a series are made of, read once by GenerateSeries inside its write.
struct SeriesReminder {
    QString MachineId;
    QString Text;    // names the machine by its code and name
    QString TypeId;  // the notification type of inspections' reminders
    int ReminderDays = 0;
};
// The reminder of a generated inspection planned for eventDate, added today and linked to
// its machine, written inside the caller's write. Empty when written, else the text of the
// failure for the caller to tell after its rollback.
QString AddSeriesNotification(const SeriesReminder& reminder, const QDate& eventDate);

}  // namespace inspections
