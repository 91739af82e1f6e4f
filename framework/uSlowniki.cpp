/*
 * Lets a form pick a row from a list or register and hands the choice back through the caller's
 * parameter map. Lists of other subsystems go through openList, the framework's own through
 * openOwnList or Interface directly, and the older dialogs through runOldPicker, which reads the
 * chosen row from the database itself. The map carries data both ways: the title and filter keys
 * have to be in it before the list opens, and the answer comes back in it. A caller that passes no
 * map gets a temporary one, so only the return value reaches it.
 */
#include "framework/uSlowniki.h"

#include "core/ModuleServices.h"
#include "core/uLogApp.h"
#include "framework/SlownikiLst.h"
#include "framework/TfmNapPrzLst.h"
#include "framework/uInterface.h"

namespace {

const QString kTitle = QStringLiteral("_@TITLE#");

// Writes the title and opens a list of another subsystem.
int openList(const core::ListService& list, core::TStringMap* map, QWidget* owner,
             const QString& title = QString()) {
    // Stands in for a missing map, so the title has somewhere to go; whatever the list writes
    // there is lost on return.
    core::TStringMap own;
    core::TStringMap* m = map ? map : &own;
    // Tests for null, not for empty: the default argument leaves a title the caller has put in the
    // map, as PickStockPart and ShowStockValue rely on.
    if (!title.isNull())
        (*m)[kTitle] = title;
    return core::CallModuleService(list, 0, m, owner);
}

// Writes the title and opens a list of the framework.
template <class T>
int openOwnList(core::TStringMap* map, QWidget* owner, const QString& title) {
    core::TStringMap own;
    core::TStringMap* m = map ? map : &own;
    (*m)[kTitle] = title;
    // The result is reduced to 1 or 0 so that it reads like the answer of the lists opened through
    // openList.
    return Interface::LstSimple<T>(m, owner) ? 1 : 0;
}

// Runs an older picker dialog and turns its answer into the row of table read by id.
int runOldPicker(const core::PickerService& picker, core::TStringMap* map, const QString& sql) {
    // An empty list is the fallback answer, so a picker that cannot be called ends like a
    // cancelled one, with -1 and the map untouched.
    const QStringList answer = core::CallModuleService(picker, QStringList(), nullptr);
    // The dialog answers with the id first and "OK" last. The empty test has to come first,
    // because last() needs at least one element.
    if (answer.isEmpty() || answer.last() != QStringLiteral("OK"))
        return -1;
    const QString id = answer.first().trimmed();
    core::TStringMap own;
    core::TStringMap* m = map ? map : &own;
    // Emptied only after OK, so that no keys of the caller mix with the row's columns. An id that
    // fails the check below therefore gives 0 and an empty map.
    m->clear();
    // The id comes from the dialog's row, but only a number reaches the statement.
    if (core::IsPositiveId(id) != 1)
        return 0;
    // The statement passed in has to end just before the number: " 42 " from the dialog gives
    // "select * from czesci where id_cze = 42 ".
    return core::SelectToMap(m, sql + QString::number(id.toLongLong()) + QStringLiteral(" "));
}

QString titleOfKinds(const QString& kinds) {
    if (kinds == QStringLiteral("M"))
        return QStringLiteral(" MASZYNY ");
    if (kinds == QStringLiteral("O"))
        return QStringLiteral(" OSPRZĘT ");
    if (kinds == QStringLiteral("L"))
        return QStringLiteral(" LINIE PRODUKCYJNE ");
    return QStringLiteral(" URZĄDZENIA ");
}

}  // namespace

int PickContractor(core::TStringMap* map, QWidget* owner) {
    return openList(core::ModuleServices().contractors.ContractorList, map, owner,
                    QStringLiteral(" KONTRAHENCI  "));
}

// The owner is not used here or in the other two older pickers, since runOldPicker passes no
// window on.
int PickPart(core::TStringMap* map, QWidget*) {
    return runOldPicker(core::ModuleServices().warehouse.PartPicker, map,
                        QStringLiteral("select * from czesci where id_cze = "));
}

int PickMachine(core::TStringMap* map, QWidget*) {
    return runOldPicker(core::ModuleServices().machines.MachinePicker, map,
                        QStringLiteral("select * from maszyny where id_mas = "));
}

int PickTaskType(core::TStringMap* map, QWidget* owner) {
    return openList(core::ModuleServices().calendar.TaskTypeList, map, owner,
                    QStringLiteral(" TYPY ZADAN  "));
}

int PickEmployee(core::TStringMap* map, QWidget*) {
    return runOldPicker(core::ModuleServices().employees.EmployeePicker, map,
                        QStringLiteral("select * from pracownicy where id_pra = "));
}

int PickMachineByKind(core::TStringMap* map, QWidget* owner) {
    // Read here only to choose the title; the key stays in the map for the list itself.
    const QString kinds = core::PeekMapValue(map, QStringLiteral("FILTR"));
    return openList(core::ModuleServices().machines.MachineList, map, owner, titleOfKinds(kinds));
}

int PickMachineWithLines(core::TStringMap* map, QWidget* owner) {
    return PickMachineByKind(map, owner);
}

int PickInspectionType(core::TStringMap* map, QWidget* owner) {
    return openList(core::ModuleServices().inspections.InspectionTypeList, map, owner,
                    QStringLiteral(" TYPY PRZEGLĄDÓW  "));
}

int PickWarehouse(core::TStringMap* map, QWidget* owner) {
    return openList(core::ModuleServices().warehouse.WarehouseList, map, owner,
                    QStringLiteral(" MAGAZYNY  "));
}

int PickStockPart(core::TStringMap* map, QWidget* owner) {
    return openList(core::ModuleServices().warehouse.StockPartList, map, owner);
}

int PickLocation(core::TStringMap* map, QWidget* owner) {
    return openOwnList<TfmMieLst>(map, owner, QStringLiteral(" LOKALIZACJE "));
}

int PickMachineState(core::TStringMap* map, QWidget* owner) {
    return openOwnList<TfmSmsLst>(map, owner, QStringLiteral(" STANY MASZYN "));
}

int PickRental(core::TStringMap* map, QWidget* owner) {
    return openList(core::ModuleServices().contractors.RentalList, map, owner,
                    QStringLiteral(" WYPOZYCZENIA / ZWROTY "));
}

// Looks up the kind of the machine in "ID_MAS" and opens the list of the opposite kind: "0" leads
// to "O", "1" to "M". Without a map there is no id, so it answers 0 and opens nothing.
int PickLinkedMachine(core::TStringMap* map, QWidget* owner) {
    core::TStringMap own;
    core::TStringMap* m = map ? map : &own;
    const QString id = core::GetMapValue(m, QStringLiteral("ID_MAS")).trimmed();
    if (core::IsPositiveId(id) != 1)
        return 0;
    const QString key = QString::number(id.toLongLong());
    core::TStringMap machine;
    // Read into a map of its own, so the machine's columns do not overwrite the caller's keys
    // before the list opens.
    if (core::SelectToMap(&machine, QStringLiteral("select * from maszyny where id_mas = ") + key +
                                        QStringLiteral(" ")) != 1)
        return 0;
    const QString kind = core::PeekMapValue(&machine, QStringLiteral("RODZAJ_MAS"));
    const bool narrow = core::PeekMapValue(m, QStringLiteral("ZAWEZ")) == QStringLiteral("1");
    QString title;
    if (kind == QStringLiteral("0")) {
        // For machine 7 the condition keeps the rows whose ID_MAS is an ID_OSP_M2M linked to
        // ID_MAS_M2M = 7.
        if (narrow)
            (*m)[QStringLiteral("_@WARUNEK#1")] =
                QStringLiteral(" ID_MAS IN ( select ID_OSP_M2M from mas2mas where ID_MAS_M2M = ") +
                key + QStringLiteral(")  ");
        title = QStringLiteral(" OSPRZĘT ");
        (*m)[QStringLiteral("FILTR")] = QStringLiteral("O");
    } else if (kind == QStringLiteral("1")) {
        // The same link table read from the other side: the two columns change places.
        if (narrow)
            (*m)[QStringLiteral("_@WARUNEK#1")] =
                QStringLiteral(" ID_MAS IN ( select ID_MAS_M2M from mas2mas where ID_OSP_M2M = ") +
                key + QStringLiteral(" ) ");
        title = QStringLiteral(" MASZYNY ");
        (*m)[QStringLiteral("FILTR")] = QStringLiteral("M");
    } else {
        title = QStringLiteral(" MASZYNY i OSPRZĘT ");
    }
    return openList(core::ModuleServices().machines.MachineList, m, owner, title);
}

int ShowStockValue(core::TStringMap* map, QWidget* owner) {
    return openList(core::ModuleServices().warehouse.StockValueList, map, owner);
}

int PickInspection(core::TStringMap* map, QWidget* owner) {
    core::TStringMap own;
    core::TStringMap* m = map ? map : &own;
    // An empty title counts as none here. openOwnList would overwrite the caller's title, so the
    // list is opened directly.
    if (core::PeekMapValue(m, kTitle).isEmpty())
        (*m)[kTitle] = QStringLiteral(" Przeglądy ");
    return Interface::LstSimple<TfmPrzLst>(m, owner) ? 1 : 0;
}

int PickRepair(core::TStringMap* map, QWidget* owner) {
    return openOwnList<TfmNapLst>(map, owner, QStringLiteral(" Naprawy "));
}

int PickUnit(core::TStringMap* map, QWidget* owner) {
    return openOwnList<TfmJmLst>(map, owner, QStringLiteral(" Jednostki Miary "));
}

int PickMediaType(core::TStringMap* map, QWidget* owner) {
    return openOwnList<TfmRmLst>(map, owner, QStringLiteral(" Rodzaje Mediów "));
}

int PickDefectType(core::TStringMap* map, QWidget* owner) {
    return openOwnList<TfmUrdLst>(map, owner, QStringLiteral(" Rodzaje usterek "));
}

int PickCostCentre(core::TStringMap* map, QWidget* owner) {
    core::TStringMap own;
    core::TStringMap* m = map ? map : &own;
    (*m)[kTitle] = QStringLiteral(" Centrum kosztów ");
    // Returned as it is, because it is an id and not a yes or no; it reaches the caller even
    // without a map.
    return Interface::LstIdSimple<TfmCksLst>(m, owner);
}
