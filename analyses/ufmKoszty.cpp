/*
 * Shows the costs of repairs and inspections in one grid with their totals, prints and exports
 * them, and opens two more cost lists on their own tabs. The controls and the frozen conditions
 * are gathered into a CostsFilter, from which one builder makes both the list statement and the
 * totals statement, so both choose the same rows. RefreshCosts reads the list first and queues the
 * totals, which ComputeTotals reads with the filter stored for that list. The run number and the
 * two totals flags tell whether a queued reading still counts and whether the labels may be
 * printed. The frozen conditions sit in two lists that must match the visible list entry by entry.
 */
#include "analyses/ufmKoszty.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "analyses/CostListFrame.h"
#include "analyses/ufmKntKosztyLst.h"
#include "analyses/ufmPraKosztyLst.h"
#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/DomainRules.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/WaitFormUnit.h"
#include "core/uLogApp.h"
#include "core/uLogAppGrid.h"
#include "core/uLogAppText.h"
#include "framework/ModuleFrame.h"
#include "framework/TFrozenConditionsPanel.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XPanel.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SystemFormats.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/Icons.h"

namespace analyses {

namespace {

// The parts of the list: the same row for both kinds.
const QString kRepairsSelect = QStringLiteral(
    " select '0' as typ, lokalizacje.miejsce_lok as miejsce_lok, data_naprawy_nap as data, "
    "id_mas_nap as id_mas, kod_mas, nazwa_mas, nazwa_gru, id_nap, koszt_nap, NULL as id_prz, "
    "NULL as koszt_prz, nr_faktury_nap as nr_faktury, osoba_nap, koszt_czesci_nap as "
    "koszt_czesci, koszt_rob_nap as koszt_rob, czas_nap as czas, czas_pos_nap as czas_pos, "
    "rodzaj_mas_text, rodzaj_mas, czas_nap2 as czas_txt, kod_lpr as lpr_kod ");
// UNION ALL pairs columns by position, not by name, so this list must keep the order and number of
// kRepairsSelect. NULL fills the fields that only the other kind has, and wykonawca_prz goes out
// under osoba_nap. A field added to one list needs its partner at the same place in the other.
const QString kInspectionsSelect = QStringLiteral(
    " select '1' as typ, lokalizacje.miejsce_lok as miejsce_lok, data_nastepnego_prz as data, "
    "id_mas_prz as id_mas, kod_mas, nazwa_mas, nazwa_gru, NULL as id_nap, NULL as koszt_nap, "
    "id_prz, koszt_prz, nr_faktury_prz as nr_faktury, wykonawca_prz as osoba_nap, "
    "koszt_czesci_prz as koszt_czesci, koszt_rob_prz as koszt_rob, czas_prz as czas, "
    "czas_pos_prz as czas_pos, rodzaj_mas_text, rodzaj_mas, czas_prz2 as czas_txt, "
    "kod_lpr as lpr_kod ");
// The totals read only what they sum, from the same rows.
const QString kRepairsSums = QStringLiteral(
    " select '0' as typ, koszt_nap, NULL as koszt_prz, koszt_czesci_nap as koszt_czesci, "
    "koszt_rob_nap as koszt_rob, czas_nap as czas, czas_pos_nap as czas_pos ");
// Must match kRepairsSums column by column, as the two full lists match each other. The cost of
// the other kind is NULL, which SUM passes over.
const QString kInspectionsSums = QStringLiteral(
    " select '1' as typ, NULL as koszt_nap, koszt_prz, koszt_czesci_prz as koszt_czesci, "
    "koszt_rob_prz as koszt_rob, czas_prz as czas, czas_pos_prz as czas_pos ");
// Each record joins its machine's permanent location; of two permanent ones the first
// entered, so that no record is listed twice.
const QString kRepairsFrom = QStringLiteral(
    " FROM  qKosztyNaprawy  left outer join  lokalizacje on ( lokalizacje.id_lok = (select "
    "min(l.id_lok) from lokalizacje l where l.id_mas_lok = qKosztyNaprawy.id_mas_nap and "
    "LCASE(l.stala_lok) like 'tak') ) ");
// For a machine without a permanent location min() gives NULL and the join finds nothing. The left
// join still keeps the record, with a blank miejsce_lok, so its cost is not lost from the list or
// the totals.
const QString kInspectionsFrom = QStringLiteral(
    " FROM qKosztyPrzeglady left outer join  lokalizacje on ( lokalizacje.id_lok = (select "
    "min(l.id_lok) from lokalizacje l where l.id_mas_lok = qKosztyPrzeglady.id_mas_prz and "
    "LCASE(l.stala_lok) like 'tak') ) ");

// The field names are the output names of the union, such as data and lpr_kod, not the view's own
// names. The grid hands the same names back as the sort field, and ORDER BY on a union accepts
// output names only.
const std::pair<const char*, const char*> kColumns[] = {{"kod_mas", "Kod Maszyny"},
                                                        {"nazwa_mas", "Nazwa Maszyny"},
                                                        {"rodzaj_mas_text", "Rodzaj"},
                                                        {"nazwa_gru", "Grupa"},
                                                        {"miejsce_lok", "Lokalizacja"},
                                                        {"data", "Data"},
                                                        {"id_nap", "Nr Naprawy"},
                                                        {"koszt_nap", "Koszt Naprawy"},
                                                        {"id_prz", "Nr Przeglądu"},
                                                        {"koszt_prz", "Koszt Przeglądu"},
                                                        {"koszt_rob", "Koszt Robocizny"},
                                                        {"koszt_czesci", "Koszt Części"},
                                                        {"nr_faktury", "Nr Faktury"},
                                                        {"osoba_nap", "Osoba"},
                                                        {"czas", "Czas Wykonania"},
                                                        {"czas_pos", "Czas Przestoju"},
                                                        {"czas_txt", "Czas Naprawy/Przeglądu"},
                                                        {"lpr_kod", "Linia produkcyjna"}};
// Entry i is the width of kColumns[i]. buildForm runs over the size of kColumns, so a new column
// needs a width here too, or the loop reads past the end.
const int kWidths[] = {100, 100, 80, 100, 107, 103, 73,  102, 85,
                       109, 106, 96, 126, 150, 102, 106, 100, 122};

// The captions of the print's eighteen lines, in the order of CostsTotalsTexts.
const char* const kPrintCaptions[] = {"Liczba napraw: ",
                                      "Koszt napraw: ",
                                      "Koszt części w naprawach: ",
                                      "Koszt robocizny w naprawach: ",
                                      "Łączny czas napraw: ",
                                      "Łączny czas przestoju podczas napraw: ",
                                      "Liczba przegladow: ",
                                      "Koszt przegladow: ",
                                      "Koszt części w przeglądach: ",
                                      "Koszt robocizny w przeglądach: ",
                                      "Łączny czas przeglądów: ",
                                      "Łączny czas przestoju podczas przeglądów: ",
                                      "Łączna liczba: ",
                                      "Łączne koszty: ",
                                      "Koszt części: ",
                                      "Koszt robocizny: ",
                                      "Łączny czas : ",
                                      "Łączny czas przestoju: "};

// Guards the sort field, which goes into the statement as bare text and cannot be quoted like a
// value. Letters, digits and underscores pass, so "koszt_nap" is accepted while "data desc", with
// its space, is refused; so is an empty name.
bool isPlainName(const QString& field) {
    if (field.isEmpty())
        return false;
    for (const QChar c : field)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            return false;
    return true;
}

QString amount(double value) {
    return platform::db::formatDecimal(value, 2, 2);
}

QString minutes(qint64 value) {
    return core::MinutesToText(static_cast<qint32>(value));
}

// Hands the three buttons of the conditions box to the costs module, which keeps a
// repairs and an inspections condition per entry.
class CostConditionsPanel : public TFrozenConditionsPanel {
public:
    // The base panel's buttons are overridden because one entry here stands for two conditions,
    // kept by the module. The panel holds a plain pointer to the module; its parent is a widget
    // inside that module, so it is destroyed with it.
    CostConditionsPanel(TfmKoszty* frame, QWidget* parent)
        : TFrozenConditionsPanel(parent), m_frame(frame) {}
    void tbMF_DodajClick() override { m_frame->tbMF_DodajClick(); }
    void tbMF_UsunClick() override { m_frame->tbMF_UsunClick(); }
    void tbMF_CzyscClick() override { m_frame->tbMF_CzyscClick(); }

private:
    TfmKoszty* m_frame;
};

}  // namespace

// The row number is the item index in the search box, because buildForm adds the items in this
// order, and it also arrives as CostsFilter::searchColumn. The conditions stand in the WHERE of
// each part, where output names do not exist yet, so each row names the field of each view:
// "Osoba" searches osoba_nap in repairs and wykonawca_prz in inspections.
const std::array<CostsSearchColumn, 15>& CostsSearchColumns() {
    static const std::array<CostsSearchColumn, 15> columns{{
        {"Numer Naprawy/Przeglądu", "id_nap", "id_prz"},
        {"Nazwa Maszyny", "nazwa_mas", "nazwa_mas"},
        {"Kod Maszyny", "kod_mas", "kod_mas"},
        {"Nr Faktury", "nr_faktury_nap", "nr_faktury_prz"},
        {"Osoba", "osoba_nap", "wykonawca_prz"},
        {"Grupa", "nazwa_gru", "nazwa_gru"},
        {"Lokalizacja", "miejsce_lok", "miejsce_lok"},
        {"Data", "data_naprawy_nap", "data_nastepnego_prz"},
        {"Koszt Naprawy/Przeglądu", "koszt_nap", "koszt_prz"},
        {"Koszt Części", "koszt_czesci_nap", "koszt_czesci_prz"},
        {"Koszt Robocizny", "koszt_rob_nap", "koszt_rob_prz"},
        {"Czas Naprawy/Przeglądu w minutach", "czas_nap", "czas_prz"},
        {"Czas Postoju w minutach", "czas_pos_nap", "czas_pos_prz"},
        {"Czas Naprawy/Przeglądu", "czas_nap2", "czas_prz2"},
        {"Kod linii", "kod_lpr", "kod_lpr"},
    }};
    return columns;
}

// Matches from the start of the field: column kod_mas and text "ab" give " kod_mas LIKE 'AB%' ".
// Only the text is put in upper case, so finding a lower-case value rests on the database ignoring
// case in LIKE. The outer spaces let the result be joined to other SQL text.
QString CostsLikeCondition(const QString& column, const QString& text) {
    return QLatin1Char(' ') + column + QStringLiteral(" LIKE '") +
           core::EscapeLike(text.toUpper()) + QStringLiteral("%' ");
}

namespace {

// Builds one condition text per part and sets it behind that part's FROM. The select lists come
// from the caller, so the list and the totals differ only in the columns they read, not in the
// rows they choose.
QString costsStatement(const CostsFilter& filter, bool withOrder, const QString& repairsSelect,
                       const QString& inspectionsSelect) {
    // Without a usable sort field the order stays a single space and the rows come as the database
    // gives them.
    QString order = QStringLiteral(" ");
    if (isPlainName(filter.sortField))
        order = QStringLiteral(" order by ") + filter.sortField +
                (filter.ascending ? QStringLiteral(" asc") : QStringLiteral(" desc"));
    QString repairs;
    QString inspections;
    const auto& columns = CostsSearchColumns();
    // An index outside the table or a blank text adds no search condition. The range check also
    // protects the array access below, since an editable or empty choice box may report -1.
    if (filter.searchColumn >= 0 && filter.searchColumn < static_cast<int>(columns.size()) &&
        !filter.searchText.trimmed().isEmpty()) {
        const CostsSearchColumn& column = columns[static_cast<size_t>(filter.searchColumn)];
        TxRefreshData::AppendCondition(
            repairs, CostsLikeCondition(QLatin1String(column.repairs), filter.searchText));
        TxRefreshData::AppendCondition(
            inspections, CostsLikeCondition(QLatin1String(column.inspections), filter.searchText));
    }
    for (const QString& condition : filter.frozenRepairs)
        TxRefreshData::AppendCondition(repairs, condition);
    for (const QString& condition : filter.frozenInspections)
        TxRefreshData::AppendCondition(inspections, condition);
    // DATEVALUE drops the time of day, so the last day counts in full: with an end date of 31 May
    // a repair at 14:30 on that day is still inside. BETWEEN includes both ends.
    if (filter.period) {
        const QString range = QStringLiteral(") between CDATE(") + core::DateLiteral(filter.from) +
                              QStringLiteral(") and CDATE(") + core::DateLiteral(filter.to) +
                              QStringLiteral(")  ");
        TxRefreshData::AppendCondition(repairs,
                                       QStringLiteral(" DATEVALUE(data_naprawy_nap") + range);
        TxRefreshData::AppendCondition(inspections,
                                       QStringLiteral(" DATEVALUE(data_nastepnego_prz") + range);
    }
    // Kind 1 leaves repairs only and kind 2 inspections only. The unwanted part stays in the
    // statement with a condition that is never true, so the shape of the union and its column
    // names do not change with the choice.
    if (filter.kind == 1)
        TxRefreshData::AppendCondition(inspections, QStringLiteral(" 1=2 "));
    else if (filter.kind == 2)
        TxRefreshData::AppendCondition(repairs, QStringLiteral(" 1=2 "));
    const QString machineKind = core::MachineKindCondition(filter.machineKind);
    TxRefreshData::AppendCondition(repairs, machineKind);
    TxRefreshData::AppendCondition(inspections, machineKind);
    // UNION ALL is needed, not UNION: the totals columns carry no record number, so two repairs
    // with equal costs and times would be merged and counted once. The order stands after the
    // second part and so applies to the whole result.
    return repairsSelect + kRepairsFrom + repairs + QStringLiteral(" UNION ALL ") +
           inspectionsSelect + kInspectionsFrom + inspections +
           (withOrder ? order : QStringLiteral(" "));
}

}  // namespace

QString CostsStatement(const CostsFilter& filter, bool withOrder) {
    return costsStatement(filter, withOrder, kRepairsSelect, kInspectionsSelect);
}

// Wraps the shorter union in a grouping by typ, which gives at most two rows: '0' for repairs and
// '1' for inspections. The order is left out, since it would have no effect on sums.
// ReadCostsTotals reads these columns by position, so their order here must not change alone.
QString CostsTotalsStatement(const CostsFilter& filter) {
    return QStringLiteral(
               "select typ, count(*) as ile, sum(koszt_nap) as koszt_nap, sum(koszt_prz) as "
               "koszt_prz, sum(koszt_czesci) as koszt_czesci, sum(koszt_rob) as koszt_rob, "
               "sum(czas) as czas, sum(czas_pos) as czas_pos from (") +
           costsStatement(filter, false, kRepairsSums, kInspectionsSums) +
           QStringLiteral(") group by typ");
}

// Fills index 0 with repairs and index 1 with inspections. A kind without records has no row in
// the result, so its entries keep their starting values. A database error is not caught here but
// goes on to the caller.
CostsTotals ReadCostsTotals(const CostsFilter& filter) {
    CostsTotals totals;
    const platform::db::ResultSet rows =
        core::DMMaszyny->ADOConnection.select(CostsTotalsStatement(filter));
    for (const auto& row : rows.rows) {
        const int kind = row.at(0).toString() == QLatin1String("1") ? 1 : 0;
        totals.count[kind] += row.at(1).toLongLong();
        // Each kind has its cost in its own column: a repairs row reads column 2 (koszt_nap), an
        // inspections row column 3 (koszt_prz). The other of the two is NULL in that row.
        totals.cost[kind] += row.at(kind == 0 ? 2 : 3).toDouble();
        totals.parts[kind] += row.at(4).toDouble();
        totals.labour[kind] += row.at(5).toDouble();
        totals.time[kind] += row.at(6).toLongLong();
        totals.downtime[kind] += row.at(7).toLongLong();
    }
    return totals;
}

// Gives eighteen texts in three groups of six: repairs 0 to 5, inspections 6 to 11, both together
// 12 to 17. With 3 repairs costing 100 and 2 inspections costing 50.5, text 12 is "5" and text 13
// is the amount 150.5. The labels and the print captions rely on this order.
QStringList CostsTotalsTexts(const CostsTotals& t) {
    QStringList texts;
    for (int kind = 0; kind < 2; ++kind)
        texts << QString::number(t.count[kind]) << amount(t.cost[kind]) << amount(t.parts[kind])
              << amount(t.labour[kind]) << minutes(t.time[kind]) << minutes(t.downtime[kind]);
    texts << QString::number(t.count[0] + t.count[1]) << amount(t.cost[0] + t.cost[1])
          << amount(t.parts[0] + t.parts[1]) << amount(t.labour[0] + t.labour[1])
          << minutes(t.time[0] + t.time[1]) << minutes(t.downtime[0] + t.downtime[1]);
    return texts;
}

QString CostsPrintTextOf(const QStringList& texts) {
    const QString eol = QStringLiteral("\n\r");
    QString out;
    for (int i = 0; i < 18; ++i) {
        out += QString::fromUtf8(kPrintCaptions[i]) + texts.value(i) + eol;
        if (i % 6 == 5)
            out += eol;
    }
    return out;
}

// buildForm must come first, because RefreshCosts reads the controls and fills the grid made
// there. The wait window is held by a unique_ptr, so it also goes away if one of these steps
// throws.
TfmKoszty::TfmKoszty(QWidget* owner) : ModuleFrame(owner) {
    setObjectName(QStringLiteral("TfmKoszty"));
    const auto wait = std::make_unique<core::TWaitForm>();
    wait->show();
    buildForm();
    RefreshCosts();
    LoadGridLayout(xdgrKosz);
    dtpOd->setPickerDate(platform::clock::Today());
    dtpDo->setPickerDate(platform::clock::Today());
    wait->hide();
}

TfmKoszty::~TfmKoszty() = default;

// Creates the tabs, the top bar, the filter panel, the grid with its data set and the totals
// boxes, in that order, since later steps use pointers set by earlier ones. Most signals are
// connected at the end, when the controls their handlers read all exist.
void TfmKoszty::buildForm() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    apcMain = new QTabWidget(this);
    apcMain->setObjectName(QStringLiteral("apcMain"));
    outer->addWidget(apcMain);
    AdvTabSheet1 = new QWidget;
    AdvTabSheet1->setObjectName(QStringLiteral("AdvTabSheet1"));
    apaPra = new QWidget;
    apaPra->setObjectName(QStringLiteral("apaPra"));
    apaKnt = new QWidget;
    apaKnt->setObjectName(QStringLiteral("apaKnt"));
    // The two pages get their layout now although they stay empty: openCostTab adds the list to
    // page->layout() on the first visit and needs one to be there.
    for (QWidget* page : {apaPra, apaKnt}) {
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
    }
    apcMain->addTab(AdvTabSheet1, QStringLiteral("Koszty"));
    apcMain->addTab(apaPra, QStringLiteral("Pracownicy"));
    apcMain->addTab(apaKnt, QStringLiteral("Kontrahenci"));

    ModuleFrameBuilder page(AdvTabSheet1);
    QVBoxLayout* layout = page.layout();
    TopBarSpec bar =
        standardTopBar({{&sbDrukujPrzeglady, "sbDrukujPrzeglady", "Drukuj", "document-print",
                         [this] { sbDrukujPrzegladyClick(); }},
                        ExcelCommand(
                            &sbExcel, [this] { sbExcelClick(); }, QStyle::SP_DialogSaveButton)},
                       &xdgrKosz, {});
    // The costs' own search: any key, the column choice 200 pixels wide.
    bar.search = false;
    // This sets xcbSzukaj and xeditSzukaj, so the lines that use them must stay below
    // page.topBar(bar). The text field is connected here already, so its text must not be changed
    // before the rest of the form is built: the handler reads the whole filter.
    bar.fill = [this](QWidget* top, QHBoxLayout* row) {
        row->addSpacing(12);
        const ToolBarSearch search = AddToolBarSearch(top, row);
        xcbSzukaj = search.column;
        xcbSzukaj->setMinimumWidth(200);
        xeditSzukaj = search.text;
        core::Connect(xeditSzukaj, &QLineEdit::textChanged, this, [this] { xeditSzukajChange(); });
    };
    page.topBar(bar);
    pnlAction->setObjectName(QStringLiteral("paTop"));
    xcbSzukaj->setObjectName(QStringLiteral("xcbFiltr"));
    xcbSzukaj->setEditable(false);
    for (const CostsSearchColumn& column : CostsSearchColumns())
        xcbSzukaj->addItem(QString::fromUtf8(column.item));
    // Starts with no column chosen, since addItem makes the first item current in an empty box.
    // Text typed before a column is chosen therefore adds no condition.
    xcbSzukaj->setCurrentIndex(-1);
    xeditSzukaj->setObjectName(QStringLiteral("xedFiltr"));

    FilterPanelSpec filter;
    filter.panel = &xpaKoszty;
    filter.body = &paMas;
    filter.bodyName = "paMas";
    filter.machineKind = &grRodzaj;
    // A choice of machine kind reads the list again at once, unlike the cost kind and the period,
    // which have no such connection and take effect with the next refresh.
    filter.kindChosen = [this] { RefreshCosts(); };
    // Puts the cost kinds and the period on the left and the frozen conditions on the right. The
    // returned panel is what the paMrozenieFiltracji pointer is set from, through
    // filter.conditions.
    filter.layoutBody = [this](QWidget* body) {
        auto* row = new QHBoxLayout(body);
        row->setContentsMargins(0, 0, 0, 0);
        buildFilterBody(row);
        auto* conditions = new CostConditionsPanel(this, body);
        conditions->setMinimumWidth(260);
        row->addWidget(conditions);
        return conditions;
    };
    filter.conditions = &paMrozenieFiltracji;
    filter.unfoldedSize = 107;
    page.filterPanel(filter);
    xpaKoszty->setObjectName(QStringLiteral("xpaKoszty"));

    ListGridSpec grid;
    grid.grid = &xdgrKosz;
    grid.name = "xdgrKosz";
    grid.layoutName = QStringLiteral("dbgKosKoszty");
    for (size_t i = 0; i < std::size(kColumns); ++i)
        grid.columns.push_back({kColumns[i].first, kColumns[i].second, kWidths[i]});
    grid.ascending = false;
    grid.formatTitles = false;
    QMenu* menu = nullptr;
    grid.menu = &menu;
    layout->addWidget(NewListGrid(AdvTabSheet1, this, grid), 1);
    // The costs list has no selection menu.
    delete menu;
    QObject::disconnect(xdgrKosz, &QWidget::customContextMenuRequested, nullptr, nullptr);
    xdgrKosz->setContextMenuPolicy(Qt::DefaultContextMenu);
    // The statement orders the rows; the grid keeps them as read.
    xdgrKosz->SetSortRows(false);
    xdgrKosz->SetDisplayFormat(QStringLiteral("data"), QStringLiteral("YYYY-MM-dd"));
    for (const char* field : {"koszt_nap", "koszt_prz", "koszt_czesci", "koszt_rob"})
        xdgrKosz->SetDisplayFormat(QLatin1String(field), QStringLiteral("0.00"));

    // Feeds the grid and tells, through ReadNotWhole, when the rows on screen are not the full
    // result.
    qKosKoszty = new TxDataSet(this);
    qKosKoszty->setObjectName(QStringLiteral("qKosKoszty"));
    qKosKoszty->AddGrid(xdgrKosz);
    // A list not read, or cut short after its first rows: the totals of the whole statement
    // would not be those of the rows shown.
    core::Connect(qKosKoszty, &TxDataSet::ReadNotWhole, this, &TfmKoszty::blankTotals);

    paKoszNapSuma = new QWidget(AdvTabSheet1);
    paKoszNapSuma->setObjectName(QStringLiteral("paKoszNapSuma"));
    auto* sums = new QHBoxLayout(paKoszNapSuma);
    sums->setContentsMargins(4, 2, 4, 2);
    const QString captions[] = {
        QStringLiteral("Liczba:"),        QStringLiteral("Koszty:"),
        QStringLiteral("Koszty części:"), QStringLiteral("Koszty robocizny:"),
        QStringLiteral("Łączny czas:"),   QStringLiteral("Łączny czas przestoju:")};
    // The order of the boxes (repairs, inspections, both) is the order of the groups in
    // CostsTotalsTexts. Changing one without the other would put the sums under the wrong heading.
    const std::pair<QGroupBox**, const char*> boxes[] = {
        {&grpNap, " Naprawy: "}, {&grpPrz, " Przeglądy: "}, {&grpLacznie, " Łączne koszty:"}};
    const char* names[] = {"grpNap", "grpPrz", "grpLacznie"};
    for (int b = 0; b < 3; ++b) {
        auto* box = new QGroupBox(QString::fromUtf8(boxes[b].second), paKoszNapSuma);
        box->setObjectName(QLatin1String(names[b]));
        *boxes[b].first = box;
        auto* grid = new QGridLayout(box);
        grid->setContentsMargins(6, 2, 6, 2);
        grid->setVerticalSpacing(1);
        for (int i = 0; i < 6; ++i) {
            grid->addWidget(new QLabel(captions[i], box), i, 0);
            auto* value = new QLabel(box);
            // Box b and line i give label b * 6 + i. The third line of the inspections box is 1 *
            // 6 + 2 = 8, the parts cost of inspections, and kPrintCaptions[8] is its caption in
            // the print.
            value->setObjectName(QStringLiteral("laSuma%1").arg(b * 6 + i));
            QFont bold = value->font();
            bold.setBold(true);
            value->setFont(bold);
            grid->addWidget(value, i, 1);
            laSuma[static_cast<size_t>(b * 6 + i)] = value;
        }
        grid->setColumnStretch(1, 1);
        sums->addWidget(box, 1);
    }
    layout->addWidget(paKoszNapSuma);
    setFocusProxy(xdgrKosz);

    core::Connect(sbFiltruj, &QAbstractButton::clicked, this, &TfmKoszty::sbFiltrujClick);
    core::Connect(xdgrKosz, &platform::grid::TXDBGrid::OnTitleClick, this,
                  &TfmKoszty::xdgrKoszTitleClick);
    core::Connect(cbOkres, &QAbstractButton::clicked, this, &TfmKoszty::cbOkresClick);
    core::Connect(xdgrKosz, &platform::grid::TXDBGrid::OnDblClick, this,
                  &TfmKoszty::xdgrKoszDblClick);
    core::Connect(xdgrKosz, &platform::grid::TXDBGrid::OnKeyUp, this, &TfmKoszty::xdgrKoszKeyUp);
    core::Connect(apcMain, &QTabWidget::currentChanged, this, &TfmKoszty::apcMainChange);
}

// Lays out the cost kind and the period. The controls are made as children of paMas, so that
// pointer must be set before this runs.
void TfmKoszty::buildFilterBody(QHBoxLayout* body) {
    auto* kinds = new QVBoxLayout;
    rgTyp = new QButtonGroup(this);
    rgTyp->setObjectName(QStringLiteral("rgTyp"));
    const QString kindItems[] = {QStringLiteral("Wszystkie koszty"),
                                 QStringLiteral("Tylko naprawy"),
                                 QStringLiteral("Tylko przeglądy")};
    for (int i = 0; i < 3; ++i) {
        auto* item = new QRadioButton(kindItems[i], paMas);
        item->setObjectName(QStringLiteral("rgTyp%1").arg(i));
        // The button id is the value later used as CostsFilter::kind: 0 for both, 1 for repairs, 2
        // for inspections. The order of kindItems is therefore part of the filter's meaning.
        rgTyp->addButton(item, i);
        kinds->addWidget(item);
    }
    rgTyp->button(0)->setChecked(true);
    body->addLayout(kinds);
    auto* period = new QVBoxLayout;
    cbOkres = new QCheckBox(QStringLiteral("W okresie:"), paMas);
    cbOkres->setObjectName(QStringLiteral("cbOkres"));
    period->addWidget(cbOkres);
    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("Od:"), paMas));
    dtpOd = new TXDateTimePicker(paMas);
    dtpOd->setObjectName(QStringLiteral("dtpOd"));
    dates->addWidget(dtpOd);
    dates->addWidget(new QLabel(QStringLiteral("Do:"), paMas));
    dtpDo = new TXDateTimePicker(paMas);
    dtpDo->setObjectName(QStringLiteral("dtpDo"));
    dates->addWidget(dtpDo);
    for (TXDateTimePicker* picker : {dtpOd, dtpDo}) {
        picker->setShowCheckBox(false);
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        picker->setPickerDate(platform::clock::Today());
        // The dates start disabled to agree with the unticked period box; from then on
        // cbOkresClick keeps the two in step.
        picker->setEnabled(false);
    }
    sbFiltruj = new platform::ui::TFlatButton(
        QStringLiteral("Filtruj"), platform::ui::Icon(QStringLiteral("view-filter")), paMas);
    sbFiltruj->setObjectName(QStringLiteral("sbFiltruj"));
    dates->addWidget(sbFiltruj);
    period->addLayout(dates);
    period->addStretch(1);
    body->addLayout(period);
    body->addStretch(1);
}

// Takes a snapshot of the controls, the frozen conditions and the grid's sort column. The rest of
// the reading works on this copy, so later changes to the controls do not touch a list already
// read.
CostsFilter TfmKoszty::CurrentFilter() const {
    CostsFilter filter;
    if (!xcbSzukaj->currentText().trimmed().isEmpty())
        filter.searchColumn = xcbSzukaj->currentIndex();
    // A text of blanks alone counts as no search. Any other text is passed on untrimmed, so a
    // leading space is part of what the field must begin with.
    filter.searchText = xeditSzukaj->text().trimmed().isEmpty() ? QString() : xeditSzukaj->text();
    filter.frozenRepairs = m_frozenRepairs;
    filter.frozenInspections = m_frozenInspections;
    filter.period = cbOkres->isChecked();
    filter.from = dtpOd->pickerDate();
    filter.to = dtpDo->pickerDate();
    // checkedId() is -1 when no button is checked; max turns that into 0, which for the cost kind
    // means both.
    filter.kind = std::max(0, rgTyp->checkedId());
    filter.machineKind = std::max(0, grRodzaj->checkedId());
    filter.sortField = xdgrKosz->FieldName();
    filter.ascending = xdgrKosz->AscendingSort();
    return filter;
}

// The common path for every change of filter or order: build the statement, read the list, then
// queue the totals. After a database error it tells the user and returns before the stored filter,
// the column visibility and the totals state are touched.
void TfmKoszty::RefreshCosts() {
    const CostsFilter filter = CurrentFilter();
    const QString sql = CostsStatement(filter);
    // The statement is checked before the list closes, so that a failing one leaves the
    // previous rows and totals in place.
    try {
        core::DMMaszyny->ADOConnection.openCursor(sql);
        qKosKoszty->SetSql(sql);
        qKosKoszty->Open();
    } catch (const platform::db::DbError& e) {
        core::ShowFailure(e, QStringLiteral("Nie można odczytać listy kosztów!"));
        return;
    }
    // Stored only once the list has opened. ComputeTotals uses m_filter instead of the controls,
    // so the sums belong to the rows shown even if the user has since changed a date or a text
    // without filtering.
    m_statement = sql;
    m_filter = filter;
    applyKindVisibility(filter.kind);
    // The totals follow once the first rows are on screen; a later reload supersedes them.
    const int run = ++m_totalsRun;
    m_totalsPending = true;
    m_totalsShown = false;
    // With a delay of 0 the call waits for the event loop. Each refresh raises the run number, so
    // if three refreshes follow quickly, the first two calls find another number and do nothing;
    // only the third reads totals. The pending flag stops it when ComputeTotals has already run,
    // for instance for a print.
    core::SingleShot(0, this, [this, run] {
        if (run == m_totalsRun && m_totalsPending)
            ComputeTotals();
    });
}

// Returns true only when the labels show totals of the full list. If the list is closed or cut
// short, or the reading fails, the labels are cleared, so that no sums of an earlier list stay
// under the new rows.
bool TfmKoszty::ComputeTotals() {
    if (!listWhole()) {
        blankTotals();
        return false;
    }
    // Cleared before the reading, so that a queued call which comes later does not read the same
    // totals a second time.
    m_totalsPending = false;
    try {
        showTotals(ReadCostsTotals(m_filter));
    } catch (const platform::db::DbError& e) {
        blankTotals();
        core::ShowFailure(e, QStringLiteral("Nie można wyliczyć sum kosztów!"));
        return false;
    }
    return true;
}

// Relies on laSuma and the texts having the same order. The shown flag is set last and is what
// lets the print use the labels without a new reading.
void TfmKoszty::showTotals(const CostsTotals& totals) {
    const QStringList texts = CostsTotalsTexts(totals);
    for (size_t i = 0; i < laSuma.size(); ++i)
        laSuma[i]->setText(texts.value(static_cast<int>(i)));
    m_totalsShown = true;
}

// Raising the run number makes a totals call that is still queued stale, so it cannot fill the
// labels again. It is connected to ReadNotWhole and also serves the failures in ComputeTotals.
void TfmKoszty::blankTotals() {
    ++m_totalsRun;
    m_totalsPending = false;
    m_totalsShown = false;
    for (QLabel* label : laSuma)
        label->clear();
}

// Both tests are needed: a closed list has no rows to stand for, and an open one may hold only the
// first part of the result.
bool TfmKoszty::listWhole() const {
    return qKosKoszty->Active() && !qKosKoszty->ReadCut();
}

// Looks the column up by field name, ignoring case, instead of using a fixed number. A name
// without a column changes nothing.
void TfmKoszty::SetColumnVisible(const QString& field, bool visible) {
    for (int i = 0; i < xdgrKosz->ColumnCount(); ++i)
        if (xdgrKosz->ColumnFieldName(i).compare(field, Qt::CaseInsensitive) == 0)
            xdgrKosz->SetColumnVisible(i, visible);
}

// Hides what would be empty for the chosen kind. With kind 1 the inspections box and the two
// inspection columns go; the joint box shows only for kind 0, since with a single kind it would
// repeat the other box.
void TfmKoszty::applyKindVisibility(int kind) {
    grpLacznie->setVisible(kind == 0);
    grpNap->setVisible(kind != 2);
    grpPrz->setVisible(kind != 1);
    SetColumnVisible(QStringLiteral("id_nap"), kind != 2);
    SetColumnVisible(QStringLiteral("koszt_nap"), kind != 2);
    SetColumnVisible(QStringLiteral("id_prz"), kind != 1);
    SetColumnVisible(QStringLiteral("koszt_prz"), kind != 1);
}

void TfmKoszty::sbFiltrujClick() {
    RefreshCosts();
}

// Runs for each change of the text, so every typed character reads the list again.
void TfmKoszty::xeditSzukajChange() {
    RefreshCosts();
}

// The column number is not used: CurrentFilter asks the grid for its sort field and direction. As
// the grid does not sort rows itself, the new order appears only through this new reading.
void TfmKoszty::xdgrKoszTitleClick(int) {
    RefreshCosts();
}

// Only enables or disables the dates. The period enters the list with the next refresh, so both
// dates can be set before the list is read.
void TfmKoszty::cbOkresClick() {
    dtpOd->setEnabled(cbOkres->isChecked());
    dtpDo->setEnabled(cbOkres->isChecked());
}

// Freezes the current search as a lasting condition, so that another search can be added to it.
// One entry adds one text to each condition list and one line to the visible list; the three must
// grow together, because removal goes by row number.
void TfmKoszty::tbMF_DodajClick() {
    const int column = xcbSzukaj->currentIndex();
    const QString text = xeditSzukaj->text();
    const auto& columns = CostsSearchColumns();
    // Without text or a valid column nothing is frozen, but the list is still read again below.
    if (!text.trimmed().isEmpty() && column >= 0 && column < static_cast<int>(columns.size())) {
        const CostsSearchColumn& chosen = columns[static_cast<size_t>(column)];
        m_frozenRepairs << CostsLikeCondition(QLatin1String(chosen.repairs), text);
        m_frozenInspections << CostsLikeCondition(QLatin1String(chosen.inspections), text);
        paMrozenieFiltracji->lstMF_Warunki->addItem(xcbSzukaj->currentText() +
                                                    QStringLiteral(" zaczyna się od ") + text);
        // Clearing the text would otherwise call xeditSzukajChange and read the list while the
        // column is still chosen. The blocker ends with this block, and the refresh below reads
        // once with everything in place.
        const QSignalBlocker block(xeditSzukaj);
        xeditSzukaj->clear();
        xcbSzukaj->setCurrentIndex(-1);
    }
    RefreshCosts();
}

// Removes one frozen entry from the visible list and from both condition lists by the same row
// number. Nothing happens unless the current item is also selected, as a list can have a current
// item without a selection.
void TfmKoszty::tbMF_UsunClick() {
    QListWidget* list = paMrozenieFiltracji->lstMF_Warunki;
    const QListWidgetItem* chosen = list->currentItem();
    if (!chosen || !chosen->isSelected())
        return;
    const int row = list->row(chosen);
    // takeItem hands the item over to the caller, so it must be deleted here. The row number is
    // taken before that, because chosen is no longer valid afterwards.
    delete list->takeItem(row);
    if (row < m_frozenRepairs.size())
        m_frozenRepairs.removeAt(row);
    if (row < m_frozenInspections.size())
        m_frozenInspections.removeAt(row);
    RefreshCosts();
}

// Empties the visible list and both condition lists together, so that their row numbers agree
// again for the next entry.
void TfmKoszty::tbMF_CzyscClick() {
    paMrozenieFiltracji->lstMF_Warunki->clear();
    m_frozenRepairs.clear();
    m_frozenInspections.clear();
}

void TfmKoszty::sbPokazWszystkoClick() {
    clearSearch();
    rgTyp->button(0)->setChecked(true);
    cbOkres->setChecked(false);
    // setChecked does not send clicked, the signal that cbOkresClick is connected to, so it is
    // called directly to disable the dates.
    cbOkresClick();
    RefreshCosts();
}

// Opens the card of the current row, a repair or an inspection, after checking the right for that
// kind. It ends silently when the list is closed or empty, when there is no current row or no main
// form.
void TfmKoszty::openRow() {
    if (!qKosKoszty->Active() || qKosKoszty->IsEmpty() || !core::MainForm)
        return;
    const int row = qKosKoszty->CurrentRow();
    if (row < 0)
        return;
    // typ comes from the select lists, '0' for repairs and '1' for inspections. It decides which
    // right is asked for ("N" or "R"), which number field is read and which service is called.
    const bool repair = qKosKoszty->Text(row, QStringLiteral("typ")) == QLatin1String("0");
    if (!core::MainForm->CheckModuleRight(repair ? QStringLiteral("N") : QStringLiteral("R")))
        return;
    const QString machineId = qKosKoszty->Text(row, QStringLiteral("id_mas"));
    bool saved = false;
    if (repair) {
        // Going through a number leaves digits only, which matters because the id is joined into
        // the condition below. A blank or unreadable value becomes "0".
        const QString id =
            QString::number(qKosKoszty->Text(row, QStringLiteral("id_nap")).toLongLong());
        // The repair's firm is read for its card: not read (told once), the card does not open.
        QString firm;
        if (!core::ReadWhole([&] {
                firm = core::DMMaszyny->auZELM.SelectSimpleSQL(
                    QStringLiteral("FK_KNT"), QStringLiteral("NAPRAWY"),
                    QStringLiteral("id_nap = ") + id + QStringLiteral(" "));
            }))
            return;
        saved = core::CallModuleService(
                    core::ModuleServices().repairs.ShowRepairCard, -1099, id, machineId,
                    qKosKoszty->Text(row, QStringLiteral("nazwa_mas")), QString(), QString(),
                    QString(), QString(), firm, QString(), nullptr) == 1;
    } else {
        const QString id =
            QString::number(qKosKoszty->Text(row, QStringLiteral("id_prz")).toLongLong());
        core::TStringMap params{{QStringLiteral("ID_MAS"), machineId}};
        // Here any result above 0 counts as saved, while the repair card must return exactly 1.
        saved = core::CallModuleService(core::ModuleServices().inspections.EditInspection, -1, id,
                                        &params, static_cast<QWidget*>(this)) > 0;
    }
    // A saved card may have changed costs, dates or the machine, so both the rows and the totals
    // are read again. Without a save the list stays as it is.
    if (saved)
        RefreshCosts();
}

void TfmKoszty::xdgrKoszDblClick() {
    openRow();
}

// Enter on the main keys or the number pad opens the card as a double click does and goes no
// further. Other keys are passed to the shared handling of grid selection.
void TfmKoszty::xdgrKoszKeyUp(int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        openRow();
        return;
    }
    core::GridSelectionKeyUp(key, modifiers, xdgrKosz);
}

void TfmKoszty::sbDrukujPrzegladyClick() {
    // The print carries the totals: not of a list not read or cut short (its notice told),
    // nor without totals that can be read now (their failure told).
    if (core::TellListNotWhole(xdgrKosz, QStringLiteral("Nie można pokazać wydruku")))
        return;
    try {
        // The totals are read with a short delay, so a print asked for straight after a refresh
        // may come before them. They are then read here at once, and the queued call later finds
        // nothing pending.
        if (!m_totalsShown && !ComputeTotals())
            return;
        QStringList texts;
        // The texts are taken from the labels, hidden boxes included, so the print carries the
        // same figures as the screen. laSuma has the order that CostsPrintTextOf expects.
        for (QLabel* label : laSuma)
            texts << label->text();
        PrintCostGrid(xdgrKosz, QStringLiteral("Wydruk: Koszty"), CostsPrintTextOf(texts));
    } catch (const std::exception& e) {
        const QString lead = QStringLiteral("Wystąpił błąd - nie można pokazać podglądu wydruku!");
        // ShowDatabaseError returns false for an exception it does not handle; the plain alert
        // then shows the message of the exception, so the failure is still told.
        if (!core::ShowDatabaseError(e, lead))
            core::ShowAlert(core::AlertError, lead,
                            QStringLiteral("[PRZ0001] ") + QString::fromLocal8Bit(e.what()));
    }
}

void TfmKoszty::sbExcelClick() {
    if (core::MainForm)
        core::MainForm->ExportGridToExcelDirect(xdgrKosz, QStringLiteral("Koszty"));
}

namespace {

// The cost list of a tab, made on its first visit. It is placed before it reads: a list that
// could not be read stays on its tab saying so (its "Filtruj" reads it again), the failure
// told.
template <class T>
void openCostTab(T*& list, QWidget* page) {
    // The map lives only until this function returns, which covers the constructor and Init. The
    // list receives a pointer to it, not a copy.
    core::TStringMap params{{QStringLiteral("_@TITLE#"), QString()}};
    // list is a reference to the module's own pointer, so it is set before Init can fail.
    // apcMainChange then finds it filled and does not make a second list on the next visit.
    list = new T(&params, page);
    page->layout()->addWidget(list);
    list->show();
    try {
        list->Init();
    } catch (const std::exception& e) {
        core::ShowFailure(e);
    }
}

}  // namespace

// Numbers 1 and 2 follow the order of the addTab calls in buildForm. The null tests make each list
// once; later visits show it as it was left, without reading it again.
void TfmKoszty::apcMainChange(int index) {
    if (index == 1 && !fmPra)
        openCostTab(fmPra, apaPra);
    else if (index == 2 && !fmKnt)
        openCostTab(fmKnt, apaKnt);
}

}  // namespace analyses
