#pragma once

#include "framework/uxfmLst.h"

namespace production {

// The production module (2200): the production orders, added, edited and deleted with right
// "6", printed as a list and one page per selected order, exported to a workbook.
class TfmZlcMain : public TxfmLst {
    Q_OBJECT
public:
    TfmZlcMain(core::TStringMap* params, QWidget* owner);

protected:
    int AddItem() override;
    int EditItem(int id) override;
    int DeleteItem(int id) override;
    void PrintDetails(const QString& currentId, const QString& selectedIds) override;
};

}  // namespace production
