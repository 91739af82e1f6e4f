// The receipts/issues tab of the warehouse module: receipt and issue items together, the
// document behind a row opened or deleted through the receipts or the issues tab.
#include <QFrame>
#include <QLayout>

#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/WidokKolumnFormUnit.h"
#include "framework/ModuleFrame.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "warehouse/ufmMag.h"

namespace warehouse {

namespace {

enum class DocumentSide { None, Receipt, Issue };

DocumentSide sideOf(const QString& type) {
    const QString t = type.trimmed();
    if (t == QLatin1String("PZ") || t == QLatin1String("MM+"))
        return DocumentSide::Receipt;
    if (t == QLatin1String("WZ") || t == QLatin1String("RW") || t == QLatin1String("MM-"))
        return DocumentSide::Issue;
    return DocumentSide::None;
}

}  // namespace

void TfmMag::buildMovementButtons(QWidget* sheet) {
    // One row at a time: a row stands for one document.
    Ppz.grid->SetMultiSelect(false);
    QFrame* column = newButtonColumn(sheet, "pnlPpzMenu");
    sbEdWzPz = NewToolButton(column, "sbEdWzPz", QStringLiteral("Edytuj"), "document-edit");
    sbUsunWzPz = NewToolButton(column, "sbUsunWzPz", QStringLiteral("Usuń"), "edit-delete");
    for (QWidget* button : {sbEdWzPz, sbUsunWzPz})
        column->layout()->addWidget(button);
    placeListTools(sheet, Ppz, column,
                   {{{&sbDrukPpz, "sbDrukPpz", &TfmMag::sbDrukPpzClick},
                     {&sbWszystkoPpz, "sbWszystkoPpz", &TfmMag::sbWszystkoPpzClick},
                     {&sbKolPpz, "sbKolPpz", &TfmMag::sbKolPpzClick},
                     {&sbExcelPpz, "sbExcelPpz", &TfmMag::sbExcelPpzClick}}});
    connect(sbEdWzPz, &QAbstractButton::clicked, this, &TfmMag::sbEdWzPzClick);
    connect(sbUsunWzPz, &QAbstractButton::clicked, this, &TfmMag::sbUsunWzPzClick);
}

void TfmMag::sbEdWzPzClick() {
    if (!MayEditDocuments())
        return;
    if (!Ppz.query->Active() || Ppz.query->IsEmpty())
        return;
    const QString document = Ppz.query->FieldText(QStringLiteral("ID_MASTER"));
    bool saved = false;
    switch (sideOf(Ppz.query->FieldText(QStringLiteral("TYP_DOK")))) {
        case DocumentSide::Issue:
            saved = EditIssue(document);
            break;
        case DocumentSide::Receipt:
            saved = EditReceipt(document);
            break;
        case DocumentSide::None:
            break;
    }
    if (!saved)
        return;
    Ppz.rd->Refresh(true);
    rdMag->Refresh(true);
}

void TfmMag::sbUsunWzPzClick() {
    if (!MayDeleteDocuments())
        return;
    if (!Ppz.query->Active() || Ppz.query->IsEmpty())
        return;
    if (core::ShowAlert(core::AlertQuestion,
                        QStringLiteral(" Czy na pewno chcesz usunąć wybrany dokument?")) !=
        core::AlertYes)
        return;
    const QString document = Ppz.query->FieldText(QStringLiteral("ID_MASTER"));
    bool deleted = false;
    switch (sideOf(Ppz.query->FieldText(QStringLiteral("TYP_DOK")))) {
        case DocumentSide::Issue:
            deleted = DeleteIssue(document) == 1;
            break;
        case DocumentSide::Receipt:
            deleted = DeleteReceipt(document);
            break;
        case DocumentSide::None:
            break;
    }
    if (!deleted)
        return;
    rdMag->Refresh(true);
    Ppz.rd->Refresh(true);
}

void TfmMag::sbDrukPpzClick() {
    if (core::MainForm)
        core::MainForm->PrintGrid(Ppz.grid, QStringLiteral("Przyjęcia/Wydania"), 0);
}

void TfmMag::sbWszystkoPpzClick() {
    showAllIn(Ppz);
}

void TfmMag::sbKolPpzClick() {
    core::TWidokKolumnForm chooser(this);
    chooser.ChooseColumns(Ppz.grid);
}

void TfmMag::sbExcelPpzClick() {
    if (core::MainForm)
        core::MainForm->ExportGridToExcelDirect(Ppz.grid, QStringLiteral("Prz_Wyd"));
}

}  // namespace warehouse
