/*
 * Sets up a list of line inspections over the view qPrzeglady_grupy and leaves the work on the
 * records to shared line inspection functions. The constructor configures the base list, and the
 * class holds no fields of its own. A new inspection takes its line from MasterId, whereas an edit
 * or delete works on the given id, a delete only after a question.
 */
#include "production/ufmPgrLst.h"

#include "core/MessageHooks.h"
#include "production/LineInspections.h"
#include "production/LineTabLists.h"
#include "production/ufrPgrEdc.h"

namespace production {

TfmPgrLst::TfmPgrLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmPgrLst"));
    TableName = QStringLiteral("PRZEGLADY_GRUPY");
    KeyField = QStringLiteral("ID_PGR");
    RightsLetter = QStringLiteral("R");
    // The key ID_PGR is named in KeyField and again here, so a renamed key has to be changed in
    // both places.
    SetView(QStringLiteral("qPrzeglady_grupy"), QStringLiteral("ID_PGR"));
    AddColumns(this, {{"ID_PGR", "Numer"},
                      {"nazwa_tprz", "Typ przeglądu"},
                      {"DATA_PLAN_PGR", "Data planowana"},
                      {"DATA_WYK_PGR", "Data wykonania"},
                      {"KOSZT_PRZ_SUM", "Koszt przeglądu"},
                      {"KOSZT_CZESCI_PRZ_SUM", "Koszt części"},
                      {"KOSZT_ROB_PRZ_SUM", "Koszt robocizny"},
                      {"KOSZT_FAK_PRZ_SUM", "Koszt faktur"},
                      {"CZAS_PRZEGLADU_PGR_TXT", "Czas przestoju"},
                      {"czas_pgr_txt", "Czas przegldu maszyn"},
                      {"nr_zgloszenia_zgl", "Numer zgłoszenia"},
                      {"OPIS_PGR", "Opis"},
                      {"CZAS_PRZ_SUM", "Czas przeglądu maszyn w min."},
                      {"CZAS_PRZESTOJU_PGR", "Czas przestoju w min."},
                      {"KOSZT_CALKOWITY", "Całkowity koszt"}});
    for (const char* amount : {"KOSZT_PRZ_SUM", "KOSZT_CZESCI_PRZ_SUM", "KOSZT_ROB_PRZ_SUM",
                               "KOSZT_FAK_PRZ_SUM", "KOSZT_CALKOWITY"})
        SetDisplayFormat(QLatin1String(amount), QStringLiteral("0.00"));
    SetSortField(QStringLiteral("ID_PGR"));
    EditOnDoubleClick();
    ShowAsLineTab(this, true);
}

int TfmPgrLst::AddItem() {
    const int line = MasterId();
    // With no positive line id the inspection would belong to no line, so NewLineInspectionForLine
    // is not called and 0 comes back.
    return line > 0 ? NewLineInspectionForLine(line) : 0;
}

int TfmPgrLst::EditItem(int id) {
    return EditLineInspection(id);
}

int TfmPgrLst::DeleteItem(int id) {
    if (!ConfirmRow(QStringLiteral("Czy usunąć wybrany przegląd?"), id))
        return 0;
    return DeleteLineInspection(id);
}

}  // namespace production
