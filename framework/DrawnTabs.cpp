#include "framework/DrawnTabs.h"

#include <QPainter>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

#include "core/uLogAppGrid.h"

namespace {

class DrawnTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (int i = 0; i < count(); ++i) {
            if (isTabVisible(i))
                core::DrawPageTab(painter, tabRect(i), tabText(i), i == currentIndex());
        }
    }
    QSize tabSizeHint(int index) const override {
        const QSize size = QTabBar::tabSizeHint(index);
        return QSize(fontMetrics().horizontalAdvance(tabText(index)) + 16,
                     std::max(size.height(), fontMetrics().height() + 8));
    }
};

class DrawnPageControl : public QTabWidget {
public:
    explicit DrawnPageControl(QWidget* parent) : QTabWidget(parent) {
        setTabBar(new DrawnTabBar(this));
    }
};

}  // namespace

QTabWidget* NewDrawnPageControl(QWidget* parent) {
    return new DrawnPageControl(parent);
}
