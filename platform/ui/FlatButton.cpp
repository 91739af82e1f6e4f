/*
 * Draws a flat push button by hand on QAbstractButton, which supplies the clicking, checking and
 * shortcut handling. The setters change a field or the palette and lead to a repaint, in which
 * paintEvent reads the state afresh. One measurement, contentSize, serves both the size hints and
 * the centring in paintEvent, so the room a layout gives and the content drawn agree.
 */
#include "platform/ui/FlatButton.h"

#include <QPainter>
#include <QStyle>

namespace platform::ui {

namespace {
constexpr int kPadding = 6;
constexpr int kIconGap = 4;
}  // namespace

TFlatButton::TFlatButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    // With this attribute Qt repaints the button as the mouse enters or leaves; paintEvent asks
    // underMouse() and would otherwise show the frame late.
    setAttribute(Qt::WA_Hover);
    setIconSize(QSize(16, 16));
}

TFlatButton::TFlatButton(const QString& text, const QIcon& icon, QWidget* parent)
    : TFlatButton(parent) {
    setText(text);
    setIcon(icon);
}

void TFlatButton::setContentAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

void TFlatButton::setTextColor(const QColor& color) {
    QPalette p = palette();
    // The Disabled group is left alone, so a disabled button keeps the palette's own greyed
    // caption.
    p.setColor(QPalette::Active, QPalette::ButtonText, color);
    p.setColor(QPalette::Inactive, QPalette::ButtonText, color);
    setPalette(p);
}

QColor TFlatButton::textColor() const {
    return palette().color(QPalette::Active, QPalette::ButtonText);
}

void TFlatButton::setHighlightColor(const QColor& color) {
    m_highlight = color;
    update();
}

QSize TFlatButton::contentSize() const {
    const QSize textSize =
        text().isEmpty() ? QSize(0, 0) : fontMetrics().size(Qt::TextShowMnemonic, text());
    const bool hasIcon = !icon().isNull();
    // The gap counts only between an icon and a text. A 16 by 16 icon with a 40 by 15 caption
    // gives 16 + 4 + 40 = 60 by 16, and sizeHint makes that 72 by 28.
    const int width = (hasIcon ? iconSize().width() : 0) +
                      (hasIcon && !text().isEmpty() ? kIconGap : 0) + textSize.width();
    const int height = qMax(hasIcon ? iconSize().height() : 0, textSize.height());
    return QSize(width, height);
}

QSize TFlatButton::sizeHint() const {
    return contentSize() + QSize(2 * kPadding, 2 * kPadding);
}

QSize TFlatButton::minimumSizeHint() const {
    return sizeHint();
}

void TFlatButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool down = isDown() || isChecked();
    const bool hover = isEnabled() && underMouse();
    // A one-pixel outline reaches one pixel beyond its rectangle at the right and bottom, so the
    // rectangle is made smaller to keep those edges inside the widget.
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    if (down || hover) {
        QColor fill = m_highlight;
        fill.setAlpha(down ? 110 : 55);
        QColor border = m_highlight;
        border.setAlpha(down ? 230 : 170);
        painter.fillRect(frame, fill);
        painter.setPen(border);
        painter.drawRect(frame);
    }

    const QSize content = contentSize();
    int x = (m_alignment & Qt::AlignLeft) ? kPadding : (width() - content.width()) / 2;
    // Only a button held down moves its content by a pixel; a checked one has the pressed frame
    // with its content in place.
    const int shift = isDown() ? 1 : 0;
    x += shift;
    const int centreY = height() / 2 + shift;
    if (!icon().isNull()) {
        const QSize size = iconSize();
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        icon().paint(&painter, QRect(QPoint(x, centreY - size.height() / 2), size), Qt::AlignCenter,
                     mode);
        x += size.width() + kIconGap;
    }
    if (!text().isEmpty()) {
        const QSize textSize = fontMetrics().size(Qt::TextShowMnemonic, text());
        const QRect textRect(QPoint(x, centreY - textSize.height() / 2), textSize);
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       QPalette::ButtonText));
        painter.setFont(font());
        const int lineAlignment = (m_alignment & Qt::AlignLeft) ? Qt::AlignLeft : Qt::AlignHCenter;
        painter.drawText(textRect, lineAlignment | Qt::AlignVCenter | Qt::TextShowMnemonic, text());
    }
}

}  // namespace platform::ui
