#pragma once

#include "framework/uxfrEdc.h"

class QLabel;
class QLineEdit;
class TXComboBox;
class TXEdit;

namespace platform::ui {
class TFlatButton;
}

namespace warehouse {

// One part reservation (REZERWACJE) of a repair ("N") or an inspection ("P"): the part and
// warehouse with the warehouse's stock, reserved and available figures, the person the parts
// are for, the quantity and the unit price. The openers preset the record, its kind and
// whether the parts count as issued. An existing reservation keeps its part and warehouse.
class TfrRezCzeEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrRezCzeEdc(const QString& id, core::TStringMap* params, QWidget* owner);

    int Prepare() override;
    int SetControls() override;
    int AfterLoad(core::TStringMap& values) override;
    bool Validate() override;
    int BeforeSave(core::TStringMap& values) override;
    int AfterSave() override;

    // Stock, reserved and available of the part in the selected warehouse, this
    // reservation's own unissued quantity left out of the reserved figure.
    void ShowStock();

    // Handlers.
    void sbCzescClick();
    void sbPracownikClick();

    QLabel* laDotyczy = nullptr;
    QLineEdit* edNazwaCze = nullptr;
    platform::ui::TFlatButton* sbCzesc = nullptr;
    TXComboBox* cbMagazyn = nullptr;
    QLabel* laStan = nullptr;
    QLabel* laZarezerwowanych = nullptr;
    QLabel* laDostepnych = nullptr;
    QLineEdit* edPra = nullptr;
    platform::ui::TFlatButton* sbPracownik = nullptr;
    TXEdit* edIlosc = nullptr;
    QLabel* laJednostka = nullptr;
    TXEdit* edCena = nullptr;

private:
    // The quantity and issued flag as stored, for the reserved figure of an existing row.
    QString m_storedQuantity;
    QString m_storedIssued;
};

}  // namespace warehouse
