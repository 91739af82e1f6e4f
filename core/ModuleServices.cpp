#include "core/ModuleServices.h"

#include "core/MessageHooks.h"

namespace core {

TModuleServices& ModuleServices() {
    static TModuleServices services;
    return services;
}

void ReportMissingModule() {
    ShowAlert(AlertError, QStringLiteral("Nie można wczytać modułu!"));
}

}  // namespace core
