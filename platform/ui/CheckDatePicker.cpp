/*
 * Joins a check box and a date edit into one value that may be absent. isChecked decides whether
 * the edit's date counts; date and dateTime answer null when it does not. A tick, a change in the
 * edit and showing or hiding the box all lead to emitIfChanged, which compares the result with
 * m_value before it announces anything.
 */
#include "platform/ui/CheckDatePicker.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QHBoxLayout>

#include "platform/clock/ProgramClock.h"

namespace platform::ui {

TCheckDatePicker::TCheckDatePicker(QWidget* parent)
    : QWidget(parent), m_check(new QCheckBox(this)), m_edit(new DateEdit(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_check);
    layout->addWidget(m_edit, 1);
    m_check->setChecked(true);
    m_edit->setCalendarPopup(true);
    m_edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_edit->setDateTime(platform::clock::Now());
    // Set before the connections below, so that the first comparison has a starting date.
    m_value = m_edit->date();
    // The tick and the date are the picker's stops, in that order both ways: the picker itself
    // is none (a focus proxy would take Tab to the date past the tick). The focus given to it
    // goes to the date, or to the tick while the date is off (focusInEvent).
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(m_edit->sizePolicy());
    connect(m_check, &QCheckBox::toggled, this, &TCheckDatePicker::tickChanged);
    connect(m_edit, &QDateTimeEdit::dateTimeChanged, this, &TCheckDatePicker::emitIfChanged);
}

void TCheckDatePicker::setShowCheckBox(bool show) {
    if (show == m_showCheckBox)
        return;
    m_showCheckBox = show;
    m_check->setVisible(show);
    m_edit->setEnabled(isChecked());
    // Hiding an unticked box turns the value from null into the edit's date: dateChanged tells it,
    // checkedChanged does not.
    emitIfChanged();
}

void TCheckDatePicker::setChecked(bool checked) {
    if (m_showCheckBox)
        m_check->setChecked(checked);
}

bool TCheckDatePicker::isChecked() const {
    return !m_showCheckBox || m_check->isChecked();
}

QDate TCheckDatePicker::date() const {
    return isChecked() ? m_edit->valueDate() : QDate();
}

QDateTime TCheckDatePicker::dateTime() const {
    return isChecked() ? m_edit->value() : QDateTime();
}

void TCheckDatePicker::setDate(const QDate& date) {
    if (date.isValid()) {
        // The date goes in before the tick: while unticked the value stays null and nothing is
        // announced, then the tick announces the new date once. Ticked first, the old date would
        // go out too.
        m_edit->setDate(date);
        setChecked(true);
    } else {
        // With the box hidden this does nothing, and the date stays.
        setChecked(false);
    }
}

void TCheckDatePicker::setDateTime(const QDateTime& dateTime) {
    if (dateTime.isValid()) {
        m_edit->setDateTime(dateTime);
        setChecked(true);
    } else {
        setChecked(false);
    }
}

void TCheckDatePicker::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (m_edit->isEnabled())
        m_edit->setFocus(event->reason());
    else if (m_check->isVisibleTo(this))
        m_check->setFocus(event->reason());
}

QDate TCheckDatePicker::pickerDate() const {
    return m_edit->valueDate();
}

void TCheckDatePicker::setPickerDate(const QDate& date) {
    if (date.isValid())
        m_edit->setDate(date);
}

void TCheckDatePicker::setDisplayFormat(const QString& format) {
    m_edit->setDisplayFormat(format);
}

QString TCheckDatePicker::displayFormat() const {
    return m_edit->displayFormat();
}

void TCheckDatePicker::tickChanged() {
    m_edit->setEnabled(isChecked());
    emit checkedChanged(isChecked());
    emitIfChanged();
}

void TCheckDatePicker::emitIfChanged() {
    const QDate value = date();
    // Days are compared, not times: 10:00 moved to 11:00 on one day announces nothing.
    if (value == m_value)
        return;
    // Stored before the signal, so that a receiver setting another date is compared with this one.
    m_value = value;
    emit dateChanged(value);
}

}  // namespace platform::ui
