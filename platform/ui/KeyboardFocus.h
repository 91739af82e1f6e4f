#pragma once

#include <QObject>
#include <QProxyStyle>

class QPainter;
class QPalette;
class QRect;

namespace platform::ui {

// The keyboard's way through a window, as the program's forms expect it: Tab and Shift+Tab
// move on from a memo as from any other box (a memo's text takes no tab), and a scroll area
// that holds a page of controls is no stop of its own (its controls are; it scrolls the one
// that takes the focus into view). Set on every memo and scroll area of the application as it
// is first shown (polished), whatever window makes it. An event filter of the application
// object, which TApplication installs.
class TabStopGuard : public QObject {
    Q_OBJECT
public:
    explicit TabStopGuard(QObject* parent = nullptr) : QObject(parent) {}
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The dynamic property of a widget that draws a row of page tabs itself (not a QTabBar): a stop
// of the Tab key like a tab bar, and shown so.
inline constexpr char kPageTabsProperty[] = "pageTabs";

// The focus of a control the style shows none for, drawn in the palette's highlight colour
// round rect: a list or grid (by FocusFrameStyle) and the tabs the program draws itself.
void DrawFocusFrame(QPainter& painter, const QRect& rect, const QPalette& palette);

// The application's style: the platform's own, showing the focus where that shows none or a
// faint one (DrawFocusFrame): on the frame of a list or grid, which shows none where the list is
// empty or has no current item, inside a push button, which a dialog draws as its default button
// (as a focused one) while the focus is on no other button, and in place of the platform's
// faint focus rectangle (a tick, a choice, a tool button such as a grid's corner button).
// TApplication sets it.
class FocusFrameStyle : public QProxyStyle {
    Q_OBJECT
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};

}  // namespace platform::ui
