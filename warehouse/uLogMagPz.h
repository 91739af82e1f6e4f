#pragma once

#include <QString>

// The receipt documents' writes that their editor and the warehouse module share.
namespace warehouse {

// Deletes one receipt item and refreshes its part's stock data, in one step of its own
// (nested in the caller's transaction). Refused while issue items draw on the item. 1
// deleted; 0 not, with the reason shown after the rollback.
int DeleteReceiptItem(const QString& itemId);

}  // namespace warehouse
