#pragma once

#include <QColor>
#include <QMargins>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

#include "framework/FramePieces.h"

// ---------------------------------------------------------------------------------------------
// A module frame declared: the frame states its parts below and ModuleFrameBuilder builds them
// in the standard order (top bar, filter panel, list with its details panel, lower panel),
// storing each part in the frame member the declaration names (a null slot: not kept).

// A button kept by the frame with what its click runs.
struct ToolSlot {
    platform::ui::TFlatButton** slot = nullptr;
    std::function<void()> click;
};

// The top bar "pnlAction": the module's commands, a 12-pixel gap, the search "Szukaj wg"
// (AddToolBarSearch, searchWidth pixels, its column choice searchColumnWidth when given; the
// text takes the program's search keys unless anyKeys, and a change runs searchChanged), "Pokaż
// Wszystko" and "Wybierz Kolumny" when standardEnd (a frame that lists them among its commands
// leaves it false), then "Wyślij uwagi" at the right end, whose click opens the main window's
// remarks mail unless the frame gives its own.
struct TopBarSpec {
    QFrame** bar = nullptr;
    QColor colour;
    std::vector<ToolButtonSpec> commands;
    TXComboBox** searchColumn = nullptr;
    TXEdit** searchText = nullptr;
    QLabel** searchCaption = nullptr;
    std::function<void()> searchChanged;
    int searchWidth = 160;
    int searchColumnWidth = 0;
    bool anyKeys = false;
    bool standardEnd = true;
    ToolSlot showAll;
    ToolSlot columns;
    ToolSlot remarks;
    const char* remarksIcon = "dialog-question";
    // The size of every button of the bar.
    int buttonSize = 30;
    // Commands right after the search, before "Pokaż Wszystko" and "Wybierz Kolumny".
    std::vector<ToolButtonSpec> afterSearch;
    // With a name, the right end is a panel of that name (no margins) holding rightCommands,
    // then "Wyślij uwagi".
    const char* rightPanelName = nullptr;
    std::vector<ToolButtonSpec> rightCommands;
    // What the frame adds after its commands (given the bar as parent); without search the
    // bar has no gap and no search after it; without remarksButton a stretch ends the bar.
    std::function<void(QWidget* bar, QHBoxLayout* row)> fill;
    bool search = true;
    bool remarksButton = true;
};

// The folding filter panel "pnlFiltrowanie", folded at start: its caption (in a row with the
// machine kind choice after headerGap pixels when machineKind is given, whose choice runs
// kindChosen), then the body (bodyName) whose row fill fills, the frozen search conditions of
// the list (stretched), then what fillAfter adds. A fold fits the body (FitFoldedContent),
// then runs folded.
struct FilterPanelSpec {
    TXPanel** panel = nullptr;
    QWidget** body = nullptr;
    const char* bodyName = "pnlFiltr";
    QString caption = QStringLiteral("F I L T R O W A N I E");
    QButtonGroup** machineKind = nullptr;
    int headerGap = 30;
    std::function<void()> kindChosen;
    std::function<void(QWidget* body, QHBoxLayout* row)> fill;
    TFrozenConditionsPanel** conditions = nullptr;
    std::function<void(QWidget* body, QHBoxLayout* row)> fillAfter;
    int unfoldedSize = 105;
    std::function<void()> folded;
    // The pixels on the right of the panel's layout.
    int rightMargin = 4;
    // A body laid out in a grid instead of a row (fill and fillAfter unused): makeGrid lays
    // the body out and fills it, the frozen conditions take conditionsCell of the grid (x the
    // column, y the row, width the columns, height the rows), then fillGridAfter adds the rest.
    std::function<QGridLayout*(QWidget* body)> makeGrid;
    QRect conditionsCell;
    std::function<void(QWidget* body, QGridLayout* grid)> fillGridAfter;
    // Folded, the body stays shown with no height (its spacing stays under the caption).
    bool shownFolded = false;
    // The frame's own conditions box (a plain one when empty), stretched by conditionsStretch.
    std::function<TFrozenConditionsPanel*(QWidget* body)> makeConditions;
    int conditionsStretch = 1;
};

// A column of a module's list: its field, title (UTF-8) and width (0: the list's width).
struct GridColumn {
    const char* field;
    const char* title;
    int width = 0;
};

// The module's main list (NewModuleGrid) with its columns, sorted by sortField, titles
// formatted and the sort direction shown, cells painted by the program (core::PaintGridCell)
// unless the frame paints them, and the selection menu (AddGridSelectionMenu).
struct ListGridSpec {
    platform::grid::TXDBGrid** grid = nullptr;
    const char* name = nullptr;
    QString layoutName;
    std::vector<GridColumn> columns;
    int columnWidth = 100;
    QString sortField;
    int sortColumn = 0;
    bool ascending = true;
    bool paintCells = true;
    QMenu** menu = nullptr;
    bool separatedMenu = false;
    // Titles formatted by the grid, and the selection menu.
    bool formatTitles = true;
    bool selectionMenu = true;
};

// The details panel at the right of the list (DetailsPanel); a fold fits its content
// (FitFoldedContent) unless the frame fits it itself in folded, then runs folded.
struct DetailsSpec {
    TXPanel** panel = nullptr;
    QWidget** content = nullptr;
    QScrollArea** scroller = nullptr;
    TDBDetails** details = nullptr;
    const char* panelName = "pnlSzczegoly";
    QString caption = QStringLiteral("S Z C Z E G Ó Ł Y ");
    const char* detailsName = nullptr;
    int scrollStep = 10;
    std::function<void()> folded;
    bool fitsItself = false;
    // The margins of the panel's layout and the scroller's name.
    QMargins margins{2, 26, 2, 2};
    const char* scrollerName = "PageScroller1";
    // The caption and the scroller straight on the panel: the caption stays shown folded,
    // a fold shows or hides the scroller only (content is the scroller).
    bool captionOnPanel = false;
};

// The panel "pnlInfo" under the list: a bold caption on a bar of barColour (none without a
// caption), then the page control tabsName made by makeTabs (drawn tabs unless given).
struct LowerPanelSpec {
    QWidget** panel = nullptr;
    QString caption;
    QColor barColour;
    QTabWidget** tabs = nullptr;
    const char* tabsName = "pcMag";
    std::function<QTabWidget*(QWidget* parent)> makeTabs;
};

// The list's query (named queryName, "select * from view" unless sql is given) and its
// refresher (rdName) over view with key, searched by the top bar's search, sorted, filtered,
// with the program's search characters unless plainSearch; a change of the frozen conditions
// runs conditionsChanged. The grid: a double click runs edit, a key up keyUp, a click on a
// title titleClick, a shift-click marks a range.
struct ModuleListSpec {
    TxDataSet** query = nullptr;
    const char* queryName = nullptr;
    QString sql;
    TADORefreshData** rd = nullptr;
    const char* rdName = nullptr;
    QString view;
    QString key;
    // The columns that tell one row of the view from another when key repeats in it.
    QStringList rowKey;
    QString secondOrderField;
    bool plainSearch = false;
    std::function<void()> conditionsChanged;
    std::function<void()> edit;
    std::function<void(int key, Qt::KeyboardModifiers modifiers)> keyUp;
    std::function<void()> titleClick;
    // A click on a title, given the column.
    std::function<void(int column)> titleClickAt;
    // The conditions the refresher always adds.
    QStringList conditions;
};

// Builds a module frame's declared parts into frame (or the page of it that holds the list),
// one under another in its vertical layout (no margins, no spacing); the frame's own parts go
// to Layout() between them.
class ModuleFrameBuilder {
public:
    explicit ModuleFrameBuilder(QWidget* frame);

    QVBoxLayout* Layout() const { return layout_; }
    QFrame* TopBar(const TopBarSpec& spec);
    TXPanel* FilterPanel(const FilterPanelSpec& spec);
    // The list with the details panel at its right, stretched.
    platform::grid::TXDBGrid* ListWithDetails(const ListGridSpec& grid, const DetailsSpec& details);
    QTabWidget* LowerPanel(const LowerPanelSpec& spec);
    // The list's query and refresher; call after TopBar, FilterPanel and ListWithDetails.
    TADORefreshData* List(const ModuleListSpec& spec);

private:
    QWidget* frame_;
    QVBoxLayout* layout_;
    TXComboBox* searchColumn_ = nullptr;
    TXEdit* searchText_ = nullptr;
    TFrozenConditionsPanel* conditions_ = nullptr;
    platform::grid::TXDBGrid* grid_ = nullptr;
};

// The start of a module frame's list: where the frame keeps the details panel and the list's
// query (filled in when the frame is built), what reads the list (refresh), the search column
// chosen (chooseSearch; the first search field unless given) and what the frame does once the
// list is read (started).
struct ListStart {
    ListStart(TDBDetails** details, TxDataSet** query, std::function<void()> refresh)
        : details(details), query(query), refresh(std::move(refresh)) {}
    TDBDetails** details;
    TxDataSet** query;
    std::function<void()> refresh;
    std::function<void(TXComboBox*)> chooseSearch;
    std::function<void()> started;
};

// ---------------------------------------------------------------------------------------------
// A module frame with the standard top bar: the frame derives from TModuleFrame, gives
// ModuleFrameBuilder::TopBar the declaration StandardTopBar makes of its commands and says what
// "Pokaż Wszystko" resets; the bar's parts are kept in the members below.
class TModuleFrame : public QWidget {
    Q_OBJECT
public:
    QFrame* pnlAction = nullptr;
    TXComboBox* xcbSzukaj = nullptr;
    TXEdit* xeditSzukaj = nullptr;
    platform::ui::TFlatButton* sbPokazWszystko = nullptr;
    platform::ui::TFlatButton* sbKolumny = nullptr;
    platform::ui::TFlatButton* sbWyslijUwagi = nullptr;

    // "Pokaż Wszystko": the frame empties its search (ClearSearch) and filters and refreshes.
    virtual void sbPokazWszystkoClick() = 0;
    // "Wybierz Kolumny": the column chooser over the list.
    virtual void sbKolumnyClick();
    // A change of the searched text: the frame's search runs when a column is chosen.
    virtual void xeditSzukajChange();

protected:
    explicit TModuleFrame(QWidget* owner);

    // The top bar over the list *list (filled in when the list is built): the commands, the
    // search into xcbSzukaj and xeditSzukaj (a change runs xeditSzukajChange), "Pokaż
    // Wszystko" and "Wybierz Kolumny" unless the commands hold them (ShowAllCommand,
    // ColumnsCommand), then "Wyślij uwagi" (sbWyslijUwagi).
    TopBarSpec StandardTopBar(std::vector<ToolButtonSpec> commands, platform::grid::TXDBGrid** list,
                              std::function<void()> search);
    // "Pokaż Wszystko" and "Wybierz Kolumny" among a frame's commands, with their pictures.
    ToolButtonSpec ShowAllCommand(ToolIcon icon);
    ToolButtonSpec ColumnsCommand(ToolIcon icon);
    // Selects the first search column and empties the searched text without a search.
    void ClearSearch();
    // The one start of the frame, under the wait window: build builds the frame; then the
    // search is emptied, start.refresh reads the list, the search choice is filled from the
    // list's grid and start.chooseSearch chooses in it, the details panel gets the grid's
    // titles over start.query, the grid's stored layout is loaded and start.started runs.
    void StartList(const std::function<void()>& build, const ListStart& start);
    // The list keys on the list (RunListKey): Enter or Return edits and Delete deletes while
    // hasRows, Insert adds.
    void TakeListKeys(std::function<bool()> hasRows, std::function<void()> add,
                      std::function<void()> edit, std::function<void()> remove);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    platform::grid::TXDBGrid** list_ = nullptr;
    std::function<void()> search_;
    std::function<bool()> hasRows_;
    std::function<void()> add_;
    std::function<void()> edit_;
    std::function<void()> remove_;
};

// ---------------------------------------------------------------------------------------------
// The same declared parts for a list that does not fill a frame or a page of it: a list in a
// splitter or one of several lists of a page.

// The declared list grid (as ModuleFrameBuilder::ListWithDetails makes it) in parent; its
// selection menu belongs to owner.
platform::grid::TXDBGrid* NewListGrid(QWidget* parent, QWidget* owner, const ListGridSpec& spec);

// A list over view with key, its query and refresher kept in the slots and named.
ModuleListSpec ModuleListOver(const QString& view, const QString& key, TxDataSet** query,
                              const char* queryName, TADORefreshData** rd, const char* rdName);

// The declared list's query and refresher over grid (as ModuleFrameBuilder::List makes them),
// searched by searchColumn and searchText and narrowed by conditions when given; the query,
// the refresher and the grid's handlers belong to owner.
TADORefreshData* NewModuleList(QWidget* owner, platform::grid::TXDBGrid* grid,
                               const ModuleListSpec& spec, TXComboBox* searchColumn = nullptr,
                               TXEdit* searchText = nullptr,
                               TFrozenConditionsPanel* conditions = nullptr);
