/*
 * Fills a widget with a gradient and draws the caption over it. The setters only store a value and
 * call update(), so Qt can merge several changes into one paint, where paintEvent builds the
 * gradient anew from the fields and the present size.
 */
#include "platform/ui/GradientPanel.h"

#include <QLinearGradient>
#include <QPainter>

namespace platform::ui {

TGradientPanel::TGradientPanel(QWidget* parent) : QWidget(parent) {
    // Qt no longer clears the widget before a paint, so paintEvent has to cover the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TGradientPanel::TGradientPanel(const QColor& start, const QColor& end, QWidget* parent)
    : TGradientPanel(parent) {
    setColors(start, end);
}

void TGradientPanel::setColors(const QColor& start, const QColor& end) {
    m_start = start;
    m_end = end;
    update();
}

void TGradientPanel::setOrientation(Qt::Orientation orientation) {
    m_orientation = orientation;
    update();
}

void TGradientPanel::setCaption(const QString& caption) {
    m_caption = caption;
    update();
}

void TGradientPanel::setCaptionAlignment(Qt::Alignment alignment) {
    m_captionAlignment = alignment;
    update();
}

void TGradientPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = rect();
    // The gradient ends on the last pixel: a panel 100 high runs from 0 to 99.
    const QPointF end =
        m_orientation == Qt::Vertical ? QPointF(0, area.bottom()) : QPointF(area.right(), 0);
    QLinearGradient gradient(QPointF(0, 0), end);
    gradient.setColorAt(0, m_start);
    gradient.setColorAt(1, m_end);
    painter.fillRect(area, gradient);
    if (!m_caption.isEmpty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(area.adjusted(4, 0, -4, 0), int(m_captionAlignment), m_caption);
    }
}

}  // namespace platform::ui
