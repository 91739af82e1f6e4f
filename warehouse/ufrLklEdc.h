#pragma once

#include "framework/uxfrEdc.h"

class TXEdit;

namespace warehouse {

// The editor of one storage place of a part: row, rack, shelf and place, all free texts.
class TfrLklEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrLklEdc(const QString& id, core::TStringMap* params, QWidget* owner);

    int Prepare() override;
    int SetControls() override;
    bool Validate() override;

    TXEdit* edRzad = nullptr;
    TXEdit* edRegal = nullptr;
    TXEdit* edPolka = nullptr;
    TXEdit* edMiejsceNaPolce = nullptr;
};

}  // namespace warehouse
