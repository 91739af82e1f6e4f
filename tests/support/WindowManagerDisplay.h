#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// An X display of the test's own, with a window manager: Xvfb on a display number it picks
// itself, and openbox on it. For the tests of what only a window manager decides, such as the
// stacking of windows. The tests of a program built with zelm_add_display_test run their
// application on it; where Xvfb or openbox is missing, or does not start, there is none and
// those tests skip.
class WindowManagerDisplay {
public:
    // Starts both and waits until the window manager manages windows; null when that cannot
    // be done.
    static std::unique_ptr<WindowManagerDisplay> start();
    ~WindowManagerDisplay();

    // ":N", for DISPLAY.
    QString name() const { return m_name; }

    // The titles of the managed windows from the bottom of the stack to its top, as the window
    // manager lists them (_NET_CLIENT_LIST_STACKING).
    QStringList stacking() const;
    // Whether the window of that title has the stay-on-top state (_NET_WM_STATE_ABOVE).
    bool isAbove(const QString& title) const;

    // Runs the event loop until the check has held for a quarter of a second on end (the
    // window manager restacks in steps), or the time is up; answers whether it held.
    static bool waitFor(const std::function<bool()>& check, int timeoutMs = 10000);

    WindowManagerDisplay(const WindowManagerDisplay&) = delete;
    WindowManagerDisplay& operator=(const WindowManagerDisplay&) = delete;

private:
    WindowManagerDisplay() = default;
    struct Connection;

    QProcess m_server;
    QProcess m_manager;
    QString m_name;
    std::unique_ptr<Connection> m_connection;
};

// The display the tests of this program run on, or null where there is none.
WindowManagerDisplay* TestDisplay();
void SetTestDisplay(WindowManagerDisplay* display);

// Whether in a stacking list one title stands above (later than) another; false when either
// is missing.
bool StandsAbove(const QStringList& stacking, const QString& upper, const QString& lower);
