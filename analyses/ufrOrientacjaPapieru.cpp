/*
 * Asks in a small modal window for the paper orientation of a printout and answers with the number
 * of the chosen radio button, 0 for "pionowo" and 1 for "poziomo".
 */
#include "analyses/ufrOrientacjaPapieru.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "framework/ModuleFrame.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/ModalSeam.h"

namespace analyses {

TfrOrientacjaPapieru::TfrOrientacjaPapieru(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TfrOrientacjaPapieru"));
    setWindowTitle(QStringLiteral("Ustawienie papieru"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(NewBoldCaption(QStringLiteral("Ustawienie papieru"), this));
    auto* box = new QGroupBox(QStringLiteral("   Wybierz orientację wydruku  "), this);
    box->setObjectName(QStringLiteral("rgOP"));
    auto* items = new QHBoxLayout(box);
    rgOP = new QButtonGroup(this);
    const QString captions[] = {QStringLiteral("pionowo"), QStringLiteral("poziomo")};
    for (int i = 0; i < 2; ++i) {
        auto* radio = new QRadioButton(captions[i], box);
        // The position in captions becomes the button's id and so the answer of AskOrientation;
        // changing the order would change what callers receive.
        rgOP->addButton(radio, i);
        items->addWidget(radio);
    }
    // One button is checked from the start, and an exclusive group keeps one checked, so
    // checkedId() does not give -1.
    rgOP->button(0)->setChecked(true);
    layout->addWidget(box);
    sbOK = new platform::ui::TFlatButton(QStringLiteral("&Zatwierdź"), QIcon(), this);
    sbOK->setObjectName(QStringLiteral("sbOK"));
    layout->addWidget(sbOK, 0, Qt::AlignRight);
    core::Connect(sbOK, &QAbstractButton::clicked, this, &QDialog::accept);
}

int TfrOrientacjaPapieru::AskOrientation() {
    // The result is not looked at: however the window ends, the current choice is the answer.
    platform::ui::ShowModal(this);
    return rgOP->checkedId();
}

}  // namespace analyses
