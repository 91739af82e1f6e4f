#pragma once

#include "framework/uxfrEdc.h"

class QCheckBox;
class QPlainTextEdit;
class TXDateTimePicker;
class TXEdit;

namespace employees {

// One medical examination of an employee (BADANIA): name, date, the next one's date
// (unticked: none) and the fitness for work. A new row takes its employee from "_@VAL#FK_PRC".
class TfrBdnEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrBdnEdc(const QString& id, core::TStringMap* params, QWidget* owner);

    bool Validate() override;
    int SetControls() override;
    int Prepare() override;

    TXEdit* edNazwa = nullptr;
    TXDateTimePicker* dtData = nullptr;
    TXDateTimePicker* dtDataNast = nullptr;
    QCheckBox* ckZdolny = nullptr;
    QPlainTextEdit* meOpis = nullptr;
};

}  // namespace employees
