#pragma once

#include "framework/uxfmLst.h"

namespace employees {

// The medical examinations of the current employee, a detail list of the employees
// module; changes need right "P".
class TfmBdnLst : public TxfmLst {
    Q_OBJECT
public:
    TfmBdnLst(core::TStringMap* params, QWidget* owner);

    // Nothing without a current employee.
    int AddItem() override;
    int EditItem(int id) override;
    int DeleteItem(int id) override;
};

}  // namespace employees
