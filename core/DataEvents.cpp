/*
 * Hands every caller the same hub, built on the first call.
 */
#include "core/DataEvents.h"

namespace core {

DataEventHub& DataEvents() {
    static DataEventHub events;
    return events;
}

}  // namespace core
