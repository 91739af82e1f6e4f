/*
 * Edits the title and, for a document, the file path of one entry in a modal dialog. Execute
 * stores the given pair in m_result, fills the fields and waits in ShowModal; confirming replaces
 * m_result with the field texts, while any other way out leaves the given pair to be returned. A
 * caller therefore cannot tell a cancel from a confirmation without changes. The two free
 * functions build the file picker and the button bar under the parent they are given.
 */
#include "documents/ufrWlasciwosci.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "core/MessageHooks.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalSeam.h"

namespace documents {

QFileDialog* NewDocumentFileDialog(QWidget* parent) {
    auto* dialog = new QFileDialog(parent, QStringLiteral("Wskaż dokument do dodania"));
    dialog->setObjectName(QStringLiteral("od_Dokument"));
    // Set ahead of the other properties, as Qt asks for this option; Qt then draws its own dialog
    // in place of the platform's.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // At most one existing file can come back, which is why sbUstawSciezkeClick reads only the
    // first.
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(QStringLiteral("Wszystkie pliki (*)"));
    return dialog;
}

// Writes both buttons through ok and cancel, so neither pointer may be null. No click is connected
// here; that is left to the caller.
platform::ui::TButtonBar* NewConfirmBar(QWidget* parent, platform::ui::TFlatButton** ok,
                                        platform::ui::TFlatButton** cancel) {
    auto* bar = new platform::ui::TButtonBar(platform::ui::winColor(0xD5B69F), 40, parent);
    *ok = bar->addButton(QStringLiteral("sbOK"), QStringLiteral("&Zatwierdź"),
                         platform::ui::Icon(QStringLiteral("dialog-ok")), QSize(100, 30));
    *cancel = bar->addButton(QStringLiteral("sbAnuluj"), QStringLiteral("&Anuluj"),
                             platform::ui::Icon(QStringLiteral("dialog-cancel")), QSize(100, 30));
    return bar;
}

TfrWlasciwosci::TfrWlasciwosci(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TfrWlasciwosci"));
    setWindowTitle(QStringLiteral("Właściwości"));
    // CustomizeWindowHint drops the default title bar hints, so a title is requested but no close
    // button. Esc still ends the dialog through QDialog's reject, with the same outcome as
    // sbAnuluj.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The bar at the foot spans the whole dialog; the fields keep their margins.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* layout = new QVBoxLayout;
    outer->addLayout(layout);
    auto* grid = new QGridLayout;
    laTytul = new QLabel(this);
    laTytul->setObjectName(QStringLiteral("laTytul"));
    edTytul = new QLineEdit(this);
    edTytul->setObjectName(QStringLiteral("edTytul"));
    laSciezka = new QLabel(QStringLiteral("Ścieżka "), this);
    laSciezka->setObjectName(QStringLiteral("laSciezka"));
    edSciezka = new QLineEdit(this);
    edSciezka->setObjectName(QStringLiteral("edSciezka"));
    edSciezka->setReadOnly(true);
    sbUstawSciezke = new platform::ui::TFlatButton(QStringLiteral("..."), QIcon(), this);
    sbUstawSciezke->setObjectName(QStringLiteral("sbUstawSciezke"));
    sbUstawSciezke->setFixedSize(24, 22);
    grid->addWidget(laTytul, 0, 0);
    grid->addWidget(edTytul, 0, 1, 1, 2);
    grid->addWidget(laSciezka, 1, 0);
    grid->addWidget(edSciezka, 1, 1);
    grid->addWidget(sbUstawSciezke, 1, 2);
    layout->addLayout(grid);
    layout->addStretch(1);
    // Fills sbOK and sbAnuluj, so it has to come before the connects below.
    outer->addWidget(NewConfirmBar(this, &sbOK, &sbAnuluj));
    od_Dokument = NewDocumentFileDialog(this);
    core::Connect(sbUstawSciezke, &QAbstractButton::clicked, this,
                  &TfrWlasciwosci::sbUstawSciezkeClick);
    core::Connect(sbOK, &QAbstractButton::clicked, this, &TfrWlasciwosci::sbOKClick);
    core::Connect(sbAnuluj, &QAbstractButton::clicked, this, &TfrWlasciwosci::sbAnulujClick);
    resize(480, 130);
}

// Each call starts m_result afresh, so the dialog can be used again. For example, a folder given
// as "A" and retitled " B " comes back as "B" with its path as given.
QStringList TfrWlasciwosci::Execute(bool isDocument, const QString& title, const QString& path) {
    m_result = QStringList{title, path};
    edTytul->setText(title);
    edSciezka->setText(path);
    laTytul->setText(isDocument ? QStringLiteral(" Tytuł dokumentu: ")
                                : QStringLiteral(" Tytuł folderu: "));
    setWindowTitle(isDocument ? QStringLiteral("Właściwości dokumentu")
                              : QStringLiteral("Właściwości folderu"));
    // For a folder the path row is only hidden: edSciezka still holds the given path, and
    // sbOKClick hands it back unchanged.
    laSciezka->setVisible(isDocument);
    edSciezka->setVisible(isDocument);
    sbUstawSciezke->setVisible(isDocument);
    platform::ui::centerWindow(this);
    platform::ui::ShowModal(this);
    return m_result;
}

// The picked path goes into edSciezka alone and reaches the result only if the dialog is then
// confirmed. Cancelling the picker ends in the same alert as an empty choice and keeps the former
// path.
void TfrWlasciwosci::sbUstawSciezkeClick() {
    const bool chosen = platform::ui::ShowModal(od_Dokument) == QDialog::Accepted;
    const QStringList files = chosen ? od_Dokument->selectedFiles() : QStringList();
    if (files.isEmpty() || files.first().isEmpty()) {
        core::ShowAlert(core::AlertError, QStringLiteral("Nie wybrano dokumentu."));
        return;
    }
    edSciezka->setText(files.first());
}

void TfrWlasciwosci::sbOKClick() {
    m_result = QStringList{edTytul->text().trimmed(), edSciezka->text()};
    accept();
}

void TfrWlasciwosci::sbAnulujClick() {
    reject();
}

}  // namespace documents
