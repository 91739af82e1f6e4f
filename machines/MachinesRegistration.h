#pragma once

// Registers the machines module (module 100) with the main window's module loader and
// lends the machine register's lists and pickers to the other subsystems through
// core::ModuleServices().
namespace machines {

void RegisterMachines();

}  // namespace machines
