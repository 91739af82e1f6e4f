#pragma once

#include "framework/uxfmLst.h"

namespace production {

// The downtime tab of the downtime module: every downtime of repairs, inspections, events,
// line repairs and line inspections (qPrzestoje) of the user's machines, read only, loaded
// once when the module opens.
class TfmPrzestojeMain : public TxfmLst {
    Q_OBJECT
public:
    TfmPrzestojeMain(core::TStringMap* params, QWidget* owner);

    // Refreshes and keeps the current row: the same kind and number as before.
    void RefreshList(int idToLocate) override;
    // Makes the row of that kind ("rodzaj") and number current; false when there is none.
    bool LocateRow(const QString& kind, const QString& number);
};

}  // namespace production
