#pragma once

#include "framework/uxfmLst.h"

// The users list of "Opcje" (module 600, behind the administrator password): the users of
// quzytkownicy without the system accounts; the password column shows only whether a
// password is set.
class TfmUztLst : public TxfmLst {
    Q_OBJECT
public:
    TfmUztLst(core::TStringMap* params, QWidget* owner);

    int AddItem() override;
    // Editing the logged-in user applies the new rights to the main window at once.
    int EditItem(int id) override;
    // System accounts are never deleted; neither are the logged-in user and the last
    // administrator (with a warning); deleting another administrator asks first.
    int DeleteItem(int id) override;

protected:
    void FillAddConditions(int idToLocate, QStringList& addConditions) override;
};
