/*
 * Runs a small modal dialog that asks for a name and a number and hands them back as a three-part
 * string list. Execute fills the fields and blocks until the dialog closes; the OK and cancel
 * handlers write m_result before closing, and Execute returns it. Buttons and keys lead to the
 * same two handlers, so the check on the name applies to both.
 */
#include "machines/ufrCertyfikat.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "core/DialogKeys.h"
#include "core/MessageHooks.h"
#include "machines/MachineForms.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/ModalSeam.h"

TfrCertyfikat::TfrCertyfikat(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TfrCertyfikat"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Starts as a cancelled answer, so the list has its three parts before either handler has run.
    m_result = {QString(), QString(), QStringLiteral("CANCEL")};
    machines::paintPanel(this, 15391696);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    laHeader = machines::headerLabel(QString(), this, QStringLiteral("laHeader"));
    layout->addWidget(laHeader);
    auto* body = new QGridLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addWidget(new QLabel(QStringLiteral("Nazwa:"), this), 0, 0);
    edNazwa = new TXEdit(this);
    edNazwa->setObjectName(QStringLiteral("edNazwa"));
    body->addWidget(edNazwa, 0, 1);
    body->addWidget(new QLabel(QStringLiteral("Numer:"), this), 1, 0);
    edNumer = new TXEdit(this);
    edNumer->setObjectName(QStringLiteral("edNumer"));
    edNumer->SetLengthLimit(100);
    body->addWidget(edNumer, 1, 1);
    layout->addLayout(body);
    // okCancelBar sets sbOK and sbAnuluj, so it must run before they are connected below.
    layout->addWidget(machines::okCancelBar(this, sbOK, sbAnuluj));
    // Qt calls the filter installed last first, so the dialog's own filter sees a key before one
    // installed earlier on the same field.
    for (TXEdit* edit : {edNazwa, edNumer}) {
        machines::installKeyFilter(edit);
        edit->installEventFilter(this);
    }
    core::Connect(sbOK, &QPushButton::clicked, this, &TfrCertyfikat::sbOKClick);
    core::Connect(sbAnuluj, &QPushButton::clicked, this, &TfrCertyfikat::sbAnulujClick);
    resize(380, 140);
}

// An empty name means a new certificate, and number is then ignored: both fields start empty.
QStringList TfrCertyfikat::Execute(const QString& name, const QString& number) {
    if (name.isEmpty()) {
        laHeader->setText(QStringLiteral("Dodaj Certyfikat"));
        edNazwa->clear();
        edNumer->clear();
    } else {
        laHeader->setText(QStringLiteral("Szczegóły Certyfikatu"));
        edNazwa->setText(name);
        edNumer->setText(number);
    }
    setWindowTitle(laHeader->text());
    platform::ui::centerWindow(this);
    platform::ui::ShowModal(this);
    return m_result;
}

// A name of spaces alone is refused and the dialog stays open. " Atest " with " 7 " gives "Atest",
// "7", "OK".
void TfrCertyfikat::sbOKClick() {
    if (edNazwa->text().trimmed().isEmpty()) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Pole 'Nazwa' nie może być puste."));
        return;
    }
    m_result = {edNazwa->text().trimmed(), edNumer->text().trimmed(), QStringLiteral("OK")};
    accept();
}

// Overwrites the whole answer, so values from an earlier OK do not survive when the same dialog is
// executed again.
void TfrCertyfikat::sbAnulujClick() {
    m_result = {QString(), QString(), QStringLiteral("CANCEL")};
    reject();
}

void TfrCertyfikat::keyPressEvent(QKeyEvent* event) {
    if (!core::HandleOkCancelKeys(
            event, [this] { sbOKClick(); }, [this] { sbAnulujClick(); }))
        QDialog::keyPressEvent(event);
}

// Catches the keys while a text field has the focus, before the field handles them; keyPressEvent
// serves those that reach the dialog itself. Returning true ends the event, so the field does not
// act on it as well.
bool TfrCertyfikat::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        core::HandleOkCancelKeys(
            static_cast<QKeyEvent*>(event), [this] { sbOKClick(); }, [this] { sbAnulujClick(); }))
        return true;
    return QDialog::eventFilter(watched, event);
}
