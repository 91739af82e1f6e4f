/*
 * Shows the production orders as a list read from qZlecenia, while deletion goes to the table
 * ZLECENIA; both are keyed by ID. Adding and editing open the same editor, told apart only by the
 * id text they pass. Printing turns the selection, or else the current row, into a single ID
 * parameter for the order printout.
 */
#include "production/ufmZlcMain.h"

#include <QLabel>

#include "core/uLogApp.h"
#include "framework/ModuleFrame.h"
#include "framework/uInterface.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/TxGridView.h"
#include "platform/ui/FlatButton.h"
#include "production/ufrZlcEdc.h"
#include "production/ufrZlcPrn.h"

namespace production {

TfmZlcMain::TfmZlcMain(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmZlcMain"));
    TableName = QStringLiteral("ZLECENIA");
    KeyField = QStringLiteral("ID");
    RightsLetter = QStringLiteral("6");
    UseNewGrid();
    SetView(QStringLiteral("qZlecenia"), QStringLiteral("ID"));
    // The key has to be a column of the list, but the user neither sees it nor can bring it back
    // through column customizing.
    tvMain->SetColumnVisible(AddColumn(QStringLiteral("ID"), QStringLiteral("ID")), false);
    SetColumnCustomizable(QStringLiteral("ID"), false);
    const std::pair<const char*, const char*> columns[] = {{"KOD_ZAMOWIENIA", "Kod zamówienia"},
                                                           {"DATA_ROZPOCZECIA", "Data rozpoczęcia"},
                                                           {"KOD", "Kod wyrobu"},
                                                           {"NAZWA", "Nazwa wyrobu"},
                                                           {"ILOSC", "Ilość"},
                                                           {"KOD_JM", "Jednostka"},
                                                           {"kod_mas", "Kod maszyny"},
                                                           {"nazwa_mas", "Nazwa maszyny"},
                                                           {"OPIS", "Uwagi"}};
    // The titles contain Polish letters and so are decoded as UTF-8; the field names are plain
    // ASCII, for which Latin-1 is enough.
    for (const auto& [field, title] : columns)
        AddColumn(QLatin1String(field), QString::fromUtf8(title), 110);
    SetSortField(QStringLiteral("ID"));
    tvMain->SetMultiSelect(true);
    EditOnDoubleClick();
    // The pointers belong to different widget classes, so each is cast to QWidget*; without one
    // common type the braced list would not compile in a range for.
    for (QWidget* hidden : {static_cast<QWidget*>(paTitle), static_cast<QWidget*>(cbFiltr),
                            static_cast<QWidget*>(edFiltr), static_cast<QWidget*>(sbPokazWszystko),
                            static_cast<QWidget*>(sbKolumny)})
        hidden->hide();
    ShowListPrint(this, QStringLiteral("Zlecenia produkcyjne"));
    sbDrukujMaszynaRep->show();
}

int TfmZlcMain::AddItem() {
    core::TStringMap params;
    return Interface::EdcSimple<TfrZlcEdc>(QStringLiteral("0"), &params, this);
}

int TfmZlcMain::EditItem(int id) {
    core::TStringMap params;
    return Interface::EdcSimple<TfrZlcEdc>(QString::number(id), &params, this);
}

int TfmZlcMain::DeleteItem(int id) {
    return core::DeleteRecord(QStringLiteral("ZLECENIA"), QStringLiteral("ID"), QString::number(id),
                              true);
}

// An empty list prints nothing and says nothing.
void TfmZlcMain::PrintDetails(const QString& currentId, const QString& selectedIds) {
    // A selection wins over the current row: with current "7" and selected "3" order 3 is printed,
    // with a blank selection order 7.
    const QString ids = selectedIds.trimmed().isEmpty() ? currentId : selectedIds;
    if (ids.trimmed().isEmpty())
        return;
    core::TStringMap params{{QStringLiteral("ID"), ids}};
    PrintProductionOrders(this, &params);
}

}  // namespace production
