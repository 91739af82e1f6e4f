/*
 * Runs an X server and a window manager as child processes and reads the windows' order and states
 * over an xcb connection separate from Qt's. start() depends on its order: server, display number,
 * connection, atoms, window manager, then a probe window that shows the manager at work. The
 * queries read the root window's list afresh on each call, then the listed windows' own
 * properties. The manager acts in its own time, so a test wraps its queries in waitFor(), which
 * keeps Qt's events running meanwhile.
 */
#include "tests/support/WindowManagerDisplay.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <cstring>

namespace {

WindowManagerDisplay* g_display = nullptr;

}  // namespace

// Our own connection to the display, to read what the window manager says of the windows.
struct WindowManagerDisplay::Connection {
    xcb_connection_t* x = nullptr;
    xcb_window_t root = 0;
    QTemporaryDir home;  // the window manager's configuration and cache: its defaults
    // The atoms read, interned once as the connection is made.
    xcb_atom_t clientListStacking = XCB_ATOM_NONE;
    xcb_atom_t netWmName = XCB_ATOM_NONE;
    xcb_atom_t utf8String = XCB_ATOM_NONE;
    xcb_atom_t netWmState = XCB_ATOM_NONE;
    xcb_atom_t netWmStateAbove = XCB_ATOM_NONE;

    // xcb_connect returns an object even when connecting failed, so x is released here on that
    // path too; it is null only when start() gave up earlier.
    ~Connection() {
        if (x)
            xcb_disconnect(x);
    }

    void internAtoms() {
        clientListStacking = atom("_NET_CLIENT_LIST_STACKING");
        netWmName = atom("_NET_WM_NAME");
        utf8String = atom("UTF8_STRING");
        netWmState = atom("_NET_WM_STATE");
        netWmStateAbove = atom("_NET_WM_STATE_ABOVE");
    }

    // Waits for the server's reply. The 0 lets the server create a name it does not know yet, so
    // the atoms are valid although the window manager starts later. A failed request gives
    // XCB_ATOM_NONE.
    xcb_atom_t atom(const char* name) const {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            x, xcb_intern_atom(x, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    // The values of a property of a window: 32-bit items (windows, atoms) or text.
    QByteArray property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) const {
        // The length counts 32-bit units: at most 4096 items, or 16 KiB of text, are read. A
        // property that is absent or of another type gives an empty value.
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(x, xcb_get_property(x, 0, window, name, type, 0, 4096), nullptr);
        QByteArray value;
        if (reply) {
            // The bytes are copied, so the reply can be freed at once.
            value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
            std::free(reply);
        }
        return value;
    }

    // Takes whole groups of four bytes: 12 bytes give three ids, 10 bytes give two and the rest is
    // dropped. It serves for atoms as well, which xcb also holds in 32 bits.
    QList<xcb_window_t> windows(const QByteArray& value) const {
        QList<xcb_window_t> out;
        for (int i = 0; i + 4 <= value.size(); i += 4) {
            xcb_window_t window;
            std::memcpy(&window, value.constData() + i, 4);
            out << window;
        }
        return out;
    }

    QString title(xcb_window_t window) const {
        // An empty _NET_WM_NAME counts as absent and the older WM_NAME is read; with neither, the
        // title is empty.
        const QByteArray name = property(window, netWmName, utf8String);
        return QString::fromUtf8(
            name.isEmpty() ? property(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) : name);
    }

    QList<xcb_window_t> stacking() const {
        return windows(property(root, clientListStacking, XCB_ATOM_WINDOW));
    }
};

std::unique_ptr<WindowManagerDisplay> WindowManagerDisplay::start() {
    const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString manager = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (server.isEmpty() || manager.isEmpty())
        return nullptr;
    // The private constructor is out of make_unique's reach. From here on an early return destroys
    // the object, and its destructor stops whatever was started.
    std::unique_ptr<WindowManagerDisplay> display(new WindowManagerDisplay);
    display->m_connection = std::make_unique<Connection>();
    Connection& connection = *display->m_connection;

    // Xvfb picks a free display itself and writes its number once it takes connections.
    display->m_server.start(
        server, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                 QStringLiteral("0"), QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"),
                 QStringLiteral("tcp")});
    QByteArray number;
    QElapsedTimer clock;
    clock.start();
    // The number may come in pieces, so only the newline ends it: "9" and then "9\n" make display
    // ":99". The short waits let a server that has exited be noticed before the ten seconds are
    // up.
    while (!number.contains('\n') && clock.elapsed() < 10000 &&
           display->m_server.state() != QProcess::NotRunning) {
        display->m_server.waitForReadyRead(200);
        number += display->m_server.readAllStandardOutput();
    }
    if (!number.contains('\n'))
        return nullptr;
    display->m_name = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    connection.x = xcb_connect(display->m_name.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(connection.x))
        return nullptr;
    connection.root = xcb_setup_roots_iterator(xcb_get_setup(connection.x)).data->root;
    connection.internAtoms();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // DISPLAY is set for the window manager alone; this process's own environment stays as it was.
    environment.insert(QStringLiteral("DISPLAY"), display->m_name);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), connection.home.path());
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), connection.home.path());
    display->m_manager.setProcessEnvironment(environment);
    display->m_manager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    display->m_manager.start(manager, {QStringLiteral("--sm-disable")});
    // The window manager runs once it manages a window: one of ours is mapped, listed, and
    // gone from the list again.
    const xcb_window_t probe = xcb_generate_id(connection.x);
    xcb_create_window(connection.x, XCB_COPY_FROM_PARENT, probe, connection.root, 0, 0, 10, 10, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(connection.x, probe);
    xcb_flush(connection.x);
    // Polls until the probe's presence in the list is as wanted. The clock restarts on each call,
    // so appearing and disappearing have ten seconds each.
    const auto listed = [&](bool wanted) {
        clock.restart();
        while (connection.stacking().contains(probe) != wanted) {
            if (clock.elapsed() > 10000 || display->m_manager.state() == QProcess::NotRunning)
                return false;
            QThread::msleep(20);
        }
        return true;
    };
    if (!listed(true))
        return nullptr;
    // The probe must be out of the list before the display is handed over, or its untitled entry
    // could turn up in stacking().
    xcb_destroy_window(connection.x, probe);
    xcb_flush(connection.x);
    if (!listed(false))
        return nullptr;
    return display;
}

WindowManagerDisplay::~WindowManagerDisplay() {
    // The connection closes while its server still runs, and the window manager, a client of that
    // server, is stopped before it. The wait after kill() lets the process be collected before its
    // QProcess goes.
    m_connection.reset();
    for (QProcess* process : {&m_manager, &m_server}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(3000))
            process->kill();
        process->waitForFinished(1000);
    }
}

QStringList WindowManagerDisplay::stacking() const {
    QStringList titles;
    for (const xcb_window_t window : m_connection->stacking())
        titles << m_connection->title(window);
    return titles;
}

bool WindowManagerDisplay::isAbove(const QString& title) const {
    const Connection& connection = *m_connection;
    for (const xcb_window_t window : connection.stacking()) {
        // With a repeated title, the lowest window of that title decides.
        if (connection.title(window) != title)
            continue;
        const QByteArray state = connection.property(window, connection.netWmState, XCB_ATOM_ATOM);
        return connection.windows(state).contains(connection.netWmStateAbove);
    }
    return false;
}

bool WindowManagerDisplay::waitFor(const std::function<bool()>& check, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer held;
    bool holding = false;
    while (clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!check()) {
            // One failed check starts the quarter second again: true at 0 ms, false at 100 and
            // true from 120 on succeeds at about 370. A check that turns true just before the
            // timeout therefore still gives false.
            holding = false;
        } else if (!holding) {
            holding = true;
            held.start();
        } else if (held.elapsed() >= 250) {
            return true;
        }
        QThread::msleep(10);
    }
    return false;
}

WindowManagerDisplay* TestDisplay() {
    return g_display;
}

// Only the pointer is kept, so the caller owns the display and has to set null here before
// destroying it if TestDisplay() may still be called.
void SetTestDisplay(WindowManagerDisplay* display) {
    g_display = display;
}

bool StandsAbove(const QStringList& stacking, const QString& upper, const QString& lower) {
    // indexOf gives -1 for a missing title, hence the tests against 0. In {"A", "B"}, B is at 1
    // and A at 0, so B stands above A.
    const int up = stacking.indexOf(upper);
    const int low = stacking.indexOf(lower);
    return up >= 0 && low >= 0 && up > low;
}
