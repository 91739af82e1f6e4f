// The receipts/issues tab of the warehouse module: receipt and issue items together, the
// document behind a row opened or deleted through the receipts or the issues tab.
#include <QFrame>
#include <QLayout>

#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/WidokKolumnFormUnit.h"
#include "framework/ModuleFrame.h"
#include "framework/TakenRows.h"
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
    // One row at a time: a row stands for one document, opened by its kind.
    Ppz.grid->SetMultiSelect(false);
    const auto editByKind = [](TfmMag* frame, const QString& document) {
        switch (sideOf(frame->Ppz.query->FieldText(QStringLiteral("TYP_DOK")))) {
            case DocumentSide::Issue:
                return frame->EditIssue(document);
            case DocumentSide::Receipt:
                return frame->EditReceipt(document);
            case DocumentSide::None:
                break;
        }
        return false;
    };
    const DocumentTab movements{&Ppz, QStringLiteral("ID_MASTER"), {}, editByKind, {}, {}, true,
                                {}};
    QFrame* column = newButtonColumn(
        sheet, "pnlPpzMenu",
        {{&sbEdWzPz, "sbEdWzPz", "Edytuj", "document-edit",
          [this, movements] { editDocument(movements); }},
         {&sbUsunWzPz, "sbUsunWzPz", "Usuń", "edit-delete", [this] { sbUsunWzPzClick(); }}});
    placeListTools(sheet, Ppz, column, {&sbDrukPpz, &sbWszystkoPpz, &sbKolPpz, &sbExcelPpz},
                   {"sbDrukPpz", "sbWszystkoPpz", "sbKolPpz", "sbExcelPpz"},
                   {QStringLiteral("Przyjęcia/Wydania"), "Prz_Wyd"});
}

void TfmMag::sbUsunWzPzClick() {
    if (!MayDeleteDocuments() || !hasRows(Ppz))
        return;
    // The document of the row chosen, whatever the list shows once the clerk has answered.
    TakenRows row =
        TakenRows::Current(Ppz.rd, {QStringLiteral("ID_MASTER"), QStringLiteral("TYP_DOK")});
    if (!row.Confirm(QStringLiteral(" Czy na pewno chcesz usunąć wybrany dokument?")))
        return;
    const QString document = row.value(QStringLiteral("ID_MASTER"));
    bool deleted = false;
    switch (sideOf(row.value(QStringLiteral("TYP_DOK")))) {
        case DocumentSide::Issue:
            deleted = DeleteIssue(document) == 1;
            break;
        case DocumentSide::Receipt:
            deleted = DeleteReceipt(document);
            break;
        case DocumentSide::None:
            break;
    }
    if (deleted)
        stockChanged(Ppz, true);
}

}  // namespace warehouse
