/*
 * Lists the equipment issued to the current employee from qWyposazenie and lets the user add,
 * edit, delete and print it. Adding and editing open TfrWpsEdc with the row's id, or "0" for a new
 * item. Deleting goes through DeleteEquipmentItem instead of a plain record delete, so that the
 * reminder notification and its links do not outlive the item.
 */
#include "employees/ufmWpsLst.h"

#include <QLabel>

#include "core/Connect.h"
#include "core/MessageHooks.h"
#include "employees/uLogWyposazenie.h"
#include "employees/ufrWpsEdc.h"
#include "framework/uInterface.h"
#include "platform/grid/TxGridView.h"
#include "platform/ui/FlatButton.h"

namespace employees {

TfmWpsLst::TfmWpsLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmWpsLst"));
    TableName = QStringLiteral("qWyposazenie");
    KeyField = QStringLiteral("ID_WPS");
    UseNewGrid();
    SetView(QStringLiteral("qWyposazenie"), QStringLiteral("id_wps"));
    // The key stays in the grid, hidden, because edit and delete work by it.
    tvMain->SetColumnVisible(AddColumn(QStringLiteral("ID_WPS"), QStringLiteral("ID")), false);
    SetColumnCustomizable(QStringLiteral("ID_WPS"), false);
    AddColumn(QStringLiteral("KOD_PROD"), QStringLiteral("Kod asortymentu"), 100);
    AddColumn(QStringLiteral("NAZWA_PROD"), QStringLiteral("Nazwa asortymentu"), 100);
    AddColumn(QStringLiteral("ILOSC_WPS"), QStringLiteral("Ilość"));
    AddColumn(QStringLiteral("KOD_JM"), QStringLiteral("Jednostka"), 100);
    AddColumn(QStringLiteral("DATA_WYDANIA_WPS"), QStringLiteral("Data wydania"), 100);
    AddColumn(QStringLiteral("DATA_UZYWALNOSCI_WPS"), QStringLiteral("Data używalności"), 100);
    AddColumn(QStringLiteral("UWAGI_WPS"), QStringLiteral("Uwagi"), 100);
    AddColumn(QStringLiteral("PRACOWNIK_WYDAL"), QStringLiteral("Wydał"), 100);
    SetSortField(QStringLiteral("ID_WPS"));
    paTitle->setText(QStringLiteral("Wyposażenie"));
    paTitle->hide();
    paSearch->hide();
    paLeft->show();
    sbDrukuj->show();
    laFilter->hide();
    core::Connect(sbDrukuj, &QAbstractButton::clicked, this, &TfmWpsLst::sbDrukujClick);
}

int TfmWpsLst::AddItem() {
    const int employee = MasterId();
    if (employee <= 0)
        return 0;
    // The editor registers ID_PRA_WPS without a control and with "0" as default, so the holder of
    // a new item has to come from here.
    core::TStringMap map{{QStringLiteral("_@VAL#ID_PRA_WPS"), QString::number(employee)}};
    return Interface::EdcSimple<TfrWpsEdc>(QStringLiteral("0"), &map, this);
}

int TfmWpsLst::EditItem(int id) {
    core::TStringMap map;
    return Interface::EdcSimple<TfrWpsEdc>(QString::number(id), &map, this);
}

int TfmWpsLst::DeleteItem(int id) {
    if (!ConfirmRow(QStringLiteral("Czy na pewno chcesz usunąć wybrany rekord?"), id))
        return 0;
    // DeleteEquipmentItem shows its own message on failure; its -1 is turned into 0, the same
    // result as a declined question.
    return DeleteEquipmentItem(QString::number(id)) == 1 ? 1 : 0;
}

void TfmWpsLst::sbDrukujClick() {
    core::TStringMap options{{QStringLiteral("TYTUL"), QStringLiteral("Wyposażenie")}};
    PrintList(&options);
}

}  // namespace employees
