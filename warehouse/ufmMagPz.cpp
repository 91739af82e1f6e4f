// The receipts tab of the warehouse module: its buttons and keys, and the receipt document
// operations that the other tabs use too.
#include <QFrame>
#include <QLayout>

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
#include "warehouse/WarehouseSql.h"
#include "warehouse/uLogMagPz.h"
#include "warehouse/uMagStan.h"
#include "warehouse/ufmMag.h"
#include "warehouse/ufrMagPZ.h"
#include "warehouse/ufrMagPzPrint.h"

namespace warehouse {

namespace {

const QString kReceiptKey = QStringLiteral("id_pz");

}  // namespace

void TfmMag::buildReceiptButtons(QWidget* sheet) {
    QFrame* column = newButtonColumn(sheet, "pnlPzMenu");
    sbDodajPz = NewToolButton(column, "sbDodajPz", QStringLiteral("Dodaj"), "list-add");
    sbEdytujPz = NewToolButton(column, "sbEdytujPz", QStringLiteral("Edytuj"), "document-edit");
    sbUsunPz = NewToolButton(column, "sbUsunPz", QStringLiteral("Usuń"), "edit-delete");
    sbDrukPz = NewToolButton(column, "sbDrukPz", QStringLiteral("Drukuj dokument przyjęcia"),
                             "document-print");
    for (QWidget* button : {sbDodajPz, sbEdytujPz, sbUsunPz, sbDrukPz})
        column->layout()->addWidget(button);
    sbDrukPzGrid = NewToolButton(sheet, "sbDrukPzGrid", QStringLiteral("Drukuj"), "document-print");
    sbWszystkoPz =
        NewToolButton(sheet, "sbWszystkoPz", QStringLiteral("Pokaż Wszystko"), "view-refresh");
    sbKolPz =
        NewToolButton(sheet, "sbKolPz", QStringLiteral("Wybierz Kolumny"), "view-list-details");
    sbExcelPz =
        NewToolButton(sheet, "sbExcelPz", QStringLiteral("Eksportuj do Excel"), "document-export");
    placeTabTools(sheet, Pz.grid, column, {sbDrukPzGrid, sbWszystkoPz, sbKolPz, sbExcelPz});
    connect(sbDodajPz, &QAbstractButton::clicked, this, &TfmMag::sbDodajPzClick);
    connect(sbEdytujPz, &QAbstractButton::clicked, this, &TfmMag::sbEdytujPzClick);
    connect(sbUsunPz, &QAbstractButton::clicked, this, &TfmMag::sbUsunPzClick);
    connect(sbDrukPz, &QAbstractButton::clicked, this, &TfmMag::sbDrukPzClick);
    connect(sbDrukPzGrid, &QAbstractButton::clicked, this, &TfmMag::sbDrukPzGridClick);
    connect(sbWszystkoPz, &QAbstractButton::clicked, this, &TfmMag::sbWszystkoPzClick);
    connect(sbKolPz, &QAbstractButton::clicked, this, &TfmMag::sbKolPzClick);
    connect(sbExcelPz, &QAbstractButton::clicked, this, &TfmMag::sbExcelPzClick);
    connect(Pz.grid, &platform::grid::TXDBGrid::OnDblClick, this, &TfmMag::sbEdytujPzClick);
    connect(Pz.grid, &platform::grid::TXDBGrid::OnKeyUp, this, &TfmMag::dbgPZKeyUp);
}

bool TfmMag::AddReceipt() {
    const QString warehouse = GetSelectedWarehouseId();
    if (!IsActiveWarehouseId(warehouse)) {
        core::ShowAlert(core::AlertError, QStringLiteral("Proszę wybrać magazyn!"));
        return false;
    }
    // The editor's document session keeps or undoes everything it wrote as a whole.
    return TfrMagPZ::NewDocument(warehouse, this) == 1;
}

bool TfmMag::EditReceipt(const QString& documentId) {
    return TfrMagPZ::EditDocument(documentId, this) == 1;
}

bool TfmMag::DeleteReceipt(const QString& documentId) {
    return warehouse::DeleteReceipt(documentId) == 1;
}

void TfmMag::sbDodajPzClick() {
    if (!core::MainForm || !core::MainForm->CheckModuleRight(QStringLiteral("G")))
        return;
    if (!AddReceipt())
        return;
    Pz.rd->Refresh(true);
    rdMag->Refresh(true);
}

void TfmMag::sbEdytujPzClick() {
    if (!core::MainForm || !core::MainForm->CheckModuleRight(QStringLiteral("G")))
        return;
    if (!core::MainForm->HasModuleRight(QStringLiteral("Y"))) {
        core::ShowAlert(core::AlertInfo,
                        QStringLiteral("Brak uprawnień do edycji dokumentów magazynowych!"));
        return;
    }
    if (!Pz.query->Active() || Pz.query->IsEmpty())
        return;
    if (!EditReceipt(Pz.query->FieldText(kReceiptKey)))
        return;
    Pz.rd->Refresh(true);
    rdMag->Refresh(true);
}

void TfmMag::sbUsunPzClick() {
    if (!core::MainForm || !core::MainForm->CheckModuleRight(QStringLiteral("G")) ||
        !core::MainForm->CheckModuleRight(
            QStringLiteral("I"),
            QStringLiteral("Brak uprawnień do usuwania dokumentów magazynowych!"), true))
        return;
    if (!Pz.query->Active() || Pz.query->IsEmpty())
        return;
    // Each marked receipt is deleted or refused on its own.
    if (!DeleteMarkedRows(Pz.grid, kReceiptKey,
                          QStringLiteral(" Czy na pewno chcesz usunąć wybrany dokument?"),
                          [this](const QString& id) { DeleteReceipt(id); }))
        return;
    rdMag->Refresh(true);
    Pz.rd->Refresh(false);
}

QString TfmMag::ReceiptListTotals(const QString& fromPart) {
    core::TStringMap sums;
    if (!fromPart.isEmpty())
        SelectRowSilent(sums, QStringLiteral(" select iif(  sum( cena_netto_pz ) is NULL, 0, "
                                             "sum(  cena_netto_pz )) AS WARTOSC_PZ_NETTO, "
                                             " iif( sum( cena_brutto_pz ) is NULL, 0, sum( "
                                             "cena_brutto_pz )) AS WARTOSC_PZ_BRUTTO ") +
                                  fromPart);
    const auto amount = [&sums](const char* field) {
        const QString value = core::PeekMapValue(&sums, QLatin1String(field));
        return core::TMainForm::FormatAmountText(value.isEmpty() ? QStringLiteral("0") : value);
    };
    return QStringLiteral("Suma przyjęć netto: ") + amount("WARTOSC_PZ_NETTO") +
           QStringLiteral("\n\r") + QStringLiteral("Suma przyjęć brutto: ") +
           amount("WARTOSC_PZ_BRUTTO") + QStringLiteral("\n\r");
}

void TfmMag::PrintReceiptList(platform::grid::TXDBGrid* grid, const QString& title, int kind) {
    if (!core::MainForm)
        return;
    try {
        bool companyData = false;
        bool allRows = true;
        bool remarks = false;
        bool signature = false;
        bool addToReports = false;
        QStringList lines;
        core::TStringMap options{{QStringLiteral("TYTUL"), title}};
        const QString answer = core::MainForm->AskReportOptions(
            companyData, allRows, remarks, signature, kind, addToReports, &lines, &options);
        if (answer == QLatin1String("Anulowano___"))
            return;
        const QString company =
            companyData ? core::MainForm->GetCompanyHeader() : QStringLiteral(" ");
        options.clear();
        QString fromPart;
        if (allRows) {
            // Every row of the list under the tab's conditions (read to its end first).
            Pz.query->FetchAll();
            fromPart = QStringLiteral("from (") + Pz.query->Sql() + QStringLiteral(" )");
        } else {
            QStringList ids;
            core::GetGridSelection(grid, kReceiptKey, &ids);
            QStringList numbers;
            for (const QString& id : ids) {
                const QString number = core::SqlId(id);
                if (!number.isEmpty())
                    numbers << number;
            }
            if (!numbers.isEmpty())
                fromPart = QStringLiteral("from ( select * from qPz where id_pz  IN ( ") +
                           numbers.join(QStringLiteral(" ,")) + QStringLiteral(" ) )");
        }
        options[QStringLiteral("ADD_PRINT_TEXT")] = ReceiptListTotals(fromPart);
        core::MainForm->PrintGridReport(grid, title, answer, company, allRows, remarks, signature,
                                        kind, addToReports, &lines, &options);
    } catch (const std::exception& e) {
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Wystąpił błąd - nie można pokazać podglądu wydruku!"),
                        QStringLiteral("[PRZ0001] ") + QString::fromUtf8(e.what()));
    }
}

void TfmMag::PrintReceipt(const QString& documentId) {
    core::TStringMap params;
    TfrMagPzPrint print(this, &params);
    print.LoadDocument(documentId);
    print.ShowReport();
}

void TfmMag::sbDrukPzClick() {
    if (Pz.query->Active() && !Pz.query->IsEmpty())
        PrintReceipt(Pz.query->FieldText(kReceiptKey));
}

void TfmMag::sbDrukPzGridClick() {
    PrintReceiptList(Pz.grid, QStringLiteral("Wykaz dokumentów PZ"), 0);
}

void TfmMag::sbWszystkoPzClick() {
    Pz.combo->setCurrentIndex(-1);
    Pz.edit->clear();
    RefreshStock(true);
}

void TfmMag::sbKolPzClick() {
    core::TWidokKolumnForm chooser(this);
    chooser.ChooseColumns(Pz.grid);
}

void TfmMag::sbExcelPzClick() {
    if (core::MainForm)
        core::MainForm->ExportGridToExcel(Pz.grid, QStringLiteral("PZ"));
}

void TfmMag::dbgPZKeyUp(int key, Qt::KeyboardModifiers modifiers) {
    if (RunListKey(
            key, Pz.query->Active() && !Pz.query->IsEmpty(), [this] { sbDodajPzClick(); },
            [this] { sbEdytujPzClick(); },
            [this] { sbUsunPzClick(); }) == ListKeyResult::NotListKey)
        core::GridSelectionKeyUp(key, modifiers, Pz.grid);
}

}  // namespace warehouse
