/*
 * Lists machines with their rental state and runs lending, returning, reserving and document
 * keeping from one frame. The constructor configures the list, then builds the filters and three
 * tabs; AfterInit gives the tabs their first read. Two tabs follow the current row of qMain
 * through the :ID_MAS parameter, while the documents tab stands alone. A typical handler takes the
 * row's id, asks the right, opens an editor or deletes, and then re-reads the lists the change may
 * touch. Ids of zero or less mean "no row" or "nothing saved" throughout, so results are tested
 * with > 0 before they count as a record.
 */
#include "contractors/ufmWypMain.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

#include "contractors/RentalEditing.h"
#include "contractors/uLogKontrahenci.h"
#include "contractors/ufrRezEdc.h"
#include "contractors/ufrWdkEdc.h"
#include "contractors/ufrWdmPrn.h"
#include "contractors/ufrWypEdc.h"
#include "contractors/ufrZwrEdc.h"
#include "contractors/ufrZwrPrn.h"
#include "core/Connect.h"
#include "core/DatabaseErrors.h"
#include "core/MainFormServices.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/RowsOnFile.h"
#include "core/uLogApp.h"
#include "core/uLogAppGrid.h"
#include "core/uLogAppText.h"
#include "framework/ModuleFrame.h"
#include "framework/TFrozenConditionsPanel.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "framework/WorkList.h"
#include "framework/uInterface.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XPanel.h"
#include "platform/db/SystemFormats.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/Icons.h"

namespace contractors {

namespace {

const QString kRight = QStringLiteral("X");
const QString kUnavailable = QStringLiteral("Maszyna niedostępna! ");
const QString kDeleteQuestion = QStringLiteral("Czy usunąć wybrany rekord?");

// A row of buttons over a tab's grid.
QHBoxLayout* buttonRow(QWidget* page) {
    // The row is created without a parent; addLayout hands it to the page's layout. The page must
    // already have a QVBoxLayout, as the static_cast does not check it.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(2, 2, 2, 2);
    static_cast<QVBoxLayout*>(page->layout())->addLayout(row);
    return row;
}

// A read-only list of a tab over view, following the machine list's current row through
// condition; one row selected at a time.
DetailList tabList(QWidget* page, QObject* owner, const char* name, const QString& view,
                   const QString& condition, const DetailColumns& columns, TxDataSet* master) {
    DetailList list = NewDetailList(
        page, owner, QLatin1String(name), view, QStringLiteral("id_wyp"), QString(), columns,
        master, [](platform::grid::TXDBGrid* grid) {
            grid->SetMultiSelect(false);
            // Amounts get two decimals, so 12.5 reads 12.50. Only the rentals tab lists this
            // column; the reservations tab shares the setup without showing it.
            grid->SetDisplayFormat(QStringLiteral("wartosc_wyp"), QStringLiteral("0.00"));
        });
    // The link to the item is the tab's own condition; the period filter owns the others.
    list.rd->AddConditions().clear();
    // ApplyRentalDateFilter empties AddConditions on each run. Were the :ID_MAS link kept there,
    // the first use of the period filter would drop it and list the rentals of other machines too.
    list.rd->UserConditions() << condition;
    return list;
}

}  // namespace

// The right is asked before the row is read, and a missing main form counts as no right. The row's
// own TYP_WYP then picks the editor, so callers need only the id and can pass rows of either tab.
int EditRentalByType(const QString& id, QWidget* owner) {
    if (!core::MainForm || !core::MainForm->CheckModuleRight(kRight))
        return 0;
    core::TStringMap row;
    if (!ReadRentalRow(id, row))
        return -1;
    const QString key = core::SqlId(id);
    // Trimming and upper-casing let a padded or lower-case code match: " w " becomes "W" and opens
    // TfrWypEdc. A code outside W, Z and R falls through to 0.
    const QString kind = core::PeekMapValue(&row, QStringLiteral("TYP_WYP")).trimmed().toUpper();
    if (kind == QLatin1String("W"))
        return Interface::EdcSimple<TfrWypEdc>(key, nullptr, owner);
    if (kind == QLatin1String("Z"))
        return Interface::EdcSimple<TfrZwrEdc>(key, nullptr, owner);
    if (kind == QLatin1String("R"))
        return Interface::EdcSimple<TfrRezEdc>(key, nullptr, owner);
    return 0;
}

TfmWypMain::TfmWypMain(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    RestrictToUserMachines(rdMain, QStringLiteral("Wypożyczenia"), QStringLiteral("id_mas"));
    setObjectName(QStringLiteral("TfmWypMain"));
    TableName = QStringLiteral("MASZYNY");
    KeyField = QStringLiteral("ID_MAS");
    RightsLetter = kRight;
    SetView(QStringLiteral("qWypMaszyny"), QStringLiteral("id_mas"));
    const std::pair<const char*, const char*> columns[] = {
        {"kod_mas", "Kod"},
        {"nazwa_mas", "Nazwa/Oznaczenie"},
        {"STATUS_WYP_TEXT", "Status"},
        {"cena_wyp_mas", "Cena Wypożyczenia"},
        {"NAZWA_MIE", "Lokalizacja"},
        {"rodzaj_mas_text", "Rodzaj"},
        {"nazwa_tma", "Typ"},
        {"nazwa_gru", "Grupa"},
        {"pra_odp_text", "Pracownik Odpowiedzialny"},
        {"nr_inwentarzowy_mas", "Numer inwentarzowy"},
        {"nr_fabryczny_mas", "Numer fabryczny"},
        {"nazwa_knt", "Producent"},
        {"opis_mas", "Opis"}};
    // The titles need fromUtf8 for their Polish letters, while the field names are ASCII.
    for (const auto& [field, title] : columns)
        AddColumn(QLatin1String(field), QString::fromUtf8(title), 110);
    SetDisplayFormat(QStringLiteral("cena_wyp_mas"), QStringLiteral("0.00"));
    SetSortField(QStringLiteral("kod_mas"));
    SetMultiSelect(true);
    ShowColumnChoice();
    paTitle->hide();
    for (QWidget* hidden : {static_cast<QWidget*>(sbDodaj), static_cast<QWidget*>(sbEdytuj),
                            static_cast<QWidget*>(sbUsun)})
        hidden->hide();

    ShowMainWindowListPrint(this, QStringLiteral("Maszyny"), QStringLiteral("qWypMaszyny"));
    AddListSendRemarksButton(this, "dialog-question");

    // The status boxes in the filter bar, before its closing stretch.
    laFilter->setText(QString());
    // Each entry holds the address of a member pointer, so the loop below both creates the box and
    // stores it in ckDos, ckWyp or ckRez. FillAddConditions reads all three without a null check,
    // so they must exist before the list is first read.
    const std::pair<QCheckBox**, std::pair<const char*, const char*>> boxes[] = {
        {&ckDos, {"ckDos", "Dostępne"}},
        {&ckWyp, {"ckWyp", "Wypożyczone"}},
        {&ckRez, {"ckRez", "Zarezerwowane"}}};
    for (const auto& [box, names] : boxes) {
        *box = new QCheckBox(QString::fromUtf8(names.second), paFilters);
        (*box)->setObjectName(QLatin1String(names.first));
        // The index is taken anew for each box. With three items, the last at index 2, ckDos goes
        // in at 2 and pushes that item to 3, then ckWyp goes in at 3, so the boxes keep the order
        // of the array.
        paFiltersLayout->insertWidget(paFiltersLayout->count() - 1, *box);
        // Qt emits clicked for a user's click but not for setChecked, so setting a box from code
        // does not re-read the list.
        core::Connect(*box, &QAbstractButton::clicked, this, [this] { RefreshList(0); });
    }
    paFilters->show();

    // The order matters: buildDocumentsTab connects sbDrukujWypZwr, which buildRentalsTab creates,
    // and ApplyRentalDateFilter expects the rentals page at tab index 0, so that page has to be
    // added first.
    buildFilterPanel();
    buildRentalsTab();
    buildReservationsTab();
    buildDocumentsTab();
    pcDetails->setCurrentIndex(0);
}

void TfmWypMain::buildFilterPanel() {
    // The callback fills grRodzaj while the panel is being built; the connection below already
    // uses it, so the callback must have run by the time this call returns.
    AddListFrozenConditionsFilter(this, "pnlFiltr", [this](TXPanel* panel, QHBoxLayout* header) {
        header->addSpacing(20);
        grRodzaj = AddMachineKindChoice(panel, header, this);
    });
    // The list stays on its item when the item is still listed, else on the first row.
    core::Connect(grRodzaj, &QButtonGroup::idClicked, this, [this](int) { RefreshList(0); });
}

void TfmWypMain::buildRentalsTab() {
    tsRezerwacje = AddDetailPage(QStringLiteral("Wypożyczenia / Zwroty"));
    tsRezerwacje->setObjectName(QStringLiteral("tsRezerwacje"));
    QHBoxLayout* buttons = buttonRow(tsRezerwacje);
    sbWyp = NewToolButton(tsRezerwacje, "sbWyp", QStringLiteral("Wypożycz/Zwróć maszynę"),
                          "transform-move");
    sbEdytujWypZwr =
        NewToolButton(tsRezerwacje, "sbEdytujWypZwr", QStringLiteral("Edytuj"), "document-edit");
    sbUsunWyp = NewToolButton(tsRezerwacje, "sbUsunWyp", QStringLiteral("Usuń"), "edit-delete");
    sbDrukujWypZwr = NewToolButton(tsRezerwacje, "sbDrukujWypZwr",
                                   QStringLiteral("Drukuj dokument wydania"), "document-print");
    for (QWidget* button : {sbWyp, sbEdytujWypZwr, sbUsunWyp, sbDrukujWypZwr})
        buttons->addWidget(button);
    buttons->addStretch(1);

    // The period of the issues, folded at start; it applies on "Filtruj" only.
    const CaptionedFilter filter =
        NewCaptionedFilter(tsRezerwacje, "pnlFiltrowanie2", "pnlOkres", 52);
    pnlFiltrowanie2 = filter.panel;
    pnlOkres = filter.body;
    filter.row->addWidget(new QLabel(QStringLiteral("Tylko wypozyczenia z okresu:"), pnlOkres));
    // Both ends start at today. An end whose picker is unchecked sets no limit when the filter is
    // applied.
    const PeriodFilter period = AddPeriodFilter(pnlOkres, filter.row, "dtpWypOd", "dtpWypDo",
                                                platform::clock::Today(), platform::clock::Today());
    dtpWypOd = period.from;
    dtpWypDo = period.to;
    SpeedButton2 = period.filter;
    tsRezerwacje->layout()->addWidget(pnlFiltrowanie2);
    // Folding the panel re-reads the tab at once, because a folded panel means no period and the
    // old limits must go. Unfolding only fits the content; the rows stay as they are until the
    // filter button is clicked.
    core::Connect(pnlFiltrowanie2, &TXPanel::OnChangeState, this, [this] {
        FitFoldedContent(pnlFiltrowanie2, pnlOkres);
        if (pnlFiltrowanie2->Folded())
            ApplyRentalDateFilter(true);
    });
    BindClick(SpeedButton2, [this] { ApplyRentalDateFilter(true); });

    // The type condition keeps reservations ("R") out of this tab, and with them out of the total
    // below it. The query follows qMain, whose current row supplies :ID_MAS.
    const DetailList rentals =
        tabList(tsRezerwacje, this, "dbWyp", QStringLiteral("qWypozyczenia"),
                QStringLiteral("id_mas_wyp = :ID_MAS and typ_wyp in ('W', 'Z' )"),
                {{"typ_wyp_txt", "Rodzaj"},
                 {"DATA_WYD_WYP", "Data wydania"},
                 {"DATA_ZWR_WYP", "Data zwrotu"},
                 {"wypozyczajacy_txt", "Wypożyczający"},
                 {"wartosc_wyp", "Wartość Wypożyczenia"},
                 {"NAZWA_MIE", "Lokalizacja"},
                 {"NAZWA_SMS", "Stan Maszyny"},
                 {"kod_mas_dot", "Kod Maszyny"},
                 {"nazwa_mas_dot", "Nazwa Maszyny"},
                 {"OPIS_WYP", "Uwagi"}},
                qMain);
    dbWyp = rentals.grid;
    qWyp = rentals.query;
    rdWyp = rentals.rd;
    qWyp->setObjectName(QStringLiteral("qWyp"));
    rdWyp->setObjectName(QStringLiteral("rdWyp"));
    tsRezerwacje->layout()->addWidget(dbWyp);
    auto* total = new QHBoxLayout;
    total->setContentsMargins(4, 2, 4, 2);
    total->addStretch(1);
    total->addWidget(
        new QLabel(QStringLiteral("Łączna wartość wypożyczeń maszyny:"), tsRezerwacje));
    // ShowRentalTotal takes a non-null laKoszt as the sign that the tab is ready, and then uses
    // dbWyp unchecked. The label must therefore be created after dbWyp is set.
    laKoszt = new QLabel(tsRezerwacje);
    laKoszt->setObjectName(QStringLiteral("laKoszt"));
    QFont bold = laKoszt->font();
    bold.setBold(true);
    laKoszt->setFont(bold);
    total->addWidget(laKoszt);
    static_cast<QVBoxLayout*>(tsRezerwacje->layout())->addLayout(total);
    // Each reopening of the query, by a refresh or by the period filter, brings the total up to
    // date without the callers having to ask for it.
    core::Connect(qWyp, &TxDataSet::AfterOpen, this, [this] { ShowRentalTotal(); });

    BindClick(sbWyp, [this] { sbWypClick(); });
    BindClick(sbEdytujWypZwr, [this] { sbEdytujWypZwrClick(); });
    core::Connect(dbWyp, &platform::grid::TXDBGrid::OnDblClick, this,
                  [this] { sbEdytujWypZwrClick(); });
    BindClick(sbUsunWyp, [this] { sbUsunWypClick(); });
}

void TfmWypMain::buildReservationsTab() {
    tsMaszyny = AddDetailPage(QStringLiteral("Rezerwacje"));
    tsMaszyny->setObjectName(QStringLiteral("tsMaszyny"));
    QHBoxLayout* buttons = buttonRow(tsMaszyny);
    sbDodajRez = NewToolButton(tsMaszyny, "sbDodajRez", QStringLiteral("Dodaj"), "list-add");
    sbEdRez = NewToolButton(tsMaszyny, "sbEdRez", QStringLiteral("Edytuj"), "document-edit");
    SpeedButton4 = NewToolButton(tsMaszyny, "SpeedButton4", QStringLiteral("Usuń"), "edit-delete");
    sbRez = NewToolButton(tsMaszyny, "sbRez",
                          QStringLiteral("Wystawienie dokumentu wydania na podstawie rezerwacji"),
                          "document-sign");
    for (QWidget* button : {sbDodajRez, sbEdRez, SpeedButton4, sbRez})
        buttons->addWidget(button);
    buttons->addStretch(1);
    // Unlike the rentals tab, the condition names no type: which rows count as reservations is
    // left to the view v_Rezerwacje.
    const DetailList reservations =
        tabList(tsMaszyny, this, "dbRez", QStringLiteral("v_Rezerwacje"),
                QStringLiteral("id_mas_wyp = :ID_MAS"),
                {{"DATA_WYD_WYP", "Plan. Data Wydania"},
                 {"DATA_ZWR_WYP", "Plan. Data Zwrotu"},
                 {"PRACOWNIK_REZERWUJACY", "Rezerwujący"},
                 {"kod_mas", "Kod Maszyny"},
                 {"nazwa_mas", "Nazwa Maszyny"},
                 {"NAZWA_MIE", "Lokalizacja"},
                 {"OPIS_WYP", "Uwagi"}},
                qMain);
    dbRez = reservations.grid;
    qRez = reservations.query;
    rdRez = reservations.rd;
    qRez->setObjectName(QStringLiteral("qRez"));
    rdRez->setObjectName(QStringLiteral("rdRez"));
    tsMaszyny->layout()->addWidget(dbRez);

    BindClick(sbDodajRez, [this] { sbDodajRezClick(); });
    BindClick(sbEdRez, [this] { sbEdRezClick(); });
    core::Connect(dbRez, &platform::grid::TXDBGrid::OnDblClick, this, [this] { sbEdRezClick(); });
    BindClick(SpeedButton4, [this] { SpeedButton4Click(); });
    BindClick(sbRez, [this] { sbRezClick(); });
}

void TfmWypMain::buildDocumentsTab() {
    tsMag = AddDetailPage(QStringLiteral("Dokumenty"));
    tsMag->setObjectName(QStringLiteral("tsMag"));
    QHBoxLayout* buttons = buttonRow(tsMag);
    sbDodajDokPoz = NewToolButton(tsMag, "sbDodajDokPoz", QStringLiteral("Dodaj"), "list-add");
    btEdWdk = NewToolButton(tsMag, "btEdWdk", QStringLiteral("Edytuj"), "document-edit");
    btUsunWdk = NewToolButton(tsMag, "btUsunWdk", QStringLiteral("Usuń"), "edit-delete");
    sbDrukujWz = NewToolButton(tsMag, "sbDrukujWz", QStringLiteral("Drukuj dokument wydania"),
                               "document-print");
    for (QWidget* button : {sbDodajDokPoz, btEdWdk, btUsunWdk, sbDrukujWz})
        buttons->addWidget(button);
    buttons->addStretch(1);
    // Every document, whatever item is current.
    const DetailList documents = NewDetailList(
        tsMag, this, QStringLiteral("dbWdk"), QStringLiteral("WYP_DOK"), QStringLiteral("id_wdk"),
        QString(),
        {{"DATA_WDK", "Data Utworzenia"}, {"TYTUL_WDK", "Tytuł Dokumentu"}, {"UWAGI_WDK", "Uwagi"}},
        nullptr, [](platform::grid::TXDBGrid* grid) { grid->SetMultiSelect(false); });
    dbWdk = documents.grid;
    qWdk = documents.query;
    rdWdk = documents.rd;
    qWdk->setObjectName(QStringLiteral("qWdk"));
    rdWdk->setObjectName(QStringLiteral("rdWdk"));
    rdWdk->AddConditions().clear();
    tsMag->layout()->addWidget(dbWdk);

    BindClick(sbDodajDokPoz, [this] { sbDodajDokPozClick(); });
    BindClick(btEdWdk, [this] { btEdWdkClick(); });
    core::Connect(dbWdk, &platform::grid::TXDBGrid::OnDblClick, this, [this] { btEdWdkClick(); });
    BindClick(btUsunWdk, [this] { btUsunWdkClick(); });
    BindClick(sbDrukujWz, [this] { sbDrukujWzClick(); });
    // This button stands on the rentals tab but is connected here, so buildRentalsTab must have
    // run before; until then the pointer is null.
    BindClick(sbDrukujWypZwr, [this] { sbDrukujWypZwrClick(); });
}

// Adds the kind, the fixed exclusion of kind 2 and the status boxes as separate conditions. The id
// to locate is not used, so a row outside the filters gets no exception here.
void TfmWypMain::FillAddConditions(int, QStringList& addConditions) {
    static const char* const kinds[] = {nullptr, " rodzaj_mas = 0 ", " rodzaj_mas = 1 ",
                                        " rodzaj_mas = 3 "};
    const int kind = grRodzaj->checkedId();
    // The button ids index the array: id 3 gives rodzaj_mas = 3, not 2, so id and database value
    // are not the same thing. Id 0 has no term, and checkedId gives -1 when nothing is checked;
    // both add no kind condition.
    if (kind > 0 && kind < 4)
        addConditions << QLatin1String(kinds[kind]);
    addConditions << QStringLiteral(" rodzaj_mas <> 2 ");
    const std::pair<const QCheckBox*, const char*> terms[] = {{ckDos, "DOSTEPNA =  True  "},
                                                              {ckWyp, "DOSTEPNA =  False  "},
                                                              {ckRez, "ZAREZERWOWANA =  True  "}};
    QStringList status;
    for (const auto& [box, term] : terms) {
        if (box->isChecked())
            status << QLatin1String(term);
    }
    // The ticked boxes widen each other: ckDos with ckRez gives "( DOSTEPNA = True OR
    // ZAREZERWOWANA = True )". The parentheses keep the OR from spreading to the other conditions.
    // With no box ticked the term is left out, as empty parentheses would break the SQL.
    if (!status.isEmpty())
        addConditions << QStringLiteral(" ( ") + status.join(QStringLiteral(" OR ")) +
                             QStringLiteral(" ) ");
}

// The tabs get their first read here, after the constructor has set all their conditions and
// connections. Opening qWyp also fills the total through its AfterOpen connection.
int TfmWypMain::AfterInit() {
    rdWyp->Refresh(false);
    rdRez->Refresh(false);
    rdWdk->Refresh(false);
    return 1;
}

void TfmWypMain::RowChanged() {
    ShowRentalTotal();
}

// Lending, returning or deleting can change a machine's status as well as its rows, so the list
// and both tabs are read together. The documents tab is left out, since it does not depend on the
// current machine.
void TfmWypMain::refreshAll() {
    RefreshList(0);
    rdWyp->Refresh(true);
    rdRez->Refresh(true);
}

// A closed query, an empty one and text that is not a number (toInt gives 0) all end as 0, so one
// test for id <= 0 covers them in the handlers. The documents tab must pass its own key, because
// the default is that of the rental rows.
int TfmWypMain::tabRowId(TxDataSet* query, const QString& key) {
    if (!query->Active() || query->IsEmpty())
        return 0;
    return query->FieldText(key).trimmed().toInt();
}

void TfmWypMain::ShowRentalTotal() {
    // The base moves rows while the frame is still being built.
    if (!laKoszt)
        return;
    // The sum is taken from the grid and not by a query of its own, so it covers the rows the tab
    // lists: with a period applied, it is the total for that period.
    const double total = core::SumGridColumn(dbWyp, QStringLiteral("WARTOSC_WYP"));
    laKoszt->setText(core::FormatAmountText(platform::db::formatNumber(total)));
}

void TfmWypMain::ApplyRentalDateFilter(bool keepPosition) {
    if (pcDetails->currentIndex() != 0)
        return;
    // Clearing first keeps limits from piling up over repeated clicks. The machine link is in
    // UserConditions and survives. With the panel folded nothing is added back, so the refresh
    // lists the rentals of all dates.
    rdWyp->AddConditions().clear();
    if (!pnlFiltrowanie2->Folded()) {
        // Each limit stands alone and includes its own day: with only the first picker checked at
        // 5 March, rentals issued on 5 March or later are listed, with no upper end.
        if (dtpWypOd->isChecked())
            rdWyp->AddConditions() << QStringLiteral(" data_wyd_wyp >= CDATE(") +
                                          core::DateLiteral(dtpWypOd->pickerDate()) +
                                          QStringLiteral(") ");
        if (dtpWypDo->isChecked())
            rdWyp->AddConditions() << QStringLiteral(" data_wyd_wyp <= CDATE(") +
                                          core::DateLiteral(dtpWypDo->pickerDate()) +
                                          QStringLiteral(") ");
    }
    rdWyp->Refresh(keepPosition);
}

int TfmWypMain::NewRental(int machineId) {
    // Rentals not read (the cause told) are no open rental.
    const core::DatabaseFailureMark failures;
    // A false answer has two meanings, not available or not readable. The mark has to be set
    // before this call to notice a failure in it; only without one is the "unavailable" alert
    // true.
    if (!IsMachineAvailable(QString::number(machineId))) {
        if (!failures.tellIfFailed())
            core::ShowAlert(core::AlertWarning, kUnavailable);
        return -1;
    }
    // A preset is passed under the prefix _@VAL# followed by the field's name: machine 42 travels
    // as _@VAL#ID_MAS_WYP = "42". Key "0" stands for a new row, here and in the other openers.
    core::TStringMap params{{QStringLiteral("_@VAL#ID_MAS_WYP"), QString::number(machineId)}};
    return Interface::EdcSimple<TfrWypEdc>(QStringLiteral("0"), &params, this);
}

// A machine without an open rental gives -1 with no message, so the caller has to explain it;
// sbWypClick checks for an open rental before coming here.
int TfmWypMain::NewReturn(int machineId) {
    const QString rental = OpenRentalId(QString::number(machineId));
    if (rental.isEmpty())
        return -1;
    return OpenReturnEditor(rental);
}

int TfmWypMain::OpenReturnEditor(const QString& rentalId) {
    // The return is a new row of its own; ID_WYP_WYP carries the id of the rental it closes.
    core::TStringMap params{{QStringLiteral("_@VAL#ID_WYP_WYP"), rentalId}};
    return Interface::EdcSimple<TfrZwrEdc>(QStringLiteral("0"), &params, this);
}

// Availability is not asked, so a machine that is out on rental can still be reserved. The right
// is asked by the caller, as sbDodajRezClick does.
int TfmWypMain::NewReservation(int machineId) {
    core::TStringMap params{{QStringLiteral("_@VAL#ID_MAS_WYP"), QString::number(machineId)}};
    return Interface::EdcSimple<TfrRezEdc>(QStringLiteral("0"), &params, this);
}

// Opens a new issue filled from the reservation's row. The row is read first because it names the
// machine whose availability is then checked. An unreadable row or an unavailable machine ends
// with -1 before an editor opens.
int TfmWypMain::IssueFromReservation(const QString& reservationId) {
    core::TStringMap row;
    if (!ReadRentalRow(reservationId, row))
        return -1;
    const QString machine = core::PeekMapValue(&row, QStringLiteral("ID_MAS_WYP"));
    const core::DatabaseFailureMark failures;
    if (!IsMachineAvailable(machine)) {
        if (!failures.tellIfFailed())
            core::ShowAlert(core::AlertWarning, kUnavailable);
        return -1;
    }
    core::TStringMap params;
    // The first name is the field to fill, the second the field to read. They differ in one pair:
    // the reservation's ID_PRAWYD_WYP becomes the issue's ID_PRA_WYP. Swapping the two would
    // preset the wrong field.
    const std::pair<const char*, const char*> presets[] = {
        {"ID_MAS_WYP", "ID_MAS_WYP"},     {"ID_MASDOT_WYP", "ID_MASDOT_WYP"},
        {"ID_PRA_WYP", "ID_PRAWYD_WYP"},  {"DATA_WYD_WYP", "DATA_WYD_WYP"},
        {"DATA_ZWR_WYP", "DATA_ZWR_WYP"}, {"ID_MIE_WYP", "ID_MIE_WYP"}};
    for (const auto& [field, source] : presets)
        params[QStringLiteral("_@VAL#") + QLatin1String(field)] =
            core::PeekMapValue(&row, QLatin1String(source));
    // Set apart from the table because the value is the reservation's own id and not a field of
    // its row; it ties the new issue to the reservation.
    params[QStringLiteral("_@VAL#ID_WYP_WYP")] = core::SqlId(reservationId);
    return Interface::EdcSimple<TfrWypEdc>(QStringLiteral("0"), &params, this);
}

// Lends an available item, takes a rented one back. An item whose rentals cannot be read
// is neither: nothing opens.
void TfmWypMain::sbWypClick() {
    if (!CanModify())
        return;
    const int machine = CurrentId();
    int result = -1;
    // Rentals not read (the cause told) are neither: nothing opens and no false reason.
    const core::DatabaseFailureMark failures;
    // Read once before branching, so that a database failure is told and ends the click before a
    // rental or return is tried. NewRental asks again for itself, since it can also be called
    // directly.
    const bool available = IsMachineAvailable(QString::number(machine));
    if (failures.tellIfFailed())
        return;
    if (available)
        result = NewRental(machine);
    else if (!OpenRentalId(QString::number(machine)).isEmpty())
        result = NewReturn(machine);
    else
        core::ShowAlert(core::AlertWarning, kUnavailable);
    // Reached after a cancelled editor and after the alert too, so a state that was out of date on
    // screen is corrected. In those cases result is 0 or -1 and names no rental to locate.
    RefreshList(0);
    RefreshAndLocate(rdWyp, QString::number(result));
}

// EditRentalByType asks the right itself: a refusal shows once.
void TfmWypMain::editTabRow(TxDataSet* query, TADORefreshData* list) {
    const int id = tabRowId(query);
    if (id <= 0)
        return;
    const int result = EditRentalByType(QString::number(id), this);
    // The tab is re-read whatever the editor answered. The machine list is not, unlike after a
    // delete.
    RefreshAndLocate(list, QString::number(result));
}

void TfmWypMain::deleteTabRow(TxDataSet* query) {
    const int id = tabRowId(query);
    // The row is tested before the right, so a click on an empty tab ends without the right being
    // asked. The same order is used in sbRezClick and the document handlers.
    if (id <= 0 || !CanModify())
        return;
    if (!core::ConfirmRowOnFile(kDeleteQuestion, QStringLiteral("WYPOZYCZENIA"),
                                QStringLiteral("ID_WYP"), QString::number(id)))
        return;
    DeleteRental(QString::number(id));
    // The delete's result is not used: the lists are read again either way and show what is really
    // on file.
    refreshAll();
}

void TfmWypMain::sbEdytujWypZwrClick() {
    editTabRow(qWyp, rdWyp);
}

void TfmWypMain::sbUsunWypClick() {
    deleteTabRow(qWyp);
}

void TfmWypMain::sbDodajRezClick() {
    if (!CanModify())
        return;
    const int result = NewReservation(CurrentId());
    // Only a saved reservation gives a positive id to locate. The machine list is re-read even
    // after a cancel.
    if (result > 0)
        RefreshAndLocate(rdRez, QString::number(result));
    RefreshList(0);
}

void TfmWypMain::sbEdRezClick() {
    editTabRow(qRez, rdRez);
}

void TfmWypMain::SpeedButton4Click() {
    deleteTabRow(qRez);
}

void TfmWypMain::sbRezClick() {
    const int id = tabRowId(qRez);
    if (id <= 0 || !CanModify())
        return;
    // The result is dropped because refreshAll follows in any case; the alerts for a refused issue
    // have been shown inside the call.
    IssueFromReservation(QString::number(id));
    refreshAll();
}

int TfmWypMain::DeleteRentalDocument(const QString& id) {
    // A refused delete is told: by the database's cause, or as a link.
    return core::DeleteRecord(QStringLiteral("WYP_DOK"), QStringLiteral("ID_WDK"), id, false) == 1
               ? 1
               : -1;
}

void TfmWypMain::PrintIssueOrReturn(const QString& id) {
    core::TStringMap row;
    if (!ReadRentalRow(id, row))
        return;
    const QString kind = core::PeekMapValue(&row, QStringLiteral("TYP_WYP")).trimmed().toUpper();
    // Held through the base type, as TfrZwrPrn is a TfrWypPrn, so loading, checking and showing
    // are written once for both kinds. The object lives until the method ends, which is after
    // ShowPrintPreview has returned.
    std::unique_ptr<TfrWypPrn> print;
    if (kind == QLatin1String("W"))
        print = std::make_unique<TfrWypPrn>(this);
    else if (kind == QLatin1String("Z"))
        print = std::make_unique<TfrZwrPrn>(this);
    else
        return;
    print->LoadById(id);
    // Rows that could not be read (told) are not shown as an empty print.
    if (!print->ReadFailed())
        core::ShowPrintPreview(print->Prepare(), this);
}

void TfmWypMain::PrintRentalDocument(const QString& id) {
    TfrWdmPrn print(this);
    // LoadById must come first: ReadFailed reports on that load, and Prepare works from what it
    // brought in.
    print.LoadById(id);
    if (!print.ReadFailed())
        core::ShowPrintPreview(print.Prepare(), this);
}

void TfmWypMain::sbDrukujWypZwrClick() {
    const int id = tabRowId(qWyp);
    if (id > 0)
        PrintIssueOrReturn(QString::number(id));
}

void TfmWypMain::sbDodajDokPozClick() {
    if (!CanModify())
        return;
    const int result = Interface::EdcSimple<TfrWdkEdc>(QStringLiteral("0"), nullptr, this);
    if (result > 0)
        RefreshAndLocate(rdWdk, QString::number(result));
}

void TfmWypMain::btEdWdkClick() {
    const int id = tabRowId(qWdk, QStringLiteral("ID_WDK"));
    if (id <= 0 || !CanModify())
        return;
    // Unlike adding, an edit re-reads the list even when nothing was saved; a positive result also
    // moves to that document.
    const int result = Interface::EdcSimple<TfrWdkEdc>(QString::number(id), nullptr, this);
    if (result > 0)
        RefreshAndLocate(rdWdk, QString::number(result));
    else
        rdWdk->Refresh(true);
}

void TfmWypMain::btUsunWdkClick() {
    const int id = tabRowId(qWdk, QStringLiteral("ID_WDK"));
    if (id <= 0 || !CanModify())
        return;
    if (!core::ConfirmRowOnFile(QStringLiteral("Czy usunąć wybrany dokument?"),
                                QStringLiteral("WYP_DOK"), QStringLiteral("ID_WDK"),
                                QString::number(id)))
        return;
    // A failed delete leaves the list and its current row untouched, so the user can try again
    // from the same place.
    if (DeleteRentalDocument(QString::number(id)) > 0)
        RefreshAndLocate(rdWdk, QString::number(id));
}

void TfmWypMain::sbDrukujWzClick() {
    // No right is asked, as printing changes nothing; an empty tab ends quietly with id 0.
    const int id = tabRowId(qWdk, QStringLiteral("ID_WDK"));
    if (id > 0)
        PrintRentalDocument(QString::number(id));
}

}  // namespace contractors
