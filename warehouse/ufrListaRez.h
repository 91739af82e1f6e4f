#pragma once

#include <QDialog>

#include "core/TStringMap.h"

class QLabel;
class TADORefreshData;
class TXComboBox;
class TXEdit;
class TxDataSet;
namespace platform::grid {
class TXDBGrid;
}
namespace platform::ui {
class TFlatButton;
}

namespace warehouse {

// The reservations waiting to be issued, one row per repair or inspection and warehouse
// (view qListaRez), all of them or those of one repair. A choice closes with 1 and leaves
// ID_NAPPRZ_REZ, TYP_REZ and ID_MGZ_REZ of the row in Result; "&Anuluj" closes with 2.
class TfrListaRez : public QDialog {
    Q_OBJECT
public:
    explicit TfrListaRez(QWidget* owner = nullptr);

    // Rebuilds the conditions (the repair's own rows when RepairId is above 0) and
    // requeries, keeping the row when asked.
    void Refresh(bool keepPosition);

    void FormShow();
    void sbOKClick();
    void sbAnulujClick();

    // Set by the opener before showing; 0 lists every record.
    int RepairId = 0;
    core::TStringMap Result;

    QLabel* lblHeader = nullptr;
    TXComboBox* xcbSzukaj = nullptr;
    TXEdit* xeditSzukaj = nullptr;
    platform::ui::TFlatButton* sbPokazWszystko = nullptr;
    platform::grid::TXDBGrid* dbMain = nullptr;
    platform::ui::TFlatButton* sbOK = nullptr;
    platform::ui::TFlatButton* sbAnuluj = nullptr;
    TxDataSet* qMain = nullptr;
    TADORefreshData* rdMain = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace warehouse
