/*
 * Answers the time from one atomic value, either a pinned moment or a marker meaning the machine's
 * clock is read. Each PinnedDay swaps its moment in and keeps the previous value to put back.
 */
#include "platform/clock/ProgramClock.h"

#include <atomic>
#include <limits>

namespace platform::clock {

namespace {

constexpr qint64 kNotPinned = std::numeric_limits<qint64>::min();

// The pinned moment in milliseconds since the epoch; SQLite reads it from any thread.
std::atomic<qint64> g_pinned{kNotPinned};

qint64 pin(const QDateTime& moment) {
    return g_pinned.exchange(moment.toMSecsSinceEpoch());
}

}  // namespace

QDateTime Now() {
    const qint64 pinned = g_pinned.load();
    return pinned == kNotPinned ? MachineNow() : QDateTime::fromMSecsSinceEpoch(pinned);
}

QDate Today() {
    return Now().date();
}

QDateTime MachineNow() {
    return QDateTime::currentDateTime();
}

bool Pinned() {
    return g_pinned.load() != kNotPinned;
}

// Now() is read before the swap, so inside another pin it yields that pin's moment.
PinnedDay::PinnedDay() : m_outer(pin(Now())) {}

PinnedDay::PinnedDay(const QDate& day, const QTime& timeOfDay)
    : m_outer(pin(QDateTime(day, timeOfDay))) {}

PinnedDay::PinnedDay(const QDateTime& moment) : m_outer(pin(moment)) {}

PinnedDay::~PinnedDay() {
    // For the outermost pin this is kNotPinned, which returns Now() to the machine's clock.
    g_pinned.store(m_outer);
}

}  // namespace platform::clock
