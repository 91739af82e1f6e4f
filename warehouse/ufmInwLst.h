#pragma once

#include "framework/uxfmLst.h"

namespace warehouse {

// The stock-takings of every warehouse over qInwentaryzacje. "Dodaj" starts one for the
// first active warehouse; "Drukuj" prints the list, "Drukuj szczegóły" the current
// stock-taking with its items. Adding, editing and deleting need right "G".
class TfmInwLst : public TxfmLst {
    Q_OBJECT
public:
    TfmInwLst(core::TStringMap* params, QWidget* owner);

    int AddItem() override;
    int EditItem(int id) override;
    int DeleteItem(int id) override;
    void PrintDetails(const QString& currentId, const QString& selectedIds) override;

    void sbDrukujMaszynyClick();
};

}  // namespace warehouse
