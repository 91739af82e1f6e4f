#pragma once

#include "framework/uxfmLst.h"

namespace production {

// The line inspections of the current production line (the lines module's tab "Przeglądy"):
// added, edited and deleted with their machine inspections and reminder. Changes need the
// inspections' right "R".
class TfmPgrLst : public TxfmLst {
    Q_OBJECT
public:
    TfmPgrLst(core::TStringMap* params, QWidget* owner);

    int AddItem() override;
    int EditItem(int id) override;
    int DeleteItem(int id) override;
};

}  // namespace production
