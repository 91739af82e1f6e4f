#pragma once

#include <QString>
#include <QStringList>
#include <functional>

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

}  // namespace production
