#pragma once

#include "warehouse/StockDocumentEditor.h"

class QButtonGroup;
class QGroupBox;

namespace warehouse {

// The editor of one issue document (WZ): an internal issue "RW", an external "WZ" or a
// transfer out "MM-", whose saving makes the transfer-in receipt once. A new document gets
// its header row, numbered as an RW, at once; the number follows the kind and the date, and
// the kind, number, date, target warehouse and issuer are written into the header as they
// are chosen.
// Items are added (picked, or by a scanned bar code) and changed through the issue item
// editor and deleted here. Everything it writes is one document: "&Anuluj" undoes it all.
class TfrMagWz : public StockDocumentEditor {
    Q_OBJECT
public:
    // id "0" with "_@VAL#ID_MGZ_WZ" in params: a new document in that warehouse.
    TfrMagWz(const QString& id, core::TStringMap* params, QWidget* owner);

    // A new document in the warehouse (empty: warehouse 1). 1 saved, 2 cancelled or the
    // header row could not be made.
    static int ExecuteNew(const QString& warehouseId, QWidget* owner);
    // An existing document. 1 saved, 2 cancelled.
    static int ExecuteEdit(const QString& documentId, QWidget* owner);

    int SetControls() override;
    int AfterLoad(core::TStringMap& values) override;
    bool Validate() override;
    int BeforeSave(core::TStringMap& values) override;
    int AfterSave() override;

    // The source warehouse's id and name, and the target list for it.
    void SetSourceWarehouse(const QString& warehouseId);
    // The warehouses an MM- can go to (active ones only for a new document; for a login
    // with an employee only that employee's warehouses), id 1 preselected.
    void FillTargetWarehouses(const QString& sourceId);
    void ShowTargetWarehouse(bool show);
    // The kind's text: "RW", "WZ" or "MM-".
    QString KindText() const;
    int KindIndex() const;
    // The next number of the kind in the date's month, this document left out.
    void Renumber();
    void RefreshItems();

    // Handlers.
    void rgTypWzChange();
    void sbCksClick();
    void lbtCksUsClick();

    QGroupBox* rgTypWz = nullptr;
    QButtonGroup* rgTypWzButtons = nullptr;
    QLabel* laMagazyn = nullptr;
    TXComboBox* cbMagazyn = nullptr;
    TXEdit* edWystawil = nullptr;
    platform::ui::TFlatButton* SpeedButton1 = nullptr;
    QLabel* laOdebral = nullptr;
    TXEdit* edOdebral = nullptr;
    platform::ui::TFlatButton* sbSzukajOdebral = nullptr;
    TXEdit* edCks = nullptr;
    platform::ui::TFlatButton* sbCks = nullptr;
    platform::ui::TFlatButton* lbtCksUs = nullptr;

protected:
    int createHeaderRow(const QString& warehouseId, const NewDocumentTexts& texts) override;
    // A new document's number is stored with its kind, date and target as they are chosen.
    bool takeNumber(const QString& kind, QString& number, QString& sequence) override;
    QString documentKind() const override;
    int openNewItem(const QString& partId) override;
    int openItem(const QString& itemId) override;
    int deleteItemRow(const QString& itemId) override;
    void itemsChanged() override;

private:
    void setKind(int index);
    // The target warehouse as the header stores it: the chosen one for an MM-, else the
    // source.
    QString targetId() const;
    // A new document's target warehouse and issuer, written into its header as chosen.
    void storeTarget();
    void storeIssuer();

    QString m_sourceId = QStringLiteral("1");
    QString m_costCentre = QStringLiteral("NULL");
    QString m_storedIssuer;  // as the header holds it
};

}  // namespace warehouse
