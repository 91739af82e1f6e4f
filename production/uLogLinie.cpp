/*
 * Keeps the links between production lines and their component machines, and builds the condition
 * that selects a line's components. Each id passes through core::SqlId before it is joined into
 * SQL text, and an empty result stops a change before any statement runs. Adding reads both
 * machine kinds, then looks for the pair, and inserts last, so each refusal has its own negative
 * code.
 */
#include "production/uLogLinie.h"

#include "core/DatabaseErrors.h"
#include "core/TStringMap.h"
#include "core/uLogApp.h"

namespace production {

namespace {

constexpr int kLineKind = 2;

}  // namespace

int AddLineComponent(const QString& lineId, const QString& machineId) {
    const QString line = core::SqlId(lineId);
    const QString machine = core::SqlId(machineId);
    if (line.isEmpty() || machine.isEmpty())
        return -2;
    // The line must be a line; the machine must exist and not be one.
    const auto kind = [](const QString& id) {
        return core::SelectField(QStringLiteral("MASZYNY"), QStringLiteral("ID_MAS"), id,
                                 QStringLiteral("RODZAJ_MAS"));
    };
    // Kinds not read (told by SelectField's reader) are no wrong kinds.
    const core::DatabaseFailureMark failures;
    const QString lineKind = kind(line);
    const QString machineKind = kind(machine);
    if (failures.failed())
        return -2;
    // Text that is no number reads as 0, so a missing line already fails the first test. A missing
    // machine would pass as "not kind 2" (0 is not 2), hence its separate test for empty text.
    if (lineKind.toInt() != kLineKind || machineKind.isEmpty() || machineKind.toInt() == kLineKind)
        return -3;
    core::TStringMap map;
    const int count = core::SelectToMap(
        &map, QStringLiteral(" select * from lpr2mas where id_lpr_l2m = ") + line +
                  QStringLiteral("  and id_mid_l2m = ") + machine + QLatin1Char(' '));
    if (count < 0)
        return -2;
    if (count > 0)
        return -1;
    map.clear();
    map[QStringLiteral("ID_LPR_L2M")] = line;
    map[QStringLiteral("ID_MID_L2M")] = machine;
    const int id = core::InsertMapGetId(map, QStringLiteral("LPR2MAS"), QStringLiteral("ID_L2M"));
    return id > 0 ? id : -2;
}

int RemoveLineComponent(const QString& linkId) {
    const QString id = core::SqlId(linkId);
    if (id.isEmpty())
        return -1;
    // A delete the database refused is told by its cause.
    const core::DatabaseFailureMark failures;
    const int removed = core::RunSql(QStringLiteral(" delete from LPR2MAS where id_l2m = ") + id +
                                     QLatin1Char(' '));
    // The mark was set before the delete, so it covers this statement's failure.
    if (removed < 0)
        failures.tell();
    return removed;
}

QString LineComponentsCondition(const QString& lineId) {
    const QString line = core::SqlId(lineId);
    // An unusable line id becomes 0, which keeps the subquery valid SQL: "ID_LPR_L2M = 0" instead
    // of a comparison with nothing after it.
    return QStringLiteral(" ID_MAS IN ( SELECT ID_MID_L2M FROM LPR2MAS WHERE ID_LPR_L2M = ") +
           (line.isEmpty() ? QStringLiteral("0") : line) + QStringLiteral(" ) ");
}

}  // namespace production
