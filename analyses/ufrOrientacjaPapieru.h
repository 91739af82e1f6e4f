#pragma once

#include <QDialog>

class QButtonGroup;
namespace platform::ui {
class TFlatButton;
}

namespace analyses {

// "Ustawienie papieru": the print's orientation, portrait (0, chosen at start) or landscape
// (1); closed only with "Zatwierdź".
class TfrOrientacjaPapieru : public QDialog {
    Q_OBJECT
public:
    explicit TfrOrientacjaPapieru(QWidget* owner);
    // Runs the dialog; the chosen item (0 portrait, 1 landscape).
    int AskOrientation();

    QButtonGroup* rgOP = nullptr;
    platform::ui::TFlatButton* sbOK = nullptr;
};

}  // namespace analyses
