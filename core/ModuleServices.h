#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

#include "core/TStringMap.h"

class QWidget;

// The seam through which a screen of one subsystem opens a screen of another: the GUI
// libraries of the subsystems never link each other. Each subsystem fills its group in its
// registration, which app/main.cpp calls; tests set the members they need. A caller whose
// member is unset tells the user "Nie można wczytać modułu!" (CallModuleService) rather
// than doing nothing.
namespace core {

// A list frame shown in the pick-list dialog, as Interface::LstSimple opens it: 1 when the
// dialog closed with OK (the chosen row is then in params), 0 otherwise. A list opened as
// Interface::LstIdSimple answers the chosen id instead (0 when cancelled).
using ListService = std::function<int(TStringMap* params, QWidget* owner)>;
// An older picker dialog, run modally: its answer list, the chosen id first and "OK" or
// "CANCEL" last.
using PickerService = std::function<QStringList(QWidget* owner)>;
// A record editor opened on id ("0": a new record), as Interface::EdcSimple: the saved
// record's key, 0 when cancelled, negative when refused.
using EditorService = std::function<int(const QString& id, TStringMap* params, QWidget* owner)>;

struct TModuleServices {
    struct {
        ListService MachineList;      // TfmMasLst, kinds by "FILTR"
        PickerService MachinePicker;  // TListaMaszynForm
    } machines;
    struct {
        ListService InspectionTypeList;  // TfmTprLst
        // TfrPrzeglad after right "R": params "ID_MAS" fixes the machine of a new
        // inspection, "ID_ZGL" bases it on a request.
        EditorService EditInspection;
        // TfrPrzeglad on a copy of the inspection: the new id, 0 when not saved.
        std::function<int(int sourceId, QWidget* owner)> CloneInspection;
    } inspections;
    struct {
        ListService EmployeeList;      // TfmPraLst
        PickerService EmployeePicker;  // TListaPracownikowForm
    } employees;
    struct {
        ListService TaskTypeList;  // TfmTpzLst
    } calendar;
    struct {
        ListService WarehouseList;   // TfmMgzLst
        ListService StockPartList;   // TfmCzeMagLst
        ListService StockValueList;  // TfmWarLst
        PickerService PartPicker;    // TfrListaCzesci
    } warehouse;
    struct {
        EditorService CostCentreEditor;  // TfrCksEdc
    } analyses;
    struct {
        ListService ContractorList;  // TfmKntLst
        ListService RentalList;      // TfmWypLst
    } contractors;
};
TModuleServices& ModuleServices();

// Tells the user that the screen of another subsystem cannot be opened.
void ReportMissingModule();

// Calls service with args; when it is unset, tells the user and answers fallback.
template <class R, class... Args, class... Given>
R CallModuleService(const std::function<R(Args...)>& service, R fallback, Given&&... args) {
    if (!service) {
        ReportMissingModule();
        return fallback;
    }
    return service(std::forward<Given>(args)...);
}

}  // namespace core
