/*
 * Keeps the dictionary of event kinds: a plain list over PRZEZBROJENIA_RODZAJE whose rows are
 * added and changed in the TfrPrdEdc editor and deleted with core::DeleteRecord.
 */
#include "production/ufmPrdLst.h"

#include "core/uLogApp.h"
#include "framework/uInterface.h"
#include "platform/ui/FlatButton.h"
#include "production/ufrPrdEdc.h"

namespace production {

TfmPrdLst::TfmPrdLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmPrdLst"));
    TableName = QStringLiteral("PRZEZBROJENIA_RODZAJE");
    KeyField = QStringLiteral("ID");
    RightsLetter = QStringLiteral("N");
    SetView(QStringLiteral("przezbrojenia_rodzaje"), QStringLiteral("ID"));
    AddColumn(QStringLiteral("NAZWA_PRD"), QStringLiteral("Nazwa"), 240);
    AddColumn(QStringLiteral("OPIS_PRD"), QStringLiteral("Opis"), 400);
    SetSortField(QStringLiteral("NAZWA_PRD"));
    EditOnDoubleClick();
    sbExcel->hide();
    sbKolumny->hide();
}

int TfmPrdLst::AddItem() {
    core::TStringMap params;
    // The id 0 opens the editor for a new kind, with an empty map and thus no presets.
    return Interface::EdcSimple<TfrPrdEdc>(QStringLiteral("0"), &params, this);
}

int TfmPrdLst::EditItem(int id) {
    core::TStringMap params;
    return Interface::EdcSimple<TfrPrdEdc>(QString::number(id), &params, this);
}

int TfmPrdLst::DeleteItem(int id) {
    // Table and key are spelled out again and must stay the same as TableName and KeyField in the
    // constructor.
    return core::DeleteRecord(QStringLiteral("PRZEZBROJENIA_RODZAJE"), QStringLiteral("ID"),
                              QString::number(id), true);
}

}  // namespace production
