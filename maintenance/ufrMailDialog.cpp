/*
 * Asks for the address of a test message in a single edit limited to 100 characters. The caller
 * owns the parameter map and, once the dialog is accepted, calls StoreParams to get the address
 * under ADRES_EML.
 */
#include "maintenance/ufrMailDialog.h"

#include <QLabel>
#include <QVBoxLayout>

#include "platform/controls/XEdit.h"
#include "platform/ui/HeaderLabel.h"

namespace maintenance {

TfrMailDialog::TfrMailDialog(QWidget* owner, const core::TObjectMap* objects,
                             core::TStringMap* params)
    : TxfrDialog(owner, objects, params) {
    setObjectName(QStringLiteral("TfrMailDialog"));
    lblHeader->setText(QStringLiteral("Wiadomość testowa"));
    auto* label =
        new QLabel(QStringLiteral("Adres, na którry zostanie wysłana wiadomość testowa"), this);
    edMail = new TXEdit(this);
    edMail->setObjectName(QStringLiteral("edMail"));
    edMail->SetLengthLimit(100);
    edMail->setMinimumWidth(300);
    Content->addWidget(label);
    Content->addWidget(edMail);
    Content->addStretch(1);
    LoadParams();
}

// Nothing is preset, so the edit starts empty.
void TfrMailDialog::LoadParams() {}

// Without a parameter map the address is simply not handed over.
void TfrMailDialog::StoreParams() {
    if (Params)
        (*Params)[QStringLiteral("ADRES_EML")] = edMail->text();
}

}  // namespace maintenance
