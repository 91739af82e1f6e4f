/*
 * Lists events without tying them to one device, over the same view and table as TfmPrzezLst. It
 * does not use MasterId: a new event opens the editor with no device preset. All changes go
 * through EditEvent and DeleteEvent, the functions shared with the other event list, so a change
 * to them shows in both.
 */
#include "production/ufmPrzezMain.h"

#include <QLabel>

#include "framework/ModuleFrame.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/TxGridView.h"
#include "platform/ui/FlatButton.h"
#include "production/LineTabLists.h"
#include "production/ufmPrzezLst.h"

namespace production {

TfmPrzezMain::TfmPrzezMain(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmPrzezMain"));
    TableName = QStringLiteral("PRZEZBROJENIA");
    KeyField = QStringLiteral("ID");
    RightsLetter = QStringLiteral("U");
    UseNewGrid();
    SetView(QStringLiteral("qPrzezbrojenia"), QStringLiteral("ID"));
    // The second list repeats four field names of the first; a field renamed in one has to be
    // renamed in the other.
    AddColumns(this,
               {{"ID", "ID"},
                {"DATA_PLAN_PRZEZ", "Data planowania"},
                {"DATA_WYK_PRZEZ", "Data wykonania"},
                {"DATA_ZATRZYMANIA_PRZEZ", "Data zatrzymania"},
                {"kod_mas", "Kod urządzenia"},
                {"nazwa_mas", "Nazwa urządzenia"},
                {"nr_inwentarzowy_mas", "Numer inwentarzowy"},
                {"NAZWA_PRD", "Rodzaj"},
                {"pracownik", "Pracownik"},
                {"kod_pra", "Kod pracownika"},
                {"PARTIA_PRODUKTU_PRZEZ", "Partia produktu"},
                {"CZAS_PRZEZ_TXT", "Czas trwania"},
                {"CZAS_PRZESTOJU_PRZEZ_TXT", "Czas przestoju"},
                {"PARAMETRY_PRZEZ", "Parametry"},
                {"POWOD_PRZEZ", "Powód"},
                {"CZAS_PRZEZ", "Czas trwania w minutach"},
                {"CZAS_PRZESTOJU_PRZEZ", "Czas przestoju w minutach"},
                {"STATUS_WYKONANIA", "Status"},
                {"UWAGI_PRZEZ", "Uwagi"}},
               {"ID", "kod_pra", "CZAS_PRZEZ", "CZAS_PRZESTOJU_PRZEZ"});
    // Takes ID out of the user's choice of columns, though it stays the key and the sort field.
    SetColumnCustomizable(QStringLiteral("ID"), false);
    SetSortField(QStringLiteral("ID"));
    tvMain->SetMultiSelect(true);
    EditOnDoubleClick();
    paTitle->hide();
    cbFiltr->hide();
    edFiltr->hide();
    sbPokazWszystko->hide();
    sbKolumny->hide();
    ShowListPrint(this, QStringLiteral("Zdarzenia"));
}

int TfmPrzezMain::AddItem() {
    // A null map makes EditEvent use its own empty one, so no field of the new event is preset
    // from here.
    return EditEvent(QStringLiteral("0"), nullptr, this);
}

int TfmPrzezMain::EditItem(int id) {
    return EditEvent(QString::number(id), nullptr, this);
}

int TfmPrzezMain::DeleteItem(int id) {
    return DeleteEvent(id);
}

}  // namespace production
