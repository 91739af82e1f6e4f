#pragma once

#include <QString>
#include <functional>

#include "core/TStringMap.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QWidget;
class TXDateTimePicker;
class TxfrEdc;

// The pieces the three rental editors (issue, return, reservation) share: their rows of a
// caption, a read-only box and a pick button, the drop-down pick buttons, the look-ups
// that fill the boxes after loading and the pickers that fill them afterwards. The value
// of a box lives in the editor's Values under its field.
namespace contractors {

// One row of an editor's form: the caption in column 0, the widget in column 1.
void AddFormRow(QGridLayout* grid, int row, const QString& caption, QWidget* widget);
// A read-only box that shows a picked record, with its pick button beside it (button may
// be null); both go into the form row.
QLineEdit* AddPickRow(QGridLayout* grid, int row, const QString& caption, const char* name,
                      QWidget* button);
// A date box without tick box, "yyyy-MM-dd".
TXDateTimePicker* NewRentalDate(QWidget* parent, const char* name);
// The remarks box: at most 24000 characters, a vertical scroll bar, keys through FilterKey.
QPlainTextEdit* NewRemarks(QWidget* parent, const char* name);
// A pick button; with menu items it drops down a menu and its own click runs the first
// item's action. The actions are given by item text.
QToolButton* NewPickButton(QWidget* parent, const char* name, const QString& hint);
void AddPickMenuItem(QToolButton* button, const QString& text, const std::function<void()>& action);

// Display texts of the look-ups: empty when no row matches (so id 0 shows nothing).
QString MachineCode(const QString& machineId);
QString EmployeeSurnameFirst(const QString& employeeId);
QString EmployeeFirstNameFirst(const QString& employeeId);
// The borrower (or returner): the contractor's name when ID_KNT_WYP is not "1", else the
// employee of ID_PRA_WYP, first name first.
QString BorrowerText(const core::TStringMap& values);

// PickEmployee into the field: its ID_PRA, and the box shows surname, a blank and first
// name. False when nothing was chosen.
bool PickEmployeeInto(TxfrEdc& editor, const QString& field, QLineEdit* box);
// The borrower as an employee (ID_PRA_WYP, ID_KNT_WYP "1") or as a contractor (ID_KNT_WYP,
// ID_PRA_WYP "0"): never both.
bool PickEmployeeBorrower(TxfrEdc& editor, QLineEdit* box);
bool PickContractorBorrower(TxfrEdc& editor, QLineEdit* box);
// The machine the item goes to (ID_MASDOT_WYP): every machine, or only those linked to the
// item (ID_MAS_WYP) when linked; the box shows its name.
bool PickTargetMachine(TxfrEdc& editor, bool linked, QLineEdit* box);
// PickLocation into ID_MIE_WYP (the box shows NAZWA_MIE) / PickMachineState into
// ID_SMS_WYP (NAZWA_SMS).
bool PickRentalLocation(TxfrEdc& editor, QLineEdit* box);
bool PickRentalState(TxfrEdc& editor, QLineEdit* box);

// The text read as a number with either decimal separator; 0 when it is none.
double NumberOrZero(const QString& text);

// The WYPOZYCZENIA row with that id into row; false unless exactly one row answers.
bool ReadRentalRow(const QString& id, core::TStringMap& row);

}  // namespace contractors
