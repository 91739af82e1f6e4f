#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <utility>

#include "platform/db/SliceClock.h"

namespace zelmtest {

// Time that a test counts instead of reading the machine's clock, so that its verdict does not
// depend on the machine's load. While one lives: the program's time slices (a list's reads from
// the event loop, its pages, the rows freed in slices, a sort on another thread, the start-up
// window's ranges) read a clock that moves one millisecond at each look
// (platform::db::setSliceClock), so that every run cuts its reads alike; and a timer with an
// interval never comes due (the minute's refresh, a retry after a pause): its events are held
// back. What the program queued for the event loop (a timer without an interval, a queued
// call) is run to its end by RunQueuedWork.
class CountedTime : public QObject {
public:
    CountedTime() {
        platform::db::setSliceClock([this] { return ++m_now; });
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~CountedTime() override {
        QCoreApplication::instance()->removeEventFilter(this);
        platform::db::setSliceClock(nullptr);
    }
    CountedTime(const CountedTime&) = delete;
    CountedTime& operator=(const CountedTime&) = delete;

    // Back to the clock's start.
    void restart() { m_now = 0; }
    // Events of queued work delivered since the last call.
    int takeWorkDone() { return std::exchange(m_workDone, 0); }
    // The timers held back so far, by their objects' class and name.
    const QStringList& heldBack() const { return m_heldBack; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MetaCall) {
            ++m_workDone;
        } else if (event->type() == QEvent::Timer) {
            const auto* timer = qobject_cast<const QTimer*>(watched);
            // QTimer::singleShot with an interval runs through an object of this class.
            const bool singleShot =
                qstrcmp(watched->metaObject()->className(), "QSingleShotTimer") == 0;
            if ((timer && timer->interval() > 0) || singleShot) {
                const QString name = QString::fromLatin1(watched->metaObject()->className()) +
                                     QLatin1Char(' ') + watched->objectName();
                if (!m_heldBack.contains(name))
                    m_heldBack << name;
                return true;
            }
            if (timer)
                ++m_workDone;
        }
        return false;
    }

private:
    qint64 m_now = 0;
    int m_workDone = 0;
    QStringList m_heldBack;
};

// Runs the event loop until what was queued is done: a pass delivers no queued call and no
// timer without an interval. False when that never happens (work that queues itself forever).
inline bool RunQueuedWork(CountedTime& time) {
    constexpr int kMostPasses = 100000;
    time.takeWorkDone();
    for (int pass = 0; pass < kMostPasses; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        if (time.takeWorkDone() == 0)
            return true;
    }
    return false;
}

}  // namespace zelmtest
