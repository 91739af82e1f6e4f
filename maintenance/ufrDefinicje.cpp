/*
 * Lets the user rename four extra fields in a modal dialog, with each edit's object name serving
 * as the key under which its text is read and saved. EditFieldDefinitions loads the names before
 * showing the dialog, and a failed load ends it unseen. Confirming checks the four texts together,
 * saves them one by one, announces the change and closes; a broken rule leaves the dialog open.
 * The dialog's result code is then translated into the caller's 1, 0 or -1.
 */
#include "maintenance/ufrDefinicje.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "core/DataEvents.h"
#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/uConst.h"
#include "maintenance/uLogUstawienia.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/HeaderLabel.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalSeam.h"

using platform::ui::winColor;

namespace maintenance {

namespace {

// The code becomes the object name and so the storage key: renaming an edit would make LoadNames
// and ValidateAndSave use another field. Input is limited to 50 characters.
TXEdit* nameEdit(QWidget* parent, const char* code) {
    auto* edit = new TXEdit(parent);
    edit->setObjectName(QLatin1String(code));
    edit->SetLengthLimit(50);
    edit->setMinimumWidth(280);
    return edit;
}

}  // namespace

TfrDefinicje::TfrDefinicje(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TfrDefinicje"));
    setWindowTitle(core::ProductName);
    // CustomizeWindowHint turns off the default title bar controls, so only the title and the
    // minimize button are asked for, with no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint);
    platform::ui::setBackground(this, winColor(15391696));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    paTitle = new platform::ui::THeaderLabel(QStringLiteral("Nazwy pól dodatkowych"),
                                             winColor(12093025), this);
    paTitle->setObjectName(QStringLiteral("paTitle"));
    layout->addWidget(paTitle);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 10, 12, 10);
    body->setSpacing(4);
    Label12 = new QLabel(QStringLiteral("Części"), this);
    Label12->setObjectName(QStringLiteral("Label12"));
    dod_cze1 = nameEdit(this, "dod_cze1");
    dod_cze2 = nameEdit(this, "dod_cze2");
    Label1 = new QLabel(QStringLiteral("Maszyny"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    dod_mas1 = nameEdit(this, "dod_mas1");
    dod_mas2 = nameEdit(this, "dod_mas2");
    // The casts give the braced list one element type; a QLabel* mixed with TXEdit* would not
    // compile.
    for (QWidget* w : {static_cast<QWidget*>(Label12), static_cast<QWidget*>(dod_cze1),
                       static_cast<QWidget*>(dod_cze2)})
        body->addWidget(w);
    body->addSpacing(8);
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(dod_mas1),
                       static_cast<QWidget*>(dod_mas2)})
        body->addWidget(w);
    layout->addLayout(body, 1);

    pnlOkAnuluj = new platform::ui::TButtonBar(winColor(9988927), 39, this);
    pnlOkAnuluj->setObjectName(QStringLiteral("pnlOkAnuluj"));
    sbOK = pnlOkAnuluj->addButton(QStringLiteral("sbOK"), QStringLiteral("&Zatwierdź"),
                                  platform::ui::Icon(QStringLiteral("dialog-ok")));
    sbAnuluj = pnlOkAnuluj->addButton(QStringLiteral("sbAnuluj"), QStringLiteral("&Anuluj"),
                                      platform::ui::Icon(QStringLiteral("dialog-cancel")));
    layout->addWidget(pnlOkAnuluj);
    core::Connect(sbOK, &QAbstractButton::clicked, this, &TfrDefinicje::bbOkClick);
    core::Connect(sbAnuluj, &QAbstractButton::clicked, this, &TfrDefinicje::bbAnulujClick);
}

bool TfrDefinicje::LoadNames() {
    // An opening: the first name not read ends it (told once) and the window stays closed.
    return core::ReadWhole([this] {
        // The edits are filled in turn, so a failed read can leave the earlier ones already
        // changed; the false result therefore has to stop the caller from showing the dialog.
        for (TXEdit* edit : {dod_cze1, dod_cze2, dod_mas1, dod_mas2})
            edit->setText(ReadFieldName(edit->objectName()));
    });
}

QString TfrDefinicje::ReadFieldName(const QString& code) {
    // The qualification is needed: the plain name would find this method again and recurse without
    // end.
    return maintenance::ReadFieldName(code);
}

bool TfrDefinicje::ValidateAndSave() {
    // All four texts are checked before the first is saved, so a broken rule in the last one
    // leaves the stored names untouched.
    const QString broken =
        ValidateFieldNames(dod_cze1->text(), dod_cze2->text(), dod_mas1->text(), dod_mas2->text());
    if (!broken.isEmpty()) {
        core::ShowAlert(core::AlertError, broken);
        return false;
    }
    for (TXEdit* edit : {dod_cze1, dod_cze2, dod_mas1, dod_mas2})
        SaveFieldName(edit->objectName(), edit->text());
    return true;
}

bool TfrDefinicje::SaveFieldName(const QString& code, const QString& name) {
    // Qualified for the same reason as in ReadFieldName.
    return maintenance::SaveFieldName(code, name);
}

void TfrDefinicje::bbOkClick() {
    if (!ValidateAndSave())
        return;
    // The open lists take the new titles.
    emit core::DataEvents().extraFieldsRenamed();
    // Comes after the signal, so directly connected slots run while the dialog is still open.
    done(1);
}

void TfrDefinicje::bbAnulujClick() {
    // Not reject(), whose result 0 would reach EditFieldDefinitions as -1 instead of a
    // cancellation.
    done(2);
}

int EditFieldDefinitions(QWidget* owner) {
    TfrDefinicje dialog(owner);
    if (!dialog.LoadNames())
        return -1;
    // The dialog's codes differ from the returned ones: 1 stays 1, and 2 from the cancel button
    // becomes 0. Escape makes QDialog reject with 0, which falls to the default and gives -1.
    switch (platform::ui::ShowModal(&dialog)) {
        case 1:
            return 1;
        case 2:
            return 0;
        default:
            return -1;
    }
}

}  // namespace maintenance
