#include "repairs/NaprawyFrameServices.h"

#include <QStringList>

#include "calendar/uKalendarzSync.h"
#include "core/DMMaszynyUnit.h"
#include "core/MessageHooks.h"
#include "core/TStringMap.h"
#include "core/uHistoria.h"
#include "core/uLogApp.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "repairs/RepairSql.h"
#include "repairs/WarehouseServices.h"

namespace repairs {

using core::TStringMap;

namespace {

// The parts whose reservations the repair holds, in the order read; empty when the query
// fails (the delete goes on).
QStringList reservedParts(const QString& id) {
    QStringList parts;
    try {
        platform::db::Query q(&core::DMMaszyny->ADOConnection);
        q.setSql(
            QStringLiteral("select distinct id_cze_rez from rezerwacje where id_napprz_rez = ") +
            id + QStringLiteral(" and typ_rez = 'N' "));
        q.open();
        for (; !q.eof(); q.next())
            parts << q.text(0);
    } catch (const platform::db::DbError&) {
        parts.clear();
    }
    return parts;
}

}  // namespace

int DeleteRepair(const QString& repairId) {
    const QString id = sqlId(repairId);
    if (id.isEmpty() || !core::DMMaszyny)
        return -2;
    core::TDMMaszyny& dm = *core::DMMaszyny;
    int result = -2;
    QString warning = QStringLiteral(" Nie można usunac rezerwacji powiazancyh z naprawą");
    bool open = false;
    try {
        dm.DoStartTransaction();
        open = true;
        const QStringList parts = reservedParts(id);
        if (!dm.DoUpdate(QStringLiteral(" delete from rezerwacje where id_napprz_rez = ") + id +
                         QStringLiteral(" and typ_rez = 'N' "))) {
            result = -1;
            warning = QStringLiteral(" Nie mozna usunac rezerwacji powiazancyh z naprawą");
        } else if (!dm.DoUpdate(QStringLiteral(" update pozycje_wz set id_napprz_pwz = 0, "
                                               "typ_nap_pwz = '' where id_napprz_pwz = ") +
                                id + QStringLiteral(" and typ_nap_pwz = 'N' "))) {
            result = -1;
            warning = QStringLiteral(" Usuwanie naprawy nie powiodło się ( pozycje_wz )");
        } else {
            for (const QString& part : parts)
                OnPartReservationsChanged(part);
            if (dm.DoUpdate(QStringLiteral(" delete from naprawy where id_nap = ") + id +
                            QLatin1Char(' '))) {
                calendar::DeleteRepairEvents(id);
                core::AddHistory(core::HA_DELETED, core::HM_REPAIR, id, id);
                dm.DoStopTransaction();
                return id.toInt();
            }
        }
    } catch (...) {
        // Rolled back below with the warning of the step reached.
    }
    if (open) {
        try {
            dm.DoBackTransaction();
        } catch (...) {
        }
    }
    core::ShowAlert(core::AlertWarning, warning);
    return result;
}

int RecomputeRepairCost(const QString& repairId) {
    const QString id = sqlId(repairId);
    if (id.isEmpty())
        return 0;
    TStringMap media;
    if (core::SelectToMap(&media, QStringLiteral("select iif ( sum ( WARTOSC_MED ) IS NULL, 0, sum "
                                                 "( WARTOSC_MED ) ) AS WARTOSC from media where "
                                                 "id_nap_med = ") +
                                      id + QLatin1Char(' ')) < 1) {
        return 0;
    }
    const QString mediaSum = core::GetMapValue(&media, QStringLiteral("WARTOSC"));
    TStringMap total;
    if (core::SelectToMap(
            &total,
            QStringLiteral(" select iif ( KOSZT_CZESCI_NAP IS NULL, 0 , KOSZT_CZESCI_NAP ) + ") +
                quoted(mediaSum) +
                QStringLiteral(" + iif ( KOSZT_ROB_NAP IS NULL, 0 , KOSZT_ROB_NAP ) ") +
                QStringLiteral(" + iif ( KOSZT_FAK_NAP IS NULL, 0 , KOSZT_FAK_NAP ) ") +
                QStringLiteral(" as KOSZT_CAL from naprawy where id_nap = ") + id) < 1) {
        return 0;
    }
    TStringMap values;
    values[QStringLiteral("KOSZT_NAP")] =
        core::QuoteByType(core::GetMapValue(&total, QStringLiteral("KOSZT_CAL")), core::TD_KWOTA);
    return core::UpdateMap(values, QStringLiteral("NAPRAWY"),
                           QStringLiteral(" WHERE ID_NAP = ") + id + QLatin1Char(' ')) >= 0
               ? 1
               : 0;
}

}  // namespace repairs
