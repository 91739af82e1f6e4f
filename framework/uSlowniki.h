#pragma once

#include "core/TStringMap.h"

class QWidget;

// One call per dictionary or register through which a form lets the user pick a row. Each
// takes the caller's parameter map and its form as owner. The list-opening pickers write
// the list's title into "_@TITLE#", show the list in the pick-list dialog and answer 1
// when it closed with OK (the chosen row is then in the map under upper-case column
// names), 0 otherwise. Lists of other subsystems are opened through core::ModuleServices();
// one that is not part of the program says "Nie można wczytać modułu!" and answers 0.
//
// PickPart, PickMachine and PickEmployee wrap the older picker dialogs: cancelled they
// answer -1 and leave the map as it was; chosen, the map is emptied and filled with the
// chosen row of the table, and they answer the row count (1, or 0 when it has gone).
int PickContractor(core::TStringMap* map, QWidget* owner);
int PickPart(core::TStringMap* map, QWidget* owner);
int PickMachine(core::TStringMap* map, QWidget* owner);
int PickTaskType(core::TStringMap* map, QWidget* owner);
int PickEmployee(core::TStringMap* map, QWidget* owner);
// The machine list with the kinds of "FILTR" ("M", "O", "L"; any other value shows all
// kinds under " URZĄDZENIA ").
int PickMachineByKind(core::TStringMap* map, QWidget* owner);
int PickMachineWithLines(core::TStringMap* map, QWidget* owner);
int PickInspectionType(core::TStringMap* map, QWidget* owner);
int PickWarehouse(core::TStringMap* map, QWidget* owner);
// Parts in stock per warehouse; the caller sets the title.
int PickStockPart(core::TStringMap* map, QWidget* owner);
int PickLocation(core::TStringMap* map, QWidget* owner);
int PickMachineState(core::TStringMap* map, QWidget* owner);
int PickRental(core::TStringMap* map, QWidget* owner);
// The equipment of machine "ID_MAS" (or the machines that carry that equipment item);
// "ZAWEZ" = "1" narrows the list to the linked items. 0 when the machine is not found.
int PickLinkedMachine(core::TStringMap* map, QWidget* owner);
// The stock value on a day; the caller sets the title and the window's keys.
int ShowStockValue(core::TStringMap* map, QWidget* owner);
// The inspections; " Przeglądy " unless the caller gave a title.
int PickInspection(core::TStringMap* map, QWidget* owner);
int PickRepair(core::TStringMap* map, QWidget* owner);
int PickUnit(core::TStringMap* map, QWidget* owner);
int PickMediaType(core::TStringMap* map, QWidget* owner);
int PickDefectType(core::TStringMap* map, QWidget* owner);
// The chosen cost centre's id, 0 when cancelled.
int PickCostCentre(core::TStringMap* map, QWidget* owner);
