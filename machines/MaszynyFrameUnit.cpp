/*
 * Shows the machine list with its detail tabs and runs the actions on it: filtering, printing,
 * notifications, editing and deleting. Filter buttons, kind choices and saved cards all meet in
 * RefreshMachineList, which rebuilds the conditions held by rdMaszyny, settles which tabs are
 * visible and then reads the list again. Tab changes go through OpenDetailTab, which closes the
 * detail queries before it reads the one that is wanted. Both paths share qMasMaszyny, whose
 * current row is the machine the actions work on, and Tabs, which ties a page to its query and
 * refresher. Work owned by other modules is reached through core::ModuleServices, so this code
 * passes ids and conditions and reacts to the result.
 */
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
#include "framework/TakenRows.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "framework/uInterface.h"
#include "framework/uSlowniki.h"
#include "framework/uxfmLstBaz.h"
#include "inspections/uLogPrzeglady.h"
#include "machines/MachineForms.h"
#include "machines/MachineMeasurements.h"
#include "machines/MaszynyFrameParts.h"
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

using machines::HasFrameRight;
using machines::kFrameAccessLevel;

// Without a main form the right counts as missing, so callers stop. The third argument is true
// only when a message was given; callers that pass just a code therefore ask with it set to false.
bool machines::HasFrameRight(const QString& code, const QString& message) {
    return core::MainForm && core::MainForm->CheckModuleRight(code, message, !message.isEmpty());
}

// The build and start steps are handed to startList as lambdas. The members go in by address, so
// startList reaches the pointers themselves and not copies taken before the form is built.
TMaszynyFrame::TMaszynyFrame(QWidget* owner) : ModuleFrame(owner) {
    setObjectName(QStringLiteral("TMaszynyFrame"));
    ListStart start{&dbDetailsMaszyny, &qMasMaszyny, [this] { RefreshMachineList(0); }};
    // The two location fields are taken out before the first field is selected, so neither of them
    // can end up as the starting choice.
    start.chooseSearch = [](TXComboBox* search) {
        core::RemoveSearchField(search, QStringLiteral("LOKALIZACJA_MAS"));
        core::RemoveSearchField(search, QStringLiteral("OSTATNIA_LOK"));
        SelectFirstSearchField(search);
    };
    // Selecting page 0 emits no change signal when it is already current, so the tab is also
    // opened explicitly. Tabs must hold an entry by then, because first() may not be called on an
    // empty list.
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

// The result refers into Tabs, so it must not be kept across a change to that list. An unknown
// name gives a shared empty entry instead of failing, which is why hasRows tests the query pointer
// before using it.
const TMaszynyFrame::DetailTab& TMaszynyFrame::Tab(const QString& sheetName) const {
    static const DetailTab none;
    for (const DetailTab& tab : Tabs) {
        if (tab.sheet->objectName() == sheetName)
            return tab;
    }
    return none;
}

// An inactive query and an empty one are treated alike. Handlers call this before reading id_mas
// from the current row.
bool TMaszynyFrame::hasMachine() const {
    return qMasMaszyny->Active() && !qMasMaszyny->IsEmpty();
}

bool TMaszynyFrame::hasRows(const QString& sheetName) const {
    const DetailTab& tab = Tab(sheetName);
    return hasMachine() && tab.query && tab.query->Active() && !tab.query->IsEmpty();
}

void TMaszynyFrame::sbDrukujMaszynyClick() {
    if (core::MainForm)
        core::MainForm->AskAndPrintGrid(dbgMaszyny, QStringLiteral("Wydruk: Maszyny"), 1, nullptr,
                                        false);
}

// The ID entry holds a condition over the marked machines, as built by sbDrukujMaszynaRepClick,
// and not a single id. The report has to be loaded with it before it is shown.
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
    // The marked rows arrive as a ready SQL condition. When nothing is marked it is empty, and a
    // one-item list is built from the current row instead, so labels can be printed without
    // marking: with machine 17 current, the list holds only 17.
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
    // This card is opened for the current row alone; marked rows play no part, unlike in
    // SpeedButton8Click.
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
    // There is no fallback to the current row here: an empty selection ends with a warning.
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

// Maps the object name of a tab to the key that the calendar service receives, for example
// tsPrzeglady to PRZEGLĄDY. Renaming a sheet breaks its match. Keys are decoded as UTF-8 because
// some hold Polish letters, while the sheet names are plain ASCII. A tab outside the table gives
// an empty string, which makes AddMachineNotification stop without a message.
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
    if (!HasFrameRight(QStringLiteral("O")) || !hasMachine())
        return;
    // currentWidget() is null when the tab control has no current page; the empty name used then
    // matches no key.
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

// Unlike Tab, this gives null for an unknown name, so the caller can tell that the sheet does not
// exist.
QWidget* TMaszynyFrame::Sheet(const QString& name) const {
    for (const DetailTab& tab : Tabs) {
        if (tab.sheet->objectName() == name)
            return tab.sheet;
    }
    return nullptr;
}

// Builds the whole filter anew on each call, so conditions added to rdMaszyny elsewhere are lost
// here. When the date filter refuses its input, the method returns before reading: the rows on
// screen stay, although the stored conditions have already been replaced.
void TMaszynyFrame::RefreshMachineList(int idToLocate) {
    QStringList& conditions = rdMaszyny->AddConditions();
    conditions.clear();
    conditions << QStringLiteral(" rodzaj_mas in ( 0, 1, 3 ) ");
    // The filter applies whether the panel is folded or not.
    if (!m_dateFilter.addConditions(conditions))
        return;
    if (ckTylkoZgloszenia->isChecked())
        conditions << QStringLiteral(" koloruj = true ");
    // checkedId() is -1 when no button is checked; that ends in the final else below, the same as
    // kind 0, and lists the machines not withdrawn.
    const int kind = grRodzaj->checkedId();
    if (kind == 1)
        conditions << QStringLiteral(" rodzaj_mas = 0 and wycofana = false ");
    else if (kind == 2)
        conditions << QStringLiteral(" rodzaj_mas = 1 and wycofana = false ");
    // Kinds 1 and 2 also reach the last else, because this is a new if. Kind 1 thus adds both
    // rodzaj_mas = 0 and the wider in ( 0, 1, 3) condition; a row that meets the first also meets
    // the second.
    if (kind == 3)
        conditions << QStringLiteral(" rodzaj_mas = 3 and wycofana = false ");
    else if (kind == 4)
        conditions << QStringLiteral(" rodzaj_mas in ( 0, 1, 3) and wycofana = true ");
    else
        conditions << QStringLiteral(" rodzaj_mas in ( 0, 1, 3) and wycofana = false ");
    ShowKindTabs(kind);
    RefreshAndLocate(rdMaszyny, QString::number(idToLocate));
}

void TMaszynyFrame::ShowKindTabs(int kindItem) {
    // Only the first page is looked up by name; the second is taken as its right-hand neighbour.
    // The two must stay side by side in the tab control, or the wrong page is shown and hidden.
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
        // Other values, such as 4 for withdrawn machines, leave the tabs as the previous choice
        // set them. Going from kind 1 to kind 4 therefore keeps the second tab hidden.
        default:
            break;
    }
}

void TMaszynyFrame::OpenDetailTab(QWidget* sheet) {
    // Closing the detail queries first means that at most the chosen tab's query is read again
    // afterwards. Tabs filled by a list of another module may have no query, hence the test.
    for (const DetailTab& tab : Tabs) {
        if (tab.query)
            tab.query->Close();
    }
    // The requests and events tabs hold the lists of the repairs and production modules,
    // made on first use; the events tab says so when production cannot make its list.
    using ListMaker = std::function<TxfmLst*(core::TStringMap*, QWidget*, TxDataSet*)>;
    // Does nothing unless the opened sheet has the given name, so both calls below can be made for
    // any sheet, including a null one. The list is looked for among the sheet's children, so a
    // maker has to parent its list to the sheet; otherwise a new one would be made at every visit.
    const auto foreignList = [&](const char* name, const ListMaker& make, const char* field,
                                 bool reportMissing) {
        if (!sheet || sheet->objectName() != QLatin1String(name))
            return;
        if (auto* list = sheet->findChild<TxfmLstBaz*>()) {
            list->RefreshList(0);
            return;
        }
        // The second entry passes the column name ID_MAS and not a machine's id; the machine
        // dataset goes along as a separate argument.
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
    // Sheets without a refresher are skipped, which leaves those filled by foreignList alone.
    for (const DetailTab& tab : Tabs) {
        if (tab.sheet != sheet || !tab.rd)
            continue;
        tab.rd->RequeryOrTell(-1);
    }
}

void TMaszynyFrame::sbDodajZgloszenieClick() {
    if (!hasMachine() || !HasFrameRight(QStringLiteral("L")))
        return;
    // The id is kept before the service runs, so the refresh can look for the same machine again.
    // The list is read again whatever the service returns.
    const QString id = qMasMaszyny->FieldText(QStringLiteral("id_mas"));
    core::CallModuleService(core::ModuleServices().repairs.EditMachineRequest, 0,
                            QStringLiteral("0"), id,
                            qMasMaszyny->FieldText(QStringLiteral("nazwa_mas")),
                            qMasMaszyny->FieldText(QStringLiteral("kod_mas")));
    RefreshMachineList(id.toInt());
}

// A negative index, sent when no page is left, gives a null sheet. OpenDetailTab accepts it and
// merely closes the detail queries.
void TMaszynyFrame::pcMaszynyChange(int index) {
    OpenDetailTab(pcMaszyny->widget(index));
}

// The first tab is selected even when a refused date filter stops the refresh.
void TMaszynyFrame::grRodzajChange() {
    RefreshMachineList(1);
    pcMaszyny->setCurrentIndex(0);
}

void TMaszynyFrame::sbFiltrujClick() {
    RefreshMachineList(0);
}

// Resets the filter fields and the search but not the kind in grRodzaj. With kind 2 chosen, the
// list still shows only machines with rodzaj_mas = 1 that are not withdrawn.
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
    // Sort keys left over from the location column would go on ordering the held rows over the
    // order that the query brings, so they are dropped before the refresh.
    if (!dbgMaszyny->gridModel()->sortKeys().isEmpty())
        dbgMaszyny->gridModel()->setSortKeys({});
    RefreshMachineList(0);
}

// Add, edit and delete keys are offered to RunListKey first. Only a key it does not recognise
// reaches the grid selection, so one key press never does both.
void TMaszynyFrame::dbgMaszynyKeyUp(int key, Qt::KeyboardModifiers modifiers) {
    const bool rows = qMasMaszyny->Active() && !qMasMaszyny->IsEmpty();
    if (RunListKey(
            key, rows, [this] { sbDodajClick(); }, [this] { sbEdytujClick(); },
            [this] { sbUsunClick(); }) == ListKeyResult::NotListKey)
        core::GridSelectionKeyUp(key, modifiers, dbgMaszyny);
}

// The id "0" opens the card for a new machine. Only a result of 1 refreshes the list, and the new
// id is read while the card still exists so that the refresh can look for that machine.
void TMaszynyFrame::sbDodajClick() {
    if (!HasFrameRight(QStringLiteral("M")))
        return;
    TPokazMaszyneForm card;
    if (card.Execute(QStringLiteral("0"), 400) == 1)
        RefreshMachineList(card.NewMachineId().toInt());
}

void TMaszynyFrame::sbEdytujClick() {
    if (!HasFrameRight(QStringLiteral("M")) || !qMasMaszyny->Active() || qMasMaszyny->IsEmpty())
        return;
    TPokazMaszyneForm card;
    if (card.Execute(qMasMaszyny->FieldText(QStringLiteral("id_mas")), 400) == 1)
        RefreshMachineList(0);
}

// A successful copy refreshes the list with 0, so the new machine is not looked up by its id as it
// is in sbDodajClick.
void TMaszynyFrame::sbKlonujClick() {
    if (!HasFrameRight(QStringLiteral("M")) || !qMasMaszyny->Active() || qMasMaszyny->IsEmpty())
        return;
    TPokazMaszyneForm card;
    if (card.Clone(qMasMaszyny->FieldText(QStringLiteral("id_mas"))) == 1)
        RefreshMachineList(0);
}

void TMaszynyFrame::sbUsunClick() {
    DeleteSelectedMachines(this);
}

// The lower panel follows the frame at half its height, rounded down: a height of 701 gives 350.
void TMaszynyFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    pnlInne->setFixedHeight(height() / 2);
}

void FillLocationFilter(TMaszynyFrame* frame) {
    if (frame)
        FillLocationChoice(frame->xcbLok);
}

// Needs two rights: M for editing and 9 for deleting, and only the second is asked with a message.
// The rows are taken before the question, confirmed, checked again through KeepOnFile and then
// deleted one at a time, so one failure does not undo earlier deletions made here.
void DeleteSelectedMachines(TMaszynyFrame* frame) {
    if (!frame || !HasFrameRight(QStringLiteral("M")) ||
        !HasFrameRight(QStringLiteral("9"), QStringLiteral("Brak uprawnień do usuwania rekordów.")))
        return;
    if (!frame->qMasMaszyny->Active() || frame->qMasMaszyny->IsEmpty())
        return;
    // The machines marked at the click, whatever the list shows once the clerk has answered.
    TakenRows marked =
        TakenRows::Marked(frame->rdMaszyny, {QStringLiteral("id_mas")}, frame->dbgMaszyny);
    const int answer = core::ShowAlert(
        core::AlertQuestion, QStringLiteral("Czy na pewno chcesz usunąć wybraną(e) maszynę(y)?"));
    if (answer != core::AlertYes)
        return;
    // When the marked rows do not pass this check, nothing is deleted, and the list is read again
    // so the clerk sees its present state.
    if (!marked.KeepOnFile()) {
        frame->RefreshMachineList(0);
        return;
    }
    bool deleted = false;
    // With machines 5, 6 and 7 marked, a database fault at 6 leaves 7 untouched, and the list is
    // refreshed because 5 is gone. A fault at 5 returns at once without a refresh. A deletion
    // refused without a fault only skips that machine, and the loop goes on. The failure mark is
    // made anew before each deletion, so it answers for that machine alone.
    for (const QString& id : marked.values(QStringLiteral("id_mas"))) {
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
