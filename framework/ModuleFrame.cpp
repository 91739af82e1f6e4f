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

QButtonGroup* AddMachineKindChoice(QWidget* panel, QHBoxLayout* header, QObject* owner) {
    auto* group = new QButtonGroup(owner);
    group->setObjectName(QStringLiteral("grRodzaj"));
    const QString kinds[] = {QStringLiteral("Wszystko"), QStringLiteral("Maszyny"),
                             QStringLiteral("Osprzęt"), QStringLiteral("Narzędzia")};
    for (int i = 0; i < 4; ++i) {
        auto* kind = new QRadioButton(kinds[i], panel);
        kind->setObjectName(QStringLiteral("grRodzaj%1").arg(i));
        group->addButton(kind, i);
        header->addWidget(kind);
    }
    group->button(0)->setChecked(true);
    return group;
}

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
        picker->setPickerDate(QDate::currentDate());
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
    grid->SetUniqueName(layoutName);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->SetMultiSelect(true);
    return grid;
}

QFrame* NewToolBar(QWidget* parent, const QColor& colour, QHBoxLayout** layout) {
    auto* bar = new QFrame(parent);
    bar->setObjectName(QStringLiteral("pnlAction"));
    if (colour.isValid())
        platform::ui::setBackground(bar, colour);
    auto* tools = new QHBoxLayout(bar);
    tools->setContentsMargins(4, 2, 4, 2);
    if (layout)
        *layout = tools;
    return bar;
}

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

platform::ui::TFlatButton* AddListSendRemarksButton(TxfmLstBaz* list, const char* iconName) {
    auto* button =
        NewToolButton(list->paSearch, "sbWyslijUwagi", QStringLiteral("Wyślij uwagi"), iconName);
    static_cast<QHBoxLayout*>(list->paSearch->layout())->addWidget(button);
    list->BindClick(button, [] {
        if (core::MainForm)
            core::MainForm->SendRemarks();
    });
    return button;
}

QLabel* NewBoldCaption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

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
    if (panel->Align() == TXPanel::TAlign::Top || panel->Align() == TXPanel::TAlign::Bottom)
        content->setFixedHeight(0);
    content->hide();
    panel->UpdateArrow();
}

void FitFoldedContent(TXPanel* panel, QWidget* content) {
    const bool folded = panel->Folded();
    const int size = folded ? 0 : std::max(0, panel->UnfoldedSize() - 23);
    if (panel->Align() == TXPanel::TAlign::Top || panel->Align() == TXPanel::TAlign::Bottom)
        content->setFixedHeight(size);
    else
        content->setFixedWidth(size);
    content->setVisible(!folded);
}

CaptionedFilter NewCaptionedFilter(QWidget* parent, QAnyStringView panelName,
                                   QAnyStringView bodyName, int unfoldedSize) {
    CaptionedFilter filter;
    const CaptionedPanel captioned =
        NewCaptionedFilterPanel(parent, QStringLiteral("F I L T R O W A N I E"), bodyName);
    filter.panel = captioned.panel;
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

FrozenConditionsFilter NewFrozenConditionsFilter(
    QWidget* parent, QAnyStringView bodyName, TxRefreshData* rd, std::function<void()> refresh,
    const std::function<void(TXPanel* panel, QHBoxLayout* header)>& fillHeader) {
    FrozenConditionsFilter filter;
    QVBoxLayout* layout = nullptr;
    filter.panel = NewFilterPanel(parent, &layout);
    auto* header = new QHBoxLayout;
    header->addWidget(NewBoldCaption(QStringLiteral("F I L T R O W A N I E"), filter.panel));
    if (fillHeader)
        fillHeader(filter.panel, header);
    header->addStretch(1);
    layout->addLayout(header);
    filter.body = new QWidget(filter.panel);
    filter.body->setObjectName(bodyName);
    auto* inner = new QHBoxLayout(filter.body);
    inner->setContentsMargins(0, 0, 0, 0);
    filter.conditions = new TFrozenConditionsPanel(filter.body);
    filter.conditions->SetRefreshData(rd);
    filter.conditions->SetRefresh(std::move(refresh));
    inner->addWidget(filter.conditions, 1);
    layout->addWidget(filter.body, 1);
    FoldAtStart(filter.panel, filter.body, 104);
    return filter;
}

namespace {

// The details panel at the right, folded at start: the caption and the scroller with the
// details in a content widget, or with captionOnPanel straight on the panel (the content is
// then the scroller, and the caption stays shown folded).
DetailsPanel buildDetailsPanel(QWidget* parent, QAnyStringView panelName, const QString& caption,
                               QAnyStringView detailsName, int scrollStep,
                               const QMargins& margins = {2, 26, 2, 2},
                               QAnyStringView scrollerName = "PageScroller1",
                               bool captionOnPanel = false) {
    DetailsPanel details;
    details.panel = new TXPanel(parent);
    details.panel->setObjectName(panelName);
    details.panel->SetAlign(TXPanel::TAlign::Right);
    details.panel->SetArrowBitmaps(TXPanel::DefaultArrowBitmaps());
    auto* panelLayout = new QVBoxLayout(details.panel);
    panelLayout->setContentsMargins(margins);
    QWidget* host = details.panel;
    QVBoxLayout* inner = panelLayout;
    if (!captionOnPanel) {
        details.content = new QWidget(details.panel);
        host = details.content;
        inner = new QVBoxLayout(details.content);
        inner->setContentsMargins(0, 0, 0, 0);
    }
    inner->addWidget(NewBoldCaption(caption, host));
    details.scroller = new QScrollArea(host);
    details.scroller->setObjectName(scrollerName);
    details.scroller->setWidgetResizable(true);
    if (scrollStep > 0)
        details.scroller->verticalScrollBar()->setSingleStep(scrollStep);
    details.details = new TDBDetails;
    details.details->setObjectName(detailsName);
    details.scroller->setWidget(details.details);
    inner->addWidget(details.scroller, 1);
    if (captionOnPanel)
        details.content = details.scroller;
    else
        panelLayout->addWidget(details.content, 1);
    FoldAtStart(details.panel, details.content, 150);
    return details;
}

}  // namespace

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
    QObject::connect(all, &QAction::triggered, owner, [grid] { core::GridSelectAll(grid); });
    QObject::connect(invert, &QAction::triggered, owner,
                     [grid] { core::GridInvertSelection(grid); });
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid, &QWidget::customContextMenuRequested, owner,
                     [grid, menu](const QPoint& at) { menu->popup(grid->mapToGlobal(at)); });
    return menu;
}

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

bool DeleteMarkedRows(platform::grid::TXDBGrid* grid, const QString& keyField,
                      const QString& question,
                      const std::function<void(const QString&)>& deleteRow) {
    if (core::ShowAlert(core::AlertQuestion, question) != core::AlertYes)
        return false;
    QStringList marked;
    if (core::GetGridSelection(grid, keyField, &marked) == 1)
        for (const QString& key : marked)
            deleteRow(key);
    return true;
}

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
    for (const auto& [field, title] : columns)
        grid->AddColumn(QString::fromLatin1(field), QString::fromUtf8(title), 100);
    if (setUpGrid)
        setUpGrid(grid);
    QObject::connect(grid, &platform::grid::TXDBGrid::OnMouseUp, owner,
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
    TADORefreshData* rd = list.rd;
    QObject::connect(grid, &platform::grid::TXDBGrid::OnTitleClick, owner,
                     [rd](int) { rd->Refresh(true); });
    return list;
}

ToolIcon::ToolIcon(const char* name) : icon(platform::ui::Icon(QString::fromLatin1(name))) {}

ToolIcon::ToolIcon(QStyle::StandardPixmap pixmap) : icon(platform::ui::Icon(pixmap)) {}

ToolButtonSpec AddCommand(platform::ui::TFlatButton** slot, std::function<void()> click) {
    return {slot, "sbDodaj", "Dodaj", "list-add", std::move(click)};
}

ToolButtonSpec EditCommand(platform::ui::TFlatButton** slot, std::function<void()> click) {
    return {slot, "sbEdytuj", "Edytuj", "document-edit", std::move(click)};
}

ToolButtonSpec DeleteCommand(platform::ui::TFlatButton** slot, std::function<void()> click) {
    return {slot, "sbUsun", "Usuń", "edit-delete", std::move(click)};
}

ToolButtonSpec PrintCommand(platform::ui::TFlatButton** slot, std::function<void()> click,
                            ToolIcon icon) {
    return {slot, "sbDrukujMaszyny", "Drukuj", std::move(icon), std::move(click)};
}

ToolButtonSpec ExcelCommand(platform::ui::TFlatButton** slot, std::function<void()> click,
                            ToolIcon icon) {
    return {slot, "sbExcel", "Eksportuj do Excel", std::move(icon), std::move(click)};
}

ToolButtonSpec Renamed(ToolButtonSpec spec, const char* name) {
    spec.name = name;
    return spec;
}

void AddToolButtons(QWidget* bar, QBoxLayout* layout, QObject* owner,
                    const std::vector<ToolButtonSpec>& buttons) {
    AddToolButtons(bar, layout, owner, buttons, 30);
}

void AddToolButtons(QWidget* parent, QBoxLayout* layout, QObject* owner,
                    const std::vector<ToolButtonSpec>& buttons, int size) {
    for (const ToolButtonSpec& spec : buttons) {
        auto* button =
            NewToolButton(parent, spec.name, QString::fromUtf8(spec.hint), spec.icon.icon, size);
        if (spec.caption)
            button->setText(QString::fromUtf8(spec.caption));
        if (spec.width > 0)
            button->setFixedWidth(spec.width);
        if (spec.slot)
            *spec.slot = button;
        if (spec.click)
            QObject::connect(button, &QAbstractButton::clicked, owner,
                             [click = spec.click] { click(); });
        layout->addWidget(button);
    }
}

namespace {

template <typename T>
void keep(T** slot, T* part) {
    if (slot)
        *slot = part;
}

void keepButton(QObject* owner, const ToolSlot& slot, platform::ui::TFlatButton* button) {
    keep(slot.slot, button);
    if (slot.click)
        QObject::connect(button, &QAbstractButton::clicked, owner,
                         [click = slot.click] { click(); });
}

// The top bar's search as the bar declares it.
ToolBarSearch addSearch(QObject* owner, QWidget* bar, QHBoxLayout* tools, const TopBarSpec& spec) {
    tools->addSpacing(12);
    const ToolBarSearch search = AddToolBarSearch(bar, tools, spec.searchWidth);
    if (spec.searchColumnWidth > 0)
        search.column->setMinimumWidth(spec.searchColumnWidth);
    keep(spec.searchColumn, search.column);
    keep(spec.searchText, search.text);
    keep(spec.searchCaption, search.caption);
    if (!spec.anyKeys)
        QObject::connect(search.text, &TXEdit::OnKeyPress, owner,
                         [](QChar& key) { key = core::FilterKey(key); });
    if (spec.searchChanged)
        QObject::connect(search.text, &QLineEdit::textChanged, owner,
                         [changed = spec.searchChanged] { changed(); });
    return search;
}

}  // namespace

ModuleFrameBuilder::ModuleFrameBuilder(QWidget* frame)
    : frame_(frame), layout_(new QVBoxLayout(frame)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
}

QFrame* ModuleFrameBuilder::topBar(const TopBarSpec& spec) {
    QHBoxLayout* tools = nullptr;
    QFrame* bar = NewToolBar(frame_, spec.colour, &tools);
    keep(spec.bar, bar);
    const int size = spec.buttonSize;
    AddToolButtons(bar, tools, frame_, spec.commands, size);
    if (spec.fill)
        spec.fill(bar, tools);
    if (spec.search) {
        const ToolBarSearch search = addSearch(frame_, bar, tools, spec);
        searchColumn_ = search.column;
        searchText_ = search.text;
    }
    AddToolButtons(bar, tools, frame_, spec.afterSearch, size);
    if (spec.standardEnd) {
        AddToolButtons(bar, tools, frame_,
                       {{spec.showAll.slot, "sbPokazWszystko", "Pokaż Wszystko", "view-refresh",
                         spec.showAll.click},
                        {spec.columns.slot, "sbKolumny", "Wybierz Kolumny", "view-list-details",
                         spec.columns.click}},
                       size);
    }
    ToolSlot remarks = spec.remarks;
    if (!remarks.click)
        remarks.click = [] {
            if (core::MainForm)
                core::MainForm->SendRemarks();
        };
    QWidget* end = bar;
    QBoxLayout* endLayout = tools;
    tools->addStretch(1);
    if (spec.rightPanelName) {
        end = new QWidget(bar);
        end->setObjectName(QLatin1String(spec.rightPanelName));
        endLayout = new QHBoxLayout(end);
        endLayout->setContentsMargins(0, 0, 0, 0);
        AddToolButtons(end, endLayout, frame_, spec.rightCommands, size);
    }
    if (spec.remarksButton) {
        auto* sendRemarks = NewToolButton(end, "sbWyslijUwagi", QStringLiteral("Wyślij uwagi"),
                                          spec.remarksIcon, size);
        endLayout->addWidget(sendRemarks);
        keepButton(frame_, remarks, sendRemarks);
    }
    if (end != bar)
        tools->addWidget(end);
    layout_->addWidget(bar);
    return bar;
}

TXPanel* ModuleFrameBuilder::filterPanel(const FilterPanelSpec& spec) {
    QVBoxLayout* filterLayout = nullptr;
    TXPanel* panel = NewFilterPanel(frame_, &filterLayout, spec.rightMargin);
    keep(spec.panel, panel);
    QLabel* caption = NewBoldCaption(spec.caption, panel);
    if (spec.machineKind) {
        auto* header = new QHBoxLayout;
        header->addWidget(caption);
        header->addSpacing(spec.headerGap);
        QButtonGroup* kind = AddMachineKindChoice(panel, header, frame_);
        *spec.machineKind = kind;
        if (spec.kindChosen)
            QObject::connect(kind, &QButtonGroup::idToggled, frame_,
                             [chosen = spec.kindChosen](int, bool checked) {
                                 if (checked)
                                     chosen();
                             });
        header->addStretch(1);
        filterLayout->addLayout(header);
    } else {
        filterLayout->addWidget(caption);
    }
    auto* body = new QWidget(panel);
    body->setObjectName(QLatin1String(spec.bodyName));
    keep(spec.body, body);
    if (spec.makeGrid) {
        QGridLayout* grid = spec.makeGrid(body);
        conditions_ = new TFrozenConditionsPanel(body);
        const QRect& cell = spec.conditionsCell;
        grid->addWidget(conditions_, cell.y(), cell.x(), cell.height(), cell.width());
        if (spec.fillGridAfter)
            spec.fillGridAfter(body, grid);
    } else {
        auto* row = new QHBoxLayout(body);
        row->setContentsMargins(0, 0, 0, 0);
        if (spec.fill)
            spec.fill(body, row);
        conditions_ =
            spec.makeConditions ? spec.makeConditions(body) : new TFrozenConditionsPanel(body);
        row->addWidget(conditions_, spec.conditionsStretch);
        if (spec.fillAfter)
            spec.fillAfter(body, row);
    }
    keep(spec.conditions, conditions_);
    filterLayout->addWidget(body, 1);
    FoldAtStart(panel, body, spec.unfoldedSize);
    const bool shownFolded = spec.shownFolded;
    body->setVisible(shownFolded);
    QObject::connect(panel, &TXPanel::OnChangeState, frame_,
                     [panel, body, shownFolded, folded = spec.folded] {
                         FitFoldedContent(panel, body);
                         if (shownFolded)
                             body->show();
                         if (folded)
                             folded();
                     });
    layout_->addWidget(panel);
    return panel;
}

platform::grid::TXDBGrid* ModuleFrameBuilder::listWithDetails(const ListGridSpec& spec,
                                                              const DetailsSpec& detailsSpec) {
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    platform::grid::TXDBGrid* grid = NewListGrid(frame_, frame_, spec);
    grid_ = grid;
    body->addWidget(grid, 1);

    const DetailsPanel details =
        buildDetailsPanel(frame_, detailsSpec.panelName, detailsSpec.caption,
                          detailsSpec.detailsName, detailsSpec.scrollStep, detailsSpec.margins,
                          detailsSpec.scrollerName, detailsSpec.captionOnPanel);
    keep(detailsSpec.panel, details.panel);
    keep(detailsSpec.content, details.content);
    keep(detailsSpec.scroller, details.scroller);
    keep(detailsSpec.details, details.details);
    QObject::connect(details.panel, &TXPanel::OnChangeState, frame_,
                     [details, fitsItself = detailsSpec.fitsItself,
                      onPanel = detailsSpec.captionOnPanel, folded = detailsSpec.folded] {
                         if (!fitsItself && onPanel)
                             details.content->setVisible(!details.panel->Folded());
                         else if (!fitsItself)
                             FitFoldedContent(details.panel, details.content);
                         if (folded)
                             folded();
                     });
    body->addWidget(details.panel);
    layout_->addLayout(body, 1);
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
    QTabWidget* tabs = spec.makeTabs ? spec.makeTabs(panel) : NewDrawnPageControl(panel);
    tabs->setObjectName(QLatin1String(spec.tabsName));
    keep(spec.tabs, tabs);
    info->addWidget(tabs, 1);
    layout_->addWidget(panel);
    return tabs;
}

TADORefreshData* ModuleFrameBuilder::list(const ModuleListSpec& spec) {
    return NewModuleList(frame_, grid_, spec, searchColumn_, searchText_, conditions_);
}

void LoadGridLayout(platform::grid::TXDBGrid* grid) {
    if (grid->UniqueName().isEmpty())
        return;
    if (core::MainForm && core::MainForm->GridLayoutIni)
        grid->LoadLayout(core::MainForm->GridLayoutIni.get());
    else
        grid->LoadLayout();
}

void StartModuleList(platform::grid::TXDBGrid* grid, TXComboBox* searchColumn, TXEdit* searchText,
                     TDBDetails* details, TxDataSet* query, const std::function<void()>& refresh,
                     const std::function<void(TXComboBox*)>& chooseSearch) {
    searchColumn->clear();
    {
        const QSignalBlocker block(searchText);
        searchText->clear();
    }
    refresh();
    searchColumn->FillFromGrid(grid, true);
    if (chooseSearch)
        chooseSearch(searchColumn);
    else
        searchColumn->setCurrentIndex(-1);
    QStringList labels;
    core::FillDetailsLabels(labels, grid);
    details->SetLabels(labels);
    details->SetDataSource(query);
    details->SetActive(true);
    LoadGridLayout(grid);
}

ModuleFrame::ModuleFrame(QWidget* owner) : QWidget(owner) {}

TopBarSpec ModuleFrame::standardTopBar(std::vector<ToolButtonSpec> commands,
                                       platform::grid::TXDBGrid** list,
                                       std::function<void()> search) {
    list_ = list;
    search_ = std::move(search);
    TopBarSpec bar;
    bar.bar = &pnlAction;
    bar.standardEnd = std::none_of(commands.begin(), commands.end(), [this](const auto& command) {
        return command.slot == &sbPokazWszystko || command.slot == &sbKolumny;
    });
    bar.commands = std::move(commands);
    bar.searchColumn = &xcbSzukaj;
    bar.searchText = &xeditSzukaj;
    bar.searchChanged = [this] { xeditSzukajChange(); };
    bar.showAll = {&sbPokazWszystko, [this] { sbPokazWszystkoClick(); }};
    bar.columns = {&sbKolumny, [this] { sbKolumnyClick(); }};
    bar.remarks.slot = &sbWyslijUwagi;
    return bar;
}

ToolButtonSpec ModuleFrame::showAllCommand(ToolIcon icon) {
    return {&sbPokazWszystko, "sbPokazWszystko", "Pokaż Wszystko", std::move(icon),
            [this] { sbPokazWszystkoClick(); }};
}

ToolButtonSpec ModuleFrame::columnsCommand(ToolIcon icon) {
    return {&sbKolumny, "sbKolumny", "Wybierz Kolumny", std::move(icon),
            [this] { sbKolumnyClick(); }};
}

void ModuleFrame::sbKolumnyClick() {
    core::TWidokKolumnForm chooser(this);
    chooser.ChooseColumns(*list_);
}

void ModuleFrame::xeditSzukajChange() {
    if (!xcbSzukaj->currentText().trimmed().isEmpty() && search_)
        search_();
}

void ModuleFrame::clearSearch() {
    ClearListSearch(xcbSzukaj, xeditSzukaj);
}

QLabel* NewCaptionBand(const QString& text, QWidget* parent, const QColor& colour,
                       const QMargins& margins) {
    QLabel* band = NewBoldCaption(text, parent);
    band->setContentsMargins(margins);
    band->setAutoFillBackground(true);
    platform::ui::setBackground(band, colour);
    return band;
}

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
    if (unfoldedSize > 0)
        panel->SetUnfoldedSize(unfoldedSize);
    panel->SetPanelSize(TXPanel::FoldedSize);
    layout->addWidget(NewBoldCaption(caption, panel));
    QWidget* body = new QWidget(panel);
    folding.body = body;
    body->setObjectName(bodyName);
    layout->addWidget(body, 1);
    body->hide();
    QObject::connect(panel, &TXPanel::OnChangeState, panel,
                     [panel, body] { body->setVisible(!panel->Folded()); });
    return folding;
}

QTabWidget* NewFramePages(QWidget* frame, const std::vector<FramePage>& pages) {
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tabs = new QTabWidget(frame);
    tabs->setObjectName(QStringLiteral("apcMain"));
    for (const FramePage& spec : pages) {
        auto* page = new QWidget;
        page->setObjectName(QLatin1String(spec.name));
        *spec.slot = page;
        tabs->addTab(page, QString::fromUtf8(spec.caption));
    }
    tabs->setCurrentIndex(0);
    layout->addWidget(tabs);
    return tabs;
}

void ShowListPrint(TxfmLstBaz* list, const QString& title) {
    list->sbDrukujMaszyny->show();
    list->BindClick(list->sbDrukujMaszyny, [list, title] {
        core::TStringMap options{{QStringLiteral("TYTUL"), title}};
        list->PrintList(&options);
    });
}

void ModuleFrame::startList(TDBDetails* details, TxDataSet* query,
                            const std::function<void()>& refresh,
                            const std::function<void(TXComboBox*)>& chooseSearch,
                            const std::function<void()>& started) {
    core::TWaitForm wait(this);
    wait.show();
    StartModuleList(
        *list_, xcbSzukaj, xeditSzukaj, details, query, refresh,
        chooseSearch ? chooseSearch : [](TXComboBox* column) { SelectFirstSearchField(column); });
    if (started)
        started();
    wait.hide();
}

void ModuleFrame::takeListKeys(std::function<bool()> hasRows, std::function<void()> add,
                               std::function<void()> edit, std::function<void()> remove) {
    hasRows_ = std::move(hasRows);
    add_ = std::move(add);
    edit_ = std::move(edit);
    remove_ = std::move(remove);
    (*list_)->installEventFilter(this);
}

bool ModuleFrame::eventFilter(QObject* watched, QEvent* event) {
    if (hasRows_ && watched == *list_ && event->type() == QEvent::KeyPress &&
        RunListKey(static_cast<QKeyEvent*>(event)->key(), hasRows_(), add_, edit_, remove_) ==
            ListKeyResult::Done)
        return true;
    return QWidget::eventFilter(watched, event);
}

QVBoxLayout* AddToolColumn(QWidget* parent, QHBoxLayout* row, QObject* owner,
                           const std::vector<ToolButtonSpec>& buttons) {
    auto* column = new QVBoxLayout;
    column->setContentsMargins(2, 2, 2, 2);
    row->addLayout(column);
    AddToolButtons(parent, column, owner, buttons);
    column->addStretch(1);
    return column;
}

platform::grid::TXDBGrid* NewListGrid(QWidget* parent, QWidget* owner, const ListGridSpec& spec) {
    platform::grid::TXDBGrid* grid = NewModuleGrid(parent, spec.name, spec.layoutName);
    keep(spec.grid, grid);
    for (const GridColumn& column : spec.columns)
        grid->AddColumn(QString::fromLatin1(column.field), QString::fromUtf8(column.title),
                        column.width > 0 ? column.width : spec.columnWidth);
    grid->SetSortData(true);
    grid->SetFieldName(spec.sortField);
    grid->SetColumnNr(spec.sortColumn);
    grid->SetAscendingSort(spec.ascending);
    grid->SetFormatColumnTitles(spec.formatTitles);
    grid->SetShowSortDirection(true);
    if (spec.paintCells)
        grid->SetOnDrawColumnCell([grid](QPainter& painter, const QRect& rect, int recNo,
                                         int column, const platform::grid::TGridDrawState& state) {
            core::PaintGridCell(*grid, painter, rect, recNo, column, state);
        });
    if (spec.selectionMenu)
        keep(spec.menu, AddGridSelectionMenu(grid, owner, spec.separatedMenu));
    return grid;
}

TADORefreshData* NewModuleList(QWidget* owner, platform::grid::TXDBGrid* grid,
                               const ModuleListSpec& spec, TXComboBox* searchColumn,
                               TXEdit* searchText, TFrozenConditionsPanel* conditions) {
    auto* query = new TxDataSet(owner);
    query->setObjectName(QLatin1String(spec.queryName));
    query->SetSql(spec.sql.isEmpty() ? QStringLiteral("select * from ") + spec.view : spec.sql);
    query->AddGrid(grid);
    keep(spec.query, query);
    auto* rd = new TADORefreshData(owner);
    rd->setObjectName(QLatin1String(spec.rdName));
    rd->SetViewName(spec.view);
    rd->SetPrimaryKey(spec.key);
    if (!spec.rowKey.isEmpty())
        rd->SetRowKey(spec.rowKey);
    rd->SetMainQuery(query);
    rd->SetMainGrid(grid);
    rd->SetMainCombo(searchColumn);
    rd->SetMainEdit(searchText);
    rd->SetSortData(true);
    rd->SetUseFilters(true);
    if (!spec.secondOrderField.isEmpty())
        rd->SetSecondOrderField(spec.secondOrderField);
    if (!spec.plainSearch) {
        rd->SetSpecialChars(QStringLiteral("[]-_^"));
        rd->SetCharsToDouble(QStringLiteral("'"));
        rd->SetConversionSequence(QStringLiteral("[a]"));
    }
    if (!spec.conditions.isEmpty())
        rd->AddConditions() << spec.conditions;
    keep(spec.rd, rd);
    if (conditions) {
        conditions->SetRefreshData(rd);
        conditions->SetRefresh(spec.conditionsChanged ? spec.conditionsChanged : [] {});
    }
    if (spec.edit)
        QObject::connect(grid, &platform::grid::TXDBGrid::OnDblClick, owner,
                         [edit = spec.edit] { edit(); });
    if (spec.keyUp)
        QObject::connect(grid, &platform::grid::TXDBGrid::OnKeyUp, owner, spec.keyUp);
    QObject::connect(grid, &platform::grid::TXDBGrid::OnMouseUp, owner,
                     [grid](Qt::MouseButton, Qt::KeyboardModifiers modifiers) {
                         core::GridShiftClick(grid, modifiers);
                     });
    if (spec.titleClick)
        QObject::connect(grid, &platform::grid::TXDBGrid::OnTitleClick, owner,
                         [click = spec.titleClick](int) { click(); });
    if (spec.titleClickAt)
        QObject::connect(grid, &platform::grid::TXDBGrid::OnTitleClick, owner, spec.titleClickAt);
    return rd;
}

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

void PlaceListFilter(TxfmLstBaz* list, TXPanel* panel, QWidget* body) {
    auto* layout = static_cast<QVBoxLayout*>(list->layout());
    layout->insertWidget(layout->indexOf(list->paFilters) + 1, panel);
    QObject::connect(panel, &TXPanel::OnChangeState, list, [list, panel, body] {
        list->RunGuarded([panel, body] { FitFoldedContent(panel, body); });
    });
}

FrozenConditionsFilter AddListFrozenConditionsFilter(
    TxfmLstBaz* list, QAnyStringView bodyName,
    const std::function<void(TXPanel* panel, QHBoxLayout* header)>& fillHeader) {
    const FrozenConditionsFilter filter = NewFrozenConditionsFilter(
        list, bodyName, list->rdMain, [list] { list->RefreshList(0); }, fillHeader);
    PlaceListFilter(list, filter.panel, filter.body);
    return filter;
}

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
}
