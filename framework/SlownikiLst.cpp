/*
 * Sets up the pick lists of eight small dictionaries and carries out their add, edit and delete
 * commands. Each constructor fills in what the TxfmLst base works from: table, key, view, columns
 * and sort field. Locations and machine states route the commands to click handlers of their own,
 * which run from the row check through the question to the refresh. The other six override
 * AddItem, EditItem and DeleteItem, which return an int, as a rule the one the editor or
 * core::DeleteRecord answered. Adding opens the same editor as editing, with key 0 instead of a
 * row's key.
 */
#include "framework/SlownikiLst.h"

#include <QLabel>

#include "core/DatabaseErrors.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/uLogApp.h"
#include "framework/SlownikiEdc.h"
#include "framework/uInterface.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/TxGridView.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"

namespace {

// The buttons no dictionary list offers.
void hideServiceButtons(TxfmLstBaz* list) {
    // The casts give the braces one element type, QWidget*, without which the loop could not
    // deduce its list. The pointers are not tested, so the widgets must exist when a constructor
    // calls this.
    for (QWidget* w :
         {static_cast<QWidget*>(list->sbKlonuj), static_cast<QWidget*>(list->sbDrukujMaszyny),
          static_cast<QWidget*>(list->sbDrukujMaszynaRep), static_cast<QWidget*>(list->sbExcel),
          static_cast<QWidget*>(list->sbKolumny), static_cast<QWidget*>(list->lbKlonuj)})
        w->hide();
}

// The add, edit and delete commands (buttons of both bars and keys) run the list's own
// handlers.
template <class T>
void bindOwnHandlers(T* list) {
    // T is deduced from the this a constructor passes, so &T::sbDodajClick names the handler of
    // that very list class.
    list->ReplaceCommand(ListCommand::Add, &T::sbDodajClick);
    list->ReplaceCommand(ListCommand::Edit, &T::sbEdytujClick);
    list->ReplaceCommand(ListCommand::Delete, &T::sbUsunClick);
}

// The tests run from the outside in: a query must exist before it is asked whether it is open, and
// be open before it is asked for rows.
bool hasRows(const TxfmLstBaz* list) {
    return list->qMain && list->qMain->Active() && !list->qMain->IsEmpty();
}

// Reads through qMain without a test, so callers ask hasRows first.
QString currentKey(const TxfmLstBaz* list, const QString& field) {
    return list->qMain->FieldValue(field).toString();
}

// With no main form the answer is false, and the action is refused.
bool checkRight(const QString& code) {
    return core::MainForm && core::MainForm->CheckModuleRight(code);
}

// Deletes the row unless its key is the table's lowest; a failure shows failureText.
void deleteUnlessLowest(const QString& table, const QString& keyColumn, const QString& id,
                        const QString& statement, const QString& failureText) {
    // An id that is empty or not a whole number stops here, before the table is asked anything.
    // The statement is later built from the parsed number, not from the text handed in.
    bool ok = false;
    const qlonglong key = id.toLongLong(&ok);
    // Any nonzero answer from IsMinId ends the call without a message, so the row goes only on a
    // plain 0.
    if (!ok || core::IsMinId(table, keyColumn, id) != 0)
        return;
    // A database that refused the delete is told by its cause, not as a link.
    const core::DatabaseFailureMark failures;
    // The key is appended to the statement, which must therefore end in "= ": id "7" gives "
    // delete from miejsca where id_mie = 7 ". An answer other than 1 counts as a failure. tell()
    // is then called first, and failureText appears only when tell() answers false.
    if (core::RunSql(statement + QString::number(key) + QStringLiteral(" ")) != 1 &&
        !failures.tell())
        core::ShowAlert(core::AlertInfo, failureText);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Locations

TfmMieLst::TfmMieLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    // The list overrides none of AddItem, EditItem and DeleteItem; its three commands reach the
    // click handlers below through bindOwnHandlers.
    setObjectName(QStringLiteral("TfmMieLst"));
    TableName = QStringLiteral("MIEJSCA");
    KeyField = QStringLiteral("ID_MIE");
    SetView(QStringLiteral("miejsca"), QStringLiteral("id_mie"));
    AddColumn(QStringLiteral("NAZWA_MIE"), QStringLiteral("Nazwa"), 200);
    AddColumn(QStringLiteral("OPIS_MIE"), QStringLiteral("Opis"), 300);
    // AddColumn's result identifies the new column to SetColumnVisible, so the key is part of the
    // list without being shown.
    dbMain->SetColumnVisible(AddColumn(QStringLiteral("id_mie"), QStringLiteral("id_mie")), false);
    SetSortField(QStringLiteral("id_mie"), false);
    rdMain->SetSecondOrderField(QStringLiteral("systemowy"));
    hideServiceButtons(this);
    bindOwnHandlers(this);
}

// The right is checked before the editor opens, so a clerk without it sees no form.
void TfmMieLst::sbDodajClick() {
    if (!checkRight(QStringLiteral("M")))
        return;
    const int result = Interface::EdcSimple<TfrMieEdc>(QStringLiteral("0"), nullptr, this);
    // Only a positive result is handed on to RefreshList; 0 or less leaves the list as it stands.
    if (result > 0)
        RefreshList(result);
}

void TfmMieLst::sbEdytujClick() {
    // Rows are tested first, so an empty list does not even ask for the right, and currentKey
    // below has a row to read.
    if (!hasRows(this) || !checkRight(QStringLiteral("M")))
        return;
    const int result =
        Interface::EdcSimple<TfrMieEdc>(currentKey(this, QStringLiteral("id_mie")), nullptr, this);
    if (result > 0)
        RefreshList(result);
}

void TfmMieLst::sbUsunClick() {
    if (!hasRows(this) || !checkRight(QStringLiteral("M")))
        return;
    // The key is read before the question is shown. The check and the delete after it use this
    // copy, even if the list has moved to another row by the time of the answer.
    const QString id = currentKey(this, QStringLiteral("id_mie"));
    if (core::ShowAlert(core::AlertQuestion, QStringLiteral("Czy usunąć wybraną lokalizację?")) !=
        core::AlertYes)
        return;
    // The row may have gone while the question was open, so it is looked up again before the
    // delete.
    if (RowStillOnFile(id.toInt()))
        DeleteLocation(id);
    // Reached after every "yes", whether the row was deleted, refused or already gone. It passes
    // 0, not id, since that row may no longer exist.
    RefreshList(0);
}

// Asks no question, checks no right and refreshes nothing: sbUsunClick does all that around the
// call.
void TfmMieLst::DeleteLocation(const QString& id) {
    deleteUnlessLowest(QStringLiteral("MIEJSCA"), QStringLiteral("ID_MIE"), id,
                       QStringLiteral(" delete from miejsca where id_mie = "),
                       QStringLiteral("Nie można usunąć lokalizacji powiązanej z innymi "
                                      "rekordami w bazie."));
}

// ---------------------------------------------------------------------------------------
// Machine states

TfmSmsLst::TfmSmsLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    // Built like the locations list, with its own handlers bound at the end of the constructor.
    setObjectName(QStringLiteral("TfmSmsLst"));
    TableName = QStringLiteral("STANY_MASZYN");
    KeyField = QStringLiteral("ID_SMS");
    SetView(QStringLiteral("stany_maszyn"), QStringLiteral("id_sms"));
    AddColumn(QStringLiteral("NAZWA_SMS"), QStringLiteral("Nazwa"), 200);
    AddColumn(QStringLiteral("OPIS_SMS"), QStringLiteral("Opis"), 300);
    dbMain->SetColumnVisible(AddColumn(QStringLiteral("id_sms"), QStringLiteral("id_sms")), false);
    SetSortField(QStringLiteral("id_sms"));
    rdMain->SetSecondOrderField(QStringLiteral("systemowy"));
    hideServiceButtons(this);
    bindOwnHandlers(this);
}

void TfmSmsLst::sbDodajClick() {
    // These handlers pass the editor a null map, while the AddItem and EditItem methods further
    // down pass an empty one.
    const int result = Interface::EdcSimple<TfrSmsEdc>(QStringLiteral("0"), nullptr, this);
    if (result > 0)
        RefreshList(result);
}

void TfmSmsLst::sbEdytujClick() {
    if (!hasRows(this))
        return;
    // The key goes to the editor as text, just as the query gave it, with no conversion to a
    // number.
    const int result =
        Interface::EdcSimple<TfrSmsEdc>(currentKey(this, QStringLiteral("id_sms")), nullptr, this);
    if (result > 0)
        RefreshList(result);
}

void TfmSmsLst::sbUsunClick() {
    if (!hasRows(this))
        return;
    // Taken before the question, as for locations, so that the answer applies to the row the clerk
    // was on.
    const QString id = currentKey(this, QStringLiteral("id_sms"));
    if (core::ShowAlert(core::AlertQuestion, QStringLiteral("Czy usunąć wybrany stan?")) !=
        core::AlertYes)
        return;
    if (RowStillOnFile(id.toInt()))
        DeleteMachineState(id);
    // The list is read again even when nothing was deleted, so a row removed elsewhere disappears
    // from it too.
    RefreshList(0);
}

// Only supplies the table, key column, statement and message; the rule that spares the lowest key
// is in deleteUnlessLowest.
void TfmSmsLst::DeleteMachineState(const QString& id) {
    deleteUnlessLowest(QStringLiteral("STANY_MASZYN"), QStringLiteral("ID_SMS"), id,
                       QStringLiteral(" delete from stany_maszyn where id_sms = "),
                       QStringLiteral("Nie można stanu maszyny powiązanego z innymi rekordami w "
                                      "bazie."));
}

// ---------------------------------------------------------------------------------------
// Cost centres

TfmCksLst::TfmCksLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmCksLst"));
    TableName = QStringLiteral("centrum_kosztow");
    KeyField = QStringLiteral("ID");
    // Called before the view and columns are set, in both lists that use it. From here on column
    // visibility goes through tvMain, where the other lists use dbMain.
    UseNewGrid();
    SetView(QStringLiteral("centrum_kosztow"), QStringLiteral("id"));
    tvMain->SetColumnVisible(AddColumn(QStringLiteral("ID"), QStringLiteral("ID")), false);
    // The one column left visible: the code is shown under the heading "Nazwa", while ID and UWAGI
    // are added and then hidden.
    AddColumn(QStringLiteral("KOD"), QStringLiteral("Nazwa"), 300);
    tvMain->SetColumnVisible(AddColumn(QStringLiteral("UWAGI"), QStringLiteral("Uwagi")), false);
    SetSortField(QStringLiteral("ID"));
    paSearch->hide();
    paLeft->show();
    hideServiceButtons(this);
}

int TfmCksLst::AddItem() {
    // The map starts empty and ends with this call, so whatever the editor may put in it is
    // dropped; only the int comes back.
    core::TStringMap map;
    // The editor is reached through ModuleServices() instead of EdcSimple, so this code needs no
    // editor class for cost centres.
    return core::CallModuleService(core::ModuleServices().analyses.CostCentreEditor, 0,
                                   QStringLiteral("0"), &map, this);
}

int TfmCksLst::EditItem(int id) {
    core::TStringMap map;
    return core::CallModuleService(core::ModuleServices().analyses.CostCentreEditor, 0,
                                   QString::number(id), &map, this);
}

int TfmCksLst::DeleteItem(int id) {
    // The table and key are spelled out here, so changing TableName in the constructor does not
    // change where the delete goes.
    return core::DeleteRecord(QStringLiteral("CENTRUM_KOSZTOW"), QStringLiteral("ID"),
                              QString::number(id), true);
}

// ---------------------------------------------------------------------------------------
// Units of measure

TfmJmLst::TfmJmLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmJmLst"));
    TableName = QStringLiteral("JEDNOSTKI_MIARY");
    KeyField = QStringLiteral("ID_JM");
    SetView(QStringLiteral("jednostki_miary"), QStringLiteral("id_jm"));
    AddColumn(QStringLiteral("KOD_JM"), QStringLiteral("Kod"), 120);
    AddColumn(QStringLiteral("NAZWA_JM"), QStringLiteral("Nazwa"), 300);
    dbMain->SetColumnVisible(AddColumn(QStringLiteral("id_jm"), QStringLiteral("id_jm")), false);
    SetSortField(QStringLiteral("id_jm"));
    hideServiceButtons(this);
    // Switched on list by list: units, media kinds, part types and defect types call it, the other
    // four do not.
    EditOnDoubleClick();
}

int TfmJmLst::AddItem() {
    // Local to the call and empty at the start; the editor gets its address, so it must outlive
    // EdcSimple, which it does.
    core::TStringMap map;
    return Interface::EdcSimple<TfrJmEdc>(QStringLiteral("0"), &map, this);
}

int TfmJmLst::EditItem(int id) {
    core::TStringMap map;
    return Interface::EdcSimple<TfrJmEdc>(QString::number(id), &map, this);
}

int TfmJmLst::DeleteItem(int id) {
    // TableName and KeyField from the constructor decide where the row is deleted, so they must
    // name the real table and its key, not a view.
    return core::DeleteRecord(TableName, KeyField, QString::number(id), true);
}

// ---------------------------------------------------------------------------------------
// Media kinds

TfmRmLst::TfmRmLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmRmLst"));
    TableName = QStringLiteral("MEDIA_RODZAJE");
    KeyField = QStringLiteral("ID_MR");
    // The view read here, qMediaRodzaje, is not the table MEDIA_RODZAJE that DeleteItem deletes
    // from. It has to supply each column added below, KOD_JM included.
    SetView(QStringLiteral("qMediaRodzaje"), QStringLiteral("id_mr"));
    AddColumn(QStringLiteral("NAZWA_MR"), QStringLiteral("Nazwa"), 200);
    // The same field name as the code column in the units list, here under the heading for the
    // default unit.
    AddColumn(QStringLiteral("KOD_JM"), QStringLiteral("Domyślna Jednostka Miary"), 160);
    AddColumn(QStringLiteral("OPIS_MR"), QStringLiteral("Opis"), 300);
    dbMain->SetColumnVisible(AddColumn(QStringLiteral("id_mr"), QStringLiteral("id_mr")), false);
    SetSortField(QStringLiteral("id_mr"));
    hideServiceButtons(this);
    EditOnDoubleClick();
}

int TfmRmLst::AddItem() {
    core::TStringMap map;
    return Interface::EdcSimple<TfrRmEdc>(QStringLiteral("0"), &map, this);
}

int TfmRmLst::EditItem(int id) {
    core::TStringMap map;
    return Interface::EdcSimple<TfrRmEdc>(QString::number(id), &map, this);
}

int TfmRmLst::DeleteItem(int id) {
    // Deletes by the table and key set in the constructor, not by the view the list reads.
    return core::DeleteRecord(TableName, KeyField, QString::number(id), true);
}

// ---------------------------------------------------------------------------------------
// Part types

TfmCztLst::TfmCztLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmCztLst"));
    TableName = QStringLiteral("CZESCI_TYPY");
    KeyField = QStringLiteral("ID_CZT");
    SetView(QStringLiteral("czesci_typy"), QStringLiteral("id_czt"));
    AddColumn(QStringLiteral("NAZWA_CZT"), QStringLiteral("Nazwa"), 200);
    AddColumn(QStringLiteral("OPIS_CZT"), QStringLiteral("Opis"), 300);
    dbMain->SetColumnVisible(AddColumn(QStringLiteral("id_czt"), QStringLiteral("id_czt")), false);
    SetSortField(QStringLiteral("id_czt"));
    hideServiceButtons(this);
    EditOnDoubleClick();
}

int TfmCztLst::AddItem() {
    core::TStringMap map;
    return Interface::EdcSimple<TfrCztEdc>(QStringLiteral("0"), &map, this);
}

int TfmCztLst::EditItem(int id) {
    core::TStringMap map;
    return Interface::EdcSimple<TfrCztEdc>(QString::number(id), &map, this);
}

int TfmCztLst::DeleteItem(int id) {
    // A fixed bound, unlike the lookup of the lowest key for locations: 1, 0 and negative ids
    // return 0 without touching the database, and 2 is the first key that can be deleted.
    if (id < 2)
        return 0;
    return core::DeleteRecord(TableName, KeyField, QString::number(id), true);
}

// ---------------------------------------------------------------------------------------
// Defect types

TfmUrdLst::TfmUrdLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmUrdLst"));
    TableName = QStringLiteral("usterki_rodzaje");
    KeyField = QStringLiteral("ID");
    // The right is given to the base as a letter, where the locations list calls checkRight in
    // each handler; the three methods below hold no check of their own.
    RightsLetter = QStringLiteral("N");
    SetView(QStringLiteral("usterki_rodzaje"), QStringLiteral("id"));
    AddColumn(QStringLiteral("KOD_URD"), QStringLiteral("Kod"), 120);
    AddColumn(QStringLiteral("NAZWA_URD"), QStringLiteral("Nazwa"), 200);
    AddColumn(QStringLiteral("OPIS_URD"), QStringLiteral("Opis"), 300);
    dbMain->SetColumnVisible(AddColumn(QStringLiteral("id"), QStringLiteral("id")), false);
    SetSortField(QStringLiteral("id"));
    // Hides the title on this list only; the employment types give theirs a text instead.
    paTitle->hide();
    hideServiceButtons(this);
    EditOnDoubleClick();
}

int TfmUrdLst::AddItem() {
    core::TStringMap map;
    return Interface::EdcSimple<TfrUrdEdc>(QStringLiteral("0"), &map, this);
}

int TfmUrdLst::EditItem(int id) {
    core::TStringMap map;
    return Interface::EdcSimple<TfrUrdEdc>(QString::number(id), &map, this);
}

int TfmUrdLst::DeleteItem(int id) {
    return core::DeleteRecord(QStringLiteral("USTERKI_RODZAJE"), QStringLiteral("ID"),
                              QString::number(id), true);
}

// ---------------------------------------------------------------------------------------
// Employment types

TfmRztLst::TfmRztLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmRztLst"));
    TableName = QStringLiteral("RODZAJE_ZATRUDNIENIA");
    KeyField = QStringLiteral("ID_RZT");
    RightsLetter = QStringLiteral("P");
    UseNewGrid();
    SetView(QStringLiteral("rodzaje_zatrudnienia"), QStringLiteral("id_rzt"));
    // The key column comes first here and is hidden through tvMain, since UseNewGrid has already
    // been called.
    tvMain->SetColumnVisible(AddColumn(QStringLiteral("ID_RZT"), QStringLiteral("ID_RZT")), false);
    AddColumn(QStringLiteral("NAZWA_RZT"), QStringLiteral("Nazwa"), 250);
    AddColumn(QStringLiteral("OPIS_RZT"), QStringLiteral("Opis"), 350);
    SetSortField(QStringLiteral("ID_RZT"));
    // The filter box, its edit and the show-all button are hidden one by one, where the cost
    // centres hide the whole search panel.
    cbFiltr->hide();
    edFiltr->hide();
    sbPokazWszystko->hide();
    hideServiceButtons(this);
    paTitle->setText(QStringLiteral("RODZAJE ZATRUDNIENIA"));
}

int TfmRztLst::AddItem() {
    core::TStringMap map;
    return Interface::EdcSimple<TfrRztEdc>(QStringLiteral("0"), &map, this);
}

int TfmRztLst::EditItem(int id) {
    // Key 1 is closed to editing as well as deleting: the method returns 0 before any editor
    // opens, while EditItem(2) goes through.
    if (id < 2)
        return 0;
    core::TStringMap map;
    return Interface::EdcSimple<TfrRztEdc>(QString::number(id), &map, this);
}

int TfmRztLst::DeleteItem(int id) {
    // The same bound as in EditItem; change the two together, or a row could be deleted that
    // cannot be edited.
    if (id < 2)
        return 0;
    return core::DeleteRecord(TableName, KeyField, QString::number(id), true);
}
