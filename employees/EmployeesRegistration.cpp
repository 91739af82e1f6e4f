/*
 * Connects the employee and accident screens to the rest of the program. RegisterEmployees gives
 * core a factory for each of two modules and fills the function slots of
 * ModuleServices().employees, through which other code can open these dialogs without including
 * their headers. The lambdas capture nothing: each creates or opens its window when called and
 * passes the result back, so the slots must be filled before they are used.
 */
#include "employees/EmployeesRegistration.h"

#include "core/MainFormUnit.h"
#include "core/ModuleServices.h"
#include "employees/ListaPracownikowFormUnit.h"
#include "employees/ListaSzkolenFormUnit.h"
#include "employees/PracownicyFrameUnit.h"
#include "employees/SzkolenieFormUnit.h"
#include "employees/UprawnienieFormUnit.h"
#include "employees/WypadekFormUnit.h"
#include "employees/WypadkiFrameUnit.h"
#include "employees/ufmPraLst.h"
#include "employees/ufrBdnEdc.h"
#include "framework/uInterface.h"

namespace employees {

void RegisterEmployees() {
    // Only the factory is handed over here; the frame is created when it is called with a panel.
    core::RegisterModule(200, QStringLiteral("Pracownicy"),
                         [](QWidget* panel) -> QWidget* { return new TPracownicyFrame(panel); });
    core::RegisterModule(120, QStringLiteral("Wypadki"),
                         [](QWidget* panel) -> QWidget* { return new TWypadkiFrame(panel); });
    // The widget argument is left unnamed because the editor takes no owner; it lives on the stack
    // and is gone once Execute has answered.
    core::ModuleServices().employees.MachineAccidentEditor =
        [](const QString& accidentId, int accessLevel, const QString& machineId,
           const QString& machineName, QWidget*) {
            TMasWypadekForm editor;
            return editor.Execute(accidentId, accessLevel, machineId, machineName);
        };
    // The list comes back after a cancel too, so the caller has to check that its sixth text is
    // "OK".
    core::ModuleServices().employees.EmployeePicker = [](QWidget* owner) {
        TListaPracownikowForm picker(owner);
        return picker.Execute();
    };
    core::ModuleServices().employees.EmployeeList = [](core::TStringMap* params, QWidget* owner) {
        return Interface::LstSimple<TfmPraLst>(params, owner) ? 1 : 0;
    };
    // Passes on the editor's own result code; TListaSzkolenForm takes 1 from the same Execute as
    // saved.
    core::ModuleServices().employees.TrainingEditor = [](const QString& trainingId, int accessLevel,
                                                         QWidget*) {
        TSzkolenieForm editor;
        return editor.Execute(trainingId, accessLevel);
    };
    // Answers the id of the chosen training, or "-1" when none was chosen.
    core::ModuleServices().employees.ChooseTraining = [](QWidget*) {
        TListaSzkolenForm list;
        return list.ChooseTraining();
    };
    core::ModuleServices().employees.MachinePermissionEditor =
        [](const QString& permissionId, int accessLevel, const QString& machineId,
           const QString& machineName, QWidget*) {
            TUprawnienieForm editor;
            return editor.Execute(permissionId, accessLevel, machineId, machineName);
        };
    core::ModuleServices().employees.ExaminationEditor =
        [](const QString& id, core::TStringMap* params, QWidget* owner) {
            return Interface::EdcSimple<TfrBdnEdc>(id, params, owner);
        };
}

}  // namespace employees
