#pragma once

namespace warehouse {

// Registers the warehouse's links from lines to their headers that schema.sql does not
// declare as foreign keys (a declared key would refuse the order in which the program deletes
// a document), so that an undo never leaves a line without its header. Once per process,
// before the first undo.
void RegisterUndeclaredLinks();

}  // namespace warehouse
