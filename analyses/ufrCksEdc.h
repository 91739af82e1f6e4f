#pragma once

#include "framework/uxfrEdc.h"

class QLineEdit;

// The cost-centre editor: one name (KOD) of CENTRUM_KOSZTOW, required; the remarks (UWAGI)
// are never written. Opened through Interface::EdcSimple by the cost-centre pick list.
class TfrCksEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrCksEdc(const QString& id, core::TStringMap* params, QWidget* owner);
    int Prepare() override;
    int SetControls() override;
    bool Validate() override;

    QLineEdit* edNazwa;
};
