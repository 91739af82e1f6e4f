/*
 * Lists the products of one group and presets that group for new ones. The constructor reads Group
 * from the opener's map, FillAddConditions turns it into a filter on the view, and AddItem gives
 * it to the editor, so both work from the same GRUPA_PROD value. Both pass it through core::SqlId
 * first. Editing and deleting go by the row's id alone.
 */
#include "production/ufmProdLst.h"

#include <QLabel>

#include "core/uLogApp.h"
#include "framework/ModuleFrame.h"
#include "framework/uInterface.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/TxGridView.h"
#include "platform/ui/FlatButton.h"
#include "production/ufrProdEdc.h"

namespace production {

TfmProdLst::TfmProdLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmProdLst"));
    TableName = QStringLiteral("PRODUKTY");
    KeyField = QStringLiteral("ID");
    RightsLetter = QStringLiteral("U");
    // Group is set before the view, so that a condition asked for from here on finds it filled.
    Group = core::GetMapValue(params, QStringLiteral("GRUPA_PROD")).trimmed();
    UseNewGrid();
    SetView(QStringLiteral("qProdukty"), QStringLiteral("ID"));
    tvMain->SetColumnVisible(AddColumn(QStringLiteral("ID"), QStringLiteral("ID")), false);
    SetColumnCustomizable(QStringLiteral("ID"), false);
    AddColumn(QStringLiteral("KOD"), QStringLiteral("Kod"), 120);
    AddColumn(QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), 240);
    AddColumn(QStringLiteral("KOD_JM"), QStringLiteral("Domyślna JM"), 90);
    AddColumn(QStringLiteral("OPIS"), QStringLiteral("Opis"), 300);
    SetSortField(QStringLiteral("KOD"));
    tvMain->SetMultiSelect(true);
    EditOnDoubleClick();
    // The casts give the list one element type; C++ cannot deduce it from pointers to different
    // classes.
    for (QWidget* hidden :
         {static_cast<QWidget*>(cbFiltr), static_cast<QWidget*>(edFiltr),
          static_cast<QWidget*>(sbPokazWszystko), static_cast<QWidget*>(sbKolumny)})
        hidden->hide();
    ShowListPrint(this, QStringLiteral("Produkty"));
}

void TfmProdLst::FillAddConditions(int, QStringList& addConditions) {
    // The group is written only as a number.
    const QString group = core::SqlId(Group);
    // An empty result from SqlId adds no condition, and the list is then not narrowed to a group;
    // Group 1 adds GRUPA_PROD 1, joined with AND.
    if (!group.isEmpty())
        addConditions << core::MapToCondition({{QStringLiteral("GRUPA_PROD"), group}},
                                              QStringLiteral("AND"));
}

int TfmProdLst::AddItem() {
    core::TStringMap params{{QStringLiteral("_@VAL#GRUPA_PROD"), core::SqlId(Group)}};
    return Interface::EdcSimple<TfrProdEdc>(QStringLiteral("0"), &params, this);
}

int TfmProdLst::EditItem(int id) {
    core::TStringMap params;
    return Interface::EdcSimple<TfrProdEdc>(QString::number(id), &params, this);
}

int TfmProdLst::DeleteItem(int id) {
    return core::DeleteRecord(QStringLiteral("PRODUKTY"), QStringLiteral("ID"), QString::number(id),
                              true);
}

}  // namespace production
