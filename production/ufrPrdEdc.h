#pragma once

#include "framework/uxfrEdc.h"

class QPlainTextEdit;
class TXEdit;

namespace production {

// The editor of one event kind: a name (required, need not be unique) and a description.
class TfrPrdEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrPrdEdc(const QString& id, core::TStringMap* params, QWidget* owner);

    int Prepare() override;
    int SetControls() override;
    bool Validate() override;

    TXEdit* edNazwa = nullptr;
    QPlainTextEdit* meOpis = nullptr;
};

}  // namespace production
