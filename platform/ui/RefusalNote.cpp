/*
 * Shows a text in a tooltip-like label at a widget's lower edge and hides it after five seconds.
 * The label and its timer are built at the first show and reused by later ones. The event filter
 * set in the constructor hides the label early when the widget is hidden or its window is
 * deactivated.
 */
#include "platform/ui/RefusalNote.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace platform::ui {

RefusalNote::RefusalNote(QWidget* box, const QString& name)
    : QObject(box), m_box(box), m_name(name) {
    box->installEventFilter(this);
}

void RefusalNote::show(const QString& text) {
    if (!m_note) {
        m_note = new QLabel(m_box, Qt::ToolTip | Qt::FramelessWindowHint);
        m_note->setObjectName(m_name);
        m_note->setFrameShape(QFrame::Box);
        m_note->setMargin(3);
        m_note->setAutoFillBackground(true);
        QPalette palette = m_note->palette();
        palette.setColor(QPalette::Window, QColor(255, 228, 225));
        palette.setColor(QPalette::WindowText, QColor(150, 0, 0));
        m_note->setPalette(palette);
        m_timer = new QTimer(this);
        m_timer->setSingleShot(true);
        m_timer->setInterval(5000);
        connect(m_timer, &QTimer::timeout, m_note, &QWidget::hide);
    }
    m_note->setText(text);
    m_note->adjustSize();
    QPoint at = m_box->mapToGlobal(QPoint(0, m_box->height()));
    if (const QScreen* screen = m_box->screen()) {
        const QRect room = screen->availableGeometry();
        // Without room below, the note goes above the box, its lower edge at the box's top.
        if (at.y() + m_note->height() > room.bottom())
            at.setY(m_box->mapToGlobal(QPoint(0, 0)).y() - m_note->height());
        // The inner qMax keeps the upper bound from falling below the lower one when the note is
        // wider than the screen: with left 0, right 1919 and a width of 2000 the bound is 0, not
        // -81.
        at.setX(qBound(room.left(), at.x(), qMax(room.left(), room.right() - m_note->width())));
    }
    m_note->move(at);
    // One notice on the screen at a time: the last one, not another box's beneath it.
    static QPointer<QLabel> shown;
    if (shown && shown != m_note)
        shown->hide();
    shown = m_note;
    m_note->show();
    // Starting a running timer restarts it, so a repeated notice gets its full time.
    m_timer->start();
}

void RefusalNote::hide() {
    if (m_note)
        m_note->hide();
}

QString RefusalNote::text() const {
    return m_note && m_note->isVisible() ? m_note->text() : QString();
}

bool RefusalNote::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_box &&
        (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::Hide))
        hide();
    return QObject::eventFilter(watched, event);
}

}  // namespace platform::ui
