#pragma once

#include "framework/uxfrEdc.h"

class QLabel;
class QPlainTextEdit;
class TXComboBox;
class TXDateTimePicker;
class TXEdit;
class TxDataSet;

namespace platform::grid {
class TXDBGrid;
}
namespace platform::ui {
class TFlatButton;
}

namespace warehouse {

// The editor of one receipt document (PZ): a goods receipt, or the receiving side of a
// transfer (MM+), which is only edited here. A new receipt gets its header row, numbered,
// at once; the items are added (picked, or by a scanned bar code), changed and deleted
// through the item editor, and the totals with the common VAT rate follow every change.
// Everything it writes is one document: "&Anuluj" undoes the header row and the items.
class TfrMagPZ : public TxfrEdc {
    Q_OBJECT
public:
    // id "0" with "_@VAL#ID_MGZ_PZ" in params: a new receipt in that warehouse.
    TfrMagPZ(const QString& id, core::TStringMap* params, QWidget* owner);

    // A new receipt in the warehouse (empty: warehouse 1). 1 saved, 2 cancelled or the
    // header row could not be made.
    static int NewDocument(const QString& warehouseId, QWidget* owner);
    // An existing receipt or MM+ document. 1 saved, 2 cancelled.
    static int EditDocument(const QString& documentId, QWidget* owner);

    int Prepare() override;
    int SetControls() override;
    int CreateNewId() override;
    int AfterLoad(core::TStringMap& values) override;
    bool Validate() override;
    int BeforeSave(core::TStringMap& values) override;

    // The warehouse's id and name.
    void SetWarehouse(const QString& warehouseId);
    // The totals and the common VAT rate of the items into the totals boxes.
    void RecalcTotals();
    void RefreshItems();
    // The item editor on a new item (with the part, unless "" or "0") / on the current item.
    void AddItem(const QString& partId);
    void EditItem();
    // Deletes the item after the question; true when it was deleted.
    bool DeleteItem();

    // Handlers.
    void edKodKresEnter();
    void dtpDataChange();
    void sbKntClick();
    void sbPrcClick();

    TXEdit* xedNumer = nullptr;
    QLabel* Label3 = nullptr;
    TXDateTimePicker* dtpData = nullptr;
    QLabel* edMgz = nullptr;
    TXEdit* edKontrahent = nullptr;
    TXEdit* edPrzyjal = nullptr;
    TXEdit* xedNumerDok = nullptr;
    QPlainTextEdit* meUwagi = nullptr;
    TXEdit* xedNetto = nullptr;
    TXEdit* xedKwotaVat = nullptr;
    TXComboBox* xcbStawkaVat = nullptr;
    TXEdit* xedBrutto = nullptr;
    QWidget* paKres = nullptr;
    TXEdit* edKodKres = nullptr;
    QLabel* laKodInfo = nullptr;
    platform::grid::TXDBGrid* dbgPozPz = nullptr;
    TxDataSet* qPozPz = nullptr;
    platform::ui::TFlatButton* sbDodajPoz = nullptr;
    platform::ui::TFlatButton* sbEdytujPoz = nullptr;
    platform::ui::TFlatButton* sbUsunPoz = nullptr;
    platform::ui::TFlatButton* sbKnt = nullptr;
    platform::ui::TFlatButton* sbPrc = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // After an item changed: the items again and the totals.
    void itemsChanged();

    QString m_warehouseId = QStringLiteral("1");
    QString m_type = QStringLiteral("PZ");
    bool m_shown = false;
};

}  // namespace warehouse
