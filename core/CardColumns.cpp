/*
 * Turns the change signals of a card's controls into a set of changed column names, from which a
 * save learns what to write. bind() routes every connected signal to mark(), which adds the
 * columns only while a record is open and no StoredValue load is running. For a stored record the
 * calls run remember(), then rememberList() for its detail lists, then opened(), and closed() at
 * the end. The bindings outlast closed(), so a card binds its controls once and shows many
 * records.
 */
#include "core/CardColumns.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <stdexcept>

#include "core/Connect.h"
#include "core/DetailRows.h"
#include "core/uLogApp.h"
#include "platform/controls/StoredSpinBox.h"
#include "platform/controls/StoredValue.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/CheckDatePicker.h"

namespace core {

// The card is the parent, so this object goes with it, and the connections that name this object
// as their receiver end then too.
CardColumns::CardColumns(QWidget* card) : QObject(card) {
    setObjectName(QStringLiteral("CardColumns"));
}

void CardColumns::bind(const QString& column, QWidget* control) {
    bind(QStringList{column}, control);
}

// Makes one binding per control, so a day and a time control bound to one column give two entries
// in bindings().
void CardColumns::bind(const QString& column, std::initializer_list<QWidget*> controls) {
    for (QWidget* control : controls)
        bind(QStringList{column}, control);
}

void CardColumns::bind(const QStringList& columns, QWidget* control) {
    if (!control)
        throw std::logic_error("CardColumns::bind: no control");
    // The lambda keeps its own copy of the names because it outlives this call. It takes no
    // arguments, so it fits every signal below, whatever the signal carries.
    const auto set = [this, columns] { mark(columns); };
    // The most derived kind first: each connects every signal by which its value changes,
    // the program's set of the value shown included where the control tells it.
    if (auto* picker = qobject_cast<platform::ui::TCheckDatePicker*>(control)) {
        // The date and the tick both belong to the value: unticking changes what is stored even
        // when the date stays the same.
        core::Connect(picker->dateEdit(), &QDateTimeEdit::dateTimeChanged, this, set);
        core::Connect(picker, &platform::ui::TCheckDatePicker::checkedChanged, this, set);
    } else if (auto* edit = qobject_cast<TXEdit*>(control)) {
        core::Connect(edit, &QLineEdit::textChanged, this, set);
        // QLineEdit emits textChanged only when the text differs, so a set of the same text
        // reaches mark() through ProgramSet alone.
        core::Connect(edit, &TXEdit::ProgramSet, this, set);
    } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
        core::Connect(line, &QLineEdit::textChanged, this, set);
    } else if (auto* spin = qobject_cast<StoredSpinBox*>(control)) {
        core::Connect(spin, &QSpinBox::valueChanged, this, set);
        core::Connect(spin, &StoredSpinBox::ProgramSet, this, set);
        // Typing 5 over a 5 leaves the number as it was and emits no valueChanged; the inner line
        // edit still reports the keystroke.
        core::Connect(spin->findChild<QLineEdit*>(), &QLineEdit::textEdited, this, set);
    } else if (auto* plainSpin = qobject_cast<QSpinBox*>(control)) {
        core::Connect(plainSpin, &QSpinBox::valueChanged, this, set);
    } else if (auto* doubleSpin = qobject_cast<QDoubleSpinBox*>(control)) {
        core::Connect(doubleSpin, &QDoubleSpinBox::valueChanged, this, set);
    } else if (auto* dateTime = qobject_cast<QDateTimeEdit*>(control)) {
        core::Connect(dateTime, &QDateTimeEdit::dateTimeChanged, this, set);
    } else if (auto* xcombo = qobject_cast<TXComboBox*>(control)) {
        core::Connect(xcombo, &QComboBox::currentIndexChanged, this, set);
        // Picking the entry already shown emits activated but no currentIndexChanged, and it must
        // count as a set all the same.
        core::Connect(xcombo, &QComboBox::activated, this, set);
        core::Connect(xcombo, &QComboBox::editTextChanged, this, set);
        core::Connect(xcombo, &TXComboBox::ProgramSet, this, set);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        core::Connect(combo, &QComboBox::currentIndexChanged, this, set);
        core::Connect(combo, &QComboBox::activated, this, set);
        core::Connect(combo, &QComboBox::editTextChanged, this, set);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        // A button that cannot be checked never emits toggled, so its columns would stay unmarked
        // without a sign. It is refused here instead.
        if (!button->isCheckable())
            throw std::logic_error("CardColumns::bind: a button that holds no value");
        core::Connect(button, &QAbstractButton::toggled, this, set);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        core::Connect(plain, &QPlainTextEdit::textChanged, this, set);
    } else if (auto* text = qobject_cast<QTextEdit*>(control)) {
        core::Connect(text, &QTextEdit::textChanged, this, set);
    } else if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
        // A list the card edits by its buttons: its rows added, removed or changed. The
        // view keeps its model for the card's life.
        QAbstractItemModel* model = view->model();
        // The connections go to the model the view has now, so the card must give the view its
        // model before it binds it.
        if (!model)
            throw std::logic_error("CardColumns::bind: a list without its model");
        core::Connect(model, &QAbstractItemModel::rowsInserted, this, set);
        core::Connect(model, &QAbstractItemModel::rowsRemoved, this, set);
        core::Connect(model, &QAbstractItemModel::rowsMoved, this, set);
        core::Connect(model, &QAbstractItemModel::dataChanged, this, set);
        core::Connect(model, &QAbstractItemModel::modelReset, this, set);
    } else {
        throw std::logic_error(std::string("CardColumns::bind: a control of an unknown kind: ") +
                               control->metaObject()->className());
    }
    // Recorded only after the connections are made: a control refused above never appears in
    // bindings().
    m_bindings.push_back({control, columns});
}

void CardColumns::remember(const QString& table, const QString& keyField, const QString& id) {
    m_check.remember(table, keyField, id);
    // Set only after the check has read the row. If that read throws, a card with nothing
    // remembered before is still refused by opened().
    m_remembered = true;
}

void CardColumns::remember(const QString& table, const QString& keyField, const QString& id,
                           const TStringMap& row) {
    m_check.remember(table, keyField, id, row);
    m_remembered = true;
}

void CardColumns::rememberList(DetailRows& list, const QString& parentId) {
    // A parent without an id, or with "0", has no stored rows. The list forgets those of an
    // earlier record and stays out of the check.
    if (SqlId(parentId).isEmpty() || parentId == QLatin1String("0")) {
        list.forget();
        return;
    }
    list.remember(parentId);
    m_check.addList(&list);
}

void CardColumns::opened(bool newRecord) {
    if (!newRecord && !m_remembered)
        throw std::logic_error("CardColumns::opened: a stored record not remembered");
    if (newRecord)
        m_check.clear();
    // Emptied before m_open is set, so the record starts with no changed column. A new record gets
    // no check, as it has no stored row to compare with.
    m_changes.clear();
    m_changes.setCheck(newRecord ? nullptr : &m_check);
    m_open = true;
}

void CardColumns::closed() {
    m_check.clear();
    m_remembered = false;
    m_changes.clear();
    m_changes.setCheck(nullptr);
    m_open = false;
}

void CardColumns::markChanged(const QString& column) {
    mark(QStringList{column});
}

void CardColumns::mark(const QStringList& columns) {
    // Filling a combo box before opened() emits currentIndexChanged as a clerk's pick does; this
    // test keeps it from counting as a change.
    if (!m_open || StoredValue::loading())
        return;
    for (const QString& column : columns)
        m_changes.add(column);
}

}  // namespace core
