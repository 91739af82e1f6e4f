/*
 * Shows the repairs list with its filters, details and three lower lists (reserved parts, used
 * parts, media), and opens the repair card for this list and for other callers. buildForm creates
 * the controls from specs that receive the addresses of the frame's members, so those pointers are
 * usable only after the builder call that fills them. Filters are written as conditions into
 * rdNaprawy, which then requeries qNapNaprawy; the lower lists follow its current row through
 * :ID_NAP. The click handlers check rows and rights, or pass hasRows() to a shared helper, and
 * afterwards refresh the list they changed. The free functions at the end read what the card
 * needs, run it and turn its result into an id or a code.
 */
#include "repairs/NaprawyFrameUnit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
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
#include "framework/DrawnTabs.h"
#include "framework/FormInput.h"
#include "framework/MachineFilter.h"
#include "framework/ModuleFrame.h"
#include "framework/TFrozenConditionsPanel.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "framework/WorkList.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XPanel.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/Icons.h"
#include "repairs/NaprawyFrameServices.h"
#include "repairs/PokazNapraweFormUnit.h"
#include "repairs/WarehouseServices.h"

namespace repairs {

namespace {

// Serves as the list's key, its starting sort field and the grid field that currentId reads, so
// the three cannot drift apart.
const QString kKey = QStringLiteral("id_nap");

// The list's columns in their design order.
const std::vector<GridColumn> kColumns = {
    {"id_nap", "Numer"},
    {"wykonano_nap", "Wykonano"},
    {"data_planowana_nap", "Planowana data naprawy"},
    {"data_naprawy_nap", "Data naprawy"},
    {"data_uszkodzenia_nap", "Data uszkodzenia"},
    {"data_zatrzymania_nap", "Data zatrzymania"},
    {"nazwa_mas", "Nazwa maszyny"},
    {"kod_mas", "Kod maszyny"},
    {"rodzaj_mas_text", "Rodzaj"},
    {"nazwa_gru", "Grupa"},
    {"przyczyna_uszkodzenia_nap", "Przyczyna uszkodzenia"},
    {"podjete_srodki_nap", "Podjęte środki"},
    {"nazwisko_pra", "Nazwisko pracownika"},
    {"imie_pra", "Imię pracownika"},
    {"osoba_nap", "Wykonawca I"},
    {"data_gwar_nap", "Termin gwarancji"},
    {"czas_nap2", "Czas naprawy"},
    {"czas_pos_nap2", "Czas przestoju"},
    {"koszt_nap", "Koszt naprawy"},
    {"koszt_czesci_nap", "Koszt części"},
    {"koszt_rob_nap", "Koszt robocizny"},
    {"med_nap_netto", "Koszt mediów"},
    {"uwagi_nap", "Uwagi"},
    {"wykonawca2_nap", "Wykonawca II"},
    {"wykonawca3_nap", "Wykonawca III"},
    {"wykonawca4_nap", "Wykonawca IV"},
    {"wykonawca5_nap", "Wykonawca V"},
    {"nazwa_knt", "Firma naprawiająca"},
    {"czas_nap", "Czas Naprawy w minutach"},
    {"czas_pos_nap", "Czas Przestoju w minutach"},
    {"nr_zgloszenia_zgl", "Nr zgłoszenia"},
    {"suma_czas_wykonawca", "Czas pracy pracowników w minutach"},
    {"suma_czas_wykonawca_txt", "Czas pracy pracowników "},
    {"ID_NGR_NAP", "Numer naprawy lini"},
    {"NAZWA_URD", "Rodzaj usterki"},
    {"kod_lpr", "Kod linii"},
    {"ODEBRAL", "Odebrał"},
};

// Without a main form the answer is no, so a true result also tells the caller that core::MainForm
// can be dereferenced.
bool checkRepairRight() {
    return core::MainForm && core::MainForm->CheckModuleRight(QStringLiteral("N"));
}

// The contractor of a stored repair, id and name, read for its card as part of the card's
// opening: false (the cause told once) when a read failed, and the card is not opened then.
bool readFirmOf(const QString& repairId, QString& firmId, QString& firmName) {
    // The second read depends on the first: the id found in the repair's row selects the
    // contractor's name. Running both inside one ReadWhole keeps a card from opening with an id
    // whose name could not be read.
    return core::ReadWhole([&] {
        firmId = core::SelectField(QStringLiteral("NAPRAWY"), QStringLiteral("ID_NAP"), repairId,
                                   QStringLiteral("FK_KNT"));
        firmName = core::SelectField(QStringLiteral("KONTRAHENCI"), QStringLiteral("ID_KNT"),
                                     firmId, QStringLiteral("NAZWA_KNT"));
    });
}

}  // namespace

QString ZeroTotalsText() {
    return core::ZeroWorkTotalsText(QStringLiteral("napraw"));
}

// Sums four costs and then two times, the times from the columns in minutes and not from the
// formatted czas_nap2 and czas_pos_nap2. fromPart must be a complete FROM clause, as
// RepairListFromPart builds it.
QString RepairTotalsText(const QString& fromPart) {
    return core::WorkTotalsText(QStringLiteral("napraw"),
                                {QStringLiteral("koszt_nap"), QStringLiteral("koszt_czesci_nap"),
                                 QStringLiteral("koszt_rob_nap"), QStringLiteral("med_nap_netto"),
                                 QStringLiteral("czas_nap"), QStringLiteral("czas_pos_nap")},
                                fromPart);
}

// Gives the totals the same rows as the list by wrapping its statement as a subquery. When the
// statement is available in parts, just its where part is put after the view name, so that part
// must bring its own WHERE keyword; otherwise the whole SQL text is wrapped.
QString RepairListFromPart(const TxDataSet& list) {
    const auto& parts = list.statementParts();
    if (!parts)
        return QStringLiteral(" from (") + list.Sql() + QStringLiteral(" )");
    return QStringLiteral(" from ( select * from qNapNaprawy ") + parts->where +
           QStringLiteral(" )");
}

// The start record takes the addresses of dbDetailsNaprawy and qNapNaprawy because both are still
// to be set by buildForm, which startList is given as its first argument. The first filling of the
// list goes through ApplyFilters, like the later ones.
TNaprawyFrame::TNaprawyFrame(QWidget* owner) : ModuleFrame(owner) {
    setObjectName(QStringLiteral("TNaprawyFrame"));
    ListStart start{&dbDetailsNaprawy, &qNapNaprawy, [this] { ApplyFilters(false); }};
    start.started = [this] {
        // Both ends of the period start at today, so ticking a date box without choosing dates
        // limits the list to the current day.
        xdtPocz->setPickerDate(platform::clock::Today());
        xdtKon->setPickerDate(platform::clock::Today());
        for (const PartsList* list : {&Rez, &Wyd, &Med})
            list->rd->Requery(-1);
    };
    startList([this] { buildForm(); }, start);
}

// The order of the steps matters. The grid must exist before its display formats are set,
// lowerPanel must supply pcMag before the tabs are added, and frame.list must supply rdNaprawy and
// qNapNaprawy before the machine restriction and the lower lists use them. The connects come last
// because they need the filter controls.
void TNaprawyFrame::buildForm() {
    ModuleFrameBuilder frame(this);
    TopBarSpec bar =
        standardTopBar({AddCommand(&sbDodaj, [this] { sbDodajClick(); }),
                        EditCommand(&sbEdytuj, [this] { sbEdytujClick(); }),
                        DeleteCommand(&sbUsun, [this] { sbUsunClick(); }),
                        PrintCommand(
                            &sbDrukujMaszyny, [this] { sbDrukujMaszynyClick(); }, "document-print"),
                        showAllCommand("view-refresh"),
                        columnsCommand("view-list-details"),
                        ExcelCommand(
                            &sbExcel, [this] { sbExcelClick(); }, "document-export"),
                        {&sbDrukPrzeglad, "sbDrukPrzeglad", "Drukuj szczegóły naprawy",
                         "document-preview", [this] { sbDrukPrzegladClick(); }}},
                       &dbgNaprawy, [this] { RefreshList(-1); });
    bar.remarksIcon = "mail-message";
    frame.topBar(bar);

    // The filter panel; the machine kind stays on its header.
    FilterPanelSpec filter = standardFilter();
    filter.machineKind = &grRodzaj;
    filter.kindChosen = [this] { ApplyFilters(true); };
    // The date pickers, the filter button and the check boxes get their pointers in this callback,
    // so nothing may use them before the filter panel has been built.
    filter.fill = [this](QWidget* body, QHBoxLayout* row) {
        const DateRangeFilter range =
            AddDatesFilter(body, row,
                           {{&cbNaprawa, "cbNaprawa", "Data naprawy"},
                            {&cbUszkodzenie, "cbUszkodzenie", "Data uszkodzenia"}},
                           platform::ui::Icon(QStringLiteral("go-next")));
        xdtPocz = range.from;
        xdtKon = range.to;
        sbFiltruj = range.filter;
        AddCheckColumn(body, row,
                       {{&ckNieWykonane, "ckNieWykonane", "Tylko niewykonane"},
                        {&ckNieZatwierdzone, "ckNieZatwierdzone", "Tylko niezatwierdzone"}});
    };
    filter.unfoldedSize = 145;
    frame.filterPanel(filter);

    ListGridSpec grid;
    grid.grid = &dbgNaprawy;
    grid.name = "dbgNaprawy";
    grid.layoutName = QStringLiteral("dbgNapNaprawy");
    grid.columns = kColumns;
    grid.sortField = kKey;
    // Descending by number puts the repairs with the highest ids at the top.
    grid.ascending = false;
    grid.menu = &pmGridZaznacz;
    DetailsSpec details;
    details.panel = &pnlSzczegoly;
    details.content = &pnlSzczegolyIn;
    details.scroller = &PageScroller1;
    details.details = &dbDetailsNaprawy;
    details.detailsName = "dbDetailsNaprawy";
    frame.listWithDetails(grid, details);
    // Dates with two blanks before the time, amounts with two decimals.
    for (const char* field : {"data_planowana_nap", "data_naprawy_nap", "data_uszkodzenia_nap"})
        dbgNaprawy->SetDisplayFormat(QString::fromLatin1(field),
                                     QStringLiteral("YYYY-MM-dd  HH:mm"));
    for (const char* field :
         {"koszt_nap", "koszt_czesci_nap", "koszt_rob_nap", "med_nap_netto", "med_nap_brutto"})
        dbgNaprawy->SetDisplayFormat(QString::fromLatin1(field), QStringLiteral("0.00"));

    // The parts and media of the current repair.
    LowerPanelSpec lower;
    lower.panel = &pnlInfo;
    lower.caption = QStringLiteral("   CZĘŚCI W NAPRAWIE");
    lower.barColour = platform::ui::winColor(14731962);
    lower.tabs = &pcMag;
    frame.lowerPanel(lower);

    // The name qNapNaprawy stands both for the query object and for the database view it reads.
    // RepairListFromPart names the same view, so a change of list.view has to be made there too.
    ModuleListSpec list;
    list.query = &qNapNaprawy;
    list.queryName = "qNapNaprawy";
    list.rd = &rdNaprawy;
    list.rdName = "rdNaprawy";
    list.view = QStringLiteral("qNapNaprawy");
    list.key = kKey;
    list.secondOrderField = QStringLiteral("data_naprawy_nap");
    list.conditionsChanged = [this] { RefreshList(-1); };
    list.edit = [this] { sbEdytujClick(); };
    list.keyUp = [this](int key, Qt::KeyboardModifiers modifiers) {
        dbgNaprawyKeyUp(key, modifiers);
    };
    // A click on a column title goes through the filters again and keeps the position, so a new
    // order does not lose the selected repair.
    list.titleClick = [this] { ApplyFilters(true); };
    frame.list(list);
    // The restriction is put on rdNaprawy apart from AddConditions(), which ApplyFilters clears
    // and fills anew on each run.
    RestrictToUserMachines(rdNaprawy, QStringLiteral("Naprawy"), QStringLiteral("id_mas_nap"));
    buildLowerTabs();

    // The filter button keeps the current repair selected, whereas ticking one of the two status
    // boxes below starts the list without a repair to locate.
    core::Connect(sbFiltruj, &QAbstractButton::clicked, this, [this] { ApplyFilters(true); });
    core::Connect(ckNieWykonane, &QAbstractButton::clicked, this, [this] { ApplyFilters(false); });
    core::Connect(ckNieZatwierdzone, &QAbstractButton::clicked, this,
                  [this] { ApplyFilters(false); });
}

// Builds one lower list with qNapNaprawy as its master: the :ID_NAP in condition is taken from the
// repair current there. The caller still has to add the returned grid to the sheet's layout.
TNaprawyFrame::PartsList TNaprawyFrame::partsList(QWidget* sheet, const char* name,
                                                  const QString& view, const QString& key,
                                                  const QString& condition,
                                                  const DetailColumns& columns) {
    return NewDetailList(
        sheet, this, name, view, key, condition, columns, qNapNaprawy,
        [](platform::grid::TXDBGrid* grid) {
            // The callback is set on each of the three lists but changes just the planned value
            // column; other fields and an empty planned value are painted the ordinary way. The
            // field name is lowered first because the comparison is case sensitive.
            grid->SetOnDrawColumnCell([grid](QPainter& painter, const QRect& rect, int recNo,
                                             int column,
                                             const platform::grid::TGridDrawState& state) {
                // The planned value of a reservation with two decimals.
                const QString field = grid->ColumnFieldName(column).toLower();
                const QString value = grid->FieldText(recNo, field);
                if (field == QLatin1String("wartosc_rez_plan") && !value.isEmpty())
                    core::PaintGridCellText(*grid, painter, rect, recNo, column, state,
                                            core::FormatAmountText(value));
                else
                    core::PaintGridCell(*grid, painter, rect, recNo, column, state);
            });
        });
}

// Reserved and used parts are both reservations of type 'N' of the current repair, told apart by
// wydane_rez: 'NIE' is listed in Rez and 'TAK' in Wyd. Issuing a part therefore moves it from one
// tab to the other without a new link to the repair.
void TNaprawyFrame::buildLowerTabs() {
    QWidget* rez = AddDetailSheet(
        pcMag, this, "tsCzeRez", QStringLiteral("Części zarezerwowane"),
        {{&sbDodajRez, "sbDodajRez", "Dodaj", "list-add", [this] { sbDodajRezClick(); }},
         {&sbEdRez, "sbEdRez", "Edytuj", "document-edit", [this] { sbEdRezClick(); }},
         {&sbUsunRez, "sbUsunRez", "Usuń", "edit-delete", [this] { sbUsunRezClick(); }},
         {&SpeedButton6, "SpeedButton6", "Drukuj", "document-print",
          [this] { SpeedButton6Click(); }},
         {&sbZam, "sbZam", "Złóż zamówienie na zaznaczone pozycje", "wallet-open",
          [this] { sbZamClick(); }},
         {&sbRezFromZgl, "sbRezFromZgl",
          "Generuj rezerwacje na podstawie częsci przyspisanych do zgłoszenia naprawy", "run-build",
          [this] { sbRezFromZglClick(); }},
         {&SpeedButton7, "SpeedButton7", "Wydanie zarezerwowanych części", "package",
          [this] { SpeedButton7Click(); }}},
        false);
    // The values in this condition are the ones GenerateReservationsFromRequest writes, which is
    // why its new rows appear here after a refresh. Changing one side alone would hide them.
    Rez = partsList(rez, "dbgRez", QStringLiteral("qRezerwacje"), QStringLiteral("id_rez"),
                    QStringLiteral("typ_rez = 'N' and wydane_rez = 'NIE' and id_napprz_rez = "
                                   ":ID_NAP"),
                    ReservedPartsColumns());
    rez->layout()->addWidget(Rez.grid);
    QWidget* wyd = AddDetailSheet(
        pcMag, this, "tsCzeWyd", QStringLiteral("Części użyte"),
        {{&sbUsunWyd, "sbUsunWyd", "Usuń", "edit-delete", [this] { sbUsunWydClick(); }}}, false);
    Wyd = partsList(wyd, "dbWyd", QStringLiteral("qRezerwacje2"), QStringLiteral("id_rez"),
                    QStringLiteral("typ_rez = 'N' and id_napprz_rez = :ID_NAP AND WYDANE_REZ = "
                                   "'TAK'"),
                    {{"kod_cze", "Kod części"},
                     {"nazwa_cze", "Nazwa Części"},
                     {"nr_kat_cze", "Numer Katalogowy"},
                     {"sztuk_rez", "Ilość"},
                     {"wart_netto_licz", "Wartość"},
                     {"jednostka_cze", "Jednostka"},
                     {"numer_wz", "Dokument wydania"}});
    wyd->layout()->addWidget(Wyd.grid);
    QWidget* med = AddMediaSheet(pcMag, this, {&SpeedButton3, &SpeedButton4, &SpeedButton5},
                                 {[this] { SpeedButton3Click(); }, [this] { SpeedButton4Click(); },
                                  [this] { SpeedButton5Click(); }},
                                 false);
    // Media entries are tied to the repair by their own column ID_NAP_MED, the same one
    // SpeedButton3Click passes when it adds an entry.
    Med = partsList(med, "dbMed", QStringLiteral("qMedia"), QStringLiteral("id_med"),
                    QStringLiteral("ID_NAP_MED = :ID_NAP"), MediaDetailColumns());
    med->layout()->addWidget(Med.grid);

    core::Connect(Rez.grid, &platform::grid::TXDBGrid::OnDblClick, this,
                  &TNaprawyFrame::sbEdRezClick);
    // An RW made from a repair's reservations, wherever it was made, moves them from the
    // reservations to the parts used.
    RefreshOnPartsIssued(this, QStringLiteral("N"), Rez, Wyd);
    core::Connect(Med.grid, &platform::grid::TXDBGrid::OnDblClick, this,
                  &TNaprawyFrame::SpeedButton4Click);
    core::Connect(Rez.grid, &platform::grid::TXDBGrid::OnKeyUp, this, &TNaprawyFrame::dbgRezKeyUp);
    // The used parts have a delete button but no add or edit one, so their keys are handled by the
    // delete helper alone and not by ReservedPartsKeyUp.
    core::Connect(Wyd.grid, &platform::grid::TXDBGrid::OnKeyUp, this,
                  [this](int key, Qt::KeyboardModifiers modifiers) {
                      DetailDeleteKeyUp(key, modifiers, Wyd, [this] { sbUsunWydClick(); });
                  });
}

// Serves both part lists, since a used part is a reservation as well. The lambda drops the result
// of DeleteReservation, so this frame does not act on the failure of a single row.
void TNaprawyFrame::deleteMarkedReservations(const PartsList& list) {
    DeleteMarkedReservations(list, QStringLiteral("N"), false,
                             [](const QString& id) { repairs::DeleteReservation(id); });
}

// The keys run the button handlers themselves, so a key and its button go through the same checks.
void TNaprawyFrame::dbgRezKeyUp(int key, Qt::KeyboardModifiers modifiers) {
    ReservedPartsKeyUp(
        key, modifiers, Rez, hasRows(), [this] { sbDodajRezClick(); }, [this] { sbEdRezClick(); },
        [this] { sbUsunRezClick(); });
}

// hasRows() goes along with the id because the helper must know whether there is a repair to
// attach the reservation to. The first 'N' and the second are separate arguments that happen to
// have the same value here.
void TNaprawyFrame::sbDodajRezClick() {
    AddReservation(this, hasRows(), currentId(), QStringLiteral("N"), QStringLiteral("N"), Rez);
}

void TNaprawyFrame::sbEdRezClick() {
    EditListedReservation(this, Rez, QStringLiteral("N"));
}

void TNaprawyFrame::sbZamClick() {
    OrderMarkedParts(this, Rez);
}

// Issuing needs the right "G", not the repairs right "N" that editing a repair asks for. The null
// test stands first because the right is asked of core::MainForm.
void TNaprawyFrame::SpeedButton7Click() {
    if (!core::MainForm || !core::MainForm->CheckModuleRight(QStringLiteral("G")) || !hasRows())
        return;
    // A result other than 1 leaves the list as it is. The used parts are not refreshed here, since
    // RefreshOnPartsIssued was given both lists in buildLowerTabs.
    if (core::CallModuleService(core::ModuleServices().warehouse.IssueReservedParts, 0,
                                currentId().toInt()) == 1)
        Rez.rd->Refresh(true);
}

void TNaprawyFrame::sbUsunRezClick() {
    deleteMarkedReservations(Rez);
}

void TNaprawyFrame::sbUsunWydClick() {
    deleteMarkedReservations(Wyd);
}

void TNaprawyFrame::SpeedButton6Click() {
    PrintReservedParts(Rez, hasRows(),
                       QStringLiteral(" Części zarezerwowane dla naprawy nr ") + currentId());
}

// The current repair's id is handed over as a number, so the rows must be checked first. A result
// of 0 ends quietly here: a repair without a request and a request without parts have already been
// told inside the call.
void TNaprawyFrame::sbRezFromZglClick() {
    if (!checkRepairRight() || !hasRows())
        return;
    const int added = GenerateReservationsFromRequest(this, currentId().toInt());
    if (added <= 0)
        return;
    core::ShowAlert(core::AlertInfo, QStringLiteral("Dodano ") + QString::number(added) +
                                         QStringLiteral(" pozycje do rezerwacji"));
    Rez.rd->Refresh(true);
}

// The column name tells the shared media helper that the entry belongs to a repair; the new entry
// shows up in Med through its ID_NAP_MED condition.
void TNaprawyFrame::SpeedButton3Click() {
    AddMediaEntry(this, hasRows(), QStringLiteral("ID_NAP_MED"), currentId(), Med);
}

void TNaprawyFrame::SpeedButton4Click() {
    EditMediaEntry(this, Med);
}

void TNaprawyFrame::SpeedButton5Click() {
    DeleteListedMediaEntry(Med);
}

// Goes from the repair to its request, to the request's parts, to a warehouse the user picks, and
// reserves one piece of each listed part there. Everything that can stop it is read before the
// first insert, so a return from those steps leaves no reservation behind. A part listed twice in
// the request is reserved twice. The result is the number of rows inserted.
int GenerateReservationsFromRequest(QWidget* owner, int repairId) {
    core::TStringMap repair;
    if (core::SelectToMap(&repair, QStringLiteral("SELECT * FROM NAPRAWY WHERE ID_NAP = ") +
                                       QString::number(repairId)) < 1)
        return 0;
    // toInt gives 0 for an empty or unreadable value, so the test below covers a missing link as
    // well as a stored 0.
    const int request = core::PeekMapValue(&repair, QStringLiteral("ID_ZGL_NAP")).toInt();
    if (request < 1) {
        core::ShowAlert(core::AlertWarning,
                        QStringLiteral("Wybrana naprawa nie ma powiązanego zgłoszenia."));
        return 0;
    }
    // A failed read and an empty list are kept apart: a non-zero result ends without a message
    // here, while a successful read without rows gets the warning below.
    QStringList parts;
    if (core::SelectToVector(parts, QStringLiteral(" SELECT ID_CZE_C2Z FROM CZE2ZGL WHERE "
                                                   "ID_ZGL_C2Z = ") +
                                        QString::number(request)) != 0)
        return 0;
    if (parts.isEmpty()) {
        core::ShowAlert(core::AlertWarning,
                        QStringLiteral("Brak przypsianych częsci w powiązanym zgłoszniu! "));
        return 0;
    }
    // The map carries data both ways. The keys beginning with _@ set up the warehouse list, here
    // limited to active warehouses, and the chosen row comes back in the same map, from which
    // ID_MGZ is read.
    core::TStringMap pick{{QStringLiteral("_@TITLE#"),
                           QStringLiteral("Wybierz magazyn, na którym będą rezerwowane części")},
                          {QStringLiteral("_@WARUNEK#1"), QStringLiteral(" AKTYWNY_MGZ = true ")},
                          {QStringLiteral("_@HIDE_DETAILS"), QStringLiteral("1")}};
    if (core::CallModuleService(core::ModuleServices().warehouse.WarehouseList, 0, &pick, owner) <=
        0)
        return 0;
    const QString warehouseId = core::PeekMapValue(&pick, QStringLiteral("ID_MGZ"));
    if (!core::IsPositiveId(warehouseId))
        return 0;
    // The reservations are the system employee's; not read (told) reserves nothing.
    const core::DatabaseFailureMark systemRead;
    // A failed read stops the work, but a successful read without a positive id does not:
    // ID_OS_REZ is then written as NULL.
    const QString employee = core::SystemEmployeeId();
    if (systemRead.failed())
        return 0;
    // Each part's last purchase price is read before anything is reserved: a price not read
    // (told) is no price of 0, and nothing is reserved then.
    const core::DatabaseFailureMark priceReads;
    // prices runs parallel to parts: one entry is added for each part, blank ones included, so
    // prices[i] belongs to parts[i] in the insert loop.
    QStringList prices;
    for (const QString& part : parts) {
        prices << repairs::GetLastPurchasePrice(part);
        if (priceReads.tellIfFailed())
            return 0;
    }
    int inserted = 0;
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        // A blank price that got this far was read without a failure, so it means that no price
        // was found and is stored as 0.
        QString price = prices[i];
        if (price.trimmed().isEmpty())
            price = QStringLiteral("0");
        // The values are SQL fragments and not plain data: texts bring their own quotes, the price
        // is quoted by TextLiteral, and ids are turned into numbers first. A new text column added
        // here needs the same treatment.
        const core::TStringMap values{
            {QStringLiteral("ID_NAPPRZ_REZ"), QString::number(repairId)},
            {QStringLiteral("ID_CZE_REZ"), QString::number(part.toLongLong())},
            {QStringLiteral("TYP_REZ"), QStringLiteral("'N'")},
            {QStringLiteral("WYDANE_REZ"), QStringLiteral("'NIE'")},
            {QStringLiteral("SZTUK_REZ"), QStringLiteral("'1'")},
            {QStringLiteral("CENA_JED_REZ"), core::TextLiteral(price)},
            {QStringLiteral("ID_MGZ_REZ"), QString::number(warehouseId.toLongLong())},
            {QStringLiteral("ID_OS_REZ"),
             core::IsPositiveId(employee) ? employee : QStringLiteral("NULL")}};
        // The count reports what was inserted, not what the request lists.
        if (core::InsertMapGetId(values, QStringLiteral("REZERWACJE"), QStringLiteral("ID_REZ")) >
            0)
            ++inserted;
    }
    return inserted;
}

// isHidden tells whether the panel itself was hidden, whatever the state of its parents, so the
// answer also holds while the frame is not on screen yet. The height test covers a panel folded to
// nothing.
bool TNaprawyFrame::FilterUnfolded() const {
    return !pnlFiltr->isHidden() && pnlFiltr->height() > 0;
}

// Builds the conditions anew from the controls on each call and requeries the list. While the
// panel is folded its boxes count for nothing, even when ticked. False means the period was
// refused and the list was not requeried.
bool TNaprawyFrame::ApplyFilters(bool keepPosition) {
    QStringList& conditions = rdNaprawy->AddConditions();
    conditions.clear();
    if (FilterUnfolded()) {
        const QDate from = xdtPocz->pickerDate();
        const QDate to = xdtKon->pickerDate();
        // The period is checked only when a date box is ticked, so odd dates in unused pickers
        // cannot block the status filters.
        if ((cbNaprawa->isChecked() || cbUszkodzenie->isChecked()) && !CheckFilterPeriod(from, to))
            return false;
        const QString between = FilterPeriodBetween(from, to);
        // The repair date by its day (the whole end day is in), the damage date by the
        // stored moment (after midnight of the end day is out).
        if (cbNaprawa->isChecked())
            conditions << QStringLiteral(" DATEVALUE(data_naprawy_nap)") + between;
        if (cbUszkodzenie->isChecked())
            conditions << QStringLiteral("data_uszkodzenia_nap") + between;
        // The two states are stored differently: done is the text 'TAK' or 'NIE', approved is a
        // boolean, hence the quoted value here and the bare FALSE below.
        if (ckNieWykonane->isChecked())
            conditions << QStringLiteral("WYKONANO_NAP = \"NIE\"");
        if (ckNieZatwierdzone->isChecked())
            conditions << QStringLiteral("ZATWIERDZONO_NAP = FALSE");
    }
    // Stands outside the test for the unfolded panel because the machine kind sits on the panel's
    // header and stays in force when the panel is folded.
    AddMachineKindCondition(conditions, grRodzaj);
    RefreshList(keepPosition ? 0 : -1);
    return true;
}

// A positive id asks for that repair to be located after the requery, 0 keeps the present position
// and -1 asks for neither.
void TNaprawyFrame::RefreshList(int idToLocate) {
    rdNaprawy->Requery(idToLocate);
}

// Active() is tested first so that IsEmpty() is not asked of a closed query.
bool TNaprawyFrame::hasRows() const {
    return qNapNaprawy->Active() && !qNapNaprawy->IsEmpty();
}

// Reads the grid's current row, so it is meaningful only while hasRows() is true and changes as
// soon as the selection or the list does.
QString TNaprawyFrame::currentId() const {
    return dbgNaprawy->FieldText(kKey);
}

// No right is checked here because AddRepair does it. The id of the saved repair is used to select
// it in the refreshed list; 0 for a card that was not saved leaves the list alone.
void TNaprawyFrame::sbDodajClick() {
    const int id = AddRepair(nullptr);
    if (id > 0)
        RefreshList(id);
}

// The contractor is read from the database by the repair's id, while machine, reporter and
// performer come from the selected row. If that read fails the card does not open. After a save
// the list is refreshed in place.
void TNaprawyFrame::sbEdytujClick() {
    if (!hasRows() || !checkRepairRight())
        return;
    const QString id = currentId();
    QString firmId, firmName;
    if (!readFirmOf(id, firmId, firmName))
        return;
    const int saved = OpenRepairCard(id, dbgNaprawy->FieldText(QStringLiteral("id_mas")),
                                     dbgNaprawy->FieldText(QStringLiteral("nazwa_mas")),
                                     dbgNaprawy->FieldText(QStringLiteral("id_pra")),
                                     dbgNaprawy->FieldText(QStringLiteral("nazwisko_pra")),
                                     dbgNaprawy->FieldText(QStringLiteral("imie_pra")),
                                     dbgNaprawy->FieldText(QStringLiteral("osoba_nap")), firmId,
                                     firmName, nullptr);
    if (saved > 0)
        RefreshList(0);
}

// Deleting needs two rights, "N" and then "9". core::MainForm can be used directly in the second
// check because checkRepairRight returned true only with a main form present.
void TNaprawyFrame::sbUsunClick() {
    if (!hasRows() || !checkRepairRight())
        return;
    if (!core::MainForm->CheckModuleRight(
            QStringLiteral("9"), QStringLiteral("Brak uprawnień do usuwania rekordów."), true))
        return;
    // Each marked repair is deleted by its own call and thus in its own transaction, so one that
    // fails does not bring back those already deleted. The result is dropped because DeleteRepair
    // shows its own warning.
    if (!DeleteMarkedRows(
            rdNaprawy, kKey, QStringLiteral(" Czy na pewno chcesz usunąć wybraną(e) naprawę(y)?"),
            [this](const QString& id) { DeleteRepair(id); }, dbgNaprawy))
        return;
    // No row is located, as the one that was current may be among the deleted.
    RefreshList(-1);
}

// The date boxes are unticked before the list is shown whole; left ticked, they would bring the
// period back at the next ApplyFilters.
void TNaprawyFrame::sbPokazWszystkoClick() {
    cbNaprawa->setChecked(false);
    cbUszkodzenie->setChecked(false);
    ShowWholeList(xcbSzukaj, xeditSzukaj, rdNaprawy);
}

// The FROM clause is passed as a function, so it is built from the statement the list has at
// printing time and not from an earlier filter. RepairTotalsText then sums over that clause, and
// the zero text is handed over ready made.
void TNaprawyFrame::sbDrukujMaszynyClick() {
    // The totals of the listed repairs, or of the marked ones, go under the report.
    PrintListWithTotals(
        dbgNaprawy, QStringLiteral("Wydruk: Naprawy"), 3,
        {QStringLiteral("qNapNaprawy"), kKey, [this] { return RepairListFromPart(*qNapNaprawy); },
         RepairTotalsText, ZeroTotalsText()});
}

void TNaprawyFrame::sbDrukPrzegladClick() {
    if (hasRows())
        PrintRepairDetails(currentId());
}

void TNaprawyFrame::sbExcelClick() {
    ExportListToExcel(dbgNaprawy, QStringLiteral("qNapNaprawy"));
}

// The list keys are tried first; a key that is not one of them goes on to the grid's row marking.
// Passing hasRows() lets the helper know when there is nothing to edit or delete.
void TNaprawyFrame::dbgNaprawyKeyUp(int key, Qt::KeyboardModifiers modifiers) {
    if (RunListKey(
            key, hasRows(), [this] { sbDodajClick(); }, [this] { sbEdytujClick(); },
            [this] { sbUsunClick(); }) == ListKeyResult::NotListKey)
        core::GridSelectionKeyUp(key, modifiers, dbgNaprawy);
}

// Fixes the lower panel at half of the frame's height, rounded down: a frame 801 high gives it
// 400. Because the height is fixed, it has to be set again at each resize.
void TNaprawyFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    pnlInfo->setFixedHeight(std::max(0, height() / 2));
}

// Returns the card's own result code unchanged, unlike OpenRepairCard, which turns a successful
// result into the id of the saved repair.
int ShowRepairCard(const QString& repairId, const QString& machineId, const QString& machineName,
                   const QString& employeeId, const QString& surname, const QString& firstName,
                   const QString& person, const QString& firmId, const QString& firmName,
                   core::TStringMap* params) {
    TPokazNapraweForm card(nullptr);
    return card.Execute(repairId, core::TMainForm::GetAccessLevel(), machineId, machineName,
                        employeeId, surname, firstName, person, firmId, firmName, params);
}

// Gives the saved repair's id, or 0 when the card ended with a result other than 1 or its SavedId
// is not a number. With result 1 and SavedId "57" the caller gets 57. SavedId is a member of the
// card, so it is read before the card is destroyed.
int OpenRepairCard(const QString& repairId, const QString& machineId, const QString& machineName,
                   const QString& employeeId, const QString& surname, const QString& firstName,
                   const QString& person, const QString& firmId, const QString& firmName,
                   core::TStringMap* params) {
    auto card = std::make_unique<TPokazNapraweForm>(nullptr);
    const int result =
        card->Execute(repairId, core::TMainForm::GetAccessLevel(), machineId, machineName,
                      employeeId, surname, firstName, person, firmId, firmName, params);
    if (result != 1)
        return 0;
    bool ok = false;
    const int id = card->SavedId.toInt(&ok);
    return ok ? id : 0;
}

// Opens an empty card: repair, machine and reporter ids are "0" and the names are blank. The
// contractor is preset to the one with the lowest id, shown as "(brak)". When that id cannot be
// read the card is not opened and the result is 0.
int AddRepair(core::TStringMap* params) {
    if (!checkRepairRight())
        return 0;
    int lowest = -1;
    if (!core::ReadWhole(
            [&] { lowest = core::MinId(QStringLiteral("KONTRAHENCI"), QStringLiteral("ID_KNT")); }))
        return 0;
    const QString firm = QString::number(lowest);
    return OpenRepairCard(QStringLiteral("0"), QStringLiteral("0"), QString(), QStringLiteral("0"),
                          QString(), QString(), QString(), firm, QStringLiteral("(brak)"), params);
}

// Opens the card for a repair known just by its id, so what the list frame takes from its selected
// row is read here from the same view. Returns 1 when saved, -1 when the id does not match exactly
// one row, and 0 for an id of "0", a missing right, an unreadable contractor or a card that was
// not saved.
int EditRepair(const QString& id) {
    if (id == QLatin1String("0") || !checkRepairRight())
        return 0;
    core::TStringMap row;
    // Text that is not a number becomes 0 in toLongLong, so the statement stays well formed
    // whatever id holds.
    if (core::SelectToMap(&row, QStringLiteral(" select * from qNapNaprawy where id_nap = ") +
                                    QString::number(id.toLongLong()) + QLatin1Char(' ')) != 1)
        return -1;
    const auto value = [&row](const char* key) {
        return core::GetMapValue(&row, QLatin1String(key));
    };
    QString firmId, firmName;
    if (!readFirmOf(value("ID_NAP"), firmId, firmName))
        return 0;
    // Only the fact of the save is passed on, as 1: the caller already knows the id, so SavedId is
    // not read here as it is in OpenRepairCard.
    auto card = std::make_unique<TPokazNapraweForm>(nullptr);
    return card->Execute(value("ID_NAP"), core::TMainForm::GetAccessLevel(), value("ID_MAS"),
                         value("NAZWA_MAS"), value("ID_PRA"), value("NAZWISKO_PRA"),
                         value("IMIE_PRA"), value("OSOBA_NAP"), firmId, firmName, nullptr) == 1
               ? 1
               : 0;
}

}  // namespace repairs
