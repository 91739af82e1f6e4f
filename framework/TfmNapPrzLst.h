#pragma once

#include "framework/uxfmLst.h"

// Read-only lists from which other modules choose one inspection (TfmPrzLst) or one repair
// (TfmNapLst) in the pick-list dialog; newest first. They add, edit, delete, print and
// export nothing.
class TfmPrzLst : public TxfmLst {
    Q_OBJECT
public:
    TfmPrzLst(core::TStringMap* params, QWidget* owner);
};

class TfmNapLst : public TxfmLst {
    Q_OBJECT
public:
    TfmNapLst(core::TStringMap* params, QWidget* owner);
};
