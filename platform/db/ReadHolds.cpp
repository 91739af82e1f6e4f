#include "platform/db/ReadHolds.h"

#include "platform/db/SliceClock.h"

namespace platform::db {

namespace {

bool heldShort = false;

}  // namespace

void setHoldsShort(bool holdsShort) {
    heldShort = holdsShort;
}

bool holdsShort() {
    return heldShort && !sliceClockSet();
}

}  // namespace platform::db
