#pragma once

#include "framework/uxfmLst.h"

namespace employees {

// The equipment issued to the current employee, a detail list of the employees module;
// no rights are asked.
class TfmWpsLst : public TxfmLst {
    Q_OBJECT
public:
    TfmWpsLst(core::TStringMap* params, QWidget* owner);

    // Nothing without a current employee.
    int AddItem() override;
    int EditItem(int id) override;
    // The item with its reminder, after the question. 1 deleted, else 0.
    int DeleteItem(int id) override;
    void sbDrukujClick();
};

}  // namespace employees
