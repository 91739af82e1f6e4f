/*
 * Connects the inspections to the rest of the program in two places: module 1100, whose factory
 * builds a new TfmPrzeglady on the panel it is given, and the inspections entry of
 * core::ModuleServices(). Other subsystems call the lists, cards and editor through the function
 * slots there, so they need not include these headers. The slots are filled only once
 * RegisterInspections() has run.
 */
#include "inspections/InspectionsRegistration.h"

#include "core/MainFormUnit.h"
#include "core/ModuleServices.h"
#include "framework/uInterface.h"
#include "inspections/uLogPrzeglady.h"
#include "inspections/ufmKartaCodziennegoPrzegladuMas.h"
#include "inspections/ufmLKMas.h"
#include "inspections/ufmLKOcenaMas.h"
#include "inspections/ufmPrzeglady.h"
#include "inspections/ufmTprLst.h"
#include "inspections/ufrPrzeglad.h"

namespace inspections {

void RegisterInspections() {
    RegisterDerivedValues();
    core::RegisterModule(1100, QStringLiteral("Przeglądy"),
                         [](QWidget* panel) -> QWidget* { return new TfmPrzeglady(panel); });
    // Has to be a reference: assignments to a copy would be lost on return.
    auto& services = core::ModuleServices().inspections;
    services.InspectionTypeList = [](core::TStringMap* params, QWidget* owner) {
        return Interface::LstSimple<TfmTprLst>(params, owner) ? 1 : 0;
    };
    services.EditInspection = EditInspection;
    services.CloneInspection = CloneInspection;
    services.ChecklistList = [](core::TStringMap* params, QWidget* owner) {
        return Interface::LstSimple<TfmLKMas>(params, owner) ? 1 : 0;
    };
    // Same list class as ChecklistList, but the caller receives the frame itself for its page
    // instead of a 1 or 0.
    services.ChecklistFrame = [](core::TStringMap* params, QWidget* page) -> TxfmLst* {
        return Interface::FrameSimple<TfmLKMas>(params, page);
    };
    services.MachineControlCard = [](core::TStringMap* params, QWidget* owner) {
        return Interface::LstSimple<TfmLKOcenaMas>(params, owner) ? 1 : 0;
    };
    services.DailyInspectionCard = [](core::TStringMap* params, QWidget* owner) {
        return Interface::LstSimple<TfmKartaCodziennegoPrzegladuMas>(params, owner) ? 1 : 0;
    };
}

}  // namespace inspections
