#pragma once

#include "framework/uxfrEdc.h"

class QLineEdit;
class QPlainTextEdit;
class TXComboBox;
class TXDateTimePicker;
class TXEdit;
namespace platform::ui {
class TFlatButton;
}

namespace production {

// The editor of one production order: a code (unique, letter case and blanks aside; empty
// once), a product of group 0 with a quantity in a unit, the start date, remarks and
// optionally a machine.
class TfrZlcEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrZlcEdc(const QString& id, core::TStringMap* params, QWidget* owner);

    int Prepare() override;
    int SetControls() override;
    bool Validate() override;
    int AfterLoad(core::TStringMap& values) override;

    // The products of group 0: the chosen one, with its default unit selected.
    void btProdClick();
    void sbMasClick();
    // Takes the machine away without a question.
    void lbtPrzUsClick();

    TXEdit* edKod_Zamowienia = nullptr;
    QLineEdit* edProd = nullptr;
    platform::ui::TFlatButton* btProd = nullptr;
    TXEdit* edIlosc = nullptr;
    TXComboBox* cbJm = nullptr;
    TXDateTimePicker* dtpData_Rozpoczecia = nullptr;
    QLineEdit* edMas = nullptr;
    platform::ui::TFlatButton* sbMas = nullptr;
    platform::ui::TFlatButton* lbtPrzUs = nullptr;
    QPlainTextEdit* meUwagi = nullptr;
};

}  // namespace production
