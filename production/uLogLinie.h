#pragma once

#include <QString>

// Production-line records as services: a line is a MASZYNY row of kind 2 whose component
// machines are LPR2MAS rows (line, machine), each pair at most once. A machine may belong to
// several lines; a line is never a component. Deleting a line or a machine leaves its
// LPR2MAS rows and its group work. Ids are text, written into SQL only as integers.
namespace production {

// The parameter key under which a pick list takes LineComponentsCondition.
inline const QString LineComponentsKey = QStringLiteral("_@WARUNEK#LPR");

// Adds the machine to the line. The new ID_L2M; -1 when the pair exists already; -2 when a
// query failed or an id is not a number; -3 when the line is no kind-2 row or the machine is
// a line or missing. No transaction of its own.
int AddLineComponent(const QString& lineId, const QString& machineId);

// Deletes one LPR2MAS row by ID_L2M. 1, or -1 when the statement failed or the id is not a
// number.
int RemoveLineComponent(const QString& linkId);

// The condition that narrows a machine list to the line's components.
QString LineComponentsCondition(const QString& lineId);

}  // namespace production
