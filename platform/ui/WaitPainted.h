#pragma once

#include <QEventLoop>

class QWidget;

namespace platform::ui {

// For a window just shown in front of long work that keeps the event loop from running:
// returns once the window system has shown it and it is painted (a few rounds of events
// later; half a second at most). flags say what else those rounds may handle.
void WaitUntilPainted(QWidget* window,
                      QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

}  // namespace platform::ui
