// The receipts tab of the warehouse module: its buttons and keys, and the receipt document
// operations that the other tabs use too.
#include <QFrame>
#include <QLayout>

#include "core/DatabaseErrors.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/WidokKolumnFormUnit.h"
#include "core/uLogApp.h"
#include "core/uLogAppGrid.h"
#include "framework/ModuleFrame.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "warehouse/WarehouseModuleSql.h"
#include "warehouse/WarehouseSql.h"
#include "warehouse/uLogMagPz.h"
#include "warehouse/uMagStan.h"
#include "warehouse/ufmMag.h"
#include "warehouse/ufrMagPZ.h"
#include "warehouse/ufrMagPzPrint.h"

namespace warehouse {

namespace {

const QString kReceiptKey = QStringLiteral("id_pz");

// ReceiptListTotals and PrintReceiptList both use these names, so a receipts total reads the same
// wherever it is shown. The two aliases matter twice: ReadDocumentSums is given them for its
// results, and documentTotalsText then looks the amounts up under the same text.
const TfmMag::DocumentSums kReceiptSums{"qPz",
                                        "id_pz",
                                        "cena_netto_pz",
                                        "WARTOSC_PZ_NETTO",
                                        "cena_brutto_pz",
                                        "WARTOSC_PZ_BRUTTO",
                                        "Suma przyjęć netto: ",
                                        "Suma przyjęć brutto: "};

// The sums of a documents list's print: fromPart selects the documents (empty: none, zero
// sums); the sums are of the view's columns net and gross, shown after their labels.
QString documentTotalsText(const TfmMag::DocumentSums& sums, const QString& fromPart) {
    // With an empty fromPart the map stays empty and no query is run, so both amounts below fall
    // back to zero.
    core::TStringMap values;
    if (!fromPart.isEmpty())
        ReadDocumentSums(values, QLatin1String(sums.net), QLatin1String(sums.netAlias),
                         QLatin1String(sums.gross), QLatin1String(sums.grossAlias), fromPart);
    // A missing or empty value is turned into "0" before formatting, so the printed line shows a
    // zero amount and not a label with nothing after it.
    const auto amount = [&values](const char* field) {
        const QString value = core::PeekMapValue(&values, QLatin1String(field));
        return core::TMainForm::FormatAmountText(value.isEmpty() ? QStringLiteral("0") : value);
    };
    return QString::fromUtf8(sums.netLabel) + amount(sums.netAlias) + QStringLiteral("\n\r") +
           QString::fromUtf8(sums.grossLabel) + amount(sums.grossAlias) + QStringLiteral("\n\r");
}

}  // namespace

void TfmMag::buildReceiptButtons(QWidget* sheet) {
    // The members are filled by position, so their order must follow DocumentTab. EditReceipt has
    // two overloads and its bare address would be ambiguous here, hence the lambda that names the
    // one-argument form.
    const DocumentTab receipts{
        &Pz,
        kReceiptKey,
        &TfmMag::AddReceipt,
        [](TfmMag* frame, const QString& id) { return frame->EditReceipt(id); },
        QStringLiteral(" Czy na pewno chcesz usunąć wybrany dokument?"),
        &TfmMag::DeleteReceipt,
        false,
        &TfmMag::PrintReceipt};
    QFrame* column = newDocumentColumn(
        sheet, "pnlPzMenu", receipts, {&sbDodajPz, &sbEdytujPz, &sbUsunPz, &sbDrukPz},
        {"sbDodajPz", "sbEdytujPz", "sbUsunPz", "sbDrukPz"}, "Drukuj dokument przyjęcia");
    placeListTools(sheet, Pz, column, {&sbDrukPzGrid, &sbWszystkoPz, &sbKolPz, &sbExcelPz},
                   {"sbDrukPzGrid", "sbWszystkoPz", "sbKolPz", "sbExcelPz"},
                   {QStringLiteral("Wykaz dokumentów PZ"), "PZ", &TfmMag::PrintReceiptList});
}

// Two rights are needed: "G" first, then "Y". The message below is for a missing "Y" alone, and
// without a main window the answer is a silent false.
bool TfmMag::MayEditDocuments() {
    if (!core::MainForm || !core::MainForm->CheckModuleRight(QStringLiteral("G")))
        return false;
    if (core::MainForm->HasModuleRight(QStringLiteral("Y")))
        return true;
    core::ShowAlert(core::AlertInfo,
                    QStringLiteral("Brak uprawnień do edycji dokumentów magazynowych!"));
    return false;
}

// The order of the tests matters: "I", with its own refusal text, is asked for only after a main
// window and right "G" have been found, so a user without "G" never gets as far as the deletion
// message.
bool TfmMag::MayDeleteDocuments() {
    return core::MainForm && core::MainForm->CheckModuleRight(QStringLiteral("G")) &&
           core::MainForm->CheckModuleRight(
               QStringLiteral("I"),
               QStringLiteral("Brak uprawnień do usuwania dokumentów magazynowych!"), true);
}

// An empty warehouse id ends the call before the editor opens. Of the editor's results only 1
// counts as a receipt added.
bool TfmMag::AddReceipt() {
    const QString warehouse = warehouseForNewDocument();
    // The editor's document session keeps or undoes everything it wrote as a whole.
    return !warehouse.isEmpty() && TfrMagPZ::NewDocument(warehouse, this) == 1;
}

bool TfmMag::EditReceipt(const QString& documentId) {
    return EditReceipt(documentId, nullptr);
}

// A non-null lent is a session the caller has already opened and still has to end; the
// one-argument form passes null, so the editor gets no session from outside.
bool TfmMag::EditReceipt(const QString& documentId, core::DocumentSession* lent) {
    return TfrMagPZ::EditDocument(documentId, this, lent) == 1;
}

// The namespace qualifier is required: a plain DeleteReceipt would find this member first and call
// itself without end. The int result is narrowed here, so whatever is not 1 reads as not deleted.
bool TfmMag::DeleteReceipt(const QString& documentId) {
    return warehouse::DeleteReceipt(documentId) == 1;
}

QString TfmMag::ReceiptListTotals(const QString& fromPart) {
    return documentTotalsText(kReceiptSums, fromPart);
}

void TfmMag::PrintReceiptList(platform::grid::TXDBGrid* grid, const QString& title, int kind) {
    printDocumentList(Pz, grid, title, kind, kReceiptSums);
}

// Shared by the receipts and the issues tab, which differ only in list and sums. The callback
// captures the arguments by reference, so it may run only while AskAndPrintGrid is still on the
// stack.
void TfmMag::printDocumentList(TabList& list, platform::grid::TXDBGrid* grid, const QString& title,
                               int kind, const DocumentSums& sums) {
    if (!core::MainForm)
        return;
    core::TStringMap options;
    core::MainForm->AskAndPrintGrid(
        grid, title, kind, &options, true, [&](bool allRows, core::TStringMap& map) {
            // Left empty when no usable row is selected, which gives zero sums and not the sums of
            // the whole list.
            QString fromPart;
            if (allRows) {
                // Every row of the list under the tab's conditions (read to its end first).
                list.query->FetchAll();
                // The list's own statement becomes a derived table, so the totals follow the same
                // conditions as the rows on the tab.
                fromPart = QStringLiteral("from (") + list.query->Sql() + QStringLiteral(" )");
            } else {
                // Ids for which SqlId gives empty text are dropped. With three rows selected and
                // one such id, two documents are summed; with none left, DocumentsWithIds is not
                // called at all.
                QStringList ids;
                core::GetGridSelection(grid, QLatin1String(sums.key), &ids);
                QStringList numbers;
                for (const QString& id : ids) {
                    const QString number = core::SqlId(id);
                    if (!number.isEmpty())
                        numbers << number;
                }
                if (!numbers.isEmpty())
                    fromPart = DocumentsWithIds(QLatin1String(sums.view), QLatin1String(sums.key),
                                                numbers);
            }
            map[QStringLiteral("ADD_PRINT_TEXT")] = documentTotalsText(sums, fromPart);
        });
}

// The print object holds a pointer to params, so params is declared first and is destroyed after
// it.
void TfmMag::PrintReceipt(const QString& documentId) {
    core::TStringMap params;
    TfrMagPzPrint print(this, &params);
    print.LoadDocument(documentId);
    print.ShowReport();
}

}  // namespace warehouse
