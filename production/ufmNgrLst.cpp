/*
 * Sets up a list of line repairs over the view qNaprawy_grupy and passes every change on to shared
 * line repair functions. The constructor fixes the table, key, right, columns and formats; after
 * that the class keeps no state of its own. Adding starts from the line that MasterId gives, while
 * editing and deleting start from the id they are called with. The result is an int, 0 when adding
 * or deleting stops early.
 */
#include "production/ufmNgrLst.h"

#include "core/MessageHooks.h"
#include "production/LineRepairs.h"
#include "production/LineTabLists.h"
#include "production/ufrNgrEdc.h"

namespace production {

TfmNgrLst::TfmNgrLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmNgrLst"));
    TableName = QStringLiteral("NAPRAWY_GRUPY");
    KeyField = QStringLiteral("ID_NGR");
    RightsLetter = QStringLiteral("N");
    SetView(QStringLiteral("qNaprawy_grupy"), QStringLiteral("ID_NGR"));
    AddColumns(this, {{"ID_NGR", "Numer"},
                      {"DATA_NAPRAWY_NGR", "Data naprawy"},
                      {"DATA_USZKODZENIA_NGR", "Data uszkodzenia"},
                      {"KOSZT_NAP_SUM", "Koszt naprawy"},
                      {"KOSZT_CZESCI_NAP_SUM", "Koszt części"},
                      {"KOSZT_ROB_NAP_SUM", "Koszt robocizny"},
                      {"KOSZT_FAK_NAP_SUM", "Koszt faktur"},
                      {"PRACOWNIK_ZGLASZAJACY_TXT", "Pracownik zgłaszajcy"},
                      {"nr_zgloszenia_zgl", "Nr zgłoszenia"},
                      {"OPIS_NGR", "Opis"},
                      {"CZAS_NGR_TXT", "Czas napraw"},
                      {"CZAS_PRZESTOJU_NGR_TXT", "Czas przestoju"},
                      {"CZAS_PRZESTOJU_NGR", "Czas przestoju w minutach"},
                      {"CZAS_NAP_SUM", "Czas napraw w minutach"},
                      {"KOSZT_CALKOWITY", "Koszt całkowity"}});
    for (const char* amount : {"KOSZT_NAP_SUM", "KOSZT_CZESCI_NAP_SUM", "KOSZT_ROB_NAP_SUM",
                               "KOSZT_FAK_NAP_SUM", "KOSZT_CALKOWITY"})
        SetDisplayFormat(QLatin1String(amount), QStringLiteral("0.00"));
    for (const char* moment : {"DATA_NAPRAWY_NGR", "DATA_USZKODZENIA_NGR"})
        SetDisplayFormat(QLatin1String(moment), QStringLiteral("YYYY-MM-dd  HH:mm"));
    SetSortField(QStringLiteral("ID_NGR"));
    EditOnDoubleClick();
    ShowAsLineTab(this, true);
}

int TfmNgrLst::AddItem() {
    const int line = MasterId();
    return line > 0 ? NewLineRepairForLine(line) : 0;
}

int TfmNgrLst::EditItem(int id) {
    return EditLineRepair(id);
}

int TfmNgrLst::DeleteItem(int id) {
    // The question is the program's own, inspection and all.
    if (!ConfirmRow(QStringLiteral("Czy usunąć wybrany przegląd?"), id))
        return 0;
    // Reached only when ConfirmRow returned true for this id.
    return DeleteLineRepair(id);
}

}  // namespace production
