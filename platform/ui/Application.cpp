#include "platform/ui/Application.h"

#include <stdexcept>

namespace platform::ui {

namespace {

TApplication::ExceptionHandler& exceptionHandler() {
    static TApplication::ExceptionHandler handler;
    return handler;
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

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
