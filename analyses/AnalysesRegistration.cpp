#include "analyses/AnalysesRegistration.h"

#include "analyses/ufrCksEdc.h"
#include "core/ModuleServices.h"
#include "framework/uInterface.h"

namespace analyses {

void RegisterAnalyses() {
    core::ModuleServices().analyses.CostCentreEditor = Interface::EdcSimple<TfrCksEdc>;
}

}  // namespace analyses
