// The issues tab of the warehouse module: its buttons and keys, and the issue document
// operations that the receipts/issues tab uses too.
#include <QFrame>
#include <QLayout>

#include "core/DatabaseErrors.h"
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
    // In the order of the list; each one is deleted only when it is the newest at its turn.
    const DocumentTab issues{&Wz,
                             kIssueKey,
                             &TfmMag::AddIssue,
                             &TfmMag::EditIssue,
                             QStringLiteral(" Czy na pewno chcesz usunąć wybrany(e) dokument(y)?"),
                             &TfmMag::DeleteIssue,
                             true,
                             &TfmMag::PrintIssue};
    const ToolButtonSpec fromReservations{&sbRez, "sbRez",
                                          "Wystawienie dokumentu RW na podstawie rezerwacji",
                                          "document-multiple", [this] { sbRezClick(); }};
    QFrame* column = newDocumentColumn(sheet, "pnlWzMenu", issues,
                                       {&sbDodajWz, &sbEdytujWz, &sbUsunWz, &sbDrukujWz},
                                       {"sbDodajWz", "sbEdytujWz", "sbUsunWz", "sbDrukujWz"},
                                       "Drukuj dokument wydania", {fromReservations});
    placeListTools(sheet, Wz, column, {&sbWzPrint, &sbWzWszystko, &sbWzKol, &sbWzExcel},
                   {"sbWzPrint", "sbWzWszystko", "sbWzKol", "sbWzExcel"},
                   {QStringLiteral("Wykaz dokumentów WZ"), "WZ", &TfmMag::PrintIssueList});
}

bool TfmMag::AddIssue() {
    const QString warehouse = warehouseForNewDocument();
    // The editor's document session keeps or undoes everything it wrote as a whole.
    return !warehouse.isEmpty() && TfrMagWz::ExecuteNew(warehouse, this) == 1;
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

void TfmMag::sbRezClick() {
    if (!core::MainForm || !core::MainForm->CheckModuleRight(QStringLiteral("G")))
        return;
    // The RW it makes is kept or undone as a whole; either way the lists are read again.
    IssueReservedParts(0, this);
    readTabAndStock();
}

}  // namespace warehouse
