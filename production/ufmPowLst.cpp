/*
 * Lists the notifications of a production line and sends new and changed ones to the calendar
 * module's EditNotification service. One service does both jobs: id 0 with a filled map is used
 * for a new notification, and a row's id with a null map for an existing one. Deleting checks the
 * right and asks here before it calls the calendar's delete.
 */
#include "production/ufmPowLst.h"

#include "calendar/uPowiadomienia.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "production/LineTabLists.h"

namespace production {

TfmPowLst::TfmPowLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmPowLst"));
    TableName = QStringLiteral("POWIADOMIENIA");
    KeyField = QStringLiteral("id_pow");
    SetView(QStringLiteral("qMasPowiadomienia"), QStringLiteral("id_pow"));
    AddColumns(this, {{"data_zdarzenia_pow", "Data"},
                      {"opis_pow", "Opis"},
                      {"nazwa_spo", "Status"},
                      {"nazwa_tpo", "Typ"}});
    SetSortField(QStringLiteral("data_zdarzenia_pow"));
    EditOnDoubleClick();
    ShowAsLineTab(this, true);
}

int TfmPowLst::AddItem() {
    const int line = MasterId();
    if (line <= 0)
        return 0;
    core::TStringMap map{{QStringLiteral("ID_MAS"), QString::number(line)},
                         {QStringLiteral("TPO"), QStringLiteral("LINIE PRODUKCYJNE")}};
    return core::CallModuleService(core::ModuleServices().calendar.EditNotification, 0,
                                   QStringLiteral("0"), &map, static_cast<QWidget*>(this));
}

int TfmPowLst::EditItem(int id) {
    return core::CallModuleService(core::ModuleServices().calendar.EditNotification, 0,
                                   QString::number(id), static_cast<core::TStringMap*>(nullptr),
                                   static_cast<QWidget*>(this));
}

int TfmPowLst::DeleteItem(int id) {
    // The null test comes first, so that a call without a main form ends with 0 instead of
    // following a null pointer. The right is checked before the question, so a user without it is
    // not asked.
    if (!core::MainForm || !core::MainForm->CheckModuleRight(QStringLiteral("O")))
        return 0;
    if (!ConfirmRow(QStringLiteral("Czy na pewno chcesz usunąć wybrane powiadomienie(a)?"), id))
        return 0;
    calendar::DeleteNotification(QString::number(id));
    return id;
}

}  // namespace production
