/*
 * Edits one PRZEGLADY_GRUPY row, adding the inspection type and the planned and done dates to what
 * LineGroupEditor provides. CreateNewId inserts the row before it is edited. After a save the row
 * is first propagated and then given its reminder, and a failure of either step refuses the save.
 * The reminder's lead days exist only in the spin box and are not registered as a field of the
 * row.
 */
#include "production/ufrPgrEdc.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

#include "core/Connect.h"
#include "core/ModuleServices.h"
#include "core/uLogApp.h"
#include "framework/EditorControls.h"
#include "framework/uInterface.h"
#include "framework/uSlowniki.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/ui/FlatButton.h"
#include "production/LineInspections.h"
#include "production/ufmPgrPrzLst.h"

namespace production {

TfrPgrEdc::TfrPgrEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : LineGroupEditor(
          id, params, owner,
          {QStringLiteral("PGR"), QStringLiteral("ID_PGR_PRZ"), QStringLiteral("Czas Przestoju: "),
           QStringLiteral("Całkowity koszt przeglądu: "), QStringLiteral("tsPrz"),
           QStringLiteral("Przeglądy urządzeń")}) {
    setObjectName(QStringLiteral("TfrPgrEdc"));
    newLineBox();
    edTpr = NewLookupEdit(paClient, "edTpr");
    sbTpr = NewPickButton(paClient, "sbTpr", QStringLiteral("Wybierz typ przeglądu"));
    dtpDataPlan = NewDatePicker(paClient, "dtpDataPlan", QStringLiteral("yyyy-MM-dd"), false);
    dtpDataWyk = NewDatePicker(paClient, "dtpDataWyk", QStringLiteral("yyyy-MM-dd"), true);
    newDowntimeBoxes();
    newCostAndDescription();
    Label7 = new QLabel(QStringLiteral("Przypomnij: "), paClient);
    Label7->setObjectName(QStringLiteral("Label7"));
    spDni = NewSpinEdit(paClient, "spDni", 999);
    // One day of notice unless the user changes it. AfterSave passes this value to the reminder
    // through SyncReminder.
    spDni->setValue(1);
    laDni = new QLabel(QStringLiteral("dni wcześniej"), paClient);
    laDni->setObjectName(QStringLiteral("laDni"));

    // Has to follow the creation of the widgets, because the rows are built from the member
    // pointers assigned above.
    tsPrz =
        layOut(nullptr,
               [this] {
                   addRow(QStringLiteral("Typ przeglądu:"), NewLookupRow(edTpr, sbTpr));
                   addRow(QStringLiteral("Data planowana:"), {dtpDataPlan, Label7, spDni, laDni});
                   addRow(QStringLiteral("Data wykonania:"), {dtpDataWyk});
               },
               {});
    RegisterControlConnection(edTpr, QStringLiteral("ID_TPR_PGR"), QStringLiteral("TYPPRZEGLADU"),
                              QStringLiteral("NAZWA_TPRZ"), QStringLiteral("ID_TPRZ"), true);
    core::Connect(sbTpr, &QAbstractButton::clicked, this, &TfrPgrEdc::sbTprClick);
}

int TfrPgrEdc::Prepare() {
    TableName = QStringLiteral("PRZEGLADY_GRUPY");
    KeyField = QStringLiteral("ID_PGR");
    TitleNew = QStringLiteral("NOWY PRZEGLĄD LINI PRODUKCYJNEJ ");
    TitleEdit = QStringLiteral("EDYCJA PRZEGLĄDU LINI PRODUKCYJNEJ");
    return 1;
}

void TfrPgrEdc::registerOwnControls() {
    // The type has no widget of its own: edTpr shows its name, while sbTprClick changes the id in
    // Values.
    RegisterControl(QStringLiteral("ID_TPR_PGR"), QStringLiteral("1"), core::TD_ID, nullptr);
    // Each date has a single picker and is bound to it directly, so this class needs no joining
    // step before the save.
    RegisterControl(QStringLiteral("DATA_PLAN_PGR"), QString(), core::TD_DATA, dtpDataPlan);
    RegisterControl(QStringLiteral("DATA_WYK_PGR"), QString(), core::TD_DATA, dtpDataWyk);
}

int TfrPgrEdc::CreateNewId() {
    // The presets are those named by NewLineInspectionForLine and NewLineInspectionForRequest at
    // the end; the names must match for the new row to get its line and request.
    const int id = InsertLineInspection(PresetValue(QStringLiteral("ID_MID_PGR")),
                                        PresetValue(QStringLiteral("ID_ZGL_PGR")));
    if (id < 0) {
        core::ShowSimpleMessage(QStringLiteral("Błąd przy tworzeniu nowego przeglądu lini!"));
        return -1;
    }
    return id;
}

int TfrPgrEdc::AfterLoad(core::TStringMap& values) {
    // The lead days count only for the reminder of a new line inspection.
    if (!IsNew) {
        // The spin box is only hidden and keeps its value, so AfterSave still passes a number of
        // days for an existing inspection.
        Label7->hide();
        spDni->hide();
        laDni->hide();
    }
    return LineGroupEditor::AfterLoad(values);
}

int TfrPgrEdc::AfterSave() {
    // Propagation comes first; if it fails, no reminder is attempted.
    if (PropagateLineInspection(Id.toInt()) < 0)
        return -1;
    // A reminder that cannot be written with its link to the line takes the save back with
    // it; the message comes after the rollback.
    if (SyncReminder(Id) == -2) {
        ReportSaveError(
            QStringLiteral("Nie można dodać powiadomienia o przeglądzie linii "
                           "produkcyjnej. Przegląd nie został zapisany."));
        return -1;
    }
    // Also reached when SyncReminder returns something other than -2, since only that result
    // refuses the save.
    return 1;
}

int TfrPgrEdc::SyncReminder(const QString& id) {
    // The id arrives as text and is needed as a number; toInt gives 0 for text that is not one.
    return SyncLineInspectionReminder(core::SqlId(id).toInt(), spDni->value());
}

void TfrPgrEdc::openMembers(core::TStringMap* map) {
    Interface::EdcDetListSimple<TfmPgrPrzLst>(map, this, 0);
}

void TfrPgrEdc::sbTprClick() {
    core::TStringMap map;
    // Any result but 1 keeps the type chosen before, both in Values and on screen.
    if (PickInspectionType(&map, this) != 1)
        return;
    Interface::ApplyChosenKey(map, edTpr, &Values, QStringLiteral("ID_TPR_PGR"),
                              QStringLiteral("TYPPRZEGLADU"), QStringLiteral("NAZWA_TPRZ"),
                              QStringLiteral("ID_TPRZ"));
}

int EditLineInspection(int id) {
    return EditLineGroup<TfrPgrEdc>(id);
}

int NewLineInspectionForLine(int lineId) {
    return NewLineGroupForLine<TfrPgrEdc>(QStringLiteral("ID_MID_PGR"), lineId);
}

// The inspection already linked to the request is looked up before the editor is involved, and the
// result is passed on with the request's id.
int NewLineInspectionForRequest(int requestId) {
    return NewLineGroupForRequest<TfrPgrEdc>(LineInspectionOfRequest(requestId), requestId,
                                             QStringLiteral("ID_MID_PGR"),
                                             QStringLiteral("ID_ZGL_PGR"));
}

int EditLineInspectionOfRequest(int requestId) {
    const int lineInspection = LineInspectionOfRequest(requestId);
    // An id of 0 or less means there is nothing to open, and the caller gets -1 without an editor
    // appearing.
    return lineInspection > 0 ? EditLineInspection(lineInspection) : -1;
}

}  // namespace production
