#pragma once

#include "framework/uxfmLst.h"

namespace production {

// The notifications of the current production line (a detail tab of the lines module):
// added for the line as "LINIE PRODUKCYJNE", edited and deleted through the calendar's
// notification services.
class TfmPowLst : public TxfmLst {
    Q_OBJECT
public:
    TfmPowLst(core::TStringMap* params, QWidget* owner);

    int AddItem() override;
    int EditItem(int id) override;
    int DeleteItem(int id) override;
};

}  // namespace production
