#pragma once

#include <functional>

class QPainter;
class QRect;
class QTabBar;
class QTabWidget;
class QWidget;

// A page control whose tabs the program draws (core::DrawPageTab): the active tab filled
// with 14005919 and written in white, the others with 15257798 in black, each caption 4
// pixels from its tab's corner, every tab as wide as its caption needs.
QTabWidget* NewDrawnPageControl(QWidget* parent);

// Paints the visible tabs of a tab bar the program draws itself, each by draw (its index, its
// rectangle, whether it is the current one), and the focus round the current tab while the bar
// has it, which the drawn tabs show no other way.
void PaintDrawnTabs(QTabBar* bar,
                    const std::function<void(QPainter&, int, const QRect&, bool)>& draw);
