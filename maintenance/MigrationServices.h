#pragma once

#include <QString>

// The warehouse's services that the built-in migrations call, as that subsystem specifies
// them. They live here until the warehouse module offers them; the upgrade then calls the
// module's own.
namespace maintenance::services {

// CENA_NETTO_PPZ of the part's newest receipt item (by receipt date, then item id), "0"
// when the part was never received. ok is false when the query failed.
QString GetLastPurchasePrice(const QString& partId, bool* ok = nullptr);

// The stock left of the part (sum of qPozPzPozostalo.pozostalo), in one warehouse or,
// for an empty warehouse id, over all of them; 0 when there is none.
double GetRemainingReceiptQuantity(const QString& partId, const QString& warehouseId);

// Whether the part has any receipt item.
bool HasRemainingReceiptItems(const QString& partId);

}  // namespace maintenance::services
