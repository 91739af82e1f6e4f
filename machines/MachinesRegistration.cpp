/*
 * Connects the machine screens to the rest of the program by handing over callbacks: a factory for
 * the module's frame and the entries of core::ModuleServices().machines. The lambdas build their
 * windows when they are called, not at registration, so RegisterMachines has to run before another
 * subsystem uses these entries.
 */
#include "machines/MachinesRegistration.h"

#include "core/MainFormUnit.h"
#include "core/ModuleServices.h"
#include "framework/uInterface.h"
#include "machines/ListaMaszynFormUnit.h"
#include "machines/MaszynyFrameUnit.h"
#include "machines/Pra2MasFormUnit.h"
#include "machines/ufmMasLst.h"
#include "machines/ufrListaGrupaMaszyny.h"

namespace machines {

void RegisterMachines() {
    core::RegisterModule(100, QStringLiteral("Maszyny"),
                         [](QWidget* panel) -> QWidget* { return new TMaszynyFrame(panel); });
    // Taken by reference, since assignments to a copy would never reach the shared services.
    auto& services = core::ModuleServices().machines;
    services.MachineList = [](core::TStringMap* params, QWidget* owner) {
        return Interface::LstSimple<TfmMasLst>(params, owner) ? 1 : 0;
    };
    services.MachineListMulti = [](core::TStringMap* params, QWidget* owner) {
        return Interface::LstMultiSimple<TfmMasLst>(params, owner);
    };
    // The widget passed in is ignored. The picker is a local object, gone as soon as its answer is
    // returned.
    services.MachinePicker = [](QWidget*) {
        TListaMaszynForm picker;
        return picker.Execute();
    };
    services.MachineGroupPicker = [](QWidget*) {
        TfrListaGrupaMaszyny picker;
        return picker.Execute();
    };
    services.AddMachineLocation = &AddMachineLocation;
    services.EditMachineLocation = &EditMachineLocation;
    services.AssignEmployeeToMachine = [](const QString& assignmentId, const QString& machineId,
                                          const QString& machineName, const QString& employeeId,
                                          const QString& surname, const QString& firstName) {
        // The final 500 is fixed here, so callers of the service cannot choose it.
        TPra2MasForm dialog;
        return dialog.Execute(assignmentId, machineId, machineName, employeeId, surname, firstName,
                              500);
    };
}

}  // namespace machines
