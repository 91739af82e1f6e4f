#pragma once

#include "framework/uxfrEdc.h"

class QButtonGroup;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class TXComboBox;
class TXDateTimePicker;
class TXEdit;

namespace contractors {

// One media entry (MEDIA): of the whole enterprise ("Media globalne", no machine) or of one
// machine ("Media lokalne"), which may belong to one repair or one inspection. The net value,
// rate, VAT and gross follow each other as the user types. The save recomputes, in its own
// transaction, the cost of the repair and of the inspection the entry belonged to as loaded
// and as saved, so a refused recomputation undoes the save.
class TfrMedEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrMedEdc(const QString& id, core::TStringMap* params, QWidget* owner);

    bool Validate() override;
    int SetControls() override;
    int Prepare() override;
    int BeforeSave(core::TStringMap& values) override;
    int AfterLoad(core::TStringMap& values) override;
    bool ConfirmSave(const core::TStringMap& savedValues,
                     const core::TStringMap& currentValues) override;

    bool IsGlobal() const;

    void sbMrClick();
    void sbMasClick();
    void sbWydClick();
    // inspection true: "Wybierz przegląd", else "Wybierz naprawę".
    void sbNapPrzClick(bool inspection);
    void lbtPrzUsClick();
    void rgRodzajChange();
    void sbInfoClick();
    void edNettoChange();
    void edVatChange();

    QButtonGroup* rgRodzaj = nullptr;
    QToolButton* sbInfo = nullptr;
    QWidget* paMaszyna = nullptr;
    QLineEdit* edMas = nullptr;
    QToolButton* lbtMas = nullptr;
    QLineEdit* edPrz = nullptr;
    QToolButton* sbNapPrz = nullptr;
    QToolButton* lbtPrzUs = nullptr;
    QLineEdit* edRod = nullptr;
    QToolButton* lbtRdz = nullptr;
    TXEdit* edIlosc = nullptr;
    TXComboBox* cbJm = nullptr;
    TXDateTimePicker* dtpDataOd = nullptr;
    TXDateTimePicker* dtpDataDo = nullptr;
    TXEdit* edNetto = nullptr;
    TXComboBox* cbStawka = nullptr;
    TXEdit* edVat = nullptr;
    TXEdit* edBrutto = nullptr;
    TXEdit* edFakt = nullptr;
    TXDateTimePicker* dtpDataWpro = nullptr;
    QLineEdit* edPra = nullptr;
    QToolButton* LMDDockButton2 = nullptr;
    QPlainTextEdit* meUwagi = nullptr;
};

}  // namespace contractors
