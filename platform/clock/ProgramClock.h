#pragma once

#include <QDate>
#include <QDateTime>

namespace platform::clock {

// The program's date and time. Every "today" and "now" of the program (defaults of the
// editors, notifications' days left, documents' numbers, SQLite's 'now' through
// platform/db/ProgramVfs) is read here, so that one PinnedDay holds all of them on one day:
// a test that runs across midnight, or a month's end, still sees one day from start to end.
// The machine's clock is read only here (the build's ProgramClockTest checks it).

// The date and time now (local time), or the pinned moment while a PinnedDay lives.
QDateTime Now();
// The date today: Now()'s date.
QDate Today();
// The machine's own time, never pinned: for what is compared with times the system or
// another process keeps (a file's time, the age of a lock or of a mark another workstation
// writes), and for seeds.
QDateTime MachineNow();

// Pins the program's clock while it lives: Now() answers the same moment throughout (the day
// and time of day given; by default the moment Now() answers as it is made), so that a run
// reads one day and one time however long it takes. Pins nest: the inner one's end brings
// back the outer one's moment. Made and ended on one thread; the clock is read from any.
class PinnedDay {
public:
    PinnedDay();
    explicit PinnedDay(const QDate& day, const QTime& timeOfDay = QTime(12, 0));
    explicit PinnedDay(const QDateTime& moment);
    ~PinnedDay();
    PinnedDay(const PinnedDay&) = delete;
    PinnedDay& operator=(const PinnedDay&) = delete;

private:
    qint64 m_outer;
};

// Whether a PinnedDay lives.
bool Pinned();

}  // namespace platform::clock
