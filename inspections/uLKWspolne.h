#pragma once

#include <QString>
#include <initializer_list>

class QHBoxLayout;
class QLineEdit;
class QWidget;
class TxfmLstBaz;
namespace platform::ui {
class TFlatButton;
}

namespace inspections {

// The answer column of the checklists: a radio group "TAK", "NIE", "NIE DOTYCZY" stored
// as the same texts and written at once.
void SetAnswerColumnEditor(TxfmLstBaz& list);

// "first name surname" of the employee; empty when both are empty or there is no row,
// core::NotReadText when it could not be read (told).
QString EmployeeNameText(const QString& employeeId);

// Whether one of a card's boxes says core::NotReadText (a machine, a mileage or an employee
// whose read failed): then the card is neither printed nor saved, which would carry the text
// for the value, and a warning asks to choose again. False when every box holds its value.
bool CardNotRead(std::initializer_list<const QLineEdit*> boxes);

// The employee list for choosing the card's employee, located on currentId: the chosen
// id, or an empty text when nothing positive was chosen.
QString ChooseEmployeeId(const QString& currentId, QWidget* owner);

// A read-only edit as the cards show a machine or an employee.
QLineEdit* ReadOnlyEdit(QWidget* parent, const char* name);
// A small button beside such an edit.
platform::ui::TFlatButton* DockButton(QWidget* parent, const char* name, const QString& icon,
                                      const QString& hint);
// The bottom bar of a card with "Podgląd" and "Zapisz".
void AddPreviewSaveBar(TxfmLstBaz& list, platform::ui::TFlatButton*& preview,
                       platform::ui::TFlatButton*& save);

}  // namespace inspections
