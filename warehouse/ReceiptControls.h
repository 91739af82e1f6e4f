#pragma once

#include <QLabel>
#include <QStringList>

#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "framework/TxDataSet.h"
#include "framework/uInterface.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/Icons.h"
#include "warehouse/DocumentColumns.h"
#include "warehouse/uLogMag.h"

// Pieces the warehouse document editors share.
namespace warehouse {

// The rate of a document whose items have several rates (or none).
inline const QString kMixedRates = QStringLiteral("Różne stawki");
// The VAT rates of the receipts' rate boxes.
inline const QStringList kReceiptVatRates = {"0", "3", "5", "7", "8", "22", "23", kMixedRates};

// The part whose bar code the box holds, the red label cleared. None: the label says so,
// the code is selected for overtyping, and the answer is empty.
inline QString PartFromBarcodeBox(TXEdit* box, QLabel* info) {
    const QString part = FindPartByBarcode(box->text());
    if (part.isEmpty()) {
        info->setText(QStringLiteral("Nie znaleziono części o podanym kodzie kreskowym!"));
        box->selectAll();
        box->setFocus();
        return part;
    }
    info->clear();
    return part;
}

// The bar under a warehouse pick list: "&Wybierz" (sbOK) and "&Anuluj" (sbAnuluj).
inline platform::ui::TButtonBar* NewChoiceBar(QWidget* parent, platform::ui::TFlatButton** ok,
                                              platform::ui::TFlatButton** cancel) {
    auto* bar = new platform::ui::TButtonBar(platform::ui::winColor(9988927), 40, parent);
    *ok = bar->addButton(QStringLiteral("sbOK"), QStringLiteral("&Wybierz"),
                         platform::ui::Icon(QStringLiteral("dialog-ok")));
    *cancel = bar->addButton(QStringLiteral("sbAnuluj"), QStringLiteral("&Anuluj"),
                             platform::ui::Icon(QStringLiteral("dialog-cancel")));
    return bar;
}

// The documents' question before an item is deleted: true for "Tak".
inline bool ConfirmItemDelete() {
    return core::ShowAlert(core::AlertQuestion,
                           QStringLiteral(" Czy na pewno chcesz usunąć wybraną pozycję?")) ==
           core::AlertYes;
}

// An edit box with its name and length.
inline TXEdit* NewReceiptEdit(QWidget* parent, const char* name, int length) {
    auto* edit = new TXEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->SetLengthLimit(length);
    return edit;
}

// A flat button with its name, text, icon and hint.
inline platform::ui::TFlatButton* NewDocumentButton(QWidget* parent, const char* name,
                                                    const QString& text, const QString& icon,
                                                    const QString& hint = QString()) {
    auto* button = new platform::ui::TFlatButton(text, platform::ui::Icon(icon), parent);
    button->setObjectName(QLatin1String(name));
    if (!hint.isEmpty())
        button->setToolTip(hint);
    return button;
}

// The rate box with its name and the rates, showing rate.
inline TXComboBox* NewVatRateBox(QWidget* parent, const QString& rate) {
    auto* box = new TXComboBox(parent);
    box->setObjectName(QStringLiteral("xcbStawkaVat"));
    box->addItems(kReceiptVatRates);
    box->setCurrentText(rate);
    return box;
}

// A document's items grid: its columns, the wide one at wideWidth and the others at 85.
inline platform::grid::TXDBGrid* NewItemsGrid(QWidget* parent, const char* name,
                                              const std::vector<DocumentItemColumn>& columns,
                                              const char* wideField, int wideWidth) {
    auto* grid = new platform::grid::TXDBGrid(parent);
    grid->setObjectName(QLatin1String(name));
    AddItemGridColumns(grid, columns, 85, wideField, wideWidth);
    grid->setMinimumHeight(180);
    return grid;
}

// Reads a document's items again with sql, back on the row that was current (by key).
inline void ReloadItems(TxDataSet* items, const QString& sql, const QString& key) {
    const QString current = items->FieldText(key);
    items->SetSql(sql);
    items->Open();
    items->FetchAll();
    if (!current.isEmpty())
        items->Locate(key, current);
}

// The name of the warehouse with this id.
inline QString WarehouseName(const QString& id) {
    return core::SelectField(QStringLiteral("MAGAZYNY"), QStringLiteral("ID_MGZ"), id,
                             QStringLiteral("NAZWA_MGZ"));
}

// The editor T on id as a dialog's modal result: 1 saved, 2 cancelled or not opened (lent:
// as Interface::EdcInDocument's).
template <class T>
int RunReceiptEditor(const QString& id, core::TStringMap* params, QWidget* owner,
                     core::DocumentSession* lent = nullptr) {
    return Interface::EdcInDocument<T>(id, params, owner, lent) > 0 ? 1 : 2;
}

}  // namespace warehouse
