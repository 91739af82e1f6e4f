#pragma once

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zelmtest {

// Records every sleep SQLite is asked for while it lives (sqlite3_sleep, which the program's
// waits for another connection's lock call between two tries, and SQLite's own busy timeout),
// with the thread that asked: how often a wait tries again is then told by what it asked for,
// not by how long a loaded machine took. Another thread can wait for a number of them
// (another workstation that lets go once the wait has tried so often). One at a time.
class SleepsAsked {
public:
    struct Sleep {
        std::thread::id thread;
        int ms;
    };

    SleepsAsked() {
        sqlite3_vfs* vfs = shim();
        std::lock_guard<std::mutex> lock(mutex());
        current() = this;
        sqlite3_vfs_register(vfs, 1);
    }
    ~SleepsAsked() {
        std::lock_guard<std::mutex> lock(mutex());
        sqlite3_vfs_register(original(), 1);
        current() = nullptr;
    }
    SleepsAsked(const SleepsAsked&) = delete;
    SleepsAsked& operator=(const SleepsAsked&) = delete;

    std::vector<Sleep> all() const {
        std::lock_guard<std::mutex> lock(mutex());
        return m_sleeps;
    }
    int count() const {
        std::lock_guard<std::mutex> lock(mutex());
        return static_cast<int>(m_sleeps.size());
    }
    // The longest sleep asked for from index from on (0 if none).
    int longestFrom(int from) const {
        int longest = 0;
        const std::vector<Sleep> sleeps = all();
        for (size_t i = static_cast<size_t>(std::max(from, 0)); i < sleeps.size(); ++i)
            longest = std::max(longest, sleeps[i].ms);
        return longest;
    }

    // Waits until done holds of the sleeps asked for so far, checked at each sleep and at each
    // wake(); false when capMs passed first (a hang guard only). done is called under this
    // object's lock: it must call none of its members.
    bool waitUntil(const std::function<bool(const std::vector<Sleep>&)>& done,
                   int capMs = 60000) const {
        std::unique_lock<std::mutex> lock(mutex());
        return m_changed.wait_for(lock, std::chrono::milliseconds(capMs),
                                  [&] { return done(m_sleeps); });
    }
    // Lets waitUntil look again at what its condition reads (set by the caller).
    void wake() const {
        std::lock_guard<std::mutex> lock(mutex());
        m_changed.notify_all();
    }

private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static SleepsAsked*& current() {
        static SleepsAsked* c = nullptr;
        return c;
    }
    static sqlite3_vfs* original() {
        static sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
        return vfs;
    }
    // The default file system with its sleep recorded: registered once and kept, since a
    // connection opened under it keeps using it.
    static sqlite3_vfs* shim() {
        static sqlite3_vfs vfs = [] {
            sqlite3_vfs copy = *original();
            copy.zName = "zelm-sleeps-asked";
            copy.xSleep = [](sqlite3_vfs*, int microseconds) {
                {
                    std::lock_guard<std::mutex> lock(mutex());
                    if (SleepsAsked* asked = current()) {
                        asked->m_sleeps.push_back(
                            {std::this_thread::get_id(), (microseconds + 999) / 1000});
                        asked->m_changed.notify_all();
                    }
                }
                return original()->xSleep(original(), microseconds);
            };
            return copy;
        }();
        return &vfs;
    }

    std::vector<Sleep> m_sleeps;
    mutable std::condition_variable m_changed;
};

}  // namespace zelmtest
