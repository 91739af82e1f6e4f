#pragma once

#include "framework/uxfrEdc.h"
#include "platform/controls/StoredSpinBox.h"

class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class TXComboBox;
class TXDateTimePicker;
class TXEdit;

namespace contractors {

// One leasing contract (LEASINGI): the leased machine and the leasing company, the
// contract's number and dates, the amounts, the number of instalments, the next payment
// date with its period and the lead days of its reminder. The editor derives no amount from
// another. Saving a new contract writes the reminder of its first payment in the same save,
// so cancelling the contract takes the reminder with it; saving an existing one writes none.
class TfrLsnEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrLsnEdc(const QString& id, core::TStringMap* params, QWidget* owner);

    int Prepare() override;
    int SetControls() override;
    bool Validate() override;
    int AfterLoad(core::TStringMap& values) override;
    int AfterSave() override;

    void sbMidClick();
    void sbKntClick();

    QLineEdit* edMid = nullptr;
    QToolButton* sbMid = nullptr;
    QLineEdit* edKnt = nullptr;
    QToolButton* sbKnt = nullptr;
    TXEdit* edNrUm = nullptr;
    TXDateTimePicker* dtpDataOd = nullptr;
    TXDateTimePicker* dtpDataDo = nullptr;
    TXEdit* edKwCalkowita = nullptr;
    TXEdit* edKwotaMiesAm = nullptr;
    TXEdit* edRataMies = nullptr;
    TXEdit* edPozKw = nullptr;
    TXEdit* edPozKwAm = nullptr;
    TXEdit* edIloscRat = nullptr;
    TXDateTimePicker* dtTerminSplatyRaty = nullptr;
    TXComboBox* cbOkresSplaty = nullptr;
    StoredSpinBox* spDni = nullptr;
    QPlainTextEdit* meOpis = nullptr;

private:
    // The amount edits with their fields, in the order of the form.
    QVector<QPair<QString, TXEdit*>> amounts() const;
};

}  // namespace contractors
