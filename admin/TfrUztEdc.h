#pragma once

#include <QString>

#include "framework/uxfrEdc.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class TXEdit;
namespace platform::ui {
class TFlatButton;
}

// The user editor: login, password (typed, stored as a hash, never shown), administrator
// flag, the linked employee, the machines restriction and the rights texts MODULY_UZY and
// MODULY_UZY2 as a grid of check boxes named after the rights codes: "ck" + code in upper
// case, + "o" for the read form (a lower-case letter or a digit), + "x" for a code of the
// second text.
class TfrUztEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrUztEdc(const QString& id, core::TStringMap* params, QWidget* owner);

    int SetControls() override;
    int Prepare() override;
    bool Validate() override;
    int AfterLoad(core::TStringMap& values) override;
    int BeforeSave(core::TStringMap& values) override;

    // The rights box of a code (of the second text when second); null when there is none.
    QCheckBox* FindRightsBox(const QString& code, bool second = false) const;
    void LoadRights(const QString& text, bool second);
    QString BuildRights(bool second) const;
    static QString RightsBoxCode(const QCheckBox* box, bool second);
    void SetAllRightsBoxes(bool flag);
    void EnableAllRightsBoxes(bool flag);

    // Handlers. ckAdminClick runs on a click of ckAdmin or ckTylko: an administrator ticked
    // on screen gets every right, and the reporter-only right "8" is dropped.
    void ckAdminClick();
    void ckMClick(QCheckBox* sender);
    void ckMoClick(QCheckBox* sender);
    void sbKntClick();
    void lbtPrzUsClick();

    TXEdit* editLogin;
    // The password box: masked, empty on opening; empty keeps the stored password.
    TXEdit* editHaslo;
    QLineEdit* edPra;
    platform::ui::TFlatButton* sbKnt;
    platform::ui::TFlatButton* lbtPrzUs;
    QCheckBox* ckAdmin;
    QCheckBox* ckTylko;
    QGroupBox* grpUpr;
    QGroupBox* grpUprDod;
    QGroupBox* GroupBox1;

private:
    // The rights boxes and ckAx can be changed only while ckAdmin is unticked.
    void enableAdminBoxes();
    QCheckBox* addBox(QWidget* parent, const QString& name, const QString& caption);
    // Every rights box, in the order of the form.
    QList<QCheckBox*> rightsBoxes() const;
};
