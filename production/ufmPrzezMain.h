#pragma once

#include "framework/uxfmLst.h"

namespace production {

// The events tab of the downtime module: every event of every device, whatever machines the
// user is limited to; added, edited and deleted with the production lines' right "U".
class TfmPrzezMain : public TxfmLst {
    Q_OBJECT
public:
    TfmPrzezMain(core::TStringMap* params, QWidget* owner);

protected:
    int AddItem() override;
    int EditItem(int id) override;
    int DeleteItem(int id) override;
};

}  // namespace production
