#pragma once

#include "framework/uxfmLst.h"

class QLabel;
class TXEdit;

namespace warehouse {

// The items of one stock-taking over qInwentaryzacjePozycje, in the tab of the stock-taking
// editor: the part, its book and counted quantity and their difference. Above the grid a
// bar code typed or scanned and confirmed with Enter opens the part's item (a new one, or
// the one counted already); an unknown code shows the red notice with the text selected.
class TfmIwpLst : public TxfmLst {
    Q_OBJECT
public:
    TfmIwpLst(core::TStringMap* params, QWidget* owner);

    int AddItem() override;
    int EditItem(int id) override;
    int DeleteItem(int id) override;

    // A key pressed in edKodKres: Enter looks the code up, any other key clears the notice.
    void edKodKresKeyDown(int key);

    TXEdit* edKodKres = nullptr;
    QLabel* laKodInfo = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace warehouse
