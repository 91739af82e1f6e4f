#pragma once

#include "framework/uxfmLst.h"

class QButtonGroup;
class TXDateTimePicker;
namespace platform::ui {
class TFlatButton;
}

namespace contractors {

// The media module (1800): every media entry with the sums of the net and gross values in
// the footer and per group, narrowed by kind (global or local), by the entry date while the
// filter panel is unfolded, and to the user's machines. Entries are added, edited and
// deleted with right "C".
class TfmMedMain : public TxfmLst {
    Q_OBJECT
public:
    TfmMedMain(core::TStringMap* params, QWidget* owner);

    QButtonGroup* rgTyp = nullptr;
    TXDateTimePicker* dtpOd = nullptr;
    TXDateTimePicker* dtpDo = nullptr;
    platform::ui::TFlatButton* SpeedButton2 = nullptr;

protected:
    void FillAddConditions(int idToLocate, QStringList& addConditions) override;
    int AddItem() override;
    int EditItem(int id) override;
    int DeleteItem(int id) override;
};

}  // namespace contractors
