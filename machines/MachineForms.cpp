/*
 * Supplies the shared pieces of the machine windows: coloured panels and headers, the confirm and
 * cancel bar, key filtering, reading of truth values, and tabs that wrap over several rows. For
 * the tabs, TOwnDrawnTabs keeps the pages in a QTabWidget whose own bar is hidden, while TabRows
 * above it draws the tabs and takes mouse and keys. Captions, visibility and the current index
 * live in the QTabWidget alone; TabRows reads them whenever it lays out or paints. A change to the
 * set of visible tabs must therefore also set the height of the rows and repaint them.
 */
#include "machines/MachineForms.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/Connect.h"
#include "core/uLogAppCtl.h"
#include "core/uLogAppGrid.h"
#include "framework/ModuleFrame.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/HeaderLabel.h"
#include "platform/ui/Icons.h"
#include "platform/ui/KeyboardFocus.h"

namespace machines {

namespace {

// The rows of tabs over the pages: each visible tab as wide as its caption needs, a new
// row where the width ends. A stop of the Tab key, as a tab bar is: with the focus it shows a
// frame round the current tab (its colours stay), and the arrows, Home and End choose a page.
class TabRows : public QWidget {
public:
    explicit TabRows(TOwnDrawnTabs* tabs) : QWidget(tabs), m_tabs(tabs) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // Only the Tab key brings the focus here; a click chooses a page without taking the focus.
        setFocusPolicy(Qt::TabFocus);
        setProperty(platform::ui::kPageTabsProperty, true);
    }

    // The rectangle of every tab (empty for hidden ones) at a width.
    QVector<QRect> layoutAt(int width) const {
        QVector<QRect> rects(m_tabs->count());
        const int height = fontMetrics().height() + 8;
        int x = 0;
        int y = 0;
        for (int i = 0; i < m_tabs->count(); ++i) {
            // A hidden tab keeps an empty rectangle, so a position in the result is still the
            // index of the page.
            if (!m_tabs->isTabVisible(i))
                continue;
            const int w = fontMetrics().horizontalAdvance(m_tabs->tabText(i)) + 16;
            // At width 200, tabs of 90, 80 and 60 do not fit in one row: the third would end at
            // 230, so it goes to x 0 of the next. The test x > 0 lets a tab wider than the whole
            // width stay where it is instead of leaving an empty row above it.
            if (x > 0 && x + w > width) {
                x = 0;
                y += height;
            }
            rects[i] = QRect(x, y, w, height);
            x += w;
        }
        return rects;
    }
    // QRect::bottom() is the last line inside the rectangle, hence the + 1: two rows of 24 end at
    // 47 and give 48. With no visible tab the height is 0.
    int rowsHeight(int width) const {
        int bottom = 0;
        for (const QRect& r : layoutAt(width))
            bottom = std::max(bottom, r.isEmpty() ? 0 : r.bottom() + 1);
        return bottom;
    }
    // No height for width: a layout takes that of an item for both its least and its wished
    // height, and the pages under the rows would then never be given less than they wish,
    // squeezing whatever stands beside them below its least. The rows fix their own height
    // as their width changes.
    QSize sizeHint() const override { return QSize(200, rowsHeight(std::max(width(), 200))); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QVector<QRect> rects = layoutAt(width());
        for (int i = 0; i < rects.size(); ++i) {
            if (!rects[i].isEmpty())
                core::DrawPageTab(painter, rects[i], m_tabs->tabText(i),
                                  i == m_tabs->currentIndex());
        }
        // The index is -1 without pages, and a hidden tab has an empty rectangle; in both cases
        // there is nothing to frame. The frame lies one pixel inside the tab.
        const int current = m_tabs->currentIndex();
        if (hasFocus() && current >= 0 && current < rects.size() && !rects[current].isEmpty())
            platform::ui::DrawFocusFrame(painter, rects[current].adjusted(1, 1, -1, -1), palette());
    }
    void keyPressEvent(QKeyEvent* event) override {
        int step = 0;
        switch (event->key()) {
            case Qt::Key_Left:
            case Qt::Key_Up:
                step = -1;
                break;
            case Qt::Key_Right:
            case Qt::Key_Down:
                step = 1;
                break;
            case Qt::Key_Home:
                // choose() begins with the tab after its starting point, so Home starts one before
                // the first and End one past the last.
                choose(-1, 1);
                return;
            case Qt::Key_End:
                choose(m_tabs->count(), -1);
                return;
            default:
                QWidget::keyPressEvent(event);
                return;
        }
        // At the outermost visible tab choose() finds nothing further and the page stays; the
        // arrows do not wrap round.
        choose(m_tabs->currentIndex(), step);
    }
    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        // paintEvent draws the frame only while the widget has the focus, so gaining or losing it
        // needs a repaint.
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        update();
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // Another width may need another number of rows. Setting the height causes a further
        // resize event, but with the same width it finds the height already right and stops.
        const int h = rowsHeight(width());
        if (h != height())
            setFixedHeight(h);
    }
    void mousePressEvent(QMouseEvent* event) override {
        // Event position and tab rectangles share the coordinates of this widget, so no mapping is
        // needed. A click beside the tabs gives -1 and changes nothing.
        const int index = m_tabs->tabAt(event->pos());
        if (index >= 0)
            m_tabs->setCurrentIndex(index);
    }

private:
    // The first visible tab from the one after from, step by step.
    void choose(int from, int step) {
        // Skips hidden tabs: with tab 1 hidden, a step of 1 from 0 lands on 2. The step must not
        // be 0, or the loop could run for ever on a hidden tab.
        for (int i = from + step; i >= 0 && i < m_tabs->count(); i += step) {
            if (m_tabs->isTabVisible(i)) {
                m_tabs->setCurrentIndex(i);
                return;
            }
        }
    }

    TOwnDrawnTabs* m_tabs;
};

}  // namespace

void paintPanel(QWidget* widget, quint32 colour) {
    platform::ui::setBackground(widget, platform::ui::winColor(colour));
}

QLabel* headerLabel(const QString& text, QWidget* parent, const QString& name) {
    auto* label = new platform::ui::THeaderLabel(text, platform::ui::winColor(12093025), parent);
    label->setObjectName(name);
    return label;
}

// Hands the two buttons back through ok and cancel; the bar is their parent and deletes them. No
// click is connected here, that is left to the caller.
QFrame* okCancelBar(QWidget* parent, QPushButton*& ok, QPushButton*& cancel,
                    const QString& okText) {
    auto* bar = new QFrame(parent);
    bar->setObjectName(QStringLiteral("pnlOkAnuluj"));
    paintPanel(bar, 9988927);
    auto* layout = new QHBoxLayout(bar);
    ok = new QPushButton(okText, bar);
    ok->setObjectName(QStringLiteral("sbOK"));
    // In a QDialog push buttons are auto-default, and Enter would click one of them. Switched off,
    // Enter is left to the window's own key handling.
    ok->setAutoDefault(false);
    cancel = new QPushButton(QStringLiteral("&Anuluj"), bar);
    cancel->setObjectName(QStringLiteral("sbAnuluj"));
    cancel->setAutoDefault(false);
    layout->addWidget(ok);
    layout->addStretch(1);
    layout->addWidget(cancel);
    return bar;
}

platform::ui::TFlatButton* toolButton(QWidget* parent, const QString& name, const QString& hint,
                                      QStyle::StandardPixmap icon) {
    return NewToolButton(parent, name, hint, icon, 28);
}

void installKeyFilter(QWidget* widget) {
    // TXEdit passes the typed character by reference, so the filtered one can be written back in
    // place; other widgets get the general filter. The edit is also the context of the connection,
    // which ends with it.
    if (auto* edit = qobject_cast<TXEdit*>(widget)) {
        core::Connect(edit, &TXEdit::OnKeyPress, edit,
                      [](QChar& key) { key = core::FilterKey(key); });
        return;
    }
    core::InstallKeyFilter(widget);
}

// True for "true" in any letter case and for any number other than 0, with a comma read as the
// decimal point: "-1" and "0,5" are true; "0", "0,0", empty text and other words are false.
bool readsTrue(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double value = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok && value != 0;
}

void paintPlainCells(platform::grid::TXDBGrid* grid) {
    // The handler holds a bare pointer to the grid, but it is handed to that same grid.
    grid->SetOnDrawColumnCell([grid](QPainter& painter, const QRect& rect, int recNo, int column,
                                     const platform::grid::TGridDrawState& state) {
        core::PaintGridCell(*grid, painter, rect, recNo, column, state);
    });
}

TOwnDrawnTabs::TOwnDrawnTabs(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // May be created before m_pages because its constructor only stores the pointer; laying out or
    // painting the rows already needs m_pages.
    m_rows = new TabRows(this);
    m_rows->setObjectName(QStringLiteral("tabRows"));
    m_pages = new QTabWidget(this);
    m_pages->tabBar()->hide();
    // The tab widget hands its focus to its tab bar, which is hidden: Tab would stop at it
    // for good. The pages' fields take the focus themselves.
    m_pages->setFocusPolicy(Qt::NoFocus);
    m_pages->setDocumentMode(true);
    layout->addWidget(m_rows);
    layout->addWidget(m_pages, 1);
    // Fires for a change of page by click, by key or from code, so the rows are repainted in one
    // place whatever caused it.
    core::Connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        m_rows->update();
        emit currentChanged(index);
    });
}

int TOwnDrawnTabs::addTab(QWidget* page, const QString& caption) {
    const int index = m_pages->addTab(page, caption);
    // Before the window is laid out the width may be far too small, so at least 200 is assumed, as
    // in the size hint. The rows correct their height in resizeEvent once they get their real
    // width.
    m_rows->setFixedHeight(static_cast<TabRows*>(m_rows)->rowsHeight(std::max(width(), 200)));
    m_rows->update();
    return index;
}

// This and the plain accessors below ask m_pages and keep no copy, so the drawn tabs and the pages
// cannot disagree.
int TOwnDrawnTabs::count() const {
    return m_pages->count();
}

int TOwnDrawnTabs::currentIndex() const {
    return m_pages->currentIndex();
}

void TOwnDrawnTabs::setCurrentIndex(int index) {
    m_pages->setCurrentIndex(index);
}

void TOwnDrawnTabs::setCurrentWidget(QWidget* page) {
    m_pages->setCurrentWidget(page);
}

QWidget* TOwnDrawnTabs::currentWidget() const {
    return m_pages->currentWidget();
}

QWidget* TOwnDrawnTabs::widget(int index) const {
    return m_pages->widget(index);
}

int TOwnDrawnTabs::indexOf(const QWidget* page) const {
    return m_pages->indexOf(page);
}

QString TOwnDrawnTabs::tabText(int index) const {
    return m_pages->tabText(index);
}

void TOwnDrawnTabs::setTabVisible(int index, bool visible) {
    m_pages->setTabVisible(index, visible);
    // Showing or hiding a tab can add or remove a row without any change of width, so resizeEvent
    // would not adjust the height.
    m_rows->setFixedHeight(static_cast<TabRows*>(m_rows)->rowsHeight(m_rows->width()));
    m_rows->update();
}

bool TOwnDrawnTabs::isTabVisible(int index) const {
    return m_pages->isTabVisible(index);
}

// The point is in the coordinates of the rows, not of this widget. It is tested against the same
// layout that is painted; hidden tabs have empty rectangles and cannot be hit, and a point outside
// all tabs gives -1.
int TOwnDrawnTabs::tabAt(const QPoint& point) const {
    const QVector<QRect> rects = static_cast<TabRows*>(m_rows)->layoutAt(m_rows->width());
    for (int i = 0; i < rects.size(); ++i) {
        if (rects[i].contains(point))
            return i;
    }
    return -1;
}

}  // namespace machines
