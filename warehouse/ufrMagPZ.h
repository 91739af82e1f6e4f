#pragma once

#include "warehouse/StockDocumentEditor.h"

namespace warehouse {

// The editor of one receipt document (PZ): a goods receipt, or the receiving side of a
// transfer (MM+), which is only edited here. A new receipt gets its header row, numbered,
// at once; the items are added (picked, or by a scanned bar code), changed and deleted
// through the item editor, and the totals with the common VAT rate follow every change.
// Everything it writes is one document: "&Anuluj" undoes the header row and the items.
class TfrMagPZ : public StockDocumentEditor {
    Q_OBJECT
public:
    // id "0" with "_@VAL#ID_MGZ_PZ" in params: a new receipt in that warehouse.
    TfrMagPZ(const QString& id, core::TStringMap* params, QWidget* owner);

    // A new receipt in the warehouse (empty: warehouse 1). 1 saved, 2 cancelled or the
    // header row could not be made.
    static int NewDocument(const QString& warehouseId, QWidget* owner);
    // An existing receipt or MM+ document. 1 saved, 2 cancelled.
    static int EditDocument(const QString& documentId, QWidget* owner,
                            core::DocumentSession* lent = nullptr);

    int SetControls() override;
    int AfterLoad(core::TStringMap& values) override;
    bool Validate() override;
    int BeforeSave(core::TStringMap& values) override;
    // A cancel ("&Anuluj", Esc, closing the window) of a receipt whose new lots other
    // workstations issued from cannot be undone: the first says so and the editor stays
    // open; a second one, after the question, saves the receipt as it stands (its totals and
    // receiver as "&Zatwierdź" writes them, without its checks) and closes it.
    void done(int result) override;

    // The warehouse's id and name.
    void SetWarehouse(const QString& warehouseId);
    // The totals and the common VAT rate of the items into the totals boxes.
    void RecalcTotals();
    void RefreshItems();

    // Handlers.
    void sbKntClick();
    void sbPrcClick();

    QLabel* Label3 = nullptr;
    TXEdit* edKontrahent = nullptr;
    TXEdit* edPrzyjal = nullptr;
    TXEdit* xedNumerDok = nullptr;
    TXEdit* xedNetto = nullptr;
    TXEdit* xedKwotaVat = nullptr;
    TXComboBox* xcbStawkaVat = nullptr;
    TXEdit* xedBrutto = nullptr;
    platform::ui::TFlatButton* sbKnt = nullptr;
    platform::ui::TFlatButton* sbPrc = nullptr;

protected:
    int createHeaderRow(const QString& warehouseId, const NewDocumentTexts& texts) override;
    QString documentKind() const override;
    int openNewItem(const QString& partId) override;
    int openItem(const QString& itemId) override;
    int deleteItemRow(const QString& itemId) override;
    // The items again and the totals.
    void itemsChanged() override;

private:
    QString m_warehouseId = QStringLiteral("1");
    QString m_type = QStringLiteral("PZ");
    // The lots the receipt had when the editor opened: a cancel does not remove them.
    QStringList m_lotsAtOpen;
    bool m_cancelRefused = false;
    // Set while a refused cancel saves the receipt as it stands.
    bool m_savingAsItStands = false;
};

}  // namespace warehouse
