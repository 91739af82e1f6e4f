/*
 * Shows the tasks of ZADANIA as a calendar of counts per day and type, with a grid of the current
 * day's events below, both narrowed by machine, employee, task type and approval. The filter
 * handlers keep their choice in members and call RefreshViews, which rereads the counts
 * (EventCountsSql through qrKalendarz), redraws the period and requeries the list (rdMain into
 * qMain). Both reads depend on m_currentDate, which the picker, a clicked day and a changed
 * selection write. The constructor only builds the controls; Init has to follow, as it sets the
 * starting state and does the first read.
 */
#include "calendar/ufmKalendarz.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "calendar/PowiadomieniaGui.h"
#include "calendar/uKalendarzSync.h"
#include "calendar/ufmKalendarzView.h"
#include "calendar/ufrZadEdc.h"
#include "core/Connect.h"
#include "core/DatabaseErrors.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/RowsOnFile.h"
#include "core/uLogApp.h"
#include "core/uLogAppGrid.h"
#include "framework/ModuleFrame.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "framework/uInterface.h"
#include "framework/uSlowniki.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XPanel.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"

namespace calendar {

namespace {

// A disabled field that displays the name picked. The filters work with the ids kept in the
// members, so this text never reaches a query.
QLineEdit* shownName(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setEnabled(false);
    edit->setMinimumWidth(160);
    return edit;
}

// False for "0", which stands for no choice, and also for empty or non-numeric text, since
// toLongLong gives 0 for both.
bool isSet(const QString& id) {
    return id.trimmed().toLongLong() > 0;
}

// One row of the table the event points at, by its key; true when exactly one is there.
bool sourceExists(const QString& sql, const QString& fk) {
    // An event that carries no usable key is answered without a query.
    if (core::IsPositiveId(fk) != 1)
        return false;
    // The key goes into the statement by way of a number, so only digits are appended. No map is
    // passed because just the number of rows matters.
    return core::SelectToMap(nullptr, sql + QString::number(fk.trimmed().toLongLong()) +
                                          QStringLiteral(" ")) == 1;
}

}  // namespace

TfmKalendarz::TfmKalendarz(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("TfmKalendarz"));
    buildForm();
    // Init sets the state and refreshes; the picker's change must not run before it.
    dtpMain->blockSignals(true);
    dtpMain->setPickerDate(platform::clock::Today());
    dtpMain->blockSignals(false);
}

// Builds the frame from top to bottom, then the datasets, and connects the signals at the end,
// when the controls and datasets their handlers reach for exist.
void TfmKalendarz::buildForm() {
    ModuleFrameBuilder frame(this);
    QVBoxLayout* layout = frame.layout();
    QLabel* paTitle =
        NewCaptionBand(QStringLiteral("KALENDARZ"), this, HeaderColor(), QMargins(8, 4, 8, 4));
    paTitle->setObjectName(QStringLiteral("paTitle"));
    layout->addWidget(paTitle);

    // Filters.
    const CaptionedPanel filter = NewCaptionedPanel(
        this, "pnlFiltrowanie", false, QStringLiteral("F I L T R O W A N I E"), "paFiltr", 110);
    pnlFiltrowanie = filter.panel;
    paFiltr = filter.body;
    auto* filters = new QHBoxLayout(paFiltr);
    filters->setContentsMargins(0, 0, 0, 0);
    auto* view = new QVBoxLayout;
    view->addWidget(new QLabel(QStringLiteral("Widok: "), paFiltr));
    grWidok = new QButtonGroup(this);
    const QString views[] = {QStringLiteral("Miesięczny"), QStringLiteral("Roczny")};
    // The button ids are 0 for the month and 1 for the year: grWidokClick adds 1 to get the view
    // mode, and ShowSchedulerPeriod tests for 0. Reordering the captions would break both.
    for (int i = 0; i < 2; ++i) {
        auto* radio = new QRadioButton(views[i], paFiltr);
        radio->setObjectName(QStringLiteral("grWidok%1").arg(i));
        grWidok->addButton(radio, i);
        view->addWidget(radio);
    }
    // The year is the starting view and has to agree with the picker's "yyyy" format below and
    // with the mode Init sets.
    grWidok->button(1)->setChecked(true);
    dtpMain = new TXDateTimePicker(paFiltr);
    dtpMain->setObjectName(QStringLiteral("dtpMain"));
    dtpMain->setShowCheckBox(false);
    dtpMain->setDisplayFormat(QStringLiteral("yyyy"));
    view->addWidget(dtpMain);
    filters->addLayout(view);
    auto* choices = new QGridLayout;
    edMas = shownName(paFiltr, "edMas");
    sbMas = NewToolButton(paFiltr, "sbMas", QStringLiteral("Wybierz Maszynę"), "edit-find");
    edPrac = shownName(paFiltr, "edPrac");
    sbPrac = NewToolButton(paFiltr, "sbPrac", QStringLiteral("Wybierz Pracownika"), "edit-find");
    edTpz = shownName(paFiltr, "edTpz");
    sbTpz = NewToolButton(paFiltr, "sbTpz", QStringLiteral("Pokaż typy zadań"), "edit-find");
    const QString labels[] = {QStringLiteral("Maszyna: "), QStringLiteral("Pracownik: "),
                              QStringLiteral("Typ Zadania:")};
    QLineEdit* edits[] = {edMas, edPrac, edTpz};
    platform::ui::TFlatButton* buttons[] = {sbMas, sbPrac, sbTpz};
    for (int i = 0; i < 3; ++i) {
        choices->addWidget(new QLabel(labels[i], paFiltr), i, 0);
        choices->addWidget(edits[i], i, 1);
        choices->addWidget(buttons[i], i, 2);
    }
    filters->addLayout(choices);
    auto* rest = new QVBoxLayout;
    ckStatus = new QCheckBox(QStringLiteral("Tylko niezatwierdzone"), paFiltr);
    ckStatus->setObjectName(QStringLiteral("ckStatus"));
    // Ticked from the start, so both the counts and the list take only rows with status 0 until
    // the user unticks it.
    ckStatus->setChecked(true);
    rest->addWidget(ckStatus);
    auto* restButtons = new QHBoxLayout;
    AddToolButtons(paFiltr, restButtons, this,
                   {{&sbCzyscFiltry, "sbCzyscFiltry", "Wyczyść filtry", "edit-clear",
                     [this] { sbCzyscFiltryClick(); }},
                    {&sbWyslijUwagi, "sbWyslijUwagi", "Wyślij uwagi", "mail-message", [] {
                         if (core::MainForm)
                             core::MainForm->SendRemarks();
                     }}});
    restButtons->addStretch(1);
    rest->addLayout(restButtons);
    rest->addStretch(1);
    filters->addLayout(rest);
    filters->addStretch(1);
    layout->addWidget(pnlFiltrowanie);

    // The calendar.
    cxKalendarz = new TCalendarView(this);
    layout->addWidget(cxKalendarz, 3);

    // Events of the current day; the frame sizes the panel (resizeEvent).
    const CaptionedPanel events =
        NewCaptionedPanel(this, "paDet", true, QStringLiteral("Z D A R Z E N I A"), "paDetIn", 0);
    paDet = events.panel;
    paDetIn = events.body;
    auto* inner = new QVBoxLayout(paDetIn);
    inner->setContentsMargins(0, 0, 0, 0);
    auto* tools = new QHBoxLayout;
    // "Pokaż zdarzenie" opens the event itself; "Edytuj" and a double click open the
    // record behind it.
    AddToolButtons(paDetIn, tools, this,
                   {{&sbDodZd, "sbDodZd", "Dodaj", "list-add", [this] { sbDodZdClick(); }},
                    {&sbEdZd, "sbEdZd", "Edytuj", "document-edit", [this] { sbZdazrenieClick(); }},
                    {&sbUsZd, "sbUsZd", "Usuń", "edit-delete", [this] { sbUsZdClick(); }},
                    {&SpeedButton6, "SpeedButton6", "Drukuj", "document-print",
                     [this] { SpeedButton6Click(); }},
                    {&sbZdazrenie, "sbZdazrenie", "Pokaż zdarzenie", "document-open",
                     [this] { sbEdZdClick(); }},
                    {&sbDodajZglNapPrz, "sbDodajZglNapPrz", "Dodaj zgłoszenie naprawy / przeglądu",
                     "tools", [this] { sbDodajZglNapPrzClick(); }}});
    tools->addStretch(1);
    inner->addLayout(tools);
    dbMain = NewModuleGrid(paDetIn, "dbMain", QStringLiteral("dbKalendarz"));
    const GridColumn columns[] = {
        {"data_od_zad", "Data", 100},
        {"nazwa_tpz", "Typ", 141},
        {"status_text", "Zatwierdzone", 86},
        {"data_do_zad", "Data Zatwierdzenia", 118},
        {"maszyna_text", "Maszyna", 132},
        {"pracownik_tekst", "Pracownik", 100},
        {"pracownik_zgl", "Zgłaszający", 100},
        {"pracownik_zat", "Zatwierdził", 100},
        {"opis_zad", "Opis", 514},
    };
    for (const GridColumn& c : columns)
        dbMain->AddColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.title), c.width);
    // The list starts in ascending order of the first column, the event date; a click on a title
    // rereads it through RefreshEventList.
    dbMain->SetSortData(true);
    dbMain->SetFieldName(QStringLiteral("data_od_zad"));
    dbMain->SetColumnNr(0);
    dbMain->SetAscendingSort(true);
    dbMain->SetShowSortDirection(true);
    dbMain->SetOnDrawColumnCell([this](QPainter& painter, const QRect& rect, int recNo, int column,
                                       const platform::grid::TGridDrawState& state) {
        paintCell(painter, rect, recNo, column, state.rowSelected, state.selected);
    });
    inner->addWidget(dbMain, 1);
    layout->addWidget(paDet);

    qMain = new TxDataSet(this);
    qMain->setObjectName(QStringLiteral("qMain"));
    qMain->SetSql(QStringLiteral("select * from qZadania"));
    qMain->AddGrid(dbMain);
    // rdMain holds the view, the key and the conditions and rereads qMain with them.
    // RefreshEventList replaces the conditions before each Requery, and id_zad is the key of the
    // row to locate.
    rdMain = new TADORefreshData(this);
    rdMain->setObjectName(QStringLiteral("rdMain"));
    rdMain->SetViewName(QStringLiteral("qZadania"));
    rdMain->SetPrimaryKey(QStringLiteral("id_zad"));
    rdMain->SetSecondOrderField(QStringLiteral("data_od_zad"));
    rdMain->SetMainQuery(qMain);
    rdMain->SetMainGrid(dbMain);
    rdMain->SetSortData(true);
    rdMain->SetUseFilters(true);
    qrKalendarz = new TxDataSet(this);
    qrKalendarz->setObjectName(QStringLiteral("qrKalendarz"));

    core::Connect(grWidok, &QButtonGroup::idClicked, this, [this](int) { grWidokClick(); });
    core::Connect(dtpMain, &platform::ui::TCheckDatePicker::dateChanged, this,
                  [this](const QDate&) { dtpMainChange(); });
    core::Connect(sbMas, &QAbstractButton::clicked, this, &TfmKalendarz::sbMasClick);
    core::Connect(sbPrac, &QAbstractButton::clicked, this, &TfmKalendarz::sbPracClick);
    core::Connect(sbTpz, &QAbstractButton::clicked, this, &TfmKalendarz::sbTpzClick);
    // QAbstractButton::clicked answers to a click but not to setChecked, so code that ticks the
    // box has to refresh the views itself, as sbCzyscFiltryClick does.
    core::Connect(ckStatus, &QAbstractButton::clicked, this, [this] { RefreshViews(); });
    core::Connect(dbMain, &platform::grid::TXDBGrid::OnDblClick, this,
                  &TfmKalendarz::sbZdazrenieClick);
    core::Connect(dbMain, &platform::grid::TXDBGrid::OnTitleClick, this,
                  [this](int) { RefreshEventList(); });
    core::Connect(cxKalendarz, &TCalendarView::DateClicked, this, &TfmKalendarz::cxKalendarzClick);
    core::Connect(cxKalendarz, &TCalendarView::SelectionChanged, this,
                  &TfmKalendarz::cxKalendarzSelectionChanged);
}

void TfmKalendarz::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The unfolded events panel takes a quarter of the frame.
    const int quarter = std::max(height() / 4, 4 * TXPanel::FoldedSize);
    // The unfolded size is stored for a folded panel too, so that it later opens at the size that
    // suits the frame. The actual size is touched only while the panel is open.
    paDet->SetUnfoldedSize(quarter);
    if (!paDet->Folded())
        paDet->SetPanelSize(quarter);
}

void TfmKalendarz::Init() {
    for (TXPanel* panel : {pnlFiltrowanie, paDet}) {
        // Only a folded panel is switched, so both are open afterwards whatever their state was.
        if (panel->Folded())
            panel->ChangeState();
    }
    // The date, the mode and the ids have to be in place before RefreshViews, which builds both
    // statements from them.
    m_currentDate = platform::clock::Today();
    SetViewMode(kYearView);
    m_machineId = m_employeeId = m_typeId = QStringLiteral("0");
    RefreshViews();
}

// Rereads the counts, the period and the list in this order. A failure of the counts is held back
// so that the list is still read, and idToLocate concerns the list alone.
void TfmKalendarz::RefreshViews(int idToLocate) {
    // Each view shows the period asked for, or says that it was not read: the calendar never
    // keeps the days of another period, nor shows a period without its counts. The first
    // failure reaches the caller once both views are drawn.
    std::exception_ptr failure;
    try {
        RefreshEventCounts();
    } catch (const std::exception&) {
        // current_exception keeps the failure alive beyond this handler, so that it can be thrown
        // again at the end with its own type.
        failure = std::current_exception();
        cxKalendarz->SetNotice(TxDataSet::NotReadNotice());
    }
    // Runs after failed counts as well, so that the calendar moves to the period the notice is
    // about.
    ShowSchedulerPeriod();
    try {
        RefreshEventList(idToLocate);
    } catch (const std::exception&) {
        // A second failure is dropped in favour of the first, since only one can be thrown on.
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
}

void TfmKalendarz::RefreshEventList(int idToLocate) {
    // This is a reference to rdMain's own list, so filling it is all that Requery needs. Without
    // the clear, the conditions of earlier refreshes would pile up.
    QStringList& conditions = rdMain->AddConditions();
    conditions.clear();
    if (isSet(m_machineId))
        conditions << QStringLiteral(" ID_MAS_ZAD = ") + m_machineId + QStringLiteral(" ");
    if (isSet(m_employeeId))
        conditions << QStringLiteral(" ID_PRA_ZAD = ") + m_employeeId + QStringLiteral(" ");
    // The free type (1) narrows the counts only, never the list.
    if (m_typeId != QLatin1String("0") && m_typeId != QLatin1String("1"))
        conditions << QStringLiteral(" ID_TPZ_ZAD = ") + m_typeId + QStringLiteral(" ");
    if (ckStatus->isChecked())
        conditions << QStringLiteral(" STATUS_ZAD = 0 ");
    // Takes the events of the current date plus the unapproved ones from before today. With 10 May
    // shown and 20 May as today, an unapproved event of 3 May is listed and an approved one of
    // that day is not. The outer brackets keep the "or" from reaching into the other conditions.
    conditions << QStringLiteral(" (  data_od_zad  = CDATE( ") + core::DateLiteral(m_currentDate) +
                      QStringLiteral(") or ( data_od_zad  < CDATE( ") +
                      core::DateLiteral(platform::clock::Today()) +
                      QStringLiteral(") and status_zad = 0 ) ) ");
    rdMain->Requery(idToLocate);
}

// Builds the statement for the counts of the month or year around m_currentDate. The period always
// opens the "where", so each filter after it can simply begin with "and".
QString TfmKalendarz::EventCountsSql() const {
    QString where = QStringLiteral(" ");
    if (m_viewMode == kMonthView)
        where += QStringLiteral(" where Year( data_od_zad ) = ") +
                 QString::number(m_currentDate.year()) +
                 QStringLiteral(" and Month ( data_od_zad ) = ") +
                 QString::number(m_currentDate.month()) + QStringLiteral(" ");
    else
        where += QStringLiteral(" where  Year( data_od_zad ) = ") +
                 QString::number(m_currentDate.year()) + QStringLiteral(" ");
    // The same period as bounds on the stored date text, so that the date index is used
    // (Year and Month read every row).
    const QDate from = m_viewMode == kMonthView
                           ? QDate(m_currentDate.year(), m_currentDate.month(), 1)
                           : QDate(m_currentDate.year(), 1, 1);
    // The upper bound is the first day after the period and is itself excluded. For December 2024
    // the bounds are 2024-12-01 and 2025-01-01, so neither the length of the month nor the turn of
    // the year needs a case of its own.
    const QDate to = m_viewMode == kMonthView ? from.addMonths(1) : from.addYears(1);
    where += QStringLiteral(" and zad.data_od_zad >= ") + core::DateLiteral(from) +
             QStringLiteral(" and zad.data_od_zad < ") + core::DateLiteral(to) +
             QStringLiteral(" ");
    // The ids are compared with the text "0", so these members must hold either "0" or a number.
    // An empty one would leave a condition without a value.
    if (m_machineId != QLatin1String("0"))
        where += QStringLiteral(" and zad.id_mas_zad = ") + m_machineId + QStringLiteral(" ");
    if (m_typeId != QLatin1String("0"))
        where += QStringLiteral(" and id_tpz_zad = ") + m_typeId + QStringLiteral(" ");
    if (m_employeeId != QLatin1String("0"))
        where += QStringLiteral(" and zad.id_pra_zad = ") + m_employeeId + QStringLiteral(" ");
    if (ckStatus->isChecked())
        where += QStringLiteral(" and zad.status_zad = 0 ");
    // Gives one row per day and type: three tasks of a type named X on one day become a single row
    // captioned "X(3)", with the lowest of their ids in idd_zad. The inner join leaves out tasks
    // whose type is not in typy_zadan.
    return QStringLiteral(
               " SELECT count(*) AS ilosc, min(id_zad) AS idd_zad, tzad.nazwa_tpz & '(' & "
               "count(*) & ')' AS nazwa_tpz, id_tpz_zad, zad.data_od_zad, tzad.kolor_tpz, '0' "
               "AS event ") +
           QStringLiteral(
               " FROM zadania AS zad INNER JOIN typy_zadan AS tzad ON "
               "zad.id_tpz_zad=tzad.id_tpz ") +
           where + QStringLiteral(" GROUP BY id_tpz_zad, data_od_zad, nazwa_tpz, tzad.kolor_tpz ");
}

// Reads the counts anew and hands them to the calendar in one piece, once the rows have been
// gathered. A thrown failure leaves before SetEntries, and RefreshViews then puts up the notice.
void TfmKalendarz::RefreshEventCounts() {
    qrKalendarz->Close();
    qrKalendarz->SetSql(EventCountsSql());
    qrKalendarz->Open();
    // A multimap, because a day has one entry for each type that occurs on it.
    QMultiMap<QDate, TCalendarView::TEntry> entries;
    const int rows = qrKalendarz->RecordCount();
    // Counts cut short are not the period's (the dataset tells why).
    if (qrKalendarz->ReadCut()) {
        cxKalendarz->SetNotice(TxDataSet::NotReadNotice());
        return;
    }
    for (int row = 0; row < rows; ++row) {
        const QDate day = qrKalendarz->Value(row, QStringLiteral("data_od_zad")).toDate();
        // A row without a readable date belongs to no day of the calendar and is passed over.
        if (!day.isValid())
            continue;
        entries.insert(
            day, {qrKalendarz->Text(row, QStringLiteral("nazwa_tpz")),
                  ColorFromWindows(qrKalendarz->Text(row, QStringLiteral("kolor_tpz")).toInt())});
    }
    cxKalendarz->SetEntries(entries);
}

// Shows the month or year of the picker's date, chosen by the radio button and not by m_viewMode,
// so both have to be up to date before the call.
void TfmKalendarz::ShowSchedulerPeriod() {
    // While the guard is down, cxKalendarzSelectionChanged ignores what the calendar reports.
    // Otherwise a selection made here could call RefreshViews, which leads back to this method.
    m_periodGuard = false;
    const QDate picked = dtpMain->pickerDate();
    if (grWidok->checkedId() == 0) {
        cxKalendarz->ShowMonth(picked.year(), picked.month());
        const QDate first(picked.year(), picked.month(), 1);
        // The last day is the first plus the length less one: for February 2024 that is 1 February
        // plus 28 days, the 29th.
        cxKalendarz->SelectDays(first, first.addDays(first.daysInMonth() - 1));
    } else {
        cxKalendarz->ShowYear(picked.year());
    }
    m_periodGuard = true;
}

// Changes the mode and the picker's format only; the caller refreshes the views afterwards.
void TfmKalendarz::SetViewMode(int mode) {
    m_viewMode = mode;
    dtpMain->setDisplayFormat(mode == kMonthView ? QStringLiteral("yyyy-MM")
                                                 : QStringLiteral("yyyy"));
}

// Neither moves the picker nor rereads anything, so callers follow it with RefreshViews.
void TfmKalendarz::SetCurrentDate(const QDate& date) {
    m_currentDate = date;
}

void TfmKalendarz::grWidokClick() {
    SetViewMode(grWidok->checkedId() + 1);
    RefreshViews();
}

// The list moves along with the calendar, since it reads the day kept in m_currentDate.
void TfmKalendarz::dtpMainChange() {
    SetCurrentDate(dtpMain->pickerDate());
    RefreshViews();
}

void TfmKalendarz::sbMasClick() {
    core::TStringMap row;
    // Any answer but 1 leaves the filter and the views as they were.
    if (PickMachine(&row, this) != 1)
        return;
    m_machineId = NumberText(core::PeekMapValue(&row, QStringLiteral("ID_MAS")));
    // A row without a number falls back to "0", no filter, because EventCountsSql takes every
    // other text for an id to compare with.
    if (m_machineId.isEmpty())
        m_machineId = QStringLiteral("0");
    edMas->setText(core::PeekMapValue(&row, QStringLiteral("NAZWA_MAS")));
    RefreshViews();
}

void TfmKalendarz::sbPracClick() {
    core::TStringMap row;
    if (PickEmployee(&row, this) != 1)
        return;
    m_employeeId = NumberText(core::PeekMapValue(&row, QStringLiteral("ID_PRA")));
    if (m_employeeId.isEmpty())
        m_employeeId = QStringLiteral("0");
    edPrac->setText(core::PeekMapValue(&row, QStringLiteral("NAZWISKO_PRA")) + QLatin1Char(' ') +
                    core::PeekMapValue(&row, QStringLiteral("IMIE_PRA")));
    RefreshViews();
}

void TfmKalendarz::sbTpzClick() {
    core::TStringMap row;
    if (PickTaskType(&row, this) != 1)
        return;
    m_typeId = NumberText(core::PeekMapValue(&row, QStringLiteral("ID_TPZ")));
    if (m_typeId.isEmpty())
        m_typeId = QStringLiteral("0");
    edTpz->setText(core::PeekMapValue(&row, QStringLiteral("NAZWA_TPZ")));
    RefreshViews();
}

// Returns the filters to the values Init gives them, while the date and the view mode stay.
// Setting them all before the single RefreshViews saves a read for each.
void TfmKalendarz::sbCzyscFiltryClick() {
    edMas->clear();
    edPrac->clear();
    edTpz->clear();
    m_machineId = m_employeeId = m_typeId = QStringLiteral("0");
    ckStatus->setChecked(true);
    RefreshViews();
}

// Active is asked first, so that a dataset not open counts as having no rows. The handlers test
// this before they use currentEventId.
bool TfmKalendarz::hasRows() const {
    return qMain->Active() && !qMain->IsEmpty();
}

QString TfmKalendarz::currentEventId() const {
    return NumberText(qMain->FieldText(QStringLiteral("id_zad")));
}

namespace {

// False without a main form too, so events cannot be added, edited or deleted from here before
// there is one to ask.
bool changeRight() {
    return core::MainForm && core::MainForm->CheckModuleRight(QStringLiteral("K"));
}

}  // namespace

void TfmKalendarz::sbDodZdClick() {
    if (!changeRight())
        return;
    core::TStringMap params;
    // Hands the day shown to the editor for the field DATA_OD_ZAD, so that a new event belongs to
    // that day and not to today.
    params[QStringLiteral("_@VAL#DATA_OD_ZAD")] = DateText(m_currentDate);
    const int id = Interface::EdcSimple<TfrZadEdc>(QStringLiteral("0"), &params, this);
    if (id <= 0)
        return;
    // The new event current, where the day shown lists it.
    RefreshViews(id);
}

// Edits the event itself, not the record behind it. OpenEventSource also comes here for
// notifications, which have no other editor in its switch.
void TfmKalendarz::sbEdZdClick() {
    if (!changeRight() || !hasRows())
        return;
    core::TStringMap params;
    if (Interface::EdcSimple<TfrZadEdc>(currentEventId(), &params, this) > 0)
        RefreshViews();
}

void TfmKalendarz::sbZdazrenieClick() {
    if (!changeRight() || !hasRows())
        return;
    if (OpenEventSource(currentEventId()) > 0)
        RefreshViews();
}

void TfmKalendarz::sbUsZdClick() {
    // Deleting takes the right "9" on top of the change right "K". The tests stop at the first
    // that fails, so the user is not asked to confirm a deletion he may not make.
    if (!core::MainForm ||
        !core::MainForm->CheckModuleRight(
            QStringLiteral("9"), QStringLiteral("Brak uprawnień do usuwania rekordów."), true) ||
        !changeRight() || !hasRows())
        return;
    // The event chosen, whatever the views show once the clerk has answered.
    const QString event = currentEventId();
    if (!core::ConfirmRowOnFile(QStringLiteral(" Czy na pewno chcesz usunąć wybraną pozycję?"),
                                QStringLiteral("ZADANIA"), QStringLiteral("ID_ZAD"), event))
        return;
    if (DeleteCalendarEvent(event) > 0)
        RefreshViews();
}

void TfmKalendarz::SpeedButton6Click() {
    if (core::MainForm)
        core::MainForm->PrintGrid(dbMain, QStringLiteral("Lista zdarzeń"), 0);
}

void TfmKalendarz::sbDodajZglNapPrzClick() {
    // The key 0 asks for a new request; OpenEventSource passes the key of an existing one to the
    // same service.
    if (core::CallModuleService(core::ModuleServices().repairs.OpenRequest, -1, 0) > 0)
        RefreshViews();
}

// Moves the list to the day clicked. The picker keeps its date here, unlike in
// cxKalendarzSelectionChanged.
void TfmKalendarz::cxKalendarzClick(const QDate& day) {
    if (!day.isValid())
        return;
    SetCurrentDate(day);
    RefreshViews();
}

void TfmKalendarz::cxKalendarzSelectionChanged(const QDate& firstDay) {
    if (!m_periodGuard || !firstDay.isValid())
        return;
    // Without the block, setting the picker would run dtpMainChange and the views would be read
    // twice for one selection.
    dtpMain->blockSignals(true);
    dtpMain->setPickerDate(firstDay);
    dtpMain->blockSignals(false);
    // The date is taken back from the picker, so that the two agree even if the picker does not
    // keep firstDay exactly.
    SetCurrentDate(dtpMain->pickerDate());
    RefreshViews();
}

// Reads the event by its key and lets its type choose the table to check and the service to call.
// A result above 0 makes sbZdazrenieClick refresh; 0 comes back when the event or its source is
// not found.
int TfmKalendarz::OpenEventSource(const QString& eventId) {
    if (core::IsPositiveId(eventId) != 1)
        return 0;
    core::TStringMap event;
    if (core::SelectToMap(&event, QStringLiteral(" SELECT * FROM ZADANIA WHERE ID_ZAD = ") +
                                      eventId + QStringLiteral("  ")) != 1)
        return 0;
    const int type = core::PeekMapValue(&event, QStringLiteral("ID_TPZ_ZAD")).toInt();
    const QString fk = core::PeekMapValue(&event, QStringLiteral("ID_FK_ZAD")).trimmed();
    // A source not read (told) is not missing.
    const core::DatabaseFailureMark failures;
    // Reports either a failed read or the missing record, but not both, and returns 0 in each case
    // so that a branch can end with this call.
    auto missing = [&failures](const QString& text) {
        if (!failures.tellIfFailed())
            core::ShowAlert(core::AlertWarning, text);
        return 0;
    };
    auto& services = core::ModuleServices();
    switch (type) {
        case kEventDamage:
        case kEventRepair:
            if (!sourceExists(QStringLiteral("select * from naprawy where id_nap = "), fk))
                return missing(QStringLiteral("Nie znaleziono powiązanej naprawy!"));
            return core::CallModuleService(services.repairs.EditRepair, -1, fk);
        case kEventInspectionPlanned:
        case kEventInspectionDone:
            if (!sourceExists(QStringLiteral("select * from przeglady where id_prz = "), fk))
                return missing(QStringLiteral("Nie znaleziono powiązanego przeglądu!"));
            return core::CallModuleService(services.inspections.EditInspection, -1, fk, nullptr,
                                           this);
        case kEventRequest:
            if (!sourceExists(QStringLiteral(" select * from zgloszenie where id_zgl = "), fk))
                return missing(QStringLiteral("Nie znaleziono powiązanego zgłoszenia!"));
            return core::CallModuleService(services.repairs.OpenRequest, -1, fk.toInt());
        case kEventTraining:
            // Trainings have a right of their own, "M", which is asked before the table is read.
            if (!core::MainForm || !core::MainForm->CheckModuleRight(QStringLiteral("M")))
                return 0;
            if (!sourceExists(QStringLiteral(" select * from szkolenia where id_szk = "), fk))
                return missing(QStringLiteral("Nie znaleziono powiązanego szkolenia!"));
            core::CallModuleService(services.employees.TrainingEditor, 0, fk, 200,
                                    static_cast<QWidget*>(nullptr));
            // The editor's own result is not used. The key returned is above 0 for any that fits
            // an int, so the views are reread whether or not something was changed.
            return fk.toInt();
        case kEventRental:
        case kEventReturn:
        case kEventReservation:
        case kEventPlannedReturn:
            // All four rental events point at the same table, so one check and one editor serve
            // them.
            if (!sourceExists(QStringLiteral(" select * from wypozyczenia where id_wyp = "), fk))
                return missing(QStringLiteral("Nie znaleziono powiązanego wypożyczenia!"));
            return core::CallModuleService(services.contractors.EditRentalByType, -1, fk);
        case kEventNotification:
            // sbEdZdClick works on the grid's current row, so eventId has to be the key of that
            // row, as it is when sbZdazrenieClick calls. It refreshes the views itself, and the 0
            // returned spares a second read.
            sbEdZdClick();
            return 0;
        default:
            return 0;
    }
}

// Lets the common routine draw the cell, with the type column in the colour of its type, and then
// paints over the date where it is overdue.
void TfmKalendarz::paintCell(QPainter& painter, const QRect& rect, int recNo, int column,
                             bool selected, bool current) {
    platform::grid::TGridDrawState state;
    state.rowSelected = selected;
    state.selected = current;
    // The columns were added with names in lower case, so the name is raised once here to match
    // the capitals compared with below.
    const QString field = dbMain->ColumnFieldName(column).toUpper();
    QColor color;
    if (field == QLatin1String("NAZWA_TPZ") && dbMain->HasRecord(recNo))
        color = ColorFromWindows(dbMain->FieldText(recNo, QStringLiteral("kolor_tpz")).toInt());
    // This has to come before the red date, which is drawn on top of the finished cell.
    core::PaintGridCell(*dbMain, painter, rect, recNo, column, state, color);
    if (field != QLatin1String("DATA_OD_ZAD") || !dbMain->HasRecord(recNo))
        return;
    // An unapproved event whose day has passed shows its date in red.
    const QString dateText = dbMain->FieldText(recNo, QStringLiteral("data_od_zad"));
    // The value serves the comparison and the text the drawing, so the date keeps the grid's own
    // format.
    const QDate day = dbMain->FieldValue(recNo, QStringLiteral("data_od_zad")).toDate();
    // With 10 May as today, an unapproved event of 9 May turns red and one of 10 May does not.
    if (dbMain->FieldText(recNo, QStringLiteral("status_zad")).trimmed() != QLatin1String("0") ||
        !day.isValid() || day >= platform::clock::Today())
        return;
    // The fill wipes out the date already drawn, or the two texts would overlap. Its colour
    // follows the selection and the odd or even row, and two pixels at the top and bottom stay as
    // they were.
    painter.fillRect(rect.adjusted(0, 2, 0, -2),
                     selected
                         ? platform::ui::winColor(14005919)
                         : (recNo % 2 != 0 ? QColor(Qt::white) : platform::ui::winColor(16379885)));
    painter.setPen(Qt::red);
    // With a point, drawText takes the baseline of the text and not its top, hence the call to
    // GridTextBaseline.
    painter.drawText(QPoint(rect.left(), platform::grid::GridTextBaseline(rect, painter.font())),
                     QLatin1Char(' ') + dateText);
}

}  // namespace calendar
