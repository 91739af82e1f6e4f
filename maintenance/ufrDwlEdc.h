#pragma once

#include "framework/uxfrEdc.h"

class TXEdit;

namespace platform::ui {
class DateEdit;
}

namespace maintenance {

// One day off: its name and its date (without a time of day). Nothing is validated: a day
// off may have an empty name.
class TfrDwlEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrDwlEdc(const QString& id, core::TStringMap* params, QWidget* owner);

    bool Validate() override;
    int SetControls() override;
    int Prepare() override;

    TXEdit* edNazwa;
    platform::ui::DateEdit* dtpData;
};

}  // namespace maintenance
