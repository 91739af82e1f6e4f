#include "repairs/RepairsRegistration.h"

#include "core/MainFormUnit.h"
#include "core/ModuleServices.h"
#include "repairs/NaprawyFrameUnit.h"
#include "repairs/PokazNapraweFormUnit.h"

namespace repairs {

void RegisterRepairs() {
    core::RegisterModule(110, QStringLiteral("Naprawy"),
                         [](QWidget* panel) -> QWidget* { return new TNaprawyFrame(panel); });
    auto& services = core::ModuleServices().repairs;
    services.AddRepair = AddRepair;
    services.EditRepair = EditRepair;
    services.OpenRepairCard = OpenRepairCard;
    services.ShowRepairCard = ShowRepairCard;
    services.PrintRepairDetails = PrintRepairDetails;
}

}  // namespace repairs
