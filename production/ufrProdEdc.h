#pragma once

#include "framework/uxfrEdc.h"

class QPlainTextEdit;
class TXComboBox;
class TXEdit;
namespace platform::ui {
class TFlatButton;
}

namespace production {

// The editor of one product: its code (unique over both groups, letter case and blanks
// aside), name, default unit, description and group (set by the list it is added from).
class TfrProdEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrProdEdc(const QString& id, core::TStringMap* params, QWidget* owner);

    int Prepare() override;
    int SetControls() override;
    bool Validate() override;
    int AfterLoad(core::TStringMap& values) override;

    // The unit list: the chosen unit becomes the default one.
    void sbJmClick();

    TXEdit* edKod = nullptr;
    TXEdit* edNazwa = nullptr;
    TXComboBox* cbJm = nullptr;
    platform::ui::TFlatButton* sbJm = nullptr;
    QPlainTextEdit* meUwagi = nullptr;
};

}  // namespace production
