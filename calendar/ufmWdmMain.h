#pragma once

#include "framework/uxfmLst.h"

class QCheckBox;

namespace calendar {

// The internal messages list: the messages the logged-in user sent or received, narrowed
// by "Tylko nowe" and "Tylko odebrane"; the unread received ones are shown in bold. Each
// refresh updates the main window's messages button. Changes take right "7".
class TfmWdmMain : public TxfmLst {
    Q_OBJECT
public:
    TfmWdmMain(core::TStringMap* params, QWidget* owner);

    QCheckBox* ckNowe = nullptr;
    QCheckBox* ckOdebrane = nullptr;

    void FillAddConditions(int idToLocate, QStringList& addConditions) override;
    int AddItem() override;
    int EditItem(int id) override;
    int DeleteItem(int id) override;

    // The row (of the list's rows) is a message to the logged-in user not read yet: such
    // rows are shown in bold.
    bool IsUnreadReceived(int row) const;

    void ckNoweClick();
};

// The number of unread messages addressed to the logged-in user; -1, quietly (logged), when
// the query fails.
int CountUnreadMessages();

}  // namespace calendar
