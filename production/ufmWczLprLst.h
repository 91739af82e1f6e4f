#pragma once

#include "framework/uxfmLst.h"

namespace production {

// The parts issued to the current production line, read only (a detail tab of the lines
// module).
class TfmWczLprLst : public TxfmLst {
    Q_OBJECT
public:
    TfmWczLprLst(core::TStringMap* params, QWidget* owner);
};

}  // namespace production
