#pragma once

#include "framework/uxfrEdc.h"

class QPlainTextEdit;
class TXDateTimePicker;
class TXEdit;
namespace platform::ui {
class TFlatButton;
}

// The editor of one insurance policy (UBEZPIECZENIA): the insured machine, the insurer (a
// contractor of the insurers' kind), the policy number, the period and the sum insured,
// which must be above 0. A new policy opened from a machine gets it through
// "_@VAL#ID_MAS_UBZ".
class TfrUbzEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrUbzEdc(const QString& id, core::TStringMap* params, QWidget* owner);

    bool Validate() override;
    int SetControls() override;
    int Prepare() override;
    int BeforeSave(core::TStringMap& values) override;
    int AfterLoad(core::TStringMap& values) override;

    void sbMasClick();
    void sbWydClick();

    TXEdit* edMas;
    platform::ui::TFlatButton* sbMas;
    TXEdit* edKnt;
    platform::ui::TFlatButton* sbWyd;
    TXEdit* edPol;
    TXDateTimePicker* dtpDataOd;
    TXDateTimePicker* dtpDataDo;
    TXEdit* edNetto;
    QPlainTextEdit* meUwagi;
};
