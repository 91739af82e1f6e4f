/*
 * Changes how Tab treats some widgets and draws the keyboard focus more plainly. The two parts are
 * independent: the event filter sets widget properties at polishing, while the style acts at each
 * paint and hands its frames to DrawFocusFrame.
 */
#include "platform/ui/KeyboardFocus.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStyleOption>
#include <QTextEdit>

namespace platform::ui {

bool TabStopGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Polish || !watched->isWidgetType())
        return false;
    // The last cast asks for QScrollArea, not its base QAbstractScrollArea, so lists and grids
    // remain Tab stops.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(watched))
        memo->setTabChangesFocus(true);
    else if (auto* text = qobject_cast<QTextEdit*>(watched))
        text->setTabChangesFocus(true);
    else if (auto* area = qobject_cast<QScrollArea*>(watched))
        area->setFocusPolicy(Qt::NoFocus);
    // The event is never swallowed, so the widget still gets its own polishing.
    return false;
}

void DrawFocusFrame(QPainter& painter, const QRect& rect, const QPalette& palette) {
    // The painter belongs to the caller, which goes on drawing with its own pen and brush.
    painter.save();
    painter.setPen(QPen(palette.color(QPalette::Active, QPalette::Highlight), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

void FocusFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const {
    // The platform's own focus rectangle (of a tick, a choice, a tool button) is a faint
    // outline: the focus is drawn as plainly as everywhere else.
    if (element == PE_FrameFocusRect) {
        DrawFocusFrame(*painter, option->rect, option->palette);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    // Drawn after the base style, which would otherwise paint over it. Other widgets use PE_Frame
    // too, hence the cast, which also fails harmlessly for a null widget.
    if (element == PE_Frame && (option->state & State_HasFocus) &&
        qobject_cast<const QAbstractItemView*>(widget))
        DrawFocusFrame(*painter, option->rect, option->palette);
}

void FocusFrameStyle::drawControl(ControlElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    // The inset keeps the frame within the button's border: a button of 80 by 24 gets one in 74 by
    // 18.
    if (element == CE_PushButton && (option->state & State_HasFocus))
        DrawFocusFrame(*painter, option->rect.adjusted(3, 3, -3, -3), option->palette);
}

}  // namespace platform::ui
