#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "core/TStringMap.h"
#include "framework/ModuleFrame.h"

class QButtonGroup;
class QObject;
class QTabWidget;
class QWidget;
class TADORefreshData;
class TXComboBox;
class TXEdit;
namespace platform::grid {
class TXDBGrid;
}
namespace platform::ui {
class TFlatButton;
}

// What the module frames of the work done on machines (the repairs and the inspections) share:
// the list's conditions, its print with the totals of the listed or marked rows, its export,
// and the lower tabs of the current row's reserved parts, parts used and media with what their
// buttons and keys do. The reservations are edited through the warehouse's services
// (core::ModuleServices), the media entries through the contractors'.

// Declares the list's restriction to the user's own machines on machineField
// (core::UserMachinesCondition), so that every read of it carries it; site names the list;
// applies, when given, answers at each read whether it holds (an administrator may be free of
// it).
void RestrictToUserMachines(TxRefreshData* rd, const QString& site, const QString& machineField,
                            std::function<bool()> applies = {});

// Appends the condition of the machine kind chosen on the filter's header (none for
// "Wszystko").
void AddMachineKindCondition(QStringList& conditions, const QButtonGroup* kind);

// "Pokaż Wszystko" once the frame has cleared its own filters: the first search column, the
// searched text emptied without a search, the added conditions emptied (the list's restriction
// stays), the list requeried from its first row.
void ShowWholeList(TXComboBox* searchColumn, TXEdit* searchText, TADORefreshData* rd);

// The list print after its options (kind, title) with the totals under the report: text over
// the from part of every listed row (allRows) or, when the user prints the marked ones,
// " from ( select * from <view> where <key> IN ( ... ) )"; none when no row is marked.
struct ListTotals {
    QString view;
    QString key;
    std::function<QString()> allRows;
    std::function<QString(const QString& fromPart)> text;
    QString none;
};
void PrintListWithTotals(platform::grid::TXDBGrid* grid, const QString& title, int kind,
                         const ListTotals& totals);

// Exports the list to Excel as it shows, named name, its grid's painting held meanwhile.
void ExportListToExcel(platform::grid::TXDBGrid* grid, const QString& name);

// A lower tab (name, caption) added to tabs for a detail list: the declared buttons (30 pixels,
// their clicks run in owner's context) in a row over the list or, beside, in a column at its
// left; the frame adds the list to the page's layout.
QWidget* AddDetailSheet(QTabWidget* tabs, QObject* owner, const char* name, const QString& caption,
                        const std::vector<ToolButtonSpec>& buttons, bool beside);

// The tab "Media" (tsMed) of the row's media entries: "Dodaj", "Edytuj" and "Usuń"
// (SpeedButton3 to SpeedButton5, kept in buttons) running clicks, as AddDetailSheet lays them.
QWidget* AddMediaSheet(QTabWidget* tabs, QObject* owner,
                       const std::array<platform::ui::TFlatButton**, 3>& buttons,
                       const std::array<std::function<void()>, 3>& clicks, bool beside);

// The columns of the reserved parts of a repair or an inspection (view qRezerwacje).
const DetailColumns& ReservedPartsColumns();

// Whether the detail list's query is open with a row.
bool HasRows(const DetailList& list);

// The warehouse's reservation editor on id ("0": a new one preset by params) over owner: the
// saved id, or 0.
int EditReservation(QWidget* owner, const QString& id, core::TStringMap params);

// With a chosen row of the list and the module right: a new reservation of the row rowId, of
// kind (TYP_REZ) and not issued, made current in reserved.
void AddReservation(QWidget* owner, bool rowChosen, const QString& rowId, const QString& kind,
                    const QString& right, const DetailList& reserved);
// With a reservation listed and the module right: its editor (params preset), the list
// refreshed after a save.
void EditListedReservation(QWidget* owner, const DetailList& list, const QString& right,
                           core::TStringMap params = {});
// With a reservation listed, the module right and "Tak" to the question: deleteOne on each
// marked one (without a mark, the current one when currentWhenNoneMarked, else none); the
// list refreshed.
void DeleteMarkedReservations(const DetailList& list, const QString& right,
                              bool currentWhenNoneMarked,
                              const std::function<void(const QString& id)>& deleteOne);
// The warehouse's order of the marked reserved parts, after the right "Q".
void OrderMarkedParts(QWidget* owner, const DetailList& reserved);
// With a chosen row: the print of the reserved parts under title with the value of them all.
void PrintReservedParts(const DetailList& reserved, bool rowChosen, const QString& title);
// The keys of the reserved parts: Enter adds when the list above has a row, Insert edits,
// Delete deletes when a reservation is listed; the others mark rows.
void ReservedPartsKeyUp(int key, Qt::KeyboardModifiers modifiers, const DetailList& reserved,
                        bool rowChosen, const std::function<void()>& add,
                        const std::function<void()>& edit, const std::function<void()>& remove);
// Delete runs remove when the list has rows; the other keys mark rows.
void DetailDeleteKeyUp(int key, Qt::KeyboardModifiers modifiers, const DetailList& list,
                       const std::function<void()>& remove);
// An issue (RW) of reservations of kind, wherever it was made, refreshes both lists.
void RefreshOnPartsIssued(QObject* owner, const QString& kind, const DetailList& reserved,
                          const DetailList& used);

// With a chosen row and the right "C": a new media entry of the row (field preset to rowId),
// made current in media.
void AddMediaEntry(QWidget* owner, bool rowChosen, const QString& field, const QString& rowId,
                   const DetailList& media);
// With an entry listed and the right "C": its editor, the list refreshed after a save.
void EditMediaEntry(QWidget* owner, const DetailList& media);
// With an entry listed and the right "C": the current entry deleted after its question.
void DeleteListedMediaEntry(const DetailList& media);
