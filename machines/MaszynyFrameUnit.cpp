#include "machines/MaszynyFrameUnit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <exception>

#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/MainFormServices.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/OpenDocument.h"
#include "core/WaitFormUnit.h"
#include "core/WidokKolumnFormUnit.h"
#include "core/WriteTransaction.h"
#include "core/uLogApp.h"
#include "core/uLogAppGrid.h"
#include "framework/DBDetails.h"
#include "framework/FormInput.h"
#include "framework/ModuleFrame.h"
#include "framework/TFrozenConditionsPanel.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "framework/uInterface.h"
#include "framework/uSlowniki.h"
#include "framework/uxfmLstBaz.h"
#include "inspections/uLogPrzeglady.h"
#include "machines/MachineForms.h"
#include "machines/MachineMeasurements.h"
#include "machines/MaszynyFrameServices.h"
#include "machines/PokazMaszynyFormUnit.h"
#include "machines/Pra2MasFormUnit.h"
#include "machines/ufrDodajDokMas.h"
#include "machines/ufrLokalizacja.h"
#include "machines/ufrMasKodKresPrn.h"
#include "machines/ufrMasPrn.h"
#include "machines/ufrPomiar.h"
#include "machines/ufrUbzEdc.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XPanel.h"
#include "platform/db/Query.h"
#include "platform/db/SystemFormats.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalSeam.h"
#include "repairs/NaprawyFrameServices.h"

namespace {

// The access level the module's editors receive.
constexpr int kAccessLevel = core::TMainForm::GetAccessLevel();

// The frame's change right; a refusal shows the main window's warning.
bool hasRight(const QString& code, const QString& message = QString()) {
    return core::MainForm && core::MainForm->CheckModuleRight(code, message, !message.isEmpty());
}

// A read-only multi-select grid as the frame's lists have.
platform::grid::TXDBGrid* listGrid(QWidget* parent, const QString& name) {
    auto* grid = new platform::grid::TXDBGrid(parent);
    grid->setObjectName(name);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->SetSortData(true);
    grid->SetFormatColumnTitles(true);
    grid->SetShowSortDirection(true);
    return grid;
}

}  // namespace

TMaszynyFrame::TMaszynyFrame(QWidget* owner) : ModuleFrame(owner) {
    setObjectName(QStringLiteral("TMaszynyFrame"));
    ListStart start{&dbDetailsMaszyny, &qMasMaszyny, [this] { RefreshMachineList(0); }};
    start.chooseSearch = [](TXComboBox* search) {
        core::RemoveSearchField(search, QStringLiteral("LOKALIZACJA_MAS"));
        core::RemoveSearchField(search, QStringLiteral("OSTATNIA_LOK"));
        SelectFirstSearchField(search);
    };
    start.started = [this] {
        pcMaszyny->setCurrentIndex(0);
        OpenDetailTab(Tabs.first().sheet);
    };
    startList(
        [this] {
            buildForm();
            buildTabs();
            core::SetExtraFieldTitles(dbgMaszyny);
        },
        start);
}

TMaszynyFrame::~TMaszynyFrame() = default;

void TMaszynyFrame::buildForm() {
    ModuleFrameBuilder frame(this);
    TopBarSpec bar = standardTopBar(
        {AddCommand(&sbDodaj, [this] { sbDodajClick(); }),
         EditCommand(&sbEdytuj, [this] { sbEdytujClick(); }),
         {&sbKlonuj, "sbKlonuj", "Klonuj", QStyle::SP_FileLinkIcon, [this] { sbKlonujClick(); }},
         DeleteCommand(&sbUsun, [this] { sbUsunClick(); }),
         {&sbZglosz, "sbZglosz", "Dodaj zgłoszenie naprawy/przeglądu", QStyle::SP_MessageBoxWarning,
          [this] { sbDodajZgloszenieClick(); }}},
        &dbgMaszyny, [this] { RefreshMachineList(0); });
    bar.colour = platform::ui::winColor(14005919);
    bar.standardEnd = false;
    bar.remarksButton = false;
    frame.topBar(bar);
    buildTopBarEnd();

    // The filter: dates and place, requests only and the kind in a grid, the frozen
    // searches at its right; unfolding refills the places.
    FilterPanelSpec filter = standardFilter();
    filter.layoutBody = [this](QWidget* body) {
        m_dateFilter = NewMachineDateFilter(body);
        ckDataZakupu = m_dateFilter.purchase;
        ckDataOdbioru = m_dateFilter.acceptance;
        dtOd = m_dateFilter.from;
        dtDo = m_dateFilter.to;
        xcbLok = m_dateFilter.location;
        QGridLayout* grid = m_dateFilter.grid;
        sbFiltruj = machines::toolButton(body, QStringLiteral("sbFiltruj"),
                                         QStringLiteral("Filtruj"), QStyle::SP_ArrowRight);
        connect(sbFiltruj, &QAbstractButton::clicked, this, &TMaszynyFrame::sbFiltrujClick);
        ckTylkoZgloszenia = new QCheckBox(QStringLiteral("Tylko ze zgłoszeniem"), body);
        ckTylkoZgloszenia->setObjectName(QStringLiteral("ckTylkoZgloszenia"));
        grid->addWidget(sbFiltruj, 0, 3);
        grid->addWidget(m_dateFilter.locationCaption, 0, 4);
        grid->addWidget(xcbLok, 0, 5);
        grid->addWidget(ckTylkoZgloszenia, 1, 5);
        auto* conditions = new TFrozenConditionsPanel(body);
        grid->addWidget(conditions, 0, 6, 3, 1);
        auto* kinds = new QWidget(body);
        auto* kindsLayout = new QHBoxLayout(kinds);
        kindsLayout->setContentsMargins(0, 0, 0, 0);
        grRodzaj = AddKindChoice(
            kinds, kindsLayout, this, "grRodzaj",
            {QStringLiteral("Wszystko"), QStringLiteral("Maszyny"), QStringLiteral("Osprzęt"),
             QStringLiteral("Narzędzia"), QStringLiteral("Wycofane")});
        connect(grRodzaj, &QButtonGroup::idClicked, this, [this](int) { grRodzajChange(); });
        grid->addWidget(kinds, 2, 0, 1, 6);
        grid->setColumnStretch(7, 1);
        return conditions;
    };
    // Folded, the body stays shown with no height (its spacing stays under the caption).
    filter.folded = [this] {
        pnlFiltr->show();
        if (!pnlFiltrowanie->Folded())
            FillLocationFilter(this);
    };
    frame.filterPanel(filter);
    pnlFiltrowanie->layout()->setContentsMargins(26, 3, 2, 0);
    pnlFiltr->show();

    // The list with its details column; red rows have a request, yellow ones an open repair
    // or an overdue inspection.
    ListGridSpec grid;
    grid.grid = &dbgMaszyny;
    grid.name = "dbgMaszyny";
    grid.layoutName = QStringLiteral("dbgMasMaszyn");
    grid.columns = {{"kod_mas", "Kod"},
                    {"nazwa_mas", "Nazwa/Oznaczenie"},
                    {"nazwa_gru", "Grupa"},
                    {"nazwa_tma", "Typ"},
                    {"rodzaj_mas_text", "Rodzaj"},
                    {"nr_fabryczny_mas", "Nr Fabryczny"},
                    {"nr_inwentarzowy_mas", "Nr Inwentarzowy"},
                    {"rok_produkcji_mas", "Rok Produkcji"},
                    {"data_zakupu_mas", "Zakup"},
                    {"data_odbioru_mas", "Odbiór"},
                    {"nazwa_knt", "Wytwórca/Kontrahent"},
                    {"ostatnia_lok", "Lokalizacja"},
                    {"pra_odp_text", "Pracownik Odpowiedzialny"},
                    {"Suma_rej", "Stan licznika"},
                    {"nr_udt_mas", "Numer UDT"},
                    {"data_wyc_mas", "Data Wycofania"},
                    {"dod_mas1", "dod_mas1"},
                    {"dod_mas2", "dod_mas2"}};
    grid.sortField = QStringLiteral("kod_mas");
    grid.paintCells = false;
    grid.menu = &pmGridZaznacz;
    grid.separatedMenu = true;
    frame.listWithDetails(grid, newDetailsPanel());
    // The statement orders the list: a title click reads it again in the new order rather
    // than ordering every row held first.
    dbgMaszyny->SetSortRows(false);
    dbgMaszyny->SetOnDrawColumnCell([this](QPainter& painter, const QRect& rect, int recNo,
                                           int column,
                                           const platform::grid::TGridDrawState& state) {
        QColor colour;
        if (dbgMaszyny->HasRecord(recNo)) {
            if (machines::readsTrue(dbgMaszyny->FieldText(recNo, QStringLiteral("KOLORUJ"))))
                colour = platform::ui::winColor(state.selected ? 5130972 : 6183644);
            else if (!dbgMaszyny->FieldValue(recNo, QStringLiteral("ZmianaKoloruNap")).isNull() ||
                     !dbgMaszyny->FieldValue(recNo, QStringLiteral("ZmianaKoloruPrz")).isNull())
                colour = platform::ui::winColor(65535);
        }
        core::PaintGridCell(*dbgMaszyny, painter, rect, recNo, column, state, colour);
    });

    // The machine's tabs, half the frame high, over the notification button.
    pnlInne = new QWidget(this);
    pnlInne->setObjectName(QStringLiteral("pnlInne"));
    auto* lower = new QVBoxLayout(pnlInne);
    lower->setContentsMargins(0, 0, 0, 0);
    lower->setSpacing(0);
    lower->addWidget(machines::headerLabel(QStringLiteral("EKSPLOATACJA"), pnlInne,
                                           QStringLiteral("pnlInfoDodatkowe")));
    pcMaszyny = new machines::TOwnDrawnTabs(pnlInne);
    pcMaszyny->setObjectName(QStringLiteral("pcMaszyny"));
    lower->addWidget(pcMaszyny, 1);
    auto* panel4 = new QWidget(pnlInne);
    panel4->setObjectName(QStringLiteral("Panel4"));
    auto* notificationBar = new QHBoxLayout(panel4);
    notificationBar->setContentsMargins(4, 2, 4, 2);
    sbDodajPowiadomienie = new QPushButton(platform::ui::Icon(QStringLiteral("knotes_alarm")),
                                           QStringLiteral("Dodaj Powiadomienie"), panel4);
    sbDodajPowiadomienie->setObjectName(QStringLiteral("sbDodajPowiadomienie"));
    sbDodajPowiadomienie->setToolTip(QStringLiteral("Ustaw Powiadomienie"));
    connect(sbDodajPowiadomienie, &QAbstractButton::clicked, this,
            &TMaszynyFrame::sbDodajPowiadomienieClick);
    notificationBar->addWidget(sbDodajPowiadomienie);
    notificationBar->addStretch(1);
    lower->addWidget(panel4);
    frame.layout()->addWidget(pnlInne);

    ModuleListSpec list;
    list.query = &qMasMaszyny;
    list.queryName = "qMasMaszyny";
    list.rd = &rdMaszyny;
    list.rdName = "rdMaszyny";
    list.view = QStringLiteral("qMasMaszyny");
    list.key = QStringLiteral("id_mas");
    list.conditionsChanged = [this] { RefreshMachineList(0); };
    list.edit = [this] { sbEdytujClick(); };
    list.keyUp = [this](int key, Qt::KeyboardModifiers modifiers) {
        dbgMaszynyKeyUp(key, modifiers);
    };
    frame.list(list);
    connect(dbgMaszyny, &platform::grid::TXDBGrid::OnTitleClick, this,
            &TMaszynyFrame::dbgMaszynyTitleClick);
}

void TMaszynyFrame::buildTopBarEnd() {
    auto* row = static_cast<QHBoxLayout*>(pnlAction->layout());
    xcbSzukaj->setMinimumWidth(150);
    xeditSzukaj->setMinimumWidth(150);
    // The commands over the list and the chosen machines, right after the search.
    auto* afterSearch = new QHBoxLayout;
    afterSearch->setContentsMargins(0, 0, 0, 0);
    row->insertLayout(row->indexOf(xeditSzukaj) + 1, afterSearch);
    AddToolButtons(pnlAction, afterSearch, this,
                   {showAllCommand(QStyle::SP_BrowserReload),
                    PrintCommand(
                        &sbDrukujMaszyny, [this] { sbDrukujMaszynyClick(); }, "document-print"),
                    {&sbDrukujMaszynaRep, "sbDrukujMaszynaRep", "Drukuj Całościowy Raport",
                     "document-preview", [this] { sbDrukujMaszynaRepClick(); }},
                    ExcelCommand(
                        &sbExcel, [this] { sbExcelClick(); }, "document-export"),
                    {&sbKodKresDrukuj, "sbKodKresDrukuj", "Drukuj kod kreskowy",
                     "view-list-details", [this] { sbKodKresDrukujClick(); }},
                    columnsCommand("configure")},
                   28);
    // Where the bar is too narrow the search covers "Pokaż Wszystko", not the other way.
    sbPokazWszystko->stackUnder(xcbSzukaj);
    // The machine's assessments and "Wyślij uwagi" in a panel at the right end.
    auto* panel21 = new QWidget(pnlAction);
    panel21->setObjectName(QStringLiteral("Panel21"));
    auto* right = new QHBoxLayout(panel21);
    right->setContentsMargins(0, 0, 0, 0);
    AddToolButtons(panel21, right, this,
                   {{&sbStanMaszyny, "sbStanMaszyny", "Okresowa ocena stanu maszyny", "view-task",
                     [this] { sbStanMaszynyClick(); }},
                    {&SpeedButton8, "SpeedButton8", "Karta codziennego przeglądu maszyn",
                     "view-calendar", [this] { SpeedButton8Click(); }},
                    {&sbWyslijUwagi, "sbWyslijUwagi", "Wyślij uwagi", "mail-message",
                     [] {
                         if (core::MainForm)
                             core::MainForm->SendRemarks();
                     }}},
                   28);
    row->addWidget(panel21);
    // The bar's buttons are 28 pixels.
    for (platform::ui::TFlatButton* button : pnlAction->findChildren<platform::ui::TFlatButton*>())
        button->setFixedSize(28, 28);
}

QWidget* TMaszynyFrame::newDetailsPanel() {
    // The caption and the scroller straight on the panel: the caption stays shown folded, a
    // fold shows or hides the scroller only.
    pnlSzczegoly = new TXPanel(this);
    pnlSzczegoly->setObjectName(QStringLiteral("pnlSzczegoly"));
    pnlSzczegoly->SetAlign(TXPanel::TAlign::Right);
    pnlSzczegoly->SetArrowBitmaps(TXPanel::DefaultArrowBitmaps());
    auto* panelLayout = new QVBoxLayout(pnlSzczegoly);
    panelLayout->setContentsMargins(0, 24, 0, 0);
    panelLayout->addWidget(NewBoldCaption(QStringLiteral("S Z C Z E G Ó Ł Y "), pnlSzczegoly));
    pnlSzczegolyTabeli = new QScrollArea(pnlSzczegoly);
    pnlSzczegolyTabeli->setObjectName(QStringLiteral("pnlSzczegolyTabeli"));
    pnlSzczegolyTabeli->setWidgetResizable(true);
    pnlSzczegolyTabeli->verticalScrollBar()->setSingleStep(10);
    dbDetailsMaszyny = new TDBDetails;
    dbDetailsMaszyny->setObjectName(QStringLiteral("dbDetailsMaszyny"));
    pnlSzczegolyTabeli->setWidget(dbDetailsMaszyny);
    panelLayout->addWidget(pnlSzczegolyTabeli, 1);
    FoldAtStart(pnlSzczegoly, pnlSzczegolyTabeli, 150);
    connect(pnlSzczegoly, &TXPanel::OnChangeState, this,
            [this] { pnlSzczegolyTabeli->setVisible(!pnlSzczegoly->Folded()); });
    return pnlSzczegoly;
}

void TMaszynyFrame::buildTabs() {
    struct TabSpec {
        const char* sheet;
        const char* caption;
        const char* grid;
        const char* view;
        const char* link;
        const char* key;
        const char* sort;
        bool descending;
    };
    // Sheet 8 hosts the repairs module's request list (TfmZglLst); sheet 16 the events
    // list (TfmPrzezLst) of another module, empty until that list exists.
    const TabSpec specs[] = {
        {"tsLokalizacja", "Lokalizacja", "dbgLokalizacja", "qMasLokalizacje", "id_mas_lok",
         "id_lok", "data_do_lok", true},
        {"tsNaprawy", "Naprawy", "dbgNaprawy", "qMasNaprawy", "id_mas_nap", "id_nap",
         "data_naprawy_nap", false},
        {"tsPrzeglady", "Przeglądy", "dbgPrzeglady", "qPrzPrzeglady", "id_mas_prz", "id_prz",
         "data_nastepnego_prz", false},
        {"tsWypadki", "Wypadki", "dbgWypadki", "qMasWypadki", "id_mas_wyp", "id_wyp",
         "data_wypadku_wyp", false},
        {"tsPracownicy", "Pracownicy", "dbgPracownicy", "qMasPracownicy", "id_mas_p2m", "id_pra",
         "kod_pra", false},
        {"tsSzkolenia", "Szkolenia", "dbgSzkolenia", "qMasSzkolenia", "id_mas_m2s", "id_szk",
         "data_szk", false},
        {"tsPowiadomienia", "Powiadomienia", "dbgPowiadomienia", "qMasPowiadomienia", "id_mas_m2p",
         "id_pow", "data_zdarzenia_pow", false},
        {"tsDokumenty", "Dokumenty", "dbgDokumenty", "dokumenty", "id_mas_dok", "id_dok",
         "tytul_dok", false},
        {"tsZgloszenia", "Zgłoszenia", nullptr, nullptr, nullptr, nullptr, nullptr, false},
        {"tsPomiary", "Pomiary Elektryczne", "dgrPomiary", "POMIARY", "id_mas_pom", "id_pom",
         nullptr, false},
        {"tsCzesci", "Części", "dbCze", "qMasCzesci", "id_mas_m2c", "id_m2c", "id_m2c", false},
        {"tsWyd", "Wydane Części", "dbWyd", "qMasWz", "id_mas_pwz", "id_pwz", nullptr, false},
        {"tsMed", "Media", "dbMed", "qMedia", "id_mas_med", "id_med", nullptr, false},
        {"tsUbz", "Ubezpieczenia", "dbUbz", "qUbezpieczenia", "id_mas_ubz", "id_ubz", nullptr,
         false},
        {"tsOsp", "Osprzęt", "dbOsp", "qMasOsprzet", "id_mas_m2m", "id_m2m", nullptr, false},
        {"tsMas", "Maszyny", "dbMas", "qMasMas", "id_osp_m2m", "id_m2m", nullptr, false},
        {"tsPrzezbrojenia", "Zdarzenia", nullptr, nullptr, nullptr, nullptr, nullptr, false},
        {"tsUprawnienia", "Uprawnienia", "dbgUprawnienia", "qMasUprawnienia", "id_mas_upr",
         "id_upr", nullptr, false},
    };
    for (const TabSpec& spec : specs) {
        DetailTab tab;
        tab.sheet = new QWidget;
        tab.sheet->setObjectName(QLatin1String(spec.sheet));
        auto* sheetLayout = new QHBoxLayout(tab.sheet);
        sheetLayout->setContentsMargins(0, 0, 0, 0);
        if (spec.grid) {
            tab.grid = listGrid(tab.sheet, QLatin1String(spec.grid));
            tab.grid->SetMultiSelect(true);
            if (spec.sort) {
                tab.grid->SetFieldName(QLatin1String(spec.sort));
                tab.grid->SetAscendingSort(!spec.descending);
            }
            // The tab's red rows: equipment links marked as withdrawn.
            const bool redWithdrawn = QLatin1String(spec.grid) == QLatin1String("dbOsp") ||
                                      QLatin1String(spec.grid) == QLatin1String("dbMas");
            platform::grid::TXDBGrid* grid = tab.grid;
            grid->SetOnDrawColumnCell(
                [grid, redWithdrawn](QPainter& painter, const QRect& rect, int recNo, int column,
                                     const platform::grid::TGridDrawState& state) {
                    QColor colour;
                    if (redWithdrawn &&
                        machines::readsTrue(grid->FieldText(recNo, QStringLiteral("WYP_M2M"))))
                        colour = QColor(255, 0, 0);
                    core::PaintGridCell(*grid, painter, rect, recNo, column, state, colour);
                });
            connect(grid, &platform::grid::TXDBGrid::OnMouseUp, this,
                    [grid](Qt::MouseButton, Qt::KeyboardModifiers modifiers) {
                        core::GridShiftClick(grid, modifiers);
                    });
            // The notifications read as the production line's tab shows the same query.
            if (QLatin1String(spec.grid) == QLatin1String("dbgPowiadomienia")) {
                grid->AddColumn(QStringLiteral("data_zdarzenia_pow"), QStringLiteral("Data"), 90);
                grid->AddColumn(QStringLiteral("opis_pow"), QStringLiteral("Opis"), 300);
                grid->AddColumn(QStringLiteral("nazwa_spo"), QStringLiteral("Status"), 100);
                grid->AddColumn(QStringLiteral("nazwa_tpo"), QStringLiteral("Typ"), 120);
            }
            sheetLayout->addWidget(tab.grid);
            tab.query = new TxDataSet(this);
            tab.query->AddGrid(tab.grid);
            tab.query->SetMasterSource(qMasMaszyny);
            tab.rd = new TADORefreshData(this);
            tab.rd->SetMainQuery(tab.query);
            tab.rd->SetViewName(QLatin1String(spec.view));
            tab.rd->SetPrimaryKey(QLatin1String(spec.key));
            tab.rd->SetMainGrid(tab.grid);
            tab.rd->AddConditions() << QLatin1String(spec.link) + QStringLiteral(" = :ID_MAS");
            // A title click refreshes the list keeping its row.
            TADORefreshData* rd = tab.rd;
            connect(grid, &platform::grid::TXDBGrid::OnTitleClick, this, [rd](int) {
                try {
                    rd->Refresh(true);
                } catch (const std::exception&) {
                }
            });
        }
        pcMaszyny->addTab(tab.sheet, QString::fromUtf8(spec.caption));
        Tabs << tab;
    }
    // "Uprawnienia" is never shown.
    pcMaszyny->setTabVisible(Tabs.size() - 1, false);
    buildTabButtons();
    connect(pcMaszyny, &machines::TOwnDrawnTabs::currentChanged, this,
            &TMaszynyFrame::pcMaszynyChange);
}

void TMaszynyFrame::buildTabButtons() {
    // A narrow bar of glyph-only buttons at the left of the tab's grid.
    const auto bar = [this](const QString& sheetName, const std::vector<ToolButtonSpec>& buttons) {
        QWidget* sheet = Sheet(sheetName);
        auto* panel = new QWidget(sheet);
        panel->setObjectName(QStringLiteral("pnl") + sheetName);
        auto* column = new QVBoxLayout(panel);
        column->setContentsMargins(2, 2, 2, 2);
        AddToolButtons(panel, column, this, buttons, 28);
        column->addStretch(1);
        static_cast<QBoxLayout*>(sheet->layout())->insertWidget(0, panel);
    };
    // The add, edit and delete of a tab, named so.
    using Handler = void (TMaszynyFrame::*)();
    const auto run = [this](Handler handler) { return [this, handler] { (this->*handler)(); }; };
    const auto add = [&](platform::ui::TFlatButton** slot, const char* name, Handler handler) {
        return Renamed(AddCommand(slot, run(handler)), name);
    };
    const auto edit = [&](platform::ui::TFlatButton** slot, const char* name, Handler handler) {
        return Renamed(EditCommand(slot, run(handler)), name);
    };
    const auto remove = [&](platform::ui::TFlatButton** slot, const char* name, Handler handler) {
        return Renamed(DeleteCommand(slot, run(handler)), name);
    };
    using F = TMaszynyFrame;
    bar(QStringLiteral("tsLokalizacja"),
        {add(&sbDodajLokalizacje, "sbDodajLokalizacje", &F::sbDodajLokalizacjeClick),
         edit(&sbEdytujLokalizacje, "sbEdytujLokalizacje", &F::sbEdytujLokalizacjeClick),
         remove(&sbUsunLokalizacje, "sbUsunLokalizacje", &F::sbUsunLokalizacjeClick)});
    bar(QStringLiteral("tsNaprawy"),
        {add(&sbDodajNaprawe, "sbDodajNaprawe", &F::sbDodajNapraweClick),
         edit(&sbEdytujNaprawe, "sbEdytujNaprawe", &F::sbEdytujNapraweClick),
         remove(&sbUsunNaprawe, "sbUsunNaprawe", &F::sbUsunNapraweClick)});
    bar(QStringLiteral("tsPrzeglady"),
        {add(&sbDodajPrzeglad, "sbDodajPrzeglad", &F::sbDodajPrzegladClick),
         edit(&sbEdytujPrzeglad, "sbEdytujPrzeglad", &F::sbEdytujPrzegladClick),
         remove(&sbUsunPrzeglad, "sbUsunPrzeglad", &F::sbUsunPrzegladClick),
         {&sbKlonujPrzeglad, "sbKlonujPrzeglad", "Klonuj", QStyle::SP_FileLinkIcon,
          [this] { sbKlonujPrzegladClick(); }}});
    bar(QStringLiteral("tsWypadki"),
        {add(&sbDodajWypadek, "sbDodajWypadek", &F::sbDodajWypadekClick),
         edit(&sbEdytujWypadek, "sbEdytujWypadek", &F::sbEdytujWypadekClick),
         remove(&sbUsunWypadek, "sbUsunWypadek", &F::sbUsunWypadekClick)});
    bar(QStringLiteral("tsCzesci"),
        {add(&sbDodajCze, "sbDodajCze", &F::sbDodajCzeClick),
         remove(&sbUsunCze, "sbUsunCze", &F::sbUsunCzeClick),
         Renamed(ExcelCommand(
                     &sbCzesciExcel, [this] { sbCzesciExcelClick(); }, QStyle::SP_DialogSaveButton),
                 "sbCzesciExcel")});
    bar(QStringLiteral("tsOsp"),
        {add(&sbDodOsp, "sbDodOsp", &F::sbDodOspClick),
         {&sbOspDoMas, "sbOspDoMas", "Zaznacz/Odznacz przypisanie wybranej maszyny do osprzętu",
          QStyle::SP_DialogApplyButton, [this] { sbOspDoMasClick(); }},
         remove(&sbUsunOsp, "sbUsunOsp", &F::sbUsunOspClick)});
    bar(QStringLiteral("tsMas"),
        {add(&sbDodMas, "sbDodMas", &F::sbDodMasClick),
         {&sbMasDoOsp, "sbMasDoOsp", "Zaznacz/Odznacz przypisanie wybanej maszyny do osprzętu",
          QStyle::SP_DialogApplyButton, [this] { sbMasDoOspClick(); }},
         remove(&sbUsunMas, "sbUsunMas", &F::sbUsunMasClick)});
    bar(QStringLiteral("tsPracownicy"),
        {add(&sbDodajPracownika, "sbDodajPracownika", &F::sbDodajPracownikaClick),
         edit(&sbEdytujPracownika, "sbEdytujPracownika", &F::sbEdytujPracownikaClick),
         remove(&sbUsunPracownika, "sbUsunPracownika", &F::sbUsunPracownikaClick)});
    bar(QStringLiteral("tsSzkolenia"),
        {add(&sbDodajSzkolenie, "sbDodajSzkolenie", &F::sbDodajSzkolenieClick),
         edit(&sbEdytujSzkolenie, "sbEdytujSzkolenie", &F::sbEdytujSzkolenieClick),
         remove(&sbUsunSzkolenie, "sbUsunSzkolenie", &F::sbUsunSzkolenieClick)});
    bar(QStringLiteral("tsDokumenty"), {add(&sbDodajDok, "sbDodajDok", &F::sbDodajDokClick),
                                        edit(&sbEdDok, "sbEdDok", &F::sbEdDokClick),
                                        remove(&sbUsunDok, "sbUsunDok", &F::sbUsunDokClick),
                                        {&sbUruchomDok, "sbUruchomDok", "Uruchom",
                                         QStyle::SP_MediaPlay, [this] { sbUruchomDokClick(); }}});
    bar(QStringLiteral("tsPomiary"),
        {add(&sbDodajPomiar, "sbDodajPomiar", &F::sbDodajPomiarClick),
         edit(&sbEdytujPomiar, "sbEdytujPomiar", &F::sbEdytujPomiarClick),
         remove(&sbUsunPomiar, "sbUsunPomiar", &F::sbUsunPomiarClick)});
    bar(QStringLiteral("tsUprawnienia"),
        {add(&sbDodajUprawnienie, "sbDodajUprawnienie", &F::sbDodajUprawnienieClick),
         edit(&sbEdytujUprawnienie, "sbEdytujUprawnienie", &F::sbEdytujUprawnienieClick),
         remove(&sbUsunUprawnienie, "sbUsunUprawnienie", &F::sbUsunUprawnienieClick)});
    bar(QStringLiteral("tsUbz"),
        {add(&sbDodUbz, "sbDodUbz", &F::sbDodUbzClick), edit(&sbEdUbz, "sbEdUbz", &F::sbEdUbzClick),
         remove(&btUsUbz, "btUsUbz", &F::btUsUbzClick)});

    // The columns the tabs show.
    platform::grid::TXDBGrid* locations = Tab(QStringLiteral("tsLokalizacja")).grid;
    locations->AddColumn(QStringLiteral("stala_lok"), QStringLiteral("Stała"), 50);
    locations->AddColumn(QStringLiteral("miejsce_lok"), QStringLiteral("Miejsce"), 220);
    locations->AddColumn(QStringLiteral("data_od_lok"), QStringLiteral("Od"), 90);
    locations->AddColumn(QStringLiteral("data_do_lok"), QStringLiteral("Do"), 90);
    connect(locations, &platform::grid::TXDBGrid::OnDblClick, this,
            &TMaszynyFrame::sbEdytujLokalizacjeClick);
    platform::grid::TXDBGrid* insurance = Tab(QStringLiteral("tsUbz")).grid;
    insurance->AddColumn(QStringLiteral("NUMER_POLISY_UBZ"), QStringLiteral("Numer polisy"), 120);
    insurance->AddColumn(QStringLiteral("DATA_OD_UBZ"), QStringLiteral("Od"), 90);
    insurance->AddColumn(QStringLiteral("DATA_DO_UBZ"), QStringLiteral("Do"), 90);
    insurance->AddColumn(QStringLiteral("KWOTA_UBZ"), QStringLiteral("Kwota"), 90);
    insurance->AddColumn(QStringLiteral("kod_knt"), QStringLiteral("Kod ubezpieczyciela"), 120);
    insurance->AddColumn(QStringLiteral("nazwa_knt"), QStringLiteral("Nazwa ubezpieczyciela"), 200);
    insurance->AddColumn(QStringLiteral("UWAGI_UBZ"), QStringLiteral("Uwagi"), 200);
    connect(insurance, &platform::grid::TXDBGrid::OnDblClick, this, &TMaszynyFrame::sbEdUbzClick);
    platform::grid::TXDBGrid* inspections = Tab(QStringLiteral("tsPrzeglady")).grid;
    inspections->AddColumn(QStringLiteral("data_nastepnego_prz"), QStringLiteral("Data Planowana"),
                           100);
    inspections->AddColumn(QStringLiteral("data_wyk_prz"), QStringLiteral("Data Wykonania"), 100);
    inspections->AddColumn(QStringLiteral("wykonawca_prz"), QStringLiteral("Wykonawca"), 120);
    inspections->AddColumn(QStringLiteral("uwagi_prz"), QStringLiteral("Uwagi"), 200);
    inspections->AddColumn(QStringLiteral("nazwa_knt"), QStringLiteral("Firma"), 150);
    inspections->AddColumn(QStringLiteral("zakres_prz"), QStringLiteral("Zakres Przeglądu"), 200);
    connect(inspections, &platform::grid::TXDBGrid::OnDblClick, this,
            &TMaszynyFrame::sbEdytujPrzegladClick);
    platform::grid::TXDBGrid* accidents = Tab(QStringLiteral("tsWypadki")).grid;
    accidents->AddColumn(QStringLiteral("data_wypadku_wyp"), QStringLiteral("Data"), 100);
    accidents->AddColumn(QStringLiteral("przyczyna_wyp"), QStringLiteral("Przyczyna"), 250);
    accidents->AddColumn(QStringLiteral("uwagi_wyp"), QStringLiteral("Uwagi"), 250);
    connect(accidents, &platform::grid::TXDBGrid::OnDblClick, this,
            &TMaszynyFrame::sbEdytujWypadekClick);
    const auto columns = [this](const QString& sheet,
                                std::initializer_list<std::pair<const char*, const char*>> list) {
        platform::grid::TXDBGrid* grid = Tab(sheet).grid;
        for (const auto& [field, title] : list)
            grid->AddColumn(QLatin1String(field), QString::fromUtf8(title), 110);
    };
    columns(QStringLiteral("tsNaprawy"),
            {{"id_nap", "Numer"},
             {"wykonano_nap", "Wykonano"},
             {"data_naprawy_nap", "Data Naprawy"},
             {"data_uszkodzenia_nap", "Data Uszkodzenia"},
             {"przyczyna_uszkodzenia_nap", "Przyczyna/Okoliczności Uszkodzenia"},
             {"podjete_srodki_nap", "Rodzaj Naprawy"},
             {"uwagi_nap", "Uwagi"},
             {"koszt_nap", "Koszt"},
             {"nazwisko_pra", "Nazwisko"},
             {"imie_pra", "Imię"},
             {"nazwa_knt", "Firma"}});
    connect(Tab(QStringLiteral("tsNaprawy")).grid, &platform::grid::TXDBGrid::OnDblClick, this,
            &TMaszynyFrame::sbEdytujNapraweClick);
    columns(QStringLiteral("tsSzkolenia"), {{"data_szk", "Data Rozpoczęcia"},
                                            {"data_koniec_szk", "Data Zakończenia"},
                                            {"nazwa_szk", "Nazwa"},
                                            {"prowadzacy_szk", "Prowadzący"},
                                            {"opis_szk", "Opis"}});
    connect(Tab(QStringLiteral("tsSzkolenia")).grid, &platform::grid::TXDBGrid::OnDblClick, this,
            &TMaszynyFrame::sbEdytujSzkolenieClick);
    columns(QStringLiteral("tsCzesci"), {{"kod_cze", "Kod Części"},
                                         {"nazwa_cze", "Nazwa"},
                                         {"stan_czesci", "Stan Magazynowy"},
                                         {"nr_kat_cze", "Numer kat."},
                                         {"kod_knt", "Kod Producenta"},
                                         {"nazwa_knt", "Nazwa Producenta"},
                                         {"cena_jednostkowa", "Cena jednostkowa"},
                                         {"kod_mas", "Kod urządzenia"},
                                         {"nazwa_mas", "Nazwa urządzenia"}});
    columns(QStringLiteral("tsWyd"), {{"cze_kod_pwz", "Kod Części"},
                                      {"cze_nazwa_pwz", "Nazwa Części"},
                                      {"seria_pwz", "Seria"},
                                      {"sztuk_pwz", "Wydana Ilość"},
                                      {"wart_netto", "Wartość"},
                                      {"data_wz", "Data Wydania"},
                                      {"typ_wz", "Typ Wydania"},
                                      {"numer_wz", "Numer Wydania"},
                                      {"wystawil_wz", "Wystawił"},
                                      {"odebral_wz", "Odebrał"},
                                      {"uwagi_wz", "Uwagi"}});
    for (const char* sheet : {"tsOsp", "tsMas"})
        columns(QLatin1String(sheet),
                {{"kod_mas", QLatin1String(sheet) == QLatin1String("tsOsp") ? "Kod " : "Kod"},
                 {"nazwa_mas", "Nazwa"},
                 {"nr_inwentarzowy_mas", "Nr inwentarzowy"},
                 {"nr_fabryczny_mas", "Nr fabryczny"},
                 {"data_zakupu_mas", "Data zakupu"},
                 {"data_odbioru_mas", "Data odbioru"},
                 {"rok_produkcji_mas", "Rok produkcji"},
                 {"opis_mas", "Opis"}});
    platform::grid::TXDBGrid* people = Tab(QStringLiteral("tsPracownicy")).grid;
    people->AddColumn(QStringLiteral("kod_pra"), QStringLiteral("Kod"), 70);
    people->AddColumn(QStringLiteral("nazwisko_pra"), QStringLiteral("Nazwisko"), 120);
    people->AddColumn(QStringLiteral("imie_pra"), QStringLiteral("Imię"), 100);
    people->AddColumn(QStringLiteral("nazwa_sta"), QStringLiteral("Stanowisko"), 120);
    people->AddColumn(QStringLiteral("czynnosci_p2m"), QStringLiteral("Obowiązki"), 200);
    people->AddColumn(QStringLiteral("uwagi_p2m"), QStringLiteral("Uwagi"), 200);
    connect(people, &platform::grid::TXDBGrid::OnDblClick, this,
            &TMaszynyFrame::sbEdytujPracownikaClick);
    platform::grid::TXDBGrid* documents = Tab(QStringLiteral("tsDokumenty")).grid;
    documents->AddColumn(QStringLiteral("tytul_dok"), QStringLiteral("Tytuł"), 200);
    documents->AddColumn(QStringLiteral("opis_dok"), QStringLiteral("Opis dokumentu"), 200);
    documents->AddColumn(QStringLiteral("dodal_dok"), QStringLiteral("Dodał"), 90);
    documents->AddColumn(QStringLiteral("sciezka_dok"), QStringLiteral("Lokalizacja Dokumentu"),
                         300);
    documents->SetColumnVisible(
        documents->AddColumn(QStringLiteral("typ_dok"), QStringLiteral("Typ Dokumentu")), false);
    connect(documents, &platform::grid::TXDBGrid::OnDblClick, this, &TMaszynyFrame::sbEdDokClick);
    columns(QStringLiteral("tsMed"), {{"NAZWA_MR", "Rodzaj"},
                                      {"GLOBALNE_TXT", "Typ"},
                                      {"ILOSC_MED", "Ilość"},
                                      {"KOD_JM", "Jednostka"},
                                      {"DATA_OD_MED", "Od"},
                                      {"DATA_DO_MED", "Do"},
                                      {"WARTOSC_MED", "Wartość Netto"},
                                      {"STAWKA_VAT_MED", "Stawka Vat"},
                                      {"WARTOSC_BRUTTO_MED", "Wartość Brutto"},
                                      {"FAKTURA_MED", "Faktura"},
                                      {"DATA_WPROWADZENIA_MED", "Data Wprowadzenia"},
                                      {"PRACOWNIK", "Wprowadził"},
                                      {"UWAGI_MED", "Uwagi"}});
    platform::grid::TXDBGrid* permissions = Tab(QStringLiteral("tsUprawnienia")).grid;
    permissions->AddColumn(QStringLiteral("nazwa_upr"), QStringLiteral("Nazwa"), 200);
    permissions->AddColumn(QStringLiteral("opis_upr"), QStringLiteral("Opis"), 300);
    connect(permissions, &platform::grid::TXDBGrid::OnDblClick, this,
            &TMaszynyFrame::sbEdytujUprawnienieClick);
    platform::grid::TXDBGrid* measurements = Tab(QStringLiteral("tsPomiary")).grid;
    measurements->AddColumn(QStringLiteral("nr_protokolu_pom"), QStringLiteral("Numer Protokołu"),
                            120);
    measurements->AddColumn(QStringLiteral("data_pom"), QStringLiteral("Data Pomiaru"), 100);
    measurements->AddColumn(QStringLiteral("data_nast_pom"),
                            QStringLiteral("Data Następnego Pomiaru"), 140);
    measurements->AddColumn(QStringLiteral("uwagi_pom"), QStringLiteral("Uwagi"), 250);
    connect(measurements, &platform::grid::TXDBGrid::OnDblClick, this,
            &TMaszynyFrame::sbEdytujPomiarClick);
}

const TMaszynyFrame::DetailTab& TMaszynyFrame::Tab(const QString& sheetName) const {
    static const DetailTab none;
    for (const DetailTab& tab : Tabs) {
        if (tab.sheet->objectName() == sheetName)
            return tab;
    }
    return none;
}

bool TMaszynyFrame::hasMachine() const {
    return qMasMaszyny->Active() && !qMasMaszyny->IsEmpty();
}

bool TMaszynyFrame::hasRows(const QString& sheetName) const {
    const DetailTab& tab = Tab(sheetName);
    return hasMachine() && tab.query && tab.query->Active() && !tab.query->IsEmpty();
}

void TMaszynyFrame::locationsChanged() {
    FillLocationFilter(this);
    RefreshMachineList(0);
    OpenDetailTab(pcMaszyny->currentWidget());
}

void TMaszynyFrame::sbDodajLokalizacjeClick() {
    if (!hasRight(QStringLiteral("M")) || !hasMachine())
        return;
    if (AddMachineLocation(qMasMaszyny->FieldText(QStringLiteral("id_mas")).toInt()) > 0)
        locationsChanged();
}

void TMaszynyFrame::sbEdytujLokalizacjeClick() {
    if (!hasRight(QStringLiteral("M")) || !hasRows(QStringLiteral("tsLokalizacja")))
        return;
    const DetailTab& tab = Tab(QStringLiteral("tsLokalizacja"));
    if (EditMachineLocation(tab.query->FieldText(QStringLiteral("id_lok")).toInt()) > 0)
        locationsChanged();
}

void TMaszynyFrame::sbUsunLokalizacjeClick() {
    if (!hasRight(QStringLiteral("M")) || !hasRows(QStringLiteral("tsLokalizacja")))
        return;
    QStringList ids;
    core::GetGridSelection(Tab(QStringLiteral("tsLokalizacja")).grid, QStringLiteral("id_lok"),
                           &ids);
    if (!ids.isEmpty() && machines::DeleteMachineLocations(ids) == 1)
        locationsChanged();
}

int TMaszynyFrame::showRepairCard(const QString& repairId, const QString& firmId) {
    const QString firmName =
        core::SelectField(QStringLiteral("KONTRAHENCI"), QStringLiteral("id_knt"), firmId,
                          QStringLiteral("nazwa_knt"));
    return core::CallModuleService(core::ModuleServices().repairs.ShowRepairCard, 0, repairId,
                                   qMasMaszyny->FieldText(QStringLiteral("id_mas")),
                                   qMasMaszyny->FieldText(QStringLiteral("nazwa_mas")), QString(),
                                   QString(), QString(), QString(), firmId, firmName,
                                   static_cast<core::TStringMap*>(nullptr));
}

void TMaszynyFrame::sbDodajNapraweClick() {
    if (!hasMachine() || !hasRight(QStringLiteral("N")))
        return;
    // A new repair starts with the lowest contractor as its service firm.
    QStringList lowest;
    if (core::SelectToVector(lowest, QStringLiteral(" select id_knt from kontrahenci where id_knt "
                                                    "= (select min(id_knt) from kontrahenci ) ")) !=
            0 ||
        lowest.size() != 1)
        return;
    if (showRepairCard(QStringLiteral("0"), lowest.first()) == 1)
        Tab(QStringLiteral("tsNaprawy")).rd->Refresh(true);
}

void TMaszynyFrame::sbEdytujNapraweClick() {
    if (!hasRows(QStringLiteral("tsNaprawy")) || !hasRight(QStringLiteral("N")))
        return;
    const DetailTab& tab = Tab(QStringLiteral("tsNaprawy"));
    const QString id = tab.query->FieldText(QStringLiteral("id_nap"));
    const QString firm = core::SelectField(QStringLiteral("NAPRAWY"), QStringLiteral("id_nap"), id,
                                           QStringLiteral("fk_knt"));
    if (showRepairCard(id, firm) == 1)
        tab.rd->Refresh(true);
}

void TMaszynyFrame::sbUsunNapraweClick() {
    if (!hasRows(QStringLiteral("tsNaprawy")) || !hasRight(QStringLiteral("N")) ||
        !hasRight(QStringLiteral("9"), QStringLiteral("Brak uprawnień do usuwania rekordów.")))
        return;
    if (core::ShowAlert(core::AlertQuestion,
                        QStringLiteral(" Czy na pewno chcesz usunąć wybrane naprawy?")) !=
        core::AlertYes)
        return;
    const DetailTab& tab = Tab(QStringLiteral("tsNaprawy"));
    QStringList ids;
    core::GetGridSelection(tab.grid, QStringLiteral("id_nap"), &ids);
    for (const QString& id : ids) {
        // A fault of the database (told once) would meet the next rows alike.
        const core::DatabaseFailureMark failures;
        if (repairs::DeleteRepair(id) < 0 && failures.fault())
            break;
    }
    tab.rd->Refresh(false);
}

void TMaszynyFrame::sbDodajPrzegladClick() {
    if (!hasMachine() || !hasRight(QStringLiteral("R")))
        return;
    EditMachineInspection(QString(), QStringLiteral("0"),
                          qMasMaszyny->FieldText(QStringLiteral("id_mas")),
                          qMasMaszyny->FieldText(QStringLiteral("nazwa_mas")));
    Tab(QStringLiteral("tsPrzeglady")).rd->Refresh(true);
}

void TMaszynyFrame::sbEdytujPrzegladClick() {
    if (!hasRows(QStringLiteral("tsPrzeglady")) || !hasRight(QStringLiteral("R")))
        return;
    const DetailTab& tab = Tab(QStringLiteral("tsPrzeglady"));
    EditMachineInspection(QString(), tab.query->FieldText(QStringLiteral("id_prz")),
                          qMasMaszyny->FieldText(QStringLiteral("id_mas")),
                          qMasMaszyny->FieldText(QStringLiteral("nazwa_mas")));
    tab.rd->Refresh(true);
}

void TMaszynyFrame::sbUsunPrzegladClick() {
    if (!hasRows(QStringLiteral("tsPrzeglady")) || !hasRight(QStringLiteral("R")) ||
        !hasRight(QStringLiteral("9"), QStringLiteral("Brak uprawnień do usuwania rekordów.")))
        return;
    if (core::ShowAlert(core::AlertQuestion,
                        QStringLiteral(" Czy na pewno chcesz usunąć wpis ?")) != core::AlertYes)
        return;
    const DetailTab& tab = Tab(QStringLiteral("tsPrzeglady"));
    QStringList ids;
    core::GetGridSelection(tab.grid, QStringLiteral("id_prz"), &ids);
    for (const QString& id : ids) {
        // A fault of the database (told once) would meet the next rows alike.
        const core::DatabaseFailureMark failures;
        if (inspections::DeleteInspection(id) < 0 && failures.fault())
            break;
    }
    tab.rd->Refresh(false);
}

void TMaszynyFrame::sbKlonujPrzegladClick() {
    if (!hasRows(QStringLiteral("tsPrzeglady")))
        return;
    const DetailTab& tab = Tab(QStringLiteral("tsPrzeglady"));
    const int id = core::CallModuleService(core::ModuleServices().inspections.CloneInspection, 0,
                                           tab.query->FieldText(QStringLiteral("id_prz")).toInt(),
                                           static_cast<QWidget*>(this));
    if (id > 0)
        RefreshAndLocate(tab.rd, QString::number(id));
}

void TMaszynyFrame::EditMachineAccident(const QString& accidentId, const QString& machineId,
                                        const QString& machineName) {
    if (core::CallModuleService(core::ModuleServices().employees.MachineAccidentEditor, 0,
                                accidentId, kAccessLevel, machineId, machineName,
                                static_cast<QWidget*>(this)) == 1)
        Tab(QStringLiteral("tsWypadki")).rd->Refresh(true);
}

void TMaszynyFrame::sbDodajWypadekClick() {
    if (!hasMachine() || !hasRight(QStringLiteral("W")))
        return;
    EditMachineAccident(QStringLiteral("0"), qMasMaszyny->FieldText(QStringLiteral("id_mas")),
                        qMasMaszyny->FieldText(QStringLiteral("nazwa_mas")));
}

void TMaszynyFrame::sbEdytujWypadekClick() {
    if (!hasRows(QStringLiteral("tsWypadki")) || !hasRight(QStringLiteral("W")))
        return;
    EditMachineAccident(Tab(QStringLiteral("tsWypadki")).query->FieldText(QStringLiteral("id_wyp")),
                        qMasMaszyny->FieldText(QStringLiteral("id_mas")),
                        qMasMaszyny->FieldText(QStringLiteral("nazwa_mas")));
}

void TMaszynyFrame::sbUsunWypadekClick() {
    if (!hasRows(QStringLiteral("tsWypadki")) || !hasRight(QStringLiteral("W")))
        return;
    const DetailTab& tab = Tab(QStringLiteral("tsWypadki"));
    QStringList ids;
    core::GetGridSelection(tab.grid, QStringLiteral("id_wyp"), &ids);
    for (const QString& id : ids) {
        const QString key = core::SqlId(id);
        if (key.isEmpty())
            continue;
        if (core::ShowAlert(core::AlertQuestion,
                            QStringLiteral("Czy na pewno chcesz usunąć wpis ?\nUsunięcie "
                                           "spowoduje utratę danych o pracownikach,\nktórzy "
                                           "ulegli wypadkowi")) != core::AlertYes)
            continue;
        // The accident and its people go together or not at all.
        const bool ok = core::RunWriteTransaction(QStringLiteral("Nie mogę usunąć wpisu!"), [&] {
            return core::DMMaszyny->DoDelete(
                       QStringLiteral(" DELETE FROM wyp2pra WHERE id_wyp_w2p =  ") + key +
                       QStringLiteral(" ")) &&
                   core::DMMaszyny->DoDelete(
                       QStringLiteral(" DELETE FROM wypadki WHERE id_wyp = ") + key +
                       QStringLiteral(" "));
        });
        if (ok)
            tab.rd->Refresh(false);
    }
    tab.rd->Refresh(false);
}

void TMaszynyFrame::sbDodajCzeClick() {
    if (!hasMachine() || !hasRight(QStringLiteral("M")))
        return;
    core::TStringMap chosen;
    if (PickPart(&chosen, this) <= 0)
        return;
    const int link =
        machines::LinkPartToMachine(core::PeekMapValue(&chosen, QStringLiteral("ID_CZE")),
                                    qMasMaszyny->FieldText(QStringLiteral("id_mas")));
    if (link > 0)
        RefreshAndLocate(Tab(QStringLiteral("tsCzesci")).rd, QString::number(link));
    else
        core::ShowAlert(core::AlertWarning,
                        QStringLiteral(" Powiązanie wybranej części z maszyną już istnieje !"));
}

void TMaszynyFrame::sbUsunCzeClick() {
    const DetailTab& tab = Tab(QStringLiteral("tsCzesci"));
    if (!tab.query->Active() || tab.query->IsEmpty())
        return;
    if (core::ShowAlert(core::AlertQuestion, QStringLiteral("Czy usunąć wybraną pozycję?")) !=
        core::AlertYes)
        return;
    machines::UnlinkPartFromMachine(tab.query->FieldText(QStringLiteral("id_m2c")));
    tab.rd->Refresh(false);
}

void TMaszynyFrame::addEquipmentLink(bool fromMachine) {
    if (!hasMachine() || !hasRight(QStringLiteral("M")))
        return;
    const QString kind = qMasMaszyny->FieldText(QStringLiteral("rodzaj_mas"));
    if (fromMachine ? kind == QLatin1String("1") : kind == QLatin1String("0")) {
        core::ShowAlert(core::AlertWarning,
                        fromMachine
                            ? QStringLiteral(" Nie można przypisywać osprzętu do osprzętu !")
                            : QStringLiteral(" Nie można przypisywać maszyny do maszyny !"));
        return;
    }
    core::TStringMap chosen{
        {QStringLiteral("FILTR"), fromMachine ? QStringLiteral("O") : QStringLiteral("M")}};
    if (PickMachineByKind(&chosen, this) != 1)
        return;
    const QString current = qMasMaszyny->FieldText(QStringLiteral("id_mas"));
    const QString other = core::PeekMapValue(&chosen, QStringLiteral("ID_MAS"));
    const int link = fromMachine ? machines::LinkEquipmentToMachine(current, other)
                                 : machines::LinkEquipmentToMachine(other, current);
    if (link > 0)
        RefreshAndLocate(Tab(fromMachine ? QStringLiteral("tsOsp") : QStringLiteral("tsMas")).rd,
                         QString::number(link));
    else
        core::ShowAlert(core::AlertWarning,
                        QStringLiteral(" Powiązanie osprzętu z maszyną już istnieje !"));
}

void TMaszynyFrame::toggleEquipmentMount(bool fromMachine) {
    const DetailTab& tab = Tab(fromMachine ? QStringLiteral("tsOsp") : QStringLiteral("tsMas"));
    if (!hasRows(tab.sheet->objectName()) || !hasRight(QStringLiteral("M")))
        return;
    const QString link = tab.query->FieldText(QStringLiteral("id_m2m"));
    const QString machine = core::SqlId(tab.query->FieldText(QStringLiteral("id_mas_m2m")));
    const QString equipment = core::SqlId(tab.query->FieldText(QStringLiteral("id_osp_m2m")));
    if (machines::readsTrue(tab.query->FieldText(QStringLiteral("wyp_m2m")))) {
        machines::UnmountEquipment(link);
    } else {
        // From the machine's side a mount elsewhere is moved only after the question.
        core::TStringMap elsewhere;
        if (fromMachine && !machine.isEmpty() && !equipment.isEmpty() &&
            core::SelectToMap(&elsewhere,
                              QStringLiteral(" select * from mas2mas where id_mas_m2m <> ") +
                                  machine + QStringLiteral(" and id_osp_m2m = ") + equipment +
                                  QStringLiteral(" and wyp_m2m = true ")) > 0) {
            core::TStringMap other;
            core::SelectToMap(&other, QStringLiteral(" select * from maszyny where id_mas = ") +
                                          core::SqlId(core::PeekMapValue(
                                              &elsewhere, QStringLiteral("ID_MAS_M2M"))) +
                                          QStringLiteral(" "));
            if (core::ShowAlert(
                    core::AlertQuestion,
                    QStringLiteral(" Wybrany osprzęt znajduje się obecienie przy maszynie ") +
                        core::PeekMapValue(&other, QStringLiteral("NAZWA_MAS")) +
                        QStringLiteral("(") +
                        core::PeekMapValue(&other, QStringLiteral("KOD_MAS")) +
                        QStringLiteral(") Czy kontynuować ?")) != core::AlertYes)
                return;
        }
        machines::MountEquipment(machine, equipment);
    }
    tab.rd->Refresh(true);
}

void TMaszynyFrame::removeEquipmentLink(bool fromMachine) {
    const DetailTab& tab = Tab(fromMachine ? QStringLiteral("tsOsp") : QStringLiteral("tsMas"));
    if (!tab.query->Active() || tab.query->IsEmpty())
        return;
    if (core::ShowAlert(core::AlertQuestion, QStringLiteral("Czy usunąć wybraną pozycję?")) !=
        core::AlertYes)
        return;
    machines::UnlinkEquipment(tab.query->FieldText(QStringLiteral("id_m2m")));
    tab.rd->Refresh(false);
}

void TMaszynyFrame::sbDodOspClick() {
    addEquipmentLink(true);
}
void TMaszynyFrame::sbOspDoMasClick() {
    toggleEquipmentMount(true);
}
void TMaszynyFrame::sbUsunOspClick() {
    removeEquipmentLink(true);
}
void TMaszynyFrame::sbDodMasClick() {
    addEquipmentLink(false);
}
void TMaszynyFrame::sbMasDoOspClick() {
    toggleEquipmentMount(false);
}
void TMaszynyFrame::sbUsunMasClick() {
    removeEquipmentLink(false);
}

void TMaszynyFrame::sbCzesciExcelClick() {
    if (core::MainForm)
        core::MainForm->ExportGridToExcelDirect(Tab(QStringLiteral("tsCzesci")).grid,
                                                QStringLiteral("Czesci"));
}

void TMaszynyFrame::EditMachineTraining(const QString& linkId, const QString& machineId,
                                        const QString&) {
    const DetailTab& tab = Tab(QStringLiteral("tsSzkolenia"));
    if (linkId != QLatin1String("0")) {
        // The training itself is edited, shared by everyone who has it.
        QStringList training;
        const QString key = core::SqlId(linkId);
        if (key.isEmpty() ||
            core::SelectToVector(
                training, QStringLiteral(" SELECT id_szk_m2s FROM mas2szk WHERE id_m2s = ") + key +
                              QStringLiteral(" ")) != 0 ||
            training.size() != 1) {
            core::ShowAlert(core::AlertError,
                            QStringLiteral("Nie mogę odnaleźć danego szkolenia w bazie danych!"));
            return;
        }
        core::CallModuleService(core::ModuleServices().employees.TrainingEditor, 0,
                                training.first(), kAccessLevel, static_cast<QWidget*>(this));
        tab.rd->Refresh(true);
        return;
    }
    const QString training =
        core::SqlId(core::CallModuleService(core::ModuleServices().employees.ChooseTraining,
                                            QStringLiteral("-1"), static_cast<QWidget*>(this)));
    const QString machine = core::SqlId(machineId);
    if (training.isEmpty() || training == QLatin1String("-1") || machine.isEmpty())
        return;
    // A failed duplicate test counts as a link that exists.
    QStringList existing;
    if (core::SelectToVector(existing,
                             QStringLiteral(" SELECT id_mas_m2s FROM mas2szk WHERE id_szk_m2s = ") +
                                 training + QStringLiteral(" AND id_mas_m2s = ") + machine +
                                 QStringLiteral(" ")) != 0 ||
        !existing.isEmpty()) {
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Dane szkolenie jest już przypisane maszynie!\nNie można "
                                       "przypisać ponownie tego samego szkolenia!"));
        return;
    }
    if (core::DMMaszyny->DoInsert(
            QStringLiteral(" INSERT INTO mas2szk ( id_mas_m2s, id_szk_m2s) VALUES ( ") + machine +
            QStringLiteral(", ") + training + QStringLiteral(") ")))
        tab.rd->Refresh(true);
    else
        core::ShowAlert(core::AlertError, QStringLiteral("Nie mogę dodać danych o szkoleniu!"));
}

void TMaszynyFrame::sbDodajSzkolenieClick() {
    if (!hasMachine() || !hasRight(QStringLiteral("M")))
        return;
    EditMachineTraining(QStringLiteral("0"), qMasMaszyny->FieldText(QStringLiteral("id_mas")),
                        qMasMaszyny->FieldText(QStringLiteral("nazwa_mas")));
}

void TMaszynyFrame::sbEdytujSzkolenieClick() {
    if (!hasRows(QStringLiteral("tsSzkolenia")) || !hasRight(QStringLiteral("M")))
        return;
    EditMachineTraining(
        Tab(QStringLiteral("tsSzkolenia")).query->FieldText(QStringLiteral("id_m2s")),
        qMasMaszyny->FieldText(QStringLiteral("id_mas")),
        qMasMaszyny->FieldText(QStringLiteral("nazwa_mas")));
}

void TMaszynyFrame::sbUsunSzkolenieClick() {
    if (!hasRows(QStringLiteral("tsSzkolenia")) || !hasRight(QStringLiteral("M")))
        return;
    const DetailTab& tab = Tab(QStringLiteral("tsSzkolenia"));
    // Every question names the current row's training.
    const QString question = QStringLiteral("Czy na pewno chcesz usunąć wpis dla:\n") +
                             tab.query->FieldText(QStringLiteral("nazwa_szk")) +
                             QStringLiteral(" ?");
    QStringList ids;
    core::GetGridSelection(tab.grid, QStringLiteral("id_m2s"), &ids);
    for (const QString& id : ids) {
        const QString key = core::SqlId(id);
        if (!key.isEmpty())
            DeleteDetailRow(
                question,
                QStringLiteral(" DELETE FROM mas2szk WHERE id_m2s =  ") + key + QStringLiteral(" "),
                tab.rd);
    }
}

void TMaszynyFrame::EditMachineEmployee(const QString& assignmentId, const QString& machineId,
                                        const QString& machineName, const QString& employeeId,
                                        const QString& surname, const QString& firstName) {
    TPra2MasForm dialog(this);
    if (dialog.Execute(assignmentId, machineId, machineName, employeeId, surname, firstName,
                       kAccessLevel) == 1)
        Tab(QStringLiteral("tsPracownicy")).rd->Refresh(true);
}

void TMaszynyFrame::DeleteDetailRow(const QString& question, const QString& sql,
                                    TADORefreshData* list) {
    ConfirmAndDeleteDetailRow(question, sql, list, false);
}

void TMaszynyFrame::sbDodajPracownikaClick() {
    if (!hasMachine() || !hasRight(QStringLiteral("M")))
        return;
    EditMachineEmployee(QStringLiteral("0"), qMasMaszyny->FieldText(QStringLiteral("id_mas")),
                        qMasMaszyny->FieldText(QStringLiteral("nazwa_mas")), QStringLiteral("0"),
                        QString(), QString());
}

void TMaszynyFrame::sbEdytujPracownikaClick() {
    if (!hasRows(QStringLiteral("tsPracownicy")) || !hasRight(QStringLiteral("M")))
        return;
    const TxDataSet* q = Tab(QStringLiteral("tsPracownicy")).query;
    EditMachineEmployee(
        q->FieldText(QStringLiteral("id_p2m")), qMasMaszyny->FieldText(QStringLiteral("id_mas")),
        qMasMaszyny->FieldText(QStringLiteral("nazwa_mas")), q->FieldText(QStringLiteral("id_pra")),
        q->FieldText(QStringLiteral("nazwisko_pra")), q->FieldText(QStringLiteral("imie_pra")));
}

void TMaszynyFrame::sbUsunPracownikaClick() {
    if (!hasRows(QStringLiteral("tsPracownicy")) || !hasRight(QStringLiteral("M")))
        return;
    const DetailTab& tab = Tab(QStringLiteral("tsPracownicy"));
    QStringList ids;
    core::GetGridSelection(tab.grid, QStringLiteral("id_p2m"), &ids);
    for (const QString& id : ids) {
        const QString key = core::SqlId(id);
        if (!key.isEmpty())
            DeleteDetailRow(
                QStringLiteral("Czy na pewno chcesz usunąć wpisy?"),
                QStringLiteral(" DELETE FROM pra2mas WHERE id_p2m =  ") + key + QStringLiteral(" "),
                tab.rd);
    }
}

bool TMaszynyFrame::AddMachineDocument(const QString& machineId) {
    TfrDodajDokMas dialog(this);
    dialog.MachineId = machineId;
    dialog.EditMode = false;
    platform::ui::ShowModal(&dialog);
    return true;
}

bool TMaszynyFrame::EditMachineDocument(const QString& documentId) {
    TfrDodajDokMas dialog(this);
    dialog.EditMode = true;
    dialog.LoadDocument(documentId);
    platform::ui::ShowModal(&dialog);
    return true;
}

bool TMaszynyFrame::DeleteMachineDocument(const QString& documentId) {
    const QString id = core::SqlId(documentId);
    return !id.isEmpty() &&
           core::DMMaszyny->DoInsert(QStringLiteral("delete from dokumenty where id_dok=") + id +
                                     QStringLiteral(" "));
}

void TMaszynyFrame::sbDodajDokClick() {
    if (!hasMachine() || !hasRight(QStringLiteral("M")))
        return;
    AddMachineDocument(qMasMaszyny->FieldText(QStringLiteral("id_mas")));
    Tab(QStringLiteral("tsDokumenty")).rd->Refresh(false);
}

void TMaszynyFrame::sbEdDokClick() {
    if (!hasRows(QStringLiteral("tsDokumenty")) || !hasRight(QStringLiteral("M")))
        return;
    const DetailTab& tab = Tab(QStringLiteral("tsDokumenty"));
    EditMachineDocument(tab.query->FieldText(QStringLiteral("id_dok")));
    tab.rd->Refresh(false);
}

void TMaszynyFrame::sbUruchomDokClick() {
    if (!hasRows(QStringLiteral("tsDokumenty")))
        return;
    core::OpenDocumentFile(
        Tab(QStringLiteral("tsDokumenty")).query->FieldText(QStringLiteral("sciezka_dok")),
        QStringLiteral("Scieżka nie wskazuje na żaden plik!"));
}

void TMaszynyFrame::sbUsunDokClick() {
    if (!hasRows(QStringLiteral("tsDokumenty")) || !hasRight(QStringLiteral("M")))
        return;
    if (core::ShowAlert(core::AlertQuestion, QStringLiteral("Czy usunąć wybrane dokumenty?")) !=
        core::AlertYes)
        return;
    const DetailTab& tab = Tab(QStringLiteral("tsDokumenty"));
    QStringList ids;
    core::GetGridSelection(tab.grid, QStringLiteral("id_dok"), &ids);
    for (const QString& id : ids) {
        // A delete the database refused is told by its cause, and stops the others.
        const core::DatabaseFailureMark failures;
        if (!DeleteMachineDocument(id) && failures.tell())
            break;
    }
    tab.rd->Refresh(false);
}

bool TMaszynyFrame::AddMeasurement(const QString& machineId) {
    TfrPomiar dialog(this);
    return dialog.ExecuteNew(machineId) == 1;
}

bool TMaszynyFrame::EditMeasurement(const QString& measurementId) {
    TfrPomiar dialog(this);
    return dialog.ExecuteEdit(measurementId) == 1;
}

void TMaszynyFrame::sbDodajPomiarClick() {
    if (!hasMachine() || !hasRight(QStringLiteral("M")))
        return;
    if (AddMeasurement(qMasMaszyny->FieldText(QStringLiteral("id_mas"))))
        Tab(QStringLiteral("tsPomiary")).rd->Refresh(false);
}

void TMaszynyFrame::sbEdytujPomiarClick() {
    if (!hasRows(QStringLiteral("tsPomiary")) || !hasRight(QStringLiteral("M")))
        return;
    const DetailTab& tab = Tab(QStringLiteral("tsPomiary"));
    if (EditMeasurement(tab.query->FieldText(QStringLiteral("id_pom"))))
        tab.rd->Refresh(true);
}

void TMaszynyFrame::sbUsunPomiarClick() {
    if (!hasRows(QStringLiteral("tsPomiary")) || !hasRight(QStringLiteral("M")))
        return;
    if (core::ShowAlert(core::AlertQuestion,
                        QStringLiteral(" Czy na pewno chcesz usunąć wybrany pomiar?")) !=
        core::AlertYes)
        return;
    const DetailTab& tab = Tab(QStringLiteral("tsPomiary"));
    QStringList ids;
    core::GetGridSelection(tab.grid, QStringLiteral("id_pom"), &ids);
    for (const QString& id : ids) {
        // A fault of the database is told once and meets the next measurements alike.
        const core::DatabaseFailureMark failures;
        if (machines::DeleteMeasurement(id))
            continue;
        failures.tellOr(QStringLiteral(" Nie można usunąć pomiaru!"), core::AlertWarning);
        if (failures.fault())
            break;
    }
    tab.rd->Refresh(false);
}

int TMaszynyFrame::AddInsurance(int machineId) {
    core::TStringMap params;
    params[QStringLiteral("_@VAL#ID_MAS_UBZ")] = QString::number(machineId);
    return Interface::EdcSimple<TfrUbzEdc>(QStringLiteral("0"), &params, this);
}

int TMaszynyFrame::EditInsurance(int insuranceId) {
    core::TStringMap params;
    return Interface::EdcSimple<TfrUbzEdc>(QString::number(insuranceId), &params, this);
}

int TMaszynyFrame::DeleteInsurance(int insuranceId) {
    return core::DeleteRecord(QStringLiteral("UBEZPIECZENIA"), QStringLiteral("ID_UBZ"),
                              QString::number(insuranceId), true);
}

void TMaszynyFrame::sbDodUbzClick() {
    if (!hasMachine() || !hasRight(QStringLiteral("M")))
        return;
    const int id = AddInsurance(qMasMaszyny->FieldText(QStringLiteral("id_mas")).toInt());
    if (id > 0)
        RefreshAndLocate(Tab(QStringLiteral("tsUbz")).rd, QString::number(id));
}

void TMaszynyFrame::sbEdUbzClick() {
    if (!hasRows(QStringLiteral("tsUbz")) || !hasRight(QStringLiteral("M")))
        return;
    const DetailTab& tab = Tab(QStringLiteral("tsUbz"));
    if (EditInsurance(tab.query->FieldText(QStringLiteral("id_ubz")).toInt()) > 0)
        tab.rd->Refresh(true);
}

void TMaszynyFrame::btUsUbzClick() {
    if (!hasRows(QStringLiteral("tsUbz")) || !hasRight(QStringLiteral("M")))
        return;
    const DetailTab& tab = Tab(QStringLiteral("tsUbz"));
    if (DeleteInsurance(tab.query->FieldText(QStringLiteral("id_ubz")).toInt()) == 1)
        tab.rd->Refresh(false);
}

void TMaszynyFrame::sbDodajUprawnienieClick() {
    if (!hasMachine() || !hasRight(QStringLiteral("M")))
        return;
    if (core::CallModuleService(
            core::ModuleServices().employees.MachinePermissionEditor, 0, QStringLiteral("0"),
            kAccessLevel, qMasMaszyny->FieldText(QStringLiteral("id_mas")),
            qMasMaszyny->FieldText(QStringLiteral("nazwa_mas")), static_cast<QWidget*>(this)) == 1)
        Tab(QStringLiteral("tsUprawnienia")).rd->Refresh(true);
}

void TMaszynyFrame::sbEdytujUprawnienieClick() {
    if (!hasRows(QStringLiteral("tsUprawnienia")) || !hasRight(QStringLiteral("M")))
        return;
    const DetailTab& tab = Tab(QStringLiteral("tsUprawnienia"));
    if (core::CallModuleService(core::ModuleServices().employees.MachinePermissionEditor, 0,
                                tab.query->FieldText(QStringLiteral("id_upr")), kAccessLevel,
                                qMasMaszyny->FieldText(QStringLiteral("id_mas")),
                                qMasMaszyny->FieldText(QStringLiteral("nazwa_mas")),
                                static_cast<QWidget*>(this)) == 1)
        tab.rd->Refresh(true);
}

void TMaszynyFrame::sbUsunUprawnienieClick() {
    if (!hasRows(QStringLiteral("tsUprawnienia")) || !hasRight(QStringLiteral("M")))
        return;
    const DetailTab& tab = Tab(QStringLiteral("tsUprawnienia"));
    QStringList ids;
    core::GetGridSelection(tab.grid, QStringLiteral("id_upr"), &ids);
    for (const QString& id : ids) {
        const QString key = core::SqlId(id);
        if (!key.isEmpty())
            DeleteDetailRow(QStringLiteral("Czy na pewno chcesz usunąć wpisy?"),
                            QStringLiteral(" DELETE FROM uprawnienia WHERE id_upr = ") + key +
                                QStringLiteral(" "),
                            tab.rd);
    }
}

void TMaszynyFrame::sbDrukujMaszynyClick() {
    if (core::MainForm)
        core::MainForm->AskAndPrintGrid(dbgMaszyny, QStringLiteral("Wydruk: Maszyny"), 1, nullptr,
                                        false);
}

void TMaszynyFrame::PrintMachineReport(core::TStringMap* params) {
    TfrMasPrn print(this, params);
    print.LoadById(core::PeekMapValue(params, QStringLiteral("ID")));
    print.ShowReport();
}

void TMaszynyFrame::sbDrukujMaszynaRepClick() {
    if (!hasMachine())
        return;
    core::TStringMap params{
        {QStringLiteral("ID"), core::GridSelectionInList(dbgMaszyny, QStringLiteral("ID_MAS"))}};
    PrintMachineReport(&params);
}

void TMaszynyFrame::sbExcelClick() {
    if (core::MainForm)
        core::MainForm->ExportGridToExcelDirect(dbgMaszyny, QStringLiteral("Maszyny"));
}

void TMaszynyFrame::sbKodKresDrukujClick() {
    if (!hasMachine())
        return;
    QString condition = core::GridSelectionInList(dbgMaszyny, QStringLiteral("ID_MAS"));
    if (condition.isEmpty())
        condition = QStringLiteral(" ID_MAS IN ( ") +
                    core::SqlId(qMasMaszyny->FieldText(QStringLiteral("id_mas"))) +
                    QStringLiteral(" ) ");
    TfrMasKodKresPrn labels(this);
    labels.PrintLabels(condition);
}

void TMaszynyFrame::sbStanMaszynyClick() {
    if (!hasMachine())
        return;
    core::TStringMap params{
        {QStringLiteral("_@TITLE#"), QStringLiteral("Okresowa ocena stanu maszyny")},
        {QStringLiteral("_@ZAMKNIJ#"), QStringLiteral("1")},
        {QStringLiteral("_@FULLSCREEN#"), QStringLiteral("1")},
        {QStringLiteral("MAS_ID"), qMasMaszyny->FieldText(QStringLiteral("id_mas"))}};
    core::CallModuleService(core::ModuleServices().inspections.MachineControlCard, 0, &params,
                            static_cast<QWidget*>(this));
}

void TMaszynyFrame::SpeedButton8Click() {
    if (!hasMachine())
        return;
    const QString condition = core::GridSelectionInList(dbgMaszyny, QStringLiteral("ID_MAS"));
    if (condition.isEmpty()) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Nie zaznaczono urządzeń!"));
        return;
    }
    core::TStringMap params{
        {QStringLiteral("_@TITLE#"), QStringLiteral("Karta codziennego przeglądu maszyn")},
        {QStringLiteral("_@ZAMKNIJ#"), QStringLiteral("1")},
        {QStringLiteral("_@FULLSCREEN#"), QStringLiteral("1")},
        {QStringLiteral("ID"), condition}};
    core::CallModuleService(core::ModuleServices().inspections.DailyInspectionCard, 0, &params,
                            static_cast<QWidget*>(this));
}

void TMaszynyFrame::sbDodajPowiadomienieClick() {
    AddMachineNotification();
}

QString TMaszynyFrame::NotificationKindOfTab(const QString& sheetName) {
    static const std::pair<const char*, const char*> keys[] = {
        {"tsLokalizacja", "LOKALIZACJA"}, {"tsNaprawy", "NAPRAWY"},
        {"tsPrzeglady", "PRZEGLĄDY"},     {"tsWypadki", "WYPADKI"},
        {"tsPracownicy", "PRACOWNICY"},   {"tsSzkolenia", "SZKOLENIA"},
        {"tsUprawnienia", "UPRAWNIENIA"}, {"tsDokumenty", "DOKUMENTY"},
        {"tsZgloszenia", "ZGLOSZENIA"},   {"tsPomiary", "POMIARY"}};
    for (const auto& [sheet, key] : keys) {
        if (sheetName == QLatin1String(sheet))
            return QString::fromUtf8(key);
    }
    return QString();
}

void TMaszynyFrame::AddMachineNotification() {
    if (!hasRight(QStringLiteral("O")) || !hasMachine())
        return;
    const QString key = NotificationKindOfTab(
        pcMaszyny->currentWidget() ? pcMaszyny->currentWidget()->objectName() : QString());
    if (key.isEmpty())
        return;
    const int result = core::CallModuleService(
        core::ModuleServices().calendar.QuickNotification, 0, key,
        qMasMaszyny->FieldText(QStringLiteral("id_mas")), 200, static_cast<QWidget*>(nullptr));
    if (result == 1) {
        // Only an open list is refreshed: the notifications tab is never the active one here.
        const DetailTab& tab = Tab(QStringLiteral("tsPowiadomienia"));
        if (tab.query->Active())
            tab.rd->Refresh(false);
    } else if (result == -1099) {
        core::ShowAlert(core::AlertError,
                        QStringLiteral(" Wystąpił błąd i zdarzenie nie zostało poprawnie "
                                       "zapisane do bazy "));
    }
}

QWidget* TMaszynyFrame::Sheet(const QString& name) const {
    for (const DetailTab& tab : Tabs) {
        if (tab.sheet->objectName() == name)
            return tab.sheet;
    }
    return nullptr;
}

void TMaszynyFrame::RefreshMachineList(int idToLocate) {
    QStringList& conditions = rdMaszyny->AddConditions();
    conditions.clear();
    conditions << QStringLiteral(" rodzaj_mas in ( 0, 1, 3 ) ");
    // The filter applies whether the panel is folded or not.
    if (!m_dateFilter.addConditions(conditions))
        return;
    if (ckTylkoZgloszenia->isChecked())
        conditions << QStringLiteral(" koloruj = true ");
    const int kind = grRodzaj->checkedId();
    if (kind == 1)
        conditions << QStringLiteral(" rodzaj_mas = 0 and wycofana = false ");
    else if (kind == 2)
        conditions << QStringLiteral(" rodzaj_mas = 1 and wycofana = false ");
    if (kind == 3)
        conditions << QStringLiteral(" rodzaj_mas = 3 and wycofana = false ");
    else if (kind == 4)
        conditions << QStringLiteral(" rodzaj_mas in ( 0, 1, 3) and wycofana = true ");
    else
        conditions << QStringLiteral(" rodzaj_mas in ( 0, 1, 3) and wycofana = false ");
    if (core::MainForm)
        core::MainForm->AddUserMachinesCondition(conditions, QStringLiteral("id_mas"));
    ShowKindTabs(kind);
    RefreshAndLocate(rdMaszyny, QString::number(idToLocate));
}

void TMaszynyFrame::ShowKindTabs(int kindItem) {
    const int equipment = pcMaszyny->indexOf(Sheet(QStringLiteral("tsOsp")));
    const int carriers = equipment + 1;
    switch (kindItem) {
        case 0:
        case 3:
            pcMaszyny->setTabVisible(equipment, true);
            pcMaszyny->setTabVisible(carriers, true);
            break;
        case 1:
            pcMaszyny->setTabVisible(equipment, true);
            pcMaszyny->setTabVisible(carriers, false);
            break;
        case 2:
            pcMaszyny->setTabVisible(equipment, false);
            pcMaszyny->setTabVisible(carriers, true);
            break;
        default:
            break;
    }
}

void TMaszynyFrame::OpenDetailTab(QWidget* sheet) {
    for (const DetailTab& tab : Tabs) {
        if (tab.query)
            tab.query->Close();
    }
    // The requests and events tabs hold the lists of the repairs and production modules,
    // made on first use; the events tab says so when production cannot make its list.
    using ListMaker = std::function<TxfmLst*(core::TStringMap*, QWidget*, TxDataSet*)>;
    const auto foreignList = [&](const char* name, const ListMaker& make, const char* field,
                                 bool reportMissing) {
        if (!sheet || sheet->objectName() != QLatin1String(name))
            return;
        if (auto* list = sheet->findChild<TxfmLstBaz*>()) {
            list->RefreshList(0);
            return;
        }
        core::TStringMap params{{QStringLiteral("_@FK_FIELD"), QLatin1String(field)},
                                {QStringLiteral("_@FK_VALUE"), QStringLiteral("ID_MAS")}};
        if (make)
            make(&params, sheet, qMasMaszyny);
        else if (reportMissing)
            core::ReportMissingModule();
    };
    foreignList("tsZgloszenia", core::ModuleServices().repairs.RequestsDetailList, "ID_MAS_ZGL",
                false);
    foreignList("tsPrzezbrojenia", core::ModuleServices().production.EventsDetailList,
                "FK_MAS_PRZEZ", true);
    for (const DetailTab& tab : Tabs) {
        if (tab.sheet != sheet || !tab.rd)
            continue;
        tab.rd->RequeryOrTell(-1);
    }
}

void TMaszynyFrame::sbDodajZgloszenieClick() {
    if (!hasMachine() || !hasRight(QStringLiteral("L")))
        return;
    const QString id = qMasMaszyny->FieldText(QStringLiteral("id_mas"));
    core::CallModuleService(core::ModuleServices().repairs.EditMachineRequest, 0,
                            QStringLiteral("0"), id,
                            qMasMaszyny->FieldText(QStringLiteral("nazwa_mas")),
                            qMasMaszyny->FieldText(QStringLiteral("kod_mas")));
    RefreshMachineList(id.toInt());
}

void TMaszynyFrame::pcMaszynyChange(int index) {
    OpenDetailTab(pcMaszyny->widget(index));
}

void TMaszynyFrame::grRodzajChange() {
    RefreshMachineList(1);
    pcMaszyny->setCurrentIndex(0);
}

void TMaszynyFrame::sbFiltrujClick() {
    RefreshMachineList(0);
}

void TMaszynyFrame::sbPokazWszystkoClick() {
    ckDataOdbioru->setChecked(false);
    ckDataZakupu->setChecked(false);
    if (xcbLok->count() > 0)
        xcbLok->setCurrentIndex(0);
    ckTylkoZgloszenia->setChecked(false);
    clearSearch();
    rdMaszyny->AddConditions().clear();
    RefreshMachineList(0);
}

void TMaszynyFrame::dbgMaszynyTitleClick(int column) {
    // The location column cannot be ordered by the query: the rows held are ordered by it
    // and the code orders the next refresh.
    if (dbgMaszyny->ColumnFieldName(column).compare(QStringLiteral("lokalizacja_mas"),
                                                    Qt::CaseInsensitive) == 0) {
        dbgMaszyny->gridModel()->setSortKeys({platform::grid::GridSortKey{
            QStringLiteral("lokalizacja_mas"), dbgMaszyny->AscendingSort()}});
        dbgMaszyny->SetFieldName(QStringLiteral("kod_mas"));
        return;
    }
    if (!dbgMaszyny->gridModel()->sortKeys().isEmpty())
        dbgMaszyny->gridModel()->setSortKeys({});
    RefreshMachineList(0);
}

void TMaszynyFrame::dbgMaszynyKeyUp(int key, Qt::KeyboardModifiers modifiers) {
    const bool rows = qMasMaszyny->Active() && !qMasMaszyny->IsEmpty();
    if (RunListKey(
            key, rows, [this] { sbDodajClick(); }, [this] { sbEdytujClick(); },
            [this] { sbUsunClick(); }) == ListKeyResult::NotListKey)
        core::GridSelectionKeyUp(key, modifiers, dbgMaszyny);
}

void TMaszynyFrame::sbDodajClick() {
    if (!hasRight(QStringLiteral("M")))
        return;
    TPokazMaszyneForm card;
    if (card.Execute(QStringLiteral("0"), 400) == 1)
        RefreshMachineList(card.NewMachineId().toInt());
}

void TMaszynyFrame::sbEdytujClick() {
    if (!hasRight(QStringLiteral("M")) || !qMasMaszyny->Active() || qMasMaszyny->IsEmpty())
        return;
    TPokazMaszyneForm card;
    if (card.Execute(qMasMaszyny->FieldText(QStringLiteral("id_mas")), 400) == 1)
        RefreshMachineList(0);
}

void TMaszynyFrame::sbKlonujClick() {
    if (!hasRight(QStringLiteral("M")) || !qMasMaszyny->Active() || qMasMaszyny->IsEmpty())
        return;
    TPokazMaszyneForm card;
    if (card.Clone(qMasMaszyny->FieldText(QStringLiteral("id_mas"))) == 1)
        RefreshMachineList(0);
}

void TMaszynyFrame::sbUsunClick() {
    DeleteSelectedMachines(this);
}

void TMaszynyFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    pnlInne->setFixedHeight(height() / 2);
}

void EditMachineInspection(const QString&, const QString& inspectionId, const QString& machineId,
                           const QString&) {
    core::TStringMap params{{QStringLiteral("ID_MAS"), machineId}};
    core::CallModuleService(core::ModuleServices().inspections.EditInspection, 0, inspectionId,
                            &params, static_cast<QWidget*>(nullptr));
}

int AddMachineLocation(int machineId) {
    core::TStringMap machine;
    if (core::SelectToMap(&machine, QStringLiteral(" select * from maszyny where id_mas = ") +
                                        QString::number(machineId)) < 1)
        return -1;
    TfrLokalizacja editor;
    QString result = QStringLiteral("0");
    if (editor.Execute(QStringLiteral("0"), kAccessLevel, QString::number(machineId),
                       core::PeekMapValue(&machine, QStringLiteral("KOD_MAS"))) == 1)
        result = editor.LocationId();
    return result.toInt();
}

int EditMachineLocation(int locationId) {
    core::TStringMap location;
    if (core::SelectToMap(&location, QStringLiteral(" select * from lokalizacje where id_lok = ") +
                                         QString::number(locationId)) < 1)
        return -1;
    const QString machineId =
        core::SqlId(core::PeekMapValue(&location, QStringLiteral("ID_MAS_LOK")));
    core::TStringMap machine;
    if (machineId.isEmpty() ||
        core::SelectToMap(&machine,
                          QStringLiteral(" select * from maszyny where id_mas = ") + machineId) < 1)
        return -1;
    TfrLokalizacja editor;
    QString result = QStringLiteral("0");
    if (editor.Execute(QString::number(locationId), kAccessLevel, machineId,
                       core::PeekMapValue(&machine, QStringLiteral("KOD_MAS"))) == 1)
        result = editor.LocationId();
    return result.toInt();
}

void FillLocationFilter(TMaszynyFrame* frame) {
    if (frame)
        FillLocationChoice(frame->xcbLok);
}

void DeleteSelectedMachines(TMaszynyFrame* frame) {
    if (!frame || !hasRight(QStringLiteral("M")) ||
        !hasRight(QStringLiteral("9"), QStringLiteral("Brak uprawnień do usuwania rekordów.")))
        return;
    if (!frame->qMasMaszyny->Active() || frame->qMasMaszyny->IsEmpty())
        return;
    if (core::ShowAlert(core::AlertQuestion,
                        QStringLiteral("Czy na pewno chcesz usunąć wybraną(e) maszynę(y)?")) !=
        core::AlertYes)
        return;
    QStringList ids;
    core::GetGridSelection(frame->dbgMaszyny, QStringLiteral("id_mas"), &ids);
    bool deleted = false;
    for (const QString& id : ids) {
        // A fault of the database (told once) meets the next machines alike: they are left,
        // and a list that lost no row is not read again under the same fault.
        const core::DatabaseFailureMark failures;
        if (machines::DeleteMachine(id) == 1) {
            deleted = true;
        } else if (failures.fault()) {
            if (!deleted)
                return;
            break;
        }
    }
    frame->RefreshMachineList(0);
}
