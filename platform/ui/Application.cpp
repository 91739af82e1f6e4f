#include "platform/ui/Application.h"

#include <stdexcept>

#include "platform/ui/OneLineEdit.h"
#include "platform/ui/ProgramFonts.h"

namespace platform::ui {

namespace {

TApplication::ExceptionHandler& exceptionHandler() {
    static TApplication::ExceptionHandler handler;
    return handler;
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The program's own faces, before the first window asks for one.
    RegisterProgramFonts();
    // No line break or tab pasted into a one-line box.
    installEventFilter(new TOneLineGuard(this));
}

void TApplication::setExceptionHandler(ExceptionHandler handler) {
    exceptionHandler() = std::move(handler);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    if (!exceptionHandler())
        return QApplication::notify(receiver, event);
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        exceptionHandler()(e);
    } catch (...) {
        exceptionHandler()(std::runtime_error(""));
    }
    return false;
}

}  // namespace platform::ui
