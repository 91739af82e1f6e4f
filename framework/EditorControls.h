#pragma once

#include <QString>

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QWidget;
class StoredSpinBox;
class TXDateTimePicker;
namespace platform::ui {
class TButtonBar;
class TFlatButton;
class TGradientPanel;
}  // namespace platform::ui

// Controls that record editors lay out again and again, built one way.

// The edit box of a linked lookup: shows the linked row's name and takes no typing (read
// only, or disabled when disabled is true).
QLineEdit* NewLookupEdit(QWidget* parent, const char* name, bool disabled = false);
// The small find button beside a lookup edit box, with its hint.
platform::ui::TFlatButton* NewPickButton(QWidget* parent, const char* name, const QString& hint);
// A lookup edit box and its button in one row, the edit box stretching.
QHBoxLayout* NewLookupRow(QWidget* edit, QWidget* button);
// A date or time picker in the display format, with or without its tick box.
TXDateTimePicker* NewDatePicker(QWidget* parent, const char* name, const QString& format,
                                bool checkBox);
// A narrow spin edit of whole numbers from 0 to maximum, keeping a value read as read.
StoredSpinBox* NewSpinEdit(QWidget* parent, const char* name, int maximum);
// Shows a stored count of minutes in days, hours and minutes spin edits, each holding its part
// as read (a days part past the box's range is shown as its maximum); a blank or no number
// shows zeros and holds blanks.
void MinutesToSpinEdits(StoredSpinBox* days, StoredSpinBox* hours, StoredSpinBox* minutes,
                        const QString& minutesText);
// The count of minutes the spin edits give a save: as read while the clerk changed none of them
// (a blank as blank), else the days, hours and minutes as minutes, a box he left untouched
// giving its part as read.
QString SpinEditsToMinutes(const StoredSpinBox* days, const StoredSpinBox* hours,
                           const StoredSpinBox* minutes);
// Refills the unit box from sql (the unit's id, then its text) with currentUnit selected, then
// selects the default unit (FK_JM) of the row of table whose keyColumn is key, when it has one.
void SelectDefaultUnit(QComboBox* units, const QString& sql, int currentUnit, const QString& table,
                       const QString& keyColumn, const QString& key);

// The record editors' frame, for a dialog of their kind that is not a record editor: the
// editors' background on the dialog, the title band across their top (caption in white
// on the gradient) and the bar of "&Zatwierdź" (sbOK) and "&Anuluj" (sbAnuluj) at their foot.
void SetEditorBackground(QWidget* dialog);
platform::ui::TGradientPanel* NewEditorTitle(QWidget* parent, const QString& caption);
platform::ui::TButtonBar* NewEditorButtonBar(QWidget* parent, platform::ui::TFlatButton** ok,
                                             platform::ui::TFlatButton** cancel);
