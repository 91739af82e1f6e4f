#include "production/ProductionRegistration.h"

#include "core/MainFormUnit.h"
#include "core/ModuleServices.h"
#include "framework/uInterface.h"
#include "production/ufmLprMain.h"
#include "production/ufrNgrEdc.h"
#include "production/ufrPgrEdc.h"

namespace production {

void RegisterProduction() {
    core::RegisterModule(1900, QStringLiteral("Linie produkcyjne"), [](QWidget* panel) -> QWidget* {
        return Interface::FrameSimple<TfmLprMain>(nullptr, panel);
    });
    auto& services = core::ModuleServices().production;
    services.NewLineRepairForRequest = NewLineRepairForRequest;
    services.EditLineRepairOfRequest = EditLineRepairOfRequest;
    services.NewLineInspectionForRequest = NewLineInspectionForRequest;
    services.EditLineInspectionOfRequest = EditLineInspectionOfRequest;
}

}  // namespace production
