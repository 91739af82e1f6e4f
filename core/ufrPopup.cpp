/*
 * Shows a read-only text with a check box and reports the user's choice through the dialog result.
 * The caller fills meText before showing it; there is no loading or saving here, so remembering
 * the choice is left to the caller. sbOKClick turns the check box into 1 or 2, while reject gives
 * a fixed 2. keyPressEvent swallows Esc before QDialog can turn it into reject.
 */
#include "core/ufrPopup.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QStyle>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/HeaderLabel.h"
#include "platform/ui/Icons.h"

namespace core {

using platform::ui::winColor;

TfrPopup::TfrPopup(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frPopup"));
    setWindowTitle(QStringLiteral("Informacja"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(410, 408);
    platform::ui::setBackground(this, winColor(15391696));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    lblHeader =
        new platform::ui::THeaderLabel(QStringLiteral("Informacja"), winColor(12093025), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    layout->addWidget(lblHeader);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(2, 3, 1, 4);
    content->setSpacing(8);
    meText = new QPlainTextEdit(this);
    meText->setObjectName(QStringLiteral("meText"));
    meText->setReadOnly(true);
    meText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without focus the text takes no keyboard input, so the vertical scroll bar is kept
    // permanently visible for longer texts.
    meText->setFocusPolicy(Qt::NoFocus);
    content->addWidget(meText, 1);
    ckDontShow = new QCheckBox(QStringLiteral("Nie pokazuj więcej tej informacji"), this);
    ckDontShow->setObjectName(QStringLiteral("ckDontShow"));
    QFont bold = ckDontShow->font();
    bold.setBold(true);
    ckDontShow->setFont(bold);
    content->addWidget(ckDontShow);
    layout->addLayout(content, 1);

    auto* bar = new platform::ui::TButtonBar(winColor(9988927), 41, this);
    pnlOkAnuluj = bar;
    pnlOkAnuluj->setObjectName(QStringLiteral("pnlOkAnuluj"));
    sbOK = bar->addButton(QStringLiteral("sbOK"), QStringLiteral("&Zatwierdź"),
                          platform::ui::Icon(QStringLiteral("dialog-ok")));
    layout->addWidget(pnlOkAnuluj);

    core::Connect(sbOK, &QAbstractButton::clicked, this, &TfrPopup::sbOKClick);
}

void TfrPopup::sbOKClick() {
    // The result carries the box: ticked gives 1, "do not show again", and unticked gives 2.
    done(ckDontShow->isChecked() ? 1 : 2);
}

// The box is ignored on this path: closing the window with it ticked still answers 2, so only the
// button can suppress the message.
void TfrPopup::reject() {
    done(2);
}

void TfrPopup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centres over the owner given to the constructor, which is null when none was passed.
    platform::ui::centerWindow(this, parentWidget());
}

void TfrPopup::keyPressEvent(QKeyEvent* event) {
    // The dialog ends only through its button: Esc is not a way out.
    if (event->key() == Qt::Key_Escape) {
        // Accepting the event keeps it from travelling on to the parent widget, and the return
        // keeps it from the base class.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace core
