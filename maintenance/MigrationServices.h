#pragma once

#include <QString>

// The warehouse's and the inspections' services that the built-in migrations call, as
// those subsystems specify them. They live here until the warehouse and inspections
// modules offer them; the upgrade then calls the modules' own.
namespace maintenance::services {

// CENA_NETTO_PPZ of the part's newest receipt item (by receipt date, then item id), "0"
// when the part was never received. ok is false when the query failed.
QString GetLastPurchasePrice(const QString& partId, bool* ok = nullptr);

// The stock left of the part (sum of qPozPzPozostalo.pozostalo), in one warehouse or,
// for an empty warehouse id, over all of them; 0 when there is none.
double GetRemainingReceiptQuantity(const QString& partId, const QString& warehouseId);

// Whether the part has any receipt item.
bool HasRemainingReceiptItems(const QString& partId);

// The last done date of the inspection's machine and the done date before the
// inspection's own (done date, or planned date while it is not done), each as an SQL
// literal ("'yyyy-MM-dd'" or NULL). False when the inspection was not found.
bool ComputeInspectionDates(int inspectionId, QString& lastDate, QString& previousDate);

// Recomputes DATA_OSTATNIA_PRZ and DATA_POPRZEDNIA_PRZ of every inspection of the
// inspection's machine. True when every one was written (nothing to do for an id without
// a row); false at the first read or update that failed.
bool RecomputeInspectionDates(int inspectionId);

}  // namespace maintenance::services
