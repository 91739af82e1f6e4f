/*
 * Follows the focus of the picker's two inner controls through one event filter and turns it into
 * the hint, the background colour and OnEnter or OnExit. Leaving is given the picker itself, not
 * the inner control that lost the focus. Each event then goes on to the base filter, whose answer
 * is returned.
 */
#include "platform/controls/XDateTimePicker.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QPalette>

TXDateTimePicker::TXDateTimePicker(QWidget* parent) : TCheckDatePicker(parent) {
    setShowCheckBox(false);
    // Read from the date edit because setBackground paints that control's palette, not the
    // picker's.
    m_colorFocused = dateEdit()->palette().color(QPalette::Base);
    m_colorUnfocused = m_colorFocused;
    dateEdit()->installEventFilter(this);
    checkBox()->installEventFilter(this);
}

void TXDateTimePicker::SetColorUnfocused(const QColor& color) {
    m_colorUnfocused = color;
    setBackground(color);
}

QColor TXDateTimePicker::BackgroundColor() const {
    return dateEdit()->palette().color(QPalette::Base);
}

void TXDateTimePicker::setBackground(const QColor& color) {
    QPalette p = dateEdit()->palette();
    p.setColor(QPalette::Base, color);
    dateEdit()->setPalette(p);
}

// The focus lands on the date edit or the check box, so the picker watches both.
bool TXDateTimePicker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // The cast is valid only because the event's type was checked just before.
        if (Entering(static_cast<QFocusEvent*>(event))) {
            ShowHint();
            setBackground(m_colorFocused);
            emit OnEnter();
        }
    } else if (event->type() == QEvent::FocusOut) {
        if (Leaving(static_cast<QFocusEvent*>(event), this)) {
            ClearHint();
            setBackground(m_colorUnfocused);
            emit OnExit();
        }
    }
    return TCheckDatePicker::eventFilter(watched, event);
}
