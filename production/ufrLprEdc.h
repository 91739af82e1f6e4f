#pragma once

#include "framework/uxfrEdc.h"

class QAction;
class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class TXDateTimePicker;
class TXEdit;
namespace platform::ui {
class TFlatButton;
}

namespace production {

// The editor of one production line, a MASZYNY row of kind 2: code, name, inventory number,
// start-up date, group, receiver, in or out of service and description. The receiver is an
// employee (with contractor 1) or a contractor above 1 (with the system employee); the
// stored receiver name is derived from them at each save. Saving registers the line's id in
// MASZYNYID and writes a history row of module 5, in the save's transaction.
class TfrLprEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrLprEdc(const QString& id, core::TStringMap* params, QWidget* owner);

    bool Validate() override;
    int SetControls() override;
    int AfterSave() override;
    int Prepare() override;
    int BeforeSave(core::TStringMap& values) override;
    int AfterLoad(core::TStringMap& values) override;

    // "Wybierz grupę": the machine-group picker; "OK" sets the group and shows its name.
    void sbGruClick();
    // The receiver: tag 0 an employee, tag 1 a contractor.
    void sbPrcKntClick(int tag);

    TXEdit* edKod = nullptr;
    TXEdit* edNazwa = nullptr;
    TXEdit* edNrInw = nullptr;
    TXDateTimePicker* dtpUr = nullptr;
    QLineEdit* edGru = nullptr;
    platform::ui::TFlatButton* sbGru = nullptr;
    QLineEdit* edOdb = nullptr;
    QToolButton* sbPrcKnt = nullptr;
    QAction* miPracownik = nullptr;
    QAction* miKontrahent = nullptr;
    QGroupBox* rgRuch = nullptr;
    QButtonGroup* rgRuchButtons = nullptr;
    QPlainTextEdit* meOpis = nullptr;

private:
    // Read by Validate for the save: the system employee and the receiver's name.
    QString m_systemEmployee;
    QString m_receiverName;
    // The state button checked for the stored line.
    int m_stateAtOpening = -1;
};

}  // namespace production
