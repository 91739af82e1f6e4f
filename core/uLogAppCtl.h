#pragma once

#include <QChar>
#include <QList>
#include <QMetaType>
#include <QString>
#include <stdexcept>

#include "core/TStringMap.h"

class QAbstractButton;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QWidget;
class TXEdit;

namespace platform::ui {
class TCheckDatePicker;
}

// The control helpers of uLogApp: combo boxes filled from SQL with an id behind each item,
// selection by text or id, stored values written into controls, date pickers read as
// texts and SQL literals, and the shared key filter. The fillers run on the data module's
// select query (DMMaszyny->qDynamicSelect) and replace what it held, so no caller may be
// walking that query when it fills a combo box.
namespace core {

// The id of a combo item, carried as the item's data (Qt::UserRole).
struct TId {
    qint32 id = 0;
};

// A text id of a combo item; "-1" and "-2" mark the items for all records and for all
// records split by warehouse.
struct TComboId {
    QString id;
};

// A stored value that cannot be read as the control needs it (a date, a yes/no).
class ConvertError : public std::runtime_error {
public:
    explicit ConvertError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Fills the combo box with column 0 of every row of sql. Options (read without message):
// "DONTCLEAR" non-empty keeps the items already there; "DISTINCT" non-empty skips a text
// the combo box already holds; "SET_VALUE" non-empty selects that text afterwards, else
// the item "0". A failing statement is reported by DoSel and adds no row. Answers 1.
int FillCombo(QComboBox* combo, const QString& sql, const TStringMap* options = nullptr);

// Clears the combo box (items and text) and fills it with column 1 of every row of sql,
// each item carrying column 0 as its TId; a non-empty emptyText puts an item with TId 0
// first. Then SelectById(selectedId). A failing statement is reported by DoSel. Answers 1.
int FillComboWithIds(QComboBox* combo, const QString& sql, int selectedId,
                     const QString& emptyText);

// Fills the combo box with column 1 of every row of sql, each item carrying column 0 as
// its TComboId; a non-empty allText puts an item with "-1" first, a non-empty
// allByWarehouseText one with "-2" after it. Then SelectByComboId(selectedId). Answers 0;
// a failing statement shows "Błąd zapytania :\n " + sql (a fault of the database its
// sentence instead), leaves the combo box as it was and answers -1.
int FillComboWithComboIds(QComboBox* combo, const QString& sql, const QString& selectedId,
                          const QString& allText, const QString& allByWarehouseText);

// Selects the last item whose TId holds id (items without a TId are skipped); no match
// leaves the selection. Answers id.
int SelectById(QComboBox* combo, int id);
// The TId of the selected item; 0 when nothing is selected or the item carries none.
int SelectedId(const QComboBox* combo);
// Selects the last item whose TComboId holds id; no match leaves the selection. Answers 1.
int SelectByComboId(QComboBox* combo, const QString& id);
// The TComboId of the selected item; empty when nothing is selected or it carries none.
QString SelectedComboId(const QComboBox* combo);

// Selects the item with text, else the one with secondText, else none. 1 when one of the
// two was found, else 0. Texts are compared whole, without regard to letter case, as the
// fixed code expects a combo box to search.
int SelectComboText(QComboBox* combo, const QString& text, const QString& secondText);

// Writes a stored value into a control by its class, each that fits in this order: an
// edit box (text); a date picker (an empty value is today, else the value read as a
// short date, with or without a time of day); a combo box when kind is not TD_ID
// (SelectComboText(value, "")); a TXComboBox when kind is TD_ID (SelectById with the
// value as an integer, -1 when it is not one); a memo (text); a check box (ticked by the
// value read as a yes/no: "True"/"False" or a number, 0 clears it; an empty value leaves
// it). Answers 1, or 0 for no control. Throws ConvertError for a date or yes/no that
// cannot be read.
int SetControlValue(QWidget* control, const QString& value, int kind);

// An empty (trimmed) text gives the current date and time and clears the picker's check
// box; otherwise the check box is ticked and the date read from the text (ConvertError
// when it is no date; the picker is then left as it was).
void SetDatePickerValue(platform::ui::TCheckDatePicker* picker, const QString& text);
void SetDatePickerValue(QDateTimeEdit* picker, const QString& text);
// The date as a short date text; "NULL" when the picker's check box is shown and clear.
QString DatePickerValue(const platform::ui::TCheckDatePicker* picker);
QString DatePickerValue(const QDateTimeEdit* picker);
// The date as a quoted SQL literal; NULL (unquoted) when the check box is shown and clear.
// Kept as part of the public interface; nothing in the program calls them.
QString DatePickerSqlValue(const platform::ui::TCheckDatePicker* picker);
QString DatePickerSqlValue(const QDateTimeEdit* picker);

// The shared key filter of the edit boxes: # ' * [ ^ become the null character (the key
// is dropped); every other character passes.
QChar FilterKey(QChar key);
// Drops the keys FilterKey refuses when they are typed into the control (a memo or any
// other widget that is no TXEdit); the filter belongs to the control.
void InstallKeyFilter(QWidget* control);

// Makes the edit box a password box: masked, and taking every character (an apostrophe
// too), since a password is only ever hashed and never goes into SQL.
void SetPasswordBox(TXEdit* edit);

// Writes "0" into an edit box or editable combo box whose text is blank.
void ZeroIfEmpty(QWidget* control);
// textIfTicked when the box is ticked, else textIfNot.
QString CheckedText(const QAbstractButton* box, const QString& textIfTicked,
                    const QString& textIfNot);
// Enables the four controls exactly when the box is not ticked; null controls are skipped.
void DisableWhenChecked(QWidget* first, QWidget* second, QWidget* third, const QAbstractButton* box,
                        QWidget* fourth);

// Replaces the combo box's items by the column WYNIK of every row of sql, run on the data
// module's insert query (TDMMaszyny::DoFillCombo). false for a blank sql (the combo box is
// untouched) or an error while reading (the items read so far remain); a failing open
// throws DbError.
bool DoFillCombo(QComboBox* combo, const QString& sql);

// The control's text (a label, a button or check box, a group box, an edit box) becomes
// the display name of the extra field named by the control's objectName (ExtraFieldName),
// and so does its tool tip. Answers true.
bool SetExtraFieldCaption(QWidget* control);
// The control's text becomes LastChangeText(map): "Ostatnie zmiany: login (date) ", or
// empty for a null map or an empty DATA_ZM.
void ShowLastChange(QWidget* control, const TStringMap* map);
// Splits a count of minutes into the days, hours and minutes edit boxes (MinutesToParts), each
// part a stored value of a TXEdit (TXEdit::ShowStoredValue).
void MinutesToEdits(QLineEdit* days, QLineEdit* hours, QLineEdit* minutes,
                    const QString& minutesText);

// The check every save of a form with number boxes runs before it reads them: a TXEdit, or an
// editable TXComboBox, of form's window that takes numbers only and holds a text that is no
// number (TXEditRules::HoldsNoNumber; a box still being typed in as TXEdit::TextAsLeft reads it)
// refuses the save. False, after the warning NoNumberText naming the first such box by its label
// (BoxLabel), with the box's tab brought to the front and the focus in the box; true when every
// number box holds a number or nothing. So such a text is never written as 0, NULL or as it
// stands; a blank box is left to what its save makes of it. moreBoxes are edit boxes of form
// that a save reads as numbers whatever keys they take (an editor's field of a number kind);
// their texts are held to the same rule. wholeBoxes are such boxes that a save reads as whole
// numbers (an editor's integer or id field): "1,5", "1.5" or "12abc" in them refuses the save
// too, as in a box of whole numbers.
// A TXEdit is checked on the text its save reads (TXEdit::TextToSave): none while it shows the
// value read for it, which is written as read; a box of WholeNumbers is held to whole numbers,
// and a negative number the clerk put into a box whose keys cannot type a minus sign is refused
// (NegativeNumberText).
bool CheckNumberBoxes(QWidget* form, const QList<QLineEdit*>& moreBoxes = {},
                      const QList<QLineEdit*>& wholeBoxes = {});
// CheckNumberBoxes for the one box of a dialog that asks for a value and saves nothing (a
// print's parameter): its warning asks for the number without "nic nie zapisano".
bool CheckAskedNumber(TXEdit* box);
// The label the layouts of box's parents lay out before it (in its row of a form or grid
// layout, or beside it in a box layout; for a box in a nested row, before that row), without
// its colon and accelerator; empty when there is none. A box of a grid layout without one is
// named by its column's heading (a label above it) and its row's label (in the first column):
// "Stawka wynagodzenia, wiersz II".
QString BoxLabel(const QWidget* box);

}  // namespace core

Q_DECLARE_METATYPE(core::TId)
Q_DECLARE_METATYPE(core::TComboId)
