#include "core/DataEvents.h"

namespace core {

TDataEvents& DataEvents() {
    static TDataEvents events;
    return events;
}

}  // namespace core
