#include "platform/ui/CheckDatePicker.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>

namespace platform::ui {

namespace {

// Selects the day, month or year under the text cursor after a click into the date, or
// when the date gets the focus without a selection, so that typed digits replace the whole
// field ("1985" typed into a selected year), as the original picker did.
class SectionSelector : public QObject {
public:
    explicit SectionSelector(QDateTimeEdit* edit) : QObject(edit), m_edit(edit) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::FocusIn) {
            // After the edit has placed its cursor for the click.
            QTimer::singleShot(0, this, [this, watched] {
                auto* line = qobject_cast<QLineEdit*>(watched);
                if (line && !line->hasSelectedText())
                    m_edit->setSelectedSection(m_edit->currentSection());
            });
        }
        return false;
    }

private:
    QDateTimeEdit* m_edit;
};

}  // namespace

TCheckDatePicker::TCheckDatePicker(QWidget* parent)
    : QWidget(parent), m_check(new QCheckBox(this)), m_edit(new QDateTimeEdit(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_check);
    layout->addWidget(m_edit, 1);
    m_check->setChecked(true);
    m_edit->setCalendarPopup(true);
    m_edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_edit->setDateTime(QDateTime::currentDateTime());
    m_value = m_edit->date();
    setFocusProxy(m_edit);
    if (auto* line = m_edit->findChild<QLineEdit*>())
        line->installEventFilter(new SectionSelector(m_edit));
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
    return isChecked() ? m_edit->date() : QDate();
}

QDateTime TCheckDatePicker::dateTime() const {
    return isChecked() ? m_edit->dateTime() : QDateTime();
}

void TCheckDatePicker::setDate(const QDate& date) {
    if (date.isValid()) {
        m_edit->setDate(date);
        setChecked(true);
    } else {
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

QDate TCheckDatePicker::pickerDate() const {
    return m_edit->date();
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
    if (value == m_value)
        return;
    m_value = value;
    emit dateChanged(value);
}

}  // namespace platform::ui
