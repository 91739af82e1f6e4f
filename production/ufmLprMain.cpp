/*
 * Shows the production lines in a master grid and, under it, eleven tabs that follow the grid's
 * current row. The constructor sets up the master list, and buildTabs makes the sheets;
 * components, locations and employees get their grid, query and buttons at once. The other eight
 * receive a list frame when refreshTab first reaches them, tied to the line through a parameter
 * map. Leaving a tab closes its query in TabChanging and entering one reads it again in
 * TabChanged. Handlers that change records first test for a current row and the right, and refresh
 * a list after success.
 */
#include "production/ufmLprMain.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include "calendar/uPowiadomienia.h"
#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/uLogApp.h"
#include "core/uLogAppGrid.h"
#include "framework/ModuleFrame.h"
#include "framework/TFrozenConditionsPanel.h"
#include "framework/TakenRows.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "framework/WorkList.h"
#include "framework/uInterface.h"
#include "framework/uSlowniki.h"
#include "machines/MaszynyFrameServices.h"
#include "platform/controls/XPanel.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "production/LineTabLists.h"
#include "production/uLogLinie.h"
#include "production/ufmLprNapLst.h"
#include "production/ufmLprPrzLst.h"
#include "production/ufmNgrLst.h"
#include "production/ufmPgrLst.h"
#include "production/ufmPowLst.h"
#include "production/ufmPrzezLst.h"
#include "production/ufmWczLprLst.h"
#include "production/ufrLprEdc.h"

namespace production {

namespace {

// The colours of a line with open requests: plain and selected.
constexpr int kMarkedColour = 6183644;
constexpr int kMarkedSelectedColour = 5130972;

// A null, closed or empty query gives false alike, so after a true answer the caller may read
// fields of the current row.
bool hasRows(const TxDataSet* query) {
    return query && query->Active() && !query->IsEmpty();
}

}  // namespace

TfmLprMain::TfmLprMain(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    RestrictToUserMachines(rdMain, QStringLiteral("Linie produkcyjne"), QStringLiteral("id_mas"));
    setObjectName(QStringLiteral("TfmLprMain"));
    TableName = QStringLiteral("MASZYNY");
    KeyField = QStringLiteral("ID_MAS");
    // The same letter is asked for by canChange for the tab buttons; change both together, or the
    // list and its tabs would follow different rights.
    RightsLetter = QStringLiteral("U");
    SetView(QStringLiteral("qMasMaszyny"), QStringLiteral("id_mas"));
    AddColumns(this, {{"kod_mas", "Kod"},
                      {"nazwa_mas", "Nazwa/Oznaczenie"},
                      {"nazwa_gru", "Grupa"},
                      {"ostatnia_lok", "Lokalizacja"},
                      {"organ_odbierajacy_mas", "Odebrał"},
                      {"pra_odp_text", "Pracownik Odpowiedzialny"},
                      {"nr_inwentarzowy_mas", "Numer inwentarzowy"},
                      {"RUCH_MAS_TXT", "W ruchu"},
                      {"data_ur_mas", "Data uruchomienia"},
                      {"opis_mas", "Opis"}});
    SetSortField(QStringLiteral("kod_mas"));
    SetMultiSelect(true);
    paTitle->hide();
    // Runs for each cell drawn. A record whose KOLORUJ is not 0 gets one of the two marked
    // colours, the second when the cell is selected; otherwise the colour stays an invalid QColor,
    // which PaintGridCell receives as "no colour of its own". HasRecord comes first so that no
    // field is asked of a record the grid does not hold.
    dbMain->SetOnDrawColumnCell([this](QPainter& painter, const QRect& rect, int recNo, int column,
                                       const platform::grid::TGridDrawState& state) {
        QColor colour;
        if (dbMain->HasRecord(recNo) &&
            dbMain->FieldValue(recNo, QStringLiteral("KOLORUJ")).toInt() != 0)
            colour = platform::ui::winColor(state.selected ? kMarkedSelectedColour : kMarkedColour);
        core::PaintGridCell(*dbMain, painter, rect, recNo, column, state, colour);
    });

    ShowMainWindowListPrint(this, QStringLiteral("Linie produkcyjne"),
                            QStringLiteral("qMasMaszyny"));
    AddListSendRemarksButton(this, "mail-message");
    AddListFrozenConditionsFilter(this, "paFiltr");
    buildTabs();
}

// The row joins the sheet's own layout, which takes ownership of it. The cast is unchecked: the
// sheet must already have a QVBoxLayout. Call this before the grid is added to the same layout,
// since widgets stack in the order they are added and the buttons belong above.
QHBoxLayout* TfmLprMain::buttonRow(QWidget* sheet) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(2, 2, 2, 2);
    static_cast<QVBoxLayout*>(sheet->layout())->addLayout(row);
    return row;
}

// Makes the sheets first, then the three tabs whose grids live in this frame, and last the key
// handling that needs those grids and buttons to exist.
void TfmLprMain::buildTabs() {
    // The order here decides the tab indexes and must match the Tab enum, because refreshTab and
    // TabChanging choose by index. For example, tsPrz is the fourth entry, so it gets index 3,
    // which is TabInspections. A sheet inserted in the middle shifts the ones after it.
    const std::pair<QWidget**, const char*> sheets[] = {{&tsMas, "Składniki linii produkcyjnej"},
                                                        {&tsLok, "Lokalizacje"},
                                                        {&tsPra, "Pracownicy"},
                                                        {&tsPrz, "Przeglądy"},
                                                        {&tsNap, "Naprawy"},
                                                        {&tsZgl, "Zgłoszenia"},
                                                        {&tsPrzez, "Zdarzenia"},
                                                        {&tsPow, "Powiadomienia"},
                                                        {&tsWydaneCzesci, "Wydane części"},
                                                        {&tsLprNap, "Naprawy składników linii"},
                                                        {&tsLprPrz, "Przeglądy składników linii"}};
    // Object names, parallel to the sheets above: both arrays have eleven entries in the same
    // order. A sheet added without a name here would make the loop read past the end of this
    // array.
    const char* names[] = {"tsMas",   "tsLok", "tsPra",          "tsPrz",    "tsNap",   "tsZgl",
                           "tsPrzez", "tsPow", "tsWydaneCzesci", "tsLprNap", "tsLprPrz"};
    int index = 0;
    for (const auto& [sheet, caption] : sheets) {
        *sheet = AddDetailPage(QString::fromUtf8(caption));
        (*sheet)->setObjectName(QLatin1String(names[index++]));
    }

    // Makes a button, puts it at the end of the row and binds it to a member function. The handler
    // pointer is captured by value because the click comes long after this call has returned.
    const auto button = [this](QHBoxLayout* row, QWidget* sheet, const char* name, const char* hint,
                               const char* icon, void (TfmLprMain::*handler)()) {
        platform::ui::TFlatButton* made =
            NewToolButton(sheet, name, QString::fromUtf8(hint), icon, 26);
        row->addWidget(made);
        BindClick(made, [this, handler] { (this->*handler)(); });
        return made;
    };

    // Components of the line: one row at a time.
    QHBoxLayout* row = buttonRow(tsMas);
    sbWyp = button(row, tsMas, "sbWyp", "Przypisz maszynę do lini", "list-add",
                   &TfmLprMain::sbWypClick);
    sbUsunWyp = button(row, tsMas, "sbUsunWyp", "Usuń powiązanie", "list-remove",
                       &TfmLprMain::sbUsunWypClick);
    sbDrukujWypZwr = button(row, tsMas, "sbDrukujWypZwr", "Drukuj dokument wydania",
                            "document-print", &TfmLprMain::sbDrukujWypZwrClick);
    SpeedButton3 = button(row, tsMas, "SpeedButton3", "Eksportuj do Excel", "x-office-spreadsheet",
                          &TfmLprMain::SpeedButton3Click);
    row->addStretch(1);
    // The condition binds id_lpr_l2m to the ID_MAS of the current row of qMain. The list's key is
    // id_l2m, the link and not the machine, which is why sbWypClick can locate a new row by the id
    // that AddLineComponent returns. Multiple selection is switched off, as sbUsunWypClick takes
    // just the current row.
    DetailList components =
        NewDetailList(tsMas, this, "dbMas", QStringLiteral("qMaszynyLpr"), QStringLiteral("id_l2m"),
                      QStringLiteral("id_lpr_l2m = :ID_MAS"),
                      {{"kod_mas", "Kod"},
                       {"nazwa_mas", "Nazwa"},
                       {"nr_inwentarzowy_mas", "Numer inwentarzowy"},
                       {"nr_fabryczny_mas", "Numer fabryczny"},
                       {"data_zakupu_mas", "Data zakupu"},
                       {"data_odbioru_mas", "Data odbioru"},
                       {"opis_mas", "Opis"}},
                      qMain, [](platform::grid::TXDBGrid* grid) { grid->SetMultiSelect(false); });
    dbMas = components.grid;
    qMas = components.query;
    rdMas = components.rd;
    tsMas->layout()->addWidget(dbMas);

    // Locations and employees: several rows, with the list keys and the selection menu.
    row = buttonRow(tsLok);
    sbDodajLok =
        button(row, tsLok, "sbDodajLok", "Dodaj", "list-add", &TfmLprMain::sbDodajLokClick);
    btEdLok = button(row, tsLok, "btEdLok", "Edytuj", "document-edit", &TfmLprMain::btEdLokClick);
    btUsunLok = button(row, tsLok, "btUsunLok", "Usuń", "edit-delete", &TfmLprMain::btUsunLokClick);
    row->addStretch(1);
    // Bound to the line by id_mas_lok. No grid setup is passed here, unlike for the components;
    // btUsunLokClick reads the grid's selection and can take several ids.
    DetailList locations =
        NewDetailList(tsLok, this, "dbLok", QStringLiteral("qMasLokalizacje"),
                      QStringLiteral("id_lok"), QStringLiteral("id_mas_lok = :ID_MAS"),
                      {{"stala_lok", "Stała"},
                       {"miejsce_lok", "Miejsce"},
                       {"data_od_lok", "Od"},
                       {"data_do_lok", "Do"}},
                      qMain);
    dbLok = locations.grid;
    qLok = locations.query;
    rdLok = locations.rd;
    tsLok->layout()->addWidget(dbLok);

    row = buttonRow(tsPra);
    sbDodajPracownika = button(row, tsPra, "sbDodajPracownika", "Dodaj", "list-add",
                               &TfmLprMain::sbDodajPracownikaClick);
    sbEdytujPracownika = button(row, tsPra, "sbEdytujPracownika", "Edytuj", "document-edit",
                                &TfmLprMain::sbEdytujPracownikaClick);
    sbUsunPracownika = button(row, tsPra, "sbUsunPracownika", "Usuń", "edit-delete",
                              &TfmLprMain::sbUsunPracownikaClick);
    row->addStretch(1);
    // The key id_p2m is the assignment of an employee to the line, not the employee, so editing
    // and deleting here work on the assignment.
    DetailList employees =
        NewDetailList(tsPra, this, "dbPra", QStringLiteral("qMasPracownicy"),
                      QStringLiteral("id_p2m"), QStringLiteral("id_mas_p2m = :ID_MAS"),
                      {{"kod_pra", "Kod"},
                       {"nazwisko_pra", "Nazwisko"},
                       {"imie_pra", "Imię"},
                       {"nazwa_sta", "Stanowisko"},
                       {"czynnosci_p2m", "Obowiązki"},
                       {"uwagi_p2m", "Uwagi"}},
                      qMain);
    dbPra = employees.grid;
    qPra = employees.query;
    rdPra = employees.rd;
    tsPra->layout()->addWidget(dbPra);

    // Copies the pointers as they are now, so this table must stay below the code that creates
    // both grids and their buttons; built earlier it would hold nulls.
    const struct {
        platform::grid::TXDBGrid* grid;
        TxDataSet* query;
        platform::ui::TFlatButton* add;
        platform::ui::TFlatButton* edit;
        platform::ui::TFlatButton* remove;
    } keyed[] = {{dbLok, qLok, sbDodajLok, btEdLok, btUsunLok},
                 {dbPra, qPra, sbDodajPracownika, sbEdytujPracownika, sbUsunPracownika}};
    for (const auto& k : keyed) {
        AddGridSelectionMenu(k.grid, this);
        // The entry k is captured by value: the table is local to this function and is gone when
        // the first key arrives.
        core::Connect(k.grid, &platform::grid::TXDBGrid::OnKeyUp, this,
                      [this, k](int key, Qt::KeyboardModifiers modifiers) {
                          tabGridKeyUp(k.grid, k.query, key, modifiers, k.add, k.edit, k.remove);
                      });
    }
    // Brings the components tab to the front; AfterInit reads its rows.
    pcDetails->setCurrentIndex(TabComponents);
}

bool TfmLprMain::hasLine() const {
    return hasRows(qMain);
}

// Without a main form the answer is false. Handlers that have passed this test may therefore use
// core::MainForm without testing it again, as sbUsunPracownikaClick does.
bool TfmLprMain::canChange() {
    return core::MainForm && core::MainForm->CheckModuleRight(QStringLiteral("U"));
}

// Offers the key to RunListKey first, together with whether the tab has rows. The actions click
// the tab's buttons, so a key takes the same path as the mouse, with the handler's own tests. A
// key that is reported as NotListKey goes on to the grid's selection handling.
void TfmLprMain::tabGridKeyUp(platform::grid::TXDBGrid* grid, TxDataSet* query, int key,
                              Qt::KeyboardModifiers modifiers, platform::ui::TFlatButton* add,
                              platform::ui::TFlatButton* edit, platform::ui::TFlatButton* remove) {
    if (RunListKey(
            key, hasRows(query), [add] { add->click(); }, [edit] { edit->click(); },
            [remove] { remove->click(); }) == ListKeyResult::NotListKey)
        core::GridSelectionKeyUp(key, modifiers, grid);
}

// Narrows the MASZYNY list to lines, then lets the base class add its own conditions. The 2 is the
// same kind that AddLineComponent tests as kLineKind; the two are separate constants and must be
// changed together.
void TfmLprMain::FillAddConditions(int idToLocate, QStringList& addConditions) {
    addConditions << QStringLiteral(" rodzaj_mas = 2 ");
    TxfmLst::FillAddConditions(idToLocate, addConditions);
}

// Reads the three lists that buildTabs created. The other tabs have no list to read at this point,
// as theirs are made in refreshTab.
int TfmLprMain::AfterInit() {
    rdMas->Refresh(false);
    rdLok->Refresh(false);
    rdPra->Refresh(false);
    return 1;
}

// Opens the same editor as EditItem, with "0" in place of a row's id, and hands its result to the
// caller.
int TfmLprMain::AddItem() {
    return Interface::EdcSimple<TfrLprEdc>(QStringLiteral("0"), nullptr, this);
}

int TfmLprMain::EditItem(int id) {
    const int result = Interface::EdcSimple<TfrLprEdc>(QString::number(id), nullptr, this);
    // A line deleted meanwhile on another workstation leaves the list.
    if (result < 0)
        RefreshList(0);
    return result;
}

// Gives 0 when the user declines or when the delete failed through a database fault, otherwise the
// id. A failure that is no fault also gives the id: with DeleteMachine at -1 and fault() false,
// the condition fails and the last line is reached. The mark has to be set before DeleteMachine,
// because it tells of failures from its creation on.
int TfmLprMain::DeleteItem(int id) {
    if (!ConfirmRow(QStringLiteral("Czy usunąć wybraną linię produkcyjną?"), id))
        return 0;
    // Its components, line repairs and line inspections stay. A list that lost no row to a
    // fault of the database (told) is not read again under the same fault.
    const core::DatabaseFailureMark failures;
    if (machines::DeleteMachine(QString::number(id)) < 0 && failures.fault())
        return 0;
    return id;
}

// Takes the tab being left. The three lists owned by this frame have their queries closed
// directly; the tabs filled by refreshTab go through CloseDetailQuery. A new tab with a query of
// its own needs a case here and one in refreshTab.
void TfmLprMain::TabChanging(int tabIndex) {
    switch (tabIndex) {
        case TabComponents:
            qMas->Close();
            break;
        case TabLocations:
            qLok->Close();
            break;
        case TabEmployees:
            qPra->Close();
            break;
        default:
            CloseDetailQuery(tabIndex);
            break;
    }
}

void TfmLprMain::TabChanged(int tabIndex) {
    refreshTab(tabIndex);
}

// Reads the tab's list for the current line, creating it first where it does not exist yet. It is
// the counterpart of TabChanging: a query closed there is opened again here.
void TfmLprMain::refreshTab(int tabIndex) {
    // Builds the parameters that tie a detail list to the line: the column in the detail's data,
    // and the name of the master field it is compared with. The second is the field name ID_MAS,
    // not a value. For inspections the map holds _@FK_FIELD = ID_MID_PGR and _@FK_VALUE = ID_MAS.
    // ZALEZNA is added just for the two lists of component work.
    const auto link = [](const char* field, bool dependent) {
        core::TStringMap map{{QStringLiteral("_@FK_FIELD"), QLatin1String(field)},
                             {QStringLiteral("_@FK_VALUE"), QStringLiteral("ID_MAS")}};
        if (dependent)
            map[QStringLiteral("ZALEZNA")] = QStringLiteral("1");
        return map;
    };
    switch (tabIndex) {
        case TabComponents:
            rdMas->Refresh(false);
            break;
        case TabLocations:
            rdLok->Refresh(false);
            break;
        case TabEmployees:
            rdPra->Refresh(false);
            break;
        case TabRequests:
            // The repairs module's request list, made on the first visit through the seam.
            if (Details[TabRequests]) {
                Details[TabRequests]->RefreshList(0);
            } else {
                // This list comes from another module's service, with a null pointer as the
                // fallback result, so its type is known here only as TxfmLst.
                core::TStringMap map = link("ID_MAS_ZGL", false);
                TxfmLst* list =
                    core::CallModuleService(core::ModuleServices().repairs.RequestsDetailList,
                                            static_cast<TxfmLst*>(nullptr), &map, tsZgl, qMain);
                // When no list comes back the slot in Details stays null, the tab stays empty, and
                // the next visit tries again.
                if (list) {
                    Details[TabRequests] = list;
                    list->MasterFrame = this;
                }
            }
            break;
        // The braces limit the map to this case. Without them the later case labels would jump
        // over its initialisation, which C++ does not allow. The other cases with a map need
        // theirs for the same reason.
        case TabInspections: {
            core::TStringMap map = link("ID_MID_PGR", false);
            Interface::LstDetListSimple<TfmPgrLst>(&map, this, tabIndex);
            break;
        }
        case TabRepairs: {
            core::TStringMap map = link("ID_MID_NGR", false);
            Interface::LstDetListSimple<TfmNgrLst>(&map, this, tabIndex);
            break;
        }
        case TabEvents: {
            core::TStringMap map = link("FK_MAS_PRZEZ", false);
            Interface::LstDetListSimple<TfmPrzezLst>(&map, this, tabIndex);
            break;
        }
        case TabNotifications: {
            core::TStringMap map = link("ID_MAS_M2P", false);
            Interface::LstDetListSimple<TfmPowLst>(&map, this, tabIndex);
            break;
        }
        case TabIssuedParts: {
            core::TStringMap map = link("ID_MAS_PWZ", false);
            Interface::LstDetListSimple<TfmWczLprLst>(&map, this, tabIndex);
            break;
        }
        // Uses the same link column as TabRepairs, ID_MID_NGR. What sets this tab apart is the
        // list class and the ZALEZNA entry that the true argument adds; inspections of components
        // differ from TabInspections in the same way.
        case TabComponentRepairs: {
            core::TStringMap map = link("ID_MID_NGR", true);
            Interface::LstDetListSimple<TfmLprNapLst>(&map, this, tabIndex);
            break;
        }
        case TabComponentInspections: {
            core::TStringMap map = link("ID_MID_PGR", true);
            Interface::LstDetListSimple<TfmLprPrzLst>(&map, this, tabIndex);
            break;
        }
        // An index outside the enum is ignored, such as the -1 that a QTabWidget gives when it has
        // no current page.
        default:
            break;
    }
}

// Lets the user pick a machine and links it to the current line.
void TfmLprMain::sbWypClick() {
    if (!hasLine() || !canChange())
        return;
    // Read before the picker opens, so the link goes to the line that was current at the click,
    // whatever the list does meanwhile.
    const QString line = qMain->FieldText(QStringLiteral("id_mas"));
    // The map serves in both directions: FILTR goes into the picker, and after a result of 1 the
    // chosen machine is read from it as ID_MAS.
    core::TStringMap map{{QStringLiteral("FILTR"), QStringLiteral("MON")}};
    if (PickMachineByKind(&map, this) != 1)
        return;
    // A positive result is the new link's id, which is also the key of the components list, so the
    // new row can be located by it. Only -1, the pair that exists already, gets a message here;
    // after the other negative codes the list is left as it was.
    const int link = AddLineComponent(line, core::PeekMapValue(&map, QStringLiteral("ID_MAS")));
    if (link > 0)
        RefreshAndLocate(rdMas, QString::number(link));
    else if (link == -1)
        core::ShowAlert(core::AlertWarning,
                        QStringLiteral(" Wybrane urządzenie jest już składnikiem lini "
                                       "produkcyjnej !"));
}

// Removes the link between line and machine; the machine record itself stays. No test for a
// current line is needed, as a component row can only be there for a line.
void TfmLprMain::sbUsunWypClick() {
    if (!hasRows(qMas) || !canChange())
        return;
    // The row is taken before the question is shown, and the delete uses the taken ID_L2M. The row
    // the user confirmed is thus the one deleted, even if the grid's current row changes in
    // between.
    TakenRows component = TakenRows::Current(rdMas, {QStringLiteral("ID_L2M")});
    if (!component.Ask(QStringLiteral("Czy usunąć wybraną pozycję?")))
        return;
    if (component.KeepOnFile())
        RemoveLineComponent(component.value(QStringLiteral("ID_L2M")));
    // Refreshes also when KeepOnFile said no or the delete failed, so the list shows what the
    // table holds now.
    rdMas->Refresh(false);
}

// Printing changes no record, so unlike the add and remove buttons it does not ask canChange; it
// needs only the main form, which does the work.
void TfmLprMain::sbDrukujWypZwrClick() {
    if (core::MainForm)
        core::MainForm->PrintGrid(dbMas, QStringLiteral("Wydruk: Składniki lini produkcyjnej"), 0);
}

// Hands the components grid to the main form for export; without a main form nothing happens.
void TfmLprMain::SpeedButton3Click() {
    if (core::MainForm)
        core::MainForm->ExportGridToExcelDirect(dbMas, QStringLiteral("Składniki_lini"));
}

// The machine register's service does the adding and gets the id of the current line as its
// machine. If the service is not provided the fallback 0 counts as "nothing added". After success
// the whole lines list is reloaded, not just rdLok, because the lines grid has a location column
// of its own (ostatnia_lok).
void TfmLprMain::sbDodajLokClick() {
    if (!hasLine() || !canChange())
        return;
    if (core::CallModuleService(core::ModuleServices().machines.AddMachineLocation, 0,
                                qMain->FieldAsInteger(QStringLiteral("id_mas"))) > 0)
        RefreshList(0);
}

// Needs a current row in both lists. The service gets the id of the location, not of the line.
void TfmLprMain::btEdLokClick() {
    if (!hasLine() || !hasRows(qLok) || !canChange())
        return;
    if (core::CallModuleService(core::ModuleServices().machines.EditMachineLocation, 0,
                                qLok->FieldAsInteger(QStringLiteral("id_lok"))) > 0)
        RefreshList(0);
}

// Deletes the selected locations in one call, unlike the employees, who are asked about one by
// one. An empty selection ends here without a call, and the lists are reloaded only after a result
// of 1.
void TfmLprMain::btUsunLokClick() {
    if (!hasLine() || !hasRows(qLok) || !canChange())
        return;
    QStringList ids;
    core::GetGridSelection(dbLok, QStringLiteral("id_lok"), &ids);
    if (!ids.isEmpty() && machines::DeleteMachineLocations(ids) == 1)
        RefreshList(0);
}

// Uses the same service as the edit handler below. The two "0" arguments stand where editing
// passes id_p2m and id_pra, and the empty strings where it passes surname and first name: there is
// no assignment and no employee yet.
void TfmLprMain::sbDodajPracownikaClick() {
    if (!hasLine() || !canChange())
        return;
    if (core::CallModuleService(core::ModuleServices().machines.AssignEmployeeToMachine, 0,
                                QStringLiteral("0"), qMain->FieldText(QStringLiteral("id_mas")),
                                qMain->FieldText(QStringLiteral("nazwa_mas")), QStringLiteral("0"),
                                QString(), QString()) == 1)
        rdPra->Refresh(true);
}

// The line's id and name come from qMain, the assignment and the employee from qPra, so both
// queries must have a current row before the arguments are read.
void TfmLprMain::sbEdytujPracownikaClick() {
    if (!hasLine() || !hasRows(qPra) || !canChange())
        return;
    if (core::CallModuleService(core::ModuleServices().machines.AssignEmployeeToMachine, 0,
                                qPra->FieldText(QStringLiteral("id_p2m")),
                                qMain->FieldText(QStringLiteral("id_mas")),
                                qMain->FieldText(QStringLiteral("nazwa_mas")),
                                qPra->FieldText(QStringLiteral("id_pra")),
                                qPra->FieldText(QStringLiteral("nazwisko_pra")),
                                qPra->FieldText(QStringLiteral("imie_pra"))) == 1)
        rdPra->Refresh(true);
}

// Deletes the marked assignments one at a time. It needs two rights: "U" through canChange, then
// "M". canChange has to come first, as it also makes sure that core::MainForm is not null.
void TfmLprMain::sbUsunPracownikaClick() {
    if (!hasLine() || !hasRows(qPra) || !canChange())
        return;
    if (!core::MainForm->CheckModuleRight(QStringLiteral("M")))
        return;
    // The ids are taken once, before the loop. Each successful delete reads rdPra again, which
    // would disturb a loop that walked the grid's own selection.
    const TakenRows marked = TakenRows::Marked(rdPra, {QStringLiteral("id_p2m")}, dbPra);
    // One question per selected row; a refused row leaves the others to be asked.
    for (int row = 0; row < marked.count(); ++row) {
        const QString key = core::SqlId(marked.value(QStringLiteral("id_p2m"), row));
        if (key.isEmpty())
            continue;
        // The question comes before the look at the table, so OnFile is not called for a row the
        // user declined. Either outcome skips just this row.
        if (core::ShowAlert(core::AlertQuestion,
                            QStringLiteral("Czy na pewno chcesz usunąć wpisy?")) !=
                core::AlertYes ||
            !marked.OnFile(row))
            continue;
        // Made anew for each row, so a failure at one row is not counted against the next.
        const core::DatabaseFailureMark failures;
        // Success leads straight to the next row; the lines below the block are reached only when
        // the delete failed.
        if (core::DMMaszyny->DoDelete(QStringLiteral(" DELETE FROM pra2mas WHERE id_p2m =  ") +
                                      key + QStringLiteral(" "))) {
            rdPra->Refresh(false);
            continue;
        }
        // With the database's cause, which would meet the next rows alike.
        failures.tellOr(QStringLiteral("Nie mogę usunąć wpisu!"));
        // A fault ends the loop, any other refusal does not. With three marked rows and the second
        // refused without a fault, the third is still asked about; with a fault at the second, the
        // third is not.
        if (failures.fault())
            break;
    }
}

}  // namespace production
