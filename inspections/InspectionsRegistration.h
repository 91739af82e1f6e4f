#pragma once

namespace inspections {

// Registers module 1100 and lends the inspection editor, the copy and the inspection types
// list to the other subsystems (core::ModuleServices()).
void RegisterInspections();

}  // namespace inspections
