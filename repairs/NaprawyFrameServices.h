#pragma once

#include <QString>

namespace platform::db {
class Connection;
}

// Free functions of the repairs module that other modules call without the repairs frame:
// the delete of a repair and the recomputation of its total cost. Ids are text, written
// into SQL only after they were read as integers.
namespace repairs {

// Deletes the repair in one transaction: its part reservations ('N', issued ones
// included), the link of its issue items (set to 0 and an empty type), the row, its
// calendar events of types 2 and 3, and writes a history row; the warehouse is told of
// every part whose reservations went. Media entries stay. The repair id when committed; -1
// when the reservations (also when their parts could not be read: nothing is deleted then)
// or the issue items failed, -2 when the row failed (a warning shown after the rollback,
// with the database's cause when the database refused). A repair without a row still
// succeeds.
int DeleteRepair(const QString& repairId);

// KOSZT_NAP = parts + labour + invoice cost (NULL as 0) + the net values of the repair's
// media entries, to the grosz. 1 when written; 0 when a query failed or there is no such
// repair (nothing written). No transaction of its own.
int RecomputeRepairCost(const QString& repairId);
// The same on connection: false when there is no such repair; throws DbError.
bool RecomputeRepairCost(platform::db::Connection& connection, const QString& repairId);
// The repair's total cost (KOSZT_NAP) as a derived column of the change journal: another
// workstation's change of it never makes a cancel refuse, and the undo computes it again
// for the repairs and media entries it touched. Once per process.
void RegisterDerivedValues();

}  // namespace repairs
