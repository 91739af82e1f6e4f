#pragma once

// Registers the costs, operating hours and analyses subsystem with the other modules: the
// cost-centre editor of the cost-centre pick list. The module frames register here as
// they are built.
namespace analyses {
void RegisterAnalyses();
}
