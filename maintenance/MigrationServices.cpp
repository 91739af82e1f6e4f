/*
 * Answers questions about a part's receipts with single SELECT statements, keeping no state
 * between calls. Each function tests its ids with isId before joining them into the SQL text, then
 * judges the row count that core::SelectToMap returns. The price lookup can report a failed query
 * apart from an empty answer, through ok; the other two fold a failure into 0 or false.
 */
#include "maintenance/MigrationServices.h"

#include "core/TStringMap.h"
#include "core/uLogApp.h"
#include "platform/db/SystemFormats.h"

namespace maintenance::services {

namespace {

// Ids are written into the statements only when they are whole numbers.
bool isId(const QString& text) {
    // An empty text does not convert, so it is no id; neither is "12a".
    bool ok = false;
    text.trimmed().toLongLong(&ok);
    return ok;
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
    // A part without receipts is a valid answer, so ok is already true here; an empty result with
    // ok false means a bad id or a failed query.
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
    // A sum without grouping gives one row even when nothing matches, so another count means that
    // the query failed.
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

}  // namespace maintenance::services
