#pragma once

// A paint under way on this thread: a widget's paint event, the grids' painting of their
// cells, and whatever that painting drives (the rows a grid reads to paint its footer).
// Nothing may wait for the user then: a modal dialog or a nested event loop inside a paint
// ends the paint's painter under it. Messages that ask nothing are queued to the event
// loop meanwhile (core::ShowAlert), an exception that escapes a paint is handed to the
// program's last-resort display once the paint has ended (TApplication), and ShowModal
// refuses a dialog. Header only, so that the core's data part may ask too.
namespace platform::ui {

inline thread_local int paintDepth = 0;

class TPaintScope {
public:
    TPaintScope() { ++paintDepth; }
    ~TPaintScope() { --paintDepth; }
    TPaintScope(const TPaintScope&) = delete;
    TPaintScope& operator=(const TPaintScope&) = delete;
};

inline bool Painting() {
    return paintDepth > 0;
}

}  // namespace platform::ui
