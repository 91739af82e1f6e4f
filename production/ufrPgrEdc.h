#pragma once

#include "platform/controls/StoredSpinBox.h"
#include "production/LineGroupEditor.h"

class QLabel;
class QLineEdit;
class TXDateTimePicker;
namespace platform::ui {
class TFlatButton;
}

namespace production {

// The editor of one line inspection (PRZEGLADY_GRUPY): the line (fixed), the inspection
// type, the planned and done dates, the downtime, the total cost and the description, with
// the machine inspections of the line's components in its tab. A new line inspection is
// inserted as the editor opens, so that machine inspections can be attached before the first
// save; the editor's document session undoes all of it on cancel. Confirming copies type,
// downtime and both dates onto every machine inspection and keeps the line's reminder.
class TfrPgrEdc : public LineGroupEditor {
    Q_OBJECT
public:
    TfrPgrEdc(const QString& id, core::TStringMap* params, QWidget* owner);

    int Prepare() override;
    int CreateNewId() override;
    int AfterLoad(core::TStringMap& values) override;
    int AfterSave() override;
    void registerOwnControls() override;
    void openMembers(core::TStringMap* map) override;

    // The reminder of the line inspection id, with the lead days of spDni.
    int SyncReminder(const QString& id);
    // The inspection-type list: the chosen type becomes the line inspection's.
    void sbTprClick();

    QLineEdit* edTpr = nullptr;
    platform::ui::TFlatButton* sbTpr = nullptr;
    TXDateTimePicker* dtpDataPlan = nullptr;
    TXDateTimePicker* dtpDataWyk = nullptr;
    QLabel* Label7 = nullptr;
    StoredSpinBox* spDni = nullptr;
    QLabel* laDni = nullptr;
    QWidget* tsPrz = nullptr;
};

// Opens the line inspection id; the editor's result (the id after OK, else 0 or less).
int EditLineInspection(int id);
// A new line inspection of the line; the new id after OK, else 0 or less.
int NewLineInspectionForLine(int lineId);
// A new line inspection for the request: the editor's result; -1 when the request has one
// already or the look-up failed, -2 when the request is missing.
int NewLineInspectionForRequest(int requestId);
// The line inspection of the request in the editor: its result; -1 when there is none.
int EditLineInspectionOfRequest(int requestId);

}  // namespace production
