#pragma once

#include "framework/uxfrEdc.h"
#include "warehouse/DocumentColumns.h"
#include "warehouse/uLogMag.h"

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

// What the receipt (PZ) and issue (WZ) editors share. The header row is made and numbered as
// a new document opens; items are added (picked, or by a scanned bar code), changed through
// the item editor and deleted here; a document open on another workstation is not edited. A
// subclass builds its form, calling the New... builders where its controls stand (so that the
// tab order follows the form).
class StockDocumentEditor : public TxfrEdc {
    Q_OBJECT
public:
    // The document's table ("PZ", "WZ"; its key is ID_<table>, the warehouse of a new one
    // ID_MGZ_<table>), the titles of a new and of an existing one, and the message of a
    // header row that could not be numbered.
    struct Kind {
        QString table;
        QString titleNew;
        QString titleEdit;
        QString numberFailure;
    };

    int Prepare() override;
    // The header as every editor opens it, then the items (and what follows from them): a
    // document whose items could not be read, or only in part, does not open (told).
    int Execute() override;
    // The header row at once, numbered under the warehouse's write lock, so that two
    // workstations never take one number (createHeaderRow).
    int CreateNewId() override;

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
    // The items and the buttons that add, edit and delete them.
    platform::grid::TXDBGrid* dbgPoz = nullptr;
    TxDataSet* qPoz = nullptr;
    platform::ui::TFlatButton* sbDodaj = nullptr;
    platform::ui::TFlatButton* sbEdytuj = nullptr;
    platform::ui::TFlatButton* sbUsun = nullptr;

protected:
    StockDocumentEditor(const QString& id, core::TStringMap* params, QWidget* owner, Kind kind);

    void showEvent(QShowEvent* event) override;

    // The number box (shown only), the date (today), the warehouse's name, the remarks and
    // the bar-code row with its red message.
    void newNumberBox();
    void newDateBox();
    void newWarehouseLabel();
    void newRemarksBox();
    void newBarcodePanel();
    // The items' grid (grid name, columns, the wide one) over their data set, whose rows are
    // told by key; a double click edits one.
    void newItemsList(QWidget* parent, const char* name,
                      const std::vector<DocumentItemColumn>& columns, const char* wideField,
                      int wideWidth, const QString& key);
    // "Dodaj", "Edytuj" and "Usuń" of the items, connected.
    void newItemButtons(QWidget* parent);
    // The items read again by sql, the current one kept.
    void reloadItemRows(const QString& sql);
    // In AfterLoad. A new document: its number from the header row, today, the user as the
    // person (personField). An existing one: its date stays, nothing is scanned, and an empty
    // or unreadable sequence reads 0.
    void loadNewHeader(core::TStringMap& values, const core::TStringMap& row, const QString& suffix,
                       const QString& personField);
    void freezeExisting(core::TStringMap& values);
    // The warehouse (empty: 1) named in edMgz; its id.
    QString showWarehouse(const QString& warehouseId);
    // The check that the document has items in itemsTable (linked by linkColumn): else the
    // message at the add button.
    bool checkHasItems(const QString& itemsTable, const QString& linkColumn,
                       const QString& message);
    // The next number of kind in the date's month into the number box and NUMER; false, both
    // left empty, when it could not be read (the cause told).
    bool renumberAs(const QString& kind);
    // For a save: a number the last renumbering could not read is read again; false when it
    // still cannot be (the save stops, nothing written).
    bool checkNumberRead();

    // The next number of kind in the date's month for the number box (this document left out);
    // false when it could not be had (told). An editor that stores its number as it is chosen
    // writes it here.
    virtual bool takeNumber(const QString& kind, QString& number, QString& sequence);
    // The new header row in the warehouse: its id (0 or less when not made, the failure shown).
    virtual int createHeaderRow(const QString& warehouseId, const NewDocumentTexts& texts) = 0;
    // The document's kind for its number.
    virtual QString documentKind() const = 0;
    // The item editor on a new item / on an item; its result (1 saved).
    virtual int openNewItem(const QString& partId) = 0;
    virtual int openItem(const QString& itemId) = 0;
    // Deletes the item; 1 when deleted.
    virtual int deleteItemRow(const QString& itemId) = 0;
    // After the items changed: reads them again (and what follows from them).
    virtual void itemsChanged() = 0;

private:
    // AddItem once the document is known to be this workstation's.
    void addItem(const QString& partId);

    Kind m_kind;
    QString m_itemKey;
    // The last renumbering read its number (a document opened keeps the one it was read with).
    bool m_numberRead = true;
};

}  // namespace warehouse
