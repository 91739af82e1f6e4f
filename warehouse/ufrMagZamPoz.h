#pragma once

#include <QDialog>
#include <QString>
#include <utility>
#include <vector>

class QLabel;
class TXComboBox;
class TXEdit;
namespace core {
class CardColumns;
}
namespace platform::ui {
class TFlatButton;
class TGradientPanel;
}  // namespace platform::ui

namespace warehouse {

// The dialog of one purchase-order item (POZYCJE_ZAM). Adding, the part is picked from the
// catalogue: its code, name, catalogue number, stock and producer are copied into the item,
// the quantity is proposed from the part's order quantity (or its shortage below the
// minimum stock) and the prices from the part's newest order item. Net price, VAT amount,
// rate and gross price follow each other while typed. The item is written at once when
// confirmed; the order editor's document session undoes it with the order.
class TfrMagZamPoz : public QDialog {
    Q_OBJECT
public:
    explicit TfrMagZamPoz(QWidget* owner = nullptr);

    // A new item of the order: 1 when it was inserted (its id is then in ItemId), else 2.
    int ExecuteAdd(const QString& orderId);
    // The item: 1 when it was updated, else 2.
    int ExecuteEdit(const QString& itemId);

    // The part picker; a chosen part fills the part's boxes and the proposals.
    void sbSzukajCzeClick();
    // Fills the boxes of the part from the picker's answer (id, name, code, catalogue
    // number, stock, producer name, address, code) and proposes quantity and prices.
    void ApplyPart(const QStringList& answer);
    void sbOKClick();
    // Net, VAT and gross kept consistent (TMainForm::CalculateVat's rule).
    void CalculateVat();
    bool InsertItem();
    bool UpdateItem();
    // The columns a save of a stored item writes, with their literals.
    std::vector<std::pair<QString, QString>> itemColumns() const;

    QString OrderId;
    QString ItemId;
    QString PartId = QStringLiteral("0");
    bool EditMode = false;

    platform::ui::TGradientPanel* lblHeader = nullptr;
    TXEdit* xedCzeSztuk = nullptr;
    QLabel* laJednostka = nullptr;
    TXEdit* edCzeKod = nullptr;
    platform::ui::TFlatButton* sbSzukajCze = nullptr;
    TXEdit* edCzeNazwa = nullptr;
    TXEdit* xedNumerKat = nullptr;
    TXEdit* xedCzeStan = nullptr;
    TXEdit* xedProNazwa = nullptr;
    TXEdit* xedProAdres = nullptr;
    TXEdit* xedProKod = nullptr;
    TXEdit* xedNetto = nullptr;
    TXEdit* xedKwotaVat = nullptr;
    TXEdit* xedBrutto = nullptr;
    TXComboBox* xcbStawkaVat = nullptr;
    platform::ui::TFlatButton* sbOK = nullptr;
    platform::ui::TFlatButton* sbAnuluj = nullptr;

private:
    // The stored item into the controls; false when it is not there.
    bool loadItem();
    void showUnit();
    // The columns the clerk changed since the editor showed the stored item: an update
    // writes these alone.
    core::CardColumns* m_columns = nullptr;
    bool m_filling = false;
};

// Inserts one POZYCJE_ZAM row from its fourteen ready SQL literals, in the column order
// id_zam_poz, sztuk_poz, cena_netto_poz, kwota_vat_poz, stawka_vat_poz, cena_brutto_poz,
// cze_nazwa_poz, cze_kod_poz, cze_numer_kat_poz, cze_stan_poz, id_cze_poz, pro_nazwa_poz,
// pro_adres_poz, pro_kod_poz. The new item's id; -1 when the insert failed.
int InsertOrderItemRow(const QStringList& values);

}  // namespace warehouse
