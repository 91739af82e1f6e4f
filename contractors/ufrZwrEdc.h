#pragma once

#include "framework/uxfrEdc.h"

class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class TXDateTimePicker;
class TXEdit;
namespace platform::ui {
class TFlatButton;
}

namespace contractors {

// A return (a WYPOZYCZENIA row of kind "Z") that closes the issue named in its ID_WYP_WYP:
// the return date, who returned the item, who received it, its state and the rental's
// cost, which the save writes into the issue row. A new return is filled from its issue.
// The save writes the return's calendar event (type 9) and closes the planned
// return (type 12); it is refused as a whole when the issue cannot be read, another
// workstation has returned the issue meanwhile ("Wypożyczenie zostało już zwrócone na innym
// stanowisku.", checked under the save's write lock) or a write fails.
class TfrZwrEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrZwrEdc(const QString& id, core::TStringMap* params, QWidget* owner);

    bool Validate() override;
    int SetControls() override;
    int AfterSave() override;
    int Prepare() override;
    int BeforeSave(core::TStringMap& values) override;
    int AfterLoad(core::TStringMap& values) override;

    // "Oblicz": whole days from the issue date to the return date (0 unless the return is
    // later) times the item's daily price, as "0.00".
    void btKosztCzesciClick();

    QLineEdit* edMas = nullptr;
    TXDateTimePicker* dtpWyp = nullptr;
    TXDateTimePicker* dtpDataZwr = nullptr;
    TXEdit* edWartWyp = nullptr;
    platform::ui::TFlatButton* btKosztCzesci = nullptr;
    QLineEdit* edWyd = nullptr;
    QToolButton* sbWyd = nullptr;
    QLineEdit* edOdb = nullptr;
    QToolButton* sbPraKnt = nullptr;
    QLineEdit* edSms = nullptr;
    QToolButton* sbStan = nullptr;
    QPlainTextEdit* meOpis = nullptr;

private:
    // ID_SMS_WYP as the editor was filled.
    QString m_stateAtLoad;
};

}  // namespace contractors
