/*
 * Links employees to the warehouse that is current in the master list. Rows are read through the
 * view qPrc2Mgz, which brings the names, while AddItem and DeleteItem write to the table
 * PRC_2_MGZ. An employee is chosen in the employees module, called as a service, and the link is
 * inserted only after a check that it is not there yet.
 */
#include "warehouse/ufmM2pLst.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>

#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/uLogApp.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/FlatButton.h"

namespace warehouse {

TfmM2pLst::TfmM2pLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmM2pLst"));
    // Names the view, not the table that is written to; AddItem and DeleteItem therefore name
    // PRC_2_MGZ themselves.
    TableName = QStringLiteral("qPrc2Mgz");
    KeyField = QStringLiteral("ID");
    SetView(QStringLiteral("qPrc2Mgz"), QStringLiteral("ID"));
    AddColumn(QStringLiteral("kod_pra"), QStringLiteral("Kod"), 100);
    AddColumn(QStringLiteral("imie_pra"), QStringLiteral("Imię"), 140);
    AddColumn(QStringLiteral("nazwisko_pra"), QStringLiteral("Nazwisko"), 180);
    SetSortField(QStringLiteral("nazwisko_pra"));
    // The tool bar offers "Dodaj" and "Usuń" only: no search row, edit, print, export or
    // column choice.
    paTitle->hide();
    for (QWidget* hidden : {static_cast<QWidget*>(sbEdytuj), static_cast<QWidget*>(lbEdytuj),
                            static_cast<QWidget*>(sbExcel), static_cast<QWidget*>(sbKolumny),
                            static_cast<QWidget*>(sbPokazWszystko), static_cast<QWidget*>(cbFiltr),
                            static_cast<QWidget*>(edFiltr)})
        hidden->hide();
}

// Returns the id of the new link, or 0 when there is no warehouse, no choice, a failed check or an
// employee already listed.
int TfmM2pLst::AddItem() {
    const int warehouse = MasterId();
    if (warehouse < 1)
        return 0;
    // The map serves both ways: it carries the condition, title and hidden field to the employees
    // list, and the chosen ID_PRA is read from it afterwards.
    core::TStringMap map{{QStringLiteral("_@WARUNEK#1"), QStringLiteral("id_pra > 1")},
                         {QStringLiteral("_@TITLE#"), QStringLiteral(" WYBIERZ PRACOWNIKA ")},
                         {QStringLiteral("_@HIDEFIELD#RODZAJ_ZAM"), QStringLiteral("1")}};
    // Only a result of 1 counts as a choice; with any other the map is not looked at.
    if (core::CallModuleService(core::ModuleServices().employees.EmployeeList, 0, &map,
                                static_cast<QWidget*>(this)) != 1)
        return 0;
    const QString employee = core::SqlId(core::PeekMapValue(&map, QStringLiteral("ID_PRA")));
    if (employee.isEmpty())
        return 0;
    const QString mgz = QString::number(warehouse);
    core::TStringMap found;
    // Looks for the pair of employee and warehouse, so the same employee can still be linked to
    // other warehouses.
    const int listed =
        core::SelectToMap(&found, QStringLiteral("SELECT * FROM PRC_2_MGZ WHERE FK_PRC = ") +
                                      employee + QStringLiteral(" AND FK_MGZ = ") + mgz);
    // Not read (told by SelectToMap) is not "not on the list": nothing is added.
    if (listed < 0)
        return 0;
    if (listed > 0) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Wybrany pracownik jest już na liście"));
        return 0;
    }
    const core::TStringMap link{{QStringLiteral("FK_PRC"), employee},
                                {QStringLiteral("FK_MGZ"), mgz}};
    return core::InsertMapGetId(link, QStringLiteral("PRC_2_MGZ"), QStringLiteral("ID"));
}

// Removes only the link; the employee and the warehouse stay on file.
int TfmM2pLst::DeleteItem(int id) {
    return core::DeleteRecord(QStringLiteral("PRC_2_MGZ"), QStringLiteral("ID"),
                              QString::number(id), true);
}

}  // namespace warehouse
