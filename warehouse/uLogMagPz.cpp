#include "warehouse/uLogMagPz.h"

#include "core/DatabaseBusy.h"
#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "warehouse/WarehouseSql.h"
#include "warehouse/uLogMag.h"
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

int DeleteIssueItem(const QString& itemId) {
    const QString id = core::SqlId(itemId);
    if (id.isEmpty())
        return 0;
    core::TStringMap row;
    if (SelectRowSilent(row, QStringLiteral(" select ID_PPZ_PWZ from pozycje_wz where id_pwz = ") +
                                 id + QLatin1Char(' ')) < 1)
        return 0;
    TWarehouseWriteLock lock;
    if (!lock.Acquired()) {
        if (lock.Busy())
            core::ShowAlert(core::AlertWarning, core::DatabaseBusyMessage);
        return 0;
    }
    const QString lot = core::SqlId(core::PeekMapValue(&row, QStringLiteral("ID_PPZ_PWZ")));
    if (!ExecQuery(QStringLiteral(" delete from pozycje_wz where id_pwz = ") + id +
                   QLatin1Char(' ')) ||
        !UpdateReceiptItemIssued(lot) || !RefreshReceiptItemStock(lot)) {
        core::ShowAlert(core::AlertWarning, QStringLiteral(" Nie można usunąć pozycji WZ!"));
        return 0;
    }
    return lock.Commit() ? 1 : 0;
}

int DeleteReceipt(const QString& documentId) {
    const QString id = core::SqlId(documentId);
    if (id.isEmpty())
        return 0;
    core::TStringMap document;
    SelectRowSilent(document,
                    QStringLiteral("select * from PZ where id_pz = ") + id + QLatin1Char(' '));
    const QString transfer =
        core::SqlId(core::PeekMapValue(&document, QStringLiteral("ID_WZMM_PZ")));
    core::TStringMap issue;
    if (core::PeekMapValue(&document, QStringLiteral("TYP_PZ")).trimmed() ==
            QStringLiteral("MM+") &&
        !transfer.isEmpty() &&
        SelectRowSilent(issue, QStringLiteral(" select * from wz where id_wz = ") + transfer +
                                   QLatin1Char(' ')) > 0) {
        core::ShowAlert(core::AlertWarning,
                        QStringLiteral(" Nie można usunąć dokumentu, ponieważ jest powiązany z "
                                       "dokumentem MM- "));
        return 0;
    }
    TWarehouseWriteLock lock;
    if (!lock.Acquired()) {
        if (lock.Busy())
            core::ShowAlert(core::AlertWarning, core::DatabaseBusyMessage);
        return 0;
    }
    QStringList parts;
    core::SelectToVector(parts, QStringLiteral("select id_cze_ppz from pozycje_pz where "
                                               "id_pz_ppz = ") +
                                    id + QLatin1Char(' '));
    if (!ExecQuery(QStringLiteral(" delete from pozycje_pz where id_pz_ppz = ") + id +
                   QLatin1Char(' '))) {
        core::ShowAlert(core::AlertWarning, QStringLiteral(" Nie można usunąć pozycji PZ"));
        return 0;
    }
    if (!ExecQuery(QStringLiteral(" delete from pz where id_pz = ") + id + QLatin1Char(' '))) {
        core::ShowAlert(core::AlertWarning, QStringLiteral(" Nie można usunąć PZ!"));
        return 0;
    }
    for (const QString& part : parts) {
        if (!UpdatePartStockInfo(part)) {
            core::ShowSimpleMessage(QStringLiteral("Uaktualnianie stanu czesci sie nie powiodło!"));
            core::ShowAlert(core::AlertWarning,
                            QStringLiteral(" Nie można zauktualizować stanów magazynowych! Nie "
                                           "można usunąć PZ!"));
            return 0;
        }
    }
    return lock.Commit() ? 1 : 0;
}

}  // namespace warehouse
