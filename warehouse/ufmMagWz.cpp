// The issues tab of the warehouse module.
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/MainFormUnit.h"
#include "framework/ModuleFrame.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "warehouse/ufmMag.h"
#include "warehouse/ufrMagGenRW.h"

namespace warehouse {

void TfmMag::buildIssueButtons(QWidget* sheet) {
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    auto* column = new QFrame(sheet);
    column->setObjectName(QStringLiteral("pnlWzMenu"));
    auto* buttons = new QVBoxLayout(column);
    buttons->setContentsMargins(2, 2, 2, 2);
    sbRez = NewToolButton(column, "sbRez",
                          QStringLiteral("Wystawienie dokumentu RW na podstawie rezerwacji"),
                          "document-multiple");
    buttons->addWidget(sbRez);
    buttons->addStretch(1);
    body->addWidget(column);
    body->addWidget(Wz.grid, 1);
    static_cast<QVBoxLayout*>(sheet->layout())->addLayout(body, 1);
    connect(sbRez, &QAbstractButton::clicked, this, &TfmMag::sbRezClick);
}

void TfmMag::sbRezClick() {
    if (!core::MainForm || !core::MainForm->CheckModuleRight(QStringLiteral("G")))
        return;
    if (IssueReservedParts(0, this) != 1)
        return;
    RefreshTab(true);
    RefreshStock(true);
}

}  // namespace warehouse
