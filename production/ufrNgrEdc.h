#pragma once

#include "production/LineGroupEditor.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;
class TXDateTimePicker;
namespace platform::ui {
class TFlatButton;
}

namespace production {

// The editor of one line repair (NAPRAWY_GRUPY): the line (fixed), the reporting employee,
// the damage and repair moments, the downtime, the done flag, the total cost and the
// description, with the machine repairs of the line's components in its tab. A new line
// repair is inserted as the editor opens, so that machine repairs can be attached before the
// first save; the editor's document session undoes all of it on cancel. Confirming copies
// reporter, downtime, both moments and the done flag onto every machine repair.
class TfrNgrEdc : public LineGroupEditor {
    Q_OBJECT
public:
    TfrNgrEdc(const QString& id, core::TStringMap* params, QWidget* owner);

    int Prepare() override;
    int CreateNewId() override;
    bool Validate() override;
    int AfterLoad(core::TStringMap& values) override;
    int BeforeSave(core::TStringMap& values) override;
    int AfterSave() override;
    void registerOwnControls() override;
    void openMembers(core::TStringMap* map) override;

    // The employee list: the chosen employee becomes the reporter.
    void sbTprClick();

    platform::ui::TFlatButton* sbGru = nullptr;  // hidden: the line stays
    QLineEdit* edPra = nullptr;
    platform::ui::TFlatButton* sbTpr = nullptr;
    TXDateTimePicker* dtpDataUsz = nullptr;
    TXDateTimePicker* dtpCzasUsz = nullptr;
    TXDateTimePicker* dtpDataNap = nullptr;
    TXDateTimePicker* dtpCzasNap = nullptr;
    QCheckBox* ckWyk = nullptr;
    QWidget* tsNap = nullptr;
};

// Opens the line repair id; the editor's result (the id after OK, else 0 or less).
int EditLineRepair(int id);
// A new line repair of the line; the new id after OK, else 0 or less.
int NewLineRepairForLine(int lineId);
// A new line repair for the request: the editor's result; -1 when the request has one already
// or the look-up failed, -2 when the request is missing.
int NewLineRepairForRequest(int requestId);
// The line repair of the request in the editor: its result; -1 when there is none.
int EditLineRepairOfRequest(int requestId);

}  // namespace production
