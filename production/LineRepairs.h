#pragma once

#include <QString>

// Line repairs as services: a NAPRAWY_GRUPY row of a production line groups machine repairs
// of its components (NAPRAWY.ID_NGR_NAP). These write the member repairs and the group row
// without a window; the editor and the lists are the screens'. Ids are written into SQL only
// as integers. Messages go through core::ShowAlert, never while a transaction of these
// functions is open.
namespace production {

// Inserts one machine repair of the line repair for the machine: both moments now,
// contractor 1, the line repair's reporter (the system employee when the line repair is not
// found), time and costs 0, empty texts, not done. The new ID_NAP, -1 on failure.
int AddLineMachineRepair(int lineRepairId, int machineId);

// Copies the line repair's reporter, downtime, both moments and done flag onto every
// machine repair of it, costs untouched. No transaction of its own. 1, or -1 when the line
// repair or its machine repairs cannot be read.
int PropagateLineRepair(int lineRepairId);

// Deletes the line repair's machine repairs (through the repairs' delete) and then its row,
// in one transaction: all or nothing. The id; -1 when the machine repairs cannot be read or
// one of them or the row is refused (its message shown after the rollback).
int DeleteLineRepair(int lineRepairId);

// The line repair made for the request: its id, 0 when there is none, -1 when the look-up
// failed.
int LineRepairOfRequest(int requestId);

// Inserts a new line repair for the editor that opens it: the line and the request (0: none),
// the system employee as reporter; for a request, its reporting employee when that employee
// exists, and the request's date and time as the damage moment (damageMoment is set to it,
// as "yyyy-MM-dd HH:mm:ss"; left empty otherwise). The new ID_NGR, or -1.
int InsertLineRepair(const QString& lineId, const QString& requestId, QString* reporterId,
                     QString* damageMoment);

}  // namespace production
