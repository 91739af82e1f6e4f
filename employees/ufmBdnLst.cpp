/*
 * Shows the medical examinations read from the QBADANIA view and handles adding, editing and
 * deleting them. Adding and editing both open TfrBdnEdc, while deleting goes straight to the
 * BADANIA table, since the view serves only for reading. The employee of a new row is the current
 * one of the master list and travels to the editor in the parameter map.
 */
#include "employees/ufmBdnLst.h"

#include <QLabel>

#include "core/uLogApp.h"
#include "employees/ufrBdnEdc.h"
#include "framework/uInterface.h"
#include "platform/grid/TxGridView.h"

namespace employees {

TfmBdnLst::TfmBdnLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmBdnLst"));
    TableName = QStringLiteral("QBADANIA");
    KeyField = QStringLiteral("ID");
    RightsLetter = QStringLiteral("P");
    UseNewGrid();
    SetView(QStringLiteral("qbadania"), QStringLiteral("ID"));
    // The key column is needed to identify rows but stays hidden, and the next call keeps it out
    // of column customizing.
    tvMain->SetColumnVisible(AddColumn(QStringLiteral("ID"), QStringLiteral("ID")), false);
    SetColumnCustomizable(QStringLiteral("ID"), false);
    AddColumn(QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), 200);
    AddColumn(QStringLiteral("DATA"), QStringLiteral("Data"), 100);
    AddColumn(QStringLiteral("DATA_NASTEPNEGO"), QStringLiteral("Data następnego badania"), 100);
    AddColumn(QStringLiteral("zdolny_txt"), QStringLiteral("Zdolny do pracy"), 100);
    AddColumn(QStringLiteral("OPIS"), QStringLiteral("Opis"), 400);
    SetSortField(QStringLiteral("DATA"));
    paTitle->hide();
    paSearch->hide();
    paLeft->show();
    laFilter->hide();
}

int TfmBdnLst::AddItem() {
    const int employee = MasterId();
    if (employee <= 0)
        return 0;
    // Presets FK_PRC, which the editor shows nowhere but demands above zero; id "0" opens a new
    // row.
    core::TStringMap map{{QStringLiteral("_@VAL#FK_PRC"), QString::number(employee)}};
    return Interface::EdcSimple<TfrBdnEdc>(QStringLiteral("0"), &map, this);
}

int TfmBdnLst::EditItem(int id) {
    core::TStringMap map;
    return Interface::EdcSimple<TfrBdnEdc>(QString::number(id), &map, this);
}

int TfmBdnLst::DeleteItem(int id) {
    return core::DeleteRecord(QStringLiteral("BADANIA"), QStringLiteral("ID"), QString::number(id),
                              true);
}

}  // namespace employees
