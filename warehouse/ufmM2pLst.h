#pragma once

#include "framework/uxfmLst.h"

namespace warehouse {

// The employees who may work in one warehouse (PRC_2_MGZ), a detail list of the
// warehouses list linked by FK_MGZ. It offers adding (an employee chosen from the
// employees list, each at most once) and deleting only.
class TfmM2pLst : public TxfmLst {
    Q_OBJECT
public:
    TfmM2pLst(core::TStringMap* params, QWidget* owner);

protected:
    int AddItem() override;
    int DeleteItem(int id) override;
};

}  // namespace warehouse
