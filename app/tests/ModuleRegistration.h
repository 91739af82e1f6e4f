#pragma once

#include "analyses/AnalysesRegistration.h"
#include "calendar/CalendarRegistration.h"
#include "contractors/ContractorsRegistration.h"
#include "contractors/uLogKontrahenci.h"
#include "employees/EmployeesRegistration.h"
#include "inspections/InspectionsRegistration.h"
#include "machines/MachinesRegistration.h"
#include "production/ProductionRegistration.h"
#include "repairs/RepairsRegistration.h"
#include "warehouse/WarehouseRegistration.h"
#include "warehouse/uLogMag.h"

namespace apptest {

// Registers the subsystems whose modules the side panel opens, in the program's order (without
// the administration, the maintenance and the documents, which a test adds where it needs them).
inline void RegisterModuleSubsystems() {
    warehouse::RegisterDataServices();
    warehouse::RegisterWarehouse();
    contractors::RegisterDataServices();
    analyses::RegisterAnalyses();
    employees::RegisterEmployees();
    machines::RegisterMachines();
    calendar::RegisterCalendar();
    inspections::RegisterInspections();
    contractors::RegisterContractors();
    repairs::RegisterRepairs();
    production::RegisterProduction();
}

}  // namespace apptest
