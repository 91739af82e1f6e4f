#pragma once

#include <functional>
#include <utility>

#include "platform/db/BusyFailures.h"

namespace zelmtest {

// Counts the waits for another connection's lock that statements of this thread begin while
// it lives (platform::db::setBusyWaitHooks, the hooks set before still called), and runs
// atWait at the first one: another workstation let go there, say (LockHolder::kill), so that
// a test of a wait holds the lock until the wait has begun however late a busy machine begins
// it, instead of for a period.
class WaitsSeen {
public:
    explicit WaitsSeen(std::function<void()> atWait = {}) : m_atWait(std::move(atWait)) {
        m_before = platform::db::setBusyWaitHooks({[this] {
                                                       if (m_before.begins)
                                                           m_before.begins();
                                                       if (m_count++ == 0 && m_atWait)
                                                           m_atWait();
                                                   },
                                                   [this] {
                                                       if (m_before.ends)
                                                           m_before.ends();
                                                   }});
    }
    ~WaitsSeen() { platform::db::setBusyWaitHooks(m_before); }
    WaitsSeen(const WaitsSeen&) = delete;
    WaitsSeen& operator=(const WaitsSeen&) = delete;

    int count() const { return m_count; }

private:
    std::function<void()> m_atWait;
    platform::db::BusyWaitHooks m_before;
    int m_count = 0;
};

}  // namespace zelmtest
