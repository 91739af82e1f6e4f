/*
 * Shows the list of employees with its search and date filter, and below it tabs with the details
 * of the current employee. The constructor builds the whole frame through buildForm and buildTabs,
 * where the detail queries get the employee list as their master source and select by :ID_PRA.
 * Changing the tab goes through ShowDetailTab, which closes four of the detail queries and reads
 * the chosen tab again. The handlers that change data test the right and the current row, run an
 * editor or a statement, and then refresh the list concerned. Text that goes into SQL as an id
 * passes through NumberOr first.
 */
#include "employees/PracownicyFrameUnit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "core/uLogAppGrid.h"
#include "employees/ListaSzkolenFormUnit.h"
#include "employees/PokazMaszynePraFormUnit.h"
#include "employees/PraUprawnienieFormUnit.h"
#include "employees/PracownicyGui.h"
#include "employees/PracownikFormUnit.h"
#include "employees/SzkolenieFormUnit.h"
#include "employees/uLogPracownicy.h"
#include "employees/ufmBdnLst.h"
#include "employees/ufmWpsLst.h"
#include "employees/ufrPraPrn.h"
#include "framework/DBDetails.h"
#include "framework/FormInput.h"
#include "framework/MachineFilter.h"
#include "framework/ModuleFrame.h"
#include "framework/TFrozenConditionsPanel.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "framework/uInterface.h"
#include "framework/uxfmLstBaz.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XPanel.h"
#include "platform/db/DbError.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/Icons.h"

namespace employees {

namespace {

// One spelling for the places that treat this column specially: the search list, the column's
// visibility and its number format.
const QString kRateField = QStringLiteral("stawka_rbh_pra");

}  // namespace

TPracownicyFrame::TPracownicyFrame(QWidget* owner) : ModuleFrame(owner) {
    setObjectName(QStringLiteral("TPracownicyFrame"));
    ListStart start{&dbdPracownicy, &qPraPracownicy, [this] { RefreshList(false); }};
    // The rate is taken out of the searchable fields for everyone, whatever their rights. This
    // comes before the first field is selected, as otherwise the selection could fall on the field
    // being removed.
    start.chooseSearch = [](TXComboBox* column) {
        core::RemoveSearchField(column, kRateField);
        SelectFirstSearchField(column);
    };
    start.started = [this] {
        // A stored layout may show the rate column.
        ApplyRateColumnRight();
        // Setting index 0 emits currentChanged only when another tab was current. ShowDetailTab is
        // therefore called directly, or the first tab could stay unread at the start.
        pcPracownicy->setCurrentIndex(0);
        ShowDetailTab(pcPracownicy->currentWidget());
    };
    startList(
        [this] {
            // The form comes first because hiding the rate column needs the grid that buildForm
            // creates.
            buildForm();
            ApplyRateColumnRight();
        },
        start);
}

// Both members are guarded pointers that turn null when their list is destroyed elsewhere, so
// nothing is deleted twice. A tab that was not opened leaves its pointer null, and deleting null
// does nothing.
TPracownicyFrame::~TPracownicyFrame() {
    delete ExaminationsList.data();
    delete EquipmentList.data();
}

// Builds the frame from top to bottom, and the order matters because later steps use what earlier
// ones create. The display format needs dbgPracownicy, the notification bar needs pnlInfo and its
// layout, and buildTabs needs the pages in pcPracownicy.
void TPracownicyFrame::buildForm() {
    ModuleFrameBuilder frame(this);
    TopBarSpec bar = standardTopBar(
        {AddCommand(&sbDodaj, [this] { sbDodajClick(); }),
         EditCommand(&sbEdytuj, [this] { sbEdytujClick(); }),
         DeleteCommand(&sbUsun, [this] { sbUsunClick(); }),
         PrintCommand(
             &sbDrukujMaszyny, [this] { sbDrukujMaszynyClick(); }, QStyle::SP_FileIcon),
         ExcelCommand(
             &sbExcel, [this] { sbExcelClick(); }, QStyle::SP_DialogSaveButton),
         {&sbDrukPrzeglad, "sbDrukPrzeglad", "Drukuj szczegółowy raport pracowników",
          QStyle::SP_FileLinkIcon, [this] { sbDrukPrzegladClick(); }}},
        &dbgPracownicy, [this] { RefreshList(false); });
    bar.colour = DialogColor();
    bar.searchCaption = &Label1;
    frame.topBar(bar);
    Label1->setObjectName(QStringLiteral("Label1"));

    FilterPanelSpec filter = standardFilter();
    filter.fill = [this](QWidget* body, QHBoxLayout* row) {
        const DateRangeFilter range =
            AddDatesFilter(body, row, {{&cbZatrudnienie, "cbZatrudnienie", "Data zatrudnienia"}},
                           platform::ui::Icon(QStyle::SP_ArrowForward));
        xdtPocz = range.from;
        xdtKon = range.to;
        sbFiltruj = range.filter;
    };
    // The height of pnlInfo depends on the size of the filter panel, so folding that panel must
    // run the same calculation as a resize. The null event marks a call that does not come from
    // Qt.
    filter.folded = [this] { resizeEvent(nullptr); };
    frame.filterPanel(filter);

    ListGridSpec grid;
    grid.grid = &dbgPracownicy;
    grid.name = "dbgPracownicy";
    grid.layoutName = QStringLiteral("dbgPracownicy");
    grid.columns = {{"kod_pra", "Kod"},
                    {"nazwisko_pra", "Nazwisko"},
                    {"imie_pra", "Imię"},
                    {"nazwa_sta", "Stanowisko"},
                    {"nazwa_tpr", "Typ Pracownika"},
                    {"nazwa_kor", "Komórka"},
                    {"data_zatrudnienia_pra", "Data Zatrudnienia"},
                    {"NAZWA_RZT", "Rodzaj Zatrudnienia"},
                    {"stawka_rbh_pra", "Stawka Za Rbh"},
                    {"status_txt", "Status"}};
    grid.columnWidth = 110;
    grid.sortField = QStringLiteral("kod_pra");
    grid.menu = &pmGridZaznacz;
    DetailsSpec details;
    details.panel = &xpnlSzczegoly;
    details.content = &pnlSzczegoly;
    details.scroller = &PageScroller1;
    details.details = &dbdPracownicy;
    details.panelName = "xpnlSzczegoly";
    details.detailsName = "dbdPracownicy";
    frame.listWithDetails(grid, details);
    pnlSzczegoly->setObjectName(QStringLiteral("pnlSzczegoly"));
    // Two decimals in the list, so 25.5 is shown with 50 hundredths; only the display is set here.
    dbgPracownicy->SetDisplayFormat(kRateField, QStringLiteral("0.00"));
    takeListKeys([this] { return hasRows(); }, [this] { sbDodajClick(); },
                 [this] { sbEdytujClick(); }, [this] { sbUsunClick(); });

    // The detail area of the current employee.
    LowerPanelSpec lower;
    lower.panel = &pnlInfo;
    lower.caption = QStringLiteral("INFORMACJE DODATKOWE");
    lower.barColour = DialogColor();
    lower.tabs = &pcPracownicy;
    lower.makeTabs = NewPageControl;
    frame.lowerPanel(lower);
    pcPracownicy->setObjectName(QStringLiteral("pcPracownicy"));
    AddFramePages(pcPracownicy, {{&tsUprawnienia, "tsUprawnienia", "Uprawnienia"},
                                 {&tsSzkolenia, "tsSzkolenia", "Szkolenia"},
                                 {&tsMaszyny, "tsMaszyny", "Maszyny"},
                                 {&tsPowiadomienia, "tsPowiadomienia", "Powiadomienia"},
                                 {&tsWyp, "tsWyp", "Wypożyczenia"},
                                 {&tsBdn, "tsBdn", "Badania"},
                                 {&tsWps, "tsWps", "Wyposażenie"}});
    // The bar hangs in pnlInfo below the tabs rather than on one page, so a single button serves
    // them all. The click handler finds out from the current tab what kind of notification is
    // meant.
    pnlPowiadomienie = new QWidget(pnlInfo);
    pnlPowiadomienie->setObjectName(QStringLiteral("pnlPowiadomienie"));
    pnlPowiadomienie->setAutoFillBackground(true);
    platform::ui::setBackground(pnlPowiadomienie, DialogColor());
    auto* notificationBar = new QHBoxLayout(pnlPowiadomienie);
    notificationBar->setContentsMargins(4, 2, 4, 2);
    sbUstawPowiadomienie = new platform::ui::TFlatButton(
        QStringLiteral("Dodaj Powiadomienie"), platform::ui::Icon(QStyle::SP_MessageBoxInformation),
        pnlPowiadomienie);
    sbUstawPowiadomienie->setObjectName(QStringLiteral("sbUstawPowiadomienie"));
    sbUstawPowiadomienie->setToolTip(QStringLiteral("Ustaw Powiadomienie"));
    notificationBar->addWidget(sbUstawPowiadomienie);
    notificationBar->addStretch(1);
    pnlInfo->layout()->addWidget(pnlPowiadomienie);

    ModuleListSpec list;
    list.query = &qPraPracownicy;
    list.queryName = "qPraPracownicy";
    list.rd = &rdPracownicy;
    list.rdName = "rdPracownicy";
    list.view = QStringLiteral("qPraPracownicy");
    list.key = QStringLiteral("id_pra");
    // Conditions changed in the list's own tools lead to a read that does not keep the position,
    // just as the filter button does.
    list.conditionsChanged = [this] { RefreshList(false); };
    list.edit = [this] { sbEdytujClick(); };
    list.keyUp = [this](int key, Qt::KeyboardModifiers modifiers) {
        dbgPracownicyKeyUp(key, modifiers);
    };
    list.titleClick = [this] { RefreshList(true); };
    frame.list(list);
    // Has to follow frame.list, because detailGrid hands qPraPracownicy to the detail queries as
    // their master source.
    buildTabs();

    core::Connect(sbFiltruj, &QAbstractButton::clicked, this, &TPracownicyFrame::sbFiltrujClick);
}

// Callers pass true when the current employee should stay current, as after an edit or a click on
// a column title. They pass false after adding, deleting or filtering, when the old position may
// mean nothing.
void TPracownicyFrame::RefreshList(bool keepPosition) {
    rdPracownicy->Refresh(keepPosition);
}

// Guards the handlers that read the current employee. Active() is asked first, so IsEmpty() is not
// called on a closed query.
bool TPracownicyFrame::hasRows() const {
    return qPraPracownicy->Active() && !qPraPracownicy->IsEmpty();
}

// The common gate for changes to employees and to their permissions, trainings and machines.
// Without a main form it answers false, so nothing can be changed.
bool TPracownicyFrame::canModify() {
    return core::MainForm && core::MainForm->CheckModuleRight(QStringLiteral("P"));
}

// Only hides the column and does not show it again. It must therefore run after every step that
// may make the column visible, which here means building the form, applying the stored layout and
// choosing columns.
void TPracownicyFrame::ApplyRateColumnRight() {
    if (core::MainForm && core::MainForm->HasModuleRight(QStringLiteral("E")))
        return;
    const int column = core::GridColumnIndex(dbgPracownicy, kRateField);
    // A negative index means the grid has no such column, and then there is nothing to hide.
    if (column >= 0)
        dbgPracownicy->SetColumnVisible(column, false);
}

void TPracownicyFrame::sbDodajClick() {
    if (!canModify())
        return;
    TPracownikForm editor;
    // Id "0" stands where sbEdytujClick passes the id of the current row. Only the answer 1 causes
    // a new read; after a cancelled editor the list stays as it was.
    if (editor.Execute(QStringLiteral("0"), 400) == 1)
        RefreshList(false);
}

void TPracownicyFrame::sbEdytujClick() {
    if (!canModify() || !hasRows())
        return;
    const QString id = qPraPracownicy->FieldText(QStringLiteral("id_pra"));
    // Not read (told) is not "another employee than the system one".
    const core::DatabaseFailureMark systemRead;
    // The mark is created before this read and asked after it, so it covers just this query. If
    // the read fails the edit stops, because an empty answer would differ from every real id and
    // let the system employee be edited.
    const QString systemEmployee = core::SystemEmployeeId();
    if (systemRead.failed())
        return;
    if (id == systemEmployee) {
        core::ShowAlert(core::AlertError, QStringLiteral("Nie można edytować wybranego rekordu!"));
        return;
    }
    TPracownikForm editor;
    if (editor.Execute(id, 400) == 1)
        RefreshList(true);
}

// Deletes the marked employees after one common question. The marked rows are taken first, then
// the work register is searched for their entries, and the result decides how the question is
// worded.
void TPracownicyFrame::sbUsunClick() {
    if (!canModify() || !hasRows())
        return;
    TakenRows marked = TakenRows::Marked(rdPracownicy, {QStringLiteral("id_pra")}, dbgPracownicy);
    QStringList ids;
    for (const QString& id : marked.values(QStringLiteral("id_pra"))) {
        // A value that is not a number becomes empty and is left out, since the ids are joined
        // into the SQL text. Marked values 12, an empty one and 15 give "12,15".
        const QString number = NumberOr(id, QString());
        if (!number.isEmpty())
            ids << number;
    }
    // An empty list would produce "IN ( )", which is not a valid condition.
    if (ids.isEmpty())
        return;
    // Not counted (the cause told), the question could not say what goes: nothing is deleted.
    QStringList count;
    const core::DatabaseFailureMark failures;
    try {
        count = core::DMMaszyny->DoSelect(
            QStringLiteral("select count(id_pra_rej) from rejestr where id_pra_rej IN ( ") +
            ids.join(QLatin1Char(',')) + QStringLiteral(" )  "));
    } catch (const platform::db::DbError&) {
        failures.tellIfFailed();
        return;
    }
    // The answer holds the selected values followed by the number of rows, so one count arrives as
    // two texts. For example "3" and "1" mean three register entries, read in one row. Any other
    // shape ends the deletion before the question.
    if (count.size() != 2 || count.last() != QLatin1String("1"))
        return;
    // A single register entry of any marked employee is enough for the stronger warning, because
    // the count covers all the ids together.
    const QString question =
        count.first().toInt() > 0
            ? QStringLiteral(
                  "Uwaga! Zostaną usunięte również wpisy z rejestru "
                  "roboczogodzinowego!\n\n Czy mimo to chcesz usunąć pracownika(ów)?")
            : QStringLiteral("Czy na pewno chcesz usunąć wybranego(nych) pracownika(ów)?");
    if (!marked.Confirm(question))
        return;
    // The ids are taken again from marked after Confirm, so the deletion follows the set as it
    // stands after the question and not the one gathered for the count.
    ids.clear();
    for (const QString& id : marked.values(QStringLiteral("id_pra"))) {
        const QString number = NumberOr(id, QString());
        if (!number.isEmpty())
            ids << number;
    }
    for (const QString& id : ids) {
        // A fault of the database (told once) would meet the next employees alike.
        const core::DatabaseFailureMark deleting;
        // An employee whose deletion is refused for a reason of his own does not stop the loop;
        // the next one is still tried. Only a fault of the database ends it early.
        if (DeleteEmployee(id) != 1 && deleting.fault())
            break;
    }
}

// Adds the refresh to the shared function of the same name. The namespace qualifier is essential:
// without it the name would find this method and call itself without end. The list is read after
// each success, so three deleted employees mean three reads.
int TPracownicyFrame::DeleteEmployee(const QString& employeeId) {
    const int result = employees::DeleteEmployee(employeeId);
    if (result == 1)
        RefreshList(false);
    return result;
}

void TPracownicyFrame::sbDrukujMaszynyClick() {
    if (core::MainForm)
        core::MainForm->PrintGrid(dbgPracownicy, QStringLiteral("Wydruk: Pracownicy"), 2);
}

void TPracownicyFrame::sbExcelClick() {
    if (core::MainForm)
        core::MainForm->ExportGridToExcel(dbgPracownicy, QStringLiteral("qPraPracownicy"));
}

void TPracownicyFrame::sbDrukPrzegladClick() {
    if (!hasRows())
        return;
    // Turns the grid's selection into a condition on ID_PRA, which the report receives as it is. A
    // blank text means no employee to report on, so the report is not opened.
    const QString condition = core::GridSelectionInList(dbgPracownicy, QStringLiteral("ID_PRA"));
    if (condition.trimmed().isEmpty())
        return;
    TfrPraPrn print(this);
    print.ShowForEmployees(condition);
}

// Removes the date filter, the search and the added conditions before a single read. Refreshing
// between the steps would read the list with half of the old filter.
void TPracownicyFrame::sbPokazWszystkoClick() {
    cbZatrudnienie->setChecked(false);
    clearSearch();
    rdPracownicy->AddConditions().clear();
    RefreshList(false);
}

void TPracownicyFrame::sbKolumnyClick() {
    // The base method lets the user change the columns, which may bring the rate back. The right
    // is applied again straight afterwards.
    ModuleFrame::sbKolumnyClick();
    ApplyRateColumnRight();
}

void TPracownicyFrame::sbFiltrujClick() {
    // The conditions are built anew on each click, so a second click replaces the earlier period
    // instead of adding another one to it.
    rdPracownicy->AddConditions().clear();
    if (cbZatrudnienie->isChecked()) {
        const QDate from = xdtPocz->pickerDate();
        const QDate to = xdtKon->pickerDate();
        // A period that fails the check ends the handler before any condition is added or the list
        // is read.
        if (!CheckFilterPeriod(from, to))
            return;
        // The field name is joined directly with the text from FilterPeriodBetween, which supplies
        // the rest of the comparison.
        rdPracownicy->AddConditions()
            << QStringLiteral("data_zatrudnienia_pra") + FilterPeriodBetween(from, to);
    }
    RefreshList(false);
}

void TPracownicyFrame::dbgPracownicyKeyUp(int key, Qt::KeyboardModifiers modifiers) {
    core::GridSelectionKeyUp(key, modifiers, dbgPracownicy);
}

// buildTabs installs this filter on the permission, training and machine grids. A key that
// detailKey has carried out is consumed here and does not reach the grid; everything else goes on
// to the base class.
bool TPracownicyFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        detailKey(watched, static_cast<QKeyEvent*>(event)->key()))
        return true;
    return ModuleFrame::eventFilter(watched, event);
}

void TPracownicyFrame::resizeEvent(QResizeEvent* event) {
    // The base class gets genuine resize events only; the filter panel's folded callback passes
    // null just to have the height recalculated.
    if (event)
        ModuleFrame::resizeEvent(event);
    // The lower panel takes half the frame less the filter panel. With a height of 700 and a
    // filter of 60 it gets 290. With a height of 100 the result would be -10, and the lower limit
    // turns it into 0.
    pnlInfo->setFixedHeight(std::max(0, height() / 2 - pnlFiltrowanie->PanelSize()));
}

}  // namespace employees

namespace employees {

namespace {

// The DELETE of one marked row: the id only when it is a number.
QString deleteStatement(const QString& table, const QString& key, const QString& id) {
    // The text is joined as it comes, so the test for a number lies with the caller; deleteMarked
    // does it with NumberOr. For uprawnienia, id_upr and 7 the result is "DELETE FROM uprawnienia
    // WHERE id_upr = 7", with a space at either end.
    return QStringLiteral(" DELETE FROM ") + table + QStringLiteral(" WHERE ") + key +
           QStringLiteral(" = ") + id + QStringLiteral(" ");
}

}  // namespace

// Builds the grid of one tab together with its query and refresh object, and links the three. The
// grid belongs to the tab, the other two to the frame, and they are returned through the reference
// parameters. The tab must already have a layout. A button row added earlier ends up above the
// grid.
platform::grid::TXDBGrid* TPracownicyFrame::detailGrid(QWidget* tab, const char* name,
                                                       const DetailColumns& columns,
                                                       const QString& sortField, const QString& sql,
                                                       const QString& view, const QString& key,
                                                       TxDataSet*& query, TADORefreshData*& list) {
    auto* grid = new platform::grid::TXDBGrid(tab);
    grid->setObjectName(QLatin1String(name));
    grid->SetUniqueName(QLatin1String(name));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Titles are decoded as UTF-8 because they contain Polish letters; the field names are plain
    // ASCII.
    for (const auto& [field, title] : columns)
        grid->AddColumn(QString::fromLatin1(field), QString::fromUtf8(title), 110);
    grid->SetSortData(true);
    grid->SetFieldName(sortField);
    grid->SetColumnNr(0);
    grid->SetAscendingSort(true);
    grid->SetFormatColumnTitles(true);
    grid->SetShowSortDirection(true);
    // The grid pointer is captured by value and the handler is kept by that same grid, so it is
    // not called for a grid that is gone.
    grid->SetOnDrawColumnCell([grid](QPainter& painter, const QRect& rect, int recNo, int column,
                                     const platform::grid::TGridDrawState& state) {
        core::PaintGridCell(*grid, painter, rect, recNo, column, state);
    });
    query = new TxDataSet(this);
    // The first three letters of the name are replaced: "dbgSzkolenia" gives "qSzkolenia" here and
    // "rdSzkolenia" below. A name passed in must therefore begin with a prefix of three letters.
    query->setObjectName(QLatin1String("q") + QLatin1String(name).mid(3));
    query->SetSql(sql);
    query->AddGrid(grid);
    // Ties the query to the employee list, whose ID_PRA is what the :ID_PRA parameter in the SQL
    // refers to.
    query->SetMasterSource(qPraPracownicy);
    list = new TADORefreshData(this);
    list->setObjectName(QLatin1String("rd") + QLatin1String(name).mid(3));
    list->SetViewName(view);
    list->SetPrimaryKey(key);
    list->SetMainQuery(query);
    list->SetMainGrid(grid);
    list->SetSortData(true);
    tab->layout()->addWidget(grid);
    return grid;
}

void TPracownicyFrame::buildTabs() {
    // The layouts come first, since buttonRow and detailGrid both use tab->layout(). The tabs
    // tsBdn and tsWps get nothing more here; ShowDetailTab puts their lists in when they are first
    // opened.
    for (QWidget* tab :
         {tsUprawnienia, tsSzkolenia, tsMaszyny, tsPowiadomienia, tsWyp, tsBdn, tsWps}) {
        auto* tabLayout = new QVBoxLayout(tab);
        tabLayout->setContentsMargins(2, 2, 2, 2);
        tabLayout->setSpacing(2);
    }
    const auto buttonRow = [](QWidget* tab, std::initializer_list<QWidget*> buttons) {
        auto* row = new QHBoxLayout;
        for (QWidget* button : buttons)
            row->addWidget(button);
        row->addStretch(1);
        // The cast holds because the loop above gave each of these tabs a QVBoxLayout. A tab with
        // another layout must not be passed here.
        static_cast<QVBoxLayout*>(tab->layout())->addLayout(row);
    };
    sbDodajUprawnienie = NewToolButton(tsUprawnienia, "sbDodajUprawnienie", QStringLiteral("Dodaj"),
                                       QStyle::SP_FileDialogNewFolder);
    sbEdytujUprawnienie =
        NewToolButton(tsUprawnienia, "sbEdytujUprawnienie", QStringLiteral("Edytuj"),
                      QStyle::SP_FileDialogDetailedView);
    sbUsunUprawnienie = NewToolButton(tsUprawnienia, "sbUsunUprawnienie", QStringLiteral("Usuń"),
                                      QStyle::SP_TrashIcon);
    buttonRow(tsUprawnienia, {sbDodajUprawnienie, sbEdytujUprawnienie, sbUsunUprawnienie});
    dbgUprawnienia = detailGrid(
        tsUprawnienia, "dbgUprawnienia",
        {{"data_wygasniecia_upr", "Data Wygaśnięcia"},
         {"nazwa_upr", "Nazwa"},
         {"opis_upr", "Opis"}},
        QStringLiteral("data_wygasniecia_upr"),
        QStringLiteral("select * from qPraUprawnienia where id_pra_upr = :ID_PRA"),
        QStringLiteral("qPraUprawnienia"), QStringLiteral("id_upr"), qUprawnienia, rdUprawnienia);
    // Repeats the restriction of the query's first SQL as a condition of the refresh object, which
    // knows the view by name. The two must stay in step, or the list could change its contents on
    // a refresh. The lists below follow the same pattern.
    rdUprawnienia->AddConditions() << QStringLiteral("id_pra_upr = :ID_PRA");

    sbDodajSzkolenie = NewToolButton(tsSzkolenia, "sbDodajSzkolenie", QStringLiteral("Dodaj"),
                                     QStyle::SP_FileDialogNewFolder);
    sbEdytujSzkolenie = NewToolButton(tsSzkolenia, "sbEdytujSzkolenie", QStringLiteral("Edytuj"),
                                      QStyle::SP_FileDialogDetailedView);
    sbUsunSzkolenie =
        NewToolButton(tsSzkolenia, "sbUsunSzkolenie", QStringLiteral("Usuń"), QStyle::SP_TrashIcon);
    buttonRow(tsSzkolenia, {sbDodajSzkolenie, sbEdytujSzkolenie, sbUsunSzkolenie});
    // The rows come from the assignments of trainings to employees, so they carry two keys: id_szk
    // for the training and id_p2s for the assignment. Editing and deleting start from id_p2s.
    dbgSzkolenia = detailGrid(
        tsSzkolenia, "dbgSzkolenia",
        {{"data_szk", "Data"},
         {"prowadzacy_szk", "Prowadzący"},
         {"nazwa_szk", "Nazwa"},
         {"opis_szk", "Opis"}},
        QStringLiteral("data_szk"),
        QStringLiteral("select * from qPraSzkolenia WHERE id_pra_p2s = :ID_PRA order by data_szk"),
        QStringLiteral("qPraSzkolenia"), QStringLiteral("id_szk"), qSzkolenia, rdSzkolenia);
    rdSzkolenia->AddConditions() << QStringLiteral("id_pra_p2s = :ID_PRA");

    sbDodajMaszyne = NewToolButton(tsMaszyny, "sbDodajMaszyne", QStringLiteral("Dodaj"),
                                   QStyle::SP_FileDialogNewFolder);
    sbEdytujMaszyne = NewToolButton(tsMaszyny, "sbEdytujMaszyne", QStringLiteral("Edytuj"),
                                    QStyle::SP_FileDialogDetailedView);
    sbUsunMaszyne =
        NewToolButton(tsMaszyny, "sbUsunMaszyne", QStringLiteral("Usuń"), QStyle::SP_TrashIcon);
    sbDodajWiele = new platform::ui::TFlatButton(QStringLiteral("Dodaj wiele maszyn"),
                                                 platform::ui::Icon(QStyle::SP_FileDialogNewFolder),
                                                 tsMaszyny);
    sbDodajWiele->setObjectName(QStringLiteral("sbDodajWiele"));
    buttonRow(tsMaszyny, {sbDodajMaszyne, sbEdytujMaszyne, sbUsunMaszyne, sbDodajWiele});
    dbgMaszyny =
        detailGrid(tsMaszyny, "dbgMaszyny",
                   {{"kod_mas", "Kod"},
                    {"nazwa_mas", "Nazwa"},
                    {"czynnosci_p2m", "Obowiązki"},
                    {"uwagi_p2m", "Uwagi"}},
                   QStringLiteral("kod_mas"),
                   QStringLiteral("select * From qPraMaszyny Where id_pra_p2m = :ID_PRA"),
                   QStringLiteral("qPraMaszyny"), QStringLiteral("id_mas"), qMaszyny, rdMaszyny);
    rdMaszyny->AddConditions() << QStringLiteral("id_pra_p2m = :ID_PRA");

    dbgPowiadomienia = detailGrid(
        tsPowiadomienia, "dbgPowiadomienia",
        {{"data_zdarzenia_pow", "Data"}, {"opis_pow", "Opis"}, {"nazwa_spo", "Status"}},
        QStringLiteral("data_zdarzenia_pow"),
        QStringLiteral("select * from qPraPowiadomienia where id_pra_p2p = :ID_PRA order by "
                       "data_zdarzenia_pow"),
        QStringLiteral("qPraPowiadomienia"), QStringLiteral("id_pow"), qPowiadomienia,
        rdPowiadomienia);
    rdPowiadomienia->AddConditions() << QStringLiteral("id_pra_p2p = :ID_PRA");

    cbZwr = new QCheckBox(QStringLiteral("Tylko niezwrócone"), tsWyp);
    cbZwr->setObjectName(QStringLiteral("cbZwr"));
    // Ticked before the signal is connected, so no read starts here, and the first showing of the
    // tab lists only rentals not yet returned.
    cbZwr->setChecked(true);
    buttonRow(tsWyp, {cbZwr});
    // Passed as "dbgWyp" because detailGrid cuts off three letters to get "qWyp" and "rdWyp";
    // "dbWyp" would leave only "yp". The grid receives its own object name right after.
    dbWyp = detailGrid(tsWyp, "dbgWyp", RentalDetailColumns(), QStringLiteral("id_wyp"),
                       QStringLiteral("select * from qWypPraKnt  where  id_pra_wyp = :ID_PRA "),
                       QStringLiteral("qWypPraKnt"), QStringLiteral("id_wyp"), qWyp, rdWyp);
    dbWyp->setObjectName(QStringLiteral("dbWyp"));
    dbWyp->SetDisplayFormat(QStringLiteral("wartosc_wyp"), QStringLiteral("0.00"));
    // The employee's restriction goes into UserConditions here, unlike in the other lists.
    // RefreshRentals clears AddConditions before each read and would otherwise drop it.
    rdWyp->UserConditions() << QStringLiteral(" id_pra_wyp = :ID_PRA ");

    // Only these three lists can be edited from this frame, so only they get marking of several
    // rows and the keys for adding, editing and deleting.
    for (platform::grid::TXDBGrid* grid : {dbgUprawnienia, dbgSzkolenia, dbgMaszyny}) {
        grid->SetMultiSelect(true);
        grid->installEventFilter(this);
        core::Connect(grid, &platform::grid::TXDBGrid::OnMouseUp, this,
                      [grid](Qt::MouseButton, Qt::KeyboardModifiers modifiers) {
                          core::GridShiftClick(grid, modifiers);
                      });
    }
    const std::pair<platform::grid::TXDBGrid*, const char*> keyFields[] = {
        {dbgUprawnienia, "id_upr"}, {dbgSzkolenia, "id_p2s"}, {dbgMaszyny, "id_p2m"}};
    for (const auto& [grid, field] : keyFields) {
        core::Connect(grid, &platform::grid::TXDBGrid::OnKeyUp, this,
                      [grid = grid](int key, Qt::KeyboardModifiers modifiers) {
                          // Enter, Insert and Delete are already handled when pressed, through
                          // eventFilter. Their release is kept away from the marking of rows.
                          if (key != Qt::Key_Return && key != Qt::Key_Enter &&
                              key != Qt::Key_Insert && key != Qt::Key_Delete)
                              core::GridSelectionKeyUp(key, modifiers, grid);
                      });
    }
    const std::pair<platform::grid::TXDBGrid*, TADORefreshData*> titled[] = {
        {dbgUprawnienia, rdUprawnienia},
        {dbgSzkolenia, rdSzkolenia},
        {dbgMaszyny, rdMaszyny},
        {dbgPowiadomienia, rdPowiadomienia}};
    // The pointer is captured under a new name with its own initializer, because C++17 does not
    // allow a structured binding to be captured directly.
    for (const auto& [grid, list] : titled)
        core::Connect(grid, &platform::grid::TXDBGrid::OnTitleClick, this,
                      [list = list](int) { list->Refresh(true); });
    // Rentals go through RefreshRentals instead of a plain refresh, so the condition from the
    // check box is set again before the read.
    core::Connect(dbWyp, &platform::grid::TXDBGrid::OnTitleClick, this,
                  [this](int) { RefreshRentals(); });
    // clicked comes only from the user, so a setChecked in the code would not start a read.
    core::Connect(cbZwr, &QAbstractButton::clicked, this, &TPracownicyFrame::RefreshRentals);

    // Connected after the pages were added: the first page put into a QTabWidget already emits
    // currentChanged, and at that time the detail queries did not exist.
    core::Connect(pcPracownicy, &QTabWidget::currentChanged, this,
                  &TPracownicyFrame::pcPracownicyChange);
    core::Connect(sbDodajUprawnienie, &QAbstractButton::clicked, this,
                  &TPracownicyFrame::sbDodajUprawnienieClick);
    core::Connect(sbEdytujUprawnienie, &QAbstractButton::clicked, this,
                  &TPracownicyFrame::sbEdytujUprawnienieClick);
    core::Connect(dbgUprawnienia, &platform::grid::TXDBGrid::OnDblClick, this,
                  &TPracownicyFrame::sbEdytujUprawnienieClick);
    core::Connect(sbUsunUprawnienie, &QAbstractButton::clicked, this,
                  &TPracownicyFrame::sbUsunUprawnienieClick);
    core::Connect(sbDodajSzkolenie, &QAbstractButton::clicked, this,
                  &TPracownicyFrame::sbDodajSzkolenieClick);
    core::Connect(sbEdytujSzkolenie, &QAbstractButton::clicked, this,
                  &TPracownicyFrame::sbEdytujSzkolenieClick);
    core::Connect(dbgSzkolenia, &platform::grid::TXDBGrid::OnDblClick, this,
                  &TPracownicyFrame::sbEdytujSzkolenieClick);
    core::Connect(sbUsunSzkolenie, &QAbstractButton::clicked, this,
                  &TPracownicyFrame::sbUsunSzkolenieClick);
    core::Connect(sbDodajMaszyne, &QAbstractButton::clicked, this,
                  &TPracownicyFrame::sbDodajMaszyneClick);
    core::Connect(sbEdytujMaszyne, &QAbstractButton::clicked, this,
                  &TPracownicyFrame::sbEdytujMaszyneClick);
    core::Connect(dbgMaszyny, &platform::grid::TXDBGrid::OnDblClick, this,
                  &TPracownicyFrame::sbEdytujMaszyneClick);
    core::Connect(sbUsunMaszyne, &QAbstractButton::clicked, this,
                  &TPracownicyFrame::sbUsunMaszyneClick);
    core::Connect(sbDodajWiele, &QAbstractButton::clicked, this,
                  &TPracownicyFrame::sbDodajWieleClick);
    core::Connect(sbUstawPowiadomienie, &QAbstractButton::clicked, this,
                  &TPracownicyFrame::sbDodajPowiadomienieClick);
}

// Gives an empty text when there is no current employee, so callers need not test for rows before
// reading a field.
QString TPracownicyFrame::employeeField(const char* field) const {
    return hasRows() ? qPraPracownicy->FieldText(QLatin1String(field)) : QString();
}

void TPracownicyFrame::pcPracownicyChange(int index) {
    // With no page left the index is -1 and widget() answers null, which ShowDetailTab ignores.
    ShowDetailTab(pcPracownicy->widget(index));
}

void TPracownicyFrame::ShowDetailTab(QWidget* tab) {
    if (!tab)
        return;
    // The machine list stays open.
    for (TxDataSet* query : {qUprawnienia, qSzkolenia, qPowiadomienia, qWyp})
        query->Close();
    // Only the chosen tab is read again, so moving between tabs always shows fresh rows for the
    // current employee.
    if (tab == tsUprawnienia)
        RefreshDetailList(rdUprawnienia);
    else if (tab == tsSzkolenia)
        RefreshDetailList(rdSzkolenia);
    else if (tab == tsMaszyny)
        RefreshDetailList(rdMaszyny);
    else if (tab == tsPowiadomienia)
        RefreshDetailList(rdPowiadomienia);
    else if (tab == tsWyp)
        RefreshRentals();
    else if (tab == tsBdn || tab == tsWps) {
        // A reference to the member and not a copy, so the list created below is kept in the frame
        // and found again at the next showing. If it has been destroyed meanwhile, the guarded
        // pointer is null and a new one is made.
        QPointer<TxfmLstBaz>& list = tab == tsBdn ? ExaminationsList : EquipmentList;
        if (list) {
            list->RefreshList(0);
        } else {
            // The two lists name the employee's column differently: FK_PRC for examinations,
            // ID_PRA_WPS for equipment. The value entry holds the name of the master's field,
            // ID_PRA, and not an id, so it does not depend on which employee is current now.
            core::TStringMap params{
                {QStringLiteral("_@FK_FIELD"),
                 tab == tsBdn ? QStringLiteral("FK_PRC") : QStringLiteral("ID_PRA_WPS")},
                {QStringLiteral("_@FK_VALUE"), QStringLiteral("ID_PRA")},
                {QStringLiteral("ZALEZNA"), QStringLiteral("1")}};
            if (tab == tsBdn)
                list = Interface::DetListSimple<TfmBdnLst>(&params, tab, qPraPracownicy);
            else
                list = Interface::DetListSimple<TfmWpsLst>(&params, tab, qPraPracownicy);
        }
        RefreshRentals();
    }
}

void TPracownicyFrame::RefreshDetailList(TxRefreshData* list) {
    list->Refresh(false);
}

void TPracownicyFrame::RefreshRentals() {
    // Clearing first keeps at most one ZWROCONO condition however often the box is clicked.
    // Unticked, no condition is added and returned rentals appear too.
    rdWyp->AddConditions().clear();
    if (cbZwr->isChecked())
        rdWyp->AddConditions() << QStringLiteral(" ZWROCONO = false ");
    rdWyp->Refresh(false);
}

void TPracownicyFrame::sbDodajUprawnienieClick() {
    if (!hasRows() || !canModify())
        return;
    EditEmployeePermission(QStringLiteral("0"), employeeField("id_pra"),
                           employeeField("nazwisko_pra"), employeeField("imie_pra"));
}

void TPracownicyFrame::sbEdytujUprawnienieClick() {
    EditSelectedPermission();
}

// Tests only for a current permission; the right to modify is tested in EditEmployeePermission,
// which adding and editing both pass through.
void TPracownicyFrame::EditSelectedPermission() {
    if (!qUprawnienia->Active() || qUprawnienia->IsEmpty())
        return;
    EditEmployeePermission(qUprawnienia->FieldText(QStringLiteral("id_upr")),
                           employeeField("id_pra"), employeeField("nazwisko_pra"),
                           employeeField("imie_pra"));
}

void TPracownicyFrame::EditEmployeePermission(const QString& permissionId,
                                              const QString& employeeId, const QString& surname,
                                              const QString& firstName) {
    if (!canModify())
        return;
    TPraUprawnienieForm editor;
    if (editor.Execute(permissionId, 400, employeeId, surname, firstName) != 1)
        return;
    // A new permission current after the read; an edited one stays current.
    if (!editor.AddedId().isEmpty())
        RefreshAndLocate(rdUprawnienia, editor.AddedId());
    else
        rdUprawnienia->Refresh(true);
}

// Shared by the three editable lists: takes the marked rows, then puts the question and deletes
// row by row. This differs from sbUsunClick, where one question covers all marked employees.
void TPracownicyFrame::deleteMarked(platform::grid::TXDBGrid* grid, TxDataSet* query,
                                    const QString& key, const QString& question,
                                    const QString& table, TADORefreshData* list) {
    if (!hasRows() || !query->Active() || query->IsEmpty() || !canModify())
        return;
    // The rows are copied before the first deletion, because deleting refreshes the list and the
    // grid's marks need not survive that. Only the key field is taken, as nothing else is read
    // from the rows.
    const TakenRows marked = TakenRows::Marked(list, {key}, grid);
    for (int row = 0; row < marked.count(); ++row) {
        const QString number = NumberOr(marked.value(key, row), QString());
        // A row whose key is not a number is passed over without a question, and the loop goes on
        // with the next.
        if (!number.isEmpty())
            ConfirmAndDeleteDetailRow(question, marked, row, deleteStatement(table, key, number),
                                      list, true);
    }
}

void TPracownicyFrame::sbUsunUprawnienieClick() {
    deleteMarked(dbgUprawnienia, qUprawnienia, QStringLiteral("id_upr"),
                 QStringLiteral("Czy na pewno chcesz usunąć uprawnienia?"),
                 QStringLiteral("uprawnienia"), rdUprawnienia);
}

void TPracownicyFrame::sbDodajSzkolenieClick() {
    if (!hasRows() || !canModify())
        return;
    EditEmployeeTraining(QStringLiteral("0"));
}

void TPracownicyFrame::sbEdytujSzkolenieClick() {
    if (!hasRows() || !qSzkolenia->Active() || qSzkolenia->IsEmpty() || !canModify())
        return;
    EditEmployeeTraining(qSzkolenia->FieldText(QStringLiteral("id_p2s")));
}

// Works in two ways. With an assignment id it finds the training behind it and opens that training
// in the editor. With "0" it lets the user choose a training, refuses one the employee already
// has, and inserts the assignment into pra2szk.
void TPracownicyFrame::EditEmployeeTraining(const QString& assignmentId) {
    if (assignmentId != QLatin1String("0")) {
        const QStringList row = core::DMMaszyny->DoSelect(
            QStringLiteral(" SELECT id_szk_p2s FROM pra2szk WHERE id_p2s = ") +
            NumberOr(assignmentId, QStringLiteral("0")) + QStringLiteral(" "));
        // Exactly one training must be found: its id followed by the row count "1". An assignment
        // deleted in the meantime gives another shape and ends in the message.
        if (row.size() != 2 || row.last() != QLatin1String("1")) {
            core::ShowAlert(core::AlertError,
                            QStringLiteral("Nie mogę odnaleźć danego szkolenia w bazie danych!"));
            return;
        }
        TSzkolenieForm editor;
        // The editor receives the training's id, not the assignment's. Its answer is not looked
        // at, so the list is read again even after a cancel.
        editor.Execute(row.first(), 400);
        rdSzkolenia->Refresh(true);
        return;
    }
    QString trainingId;
    {
        // The inner block destroys the picker before the check, the insert and any message that
        // follow.
        TListaSzkolenForm picker;
        trainingId = picker.ChooseTraining();
    }
    // The picker answers "-1" when no training was chosen.
    if (trainingId == QLatin1String("-1"))
        return;
    // Both ids must be numbers before they are joined into the SQL. With no current employee
    // employeeField gives an empty text, and the method stops here.
    const QString training = NumberOr(trainingId, QString());
    const QString employee = NumberOr(employeeField("id_pra"), QString());
    if (training.isEmpty() || employee.isEmpty())
        return;
    QStringList found;
    try {
        found = core::DMMaszyny->DoSelect(
            QStringLiteral(" SELECT id_pra_p2s FROM pra2szk WHERE id_szk_p2s = ") + training +
            QStringLiteral(" AND id_pra_p2s = ") + employee + QStringLiteral(" "));
    } catch (const std::exception&) {
        // An empty answer leads into the refusal below, so a check that failed does not end in an
        // insert.
        found.clear();
    }
    // The last text is the number of rows found. Only "0" allows the insert; "1" or more means the
    // employee already has this training.
    if (found.isEmpty() || found.last() != QLatin1String("0")) {
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Dane szkolenie jest już przypisane pracownikowi!\nNie "
                                       "można przypisać ponownie tego samego szkolenia!"));
        return;
    }
    if (core::DMMaszyny->DoInsert(
            QStringLiteral(" INSERT INTO pra2szk ( id_pra_p2s, id_szk_p2s) VALUES ( ") + employee +
            QStringLiteral(", ") + training + QStringLiteral(") ")))
        rdSzkolenia->Refresh(true);
    else
        core::ShowAlert(core::AlertError, QStringLiteral("Nie mogę dodać danych o szkoleniu!"));
}

void TPracownicyFrame::sbUsunSzkolenieClick() {
    // The key id_p2s and the table pra2szk remove the assignment only; the training itself stays
    // available to other employees.
    deleteMarked(dbgSzkolenia, qSzkolenia, QStringLiteral("id_p2s"),
                 QStringLiteral("Czy na pewno chcesz usunąć szkolenia?"), QStringLiteral("pra2szk"),
                 rdSzkolenia);
}

void TPracownicyFrame::sbDodajMaszyneClick() {
    if (!hasRows() || !canModify())
        return;
    EditEmployeeMachine(QStringLiteral("0"));
}

void TPracownicyFrame::sbEdytujMaszyneClick() {
    if (!hasRows() || !qMaszyny->Active() || qMaszyny->IsEmpty() || !canModify())
        return;
    EditEmployeeMachine(qMaszyny->FieldText(QStringLiteral("id_p2m")));
}

// Serves adding, with "0", and editing, with an id_p2m. The employee is read from the current row
// of the list, so the callers test hasRows first.
void TPracownicyFrame::EditEmployeeMachine(const QString& assignmentId) {
    TPokazMaszynePraForm editor;
    if (editor.Execute(assignmentId, 400, employeeField("id_pra"), employeeField("nazwisko_pra"),
                       employeeField("imie_pra")) == 1)
        rdMaszyny->Refresh(true);
}

void TPracownicyFrame::sbUsunMaszyneClick() {
    // As with trainings, the assignment in pra2mas is deleted and the machine stays.
    deleteMarked(dbgMaszyny, qMaszyny, QStringLiteral("id_p2m"),
                 QStringLiteral("Czy na pewno chcesz usunąć wybrane maszyny?"),
                 QStringLiteral("pra2mas"), rdMaszyny);
}

void TPracownicyFrame::sbDodajWieleClick() {
    if (!hasRows() || !canModify())
        return;
    // The map carries data both ways: the title and the field to collect go in, and the chosen ids
    // come back in it under _@ID_LIST#.
    core::TStringMap params{{QStringLiteral("_@TITLE#"), QStringLiteral(" WYBIERZ MASZYNY ")},
                            {QStringLiteral("_@MULTISELECT#"), QStringLiteral("id_mas")}};
    if (core::CallModuleService(core::ModuleServices().machines.MachineListMulti, 0, &params,
                                static_cast<QWidget*>(this)) <= 0)
        return;
    // Empty parts are skipped, so "4,,9" gives 4 and 9. It also makes a blank answer an empty
    // list; a plain split would give one empty element and pass the test below.
    const QStringList machines = core::PeekMapValue(&params, QStringLiteral("_@ID_LIST#"))
                                     .split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (machines.isEmpty())
        return;
    AssignMachines(employeeField("id_pra"), machines);
    rdMaszyny->Refresh(true);
}

// Maps the object name of a tab to the kind the calendar expects. The names are those given in
// buildForm, so renaming a tab there without changing it here would silently switch off its
// notifications.
QString TPracownicyFrame::NotificationKindOfTab(const QString& tabName) {
    if (tabName == QLatin1String("tsUprawnienia"))
        return QStringLiteral("UPRAWNIENIA");
    if (tabName == QLatin1String("tsMaszyny"))
        return QStringLiteral("MASZYNY");
    if (tabName == QLatin1String("tsSzkolenia"))
        return QStringLiteral("SZKOLENIA");
    return QString();
}

void TPracownicyFrame::sbDodajPowiadomienieClick() {
    // Notifications need the right "O", not the "P" that canModify asks for.
    if (!core::MainForm || !core::MainForm->CheckModuleRight(QStringLiteral("O")) || !hasRows())
        return;
    const QWidget* tab = pcPracownicy->currentWidget();
    const QString kind = NotificationKindOfTab(tab ? tab->objectName() : QString());
    // The tabs without a kind, such as Badania or Wypożyczenia, end here without a message.
    if (kind.isEmpty())
        return;
    const int result =
        core::CallModuleService(core::ModuleServices().calendar.QuickNotification, 0, kind,
                                employeeField("id_pra"), 100, static_cast<QWidget*>(this));
    // Only -1099 is reported to the user; any other answer passes without a message from here.
    if (result == -1099)
        core::ShowAlert(core::AlertError, QStringLiteral("Wystąpił błąd i zdarzenie nie zostało "
                                                         "poprawnie zapisane do bazy"));
}

// Carries out a key pressed in one of the editable detail grids. It finds the grid's row in a
// table of handlers and leaves the meaning of the key to RunListKey. True means the key was used
// up, and eventFilter then stops it.
bool TPracownicyFrame::detailKey(QObject* watched, int key) {
    struct Keys {
        platform::grid::TXDBGrid* grid;
        TxDataSet* query;
        // Pointers to the button handlers, so a key takes the same path as a click, including the
        // tests for rights and rows.
        void (TPracownicyFrame::*edit)();
        void (TPracownicyFrame::*add)();
        void (TPracownicyFrame::*remove)();
    };
    const Keys grids[] = {
        {dbgUprawnienia, qUprawnienia, &TPracownicyFrame::sbEdytujUprawnienieClick,
         &TPracownicyFrame::sbDodajUprawnienieClick, &TPracownicyFrame::sbUsunUprawnienieClick},
        {dbgSzkolenia, qSzkolenia, &TPracownicyFrame::sbEdytujSzkolenieClick,
         &TPracownicyFrame::sbDodajSzkolenieClick, &TPracownicyFrame::sbUsunSzkolenieClick},
        {dbgMaszyny, qMaszyny, &TPracownicyFrame::sbEdytujMaszyneClick,
         &TPracownicyFrame::sbDodajMaszyneClick, &TPracownicyFrame::sbUsunMaszyneClick}};
    for (const Keys& entry : grids) {
        if (watched != entry.grid)
            continue;
        // Tells RunListKey whether the list has any row to work on; a closed query counts as
        // empty.
        const bool rows = entry.query->Active() && !entry.query->IsEmpty();
        // The callbacks refer to entry, which lives in the local table, so they are valid only
        // during this call. Any result other than Done gives false, and the key continues to the
        // base class.
        return RunListKey(
                   key, rows, [this, &entry] { (this->*entry.add)(); },
                   [this, &entry] { (this->*entry.edit)(); },
                   [this, &entry] { (this->*entry.remove)(); }) == ListKeyResult::Done;
    }
    return false;
}

}  // namespace employees
