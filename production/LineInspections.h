#pragma once

#include <QString>

// Line inspections as services: a PRZEGLADY_GRUPY row of a production line groups machine
// inspections of its components (PRZEGLADY.ID_PGR_PRZ) and keeps one reminder of
// notification type 22 for the line. These write the members, the group row and the
// reminder without a window; the editor and the lists are the screens'. Ids are written into
// SQL only as integers, texts through the quoting helper.
namespace production {

// Inserts one machine inspection of the line inspection for the machine: today as its date
// and its next (planned) date, type 1, contractor 1, time and cost 0. The new ID_PRZ, -1 on
// failure.
int AddLineMachineInspection(int lineInspectionId, int machineId);

// Copies the line inspection's type, downtime, planned date (as the next date) and done date
// (NULL when none) onto every machine inspection of it, costs untouched. No transaction of
// its own. 1, or -1 when the line inspection or its machine inspections cannot be read.
int PropagateLineInspection(int lineInspectionId);

// Keeps the line inspection's reminder: one reminder is reopened without a done date and
// closed with one (both mark it with the planned date); none and no done date creates it,
// starting leadDays before the planned date, linked to the line. Anything else (a done date
// and no reminder, two reminders, a failed read) changes nothing. 1 when something was
// written, 0 when nothing was to be done, -1 on failure; -2 when writing a new reminder or
// its link to the line failed: neither is kept.
int SyncLineInspectionReminder(int lineInspectionId, int leadDays);

// Deletes the line inspection's machine inspections (through the inspections' delete), its
// reminder with the reminder's links and its row, in one transaction: all or nothing. The
// id; -1 when the machine inspections cannot be read or anything is refused (the message
// shown after the rollback).
int DeleteLineInspection(int lineInspectionId);

// The line inspection made for the request: its id, 0 when there is none, -1 when the
// look-up failed.
int LineInspectionOfRequest(int requestId);

// Inserts a new line inspection for the editor that opens it: the line and the request (0 or
// empty: none); the rest takes the table's defaults. The new ID_PGR, or -1.
int InsertLineInspection(const QString& lineId, const QString& requestId);

}  // namespace production
