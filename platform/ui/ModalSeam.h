#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

// Every modal dialog and message box of the program is shown through ShowModal. In the
// program it runs the dialog's own modal loop; in tests a script answers instead: each
// handler receives the next dialog (already shown, not modal), sets its controls, presses
// its buttons and so ends it; ShowModal then answers the dialog's result. A dialog that
// appears when no handler is waiting is an error of the test.
namespace platform::ui {

using ModalHandler = std::function<void(QDialog* dialog)>;

// Shows the dialog modally and answers its result (QDialog::exec's answer), after
// FitDialog. Never during a paint (see PaintScope.h): the dialog is then rejected unseen,
// logged, and in tests recorded among the unexpected dialogs. While it is shown it stands
// above the program's stay-on-top windows, which keep their place otherwise.
int ShowModal(QDialog* dialog);

// Makes a dialog about to show fit the look of every dialog: one that cannot change its
// size offers no maximize or minimize button, and one larger than the free area of its
// screen (less its title bar and frame) is made smaller, down to its minimum size.
void FitDialog(QDialog* dialog);

// Called with every dialog ShowModal is about to show, before it shows (nothing when empty):
// the core's check that no dialog opens inside a write (core::InstallWriteLockCheck).
using ModalCheck = std::function<void(QDialog* dialog)>;
void SetModalCheck(ModalCheck check);

// Scripting, for tests. While scripting is on, no real modal loop ever runs.
void setModalScripting(bool on);
bool modalScripting();
// Queues the handler of the next dialog.
void pushModalHandler(ModalHandler handler);
// How many queued handlers are still waiting.
int pendingModalHandlers();
// Drops the queue and answers the captions of the dialogs that appeared with no handler
// waiting since the last call (each was answered as rejected).
QStringList takeUnexpectedDialogs();
void clearModalHandlers();

}  // namespace platform::ui
