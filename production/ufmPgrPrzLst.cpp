/*
 * Lists the machine inspections of one line inspection. For a new one, control passes from
 * MasterId to the przeglady_grupy record, from its ID_MID_PGR to the component picker, and from
 * the picked machine to AddLineMachineInspection; each step needs the one before it. Editing is
 * left to the inspections module's service and deleting to inspections::DeleteInspection.
 */
#include "production/ufmPgrPrzLst.h"

#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/uLogApp.h"
#include "inspections/uLogPrzeglady.h"
#include "production/LineInspections.h"
#include "production/LineTabLists.h"

namespace production {

TfmPgrPrzLst::TfmPgrPrzLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmPgrPrzLst"));
    TableName = QStringLiteral("PRZEGLADY");
    KeyField = QStringLiteral("ID_PRZ");
    SetView(QStringLiteral("qPrzeglady"), QStringLiteral("ID_PRZ"));
    AddColumns(this, {{"id_prz", "Numer"},
                      {"wykonano_text", "Wykonano"},
                      {"data_nastepnego_prz", "Data Planowana"},
                      {"data_wyk_prz", "Data Wykonana"},
                      {"kod_mas", "Kod"},
                      {"nazwa_mas", "Nazwa"},
                      {"rodzaj_mas_text", "Rodzaj"},
                      {"nazwa_knt", "Firma Wykonująca"}});
    SetSortField(QStringLiteral("id_prz"));
    EditOnDoubleClick();
    ShowAsLineTab(this, true);
}

int TfmPgrPrzLst::AddItem() {
    const int lineInspection = MasterId();
    // An id of 0 or less stands for no line inspection, so nothing is queried or picked.
    if (lineInspection <= 0)
        return 0;
    core::TStringMap group;
    // The line not read (told by SelectToMap) opens no picker of no line's machines.
    if (core::SelectToMap(&group, QStringLiteral(" select * from przeglady_grupy where id_pgr = ") +
                                      QString::number(lineInspection)) < 0)
        return 0;
    const QString line = core::GetMapValue(&group, QStringLiteral("ID_MID_PGR"));
    const int machine = PickLineComponent(line, this);
    if (machine <= 0)
        return 0;
    return AddLineMachineInspection(lineInspection, machine);
}

int TfmPgrPrzLst::EditItem(int id) {
    // The service's own answer is returned unchanged, not replaced by the id. The null map carries
    // no presets, as the inspection already exists.
    return core::CallModuleService(core::ModuleServices().inspections.EditInspection, 0,
                                   QString::number(id), static_cast<core::TStringMap*>(nullptr),
                                   static_cast<QWidget*>(this));
}

int TfmPgrPrzLst::DeleteItem(int id) {
    if (!ConfirmRow(QStringLiteral("Czy usunąć wybrany przegląd?"), id))
        return 0;
    // A positive result becomes the id of the row, for example 40 for row 40; zero or a negative
    // one becomes 0.
    return inspections::DeleteInspection(QString::number(id)) > 0 ? id : 0;
}

}  // namespace production
