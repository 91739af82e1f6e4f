/*
 * Holds the shared service slots and raises the missing-module alert.
 */
#include "core/ModuleServices.h"

#include "core/MessageHooks.h"

namespace core {

ModuleServiceSlots& ModuleServices() {
    // Built on first call, every slot empty.
    static ModuleServiceSlots services;
    return services;
}

void ReportMissingModule() {
    ShowAlert(AlertError, QStringLiteral("Nie można wczytać modułu!"));
}

}  // namespace core
