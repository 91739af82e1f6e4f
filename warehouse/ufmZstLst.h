#pragma once

#include "framework/uxfmLst.h"

namespace warehouse {

// The order-status definitions of one acceptance field: the parameter "NUMER_ZST" ("1",
// "2" or "3") chooses the field, and a status added here belongs to it.
class TfmZstLst : public TxfmLst {
    Q_OBJECT
public:
    TfmZstLst(core::TStringMap* params, QWidget* owner);

protected:
    void FillAddConditions(int idToLocate, QStringList& addConditions) override;
    int AddItem() override;
    int EditItem(int id) override;
    int DeleteItem(int id) override;

private:
    // The field as a number; empty when the parameter was none.
    QString m_level;
};

}  // namespace warehouse
