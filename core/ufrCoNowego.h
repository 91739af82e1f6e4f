#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QShowEvent;
class QTextEdit;

namespace platform::ui {
class TFlatButton;
}

namespace core {

// The what's-new window: the release notes of "data/aktualizacja.rtf" and the switch that
// shows the window at the next start-ups ("popup_co_nowego" of OPCJE). "&Zamknij" stores
// the switch; Esc and the title bar's close button leave it as it was.
class TfrCoNowego : public QDialog {
    Q_OBJECT
public:
    explicit TfrCoNowego(QWidget* parent = nullptr);

    // Loads the release notes; a missing or unreadable file is reported and the window
    // stays empty.
    void FormShow();
    void sbOKClick();

    QLabel* lblHeader = nullptr;
    QLabel* lblSubHeader = nullptr;
    QTextEdit* reAktualizacja = nullptr;
    QCheckBox* ckPokazPonownie = nullptr;
    platform::ui::TFlatButton* sbOK = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace core
