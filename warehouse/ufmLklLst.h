#pragma once

#include "framework/uxfmLst.h"

namespace warehouse {

// The storage places of one part (LOKALIZACJA_CZESCI), a detail list linked by FK_CZN to
// the part of its master's current row. Changes need right "G"; "Drukuj" prints the
// places under the part's code and name.
class TfmLklLst : public TxfmLst {
    Q_OBJECT
public:
    TfmLklLst(core::TStringMap* params, QWidget* owner);

    void sbDrukujClick();

protected:
    int AddItem() override;
    int EditItem(int id) override;
    int DeleteItem(int id) override;
};

}  // namespace warehouse
