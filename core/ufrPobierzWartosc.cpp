/*
 * Runs a small modal prompt and returns the typed text. GetValue fills in the captions, the key
 * filter and the number rules, then blocks in ShowModal until one of the handlers calls done.
 * Result 1 comes from sbOKClick alone, after CheckAskedNumber has agreed; any other result empties
 * the edit, and this is how a cancelled prompt gives an empty string. The buttons, Enter, Esc and
 * reject all lead to the same two handlers, so a check added to sbOKClick covers the keyboard too.
 */
#include "core/ufrPobierzWartosc.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "core/DialogKeys.h"
#include "core/uLogAppCtl.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/HeaderLabel.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalSeam.h"

namespace core {

using platform::ui::winColor;

TfrPobierzWartosc::TfrPobierzWartosc(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frPobierzWartosc"));
    setWindowTitle(QStringLiteral("Wprowadź Informację"));
    // CustomizeWindowHint switches off the default title-bar hints, and only the title is asked
    // for again, so no close button is requested.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(340, 166);
    platform::ui::setBackground(this, winColor(15391696));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* body = new QVBoxLayout(Panel1);
    body->setContentsMargins(1, 1, 1, 1);
    body->setSpacing(0);
    lblHeader = new platform::ui::THeaderLabel(QStringLiteral("Wprowadź Informację"),
                                               winColor(12093025), Panel1);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    body->addWidget(lblHeader);

    auto* fields = new QGridLayout;
    fields->setContentsMargins(7, 11, 5, 6);
    fields->setHorizontalSpacing(6);
    fields->setVerticalSpacing(4);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(platform::ui::Icon(QStringLiteral("dialog-question")).pixmap(48, 48));
    Image1->setFixedWidth(48);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The icon spans both rows of column 0, beside the prompt in row 0 and the edit in row 1.
    fields->addWidget(Image1, 0, 0, 2, 1, Qt::AlignTop);

    lblNazwa = new QLabel(QStringLiteral("    Nazwa:"), Panel1);
    lblNazwa->setObjectName(QStringLiteral("lblNazwa"));
    // Plain text keeps a caller's prompt literal: characters such as < or & are shown and not read
    // as markup.
    lblNazwa->setTextFormat(Qt::PlainText);
    lblNazwa->setWordWrap(true);
    // The label has a fixed height of 54, so a short prompt sits at its bottom, next to the edit,
    // and a longer one wraps upwards.
    lblNazwa->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    lblNazwa->setFixedHeight(54);
    QFont bold = lblNazwa->font();
    bold.setBold(true);
    lblNazwa->setFont(bold);
    platform::ui::setBackground(lblNazwa, winColor(14731962));
    fields->addWidget(lblNazwa, 0, 1);

    edNazwa = new TXEdit(Panel1);
    edNazwa->setObjectName(QStringLiteral("edNazwa"));
    fields->addWidget(edNazwa, 1, 1);
    // Row 2 is empty and takes the spare height, which keeps the prompt and the edit together at
    // the top.
    fields->setRowStretch(2, 1);
    body->addLayout(fields, 1);
    layout->addWidget(Panel1, 1);

    // The local variable keeps the concrete type because addButton is needed below; the field
    // holds the bar only as a QFrame.
    auto* bar = new platform::ui::TButtonBar(winColor(9988927), 41, this);
    pnlOkAnuluj = bar;
    pnlOkAnuluj->setObjectName(QStringLiteral("pnlOkAnuluj"));
    sbOK = bar->addButton(QStringLiteral("sbOK"), QStringLiteral("&Zatwierdź"),
                          platform::ui::Icon(QStringLiteral("dialog-ok")));
    sbAnuluj = bar->addButton(QStringLiteral("sbAnuluj"), QStringLiteral("&Anuluj"),
                              platform::ui::Icon(QStringLiteral("dialog-cancel")));
    layout->addWidget(pnlOkAnuluj);

    core::Connect(sbOK, &QAbstractButton::clicked, this, &TfrPobierzWartosc::sbOKClick);
    core::Connect(sbAnuluj, &QAbstractButton::clicked, this, &TfrPobierzWartosc::sbAnulujClick);
    core::Connect(edNazwa, &TXEdit::OnKeyPress, this, &TfrPobierzWartosc::edNazwaKeyPress);
}

QString TfrPobierzWartosc::GetValue(const QString& caption, const QString& prompt, int filter,
                                    const QString& initialText) {
    setWindowTitle(caption);
    lblHeader->setText(caption);
    lblNazwa->setText(prompt);
    m_keyFilter = filter;
    edNazwa->setText(initialText);

    // The default branch changes nothing and does not reset the edit. If one object were used
    // first with mode 0 and then with -1, the second question would still accept numbers only, so
    // each question needs an object of its own.
    switch (NumberMode) {
        case 0:
            edNazwa->SetNumbersOnly(true);
            edNazwa->SetAllowNegatives(false);
            edNazwa->SetDigits(0);
            break;
        case 1:
            edNazwa->SetNumbersOnly(true);
            edNazwa->SetAllowNegatives(true);
            edNazwa->SetDigits(0);
            break;
        case 3:
            edNazwa->SetNumbersOnly(true);
            edNazwa->SetAllowNegatives(true);
            edNazwa->SetDigits(10);
            break;
        default:
            break;
    }

    // Read before the dialog opens, because afterwards the dialog itself would be the active
    // window. showEvent centres over it, and the QPointer turns null if that window is destroyed
    // in the meantime.
    m_centreOver = QApplication::activeWindow();
    if (platform::ui::ShowModal(this) != 1)
        edNazwa->clear();
    return edNazwa->text();
}

// The key comes by reference, so assigning to it changes what the edit receives. A null QChar
// stands for a refused key, and filter 0 leaves every key as it came.
void TfrPobierzWartosc::edNazwaKeyPress(QChar& key) {
    // Runs after the edit's own filter; a key it already refused stays refused.
    if (m_keyFilter != 0 && !key.isNull())
        key = FilterKey(key);
}

void TfrPobierzWartosc::sbOKClick() {
    // A refused number returns without done, so the dialog stays open with the typed text for
    // correction.
    if (!CheckAskedNumber(edNazwa))
        return;
    done(1);
}

void TfrPobierzWartosc::sbAnulujClick() {
    done(2);
}

// QDialog calls reject when the window is closed. The override sends that through the cancel
// handler, so the result is 2 and GetValue returns an empty string.
void TfrPobierzWartosc::reject() {
    sbAnulujClick();
}

void TfrPobierzWartosc::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    platform::ui::centerWindow(this, m_centreOver);
    // Focus and a full selection let the first typed character replace the initial text.
    edNazwa->setFocus();
    edNazwa->selectAll();
}

// A key the helper has handled is not passed on; otherwise QDialog would apply its own Enter and
// Esc handling as well.
void TfrPobierzWartosc::keyPressEvent(QKeyEvent* event) {
    // Enter and Esc reach the dialog also from the edit, which lets them pass.
    if (!core::HandleOkCancelKeys(
            event, [this] { sbOKClick(); }, [this] { sbAnulujClick(); }))
        QDialog::keyPressEvent(event);
}

}  // namespace core
