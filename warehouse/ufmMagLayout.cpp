/*
 * Builds the warehouse frame's controls in code and connects them to its commands. The upper half
 * comes first: it creates the stock grid, its query qMag and the tab control pcMag, which the tabs
 * then need. Tabs with a search row share one path: a page is made, searchList creates its grid,
 * query and refresh object, a filter panel may follow, and the button helpers put the grid into
 * the layout. The tabs about a single part are tied to the current row of qMag instead. Changes to
 * filters, search text and sorting end in RefreshStock or refreshTabInSlot, which read the lists
 * again.
 */
#include <QButtonGroup>
#include <QCheckBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>
#include <tuple>

#include "core/Connect.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/UserSession.h"
#include "core/WidokKolumnFormUnit.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "core/uLogAppGrid.h"
#include "core/uLogAppText.h"
#include "framework/DBDetails.h"
#include "framework/DrawnTabs.h"
#include "framework/FormInput.h"
#include "framework/TFrozenConditionsPanel.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "framework/uInterface.h"
#include "framework/uSlowniki.h"
#include "machines/MaszynyFrameServices.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XPanel.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/Icons.h"
#include "warehouse/WarehouseModuleSql.h"
#include "warehouse/uLogMag.h"
#include "warehouse/uMagStan.h"
#include "warehouse/ufmLklLst.h"
#include "warehouse/ufmMag.h"
#include "warehouse/ufrCzeEdc.h"
#include "warehouse/ufrCzeKodKresPrn.h"
#include "warehouse/ufrCzePrint.h"
#include "warehouse/ufrMgzEdc.h"

// The warehouse frame as it is built: the stock list with its filter and details, the
// tabs with their lists, filters and command columns.

namespace warehouse {

namespace {

// The stock view's columns in their design order; the last two take the extra fields'
// names.
const std::vector<GridColumn> kStockColumns = {
    {"NAZWA_MGZ", "Magazyn"},
    {"kod_cze", "Kod Czesci"},
    {"nazwa_cze", "Nazwa Cześci"},
    {"nr_kat_cze", "Numer Kat."},
    {"stan", "Stan"},
    {"zarezerwowano", "Zarezerwowanych"},
    {"dostepnych", "Dostępnych"},
    {"jednostka_cze", "Jednostka"},
    {"stan_min_cze", "Minimum"},
    {"cena_jednostkowa", "Cena jednostkowa"},
    {"DATA_PRZEKROCZENIA", "Data Przekroczenia Stanu Min."},
    {"kod_knt", "Kod Producenta"},
    {"nazwa_knt", "Producent"},
    {"NAZWA_CZT", "Typ"},
    {"dos_kod", "Kod Dostawcy"},
    {"dos_nazwa", "Nazwa Dostawcy"},
    {"opis_cze", "Opis"},
    {"data_zm", "Data ostatniej zmiany"},
    {"login_zm", "Użytkownik"},
    {"dod_cze1", "dod_cze1"},
    {"dod_cze2", "dod_cze2"},
};

// Each pair holds a query field and its column title. The order matters: searchList creates the
// grid columns in this order and starts the sort on the first field, here kod_cze.
const DetailColumns kPartColumns = {
    {"kod_cze", "Kod Części"},
    {"nazwa_cze", "Nazwa"},
    {"nr_kat_cze", "Numer Katalogowy"},
    {"stan_min_cze", "Stan Minimalny"},
    {"jednostka_cze", "Jednostka"},
    {"cena_jednostkowa", "Cena jednostkowa"},
    {"nazwa_knt", "Producent"},
    {"kod_knt", "Kod Producenta"},
    {"NAZWA_CZT", "Typ"},
    {"dost_kod", "Kod Dostawcy"},
    {"dost_nazwa", "Nazwa Dostawcy"},
    {"opis_cze", "Opis"},
    {"dod_cze1", "dod_cze1"},
    {"dod_cze2", "dod_cze2"},
};

// Field names are converted as Latin-1 and titles as UTF-8, so Polish letters belong in the titles
// only. The two price fields are named again in buildTabs for their number format; a field renamed
// here must be renamed there.
const DetailColumns kOrderColumns = {
    {"numer_zam", "Numer Zamówienia"},
    {"data_zam", "Data"},
    {"STATUS", "Status"},
    {"TERMIN_DOSTAWY_ZAM", "Termin dostawy"},
    {"DATA_REALIZACJI_ZAM", "Data realizacji"},
    {"firma_nazwa", "Zamawiający"},
    {"cena_netto_zam", "Netto"},
    {"stawka_vat_zam", "Stawka VAT"},
    {"cena_brutto_zam", "Brutto"},
    {"dostawca_nazwa_zam", "Dostawca"},
    {"KOD_ZST1", "KOD_ZST1"},
    {"KOD_ZST2", "KOD_ZST2"},
    {"KOD_ZST3", "KOD_ZST3"},
    {"wystawil_zam", "Wystawił"},
    {"kod_mas", "Kod urządzenia"},
    {"nazwa_mas", "Nazwa urządzenia"},
    {"nazwa_gru", "Grupa urządzeń"},
    {"UWAGI_ZAM", "Uwagi"},
};

// With data_pz in front, receipts start sorted by date. Moving another column to the front would
// change the starting sort as well as the display.
const DetailColumns kReceiptColumns = {
    {"data_pz", "Data"},
    {"TYP_PZ", "Typ"},
    {"numer_pz", "Numer"},
    {"NAZWA_MGZ", "Magazyn"},
    {"cena_netto_pz", "Netto"},
    {"stawka_vat_pz", "Stawka VAT"},
    {"cena_brutto_pz", "Brutto"},
    {"przyjal_pz", "Przyjął"},
    {"magazyn_zrodlowy", "Magazyn Źródłowy"},
    {"NAZWA_KNT", "Kontrahent"},
    {"dok_zr_pz", "Dokument Źródłowy"},
    {"uwagi_pz", "Uwagi"},
};

// The first column does not set the starting sort of this list; buildTabs replaces it with id_wz.
const DetailColumns kIssueColumns = {
    {"data_wz", "Data"},
    {"typ_wz", "Typ"},
    {"numer_wz", "Numer"},
    {"WARTOSC_WZ_NETTO", "Netto"},
    {"WARTOSC_WZ_BRUTTO", "Brutto"},
    {"NAZWA_MGZ", "Magazyn"},
    {"wystawil_wz", "Wystawił"},
    {"odebral_wz", "Odebrał"},
    {"MAGAZYN_DOCELOWY", "Magazyn Docelowy"},
    {"KOD", "Centrum kosztów"},
    {"uwagi_wz", "Uwagi"},
};

// Rows of this list come from both receipts and issues, which is why TYP_DOK is among the columns
// and one field serves for the person who received or collected the goods.
const DetailColumns kMovementColumns = {
    {"DATA", "Data dokumentu"},
    {"TYP_DOK", "Typ"},
    {"NUMER_DOK", "Numer dokumentu"},
    {"KOD_CZESCI", "Kod części"},
    {"NAZWA_CZESCI", "Nazwa części"},
    {"SZTUK", "Ilość"},
    {"JEDNOSTKA", "Jednostka"},
    {"CENA_NETTO", "Cena netto"},
    {"STAWKA_VAT", "Stawka VAT"},
    {"CENA_BRUTTO", "Cena brutto"},
    {"WARTOSC_NETTO", "Wartość netto"},
    {"WARTOSC_BRUTTO", "Wartość brutto"},
    {"PRZYJAL_ODEBRAL", "Przyjął / odebrał"},
    {"NUMER_NAPPRZ_TXT", "Numer naprawy/przeglądu/remontu"},
    {"NR_INWENTARZOWY_MAS", "Numer inwentarzowy maszyny"},
    {"KOD_MAS", "Kod maszyny"},
    {"NAZWA_MAS", "Nazwa maszyny"},
    {"UWAGI", "uwagi"},
};

TXDateTimePicker* datePicker(QWidget* parent, const char* name, const QDate& date) {
    auto* picker = new TXDateTimePicker(parent);
    picker->setObjectName(QLatin1String(name));
    picker->setShowCheckBox(true);
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    picker->setPickerDate(date);
    // Cleared after the date is set, so the picker starts unchecked while already holding a date
    // to offer.
    picker->setChecked(false);
    return picker;
}

}  // namespace

// Must run before buildTabs, which adds its pages to pcMag and ties the detail lists to qMag. The
// blocks are added to the frame from top to bottom, so the order of the calls is also the order on
// screen.
void TfmMag::buildUpperHalf() {
    ModuleFrameBuilder frame(this);
    // The bar gets the address of dbgMag and not its value, because the grid is created only
    // further down, by listWithDetails. The button members are filled through their addresses in
    // the same way.
    TopBarSpec bar = standardTopBar(
        {{&sbDodaj, "sbDodaj", "Dodaj magazyn", "list-add", [this] { sbDodajClick(); }},
         PrintCommand(
             &sbDrukujMaszyny, [this] { sbDrukujMaszynyClick(); }, "document-print"),
         ExcelCommand(
             &sbExcel, [this] { sbExcelClick(); }, "document-export")},
        &dbgMag, [this] { RefreshStock(false); });
    bar.remarksIcon = "mail-message";
    frame.topBar(bar);

    FilterPanelSpec filter = standardFilter();
    filter.body = &paFiltr;
    filter.bodyName = "paFiltr";
    // The builder runs this callback with the panel's body. It has to run before the connections
    // at the end of the method, since edMas, sbMas and rgMag are created only here.
    filter.fill = [this](QWidget* body, QHBoxLayout* row) {
        auto* machine = new QVBoxLayout;
        machine->addWidget(new QLabel(QStringLiteral("Pasujące do maszyny:"), body));
        auto* machineRow = new QHBoxLayout;
        edMas = new TXEdit(body);
        edMas->setObjectName(QStringLiteral("edMas"));
        // The machine is picked with the sbMas button and cannot be typed in, so the box only
        // displays the choice.
        edMas->setReadOnly(true);
        edMas->setMinimumWidth(140);
        sbMas = NewToolButton(body, "sbMas", QStringLiteral("Wybierz maszynę"), "edit-find", 24);
        machineRow->addWidget(edMas);
        machineRow->addWidget(sbMas);
        machine->addLayout(machineRow);
        machine->addStretch(1);
        row->addLayout(machine);
        auto* choice = new QVBoxLayout;
        choice->addWidget(new QLabel(QStringLiteral("Pokazuj części:"), body));
        rgMag = new QButtonGroup(this);
        rgMag->setObjectName(QStringLiteral("rgMag"));
        const char* items[] = {"Wszystkie", "Tylko dostępne", "Tylko niedostępne",
                               "Tylko przekroczone stany minimalne", "Tylko zarezerwowane"};
        auto* itemsGrid = new QGridLayout;
        for (int i = 0; i < 5; ++i) {
            auto* item = new QRadioButton(QString::fromUtf8(items[i]), body);
            item->setObjectName(QStringLiteral("rgMag%1").arg(i));
            rgMag->addButton(item, i);
            // Fills the grid column by column, three buttons to a column: item 2 lands in row 2 of
            // column 0, item 3 in row 0 of column 1 and item 4 in row 1 of column 1. The button's
            // id in rgMag is the same index.
            itemsGrid->addWidget(item, i % 3, i / 3);
        }
        // Makes "Wszystkie" the starting choice. idClicked answers only to clicks, so setting the
        // button in code reads no list.
        rgMag->button(0)->setChecked(true);
        choice->addLayout(itemsGrid);
        row->addLayout(choice);
    };
    filter.unfoldedSize = 115;
    filter.folded = [this] { pnlFiltrowanieChangeState(); };
    frame.filterPanel(filter);

    // The selector and the stock value button.
    auto* panel8 = new QFrame(this);
    panel8->setObjectName(QStringLiteral("Panel8"));
    auto* selector = new QHBoxLayout(panel8);
    selector->setContentsMargins(6, 2, 6, 2);
    selector->addWidget(NewBoldCaption(QStringLiteral(" AKTUALNY STAN MAGAZYNOWY "), panel8));
    selector->addSpacing(20);
    selector->addWidget(new QLabel(QStringLiteral("Magazyn:"), panel8));
    cbMag = new TXComboBox(panel8);
    cbMag->setObjectName(QStringLiteral("cbMag"));
    cbMag->setMinimumWidth(280);
    selector->addWidget(cbMag);
    LMDSpeedButton1 = new platform::ui::TFlatButton(
        QStringLiteral(" Wartość "), platform::ui::Icon(QStringLiteral("wallet-open")), panel8);
    LMDSpeedButton1->setObjectName(QStringLiteral("LMDSpeedButton1"));
    LMDSpeedButton1->setToolTip(QStringLiteral("Wartość magazynu"));
    selector->addWidget(LMDSpeedButton1);
    selector->addStretch(1);
    // Added straight to the frame's layout between the filter panel and the grid; moving this call
    // would move the selector on screen.
    frame.layout()->addWidget(panel8);

    // The stock grid with the details panel at its right.
    ListGridSpec grid;
    grid.grid = &dbgMag;
    grid.name = "dbgMag";
    grid.layoutName = QStringLiteral("dbgMag");
    grid.columns = kStockColumns;
    // This is the second entry of kStockColumns, which is column 1 counted from zero, the number
    // given to SetColumnNr below. When the columns change places, the two must be kept in step.
    grid.sortField = QStringLiteral("kod_cze");
    grid.ascending = false;
    // The cells are drawn by the handler set further down, which calls PaintGridCell itself.
    grid.paintCells = false;
    grid.menu = &pmGridZaznacz;
    DetailsSpec details;
    details.panel = &xpnlSzczegoly;
    details.content = &xpnlSzczegolyIn;
    details.details = &dbdMagazyn;
    details.panelName = "xpnlSzczegoly";
    details.detailsName = "dbdMagazyn";
    frame.listWithDetails(grid, details);
    // The sort marked on the code's column; the details' width follows what they show.
    dbgMag->SetColumnNr(1);
    core::Connect(xpnlSzczegoly, &TXPanel::OnChangeState, this, &TfmMag::xpnlSzczegolyChangeState);
    dbgMag->SetDisplayFormat(QStringLiteral("cena_jednostkowa"), QStringLiteral("0.00"));
    dbgMag->SetOnDrawColumnCell([this](QPainter& painter, const QRect& rect, int recNo, int column,
                                       const platform::grid::TGridDrawState& state) {
        // The stock of a part below its minimum, over all warehouses, in red.
        bool below = false;
        // The column is recognised by its field name and not by its position, so the marking still
        // works after columns are moved. The name is upper-cased because kStockColumns writes it
        // in small letters.
        if (dbgMag->ColumnFieldName(column).toUpper() == QLatin1String("STAN")) {
            // Values are read by recNo, so each painted row is judged by its own data and not by
            // the query's current record. Text that is not a number counts as 0, and a minimum of
            // 0 turns the marking off.
            const double minimum = core::ParseFloatAnySeparator(
                dbgMag->FieldText(recNo, QStringLiteral("STAN_MIN_CZE")), 0);
            // The cell shows the stock of one warehouse, but the test uses the part's total. With
            // a minimum of 5, a row showing 0 stays plain when the total is 8, and a row showing 3
            // turns red when the total is 3. A total equal to the minimum is not marked.
            const double total = core::ParseFloatAnySeparator(
                dbgMag->FieldText(recNo, QStringLiteral("STAN_GLOBALNY")), 0);
            below = minimum > 0 && total < minimum;
        }
        // Runs for the cells of all columns, not just the red ones, because this handler does the
        // painting. An invalid QColor stands for no special colour.
        core::PaintGridCell(*dbgMag, painter, rect, recNo, column, state,
                            below ? platform::ui::winColor(8684799) : QColor());
    });

    ModuleListSpec list;
    list.query = &qMag;
    list.queryName = "qMag";
    list.sql = QStringLiteral("SELECT * FROM qMagazyn");
    list.rd = &rdMag;
    list.rdName = "rdMag";
    list.view = QStringLiteral("qMagazyn");
    list.key = QStringLiteral("id_cze");
    // id_cze repeats when a part is stocked in several warehouses, so it cannot settle the order
    // of those rows alone; the warehouse id does.
    list.secondOrderField = QStringLiteral("id_mgz");
    list.conditionsChanged = [this] { RefreshStock(false); };
    list.edit = [this] { dbgMagDblClick(); };
    list.titleClick = [this] { RefreshStock(true); };
    frame.list(list);
    // A part is listed once a warehouse.
    rdMag->SetRowKey({QStringLiteral("id_cze"), QStringLiteral("ID_MGZ")});

    LowerPanelSpec lower;
    lower.panel = &pnlInfo;
    lower.tabs = &pcMag;
    frame.lowerPanel(lower);

    // The connections come last because the pointers used here are filled by the steps above. A
    // new control has to be created before its connection is made.
    core::Connect(sbMas, &QAbstractButton::clicked, this, [this] { sbMasClick(); });
    core::Connect(LMDSpeedButton1, &QAbstractButton::clicked, this,
                  [this] { LMDSpeedButton1Click(); });
    core::Connect(rgMag, &QButtonGroup::idClicked, this, [this](int) { rgMagClick(); });
    // activated is sent when the user picks an entry, not when code changes the index, so filling
    // cbMag from code does not start a read.
    core::Connect(cbMag, qOverload<int>(&QComboBox::activated), this,
                  [this](int) { cbMagSelect(); });
    // The details panel is fitted again whenever the stock data changes, since the texts it shows
    // may become longer or shorter.
    core::Connect(qMag, &TxDataSet::DataChanged, this, &TfmMag::fitDetailsWidth);
}

// Creates the tabs in the order in which they appear. Within a tab the order of calls is fixed:
// searchList creates the list, datePanel adds the filter below the search row, and the button
// builder comes last, because it needs the finished grid.
void TfmMag::buildTabs() {
    // A tab page; its grid's list with the search row (and a folding filter) where it has one.
    const auto page = [this](const char* name, const QString& caption) {
        // Made without a parent; addTab hands the sheet over to the tab control, which then owns
        // it.
        auto* sheet = new QWidget;
        sheet->setObjectName(QLatin1String(name));
        auto* v = new QVBoxLayout(sheet);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        pcMag->addTab(sheet, caption);
        return sheet;
    };
    const auto searchList = [this](QWidget* sheet, TabList& list, const char* grid,
                                   const QString& layoutName, const DetailColumns& columns,
                                   const char* combo, const char* edit, const QString& select,
                                   const QString& view, const QString& key) {
        // This row has to be the first item in the sheet's layout, because placeListTools looks it
        // up there to insert its buttons.
        auto* row = new QHBoxLayout;
        row->setContentsMargins(4, 2, 4, 2);
        const ToolBarSearch search = AddToolBarSearch(sheet, row, 150);
        list.combo = search.column;
        list.combo->setObjectName(QLatin1String(combo));
        list.edit = search.text;
        list.edit->setObjectName(QLatin1String(edit));
        // placeListTools counts on this stretch being the last item of the row and puts its
        // buttons before it.
        row->addStretch(1);
        static_cast<QVBoxLayout*>(sheet->layout())->addLayout(row);
        // The grid is created here but not yet put into a layout. placeListTools does that later,
        // next to the button column.
        list.grid = NewModuleGrid(sheet, QLatin1String(grid), layoutName);
        for (const auto& [field, title] : columns)
            list.grid->AddColumn(QString::fromLatin1(field), QString::fromUtf8(title), 100);
        list.grid->SetSortData(true);
        // The first column gives the starting sort field, and column 0 is set to match it. columns
        // must therefore never be empty.
        list.grid->SetFieldName(QString::fromLatin1(columns.front().first));
        list.grid->SetColumnNr(0);
        list.grid->SetFormatColumnTitles(true);
        list.grid->SetShowSortDirection(true);
        list.query = new TxDataSet(this);
        list.query->SetSql(select);
        // The grid and the query have to be joined both here and in the refresh object below,
        // which also gets the search controls.
        list.query->AddGrid(list.grid);
        list.rd = new TADORefreshData(this);
        list.rd->SetViewName(view);
        list.rd->SetPrimaryKey(key);
        list.rd->SetMainQuery(list.query);
        list.rd->SetMainGrid(list.grid);
        list.rd->SetMainCombo(list.combo);
        list.rd->SetMainEdit(list.edit);
        list.rd->SetSortData(true);
        list.rd->SetUseFilters(true);
        list.rd->SetSpecialChars(QStringLiteral("[]%-_^"));
        list.rd->SetCharsToDouble(QStringLiteral("'"));
        list.rd->SetConversionSequence(QStringLiteral("[a]"));
        // The key arrives by reference, so whatever FilterKey returns replaces the typed character
        // before the box takes it.
        core::Connect(list.edit, &TXEdit::OnKeyPress, this,
                      [](QChar& key) { key = core::FilterKey(key); });
        // textChanged also fires when code changes the text. Code that clears the box and reads
        // the list itself blocks the signal first, as the parts tab's showAll does.
        core::Connect(list.edit, &QLineEdit::textChanged, this,
                      [this] { refreshTabInSlot(false); });
        // The click reads the tab's list again in the new order, without a sort of the rows
        // held first.
        list.grid->SetSortRows(false);
        core::Connect(list.grid, &platform::grid::TXDBGrid::OnTitleClick, this,
                      [this](int) { refreshTabInSlot(true); });
        platform::grid::TXDBGrid* shiftGrid = list.grid;
        core::Connect(list.grid, &platform::grid::TXDBGrid::OnMouseUp, this,
                      [shiftGrid](Qt::MouseButton, Qt::KeyboardModifiers modifiers) {
                          core::GridShiftClick(shiftGrid, modifiers);
                      });
    };
    // A folding filter panel of a tab, with "from" and "to" date pickers.
    const auto datePanel = [this](QWidget* sheet, const char* name, int unfoldedSize,
                                  const QString& fromCaption, TXDateTimePicker** from,
                                  const char* fromName, TXDateTimePicker** to, const char* toName) {
        // Filled by NewFilterPanel through its address; the caption and the content are added to
        // it below.
        QVBoxLayout* layout = nullptr;
        TXPanel* panel = NewFilterPanel(sheet, &layout);
        panel->setObjectName(QLatin1String(name));
        layout->addWidget(NewBoldCaption(QStringLiteral("F I L T R O W A N I E"), panel));
        auto* content = new QWidget(panel);
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        // The offered range runs from 1 January of the current year to today, by the program's
        // clock. Both pickers start unchecked.
        const QDate today = platform::clock::Today();
        *from = datePicker(content, fromName, QDate(today.year(), 1, 1));
        *to = datePicker(content, toName, today);
        // The row holds five items: label 0, picker 1, label 2, picker 3 and the stretch 4.
        // Callers insert extra controls at index 4, so a change in the number of items here must
        // be followed there.
        row->addWidget(new QLabel(fromCaption, content));
        row->addWidget(*from);
        row->addWidget(new QLabel(QStringLiteral("Do:"), content));
        row->addWidget(*to);
        row->addStretch(1);
        layout->addWidget(content, 1);
        // Folded before the state signal is connected, so folding the panel while the frame is
        // built does not read the list.
        FoldAtStart(panel, content, unfoldedSize);
        static_cast<QVBoxLayout*>(sheet->layout())->addWidget(panel);
        core::Connect(panel, &TXPanel::OnChangeState, this, [this, panel, content] {
            // The content is fitted to the panel first, then the list is read again, since opening
            // or closing the panel may change which conditions apply.
            FitFoldedContent(panel, content);
            refreshTabInSlot(false);
        });
        for (TXDateTimePicker* picker : {*from, *to}) {
            core::Connect(picker, &TXDateTimePicker::dateChanged, this,
                          [this] { refreshTabInSlot(false); });
            // Ticking or clearing the box changes the filter although the date stays the same, so
            // it needs its own connection.
            core::Connect(picker, &TXDateTimePicker::checkedChanged, this,
                          [this] { refreshTabInSlot(false); });
        }
        return panel;
    };
    const QString issued = QStringLiteral("Data wystawienia dokumentu: ");

    QWidget* tsSpis = page("tsSpis", QStringLiteral("Spis części"));
    searchList(tsSpis, Czesci, "dbgCzesci", QStringLiteral("dbgCzesci"), kPartColumns, "cbCze",
               "edCze", QStringLiteral("SELECT * FROM qListaCzesci"),
               QStringLiteral("qListaCzesci"), QStringLiteral("id_cze"));
    // Replaces the set given in searchList; the percent sign is left out for the parts list.
    Czesci.rd->SetSpecialChars(QStringLiteral("[]-_^"));
    Czesci.grid->SetDisplayFormat(QStringLiteral("cena_jednostkowa"), QStringLiteral("0.00"));
    buildPartsButtons(tsSpis);

    QWidget* tsZam = page("tsZamownienia", QStringLiteral("Zamówienia"));
    searchList(tsZam, Zam, "dbgZamowienia", QStringLiteral("dbgZamowienia"), kOrderColumns,
               "xcbZam", "xedZam", QStringLiteral("select * from qzamowienia"),
               QStringLiteral("qzamowienia"), QStringLiteral("id_zam"));
    paZam = datePanel(tsZam, "paZam", 80, issued, &dtZamOd, "dtZamOd", &dtZamDo, "dtZamDo");
    auto* statuses = new QHBoxLayout;
    grStatus = new QButtonGroup(this);
    grStatus->setObjectName(QStringLiteral("grStatus"));
    const char* statusItems[] = {"Wszystkie", "Otwarte", "Zrealizowane"};
    // The pickers' parent is the panel's content widget. Placing the status buttons in it lets
    // them fold together with the dates.
    QWidget* statusParent = dtZamOd->parentWidget();
    for (int i = 0; i < 3; ++i) {
        auto* item = new QRadioButton(QString::fromUtf8(statusItems[i]), statusParent);
        item->setObjectName(QStringLiteral("grStatus%1").arg(i));
        // The ids follow the texts above: 0 for all orders, 1 for open and 2 for completed ones.
        // Reordering the texts would change the meaning of the ids.
        grStatus->addButton(item, i);
        statuses->addWidget(item);
    }
    grStatus->button(0)->setChecked(true);
    // Index 4 is where the stretch stands, so the buttons come between the second picker and the
    // stretch.
    static_cast<QHBoxLayout*>(statusParent->layout())->insertLayout(4, statuses);
    core::Connect(grStatus, &QButtonGroup::idClicked, this,
                  [this](int) { refreshTabInSlot(false); });
    for (const char* field : {"cena_netto_zam", "cena_brutto_zam"})
        Zam.grid->SetDisplayFormat(QString::fromLatin1(field), QStringLiteral("0.00"));
    buildOrderButtons(tsZam);

    QWidget* tsPz = page("tsPrzyjecia", QStringLiteral("Dokumenty Przyjęcia (PZ/MM+)"));
    searchList(tsPz, Pz, "dbgPZ", QStringLiteral("dbgPZ"), kReceiptColumns, "xcbPz", "xedPz",
               QStringLiteral("SELECT * FROM qPZ"), QStringLiteral("qpz"), QStringLiteral("id_pz"));
    paPz = datePanel(tsPz, "paPz", 60, issued, &dtPzOd, "dtPzOd", &dtPzDo, "dtPzDo");
    for (const char* field : {"cena_netto_pz", "cena_brutto_pz"})
        Pz.grid->SetDisplayFormat(QString::fromLatin1(field), QStringLiteral("0.00"));
    buildReceiptButtons(tsPz);

    QWidget* tsWz = page("tsWydania", QStringLiteral("Dokumenty Wydania (WZ/RW/MM-)"));
    searchList(tsWz, Wz, "dbgWZ", QStringLiteral("dbgWzUN"), kIssueColumns, "xcbWz", "xedWz",
               QStringLiteral("SELECT * FROM qWZ"), QStringLiteral("qwz"), QStringLiteral("id_wz"));
    // Overrides the starting sort from searchList: issues begin in ascending order of id_wz, a
    // field that has no column in the grid.
    Wz.grid->SetFieldName(QStringLiteral("id_wz"));
    Wz.grid->SetAscendingSort(true);
    paWz = datePanel(tsWz, "paWz", 60, issued, &dtWzOd, "dtWzOd", &dtWzDo, "dtWzDo");
    for (const char* field : {"WARTOSC_WZ_NETTO", "WARTOSC_WZ_BRUTTO"})
        Wz.grid->SetDisplayFormat(QString::fromLatin1(field), QStringLiteral("0.00"));
    buildIssueButtons(tsWz);

    // The current part's reservations, machines and stock in the other active warehouses.
    const auto detail = [this](QWidget* sheet, TabList& list, const char* grid, const QString& view,
                               const QString& key, const QString& condition,
                               const DetailColumns& columns) {
        // The :ID_CZE in the condition refers to the current row of qMag, so these lists follow
        // the part chosen in the stock list.
        const DetailList made =
            NewDetailList(sheet, this, QLatin1String(grid), view, key, condition, columns, qMag);
        // The parts are copied into the TabList so that the shared refresh code can treat this
        // list like the others. combo and edit are not set here, because such a tab has no search
        // row.
        list.grid = made.grid;
        list.query = made.query;
        list.rd = made.rd;
        // The part's condition is the list's restriction (declareRestrictions).
        list.rd->AddConditions().clear();
        // The title click reads the tab as every tab's does: the stock first when it is not
        // read, so that the list is of the current part.
        disconnect(made.grid, &platform::grid::TXDBGrid::OnTitleClick, this, nullptr);
        // Must follow the disconnect above, which removes all connections of this signal to the
        // frame and would remove this one too.
        core::Connect(made.grid, &platform::grid::TXDBGrid::OnTitleClick, this,
                      [this](int) { refreshTabInSlot(true); });
        sheet->layout()->addWidget(made.grid);
    };
    detail(page("tsRezerwacje", QStringLiteral("Rezerwacje")), Rez, "dbRez",
           QStringLiteral("qRezerwacje2"), QStringLiteral("id_rez"),
           QStringLiteral("id_cze_rez = :ID_CZE"),
           {{"typ_rez2", "Typ rezerwacji"},
            {"id_napprz_rez", "Numer Naprawy/Przeglądu"},
            {"wydane_rez", "Części Wydane"},
            {"sztuk_rez", "Ilość"},
            {"wart_netto_pwz", "Wartość"}});
    QWidget* tsMaszyny = page("tsMaszyny", QStringLiteral("Maszyny"));
    // Called before the list is made, so that the button bar is first in the sheet's layout and
    // stands above the grid.
    buildMachineButtons(tsMaszyny);
    detail(tsMaszyny, Mas, "dbMas", QStringLiteral("qCzeMaszyny"), QStringLiteral("id_m2c"),
           QStringLiteral("id_cze_m2c = :ID_CZE"),
           {{"kod_mas", "Kod Maszyny"},
            {"nazwa_mas", "Nazwa Maszyny"},
            {"nr_inwentarzowy_mas", "Nr Inwent."},
            {"nr_fabryczny_mas", "Nr Fabryczny"},
            {"opis_mas", "Opis"}});
    detail(page("tsMag", QStringLiteral("Stany w innych magazynach")), Inne, "dbInne",
           QStringLiteral("qMagazyn"), QStringLiteral("id_cze"),
           QStringLiteral(" id_cze = :ID_CZE "),
           {{"NAZWA_MGZ", "Magazyn"},
            {"kod_cze", "Kod części"},
            {"stan", "Stan"},
            {"zarezerwowano", "Zarezerwowano"},
            {"dostepnych", "Dostępnych"},
            {"jednostka_cze", "Jednostka"}});
    // The rows of this list belong to one part and share their id_cze. The warehouse id is what
    // puts them in order and tells them apart when a row is looked for again.
    Inne.rd->SetSecondOrderField(QStringLiteral("id_mgz"));
    Inne.rd->SetRowKey({QStringLiteral("id_cze"), QStringLiteral("ID_MGZ")});
    core::Connect(Rez.grid, &platform::grid::TXDBGrid::OnKeyUp, this, &TfmMag::dbRezKeyUp);

    QWidget* tsPpz = page("TabSheet1", QStringLiteral("Przyjęcia/Wydania"));
    // The id_poz passed as key in this call is provisional; KLUCZ_POZ takes its place below.
    searchList(tsPpz, Ppz, "dbPpz", QStringLiteral("MagPozPzLista"), kMovementColumns, "cbPpz",
               "edPpz", QStringLiteral("select * from qPpzPwz"), QStringLiteral("qPpzPwz"),
               QStringLiteral("id_poz"));
    paPzWz = datePanel(tsPpz, "paPzWz", 60, QStringLiteral("Od:"), &dtpPzWzOd, "dtpPzWzOd",
                       &dtpPzWzDo, "dtpPzWzDo");
    ckPowiazane = new QCheckBox(QStringLiteral("Wszystkie części"), dtpPzWzOd->parentWidget());
    ckPowiazane->setObjectName(QStringLiteral("ckPowiazane"));
    // Goes in before the row's closing stretch, like the order statuses, so it folds with the
    // dates.
    static_cast<QHBoxLayout*>(dtpPzWzOd->parentWidget()->layout())->insertWidget(4, ckPowiazane);
    core::Connect(ckPowiazane, &QAbstractButton::clicked, this,
                  [this] { refreshTabInSlot(false); });
    for (const char* field : {"CENA_NETTO", "CENA_BRUTTO", "WARTOSC_NETTO", "WARTOSC_BRUTTO"})
        Ppz.grid->SetDisplayFormat(QString::fromLatin1(field), QStringLiteral("0.00"));
    // A receipt item and an issue item may share ID_POZ: rows are found again by a key made
    // of the item's side (by TYP_DOK) and ID_POZ.
    Ppz.rd->SetPrimaryKey(QStringLiteral("KLUCZ_POZ"));
    buildMovementButtons(tsPpz);

    page("tsLokalizacja", QStringLiteral("Lokalizacja Części"));

    // Comes after the detail lists are made, since their own conditions were cleared above in
    // favour of the restrictions declared here.
    declareRestrictions();

    // Connected after the pages are added, because QTabWidget sends currentChanged as soon as the
    // first page makes index 0 current, when the lists are not built yet.
    core::Connect(pcMag, &QTabWidget::currentChanged, this, [this](int index) {
        // The signal comes after the switch, so the page being left is known only from
        // m_currentTab. Going from tab 0 to tab 2 calls pcMagChanging(0), stores 2 and then calls
        // pcMagChange(2).
        pcMagChanging(m_currentTab);
        m_currentTab = index;
        pcMagChange(index);
    });
}

// The column is returned without being placed; placeListTools sets it beside the grid. Its layout
// has to stay a QVBoxLayout, because placeListTools casts it to that type to add the closing
// stretch.
QFrame* TfmMag::newButtonColumn(QWidget* sheet, const char* name,
                                const std::vector<ToolButtonSpec>& buttons) {
    auto* column = new QFrame(sheet);
    column->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(2, 2, 2, 2);
    AddToolButtons(column, layout, this, buttons);
    return column;
}

// Only describes the buttons; they are created when the result reaches newButtonColumn. Slots and
// names are matched by position: 0 adds, 1 edits, 2 deletes. A slot is the address of the member
// that will hold the button.
std::vector<ToolButtonSpec> TfmMag::editingButtons(const ButtonSlots<3>& buttons,
                                                   const ControlNames<3>& names,
                                                   std::function<void()> add,
                                                   std::function<void()> edit,
                                                   std::function<void()> remove) {
    return {{buttons[0], names[0], "Dodaj", "list-add", std::move(add)},
            {buttons[1], names[1], "Edytuj", "document-edit", std::move(edit)},
            {buttons[2], names[2], "Usuń", "edit-delete", std::move(remove)}};
}

// Completes a searchable tab: sets the button column and the grid side by side and adds four tools
// to the search row. searchList must have run for this sheet and list before.
void TfmMag::placeListTools(QWidget* sheet, TabList& list, QFrame* column,
                            const ButtonSlots<4>& buttons, const ControlNames<4>& names,
                            const ListTools& tools) {
    // looks, clicks, buttons and names share one index: 0 prints, 1 shows everything, 2 chooses
    // columns and 3 exports. A change of order in one of them has to be made in all four.
    static const std::pair<const char*, const char*> looks[] = {
        {"Drukuj", "document-print"},
        {"Pokaż Wszystko", "view-refresh"},
        {"Wybierz Kolumny", "view-list-details"},
        {"Eksportuj do Excel", "document-export"}};
    // The handlers run long after this call, when tools may be gone, as it can be a temporary made
    // by the caller. They therefore keep copies of the values they need. list is held by reference
    // and has to live as long as the buttons do.
    const std::function<void()> clicks[] = {
        [this, &list, title = tools.printTitle, print = tools.print] {
            // A tab's own print function comes first. Otherwise the main form prints the grid, and
            // without a main form the click does nothing.
            if (print)
                print(this, list.grid, title, 0);
            else if (core::MainForm)
                core::MainForm->PrintGrid(list.grid, title, 0);
        },
        tools.showAll ? tools.showAll : [this, &list] { showAllIn(list); },
        [this, &list, right = tools.columnsRight] {
            // A tab that names no right lets anyone choose columns. When a right is named, a
            // missing main form counts as a refusal.
            if (right &&
                (!core::MainForm || !core::MainForm->CheckModuleRight(QLatin1String(right))))
                return;
            core::TWidokKolumnForm chooser(this);
            chooser.ChooseColumns(list.grid);
        },
        [&list, sheetName = QString::fromLatin1(tools.excelName)] {
            if (core::MainForm)
                core::MainForm->ExportGridToExcelDirect(list.grid, sheetName);
        }};
    // The button column at the left of the grid, the list's tools in its search row.
    static_cast<QVBoxLayout*>(column->layout())->addStretch(1);
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    body->addWidget(column);
    // The factor of 1 gives the grid all the spare width, while the button column keeps its own.
    body->addWidget(list.grid, 1);
    static_cast<QVBoxLayout*>(sheet->layout())->addLayout(body, 1);
    // Takes the first item of the sheet to be the search row, without a check. Nothing may be put
    // above that row in a tab that uses these tools.
    auto* row = static_cast<QHBoxLayout*>(sheet->layout()->itemAt(0)->layout());
    // Each insertion moves the stretch one place to the right. With three items in the row, at
    // starts at 2, the four buttons take places 2 to 5 and the stretch ends at 6.
    int at = row->count() - 1;  // before the closing stretch
    for (size_t i = 0; i < buttons.size(); ++i) {
        auto* button = NewToolButton(sheet, QLatin1String(names[i]),
                                     QString::fromUtf8(looks[i].first), looks[i].second);
        *buttons[i] = button;
        core::Connect(button, &QAbstractButton::clicked, this, clicks[i]);
        row->insertWidget(at++, button);
    }
}

// Gives the grid the same commands as the buttons. The handlers hold copies of the three
// functions, because the parameters are references that need not outlive the call.
void TfmMag::connectListKeys(TabList& list, const std::function<void()>& add,
                             const std::function<void()>& edit,
                             const std::function<void()>& remove) {
    // A double click calls edit even when the list is empty, so the function passed in has to
    // check for a row itself, as sbEdytujCzescClick does.
    core::Connect(list.grid, &platform::grid::TXDBGrid::OnDblClick, this, edit);
    core::Connect(
        list.grid, &platform::grid::TXDBGrid::OnKeyUp, this,
        [this, &list, add, edit, remove](int key, Qt::KeyboardModifiers modifiers) {
            // hasRows is asked at each key press, so the answer fits the list as it is then. Keys
            // that are not list commands go on to the handling of row selection.
            if (RunListKey(key, hasRows(list), add, edit, remove) == ListKeyResult::NotListKey)
                core::GridSelectionKeyUp(key, modifiers, list.grid);
        });
}

// Builds the button column of a document tab from its DocumentTab description, so the tabs differ
// only in data. The lambdas copy tab, but its list pointer must lead to a TabList that stays alive
// with the frame.
QFrame* TfmMag::newDocumentColumn(QWidget* sheet, const char* name, const DocumentTab& tab,
                                  const ButtonSlots<4>& buttons, const ControlNames<4>& names,
                                  const char* printHint, std::vector<ToolButtonSpec> more) {
    const auto add = [this, tab] { addDocument(tab); };
    const auto edit = [this, tab] { editDocument(tab); };
    const auto remove = [this, tab] { deleteDocuments(tab); };
    // The first three slots and names go to the editing buttons, the fourth to printing. The order
    // in which the caller lists them decides which member gets which button.
    std::vector<ToolButtonSpec> column = editingButtons(
        {buttons[0], buttons[1], buttons[2]}, {names[0], names[1], names[2]}, add, edit, remove);
    column.push_back({buttons[3], names[3], printHint, "document-print", [this, tab] {
                          // Prints the document of the current row, found by the tab's key field;
                          // on an empty list the click does nothing.
                          if (hasRows(*tab.list))
                              tab.print(this, tab.list->query->FieldText(tab.key));
                      }});
    // Buttons special to one tab come after the four common ones.
    column.insert(column.end(), more.begin(), more.end());
    connectListKeys(*tab.list, add, edit, remove);
    return newButtonColumn(sheet, name, column);
}

// The three functions are written once and given to both the buttons and the grid's keys, so each
// way of starting a command passes the same checks.
void TfmMag::buildPartsButtons(QWidget* sheet) {
    const auto add = [this] { sbDodajCzescClick(); };
    const auto edit = [this] { sbEdytujCzescClick(); };
    const auto remove = [this] { sbUsunCzescClick(); };
    std::vector<ToolButtonSpec> buttons =
        editingButtons({&sbDodajCzesc, &sbEdytujCzesc, &sbUsunCzesc},
                       {"sbDodajCzesc", "sbEdytujCzesc", "sbUsunCzesc"}, add, edit, remove);
    // These buttons have no key of their own: connectListKeys below receives only add, edit and
    // delete.
    buttons.insert(
        buttons.end(),
        {{&sbKodKresDrukuj, "sbKodKresDrukuj", "Drukuj kod kreskowy", "document-print",
          [this] { sbKodKresDrukujClick(); }},
         {&sbKlonuj, "sbKlonuj", "Klonuj", "edit-clone", [this] { sbKlonujClick(); }},
         {&sbDrukuj, "sbDrukuj", "Drukuj", "document-print", [this] { sbDrukujClick(); }}});
    // "Pokaż Wszystko" here leaves no search column chosen and reads the stock again.
    const auto showAll = [this] {
        Czesci.combo->setCurrentIndex(-1);
        {
            // Clearing the box would otherwise send textChanged and start a read through
            // refreshTabInSlot. The blocker ends with this block, before the stock is read, so
            // later typing is noticed again.
            const QSignalBlocker block(Czesci.edit);
            Czesci.edit->clear();
        }
        RefreshStock(true);
    };
    // newButtonColumn creates the left-hand buttons first; the finished column is then passed on
    // to be placed beside the grid.
    placeListTools(sheet, Czesci, newButtonColumn(sheet, "pnlEksploatacjaMenu", buttons),
                   {&sbDrukCze, &SpeedButton4, &SpeedButton5, &sbExpCze},
                   {"sbDrukCze", "SpeedButton4", "SpeedButton5", "sbExpCze"},
                   {QStringLiteral("Części"), "Czesci", {}, showAll});
    connectListKeys(Czesci, add, edit, remove);
}

// A link between a part and a machine can be added or removed but not edited, so there are two
// buttons and no shared button column. The bar takes its place in the sheet before the grid is
// added.
void TfmMag::buildMachineButtons(QWidget* sheet) {
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(2, 2, 2, 2);
    sbDodajMas = NewToolButton(sheet, "sbDodajMas", QStringLiteral("Dodaj"), "list-add");
    sbUsunMas = NewToolButton(sheet, "sbUsunMas", QStringLiteral("Usuń"), "edit-delete");
    bar->addWidget(sbDodajMas);
    bar->addWidget(sbUsunMas);
    bar->addStretch(1);
    static_cast<QVBoxLayout*>(sheet->layout())->addLayout(bar);
    core::Connect(sbDodajMas, &QAbstractButton::clicked, this, [this] { sbDodajMasClick(); });
    core::Connect(sbUsunMas, &QAbstractButton::clicked, this, [this] { sbUsunMasClick(); });
}

}  // namespace warehouse
