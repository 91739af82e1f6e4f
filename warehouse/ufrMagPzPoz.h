#pragma once

#include "framework/uxfrEdc.h"

class QLabel;
class TXComboBox;
class TXEdit;

namespace platform::ui {
class TFlatButton;
}

namespace warehouse {

// One item of a receipt document (POZYCJE_PZ): the part, chosen among the parts in stock
// of the document's warehouse or handed over by the caller, its quantity, the unit prices
// net, VAT and gross with the VAT rate, and a series. The part's code, name, catalogue
// number and unit and its producer's name and code are copied into the item, so the
// receipt keeps what the part looked like then. The row and the part's stock refresh are
// one save: when the refresh fails nothing is written. An existing item keeps its part;
// on an MM+ document its quantity is fixed too.
class TfrMagPzPoz : public TxfrEdc {
    Q_OBJECT
public:
    TfrMagPzPoz(const QString& id, core::TStringMap* params, QWidget* owner);

    // A new item of document documentId, with partId filled in unless it is "" or "0".
    // 1 saved, 2 cancelled.
    static int AddItem(const QString& documentId, const QString& partId, QWidget* owner);
    // Changes the item itemId. 1 saved, 2 cancelled.
    static int EditItem(const QString& itemId, QWidget* owner);

    int Prepare() override;
    int SetControls() override;
    int AfterLoad(core::TStringMap& values) override;
    bool Validate() override;
    int BeforeSave(core::TStringMap& values) override;
    int AfterSave() override;

    // The part's data into the part boxes, the unit and the producer boxes.
    void FillPart(const QString& partId);
    // Handlers.
    void sbSzukajCzeClick();
    void xedNettoChange();

    TXEdit* xedCzeSztuk = nullptr;
    TXEdit* xedNetto = nullptr;
    TXEdit* xedKwotaVat = nullptr;
    TXComboBox* xcbStawkaVat = nullptr;
    QLabel* laJednostka = nullptr;
    TXEdit* xedBrutto = nullptr;
    TXEdit* edCzeNazwa = nullptr;
    TXEdit* edCzeKod = nullptr;
    TXEdit* xedNumerKat = nullptr;
    TXEdit* xedProNazwa = nullptr;
    TXEdit* xedProKod = nullptr;
    TXEdit* edSeria = nullptr;
    platform::ui::TFlatButton* sbSzukajCze = nullptr;

private:
    // The part's copies (code, name, catalogue number, unit, producer) into values under
    // the item's columns; false when the part does not exist or a read failed (told). The
    // part becomes the chosen one.
    bool partValues(const QString& partId, core::TStringMap& values);

    // The chosen part, "0" while there is none.
    QString m_partId = QStringLiteral("0");
    // The document's warehouse (a new item's part is chosen among its stock).
    QString m_warehouseId;
    bool m_recalculating = false;
};

}  // namespace warehouse
