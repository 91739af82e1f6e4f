#pragma once

#include "framework/uxfmLst.h"

namespace production {

// The machine repairs that belong to the line repairs of the current production line,
// read only (a detail tab of the lines module, shown as a dependent view).
class TfmLprNapLst : public TxfmLst {
    Q_OBJECT
public:
    TfmLprNapLst(core::TStringMap* params, QWidget* owner);
};

}  // namespace production
