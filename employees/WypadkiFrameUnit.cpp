/*
 * Shows the list of accidents and runs its add, edit, delete, print and export commands. The
 * constructor hands buildForm to startList; buildForm describes the parts in specs, and the
 * framework fills this frame's pointers through the addresses in them. Changes of the filters lead
 * to RefreshList, which rebuilds the conditions of rdWypadki and requeries. Editing goes to the
 * modal TPokazWypadekForm and deleting to DeleteAccident, and both requery the list after success.
 */
#include "employees/WypadkiFrameUnit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/MainFormServices.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/WriteTransaction.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "core/uLogAppGrid.h"
#include "employees/PracownicyGui.h"
#include "employees/WypadekFormUnit.h"
#include "framework/DBDetails.h"
#include "framework/FormInput.h"
#include "framework/MachineFilter.h"
#include "framework/ModuleFrame.h"
#include "framework/TFrozenConditionsPanel.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "framework/WorkList.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XPanel.h"
#include "platform/db/JetValue.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/Icons.h"

namespace employees {

namespace {

// Serves both as the list's key and as the field from which edit and delete take the id, so the
// list's view must supply it.
const QString kKey = QStringLiteral("id_wyp");
const QString kDateField = QStringLiteral("data_wypadku_wyp");

}  // namespace

TWypadkiFrame::TWypadkiFrame(QWidget* owner) : ModuleFrame(owner) {
    setObjectName(QStringLiteral("TWypadkiFrame"));
    // The addresses of the pointers are passed, not their values: dbdWypadki and qWypWypadki are
    // still null until buildForm has run.
    startList([this] { buildForm(); }, {&dbdWypadki, &qWypWypadki, [this] { RefreshList(false); }});
}

void TWypadkiFrame::buildForm() {
    ModuleFrameBuilder frame(this);
    TopBarSpec bar = standardTopBar(
        {AddCommand(&sbDodaj, [this] { sbDodajClick(); }),
         EditCommand(&sbEdytuj, [this] { sbEdytujClick(); }),
         DeleteCommand(&sbUsun, [this] { sbUsunClick(); }),
         PrintCommand(
             &sbDrukujMaszyny, [this] { sbDrukujMaszynyClick(); }, QStyle::SP_FileIcon),
         ExcelCommand(
             &sbExcel, [this] { sbExcelClick(); }, QStyle::SP_DialogSaveButton)},
        &dbgWypadki, [this] { RefreshList(false); });
    bar.colour = DialogColor();
    frame.topBar(bar);

    // The filter panel with the machine kind in its header.
    FilterPanelSpec filter = standardFilter();
    filter.machineKind = &grRodzaj;
    filter.kindChosen = [this] { grRodzajChange(); };
    filter.fill = [this](QWidget* body, QHBoxLayout* row) {
        // The check box comes back through the address of cbWypadki, the pickers and the button
        // through the result. RefreshList uses the check box without a null test, so this must
        // have run before the first refresh.
        const DateRangeFilter range =
            AddDatesFilter(body, row, {{&cbWypadki, "cbWypadki", "Data wypadku"}},
                           platform::ui::Icon(QStyle::SP_ArrowForward));
        xdtPocz = range.from;
        xdtKon = range.to;
        sbFiltruj = range.filter;
    };
    // The kind choice 20 pixels after the caption.
    const FilterPanelParts filterParts = frame.filterPanel(filter);
    // Relies on the header's second item being a spacer: spacerItem() answers null for any other
    // item, so a change in the order of the header breaks this line.
    filterParts.header->itemAt(1)->spacerItem()->changeSize(20, 0, QSizePolicy::Fixed,
                                                            QSizePolicy::Minimum);
    // A spacer's new size takes effect only once its layout is invalidated.
    filterParts.header->invalidate();

    ListGridSpec grid;
    grid.grid = &dbgWypadki;
    grid.name = "dbgWypadki";
    grid.layoutName = QStringLiteral("dbgWypWypadki");
    grid.columns = {{"data_wypadku_wyp", "Data", 114},   {"nazwa_mas", "Nazwa Maszyny", 150},
                    {"kod_mas", "Kod Maszyny", 122},     {"rodzaj_mas_text", "Rodzaj", 80},
                    {"przyczyna_wyp", "Przyczyna", 150}, {"okolicznosci_wyp", "Okoliczności", 150},
                    {"uwagi_wyp", "Uwagi", 150}};
    grid.sortField = kDateField;
    grid.menu = &pmGridZaznacz;
    DetailsSpec details;
    details.panel = &pnlSzczegoly;
    details.content = &pnlSzczegolyInner;
    details.scroller = &PageScroller1;
    details.details = &dbdWypadki;
    details.caption = QStringLiteral("S Z C Z E G Ó Ł Y");
    details.detailsName = "dbdWypadki";
    frame.listWithDetails(grid, details);
    // Must follow listWithDetails, which sets dbgWypadki through grid.grid. The time is shown to
    // the minute, as in "2024-03-05  10:15".
    dbgWypadki->SetDisplayFormat(kDateField, QStringLiteral("YYYY-MM-dd  HH:mm"));
    takeListKeys([this] { return hasRows(); }, [this] { sbDodajClick(); },
                 [this] { sbEdytujClick(); }, [this] { sbUsunClick(); });

    ModuleListSpec list;
    list.query = &qWypWypadki;
    list.queryName = "qWypWypadki";
    list.rd = &rdWypadki;
    list.rdName = "rdWypadki";
    list.view = QStringLiteral("qWypWypadki");
    list.key = kKey;
    list.conditionsChanged = [this] { RefreshList(false); };
    list.edit = [this] { sbEdytujClick(); };
    list.keyUp = [this](int key, Qt::KeyboardModifiers modifiers) {
        dbgWypadkiKeyUp(key, modifiers);
    };
    list.titleClick = [this] { RefreshList(true); };
    frame.list(list);
    // Needs rdWypadki, which frame.list has just set. The restriction is registered here once;
    // RefreshList does not repeat it when it rebuilds its own conditions.
    RestrictToUserMachines(rdWypadki, QStringLiteral("Wypadki"), QStringLiteral("id_mas_wyp"));

    // sbFiltruj is assigned in the fill callback of the filter panel, so the connection can't be
    // made earlier.
    core::Connect(sbFiltruj, &QAbstractButton::clicked, this, &TWypadkiFrame::sbFiltrujClick);
}

void TWypadkiFrame::RefreshList(bool keepPosition) {
    // This is a reference to the list held by rdWypadki, so the additions below take effect
    // without being handed back. It is emptied first, or the conditions of earlier refreshes would
    // pile up.
    QStringList& conditions = rdWypadki->AddConditions();
    conditions.clear();
    if (cbWypadki->isChecked()) {
        const QDate from = xdtPocz->pickerDate();
        const QDate to = xdtKon->pickerDate();
        if (!CheckFilterPeriod(from, to))
            return;
        // The whole "Do:" day: up to the start of the next one.
        conditions << QStringLiteral("data_wypadku_wyp >= cdate(") + core::DateLiteral(from) +
                          QStringLiteral(") and data_wypadku_wyp < cdate(") +
                          core::DateLiteral(to.addDays(1)) + QStringLiteral(")");
    }
    // Production lines (kind 2) are listed only under "Wszystko".
    switch (grRodzaj->checkedId()) {
        // The button's id is not the stored kind: 1 asks for kind 0 and 2 for kind 1, while 3
        // happens to match. Button 0, or none checked (checkedId answers -1), adds no condition.
        case 1:
            conditions << QStringLiteral("rodzaj_mas = 0");
            break;
        case 2:
            conditions << QStringLiteral("rodzaj_mas = 1");
            break;
        case 3:
            conditions << QStringLiteral("rodzaj_mas = 3");
            break;
        default:
            break;
    }
    rdWypadki->Refresh(keepPosition);
}

bool TWypadkiFrame::hasRows() const {
    // A query that is not open counts as having no rows, and IsEmpty is then not asked.
    return qWypWypadki->Active() && !qWypWypadki->IsEmpty();
}

bool TWypadkiFrame::canModify() {
    // Without a main form nobody can modify, so the commands that ask here do nothing.
    return core::MainForm && core::MainForm->CheckModuleRight(QStringLiteral("W"));
}

void TWypadkiFrame::OpenAccident(const QString& accidentId) {
    TPokazWypadekForm editor;
    // Execute answers 1 also when nothing had to be written, so a requery doesn't mean the
    // accident was changed.
    if (editor.Execute(accidentId, 400) == 1)
        RefreshList(true);
}

void TWypadkiFrame::sbDodajClick() {
    if (canModify())
        OpenAccident(QStringLiteral("0"));
}

void TWypadkiFrame::sbEdytujClick() {
    // hasRows comes first, so that an empty list ends quietly before the right is checked, which
    // can bring up a message.
    if (!hasRows() || !canModify())
        return;
    OpenAccident(qWypWypadki->FieldText(kKey));
}

void TWypadkiFrame::sbUsunClick() {
    if (!hasRows() || !canModify())
        return;
    // The result of DeleteAccident is dropped in the callback, so one accident that can't be
    // deleted does not stop those after it.
    DeleteMarkedRows(
        rdWypadki, kKey, QStringLiteral("Czy na pewno chcesz usunąć wybrany(e) wypadek(ki)?"),
        [this](const QString& id) { DeleteAccident(id); }, dbgWypadki);
}

int TWypadkiFrame::DeleteAccident(const QString& accidentId) {
    // An id that is not a number becomes empty here and ends with -1 before any SQL is built from
    // it.
    const QString id = NumberOr(accidentId, QString());
    if (id.isEmpty())
        return -1;
    core::TDMMaszyny& dm = *core::DMMaszyny;
    // The accident and its people go together or not at all.
    if (!core::RunWriteTransaction(QStringLiteral("Wypadek nie został poprawnie usunięty"), [&] {
            // The rows of wyp2pra refer to the accident and go first. The && skips the second
            // delete when the first fails, and a false result makes the transaction fail as a
            // whole.
            return dm.DoDelete(QStringLiteral("DELETE FROM wyp2pra WHERE id_wyp_w2p = ") + id) &&
                   dm.DoDelete(QStringLiteral("DELETE FROM wypadki WHERE id_wyp = ") + id);
        }))
        return -1;
    RefreshList(false);
    return 1;
}

void TWypadkiFrame::sbDrukujMaszynyClick() {
    // The options offer the kind's own title ("Wypadki"); the caption names the print.
    if (core::MainForm)
        core::MainForm->AskAndPrintGrid(dbgWypadki, QStringLiteral("Wydruk: Wypadki"), 4, nullptr,
                                        false);
}

void TWypadkiFrame::sbExcelClick() {
    if (core::MainForm)
        core::MainForm->ExportGridToExcel(dbgWypadki, QStringLiteral("qWypWypadki"));
}

void TWypadkiFrame::sbPokazWszystkoClick() {
    // The kind choice is left alone, so RefreshList adds its condition again: with "Narzędzia"
    // chosen, the list still shows that kind only.
    cbWypadki->setChecked(false);
    clearSearch();
    rdWypadki->AddConditions().clear();
    RefreshList(false);
}

void TWypadkiFrame::sbFiltrujClick() {
    RefreshList(false);
}

void TWypadkiFrame::grRodzajChange() {
    // Asks to keep the current row, unlike the filter button, which goes to the first one.
    RefreshList(true);
}

void TWypadkiFrame::dbgWypadkiKeyUp(int key, Qt::KeyboardModifiers modifiers) {
    core::GridSelectionKeyUp(key, modifiers, dbgWypadki);
}

}  // namespace employees
