/*
 * Lists stock-takings and hands the work on one of them to its editor and its printout. The
 * constructor sets up view, columns and buttons; AddItem, EditItem and DeleteItem answer the
 * list's commands with the id of the row concerned, or 0 when nothing came of it. PrintDetails
 * works on the current row, while the other print button prints the list itself.
 */
#include "warehouse/ufmInwLst.h"

#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "framework/uInterface.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/FlatButton.h"
#include "warehouse/uLogMag.h"
#include "warehouse/ufrInwEdc.h"
#include "warehouse/ufrInwPrn.h"

namespace warehouse {

TfmInwLst::TfmInwLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmInwLst"));
    TableName = QStringLiteral("INWENTARYZACJE");
    KeyField = QStringLiteral("ID_INW");
    RightsLetter = QStringLiteral("G");
    SetView(QStringLiteral("qInwentaryzacje"), QStringLiteral("ID_INW"));
    UseNewGrid();
    AddColumn(QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), 260);
    AddColumn(QStringLiteral("NAZWA_MGZ"), QStringLiteral("Magazyn"), 200);
    AddColumn(QStringLiteral("DATA"), QStringLiteral("Data"), 100);
    AddColumn(QStringLiteral("STAN_ZAK"), QStringLiteral("Zakończono"), 100);
    SetSortField(QStringLiteral("ID_INW"));
    for (QWidget* hidden :
         {static_cast<QWidget*>(sbKlonuj), static_cast<QWidget*>(sbExcel),
          static_cast<QWidget*>(sbPokazWszystko), static_cast<QWidget*>(sbKolumny),
          static_cast<QWidget*>(cbFiltr), static_cast<QWidget*>(edFiltr)})
        hidden->hide();
    sbDrukujMaszyny->show();
    sbDrukujMaszynaRep->show();
    BindClick(sbDrukujMaszyny, [this] { sbDrukujMaszynyClick(); });
}

// A stock-taking belongs to a warehouse, so without an active one the editor is not opened. The
// warehouse travels as a preset value: id 3 is passed as FK_MGZ = "3".
int TfmInwLst::AddItem() {
    const int warehouseId = FindFirstActiveWarehouseId();
    if (warehouseId == 0) {
        core::ShowAlert(core::AlertInfo, QStringLiteral("Brak aktywnego magazynu!"));
        return 0;
    }
    core::TStringMap params{{QStringLiteral("_@VAL#FK_MGZ"), QString::number(warehouseId)}};
    return Interface::EdcSimple<TfrInwEdc>(QStringLiteral("0"), &params, this);
}

int TfmInwLst::EditItem(int id) {
    return Interface::EdcSimple<TfrInwEdc>(QString::number(id), nullptr, this);
}

// Turns any positive result of DeleteRecord into the id of the deleted row, and zero or a failure
// into 0.
int TfmInwLst::DeleteItem(int id) {
    // The items go with the header (the schema cascades the delete).
    return core::DeleteRecord(QStringLiteral("INWENTARYZACJE"), QStringLiteral("ID_INW"),
                              QString::number(id), true) > 0
               ? id
               : 0;
}

// Both arguments are ignored: one stock-taking is printed, the current one, even if several are
// selected. The print object lives on the stack and is gone when the method returns.
void TfmInwLst::PrintDetails(const QString&, const QString&) {
    const int id = CurrentId();
    if (id <= 0)
        return;
    TfrInwPrn print(this);
    print.ShowStockTaking(id);
}

// No title or other option is set; the empty map is there because PrintList takes a pointer to
// one.
void TfmInwLst::sbDrukujMaszynyClick() {
    core::TStringMap options;
    PrintList(&options);
}

}  // namespace warehouse
