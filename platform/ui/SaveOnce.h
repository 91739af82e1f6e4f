#pragma once

#include <functional>

namespace platform::ui {

// The guard of a window's confirm action ("Zatwierdź": its button, Enter, a double click):
// the save runs once at a time, and never again once it succeeded. A second activation
// that arrives while the save runs (a message box or a wait for the database processes
// events) or after it succeeded does nothing; after a failed save the user may try again.
class SaveOnce {
public:
    // Runs save, which answers whether it succeeded; false when it was not run.
    bool run(const std::function<bool()>& save) {
        if (m_running || m_succeeded)
            return false;
        m_running = true;
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{m_running};
        m_succeeded = save();
        return true;
    }
    bool running() const { return m_running; }
    bool succeeded() const { return m_succeeded; }

private:
    bool m_running = false;
    bool m_succeeded = false;
};

}  // namespace platform::ui
