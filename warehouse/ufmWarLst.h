#pragma once

#include "framework/uxfmLst.h"

class QLabel;
class TXDateTimePicker;

namespace warehouse {

// The stock and its net value on a chosen day, per part and receiving warehouse, computed
// from the receipts and issues dated up to that day, with the sums of all and of the
// selected rows. Browse only.
class TfmWarLst : public TxfmLst {
    Q_OBJECT
public:
    TfmWarLst(core::TStringMap* params, QWidget* owner);

    TXDateTimePicker* dtData = nullptr;
    QLabel* laNetto = nullptr;
    QLabel* laNettoZaz = nullptr;

    // Handlers.
    void dtDataChange();
    void sbDrukujMaszynyClick();
    void sbExcelClick();

protected:
    void FillAddConditions(int idToLocate, QStringList& addConditions) override;
    void AfterRefresh() override;
    void RowChanged() override;

private:
    // The sums of all rows read and of the marked ones.
    void showTotals();
};

}  // namespace warehouse
