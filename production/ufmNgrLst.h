#pragma once

#include "framework/uxfmLst.h"

namespace production {

// The line repairs of the current production line (the lines module's tab "Naprawy"): added,
// edited and deleted with their machine repairs. Changes need the repairs' right "N".
class TfmNgrLst : public TxfmLst {
    Q_OBJECT
public:
    TfmNgrLst(core::TStringMap* params, QWidget* owner);

    int AddItem() override;
    int EditItem(int id) override;
    int DeleteItem(int id) override;
};

}  // namespace production
