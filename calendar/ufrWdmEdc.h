#pragma once

#include "framework/uxfrEdc.h"

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class TXEdit;

namespace calendar {

// The internal message editor: a WIADOMOSCI row written to another user (never a system
// user) and its read flag. Other modules preset "_@VAL#FK_UZT_NAD", "_@VAL#TYTUL" and
// "_@VAL#TRESC".
class TfrWdmEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrWdmEdc(const QString& id, core::TStringMap* params, QWidget* owner);

    bool Validate() override;
    int SetControls() override;
    int AfterSave() override;
    int Prepare() override;
    int BeforeSave(core::TStringMap& values) override;
    int AfterLoad(core::TStringMap& values) override;

    QComboBox* cbOdbiorca = nullptr;
    TXEdit* edTytul = nullptr;
    QCheckBox* ckStatus = nullptr;
    QPlainTextEdit* meTresc = nullptr;
};

}  // namespace calendar
