#pragma once

#include "framework/uxfmLst.h"

namespace production {

// The machine repairs of a line repair (its editor's tab "Naprawy urządzeń"): a repair is
// added for a machine or equipment item of the line's components, edited in the repair card
// and deleted through the repairs' delete.
class TfmNgrNapLst : public TxfmLst {
    Q_OBJECT
public:
    TfmNgrNapLst(core::TStringMap* params, QWidget* owner);

    int AddItem() override;
    int EditItem(int id) override;
    int DeleteItem(int id) override;
};

}  // namespace production
