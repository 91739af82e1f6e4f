#include "maintenance/MigrationServices.h"

#include "core/TStringMap.h"
#include "core/uLogApp.h"
#include "platform/db/SystemFormats.h"

namespace maintenance::services {

namespace {

// Ids are written into the statements only when they are whole numbers.
bool isId(const QString& text) {
    bool ok = false;
    text.trimmed().toLongLong(&ok);
    return ok;
}

QString dateLiteral(const QString& value) {
    return value.isEmpty() ? QStringLiteral("NULL")
                           : QLatin1Char('\'') + core::EscapeQuotes(value) + QLatin1Char('\'');
}

}  // namespace

QString GetLastPurchasePrice(const QString& partId, bool* ok) {
    if (ok)
        *ok = false;
    if (!isId(partId))
        return QString();
    core::TStringMap row;
    const int count = core::SelectToMap(
        &row,
        QStringLiteral("SELECT TOP 1 PZ.data_pz, CENA_NETTO_PPZ, POZYCJE_PZ.id_cze_ppz FROM PZ "
                       "INNER JOIN POZYCJE_PZ ON PZ.id_pz = POZYCJE_PZ.id_pz_ppz where "
                       "POZYCJE_PZ.id_cze_ppz = ") +
            partId + QStringLiteral(" ORDER BY PZ.data_pz DESC, POZYCJE_PZ.id_ppz DESC;"));
    if (count < 0)
        return QString();
    if (ok)
        *ok = true;
    if (count == 0)
        return QStringLiteral("0");
    const QString price = core::PeekMapValue(&row, QStringLiteral("CENA_NETTO_PPZ"));
    return price.isEmpty() ? QStringLiteral("0") : price;
}

double GetRemainingReceiptQuantity(const QString& partId, const QString& warehouseId) {
    if (!isId(partId) || (!warehouseId.isEmpty() && !isId(warehouseId)))
        return 0;
    QString sql =
        QStringLiteral("select sum(pozostalo) as POZ from qPozPzPozostalo where id_cze_ppz = ") +
        partId;
    if (!warehouseId.isEmpty())
        sql += QStringLiteral(" and id_mgz_pz = ") + warehouseId;
    core::TStringMap row;
    if (core::SelectToMap(&row, sql) != 1)
        return 0;
    double value = 0;
    platform::db::parseNumber(core::PeekMapValue(&row, QStringLiteral("POZ")), value);
    return value;
}

bool HasRemainingReceiptItems(const QString& partId) {
    if (!isId(partId))
        return false;
    return core::SelectToMap(nullptr, QStringLiteral(" select id_ppz from qPozPzPozostalo where ") +
                                          QStringLiteral(" id_cze_ppz = ") + partId) > 0;
}

bool ComputeInspectionDates(int inspectionId, QString& lastDate, QString& previousDate) {
    core::TStringMap row;
    const QString sql =
        QStringLiteral(
            "  SELECT p.id_prz AS id_przegladu, ( select max( CDATE (l.data_wyk_prz )) from "
            "przeglady l  where l.data_wyk_prz is not null  and  l.id_mas_prz = p.id_mas_prz  "
            "and  iif ( p.data_wyk_prz is null,  l.data_wyk_prz  <= p.data_nastepnego_prz ,  "
            "l.data_wyk_prz <= p.data_wyk_prz  )  and  p.id_prz <> l.id_prz  ) AS "
            "DATA_POPRZ_LICZONA, ( select max( CDATE (m.data_wyk_prz )) from przeglady m where  "
            "m.id_mas_prz = p.id_mas_prz  and m.data_wyk_prz is not null  ) AS DATA_MAX_PRZ  "
            "FROM przeglady AS p  WHERE p.id_prz = ") +
        QString::number(inspectionId) + QLatin1Char(' ');
    if (core::SelectToMap(&row, sql) != 1)
        return false;
    lastDate = dateLiteral(core::PeekMapValue(&row, QStringLiteral("DATA_MAX_PRZ")));
    previousDate = dateLiteral(core::PeekMapValue(&row, QStringLiteral("DATA_POPRZ_LICZONA")));
    return true;
}

bool RecomputeInspectionDates(int inspectionId) {
    core::TStringMap row;
    if (core::SelectToMap(&row, QStringLiteral(" select * from przeglady where id_prz = ") +
                                    QString::number(inspectionId)) < 0) {
        return false;
    }
    const QString machineId = core::PeekMapValue(&row, QStringLiteral("ID_MAS_PRZ"));
    if (!isId(machineId))
        return true;

    QStringList inspections;
    if (core::SelectToVector(
            inspections,
            QStringLiteral("select id_prz from przeglady where id_mas_prz = ") + machineId) != 0) {
        return false;
    }
    for (const QString& id : inspections) {
        QString last;
        QString previous;
        if (!ComputeInspectionDates(id.toInt(), last, previous))
            return false;
        const core::TStringMap values{{QStringLiteral("DATA_OSTATNIA_PRZ"), last},
                                      {QStringLiteral("DATA_POPRZEDNIA_PRZ"), previous}};
        if (core::UpdateMap(values, QStringLiteral("PRZEGLADY"),
                            QStringLiteral(" where id_prz = ") + id) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace maintenance::services
