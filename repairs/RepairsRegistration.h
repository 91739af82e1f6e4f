#pragma once

namespace repairs {

// Registers the repairs module (110) and fills the repairs group of core::ModuleServices().
void RegisterRepairs();

}  // namespace repairs
