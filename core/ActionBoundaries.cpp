#include "core/ActionBoundaries.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <utility>
#include <vector>

#include "core/Connect.h"
#include "core/MessageHooks.h"
#include "platform/db/BusyFailures.h"

namespace core {

namespace {

// A key given back to its window after the box: neither kept again nor a new action.
class ReplayedKey : public QKeyEvent {
public:
    using QKeyEvent::QKeyEvent;
};

struct HeldKey {
    // The box the key was typed into: its window's focus widget when it was kept.
    QPointer<QWidget> target;
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers;
    quint32 scanCode;
    quint32 virtualKey;
    quint32 nativeModifiers;
    QString text;
    bool autoRepeat;
    quint16 count;
};

// How many turns of the event loop without input, after a wait ran out, show that what was
// queued during the wait has all come (a platform's input may take a turn to be read and
// another to be delivered).
constexpr int kEmptyTurns = 2;

// How many turns of the event loop a box about to show lets run first, so that the input
// typed during the wait is taken before the box would take it (each turn takes all that is
// pending then; a platform's input may need two: read, then delivered).
constexpr int kTurnsBeforeBox = 4;

// The widget that input sent to receiver reaches: itself, or the widget of a window.
QWidget* widgetOf(QObject* receiver) {
    if (!receiver)
        return nullptr;
    if (receiver->isWidgetType())
        return static_cast<QWidget*>(receiver);
    if (receiver->isWindowType()) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() == receiver)
                return top;
        }
    }
    return nullptr;
}

// The widget a key sent to receiver reaches: a window's focus widget (the window itself when
// nothing in it has the focus), or the widget it was sent to.
QWidget* keyTarget(QObject* receiver) {
    QWidget* widget = widgetOf(receiver);
    if (!widget || !widget->isWindow())
        return widget;
    QWidget* focus = widget->focusWidget();
    return focus ? focus : widget;
}

// Whether a key given back to target now reaches it as it would have when it was typed: it is
// shown and enabled, still has its window's focus, and no modal window or popup stands in
// front of it.
bool reachable(QWidget* target) {
    if (!target || !target->isVisible() || !target->isEnabled() ||
        keyTarget(target->window()) != target)
        return false;
    const QWidget* front = QApplication::activePopupWidget();
    if (!front)
        front = QApplication::activeModalWidget();
    return !front || front == target->window();
}

// What decides where the next key given back goes; a key that changes it (a Tab, an Enter
// that opens a dialog, an Escape that closes one) ends the giving back.
struct KeyScene {
    QPointer<QWidget> focus;
    QPointer<QWidget> activeWindow;
    QPointer<QWidget> modal;
    int windowsShownOrHidden;

    bool operator==(const KeyScene& other) const {
        return focus == other.focus && activeWindow == other.activeWindow && modal == other.modal &&
               windowsShownOrHidden == other.windowsShownOrHidden;
    }
};

class Boundaries : public QObject {
public:
    Boundaries() : m_takenWaits(platform::db::busyWaitsRunOut()), m_turnWaits(m_takenWaits) {}

    bool eventFilter(QObject* watched, QEvent* event) override;
    // A turn of the event loop is about to wait for events (glib's loop says so at every
    // turn, whether events are pending or not).
    void loopTurns();

private:
    // Whether input now was typed while a statement waited in vain: a wait has run out and
    // the event loop has not yet run dry of what was queued meanwhile, or a box about to show
    // takes what is pending first.
    bool typedDuringWait() const {
        return m_beforeBox || platform::db::busyWaitsRunOut() != m_takenWaits;
    }
    void hold(QObject* receiver, const QKeyEvent* key);
    void takeInputBeforeBox();
    void giveBack();
    void giveBackNow(const std::vector<HeldKey>& held);
    KeyScene sceneOf(QWidget* target) const;

    // The waits run out (busyWaitsRunOut) whose queued input has all been taken.
    int m_takenWaits;
    // The waits run out at the last turn, the turns since in which no input was taken, and
    // whether input was taken during this turn.
    int m_turnWaits;
    int m_emptyTurns = 0;
    bool m_took = false;
    bool m_beforeBox = false;
    bool m_clicked = false;  // a button was pressed during the wait: no key after it is kept
    int m_givingBack = 0;    // kept keys being given back (a shortcut they make is no action)
    int m_windowsShownOrHidden = 0;  // so that a key that opened and closed a dialog is seen
    std::vector<HeldKey> m_held;
};

Boundaries* boundaries = nullptr;
QMetaObject::Connection idleConnection;

// The clerk began something new: the next statement that meets a lock may wait again.
void newAction() {
    if (!ShowingMessage())
        platform::db::forgetBusyWait();
}

bool Boundaries::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            if (dynamic_cast<const ReplayedKey*>(event))
                return false;
            if (typedDuringWait()) {
                // No shortcut acts on it: it comes as a key press, which is kept.
                if (event->type() == QEvent::ShortcutOverride)
                    event->accept();
                else
                    hold(watched, static_cast<const QKeyEvent*>(event));
                return true;
            }
            // A shortcut begins an action as QEvent::Shortcut, any other key as its press.
            if (event->type() == QEvent::KeyPress && event->spontaneous())
                newAction();
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            // A release goes on, so that nothing stays pressed.
            if (typedDuringWait()) {
                m_clicked = true;
                m_took = true;
                return true;
            }
            if (event->spontaneous())
                newAction();
            return false;
        case QEvent::Shortcut:
            if (m_givingBack == 0)
                newAction();
            return false;
        case QEvent::Show:
        case QEvent::Hide:
            if (watched->isWidgetType()) {
                const auto* widget = static_cast<const QWidget*>(watched);
                if (!widget->isWindow() || widget->windowType() == Qt::ToolTip)
                    return false;
                ++m_windowsShownOrHidden;
                if (event->type() == QEvent::Show && !m_beforeBox && widget->isModal() &&
                    typedDuringWait())
                    takeInputBeforeBox();
            }
            return false;
        default:
            return false;
    }
}

void Boundaries::hold(QObject* receiver, const QKeyEvent* key) {
    m_took = true;
    if (m_clicked)
        return;
    m_held.push_back({keyTarget(receiver), key->type(), key->key(), key->modifiers(),
                      key->nativeScanCode(), key->nativeVirtualKey(), key->nativeModifiers(),
                      key->text(), key->isAutoRepeat(), static_cast<quint16>(key->count())});
}

// A modal window (the box telling the failure) is about to show: the keys still queued were
// typed during the wait, into the window behind it, which the box would block; they are taken
// now and kept.
void Boundaries::takeInputBeforeBox() {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher)
        return;
    m_beforeBox = true;
    for (int turn = 0; turn < kTurnsBeforeBox && m_beforeBox; ++turn)
        dispatcher->processEvents(QEventLoop::AllEvents);
    m_beforeBox = false;
}

void Boundaries::loopTurns() {
    // An event loop of its own turned meanwhile (a box shown by what ran): it takes the rest.
    m_beforeBox = false;
    const int waits = platform::db::busyWaitsRunOut();
    if (waits != m_takenWaits) {
        m_emptyTurns = waits != m_turnWaits || m_took ? 0 : m_emptyTurns + 1;
        m_turnWaits = waits;
        m_took = false;
        if (m_emptyTurns < kEmptyTurns) {
            // The loop turns again without waiting, so that what the clerk does next (seeing
            // the box, or nothing frozen) is not taken for what was typed during the wait.
            core::SingleShot(0, this, [] {});
            return;
        }
        m_takenWaits = waits;
    }
    if (!ShowingMessage())
        giveBack();
}

void Boundaries::giveBack() {
    m_clicked = false;
    if (m_held.empty())
        return;
    // Once the event loop runs again, as the keys would have come.
    core::SingleShot(0, this, [this, held = std::exchange(m_held, {})] { giveBackNow(held); });
}

// The kept keys go to the boxes they were typed into, in order, as long as each still reaches
// its box and none has changed where the next one would go; the rest are dropped.
void Boundaries::giveBackNow(const std::vector<HeldKey>& held) {
    ++m_givingBack;
    for (const HeldKey& key : held) {
        if (!reachable(key.target))
            break;
        const KeyScene before = sceneOf(key.target);
        ReplayedKey event(key.type, key.key, key.modifiers, key.scanCode, key.virtualKey,
                          key.nativeModifiers, key.text, key.autoRepeat, key.count);
        QCoreApplication::sendEvent(key.target, &event);
        if (!key.target || !(sceneOf(key.target) == before))
            break;
    }
    --m_givingBack;
}

KeyScene Boundaries::sceneOf(QWidget* target) const {
    return {keyTarget(target->window()), QApplication::activeWindow(),
            QApplication::activeModalWidget(), m_windowsShownOrHidden};
}

}  // namespace

void InstallActionBoundaries() {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (boundaries || !dispatcher || !QCoreApplication::instance())
        return;
    boundaries = new Boundaries;
    QCoreApplication::instance()->installEventFilter(boundaries);
    idleConnection = core::Connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, boundaries,
                                   [] { boundaries->loopTurns(); });
}

void RemoveActionBoundaries() {
    if (!boundaries)
        return;
    QObject::disconnect(idleConnection);
    delete boundaries;
    boundaries = nullptr;
}

}  // namespace core
