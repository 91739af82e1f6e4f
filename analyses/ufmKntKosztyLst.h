#pragma once

#include "analyses/CostListFrame.h"

namespace analyses {

// The repairs and inspections outside performers did, with the invoice value (tab
// "Kontrahenci" of the costs module).
class TfmKntKosztyLst : public CostListFrame {
    Q_OBJECT
public:
    TfmKntKosztyLst(core::TStringMap* params, QWidget* owner);
};

}  // namespace analyses
