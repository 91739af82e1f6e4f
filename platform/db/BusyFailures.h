#pragma once

namespace platform::db {

// How many statements of any connection failed on this thread because another connection
// held the lock for the whole busy timeout. A caller told only that a write failed (a quiet
// helper answered false) compares it with the count from before the write to tell whether
// the database was busy.
int BusyFailuresOnThisThread();

}  // namespace platform::db
