/*
 * Lays out and paints a label's plain text itself, breaking inside a word where the word alone is
 * too wide. heightForWidth measures through layoutText and paintEvent draws through it, with the
 * same margins taken off the width, so the lines break alike in both.
 */
#include "platform/ui/WrapLabel.h"

#include <QPainter>
#include <QTextLayout>
#include <QtMath>

namespace platform::ui {

namespace {

// A line of text when nothing constrains the label: the width of a message box's text.
constexpr int kNaturalWidth = 360;

}  // namespace

TWrapLabel::TWrapLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Layouts ask for heightForWidth only when the size policy carries this flag.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int TWrapLabel::textWidth(int width) const {
    const QMargins m = contentsMargins();
    // At least 1, even when the margins eat up the width: 10 wide with a margin of 8 would give
    // -6.
    return qMax(1, width - m.left() - m.right() - 2 * margin());
}

qreal TWrapLabel::layoutText(QTextLayout& layout, qreal width) const {
    QString shown = text();
    // QTextLayout starts a new line at a line separator, not at a newline character.
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(shown);
    layout.setFont(font());
    QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal height = 0;
    layout.beginLayout();
    // setLineWidth decides how much text a line takes, so it comes before the height is read and
    // the next line is created.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

int TWrapLabel::heightForWidth(int width) const {
    QTextLayout layout;
    const QMargins m = contentsMargins();
    // Rounded up, so that a text 30.2 high gets 31 and its last line is not cut.
    return qCeil(layoutText(layout, textWidth(width))) + m.top() + m.bottom() + 2 * margin();
}

QSize TWrapLabel::sizeHint() const {
    const QMargins m = contentsMargins();
    const int width = kNaturalWidth + m.left() + m.right() + 2 * margin();
    return QSize(width, heightForWidth(width));
}

QSize TWrapLabel::minimumSizeHint() const {
    // A single character per line at worst: the label never asks to be wider than its place.
    const QMargins m = contentsMargins();
    const QFontMetrics metrics(font());
    return QSize(metrics.maxWidth() + m.left() + m.right() + 2 * margin(),
                 metrics.height() + m.top() + m.bottom() + 2 * margin());
}

void TWrapLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    QTextLayout layout;
    const qreal height = layoutText(layout, area.width());
    // A text higher than the area starts at its top: centred, 60 in 40 would otherwise start 10
    // above it and lose its beginning.
    qreal top = area.top();
    if (alignment() & Qt::AlignVCenter)
        top += qMax<qreal>(0, (area.height() - height) / 2);
    else if (alignment() & Qt::AlignBottom)
        top += qMax<qreal>(0, area.height() - height);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    layout.draw(&painter, QPointF(area.left(), top));
}

}  // namespace platform::ui
