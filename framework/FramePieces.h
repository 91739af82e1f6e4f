#pragma once

#include <QAnyStringView>
#include <QColor>
#include <QDate>
#include <QIcon>
#include <QMargins>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "framework/TakenRows.h"

class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QMenu;
class QObject;
class QScrollArea;
class QTabWidget;
class QVBoxLayout;
class QWidget;
class TADORefreshData;
class TDBDetails;
class TFrozenConditionsPanel;
class TXComboBox;
class TXEdit;
class TxRefreshData;
class TxDataSet;
class TXDateTimePicker;
class TXPanel;
class TxfmLstBaz;
namespace platform::grid {
class TGridBase;
class TXDBGrid;
}  // namespace platform::grid
namespace platform::ui {
class TFlatButton;
}

// The loose pieces the module frames share, each built on its own: the toolbar and its 30-pixel
// buttons, the folding filter panel over the list, the folding details panel beside it, the grid's
// selection menu, the list keys and the delete of the marked rows.

// A square tool button without a caption, size pixels (30 in most modules): its hint and
// picture.
platform::ui::TFlatButton* NewToolButton(QWidget* parent, QAnyStringView name, const QString& hint,
                                         const QIcon& icon, int size = 30);
platform::ui::TFlatButton* NewToolButton(QWidget* parent, QAnyStringView name, const QString& hint,
                                         QStyle::StandardPixmap icon, int size = 30);
platform::ui::TFlatButton* NewToolButton(QWidget* parent, QAnyStringView name, const QString& hint,
                                         const char* iconName, int size = 30);

// A choice of kinds on a filter panel's header: a radio button for each caption, ids from 0,
// the first checked (the group name, its buttons name0, name1, ...), added to header.
QButtonGroup* AddKindChoice(QWidget* panel, QHBoxLayout* header, QObject* owner,
                            QAnyStringView name, const QStringList& captions);

// The machine-kind choice on a filter panel's header: "Wszystko" (checked), "Maszyny",
// "Osprzęt" and "Narzędzia", ids 0 to 3 (the group "grRodzaj", its buttons "grRodzaj0" to
// "grRodzaj3"), added to header.
QButtonGroup* AddMachineKindChoice(QWidget* panel, QHBoxLayout* header, QObject* owner);

// A filter's date range: from and to pickers ("yyyy-MM-dd", no check box, today, "xdtPocz"
// and "xdtKon") after their captions, then the button "sbFiltruj" with its picture, in one row.
struct DateRangeFilter {
    TXDateTimePicker* from = nullptr;
    TXDateTimePicker* to = nullptr;
    platform::ui::TFlatButton* filter = nullptr;
    QHBoxLayout* row = nullptr;
};
DateRangeFilter NewDateRangeFilter(QWidget* parent, const QIcon& filterIcon,
                                   const QString& fromCaption = QStringLiteral("Od:"),
                                   const QString& toCaption = QStringLiteral("Do:"));

// A module's main list grid: whole rows selected, no editing in its cells, several rows
// marked; its column layout is stored under layoutName.
platform::grid::TXDBGrid* NewModuleGrid(QWidget* parent, QAnyStringView name,
                                        const QString& layoutName);

// The toolbar strip "pnlAction" over a module's list, in the colour given (an invalid colour
// keeps the parent's); its layout has the toolbar's margins.
QFrame* NewToolBar(QWidget* parent, const QColor& colour, QHBoxLayout** layout);

// A check box a filter declares: where it is kept, its name and caption (UTF-8).
struct CheckSpec {
    QCheckBox** slot;
    const char* name;
    const char* caption;
};

// A column of a filter's body added to row: the declared check boxes one under another, then
// a stretch. The frame may insert more into the column.
QVBoxLayout* AddCheckColumn(QWidget* body, QHBoxLayout* row, const std::vector<CheckSpec>& checks);

// The dates of a filter's body added to row as a column: the declared check boxes (which
// dates count) over the date range (NewDateRangeFilter), then a stretch.
DateRangeFilter AddDatesFilter(QWidget* body, QHBoxLayout* row,
                               const std::vector<CheckSpec>& checks, const QIcon& filterIcon,
                               const QString& fromCaption = QStringLiteral("Od:"),
                               const QString& toCaption = QStringLiteral("Do:"));

// The search of a module's toolbar, added to layout: the caption "Szukaj wg", the column
// choice "xcbSzukaj" and the searched text "xeditSzukaj", each at least width pixels wide;
// with stretchText the text has no least width and takes the rest of the row instead.
// The module fills the choice from its grid and connects the text.
struct ToolBarSearch {
    QLabel* caption = nullptr;
    TXComboBox* column = nullptr;
    TXEdit* text = nullptr;
};
ToolBarSearch AddToolBarSearch(QWidget* bar, QHBoxLayout* layout, int width = 160,
                               bool stretchText = false);

// "Wyślij uwagi" ("sbWyslijUwagi", with the picture iconName, kept in the list's
// sbWyslijUwagi) added at the end of a list's search bar; a click opens the main window's
// remarks mail.
void AddListSendRemarksButton(TxfmLstBaz* list, const char* iconName);

// A bold caption, as of a folding panel ("F I L T R O W A N I E").
QLabel* NewBoldCaption(const QString& text, QWidget* parent);

// The folding filter panel "pnlFiltrowanie" over a module's list, with the program's arrows;
// its layout leaves the arrow room on the left and rightMargin pixels on the right.
TXPanel* NewFilterPanel(QWidget* parent, QVBoxLayout** layout, int rightMargin = 4);

// Folds the panel at start: unfolded it is unfoldedSize high (wide), folded its content is
// hidden (and, in a top panel, of no height).
void FoldAtStart(TXPanel* panel, QWidget* content, int unfoldedSize);

// Sizes and shows the content after the panel folded or unfolded: its height in a top panel,
// its width in a side panel, the panel's unfolded size less the arrow strip.
void FitFoldedContent(TXPanel* panel, QWidget* content);

// The folding filter panel panelName with the bold "F I L T R O W A N I E" over its body
// (bodyName), folded at start, unfoldedSize high unfolded; the frame fills the body's row,
// places the panel and fits the body when it folds (FitFoldedContent).
struct CaptionedFilter {
    TXPanel* panel = nullptr;
    QWidget* body = nullptr;
    QHBoxLayout* row = nullptr;
};
CaptionedFilter NewCaptionedFilter(QWidget* parent, QAnyStringView panelName,
                                   QAnyStringView bodyName, int unfoldedSize);

// A period in a filter's row: the from and to pickers (fromName, toName; "yyyy-MM-dd", each
// with its check box, unticked, on from and to) with " do " between them, then the button
// "Filtruj" (buttonName) with its caption and picture, then a stretch.
struct PeriodFilter {
    TXDateTimePicker* from = nullptr;
    TXDateTimePicker* to = nullptr;
    platform::ui::TFlatButton* filter = nullptr;
};
PeriodFilter AddPeriodFilter(QWidget* parent, QHBoxLayout* row, QAnyStringView fromName,
                             QAnyStringView toName, const QDate& from, const QDate& to,
                             QAnyStringView buttonName = "SpeedButton2");

// The details panel at the right of a module's list, folded at start: the bold caption, the
// scroller "PageScroller1" (scrollStep pixels a line; 0 keeps the default) and the details.
struct DetailsPanel {
    TXPanel* panel = nullptr;
    QWidget* content = nullptr;
    QScrollArea* scroller = nullptr;
    TDBDetails* details = nullptr;
};

// The grid's pop-up menu "pmGridZaznacz": "Zaznacz wszystko" (Ctrl+A) and "Odwróć
// zaznaczenie" (Ctrl+R), with a separator between them when separated, drawn as the
// program's grid menus. The menu belongs to owner.
QMenu* AddGridSelectionMenu(platform::grid::TXDBGrid* grid, QWidget* owner, bool separated = false);

// The list keys: Enter or Return edits and Delete deletes when the list has rows, Insert adds.
enum class ListKeyResult { NotListKey, Done, NoRows };
ListKeyResult RunListKey(int key, bool hasRows, const std::function<void()>& add,
                         const std::function<void()>& edit, const std::function<void()>& remove);

// Asks the question about row of the rows taken when the clerk acted and, on "Tak", when the
// row is still on file (else told, see TakenRows), runs the delete statement of that detail
// row: refreshes the list (keeping its position when asked) when it ran, else says "Nie mogę
// usunąć wpisu!" (with the database's cause when the database refused it). True when deleted.
bool ConfirmAndDeleteDetailRow(const QString& question, const TakenRows& rows, int row,
                               const QString& sql, TxRefreshData* list, bool keepPosition);

// Takes the rows marked in the list's grid (grid, when the list shows its rows in another)
// when called, at the clerk's click, then asks the question and, on "Tak", passes keyField of
// each of them still on file to deleteRow (none when no row is marked; those another
// workstation deleted meanwhile told once; a fault of the database met by one row, told by it,
// ends the loop). False when the user declines.
bool DeleteMarkedRows(TxRefreshData* list, const QString& keyField, const QString& question,
                      const std::function<void(const QString&)>& deleteRow,
                      platform::grid::TGridBase* grid = nullptr);

// The fields and titles of a detail list's columns, in order.
using DetailColumns = std::vector<std::pair<const char*, const char*>>;
// The columns of the media entries of a repair or an inspection (view qMedia).
const DetailColumns& MediaDetailColumns();
// The columns of the machines rented to an employee or a contractor (view qWypPraKnt).
const DetailColumns& RentalDetailColumns();

// A list of what belongs to the current row of a module's list (its parts, its media), on one
// of the module's lower tabs: a multi-select grid in sheet with the columns (100 pixels each),
// its query following master, its refresher over view with condition, searching with the
// program's special characters; shift-click marks a range, a click on a title refreshes.
// setUpGrid runs on the grid before the query takes it. The query and refresher belong to
// owner.
struct DetailList {
    platform::grid::TXDBGrid* grid = nullptr;
    TxDataSet* query = nullptr;
    TADORefreshData* rd = nullptr;
};
DetailList NewDetailList(QWidget* sheet, QObject* owner, QAnyStringView name, const QString& view,
                         const QString& key, const QString& condition, const DetailColumns& columns,
                         TxDataSet* master,
                         const std::function<void(platform::grid::TXDBGrid*)>& setUpGrid = {});

// ---------------------------------------------------------------------------------------------
// The declared tool buttons: the frame names each button's slot, name, hint, picture and click.

// A tool button's picture: a theme name, a standard pixmap or an icon.
struct ToolIcon {
    ToolIcon(const char* name);
    ToolIcon(QStyle::StandardPixmap pixmap);
    ToolIcon(const QIcon& icon) : icon(icon) {}
    QIcon icon;
};

// A square tool button a frame declares: where it is kept, its name, hint (UTF-8) and
// picture, and what a click runs (nothing when empty).
struct ToolButtonSpec {
    platform::ui::TFlatButton** slot;
    const char* name;
    const char* hint;
    ToolIcon icon;
    std::function<void()> click;
    // A caption beside the picture and a fixed width (0: square) for a wider button.
    const char* caption = nullptr;
    int width = 0;
};

// The commands most module lists have: "Dodaj" (sbDodaj), "Edytuj" (sbEdytuj), "Usuń"
// (sbUsun), the list print "Drukuj" (sbDrukujMaszyny) and "Eksportuj do Excel" (sbExcel), the
// last two with the module's picture.
ToolButtonSpec AddCommand(platform::ui::TFlatButton** slot, std::function<void()> click);
ToolButtonSpec EditCommand(platform::ui::TFlatButton** slot, std::function<void()> click);
ToolButtonSpec DeleteCommand(platform::ui::TFlatButton** slot, std::function<void()> click);
ToolButtonSpec PrintCommand(platform::ui::TFlatButton** slot, std::function<void()> click,
                            ToolIcon icon);
ToolButtonSpec ExcelCommand(platform::ui::TFlatButton** slot, std::function<void()> click,
                            ToolIcon icon);

// Adds the declared buttons (30 pixels) to layout (a row or a column) in order; their clicks
// run in owner's context.
void AddToolButtons(QWidget* bar, QBoxLayout* layout, QObject* owner,
                    const std::vector<ToolButtonSpec>& buttons);
// Adds the declared buttons (size pixels) to layout in order; their clicks run in owner's
// context.
void AddToolButtons(QWidget* parent, QBoxLayout* layout, QObject* owner,
                    const std::vector<ToolButtonSpec>& buttons, int size);
// The command under another name (a command of a second list on the same frame).
ToolButtonSpec Renamed(ToolButtonSpec spec, const char* name);

// Loads the grid's stored column layout (the main window's layout file when there is one).
void LoadGridLayout(platform::grid::TXDBGrid* grid);

// ---------------------------------------------------------------------------------------------
// Pieces of the frames whose parts are not the standard list's: folding panels of their own, a
// page control of list frames, captioned bands; the list frames' print.

// A bold caption (NewBoldCaption) on a band of colour, margins around its text.
QLabel* NewCaptionBand(const QString& text, QWidget* parent, const QColor& colour,
                       const QMargins& margins);

// A folding panel panelName at the top of its frame (at the bottom when atBottom) with the
// program's arrows, its bold caption over the body bodyName, whose layout the frame gives;
// unfoldedSize high unfolded (0: the frame sizes it), folded at start. Folded, it shows its
// caption only.
struct CaptionedPanel {
    TXPanel* panel = nullptr;
    QWidget* body = nullptr;
};
CaptionedPanel NewCaptionedPanel(QWidget* parent, QAnyStringView panelName, bool atBottom,
                                 const QString& caption, QAnyStringView bodyName, int unfoldedSize);

// A page of a frame's page control: where it is kept, its name and caption (UTF-8).
struct FramePage {
    QWidget** slot;
    const char* name;
    const char* caption;
};

// The page control "apcMain" filling frame (no margins) with the declared pages, the first
// one shown; the frame places its lists on the pages.
QTabWidget* NewFramePages(QWidget* frame, const std::vector<FramePage>& pages);
// Adds the declared pages to tabs, in order.
void AddFramePages(QTabWidget* tabs, const std::vector<FramePage>& pages);

// Shows the list frame's "Drukuj" (sbDrukujMaszyny): a click prints the list titled title.
void ShowListPrint(TxfmLstBaz* list, const QString& title);

// ---------------------------------------------------------------------------------------------
// The same parts for a list that does not fill a frame or a page of it: a list in a splitter,
// beside a column of buttons, or one of several lists of a page.

// A column of the declared buttons (30 pixels) one under another, then a stretch, added to
// row with 2-pixel margins; their clicks run in owner's context.
QVBoxLayout* AddToolColumn(QWidget* parent, QHBoxLayout* row, QObject* owner,
                           const std::vector<ToolButtonSpec>& buttons);

// The folding panel "pnlFiltrowanie" (NewFilterPanel, rightMargin) with the bold caption over
// its body (bodyName), which the frame lays out; the frame folds the panel.
CaptionedPanel NewCaptionedFilterPanel(QWidget* parent, const QString& caption,
                                       QAnyStringView bodyName, int rightMargin = 4);

// ---------------------------------------------------------------------------------------------
// A list frame's parts as a module: its folding filter panel, and the main window's print and
// export of its grid.

// The list frame's folding filter panel "pnlFiltrowanie" (kept in the list's pnlFiltrowanie)
// under its filter bar (paFilters): the bold "F I L T R O W A N I E" in a row with what
// fillHeader adds (given the panel as parent), then a stretch; under it the body bodyName, a
// row without margins that fillBody fills. Folded at start, 104 high unfolded; a fold fits the
// body (FitFoldedContent).
void AddListFilter(TxfmLstBaz* list, QAnyStringView bodyName,
                   const std::function<void(TXPanel* panel, QHBoxLayout* header)>& fillHeader,
                   const std::function<void(QWidget* body, QHBoxLayout* row)>& fillBody);

// The list frame's filter panel (AddListFilter) whose body holds the frozen search conditions
// of the list query rdMain (kept in the list's paMrozenieFiltracji); a change of the conditions
// reads the list again.
void AddListFrozenConditionsFilter(
    TxfmLstBaz* list, QAnyStringView bodyName,
    const std::function<void(TXPanel* panel, QHBoxLayout* header)>& fillHeader = {});

// Shows the list frame's "Drukuj" (sbDrukujMaszyny): a click prints the grid dbMain titled
// title through the main window; "Excel" exports it named exportName, enabled while the main
// window is there. Without the main window neither does anything.
void ShowMainWindowListPrint(TxfmLstBaz* list, const QString& title, const QString& exportName);
