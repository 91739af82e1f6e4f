#pragma once

namespace platform::db {

// Whether a read that the window waits for a moment before it goes on (a list's opening read
// whose rows are ordered on another thread, a timed read, a read that keeps a row) hands over
// no rows within that moment, as on a machine too busy to give them in time: its rows then
// come from the event loop. Off unless set; the test programs set it, so that a test that
// reads such a list before its rows came fails on every run, not only under load. A clock of
// the caller's (setSliceClock) already decides where every read ends: under one it has no
// effect. Main thread only.
void setHoldsShort(bool holdsShort);
bool holdsShort();

}  // namespace platform::db
