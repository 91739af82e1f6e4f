#pragma once

#include "framework/uxfrEdc.h"

class QComboBox;
class QLineEdit;

namespace calendar {

// One calendar event type: its name (locked for a system type) and its colour, chosen from
// a list of colours (the type's own colour is added when it is none of them).
class TfrTpzEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrTpzEdc(const QString& id, core::TStringMap* params, QWidget* owner);

    bool Validate() override;
    int SetControls() override;
    int Prepare() override;
    int BeforeSave(core::TStringMap& values) override;
    int AfterLoad(core::TStringMap& values) override;

    // Selects the colour (a Windows colour value), adding it to the list when missing.
    void SelectColor(int windowsColor);
    int SelectedColor() const;

    QLineEdit* editNazwa = nullptr;
    QComboBox* colEd = nullptr;

private:
    // The colour shown for the stored type.
    int m_shownColor = 0;
};

}  // namespace calendar
