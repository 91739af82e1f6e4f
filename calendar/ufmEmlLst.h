#pragma once

#include "framework/uxfmLst.h"

namespace calendar {

// The e-mail list (the e-mail tab of the messages module): the rows of qEmaile, added,
// edited and deleted with the messages' change right "7", printed and exported.
class TfmEmlLst : public TxfmLst {
    Q_OBJECT
public:
    TfmEmlLst(core::TStringMap* params, QWidget* owner);

    int AddItem() override;
    int EditItem(int id) override;
    int DeleteItem(int id) override;
};

}  // namespace calendar
