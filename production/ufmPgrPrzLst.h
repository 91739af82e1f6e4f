#pragma once

#include "framework/uxfmLst.h"

namespace production {

// The machine inspections of a line inspection (its editor's tab "Przeglądy urządzeń"): an
// inspection is added for a machine or equipment item of the line's components, edited in
// the inspection editor and deleted through the inspections' delete.
class TfmPgrPrzLst : public TxfmLst {
    Q_OBJECT
public:
    TfmPgrPrzLst(core::TStringMap* params, QWidget* owner);

    int AddItem() override;
    int EditItem(int id) override;
    int DeleteItem(int id) override;
};

}  // namespace production
