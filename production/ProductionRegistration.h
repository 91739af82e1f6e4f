#pragma once

namespace production {

// Registers the production lines module (1900) with the main window.
void RegisterProduction();

}  // namespace production
