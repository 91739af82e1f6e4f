/*
 * Asks for one line of text in a modal dialog and hands it back as a string. Execute sets the
 * labels for a folder or a document and waits; the button handlers leave the answer in m_title,
 * which Execute then returns. An empty string stands for any way of giving no title, so the
 * dialog's result code is not needed.
 */
#include "documents/ufrMDTytul.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "documents/ufrWlasciwosci.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalSeam.h"

namespace documents {

TfrMDTytul::TfrMDTytul(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TfrMDTytul"));
    setWindowTitle(QStringLiteral("Tytuł"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The bar at the foot spans the whole dialog; the fields keep their margins.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* layout = new QVBoxLayout;
    outer->addLayout(layout);
    laTytul = new QLabel(this);
    laTytul->setObjectName(QStringLiteral("laTytul"));
    edTytul = new QLineEdit(this);
    edTytul->setObjectName(QStringLiteral("edTytul"));
    laSciezka = new QLabel(this);
    laSciezka->setObjectName(QStringLiteral("laSciezka"));
    laSciezka->setWordWrap(true);
    laSciezka->hide();
    layout->addWidget(laTytul);
    layout->addWidget(edTytul);
    layout->addWidget(laSciezka);
    // Sets sbOK and sbAnuluj through the pointers passed in, so it must run before the two
    // connections below.
    outer->addWidget(NewConfirmBar(this, &sbOK, &sbAnuluj));
    core::Connect(sbOK, &QAbstractButton::clicked, this, &TfrMDTytul::sbOKClick);
    core::Connect(sbAnuluj, &QAbstractButton::clicked, this, &TfrMDTytul::sbAnulujClick);
    resize(380, 150);
}

QString TfrMDTytul::Execute(bool isFolder, const QString& path) {
    // Clearing first keeps an earlier title from coming back when the dialog closes without either
    // handler, as with Escape.
    m_title.clear();
    if (isFolder) {
        laTytul->setText(QStringLiteral(" Nazwa folderu: "));
    } else {
        laTytul->setText(QStringLiteral(" Tytuł dokumentu: "));
        laSciezka->setText(path);
        laSciezka->show();
        edTytul->setText(QFileInfo(path).fileName());
    }
    platform::ui::centerWindow(this);
    platform::ui::ShowModal(this);
    return m_title;
}

void TfrMDTytul::sbOKClick() {
    m_title = edTytul->text().trimmed();
    // Spaces alone count as no title: they trim to nothing and the dialog rejects.
    if (m_title.isEmpty())
        reject();
    else
        accept();
}

void TfrMDTytul::sbAnulujClick() {
    m_title.clear();
    reject();
}

}  // namespace documents
