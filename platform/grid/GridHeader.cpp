/*
 * Paints the column titles and the row indicator strip section by section instead of leaving them
 * to the style. The title header asks the model's headerData for text, font and background each
 * time it paints, and keeps only a fallback colour and the sort-state function itself. Measuring a
 * section uses the same font and text as painting it, so a change to the margins or the triangle
 * in one has to be matched in the other. The indicator takes nothing from the model and finds the
 * current row through its parent view.
 */
#include "platform/grid/GridHeader.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>

namespace platform::grid {

namespace {

// The raised edge of the grids' fixed cells.
void drawBevel(QPainter* painter, const QRect& rect) {
    painter->setPen(QColor(255, 255, 255));
    painter->drawLine(rect.topLeft(), rect.topRight());
    painter->drawLine(rect.topLeft(), rect.bottomLeft());
    painter->setPen(QColor(128, 128, 128));
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->drawLine(rect.topRight(), rect.bottomRight());
}

}  // namespace

// The fallback colour is taken from the palette once, here; a later palette change does not reach
// it, setColor does.
GridHeader::GridHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), m_color(palette().color(QPalette::Button)) {
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void GridHeader::setColor(const QColor& color) {
    m_color = color;
    viewport()->update();
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid())
        return;
    // The pen, font and antialiasing set below last until the restore at the end, so a new early
    // return after this line has to restore too.
    painter->save();
    const QVariant background =
        model() ? model()->headerData(logicalIndex, orientation(), Qt::BackgroundRole) : QVariant();
    painter->fillRect(rect, background.isValid() ? background.value<QColor>() : m_color);
    drawBevel(painter, rect);
    const QVariant font =
        model() ? model()->headerData(logicalIndex, orientation(), Qt::FontRole) : QVariant();
    painter->setFont(font.isValid() ? font.value<QFont>() : this->font());
    painter->setPen(palette().color(QPalette::ButtonText));
    QRect textRect = rect.adjusted(3, 1, -3, -1);
    const int sort = m_sortState ? m_sortState(logicalIndex) : 0;
    if (sort != 0) {
        const int size = 7;
        // With the text rectangle's right edge at 100 the centre lies at 97 and the triangle spans
        // 94 to 100. The text then ends at 90, clear of the triangle.
        const QPoint c(textRect.right() - size / 2, rect.center().y());
        QPainterPath path;
        if (sort > 0) {
            path.moveTo(c.x() - size / 2, c.y() + size / 4);
            path.lineTo(c.x() + size / 2, c.y() + size / 4);
            path.lineTo(c.x(), c.y() - size / 2);
        } else {
            path.moveTo(c.x() - size / 2, c.y() - size / 4);
            path.lineTo(c.x() + size / 2, c.y() - size / 4);
            path.lineTo(c.x(), c.y() + size / 2);
        }
        path.closeSubpath();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(path, QColor(64, 64, 64));
        textRect.setRight(textRect.right() - size - 3);
    }
    const QString text =
        model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString()
                : QString();
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
    painter->restore();
}

QSize GridHeader::sectionSizeFromContents(int logicalIndex) const {
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    const QVariant font =
        model() ? model()->headerData(logicalIndex, orientation(), Qt::FontRole) : QVariant();
    const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : this->font());
    const QString text =
        model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString()
                : QString();
    // Painting takes 6 pixels for the side margins and 10 more for a sorted column's triangle. The
    // 18 added here cover both, so a title still fits unelided when its column gets sorted.
    size.setWidth(metrics.horizontalAdvance(text) + 18);
    size.setHeight(metrics.height() + 6);
    return size;
}

GridIndicator::GridIndicator(QWidget* parent)
    : QHeaderView(Qt::Vertical, parent), m_color(palette().color(QPalette::Button)) {
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(false);
    setHighlightSections(false);
}

void GridIndicator::setColor(const QColor& color) {
    m_color = color;
    viewport()->update();
}

QSize GridIndicator::sizeHint() const {
    return QSize(12, QHeaderView::sizeHint().height());
}

void GridIndicator::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid())
        return;
    painter->save();
    painter->fillRect(rect, m_color);
    drawBevel(painter, rect);
    // The current row is known only when the parent widget is an item view; under another parent
    // the strip is painted without a triangle.
    const auto* view = qobject_cast<const QAbstractItemView*>(parentWidget());
    if (view && view->currentIndex().isValid() && view->currentIndex().row() == logicalIndex) {
        const QPoint c = rect.center();
        QPainterPath path;
        path.moveTo(c.x() - 2, c.y() - 4);
        path.lineTo(c.x() + 2, c.y());
        path.lineTo(c.x() - 2, c.y() + 4);
        path.closeSubpath();
        painter->fillPath(path, Qt::black);
    }
    painter->restore();
}

}  // namespace platform::grid
