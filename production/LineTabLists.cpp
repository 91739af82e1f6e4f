/*
 * Sets up the lists shown inside a production line's tabs and runs the machine pick for a line:
 * columns and visibility are applied to a TxfmLst the caller already holds, while the pick passes
 * its filter and its result through one string map.
 */
#include "production/LineTabLists.h"

#include <QFrame>
#include <QLabel>
#include <algorithm>

#include "core/uLogApp.h"
#include "framework/uSlowniki.h"
#include "framework/uxfmLst.h"
#include "platform/grid/TxGridView.h"
#include "platform/ui/FlatButton.h"
#include "production/uLogLinie.h"

namespace production {

void AddColumns(TxfmLst* list, const std::vector<std::pair<const char*, const char*>>& columns,
                const std::vector<const char*>& hidden) {
    for (const auto& [field, title] : columns) {
        const int column =
            list->AddColumn(QString::fromLatin1(field), QString::fromUtf8(title), 110);
        // A plain copy, because before C++20 a lambda may not capture the structured binding field
        // itself.
        const char* name = field;
        if (std::any_of(hidden.begin(), hidden.end(),
                        [name](const char* shut) { return qstrcmp(shut, name) == 0; }))
            list->tvMain->SetColumnVisible(column, false);
    }
}

void ShowAsLineTab(TxfmLst* list, bool leftBar) {
    list->paTitle->hide();
    list->paSearch->hide();
    list->paLeft->setVisible(leftBar);
    list->lbKlonuj->hide();
}

int PickLineComponent(const QString& lineId, QWidget* owner) {
    core::TStringMap map{{QStringLiteral("FILTR"), QStringLiteral("MO")},
                         {LineComponentsKey, LineComponentsCondition(lineId)}};
    if (PickMachineByKind(&map, owner) != 1)
        return 0;
    // The picker leaves the chosen row in the same map that carried the filter in.
    return core::SqlId(core::PeekMapValue(&map, QStringLiteral("ID_MAS"))).toInt();
}

}  // namespace production
