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
    // Editing the logged-in user applies the new rights to the main window at once; when they
    // cannot be read back, his modules stay off until he logs in again, and he is told so
    // (OwnRightsNotReadText) after the cause.
    int EditItem(int id) override;
    static inline const QString OwnRightsNotReadText = QStringLiteral(
        "Nie udało się ponownie odczytać Twoich uprawnień: moduły pozostaną wyłączone do "
        "ponownego zalogowania.");
    // System accounts are never deleted; neither are the logged-in user and the last
    // administrator (with a warning); deleting another administrator asks first.
    int DeleteItem(int id) override;

protected:
    void FillAddConditions(int idToLocate, QStringList& addConditions) override;
};
