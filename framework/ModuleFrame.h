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
// (AddToolBarSearch; the text takes the program's search keys, and a change runs
// searchChanged), "Pokaż Wszystko" and "Wybierz Kolumny" when standardEnd (a frame that lists
// them among its commands leaves it false), then "Wyślij uwagi" at the right end, whose click
// opens the main window's remarks mail unless the frame gives its own. A frame whose bar
// departs from this one changes the bar it gets back (pnlAction and its row).
struct TopBarSpec {
    QFrame** bar = nullptr;
    QColor colour;
    std::vector<ToolButtonSpec> commands;
    TXComboBox** searchColumn = nullptr;
    TXEdit** searchText = nullptr;
    QLabel** searchCaption = nullptr;
    std::function<void()> searchChanged;
    // Enter in the search text searches again while the list is not whole
    // (SearchAgainOnEnter); given both, also for a search the frame adds itself (fill).
    std::function<bool()> listNotWhole;
    std::function<void()> searchAgain;
    bool standardEnd = true;
    ToolSlot showAll;
    ToolSlot columns;
    ToolSlot remarks;
    const char* remarksIcon = "dialog-question";
    // What the frame adds after its commands (given the bar as parent); without search the
    // bar has no gap and no search after it; without remarksButton a stretch ends the bar.
    std::function<void(QWidget* bar, QHBoxLayout* row)> fill;
    bool search = true;
    bool remarksButton = true;
};

// The folding filter panel "pnlFiltrowanie", folded at start: its caption "F I L T R O W A N
// I E" (in a row with the machine kind choice 30 pixels after it when machineKind is given,
// whose choice runs kindChosen), then the body (bodyName): a row that fill fills, then the
// frozen search conditions of the list, stretched; or, with layoutBody, the frame's own layout
// of the body, which places the conditions box and returns it. A fold fits the body
// (FitFoldedContent), then runs folded.
struct FilterPanelSpec {
    TXPanel** panel = nullptr;
    QWidget** body = nullptr;
    const char* bodyName = "pnlFiltr";
    QButtonGroup** machineKind = nullptr;
    std::function<void()> kindChosen;
    std::function<void(QWidget* body, QHBoxLayout* row)> fill;
    std::function<TFrozenConditionsPanel*(QWidget* body)> layoutBody;
    TFrozenConditionsPanel** conditions = nullptr;
    int unfoldedSize = 105;
    std::function<void()> folded;
};

// The parts of the filter panel the builder made, for a frame that changes them: the panel, its
// caption, the caption's row (with the machine kind choice; null without it) and the body.
struct FilterPanelParts {
    TXPanel* panel = nullptr;
    QLabel* caption = nullptr;
    QHBoxLayout* header = nullptr;
    QWidget* body = nullptr;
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
    bool ascending = true;
    bool paintCells = true;
    QMenu** menu = nullptr;
    bool separatedMenu = false;
    // Titles formatted by the grid.
    bool formatTitles = true;
};

// The details panel at the right of the list (DetailsPanel): the bold caption and the scroller
// "PageScroller1" in its content, folded at start; a fold fits its content (FitFoldedContent).
struct DetailsSpec {
    TXPanel** panel = nullptr;
    QWidget** content = nullptr;
    QScrollArea** scroller = nullptr;
    TDBDetails** details = nullptr;
    const char* panelName = "pnlSzczegoly";
    QString caption = QStringLiteral("S Z C Z E G Ó Ł Y ");
    const char* detailsName = nullptr;
};

// The panel "pnlInfo" under the list: a bold caption on a bar of barColour (none without a
// caption), then the page control "pcMag" made by makeTabs (drawn tabs unless given).
struct LowerPanelSpec {
    QWidget** panel = nullptr;
    QString caption;
    QColor barColour;
    QTabWidget** tabs = nullptr;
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
    QString secondOrderField;
    bool plainSearch = false;
    std::function<void()> conditionsChanged;
    std::function<void()> edit;
    std::function<void(int key, Qt::KeyboardModifiers modifiers)> keyUp;
    std::function<void()> titleClick;
};

// Builds a module frame's declared parts into frame (or the page of it that holds the list),
// one under another in its vertical layout (no margins, no spacing); the frame's own parts go
// to layout() between them.
class ModuleFrameBuilder {
public:
    explicit ModuleFrameBuilder(QWidget* frame);

    QVBoxLayout* layout() const { return layout_; }
    QFrame* topBar(const TopBarSpec& spec);
    FilterPanelParts filterPanel(const FilterPanelSpec& spec);
    // The list with the details panel at its right, stretched.
    platform::grid::TXDBGrid* listWithDetails(const ListGridSpec& grid, const DetailsSpec& details);
    // The list with the frame's own panel at its right (laid out by the frame), stretched.
    platform::grid::TXDBGrid* listWithDetails(const ListGridSpec& grid, QWidget* details);
    QTabWidget* lowerPanel(const LowerPanelSpec& spec);
    // The list's query and refresher; call after topBar, filterPanel and listWithDetails.
    TADORefreshData* list(const ModuleListSpec& spec);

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
// chosen (chooseSearch; the first search field unless given), what the frame does once the
// list is read (started) and whether the wait window shows meanwhile (the warehouse opens
// without it).
struct ListStart {
    ListStart(TDBDetails** details, TxDataSet** query, std::function<void()> refresh)
        : details(details), query(query), refresh(std::move(refresh)) {}
    TDBDetails** details;
    TxDataSet** query;
    std::function<void()> refresh;
    std::function<void(TXComboBox*)> chooseSearch;
    std::function<void()> started;
    // False for the warehouse only: its start never showed the wait window, and keeps so.
    bool waitWindow = true;
};

// ---------------------------------------------------------------------------------------------
// A module frame with the standard list: the frame derives from ModuleFrame, which keeps the
// standard parts (the top bar's, the filter panel's, the list's menu and details scroller, the
// lower panel) in the members below and starts the list (startList). The frame gives
// ModuleFrameBuilder::topBar the declaration standardTopBar makes of its commands,
// filterPanel the one standardFilter makes, and says what "Pokaż Wszystko" resets; it declares
// its own commands, list, columns, pages and handlers.
class ModuleFrame : public QWidget {
    Q_OBJECT
public:
    QFrame* pnlAction = nullptr;
    TXComboBox* xcbSzukaj = nullptr;
    TXEdit* xeditSzukaj = nullptr;
    platform::ui::TFlatButton* sbPokazWszystko = nullptr;
    platform::ui::TFlatButton* sbKolumny = nullptr;
    platform::ui::TFlatButton* sbWyslijUwagi = nullptr;
    TXPanel* pnlFiltrowanie = nullptr;
    QWidget* pnlFiltr = nullptr;
    TFrozenConditionsPanel* paMrozenieFiltracji = nullptr;
    // The filter's kind choice (the machine kind, or what the frame chooses by).
    QButtonGroup* grRodzaj = nullptr;
    QMenu* pmGridZaznacz = nullptr;
    QScrollArea* PageScroller1 = nullptr;
    QWidget* pnlInfo = nullptr;

    // "Pokaż Wszystko": the frame empties its search (clearSearch) and filters and refreshes.
    virtual void sbPokazWszystkoClick() = 0;
    // "Wybierz Kolumny": the column chooser over the list.
    virtual void sbKolumnyClick();
    // A change of the searched text: the frame's search runs when a column is chosen.
    virtual void xeditSzukajChange();

protected:
    explicit ModuleFrame(QWidget* owner);

    // The top bar over the list *list (filled in when the list is built): the commands, the
    // search into xcbSzukaj and xeditSzukaj (a change runs xeditSzukajChange), "Pokaż
    // Wszystko" and "Wybierz Kolumny" unless the commands hold them (showAllCommand,
    // columnsCommand), then "Wyślij uwagi" (sbWyslijUwagi).
    TopBarSpec standardTopBar(std::vector<ToolButtonSpec> commands, platform::grid::TXDBGrid** list,
                              std::function<void()> search);
    // The filter panel kept in pnlFiltrowanie, its body in pnlFiltr and the frozen conditions
    // in paMrozenieFiltracji.
    FilterPanelSpec standardFilter();
    // "Pokaż Wszystko" and "Wybierz Kolumny" among a frame's commands, with their pictures.
    ToolButtonSpec showAllCommand(ToolIcon icon);
    ToolButtonSpec columnsCommand(ToolIcon icon);
    // Selects the first search column and empties the searched text without a search.
    void clearSearch();
    // The one start of the frame, under the wait window unless start.waitWindow is false:
    // build builds the frame; then the search is emptied, start.refresh reads the list, the search
    // choice is filled from the list's grid and start.chooseSearch chooses in it, the details panel
    // gets the grid's titles over start.query, the grid's stored layout is loaded and start.started
    // runs.
    void startList(const std::function<void()>& build, const ListStart& start);
    // The list keys on the list (RunListKey): Enter or Return edits and Delete deletes while
    // hasRows, Insert adds.
    void takeListKeys(std::function<bool()> hasRows, std::function<void()> add,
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

// The declared list grid (as ModuleFrameBuilder::listWithDetails makes it) in parent; its
// selection menu belongs to owner.
platform::grid::TXDBGrid* NewListGrid(QWidget* parent, QWidget* owner, const ListGridSpec& spec);

// A list over view with key, its query and refresher kept in the slots and named.
ModuleListSpec ModuleListOver(const QString& view, const QString& key, TxDataSet** query,
                              const char* queryName, TADORefreshData** rd, const char* rdName);

// The declared list's query and refresher over grid (as ModuleFrameBuilder::list makes them),
// searched by searchColumn and searchText and narrowed by conditions when given; the query,
// the refresher and the grid's handlers belong to owner.
TADORefreshData* NewModuleList(QWidget* owner, platform::grid::TXDBGrid* grid,
                               const ModuleListSpec& spec, TXComboBox* searchColumn = nullptr,
                               TXEdit* searchText = nullptr,
                               TFrozenConditionsPanel* conditions = nullptr);
