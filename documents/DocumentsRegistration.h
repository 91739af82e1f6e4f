#pragma once

// Registers the documents and reports subsystem with the main window and the other
// modules. Its module frames register here as they are built.
namespace documents {
void RegisterDocuments();
}
