#pragma once

#include <QString>

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QSpinBox;
class QWidget;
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
// A narrow spin edit of whole numbers from 0 to maximum.
QSpinBox* NewSpinEdit(QWidget* parent, const char* name, int maximum);
// Splits a count of minutes into days, hours and minutes spin edits (MinutesToParts), and
// back: the spin edits as minutes (ToMinutes).
void MinutesToSpinEdits(QSpinBox* days, QSpinBox* hours, QSpinBox* minutes,
                        const QString& minutesText);
int SpinEditsToMinutes(const QSpinBox* days, const QSpinBox* hours, const QSpinBox* minutes);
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
