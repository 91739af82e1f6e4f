#pragma once

#include <QString>
#include <QStringList>

// The receipt documents' writes that their editor and the warehouse module share.
namespace warehouse {

// Deletes one receipt item and refreshes its part's stock data, in one step of its own
// (nested in the caller's transaction). Refused while issue items draw on the item. 1
// deleted; 0 not, with the reason shown after the rollback.
int DeleteReceiptItem(const QString& itemId);
// Deletes one issue item under the warehouse write lock and rewrites the issued quantity of
// the receipt item it drew from; both or nothing. 1 deleted, 0 not (" Nie można usunąć
// pozycji WZ!" shown after the rollback; nothing when the item could not be read).
int DeleteIssueItem(const QString& itemId);

// Deletes one receipt or MM+ document with its items and refreshes the stock data of their
// parts, in one step of its own. An MM+ whose MM- issue still exists is refused (it goes
// with that issue), and so is a receipt whose items issues draw on (the database refuses
// it). 1 deleted; 0 not, with the reason shown after the rollback.
int DeleteReceipt(const QString& documentId);

// The receipt's lots (items), by key.
QStringList GetReceiptItemIds(const QString& documentId);
// The numbers of the issue documents whose items draw on the receipt's lots other than
// exceptLots (keys), oldest first: an undo of those lots would leave them dangling.
QStringList IssuesDrawingOnReceipt(const QString& documentId, const QStringList& exceptLots);

// The receipt items (lots) the issue document's items drew on, each once.
QStringList GetIssueReceiptItemIds(const QString& documentId);
// Deletes an issue document (RW, WZ, MM-) with everything it did: its items, the header, the
// reservations it issued, the MM+ receipt made from an MM-, and the issued quantities of the
// lots it drew on rewritten. Only the newest issue document of all can go, tested under the
// write lock. One transaction: 1 deleted; 0 not, with the reason shown after the rollback.
int DeleteIssue(const QString& documentId);

}  // namespace warehouse
