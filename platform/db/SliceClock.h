#pragma once

#include <QtGlobal>
#include <functional>

namespace platform::db {

// The clock the program's time slices read: how long a slice of a read from the event loop,
// a page of a paged read, a release of rows or a list's tries against another workstation's
// lock has run, and the work a page's statement took to its first row. The machine's steady
// clock (and the thread's processor time for that work), unless a clock of the caller's is
// set: then every one of them reads that clock, and a read sorted on another thread is
// awaited whole, so that where the slices end no longer depends on the machine's load.
// Main thread only.
void setSliceClock(std::function<qint64()> clock);
// Whether a clock of the caller's is set.
bool sliceClockSet();
// The time now, in milliseconds.
qint64 sliceClockMs();
// The processor time this thread has used, in milliseconds (the set clock when one is).
qint64 sliceWorkMs();

// A stopwatch on the slice clock (QElapsedTimer's calls).
class SliceTimer {
public:
    void start() { m_start = sliceClockMs(); }
    qint64 elapsed() const { return sliceClockMs() - m_start; }
    bool isValid() const { return m_start >= 0; }
    void invalidate() { m_start = -1; }

private:
    qint64 m_start = -1;
};

// Held by a read that goes on from the event loop a slice at a time outside a list (a list's
// read is its dataset's), from its start for as long as it has rows left: readsGoingOn() tells
// whoever waits for the reads to end whether one is under way. Main thread only.
class ReadGoingOn {
public:
    ReadGoingOn();
    ~ReadGoingOn();
    ReadGoingOn(const ReadGoingOn&) = delete;
    ReadGoingOn& operator=(const ReadGoingOn&) = delete;
};
int readsGoingOn();

}  // namespace platform::db
