#pragma once

#include "framework/uxfrEdc.h"

class QPlainTextEdit;
class TXEdit;

namespace warehouse {

// The editor of one order-status definition (ZAMOWIENIA_STATUSY): code and description.
// A new status takes its acceptance field from the preset "_@VAL#NUMER_ZST"; editing
// never changes it.
class TfrZstEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrZstEdc(const QString& id, core::TStringMap* params, QWidget* owner);

    int Prepare() override;
    int SetControls() override;
    bool Validate() override;

    TXEdit* edKod = nullptr;
    QPlainTextEdit* meOpis = nullptr;
};

}  // namespace warehouse
