/*
 * Keeps the list of places where one part is stored, each given by row, rack, shelf and position.
 * The part comes from MasterId, which AddItem and sbDrukujClick read afresh on each call, so both
 * do nothing while the master has no current part. Editing and deleting work on the id of the
 * place alone.
 */
#include "warehouse/ufmLklLst.h"

#include <QFrame>
#include <QLabel>

#include "core/Connect.h"
#include "core/uLogApp.h"
#include "framework/uInterface.h"
#include "platform/grid/TxGridView.h"
#include "platform/ui/FlatButton.h"
#include "warehouse/ufrLklEdc.h"

namespace warehouse {

TfmLklLst::TfmLklLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmLklLst"));
    TableName = QStringLiteral("LOKALIZACJA_CZESCI");
    KeyField = QStringLiteral("ID_LOK");
    RightsLetter = QStringLiteral("G");
    UseNewGrid();
    SetView(QStringLiteral("qLOKALIZACJA_CZESCI"), QStringLiteral("ID_LOK"));
    // The id column is added but hidden, and the next call keeps it out of the column choice, so
    // the user cannot bring it up.
    tvMain->SetColumnVisible(AddColumn(QStringLiteral("ID_LOK"), QStringLiteral("ID")), false);
    SetColumnCustomizable(QStringLiteral("ID_LOK"), false);
    AddColumn(QStringLiteral("RZAD"), QStringLiteral("Rząd"), 120);
    AddColumn(QStringLiteral("REGAL"), QStringLiteral("Regał"), 120);
    AddColumn(QStringLiteral("POLKA"), QStringLiteral("Półka"), 120);
    AddColumn(QStringLiteral("MIEJSCE_NA_POLCE"), QStringLiteral("Miejsce na półce"), 140);
    SetSortField(QStringLiteral("ID_LOK"));
    paTitle->hide();
    paSearch->hide();
    paLeft->show();
    lbKlonuj->hide();
    sbDrukuj->show();
    core::Connect(sbDrukuj, &QAbstractButton::clicked, this, [this] { sbDrukujClick(); });
}

// A place must belong to a part: the editor gets the master's id as preset FK_CZN, for instance
// "42" for part 42.
int TfmLklLst::AddItem() {
    const int part = MasterId();
    if (part <= 0)
        return 0;
    core::TStringMap map{{QStringLiteral("_@VAL#FK_CZN"), QString::number(part)}};
    return Interface::EdcSimple<TfrLklEdc>(QStringLiteral("0"), &map, this);
}

int TfmLklLst::EditItem(int id) {
    core::TStringMap map;
    return Interface::EdcSimple<TfrLklEdc>(QString::number(id), &map, this);
}

int TfmLklLst::DeleteItem(int id) {
    return core::DeleteRecord(QStringLiteral("LOKALIZACJA_CZESCI"), QStringLiteral("ID_LOK"),
                              QString::number(id), true);
}

// Reads the part first, because the title needs its code and name. A part not found and a failed
// read both come out below 1, and nothing is printed. Code A1 with name Filtr gives the title
// "Lokalizacja cześci A1 ( Filtr ) ".
void TfmLklLst::sbDrukujClick() {
    const int part = MasterId();
    if (part < 1)
        return;
    core::TStringMap row;
    if (core::SelectToMap(&row, QStringLiteral("SELECT * FROM CZESCI WHERE id_cze = ") +
                                    QString::number(part)) < 1)
        return;
    core::TStringMap options{
        {QStringLiteral("TYTUL"),
         QStringLiteral("Lokalizacja cześci ") +
             core::PeekMapValue(&row, QStringLiteral("KOD_CZE")) + QStringLiteral(" ( ") +
             core::PeekMapValue(&row, QStringLiteral("NAZWA_CZE")) + QStringLiteral(" ) ")}};
    PrintList(&options);
}

}  // namespace warehouse
