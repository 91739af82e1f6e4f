#pragma once

namespace employees {

// Registers the employees module (200) with the module loader and lends the employee
// pickers to the other subsystems (core::ModuleServices().employees).
void RegisterEmployees();

}  // namespace employees
