#include "framework/ModuleFrame.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/uLogAppGrid.h"
#include "framework/DBDetails.h"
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

platform::ui::TFlatButton* AddSendRemarksButton(QWidget* bar, QHBoxLayout* layout,
                                                const char* iconName) {
    auto* button = NewToolButton(bar, "sbWyslijUwagi", QStringLiteral("Wyślij uwagi"), iconName);
    layout->addStretch(1);
    layout->addWidget(button);
    return button;
}

ToolBarEnd AddToolBarEnd(QWidget* bar, QHBoxLayout* layout, const char* remarksIcon) {
    ToolBarEnd end;
    layout->addSpacing(12);
    end.search = AddToolBarSearch(bar, layout);
    end.showAll =
        NewToolButton(bar, "sbPokazWszystko", QStringLiteral("Pokaż Wszystko"), "view-refresh");
    end.columns =
        NewToolButton(bar, "sbKolumny", QStringLiteral("Wybierz Kolumny"), "view-list-details");
    layout->addWidget(end.showAll);
    layout->addWidget(end.columns);
    end.sendRemarks = AddSendRemarksButton(bar, layout, remarksIcon);
    return end;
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

DetailsPanel NewDetailsPanel(QWidget* parent, QAnyStringView panelName, const QString& caption,
                             QAnyStringView detailsName, int scrollStep) {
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
    if (scrollStep > 0)
        details.scroller->verticalScrollBar()->setSingleStep(scrollStep);
    details.details = new TDBDetails;
    details.details->setObjectName(detailsName);
    details.scroller->setWidget(details.details);
    inner->addWidget(details.scroller, 1);
    panelLayout->addWidget(details.content, 1);
    FoldAtStart(details.panel, details.content, 150);
    return details;
}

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
