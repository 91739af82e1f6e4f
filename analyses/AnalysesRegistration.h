#pragma once

// Registers the costs, operating hours and analyses subsystem with the other modules: the
// costs module (1200), the operating-hours register (module 1300) and the cost-centre editor
// of the cost-centre pick list. The other module frames register here as they are built.
namespace analyses {
void RegisterAnalyses();
}
