/*
 * Holds the single shared set of import service slots, created on first use.
 */
#include "maintenance/ImportServices.h"

namespace maintenance {

ImportServiceSlots& ImportServices() {
    static ImportServiceSlots services;
    return services;
}

}  // namespace maintenance
