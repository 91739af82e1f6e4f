/*
 * Lists the events of one device and holds the event edit and delete functions that TfmPrzezMain
 * uses too. Adding passes the device from MasterId to the editor as a preset, so that the event
 * belongs to it. EditItem and DeleteItem go through the same two functions, which keeps the editor
 * and the delete alike in both lists.
 */
#include "production/ufmPrzezLst.h"

#include "core/uLogApp.h"
#include "framework/uInterface.h"
#include "production/LineTabLists.h"
#include "production/ufrPrzezEdc.h"

namespace production {

TfmPrzezLst::TfmPrzezLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmPrzezLst"));
    TableName = QStringLiteral("PRZEZBROJENIA");
    KeyField = QStringLiteral("ID");
    RightsLetter = QStringLiteral("U");
    SetView(QStringLiteral("qPrzezbrojenia"), QStringLiteral("ID"));
    AddColumns(this, {{"DATA_PLAN_PRZEZ", "Data planowana"},
                      {"DATA_WYK_PRZEZ", "Data wykonania"},
                      {"DATA_ZATRZYMANIA_PRZEZ", "Data zatrzymania"},
                      {"NAZWA_PRD", "Rodzaj"},
                      {"pracownik", "Pracownik"},
                      {"PARTIA_PRODUKTU_PRZEZ", "Partia produktu"},
                      {"CZAS_PRZEZ_TXT", "Czas trwania"},
                      {"CZAS_PRZESTOJU_PRZEZ_TXT", "Czas przestoju"},
                      {"PARAMETRY_PRZEZ", "Parametry"},
                      {"POWOD_PRZEZ", "Powód "},
                      {"UWAGI_PRZEZ", "Uwagi"}});
    SetSortField(QStringLiteral("ID"));
    EditOnDoubleClick();
    ShowAsLineTab(this, true);
}

int TfmPrzezLst::AddItem() {
    const int device = MasterId();
    if (device <= 0)
        return 0;
    // Device 7 gives the preset FK_MAS_PRZEZ 7, the field that links an event to its device.
    core::TStringMap params{{QStringLiteral("_@VAL#FK_MAS_PRZEZ"), QString::number(device)}};
    return EditEvent(QStringLiteral("0"), &params, this);
}

int TfmPrzezLst::EditItem(int id) {
    return EditEvent(QString::number(id), nullptr, this);
}

int TfmPrzezLst::DeleteItem(int id) {
    return DeleteEvent(id);
}

int EditEvent(const QString& id, core::TStringMap* params, QWidget* owner) {
    // Stands in for a null params, so the editor always gets a map; it lives until EdcSimple has
    // returned.
    core::TStringMap own;
    return Interface::EdcSimple<TfrPrzezEdc>(id, params ? params : &own, owner);
}

int DeleteEvent(int id) {
    // Table and key are fixed here, since this function has no list to take them from.
    return core::DeleteRecord(QStringLiteral("PRZEZBROJENIA"), QStringLiteral("ID"),
                              QString::number(id), true);
}

}  // namespace production
