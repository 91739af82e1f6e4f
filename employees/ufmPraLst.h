#pragma once

#include "framework/uxfmLst.h"

namespace employees {

// The framework's employee list for the pick-list templates: active employees only; it
// neither adds, edits nor deletes.
class TfmPraLst : public TxfmLst {
    Q_OBJECT
public:
    TfmPraLst(core::TStringMap* params, QWidget* owner);

    void FillAddConditions(int idToLocate, QStringList& addConditions) override;
};

}  // namespace employees
