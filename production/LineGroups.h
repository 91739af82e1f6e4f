#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "core/TStringMap.h"

// What line repairs and line inspections share: a group row whose members are rows of
// another subsystem, deleted through that subsystem's own delete.
namespace production {

// Deletes the members (the ids that membersSql lists, each through deleteMember, whose
// negative answer refuses) and then runs the statements, all in one transaction: all or
// nothing. id when committed; -1 when the members cannot be read or anything is refused.
// Messages of the members' deletes are shown after the transaction has ended.
int DeleteLineGroup(int id, const QString& membersSql,
                    const std::function<int(const QString& memberId)>& deleteMember,
                    const QStringList& statements);

// The editor presets of a new line repair or inspection for the request: the request's
// machine (the line) as lineField and the request as requestField ("_@VAL#" + field). 1 with
// presets filled; -1 when existing (the group already made for the request, or -1 when that
// look-up failed) is not 0; -2 when the request is missing.
int LineGroupRequestPresets(int existing, int requestId, const QString& lineField,
                            const QString& requestField, core::TStringMap* presets);

}  // namespace production
