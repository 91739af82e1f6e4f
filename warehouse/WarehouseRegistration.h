#pragma once

namespace warehouse {

// Registers the warehouse's screens: its members of core::ModuleServices().warehouse and
// the main menu's warehouse items. Called once at start-up, after RegisterDataServices.
void RegisterWarehouse();

}  // namespace warehouse
