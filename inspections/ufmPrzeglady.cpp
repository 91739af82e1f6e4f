/*
 * Shows the register of inspections with its filter panel and details, and below it the reserved
 * parts, used parts and media of the current inspection. The constructor hands buildForm to
 * startList, and buildForm describes the bars, panels and lists to a ModuleFrameBuilder.
 * ApplyFilter turns the panel's choices into conditions of rdPrzeglady and requeries it, while
 * RefreshList requeries with the conditions already there. The three lower lists take qPrzeglady
 * as their master and follow its current row through :ID_PRZ. Most button handlers check for a row
 * or a right, leave the work to shared functions, and then refresh the list they changed.
 */
#include "inspections/ufmPrzeglady.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "core/Connect.h"
#include "core/DatabaseErrors.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/WaitFormUnit.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "core/uLogAppGrid.h"
#include "core/uLogAppText.h"
#include "framework/DBDetails.h"
#include "framework/FormInput.h"
#include "framework/MachineFilter.h"
#include "framework/ModuleFrame.h"
#include "framework/TFrozenConditionsPanel.h"
#include "framework/TakenRows.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "framework/WorkList.h"
#include "framework/uSlowniki.h"
#include "inspections/uLogPrzeglady.h"
#include "inspections/ufrPrzeglad.h"
#include "inspections/ufrPrzegladPrint.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XPanel.h"
#include "platform/db/SystemFormats.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/Icons.h"

namespace inspections {

namespace {

const QString kKey = QStringLiteral("id_prz");

// Paints the grid's cells, the amounts of the named fields with two decimals.
void setAmountColumns(platform::grid::TXDBGrid* grid, const QStringList& amountFields) {
    // The handler runs long after this function has returned, so it holds its own copy of the
    // field names. An empty amount goes to the plain painter and stays out of the number
    // formatting.
    grid->SetOnDrawColumnCell([grid, amountFields](QPainter& painter, const QRect& rect, int recNo,
                                                   int column,
                                                   const platform::grid::TGridDrawState& state) {
        const QString field = grid->ColumnFieldName(column);
        const QString value = grid->FieldText(recNo, field);
        if (!value.isEmpty() && amountFields.contains(field, Qt::CaseInsensitive))
            core::PaintGridCellText(*grid, painter, rect, recNo, column, state,
                                    core::FormatAmountText(value));
        else
            core::PaintGridCell(*grid, painter, rect, recNo, column, state);
    });
}

// Without a main form the answer is no, and the order of the two tests keeps the null pointer from
// being used.
bool checkRight(const char* code) {
    return core::MainForm && core::MainForm->CheckModuleRight(QString::fromLatin1(code));
}

// The list's columns in their design order (titles as the users know them).
const std::vector<GridColumn> kColumns = {
    {"id_prz", "Numer"},
    {"data_max_prz", "Ostatni Przegld/Remont"},
    {"data_poprz_liczona", "Poprzedni Przegląd/Remont"},
    {"wykonano_text", "Wykonano"},
    {"data_nastepnego_prz", "Data Planowana"},
    {"data_zatrzymania_prz", "Data zatrzymania"},
    {"data_wyk_prz", "Data Wykonania"},
    {"kod_mas", "Kod"},
    {"nazwa_mas", "Nazwa"},
    {"rodzaj_mas_text", "Rodzaj"},
    {"remont_txt", "Przegląd/Remont"},
    {"nazwa_tma", "Typ"},
    {"nazwa_gru", "Grupa"},
    {"nr_fabryczny_mas", "Nr Fab."},
    {"nr_inwentarzowy_mas", "Nr Inw."},
    {"nazwa_tprz", "Typ przeglądu"},
    {"koszt_prz", "Koszt"},
    {"koszt_czesci_prz", "Koszt Części"},
    {"med_prz_netto", "Koszt mediów"},
    {"koszt_rob_prz", "Koszt Robocizny"},
    {"nr_faktury_prz", "Nr Faktury"},
    {"czas_prz2", "Czas Przeglądu"},
    {"czas_pos_prz2", "Czas Przestoju"},
    {"wykonawca2_prz", "Wykonawca II"},
    {"wykonawca_prz", "Wykonawca I"},
    {"wykonawca3_prz", "Wykonawca III"},
    {"wykonawca4_prz", "Wykonawca IV"},
    {"wykonawca5_prz", "Wykonawca V"},
    {"dopuszczenie_prz", "Dopuszczenie"},
    {"nazwa_knt", "Firma Wykonująca"},
    {"Nazwa_udtknt", "Inspektor UDT"},
    {"gwarancja_prz", "Gwarancja"},
    {"czas_prz", "Czas Przeglądu w Minutach"},
    {"uwagi_prz", "Uwagi"},
    {"czas_pos_prz", "Czas Przestoju w Minutach"},
    {"nr_zgloszenia_zgl", "Numer Zgłoszenia"},
    {"ID_PGR_PRZ", "Numer przeglądu linii"},
    {"kod_lpr", "Kod linii pordukcyjnej"},
    {"PRA_ODB", "Odebrał"},
    {"ostatnia_lok", "Lokalizacja"},
    {"zakres_prz", "Zakres"},
    {"wykonane_prace_prz", "Wykonane Prace"},
    {"wymagane_naprawy_prz", "Wymagane Naprawy"},
    {"STAN_LICZNIKA_PRZ", "Stan licznika"},
};

// The list reads of qPrzeglady only what it shows and what its filters, keys and print
// read: a large register loads in well under half the time of all the view's columns.
QString listSource() {
    QStringList fields;
    for (const auto& column : kColumns)
        fields << QString::fromLatin1(column.field);
    // These fields have no column of their own, but the machine restriction, the filters and the
    // totals name them. A new filter or total on another field of the view needs that field added
    // here, because the list's SQL can see nothing outside this selection.
    fields << QStringLiteral("id_mas_prz") << QStringLiteral("rodzaj_mas")
           << QStringLiteral("ZATWIERDZONO_PRZ") << QStringLiteral("data_prz")
           << QStringLiteral("koszt_med_prz");
    // The alias repeats the view's name, so SQL written against qPrzeglady also fits the narrowed
    // selection.
    return QStringLiteral("(SELECT ") + fields.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM qPrzeglady) AS qPrzeglady");
}

}  // namespace

QString ZeroInspectionTotalsText() {
    return core::ZeroWorkTotalsText(QStringLiteral("przeglądów"));
}

// The given part begins with its own "from", as the one built in sbDrukujPrzegladyClick does. The
// times summed are czas_prz and czas_pos_prz, the two columns titled in minutes, rather than
// czas_prz2 and czas_pos_prz2.
QString InspectionTotalsText(const QString& fromPart) {
    return core::WorkTotalsText(QStringLiteral("przeglądów"),
                                {QStringLiteral("koszt_prz"), QStringLiteral("koszt_czesci_prz"),
                                 QStringLiteral("koszt_rob_prz"), QStringLiteral("koszt_med_prz"),
                                 QStringLiteral("czas_prz"), QStringLiteral("czas_pos_prz")},
                                fromPart);
}

TfmPrzeglady::TfmPrzeglady(QWidget* owner) : ModuleFrame(owner) {
    setObjectName(QStringLiteral("TfmPrzeglady"));
    // The addresses of the two members are passed, not their values, because the objects are made
    // later, when buildForm runs.
    ListStart start{&dbDetailsPrzeglady, &qPrzeglady, [this] { ApplyFilter(); }};
    // This step uses the date pickers and the three parts lists, all of them made within
    // buildForm, so it must not run before that has finished. Both dates start at today, which
    // gives the filter a period of one day.
    start.started = [this] {
        xdtPocz->setPickerDate(platform::clock::Today());
        xdtKon->setPickerDate(platform::clock::Today());
        for (const PartsList* list : {&Rez, &Wyd, &Med})
            list->rd->Refresh(false);
    };
    startList([this] { buildForm(); }, start);
}

void TfmPrzeglady::buildForm() {
    ModuleFrameBuilder frame(this);
    frame.topBar(standardTopBar(
        {AddCommand(&sbDodaj, [this] { sbDodajClick(); }),
         EditCommand(&sbEdytuj, [this] { sbEdytujClick(); }),
         {&sbKlonuj, "sbKlonuj", "Klonuj", "document-open", [this] { sbKlonujClick(); }},
         DeleteCommand(&sbUsun, [this] { DeleteSelected(); }),
         {&sbRez, "sbRez", "Wystawienie dokumentu RW na podstawie części przypisanych do przeglądu",
          "package", [this] { sbRezClick(); }},
         {&sbDrukujPrzeglady, "sbDrukujPrzeglady", "Drukuj", "document-print",
          [this] { sbDrukujPrzegladyClick(); }},
         {&sbDrukPrzeglad, "sbDrukPrzeglad", "Drukuj szczegóły przeglądu", "document-preview",
          [this] { sbDrukPrzegladClick(); }},
         ExcelCommand(
             &sbExcel, [this] { sbExcelClick(); }, "document-save")},
        &dbgPrzeglady, [this] { RefreshList(-1); }));

    // The filter panel; the machine kind stays on its header.
    FilterPanelSpec filter = standardFilter();
    // The kind choice sits outside the part that folds away, which is why ApplyFilter uses it even
    // when the rest of the panel is folded.
    filter.machineKind = &grRodzaj;
    filter.kindChosen = [this] { ApplyFilter(); };
    filter.fill = [this](QWidget* body, QHBoxLayout* row) {
        const DateRangeFilter range =
            AddDatesFilter(body, row,
                           {{&ckOstatni, "ckOstatni", "Data ostatniego przeglądu"},
                            {&ckNastepny, "ckNastepny", "Planowana data  przeglądu"}},
                           platform::ui::Icon(QStringLiteral("go-next")), QStringLiteral("Od: "),
                           QStringLiteral("Do: "));
        xdtPocz = range.from;
        xdtKon = range.to;
        sbFiltruj = range.filter;
        auto* location = new QHBoxLayout;
        location->addWidget(new QLabel(QStringLiteral("Lokalizacja:"), body));
        xcbLok = new TXComboBox(body);
        xcbLok->setObjectName(QStringLiteral("xcbLok"));
        xcbLok->setEditable(false);
        xcbLok->setMinimumWidth(160);
        location->addWidget(xcbLok, 1);
        // The location row goes in at position 0 of the column this call returns, so it stands
        // above the two check boxes.
        AddCheckColumn(body, row,
                       {{&ckNieWykonane, "ckNieWykonane", "Tylko niewykonane"},
                        {&ckNieZatwierdzone, "ckNieZatwierdzone", "Tylko niezatwierdzone"}})
            ->insertLayout(0, location);
    };
    filter.unfoldedSize = 145;
    filter.folded = [this] { pnlFiltrowanieChangeState(); };
    // This module's caption ends with a blank.
    frame.filterPanel(filter).caption->setText(QStringLiteral("F I L T R O W A N I E "));

    ListGridSpec grid;
    grid.grid = &dbgPrzeglady;
    grid.name = "dbgPrzeglady";
    grid.layoutName = QStringLiteral("dbgPrzPrzeglady");
    grid.columns = kColumns;
    grid.sortField = kKey;
    // The list starts with the highest inspection number at the top, whereas the parts lists below
    // sort their keys upwards.
    grid.ascending = false;
    // The cells get their painter from setAmountColumns further down, once the grid exists.
    grid.paintCells = false;
    grid.menu = &pmGridZaznacz;
    grid.separatedMenu = true;
    DetailsSpec details;
    details.panel = &pnlSzczegoly;
    details.content = &pnlSzczegolyIn;
    details.scroller = &PageScroller1;
    details.details = &dbDetailsPrzeglady;
    details.detailsName = "dbDetailsPrzeglady";
    frame.listWithDetails(grid, details);
    setAmountColumns(dbgPrzeglady, {QStringLiteral("koszt_prz"), QStringLiteral("koszt_czesci_prz"),
                                    QStringLiteral("koszt_rob_prz")});

    // The parts and media of the current inspection: the active tab blue with white text,
    // the others grey-blue with black.
    LowerPanelSpec lower;
    lower.panel = &pnlInfo;
    lower.caption = QStringLiteral("   CZĘŚCI W PRZEGLĄDZIE ");
    lower.barColour = platform::ui::winColor(14731962);
    lower.tabs = &pcMag;
    lower.makeTabs = [](QWidget* parent) {
        auto* tabs = new QTabWidget(parent);
        tabs->tabBar()->setStyleSheet(
            QStringLiteral("QTabBar::tab { background: %1; color: black; padding: 4px 8px; }"
                           "QTabBar::tab:selected { background: %2; color: white; }")
                .arg(platform::ui::winColor(15257798).name(),
                     platform::ui::winColor(14005919).name()));
        return tabs;
    };
    frame.lowerPanel(lower);

    ModuleListSpec list;
    list.query = &qPrzeglady;
    list.queryName = "qPrzeglady";
    list.sql = QStringLiteral("select * from qPrzeglady");
    list.rd = &rdPrzeglady;
    list.rdName = "rdPrzeglady";
    // The narrowed selection stands in for the view here, so each field named in a condition, the
    // sort or the key has to be among those listSource collects.
    list.view = listSource();
    list.key = kKey;
    list.conditionsChanged = [this] { RefreshList(-1); };
    list.edit = [this] { sbEdytujClick(); };
    list.keyUp = [this](int key, Qt::KeyboardModifiers modifiers) {
        dbgPrzegladyKeyUp(key, modifiers);
    };
    // A click on a title goes through ApplyFilter and not straight to RefreshList, so the
    // conditions are rebuilt from the panel before the rows are read in the new order.
    list.titleClick = [this] { ApplyFilter(); };
    frame.list(list);
    // The restriction is set on rdPrzeglady, so it has to follow frame.list, which creates it. It
    // relies on id_mas_prz, one of the fields listSource adds without a column.
    RestrictToUserMachines(rdPrzeglady, QStringLiteral("Przeglądy"), QStringLiteral("id_mas_prz"));
    // The tabs need pcMag from the lower panel and qPrzeglady as their master query, so they come
    // after both have been built.
    buildPartsTabs();

    core::Connect(sbFiltruj, &QAbstractButton::clicked, this, [this] { ApplyFilter(); });
    // The clicked signal is not sent by setChecked, so code that sets one of these boxes does not
    // start a requery by doing so.
    core::Connect(ckNieWykonane, &QAbstractButton::clicked, this, [this] { ApplyFilter(); });
    core::Connect(ckNieZatwierdzone, &QAbstractButton::clicked, this, [this] { ApplyFilter(); });
}

// Asking isHidden instead of isVisible keeps the answer right while the window itself is not yet
// on screen. A panel folded to height 0 counts as folded although it is not hidden.
bool TfmPrzeglady::FilterUnfolded() const {
    return !pnlFiltr->isHidden() && pnlFiltr->height() > 0;
}

bool TfmPrzeglady::ApplyFilter() {
    // This is a reference to the list kept by rdPrzeglady, so what is added here takes effect at
    // the next requery. It is emptied first, as otherwise each call would add its conditions to
    // those of the call before.
    QStringList& conditions = rdPrzeglady->AddConditions();
    conditions.clear();
    if (FilterUnfolded()) {
        const QDate from = xdtPocz->pickerDate();
        const QDate to = xdtKon->pickerDate();
        // The period is tested before the date boxes are looked at, so a refused one stops the
        // filter even when neither date is in use. The return comes before the requery, so the
        // rows on screen stay.
        if (!CheckFilterPeriod(from, to))
            return false;
        // One text serves both date fields. It is put directly after the field name, so it has to
        // bring its own leading blank.
        const QString between = FilterPeriodBetween(from, to);
        if (ckOstatni->isChecked())
            conditions << QStringLiteral("data_prz") + between;
        if (ckNastepny->isChecked())
            conditions << QStringLiteral("data_nastepnego_prz") + between;
        if (ckNieWykonane->isChecked())
            conditions << QStringLiteral("DATA_WYK_PRZ Is Null");
        if (ckNieZatwierdzone->isChecked())
            conditions << QStringLiteral("ZATWIERDZONO_PRZ = FALSE");
        const QString place = LocationCondition(xcbLok, QStringLiteral("id_mas_prz"));
        // An empty text would still be an entry in the list of conditions, so it is left out.
        if (!place.isEmpty())
            conditions << place;
    }
    // This stands outside the test for the unfolded panel: with the panel folded, the dates, check
    // boxes and location are ignored, but the machine kind still narrows the list.
    AddMachineKindCondition(conditions, grRodzaj);
    RefreshList(-1);
    return true;
}

void TfmPrzeglady::FillLocations() {
    FillLocationChoice(xcbLok);
}

// Conditions are not rebuilt here; those of the last ApplyFilter stay in force. A positive id
// names the inspection to go to after the read, and -1 names none.
void TfmPrzeglady::RefreshList(int idToLocate) {
    rdPrzeglady->Requery(idToLocate);
}

// A query that has not been opened counts as having no rows, and it is not asked whether it is
// empty.
bool TfmPrzeglady::hasRows() const {
    return qPrzeglady->Active() && !qPrzeglady->IsEmpty();
}

// The text is the key of the grid's current row, so it names an inspection only while hasRows is
// true. Callers check that first or pass its result along.
QString TfmPrzeglady::currentId() const {
    return dbgPrzeglady->FieldText(kKey);
}

void TfmPrzeglady::sbDodajClick() {
    core::TStringMap params;
    // The key 0 stands for a new inspection. A result above 0 is the id of the saved one, which
    // the list then goes to; any other result leaves the list as it is.
    const int id = EditInspection(QStringLiteral("0"), &params, this);
    if (id > 0)
        RefreshList(id);
}

void TfmPrzeglady::sbEdytujClick() {
    if (!hasRows())
        return;
    if (!core::MainForm || !core::MainForm->CheckModuleRight(QStringLiteral("R")))
        return;
    core::TStringMap params;
    const int id = EditInspection(currentId(), &params, this);
    if (id > 0)
        RefreshList(id);
}

void TfmPrzeglady::sbKlonujClick() {
    if (!hasRows())
        return;
    // The list goes to the copy, not back to the inspection it was made from.
    const int id = CloneInspection(currentId().toInt(), this);
    if (id > 0)
        RefreshList(id);
}

void TfmPrzeglady::DeleteSelected() {
    if (!hasRows() || !core::MainForm)
        return;
    // Deleting needs two rights, the one that editing asks for and a second one with its own
    // message. Both are tested before the user is asked to confirm.
    if (!core::MainForm->CheckModuleRight(QStringLiteral("R")) ||
        !core::MainForm->CheckModuleRight(
            QStringLiteral("9"), QStringLiteral("Brak uprawnień do usuwania rekordów."), true))
        return;
    // Without a marked row the current one is meant.
    TakenRows rows = TakenRows::MarkedOrCurrent(rdPrzeglady, {kKey}, dbgPrzeglady);
    if (core::ShowAlert(core::AlertQuestion,
                        QStringLiteral(" Czy na pewno chcesz usunąć wybrany(e) przegląd(y)?")) !=
        core::AlertYes)
        return;
    rows.KeepOnFile();
    // Inspections are deleted one by one, so those already gone stay deleted when a later one
    // fails.
    for (const QString& id : rows.values(kKey)) {
        // A fault of the database (told once) would meet the next inspections alike.
        const core::DatabaseFailureMark failures;
        // With three inspections marked, a refusal of the second still lets the third be tried,
        // but a database fault at the second ends the loop. The mark is made anew in each pass, so
        // it covers that one deletion.
        if (DeleteInspection(id) < 0 && failures.fault())
            break;
    }
    // The requery also follows a loop that was broken off, so the inspections deleted before the
    // fault leave the list.
    RefreshList(-1);
}

void TfmPrzeglady::sbExcelClick() {
    ExportListToExcel(dbgPrzeglady, QStringLiteral("qPrzeglady"));
}

void TfmPrzeglady::sbPokazWszystkoClick() {
    ckNastepny->setChecked(false);
    ckOstatni->setChecked(false);
    // The locations are filled in when the panel is unfolded, so the box may still be empty here
    // and have no entry 0 to choose.
    if (xcbLok->count() > 0)
        xcbLok->setCurrentIndex(0);
    ShowWholeList(xcbSzukaj, xeditSzukaj, rdPrzeglady);
}

void TfmPrzeglady::dbgPrzegladyKeyUp(int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_Delete) {
        if (hasRows())
            DeleteSelected();
        // Delete ends here with or without rows, so it does not reach the selection keys below.
        return;
    }
    // Enter and Insert are kept away from the shared handling of marked rows.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Insert)
        return;
    core::GridSelectionKeyUp(key, modifiers, dbgPrzeglady);
}

// The locations are read anew at each unfolding, so the choice can follow changes made while the
// panel was folded.
void TfmPrzeglady::pnlFiltrowanieChangeState() {
    if (!pnlFiltrowanie->Folded())
        FillLocations();
    // The call has no event behind it and serves to set the lower panel's height again;
    // resizeEvent passes nothing to the base class when it gets null.
    resizeEvent(nullptr);
}

void TfmPrzeglady::resizeEvent(QResizeEvent* event) {
    if (event)
        QWidget::resizeEvent(event);
    // The lower panel takes half the frame, rounded down: a height of 801 gives 400.
    pnlInfo->setFixedHeight(std::max(0, height() / 2));
}

// Builds one list of the lower panel on a sheet that already has a layout, which the grid joins
// beside the buttons. The setup function holds key by reference, so NewDetailList has to run it
// before returning and must not keep it for later.
TfmPrzeglady::PartsList TfmPrzeglady::partsList(QWidget* sheet, const char* name,
                                                const QString& view, const QString& key,
                                                const QString& condition,
                                                const DetailColumns& columns) {
    // The parameter :ID_PRZ follows the current inspection.
    const PartsList list = NewDetailList(
        sheet, this, name, view, key, condition, columns, qPrzeglady,
        [&key](platform::grid::TXDBGrid* grid) {
            grid->SetSortData(true);
            grid->SetFieldName(key);
            grid->SetAscendingSort(true);
            // The same amount names are given to all three lists. A name that a list lacks has no
            // effect, since the painter compares it with the columns that are there.
            setAmountColumns(grid,
                             {QStringLiteral("cena_jed_rez"), QStringLiteral("wartosc_rez_plan"),
                              QStringLiteral("WARTOSC_MED"), QStringLiteral("WARTOSC_BRUTTO_MED")});
        });
    list.query->setObjectName(QStringLiteral("rd") + QLatin1String(name));
    sheet->layout()->addWidget(list.grid);
    return list;
}

void TfmPrzeglady::buildPartsTabs() {
    // A tab: the button column at its left, the list beside it.
    QWidget* rez = AddDetailSheet(
        pcMag, this, "tsCzeRez", QStringLiteral("Części zarezerwowane"),
        {{&sbDodajRez, "sbDodajRez", "Dodaj", "list-add", [this] { sbDodajRezClick(); }},
         {&sbEdRez, "sbEdRez", "Edytuj", "document-edit", [this] { sbEdRezClick(); }},
         {&sbUsunRez, "sbUsunRez", "Usuń", "edit-delete", [this] { sbUsunRezClick(); }},
         {&sbKlonRez, "sbKlonRez", "Dodaj rezerwacje z innego przeglądu", "document-multiple",
          [this] { sbKlonRezClick(); }},
         {&SpeedButton6, "SpeedButton6", "Drukuj", "document-print",
          [this] { SpeedButton6Click(); }},
         {&sbZam, "sbZam", "Złóż zamówienie na zaznaczone pozycje", "wallet-open",
          [this] { sbZamClick(); }}},
        true);
    // Reservations of type P belong to inspections, and WYDANE_REZ decides the tab: a row with NIE
    // is listed here, one with TAK among the parts used. A change of that value moves the row from
    // one tab to the other.
    Rez = partsList(rez, "dbgRez", QStringLiteral("qRezerwacje"), QStringLiteral("id_rez"),
                    QStringLiteral("typ_rez = 'P' and wydane_rez = 'NIE' and id_napprz_rez = "
                                   ":ID_PRZ"),
                    ReservedPartsColumns());
    QWidget* wyd = AddDetailSheet(
        pcMag, this, "tsCzeWyd", QStringLiteral("Części użyte"),
        {{&SpeedButton1, "SpeedButton1", "Dodaj", "list-add", [this] { SpeedButton1Click(); }},
         {&SpeedButton2, "SpeedButton2", "Edytuj", "document-edit",
          [this] { SpeedButton2Click(); }},
         {&sbUsunWyd, "sbUsunWyd", "Usuń", "edit-delete", [this] { sbUsunWydClick(); }}},
        true);
    Wyd = partsList(wyd, "dbWyd", QStringLiteral("qRezerwacje2"), QStringLiteral("id_rez"),
                    QStringLiteral(" typ_rez = 'P'  AND  id_napprz_rez = :ID_PRZ AND WYDANE_REZ = "
                                   "'TAK' "),
                    {{"kod_cze", "Kod części"},
                     {"nazwa_cze", "Nazwa części"},
                     {"nr_kat_cze", "Numer katalogowy"},
                     {"sztuk_rez", "Ilość"},
                     {"wart_netto_licz", "Wartość"},
                     {"jednostka_cze", "Jednostka"},
                     {"numer_wz", "Dokument wydania"}});
    // The buttons and their actions are matched by position: SpeedButton3 adds, SpeedButton4 edits
    // and SpeedButton5 deletes.
    QWidget* med = AddMediaSheet(pcMag, this, {&SpeedButton3, &SpeedButton4, &SpeedButton5},
                                 {[this] { SpeedButton3Click(); }, [this] { SpeedButton4Click(); },
                                  [this] { SpeedButton5Click(); }},
                                 true);
    Med = partsList(med, "dbMed", QStringLiteral("qMedia"), QStringLiteral("id_med"),
                    QStringLiteral("ID_PRZ_MED = :ID_PRZ"), MediaDetailColumns());

    // An RW made from an inspection's reservations, wherever it was made, moves them from
    // the reservations to the parts used.
    RefreshOnPartsIssued(this, QStringLiteral("P"), Rez, Wyd);
    core::Connect(Rez.grid, &platform::grid::TXDBGrid::OnDblClick, this,
                  &TfmPrzeglady::sbEdRezClick);
    core::Connect(Rez.grid, &platform::grid::TXDBGrid::OnKeyUp, this,
                  [this](int key, Qt::KeyboardModifiers modifiers) {
                      // The three actions have the same form and are told apart by order alone:
                      // add, edit, delete. Swapping two of them would still compile.
                      ReservedPartsKeyUp(
                          key, modifiers, Rez, hasRows(), [this] { sbDodajRezClick(); },
                          [this] { sbEdRezClick(); }, [this] { sbUsunRezClick(); });
                  });
    core::Connect(Wyd.grid, &platform::grid::TXDBGrid::OnKeyUp, this,
                  [this](int key, Qt::KeyboardModifiers modifiers) {
                      DetailDeleteKeyUp(key, modifiers, Wyd, [this] { sbUsunWydClick(); });
                  });
    // Delete in the media list deletes the current entry, as its button does.
    core::Connect(Med.grid, &platform::grid::TXDBGrid::OnKeyUp, this,
                  [this](int key, Qt::KeyboardModifiers modifiers) {
                      DetailDeleteKeyUp(key, modifiers, Med, [this] { SpeedButton5Click(); });
                  });
}

// currentId is read even when there is no row, so the result of hasRows goes along with it to tell
// whether the id can be used.
void TfmPrzeglady::sbDodajRezClick() {
    AddReservation(this, hasRows(), currentId(), QStringLiteral("P"), QStringLiteral("R"), Rez);
}

void TfmPrzeglady::sbEdRezClick() {
    EditListedReservation(this, Rez, QStringLiteral("R"));
}

// The tabs of reserved and used parts share this, because both list rows keyed by id_rez. The
// deletion belongs to the warehouse module, whose service is tested before the call as it may not
// be set.
void TfmPrzeglady::deleteMarkedReservations(const PartsList& list) {
    DeleteMarkedReservations(list, QStringLiteral("R"), true, [](const QString& id) {
        if (const auto& deleteReservation = WarehouseServices().DeleteReservation)
            deleteReservation(id);
    });
}

void TfmPrzeglady::sbUsunRezClick() {
    deleteMarkedReservations(Rez);
}

void TfmPrzeglady::sbUsunWydClick() {
    deleteMarkedReservations(Wyd);
}

void TfmPrzeglady::sbKlonRezClick() {
    if (!hasRows() || !checkRight("R"))
        return;
    // The target is read before the picker opens, so the copies go to the inspection that was
    // current at the click.
    const QString target = currentId();
    core::TStringMap pick{
        {QStringLiteral("_@LOCATE#"), FirstDoneInspectionInSeries(target)},
        {QStringLiteral("_@TITLE#"),
         QStringLiteral("Wybierz przegląd, z którego będą kopiowane rezerwacje")}};
    if (PickInspection(&pick, this) != 1)
        return;
    const QString source = core::PeekMapValue(&pick, QStringLiteral("ID_PRZ"));
    // A picker that reports success can still leave no usable id, and then nothing is copied.
    if (!core::IsPositiveId(source))
        return;
    CopyInspectionReservations(source, target);
    Rez.rd->Refresh(true);
}

void TfmPrzeglady::SpeedButton6Click() {
    PrintReservedParts(Rez, hasRows(),
                       QStringLiteral(" Części zarezerwowane dla przeglądu nr ") +
                           dbgPrzeglady->FieldText(QStringLiteral("ID_PRZ")));
}

void TfmPrzeglady::sbZamClick() {
    OrderMarkedParts(this, Rez);
}

void TfmPrzeglady::SpeedButton1Click() {
    if (!hasRows() || !checkRight("R"))
        return;
    // The preset values are what places the new part in the used parts list: it shows type P rows
    // with WYDANE_REZ at TAK whose ID_NAPPRZ_REZ is the current inspection.
    const int id = EditReservation(this, QStringLiteral("0"),
                                   {{QStringLiteral("_@VAL#ID_NAPPRZ_REZ"), currentId()},
                                    {QStringLiteral("_@VAL#TYP_REZ"), QStringLiteral("P")},
                                    {QStringLiteral("_@VAL#ZRODLO_REZ"), QStringLiteral("1")},
                                    {QStringLiteral("_@VAL#WYDANE_REZ"), QStringLiteral("TAK")},
                                    {QStringLiteral("_@TITLE#"), QStringLiteral("NOWA CZĘŚĆ")}});
    if (id > 0)
        Wyd.rd->Requery(id);
}

void TfmPrzeglady::SpeedButton2Click() {
    EditListedReservation(this, Wyd, QStringLiteral("R"),
                          {{QStringLiteral("_@TITLE#"), QStringLiteral("EDYCJA CZĘŚCI")}});
}

void TfmPrzeglady::sbRezClick() {
    if (!checkRight("G") || !hasRows())
        return;
    // As with copying, the inspection is fixed before the warehouse is chosen. Its reservations
    // are then passed on under the letter P, the type that both parts lists filter by.
    const QString id = dbgPrzeglady->FieldText(QStringLiteral("ID_PRZ"));
    core::TStringMap pick{{QStringLiteral("_@TITLE#"), QStringLiteral("Wybierz magazyn")}};
    if (core::CallModuleService(core::ModuleServices().warehouse.WarehouseList, 0, &pick,
                                static_cast<QWidget*>(this)) <= 0)
        return;
    const QString warehouseId = core::PeekMapValue(&pick, QStringLiteral("ID_MGZ"));
    if (!core::IsPositiveId(warehouseId))
        return;
    // A committed RW refreshes the parts tabs through the data events.
    core::CallModuleService(core::ModuleServices().warehouse.GenerateRwFromReservations, 0, id,
                            QStringLiteral("P"), warehouseId, static_cast<QWidget*>(this));
}

void TfmPrzeglady::SpeedButton3Click() {
    // ID_PRZ_MED is the field by which the media list finds its entries, so a new entry has to
    // carry the current inspection there.
    AddMediaEntry(this, hasRows(), QStringLiteral("ID_PRZ_MED"), currentId(), Med);
}

void TfmPrzeglady::SpeedButton4Click() {
    EditMediaEntry(this, Med);
}

void TfmPrzeglady::SpeedButton5Click() {
    DeleteListedMediaEntry(Med);
}

void TfmPrzeglady::sbDrukujPrzegladyClick() {
    // The totals of the listed inspections, or of the marked ones, go under the report.
    PrintListWithTotals(
        dbgPrzeglady, QStringLiteral("Wydruk: Przeglądy"), 5,
        {QStringLiteral("qPrzeglady"), kKey,
         [this] { return QStringLiteral(" from (") + qPrzeglady->Sql() + QStringLiteral(" )"); },
         InspectionTotalsText, ZeroInspectionTotalsText()});
}

void TfmPrzeglady::sbDrukPrzegladClick() {
    if (hasRows())
        PrintInspection(currentId(), this);
}

}  // namespace inspections
