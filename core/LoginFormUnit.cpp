/*
 * Shows the login dialog and collects what the user types, without checking it against the
 * database. TMainForm::Login fills the boxes and shows the dialog; showing it runs FormShow, and
 * the OK button copies the boxes into EnteredLogin and EnteredPassword before accepting. The login
 * loop reads those two fields, not the boxes, once the dialog has closed.
 */
#include "core/LoginFormUnit.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "core/DialogKeys.h"
#include "core/MainFormUnit.h"
#include "core/uConst.h"
#include "core/uLogAppCtl.h"
#include "platform/controls/XEdit.h"
#include "platform/files/IniFile.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/HeaderLabel.h"
#include "platform/ui/Icons.h"

namespace core {

// While this is null, TMainForm::Login creates a dialog of its own for the length of the call.
TLoginForm* LoginForm = nullptr;

namespace {

// The settings are opened anew on each call, so an edited value is picked up the next time the
// dialog is shown.
QString debugSetting(const QString& key) {
    const platform::files::TIniFile ini(ProgramPath(SettingsFile));
    return ini.ReadString(QStringLiteral("Debug"), key, QStringLiteral("tevra"));
}

// The login box refuses the characters that the program keeps out of its texts.
void filterKeys(TXEdit* edit) {
    // Applied to the login box alone: the login goes into an SQL literal, while the password is
    // only checked against the stored hash.
    edit->SetForbiddenChars(QStringLiteral("#'*[^"));
}

}  // namespace

QString DebugLogin() {
    return debugSetting(QStringLiteral("login"));
}

QString DebugPassword() {
    return debugSetting(QStringLiteral("haslo"));
}

TLoginForm::TLoginForm(QWidget* parent) : QDialog(parent) {
    using platform::ui::winColor;
    setObjectName(QStringLiteral("LoginForm"));
    setWindowTitle(QStringLiteral("Logowanie"));
    // A fixed tool window, always on top, without border icons.
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    platform::ui::setBackground(this, winColor(15391696));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Ties the window to the layout's size hint, so the user cannot resize it and it follows its
    // content.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Created empty; FormShow fills in the product name and version.
    lblHeader = new platform::ui::THeaderLabel(QString(), winColor(12093025), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    layout->addWidget(lblHeader);

    auto* body = new QWidget(this);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(16, 12, 16, 14);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    Label1 = new QLabel(QStringLiteral("Proszę zalogować się do programu:"), body);
    Label1->setObjectName(QStringLiteral("Label1"));
    grid->addWidget(Label1, 0, 0, 1, 2);
    lblPrzyczyna = new QLabel(QStringLiteral("LOGIN: "), body);
    lblPrzyczyna->setObjectName(QStringLiteral("lblPrzyczyna"));
    editLOGIN = new TXEdit(body);
    editLOGIN->setObjectName(QStringLiteral("editLOGIN"));
    editLOGIN->setMinimumWidth(170);
    filterKeys(editLOGIN);
    grid->addWidget(lblPrzyczyna, 1, 0, Qt::AlignRight);
    grid->addWidget(editLOGIN, 1, 1);
    Label4 = new QLabel(QStringLiteral("HASŁO: "), body);
    Label4->setObjectName(QStringLiteral("Label4"));
    editHASLO = new TXEdit(body);
    editHASLO->setObjectName(QStringLiteral("editHASLO"));
    SetPasswordBox(editHASLO);
    grid->addWidget(Label4, 2, 0, Qt::AlignRight);
    grid->addWidget(editHASLO, 2, 1);
    layout->addWidget(body);
    lblPrzyczyna->setBuddy(editLOGIN);
    Label4->setBuddy(editHASLO);

    auto* buttons = new platform::ui::TButtonBar(winColor(9988927), 36, this);
    sbOK = buttons->addButton(QStringLiteral("sbOK"), QStringLiteral("&Loguj"),
                              platform::ui::Icon(QStringLiteral("dialog-ok")));
    sbAnuluj = buttons->addButton(QStringLiteral("sbAnuluj"), QStringLiteral("&Anuluj"),
                                  platform::ui::Icon(QStringLiteral("dialog-cancel")));
    layout->addWidget(buttons);

    core::Connect(sbOK, &QAbstractButton::clicked, this, &TLoginForm::sbOKClick);
    core::Connect(sbAnuluj, &QAbstractButton::clicked, this, &TLoginForm::sbAnulujClick);
}

// Centering comes last, after FormShow has set the header text that the window's width can depend
// on.
void TLoginForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
    platform::ui::centerWindow(this);
}

void TLoginForm::FormShow() {
    // Only the answers are emptied, not the boxes, so a login or password that TMainForm::Login
    // put there from the command line stays visible. When that loop skips the dialog, this does
    // not run and the command-line answers stand.
    EnteredLogin.clear();
    EnteredPassword.clear();
    if (TMainForm::IsDebugMode()) {
        // Overwrites whatever the login loop had put into the boxes.
        editLOGIN->setText(DebugLogin());
        editHASLO->setText(DebugPassword());
    }
    editLOGIN->setFocus();
    lblHeader->setText(ProductName + QLatin1Char(' ') + ProgramVersion);
}

// The answers must be stored before accept, as the caller reads them when the modal call returns.
// Spaces at both ends are dropped, from the password too: " abc " is handed over as "abc". An
// empty login is accepted here; the login loop then asks whether to retry.
void TLoginForm::sbOKClick() {
    EnteredPassword = editHASLO->text().trimmed();
    EnteredLogin = editLOGIN->text().trimmed();
    accept();
}

// Leaves both answers as FormShow emptied them; the login loop ends on any result other than
// Accepted.
void TLoginForm::sbAnulujClick() {
    reject();
}

// Keys that the helper does not take must go on to QDialog, or its default key handling would be
// lost.
void TLoginForm::keyPressEvent(QKeyEvent* event) {
    if (!core::HandleOkCancelKeys(
            event, [this] { sbOKClick(); }, [this] { sbAnulujClick(); }))
        QDialog::keyPressEvent(event);
}

}  // namespace core
