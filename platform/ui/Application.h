#pragma once

#include <QApplication>
#include <exception>
#include <functional>

namespace platform::ui {

// The application object with a last-resort display of an exception: an
// exception that escapes an event handler is logged as a fault of the program (critical,
// naming the receiver's class and name, the event and the exception's text: the program's
// handlers tell their failures themselves, and the tests fail on it), handed to the handler
// installed here (none: dropped), and the event loop goes on, so one failed action never
// ends the program. An escaping object that is no std::exception is handed over as an
// exception with an empty message; one that escapes a paint is handed over from the event
// loop once the paint has ended. Every paint event it delivers runs in a
// PaintScope (PaintScope.h). It registers the program's own faces (ProgramFonts.h) before
// any window is built, and keeps every line edit on one line (OneLineEdit.h).
class TApplication : public QApplication {
    Q_OBJECT
public:
    using ExceptionHandler = std::function<void(const std::exception&)>;

    TApplication(int& argc, char** argv);

    static void setExceptionHandler(ExceptionHandler handler);

    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace platform::ui
