#pragma once

#include "framework/uxfmLst.h"

namespace production {

// The machine inspections that belong to the line inspections of the current production
// line, read only (a detail tab of the lines module, shown as a dependent view).
class TfmLprPrzLst : public TxfmLst {
    Q_OBJECT
public:
    TfmLprPrzLst(core::TStringMap* params, QWidget* owner);
};

}  // namespace production
