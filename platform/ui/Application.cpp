#include "platform/ui/Application.h"

#include <QTimer>
#include <optional>
#include <stdexcept>

#include "platform/ui/OneLineEdit.h"
#include "platform/ui/PaintScope.h"
#include "platform/ui/ProgramFonts.h"

namespace platform::ui {

namespace {

TApplication::ExceptionHandler& exceptionHandler() {
    static TApplication::ExceptionHandler handler;
    return handler;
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
}

void TApplication::setExceptionHandler(ExceptionHandler handler) {
    exceptionHandler() = std::move(handler);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    std::optional<PaintScope> painting;
    if (event->type() == QEvent::Paint)
        painting.emplace();
    if (!exceptionHandler())
        return QApplication::notify(receiver, event);
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // An exception that escapes a paint is told once the paint has ended.
        if (Painting())
            QTimer::singleShot(0, this, [failure = std::current_exception()] { handle(failure); });
        else
            handle(std::current_exception());
    }
    return false;
}

}  // namespace platform::ui
