#pragma once

#include <QString>
#include <functional>

// The data part of the core tells the user things through these hooks, so that it never
// reaches for a screen itself: the main program installs the message boxes, tests
// install recorders. Without a hook, messages go to the log and questions answer AlertNo.
// No password hash reaches a hook or the log: each is replaced by "********".
namespace core {

// The kinds of the program's message box (the kind of ShowAlert and of AlertHook).
enum AlertKind : int { AlertInfo = 0, AlertWarning = 1, AlertError = 2, AlertQuestion = 3 };
// Its answers: the first button ("OK", "Tak") and the second button ("Nie") or Esc.
enum AlertAnswer : int { AlertYes = 1, AlertOk = AlertYes, AlertNo = 2 };

// The class library's simple message box (one OK button).
using SimpleMessageHook = std::function<void(const QString& text)>;
// The program's message box: an AlertKind (an error with details); answers an
// AlertAnswer.
using AlertHook = std::function<int(int kind, const QString& text, const QString& details)>;
// A message box with a caption and an error icon (used before the main window exists).
using ErrorBoxHook = std::function<void(const QString& caption, const QString& text)>;

void SetSimpleMessageHook(SimpleMessageHook hook);
void SetAlertHook(AlertHook hook);
void SetErrorBoxHook(ErrorBoxHook hook);

// Called with the text of every box about to be shown, not while it is held back (nothing when
// empty): the data module's check that no box opens inside a write
// (core::CheckShownOutsideWrite, set as the data module is made).
using ShownCheck = std::function<void(const QString& shown)>;
void SetShownCheck(ShownCheck check);

void ShowSimpleMessage(const QString& text);
int ShowAlert(int kind, const QString& text, const QString& details = QString());
void ShowErrorBox(const QString& caption, const QString& text);

// While one lives, the messages that ask nothing (simple messages, error boxes, alerts of
// kinds 0 to 2, which then answer 1) wait, and are shown in order when the last one ends:
// no box may stay open while a write transaction holds the database's lock. Questions are
// shown at once.
class DeferredMessages {
public:
    DeferredMessages();
    ~DeferredMessages();
    DeferredMessages(const DeferredMessages&) = delete;
    DeferredMessages& operator=(const DeferredMessages&) = delete;
};

// While one lives, the messages that ask nothing are written to the log instead of shown: an
// action nobody started (a window's timed refresh) tells nobody. Questions are shown as ever.
class UnattendedMessages {
public:
    UnattendedMessages();
    ~UnattendedMessages();
    UnattendedMessages(const UnattendedMessages&) = delete;
    UnattendedMessages& operator=(const UnattendedMessages&) = delete;
};

// During a paint (platform/ui/PaintScope.h) the messages that ask nothing are queued to the
// event loop the same way, and shown once the paint has ended.

// Whether one of the boxes above is being shown (its event loop waits for the user): the
// action that shows it goes on after it.
bool ShowingMessage();

// Asks the application to end (the main program installs what that means).
void SetTerminateHook(std::function<void()> hook);
void RequestTerminate();

}  // namespace core
