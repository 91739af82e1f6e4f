#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

#include "core/ReportElement.h"
#include "core/TStringMap.h"

class QWidget;
// Framework classes that some services hand over; only pointers cross this seam.
class TxDataSet;
class TxfmLst;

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
// Opens the work of a request in another subsystem: the editor's result (the saved id, 0 or
// less when cancelled), negative when nothing was opened.
using RequestService = std::function<int(int requestId)>;
// A record editor opened on id ("0": a new record), as Interface::EdcSimple: the saved
// record's key, 0 when cancelled, negative when refused.
using EditorService = std::function<int(const QString& id, TStringMap* params, QWidget* owner)>;

struct ModuleServiceSlots {
    struct {
        ListService MachineList;           // TfmMasLst, kinds by "FILTR"
        ListService MachineListMulti;      // TfmMasLst choosing several ("_@MULTISELECT#")
        PickerService MachinePicker;       // TListaMaszynForm: 4 texts
        PickerService MachineGroupPicker;  // TfrListaGrupaMaszyny: 14 texts
        // The location editor for a new location of the machine / for a location: the
        // location id, 0 when cancelled, -1 when the machine or location does not exist.
        std::function<int(int machineId)> AddMachineLocation;
        std::function<int(int locationId)> EditMachineLocation;
        // TPra2MasForm::Execute: assignment id ("0": a new one), machine id and name, the
        // employee's id, surname and first name; 1 saved, 2 cancelled, -1099 without a
        // machine.
        std::function<int(const QString& assignmentId, const QString& machineId,
                          const QString& machineName, const QString& employeeId,
                          const QString& surname, const QString& firstName)>
            AssignEmployeeToMachine;
    } machines;
    struct {
        // The repair card for a new repair after right "N" (params go to the card, e.g.
        // "ID_ZGL"): the new id, 0 when refused or not saved.
        std::function<int(TStringMap* params)> AddRepair;
        // The card on a stored repair: 1 saved, 0 cancelled or refused, -1 not found.
        std::function<int(const QString& id)> EditRepair;
        // The card on repair id, machine id and name, reporter id, surname and first name,
        // executor, firm id and name: the saved repair's id, 0 when not saved.
        std::function<int(const QString&, const QString&, const QString&, const QString&,
                          const QString&, const QString&, const QString&, const QString&,
                          const QString&, TStringMap* params)>
            OpenRepairCard;
        // TPokazNapraweForm::Execute on the same arguments (for the costs module and the
        // machines' repairs tab): 1 saved, 2 cancelled, -1099 not shown.
        std::function<int(const QString&, const QString&, const QString&, const QString&,
                          const QString&, const QString&, const QString&, const QString&,
                          const QString&, TStringMap* params)>
            ShowRepairCard;
        // The print preview of one stored repair.
        std::function<void(const QString& id)> PrintRepairDetails;
        // The request window (0: a new request, its machine chosen first): the saved id, 0 or
        // less when nothing was saved.
        RequestService OpenRequest;
        // The request window for machine id, name and code, run as one undoable document
        // (request id "0": a new request): the request's id when confirmed, else 0.
        std::function<int(const QString& requestId, const QString& machineId,
                          const QString& machineName, const QString& machineCode)>
            EditMachineRequest;
        // The repair, inspection or line work made for the request, or a new one for it.
        std::function<void(const QString& requestId)> OpenRequestRepairOrInspection;
        // TfmZglLst as a detail list in tabSheet ("_@FK_FIELD"/"_@FK_VALUE" in params),
        // following master; null when it cannot be made.
        std::function<TxfmLst*(TStringMap* params, QWidget* tabSheet, TxDataSet* master)>
            RequestsDetailList;
    } repairs;
    struct {
        // The documents frame (TDokumentyFrame) in chooser mode inside parent: opening a
        // document calls chosen with its full path instead of opening it.
        std::function<QWidget*(QWidget* parent, std::function<void(const QString& path)> chosen)>
            DocumentsChooser;
        // The period summary of the machines and period in params ("IN_MAS", "DATA_OD",
        // "DATA_DO") with the user's report elements, previewed and, when asked, kept in the
        // report tree; the period balance of the same choice, previewed.
        std::function<void(const TStringMap& params, const QList<TFrView>& elements,
                           QWidget* owner)>
            ShowPeriodSummary;
        std::function<void(const TStringMap& params, QWidget* owner)> ShowPeriodBalance;
    } documents;
    struct {
        ListService InspectionTypeList;  // TfmTprLst
        // TfrPrzeglad after right "R": params "ID_MAS" fixes the machine of a new
        // inspection, "ID_ZGL" bases it on a request.
        EditorService EditInspection;
        // TfrPrzeglad on a copy of the inspection: the new id, 0 when not saved.
        std::function<int(int sourceId, QWidget* owner)> CloneInspection;
        // TfmLKMas, the machine-safety checklist of "RODZAJ" ("K1", "K2" or "K3").
        ListService ChecklistList;
        // The same checklist as a frame placed on page (params as for ChecklistList, read
        // while it is made); null when it cannot be made.
        std::function<TxfmLst*(TStringMap* params, QWidget* page)> ChecklistFrame;
        // TfmLKOcenaMas, the periodic control card of the machine "MAS_ID".
        ListService MachineControlCard;
        // TfmKartaCodziennegoPrzegladuMas, the daily inspection card of the machines of the
        // condition "ID" ("ID_MAS = n" or "ID_MAS in ( n, ... )").
        ListService DailyInspectionCard;
    } inspections;
    struct {
        ListService EmployeeList;      // TfmPraLst
        PickerService EmployeePicker;  // TListaPracownikowForm
        // TMasWypadekForm::Execute for a machine's accidents tab: accident id ("0": a new
        // one), access level, machine id and name; 1 saved or confirmed, 2 cancelled,
        // -1099 without a machine.
        std::function<int(const QString& accidentId, int accessLevel, const QString& machineId,
                          const QString& machineName, QWidget* owner)>
            MachineAccidentEditor;
        // TSzkolenieForm::Execute on a training ("0": a new one) at an access level: 1
        // closed through "&Zatwierdź", 2 cancelled.
        std::function<int(const QString& trainingId, int accessLevel, QWidget* owner)>
            TrainingEditor;
        // TListaSzkolenForm::ChooseTraining: the chosen training's id, or "-1".
        std::function<QString(QWidget* owner)> ChooseTraining;
        // TUprawnienieForm::Execute, a permission a machine requires ("0": a new one): 1
        // saved or confirmed, 2 cancelled.
        std::function<int(const QString& permissionId, int accessLevel, const QString& machineId,
                          const QString& machineName, QWidget* owner)>
            MachinePermissionEditor;
        EditorService ExaminationEditor;  // TfrBdnEdc, "_@VAL#FK_PRC" presets the employee
    } employees;
    struct {
        ListService TaskTypeList;  // TfmTpzLst
        // TDodajPowiadomienieForm on a machine (ownerKind 200) or an employee (100), typed
        // by moduleKey: 1 saved, 2 cancelled, -1099 the save failed.
        std::function<int(const QString& moduleKey, const QString& ownerId, int ownerKind,
                          QWidget* owner)>
            QuickNotification;
        // TPokazPowiadomienieForm after right "O"; params "ID_MAS" and "TPO" preset a new
        // notification: the saved id, 0 when nothing was saved.
        EditorService EditNotification;
        // TfrPowPrn: one notification with its machines and employees in the preview.
        std::function<void(const QString& id, QWidget* owner)> PrintNotification;
        // TfrEmlEdc on a new e-mail prefilled from ADRES_EML, ID_KNT_EML, TEMAT_EML,
        // TRESC_EML and ZALACZNIK (a file path): the saved id, 0 or less otherwise.
        std::function<int(TStringMap args)> ComposeEmail;
        // TfrWdmEdc, presets "_@VAL#FK_UZT_NAD", "_@VAL#TYTUL", "_@VAL#TRESC".
        EditorService MessageEditor;
    } calendar;
    struct {
        ListService WarehouseList;   // TfmMgzLst
        ListService StockPartList;   // TfmCzeMagLst
        ListService StockValueList;  // TfmWarLst
        PickerService PartPicker;    // TfrListaCzesci
        // TfmZstLst, the order-status definitions of acceptance field "NUMER_ZST" (1 to 3).
        ListService OrderStatusList;
        // TfrRezCzeEdc, a part reservation; presets "_@VAL#ID_NAPPRZ_REZ", "_@VAL#TYP_REZ",
        // "_@VAL#WYDANE_REZ" (and "_@VAL#ZRODLO_REZ", "_@TITLE#").
        EditorService EditReservation;
        // A new purchase order for the parts (ids as comma text), finished in the order
        // editor: the order id when saved, else 0 or less (everything undone).
        std::function<int(const QString& partIds, QWidget* owner)> GenerateOrderForParts;
        // The reservations of the repair (0: all) to choose from, and the issue document made
        // from the chosen one: 1 when the list closed without a choice, 2 for an inactive
        // warehouse, else the document generator's result.
        std::function<int(int repairId)> IssueReservedParts;
        // The RW generator over the reservations of a record (kind "N" repair, "P"
        // inspection) in a warehouse (id as text): the generator's result.
        std::function<int(const QString& recordId, const QString& kind, const QString& warehouseId,
                          QWidget* owner)>
            GenerateRwFromReservations;
    } warehouse;
    struct {
        EditorService CostCentreEditor;  // TfrCksEdc
    } analyses;
    struct {
        ListService ContractorList;  // TfmKntLst
        ListService RentalList;      // TfmWypLst
        // The rentals row in the editor of its kind (calendar events 8, 9, 10, 12): the
        // editor's result, 0 without the rights, -1 when the row is missing.
        std::function<int(const QString& id)> EditRentalByType;
        EditorService EditMediaEntry;  // TfrMedEdc, presets "_@VAL#ID_NAP_MED"/"ID_PRZ_MED"
    } contractors;
    struct {
        // The line repair or line inspection of a request whose machine is a line.
        RequestService NewLineRepairForRequest;
        RequestService EditLineRepairOfRequest;
        RequestService NewLineInspectionForRequest;
        RequestService EditLineInspectionOfRequest;
        // TfmPrzezLst as a detail list in tabSheet ("_@FK_FIELD"/"_@FK_VALUE" in params),
        // following master; null when it cannot be made.
        std::function<TxfmLst*(TStringMap* params, QWidget* tabSheet, TxDataSet* master)>
            EventsDetailList;
        ListService ProductPickList;  // TfmProdLst, products of "GRUPA_PROD"
    } production;
};
ModuleServiceSlots& ModuleServices();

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
