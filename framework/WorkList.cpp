/*
 * Carries out what the windows with a work list and its detail lists have in common: restricting,
 * filtering, printing and exporting the list, building the detail sheets, and adding, editing and
 * deleting reservations and media entries. Actions on a detail list follow one path: check that
 * there is a row to act on, check the module right, call the service or the caller's delete
 * function, then have the list's refresh component read it again. After an addition the list is
 * positioned on the new record, after an edit it keeps the current one. No state is kept here; the
 * lists come in as parameters.
 */
#include "framework/WorkList.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "core/ContractorServices.h"
#include "core/DataEvents.h"
#include "core/DatabaseErrors.h"
#include "core/DomainRules.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/UserSession.h"
#include "core/uLogAppGrid.h"
#include "core/uLogAppText.h"
#include "framework/FormInput.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"

namespace {

// The key column of the reservation lists, read from the grid both for editing and for deleting.
const QString kReservationKey = QStringLiteral("id_rez");

// Without a main form there is nobody to ask, and the right counts as not held.
bool checkRight(const QString& code) {
    return core::MainForm && core::MainForm->CheckModuleRight(code);
}

}  // namespace

void RestrictToUserMachines(TxRefreshData* rd, const QString& site, const QString& machineField,
                            std::function<bool()> applies) {
    // The function is stored and runs at each read of the list, not now, so everything it needs is
    // captured by value and applies is asked afresh each time. An empty applies means that the
    // restriction always holds.
    rd->SetRestriction(site, [site, machineField, applies = std::move(applies)] {
        if (applies && !applies())
            return QStringList();
        const QString condition = core::UserMachinesCondition(site, machineField);
        // An empty condition must become an empty list, not a list with one empty line: no
        // condition, no restriction.
        return condition.isEmpty() ? QStringList() : QStringList{condition};
    });
}

void AddMachineKindCondition(QStringList& conditions, const QButtonGroup* kind) {
    // checkedId() is -1 when no button is chosen; that, like any id outside 1 to 3, adds nothing
    // and leaves all machine kinds in the list.
    const int chosen = kind->checkedId();
    if (chosen >= 1 && chosen <= 3)
        conditions << core::MachineKindCondition(chosen);
}

// Clears the search and the owner's fixed conditions, then reads from the first record. Conditions
// frozen in the component and its restriction are not touched here.
void ShowWholeList(TXComboBox* searchColumn, TXEdit* searchText, TADORefreshData* rd) {
    ClearListSearch(searchColumn, searchText);
    rd->AddConditions().clear();
    rd->Requery(-1);
}

void PrintListWithTotals(platform::grid::TXDBGrid* grid, const QString& title, int kind,
                         const ListTotals& totals) {
    if (!core::MainForm)
        return;
    core::MainForm->AskAndPrintGrid(
        grid, title, kind, nullptr, false,
        [grid, &totals](bool allRows, core::TStringMap& options) {
            // Builds the totals text once the user has chosen what to print: all rows, the marked
            // rows, or the fixed text when none is marked. It holds totals by reference, so it
            // must run before this function returns.
            QString text;
            QStringList ids;
            if (allRows) {
                text = totals.text(totals.allRows());
            } else if (core::GetGridSelection(grid, totals.key, &ids) < 1 || ids.isEmpty()) {
                text = totals.none;
            } else {
                QStringList numbers;
                // Each id passes through a number, so only digits and a sign reach the statement;
                // a text that is no number becomes 0.
                for (const QString& id : ids)
                    numbers << QString::number(id.toLongLong());
                // For ids 4 and 9, a view v and a key k, this gives " from ( select * from v where
                // k  IN ( 4 ,9 ) )", which takes the place of the totals' own source of all rows.
                text =
                    totals.text(QStringLiteral(" from ( select * from ") + totals.view +
                                QStringLiteral(" where ") + totals.key + QStringLiteral("  IN ( ") +
                                numbers.join(QStringLiteral(" ,")) + QStringLiteral(" ) )"));
            }
            options[QStringLiteral("ADD_PRINT_TEXT")] = text;
        });
}

void ExportListToExcel(platform::grid::TXDBGrid* grid, const QString& name) {
    if (!core::MainForm)
        return;
    // The two calls are a pair: a return put between them would leave the grid's controls
    // disabled.
    grid->DisableControls();
    core::MainForm->ExportGridToExcelDirect(grid, name);
    grid->EnableControls();
}

// Makes a page that holds only its buttons, in a column at the left when beside is set, else in a
// row at the top. The caller adds the list to the page's layout afterwards, so it lands next to or
// below them.
QWidget* AddDetailSheet(QTabWidget* tabs, QObject* owner, const char* name, const QString& caption,
                        const std::vector<ToolButtonSpec>& buttons, bool beside) {
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(name));
    QBoxLayout* layout = nullptr;
    QBoxLayout* bar = nullptr;
    if (beside) {
        layout = new QHBoxLayout(page);
        layout->setSpacing(2);
        bar = new QVBoxLayout;
        bar->setContentsMargins(2, 2, 2, 2);
    } else {
        layout = new QVBoxLayout(page);
        bar = new QHBoxLayout;
    }
    layout->setContentsMargins(0, 0, 0, 0);
    AddToolButtons(page, bar, owner, buttons);
    // The stretch takes the spare room, which keeps the buttons together at the start of the bar.
    bar->addStretch(1);
    layout->addLayout(bar);
    // The page was created without a parent; the tab widget takes it over here.
    tabs->addTab(page, caption);
    return page;
}

// Both arrays go in the order add, edit, delete: index 0 of buttons belongs to index 0 of clicks.
QWidget* AddMediaSheet(QTabWidget* tabs, QObject* owner,
                       const std::array<platform::ui::TFlatButton**, 3>& buttons,
                       const std::array<std::function<void()>, 3>& clicks, bool beside) {
    return AddDetailSheet(tabs, owner, "tsMed", QStringLiteral("Media"),
                          {{buttons[0], "SpeedButton3", "Dodaj", "list-add", clicks[0]},
                           {buttons[1], "SpeedButton4", "Edytuj", "document-edit", clicks[1]},
                           {buttons[2], "SpeedButton5", "Usuń", "edit-delete", clicks[2]}},
                          beside);
}

const DetailColumns& ReservedPartsColumns() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. Each pair is a field name and its caption.
    static const DetailColumns columns = {
        {"kod_cze", "Kod części"},          {"nazwa_cze", "Nazwa Części"},
        {"nr_kat_cze", "Numer Katalogowy"}, {"sztuk_rez", "Ilość"},
        {"jednostka_cze", "Jednostka"},     {"cena_jed_rez", "Cena"},
        {"wartosc_rez_plan", "Wartość"},    {"pra_rezerwujacy", "Pracownik rezerwujący"}};
    return columns;
}

// The dataset is asked whether it is empty only when it is open.
bool HasRows(const DetailList& list) {
    return list.query->Active() && !list.query->IsEmpty();
}

// Takes params by value because the service gets a pointer to them: whatever it writes there stays
// in this copy.
int EditReservation(QWidget* owner, const QString& id, core::TStringMap params) {
    return core::CallModuleService(core::ModuleServices().warehouse.EditReservation, 0, id, &params,
                                   owner);
}

void AddReservation(QWidget* owner, bool rowChosen, const QString& rowId, const QString& kind,
                    const QString& right, const DetailList& reserved) {
    if (!rowChosen || !checkRight(right))
        return;
    // The id "0" asks for a new reservation; the values tie it to the chosen row and its kind and
    // enter it as not issued ("NIE").
    const int id = EditReservation(owner, QStringLiteral("0"),
                                   {{QStringLiteral("_@VAL#ID_NAPPRZ_REZ"), rowId},
                                    {QStringLiteral("_@VAL#TYP_REZ"), kind},
                                    {QStringLiteral("_@VAL#WYDANE_REZ"), QStringLiteral("NIE")}});
    // A result above 0 is the new record's key, which the list is then positioned on. Otherwise
    // nothing is read again.
    if (id > 0)
        reserved.rd->Requery(id);
}

void EditListedReservation(QWidget* owner, const DetailList& list, const QString& right,
                           core::TStringMap params) {
    if (!HasRows(list) || !checkRight(right))
        return;
    if (EditReservation(owner, list.grid->FieldText(kReservationKey), std::move(params)) > 0)
        list.rd->Refresh(true);
}

// Deletes the marked reservations one at a time through deleteOne. With currentWhenNoneMarked, the
// current row stands in when no row is marked.
void DeleteMarkedReservations(const DetailList& list, const QString& right,
                              bool currentWhenNoneMarked,
                              const std::function<void(const QString& id)>& deleteOne) {
    if (!HasRows(list) || !checkRight(right))
        return;
    // The rows are taken before the question is shown, not after the answer.
    TakenRows rows = currentWhenNoneMarked
                         ? TakenRows::MarkedOrCurrent(list.rd, {kReservationKey}, list.grid)
                         : TakenRows::Marked(list.rd, {kReservationKey}, list.grid);
    if (core::ShowAlert(core::AlertQuestion,
                        QStringLiteral(" Czy na pewno chcesz usunąć wybraną pozycję?")) !=
        core::AlertYes)
        return;
    rows.KeepOnFile();
    // The mark is new for each reservation, so it tells of that deletion alone. If the third of
    // five meets a fault, the first two are already dealt with and the last two are not tried.
    for (const QString& id : rows.values(kReservationKey)) {
        // A fault of the database (told once) would meet the next reservations alike.
        const core::DatabaseFailureMark failures;
        deleteOne(id);
        if (failures.fault())
            break;
    }
    // Also reached after a break, because reservations before the fault may be gone already.
    list.rd->Refresh(true);
}

// Asks HasModuleRight and shows its own message, unlike the other actions here, which go through
// checkRight.
void OrderMarkedParts(QWidget* owner, const DetailList& reserved) {
    if (!core::MainForm || !core::MainForm->HasModuleRight(QStringLiteral("Q"))) {
        core::ShowAlert(core::AlertInfo,
                        QStringLiteral("Brak uprawnień do edycji dokumentów zamówień!"));
        return;
    }
    const QString parts = core::GridSelectionText(reserved.grid, QStringLiteral("id_cze_rez"));
    if (parts.trimmed().isEmpty())
        return;
    if (core::CallModuleService(core::ModuleServices().warehouse.GenerateOrderForParts, 0, parts,
                                owner) > 0)
        core::ShowAlert(core::AlertInfo, QStringLiteral("Zamówienie zostało dodane!"));
}

void PrintReservedParts(const DetailList& reserved, bool rowChosen, const QString& title) {
    if (!rowChosen || !core::MainForm)
        return;
    // The planned value of every reservation of the row, whatever is marked.
    const double value = core::SumGridColumn(reserved.grid, QStringLiteral("wartosc_rez_plan"));
    core::TStringMap options{
        {QStringLiteral("ADD_PRINT_TEXT"),
         QStringLiteral("Wartość części: ") + core::FormatAmount(value) + QStringLiteral("\n\r")}};
    core::MainForm->PrintGrid(reserved.grid, title, 0, &options);
}

void ReservedPartsKeyUp(int key, Qt::KeyboardModifiers modifiers, const DetailList& reserved,
                        bool rowChosen, const std::function<void()>& add,
                        const std::function<void()>& edit, const std::function<void()>& remove) {
    // Enter adds and Insert edits here, the other way round from the list above.
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Adding needs a chosen row in the list above but no reservation yet, so HasRows is
            // not asked here.
            if (rowChosen)
                add();
            return;
        case Qt::Key_Insert:
            // Called without a check, so edit itself must cope with an empty list, as
            // EditListedReservation does.
            edit();
            return;
        case Qt::Key_Delete:
            if (HasRows(reserved))
                remove();
            return;
        default:
            core::GridSelectionKeyUp(key, modifiers, reserved.grid);
    }
}

// Delete ends here even when the list is empty; every other key goes on to the grid's selection
// handling.
void DetailDeleteKeyUp(int key, Qt::KeyboardModifiers modifiers, const DetailList& list,
                       const std::function<void()>& remove) {
    if (key == Qt::Key_Delete) {
        if (HasRows(list))
            remove();
        return;
    }
    core::GridSelectionKeyUp(key, modifiers, list.grid);
}

void RefreshOnPartsIssued(QObject* owner, const QString& kind, const DetailList& reserved,
                          const DetailList& used) {
    // With owner as the context the connection ends when owner is destroyed. The handler keeps
    // copies of both DetailLists, but these only point to their components, which must live as
    // long as owner does.
    core::Connect(&core::DataEvents(), &core::DataEventHub::partsIssued, owner,
                  [kind, reserved, used](const QString&, const QString& issuedKind) {
                      // The event reaches every window connected to it, so one about another kind
                      // of work is dropped before anything is read.
                      if (issuedKind != kind)
                          return;
                      reserved.rd->Refresh(true);
                      used.rd->Refresh(true);
                  });
}

void AddMediaEntry(QWidget* owner, bool rowChosen, const QString& field, const QString& rowId,
                   const DetailList& media) {
    if (!rowChosen || !checkRight(QStringLiteral("C")))
        return;
    // The field name follows the prefix directly and tells which record the entry belongs to: a
    // field F gives the parameter "_@VAL#F".
    core::TStringMap params{{QStringLiteral("_@VAL#") + field, rowId}};
    const int id = core::CallModuleService(core::ModuleServices().contractors.EditMediaEntry, 0,
                                           QStringLiteral("0"), &params, owner);
    if (id > 0)
        media.rd->Requery(id);
}

void EditMediaEntry(QWidget* owner, const DetailList& media) {
    if (!HasRows(media) || !checkRight(QStringLiteral("C")))
        return;
    // Nothing is preset when editing; the map is there because the service takes a pointer to one.
    core::TStringMap params;
    if (core::CallModuleService(core::ModuleServices().contractors.EditMediaEntry, 0,
                                media.grid->FieldText(QStringLiteral("id_med")), &params,
                                owner) > 0)
        media.rd->Refresh(true);
}

void DeleteListedMediaEntry(const DetailList& media) {
    if (!HasRows(media) || !checkRight(QStringLiteral("C")))
        return;
    // Goes back to the first record, as the current one has just been deleted; a result of 0
    // leaves the list unread.
    if (core::DeleteMediaEntry(media.grid->FieldText(QStringLiteral("id_med")).toInt()) != 0)
        media.rd->Refresh(false);
}
