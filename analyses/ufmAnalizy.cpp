/*
 * Runs the analyses module's form: two tabs with machine summaries, one with a chart and one with
 * settings. The settings tab moves machines between an available and a chosen list, and the
 * profile FProfile is the shared state that carries the chosen machines, the date range and the
 * last chart to the other tabs. Entering the chart tab stores the controls into the profile,
 * refills the work tables from it and then draws the chart through a registered factory. A failed
 * fill sets m_fillFailed, which blocks drawing until a later fill succeeds. The work tables must
 * exist before the rest is built, and the profile must be loaded before the machine lists are
 * filtered.
 */
#include "analyses/ufmAnalizy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <array>

#include "analyses/uAnalizy.h"
#include "analyses/uProfilAnalizy.h"
#include "analyses/ufmMasZestLst.h"
#include "analyses/uxfmAnlWkr.h"
#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/WaitFormUnit.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "core/uLogAppGrid.h"
#include "framework/DrawnTabs.h"
#include "framework/FormInput.h"
#include "framework/MachineFilter.h"
#include "framework/ModuleFrame.h"
#include "framework/TFrozenConditionsPanel.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "framework/uInterface.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XPanel.h"
#include "platform/db/Query.h"
#include "platform/db/SystemFormats.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"

namespace analyses {

namespace {

// Used for reading the ids out of both machine lists, and these ids are what the profile stores.
const QString kMachineKey = QStringLiteral("id_mas");
constexpr int kButtonColumnWidth = 40;

// The position is the chart's id: it is the row in cbWykresy, the index of the factory and the
// number stored in the profile. Reordering the captions would therefore make a stored number open
// a different chart. The length 10 is repeated in the factory array and in the range checks.
const char* const kChartCaptions[10] = {
    "Współczynnik awaryjności maszyn",
    "Udział napraw poszczególnych maszyn w ogólnej liczbie napraw",
    "Udział przeglądów poszczególnych maszyn w ogólnej liczbie przeglądów",
    "Liczba napraw / przeglądów ogółem",
    "Wartość kosztów napraw / przeglądów ogółem",
    "Udział kosztów napraw / przeglądów w ogólnej wartości kosztów",
    "Współczynnik wykorzystania maszyn",
    "Obciążenie roboczogodzinowe maszyn",
    "Średni czas trwania awarii maszyn",
    "Procentowy udział napraw wg usterki jednego rodzaju w ogólnej liczbie usterek"};

// A static inside a function is built at the first call, so SetChartFactory also works when it is
// called during the start-up of another source file, before this file's own globals are ready.
std::array<ChartFactory, 10>& chartFactories() {
    static std::array<ChartFactory, 10> factories;
    return factories;
}

// Writes dates in the same short format the constructor parses them with, so a range survives the
// way into the profile and back.
QString shortDate(const QDate& date) {
    return date.toString(platform::db::shortDateFormat());
}

// A read-only machine list of the settings page over a saved query, sorted by kod_mas.
platform::grid::TXDBGrid* machineGrid(QWidget* parent, QWidget* owner, const char* name) {
    ListGridSpec spec;
    spec.name = name;
    spec.layoutName = QLatin1String(name);
    spec.columns = {{"kod_mas", "Kod"},
                    {"nazwa_mas", "Nazwa/Oznaczenie"},
                    {"nazwa_gru", "Grupa"},
                    {"nazwa_tma", "Typ"},
                    {"nr_fabryczny_mas", "Nr Fabryczny"},
                    {"nr_inwentarzowy_mas", "Nr Inwentarzowy"},
                    {"rok_produkcji_mas", "Rok Produkcji"},
                    {"data_zakupu_mas", "Zakup"},
                    {"data_odbioru_mas", "Odbiór"}};
    spec.sortField = QStringLiteral("kod_mas");
    spec.formatTitles = false;
    return NewListGrid(parent, owner, spec);
}

// The query and refresher of a machine list over view; a double click runs choose.
TADORefreshData* machineList(QWidget* owner, platform::grid::TXDBGrid* grid, TxDataSet** query,
                             const char* queryName, const char* rdName, const QString& view,
                             std::function<void()> choose, TXComboBox* searchColumn = nullptr,
                             TXEdit* searchText = nullptr) {
    // The search controls are optional: the list of available machines passes them, the list of
    // chosen machines does not and so has no search of its own.
    ModuleListSpec spec = ModuleListOver(view, kMachineKey, query, queryName, nullptr, rdName);
    spec.plainSearch = true;
    spec.edit = std::move(choose);
    spec.keyUp = [grid](int key, Qt::KeyboardModifiers modifiers) {
        core::GridSelectionKeyUp(key, modifiers, grid);
    };
    return NewModuleList(owner, grid, spec, searchColumn, searchText);
}

}  // namespace

// An id outside 0 to 9 is ignored, and a second call for the same id replaces the earlier factory.
void SetChartFactory(int id, ChartFactory factory) {
    if (id >= 0 && id < 10)
        chartFactories()[static_cast<size_t>(id)] = std::move(factory);
}

// The order matters: work tables, controls, profile, then the lists that are filtered by the
// profile. The tab, chart and range signals are connected last, so that setting the initial values
// neither stores a half-loaded state nor fills the tables.
TfmAnalizy::TfmAnalizy(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("TfmAnalizy"));
    const auto wait = std::make_unique<core::TWaitForm>(this);
    wait->show();
    // The work tables of this workstation: temporary tables of the connection, which the
    // charts' unqualified names reach before the database's own.
    CreateWorkTables();
    buildForm();
    for (int id = 0; id < 10; ++id) {
        FChartNames.insert(id, QString::fromUtf8(kChartCaptions[id]));
        cbWykresy->addItem(FChartNames.value(id));
    }
    // A combo box selects its first entry when one is added to an empty list, so the choice is
    // cleared until the profile's chart is known.
    cbWykresy->setCurrentIndex(-1);
    rdMain->Refresh(false);
    rdMainDst->Refresh(false);
    xcbSzukaj->clear();
    xcbSzukaj->FillFromGrid(dbgMaszynySrc, true);
    SelectFirstSearchField(xcbSzukaj);
    // These two are the dates of the machine filter and start at today; the analysed range has its
    // own pickers, set from the profile below.
    dtOd->setPickerDate(platform::clock::Today());
    dtDo->setPickerDate(platform::clock::Today());

    FProfile = std::make_unique<TProfilAnalizy>();
    FProfile->Load(FProfileSection);
    const QString format = platform::db::shortDateFormat();
    dtZakresOd->setPickerDate(QDate::fromString(FProfile->GetDateFrom(), format));
    dtZakresDo->setPickerDate(QDate::fromString(FProfile->GetDateTo(), format));

    pcAnalizy->setCurrentIndex(0);
    // Must come after Load, because it splits the machines into the two lists by the profile's ids
    // and then writes the chosen list back into the profile.
    ApplyMachineFilter();
    // The cost table is filled at each entry to the charts, with the chosen machines' costs of
    // the chosen period only, so the module opens with its lists at once.
    int last = FProfile->GetLastChart();
    // A stored number outside the ten charts becomes -1, which leaves the combo box without a
    // choice.
    if (last < 0 || last > 9)
        last = -1;
    cbWykresy->setCurrentIndex(last);
    // Page 0 is already current and its change signal is not connected yet, so the first summary
    // has to be made here.
    FSummaryList = newSummaryList(false, paZest);
    wait->hide();

    core::Connect(pcAnalizy, &QTabWidget::currentChanged, this, &TfmAnalizy::pcAnalizyChange);
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // restoring the last chart above does not draw it.
    core::Connect(cbWykresy, &QComboBox::activated, this, [this](int index) {
        // While the tables were not filled the chart chosen fills them first, as an entry
        // of the tab does.
        if (m_fillFailed && pcAnalizy->currentIndex() == 2) {
            // pcAnalizyChange draws the chart that the profile names, so the new choice has to be
            // in the profile first.
            StoreState();
            pcAnalizyChange(2);
            return;
        }
        CreateChart(index);
        StoreState();
    });
    // A changed range is only stored here. The work tables take it over at the next entry to the
    // chart tab.
    for (TXDateTimePicker* picker : {dtZakresOd, dtZakresDo})
        core::Connect(picker, &TXDateTimePicker::dateChanged, this, [this] { StoreState(); });
}

// The chart was given a bare pointer to the profile. FProfile is a member and would be destroyed
// before the base class deletes the child widgets, so the chart has to go first.
TfmAnalizy::~TfmAnalizy() {
    deleteChart();
    FProfile->Save();
}

// The order of the addTab calls fixes the page numbers that pcAnalizyChange tests: 0 summary, 1
// balance, 2 charts, 3 settings. A tab inserted between them would shift those numbers.
void TfmAnalizy::buildForm() {
    setAutoFillBackground(true);
    platform::ui::setBackground(this, platform::ui::winColor(14005919));
    ModuleFrameBuilder frame(this);
    TopBarSpec header;
    header.fill = [](QWidget* bar, QHBoxLayout* row) {
        row->addWidget(NewBoldCaption(QStringLiteral("ANALIZY"), bar));
    };
    header.search = false;
    header.standardEnd = false;
    header.remarks.slot = &sbWyslijUwagi;
    frame.topBar(header);

    pcAnalizy = NewDrawnPageControl(this);
    pcAnalizy->setObjectName(QStringLiteral("pcAnalizy"));
    frame.layout()->addWidget(pcAnalizy, 1);

    // This panel and the next one start empty but with a layout, because newSummaryList puts its
    // list into the panel's layout later.
    paZest = new QWidget;
    paZest->setObjectName(QStringLiteral("paZest"));
    new QVBoxLayout(paZest);
    paZest->layout()->setContentsMargins(0, 0, 0, 0);
    pcAnalizy->addTab(paZest, QStringLiteral("Zestawienie"));
    paBilansNaprawIPrzegladow = new QWidget;
    paBilansNaprawIPrzegladow->setObjectName(QStringLiteral("paBilansNaprawIPrzegladow"));
    new QVBoxLayout(paBilansNaprawIPrzegladow);
    paBilansNaprawIPrzegladow->layout()->setContentsMargins(0, 0, 0, 0);
    pcAnalizy->addTab(paBilansNaprawIPrzegladow, QStringLiteral("Bilans napraw i przeglądów"));

    auto* charts = new QWidget;
    auto* chartsLayout = new QVBoxLayout(charts);
    chartsLayout->setContentsMargins(4, 4, 4, 4);
    auto* chooser = new QHBoxLayout;
    chooser->addWidget(new QLabel(QStringLiteral("Wykres:"), charts));
    cbWykresy = new QComboBox(charts);
    cbWykresy->setObjectName(QStringLiteral("cbWykresy"));
    cbWykresy->setMaxVisibleItems(12);
    chooser->addWidget(cbWykresy, 1);
    chartsLayout->addLayout(chooser);
    paRodzic = new QWidget(charts);
    paRodzic->setObjectName(QStringLiteral("paRodzic"));
    new QVBoxLayout(paRodzic);
    paRodzic->layout()->setContentsMargins(0, 0, 0, 0);
    // The notice shares the layout of paRodzic with the chart, so it takes the chart's place when
    // the tables could not be filled.
    m_notRead = TxfmAnlWkr::NewNotReadNotice(paRodzic);
    static_cast<QVBoxLayout*>(paRodzic->layout())->addWidget(m_notRead, 1, Qt::AlignVCenter);
    chartsLayout->addWidget(paRodzic, 1);
    pcAnalizy->addTab(charts, QStringLiteral("  Wykresy  "));

    auto* settings = new QWidget;
    buildSettingsPage(settings);
    pcAnalizy->addTab(settings, QStringLiteral("  Ustawienia  "));
}

void TfmAnalizy::buildSettingsPage(QWidget* page) {
    ModuleFrameBuilder builder(page);
    QVBoxLayout* layout = builder.layout();
    TopBarSpec top;
    top.fill = [this](QWidget* toolBar, QHBoxLayout* bar) { fillRangeBar(toolBar, bar); };
    top.searchColumn = &xcbSzukaj;
    top.searchText = &xeditSzukaj;
    // Without a chosen column there is nothing to search by, so the lists are left as they are.
    top.searchChanged = [this] {
        if (!xcbSzukaj->currentText().trimmed().isEmpty())
            ApplyMachineFilter();
    };
    top.standardEnd = false;
    top.remarksButton = false;
    builder.topBar(top);

    const CaptionedPanel filterPanel =
        NewCaptionedFilterPanel(page, QStringLiteral("F I L T R O W A N I E"), "pnlFiltr", 2);
    pnlFiltrowanie = filterPanel.panel;
    pnlFiltrowanie->SetFolded(true);
    pnlFiltrowanie->SetUnfoldedSize(103);
    pnlFiltrowanie->SetPanelSize(TXPanel::FoldedSize);
    pnlFiltr = filterPanel.body;
    // Height 0 matches the folded start of the panel; the OnChangeState handler below keeps the
    // two in step.
    pnlFiltr->setFixedHeight(0);
    m_dateFilter = NewMachineDateFilter(pnlFiltr);
    // The members set below point to the same controls that m_dateFilter holds, so what the user
    // enters in them is what addConditions works from.
    const MachineDateFilter& dates = m_dateFilter;
    ckDataZakupu = dates.purchase;
    ckDataOdbioru = dates.acceptance;
    dtOd = dates.from;
    dtDo = dates.to;
    xcbLok = dates.location;
    sbFiltruj =
        NewToolButton(pnlFiltr, "sbFiltruj", QStringLiteral("Filtruj"), QStyle::SP_ArrowRight);
    QGridLayout* filter = dates.grid;
    filter->addWidget(dates.locationCaption, 0, 3);
    filter->addWidget(xcbLok, 0, 4);
    filter->addWidget(sbFiltruj, 0, 5);
    paMrozenieFiltracji = new TFrozenConditionsPanel(pnlFiltr);
    paMrozenieFiltracji->setObjectName(QStringLiteral("paMrozenieFiltracji"));
    filter->addWidget(paMrozenieFiltracji, 0, 6, 2, 1);
    filter->setColumnStretch(7, 1);
    layout->addWidget(pnlFiltrowanie);

    auto* lists = new QSplitter(Qt::Horizontal, page);
    lists->setObjectName(QStringLiteral("Splitter1"));
    paSrc = new QWidget(lists);
    paSrc->setObjectName(QStringLiteral("paSrc"));
    auto* src = new QHBoxLayout(paSrc);
    src->setContentsMargins(0, 0, 0, 0);
    auto* srcList = new QVBoxLayout;
    srcList->addWidget(NewBoldCaption(QStringLiteral("Dostępne Maszyny"), paSrc));
    dbgMaszynySrc = machineGrid(paSrc, this, "dbgMaszynySrc");
    srcList->addWidget(dbgMaszynySrc, 1);
    src->addLayout(srcList, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch(1);
    btnDodajMaszyne = NewToolButton(paSrc, "btnDodajMaszyne", QStringLiteral("Dodaj Maszynę"),
                                    QStyle::SP_ArrowRight);
    btnDodajMaszyne->setText(QStringLiteral(">>"));
    btnUsunMaszyne = NewToolButton(paSrc, "btnUsunMaszyne", QStringLiteral("Usuń Maszynę"),
                                   QStyle::SP_ArrowLeft);
    btnUsunMaszyne->setText(QStringLiteral("<<"));
    for (QWidget* button : {btnDodajMaszyne, btnUsunMaszyne}) {
        button->setFixedWidth(kButtonColumnWidth - 4);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    src->addLayout(buttons);
    auto* dest = new QWidget(lists);
    auto* destLayout = new QVBoxLayout(dest);
    destLayout->setContentsMargins(0, 0, 0, 0);
    destLayout->addWidget(NewBoldCaption(QStringLiteral("Maszyny Na Wykresach"), dest));
    dgrMaszynyDest = machineGrid(dest, this, "dgrMaszynyDest");
    destLayout->addWidget(dgrMaszynyDest, 1);
    layout->addWidget(lists, 1);

    // Shared by the button and the double click. It captures this and not the query, because
    // qMainSrc gets its value only further down; the checks run at the time of the click and skip
    // a closed or empty list.
    const auto add = [this] {
        if (qMainSrc->Active() && !qMainSrc->IsEmpty())
            AddSelectedMachines();
    };
    const auto remove = [this] {
        if (qMasDest->Active() && !qMasDest->IsEmpty())
            RemoveSelectedMachines();
    };
    rdMain = machineList(this, dbgMaszynySrc, &qMainSrc, "qMainSrc", "rdMain",
                         QStringLiteral("qMasMaszyny"), add, xcbSzukaj, xeditSzukaj);
    rdMainDst = machineList(this, dgrMaszynyDest, &qMasDest, "qMasDest", "rdMainDst",
                            QStringLiteral("qMasMaszyny2"), remove);
    paMrozenieFiltracji->SetRefreshData(rdMain);
    paMrozenieFiltracji->SetRefresh([this] { ApplyMachineFilter(); });

    // Unfolded, the body gets the panel's 103 less the folded size, which is the part the caption
    // keeps. The locations are read again at each unfolding, so the choice is not older than that.
    core::Connect(pnlFiltrowanie, &TXPanel::OnChangeState, this, [this] {
        pnlFiltr->setFixedHeight(
            pnlFiltrowanie->Folded() ? 0 : pnlFiltrowanie->UnfoldedSize() - TXPanel::FoldedSize);
        if (!pnlFiltrowanie->Folded())
            FillLocationCombo();
    });
    core::Connect(sbFiltruj, &QAbstractButton::clicked, this, &TfmAnalizy::ApplyMachineFilter);
    core::Connect(btnDodajMaszyne, &QAbstractButton::clicked, this, add);
    core::Connect(btnUsunMaszyne, &QAbstractButton::clicked, this, remove);
}

void TfmAnalizy::fillRangeBar(QWidget* toolBar, QHBoxLayout* bar) {
    bar->addWidget(new QLabel(QStringLiteral("Zakres czasowy analiz od:"), toolBar));
    dtZakresOd = new TXDateTimePicker(toolBar);
    dtZakresOd->setObjectName(QStringLiteral("dtZakresOd"));
    bar->addWidget(dtZakresOd);
    bar->addWidget(new QLabel(QStringLiteral(" do:"), toolBar));
    dtZakresDo = new TXDateTimePicker(toolBar);
    dtZakresDo->setObjectName(QStringLiteral("dtZakresDo"));
    bar->addWidget(dtZakresDo);
}

void TfmAnalizy::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Half the width plus half the button column leaves both lists about equally wide: at 1000 the
    // left side gets at least 500 + 20 = 520, of which 40 belong to the buttons, so 480 remain on
    // each side. The test covers a resize before the page is built.
    if (paSrc)
        paSrc->setMinimumWidth(width() / 2 + kButtonColumnWidth / 2);
}

// Rebuilds both lists from the profile's machines. The two conditions use the same ids, once with
// NOT IN and once with IN, so a machine cannot stand in both lists. The date and location filter
// applies to the available list only, so a chosen machine stays visible whatever the filter says.
void TfmAnalizy::ApplyMachineFilter() {
    QStringList& conditions = rdMain->AddConditions();
    conditions.clear();
    // When the filter gives no usable conditions, neither list is refreshed and the profile keeps
    // its machines.
    if (!m_dateFilter.addConditions(conditions))
        return;
    conditions << QStringLiteral(" id_mas NOT IN ( ") + FProfile->GetMachines() +
                      QStringLiteral(" ) ");
    rdMain->Refresh(true);
    rdMainDst->AddConditions() = {QStringLiteral(" id_mas IN ( ") + FProfile->GetMachines() +
                                  QStringLiteral(" ) ")};
    rdMainDst->Refresh(true);

    // The profile keeps only the machines the chosen list still shows.
    const int current = qMasDest->CurrentRow();
    // Clearing has to wait until both refreshes are done, since their conditions are built from
    // the ids that are removed here.
    FProfile->ClearMachines();
    const int rows = qMasDest->RecordCount();
    for (int row = 0; row < rows; ++row)
        FProfile->AddMachine(qMasDest->Text(row, kMachineKey));
    if (current >= 0 && current < rows)
        qMasDest->SetCurrentRow(current);
}

void TfmAnalizy::AddSelectedMachines() {
    moveSelectedMachines(dbgMaszynySrc, &TProfilAnalizy::AddMachine);
}

void TfmAnalizy::RemoveSelectedMachines() {
    moveSelectedMachines(dgrMaszynyDest, &TProfilAnalizy::RemoveMachine);
}

// Changes only the profile, through the given member function, and lets ApplyMachineFilter bring
// the lists in line. With machine 5 chosen and 7 selected on the left, the profile then holds 5
// and 7, and 7 moves to the right list. The ids are collected before any change, and without a
// selection the filter is simply applied again.
void TfmAnalizy::moveSelectedMachines(platform::grid::TXDBGrid* grid,
                                      void (TProfilAnalizy::*move)(const QString& id)) {
    QStringList ids;
    if (core::GetGridSelection(grid, kMachineKey, &ids) > 0)
        for (const QString& id : ids)
            (FProfile.get()->*move)(id);
    ApplyMachineFilter();
}

// Copies the range pickers and the chosen chart into the profile and passes its machines back
// unchanged, since the lists have already put those there. Code that reads the range from the
// profile relies on this call having come first.
void TfmAnalizy::StoreState() {
    FProfile->SetState(FProfileSection, FProfile->GetMachines(),
                       shortDate(dtZakresOd->pickerDate()), shortDate(dtZakresDo->pickerDate()),
                       cbWykresy->currentIndex());
}

void TfmAnalizy::FillLocationCombo() {
    FillLocationChoice(xcbLok);
}

// Stores the controls first, because the fill and the chart below take their range, machines and
// chart number from the profile.
void TfmAnalizy::pcAnalizyChange(int page) {
    StoreState();
    switch (page) {
        // Machines and range can change on the settings page, so the chart is dropped here and
        // drawn anew from fresh tables at the next entry to page 2.
        case 3:
            deleteChart();
            break;
        case 2: {
            // A chart draws this fill only: when a table cannot be filled (the cause told once,
            // after the wait window) the earlier fill it still holds is drawn by no chart until
            // an entry of the tab fills them again.
            const core::DatabaseFailureMark failures;
            bool filled = false;
            {
                const auto wait = std::make_unique<core::TWaitForm>(this);
                wait->show();
                // The chain stops at the first step that fails. The day table is emptied before it
                // is filled, so the days of an earlier entry do not stay beside the new ones.
                filled = FillCostTable(FProfile->GetMachines(), FProfile->GetDateFrom(),
                                       FProfile->GetDateTo()) &&
                         ClearDateTable() &&
                         FillDateTable(FProfile->GetDateFrom(), FProfile->GetDateTo());
                wait->hide();
            }
            m_fillFailed = !filled;
            // The notice in place of the chart before the box that tells why.
            if (m_fillFailed)
                deleteChart();
            m_notRead->setVisible(m_fillFailed);
            if (m_fillFailed)
                failures.tellIfFailed();
            // Also called after a failed fill, where CreateChart stops at m_fillFailed and draws
            // nothing.
            CreateChart(FProfile->GetLastChart());
            break;
        }
        // At most one of the two lists exists at a time: making one deletes the other. Going from
        // page 0 to the charts and back keeps the summary, while a visit to page 1 means it is
        // built again.
        case 0:
            if (!FSummaryList) {
                delete FBalanceList;
                FBalanceList = nullptr;
                FSummaryList = newSummaryList(false, paZest);
            }
            break;
        case 1:
            if (!FBalanceList) {
                delete FSummaryList;
                FSummaryList = nullptr;
                FBalanceList = newSummaryList(true, paBilansNaprawIPrzegladow);
            }
            break;
        default:
            break;
    }
}

// An id outside 0 to 9, such as the -1 for no choice, returns before anything is touched.
// Otherwise the old chart goes first, so a failed fill or a missing factory leaves the area
// without a chart.
void TfmAnalizy::CreateChart(int id) {
    if (id < 0 || id > 9)
        return;
    deleteChart();
    if (m_fillFailed)
        return;
    const ChartFactory& factory = chartFactories()[static_cast<size_t>(id)];
    if (!factory)
        return;
    try {
        // The result is kept in FChart before it is refreshed, so if RefreshChart throws, the
        // handler can still delete the chart. A factory may also return null, which leaves the
        // area empty.
        FChart = factory(FProfile.get(), paRodzic, FChartNames.value(id), id);
        if (FChart) {
            FChart->setParent(paRodzic);
            paRodzic->layout()->addWidget(FChart);
            FChart->show();
            FChart->RefreshChart();
        }
    } catch (const std::exception& error) {
        deleteChart();
        // A chart that cannot be drawn leaves no frame and is not opened again next time.
        FProfile->SetState(FProfileSection, FProfile->GetMachines(), FProfile->GetDateFrom(),
                           FProfile->GetDateTo(), -1);
        // An error that is not reported as a database error is shown with its own text, so neither
        // sort passes in silence.
        if (!core::ShowDatabaseError(error))
            core::ShowAlert(core::AlertError, QString::fromUtf8(error.what()));
    }
}

// Deleting a widget also takes it out of its parent and layout. Deleting null does nothing and the
// pointer is reset, so the callers need not check whether a chart exists.
void TfmAnalizy::deleteChart() {
    delete FChart;
    FChart = nullptr;
}

// Both summaries are the same frame; the BILANS parameter, set only for the balance, tells them
// apart. The frame is created under this form and then moved into the panel, and since a change of
// parent hides a widget, it has to be shown afterwards.
TfmMasZestLst* TfmAnalizy::newSummaryList(bool balance, QWidget* panel) {
    core::TStringMap params;
    if (balance)
        params[QStringLiteral("BILANS")] = QStringLiteral("1");
    auto* list = Interface::FrameSimple<TfmMasZestLst>(&params, this);
    list->setParent(panel);
    panel->layout()->addWidget(list);
    list->show();
    return list;
}

}  // namespace analyses
