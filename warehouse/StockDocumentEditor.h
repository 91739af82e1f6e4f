#pragma once

#include "framework/uxfrEdc.h"
#include "warehouse/uLogMag.h"

class QAbstractButton;
class QLabel;
class QPlainTextEdit;
class TXDateTimePicker;
class TXEdit;
class TxDataSet;

namespace warehouse {

// What the receipt (PZ) and issue (WZ) editors share. The header row is made and numbered as
// a new document opens; items are added (picked, or by a scanned bar code), changed through
// the item editor and deleted here; a document open on another workstation is not edited. A
// subclass builds its form, calling the New... builders where its controls stand (so that the
// tab order follows the form), and names its items with SetItems.
class StockDocumentEditor : public TxfrEdc {
    Q_OBJECT
public:
    // The item editor on a new item (with the part, unless "" or "0") / on the current item.
    void AddItem(const QString& partId);
    void EditItem();
    // Deletes the current item after the question; true when it was deleted.
    bool DeleteItem();

    // Handlers.
    void edKodKresEnter();
    void dtpDataChange();

    TXEdit* xedNumer = nullptr;
    TXDateTimePicker* dtpData = nullptr;
    QLabel* edMgz = nullptr;
    QPlainTextEdit* meUwagi = nullptr;
    QWidget* paKres = nullptr;
    TXEdit* edKodKres = nullptr;
    QLabel* laKodInfo = nullptr;

protected:
    StockDocumentEditor(const QString& id, core::TStringMap* params, QWidget* owner);

    void showEvent(QShowEvent* event) override;

    // The number box (shown only), the date (today), the warehouse's name, the remarks and
    // the bar-code row with its red message.
    void NewNumberBox();
    void NewDateBox();
    void NewWarehouseLabel();
    void NewRemarksBox();
    void NewBarcodePanel();
    // The items: their data set and key column, and the buttons that add and delete them.
    void SetItems(TxDataSet* items, const QString& key, QAbstractButton* add,
                  QAbstractButton* remove);

    // The end of Prepare: -1 for a document open on another workstation.
    int ClaimExisting();
    // The texts of a header row that cannot be made, and the end of CreateNewId with the
    // new row's id (-1 when it was not made: the failure was shown).
    static TNewDocumentTexts NewDocumentTexts(const QString& numberFailure);
    int TakeNewDocument(int id);
    // In AfterLoad. A new document: its number from the header row, today, the user as the
    // person (personField). An existing one: its date stays, nothing is scanned, and an empty
    // or unreadable sequence reads 0.
    void LoadNewHeader(core::TStringMap& values, const core::TStringMap& row, const QString& suffix,
                       const QString& personField);
    void FreezeExisting(core::TStringMap& values);
    // The warehouse (empty: 1) named in edMgz; its id.
    QString ShowWarehouse(const QString& warehouseId);
    // The check that the document has items in itemsTable (linked by linkColumn): else the
    // message at the add button.
    bool CheckHasItems(const QString& itemsTable, const QString& linkColumn,
                       const QString& message);
    // The next number of kind in the date's month into the number box and NUMER.
    void RenumberAs(const QString& kind);

    // The document's kind for its number.
    virtual QString DocumentKind() const = 0;
    // The item editor on a new item / on an item; its result (1 saved).
    virtual int OpenNewItem(const QString& partId) = 0;
    virtual int OpenItem(const QString& itemId) = 0;
    // Deletes the item; 1 when deleted.
    virtual int DeleteItemRow(const QString& itemId) = 0;
    // After the items changed: reads them again (and what follows from them).
    virtual void ItemsChanged() = 0;

private:
    TxDataSet* m_items = nullptr;
    QString m_itemKey;
    QAbstractButton* m_add = nullptr;
    QAbstractButton* m_remove = nullptr;
    bool m_shown = false;
};

}  // namespace warehouse
