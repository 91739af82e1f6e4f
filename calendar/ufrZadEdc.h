#pragma once

#include "framework/uxfrEdc.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class TXDateTimePicker;
namespace platform::ui {
class TFlatButton;
}

namespace calendar {

// One calendar event: its date, machine, reporting and receiving employee, type,
// description and approval. An event is approved exactly when it has an approval date;
// removing the date removes the approver too. The type of an existing event is fixed.
class TfrZadEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrZadEdc(const QString& id, core::TStringMap* params, QWidget* owner);

    bool Validate() override;
    int SetControls() override;
    int AfterSave() override;
    int Prepare() override;
    int BeforeSave(core::TStringMap& values) override;
    int AfterLoad(core::TStringMap& values) override;

    void sbMasClick();
    void sbTpzClick();
    // Picks an employee into field, showing "surname first name" in edit.
    void pickEmployee(const QString& field, QLineEdit* edit);

    TXDateTimePicker* dtpData_od = nullptr;
    QCheckBox* ckStatus = nullptr;
    QPlainTextEdit* meOpis = nullptr;
    QLineEdit* edMas = nullptr;
    QLineEdit* edPracZgl = nullptr;
    QLineEdit* edPrac = nullptr;
    QLineEdit* edTpz = nullptr;
    QLineEdit* edPracWyk = nullptr;
    TXDateTimePicker* dtpData_Zat = nullptr;
    platform::ui::TFlatButton* sbMas = nullptr;
    platform::ui::TFlatButton* sbPracZgl = nullptr;
    platform::ui::TFlatButton* sbPrac = nullptr;
    platform::ui::TFlatButton* sbTpz = nullptr;
    platform::ui::TFlatButton* sbPracZatw = nullptr;
};

}  // namespace calendar
