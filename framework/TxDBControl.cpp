/*
 * Moves text from one database row, or a set of defaults, into form widgets. The table object
 * builds a SELECT, runs it on the borrowed query and passes each column's text to its binding,
 * which converts it for its kind of widget. Data flows only towards the widgets. The bindings,
 * widgets and query must outlive the table object's use of them, as it holds plain pointers.
 */
#include "framework/TxDBControl.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "core/uLogAppCtl.h"
#include "platform/clock/ProgramClock.h"
#include "platform/db/Query.h"
#include "platform/db/SystemFormats.h"
#include "platform/ui/CheckDatePicker.h"

namespace {

// A stored date: the short date form, or a date with a time of day.
QDate readDate(const QString& text) {
    const QString trimmed = text.trimmed();
    QDate date = QDate::fromString(trimmed, platform::db::shortDateFormat());
    if (date.isValid())
        return date;
    // Tried second, because the short form must match the whole text and so rejects a value that
    // also carries a time.
    const QDateTime dateTime = QDateTime::fromString(trimmed, platform::db::dateTimeFormat());
    if (dateTime.isValid())
        return dateTime.date();
    throw core::ConvertError(QStringLiteral("'%1' nie jest poprawną datą").arg(text));
}

}  // namespace

TxDBTextControl::TxDBTextControl(const QString& fieldName, QWidget* control,
                                 const QString& defaultText)
    : TxDBControl(fieldName), m_control(control), m_default(defaultText) {}

void TxDBTextControl::SetDefault() {
    SetValue(m_default);
}

void TxDBTextControl::SetValue(const QString& value) {
    // The casts test the widget's class at run time; a widget of any other class, or a null
    // pointer, is left alone without an error.
    if (auto* edit = qobject_cast<QLineEdit*>(m_control))
        edit->setText(value);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(m_control))
        memo->setPlainText(value);
    else if (auto* rich = qobject_cast<QTextEdit*>(m_control))
        rich->setPlainText(value);
}

TxDBCaptionControl::TxDBCaptionControl(const QString& fieldName, QLabel* control,
                                       const QString& defaultText)
    : TxDBControl(fieldName), m_control(control), m_default(defaultText) {}

void TxDBCaptionControl::SetDefault() {
    m_control->setText(m_default);
}

void TxDBCaptionControl::SetValue(const QString& value) {
    m_control->setText(value);
}

TxDBDateControl::TxDBDateControl(const QString& fieldName, platform::ui::TCheckDatePicker* control)
    : TxDBControl(fieldName), m_picker(control), m_default(platform::clock::Today()) {}

TxDBDateControl::TxDBDateControl(const QString& fieldName, QDateTimeEdit* control)
    : TxDBControl(fieldName), m_edit(control), m_default(platform::clock::Today()) {}

void TxDBDateControl::showDate(const QDate& date) {
    // Each constructor sets just one of the two pointers, so a null m_picker means that m_edit is
    // the control.
    if (m_picker)
        m_picker->setPickerDate(date);
    else
        m_edit->setDate(date);
}

void TxDBDateControl::SetDefault() {
    showDate(m_default);
}

void TxDBDateControl::SetValue(const QString& value) {
    if (!value.isEmpty()) {
        // Parsed before any widget is touched: a text that is no date throws here and leaves the
        // control as it was.
        const QDate date = readDate(value);
        if (m_picker) {
            m_picker->setChecked(true);
            m_picker->setPickerDate(date);
        } else {
            m_edit->setDate(date);
        }
        return;
    }
    if (m_picker && m_picker->showCheckBox())
        m_picker->setChecked(false);
    else
        showDate(m_default);
}

TxDBComboControl::TxDBComboControl(const QString& fieldName, QComboBox* control,
                                   const QString& defaultText, bool asText)
    : TxDBControl(fieldName), m_control(control), m_default(defaultText), m_asText(asText) {}

void TxDBComboControl::SetDefault() {
    SetValue(m_default);
}

void TxDBComboControl::SetValue(const QString& value) {
    if (m_control->isEditable() && m_asText) {
        // setEditText does not change the current index, so the earlier selection is dropped
        // first; otherwise the index could still point to an item other than the text shown.
        m_control->setCurrentIndex(-1);
        m_control->setEditText(value);
        return;
    }
    // findText gives -1 when nothing matches, and that index clears the selection. With items
    // "Tak" and "Nie", "NIE" selects index 1 and "Inne" selects none.
    m_control->setCurrentIndex(m_control->findText(value, Qt::MatchFixedString));
}

TxDBTable::TxDBTable(const QString& tableName, TxDBControl* const* controls, int count,
                     platform::db::Query* query, const QString& keyField)
    : m_tableName(tableName), m_query(query), m_keyField(keyField) {
    for (int i = 0; i < count; ++i)
        m_controls.push_back(controls[i]);
}

TxDBTable::TxDBTable(const QString& tableName, std::vector<TxDBControl*> controls,
                     platform::db::Query* query, const QString& keyField)
    : m_tableName(tableName),
      m_controls(std::move(controls)),
      m_query(query),
      m_keyField(keyField) {}

int TxDBTable::Clear() {
    for (TxDBControl* control : m_controls)
        control->SetDefault();
    return static_cast<int>(m_controls.size());
}

void TxDBTable::LoadById(int id) {
    // With key field ID_NAP and id 7 the condition is "ID_NAP=7".
    Load(m_keyField + QLatin1Char('=') + QString::number(id));
}

void TxDBTable::Load(const QString& condition) {
    // Stored before the query runs, so LastStatement also gives the text of a statement that was
    // refused.
    m_lastStatement =
        QStringLiteral("SELECT * FROM ") + m_tableName + QStringLiteral(" WHERE ") + condition;
    // An exception in an earlier Load skips the close at its end, so the query may still be open
    // here. The bindings set before such an exception keep their new values, the later ones their
    // old.
    m_query->close();
    m_query->setSql(QString());
    m_query->setSql(m_lastStatement);
    m_query->open();
    // fieldByName throws for a column the result lacks, with or without a row; without a
    // row the value reads as the empty text.
    for (TxDBControl* control : m_controls)
        control->SetValue(m_query->fieldByName(control->FieldName()).asString());
    m_query->close();
}
