#pragma once

#include "framework/uxfrEdc.h"

class QLabel;
class QPlainTextEdit;
class TXComboBox;
class TXEdit;

namespace platform::ui {
class TFlatButton;
}

namespace warehouse {

// The spare-part editor over CZESCI: name, code (a new part is offered the next numeric
// code), bar code, type, minimum stock, unit, catalogue number, producer, supplier,
// drawing file, the two extra fields, order quantity and description. The code and a bar
// code that is given are unique among parts (trimmed, any letter case). After the row is
// written the part's stock data is refreshed; when that fails the whole save is undone.
class TfrCzeEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrCzeEdc(const QString& id, core::TStringMap* params, QWidget* owner);

    int Prepare() override;
    int SetControls() override;
    bool Validate() override;
    int BeforeSave(core::TStringMap& values) override;
    int AfterLoad(core::TStringMap& values) override;
    int AfterSave() override;

    // Handlers.
    void LMDDockButton1Click();  // "Wybierz typ części"
    void sbProducentClick();
    void sbDostClick();
    void sbMieClick();           // "Wybierz plik"
    void LMDDockButton2Click();  // "Otwórz"

    TXEdit* edNazwa = nullptr;
    TXEdit* edKod = nullptr;
    TXEdit* edKodKres = nullptr;
    TXEdit* edCzt = nullptr;
    TXEdit* edStanMinCze = nullptr;
    TXComboBox* xcbJednostka = nullptr;
    TXEdit* edNrKat = nullptr;
    TXEdit* edProd = nullptr;
    TXEdit* edLink = nullptr;
    TXEdit* edDost = nullptr;
    QLabel* dod_cze1 = nullptr;
    QLabel* dod_cze2 = nullptr;
    TXEdit* eddod_cze1 = nullptr;
    TXEdit* eddod_cze2 = nullptr;
    TXEdit* edZamPo = nullptr;
    QPlainTextEdit* meOpis = nullptr;
    platform::ui::TFlatButton* LMDDockButton1 = nullptr;
    platform::ui::TFlatButton* sbProducent = nullptr;
    platform::ui::TFlatButton* sbMie = nullptr;
    platform::ui::TFlatButton* LMDDockButton2 = nullptr;
    platform::ui::TFlatButton* sbDost = nullptr;

private:
    void chooseContractor(const QString& field, TXEdit* edit, const QString& title);
};

}  // namespace warehouse
