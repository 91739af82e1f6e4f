/*
 * Gives a tab widget whose tabs are painted by the program instead of the widget style.
 * DrawnTabBar sizes the tabs and sends its paint event to PaintDrawnTabs, which calls back for
 * each visible tab and can serve other tab bars too.
 */
#include "framework/DrawnTabs.h"

#include <QPainter>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

#include "core/uLogAppGrid.h"
#include "platform/ui/KeyboardFocus.h"

namespace {

class DrawnTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    void paintEvent(QPaintEvent*) override {
        PaintDrawnTabs(this, [this](QPainter& painter, int index, const QRect& rect, bool active) {
            core::DrawPageTab(painter, rect, tabText(index), active);
        });
    }
    QSize tabSizeHint(int index) const override {
        // A caption 40 pixels wide gives a tab of 56; the height never falls below the style's
        // own.
        const QSize size = QTabBar::tabSizeHint(index);
        return QSize(fontMetrics().horizontalAdvance(tabText(index)) + 16,
                     std::max(size.height(), fontMetrics().height() + 8));
    }
};

class DrawnPageControl : public QTabWidget {
public:
    explicit DrawnPageControl(QWidget* parent) : QTabWidget(parent) {
        // QTabWidget needs its bar before the first page is added.
        setTabBar(new DrawnTabBar(this));
    }
};

}  // namespace

QTabWidget* NewDrawnPageControl(QWidget* parent) {
    return new DrawnPageControl(parent);
}

void PaintDrawnTabs(QTabBar* bar,
                    const std::function<void(QPainter&, int, const QRect&, bool)>& draw) {
    QPainter painter(bar);
    for (int i = 0; i < bar->count(); ++i) {
        if (bar->isTabVisible(i))
            draw(painter, i, bar->tabRect(i), i == bar->currentIndex());
    }
    // Drawn after the tabs, which would otherwise paint over the frame.
    if (bar->hasFocus() && bar->currentIndex() >= 0)
        platform::ui::DrawFocusFrame(
            painter, bar->tabRect(bar->currentIndex()).adjusted(1, 1, -1, -1), bar->palette());
}
