#pragma once

#include "analyses/CostListFrame.h"

namespace analyses {

// The repairs and inspections employees worked on, with each one's labour cost and time
// (tab "Pracownicy" of the costs module).
class TfmPraKosztyLst : public CostListFrame {
    Q_OBJECT
public:
    TfmPraKosztyLst(core::TStringMap* params, QWidget* owner);
};

}  // namespace analyses
