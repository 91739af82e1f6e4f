#pragma once

namespace contractors {

// Registers the contractors module (1600) with the module loader and lends the contractors
// list to the other subsystems' pickers (core::ModuleServices().contractors.ContractorList).
void RegisterContractors();

}  // namespace contractors
