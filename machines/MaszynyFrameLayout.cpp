/*
 * Builds the machines screen's widgets and ties each command to its handler; nothing here reads
 * the list itself. buildForm makes the top bar, the filter, the main list and the lower panel with
 * a still empty tab control, so it has to run before buildTabs. buildTabs fills that control from
 * a table, giving each sheet that names a grid a query and a refresh object bound to the machine
 * current in the main list, and then calls buildTabButtons for the command bars and columns. What
 * the three share are the frame's members: the widget pointers set here, qMasMaszyny as the master
 * of the tabs' queries, and Tabs, which holds one entry per sheet in tab order.
 */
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

#include "core/Connect.h"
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
#include "framework/WorkList.h"
#include "framework/uInterface.h"
#include "framework/uSlowniki.h"
#include "framework/uxfmLstBaz.h"
#include "inspections/uLogPrzeglady.h"
#include "machines/MachineForms.h"
#include "machines/MachineMeasurements.h"
#include "machines/MaszynyFrameParts.h"
#include "machines/MaszynyFrameServices.h"
#include "machines/MaszynyFrameUnit.h"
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

// The machines frame as it is built: the top bar, the filter, the list with its details
// panel and the lower tabs with their commands (the commands' handlers:
// MaszynyFrameTabs.cpp, the list's: MaszynyFrameUnit.cpp).

using machines::HasFrameRight;
using machines::kFrameAccessLevel;

namespace {

// A read-only multi-select grid as the frame's lists have.
platform::grid::TXDBGrid* listGrid(QWidget* parent, const QString& name) {
    // The parent owns the grid, so callers may keep a plain pointer. Only whole-row selection is
    // set here; choosing several rows is switched on by the caller with SetMultiSelect, as
    // buildTabs does.
    auto* grid = new platform::grid::TXDBGrid(parent);
    grid->setObjectName(name);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // No click or key opens a cell for typing; a tab's records are changed through its buttons and
    // double-clicks instead.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->SetSortData(true);
    grid->SetFormatColumnTitles(true);
    grid->SetShowSortDirection(true);
    return grid;
}

}  // namespace

// The steps lean on one another: buildTopBarEnd needs the bar that frame.topBar makes, the cell
// painter needs the grid that listWithDetails makes, and the restriction at the end needs the
// refresh object that frame.list is given to fill. Moving a step up means using a member pointer
// before its widget exists.
void TMaszynyFrame::buildForm() {
    ModuleFrameBuilder frame(this);
    // dbgMaszyny goes in by address because the grid is created only further down, by
    // listWithDetails. The buttons' members are handed over in the same way, as slots to be
    // filled, so none of them may be used before frame.topBar has run.
    TopBarSpec bar = standardTopBar(
        {AddCommand(&sbDodaj, [this] { sbDodajClick(); }),
         EditCommand(&sbEdytuj, [this] { sbEdytujClick(); }),
         {&sbKlonuj, "sbKlonuj", "Klonuj", QStyle::SP_FileLinkIcon, [this] { sbKlonujClick(); }},
         DeleteCommand(&sbUsun, [this] { sbUsunClick(); }),
         {&sbZglosz, "sbZglosz", "Dodaj zgłoszenie naprawy/przeglądu", QStyle::SP_MessageBoxWarning,
          [this] { sbDodajZgloszenieClick(); }}},
        &dbgMaszyny, [this] { RefreshMachineList(0); });
    bar.colour = platform::ui::winColor(14005919);
    // The standard end and the remarks button are switched off since buildTopBarEnd lays out this
    // frame's own end, with its own "Wyślij uwagi" button. Switching them on again would have to
    // go with removing those.
    bar.standardEnd = false;
    bar.remarksButton = false;
    frame.topBar(bar);
    buildTopBarEnd();

    // The filter: dates and place, requests only and the kind in a grid, the frozen
    // searches at its right; unfolding refills the places.
    FilterPanelSpec filter = standardFilter();
    // Runs when the builder has a body widget to fill, and returns the panel of frozen conditions
    // to it. Columns 0 to 5 hold the dates, the place and the kinds, column 6 the conditions.
    filter.layoutBody = [this](QWidget* body) {
        // The shared helper creates the date and place controls together with their grid layout.
        // The frame's members below point at the same widgets as m_dateFilter does, so a control
        // replaced in one place must be replaced in the other too.
        m_dateFilter = NewMachineDateFilter(body);
        ckDataZakupu = m_dateFilter.purchase;
        ckDataOdbioru = m_dateFilter.acceptance;
        dtOd = m_dateFilter.from;
        dtDo = m_dateFilter.to;
        xcbLok = m_dateFilter.location;
        QGridLayout* grid = m_dateFilter.grid;
        sbFiltruj = machines::toolButton(body, QStringLiteral("sbFiltruj"),
                                         QStringLiteral("Filtruj"), QStyle::SP_ArrowRight);
        core::Connect(sbFiltruj, &QAbstractButton::clicked, this, &TMaszynyFrame::sbFiltrujClick);
        ckTylkoZgloszenia = new QCheckBox(QStringLiteral("Tylko ze zgłoszeniem"), body);
        ckTylkoZgloszenia->setObjectName(QStringLiteral("ckTylkoZgloszenia"));
        // The helper makes the place's caption and box but this frame positions them, so that the
        // filter button can stand in column 3 before them.
        grid->addWidget(sbFiltruj, 0, 3);
        grid->addWidget(m_dateFilter.locationCaption, 0, 4);
        grid->addWidget(xcbLok, 0, 5);
        grid->addWidget(ckTylkoZgloszenia, 1, 5);
        auto* conditions = new TFrozenConditionsPanel(body);
        // Starts at row 0, column 6 and is three rows high and one column wide, so it runs beside
        // rows 0 to 2. The kinds below start at column 0 and span six columns, 0 to 5, and so end
        // just before it; a wider span would overlap the conditions.
        grid->addWidget(conditions, 0, 6, 3, 1);
        auto* kinds = new QWidget(body);
        auto* kindsLayout = new QHBoxLayout(kinds);
        kindsLayout->setContentsMargins(0, 0, 0, 0);
        grRodzaj = AddKindChoice(
            kinds, kindsLayout, this, "grRodzaj",
            {QStringLiteral("Wszystko"), QStringLiteral("Maszyny"), QStringLiteral("Osprzęt"),
             QStringLiteral("Narzędzia"), QStringLiteral("Wycofane")});
        // idClicked comes from a click, not from code that checks a button with setChecked. Code
        // that sets the kind itself therefore does not run grRodzajChange and has to ask for a
        // refresh if it wants one.
        core::Connect(grRodzaj, &QButtonGroup::idClicked, this, [this](int) { grRodzajChange(); });
        grid->addWidget(kinds, 2, 0, 1, 6);
        // Column 7 holds no widget. Its stretch takes up the spare width, which keeps the controls
        // packed at the left when the frame is wide.
        grid->setColumnStretch(7, 1);
        return conditions;
    };
    // Folded, the body stays shown with no height (its spacing stays under the caption).
    filter.folded = [this] {
        // Shown on every change of state, folded or not, so the spacing under the caption stays
        // the same. The places are read again only on unfolding, when the clerk can choose from
        // them; folding costs no read.
        pnlFiltr->show();
        if (!pnlFiltrowanie->Folded())
            FillLocationFilter(this);
    };
    frame.filterPanel(filter);
    // Works on the panel and its layout, so it has to stay after frame.filterPanel, which builds
    // them from the spec.
    pnlFiltrowanie->layout()->setContentsMargins(26, 3, 2, 0);
    pnlFiltr->show();

    // The list with its details column; red rows have a request, yellow ones an open repair
    // or an overdue inspection.
    ListGridSpec grid;
    grid.grid = &dbgMaszyny;
    grid.name = "dbgMaszyny";
    grid.layoutName = QStringLiteral("dbgMasMaszyn");
    // Each pair is a field of the list's query and the title shown over it, in the order from left
    // to right. The fields that only steer the colours (KOLORUJ, ZmianaKoloruNap, ZmianaKoloruPrz)
    // are not listed, yet the query must deliver them for the painter below.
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
    // The frame sets its own cell painter right after the list is built, so the builder is told to
    // leave painting alone.
    grid.paintCells = false;
    grid.menu = &pmGridZaznacz;
    grid.separatedMenu = true;
    // The details panel is built as the argument of this call, so pnlSzczegoly and
    // dbDetailsMaszyny exist before the list is laid out. From here on dbgMaszyny points at the
    // grid and may be used.
    frame.listWithDetails(grid, newDetailsPanel());
    // The statement orders the list: a title click reads it again in the new order rather
    // than ordering every row held first.
    dbgMaszyny->SetSortRows(false);
    // The first case that fits wins. A row with KOLORUJ true and an open repair is red, since the
    // request is tested first; with KOLORUJ false and only ZmianaKoloruPrz filled it is yellow;
    // with neither, the colour is passed on unset. Both marker fields are tested for NULL only,
    // their values play no part.
    dbgMaszyny->SetOnDrawColumnCell([this](QPainter& painter, const QRect& rect, int recNo,
                                           int column,
                                           const platform::grid::TGridDrawState& state) {
        // A default QColor is invalid, which is how PaintGridCell is given a row without a colour
        // of its own. Rows for which the grid holds no record skip the field reads and keep it.
        // Selection changes the shade of red rows only; yellow is the same either way.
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
    // Created empty here; buildTabs adds the sheets and connects the change of tab.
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
    core::Connect(sbDodajPowiadomienie, &QAbstractButton::clicked, this,
                  &TMaszynyFrame::sbDodajPowiadomienieClick);
    notificationBar->addWidget(sbDodajPowiadomienie);
    notificationBar->addStretch(1);
    lower->addWidget(panel4);
    // Appended to the frame's layout last, so it lands beneath what the builder has put there
    // before.
    frame.layout()->addWidget(pnlInne);

    // The query, its refresh object and the key of the main list are tied together through this
    // spec. qMasMaszyny and rdMaszyny are passed by address for frame.list to fill, and buildTabs
    // later uses qMasMaszyny as the master of every tab that has a grid, so this must come first.
    ModuleListSpec list;
    list.query = &qMasMaszyny;
    list.queryName = "qMasMaszyny";
    list.rd = &rdMaszyny;
    list.rdName = "rdMaszyny";
    list.view = QStringLiteral("qMasMaszyny");
    list.key = QStringLiteral("id_mas");
    // A changed condition refreshes by the same call as the search in the top bar, so both ways of
    // narrowing the list behave alike.
    list.conditionsChanged = [this] { RefreshMachineList(0); };
    list.edit = [this] { sbEdytujClick(); };
    list.keyUp = [this](int key, Qt::KeyboardModifiers modifiers) {
        dbgMaszynyKeyUp(key, modifiers);
    };
    frame.list(list);
    // Takes rdMaszyny by value, so it can only follow frame.list. It also belongs before any
    // refresh, as a list read earlier would have been read without it.
    RestrictToUserMachines(rdMaszyny, QStringLiteral("Maszyny"), QStringLiteral("id_mas"));
    // As the grid no longer sorts its own rows, this handler is what turns a title click into a
    // new order.
    core::Connect(dbgMaszyny, &platform::grid::TXDBGrid::OnTitleClick, this,
                  &TMaszynyFrame::dbgMaszynyTitleClick);
}

// Completes the bar that frame.topBar has begun: pnlAction, its layout and both search boxes must
// already exist. Commands that go with the list are put next to the search, those at the right end
// into a panel of their own.
void TMaszynyFrame::buildTopBarEnd() {
    // The cast is not tested at run time. It holds as long as the top bar lays pnlAction out in a
    // horizontal box, and insertLayout below depends on it.
    auto* row = static_cast<QHBoxLayout*>(pnlAction->layout());
    xcbSzukaj->setMinimumWidth(150);
    xeditSzukaj->setMinimumWidth(150);
    // The commands over the list and the chosen machines, right after the search.
    auto* afterSearch = new QHBoxLayout;
    afterSearch->setContentsMargins(0, 0, 0, 0);
    // The place is found from the search box rather than by a fixed number: with the box at index
    // 7 the commands go in at 8, and buttons added before it shift both. The box has to sit
    // directly in this row, because indexOf gives -1 for a widget it does not hold, and the
    // commands would then land at index 0, before everything.
    row->insertLayout(row->indexOf(xeditSzukaj) + 1, afterSearch);
    // Unlike the commands in buildForm these take their pictures mostly from named icons. Their
    // order in the list is their order on the bar, with showing all first and the choice of
    // columns last.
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
                         // Without a main form the click does nothing. The lambda captures nothing
                         // because it works on the global form, not on this frame.
                         if (core::MainForm)
                             core::MainForm->SendRemarks();
                     }}},
                   28);
    // Added after the search and its commands, at the end of the row.
    row->addWidget(panel21);
    // The bar's buttons are 28 pixels.
    for (platform::ui::TFlatButton* button : pnlAction->findChildren<platform::ui::TFlatButton*>())
        button->setFixedSize(28, 28);
}

// Returns the panel for listWithDetails to place beside the list, and on the way fills
// pnlSzczegoly, pnlSzczegolyTabeli and dbDetailsMaszyny. It is meant to be called once for a
// frame, as a second call would point the members at new widgets and leave the first ones behind
// as children.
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
    // Lets the details widget follow the width of the scroller; otherwise it would keep its own
    // size and leave a gap or be cut off when the panel is resized.
    pnlSzczegolyTabeli->setWidgetResizable(true);
    pnlSzczegolyTabeli->verticalScrollBar()->setSingleStep(10);
    // Created without a parent on purpose of ownership: setWidget hands it to the scroll area,
    // which deletes it.
    dbDetailsMaszyny = new TDBDetails;
    dbDetailsMaszyny->setObjectName(QStringLiteral("dbDetailsMaszyny"));
    pnlSzczegolyTabeli->setWidget(dbDetailsMaszyny);
    panelLayout->addWidget(pnlSzczegolyTabeli, 1);
    // The scroller is passed along with the panel because the handler that shows and hides it is
    // connected only on the next line, so a fold made in this call does not reach that handler.
    FoldAtStart(pnlSzczegoly, pnlSzczegolyTabeli, 150);
    core::Connect(pnlSzczegoly, &TXPanel::OnChangeState, this,
                  [this] { pnlSzczegolyTabeli->setVisible(!pnlSzczegoly->Folded()); });
    return pnlSzczegoly;
}

// Goes through the table once, in order, so a row's position is both its tab's index and its index
// in Tabs. Inserting or moving a row shifts the sheets after it, among them those known by number.
// The query chain is the same for all sheets with a grid: master list, condition on :ID_MAS,
// query, grid.
void TMaszynyFrame::buildTabs() {
    // One row per sheet. A null grid makes an empty sheet without query or refresh object, and the
    // fields after it are then null too. A null sort only leaves the grid's sort field unset; the
    // list itself is built as usual.
    struct TabSpec {
        // Becomes the sheet's object name, by which buildTabButtons finds the sheet again, so a
        // name changed here must be changed there as well.
        const char* sheet;
        const char* caption;
        const char* grid;
        const char* view;
        // The view's column that holds the machine's id. For dbOsp it is id_mas_m2m and for dbMas
        // id_osp_m2m: the two sheets look up the current record from opposite ends of a link.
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
    // Eighteen rows give the indexes 0 to 17, with tsLokalizacja at 0 and tsUprawnienia at 17.
    for (const TabSpec& spec : specs) {
        DetailTab tab;
        tab.sheet = new QWidget;
        tab.sheet->setObjectName(QLatin1String(spec.sheet));
        // A horizontal box, because buildTabButtons later inserts its command bar at index 0, to
        // the left of the grid.
        auto* sheetLayout = new QHBoxLayout(tab.sheet);
        sheetLayout->setContentsMargins(0, 0, 0, 0);
        if (spec.grid) {
            tab.grid = listGrid(tab.sheet, QLatin1String(spec.grid));
            tab.grid->SetMultiSelect(true);
            // Tells the grid which field and direction count as the starting order. tsLokalizacja
            // is the one sheet marked descending, so it starts with the latest data_do_lok; the
            // others with a sort field start ascending.
            if (spec.sort) {
                tab.grid->SetFieldName(QLatin1String(spec.sort));
                tab.grid->SetAscendingSort(!spec.descending);
            }
            // The tab's red rows: equipment links marked as withdrawn.
            const bool redWithdrawn = QLatin1String(spec.grid) == QLatin1String("dbOsp") ||
                                      QLatin1String(spec.grid) == QLatin1String("dbMas");
            // A plain copy of the pointer for the lambdas to capture by value. They run long after
            // this pass of the loop, when tab is gone, so capturing tab by reference would leave
            // them with a dangling reference.
            platform::grid::TXDBGrid* grid = tab.grid;
            grid->SetOnDrawColumnCell(
                [grid, redWithdrawn](QPainter& painter, const QRect& rect, int recNo, int column,
                                     const platform::grid::TGridDrawState& state) {
                    // Stays unset except on dbOsp and dbMas, the only grids for which WYP_M2M is
                    // read. The name test comes first in the condition, so the other grids are
                    // never asked for a field that is not theirs.
                    QColor colour;
                    if (redWithdrawn &&
                        machines::readsTrue(grid->FieldText(recNo, QStringLiteral("WYP_M2M"))))
                        colour = QColor(255, 0, 0);
                    core::PaintGridCell(*grid, painter, rect, recNo, column, state, colour);
                });
            core::Connect(grid, &platform::grid::TXDBGrid::OnMouseUp, this,
                          [grid](Qt::MouseButton, Qt::KeyboardModifiers modifiers) {
                              core::GridShiftClick(grid, modifiers);
                          });
            // The notifications read as the production line's tab shows the same query.
            if (QLatin1String(spec.grid) == QLatin1String("dbgPowiadomienia")) {
                // These columns are added here and not with the rest in buildTabButtons, which
                // leaves this sheet out altogether; it has no command bar either.
                grid->AddColumn(QStringLiteral("data_zdarzenia_pow"), QStringLiteral("Data"), 90);
                grid->AddColumn(QStringLiteral("opis_pow"), QStringLiteral("Opis"), 300);
                grid->AddColumn(QStringLiteral("nazwa_spo"), QStringLiteral("Status"), 100);
                grid->AddColumn(QStringLiteral("nazwa_tpo"), QStringLiteral("Typ"), 120);
            }
            sheetLayout->addWidget(tab.grid);
            // The query feeds the grid and takes the main list as its master, so :ID_MAS in its
            // condition stands for the machine current there. The refresh object then puts the
            // statement together from view, key and conditions.
            tab.query = new TxDataSet(this);
            tab.query->AddGrid(tab.grid);
            tab.query->SetMasterSource(qMasMaszyny);
            tab.rd = new TADORefreshData(this);
            tab.rd->SetMainQuery(tab.query);
            tab.rd->SetViewName(QLatin1String(spec.view));
            tab.rd->SetPrimaryKey(QLatin1String(spec.key));
            tab.rd->SetMainGrid(tab.grid);
            // The plus binds tighter than the shift, so one whole condition is appended. For
            // tsNaprawy it reads "id_mas_nap = :ID_MAS", over qMasNaprawy with the key id_nap.
            tab.rd->AddConditions() << QLatin1String(spec.link) + QStringLiteral(" = :ID_MAS");
            // A title click refreshes the list keeping its row.
            TADORefreshData* rd = tab.rd;
            core::Connect(grid, &platform::grid::TXDBGrid::OnTitleClick, this, [rd](int) {
                // An exception must not leave a handler that Qt calls, since Qt does not support
                // exceptions passing through its signal code. A refresh that throws therefore ends
                // here, without a message from this handler.
                try {
                    rd->Refresh(true);
                } catch (const std::exception&) {
                }
            });
        }
        // Captions hold Polish letters and are read as UTF-8; taken as Latin-1, the two bytes of
        // "ł" would show as two wrong characters. The object names are plain ASCII, for which
        // QLatin1String is enough.
        pcMaszyny->addTab(tab.sheet, QString::fromUtf8(spec.caption));
        // Added for sheets without a grid as well, which keeps the indexes of Tabs and of the tab
        // control equal. The hiding after the loop relies on that and on tsUprawnienia being the
        // last row: 18 entries minus one is its index 17. A row added behind it would be hidden in
        // its stead.
        Tabs << tab;
    }
    // "Uprawnienia" is never shown.
    pcMaszyny->setTabVisible(Tabs.size() - 1, false);
    // Sheets are looked up by name there, so all of them have to exist first. The hidden sheet
    // gets its bar and columns like the others.
    buildTabButtons();
    // Connected last because a tab control announces a change of tab as soon as its first tab is
    // added. Connected earlier, pcMaszynyChange would run while Tabs was still being filled.
    core::Connect(pcMaszyny, &machines::TOwnDrawnTabs::currentChanged, this,
                  &TMaszynyFrame::pcMaszynyChange);
}

// Works in two halves: first the command bars, then the columns, with a double-click on most lists
// opening what the edit button opens. Sheets are named by text, so each name must match one in
// buildTabs' table, and the second half may name only sheets that have a grid.
void TMaszynyFrame::buildTabButtons() {
    // A narrow bar of glyph-only buttons at the left of the tab's grid.
    const auto bar = [this](const QString& sheetName, const std::vector<ToolButtonSpec>& buttons) {
        // The bar's panel is named after its sheet, for example "pnltsNaprawy" for tsNaprawy.
        QWidget* sheet = Sheet(sheetName);
        auto* panel = new QWidget(sheet);
        panel->setObjectName(QStringLiteral("pnl") + sheetName);
        auto* column = new QVBoxLayout(panel);
        column->setContentsMargins(2, 2, 2, 2);
        AddToolButtons(panel, column, this, buttons, 28);
        // The stretch under the buttons keeps them together at the top instead of spreading them
        // over the sheet's height.
        column->addStretch(1);
        // Index 0 puts the bar before the grid already in the sheet. The cast counts on buildTabs
        // giving each sheet a box layout.
        static_cast<QBoxLayout*>(sheet->layout())->insertWidget(0, panel);
    };
    // The add, edit and delete of a tab, named so.
    using Handler = void (TMaszynyFrame::*)();
    // Turns a pointer to a handler into a callable for a button. It copies both this and the
    // handler, as the click comes after this method has returned. The helpers below may capture by
    // reference, since they are called only within this method and what they return holds run's
    // copies.
    const auto run = [this](Handler handler) { return [this, handler] { (this->*handler)(); }; };
    // AddCommand is given no name, so without Renamed the add buttons of all the tabs would share
    // one object name. The same goes for edit and remove below, which differ from this helper only
    // in the command they take.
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
    // The one tab whose bar can also clone a row. That command is written out in full, with its
    // name, picture and handler, because the three helpers cover only add, edit and remove.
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
    // Has no edit command, and its list has no double-click to match. The Excel command is renamed
    // because the same ExcelCommand also makes the top bar's sbExcel.
    bar(QStringLiteral("tsCzesci"),
        {add(&sbDodajCze, "sbDodajCze", &F::sbDodajCzeClick),
         remove(&sbUsunCze, "sbUsunCze", &F::sbUsunCzeClick),
         Renamed(ExcelCommand(
                     &sbCzesciExcel, [this] { sbCzesciExcelClick(); }, QStyle::SP_DialogSaveButton),
                 "sbCzesciExcel")});
    // This bar and the one of tsMas mirror each other: add, a button that marks or unmarks the
    // assignment, and remove. Neither has an edit command, and neither list reacts to a
    // double-click.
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
    // Besides the usual three there is a button to open the document itself; a double-click on the
    // list leads to editing, not to opening.
    bar(QStringLiteral("tsDokumenty"), {add(&sbDodajDok, "sbDodajDok", &F::sbDodajDokClick),
                                        edit(&sbEdDok, "sbEdDok", &F::sbEdDokClick),
                                        remove(&sbUsunDok, "sbUsunDok", &F::sbUsunDokClick),
                                        {&sbUruchomDok, "sbUruchomDok", "Uruchom",
                                         QStyle::SP_MediaPlay, [this] { sbUruchomDokClick(); }}});
    bar(QStringLiteral("tsPomiary"),
        {add(&sbDodajPomiar, "sbDodajPomiar", &F::sbDodajPomiarClick),
         edit(&sbEdytujPomiar, "sbEdytujPomiar", &F::sbEdytujPomiarClick),
         remove(&sbUsunPomiar, "sbUsunPomiar", &F::sbUsunPomiarClick)});
    // Filled although the sheet is never shown, so its button members are set like those of the
    // other tabs.
    bar(QStringLiteral("tsUprawnienia"),
        {add(&sbDodajUprawnienie, "sbDodajUprawnienie", &F::sbDodajUprawnienieClick),
         edit(&sbEdytujUprawnienie, "sbEdytujUprawnienie", &F::sbEdytujUprawnienieClick),
         remove(&sbUsunUprawnienie, "sbUsunUprawnienie", &F::sbUsunUprawnienieClick)});
    bar(QStringLiteral("tsUbz"),
        {add(&sbDodUbz, "sbDodUbz", &F::sbDodUbzClick), edit(&sbEdUbz, "sbEdUbz", &F::sbEdUbzClick),
         remove(&btUsUbz, "btUsUbz", &F::btUsUbzClick)});

    // The columns the tabs show.
    platform::grid::TXDBGrid* locations = Tab(QStringLiteral("tsLokalizacja")).grid;
    // Columns appear in the order in which they are added. Each call names a field of the tab's
    // view, its title and its width.
    locations->AddColumn(QStringLiteral("stala_lok"), QStringLiteral("Stała"), 50);
    locations->AddColumn(QStringLiteral("miejsce_lok"), QStringLiteral("Miejsce"), 220);
    locations->AddColumn(QStringLiteral("data_od_lok"), QStringLiteral("Od"), 90);
    locations->AddColumn(QStringLiteral("data_do_lok"), QStringLiteral("Do"), 90);
    // Connected to the very handler of the edit button, so both ways go through the same checks.
    // The other lists with an edit command follow the same pattern, and a changed handler has to
    // be changed in both places.
    core::Connect(locations, &platform::grid::TXDBGrid::OnDblClick, this,
                  &TMaszynyFrame::sbEdytujLokalizacjeClick);
    platform::grid::TXDBGrid* insurance = Tab(QStringLiteral("tsUbz")).grid;
    insurance->AddColumn(QStringLiteral("NUMER_POLISY_UBZ"), QStringLiteral("Numer polisy"), 120);
    insurance->AddColumn(QStringLiteral("DATA_OD_UBZ"), QStringLiteral("Od"), 90);
    insurance->AddColumn(QStringLiteral("DATA_DO_UBZ"), QStringLiteral("Do"), 90);
    insurance->AddColumn(QStringLiteral("KWOTA_UBZ"), QStringLiteral("Kwota"), 90);
    insurance->AddColumn(QStringLiteral("kod_knt"), QStringLiteral("Kod ubezpieczyciela"), 120);
    insurance->AddColumn(QStringLiteral("nazwa_knt"), QStringLiteral("Nazwa ubezpieczyciela"), 200);
    insurance->AddColumn(QStringLiteral("UWAGI_UBZ"), QStringLiteral("Uwagi"), 200);
    core::Connect(insurance, &platform::grid::TXDBGrid::OnDblClick, this,
                  &TMaszynyFrame::sbEdUbzClick);
    platform::grid::TXDBGrid* inspections = Tab(QStringLiteral("tsPrzeglady")).grid;
    // The planned date comes first and is also the field by which buildTabs marks this list as
    // sorted; the date of execution stands next to it.
    inspections->AddColumn(QStringLiteral("data_nastepnego_prz"), QStringLiteral("Data Planowana"),
                           100);
    inspections->AddColumn(QStringLiteral("data_wyk_prz"), QStringLiteral("Data Wykonania"), 100);
    inspections->AddColumn(QStringLiteral("wykonawca_prz"), QStringLiteral("Wykonawca"), 120);
    inspections->AddColumn(QStringLiteral("uwagi_prz"), QStringLiteral("Uwagi"), 200);
    inspections->AddColumn(QStringLiteral("nazwa_knt"), QStringLiteral("Firma"), 150);
    inspections->AddColumn(QStringLiteral("zakres_prz"), QStringLiteral("Zakres Przeglądu"), 200);
    core::Connect(inspections, &platform::grid::TXDBGrid::OnDblClick, this,
                  &TMaszynyFrame::sbEdytujPrzegladClick);
    platform::grid::TXDBGrid* accidents = Tab(QStringLiteral("tsWypadki")).grid;
    accidents->AddColumn(QStringLiteral("data_wypadku_wyp"), QStringLiteral("Data"), 100);
    accidents->AddColumn(QStringLiteral("przyczyna_wyp"), QStringLiteral("Przyczyna"), 250);
    accidents->AddColumn(QStringLiteral("uwagi_wyp"), QStringLiteral("Uwagi"), 250);
    core::Connect(accidents, &platform::grid::TXDBGrid::OnDblClick, this,
                  &TMaszynyFrame::sbEdytujWypadekClick);
    // For lists whose columns can all start 110 wide; lists that need widths of their own call
    // AddColumn directly. The names and titles are passed as bare pointers, which is fine for the
    // literals used here.
    const auto columns = [this](const QString& sheet,
                                std::initializer_list<std::pair<const char*, const char*>> list) {
        // The grid is used without a test, so the sheet must be one that buildTabs gave a grid;
        // tsZgloszenia and tsPrzezbrojenia would yield none.
        platform::grid::TXDBGrid* grid = Tab(sheet).grid;
        for (const auto& [field, title] : list)
            grid->AddColumn(QLatin1String(field), QString::fromUtf8(title), 110);
    };
    // The key id_nap is itself shown, as the repair's number.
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
    core::Connect(Tab(QStringLiteral("tsNaprawy")).grid, &platform::grid::TXDBGrid::OnDblClick,
                  this, &TMaszynyFrame::sbEdytujNapraweClick);
    columns(QStringLiteral("tsSzkolenia"), {{"data_szk", "Data Rozpoczęcia"},
                                            {"data_koniec_szk", "Data Zakończenia"},
                                            {"nazwa_szk", "Nazwa"},
                                            {"prowadzacy_szk", "Prowadzący"},
                                            {"opis_szk", "Opis"}});
    core::Connect(Tab(QStringLiteral("tsSzkolenia")).grid, &platform::grid::TXDBGrid::OnDblClick,
                  this, &TMaszynyFrame::sbEdytujSzkolenieClick);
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
    // One column list serves both sheets. Only the title of kod_mas differs: "Kod " with a
    // trailing space on tsOsp, "Kod" on tsMas, so whatever compares titles sees two different
    // texts.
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
    core::Connect(people, &platform::grid::TXDBGrid::OnDblClick, this,
                  &TMaszynyFrame::sbEdytujPracownikaClick);
    platform::grid::TXDBGrid* documents = Tab(QStringLiteral("tsDokumenty")).grid;
    documents->AddColumn(QStringLiteral("tytul_dok"), QStringLiteral("Tytuł"), 200);
    documents->AddColumn(QStringLiteral("opis_dok"), QStringLiteral("Opis dokumentu"), 200);
    documents->AddColumn(QStringLiteral("dodal_dok"), QStringLiteral("Dodał"), 90);
    documents->AddColumn(QStringLiteral("sciezka_dok"), QStringLiteral("Lokalizacja Dokumentu"),
                         300);
    // The inner call adds the column and its result tells SetColumnVisible which one to hide. The
    // field thus has a column in the grid without being shown to the clerk.
    documents->SetColumnVisible(
        documents->AddColumn(QStringLiteral("typ_dok"), QStringLiteral("Typ Dokumentu")), false);
    core::Connect(documents, &platform::grid::TXDBGrid::OnDblClick, this,
                  &TMaszynyFrame::sbEdDokClick);
    // A list to look at only: this sheet has neither a command bar nor a double-click, like tsWyd.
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
    // Set up in full although the tab stays hidden; showing it would take only the change in
    // buildTabs.
    platform::grid::TXDBGrid* permissions = Tab(QStringLiteral("tsUprawnienia")).grid;
    permissions->AddColumn(QStringLiteral("nazwa_upr"), QStringLiteral("Nazwa"), 200);
    permissions->AddColumn(QStringLiteral("opis_upr"), QStringLiteral("Opis"), 300);
    core::Connect(permissions, &platform::grid::TXDBGrid::OnDblClick, this,
                  &TMaszynyFrame::sbEdytujUprawnienieClick);
    // Its row in buildTabs' table has no sort field, so this grid starts without a marked order.
    platform::grid::TXDBGrid* measurements = Tab(QStringLiteral("tsPomiary")).grid;
    measurements->AddColumn(QStringLiteral("nr_protokolu_pom"), QStringLiteral("Numer Protokołu"),
                            120);
    measurements->AddColumn(QStringLiteral("data_pom"), QStringLiteral("Data Pomiaru"), 100);
    measurements->AddColumn(QStringLiteral("data_nast_pom"),
                            QStringLiteral("Data Następnego Pomiaru"), 140);
    measurements->AddColumn(QStringLiteral("uwagi_pom"), QStringLiteral("Uwagi"), 250);
    core::Connect(measurements, &platform::grid::TXDBGrid::OnDblClick, this,
                  &TMaszynyFrame::sbEdytujPomiarClick);
}
