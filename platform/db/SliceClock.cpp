/*
 * Serves both time readings from one replaceable function when it is set; an empty function brings
 * the steady clock and the thread's processor time back. Reads under way are a plain counter kept
 * by ReadGoingOn's lifetime.
 */
#include "platform/db/SliceClock.h"

#include <QElapsedTimer>
#include <ctime>

namespace platform::db {

namespace {

std::function<qint64()>& setClock() {
    static std::function<qint64()> clock;
    return clock;
}

int& goingOn() {
    static int reads = 0;
    return reads;
}

}  // namespace

ReadGoingOn::ReadGoingOn() {
    ++goingOn();
}

ReadGoingOn::~ReadGoingOn() {
    --goingOn();
}

int readsGoingOn() {
    return goingOn();
}

void setSliceClock(std::function<qint64()> clock) {
    setClock() = std::move(clock);
}

bool sliceClockSet() {
    return static_cast<bool>(setClock());
}

qint64 sliceClockMs() {
    if (setClock())
        return setClock()();
    // Starts at the first call, so only differences between two readings mean anything.
    static QElapsedTimer steady;
    if (!steady.isValid())
        steady.start();
    return steady.elapsed();
}

qint64 sliceWorkMs() {
    if (setClock())
        return setClock()();
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<qint64>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace platform::db
