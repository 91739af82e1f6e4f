#pragma once

#include <vector>

namespace core {

// The schema script of one subsystem folder, embedded in the program at build time.
struct SchemaScript {
    const char* folder;
    const char* sql;
};

// Every subsystem's script, in the order in which they create a new database.
const std::vector<SchemaScript>& SchemaScripts();

}  // namespace core
