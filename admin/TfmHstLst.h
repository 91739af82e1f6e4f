#pragma once

#include "framework/uxfmLst.h"

// The history list (administrators only): qHistoria with several rows selectable; rows
// are never changed, only deleted.
class TfmHstLst : public TxfmLst {
    Q_OBJECT
public:
    TfmHstLst(core::TStringMap* params, QWidget* owner);

    int AddItem() override { return 0; }
    int EditItem(int) override { return 0; }
    int DeleteItem(int) override { return 0; }

    // Deletes the selected rows after one question.
    void sbUsunClick();
};
