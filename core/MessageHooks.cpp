/*
 * Routes simple messages, alerts and error boxes to installed hooks, falling back to the log when
 * none is set. Each text is first masked, then either logged, queued or shown, depending on the
 * scope counters and on whether a paint is running. A queued message is a closure that calls its
 * own Show function again, so it meets the same tests at the time it is released.
 */
#include "core/MessageHooks.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>
#include <vector>

#include "core/Connect.h"
#include "core/PasswordHash.h"
#include "platform/ui/PaintScope.h"

namespace core {

namespace {
SimpleMessageHook g_simple;
AlertHook g_alert;
ErrorBoxHook g_errorBox;
ShownCheck g_shownCheck;
std::function<void()> g_terminate;
int g_deferring = 0;
std::vector<std::function<void()>> g_deferred;
int g_showing = 0;
int g_unattended = 0;

// Counts a box being shown for ShowingMessage.
struct Showing {
    // Tied to scope, so the count drops even when a hook throws; a counter rather than a flag,
    // because a box's event loop can open another box.
    Showing() { ++g_showing; }
    ~Showing() { --g_showing; }
    Showing(const Showing&) = delete;
    Showing& operator=(const Showing&) = delete;
};

// The data module's check of a box about to be shown.
void checkShown(const QString& shown) {
    if (g_shownCheck)
        g_shownCheck(shown);
}

// Queues show while messages are deferred, or to the event loop during a paint; false when
// it must be shown now.
bool deferred(std::function<void()> show) {
    // Answering true without queuing drops the box, so each caller writes its text to the log
    // before asking here. Tested first, so an unattended message never joins the queue.
    if (g_unattended > 0)
        return true;
    if (g_deferring > 0) {
        g_deferred.push_back(std::move(show));
        return true;
    }
    // Without an application object there is no event loop to queue to, so the box is shown at
    // once.
    if (platform::ui::Painting() && QCoreApplication::instance()) {
        core::SingleShot(0, QCoreApplication::instance(), std::move(show));
        return true;
    }
    return false;
}
}  // namespace

DeferredMessages::DeferredMessages() {
    ++g_deferring;
}

DeferredMessages::~DeferredMessages() {
    // Scopes nest: with two alive, the inner end takes the count from 2 to 1 and keeps the queue;
    // the outer end reaches 0 and releases it.
    if (--g_deferring > 0)
        return;
    // The queue is taken out before anything is shown, since a box may run code that defers
    // messages anew and would change the vector during the loop.
    const auto waiting = std::move(g_deferred);
    g_deferred.clear();
    for (const auto& show : waiting) {
        // An exception leaving a destructor would end the program, and the remaining messages
        // would be lost.
        try {
            show();
        } catch (...) {
        }
    }
}

UnattendedMessages::UnattendedMessages() {
    ++g_unattended;
}

UnattendedMessages::~UnattendedMessages() {
    --g_unattended;
}

void SetSimpleMessageHook(SimpleMessageHook hook) {
    g_simple = std::move(hook);
}
void SetAlertHook(AlertHook hook) {
    g_alert = std::move(hook);
}
void SetErrorBoxHook(ErrorBoxHook hook) {
    g_errorBox = std::move(hook);
}
void SetShownCheck(ShownCheck check) {
    g_shownCheck = std::move(check);
}
void SetTerminateHook(std::function<void()> hook) {
    g_terminate = std::move(hook);
}

// Every message passes here: a failed statement quoted in it never shows a password hash.
void ShowSimpleMessage(const QString& shown) {
    const QString text = HidePasswordHashes(shown);
    if (g_unattended > 0)
        qWarning().noquote() << text;
    if (deferred([text] { ShowSimpleMessage(text); }))
        return;
    // Reached only when the box is really due, so a queued message is checked at its release, not
    // when it was queued.
    checkShown(text);
    if (g_simple) {
        const Showing showing;
        g_simple(text);
    } else {
        qWarning().noquote() << text;
    }
}

int ShowAlert(int kind, const QString& shownText, const QString& shownDetails) {
    const QString text = HidePasswordHashes(shownText);
    const QString details = HidePasswordHashes(shownDetails);
    if (kind != AlertQuestion && g_unattended > 0)
        qWarning().noquote() << text << details;
    // The caller gets AlertOk before the user has seen the text; a question needs a real answer,
    // so it skips the queue.
    if (kind != AlertQuestion && deferred([=] { ShowAlert(kind, text, details); }))
        return AlertOk;
    checkShown(text);
    if (g_alert) {
        const Showing showing;
        return g_alert(kind, text, details);
    }
    qWarning().noquote() << text << details;
    return AlertNo;
}

void ShowErrorBox(const QString& caption, const QString& shown) {
    const QString text = HidePasswordHashes(shown);
    if (g_unattended > 0)
        qWarning().noquote() << caption << ":" << text;
    if (deferred([=] { ShowErrorBox(caption, text); }))
        return;
    checkShown(caption + QStringLiteral(": ") + text);
    if (g_errorBox) {
        const Showing showing;
        g_errorBox(caption, text);
    } else {
        qWarning().noquote() << caption << ":" << text;
    }
}

bool ShowingMessage() {
    return g_showing > 0;
}

void RequestTerminate() {
    if (g_terminate)
        g_terminate();
}

}  // namespace core
