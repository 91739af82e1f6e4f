/*
 * Turns declarative specs into the widgets of a module screen, stacking them in one vertical
 * layout, and then runs the list that fills them. The builder's steps share state: the bar leaves
 * its search fields, the filter its conditions box and the list its grid, and the last step hands
 * all of these to the query and its refresher. Results also travel outward through slots, the
 * addresses of pointers held by the caller, which stay null until the step that makes the part has
 * run. That is why the callbacks hold the address of the list pointer and read it only when they
 * run. At start the screen is built first, then the search is emptied, the list read, and the
 * details and stored layout attached.
 */
#include "framework/ModuleFrame.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "core/Connect.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/WaitFormUnit.h"
#include "core/WidokKolumnFormUnit.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "core/uLogAppGrid.h"
#include "framework/DBDetails.h"
#include "framework/DrawnTabs.h"
#include "framework/FormInput.h"
#include "framework/TFrozenConditionsPanel.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "framework/uxfmLstBaz.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XPanel.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/Icons.h"

namespace {

// T is deduced from both arguments, so the slot and the part must have exactly the same pointer
// type. A null slot means that the caller does not want the part; the part exists all the same.
template <typename T>
void keep(T** slot, T* part) {
    if (slot)
        *slot = part;
}

// An empty click leaves the button unconnected here, so a caller can keep the button and wire it
// later.
void keepButton(QObject* owner, const ToolSlot& slot, platform::ui::TFlatButton* button) {
    keep(slot.slot, button);
    if (slot.click)
        core::Connect(button, &QAbstractButton::clicked, owner, slot.click);
}

// The top bar's search as the bar declares it.
ToolBarSearch addSearch(QObject* owner, QWidget* bar, QHBoxLayout* tools, const TopBarSpec& spec) {
    tools->addSpacing(12);
    const ToolBarSearch search = AddToolBarSearch(bar, tools);
    keep(spec.searchColumn, search.column);
    keep(spec.searchText, search.text);
    keep(spec.searchCaption, search.caption);
    // The key comes by reference, so what FilterKey returns replaces the typed character before
    // the edit goes on with it.
    core::Connect(search.text, &TXEdit::OnKeyPress, owner,
                  [](QChar& key) { key = core::FilterKey(key); });
    if (spec.searchChanged)
        core::Connect(search.text, &QLineEdit::textChanged, owner, spec.searchChanged);
    return search;
}

}  // namespace

namespace {

// The details panel at the right, folded at start: the caption and the scroller with the
// details in a content widget.
DetailsPanel buildDetailsPanel(QWidget* parent, QAnyStringView panelName, const QString& caption,
                               QAnyStringView detailsName) {
    DetailsPanel details;
    details.panel = new TXPanel(parent);
    details.panel->setObjectName(panelName);
    details.panel->SetAlign(TXPanel::TAlign::Right);
    details.panel->SetArrowBitmaps(TXPanel::DefaultArrowBitmaps());
    auto* panelLayout = new QVBoxLayout(details.panel);
    panelLayout->setContentsMargins(2, 26, 2, 2);
    details.content = new QWidget(details.panel);
    auto* inner = new QVBoxLayout(details.content);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(NewBoldCaption(caption, details.content));
    details.scroller = new QScrollArea(details.content);
    details.scroller->setObjectName(QStringLiteral("PageScroller1"));
    details.scroller->setWidgetResizable(true);
    details.scroller->verticalScrollBar()->setSingleStep(10);
    // Made without a parent because setWidget below hands it to the scroll area, which then owns
    // and deletes it.
    details.details = new TDBDetails;
    details.details->setObjectName(detailsName);
    details.scroller->setWidget(details.details);
    inner->addWidget(details.scroller, 1);
    panelLayout->addWidget(details.content, 1);
    FoldAtStart(details.panel, details.content, 150);
    return details;
}

}  // namespace

// Passing frame to the layout installs it there, so frame must not have a layout yet. Every later
// step appends to this layout, which makes the order of the calls the order on screen from top to
// bottom.
ModuleFrameBuilder::ModuleFrameBuilder(QWidget* frame)
    : frame_(frame), layout_(new QVBoxLayout(frame)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
}

QFrame* ModuleFrameBuilder::topBar(const TopBarSpec& spec) {
    QHBoxLayout* tools = nullptr;
    QFrame* bar = NewToolBar(frame_, spec.colour, &tools);
    keep(spec.bar, bar);
    AddToolButtons(bar, tools, frame_, spec.commands);
    // Runs before the search is added, so its widgets stand between the commands and the search.
    // It may also store a search edit of its own in the searchText slot, which the Enter handling
    // below then finds.
    if (spec.fill)
        spec.fill(bar, tools);
    if (spec.search) {
        // Remembered for list(). Without spec.search both members stay as they were, null on a
        // fresh builder, and a search that fill added is not passed on to the refresher.
        const ToolBarSearch search = addSearch(frame_, bar, tools, spec);
        searchColumn_ = search.column;
        searchText_ = search.text;
    }
    // Two levels are tested: the first is whether the caller gave a slot, the second whether an
    // edit has been stored in it by now. The test therefore has to come after both fill and
    // addSearch.
    if (spec.searchText && *spec.searchText && spec.listNotWhole && spec.searchAgain)
        SearchAgainOnEnter(*spec.searchText, spec.listNotWhole, spec.searchAgain);
    if (spec.standardEnd) {
        AddToolButtons(bar, tools, frame_,
                       {{spec.showAll.slot, "sbPokazWszystko", "Pokaż Wszystko", "view-refresh",
                         spec.showAll.click},
                        {spec.columns.slot, "sbKolumny", "Wybierz Kolumny", "view-list-details",
                         spec.columns.click}});
    }
    tools->addStretch(1);
    if (spec.remarksButton) {
        // The spec is const, so the default click goes into a copy.
        ToolSlot remarks = spec.remarks;
        // MainForm is looked up at the click and not while the bar is built, so the bar can be
        // made before the main window exists; a click without one does nothing.
        if (!remarks.click)
            remarks.click = [] {
                if (core::MainForm)
                    core::MainForm->SendRemarks();
            };
        auto* sendRemarks =
            NewToolButton(bar, "sbWyslijUwagi", QStringLiteral("Wyślij uwagi"), spec.remarksIcon);
        tools->addWidget(sendRemarks);
        keepButton(frame_, remarks, sendRemarks);
    }
    layout_->addWidget(bar);
    return bar;
}

FilterPanelParts ModuleFrameBuilder::filterPanel(const FilterPanelSpec& spec) {
    FilterPanelParts parts;
    QVBoxLayout* filterLayout = nullptr;
    TXPanel* panel = NewFilterPanel(frame_, &filterLayout);
    parts.panel = panel;
    keep(spec.panel, panel);
    parts.caption = NewBoldCaption(QStringLiteral("F I L T R O W A N I E"), panel);
    if (spec.machineKind) {
        parts.header = new QHBoxLayout;
        parts.header->addWidget(parts.caption);
        parts.header->addSpacing(30);
        // The group reports the button that goes off as well as the one that goes on. A switch
        // from the first choice to the second gives one call with checked false and one with true,
        // and the test lets kindChosen run once for the pair. The callback is copied into the
        // lambda because spec need not outlive this call.
        QButtonGroup* kind = AddMachineKindChoice(panel, parts.header, frame_);
        *spec.machineKind = kind;
        if (spec.kindChosen)
            core::Connect(kind, &QButtonGroup::idToggled, frame_,
                          [chosen = spec.kindChosen](int, bool checked) {
                              if (checked)
                                  chosen();
                          });
        parts.header->addStretch(1);
        filterLayout->addLayout(parts.header);
    } else {
        filterLayout->addWidget(parts.caption);
    }
    auto* body = new QWidget(panel);
    parts.body = body;
    body->setObjectName(QLatin1String(spec.bodyName));
    keep(spec.body, body);
    // With layoutBody the default row is not made and fill is not called. The box it returns is
    // what list() later connects to the refresher, so returning null leaves the list without
    // frozen conditions.
    if (spec.layoutBody) {
        conditions_ = spec.layoutBody(body);
    } else {
        auto* row = new QHBoxLayout(body);
        row->setContentsMargins(0, 0, 0, 0);
        if (spec.fill)
            spec.fill(body, row);
        conditions_ = new TFrozenConditionsPanel(body);
        row->addWidget(conditions_, 1);
    }
    keep(spec.conditions, conditions_);
    filterLayout->addWidget(body, 1);
    FoldAtStart(panel, body, spec.unfoldedSize);
    // The lambda holds copies of the pointers and of folded, since it runs long after spec may be
    // gone. The body is fitted first, so folded sees the panel with its content already adjusted.
    core::Connect(panel, &TXPanel::OnChangeState, frame_, [panel, body, folded = spec.folded] {
        FitFoldedContent(panel, body);
        if (folded)
            folded();
    });
    layout_->addWidget(panel);
    return parts;
}

platform::grid::TXDBGrid* ModuleFrameBuilder::listWithDetails(const ListGridSpec& spec,
                                                              const DetailsSpec& detailsSpec) {
    const DetailsPanel details = buildDetailsPanel(frame_, detailsSpec.panelName,
                                                   detailsSpec.caption, detailsSpec.detailsName);
    keep(detailsSpec.panel, details.panel);
    keep(detailsSpec.content, details.content);
    keep(detailsSpec.scroller, details.scroller);
    keep(detailsSpec.details, details.details);
    // DetailsPanel holds only pointers, so the copy in the lambda refers to the same widgets.
    core::Connect(details.panel, &TXPanel::OnChangeState, frame_,
                  [details] { FitFoldedContent(details.panel, details.content); });
    return listWithDetails(spec, details.panel);
}

// The grid has stretch 1 and the details none, so spare width goes to the grid. The whole row also
// has stretch 1 in the frame's layout and takes the spare height from the bars and panels around
// it.
platform::grid::TXDBGrid* ModuleFrameBuilder::listWithDetails(const ListGridSpec& spec,
                                                              QWidget* details) {
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    platform::grid::TXDBGrid* grid = NewListGrid(frame_, frame_, spec);
    // list() works on this grid, so a second call of this method makes list() serve the newer one.
    grid_ = grid;
    body->addWidget(grid, 1);
    body->addWidget(details);
    layout_->addLayout(body, 1);
    // Setting the focus on the frame puts it in the list, so the keyboard works there at once.
    frame_->setFocusProxy(grid);
    return grid;
}

QTabWidget* ModuleFrameBuilder::lowerPanel(const LowerPanelSpec& spec) {
    auto* panel = new QWidget(frame_);
    panel->setObjectName(QStringLiteral("pnlInfo"));
    keep(spec.panel, panel);
    auto* info = new QVBoxLayout(panel);
    info->setContentsMargins(0, 0, 0, 0);
    info->setSpacing(0);
    if (!spec.caption.isEmpty()) {
        QLabel* bar = NewBoldCaption(spec.caption, panel);
        bar->setAutoFillBackground(true);
        platform::ui::setBackground(bar, spec.barColour);
        bar->setContentsMargins(6, 2, 6, 2);
        info->addWidget(bar);
    }
    // makeTabs must return a valid control, because its name is set straight away; the name is the
    // same whichever way it was made.
    QTabWidget* tabs = spec.makeTabs ? spec.makeTabs(panel) : NewDrawnPageControl(panel);
    tabs->setObjectName(QStringLiteral("pcMag"));
    keep(spec.tabs, tabs);
    info->addWidget(tabs, 1);
    layout_->addWidget(panel);
    return tabs;
}

// Passes on what the earlier steps left in the members. A skipped top bar or filter panel gives
// null for its parts, while the grid has to exist by now.
TADORefreshData* ModuleFrameBuilder::list(const ModuleListSpec& spec) {
    return NewModuleList(frame_, grid_, spec, searchColumn_, searchText_, conditions_);
}

ModuleFrame::ModuleFrame(QWidget* owner) : QWidget(owner) {}

// Called before the list exists, so only the address of its pointer is stored. The callbacks
// capture this and look at *list_ when they run.
TopBarSpec ModuleFrame::standardTopBar(std::vector<ToolButtonSpec> commands,
                                       platform::grid::TXDBGrid** list,
                                       std::function<void()> search) {
    list_ = list;
    search_ = std::move(search);
    TopBarSpec bar;
    bar.bar = &pnlAction;
    // The buttons are recognised by slot address and not by name. Finding either one turns off
    // both standard buttons: a frame that lists only showAllCommand gets no column button from the
    // bar and has to list columnsCommand too. The scan must precede the move of commands below,
    // which empties the vector.
    bar.standardEnd = std::none_of(commands.begin(), commands.end(), [this](const auto& command) {
        return command.slot == &sbPokazWszystko || command.slot == &sbKolumny;
    });
    bar.commands = std::move(commands);
    bar.searchColumn = &xcbSzukaj;
    bar.searchText = &xeditSzukaj;
    bar.searchChanged = [this] { xeditSzukajChange(); };
    // The list counts as not whole while the grid shows a notice. Before the list is built the
    // answer is false, so Enter does not search again.
    bar.listNotWhole = [this] { return list_ && *list_ && !(*list_)->Notice().isEmpty(); };
    // Enter runs the search directly, without the check for a chosen column that xeditSzukajChange
    // makes. With no search given, the virtual handler is called, so a frame that overrides it
    // still gets its own search.
    bar.searchAgain = [this] {
        if (search_)
            search_();
        else
            xeditSzukajChange();
    };
    bar.showAll = {&sbPokazWszystko, [this] { sbPokazWszystkoClick(); }};
    bar.columns = {&sbKolumny, [this] { sbKolumnyClick(); }};
    bar.remarks.slot = &sbWyslijUwagi;
    return bar;
}

FilterPanelSpec ModuleFrame::standardFilter() {
    FilterPanelSpec filter;
    filter.panel = &pnlFiltrowanie;
    filter.body = &pnlFiltr;
    filter.conditions = &paMrozenieFiltracji;
    return filter;
}

ToolButtonSpec ModuleFrame::showAllCommand(ToolIcon icon) {
    return {&sbPokazWszystko, "sbPokazWszystko", "Pokaż Wszystko", std::move(icon),
            [this] { sbPokazWszystkoClick(); }};
}

ToolButtonSpec ModuleFrame::columnsCommand(ToolIcon icon) {
    return {&sbKolumny, "sbKolumny", "Wybierz Kolumny", std::move(icon),
            [this] { sbKolumnyClick(); }};
}

// Reads *list_ without a check, so the list must have been built before the button can be used.
void ModuleFrame::sbKolumnyClick() {
    core::TWidokKolumnForm chooser(this);
    chooser.ChooseColumns(*list_);
}

// A blank column choice, spaces included, means there is nothing to search by, so the text change
// is ignored. The same holds when no search was given to standardTopBar.
void ModuleFrame::xeditSzukajChange() {
    if (!xcbSzukaj->currentText().trimmed().isEmpty() && search_)
        search_();
}

void ModuleFrame::clearSearch() {
    ClearListSearch(xcbSzukaj, xeditSzukaj);
}

void ModuleFrame::startList(const std::function<void()>& build, const ListStart& start) {
    // The optional creates the wait window only when it is wanted, and destroys it on leaving the
    // method, also when a step below throws.
    std::optional<core::TWaitForm> wait;
    if (start.waitWindow) {
        wait.emplace(this);
        wait->show();
    }
    build();
    // Has to follow build(), which fills the slot that list_ points to. standardTopBar must have
    // run by then as well, since it sets list_.
    platform::grid::TXDBGrid* grid = *list_;
    xcbSzukaj->clear();
    {
        // Clearing would otherwise emit textChanged and could start a search before the first read
        // of the list. The block ends with the braces, so later typing searches normally.
        const QSignalBlocker block(xeditSzukaj);
        xeditSzukaj->clear();
    }
    start.refresh();
    xcbSzukaj->FillFromGrid(grid, true);
    if (start.chooseSearch)
        start.chooseSearch(xcbSzukaj);
    else
        SelectFirstSearchField(xcbSzukaj);
    QStringList labels;
    core::FillDetailsLabels(labels, grid);
    // The slots in start are read only here, because the details and the query did not exist when
    // start was put together, before build().
    TDBDetails* details = *start.details;
    details->SetLabels(labels);
    details->SetDataSource(*start.query);
    details->SetActive(true);
    LoadGridLayout(grid);
    // Runs with the labels, data source and grid layout in place, and still under the wait window.
    if (start.started)
        start.started();
    if (wait)
        wait->hide();
}

// Call it after the list is built, because the filter is installed on *list_ itself. A further
// call replaces the four handlers; Qt does not run the same filter twice, so a key still acts
// once.
void ModuleFrame::takeListKeys(std::function<bool()> hasRows, std::function<void()> add,
                               std::function<void()> edit, std::function<void()> remove) {
    hasRows_ = std::move(hasRows);
    add_ = std::move(add);
    edit_ = std::move(edit);
    remove_ = std::move(remove);
    (*list_)->installEventFilter(this);
}

// hasRows_ is tested first because it is set only by takeListKeys, which guarantees that list_ can
// be read. The cast is valid because the type was checked just before. Only a key reported as Done
// is swallowed; others go on to the grid, so its own navigation keeps working.
bool ModuleFrame::eventFilter(QObject* watched, QEvent* event) {
    if (hasRows_ && watched == *list_ && event->type() == QEvent::KeyPress &&
        RunListKey(static_cast<QKeyEvent*>(event)->key(), hasRows_(), add_, edit_, remove_) ==
            ListKeyResult::Done)
        return true;
    return QWidget::eventFilter(watched, event);
}

platform::grid::TXDBGrid* NewListGrid(QWidget* parent, QWidget* owner, const ListGridSpec& spec) {
    platform::grid::TXDBGrid* grid = NewModuleGrid(parent, spec.name, spec.layoutName);
    keep(spec.grid, grid);
    // A width of zero or less takes the list's width: with columnWidth 100, a column of 0 becomes
    // 100 and one of 250 stays 250. Titles are read as UTF-8 to keep Polish letters, while field
    // names are read as Latin-1.
    for (const GridColumn& column : spec.columns)
        grid->AddColumn(QString::fromLatin1(column.field), QString::fromUtf8(column.title),
                        column.width > 0 ? column.width : spec.columnWidth);
    grid->SetSortData(true);
    grid->SetFieldName(spec.sortField);
    grid->SetAscendingSort(spec.ascending);
    grid->SetFormatColumnTitles(spec.formatTitles);
    grid->SetShowSortDirection(true);
    // The grid is captured by pointer in a handler that the grid itself holds, so it is there
    // whenever the handler runs.
    if (spec.paintCells)
        grid->SetOnDrawColumnCell([grid](QPainter& painter, const QRect& rect, int recNo,
                                         int column, const platform::grid::TGridDrawState& state) {
            core::PaintGridCell(*grid, painter, rect, recNo, column, state);
        });
    keep(spec.menu, AddGridSelectionMenu(grid, owner, spec.separatedMenu));
    return grid;
}

TADORefreshData* NewModuleList(QWidget* owner, platform::grid::TXDBGrid* grid,
                               const ModuleListSpec& spec, TXComboBox* searchColumn,
                               TXEdit* searchText, TFrozenConditionsPanel* conditions) {
    // The query and the refresher take owner as their parent and are deleted with it, so the
    // pointers kept in the slots must not be used after that.
    auto* query = new TxDataSet(owner);
    query->setObjectName(QLatin1String(spec.queryName));
    // A given sql replaces the whole statement. For a view named v_list and no sql, the text is
    // "select * from v_list". The refresher gets the view name in either case, so view is needed
    // even with a custom sql.
    query->SetSql(spec.sql.isEmpty() ? QStringLiteral("select * from ") + spec.view : spec.sql);
    query->AddGrid(grid);
    keep(spec.query, query);
    auto* rd = new TADORefreshData(owner);
    rd->setObjectName(QLatin1String(spec.rdName));
    rd->SetViewName(spec.view);
    rd->SetPrimaryKey(spec.key);
    rd->SetMainQuery(query);
    rd->SetMainGrid(grid);
    rd->SetMainCombo(searchColumn);
    rd->SetMainEdit(searchText);
    rd->SetSortData(true);
    rd->SetUseFilters(true);
    if (!spec.secondOrderField.isEmpty())
        rd->SetSecondOrderField(spec.secondOrderField);
    // The three settings go together; with plainSearch the refresher keeps whatever it has by
    // default for all of them.
    if (!spec.plainSearch) {
        rd->SetSpecialChars(QStringLiteral("[]-_^"));
        rd->SetCharsToDouble(QStringLiteral("'"));
        rd->SetConversionSequence(QStringLiteral("[a]"));
    }
    keep(spec.rd, rd);
    if (conditions) {
        conditions->SetRefreshData(rd);
        // An empty std::function would throw if called, so a missing handler is replaced by one
        // that does nothing.
        conditions->SetRefresh(spec.conditionsChanged ? spec.conditionsChanged : [] {});
    }
    if (spec.edit)
        core::Connect(grid, &platform::grid::TXDBGrid::OnDblClick, owner, spec.edit);
    if (spec.keyUp)
        core::Connect(grid, &platform::grid::TXDBGrid::OnKeyUp, owner, spec.keyUp);
    // Connected for every list, unlike the optional handlers around it, so range marking needs
    // nothing in the spec.
    core::Connect(grid, &platform::grid::TXDBGrid::OnMouseUp, owner,
                  [grid](Qt::MouseButton, Qt::KeyboardModifiers modifiers) {
                      core::GridShiftClick(grid, modifiers);
                  });
    if (spec.titleClick) {
        // The click reads the list again in the new order; the grid does not sort the rows it
        // holds first, which would hold the window on a long list (they stay as they are
        // until the new ones come).
        grid->SetSortRows(false);
        core::Connect(grid, &platform::grid::TXDBGrid::OnTitleClick, owner, spec.titleClick);
    }
    return rd;
}

// Fills only what identifies the list; the caller sets handlers, sql and search options on the
// result. The names are stored as bare pointers, so they must live until NewModuleList has used
// them, as string literals do. The slots are written only then.
ModuleListSpec ModuleListOver(const QString& view, const QString& key, TxDataSet** query,
                              const char* queryName, TADORefreshData** rd, const char* rdName) {
    ModuleListSpec spec;
    spec.query = query;
    spec.queryName = queryName;
    spec.rd = rd;
    spec.rdName = rdName;
    spec.view = view;
    spec.key = key;
    return spec;
}
