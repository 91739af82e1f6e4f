#pragma once

#include "framework/uxfrEdc.h"
#include "platform/controls/StoredSpinBox.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

class QTabWidget;
class TXDateTimePicker;
class TXEdit;
namespace platform::ui {
class TFlatButton;
}

namespace production {

// The editor of one event (PRZEZBROJENIA) of a machine, equipment item, tool or line: the
// device (required), the employee, the kind, three dates, the product batch, reason,
// parameters and remarks, and the duration and downtime as days, hours and minutes.
class TfrPrzezEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrPrzezEdc(const QString& id, core::TStringMap* params, QWidget* owner);

    int Prepare() override;
    int SetControls() override;
    bool Validate() override;
    int AfterLoad(core::TStringMap& values) override;

    // A spin edit changed: once the form has loaded, both durations into the values.
    void seDChange();
    void btMasClick();
    void sbKntClick();
    void sbPrdClick();
    void lbtPrdUsClick();
    // The captions of a machine or equipment item (anything but a production line); a kind
    // not read (the cause told once) puts "(nie odczytano)" in the device's caption.
    void ShowDeviceKind();

    QLabel* Label17 = nullptr;
    QLineEdit* edMas = nullptr;
    platform::ui::TFlatButton* btMas = nullptr;
    QLineEdit* edPra = nullptr;
    platform::ui::TFlatButton* sbKnt = nullptr;
    QLineEdit* edPrd = nullptr;
    platform::ui::TFlatButton* sbPrd = nullptr;
    platform::ui::TFlatButton* lbtPrdUs = nullptr;
    TXDateTimePicker* dtpDataPlan = nullptr;
    TXDateTimePicker* dtpDataWyk = nullptr;
    TXDateTimePicker* dtDataZatrzymania = nullptr;
    TXEdit* edPartia = nullptr;
    StoredSpinBox* seD = nullptr;
    StoredSpinBox* seG = nullptr;
    StoredSpinBox* seM = nullptr;
    StoredSpinBox* seDp = nullptr;
    StoredSpinBox* seGp = nullptr;
    StoredSpinBox* seMp = nullptr;
    QTabWidget* pcOpis = nullptr;
    QPlainTextEdit* mePowod = nullptr;
    QPlainTextEdit* meParametry = nullptr;
    QPlainTextEdit* meUwagi = nullptr;

private:
    bool m_armed = false;
};

}  // namespace production
