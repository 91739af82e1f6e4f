#pragma once

#include <utility>
#include <vector>

class QString;
class QWidget;
class TxfmLst;

// What the detail lists of a production line's tabs share.
namespace production {

// Adds the columns (field, title) to the list's grid, in order, 110 pixels wide; those of
// hidden start hidden in the newer grid.
void AddColumns(TxfmLst* list, const std::vector<std::pair<const char*, const char*>>& columns,
                const std::vector<const char*>& hidden = {});
// A tab list shows no title and no top bar; one that adds, edits and deletes shows its left
// bar without "Klonuj".
void ShowAsLineTab(TxfmLst* list, bool leftBar);
// The machine picker narrowed to the line's machines and equipment: the chosen machine's
// id, 0 when the pick was cancelled.
int PickLineComponent(const QString& lineId, QWidget* owner);

}  // namespace production
