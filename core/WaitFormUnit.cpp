/*
 * Draws an animated clock in a small window and switches the cursor while a database statement
 * waits. Showing TWaitForm centres it, starts the clock's timer and waits for the first paint;
 * hiding it stops the timer. Each timer tick advances the frame, and paintEvent computes both
 * hands from that frame alone.
 */
#include "core/WaitFormUnit.h"

#include <QGuiApplication>
#include <QPainter>
#include <QtMath>

#include "core/Connect.h"
#include "platform/db/BusyFailures.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/WaitPainted.h"

namespace core {

TClockAnimation::TClockAnimation(QWidget* parent) : QWidget(parent) {
    // With 60 frames, one turn of the minute hand takes 60 * 80 ms = 4.8 seconds.
    m_timer.setInterval(80);
    core::Connect(&m_timer, &QTimer::timeout, this, &TClockAnimation::Step);
}

void TClockAnimation::Play() {
    m_timer.start();
}

void TClockAnimation::Stop() {
    m_timer.stop();
}

void TClockAnimation::Step() {
    m_frame = (m_frame + 1) % FrameCount;
    update();
}

void TClockAnimation::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height()) - 2;
    painter.translate(width() / 2.0, height() / 2.0);
    // From here on the clock is drawn in units of 100 across, centred on the origin. At 32 pixels
    // side is 30 and the scale 0.3; the rim reaches 46 + 3 = 49 units and so stays inside.
    painter.scale(side / 100.0, side / 100.0);

    painter.setPen(QPen(platform::ui::winColor(9988927), 6));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(0, 0), 46, 46);
    painter.setPen(QPen(platform::ui::winColor(12093025), 4));
    for (int hour = 0; hour < 12; ++hour) {
        const qreal angle = qDegreesToRadians(hour * 30.0);
        // Sine for x and negated cosine for y measure the angle clockwise from twelve, as y grows
        // downwards: hour 3 is 90 degrees and gives a mark from (34, 0) to (40, 0).
        painter.drawLine(QPointF(34 * qSin(angle), -34 * qCos(angle)),
                         QPointF(40 * qSin(angle), -40 * qCos(angle)));
    }
    // The minute hand goes round once per cycle, the hour hand a twelfth of that.
    const qreal minute = qDegreesToRadians(360.0 * m_frame / FrameCount);
    // Starts at 300 degrees, ten o'clock, and moves towards eleven: at frame 30 it stands at 315
    // while the minute hand points down at 180.
    const qreal hour = qDegreesToRadians(300.0 + 30.0 * m_frame / FrameCount);
    painter.setPen(QPen(Qt::black, 7, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(0, 0), QPointF(22 * qSin(hour), -22 * qCos(hour)));
    painter.setPen(QPen(QColor(180, 30, 30), 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(0, 0), QPointF(36 * qSin(minute), -36 * qCos(minute)));
}

TWaitForm::TWaitForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("WaitForm"));
    setWindowTitle(QStringLiteral("Proszę czekać..."));
    platform::ui::setBackground(this, platform::ui::winColor(15391696));
    setFixedSize(32, 32);
    animacja = new TClockAnimation(this);
    animacja->setObjectName(QStringLiteral("animacja"));
    animacja->setGeometry(0, 0, 32, 32);
}

void TWaitForm::setVisible(bool visible) {
    // Centred only when it was hidden, so a repeated show leaves the window where it is.
    if (visible && !isVisible())
        platform::ui::centerWindow(this);
    QWidget::setVisible(visible);
    if (visible)
        FormShow();
}

void TWaitForm::FormShow() {
    animacja->Play();
    // Paint now: the caller's work keeps the event loop from running until it is done.
    platform::ui::WaitUntilPainted(this);
}

void TWaitForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Hooked to the hide event, so the timer stops however the window gets hidden.
    FormHide();
}

void TWaitForm::FormHide() {
    animacja->Stop();
}

void InstallBusyWaitCursor() {
    // Only the cursor changes: the statement may wait inside a paint or a grid's fetch,
    // where no event may run.
    platform::db::setBusyWaitHooks({[] { QGuiApplication::setOverrideCursor(Qt::WaitCursor); },
                                    [] { QGuiApplication::restoreOverrideCursor(); }});
}

}  // namespace core
