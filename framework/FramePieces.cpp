/*
 * Builds the pieces that list windows and module frames are put together from, and runs the row
 * commands of their lists. The builders are layered: NewToolButton serves AddToolButtons, and
 * NewFilterPanel serves the captioned panels, on which the complete filters rest. A folding filter
 * gets its content widget first, FoldAtStart then hides it, and FitFoldedContent sizes it when the
 * panel changes state. Widgets belong to the parent passed in and helper objects to the owner, so
 * the structs returned hold plain pointers and free nothing.
 */
#include "framework/FramePieces.h"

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

#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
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
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XPanel.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/Icons.h"

// The other two overloads turn their icon argument into a QIcon and end here, so a change to the
// look of tool buttons belongs in this one.
platform::ui::TFlatButton* NewToolButton(QWidget* parent, QAnyStringView name, const QString& hint,
                                         const QIcon& icon, int size) {
    auto* button = new platform::ui::TFlatButton(QString(), icon, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setFixedSize(size, size);
    return button;
}

platform::ui::TFlatButton* NewToolButton(QWidget* parent, QAnyStringView name, const QString& hint,
                                         QStyle::StandardPixmap icon, int size) {
    return NewToolButton(parent, name, hint, platform::ui::Icon(icon), size);
}

platform::ui::TFlatButton* NewToolButton(QWidget* parent, QAnyStringView name, const QString& hint,
                                         const char* iconName, int size) {
    return NewToolButton(parent, name, hint, platform::ui::Icon(QString::fromLatin1(iconName)),
                         size);
}

// A button's id is its position in captions, so the group's checkedId() is the index of the
// choice. Object names are built the same way: "grRodzaj" gives "grRodzaj0", "grRodzaj1" and so
// on. captions must hold at least one text, because button 0 is ticked at the end.
QButtonGroup* AddKindChoice(QWidget* panel, QHBoxLayout* header, QObject* owner,
                            QAnyStringView name, const QStringList& captions) {
    auto* group = new QButtonGroup(owner);
    group->setObjectName(name);
    const QString buttonName = name.toString() + QStringLiteral("%1");
    for (int i = 0; i < captions.size(); ++i) {
        auto* kind = new QRadioButton(captions[i], panel);
        kind->setObjectName(buttonName.arg(i));
        group->addButton(kind, i);
        header->addWidget(kind);
    }
    group->button(0)->setChecked(true);
    return group;
}

// The ids follow the order of this list: 0 Wszystko, 1 Maszyny, 2 Osprzęt, 3 Narzędzia. Reordering
// the captions would change what a checked id means to its readers.
QButtonGroup* AddMachineKindChoice(QWidget* panel, QHBoxLayout* header, QObject* owner) {
    return AddKindChoice(panel, header, owner, "grRodzaj",
                         {QStringLiteral("Wszystko"), QStringLiteral("Maszyny"),
                          QStringLiteral("Osprzęt"), QStringLiteral("Narzędzia")});
}

// Both pickers start at today by the program's clock and have no tick box, so neither end can be
// switched off. The row is not placed yet: the caller adds it to a layout, as AddDatesFilter does.
// The filter button is not connected here either.
DateRangeFilter NewDateRangeFilter(QWidget* parent, const QIcon& filterIcon,
                                   const QString& fromCaption, const QString& toCaption) {
    DateRangeFilter range;
    range.from = new TXDateTimePicker(parent);
    range.from->setObjectName(QStringLiteral("xdtPocz"));
    range.to = new TXDateTimePicker(parent);
    range.to->setObjectName(QStringLiteral("xdtKon"));
    for (TXDateTimePicker* picker : {range.from, range.to}) {
        picker->setShowCheckBox(false);
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        picker->setPickerDate(platform::clock::Today());
    }
    range.filter = NewToolButton(parent, "sbFiltruj", QStringLiteral("Filtruj"), filterIcon);
    range.row = new QHBoxLayout;
    range.row->addWidget(new QLabel(fromCaption, parent));
    range.row->addWidget(range.from);
    range.row->addWidget(new QLabel(toCaption, parent));
    range.row->addWidget(range.to);
    range.row->addWidget(range.filter);
    return range;
}

namespace {

void addChecks(QWidget* body, QVBoxLayout* column, const std::vector<CheckSpec>& checks) {
    for (const CheckSpec& spec : checks) {
        auto* check = new QCheckBox(QString::fromUtf8(spec.caption), body);
        check->setObjectName(QLatin1String(spec.name));
        // A spec without a slot still gets its check box, which can then be found by its object
        // name.
        if (spec.slot)
            *spec.slot = check;
        column->addWidget(check);
    }
}

}  // namespace

QVBoxLayout* AddCheckColumn(QWidget* body, QHBoxLayout* row, const std::vector<CheckSpec>& checks) {
    auto* column = new QVBoxLayout;
    addChecks(body, column, checks);
    column->addStretch(1);
    row->addLayout(column);
    return column;
}

// Stacks the check boxes and the date range in one column, the stretch below holding both at the
// top. The column itself is not returned, unlike that of AddCheckColumn.
DateRangeFilter AddDatesFilter(QWidget* body, QHBoxLayout* row,
                               const std::vector<CheckSpec>& checks, const QIcon& filterIcon,
                               const QString& fromCaption, const QString& toCaption) {
    auto* column = new QVBoxLayout;
    addChecks(body, column, checks);
    const DateRangeFilter range = NewDateRangeFilter(body, filterIcon, fromCaption, toCaption);
    column->addLayout(range.row);
    column->addStretch(1);
    row->addLayout(column);
    return range;
}

platform::grid::TXDBGrid* NewModuleGrid(QWidget* parent, QAnyStringView name,
                                        const QString& layoutName) {
    auto* grid = new platform::grid::TXDBGrid(parent);
    grid->setObjectName(name);
    // The unique name is what LoadGridLayout tests: a grid given an empty layoutName is passed
    // over there.
    grid->SetUniqueName(layoutName);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->SetMultiSelect(true);
    return grid;
}

QFrame* NewToolBar(QWidget* parent, const QColor& colour, QHBoxLayout** layout) {
    auto* bar = new QFrame(parent);
    bar->setObjectName(QStringLiteral("pnlAction"));
    // An invalid colour, such as a default QColor, leaves the bar with its inherited background.
    if (colour.isValid())
        platform::ui::setBackground(bar, colour);
    auto* tools = new QHBoxLayout(bar);
    tools->setContentsMargins(4, 2, 4, 2);
    if (layout)
        *layout = tools;
    return bar;
}

// Lays out the caption, the column chooser and the text box, and leaves the chooser empty for the
// caller to fill. width is the minimum for the chooser; the text box gets it too, unless it
// stretches.
ToolBarSearch AddToolBarSearch(QWidget* bar, QHBoxLayout* layout, int width, bool stretchText) {
    ToolBarSearch search;
    search.caption = new QLabel(QStringLiteral("Szukaj wg"), bar);
    layout->addWidget(search.caption);
    search.column = new TXComboBox(bar);
    search.column->setObjectName(QStringLiteral("xcbSzukaj"));
    search.column->setMinimumWidth(width);
    layout->addWidget(search.column);
    search.text = new TXEdit(bar);
    search.text->setObjectName(QStringLiteral("xeditSzukaj"));
    if (stretchText) {
        layout->addWidget(search.text, 1);
    } else {
        search.text->setMinimumWidth(width);
        layout->addWidget(search.text);
    }
    return search;
}

void AddListSendRemarksButton(TxfmLstBaz* list, const char* iconName) {
    auto* button =
        NewToolButton(list->paSearch, "sbWyslijUwagi", QStringLiteral("Wyślij uwagi"), iconName);
    // The cast is unchecked: it relies on the search panel having been laid out with a
    // QHBoxLayout.
    static_cast<QHBoxLayout*>(list->paSearch->layout())->addWidget(button);
    list->BindClick(button, [] {
        // The main window is looked up at the click, so the button may be built before that window
        // exists and does nothing without it.
        if (core::MainForm)
            core::MainForm->SendRemarks();
    });
    list->sbWyslijUwagi = button;
}

QLabel* NewBoldCaption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// Makes the empty panel with its vertical layout, handed out through layout when that is not null.
// Callers add the caption and the content themselves; the name and the alignment set here are
// defaults that NewCaptionedPanel and NewCaptionedFilter partly replace.
TXPanel* NewFilterPanel(QWidget* parent, QVBoxLayout** layout, int rightMargin) {
    auto* panel = new TXPanel(parent);
    panel->setObjectName(QStringLiteral("pnlFiltrowanie"));
    panel->SetAlign(TXPanel::TAlign::Top);
    panel->SetArrowBitmaps(TXPanel::DefaultArrowBitmaps());
    auto* filterLayout = new QVBoxLayout(panel);
    filterLayout->setContentsMargins(26, 3, rightMargin, 0);
    filterLayout->setSpacing(2);
    if (layout)
        *layout = filterLayout;
    return panel;
}

void FoldAtStart(TXPanel* panel, QWidget* content, int unfoldedSize) {
    panel->SetUnfoldedSize(unfoldedSize);
    panel->SetPanelSize(TXPanel::FoldedSize);
    // Content of a panel at the top or bottom is also pinned to height 0, which FitFoldedContent
    // lifts later; content of a side panel is only hidden.
    if (panel->Align() == TXPanel::TAlign::Top || panel->Align() == TXPanel::TAlign::Bottom)
        content->setFixedHeight(0);
    content->hide();
    panel->UpdateArrow();
}

void FitFoldedContent(TXPanel* panel, QWidget* content) {
    const bool folded = panel->Folded();
    // 23 pixels of the unfolded size are kept back from the content: a panel of 104 leaves it 81.
    // The lower bound keeps a panel smaller than 23 from asking for a negative size.
    const int size = folded ? 0 : std::max(0, panel->UnfoldedSize() - 23);
    if (panel->Align() == TXPanel::TAlign::Top || panel->Align() == TXPanel::TAlign::Bottom)
        content->setFixedHeight(size);
    else
        content->setFixedWidth(size);
    content->setVisible(!folded);
}

// Returns the filter folded, with an empty row for the caller to fill. Nothing here follows a
// later unfolding: the body stays hidden until FitFoldedContent runs, which AddListFilter, for
// one, ties to OnChangeState.
CaptionedFilter NewCaptionedFilter(QWidget* parent, QAnyStringView panelName,
                                   QAnyStringView bodyName, int unfoldedSize) {
    CaptionedFilter filter;
    const CaptionedPanel captioned =
        NewCaptionedFilterPanel(parent, QStringLiteral("F I L T R O W A N I E"), bodyName);
    filter.panel = captioned.panel;
    // Replaces the general name given by NewFilterPanel, so that several filters in one window can
    // be told apart.
    filter.panel->setObjectName(panelName);
    filter.body = captioned.body;
    filter.row = new QHBoxLayout(filter.body);
    filter.row->setContentsMargins(0, 0, 0, 0);
    FoldAtStart(filter.panel, filter.body, unfoldedSize);
    return filter;
}

PeriodFilter AddPeriodFilter(QWidget* parent, QHBoxLayout* row, QAnyStringView fromName,
                             QAnyStringView toName, const QDate& from, const QDate& to,
                             QAnyStringView buttonName) {
    PeriodFilter period;
    period.from = new TXDateTimePicker(parent);
    period.from->setObjectName(fromName);
    period.to = new TXDateTimePicker(parent);
    period.to->setObjectName(toName);
    period.from->setPickerDate(from);
    period.to->setPickerDate(to);
    // Unlike the pickers of NewDateRangeFilter, these have tick boxes and start unticked, so
    // either end of the period can be left open while its picker already holds a date.
    for (TXDateTimePicker* picker : {period.from, period.to}) {
        picker->setShowCheckBox(true);
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        picker->setChecked(false);
    }
    row->addWidget(period.from);
    row->addWidget(new QLabel(QStringLiteral(" do "), parent));
    row->addWidget(period.to);
    period.filter = new platform::ui::TFlatButton(
        QStringLiteral("Filtruj"), platform::ui::Icon(QStringLiteral("view-filter")), parent);
    period.filter->setObjectName(buttonName);
    row->addWidget(period.filter);
    row->addStretch(1);
    return period;
}

// Gives the grid a context menu for selecting all rows or inverting the selection. The slots hold
// grid as a bare pointer with owner as their context, so the grid has to live as long as the owner
// does.
QMenu* AddGridSelectionMenu(platform::grid::TXDBGrid* grid, QWidget* owner, bool separated) {
    auto* menu = new QMenu(owner);
    menu->setObjectName(QStringLiteral("pmGridZaznacz"));
    QAction* all = menu->addAction(QStringLiteral("Zaznacz wszystko"));
    all->setObjectName(QStringLiteral("mniZaznaczWszystko"));
    all->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    if (separated)
        menu->addSeparator();
    QAction* invert = menu->addAction(QStringLiteral("Odwróć zaznaczenie"));
    invert->setObjectName(QStringLiteral("mniOdwrzaznaczenie"));
    invert->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    core::SetGridMenuLook(menu);
    core::Connect(all, &QAction::triggered, owner, [grid] { core::GridSelectAll(grid); });
    core::Connect(invert, &QAction::triggered, owner, [grid] { core::GridInvertSelection(grid); });
    // Qt sends customContextMenuRequested only under this policy.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the grid's own coordinates, while popup wants those of the screen.
    core::Connect(grid, &QWidget::customContextMenuRequested, owner,
                  [grid, menu](const QPoint& at) { menu->popup(grid->mapToGlobal(at)); });
    return menu;
}

// Maps a key to a row command and tells the caller what became of it. Insert works on an empty
// list too; Enter and Delete need a row and give NoRows without one. NotListKey means that nothing
// was run, so the caller can pass the key on. The function behind a key must not be empty, since
// calling an empty std::function throws.
ListKeyResult RunListKey(int key, bool hasRows, const std::function<void()>& add,
                         const std::function<void()>& edit, const std::function<void()>& remove) {
    if (key == Qt::Key_Insert) {
        add();
        return ListKeyResult::Done;
    }
    const bool editKey = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!editKey && key != Qt::Key_Delete)
        return ListKeyResult::NotListKey;
    if (!hasRows)
        return ListKeyResult::NoRows;
    if (editKey)
        edit();
    else
        remove();
    return ListKeyResult::Done;
}

// Returns true only after the row was deleted; a refusal, a row no longer on file and a failed
// delete all give false. In those cases the list is not read again, so the caller need not restore
// its position.
bool ConfirmAndDeleteDetailRow(const QString& question, const TakenRows& rows, int row,
                               const QString& sql, TxRefreshData* list, bool keepPosition) {
    // The row is looked up only after a yes, so that a change made while the question was open
    // still counts.
    if (core::ShowAlert(core::AlertQuestion, question) != core::AlertYes || !rows.OnFile(row))
        return false;
    // Set before the delete, because it is asked about failures afterwards.
    const core::DatabaseFailureMark failures;
    if (!core::DMMaszyny || !core::DMMaszyny->DoDelete(sql)) {
        failures.tellOr(QStringLiteral("Nie mogę usunąć wpisu!"));
        return false;
    }
    if (list)
        list->Refresh(keepPosition);
    return true;
}

// Deletes the marked rows one at a time through deleteRow after a single question. True means that
// the user agreed, not that a row was deleted: it is also returned when none is left on file or
// when the loop stops early. The list is not refreshed here.
bool DeleteMarkedRows(TxRefreshData* list, const QString& keyField, const QString& question,
                      const std::function<void(const QString&)>& deleteRow,
                      platform::grid::TGridBase* grid) {
    // The rows are taken before the question, so that the answer applies to those marked when it
    // was asked, even if the marks change meanwhile.
    TakenRows marked = TakenRows::Marked(list, {keyField}, grid);
    if (core::ShowAlert(core::AlertQuestion, question) != core::AlertYes)
        return false;
    // With no marked row left on file there is nothing to delete, and the command counts as
    // carried out.
    if (!marked.KeepOnFile())
        return true;
    for (const QString& key : marked.values(keyField)) {
        // A fault of the database (told once) would meet the next rows alike.
        const core::DatabaseFailureMark failures;
        deleteRow(key);
        // The mark is new for each key, so this looks at the row just handled. A refusal that is
        // not a fault of the database does not stop the remaining rows.
        if (failures.fault())
            break;
    }
    return true;
}

// The list is built at the first call and shared by later ones. Its order is the order of the
// grid's columns, and each pair is a field name followed by its title.
const DetailColumns& MediaDetailColumns() {
    static const DetailColumns columns{{"NAZWA_MR", "Rodzaj"},
                                       {"ILOSC_MED", "Ilość"},
                                       {"KOD_JM", "Jm"},
                                       {"WARTOSC_MED", "Wart. netto"},
                                       {"STAWKA_VAT_MED", "Stawka vat"},
                                       {"WARTOSC_BRUTTO_MED", "Wart. bruto"},
                                       {"DATA_OD_MED", "Od"},
                                       {"DATA_DO_MED", "Do"},
                                       {"FAKTURA_MED", "Faktura"},
                                       {"DATA_WPROWADZENIA_MED", "Data wprowadzenia"},
                                       {"PRACOWNIK", "Wprowadził"},
                                       {"UWAGI_MED", "Uwagi"}};
    return columns;
}

// Two machines appear in a row: kod_mas and nazwa_mas name the rented one, kod_mas_dot and
// nazwa_mas_dot the one it is rented for.
const DetailColumns& RentalDetailColumns() {
    static const DetailColumns columns{{"DATA_WYD_WYP", "Data Wypożyczenia"},
                                       {"kod_mas", "Kod Maszyny"},
                                       {"nazwa_mas", "Nazwa Maszyny"},
                                       {"DATA_ZWR_WYP", "Plan. Data Zwrotu"},
                                       {"wartosc_wyp", "Wartość"},
                                       {"kod_mas_dot", "Wypożyczenie Do Maszyny (Kod)"},
                                       {"nazwa_mas_dot", "Wypożyczenie Do Maszyny (Nazwa)"},
                                       {"NAZWA_MIE", "Lokalizacja"},
                                       {"NAZWA_SMS", "Stan Maszyny Wypożyczanej"},
                                       {"wydajacy_txt", "Wydał"},
                                       {"DATA_ZWROTU", "Data Zwrotu"},
                                       {"zwrot_przyjal", "Zwrot Przyjął"},
                                       {"NAZWA_SMS_ZWR", "Stan Maszyny Zwróconej"},
                                       {"OPIS_WYP", "Opis Wypożyczenia"}};
    return columns;
}

// Wires a grid, its dataset and the object that refreshes it into a list that depends on master.
// The grid belongs to sheet, the dataset and the refresh object to owner. No Refresh is called
// here, so reading the rows for the first time is up to the caller.
DetailList NewDetailList(QWidget* sheet, QObject* owner, QAnyStringView name, const QString& view,
                         const QString& key, const QString& condition, const DetailColumns& columns,
                         TxDataSet* master,
                         const std::function<void(platform::grid::TXDBGrid*)>& setUpGrid) {
    DetailList list;
    auto* grid = new platform::grid::TXDBGrid(sheet);
    list.grid = grid;
    grid->setObjectName(name);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->SetMultiSelect(true);
    // Field names are read as Latin-1 and titles as UTF-8, so only titles may carry Polish
    // letters.
    for (const auto& [field, title] : columns)
        grid->AddColumn(QString::fromLatin1(field), QString::fromUtf8(title), 100);
    // Runs when the columns exist but the dataset is not attached yet, so it can adjust the
    // columns before any row reaches them.
    if (setUpGrid)
        setUpGrid(grid);
    core::Connect(grid, &platform::grid::TXDBGrid::OnMouseUp, owner,
                  [grid](Qt::MouseButton, Qt::KeyboardModifiers modifiers) {
                      core::GridShiftClick(grid, modifiers);
                  });
    list.query = new TxDataSet(owner);
    list.query->AddGrid(grid);
    list.query->SetMasterSource(master);
    list.rd = new TADORefreshData(owner);
    list.rd->SetMainQuery(list.query);
    list.rd->SetViewName(view);
    list.rd->SetPrimaryKey(key);
    list.rd->SetMainGrid(grid);
    list.rd->SetUseFilters(true);
    list.rd->SetSortData(true);
    list.rd->SetSpecialChars(QStringLiteral("[]%-_^"));
    list.rd->SetCharsToDouble(QStringLiteral("'"));
    list.rd->SetConversionSequence(QStringLiteral("[a]"));
    list.rd->AddConditions() << condition;
    // A pointer of its own for the slot below: a reference to the local list would dangle once
    // this function returns.
    TADORefreshData* rd = list.rd;
    // The click reads the list again in the new order, without a sort of the rows held first.
    grid->SetSortRows(false);
    core::Connect(grid, &platform::grid::TXDBGrid::OnTitleClick, owner,
                  [rd](int) { rd->Refresh(true); });
    return list;
}

// Both constructors convert implicitly, which lets a ToolButtonSpec be written with either an icon
// name or a standard pixmap in its icon place.
ToolIcon::ToolIcon(const char* name) : icon(platform::ui::Icon(QString::fromLatin1(name))) {}

ToolIcon::ToolIcon(QStyle::StandardPixmap pixmap) : icon(platform::ui::Icon(pixmap)) {}

// The commands that follow fix the object name, hint and icon of a usual button, leaving the
// caller its slot and action. caption and width are not given, so AddToolButtons sees the defaults
// of ToolButtonSpec for them.
ToolButtonSpec AddCommand(platform::ui::TFlatButton** slot, std::function<void()> click) {
    return {slot, "sbDodaj", "Dodaj", "list-add", std::move(click)};
}

ToolButtonSpec EditCommand(platform::ui::TFlatButton** slot, std::function<void()> click) {
    return {slot, "sbEdytuj", "Edytuj", "document-edit", std::move(click)};
}

ToolButtonSpec DeleteCommand(platform::ui::TFlatButton** slot, std::function<void()> click) {
    return {slot, "sbUsun", "Usuń", "edit-delete", std::move(click)};
}

// Printing and the Excel export take their icon from the caller, while adding, editing and
// deleting have fixed ones.
ToolButtonSpec PrintCommand(platform::ui::TFlatButton** slot, std::function<void()> click,
                            ToolIcon icon) {
    return {slot, "sbDrukujMaszyny", "Drukuj", std::move(icon), std::move(click)};
}

ToolButtonSpec ExcelCommand(platform::ui::TFlatButton** slot, std::function<void()> click,
                            ToolIcon icon) {
    return {slot, "sbExcel", "Eksportuj do Excel", std::move(icon), std::move(click)};
}

// Works on its own copy, so a usual command can get another object name in place:
// Renamed(AddCommand(slot, click), "sbDodajWpis") changes nothing but the name.
ToolButtonSpec Renamed(ToolButtonSpec spec, const char* name) {
    spec.name = name;
    return spec;
}

void AddToolButtons(QWidget* bar, QBoxLayout* layout, QObject* owner,
                    const std::vector<ToolButtonSpec>& buttons) {
    AddToolButtons(bar, layout, owner, buttons, 30);
}

// Buttons are added in the order of the specs. The slot, caption, width and action are optional,
// each used only when given.
void AddToolButtons(QWidget* parent, QBoxLayout* layout, QObject* owner,
                    const std::vector<ToolButtonSpec>& buttons, int size) {
    for (const ToolButtonSpec& spec : buttons) {
        auto* button =
            NewToolButton(parent, spec.name, QString::fromUtf8(spec.hint), spec.icon.icon, size);
        if (spec.caption)
            button->setText(QString::fromUtf8(spec.caption));
        // Applied after the square size, so it overrides the width alone: size 30 with width 80
        // gives a button of 80 by 30.
        if (spec.width > 0)
            button->setFixedWidth(spec.width);
        // The slot is filled before the click is connected, so the action can rely on the caller's
        // pointer.
        if (spec.slot)
            *spec.slot = button;
        if (spec.click)
            core::Connect(button, &QAbstractButton::clicked, owner, spec.click);
        layout->addWidget(button);
    }
}

// A grid without a unique name is left as built. The main window's layout file is preferred, and
// the grid's own LoadLayout() serves when there is no main window or it has no such file.
void LoadGridLayout(platform::grid::TXDBGrid* grid) {
    if (grid->UniqueName().isEmpty())
        return;
    if (core::MainForm && core::MainForm->GridLayoutIni)
        grid->LoadLayout(core::MainForm->GridLayoutIni.get());
    else
        grid->LoadLayout();
}

// A bold caption with a filled background; the margins lie inside the label, so they widen the
// coloured band round the text.
QLabel* NewCaptionBand(const QString& text, QWidget* parent, const QColor& colour,
                       const QMargins& margins) {
    QLabel* band = NewBoldCaption(text, parent);
    band->setContentsMargins(margins);
    band->setAutoFillBackground(true);
    platform::ui::setBackground(band, colour);
    return band;
}

// A folding panel that starts folded and shows or hides its body by itself. It is NewFilterPanel
// with the name replaced and, with atBottom, the alignment too. Unlike FitFoldedContent, the slot
// only switches visibility: the height of the body is left to the layout.
CaptionedPanel NewCaptionedPanel(QWidget* parent, QAnyStringView panelName, bool atBottom,
                                 const QString& caption, QAnyStringView bodyName,
                                 int unfoldedSize) {
    CaptionedPanel folding;
    QVBoxLayout* layout = nullptr;
    TXPanel* panel = NewFilterPanel(parent, &layout);
    folding.panel = panel;
    panel->setObjectName(panelName);
    if (atBottom)
        panel->SetAlign(TXPanel::TAlign::Bottom);
    // Zero or less keeps the unfolded size the panel already has.
    if (unfoldedSize > 0)
        panel->SetUnfoldedSize(unfoldedSize);
    panel->SetPanelSize(TXPanel::FoldedSize);
    layout->addWidget(NewBoldCaption(caption, panel));
    QWidget* body = new QWidget(panel);
    folding.body = body;
    body->setObjectName(bodyName);
    layout->addWidget(body, 1);
    body->hide();
    core::Connect(panel, &TXPanel::OnChangeState, panel,
                  [panel, body] { body->setVisible(!panel->Folded()); });
    return folding;
}

// Installs a layout on frame, so frame must not have one yet. The first page is shown at the
// start, whatever the adding of pages selected.
QTabWidget* NewFramePages(QWidget* frame, const std::vector<FramePage>& pages) {
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tabs = new QTabWidget(frame);
    tabs->setObjectName(QStringLiteral("apcMain"));
    AddFramePages(tabs, pages);
    tabs->setCurrentIndex(0);
    layout->addWidget(tabs);
    return tabs;
}

// Each slot must be non-null: unlike the slots of buttons and check boxes, it is written without a
// test. Pages go after the tabs already present, so this can also extend a tab widget.
void AddFramePages(QTabWidget* tabs, const std::vector<FramePage>& pages) {
    for (const FramePage& spec : pages) {
        // Made without a parent, as addTab takes the page over.
        auto* page = new QWidget;
        page->setObjectName(QLatin1String(spec.name));
        *spec.slot = page;
        tabs->addTab(page, QString::fromUtf8(spec.caption));
    }
}

// Shows the list's print button and binds it to the list's own printing; ShowMainWindowListPrint
// is the variant that prints through the main window.
void ShowListPrint(TxfmLstBaz* list, const QString& title) {
    list->sbDrukujMaszyny->show();
    list->BindClick(list->sbDrukujMaszyny, [list, title] {
        // Built anew for each click, so whatever one printing writes into the options does not
        // reach the next. They last only for the call.
        core::TStringMap options{{QStringLiteral("TYTUL"), title}};
        list->PrintList(&options);
    });
}

QVBoxLayout* AddToolColumn(QWidget* parent, QHBoxLayout* row, QObject* owner,
                           const std::vector<ToolButtonSpec>& buttons) {
    auto* column = new QVBoxLayout;
    column->setContentsMargins(2, 2, 2, 2);
    row->addLayout(column);
    AddToolButtons(parent, column, owner, buttons);
    // Takes up the remaining height, keeping the buttons together at the top.
    column->addStretch(1);
    return column;
}

// Makes the panel, its bold caption and an empty body, but neither folds the panel nor connects
// its state. NewCaptionedFilter adds the folding on top.
CaptionedPanel NewCaptionedFilterPanel(QWidget* parent, const QString& caption,
                                       QAnyStringView bodyName, int rightMargin) {
    CaptionedPanel captioned;
    QVBoxLayout* layout = nullptr;
    captioned.panel = NewFilterPanel(parent, &layout, rightMargin);
    layout->addWidget(NewBoldCaption(caption, captioned.panel));
    captioned.body = new QWidget(captioned.panel);
    captioned.body->setObjectName(bodyName);
    layout->addWidget(captioned.body, 1);
    return captioned;
}

// Builds a list's complete filter panel: a header line with the caption and whatever fillHeader
// adds, then a body filled by fillBody. fillHeader may be empty, fillBody may not. The finished
// panel is stored in the list, replacing the pointer of an earlier one.
void AddListFilter(TxfmLstBaz* list, QAnyStringView bodyName,
                   const std::function<void(TXPanel* panel, QHBoxLayout* header)>& fillHeader,
                   const std::function<void(QWidget* body, QHBoxLayout* row)>& fillBody) {
    QVBoxLayout* filterLayout = nullptr;
    TXPanel* panel = NewFilterPanel(list, &filterLayout);
    auto* header = new QHBoxLayout;
    header->addWidget(NewBoldCaption(QStringLiteral("F I L T R O W A N I E"), panel));
    if (fillHeader)
        fillHeader(panel, header);
    header->addStretch(1);
    filterLayout->addLayout(header);
    auto* body = new QWidget(panel);
    body->setObjectName(bodyName);
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    fillBody(body, row);
    filterLayout->addWidget(body, 1);
    // Comes after the filling, so the finished body is folded away with all its controls.
    FoldAtStart(panel, body, 104);
    // Under the filter bar.
    auto* layout = static_cast<QVBoxLayout*>(list->layout());
    // With paFilters at position 1 the panel goes in at 2. Were paFilters not in this layout,
    // indexOf would give -1 and the panel would land at the top.
    layout->insertWidget(layout->indexOf(list->paFilters) + 1, panel);
    core::Connect(panel, &TXPanel::OnChangeState, list,
                  [panel, body] { FitFoldedContent(panel, body); });
    list->pnlFiltrowanie = panel;
}

// The body is a single panel of frozen conditions. It takes the list's rdMain as it stands now, so
// that must be set before this call, whereas the refresh runs through the list whenever the panel
// asks for it.
void AddListFrozenConditionsFilter(
    TxfmLstBaz* list, QAnyStringView bodyName,
    const std::function<void(TXPanel* panel, QHBoxLayout* header)>& fillHeader) {
    AddListFilter(list, bodyName, fillHeader, [list](QWidget* body, QHBoxLayout* row) {
        auto* conditions = new TFrozenConditionsPanel(body);
        conditions->SetRefreshData(list->rdMain);
        conditions->SetRefresh([list] { list->RefreshList(0); });
        row->addWidget(conditions, 1);
        list->paMrozenieFiltracji = conditions;
    });
}

// Binds both the print and the Excel button to the main window, which gets the grid dbMain and the
// title or the export name. Each click tests for the main window again, since it may be missing by
// then.
void ShowMainWindowListPrint(TxfmLstBaz* list, const QString& title, const QString& exportName) {
    list->sbDrukujMaszyny->show();
    list->BindClick(list->sbDrukujMaszyny, [list, title] {
        if (core::MainForm)
            core::MainForm->PrintGrid(list->dbMain, title, 0);
    });
    list->BindClick(list->sbExcel, [list, exportName] {
        if (core::MainForm)
            core::MainForm->ExportGridToExcel(list->dbMain, exportName);
    });
    // It exports through the main window, not through the list services.
    list->setExportAvailable([] { return core::MainForm != nullptr; });
}
