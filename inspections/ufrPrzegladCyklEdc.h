#pragma once

#include <QDialog>
#include <QString>

class TXComboBox;
class TXEdit;
namespace platform::ui {
class TFlatButton;
}

namespace inspections {

// The series dialog: asks for the period and the number of planned copies of a saved
// inspection, preset from its type, and generates them (GenerateSeries).
class TfrPrzegladCyklEdc : public QDialog {
    Q_OBJECT
public:
    explicit TfrPrzegladCyklEdc(QWidget* owner);

    // Presets the controls from the inspection's type and shows the dialog modally: 1
    // after a confirmed generation, 2 after "&Anuluj" or when a read failed (not shown).
    int Execute(const QString& inspectionId);

    void sbOKClick();
    void sbAnulujClick();

    QString InspectionId;
    int ReminderDays = 0;

    TXEdit* edOkres;
    TXComboBox* cbJednostka;
    TXEdit* edLiczbaPrz;
    platform::ui::TFlatButton* sbOK;
    platform::ui::TFlatButton* sbAnuluj;
};

}  // namespace inspections
