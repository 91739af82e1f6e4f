/*
 * Shows the notifications in a filtered grid with a details panel and starts the work on them:
 * add, edit, delete, mark as done, print and export. buildForm creates the controls; from then on
 * the handlers reload the list through RefreshList, which rebuilds the extra conditions from the
 * filter controls and then requeries. Adding and editing go to EditNotification, whose positive
 * result means something was saved and the list must be read again. While its button is down, a
 * one-minute timer rebuilds the same conditions but rereads only when the result would differ.
 */
#include "calendar/PowiadomieniaFrameUnit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "calendar/PokazPowiadomienieFormUnit.h"
#include "calendar/PowiadomieniaGui.h"
#include "calendar/uPowiadomienia.h"
#include "calendar/ufrPowPrn.h"
#include "core/Connect.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "core/uLogAppGrid.h"
#include "framework/DBDetails.h"
#include "framework/FormInput.h"
#include "framework/ModuleFrame.h"
#include "framework/TFrozenConditionsPanel.h"
#include "framework/TakenRows.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XPanel.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/Icons.h"

namespace calendar {

namespace {

// The values double as the button ids in grRodzaj, so they must keep the order of the captions in
// buildForm. kNew and kDone also equal the id_spo_pow values that setConditions filters on; kAll
// adds no condition.
enum StatusChoice { kAll = 0, kNew = 1, kDone = 2 };
}  // namespace

// Timer1 is created in buildForm, so startList must have run that callback before the start below.
// The timer starts running here because btTimeRefresh is built in the checked state; the two must
// agree.
TPowiadomieniaFrame::TPowiadomieniaFrame(QWidget* owner) : ModuleFrame(owner) {
    setObjectName(QStringLiteral("TPowiadomieniaFrame"));
    // The members go in by address because buildForm is what fills them; their values at this
    // point would be of no use.
    startList([this] { buildForm(); },
              {&dbdPowiadomienia, &qPowPowiadomienia, [this] { RefreshList(0); }});
    Timer1->start();
}

// The order matters: each builder call fills members that the next lines use. topBar comes before
// pnlAction, filterPanel before pnlFiltr, listWithDetails before PageScroller1, and list before
// rdPowiadomienia. The signals are connected last, when the controls they read exist.
void TPowiadomieniaFrame::buildForm() {
    ModuleFrameBuilder frame(this);
    TopBarSpec bar = standardTopBar(
        {AddCommand(&sbDodaj, [this] { sbDodajClick(); }),
         EditCommand(&sbEdytuj, [this] { sbEdytujClick(); }),
         DeleteCommand(&sbUsun, [this] { sbUsunClick(); }),
         PrintCommand(
             &sbDrukujMaszyny, [this] { sbDrukujMaszynyClick(); }, QStyle::SP_FileIcon),
         showAllCommand(QStyle::SP_BrowserReload),
         columnsCommand(QStyle::SP_FileDialogListView),
         ExcelCommand(
             &sbExcel, [this] { sbExcelClick(); }, QStyle::SP_DialogSaveButton),
         {&sbDrukujSzczegolyPowiadomienia, "sbDrukujSzczegolyPowiadomienia",
          "Drukuj szczegóły powiadomienia", QStyle::SP_FileLinkIcon,
          [this] { sbDrukujSzczegolyPowiadomieniaClick(); }},
         {&sbZatwierdz, "sbZatwierdz", "Zmień status", QStyle::SP_DialogApplyButton,
          [this] { sbZatwierdzClick(); }}},
        &dbgPowiadomienia, [this] { RefreshList(0); });
    bar.colour = DialogColor();
    bar.searchCaption = &Label1;
    frame.topBar(bar);
    btTimeRefresh =
        new platform::ui::TFlatButton(QStringLiteral("Odświeżaj dane  co 1 minutę"),
                                      platform::ui::Icon(QStyle::SP_BrowserReload), pnlAction);
    btTimeRefresh->setObjectName(QStringLiteral("btTimeRefresh"));
    btTimeRefresh->setCheckable(true);
    btTimeRefresh->setChecked(true);
    pnlAction->layout()->addWidget(btTimeRefresh);

    // The filter panel: the dates, the frozen conditions and the status.
    FilterPanelSpec filter = standardFilter();
    // Both date boxes start unticked, so the dates restrict nothing until one is ticked and the
    // list is refreshed.
    filter.fill = [this](QWidget* body, QHBoxLayout* row) {
        const DateRangeFilter range =
            NewDateRangeFilter(body, platform::ui::Icon(QStyle::SP_ArrowForward));
        dtOd = range.from;
        dtOd->setObjectName(QStringLiteral("dtOd"));
        dtDo = range.to;
        dtDo->setObjectName(QStringLiteral("dtDo"));
        sbFiltruj = range.filter;
        cbDataZdarzenia = new QCheckBox(QStringLiteral("Data zdarzenia"), body);
        cbDataZdarzenia->setObjectName(QStringLiteral("cbDataZdarzenia"));
        cbDataDodania = new QCheckBox(QStringLiteral("Data dodania"), body);
        cbDataDodania->setObjectName(QStringLiteral("cbDataDodania"));
        auto* dates = new QVBoxLayout;
        dates->addLayout(range.row);
        auto* boxes = new QHBoxLayout;
        boxes->addWidget(cbDataZdarzenia);
        boxes->addWidget(cbDataDodania);
        dates->addLayout(boxes);
        dates->addStretch(1);
        row->addLayout(dates);
    };
    frame.filterPanel(filter);
    // The status after the frozen conditions.
    auto* status = new QGroupBox(pnlFiltr);
    status->setObjectName(QStringLiteral("grRodzajBox"));
    auto* statusLayout = new QVBoxLayout(status);
    // A button group is no widget and takes no place in the layout; it makes the choice exclusive
    // and gives setConditions one number to read. The frame owns it, the radio buttons belong to
    // the group box.
    grRodzaj = new QButtonGroup(this);
    const char* choices[] = {"Wszystko", "Nowe", "Wykonane"};
    for (int i = 0; i < 3; ++i) {
        // fromLatin1 is enough for these captions because they are plain ASCII; one with Polish
        // letters would come out garbled and needs a UTF-8 conversion.
        auto* radio = new QRadioButton(QString::fromLatin1(choices[i]), status);
        statusLayout->addWidget(radio);
        grRodzaj->addButton(radio, i);
    }
    grRodzaj->button(kAll)->setChecked(true);
    pnlFiltr->layout()->addWidget(status);

    ListGridSpec grid;
    grid.grid = &dbgPowiadomienia;
    grid.name = "dbgPowiadomienia";
    grid.layoutName = QStringLiteral("dbgPowPowiadomienia");
    grid.columns = {{"data_zdarzenia_pow", "Data Zdarzenia", 95},
                    {"opis_pow", "Opis", 148},
                    {"data_dodania_pow", "Data Dodania", 90},
                    {"data_start_pow", "Przypomnienie", 90},
                    {"czestotliwosc_pow", "Częstotliwość", 80},
                    {"nazwa_cpo", "Okres", 80},
                    {"nazwa_spo", "Status", 80},
                    {"nazwa_tpo", "Typ Powiadomienia", 119},
                    {"id_pow", "Numer Powiadomienia", 137},
                    {"POZOSTALO", "Pozostało", 64},
                    {"JEDNOSTKA", "Jm.", 38}};
    grid.sortField = QStringLiteral("data_zdarzenia_pow");
    grid.menu = &pmGridZaznacz;
    grid.separatedMenu = true;
    DetailsSpec details;
    details.panel = &xpnlSzczegoly;
    details.content = &pnlSzczegoly;
    details.scroller = &PageScroller1;
    details.details = &dbdPowiadomienia;
    details.panelName = "xpnlSzczegoly";
    details.caption = QStringLiteral("S Z C Z E G Ó Ł Y");
    details.detailsName = "dbdPowiadomienia";
    frame.listWithDetails(grid, details);
    // The details scroll by the scroller's own step.
    PageScroller1->verticalScrollBar()->setSingleStep(20);
    takeListKeys([this] { return hasRows(); }, [this] { sbDodajClick(); },
                 [this] { sbEdytujClick(); }, [this] { sbUsunClick(); });

    ModuleListSpec list;
    list.query = &qPowPowiadomienia;
    list.queryName = "qPowPowiadomienia";
    list.rd = &rdPowiadomienia;
    list.rdName = "rdPowiadomienia";
    list.view = QStringLiteral("qPowPowiadomienia");
    list.key = QStringLiteral("id_pow");
    list.plainSearch = true;
    // No conditionsChanged: "+" refreshes through the emptied search box; removing
    // conditions waits for the next refresh.
    list.edit = [this] { sbEdytujClick(); };
    list.keyUp = [this](int key, Qt::KeyboardModifiers modifiers) {
        core::GridSelectionKeyUp(key, modifiers, dbgPowiadomienia);
    };
    list.titleClick = [this] { RefreshList(0); };
    frame.list(list);
    // The user's restriction is read again before every read of the list (a search too); not
    // read, the list is not read either, never shown whole.
    rdPowiadomienia->SetRestriction(QStringLiteral("Powiadomienia"), [] {
        // An empty condition becomes an empty list, not a list with one empty string, so no blank
        // term gets among the conditions.
        const QString condition = UserNotificationsCondition(QStringLiteral("Powiadomienia"));
        return condition.isEmpty() ? QStringList() : QStringList{condition};
    });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // In milliseconds: 60000 is the one minute promised by the caption of btTimeRefresh, so change
    // both together.
    Timer1->setInterval(60000);

    core::Connect(sbFiltruj, &QAbstractButton::clicked, this, [this] { sbFiltrujClick(); });
    core::Connect(btTimeRefresh, &QAbstractButton::clicked, this, [this] { btTimeRefreshClick(); });
    core::Connect(Timer1, &QTimer::timeout, this, &TPowiadomieniaFrame::Timer1Timer);
    // idClicked comes once for each click by the user. A toggled signal would come twice for one
    // change, for the button released and the button pressed, and would read the list twice.
    core::Connect(grRodzaj, &QButtonGroup::idClicked, this, [this] { grRodzajChange(); });
}

// A positive idToLocate asks for that row to be found after the read; zero and negative values are
// both passed on as 0. The conditions must be set first, as Requery reads with whatever they hold.
void TPowiadomieniaFrame::RefreshList(int idToLocate) {
    setConditions();
    rdPowiadomienia->Requery(idToLocate > 0 ? idToLocate : 0);
}

// Rebuilds the extra conditions from nothing on each call, so repeated refreshes do not pile up
// terms, and a term added from elsewhere lasts only until the next call. With "Nowe" chosen, for
// example, and the filter panel folded, the list ends up holding just the id_spo_pow = 1 term.
void TPowiadomieniaFrame::setConditions() {
    QStringList& conditions = rdPowiadomienia->AddConditions();
    conditions.clear();
    // A folded panel switches the date terms off even when their boxes are ticked, while the
    // status below still applies. The argument must be false: with true, AddDateConditions would
    // call RefreshList, which comes back here.
    if (!pnlFiltrowanie->Folded())
        AddDateConditions(false);
    const int status = grRodzaj->checkedId();
    if (status == kNew)
        conditions << QStringLiteral(" id_spo_pow = 1  ");
    else if (status == kDone)
        conditions << QStringLiteral(" id_spo_pow = 2 ");
}

// Adds one term for each ticked box, so with both ticked there are two and with none the dates
// have no effect. The order of the dates is checked before the boxes are looked at. A reversed
// range adds no date term.
void TPowiadomieniaFrame::AddDateConditions(bool refresh) {
    const QDate from = dtOd->pickerDate();
    const QDate to = dtDo->pickerDate();
    if (from > to) {
        // While the alert is open a tick of Timer1 may come through setConditions to this point
        // again; the flag keeps a second alert from opening on top of the first.
        if (!m_warningShown) {
            m_warningShown = true;
            core::ShowAlert(
                core::AlertWarning,
                QStringLiteral("Data końcowa nie może być wcześniejsza niż data początkowa!"));
            m_warningShown = false;
        }
    } else {
        // BETWEEN includes both ends, so equal dates are a valid range and pass the check above.
        const QString range = QStringLiteral(" BETWEEN CDATE(") + core::DateLiteral(from) +
                              QStringLiteral(") AND CDATE(") + core::DateLiteral(to) +
                              QStringLiteral(")");
        if (cbDataZdarzenia->isChecked())
            rdPowiadomienia->AddConditions() << QStringLiteral("data_zdarzenia_pow") + range;
        if (cbDataDodania->isChecked())
            rdPowiadomienia->AddConditions() << QStringLiteral("data_dodania_pow") + range;
    }
    if (refresh)
        RefreshList(0);
}

bool TPowiadomieniaFrame::hasRows() const {
    return qPowPowiadomienia->Active() && !qPowPowiadomienia->IsEmpty();
}

// Reads the current row, so callers check hasRows first.
QString TPowiadomieniaFrame::currentId() const {
    return NumberText(qPowPowiadomienia->FieldText(QStringLiteral("id_pow")));
}

void TPowiadomieniaFrame::sbDodajClick() {
    // The id "0" opens the editor for a new notification. The answer is the saved id, which lets
    // the refresh go to the new row; 0 means nothing was saved and the list is left as it is.
    const int id = EditNotification(QStringLiteral("0"), nullptr, this);
    if (id > 0)
        RefreshList(id);
}

void TPowiadomieniaFrame::sbEdytujClick() {
    if (!hasRows())
        return;
    if (EditNotification(currentId(), nullptr, this) > 0)
        RefreshList(0);
}

void TPowiadomieniaFrame::sbUsunClick() {
    // The rights are checked before the rows, and "9" is asked for only once "O" is granted.
    // Without a main form there is nobody to ask, so nothing is deleted.
    if (!core::MainForm || !core::MainForm->CheckModuleRight(QStringLiteral("O")) ||
        !core::MainForm->CheckModuleRight(
            QStringLiteral("9"),
            QStringLiteral("Do wykonania tej operacji wymagane jest uprawnienie: \"Zezwól na "
                           "usuwanie rekordów i dokumentów\""),
            true))
        return;
    if (!hasRows())
        return;
    // A refusal of one does not stop the others.
    DeleteMarkedRows(
        rdPowiadomienia, QStringLiteral("id_pow"),
        QStringLiteral("Czy na pewno chcesz usunąć wybrane powiadomienie(a)?"),
        [](const QString& id) { DeleteNotification(id); }, dbgPowiadomienia);
    RefreshList(0);
}

void TPowiadomieniaFrame::sbZatwierdzClick() {
    if (!hasRows())
        return;
    // The marked rows are gathered before the question, and the ids below come from this same
    // object, so the answer applies to the rows the user was asked about.
    TakenRows marked =
        TakenRows::Marked(rdPowiadomienia, {QStringLiteral("id_pow")}, dbgPowiadomienia);
    if (!marked.Confirm(QStringLiteral("Czy na pewno zmienić status zaznaczonych powiadomień ?")))
        return;
    QStringList ids;
    // The ids go into the statement as bare numbers, so a value for which NumberText gives nothing
    // is dropped. Ids 4 and 9 give " where id_pow in(4,9)"; an empty list would give "in()", which
    // is not valid SQL, hence the check below.
    for (const QString& id : marked.values(QStringLiteral("id_pow"))) {
        const QString number = NumberText(id);
        if (!number.isEmpty())
            ids << number;
    }
    // None selected: nothing to change.
    if (ids.isEmpty())
        return;
    // One statement changes all the chosen rows. The status goes one way, to 2, the value the
    // "Wykonane" filter looks for; rows that already have it are simply written again.
    core::UpdateMap(
        {{QStringLiteral("id_spo_pow"), QStringLiteral("2")}}, QStringLiteral("POWIADOMIENIA"),
        QStringLiteral(" where id_pow in(") + ids.join(QLatin1Char(',')) + QStringLiteral(")"));
    RefreshList(0);
}

void TPowiadomieniaFrame::sbDrukujMaszynyClick() {
    if (!core::MainForm)
        return;
    try {
        core::MainForm->PrintGrid(dbgPowiadomienia, QStringLiteral("Wydruk: Powiadomienia"), 6);
    } catch (const std::exception&) {
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Wystąpił błąd - nie można pokazać podglądu wydruku!"));
    }
}

void TPowiadomieniaFrame::sbDrukujSzczegolyPowiadomieniaClick() {
    if (hasRows())
        PrintNotification(currentId(), this);
}

void TPowiadomieniaFrame::sbExcelClick() {
    if (core::MainForm)
        core::MainForm->ExportGridToExcel(dbgPowiadomienia, QStringLiteral("qPowPowiadomienia"));
}

// The dates and boxes are reset before clearSearch, so a refresh set off by the emptied search box
// would already see them cleared. The status choice is not touched and goes on filtering.
void TPowiadomieniaFrame::sbPokazWszystkoClick() {
    dtOd->setPickerDate(platform::clock::Today());
    dtDo->setPickerDate(platform::clock::Today());
    cbDataZdarzenia->setChecked(false);
    cbDataDodania->setChecked(false);
    clearSearch();
    RefreshList(0);
}

void TPowiadomieniaFrame::sbFiltrujClick() {
    // The refresh adds the date conditions of the unfolded panel itself, so the dates are
    // checked (and a reversed range reported) once.
    RefreshList(0);
}

void TPowiadomieniaFrame::grRodzajChange() {
    // The current row stays current.
    RefreshList(0);
}

// The list is read at once whether the button went down or up. By the time clicked arrives the
// button has already toggled, so isChecked gives the new state; start then counts a full minute
// from this click.
void TPowiadomieniaFrame::btTimeRefreshClick() {
    RefreshList(0);
    if (btTimeRefresh->isChecked())
        Timer1->start();
    else
        Timer1->stop();
}

void TPowiadomieniaFrame::Timer1Timer() {
    // The conditions as a refresh now would set them; the read only when the list would
    // show something else (another statement, a write since, another day: "Pozostało"
    // counts from today).
    setConditions();
    // The conditions have to be rebuilt before this call, since the decision to read depends on
    // the statement they produce. Requery is handed over as a callback so that it runs only if
    // needed.
    TimedRefresh(rdPowiadomienia, [this] { rdPowiadomienia->Requery(0); });
}

}  // namespace calendar
