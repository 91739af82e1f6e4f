#pragma once

#include "framework/uxfmLst.h"

// The list of logged-in users (read-only): the users of quzytkownicy without the system
// accounts, narrowed by the opener (the main window asks for "zalogowany = true").
class TfmLogUztLst : public TxfmLst {
    Q_OBJECT
public:
    TfmLogUztLst(core::TStringMap* params, QWidget* owner);

protected:
    void FillAddConditions(int idToLocate, QStringList& addConditions) override;
};

// Lends the main window the list for "Opcje" -> "Zalogowani użytkownicy".
void RegisterLoggedInUsersList();
