#include "warehouse/uLogMagPz.h"

#include "core/DatabaseBusy.h"
#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "warehouse/WarehouseSql.h"
#include "warehouse/uMagStan.h"

namespace warehouse {

int DeleteReceiptItem(const QString& itemId) {
    const QString id = core::SqlId(itemId);
    if (id.isEmpty())
        return 0;
    TWarehouseWriteLock lock;
    if (!lock.Acquired()) {
        if (lock.Busy())
            core::ShowAlert(core::AlertWarning, core::DatabaseBusyMessage);
        return 0;
    }
    core::TStringMap row;
    if (SelectRowSilent(row, QStringLiteral(" select * from pozycje_wz where id_ppz_pwz = ") + id +
                                 QLatin1Char(' ')) != 0) {
        core::ShowAlert(core::AlertWarning, QStringLiteral(" Nie można usunąć rekordu! Pozycja PZ "
                                                           "powiązana z dokumentami wydań."));
        return 0;
    }
    const QString part = core::SelectField(QStringLiteral("POZYCJE_PZ"), QStringLiteral("ID_PPZ"),
                                           id, QStringLiteral("ID_CZE_PPZ"));
    if (!ExecQuery(QStringLiteral(" delete from pozycje_pz where id_ppz = ") + id +
                   QLatin1Char(' '))) {
        core::ShowAlert(core::AlertWarning, QStringLiteral(" Nie można usunąć pozycji PZ!"));
        return 0;
    }
    if (!UpdatePartStockInfo(part)) {
        core::ShowAlert(core::AlertWarning,
                        QStringLiteral(" Nie można zaktualizować stanu magazynu po usunięciu PZ!"));
        return 0;
    }
    return lock.Commit() ? 1 : 0;
}

}  // namespace warehouse
