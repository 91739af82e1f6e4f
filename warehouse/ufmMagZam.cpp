// The warehouse module's orders tab: adding, editing and deleting purchase documents, and
// the stock view's order for the marked parts.
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/DMMaszynyUnit.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/uLogApp.h"
#include "core/uLogAppGrid.h"
#include "framework/ModuleFrame.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "framework/uInterface.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "warehouse/ufmMag.h"
#include "warehouse/ufrZamEdc.h"

namespace warehouse {

namespace {

const QString kNoOrderRight = QStringLiteral("Brak uprawnień do edycji dokumentów zamówień!");

bool hasRight(const char* code) {
    return core::MainForm && core::MainForm->HasModuleRight(QLatin1String(code));
}

bool checkWarehouseRight() {
    return core::MainForm && core::MainForm->CheckModuleRight(QStringLiteral("G"));
}

}  // namespace

void TfmMag::buildOrderButtons(QWidget* sheet) {
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    auto* column = new QFrame(sheet);
    column->setObjectName(QStringLiteral("pnlZamMenu"));
    auto* buttons = new QVBoxLayout(column);
    buttons->setContentsMargins(2, 2, 2, 2);
    sbDodZam = NewToolButton(column, "sbDodZam", QStringLiteral("Dodaj"), "list-add");
    sbEdZam = NewToolButton(column, "sbEdZam", QStringLiteral("Edytuj"), "document-edit");
    sbUsZam = NewToolButton(column, "sbUsZam", QStringLiteral("Usuń"), "edit-delete");
    for (QWidget* button : {sbDodZam, sbEdZam, sbUsZam})
        buttons->addWidget(button);
    buttons->addStretch(1);
    body->addWidget(column);
    body->addWidget(Zam.grid, 1);
    static_cast<QVBoxLayout*>(sheet->layout())->addLayout(body, 1);
    connect(sbDodZam, &QAbstractButton::clicked, this, &TfmMag::sbDodZamClick);
    connect(sbEdZam, &QAbstractButton::clicked, this, &TfmMag::sbEdZamClick);
    connect(sbUsZam, &QAbstractButton::clicked, this, &TfmMag::sbUsZamClick);

    // "Złóż zamówienie na zaznaczone pozycje" beside "Dodaj magazyn".
    sbZam = NewToolButton(pnlAction, "sbZam",
                          QStringLiteral("Złóż zamówienie na zaznaczone pozycje"), "view-task");
    if (auto* actions = qobject_cast<QHBoxLayout*>(pnlAction->layout()))
        actions->insertWidget(actions->indexOf(sbDodaj) + 1, sbZam);
    connect(sbZam, &QAbstractButton::clicked, this, &TfmMag::sbZamClick);
}

void TfmMag::sbDodZamClick() {
    if (!checkWarehouseRight())
        return;
    if (!hasRight("Q")) {
        core::ShowAlert(core::AlertInfo, kNoOrderRight);
        return;
    }
    const int id = Interface::EdcSimple<TfrZamEdc>(QStringLiteral("0"), nullptr, this);
    if (id > 0)
        Zam.rd->Requery(id);
}

void TfmMag::sbEdZamClick() {
    if (!checkWarehouseRight())
        return;
    if (!hasRight("Y")) {
        core::ShowAlert(core::AlertInfo,
                        QStringLiteral("Brak uprawnień do edycji dokumentów magazynowych!"));
        return;
    }
    if (!hasRight("Q")) {
        core::ShowAlert(core::AlertInfo, kNoOrderRight);
        return;
    }
    if (!Zam.query->Active() || Zam.query->IsEmpty())
        return;
    const int id = Interface::EdcSimple<TfrZamEdc>(Zam.query->FieldText(QStringLiteral("id_zam")),
                                                   nullptr, this);
    if (id > 0)
        Zam.rd->Requery(id);
}

bool TfmMag::DeleteOrder(const QString& id) {
    const QString key = core::SqlId(id);
    if (key.isEmpty() || !core::DMMaszyny)
        return false;
    // The warning waits until the transaction has been rolled back.
    QString failure;
    core::DMMaszyny->DoStartTransaction();
    if (core::RunSql(QStringLiteral(" delete from pozycje_zam where id_zam_poz = ") + key +
                     QStringLiteral(" ")) < 0)
        failure = QStringLiteral(" Nie można usunąć pozycji zamowienia!");
    else if (core::RunSql(QStringLiteral(" delete from zamowienia where id_zam = ") + key +
                          QStringLiteral(" ")) < 0)
        failure = QStringLiteral(" Nie można usunąć zamówienia!");
    if (failure.isEmpty()) {
        core::DMMaszyny->DoStopTransaction();
        return true;
    }
    core::DMMaszyny->DoBackTransaction();
    core::ShowAlert(core::AlertWarning, failure);
    return false;
}

void TfmMag::sbUsZamClick() {
    if (!checkWarehouseRight())
        return;
    if (!hasRight("Q")) {
        core::ShowAlert(core::AlertInfo, kNoOrderRight);
        return;
    }
    if (!Zam.query->Active() || Zam.query->IsEmpty())
        return;
    if (!core::MainForm->CheckModuleRight(
            QStringLiteral("9"), QStringLiteral("Brak uprawnień do usuwania rekordów."), true))
        return;
    if (core::ShowAlert(core::AlertQuestion,
                        QStringLiteral(" Czy na pewno chcesz usunąć wybrane zamówienie(a)?")) !=
        core::AlertYes)
        return;
    QStringList ids;
    if (core::GetGridSelection(Zam.grid, QStringLiteral("id_zam"), &ids) < 1)
        return;
    // A refusal of one document does not stop the others.
    for (const QString& id : ids)
        DeleteOrder(id);
    Zam.rd->Refresh(true);
}

void TfmMag::sbZamClick() {
    if (!hasRight("Q")) {
        core::ShowAlert(core::AlertInfo, kNoOrderRight);
        return;
    }
    const QString ids = core::GridSelectionText(dbgMag, QStringLiteral("id_cze"));
    if (ids.trimmed().isEmpty())
        return;
    const int order =
        core::CallModuleService(core::ModuleServices().warehouse.GenerateOrderForParts, 0, ids,
                                static_cast<QWidget*>(this));
    if (order > 0)
        Zam.rd->Requery(order);
}

}  // namespace warehouse
