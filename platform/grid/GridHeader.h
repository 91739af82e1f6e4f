#pragma once

#include <QColor>
#include <QHeaderView>
#include <functional>

namespace platform::grid {

// Column titles drawn flat in the program's colours: each title on its own background
// (the model's BackgroundRole, else the header's colour) in its own font (FontRole, else
// the header's), left-aligned, with a small triangle for the columns that a sort-state
// function reports as sorted (+1 ascending, -1 descending, 0 not sorted).
class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridHeader(QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    void setSortState(std::function<int(int logicalIndex)> state) {
        m_sortState = std::move(state);
    }
    // Width that shows a column's whole title.
    int titleWidth(int logicalIndex) const { return sectionSizeFromContents(logicalIndex).width(); }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    QColor m_color;
    std::function<int(int)> m_sortState;
};

// The row indicator at the left of the newer grid: a narrow strip in its colour with a
// triangle at the current row.
class GridIndicator : public QHeaderView {
    Q_OBJECT
public:
    explicit GridIndicator(QWidget* parent = nullptr);
    void setColor(const QColor& color);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    QColor m_color;
};

}  // namespace platform::grid
