/*
 * Shows the list of warehouses with a details page for each, and adds, edits and deletes them. The
 * constructor names the table, view and columns and puts this class's three handlers in place of
 * the base list's commands. Each handler asks CheckRight before it opens the editor or deletes. An
 * editor that returns a positive id has the list refreshed on it, while a confirmed delete goes
 * through DeleteWarehouse and refreshes the list whatever came of it.
 */
#include "warehouse/ufmMgzLst.h"

#include <QTabWidget>

#include "core/DatabaseErrors.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "framework/uInterface.h"
#include "platform/ui/FlatButton.h"
#include "warehouse/ufmM2pLst.h"
#include "warehouse/ufrMgzEdc.h"

namespace warehouse {

TfmMgzLst::TfmMgzLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmMgzLst"));
    TableName = QStringLiteral("MAGAZYNY");
    KeyField = QStringLiteral("ID_MGZ");
    SetView(QStringLiteral("qMagazyny"), QStringLiteral("id_mgz"));
    AddColumn(QStringLiteral("NAZWA_MGZ"), QStringLiteral("Nazwa Magazynu"), 220);
    AddColumn(QStringLiteral("aktywny_txt"), QStringLiteral("Status"), 100);
    AddColumn(QStringLiteral("OPIS_MGZ"), QStringLiteral("Opis"), 300);
    SetSortField(QStringLiteral("NAZWA_MGZ"));
    sbExcel->hide();
    sbKolumny->hide();
    AddDetailPage(QStringLiteral("Pracownicy"));
    ReplaceCommand(ListCommand::Add, &TfmMgzLst::sbDodajClick);
    ReplaceCommand(ListCommand::Edit, &TfmMgzLst::sbEdytujClick);
    ReplaceCommand(ListCommand::Delete, &TfmMgzLst::sbUsunClick);
}

void TfmMgzLst::CreateDetails() {
    // The page already showing is filled by the same path as a later change of page.
    TabChanged(pcDetails->currentIndex());
}

void TfmMgzLst::TabChanged(int tabIndex) {
    // The map ties the two lists together: the detail rows' FK_MGZ is matched with this list's
    // ID_MGZ. Only page 0 has a detail list; other indexes open nothing.
    core::TStringMap map{{QStringLiteral("_@FK_FIELD"), QStringLiteral("FK_MGZ")},
                         {QStringLiteral("_@FK_VALUE"), QStringLiteral("ID_MGZ")}};
    if (tabIndex == 0)
        Interface::LstDetListSimple<TfmM2pLst>(&map, this, tabIndex);
}

void TfmMgzLst::TabChanging(int tabIndex) {
    CloseDetailQuery(tabIndex);
}

bool TfmMgzLst::CheckRight() {
    // Without a main window nobody is logged in, so nobody holds the right.
    return core::MainForm && core::MainForm->CheckModuleRight(QStringLiteral("G"));
}

void TfmMgzLst::sbDodajClick() {
    if (!CheckRight())
        return;
    const int id = Interface::EdcSimple<TfrMgzEdc>(QStringLiteral("0"), nullptr, this);
    if (id > 0)
        RefreshList(id);
}

void TfmMgzLst::sbEdytujClick() {
    const int current = CurrentId();
    // An id of zero or less means there is no row to edit, and this is tested before the right so
    // that an empty list raises no message about rights.
    if (current <= 0 || !CheckRight())
        return;
    const int id = Interface::EdcSimple<TfrMgzEdc>(QString::number(current), nullptr, this);
    if (id > 0)
        RefreshList(id);
}

void TfmMgzLst::sbUsunClick() {
    const int current = CurrentId();
    if (current <= 0 || !CheckRight())
        return;
    if (core::ShowAlert(core::AlertQuestion, QStringLiteral("Czy usunąć wybrany magazyn?")) !=
        core::AlertYes)
        return;
    // The row is looked up again because it may have gone while the question was open; the refresh
    // below then drops it from the list.
    if (RowStillOnFile(current))
        DeleteWarehouse(QString::number(current));
    RefreshList(0);
}

int TfmMgzLst::DeleteWarehouse(const QString& id) {
    const QString key = core::SqlId(id);
    // Returns 0 without touching the database row when the id is unusable or IsMinId answers
    // anything but zero, so its error answers block the delete too.
    if (key.isEmpty() ||
        core::IsMinId(QStringLiteral("MAGAZYNY"), QStringLiteral("ID_MGZ"), key) != 0)
        return 0;
    // The schema's foreign keys refuse the delete of a warehouse that other rows name; a
    // database that refused it is told by its cause, not as a link.
    const core::DatabaseFailureMark failures;
    const int result = core::RunSql(QStringLiteral(" delete from magazyny where id_mgz = ") + key +
                                    QStringLiteral(" "));
    // A negative result is first offered to the failure mark; the message about linked records
    // appears only when tell() had nothing to report.
    if (result < 0 && !failures.tell())
        core::ShowAlert(core::AlertInfo, QStringLiteral("Nie można usunąć magazynu powiązanego z "
                                                        "innymi rekordami w bazie."));
    return result;
}

}  // namespace warehouse
