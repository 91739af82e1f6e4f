#pragma once

#include <QString>
#include <vector>

namespace platform::db {
class Connection;
struct UndoneRow;
}  // namespace platform::db

// A part's stock data in CZESCI kept in step with its lots, the minimum-stock notice, the
// delete of a part, and the warehouse look-ups of the warehouse module. Every change of
// stock is followed by UpdatePartStockInfo for the part, and an issue by CheckMinimumStock.
// Part ids are decimal texts; messages go through the core's hooks.
namespace warehouse {

// The part's stock data (as UpdatePartStockInfo writes it; login the last-change user, a
// null login leaves the last change as it is) and a lot's issued quantity (false when there
// is no such lot) computed again from the rows on connection. Throw DbError.
void RecomputePartStockInfo(platform::db::Connection& connection, const QString& partId,
                            const QString& login);
bool RecomputeLotIssued(platform::db::Connection& connection, const QString& lotId);
// The warehouse's derived columns (a lot's issued quantity; a part's crossing date, last
// change and unit price), which a cancelled document never refuses over, and their
// recompute for the lots and parts an undo touched, and the document titles. Once per
// process, before the first undo.
void RegisterDerivedValues();
// The documents that the warehouse marks open are named by their numbers in the messages.
void RegisterDocumentTitles();
// What RegisterDerivedValues registers as the recompute: the lots and parts that the undone
// rows name (directly or through their document) are computed again.
void RecomputeDerivedValues(platform::db::Connection& connection,
                            const std::vector<platform::db::UndoneRow>& rows);

// Rewrites the part's crossing date (the first day its stock over all warehouses was below
// its minimum, kept while it stays below, NULL otherwise and for a part never received),
// last-change user and day, and unit price (GetLastPurchasePrice). The second argument is
// not used. False after the warning " Wystąpił błąd podczas aktualizowania stanu magazynu! ".
bool UpdatePartStockInfo(const QString& partId, const QString& unused = QString());
// The net unit price of the part's newest receipt item (newest receipt date, then highest
// item id) in the system decimal form; "0" when it was never received.
QString GetLastPurchasePrice(const QString& partId);
// What the part's lots still hold: over all warehouses for an empty warehouseId, else over
// its lots in that warehouse.
double GetRemainingReceiptQuantity(const QString& partId, const QString& warehouseId);
// Whether the part stands on any receipt item, issued or not.
bool HasRemainingReceiptItems(const QString& partId);
// Whether the part stands on no receipt item, so that it may be deleted; otherwise shows
// refusal, or the cause of a read that failed (which is not "no receipt items").
bool CheckPartHasNoReceiptItems(const QString& partId, const QString& refusal);
// Whether the part's stock over all warehouses is below its minimum.
bool IsBelowMinimumStock(const QString& partId);
// When the part is below its minimum, asks whether to add a notice, and adds it on "Tak".
void CheckMinimumStock(const QString& partId);
// The minimum-stock notice of the part: a notification of type "MAGAZYN" (looked up, never
// created), due every day from today until it is marked done. False without that type
// (silently) or when the insert fails (reported).
bool AddMinimumStockNotification(const QString& partId);
// When the part's reservations exceed its stock, asks whether to add a shortage notice and
// adds it on "Tak". Never to be called inside a transaction.
void CheckReservedAgainstStock(const QString& partId);
// The shortage notice of the part ("W magazynie brakuje ..."), a "MAGAZYN" notification as
// above. False without that type (silently) or when the insert fails (reported).
bool AddShortageNotification(const QString& partId);
// Deletes the part and its machine links in one transaction. Refused (false, with a
// warning) for a part that ever stood on a receipt item, and when the database keeps the
// part for other rows (reported; the links stay).
bool DeletePart(const QString& partId);

// The warehouse module's look-ups: the lowest active warehouse id (0 when none), whether a
// warehouse is active, and whether a text names an active warehouse (false for anything
// that is not a number of at least 1).
int GetFirstActiveWarehouseId();
bool IsWarehouseActive(int warehouseId);
bool IsActiveWarehouseId(const QString& warehouseId);
// True when the warehouse holds no stock and no waiting reservation.
bool IsWarehouseEmpty(int warehouseId);

}  // namespace warehouse
