#include "production/LineTabLists.h"

#include <QFrame>
#include <QLabel>

#include "framework/uxfmLst.h"
#include "platform/ui/FlatButton.h"

namespace production {

void AddColumns(TxfmLst* list, const std::vector<std::pair<const char*, const char*>>& columns) {
    for (const auto& [field, title] : columns)
        list->AddColumn(QString::fromLatin1(field), QString::fromUtf8(title), 110);
}

void ShowAsLineTab(TxfmLst* list, bool leftBar) {
    list->paTitle->hide();
    list->paSearch->hide();
    list->paLeft->setVisible(leftBar);
    list->lbKlonuj->hide();
}

}  // namespace production
