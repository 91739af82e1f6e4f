/*
 * Helpers that colour widgets, place and measure windows, and answer Enter and Esc for a form.
 * They keep no state between calls. The palette helpers copy the widget's palette, change a few
 * roles and set it back, so the other roles survive. handleOkCancelKeys uses formHasFocus to leave
 * keys to a focused control, and WaitUntilPainted runs the event loop, so other handlers may run
 * before it returns.
 */
#include "platform/ui/FormStyle.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include "platform/ui/WaitPainted.h"

namespace platform::ui {

// The top byte is ignored: 0x00FF8000 gives red 0, green 128 and blue 255.
QColor winColor(quint32 value) {
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

void setBackground(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    // A child widget does not fill its own background by default, so the palette colour alone
    // would not show.
    widget->setAutoFillBackground(true);
}

void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    // Labels, buttons and edits take their text colour from different roles, hence all three. The
    // Disabled group is untouched, so disabled texts stay grey.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        palette.setColor(QPalette::Active, role, color);
        palette.setColor(QPalette::Inactive, role, color);
    }
    widget->setPalette(palette);
}

void SetNoticeLook(QLabel* label) {
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(255, 228, 140));
    palette.setColor(QPalette::WindowText, QColor(128, 0, 0));
    label->setPalette(palette);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setContentsMargins(4, 2, 4, 2);
    label->setTextFormat(Qt::PlainText);
}

void centerWindow(QWidget* window, const QWidget* over) {
    QRect area;
    if (over != nullptr && over->isVisible()) {
        area = over->window()->frameGeometry();
    } else {
        const QScreen* screen = window->screen();
        if (screen == nullptr)
            screen = QGuiApplication::primaryScreen();
        if (screen == nullptr)
            return;
        area = screen->availableGeometry();
    }
    const QSize size = window->frameGeometry().size();
    QPoint topLeft = area.center() - QPoint(size.width() / 2, size.height() / 2);
    // A window larger than the one it is centred over must still stay on the screen.
    const QScreen* screen = over != nullptr ? over->screen() : window->screen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        const QRect avail = screen->availableGeometry();
        // The lower bound is applied last, so a window wider than the screen keeps its left edge
        // visible: for 2000 pixels on a screen of 0 to 1919 the inner limit is 1920 - 2000 = -80,
        // and qMax raises it to 0. The + 1 is there because QRect::right() is the last pixel
        // inside; the vertical case works alike.
        topLeft.setX(qMax(avail.left(), qMin(topLeft.x(), avail.right() + 1 - size.width())));
        topLeft.setY(qMax(avail.top(), qMin(topLeft.y(), avail.bottom() + 1 - size.height())));
    }
    window->move(topLeft);
}

void WaitUntilPainted(QWidget* window, QEventLoop::ProcessEventsFlags flags) {
    QElapsedTimer waited;
    waited.start();
    QCoreApplication::processEvents(flags);
    // The wait ends once the window is exposed or after about 500 ms, so a window that never
    // appears cannot hold the caller up. Without a native window there is nothing to wait for, and
    // the short sleep keeps the loop from taking a whole processor.
    while (window->windowHandle() != nullptr && !window->windowHandle()->isExposed() &&
           waited.elapsed() < 500) {
        QThread::msleep(5);
        QCoreApplication::processEvents(flags);
    }
    // The paint the exposure asked for, now rather than after the work.
    window->repaint();
}

int titleBarWidth(const QWidget* window) {
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() + 2);
    const int bar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    // Four bar heights stand for the icon and buttons: a bar of 24 pixels adds 96 to the title's
    // width.
    return QFontMetrics(font).horizontalAdvance(window->windowTitle()) + 4 * bar;
}

bool formHasFocus(const QWidget* form) {
    const QWidget* focus = QApplication::focusWidget();
    // isAncestorOf is false across a window boundary, so the focus in a separate window owned by
    // the form counts as outside it.
    return focus == nullptr || focus == form || !form->isAncestorOf(focus);
}

bool handleOkCancelKeys(QKeyEvent* event, const std::function<void()>& ok,
                        const std::function<void()>& cancel, const QWidget* form) {
    if (form && !formHasFocus(form))
        return false;
    // The event is neither accepted nor ignored here; the caller learns from the result whether
    // the key was used.
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            ok();
            return true;
        case Qt::Key_Escape:
            cancel();
            return true;
        default:
            return false;
    }
}

}  // namespace platform::ui
