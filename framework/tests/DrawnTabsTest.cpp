// The page control whose tabs the program draws: the colours follow the current tab and
// every tab is as wide as its caption.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <memory>

#include "framework/DrawnTabs.h"

namespace {

// True when some pixel of rect has the colour.
bool hasColour(const QImage& image, const QRect& rect, QRgb colour) {
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixel(x, y) == colour)
                return true;
    return false;
}

TEST(DrawnTabs, TheCurrentTabIsFilledBlueAndWrittenWhiteTheOthersPale) {
    QWidget host;
    QTabWidget* tabs = NewDrawnPageControl(&host);
    const QStringList captions{QStringLiteral("Części zarezerwowane"),
                               QStringLiteral("Części użyte"), QStringLiteral("Media")};
    for (const QString& caption : captions)
        tabs->addTab(new QLabel(caption), caption);
    tabs->resize(600, 200);
    host.resize(600, 200);
    const QRgb active = qRgb(159, 182, 213);
    const QRgb other = qRgb(198, 208, 232);
    for (int current : {0, 2}) {
        tabs->setCurrentIndex(current);
        QTabBar* bar = tabs->tabBar();
        const QImage image = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int i = 0; i < captions.size(); ++i) {
            SCOPED_TRACE(current * 10 + i);
            const QRect rect = bar->tabRect(i);
            EXPECT_EQ(rect.width(), bar->fontMetrics().horizontalAdvance(captions[i]) + 16);
            EXPECT_EQ(image.pixel(rect.left() + 1, rect.top() + 1), i == current ? active : other);
            // The caption: white on the current tab, black on the others.
            EXPECT_TRUE(hasColour(image, rect, i == current ? qRgb(255, 255, 255) : qRgb(0, 0, 0)));
            EXPECT_FALSE(
                hasColour(image, rect, i == current ? qRgb(0, 0, 0) : qRgb(255, 255, 255)));
        }
    }
}

}  // namespace
