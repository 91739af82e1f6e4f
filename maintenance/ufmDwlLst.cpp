/*
 * Shows the days off as a sorted grid and lets the user add, edit, delete and print them. The base
 * list form does the grid work; this class sets the table, key and columns and supplies the
 * actions for one row. Adding and editing share the TfrDwlEdc editor and differ only in the id
 * they hand over.
 */
#include "maintenance/ufmDwlLst.h"

#include <QLabel>

#include "core/Connect.h"
#include "core/uLogApp.h"
#include "framework/uInterface.h"
#include "maintenance/ufrDwlEdc.h"
#include "platform/grid/TxGridView.h"
#include "platform/ui/FlatButton.h"

namespace maintenance {

TfmDwlLst::TfmDwlLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmDwlLst"));
    TableName = QStringLiteral("DNI_WOLNE");
    KeyField = QStringLiteral("ID_DWL");
    UseNewGrid();
    SetView(QStringLiteral("qDni_Wolne"), QStringLiteral("ID_DWL"));
    // The id column is hidden and cannot be brought back by customizing, yet it stays in the grid
    // as the list's key column.
    tvMain->SetColumnVisible(AddColumn(QStringLiteral("ID_DWL"), QStringLiteral("ID")), false);
    SetColumnCustomizable(QStringLiteral("ID_DWL"), false);
    AddColumn(QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), 240);
    AddColumn(QStringLiteral("DATA"), QStringLiteral("Data"), 100);
    SetSortField(QStringLiteral("DATA"));
    Interface::EnableMultiSelect(this);
    paTitle->hide();
    paSearch->hide();
    laFilter->hide();
    paLeft->show();
    sbDrukuj->show();
    core::Connect(sbDrukuj, &QAbstractButton::clicked, this, &TfmDwlLst::sbDrukujClick);
}

int TfmDwlLst::AddItem() {
    core::TStringMap map;
    // "0" takes the place of a row's id, as no row exists yet.
    return Interface::EdcSimple<TfrDwlEdc>(QStringLiteral("0"), &map, this);
}

int TfmDwlLst::EditItem(int id) {
    core::TStringMap map;
    return Interface::EdcSimple<TfrDwlEdc>(QString::number(id), &map, this);
}

int TfmDwlLst::DeleteItem(int id) {
    return core::DeleteRecord(QStringLiteral("DNI_WOLNE"), QStringLiteral("ID_DWL"),
                              QString::number(id), true);
}

void TfmDwlLst::sbDrukujClick() {
    core::TStringMap options{{QStringLiteral("TYTUL"), QStringLiteral("Dni wolne")}};
    PrintList(&options);
}

}  // namespace maintenance
