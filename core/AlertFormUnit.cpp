/*
 * Shows alerts in one reusable modal box and registers the handlers through which messages are
 * raised. ShowAlert reveals the picture and buttons that suit the kind, runs the box and turns its
 * result code into AlertYes or AlertNo. Hiding the box leads through hideEvent to FormHide, which
 * restores the blank state. ShowAlert counts on that state, because it shows widgets and hides
 * none. The Install functions connect the box, two plain QMessageBox variants, a check on modal
 * dialogs and the exception display.
 */
#include "core/AlertFormUnit.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/uConst.h"
#include "platform/db/DbError.h"
#include "platform/ui/Application.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/WrapLabel.h"

namespace core {

TAlertForm* AlertForm = nullptr;

namespace {

using platform::ui::winColor;

QLabel* symbolLabel(const char* name, const char* icon, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(platform::ui::Icon(QLatin1String(icon)).pixmap(32, 32));
    return label;
}

}  // namespace

TAlertForm::TAlertForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AlertForm"));
    // With CustomizeWindowHint only the listed hints apply, so the title bar comes without a close
    // button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(447, 166);
    platform::ui::setBackground(this, winColor(15391696));
    QFont f = font();
    f.setPointSize(8);
    setFont(f);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    platform::ui::setBackground(Panel2, winColor(16117481));
    auto* body = new QHBoxLayout(Panel2);
    body->setContentsMargins(1, 1, 1, 1);
    body->setSpacing(0);

    Panel3 = new QFrame(Panel2);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel3->setFixedWidth(61);
    auto* pictures = new QGridLayout(Panel3);
    imgBlad = symbolLabel("imgBlad", "dialog-error", Panel3);
    imgInfo = symbolLabel("imgInfo", "dialog-information", Panel3);
    imgOstrzezenie = symbolLabel("imgOstrzezenie", "dialog-warning", Panel3);
    imgPytanie = symbolLabel("imgPytanie", "dialog-question", Panel3);
    // The four pictures share the area; one at a time is shown.
    for (QLabel* picture : {imgBlad, imgInfo, imgOstrzezenie, imgPytanie})
        pictures->addWidget(picture, 0, 0);
    body->addWidget(Panel3);

    // The text wraps inside the fixed area; a text too long for it can be scrolled.
    ScrollBox1 = new QScrollArea(Panel2);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameStyle(QFrame::NoFrame);
    // The label follows the viewport's width, which is what makes it wrap, so no horizontal scroll
    // bar is needed; a long text grows downwards.
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setFocusPolicy(Qt::NoFocus);
    platform::ui::setBackground(ScrollBox1->viewport(), winColor(14336173));
    // The details (a statement, a path) may hold words longer than a line: they are broken
    // inside, so that nothing is cut off at either side.
    lblTekst = new platform::ui::TWrapLabel;
    lblTekst->setObjectName(QStringLiteral("lblTekst"));
    lblTekst->setAlignment(Qt::AlignCenter);
    lblTekst->setMargin(4);
    QFont bold = lblTekst->font();
    bold.setBold(true);
    lblTekst->setFont(bold);
    ScrollBox1->setWidget(lblTekst);
    // QScrollArea::setWidget switches the label's background filling on, so it is switched off
    // only afterwards; the viewport's colour then shows through.
    lblTekst->setAutoFillBackground(false);
    body->addWidget(ScrollBox1, 1);
    layout->addWidget(Panel2, 1);

    auto* bar = new platform::ui::TButtonBar(winColor(9988927), 41, this);
    Panel1 = bar;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    sbOK = bar->addButton(QStringLiteral("sbOK"), QStringLiteral("Tak"),
                          platform::ui::Icon(QStringLiteral("dialog-ok")));
    sbAnuluj = bar->addButton(QStringLiteral("sbAnuluj"), QStringLiteral("Nie"),
                              platform::ui::Icon(QStringLiteral("dialog-cancel")));
    sbWiecej = new platform::ui::TFlatButton(QStringLiteral("więcej..."), QIcon());
    sbWiecej->setObjectName(QStringLiteral("sbWiecej"));
    sbWiecej->setTextColor(Qt::white);
    QFont underlined = sbWiecej->font();
    underlined.setUnderline(true);
    sbWiecej->setFont(underlined);
    // The width is at least 51 pixels and grows with the text: a hint of 40 gives 51, a hint of 70
    // gives 70.
    sbWiecej->setFixedSize(qMax(51, sbWiecej->sizeHint().width()), 15);
    bar->addLeftWidget(sbWiecej, Qt::AlignVCenter);
    layout->addWidget(Panel1);

    core::Connect(sbOK, &QAbstractButton::clicked, this, &TAlertForm::sbOKClick);
    core::Connect(sbAnuluj, &QAbstractButton::clicked, this, &TAlertForm::sbAnulujClick);
    core::Connect(sbWiecej, &QAbstractButton::clicked, this, &TAlertForm::sbWiecejClick);
    // This comes last, since FormHide touches the pictures and buttons created above.
    FormCreate();
}

void TAlertForm::FormCreate() {
    hide();
    FormHide();
}

// Blocks until the box is closed. Only AlertQuestion shows both buttons; the other kinds show sbOK
// alone under another caption, so pressing "Zamknij" gives AlertYes, while Esc gives AlertNo even
// there.
int TAlertForm::ShowAlert(const QString& text, int kind, const QString& details) {
    lblTekst->setText(text);
    // Details of any kind (a statement, the rows an import refused) unfold under the text.
    if (!details.isEmpty()) {
        m_details = details;
        sbWiecej->show();
    }
    switch (kind) {
        case AlertWarning:
            setWindowTitle(QStringLiteral("Ostrzeżenie"));
            imgOstrzezenie->show();
            sbOK->setText(QStringLiteral("Zamknij"));
            sbOK->show();
            break;
        case AlertError:
            setWindowTitle(QStringLiteral("Błąd"));
            imgBlad->show();
            sbOK->setText(QStringLiteral("Zamknij"));
            sbOK->show();
            break;
        case AlertQuestion:
            setWindowTitle(QStringLiteral("Pytanie"));
            imgPytanie->show();
            sbOK->setText(QStringLiteral("Tak"));
            sbOK->show();
            sbAnuluj->setText(QStringLiteral("Nie"));
            sbAnuluj->show();
            break;
        // A kind not listed above is shown as information.
        default:
            setWindowTitle(QStringLiteral("Informacja"));
            imgInfo->show();
            sbOK->setText(QStringLiteral("Zamknij"));
            sbOK->show();
            break;
    }
    const int result = platform::ui::ShowModal(this);
    // A box ended in any way but the first button counts as the second.
    return result == 1 ? AlertYes : AlertNo;
}

// Children hidden explicitly stay hidden when the dialog is shown again, so the next ShowAlert
// starts with none of them visible. The details are cleared too, so that they do not outlive their
// alert.
void TAlertForm::FormHide() {
    for (QWidget* w : {static_cast<QWidget*>(imgBlad), static_cast<QWidget*>(imgInfo),
                       static_cast<QWidget*>(imgOstrzezenie), static_cast<QWidget*>(imgPytanie),
                       static_cast<QWidget*>(sbOK), static_cast<QWidget*>(sbAnuluj),
                       static_cast<QWidget*>(sbWiecej)}) {
        w->hide();
    }
    m_details.clear();
    sbOK->setText(QStringLiteral("Tak"));
    sbAnuluj->setText(QStringLiteral("Nie"));
}

void TAlertForm::FormKeyPress(QChar key) {
    if (key == QChar(13)) {
        sbOKClick();
    } else if (key == QChar(27)) {
        sbAnulujClick();
    }
}

// ShowAlert reads code 1 as AlertYes and other codes as AlertNo. done() also hides the box, which
// triggers the reset in hideEvent.
void TAlertForm::sbOKClick() {
    done(1);
}

void TAlertForm::sbAnulujClick() {
    done(2);
}

// Appends the details on a new line, so "A" with details "B" becomes "A" above "B". The button
// then hides itself, because a second click would append them again.
void TAlertForm::sbWiecejClick() {
    if (m_details.isEmpty())
        return;
    lblTekst->setText(lblTekst->text() + QLatin1Char('\n') + m_details);
    sbWiecej->hide();
}

// QDialog's own version would end with code 0; this one ends with 2. No loop arises, because
// done() does not call reject().
void TAlertForm::reject() {
    // Closing the window answers as "Nie" does.
    sbAnulujClick();
}

void TAlertForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // QDialog::showEvent may place the window itself, so the centring follows it, and it is
    // repeated at each showing.
    platform::ui::centerWindow(this);
}

void TAlertForm::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // A spontaneous hide comes from the window system, for instance on minimising, while the alert
    // is still unanswered; resetting then would bring it back blank.
    if (!event->spontaneous())
        FormHide();
}

void TAlertForm::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            FormKeyPress(QChar(13));
            break;
        case Qt::Key_Escape:
            FormKeyPress(QChar(27));
            break;
        default:
            QDialog::keyPressEvent(event);
            break;
    }
}

void InstallMessageHooks() {
    // The box is built inside the hook, on the first alert, so installing the hooks creates no
    // widget.
    SetAlertHook([](int kind, const QString& text, const QString& details) {
        if (AlertForm == nullptr)
            AlertForm = new TAlertForm;
        return AlertForm->ShowAlert(text, kind, details);
    });
    SetSimpleMessageHook([](const QString& text) {
        QMessageBox box(QMessageBox::NoIcon, ProductName, text, QMessageBox::Ok,
                        QApplication::activeWindow());
        box.setObjectName(QStringLiteral("SimpleMessage"));
        // Plain text is forced because QMessageBox would otherwise guess the format and could
        // interpret a message that looks like HTML.
        box.setTextFormat(Qt::PlainText);
        platform::ui::ShowModal(&box);
    });
    SetErrorBoxHook([](const QString& caption, const QString& text) {
        QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok,
                        QApplication::activeWindow());
        box.setObjectName(QStringLiteral("ErrorBox"));
        box.setTextFormat(Qt::PlainText);
        platform::ui::ShowModal(&box);
    });
}

void InstallWriteLockCheck() {
    // The check is given the dialog's title, or its object name when the title is empty, so that
    // an untitled dialog can still be identified.
    platform::ui::SetModalCheck([](QDialog* dialog) {
        CheckShownOutsideWrite(dialog->windowTitle().isEmpty() ? dialog->objectName()
                                                               : dialog->windowTitle());
    });
}

void InstallExceptionDisplay() {
    // The handler takes std::exception, so errors of different derived types go through the same
    // ShowFailure.
    platform::ui::TApplication::setExceptionHandler(
        [](const std::exception& e) { ShowFailure(e); });
}

}  // namespace core
