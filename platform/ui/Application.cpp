#include "platform/ui/Application.h"

#include <QDebug>
#include <QTimer>
#include <optional>
#include <stdexcept>

#include "platform/Error.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/OneLineEdit.h"
#include "platform/ui/PaintScope.h"
#include "platform/ui/ProgramFonts.h"

namespace platform::ui {

namespace {

TApplication::ExceptionHandler& exceptionHandler() {
    static TApplication::ExceptionHandler handler;
    return handler;
}

// The text of a failure that escaped an event's handling; empty for an object that is no
// std::exception.
QString escapedText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return ErrorText(e);
    } catch (...) {
        return QString();
    }
}

void handle(const std::exception_ptr& failure) {
    if (!exceptionHandler())
        return;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        exceptionHandler()(e);
    } catch (...) {
        exceptionHandler()(std::runtime_error(""));
    }
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The program's own faces, before the first window asks for one.
    RegisterProgramFonts();
    // No line break or tab pasted into a one-line box.
    installEventFilter(new OneLineGuard(this));
    // Tab moves on from every memo and stops at no scroll area; every list shows its focus.
    installEventFilter(new TabStopGuard(this));
    setStyle(new FocusFrameStyle);
}

void TApplication::setExceptionHandler(ExceptionHandler handler) {
    exceptionHandler() = std::move(handler);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    std::optional<PaintScope> painting;
    if (event->type() == QEvent::Paint)
        painting.emplace();
    // Named before the event: its handling may delete the receiver.
    const char* receiverClass = receiver->metaObject()->className();
    const QString receiverName = receiver->objectName();
    const int eventType = event->type();
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // The program's handlers tell their own failures where they happen: one that reaches
        // the event loop is a fault of the program, logged, then shown by the last resort.
        const std::exception_ptr failure = std::current_exception();
        qCritical().noquote() << "Wyjątek przekazany do pętli zdarzeń:" << receiverClass
                              << receiverName << "zdarzenie" << eventType << "-"
                              << escapedText(failure);
        // An exception that escapes a paint is told once the paint has ended.
        if (Painting())
            QTimer::singleShot(0, this, [failure] { handle(failure); });
        else
            handle(failure);
    }
    return false;
}

}  // namespace platform::ui
