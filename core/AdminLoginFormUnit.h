#pragma once

#include <QDialog>
#include <QString>

class QKeyEvent;
class QLabel;
class TXEdit;

namespace platform::ui {
class TFlatButton;
class THeaderLabel;
}  // namespace platform::ui

namespace core {

// The administrator password dialog. It accepts the logged-in user's own password when
// that user is an administrator, the password of the user "ADMINISTRATOR", or the password
// of the service account when the database holds that account; every password is checked
// against the stored hash, letter case included.
class TAdminLoginForm : public QDialog {
    Q_OBJECT
public:
    explicit TAdminLoginForm(QWidget* parent = nullptr);

    // Shows the dialog modally and answers Accepted.
    bool Execute();
    void sbOKClick();
    void sbAnulujClick();

    bool Accepted = false;

    platform::ui::THeaderLabel* lblHeader = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label4 = nullptr;
    TXEdit* editHASLO = nullptr;
    platform::ui::TFlatButton* sbOK = nullptr;
    platform::ui::TFlatButton* sbAnuluj = nullptr;

protected:
    // Enter presses "&Loguj", Esc "&Anuluj" (in the password box and on the dialog).
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool passwordMatches(const QString& password);
};

}  // namespace core
