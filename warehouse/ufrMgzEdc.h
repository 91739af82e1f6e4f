#pragma once

#include "framework/uxfrEdc.h"

class QCheckBox;
class QPlainTextEdit;
class TXEdit;

namespace warehouse {

// The warehouse editor: name, description and the active flag of a MAGAZYNY row. Taking
// the flag off a warehouse that still holds stock or waiting reservations asks first.
class TfrMgzEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrMgzEdc(const QString& id, core::TStringMap* params, QWidget* owner);

    int Prepare() override;
    int SetControls() override;
    bool Validate() override;

    TXEdit* edNazwa = nullptr;
    QPlainTextEdit* meOpis = nullptr;
    QCheckBox* ckAktywny = nullptr;
};

}  // namespace warehouse
