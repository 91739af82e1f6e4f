#pragma once

// What the benchmarks of a list in an order no index gives share: another workstation
// writing every 2 s on a connection of its own, and the figures of one action on a list
// (how long the window's thread stayed away from its event loop, when the first rows were
// shown, when the whole list was read). Measurements, not tests.
#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <thread>

#include "bench/support/PeakMemory.h"
#include "framework/TxDataSet.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/Connection.h"
#include "platform/db/JetCollation.h"

namespace bench {

// Another workstation running one write every 2 s (a write that really changes a value: one
// of the same value changes nothing for the others), waiting up to the program's 10 s for
// the lock; the longest a write waited.
class Writer {
public:
    Writer(const QString& path, const char* sql) {
        m_thread = std::thread([this, path, sql] {
            sqlite3* db = nullptr;
            sqlite3_open(path.toUtf8().constData(), &db);
            // The program's collation, as on another workstation running the program.
            platform::db::registerPolishText(db);
            platform::db::waitForLocksInShortSteps(db,
                                                   platform::db::Connection::DefaultBusyTimeoutMs);
            while (!m_stop) {
                QElapsedTimer timer;
                timer.start();
                m_writing = true;
                const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
                m_longest = std::max<qint64>(m_longest, timer.elapsed());
                m_writing = false;
                if (rc != SQLITE_OK)
                    ++m_failed;
                for (int i = 0; i < 20 && !m_stop; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            sqlite3_close(db);
        });
    }
    ~Writer() {
        m_stop = true;
        m_thread.join();
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    // The longest wait since the last call (a write under way is waited for, so that its
    // wait counts for the case it fell in), and the writes that failed.
    qint64 takeLongest() {
        while (m_writing)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return m_longest.exchange(0);
    }
    int failed() const { return m_failed; }

private:
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_writing{false};
    std::atomic<qint64> m_longest{0};
    std::atomic<int> m_failed{0};
};

// The processor time the whole process has used (every thread's), in milliseconds: a
// measure of the work that the machine's load does not stretch.
inline double ProcessCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Figures {
    double stretchMs = 0;
    double firstRowsMs = -1;
    double wholeMs = -1;
    // The process's processor time from the action to the whole list read.
    double cpuMs = -1;
};

// A 10 ms timer on the window's thread: the longest it was served late is the longest time
// the thread stayed away from its event loop.
class Heartbeat {
public:
    Heartbeat() {
        m_beat.setTimerType(Qt::PreciseTimer);
        m_beat.setInterval(10);
        QObject::connect(&m_beat, &QTimer::timeout, [this] {
            m_worst = std::max(m_worst, m_sinceBeat.nsecsElapsed() - 10000000LL);
            m_sinceBeat.start();
        });
    }
    void start() {
        m_worst = 0;
        m_sinceBeat.start();
        m_beat.start();
    }
    double worstMs() const { return static_cast<double>(std::max<qint64>(0, m_worst)) / 1e6; }

private:
    QTimer m_beat;
    QElapsedTimer m_sinceBeat;
    qint64 m_worst = 0;
};

// Runs action from the event loop and the loop on until the list has shown new rows and read
// them all, or kept its earlier rows (a timed refresh that gave up), or untilMs passed.
inline Figures Measure(TxDataSet* list, const std::function<void()>& action, int untilMs = 180000) {
    Figures f;
    QElapsedTimer clock;
    Heartbeat beat;
    const auto shown = QObject::connect(list, &TxDataSet::AfterOpen, [&] {
        if (f.firstRowsMs < 0)
            f.firstRowsMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    });
    QEventLoop loop;
    QTimer check;
    qint64 endMs = -1;
    double cpuAtStart = 0;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (f.firstRowsMs >= 0 && !list->Fetching() && f.wholeMs < 0) {
            f.wholeMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            f.cpuMs = ProcessCpuMs() - cpuAtStart;
            endMs = clock.elapsed();
        }
        if (endMs < 0 && list->KeptEarlierRows())
            endMs = clock.elapsed();
        if ((endMs >= 0 && clock.elapsed() > endMs + 300) || clock.elapsed() > untilMs)
            loop.quit();
    });
    QTimer::singleShot(0, &loop, [&] {
        clock.start();
        cpuAtStart = ProcessCpuMs();
        beat.start();
        check.start(1);
        action();
    });
    loop.exec();
    QObject::disconnect(shown);
    f.stretchMs = beat.worstMs();
    return f;
}

// The old way of an order no index gives: the one statement with its ORDER BY read whole on
// the window's thread, which stays away from its event loop all that time.
inline Figures MeasureOneStatement(platform::db::Connection& db, const QString& statement) {
    QElapsedTimer clock;
    clock.start();
    const double cpuAtStart = ProcessCpuMs();
    const auto rows = db.select(statement).rows.size();
    Figures f;
    f.wholeMs = f.firstRowsMs = f.stretchMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    f.cpuMs = ProcessCpuMs() - cpuAtStart;
    std::printf("  (%zu rows)\n", rows);
    return f;
}

// One case's figures side by side: the writer's longest wait, the window's longest stretch,
// when the first rows were shown and the whole list read, the processor time, and the peak
// memory of the process so far.
inline void Print(const char* what, const Figures& f, qint64 writerMs) {
    std::printf(
        "%-52s writer waited %6lld ms  stretch %7.1f ms  first rows %8.1f ms  whole %8.1f ms  "
        "cpu %8.1f ms  peak %6.0f MB\n",
        what, static_cast<long long>(writerMs), f.stretchMs, f.firstRowsMs, f.wholeMs, f.cpuMs,
        PeakMemoryMb());
    std::fflush(stdout);
}

}  // namespace bench
