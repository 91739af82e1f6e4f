// The issues tab of the warehouse module: its buttons and keys, and the issue document
// operations that the receipts/issues tab uses too.
#include <QFrame>
#include <QLayout>

#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/WidokKolumnFormUnit.h"
#include "core/uLogAppGrid.h"
#include "framework/ModuleFrame.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "warehouse/uLogMagPz.h"
#include "warehouse/uMagStan.h"
#include "warehouse/ufmMag.h"
#include "warehouse/ufrMagGenRW.h"
#include "warehouse/ufrMagWz.h"
#include "warehouse/ufrMagWzPrint.h"

namespace warehouse {

namespace {

const QString kIssueKey = QStringLiteral("id_wz");

}  // namespace

void TfmMag::buildIssueButtons(QWidget* sheet) {
    QFrame* column = newButtonColumn(sheet, "pnlWzMenu");
    sbDodajWz = NewToolButton(column, "sbDodajWz", QStringLiteral("Dodaj"), "list-add");
    sbEdytujWz = NewToolButton(column, "sbEdytujWz", QStringLiteral("Edytuj"), "document-edit");
    sbUsunWz = NewToolButton(column, "sbUsunWz", QStringLiteral("Usuń"), "edit-delete");
    sbDrukujWz = NewToolButton(column, "sbDrukujWz", QStringLiteral("Drukuj dokument wydania"),
                               "document-print");
    sbRez = NewToolButton(column, "sbRez",
                          QStringLiteral("Wystawienie dokumentu RW na podstawie rezerwacji"),
                          "document-multiple");
    for (QWidget* button : {sbDodajWz, sbEdytujWz, sbUsunWz, sbDrukujWz, sbRez})
        column->layout()->addWidget(button);
    placeListTools(sheet, Wz, column,
                   {{{&sbWzPrint, "sbWzPrint", &TfmMag::sbWzPrintClick},
                     {&sbWzWszystko, "sbWzWszystko", &TfmMag::sbWzWszystkoClick},
                     {&sbWzKol, "sbWzKol", &TfmMag::sbWzKolClick},
                     {&sbWzExcel, "sbWzExcel", &TfmMag::sbWzExcelClick}}});
    connect(sbDodajWz, &QAbstractButton::clicked, this, &TfmMag::sbDodajWzClick);
    connect(sbEdytujWz, &QAbstractButton::clicked, this, &TfmMag::sbEdytujWzClick);
    connect(sbUsunWz, &QAbstractButton::clicked, this, &TfmMag::sbUsunWzClick);
    connect(sbDrukujWz, &QAbstractButton::clicked, this, &TfmMag::sbDrukujWzClick);
    connect(sbRez, &QAbstractButton::clicked, this, &TfmMag::sbRezClick);
    connect(Wz.grid, &platform::grid::TXDBGrid::OnDblClick, this, &TfmMag::sbEdytujWzClick);
    connect(Wz.grid, &platform::grid::TXDBGrid::OnKeyUp, this, &TfmMag::dbgWZKeyUp);
}

bool TfmMag::AddIssue() {
    const QString warehouse = GetSelectedWarehouseId();
    if (!IsActiveWarehouseId(warehouse)) {
        core::ShowAlert(core::AlertError, QStringLiteral("Proszę wybrać magazyn!"));
        return false;
    }
    // The editor's document session keeps or undoes everything it wrote as a whole.
    return TfrMagWz::ExecuteNew(warehouse, this) == 1;
}

bool TfmMag::EditIssue(const QString& documentId) {
    return TfrMagWz::ExecuteEdit(documentId, this) == 1;
}

int TfmMag::DeleteIssue(const QString& documentId) {
    return warehouse::DeleteIssue(documentId);
}

QStringList TfmMag::GetIssueReceiptItemIds(const QString& documentId) {
    return warehouse::GetIssueReceiptItemIds(documentId);
}

void TfmMag::sbDodajWzClick() {
    if (!core::MainForm || !core::MainForm->CheckModuleRight(QStringLiteral("G")))
        return;
    if (!AddIssue())
        return;
    Wz.rd->Refresh(true);
    rdMag->Refresh(true);
}

void TfmMag::sbEdytujWzClick() {
    if (!MayEditDocuments())
        return;
    if (!Wz.query->Active() || Wz.query->IsEmpty())
        return;
    if (!EditIssue(Wz.query->FieldText(kIssueKey)))
        return;
    Wz.rd->Refresh(true);
    rdMag->Refresh(true);
}

void TfmMag::sbUsunWzClick() {
    if (!MayDeleteDocuments())
        return;
    if (!Wz.query->Active() || Wz.query->IsEmpty())
        return;
    // In the order of the list; each one is deleted only when it is the newest at its turn.
    if (!DeleteMarkedRows(Wz.grid, kIssueKey,
                          QStringLiteral(" Czy na pewno chcesz usunąć wybrany(e) dokument(y)?"),
                          [this](const QString& id) { DeleteIssue(id); }))
        return;
    Wz.rd->Refresh(true);
    rdMag->Refresh(true);
}

void TfmMag::PrintIssueList(platform::grid::TXDBGrid* grid, const QString& title, int kind) {
    printDocumentList(Wz, grid, title, kind,
                      {"qWz", "id_wz", "wartosc_wz_netto", "WARTOSC_WZ_NETTO", "wartosc_wz_brutto",
                       "WARTOSC_WZ_BRUTTO", "Suma wydań netto: ", "Suma wydań brutto: "});
}

void TfmMag::PrintIssue(const QString& documentId) {
    core::TStringMap params;
    TfrMagWzPrint print(this, &params);
    print.LoadDocument(documentId);
    print.ShowReport();
}

void TfmMag::sbDrukujWzClick() {
    if (Wz.query->Active() && !Wz.query->IsEmpty())
        PrintIssue(Wz.query->FieldText(kIssueKey));
}

void TfmMag::sbRezClick() {
    if (!core::MainForm || !core::MainForm->CheckModuleRight(QStringLiteral("G")))
        return;
    if (IssueReservedParts(0, this) != 1)
        return;
    RefreshTab(true);
    RefreshStock(true);
}

void TfmMag::sbWzPrintClick() {
    PrintIssueList(Wz.grid, QStringLiteral("Wykaz dokumentów WZ"), 0);
}

void TfmMag::sbWzWszystkoClick() {
    showAllIn(Wz);
}

void TfmMag::sbWzKolClick() {
    core::TWidokKolumnForm chooser(this);
    chooser.ChooseColumns(Wz.grid);
}

void TfmMag::sbWzExcelClick() {
    if (core::MainForm)
        core::MainForm->ExportGridToExcelDirect(Wz.grid, QStringLiteral("WZ"));
}

void TfmMag::dbgWZKeyUp(int key, Qt::KeyboardModifiers modifiers) {
    if (RunListKey(
            key, Wz.query->Active() && !Wz.query->IsEmpty(), [this] { sbDodajWzClick(); },
            [this] { sbEdytujWzClick(); },
            [this] { sbUsunWzClick(); }) == ListKeyResult::NotListKey)
        core::GridSelectionKeyUp(key, modifiers, Wz.grid);
}

}  // namespace warehouse
