/*
 * Lists the machine repairs of one line repair and joins two sources for a new one: the line
 * repair from MasterId and a machine picked from that line's components. Adding reads the
 * NAPRAWY_grupy record first, because the line is taken from its field ID_MID_NGR. Editing goes
 * through the repairs module's service and deleting through repairs::DeleteRepair, and both turn
 * the answer into the row's id or 0.
 */
#include "production/ufmNgrNapLst.h"

#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/uLogApp.h"
#include "production/LineRepairs.h"
#include "production/LineTabLists.h"
#include "repairs/NaprawyFrameServices.h"

namespace production {

TfmNgrNapLst::TfmNgrNapLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmNgrNapLst"));
    TableName = QStringLiteral("NAPRAWY");
    KeyField = QStringLiteral("id_nap");
    SetView(QStringLiteral("qNapNaprawy"), QStringLiteral("id_nap"));
    AddColumns(this, {{"id_nap", "Numer"},
                      {"data_naprawy_nap", "Data Naprawy"},
                      {"data_uszkodzenia_nap", "Data Uszkodzenia"},
                      {"nazwa_mas", "Nazwa Maszyny"},
                      {"kod_mas", "Kod"},
                      {"rodzaj_mas_text", "Rodzaj"},
                      {"nazwa_knt", "Firma naprawiająca"}});
    for (const char* moment : {"data_naprawy_nap", "data_uszkodzenia_nap"})
        SetDisplayFormat(QLatin1String(moment), QStringLiteral("YYYY-MM-dd  HH:mm"));
    SetSortField(QStringLiteral("id_nap"));
    EditOnDoubleClick();
    ShowAsLineTab(this, true);
}

int TfmNgrNapLst::AddItem() {
    const int lineRepair = MasterId();
    if (lineRepair <= 0)
        return 0;
    core::TStringMap group;
    // The line not read (told by SelectToMap) opens no picker of no line's machines.
    if (core::SelectToMap(&group, QStringLiteral(" select * from NAPRAWY_grupy where id_ngr = ") +
                                      QString::number(lineRepair)) < 0)
        return 0;
    // For a line repair whose ID_MID_NGR is 5 the picker gets the text 5; a picked id of 0 or less
    // then adds nothing.
    const QString line = core::GetMapValue(&group, QStringLiteral("ID_MID_NGR"));
    const int machine = PickLineComponent(line, this);
    if (machine <= 0)
        return 0;
    return AddLineMachineRepair(lineRepair, machine);
}

int TfmNgrNapLst::EditItem(int id) {
    // Only an answer of exactly 1 counts: for id 25 it gives 25, and any other answer gives 0.
    return core::CallModuleService(core::ModuleServices().repairs.EditRepair, 0,
                                   QString::number(id)) == 1
               ? id
               : 0;
}

int TfmNgrNapLst::DeleteItem(int id) {
    if (!ConfirmRow(QStringLiteral("Czy usunąć wybraną naprawę?"), id))
        return 0;
    // Any positive result is turned into the row's id, so the caller does not see the result
    // itself.
    return repairs::DeleteRepair(QString::number(id)) > 0 ? id : 0;
}

}  // namespace production
