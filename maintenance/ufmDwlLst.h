#pragma once

#include "framework/uxfmLst.h"

namespace maintenance {

// The days off (DNI_WOLNE), a detail list of the program configuration; no rights letter,
// so anyone who reaches it may change it.
class TfmDwlLst : public TxfmLst {
    Q_OBJECT
public:
    TfmDwlLst(core::TStringMap* params, QWidget* owner);

    int AddItem() override;
    int EditItem(int id) override;
    // After the question; 1 deleted, else 0.
    int DeleteItem(int id) override;
    // The list printed under the title "Dni wolne".
    void sbDrukujClick();
};

}  // namespace maintenance
