#pragma once

namespace employees {

// Registers the employees module (200) and the accidents module (120) with the module
// loader and lends the employee pickers and the machine accident editor to the other
// subsystems (core::ModuleServices().employees).
void RegisterEmployees();

}  // namespace employees
