#pragma once

#include <QDialog>
#include <QString>

class QKeyEvent;
class QLabel;
class QShowEvent;
class TXEdit;

namespace platform::ui {
class TFlatButton;
class THeaderLabel;
}  // namespace platform::ui

namespace core {

// The login dialog: login and password, handed back to the main window's login loop in
// EnteredLogin and EnteredPassword. Accepted for "&Loguj", rejected for "&Anuluj", Esc or
// any other way of closing it.
class TLoginForm : public QDialog {
    Q_OBJECT
public:
    explicit TLoginForm(QWidget* parent = nullptr);

    // Runs whenever the dialog is shown: empties the answers, pre-fills both boxes in
    // debug mode (the marker file "debug.txt") with the debug login and password of the
    // settings, puts the focus into the login box.
    void FormShow();
    void sbOKClick();
    void sbAnulujClick();

    QString EnteredLogin;
    QString EnteredPassword;

    platform::ui::THeaderLabel* lblHeader = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblPrzyczyna = nullptr;
    QLabel* Label4 = nullptr;
    TXEdit* editLOGIN = nullptr;
    TXEdit* editHASLO = nullptr;
    platform::ui::TFlatButton* sbOK = nullptr;
    platform::ui::TFlatButton* sbAnuluj = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    // FormKeyPress: Enter presses "&Loguj", Esc "&Anuluj".
    void keyPressEvent(QKeyEvent* event) override;
};

// The login and password that debug mode pre-fills: keys "login" and "haslo" of the
// section "Debug" of "data/zelm.ini", "tevra" both when absent.
QString DebugLogin();
QString DebugPassword();

extern TLoginForm* LoginForm;

}  // namespace core
