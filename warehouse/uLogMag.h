#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "core/TStringMap.h"

namespace platform::db {
class Connection;
}

// The warehouse's bookkeeping without windows. Stock is never stored: every receipt item
// (PZ, MM+) is a lot, every issue item (RW, WZ, MM-) draws from exactly one lot, and what a
// lot still holds is its quantity less what was drawn from it (view qPozPzPozostalo).
// Issues take the lots first in, first out: oldest receipt date first, then the lower item.
//
// The functions run their statements in the caller's transaction when there is one. Those
// that read stock or a largest number and then write on it (the allocation, the headers)
// take the database's write lock before they read (see WarehouseWriteLock), so two
// workstations can neither overdraw a lot nor take one number. Ids are passed as decimal
// texts; whatever is not a number is written as 0. Messages go through the core's hooks.
namespace warehouse {

// Document numbering. prefix is one of "ZAM" (counted per year of the date), "PZ", "MM+"
// (per month, each prefix apart), "RW", "WZ", "MM-" (likewise), case-sensitive. The
// document being edited (editedId a number above 0) does not count. number becomes e.g.
// "ZAM 12/2024" or "RW 3/7/2024", sequence the number alone. Answers 1; an unknown prefix
// is reported ("Nieznany prefix ") and leaves both outputs empty; a read that failed (told
// by SelectToMap) leaves both empty and answers -1.
int GetNextDocumentNumber(QString& number, QString& sequence, const QString& prefix,
                          const QString& editedId, const QDateTime& date);

// What CreateRwDocument and CreateReceiptDocument show when they fail, in place of their
// own messages: header as an error box when the header row could not be inserted (the
// write lock busy included), number as a plain message when its number could not be
// stored. A header the database refused for another cause than a lock (read-only, damaged,
// disk full) is followed by that cause's sentence, with texts or without.
struct NewDocumentTexts {
    QString header;
    QString number;
};
// An empty RW issue document of today in the warehouse, numbered, its own warehouse as the
// target (as an RW stores it). Its id; -1 the insert
// failed or another workstation held the write lock for the whole wait, -2 the numbering
// failed (all reported, with texts when given).
int CreateRwDocument(const QString& warehouseId, const NewDocumentTexts* texts = nullptr);
// An empty receipt header ("PZ" or "MM+") of today in the warehouse, numbered, totals 0,
// with the remarks given (by default those of a receipt made from an order).
// Its id; -1 the insert failed or the write lock was busy, -2 the number update failed (all
// reported, with texts when given).
int CreateReceiptDocument(
    const QString& warehouseId, const QString& prefix,
    const QString& remarks = QStringLiteral("Wygenerowano na podstawie dokumentu zamówienia."),
    const NewDocumentTexts* texts = nullptr);

// The largest value of column in table plus 1 ("1" for an empty table); "-1" when the
// query fails. table and column are the program's own names.
QString GetNextFieldValue(const QString& table, const QString& column);
// The next numeric part code: the largest code that is a number of at most nine characters
// above 0, plus 1, padded with zeros to four characters. Empty when the query fails.
QString GetNextPartCode();
// ID_CZE of the part whose bar code equals code, blanks around either ignored; empty when
// none.
QString FindPartByBarcode(const QString& code);
// The active warehouse with the lowest id; 0 when none.
int FindFirstActiveWarehouseId();

// Issues one line from the lots of the document's warehouse, first in, first out: one
// POZYCJE_WZ row per lot used, each lot's issued copy and the part's stock data refreshed.
// line keys: SZTUK_PWZ (quantity, system decimal form), ID_CZE_PWZ, ID_MAS_PWZ,
// ID_NAPPRZ_PWZ (ids), SERIA_PWZ, CZE_KOD_PWZ, CZE_NAZWA_PWZ, TYP_NAP_PWZ (texts), and
// when present and not empty ID_REZ_PWZ and DOLICZ ("true"/"false"). Answers 1 done; -1
// the document or stock query failed, or the lock could not be had; -3 the lot list could
// not be read; -4 an item insert failed; -5 the warehouse holds less than asked (nothing
// written). A quantity of 0 writes one item of 0 against the oldest lot with stock.
int AddIssueItem(const QString& documentId, core::TStringMap line);

// Rewrites wydano_ppz of the receipt item from its issue items; false, silently, when the
// item is missing or the update fails.
bool UpdateReceiptItemIssued(const QString& receiptItemId);
// UpdateReceiptItemIssued, then the stock data of the item's part. False only when the
// item's part could not be read (a fault of the database told).
bool RefreshReceiptItemStock(const QString& receiptItemId);
// UpdateReceiptItemIssued for each id in order; at the first failure reports it and
// answers false, leaving the rest.
bool UpdateReceiptItemsIssued(const QStringList& receiptItemIds);
// The quantity issued from the receipt item; 0 when none.
double GetReceiptItemIssuedQuantity(int receiptItemId);
// The part's minimum stock less its stock over all warehouses when that is positive, else 0.
double GetShortageBelowMinimum(const QString& partId);

// The MM+ receipt of an MM- issue document, made once: dated today in the MM- document's
// target warehouse, one lot per issue item at the price of the lot it drew from, totals of
// the lots, source text "MM- nr. " + the MM- number. Answers the new receipt id; 0 when
// the document is no MM- or already has its MM+; -1 the document or its MM+ not readable,
// the lock not had, or the header not created; -2 issue items not readable, -3 an item
// insert failed, -4 the header update failed.
int CreateTransferReceipt(const QString& issueDocumentId);

// What an issue document's editor chose, written into its stored header at once (in the
// editor's document session), so that the lists, a take-over and a crash recovery show the
// document as its window does. StoreIssueKind: the kind ("RW", "WZ", "MM-") with the next
// number of the kind in the date's month (this document left out), taken under the write lock
// as every new number is, the date and the target warehouse (an RW's or WZ's own warehouse);
// number and sequence receive the number. StoreIssueTarget: the target warehouse;
// StoreIssueIssuer: who issued it. 1 written; -1 not, its cause told (a document taken over
// on another workstation: that it was).
int StoreIssueKind(const QString& documentId, const QString& kind, const QDate& date,
                   const QString& targetId, QString& number, QString& sequence);
int StoreIssueTarget(const QString& documentId, const QString& targetId);
int StoreIssueIssuer(const QString& documentId, const QString& issuer);

// The derived table of the stock on a day: one row per part and receiving warehouse with
// id_cze_ppz, NAZWA_MGZ, ID_MGZ_PZ, kod_cze, nazwa_cze, ilosc (received up to the day less
// issued by documents dated up to the day) and wartosc (the same at each lot's net price).
// Used as the view name of a list ("select * from" + it).
QString StockValueOnDaySql(const QDate& day);

// Reservations (REZERWACJE, kind "N" repair or "P" inspection) and part costs.

// Issues the reservation onto the RW document from the lots of the document's warehouse
// (no DOLICZ: the items count into the part cost) and marks it issued ("TAK"), then asks
// about the minimum stock (after the writes, outside any lock of its own). 0 issued; -4 the
// stock in its warehouse is below the reserved quantity (nothing written); -1 the issue
// failed; -2 marking the reservation failed (reported; nothing written).
int IssueReservationItem(const QString& reservationId, const QString& documentId,
                         const QString& series);
// Takes back the issue of the reservation of one issue item: all the reservation's items
// go, the lots they drew on are refreshed, the price becomes 0, and a reservation made by
// hand is waiting again ("NIE") while one made from an issue document stays "TAK". 0, or
// -1 after a message (nothing changed).
int ReturnReservationItem(const QString& issueItemId);
// Deletes the reservation (its issue items stay). 0, or -1 after a message.
int DeleteReservation(const QString& reservationId);
// Makes the repair and inspection items of the issue document count as issued
// reservations: one per document, record, part and kind (zrodlo_rez 1, "TAK"), created
// with its items linked or, on a later save, updated to the summed quantity; then the
// record's part cost. 1 done; -2 the items, the document or its reservations could not be
// read (a fault of the database told); -3 creating a reservation failed; -4 linking the
// items failed. Rows done before a failure stay.
int SyncReservationsFromIssue(const QString& documentId);
// The net value of the counted (DOLICZ) issue items that fulfil issued reservations of
// the record of that kind, "0.00" form with the system decimal separator.
QString GetIssuedPartsCost(const QString& recordId, const QString& kind);
// The same cost written to the repair (kind "N") or inspection ("P") on connection, to the
// grosz, then the record's total cost; nothing for another kind or no such record. Throws
// DbError.
void RecomputeRecordPartsCost(platform::db::Connection& connection, const QString& recordId,
                              const QString& kind);
// KOSZT_CZESCI_NAP / KOSZT_CZESCI_PRZ = GetIssuedPartsCost, then the record's total cost.
// 0, or -1 after a message.
int UpdateRepairPartsCost(const QString& repairId);
int UpdateInspectionPartsCost(const QString& inspectionId);
// The machine of the reservation's repair (or inspection, kind "P"); empty when none.
QString GetReservationMachineId(const QString& reservationId);
// Notices that a part's reservations were deleted; nothing is recomputed. 1.
int OnPartReservationsChanged(const QString& partId);
// OnPartReservationsChanged for each id: 1 when every call succeeded, else 0.
int OnPartsReservationsChanged(QStringList partIds);

// Orders and receipts from orders.

// A new purchase order of today with the company's data (section "Firma"), the user's
// login, totals 0 at rate 23, numbered "ZAM". Its id; -1 when the insert failed (a cause of
// the database's told, a failing statement silent) or the numbering failed or the write lock
// was busy (reported).
int CreateOrderHeader();
// The prices of the part's newest order item (newest order date, then highest item id)
// into prices: CENA_NETTO_POZ, KWOTA_VAT_POZ, STAWKA_VAT_POZ, CENA_BRUTTO_POZ and
// ZAMAWIAC_PO; 0, 0, "23", 0 when the part was never ordered. Answers prices.
core::TStringMap& GetLastOrderPrices(int partId, core::TStringMap& prices);
// Which statement of RecalcOrderTotals failed, if any.
enum class OrderTotalsResult { Computed, RateFailed, SumsFailed };
// The order's totals into totals: CENA_NETTO_ZAM, KWOTA_VAT_ZAM, CENA_BRUTTO_ZAM (sums of
// unit amount times quantity) and STAWKA_VAT_ZAM (the one rate of the items that have a
// rate, or "Różne stawki" for none or several). Shows nothing; on a failure totals is left
// as it was.
OrderTotalsResult RecalcOrderTotals(int orderId, core::TStringMap& totals);
// The stored totals of an order (with its discount, as its editor shows them) and of a
// receipt computed again from their items on connection, each to the grosz. Nothing for a
// header that is not there. Throw DbError.
void RecomputeOrderTotals(platform::db::Connection& connection, const QString& orderId);
// An order's totals as its editor shows them.
struct OrderTotals {
    double net = 0;
    double vat = 0;
    double gross = 0;
    QString rate;  // the one rate of its items, or "Różne stawki"
};
// The order's totals from its items as they stand on connection, with discountPercent off net
// and gross (each to the grosz, the VAT gross less net), written into its header: what was
// written. For a confirm, inside its save. Throws DbError.
OrderTotals StoreOrderTotals(platform::db::Connection& connection, const QString& orderId,
                             double discountPercent);
void RecomputeReceiptTotals(platform::db::Connection& connection, const QString& receiptId);
// A PZ receipt in the warehouse with one lot per item of the order, remarks naming the
// order, totals 0 until the receipt editor saves it. Its id; -1 on failure (nothing kept).
int GenerateReceiptFromOrder(const QString& orderId, const QString& warehouseId);
// One receipt item per order item, each followed by the part's stock data. 0; -1 when the
// items cannot be read or an insert fails.
int CopyOrderItemsToReceipt(const QString& receiptId, const QString& orderId);

// Fills what the repairs and inspections ask of the warehouse (their WarehouseServices
// slots). Called once at start-up.
void RegisterDataServices();

}  // namespace warehouse
