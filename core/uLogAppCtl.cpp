#include "core/uLogAppCtl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <algorithm>
#include <utility>

#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "core/uLogAppText.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/SystemFormats.h"
#include "platform/ui/CheckDatePicker.h"

namespace core {

using platform::db::DbError;
using platform::db::Query;

namespace {

constexpr int kItemDataRole = Qt::UserRole;

// The select query after DoSel answered count; null when the statement failed.
Query* selectedRows(int count) {
    if (count < 0 || !DMMaszyny)
        return nullptr;
    return DMMaszyny->SharedSelectQuery();
}

// Qt selects the first item put into an empty combo box; the fillers keep the selection
// the combo box had before (none after clearing), as the callers expect.
class SelectionKeeper {
public:
    explicit SelectionKeeper(QComboBox* combo) : m_combo(combo), m_index(combo->currentIndex()) {}
    ~SelectionKeeper() { m_combo->setCurrentIndex(m_index); }
    SelectionKeeper(const SelectionKeeper&) = delete;
    SelectionKeeper& operator=(const SelectionKeeper&) = delete;

private:
    QComboBox* m_combo;
    int m_index;
};

// The index of the item with the whole text, compared without regard to letter case.
int findItemText(const QComboBox* combo, const QString& text) {
    return combo->findText(text, Qt::MatchFixedString);
}

// A stored date: the short date, or the short date with a time of day.
QDateTime readDate(const QString& text) {
    const QString trimmed = text.trimmed();
    const QDate date = QDate::fromString(trimmed, platform::db::shortDateFormat());
    if (date.isValid())
        return QDateTime(date, QTime(0, 0));
    QDateTime dateTime = QDateTime::fromString(trimmed, platform::db::dateTimeFormat());
    if (dateTime.isValid())
        return dateTime;
    dateTime = QDateTime::fromString(trimmed, QStringLiteral("yyyy-MM-dd HH:mm"));
    if (dateTime.isValid())
        return dateTime;
    throw ConvertError(QStringLiteral("'%1' nie jest poprawną datą").arg(text));
}

// A stored yes/no: "True"/"False" in any letter case, or a number (non-zero is yes).
bool readBoolean(const QString& text) {
    double number = 0.0;
    if (platform::db::parseNumber(text, number))
        return number != 0.0;
    if (text.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.trimmed().compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    throw ConvertError(QStringLiteral("'%1' nie jest poprawną wartością logiczną").arg(text));
}

void setDateTimeShown(platform::ui::TCheckDatePicker* picker, const QDateTime& value) {
    picker->setDateTime(value);
}

void setDateTimeShown(QDateTimeEdit* picker, const QDateTime& value) {
    picker->setDateTime(value);
}

void setControlText(QWidget* control, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
}

}  // namespace

int FillCombo(QComboBox* combo, const QString& sql, const TStringMap* options) {
    const bool dontClear = !PeekMapValue(options, QStringLiteral("DONTCLEAR")).isEmpty();
    const bool distinct = !PeekMapValue(options, QStringLiteral("DISTINCT")).isEmpty();
    const QString setValue = PeekMapValue(options, QStringLiteral("SET_VALUE"));

    if (!dontClear)
        combo->clear();
    if (Query* rows = selectedRows(DoSel(sql))) {
        SelectionKeeper keeper(combo);
        for (rows->first(); !rows->eof(); rows->next()) {
            const QString text = rows->text(0);
            if (!distinct || findItemText(combo, text) < 0)
                combo->addItem(text);
        }
    }
    if (!setValue.isEmpty())
        SelectComboText(combo, setValue, QStringLiteral("0"));
    return 1;
}

int FillComboWithIds(QComboBox* combo, const QString& sql, int selectedId,
                     const QString& emptyText) {
    combo->clear();
    combo->setEditText(QString());
    const int count = DoSel(sql);
    {
        SelectionKeeper keeper(combo);
        if (!emptyText.isEmpty())
            combo->addItem(emptyText, QVariant::fromValue(TId{0}));
        if (Query* rows = selectedRows(count)) {
            for (rows->first(); !rows->eof(); rows->next())
                combo->addItem(rows->text(1), QVariant::fromValue(TId{rows->field(0).asInteger()}));
        }
    }
    SelectById(combo, selectedId);
    return 1;
}

int FillComboWithComboIds(QComboBox* combo, const QString& sql, const QString& selectedId,
                          const QString& allText, const QString& allByWarehouseText) {
    Query* rows = DMMaszyny ? DMMaszyny->SharedSelectQuery() : nullptr;
    try {
        if (!rows)
            throw DbError(QStringLiteral("Brak połączenia z bazą danych"));
        rows->close();
        rows->setSql(sql);
        rows->open();
    } catch (const DbError& e) {
        if (!ShowDatabaseError(e))
            ShowSimpleMessage(QStringLiteral("Błąd zapytania :\n ") + sql);
        return -1;
    }
    combo->clear();
    {
        SelectionKeeper keeper(combo);
        if (!allText.isEmpty())
            combo->addItem(allText, QVariant::fromValue(TComboId{QStringLiteral("-1")}));
        if (!allByWarehouseText.isEmpty())
            combo->addItem(allByWarehouseText, QVariant::fromValue(TComboId{QStringLiteral("-2")}));
        for (rows->first(); !rows->eof(); rows->next())
            combo->addItem(rows->text(1), QVariant::fromValue(TComboId{rows->text(0)}));
    }
    SelectByComboId(combo, selectedId);
    return 0;
}

int SelectById(QComboBox* combo, int id) {
    int match = -1;
    for (int i = 0; i < combo->count(); ++i) {
        const QVariant data = combo->itemData(i, kItemDataRole);
        if (data.canConvert<TId>() && data.value<TId>().id == id)
            match = i;
    }
    if (match >= 0)
        combo->setCurrentIndex(match);
    return id;
}

int SelectedId(const QComboBox* combo) {
    const QVariant data = combo->currentData(kItemDataRole);
    return (combo->currentIndex() >= 0 && data.canConvert<TId>()) ? data.value<TId>().id : 0;
}

int SelectByComboId(QComboBox* combo, const QString& id) {
    int match = -1;
    for (int i = 0; i < combo->count(); ++i) {
        const QVariant data = combo->itemData(i, kItemDataRole);
        if (data.canConvert<TComboId>() && data.value<TComboId>().id == id)
            match = i;
    }
    if (match >= 0)
        combo->setCurrentIndex(match);
    return 1;
}

QString SelectedComboId(const QComboBox* combo) {
    const QVariant data = combo->currentData(kItemDataRole);
    return (combo->currentIndex() >= 0 && data.canConvert<TComboId>()) ? data.value<TComboId>().id
                                                                       : QString();
}

int SelectComboText(QComboBox* combo, const QString& text, const QString& secondText) {
    int index = findItemText(combo, text);
    if (index < 0)
        index = findItemText(combo, secondText);
    combo->setCurrentIndex(index);
    return index >= 0 ? 1 : 0;
}

int SetControlValue(QWidget* control, const QString& value, int kind) {
    if (!control)
        return 0;
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(value);
    if (auto* picker = qobject_cast<platform::ui::TCheckDatePicker*>(control))
        setDateTimeShown(picker, value.isEmpty() ? QDateTime(platform::clock::Today(), QTime(0, 0))
                                                 : readDate(value));
    if (auto* picker = qobject_cast<QDateTimeEdit*>(control))
        setDateTimeShown(picker, value.isEmpty() ? QDateTime(platform::clock::Today(), QTime(0, 0))
                                                 : readDate(value));
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && kind != TD_ID)
        SelectComboText(combo, value, QString());
    if (auto* combo = qobject_cast<TXComboBox*>(control); combo && kind == TD_ID) {
        bool ok = false;
        const int id = value.trimmed().toInt(&ok);
        SelectById(combo, ok ? id : -1);
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        memo->setPlainText(value);
    if (auto* memo = qobject_cast<QTextEdit*>(control))
        memo->setPlainText(value);
    if (auto* box = qobject_cast<QCheckBox*>(control); box && !value.isEmpty())
        box->setChecked(readBoolean(value));
    return 1;
}

void SetDatePickerValue(platform::ui::TCheckDatePicker* picker, const QString& text) {
    if (text.trimmed().isEmpty()) {
        picker->dateEdit()->setDateTime(platform::clock::Now());
        picker->setChecked(false);
        return;
    }
    const QDateTime value = readDate(text);
    picker->setChecked(true);
    picker->setDateTime(value);
}

void SetDatePickerValue(QDateTimeEdit* picker, const QString& text) {
    picker->setDateTime(text.trimmed().isEmpty() ? platform::clock::Now() : readDate(text));
}

QString DatePickerValue(const platform::ui::TCheckDatePicker* picker) {
    if (!picker->isChecked())
        return QStringLiteral("NULL");
    return picker->pickerDate().toString(platform::db::shortDateFormat());
}

QString DatePickerValue(const QDateTimeEdit* picker) {
    return platform::ui::EditValue(picker).date().toString(platform::db::shortDateFormat());
}

QString DatePickerSqlValue(const platform::ui::TCheckDatePicker* picker) {
    return picker->isChecked() ? DateLiteral(picker->pickerDate()) : QStringLiteral("NULL");
}

QString DatePickerSqlValue(const QDateTimeEdit* picker) {
    return DateLiteral(platform::ui::EditValue(picker).date());
}

void SetPasswordBox(TXEdit* edit) {
    if (!edit)
        return;
    edit->setEchoMode(QLineEdit::Password);
    edit->SetForbiddenChars(QString());
    edit->SetAllowQuotes(true);
}

QChar FilterKey(QChar key) {
    static const QString refused = QStringLiteral("#'*[^");
    return refused.contains(key) ? QChar() : key;
}

namespace {

class KeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            if (text.size() == 1 && FilterKey(text.at(0)).isNull())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void InstallKeyFilter(QWidget* control) {
    control->installEventFilter(new KeyFilter(control));
}

void ZeroIfEmpty(QWidget* control) {
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        if (edit->text().trimmed().isEmpty())
            edit->setText(QStringLiteral("0"));
    } else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->isEditable()) {
        if (combo->currentText().trimmed().isEmpty())
            combo->setEditText(QStringLiteral("0"));
    }
}

QString CheckedText(const QAbstractButton* box, const QString& textIfTicked,
                    const QString& textIfNot) {
    return box->isChecked() ? textIfTicked : textIfNot;
}

void DisableWhenChecked(QWidget* first, QWidget* second, QWidget* third, const QAbstractButton* box,
                        QWidget* fourth) {
    const bool enabled = !box->isChecked();
    for (QWidget* control : {first, second, third, fourth}) {
        if (control)
            control->setEnabled(enabled);
    }
}

bool DoFillCombo(QComboBox* combo, const QString& sql) {
    if (sql.trimmed().isEmpty() || !DMMaszyny)
        return false;
    QStringList items;
    const bool complete = DMMaszyny->DoFillCombo(items, sql);
    combo->clear();
    SelectionKeeper keeper(combo);
    combo->addItems(items);
    return complete;
}

bool SetExtraFieldCaption(QWidget* control) {
    const QString name = ExtraFieldName(control->objectName());
    setControlText(control, name);
    control->setToolTip(name);
    return true;
}

void ShowLastChange(QWidget* control, const TStringMap* map) {
    setControlText(control, LastChangeText(map));
}

void MinutesToEdits(QLineEdit* days, QLineEdit* hours, QLineEdit* minutes,
                    const QString& minutesText) {
    QString dayText, hourText, minuteText;
    MinutesToParts(minutesText, dayText, hourText, minuteText);
    // Read from the record: shown whole, however long, and not checked again until changed.
    const std::pair<QLineEdit*, QString> parts[] = {
        {days, dayText}, {hours, hourText}, {minutes, minuteText}};
    for (const auto& [box, text] : parts) {
        if (auto* edit = qobject_cast<TXEdit*>(box))
            edit->ShowStoredValue(text);
        else
            box->setText(text);
    }
}

namespace {

// A label's text without its accelerator and colon; empty for what is no label.
QString labelText(const QWidget* widget) {
    const auto* label = qobject_cast<const QLabel*>(widget);
    if (!label)
        return QString();
    QString text = label->text();
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    while (text.endsWith(QLatin1Char(':')))
        text = text.chopped(1).trimmed();
    return text;
}

QString labelText(const QLayoutItem* item) {
    return item ? labelText(item->widget()) : QString();
}

// The name of the box in cell (row, column) of grid that has no label before it: its column's
// heading, the nearest label above it, with its row's label in the first column.
QString gridCellName(QGridLayout* grid, int row, int column) {
    QString heading;
    for (int above = row - 1; above >= 0 && heading.isEmpty(); --above)
        heading = labelText(grid->itemAtPosition(above, column));
    if (heading.isEmpty())
        return QString();
    const QString rowName = column > 0 ? labelText(grid->itemAtPosition(row, 0)) : QString();
    return rowName.isEmpty() ? heading : heading + QStringLiteral(", wiersz ") + rowName;
}

// The name laid out before item i of layout, else empty.
QString labelBeforeItem(QLayout* layout, int i) {
    QLayoutItem* item = layout->itemAt(i);
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        return labelText(item->widget() ? form->labelForField(item->widget())
                                        : form->labelForField(item->layout()));
    }
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        const QString left =
            column > 0 ? labelText(grid->itemAtPosition(row, column - 1)) : QString();
        return left.isEmpty() ? gridCellName(grid, row, column) : left;
    }
    if (qobject_cast<QBoxLayout*>(layout) && i > 0)
        return labelText(layout->itemAt(i - 1));
    return QString();
}

// Searches layout and the layouts nested in it for target (a widget or a layout). Found: true,
// with name the one before target at its own level, else before the nearest enclosing item
// that has one (empty when none has).
bool findLabel(QLayout* layout, const QObject* target, QString* name) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        const bool here = (item->widget() && item->widget() == target) ||
                          (item->layout() && item->layout() == target);
        if (!here && !(item->layout() && findLabel(item->layout(), target, name)))
            continue;
        if (name->isEmpty())
            *name = labelBeforeItem(layout, i);
        return true;
    }
    return false;
}

// Shows the page of every stacked widget (a tab) that holds box, then gives it the focus. A tab
// widget's page is chosen through the tab widget, so that its tab bar marks the page shown.
void bringForward(QWidget* box) {
    for (QWidget* child = box; child && !child->isWindow(); child = child->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(child->parentWidget());
        if (!stack)
            continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
            tabs->setCurrentWidget(child);
        else
            stack->setCurrentWidget(child);
    }
    if (box->isVisible() && box->isEnabled())
        box->setFocus();
}

}  // namespace

QString BoxLabel(const QWidget* box) {
    if (!box)
        return QString();
    const QWidget* target = box;
    for (const QWidget* parent = box->parentWidget(); parent && !target->isWindow();
         target = parent, parent = parent->parentWidget()) {
        QString name;
        if (parent->layout() && findLabel(parent->layout(), target, &name) && !name.isEmpty())
            return name;
    }
    return QString();
}

namespace {

// The warning that refuses the text a save reads from widget, empty when it passes: a number
// box's (a TXEdit or editable TXComboBox that takes numbers only) by its own rule, one of
// moreBoxes or wholeBoxes as a number or a whole number whatever keys it takes. A box that
// still shows the value read for it is not checked: that value is written as read.
QString numberRefusal(QWidget* widget, const QList<QLineEdit*>& moreBoxes,
                      const QList<QLineEdit*>& wholeBoxes, bool nothingSaved) {
    auto* edit = qobject_cast<TXEdit*>(widget);
    auto* combo = qobject_cast<TXComboBox*>(widget);
    auto* more = qobject_cast<QLineEdit*>(widget);
    if (edit && edit->ShowsStoredValue())
        return QString();
    const bool whole = more && wholeBoxes.contains(more);
    const bool listed = more && (whole || moreBoxes.contains(more));
    using Fault = TXEditRules::NumberFault;
    Fault fault = Fault::None;
    QString text;
    if (edit && (edit->NumbersOnly() || listed)) {
        text = edit->TextToSave();
        // A box the save reads as a number of its own kind is held to that kind also when the
        // box's own rule lets its text through (a whole number's box that takes decimals).
        if (listed && TXEditRules::IsNoNumber(text, whole || edit->WholeNumbers()))
            fault = whole || edit->WholeNumbers() ? Fault::NoWholeNumber : Fault::NoNumber;
        else if (edit->NumbersOnly() && edit->ReadAsNumber())
            fault = edit->FaultOf(text, whole);
        // A negative number the program put in (a computed cost) is its own; the clerk's
        // paste of one is refused.
        if (fault == Fault::Negative && !edit->isModified())
            fault = Fault::None;
    } else if (combo && combo->isEditable() && combo->NumbersOnly()) {
        text = combo->currentText();
        if (combo->HoldsNoNumber(text))
            fault = combo->WholeNumbers() ? Fault::NoWholeNumber : Fault::NoNumber;
    } else if (listed) {
        text = more->text();
        if (TXEditRules::IsNoNumber(text, whole))
            fault = whole ? Fault::NoWholeNumber : Fault::NoNumber;
    }
    switch (fault) {
        case Fault::None:
            return QString();
        case Fault::Negative:
            return NegativeNumberText(BoxLabel(widget), text, nothingSaved);
        case Fault::NoNumber:
        case Fault::NoWholeNumber:
            break;
    }
    return NoNumberText(BoxLabel(widget), text, fault == Fault::NoWholeNumber, nothingSaved);
}

}  // namespace

bool CheckNumberBoxes(QWidget* form, const QList<QLineEdit*>& moreBoxes,
                      const QList<QLineEdit*>& wholeBoxes) {
    if (!form)
        return true;
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        // A dialog opened over the form has boxes of its own.
        if (widget->window() != form->window())
            continue;
        const QString refusal = numberRefusal(widget, moreBoxes, wholeBoxes, true);
        if (refusal.isEmpty())
            continue;
        ShowAlert(AlertWarning, refusal);
        bringForward(widget);
        return false;
    }
    return true;
}

bool CheckAskedNumber(TXEdit* box) {
    const QString refusal = numberRefusal(box, {}, {}, false);
    if (refusal.isEmpty())
        return true;
    ShowAlert(AlertWarning, refusal);
    bringForward(box);
    return false;
}

}  // namespace core
