#include "employees/EmployeesRegistration.h"

#include "core/MainFormUnit.h"
#include "core/ModuleServices.h"
#include "employees/ListaPracownikowFormUnit.h"
#include "employees/PracownicyFrameUnit.h"
#include "employees/WypadekFormUnit.h"
#include "employees/WypadkiFrameUnit.h"
#include "employees/ufmPraLst.h"
#include "framework/uInterface.h"

namespace employees {

void RegisterEmployees() {
    core::RegisterModule(200, QStringLiteral("Pracownicy"),
                         [](QWidget* panel) -> QWidget* { return new TPracownicyFrame(panel); });
    core::RegisterModule(120, QStringLiteral("Wypadki"),
                         [](QWidget* panel) -> QWidget* { return new TWypadkiFrame(panel); });
    core::ModuleServices().employees.MachineAccidentEditor =
        [](const QString& accidentId, int accessLevel, const QString& machineId,
           const QString& machineName, QWidget*) {
            TMasWypadekForm editor;
            return editor.Execute(accidentId, accessLevel, machineId, machineName);
        };
    core::ModuleServices().employees.EmployeePicker = [](QWidget* owner) {
        TListaPracownikowForm picker(owner);
        return picker.Execute();
    };
    core::ModuleServices().employees.EmployeeList = [](core::TStringMap* params, QWidget* owner) {
        return Interface::LstSimple<TfmPraLst>(params, owner) ? 1 : 0;
    };
}

}  // namespace employees
