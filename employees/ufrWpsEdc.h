#pragma once

#include "framework/uxfrEdc.h"
#include "platform/controls/StoredSpinBox.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TXComboBox;
class TXDateTimePicker;
class TXEdit;
namespace platform::ui {
class TFlatButton;
}

namespace employees {

// One item of equipment issued to an employee (WYPOSAZENIE2): a product of group 1, its
// quantity and unit, the dates, the issuer and an optional reminder some days before the
// usable-until date, written as the holder's notification with every save.
class TfrWpsEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrWpsEdc(const QString& id, core::TStringMap* params, QWidget* owner);

    bool Validate() override;
    int SetControls() override;
    // The item's reminder; a reminder that cannot be written refuses the save.
    int AfterSave() override;
    int Prepare() override;
    // The reminder days, or "NULL" with the box unticked (a stored item's days kept as read
    // while its box stays unticked as it opened).
    int BeforeSave(core::TStringMap& values) override;
    int AfterLoad(core::TStringMap& values) override;

    void btProdClick();
    void sbMasClick();
    void ckPrzypomnienieClick();

    QLineEdit* edProd = nullptr;
    platform::ui::TFlatButton* btProd = nullptr;
    TXEdit* edIlosc = nullptr;
    TXComboBox* cbJm = nullptr;
    TXDateTimePicker* dtDataWydania = nullptr;
    TXDateTimePicker* dtDataUzywalnosci = nullptr;
    QCheckBox* ckPrzypomnienie = nullptr;
    StoredSpinBox* spDni = nullptr;
    QLabel* la4 = nullptr;
    QLineEdit* edPraWydal = nullptr;
    platform::ui::TFlatButton* sbMas = nullptr;
    QPlainTextEdit* meUwagi = nullptr;

private:
    // A stored item opened with its reminder box unticked.
    bool m_openedWithoutReminder = false;
};

}  // namespace employees
