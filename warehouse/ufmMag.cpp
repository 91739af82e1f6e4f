#include "warehouse/ufmMag.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>
#include <tuple>

#include "core/Connect.h"
#include "core/DatabaseErrors.h"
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
#include "platform/db/BusyFailures.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/Icons.h"
#include "warehouse/WarehouseModuleSql.h"
#include "warehouse/uLogMag.h"
#include "warehouse/uMagStan.h"
#include "warehouse/ufmLklLst.h"
#include "warehouse/ufrCzeEdc.h"
#include "warehouse/ufrCzeKodKresPrn.h"
#include "warehouse/ufrCzePrint.h"
#include "warehouse/ufrMgzEdc.h"

namespace warehouse {

namespace {

const QString kAll = QStringLiteral("-1");
const QString kAllByWarehouse = QStringLiteral("-2");
// The details panel's least unfolded width.
constexpr int kDetailsWidth = 150;

// A ticked date picker's bound on a date column: " CDATE ( column ) <=  CDATE ( 'date' ) "
// for the upper one, ">=" for the lower one.
void addDateBound(QStringList& conditions, const TXDateTimePicker* picker, const QString& column,
                  bool upper) {
    if (!picker->isChecked())
        return;
    conditions << QStringLiteral(" CDATE ( ") + column +
                      (upper ? QStringLiteral(" ) <=  CDATE ( ")
                             : QStringLiteral(" ) >= CDATE ( ")) +
                      core::DateLiteral(picker->pickerDate()) + QStringLiteral(" ) ");
}

bool unfolded(const TXPanel* panel) {
    return panel && !panel->Folded();
}

}  // namespace

TfmMag::TfmMag(QWidget* owner) : ModuleFrame(owner) {
    setObjectName(QStringLiteral("TfmMag"));
    // The stock view is the module's list: read with the warehouse chosen, its search on the
    // first column; then tab 0 is shown and its list opened. The warehouse opens without the
    // wait window.
    // A stock that the user's warehouses keep from being read stays not read (its cause told
    // where it was met): the module opens all the same.
    ListStart start{&dbdMagazyn, &qMag, [this] {
                        try {
                            RefreshStock(false);
                        } catch (const platform::db::DbError&) {
                            if (!m_restrictionNotRead)
                                throw;
                        }
                    }};
    start.waitWindow = false;
    start.chooseSearch = [](TXComboBox* column) { column->setCurrentIndex(0); };
    start.started = [this] {
        pcMag->setCurrentIndex(0);
        m_currentTab = 0;
        for (platform::grid::TXDBGrid* grid : {Zam.grid, Pz.grid, Wz.grid, Ppz.grid, Czesci.grid})
            LoadGridLayout(grid);
        // The search rows of the tabs; only the shown tab's list is opened (a list still
        // reading holds the database's shared lock).
        for (TabList* list : {&Zam, &Pz, &Wz, &Ppz, &Czesci}) {
            list->combo->clear();
            const QSignalBlocker block(list->edit);
            list->edit->clear();
            list->combo->FillFromGrid(list->grid, true);
            list->combo->setCurrentIndex(0);
        }
        RefreshTab(false);
        // The tab filters' dates: the first day of the year and today, unticked.
        const QDate today = platform::clock::Today();
        for (auto [from, to] : {std::pair{dtZamOd, dtZamDo}, std::pair{dtPzOd, dtPzDo},
                                std::pair{dtWzOd, dtWzDo}, std::pair{dtpPzWzOd, dtpPzWzDo}}) {
            const QSignalBlocker blockFrom(from);
            const QSignalBlocker blockTo(to);
            from->setPickerDate(QDate(today.year(), 1, 1));
            to->setPickerDate(today);
            from->setChecked(false);
            to->setChecked(false);
        }
    };
    startList(
        [this] {
            buildUpperHalf();
            buildTabs();
            // The acceptance levels' names title the orders' status columns; the extra
            // fields' names title theirs.
            // Not read, the start stops there: its cause told once, by the module's opener.
            const core::TStringMap config = ReadConfiguration();
            core::TStringMap titles;
            for (int level = 1; level <= 3; ++level)
                titles[QStringLiteral("_@CHANGETITLE#KOD_ZST") + QString::number(level)] =
                    core::GetMapValue(&config, QStringLiteral("ZAM%1_KNF").arg(level));
            core::ApplyColumnTitles(&titles, Zam.grid);
            core::SetExtraFieldTitles(dbgMag);
            core::SetExtraFieldTitles(Czesci.grid);
            FillWarehouseSelector(0);
        },
        start);
    // A receipt or an order whose cancel had to wait is gone from the stock and the lists.
    ReadAgainWhenDocumentsWithdrawn(this, [this] { readTabAndStock(); });
}

TfmMag::TabList* TfmMag::tabList(int tabIndex) {
    TabList* lists[] = {&Czesci, &Zam, &Pz, &Wz, &Rez, &Mas, &Inne, &Ppz};
    return tabIndex >= 0 && tabIndex < 8 ? lists[tabIndex] : nullptr;
}

TxDataSet* TfmMag::shownTabList() {
    TabList* list = tabList(pcMag->currentIndex());
    return list ? list->query : nullptr;
}

void TfmMag::FillWarehouseSelector(int warehouseId) {
    QString selected = kAll;
    if (warehouseId > 0)
        selected = IsWarehouseActive(warehouseId) ? QString::number(warehouseId)
                                                  : QString::number(GetFirstActiveWarehouseId());
    // Not read, the selector offers nothing (not every warehouse): the lists it restricts
    // are not read until it is.
    const auto notRead = [this](const platform::db::DbError& failure) {
        m_warehousesNotRead = failure;
        cbMag->clear();
        m_warehousesJustFailed = true;
        core::SingleShot(0, this, [this] { m_warehousesJustFailed = false; });
    };
    core::UserRestriction user;
    try {
        user = core::ReadUserRestriction(core::RestrictedTo::Warehouses,
                                         QStringLiteral("Magazyn: wybór magazynu"));
    } catch (const platform::db::DbError& e) {
        core::ShowReadFailure(e);
        notRead(e);
        return;
    }
    m_warehousesNotRead.reset();
    const QString all = QStringLiteral("...WSZYSTKIE...");
    const QString byWarehouse = QStringLiteral("...WSZYSTKO Z PODZIAŁEM NA MAGAZYNY...");
    const core::DatabaseFailureMark failures;
    core::FillComboWithComboIds(
        cbMag, WarehouseChoiceStatement(WarehousesConditionsOf(user, QStringLiteral("id_mgz"))),
        selected, all, byWarehouse);
    // A user of one warehouse has it chosen; his warehouses not read leave none chosen, never
    // "...WSZYSTKIE...".
    QString own;
    if (!failures.failed() && !user.Employee.isEmpty() &&
        ReadOnlyWarehouseOfEmployee(user.Employee, own))
        core::SelectByComboId(cbMag, own);
    if (failures.failed()) {
        const platform::db::LastFailure last = platform::db::lastFailureOnThisThread();
        notRead(platform::db::DbError(last.message, QString(), last.code));
    }
}

QString TfmMag::GetSelectedWarehouseId() const {
    const QString id = core::SelectedComboId(cbMag);
    return core::IsPositiveId(id) == 1 ? id : QString();
}

void TfmMag::RefreshStock(bool keepPosition) {
    // The warehouses and the view come with the list's restriction (stockRestriction).
    QStringList& conditions = rdMag->AddConditions();
    conditions.clear();
    if (unfolded(pnlFiltrowanie)) {
        const char* filters[] = {nullptr, " stan > 0 ", " stan <= 0 ", " stan < stan_min_cze ",
                                 " zarezerwowano > 0 "};
        const int item = rgMag->checkedId();
        if (item > 0 && item < 5)
            conditions << QString::fromLatin1(filters[item]);
        if (core::IsPositiveId(m_machineFilter) == 1)
            conditions << PartsOfMachineCondition(m_machineFilter);
    }
    rdMag->Refresh(keepPosition);
    // Warehouse and part names shown whole.
    core::FitColumnsToTexts(dbgMag);
}

void TfmMag::restrictionNotRead(const platform::db::DbError& failure) {
    m_restrictionNotRead = true;
    throw failure;
}

QStringList TfmMag::userWarehouses(const QString& column) {
    readWarehousesAgain();
    if (m_warehousesNotRead)
        restrictionNotRead(*m_warehousesNotRead);
    try {
        return UserWarehousesConditions(QStringLiteral("Magazyn: magazyny użytkownika"), column);
    } catch (const platform::db::DbError& e) {
        core::ShowReadFailure(e);
        restrictionNotRead(e);
    }
}

QStringList TfmMag::stockRestriction() {
    m_restrictionNotRead = false;
    readWarehousesAgain();
    if (m_warehousesNotRead)
        restrictionNotRead(*m_warehousesNotRead);
    const QString w = core::SelectedComboId(cbMag);
    // Every warehouse together shows a part once; otherwise a part shows once per warehouse.
    if (w == kAll) {
        rdMag->SetViewName(QStringLiteral("qMagazynGr"));
        rdMag->SetRowKey({});
        return {};
    }
    rdMag->SetRowKey({QStringLiteral("id_cze"), QStringLiteral("ID_MGZ")});
    rdMag->SetViewName(QStringLiteral("qMagazyn"));
    QStringList conditions;
    if (w != kAllByWarehouse)
        conditions << QStringLiteral(" ID_MGZ = ") + core::SqlId(w);
    conditions << userWarehouses(QStringLiteral("id_mgz"));
    conditions << QStringLiteral(" AKTYWNY_MGZ = true ");
    return conditions;
}

QStringList TfmMag::documentsRestriction(const QString& suffix) {
    QStringList conditions = userWarehouses(QStringLiteral("id_mgz_") + suffix.toLower());
    conditions << QStringLiteral(" AKTYWNY_MGZ = true ");
    const QString w = GetSelectedWarehouseId();
    if (!w.isEmpty())
        conditions << QStringLiteral(" ID_MGZ_") + suffix + QStringLiteral(" = ") + w +
                          QStringLiteral(" ");
    return conditions;
}

QStringList TfmMag::movementsRestriction() {
    QStringList conditions = userWarehouses(QStringLiteral("id_mgz"));
    const QString w = GetSelectedWarehouseId();
    if (!w.isEmpty())
        conditions << QStringLiteral(" ID_MGZ = ") + w + QStringLiteral(" ");
    return conditions;
}

void TfmMag::declareRestrictions() {
    rdMag->SetRestriction(QStringLiteral("Magazyn: stan"), [this] { return stockRestriction(); });
    Pz.rd->SetRestriction(QStringLiteral("Magazyn: PZ"),
                          [this] { return documentsRestriction(QStringLiteral("PZ")); });
    Wz.rd->SetRestriction(QStringLiteral("Magazyn: WZ"),
                          [this] { return documentsRestriction(QStringLiteral("WZ")); });
    Rez.rd->SetRestriction(QStringLiteral("Magazyn: rezerwacje"), [this] {
        QStringList conditions{QStringLiteral("id_cze_rez = :ID_CZE")};
        return conditions + userWarehouses(QStringLiteral("id_mgz_rez"));
    });
    Ppz.rd->SetRestriction(QStringLiteral("Magazyn: ruchy"),
                           [this] { return movementsRestriction(); });
    // The current part's machines and its stock in the other active warehouses.
    Mas.rd->SetRestriction(QStringLiteral("Magazyn: maszyny części"),
                           [] { return QStringList{QStringLiteral("id_cze_m2c = :ID_CZE")}; });
    Inne.rd->SetRestriction(QStringLiteral("Magazyn: stany w innych magazynach"), [] {
        return QStringList{QStringLiteral(" id_cze = :ID_CZE "),
                           QStringLiteral(" id_mgz <> :ID_MGZ"),
                           QStringLiteral(" AKTYWNY_MGZ = true ")};
    });
}

void TfmMag::RefreshTab(bool keepPosition) {
    const int tab = pcMag->currentIndex();
    // The tabs follow the stock's current part: a stock not read before (its read or the
    // user's warehouses failed) is read again first.
    // Not read, the tab is not read either: it says so, with the stock's cause.
    if (qMag->NotRead() && !m_warehousesJustFailed) {
        try {
            // On the part that was current before the stock's read failed.
            RefreshStock(true);
        } catch (const platform::db::DbError& e) {
            if (TabList* list = tabList(tab))
                list->query->LeaveNotRead(e);
            throw;
        }
    }
    // The warehouses of the receipts, issues, reservations and movements come with each
    // list's restriction (declareRestrictions); here only the tab's filters.
    switch (tab) {
        case 1: {
            QStringList& c = Zam.rd->UserConditions();
            c.clear();
            if (unfolded(paZam)) {
                addDateBound(c, dtZamDo, QStringLiteral("DATA_ZAM"), true);
                addDateBound(c, dtZamOd, QStringLiteral("DATA_ZAM"), false);
                if (grStatus->checkedId() == 1)
                    c << QStringLiteral(" DATA_REALIZACJI_ZAM IS NULL ");
                else if (grStatus->checkedId() == 2)
                    c << QStringLiteral(" DATA_REALIZACJI_ZAM IS NOT NULL ");
            }
            break;
        }
        case 2:
        case 3: {
            const QString suffix = tab == 2 ? QStringLiteral("PZ") : QStringLiteral("WZ");
            QStringList& c = (tab == 2 ? Pz : Wz).rd->UserConditions();
            c.clear();
            if (unfolded(tab == 2 ? paPz : paWz)) {
                addDateBound(c, tab == 2 ? dtPzDo : dtWzDo, QStringLiteral("DATA_") + suffix, true);
                addDateBound(c, tab == 2 ? dtPzOd : dtWzOd, QStringLiteral("DATA_") + suffix,
                             false);
            }
            break;
        }
        case 7: {
            QStringList& c = Ppz.rd->UserConditions();
            c.clear();
            const bool currentPart = !unfolded(paPzWz) || !ckPowiazane->isChecked();
            Ppz.query->SetMasterSource(currentPart ? qMag : nullptr);
            if (currentPart)
                c << QStringLiteral(" ID_CZE = :ID_CZE ");
            if (unfolded(paPzWz)) {
                addDateBound(c, dtpPzWzDo, QStringLiteral("DATA"), true);
                addDateBound(c, dtpPzWzOd, QStringLiteral("DATA"), false);
            }
            break;
        }
        case 8: {
            if (Lokalizacje) {
                Lokalizacje->RefreshList(0);
                return;
            }
            core::TStringMap params{{QStringLiteral("_@FK_FIELD"), QStringLiteral("FK_CZN")},
                                    {QStringLiteral("_@FK_VALUE"), QStringLiteral("ID_CZE")},
                                    {QStringLiteral("ZALEZNA"), QStringLiteral("1")}};
            Lokalizacje = Interface::DetListSimple<TfmLklLst>(&params, pcMag->widget(8), qMag);
            return;
        }
        default:
            break;
    }
    if (TabList* list = tabList(tab))
        list->rd->Refresh(keepPosition);
}

void TfmMag::refreshTabInSlot(bool keepPosition) {
    core::RunInSlot([this, keepPosition] { RefreshTab(keepPosition); });
}

void TfmMag::ClearTabSearches() {
    for (TabList* list : {&Zam, &Pz, &Wz, &Ppz}) {
        const QSignalBlocker block(list->edit);
        list->edit->clear();
        list->combo->setCurrentIndex(0);
    }
}

void TfmMag::showAllIn(TabList& list) {
    {
        const QSignalBlocker block(list.edit);
        list.edit->clear();
        list.combo->setCurrentIndex(0);
    }
    readTabAndStock();
}

void TfmMag::pcMagChanging(int tabIndex) {
    if (TabList* list = tabList(tabIndex))
        list->query->Close();
}

void TfmMag::pcMagChange(int) {
    // The searches are emptied before the chosen tab is read, so that a read that fails leaves
    // no search behind in a box it empties afterwards: the next choice of a tab reads it with
    // the search its box shows.
    ClearTabSearches();
    RefreshTab(false);
}

void TfmMag::cbMagSelect() {
    ReadListsAgain(
        {{qMag, [this] { RefreshStock(false); }}, {shownTabList(), [this] { RefreshTab(false); }}});
}

void TfmMag::rgMagClick() {
    RefreshStock(true);
}

void TfmMag::sbMasClick() {
    core::TStringMap map;
    if (PickMachine(&map, this) < 1)
        return;
    const QString machine = core::SqlId(core::PeekMapValue(&map, QStringLiteral("ID_MAS")));
    if (machine.isEmpty())
        return;
    edMas->setText(core::PeekMapValue(&map, QStringLiteral("KOD_MAS")));
    m_machineFilter = machine;
    RefreshStock(true);
}

bool TfmMag::readWarehousesAgain() {
    if (m_warehousesNotRead && !m_warehousesJustFailed)
        FillWarehouseSelector(0);
    return !m_warehousesNotRead;
}

void TfmMag::sbPokazWszystkoClick() {
    // The user's warehouses not read before are read again first.
    if (m_warehousesNotRead)
        FillWarehouseSelector(0);
    clearSearch();
    edMas->clear();
    rgMag->button(0)->setChecked(true);
    m_machineFilter = QStringLiteral("0");
    RefreshStock(true);
}

void TfmMag::pnlFiltrowanieChangeState() {
    if (pnlFiltrowanie->Folded()) {
        // The filters go with the panel, and the rows they hid come back at once.
        const bool filtered = rgMag->checkedId() > 0 || core::IsPositiveId(m_machineFilter) == 1;
        m_machineFilter = QStringLiteral("0");
        edMas->clear();
        rgMag->button(0)->setChecked(true);
        if (filtered)
            RefreshStock(true);
    }
}

void TfmMag::xpnlSzczegolyChangeState() {
    fitDetailsWidth();
    FitFoldedContent(xpnlSzczegoly, xpnlSzczegolyIn);
}

void TfmMag::fitDetailsWidth() {
    if (xpnlSzczegoly->Folded())
        return;
    // Wide enough for the captions and the current row's values, beside the arrow and a
    // scroll bar; it grows as longer values come, up to a third of the frame.
    const int wanted = dbdMagazyn->TextsWidth() + TXPanel::FoldedSize +
                       style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 12;
    const int width = std::min(wanted, std::max(kDetailsWidth, this->width() / 3));
    if (width <= xpnlSzczegoly->PanelSize())
        return;
    xpnlSzczegoly->SetUnfoldedSize(width);
    xpnlSzczegoly->SetPanelSize(width);
    FitFoldedContent(xpnlSzczegoly, xpnlSzczegolyIn);
}

void TfmMag::sbExcelClick() {
    if (core::MainForm)
        core::MainForm->ExportGridToExcelDirect(dbgMag, QStringLiteral("Magazyn"));
}

void TfmMag::sbDrukujMaszynyClick() {
    if (core::MainForm)
        core::MainForm->AskAndPrintGrid(dbgMag, QStringLiteral("Wydruk: Magazyn"), 8, nullptr,
                                        false);
}

void TfmMag::sbDodajClick() {
    if (!core::MainForm || !core::MainForm->CheckModuleRight(QStringLiteral("G")))
        return;
    if (Interface::EdcSimple<TfrMgzEdc>(QStringLiteral("0"), nullptr, this) > 0)
        FillWarehouseSelector(0);
}

void TfmMag::LMDSpeedButton1Click() {
    // A selector not read offers no warehouse, which is not every warehouse: it is read again
    // first, and nothing is shown while it cannot be.
    if (m_warehousesNotRead || cbMag->count() == 0) {
        FillWarehouseSelector(0);
        if (m_warehousesNotRead || cbMag->count() == 0)
            return;
    }
    const QString id = core::SelectedComboId(cbMag);
    QString title = QStringLiteral("Wartość magazynu ");
    core::TStringMap params;
    if (core::IsPositiveId(id) == 1) {
        params[QStringLiteral("_@WARUNEK#1")] =
            QStringLiteral(" id_mgz_pz = ") + id + QStringLiteral(" ");
        title += cbMag->currentText();
    }
    params[QStringLiteral("_@TITLE#")] = title;
    params[QStringLiteral("_@FULLSCREEN#")] = QStringLiteral("1");
    params[QStringLiteral("_@ZAMKNIJ#")] = QStringLiteral("1");
    ShowStockValue(&params, this);
}

void TfmMag::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    pnlInfo->setFixedHeight(std::max(0, height() / 2));
}

bool TfmMag::hasRows(const TabList& list) {
    return list.query->Active() && !list.query->IsEmpty();
}

bool TfmMag::checkWarehouseRight() {
    return core::MainForm && core::MainForm->CheckModuleRight(QStringLiteral("G"));
}

QString TfmMag::warehouseForNewDocument() {
    const QString warehouse = GetSelectedWarehouseId();
    const core::DatabaseFailureMark failures;
    if (IsActiveWarehouseId(warehouse))
        return warehouse;
    // Not read (the cause told) is not "no warehouse chosen".
    if (!failures.tellIfFailed())
        core::ShowAlert(core::AlertError, QStringLiteral("Proszę wybrać magazyn!"));
    return QString();
}

// A document editor commits each write at once and its cancel undoes them: after a cancel
// as after a save the tab and the stock are read again.
void TfmMag::addDocument(const DocumentTab& tab) {
    if (!checkWarehouseRight())
        return;
    tab.add(this);
    stockChanged(*tab.list, true);
}

void TfmMag::editDocument(const DocumentTab& tab) {
    if (!MayEditDocuments() || !hasRows(*tab.list))
        return;
    tab.edit(this, tab.list->query->FieldText(tab.key));
    stockChanged(*tab.list, true);
}

void TfmMag::deleteDocuments(const DocumentTab& tab) {
    if (!MayDeleteDocuments() || !hasRows(*tab.list))
        return;
    // Each marked document is deleted or refused on its own.
    if (DeleteMarkedRows(
            tab.list->rd, tab.key, tab.deleteQuestion,
            [this, &tab](const QString& id) { tab.remove(this, id); }, tab.list->grid))
        stockChanged(*tab.list, tab.keepAfterDelete);
}

void TfmMag::stockChanged(TabList& list, bool keepPosition) {
    ReadListsAgain({{qMag, [this] { rdMag->Refresh(true); }},
                    {list.query, [&list, keepPosition] { list.rd->Refresh(keepPosition); }}});
}

void TfmMag::readTabAndStock() {
    ReadListsAgain(
        {{shownTabList(), [this] { RefreshTab(true); }}, {qMag, [this] { RefreshStock(true); }}});
}

}  // namespace warehouse
