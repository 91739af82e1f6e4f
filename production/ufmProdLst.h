#pragma once

#include "framework/uxfmLst.h"

namespace production {

// The products of one group ("GRUPA_PROD" of the opener's map: 0 goods made in production,
// 1 equipment issued to employees), opened as a pick list; products are added to that group,
// edited and deleted with the production lines' right "U".
class TfmProdLst : public TxfmLst {
    Q_OBJECT
public:
    TfmProdLst(core::TStringMap* params, QWidget* owner);

    QString Group;

protected:
    void FillAddConditions(int idToLocate, QStringList& addConditions) override;
    int AddItem() override;
    int EditItem(int id) override;
    int DeleteItem(int id) override;
};

}  // namespace production
