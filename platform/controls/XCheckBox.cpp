/*
 * Passes each focus event to QCheckBox first, then shows or clears the hint and emits the matching
 * signal, unless Entering or Leaving turns the event down.
 */
#include "platform/controls/XCheckBox.h"

#include <QFocusEvent>

TXCheckBox::TXCheckBox(QWidget* parent) : QCheckBox(parent) {}

TXCheckBox::TXCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}

void TXCheckBox::focusInEvent(QFocusEvent* event) {
    QCheckBox::focusInEvent(event);
    if (!Entering(event))
        return;
    ShowHint();
    emit OnEnter();
}

void TXCheckBox::focusOutEvent(QFocusEvent* event) {
    QCheckBox::focusOutEvent(event);
    if (!Leaving(event, this))
        return;
    ClearHint();
    emit OnExit();
}
