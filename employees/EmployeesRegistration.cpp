#include "employees/EmployeesRegistration.h"

#include "core/MainFormUnit.h"
#include "core/ModuleServices.h"
#include "employees/ListaPracownikowFormUnit.h"
#include "employees/PracownicyFrameUnit.h"
#include "employees/ufmPraLst.h"
#include "framework/uInterface.h"

namespace employees {

void RegisterEmployees() {
    core::RegisterModule(200, QStringLiteral("Pracownicy"),
                         [](QWidget* panel) -> QWidget* { return new TPracownicyFrame(panel); });
    core::ModuleServices().employees.EmployeePicker = [](QWidget* owner) {
        TListaPracownikowForm picker(owner);
        return picker.Execute();
    };
    core::ModuleServices().employees.EmployeeList = [](core::TStringMap* params, QWidget* owner) {
        return Interface::LstSimple<TfmPraLst>(params, owner) ? 1 : 0;
    };
}

}  // namespace employees
