#pragma once

#include "framework/uxfmLst.h"

namespace platform::ui {
class TFlatButton;
}

namespace contractors {

// The leasing module (2000): the leasing contracts of the machines the user may see, with
// the frozen search conditions of the folding filter panel, print, export and the column
// choice. Contracts are added, edited and deleted (with their reminders) with right "V";
// "Zapłać ratę" books the next instalment of the current contract, also with right "V".
class TfmLsnMain : public TxfmLst {
    Q_OBJECT
public:
    TfmLsnMain(core::TStringMap* params, QWidget* owner);

    // Handlers.
    void sbZaplacRateClick();

    platform::ui::TFlatButton* sbZaplacRate = nullptr;

protected:
    int AddItem() override;
    int EditItem(int id) override;
    int DeleteItem(int id) override;
};

}  // namespace contractors
