#pragma once

#include "framework/uxfrEdc.h"

class QPlainTextEdit;
class TXEdit;

namespace inspections {

// One question of LISTY_KONTROLNE: its number and text. A new question gets its kind, id
// and number from the opener ("_@VAL#RODZAJ", "_@VAL#ID", "_@VAL#LP"); the id is written
// with the row. An empty number is stored as NULL.
class TfrLKOEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrLKOEdc(const QString& id, core::TStringMap* params, QWidget* owner);
    int SetControls() override;
    int Prepare() override;
    // Nothing is checked before saving.
    bool Validate() override;

    TXEdit* edLp = nullptr;
    QPlainTextEdit* mePytanie = nullptr;
};

}  // namespace inspections
