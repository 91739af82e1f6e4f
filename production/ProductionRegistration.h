#pragma once

namespace production {

// Registers the production lines module (1900) with the main window and fills the
// production services of core::ModuleServices().
void RegisterProduction();

}  // namespace production
