#pragma once

#include "framework/uxfmLst.h"

namespace contractors {

// The issues and returns (qWypozyczenia) to pick a rental document's positions from:
// ordered by the sort column and then by SYSTEMOWY, with only the search bar and
// "Pokaż Wszystko".
class TfmWypLst : public TxfmLst {
    Q_OBJECT
public:
    TfmWypLst(core::TStringMap* params, QWidget* owner);
};

}  // namespace contractors
