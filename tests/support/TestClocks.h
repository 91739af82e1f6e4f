#pragma once

#include "platform/db/ReadHolds.h"

namespace zelmtest {

// The time the test programs run on, set by their main functions: a list's read that the
// window waits for a moment (rows ordered on another thread, a timed read, a read that keeps
// a row) gives no rows within that moment, as on a machine too busy to give them in time
// (platform::db::setHoldsShort), so that a test that reads such a list before its rows came
// fails on every run, not only under load. Such a test waits for the rows (ListReads.h).
inline void SetTestClocks() {
    platform::db::setHoldsShort(true);
}

}  // namespace zelmtest
