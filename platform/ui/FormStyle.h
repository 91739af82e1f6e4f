#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

class QKeyEvent;
class QLabel;

// Small helpers that give the program's forms the colours and placement their fixed layouts
// were drawn with.
namespace platform::ui {

// A colour value as the forms give it (red in the lowest byte, blue in the third).
QColor winColor(quint32 value);

// Fills the widget's background with the colour (the widget paints it itself).
void setBackground(QWidget* widget, const QColor& color);

// Colour of the widget's texts (window, button and plain text roles).
void setTextColor(QWidget* widget, const QColor& color);

// The look of a notice that stands where data not read would be (a list's line under its
// rows, a chart's place): bold dark red plain text on pale yellow.
void SetNoticeLook(QLabel* label);

// Moves a top-level window so that it is centred over another window, or on its screen
// when over is null or hidden.
void centerWindow(QWidget* window, const QWidget* over = nullptr);

// The width a window needs for its whole title in the desktop's title bar: the title in a
// bold face a size above the application's font (title bars use one), with room for the
// bar's icon and buttons.
int titleBarWidth(const QWidget* window);

// Enter (either key) runs ok and Esc runs cancel, as the program's dialogs answer them.
// True when the key was one of them. With a form, only the keys that reach the form
// itself count: while one of its controls has the focus a key is left to it (false).
bool handleOkCancelKeys(QKeyEvent* event, const std::function<void()>& ok,
                        const std::function<void()>& cancel, const QWidget* form = nullptr);

// True when the keyboard focus is on the window itself, on no widget, or outside it: a key
// then reaches the window, not one of its controls.
bool formHasFocus(const QWidget* form);

}  // namespace platform::ui
