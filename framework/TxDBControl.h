#pragma once

#include <QDate>
#include <QString>
#include <vector>

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QWidget;

namespace platform::db {
class Query;
}
namespace platform::ui {
class TCheckDatePicker;
}

// Field bindings of the older record forms: each binds one column of a table row to one
// control, with a default for a new record. TxDBTable puts the defaults or one loaded row
// into the controls; saving is the forms' own. A binding never owns its control.
class TxDBControl {
public:
    explicit TxDBControl(const QString& fieldName) : m_fieldName(fieldName) {}
    virtual ~TxDBControl() = default;
    TxDBControl(const TxDBControl&) = delete;
    TxDBControl& operator=(const TxDBControl&) = delete;

    const QString& FieldName() const { return m_fieldName; }

    // Puts the binding's default into the control.
    virtual void SetDefault() = 0;
    // Puts a loaded value (the column's text form) into the control.
    virtual void SetValue(const QString& value) = 0;

private:
    QString m_fieldName;
};

// An edit box (QLineEdit) or a memo (QPlainTextEdit, QTextEdit): its text.
class TxDBTextControl : public TxDBControl {
public:
    TxDBTextControl(const QString& fieldName, QWidget* control, const QString& defaultText);
    void SetDefault() override;
    void SetValue(const QString& value) override;

private:
    QWidget* m_control;
    QString m_default;
};

// A label: its caption.
class TxDBCaptionControl : public TxDBControl {
public:
    TxDBCaptionControl(const QString& fieldName, QLabel* control, const QString& defaultText);
    void SetDefault() override;
    void SetValue(const QString& value) override;

private:
    QLabel* m_control;
    QString m_default;
};

// A date picker (the program's picker with its optional check box, or a plain date edit).
// The default is the date on which the binding was constructed. A non-empty value ticks
// the check box and shows the date (a date with a time of day shows its date); an empty
// value clears the check box when the picker shows one, else shows the default date. A
// value that is no date throws core::ConvertError.
class TxDBDateControl : public TxDBControl {
public:
    TxDBDateControl(const QString& fieldName, platform::ui::TCheckDatePicker* control);
    TxDBDateControl(const QString& fieldName, QDateTimeEdit* control);
    void SetDefault() override;
    void SetValue(const QString& value) override;
    QDate DefaultDate() const { return m_default; }

private:
    void showDate(const QDate& date);

    platform::ui::TCheckDatePicker* m_picker = nullptr;
    QDateTimeEdit* m_edit = nullptr;
    QDate m_default;
};

// A combo box. An editable combo box takes the value as its text when asText, else
// selects the item with that text (none when there is none); a list-only combo box
// selects the item with that text whatever asText says. Item texts are compared whole,
// without regard to letter case.
class TxDBComboControl : public TxDBControl {
public:
    TxDBComboControl(const QString& fieldName, QComboBox* control, const QString& defaultText,
                     bool asText);
    void SetDefault() override;
    void SetValue(const QString& value) override;

private:
    QComboBox* m_control;
    QString m_default;
    bool m_asText;
};

// The single-record loader: runs "SELECT * FROM " + table + " WHERE " + condition on the
// query it was given and hands each binding, in array order, the first row's text of its
// column (an empty text when there is no row). The bindings and the query stay the
// caller's. Nothing is caught: a refused statement or a column missing from the result
// throws platform::db::DbError, a bad date core::ConvertError.
class TxDBTable {
public:
    TxDBTable(const QString& tableName, TxDBControl* const* controls, int count,
              platform::db::Query* query, const QString& keyField);
    TxDBTable(const QString& tableName, std::vector<TxDBControl*> controls,
              platform::db::Query* query, const QString& keyField);

    // SetDefault on every binding; answers the number of bindings.
    int Clear();
    // Load with the condition keyField + "=" + id.
    void LoadById(int id);
    void Load(const QString& condition);

    // The statement of the last Load.
    const QString& LastStatement() const { return m_lastStatement; }

private:
    QString m_tableName;
    std::vector<TxDBControl*> m_controls;
    platform::db::Query* m_query;
    QString m_keyField;
    QString m_lastStatement;
};
