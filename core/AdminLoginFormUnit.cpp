/*
 * Asks for an administrator password in a modal dialog and checks it against the hashes stored in
 * the uzytkownicy table. Execute runs the dialog, sbOKClick reads the box and passes the text to
 * passwordMatches, and the outcome travels back through the Accepted member. The click handlers
 * set Accepted before they close the dialog, because Execute returns that member and not the
 * dialog's result code.
 */
#include "core/AdminLoginFormUnit.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/DialogKeys.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/NewDatabase.h"
#include "core/PasswordHash.h"
#include "core/uConst.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "platform/controls/XEdit.h"
#include "platform/db/DbError.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/HeaderLabel.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalSeam.h"

namespace core {

TAdminLoginForm::TAdminLoginForm(QWidget* parent) : QDialog(parent) {
    using platform::ui::winColor;
    setObjectName(QStringLiteral("AdminLoginForm"));
    setWindowTitle(QStringLiteral("Logowanie Administratora"));
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    platform::ui::setBackground(this, winColor(15391696));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    lblHeader = new platform::ui::THeaderLabel(QStringLiteral("Logowanie Administratora"),
                                               winColor(12093025), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    layout->addWidget(lblHeader);

    auto* body = new QWidget(this);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(16, 12, 16, 14);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    Label1 = new QLabel(QStringLiteral("Proszę wpisać hasło Administratora:"), body);
    Label1->setObjectName(QStringLiteral("Label1"));
    grid->addWidget(Label1, 0, 0, 1, 2);
    Label4 = new QLabel(QStringLiteral("HASŁO: "), body);
    Label4->setObjectName(QStringLiteral("Label4"));
    editHASLO = new TXEdit(body);
    editHASLO->setObjectName(QStringLiteral("editHASLO"));
    SetPasswordBox(editHASLO);
    editHASLO->setMinimumWidth(170);
    Label4->setBuddy(editHASLO);
    grid->addWidget(Label4, 1, 0, Qt::AlignRight);
    grid->addWidget(editHASLO, 1, 1);
    layout->addWidget(body);

    auto* buttons = new platform::ui::TButtonBar(winColor(9988927), 36, this);
    sbOK = buttons->addButton(QStringLiteral("sbOK"), QStringLiteral("&Loguj"),
                              platform::ui::Icon(QStringLiteral("dialog-ok")));
    sbAnuluj = buttons->addButton(QStringLiteral("sbAnuluj"), QStringLiteral("&Anuluj"),
                                  platform::ui::Icon(QStringLiteral("dialog-cancel")));
    layout->addWidget(buttons);
    // The window is as narrow as its content asks (a fixed size): the header across it
    // keeps room for the whole title in the window's title bar.
    lblHeader->setMinimumWidth(platform::ui::titleBarWidth(this));

    core::Connect(sbOK, &QAbstractButton::clicked, this, &TAdminLoginForm::sbOKClick);
    core::Connect(sbAnuluj, &QAbstractButton::clicked, this, &TAdminLoginForm::sbAnulujClick);
}

bool TAdminLoginForm::Execute() {
    // The size is settled before centring, since the centred position depends on it.
    adjustSize();
    platform::ui::centerWindow(this, parentWidget());
    editHASLO->setFocus();
    platform::ui::ShowModal(this);
    // The form can be shown again, so the typed password is wiped from the box whatever the
    // outcome.
    editHASLO->clear();
    return Accepted;
}

// Tells whether the password fits at least one candidate account. Up to three logins are looked
// for and one match is enough, so the order of the rows does not matter. A missing data module is
// thrown as a DbError so that sbOKClick treats it like a failed query.
bool TAdminLoginForm::passwordMatches(const QString& password) {
    if (DMMaszyny == nullptr)
        throw platform::db::DbError(QStringLiteral("Brak połączenia z bazą danych."));
    const QString userLogin = MainForm != nullptr ? MainForm->UserLogin : QString();
    // The candidate rows are found by login only; their hashes are checked here.
    platform::db::Query& q = DMMaszyny->qDynamicSelect;
    // The query belongs to the data module and may still hold an earlier result, so it is closed
    // before its SQL is replaced.
    q.close();
    // Only the logged-in user's row must also have id_prz_uzy = 3; the two fixed logins are taken
    // without that condition.
    q.setSql(QStringLiteral(" SELECT id_uzy, login_uzy, haslo_uzy, id_prz_uzy FROM uzytkownicy "
                            "WHERE ( login_uzy = ") +
             TextLiteral(userLogin) + QStringLiteral(" AND id_prz_uzy = 3 ) OR ( login_uzy = ") +
             TextLiteral(AdministratorLogin) + QStringLiteral(" ) OR ( login_uzy = ") +
             TextLiteral(ServiceAccountLogin) + QStringLiteral(" ) "));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        if (VerifyPassword(q.fieldByName(QStringLiteral("haslo_uzy")).asString(), password))
            return true;
    }
    return false;
}

void TAdminLoginForm::sbOKClick() {
    // Spaces around the password are cut off, so " abc " is checked as "abc" and a box of spaces
    // counts as empty. An empty box leaves the dialog open for another try, while a wrong password
    // closes it.
    const QString password = editHASLO->text().trimmed();
    if (password.isEmpty()) {
        ShowAlert(AlertError, QStringLiteral("Pole 'HASŁO' nie może być puste!"));
        return;
    }
    bool matches = false;
    try {
        matches = passwordMatches(password);
    } catch (const platform::db::DbError& e) {
        // A failed query accepts nothing.
        ShowFailure(e);
        Accepted = false;
        reject();
        return;
    }
    if (!matches) {
        ShowAlert(AlertError, QStringLiteral("Niepoprawne hasło!"));
        // Accepted may still be true from an earlier Execute, so a refusal has to clear it.
        Accepted = false;
        reject();
        return;
    }
    Accepted = true;
    accept();
}

void TAdminLoginForm::sbAnulujClick() {
    Accepted = false;
    reject();
}

void TAdminLoginForm::keyPressEvent(QKeyEvent* event) {
    // Esc goes through sbAnulujClick, which clears Accepted; QDialog's own handling of Esc would
    // only reject the dialog.
    if (!core::HandleOkCancelKeys(
            event, [this] { sbOKClick(); }, [this] { sbAnulujClick(); }))
        QDialog::keyPressEvent(event);
}

}  // namespace core
