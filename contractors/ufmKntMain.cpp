/*
 * Extends the contractor list with a toolbar, a filter panel and two tabs that show the rentals
 * and the linked machines of the current contractor. In each tab buildTabs joins a grid, a dataset
 * and a refresh component, and the dataset takes qMain as its master, which supplies :ID_KNT.
 * AfterInit loads both tabs for the first time; later reads come from the check box, the title
 * clicks and the changes of links. LinkMachine and UnlinkMachine do the database work and answer
 * with codes, while the click handlers see to the rights, the choice of the machine and the
 * question.
 */
#include "contractors/ufmKntMain.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "contractors/ufrKntMail.h"
#include "core/Connect.h"
#include "core/DatabaseErrors.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "framework/ModuleFrame.h"
#include "framework/TakenRows.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "framework/uSlowniki.h"
#include "platform/controls/XPanel.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/Icons.h"

namespace contractors {

namespace {

// A read-only grid of a tab, ordered by its list query (a click on a title sorts).
platform::grid::TXDBGrid* tabGrid(QWidget* parent, const char* name) {
    auto* grid = new platform::grid::TXDBGrid(parent);
    grid->setObjectName(QLatin1String(name));
    grid->SetUniqueName(QLatin1String(name));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->SetSortRows(false);
    grid->SetSortData(true);
    grid->SetFormatColumnTitles(true);
    grid->SetShowSortDirection(true);
    return grid;
}

// Ties one view and its key to the dataset and grid of a tab. The component comes back without
// conditions: the caller adds the one that binds it to the contractor before the first Refresh.
// The parent owns it.
TADORefreshData* tabQuery(QObject* parent, const char* name, const QString& view,
                          const QString& key, TxDataSet* query, platform::grid::TXDBGrid* grid) {
    auto* component = new TADORefreshData(parent);
    component->setObjectName(QLatin1String(name));
    component->SetViewName(view);
    component->SetPrimaryKey(key);
    component->SetMainQuery(query);
    component->SetMainGrid(grid);
    component->SetSortData(true);
    return component;
}

}  // namespace

TfmKntMain::TfmKntMain(core::TStringMap* params, QWidget* owner) : TfmKntLst(params, owner) {
    setObjectName(QStringLiteral("TfmKntMain"));
    paTitle->hide();
    SetMultiSelect(true);

    ShowMainWindowListPrint(this, QStringLiteral("Kontrahenci"), QStringLiteral("qKontrahenci"));
    // The cast is unchecked, so paSearch must carry a QHBoxLayout here.
    auto* bar = static_cast<QHBoxLayout*>(paSearch->layout());
    sbEmail = NewToolButton(paSearch, "sbEmail", QStringLiteral("Email"), "mail-message");
    bar->addWidget(sbEmail);
    BindClick(sbEmail, [this] { sbEmailClick(); });
    AddListSendRemarksButton(this, "dialog-question");
    // A double click goes through the same handler as the edit command, so the check of the rights
    // holds for it too.
    core::Connect(dbMain, &platform::grid::TXDBGrid::OnDblClick, this, [this] { sbEdytujClick(); });

    AddListFrozenConditionsFilter(this, "pnlFiltr");
    buildTabs();
}

// Creates both tabs without reading any data; the first read waits for AfterInit. Each dataset
// needs its master source and its component needs the condition on :ID_KNT before that read.
void TfmKntMain::buildTabs() {
    // Rentals of the current contractor.
    tsWyp = AddDetailPage(QStringLiteral("Wypożyczenia"));
    tsWyp->setObjectName(QStringLiteral("tsWyp"));
    cbNiezwrocone = new QCheckBox(QStringLiteral("Tylko niezwrócone"), tsWyp);
    cbNiezwrocone->setObjectName(QStringLiteral("cbNiezwrocone"));
    // Ticked before the first load, so the tab opens with the rentals not yet returned.
    cbNiezwrocone->setChecked(true);
    tsWyp->layout()->addWidget(cbNiezwrocone);
    dbWyp = tabGrid(tsWyp, "dbWyp");
    for (const auto& [field, title] : RentalDetailColumns())
        dbWyp->AddColumn(QLatin1String(field), QString::fromUtf8(title), 110);
    dbWyp->SetFieldName(QStringLiteral("DATA_WYD_WYP"));
    dbWyp->SetColumnNr(0);
    tsWyp->layout()->addWidget(dbWyp);
    qWyp = new TxDataSet(this);
    qWyp->setObjectName(QStringLiteral("qWyp"));
    qWyp->AddGrid(dbWyp);
    // The current row of qMain gives the value of :ID_KNT in the condition below, which is how the
    // tab follows the contractor.
    qWyp->SetMasterSource(qMain);
    rdWyp = tabQuery(this, "rdWyp", QStringLiteral("qWypPraKnt"), QStringLiteral("ID_WYP"), qWyp,
                     dbWyp);
    // The tie to the contractor stands in UserConditions because RefreshRentals clears
    // AddConditions each time. Placed there, it would be lost at the first refresh and the tab
    // would show the rentals of other contractors too.
    rdWyp->UserConditions() << QStringLiteral("id_knt_wyp = :ID_KNT");
    core::Connect(cbNiezwrocone, &QAbstractButton::clicked, this, [this] { RefreshRentals(); });
    // Sorting refreshes rdWyp directly, so the condition last set by RefreshRentals stays in
    // force.
    core::Connect(dbWyp, &platform::grid::TXDBGrid::OnTitleClick, this,
                  [this](int) { rdWyp->Refresh(true); });

    // Machines linked to the current contractor.
    tsMas = AddDetailPage(QStringLiteral("Maszyny"));
    tsMas->setObjectName(QStringLiteral("tsMas"));
    auto* buttons = new QHBoxLayout;
    sbDodajMas =
        NewToolButton(tsMas, "sbDodajMas", QStringLiteral("Dodaj"), QStyle::SP_FileDialogNewFolder);
    sbUsunMas = NewToolButton(tsMas, "sbUsunMas", QStringLiteral("Usuń"), QStyle::SP_TrashIcon);
    buttons->addWidget(sbDodajMas);
    buttons->addWidget(sbUsunMas);
    buttons->addStretch(1);
    static_cast<QVBoxLayout*>(tsMas->layout())->addLayout(buttons);
    dbMas = tabGrid(tsMas, "dbMas");
    // These are machine columns, but a row of this tab is a link: its key is ID_K2M, the id that
    // sbUsunMasClick passes to UnlinkMachine.
    const std::pair<const char*, const char*> machines[] = {
        {"kod_mas", "Kod"},
        {"nazwa_mas", "Nazwa"},
        {"nr_inwentarzowy_mas", "Nr inwentarzowy"},
        {"nr_fabryczny_mas", "Nr fabryczny"},
        {"data_zakupu_mas", "Data zakupu"},
        {"data_odbioru_mas", "Data odbioru"},
        {"rok_produkcji_mas", "Rok produkcji"},
        {"opis_mas", "Opis"}};
    for (const auto& [field, title] : machines)
        dbMas->AddColumn(QLatin1String(field), QString::fromUtf8(title), 110);
    dbMas->SetFieldName(QStringLiteral("kod_mas"));
    dbMas->SetColumnNr(0);
    tsMas->layout()->addWidget(dbMas);
    qMas = new TxDataSet(this);
    qMas->setObjectName(QStringLiteral("qMas"));
    qMas->AddGrid(dbMas);
    qMas->SetMasterSource(qMain);
    rdMas =
        tabQuery(this, "rdMas", QStringLiteral("qKnt2Mas"), QStringLiteral("ID_K2M"), qMas, dbMas);
    rdMas->UserConditions() << QStringLiteral("id_knt_k2m = :ID_KNT");
    BindClick(sbDodajMas, [this] { sbDodajMasClick(); });
    BindClick(sbUsunMas, [this] { sbUsunMasClick(); });
    core::Connect(dbMas, &platform::grid::TXDBGrid::OnTitleClick, this,
                  [this](int) { rdMas->Refresh(true); });
    pcDetails->setCurrentIndex(0);
}

// The reserved first row is no contractor: the module never lists it.
void TfmKntMain::FillAddConditions(int idToLocate, QStringList& addConditions) {
    addConditions << QStringLiteral("id_knt > 1");
    // The base class adds the type boxes. With ckProd ticked the list gets two conditions, "id_knt
    // > 1" and "(TYP_PRO_KNT = True)"; without this call the boxes would have no effect in the
    // module.
    TfmKntLst::FillAddConditions(idToLocate, addConditions);
}

int TfmKntMain::AfterInit() {
    // Goes through RefreshRentals rather than rdWyp->Refresh, because the condition for "Tylko
    // niezwrócone" has to be set before the first read.
    RefreshRentals();
    rdMas->Refresh(false);
    return 1;
}

void TfmKntMain::RefreshRentals() {
    // Cleared first, or the term would be added again at each refresh and would stay after the box
    // was unticked.
    rdWyp->AddConditions().clear();
    if (cbNiezwrocone->isChecked())
        rdWyp->AddConditions() << QStringLiteral("ZWROCONO = false");
    rdWyp->Refresh(false);
}

int TfmKntMain::LinkMachine(const QString& machineId, const QString& contractorId) {
    // Both ids are tested before any SQL is built and then written from the number read, not from
    // the text given: " 12 " goes into the query as 12.
    if (core::IsPositiveId(machineId.trimmed()) != 1 ||
        core::IsPositiveId(contractorId.trimmed()) != 1)
        return -2;
    const QString machine = QString::number(machineId.trimmed().toLongLong());
    const QString contractor = QString::number(contractorId.trimmed().toLongLong());
    core::TStringMap found;
    // Looks for the same pair first, so a machine already linked to the contractor gets no second
    // row. A negative count means that the query failed, which must not be taken for "no link
    // yet", hence the separate -2.
    const int rows = core::SelectToMap(
        &found, QStringLiteral(" select * from knt2mas where id_knt_k2m = ") + contractor +
                    QStringLiteral("  and id_mas_k2m = ") + machine + QStringLiteral(" "));
    if (rows < 0)
        return -2;
    if (rows > 0)
        return -1;
    const core::TStringMap link{{QStringLiteral("ID_KNT_K2M"), contractor},
                                {QStringLiteral("ID_MAS_K2M"), machine}};
    return core::InsertMapGetId(link, QStringLiteral("KNT2MAS"), QStringLiteral("ID_K2M"));
}

int TfmKntMain::UnlinkMachine(const QString& linkId) {
    if (core::IsPositiveId(linkId.trimmed()) != 1)
        return -1;
    // A delete the database refused is told by its cause: the link stays in the list.
    const core::DatabaseFailureMark failures;
    // RunSql must answer 1 for the link to count as removed. On any other answer the failure is
    // told to the user here, so the caller need not show a message.
    if (core::RunSql(QStringLiteral(" delete from knt2mas where id_k2m = ") +
                     QString::number(linkId.trimmed().toLongLong()) + QStringLiteral(" ")) == 1)
        return 1;
    failures.tell();
    return -1;
}

void TfmKntMain::sbDodajMasClick() {
    if (!CanModify())
        return;
    const int contractor = CurrentId();
    if (contractor <= 0)
        return;
    // The map works both ways: "FILTR" goes in with the call, and ID_MAS is read from it after the
    // pick. Any result but 1 ends the handler with nothing linked.
    core::TStringMap map{{QStringLiteral("FILTR"), QStringLiteral("M")}};
    if (PickMachineByKind(&map, this) != 1)
        return;
    const int link = LinkMachine(core::PeekMapValue(&map, QStringLiteral("ID_MAS")),
                                 QString::number(contractor));
    if (link > 0) {
        // Reads the tab again and goes to the new link, whose ID_K2M LinkMachine returned.
        RefreshAndLocate(rdMas, QString::number(link));
        return;
    }
    core::ShowAlert(core::AlertWarning,
                    QStringLiteral(" Powiązanie maszyny z kontrahentem już istnieje !"));
}

void TfmKntMain::sbUsunMasClick() {
    // Without an open dataset or a row in it there is no link to remove, so nothing is asked.
    if (!qMas->Active() || qMas->IsEmpty())
        return;
    if (!CanModify())
        return;
    // The id is taken before the question, and the delete below uses this taken value instead of
    // asking the grid again for its current row.
    TakenRows link = TakenRows::Current(rdMas, {QStringLiteral("ID_K2M")});
    if (!link.Ask(QStringLiteral("Czy usunąć wybraną pozycję?")))
        return;
    if (link.KeepOnFile())
        UnlinkMachine(link.value(QStringLiteral("ID_K2M")));
    // Runs after a failed delete as well, so the tab shows what the database holds. Answering no
    // leaves earlier, without a refresh.
    rdMas->Refresh(false);
}

void TfmKntMain::sbEmailClick() {
    // The window has no owner and lives on the stack, so it is destroyed when the handler ends. It
    // gets nothing from the list, neither the current row nor the selection.
    TfrKntMail letter(nullptr);
    letter.Execute();
}

}  // namespace contractors
