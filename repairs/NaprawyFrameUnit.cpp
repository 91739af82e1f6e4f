#include "repairs/NaprawyFrameUnit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <tuple>

#include "core/ContractorServices.h"
#include "core/DataEvents.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/WaitFormUnit.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "core/uLogAppGrid.h"
#include "core/uLogAppText.h"
#include "framework/DBDetails.h"
#include "framework/DrawnTabs.h"
#include "framework/FormInput.h"
#include "framework/ModuleFrame.h"
#include "framework/TFrozenConditionsPanel.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XPanel.h"
#include "platform/db/SystemFormats.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/Icons.h"
#include "repairs/NaprawyFrameServices.h"
#include "repairs/PokazNapraweFormUnit.h"
#include "repairs/WarehouseServices.h"

namespace repairs {

namespace {

const QString kKey = QStringLiteral("id_nap");

// The list's columns in their design order.
const std::vector<GridColumn> kColumns = {
    {"id_nap", "Numer"},
    {"wykonano_nap", "Wykonano"},
    {"data_planowana_nap", "Planowana data naprawy"},
    {"data_naprawy_nap", "Data naprawy"},
    {"data_uszkodzenia_nap", "Data uszkodzenia"},
    {"data_zatrzymania_nap", "Data zatrzymania"},
    {"nazwa_mas", "Nazwa maszyny"},
    {"kod_mas", "Kod maszyny"},
    {"rodzaj_mas_text", "Rodzaj"},
    {"nazwa_gru", "Grupa"},
    {"przyczyna_uszkodzenia_nap", "Przyczyna uszkodzenia"},
    {"podjete_srodki_nap", "Podjęte środki"},
    {"nazwisko_pra", "Nazwisko pracownika"},
    {"imie_pra", "Imię pracownika"},
    {"osoba_nap", "Wykonawca I"},
    {"data_gwar_nap", "Termin gwarancji"},
    {"czas_nap2", "Czas naprawy"},
    {"czas_pos_nap2", "Czas przestoju"},
    {"koszt_nap", "Koszt naprawy"},
    {"koszt_czesci_nap", "Koszt części"},
    {"koszt_rob_nap", "Koszt robocizny"},
    {"med_nap_netto", "Koszt mediów"},
    {"uwagi_nap", "Uwagi"},
    {"wykonawca2_nap", "Wykonawca II"},
    {"wykonawca3_nap", "Wykonawca III"},
    {"wykonawca4_nap", "Wykonawca IV"},
    {"wykonawca5_nap", "Wykonawca V"},
    {"nazwa_knt", "Firma naprawiająca"},
    {"czas_nap", "Czas Naprawy w minutach"},
    {"czas_pos_nap", "Czas Przestoju w minutach"},
    {"nr_zgloszenia_zgl", "Nr zgłoszenia"},
    {"suma_czas_wykonawca", "Czas pracy pracowników w minutach"},
    {"suma_czas_wykonawca_txt", "Czas pracy pracowników "},
    {"ID_NGR_NAP", "Numer naprawy lini"},
    {"NAZWA_URD", "Rodzaj usterki"},
    {"kod_lpr", "Kod linii"},
    {"ODEBRAL", "Odebrał"},
};

bool checkRepairRight() {
    return core::MainForm && core::MainForm->CheckModuleRight(QStringLiteral("N"));
}

// The contractor of a stored repair: id and name.
std::pair<QString, QString> firmOf(const QString& repairId) {
    const QString firm = core::SelectField(QStringLiteral("NAPRAWY"), QStringLiteral("ID_NAP"),
                                           repairId, QStringLiteral("FK_KNT"));
    return {firm, core::SelectField(QStringLiteral("KONTRAHENCI"), QStringLiteral("ID_KNT"), firm,
                                    QStringLiteral("NAZWA_KNT"))};
}

}  // namespace

QString ZeroTotalsText() {
    return core::ZeroWorkTotalsText(QStringLiteral("napraw"));
}

QString RepairTotalsText(const QString& fromPart) {
    return core::WorkTotalsText(QStringLiteral("napraw"),
                                {QStringLiteral("koszt_nap"), QStringLiteral("koszt_czesci_nap"),
                                 QStringLiteral("koszt_rob_nap"), QStringLiteral("med_nap_netto"),
                                 QStringLiteral("czas_nap"), QStringLiteral("czas_pos_nap")},
                                fromPart);
}

QString RepairListFromPart(const TxDataSet& list) {
    const auto& parts = list.StatementParts();
    if (!parts)
        return QStringLiteral(" from (") + list.Sql() + QStringLiteral(" )");
    return QStringLiteral(" from ( select * from qNapNaprawy ") + parts->where +
           QStringLiteral(" )");
}

TNaprawyFrame::TNaprawyFrame(QWidget* owner) : TModuleFrame(owner) {
    setObjectName(QStringLiteral("TNaprawyFrame"));
    const auto wait = std::make_unique<core::TWaitForm>(this);
    wait->show();
    buildForm();
    StartModuleList(
        dbgNaprawy, xcbSzukaj, xeditSzukaj, dbDetailsNaprawy, qNapNaprawy,
        [this] { ApplyFilters(false); }, SelectFirstSearchField);
    xdtPocz->setPickerDate(QDate::currentDate());
    xdtKon->setPickerDate(QDate::currentDate());
    for (const TPartsList* list : {&Rez, &Wyd, &Med})
        list->rd->Requery(-1);
    wait->hide();
}

void TNaprawyFrame::buildForm() {
    ModuleFrameBuilder frame(this);
    TopBarSpec bar =
        StandardTopBar({AddCommand(&sbDodaj, [this] { sbDodajClick(); }),
                        EditCommand(&sbEdytuj, [this] { sbEdytujClick(); }),
                        DeleteCommand(&sbUsun, [this] { sbUsunClick(); }),
                        PrintCommand(
                            &sbDrukujMaszyny, [this] { sbDrukujMaszynyClick(); }, "document-print"),
                        ShowAllCommand("view-refresh"),
                        ColumnsCommand("view-list-details"),
                        ExcelCommand(
                            &sbExcel, [this] { sbExcelClick(); }, "document-export"),
                        {&sbDrukPrzeglad, "sbDrukPrzeglad", "Drukuj szczegóły naprawy",
                         "document-preview", [this] { sbDrukPrzegladClick(); }}},
                       &dbgNaprawy, [this] { RefreshList(-1); });
    bar.remarksIcon = "mail-message";
    frame.TopBar(bar);

    // The filter panel; the machine kind stays on its header.
    FilterPanelSpec filter;
    filter.panel = &pnlFiltrowanie;
    filter.body = &pnlFiltr;
    filter.machineKind = &grRodzaj;
    filter.kindChosen = [this] { ApplyFilters(true); };
    filter.fill = [this](QWidget* body, QHBoxLayout* row) {
        const DateRangeFilter range =
            AddDatesFilter(body, row,
                           {{&cbNaprawa, "cbNaprawa", "Data naprawy"},
                            {&cbUszkodzenie, "cbUszkodzenie", "Data uszkodzenia"}},
                           platform::ui::Icon(QStringLiteral("go-next")));
        xdtPocz = range.from;
        xdtKon = range.to;
        sbFiltruj = range.filter;
        AddCheckColumn(body, row,
                       {{&ckNieWykonane, "ckNieWykonane", "Tylko niewykonane"},
                        {&ckNieZatwierdzone, "ckNieZatwierdzone", "Tylko niezatwierdzone"}});
    };
    filter.conditions = &paMrozenieFiltracji;
    filter.unfoldedSize = 145;
    frame.FilterPanel(filter);

    ListGridSpec grid;
    grid.grid = &dbgNaprawy;
    grid.name = "dbgNaprawy";
    grid.layoutName = QStringLiteral("dbgNapNaprawy");
    grid.columns = kColumns;
    grid.sortField = kKey;
    grid.ascending = false;
    grid.menu = &pmGridZaznacz;
    DetailsSpec details;
    details.panel = &pnlSzczegoly;
    details.content = &pnlSzczegolyIn;
    details.scroller = &PageScroller1;
    details.details = &dbDetailsNaprawy;
    details.detailsName = "dbDetailsNaprawy";
    frame.ListWithDetails(grid, details);
    // Dates with two blanks before the time, amounts with two decimals.
    for (const char* field : {"data_planowana_nap", "data_naprawy_nap", "data_uszkodzenia_nap"})
        dbgNaprawy->SetDisplayFormat(QString::fromLatin1(field),
                                     QStringLiteral("YYYY-MM-dd  HH:mm"));
    for (const char* field :
         {"koszt_nap", "koszt_czesci_nap", "koszt_rob_nap", "med_nap_netto", "med_nap_brutto"})
        dbgNaprawy->SetDisplayFormat(QString::fromLatin1(field), QStringLiteral("0.00"));

    // The parts and media of the current repair.
    LowerPanelSpec lower;
    lower.panel = &pnlInfo;
    lower.caption = QStringLiteral("   CZĘŚCI W NAPRAWIE");
    lower.barColour = platform::ui::winColor(14731962);
    lower.tabs = &pcMag;
    frame.LowerPanel(lower);

    ModuleListSpec list;
    list.query = &qNapNaprawy;
    list.queryName = "qNapNaprawy";
    list.rd = &rdNaprawy;
    list.rdName = "rdNaprawy";
    list.view = QStringLiteral("qNapNaprawy");
    list.key = kKey;
    list.secondOrderField = QStringLiteral("data_naprawy_nap");
    list.conditionsChanged = [this] { RefreshList(-1); };
    list.edit = [this] { sbEdytujClick(); };
    list.keyUp = [this](int key, Qt::KeyboardModifiers modifiers) {
        dbgNaprawyKeyUp(key, modifiers);
    };
    list.titleClick = [this] { ApplyFilters(true); };
    frame.List(list);
    buildLowerTabs();

    connect(sbFiltruj, &QAbstractButton::clicked, this, [this] { ApplyFilters(true); });
    connect(ckNieWykonane, &QAbstractButton::clicked, this, [this] { ApplyFilters(false); });
    connect(ckNieZatwierdzone, &QAbstractButton::clicked, this, [this] { ApplyFilters(false); });
}

TNaprawyFrame::TPartsList TNaprawyFrame::partsList(QWidget* sheet, const char* name,
                                                   const QString& view, const QString& key,
                                                   const QString& condition,
                                                   const DetailColumns& columns) {
    return NewDetailList(
        sheet, this, name, view, key, condition, columns, qNapNaprawy,
        [](platform::grid::TXDBGrid* grid) {
            grid->SetOnDrawColumnCell([grid](QPainter& painter, const QRect& rect, int recNo,
                                             int column,
                                             const platform::grid::TGridDrawState& state) {
                // The planned value of a reservation with two decimals.
                const QString field = grid->ColumnFieldName(column).toLower();
                const QString value = grid->FieldText(recNo, field);
                if (field == QLatin1String("wartosc_rez_plan") && !value.isEmpty())
                    core::PaintGridCellText(*grid, painter, rect, recNo, column, state,
                                            core::FormatAmountText(value));
                else
                    core::PaintGridCell(*grid, painter, rect, recNo, column, state);
            });
        });
}

void TNaprawyFrame::buildLowerTabs() {
    const auto sheet =
        [this](const char* name, const QString& caption,
               std::initializer_list<platform::ui::TFlatButton**> buttons,
               std::initializer_list<std::tuple<const char*, const char*, const char*>> hints) {
            auto* page = new QWidget;
            page->setObjectName(QLatin1String(name));
            auto* v = new QVBoxLayout(page);
            v->setContentsMargins(0, 0, 0, 0);
            auto* bar = new QHBoxLayout;
            auto hint = hints.begin();
            for (platform::ui::TFlatButton** button : buttons) {
                const auto& [objectName, tip, icon] = *hint++;
                *button = NewToolButton(page, objectName, QString::fromUtf8(tip), icon);
                bar->addWidget(*button);
            }
            bar->addStretch(1);
            v->addLayout(bar);
            pcMag->addTab(page, caption);
            return page;
        };
    QWidget* rez = sheet(
        "tsCzeRez", QStringLiteral("Części zarezerwowane"),
        {&sbDodajRez, &sbEdRez, &sbUsunRez, &SpeedButton6, &sbZam, &sbRezFromZgl, &SpeedButton7},
        {{"sbDodajRez", "Dodaj", "list-add"},
         {"sbEdRez", "Edytuj", "document-edit"},
         {"sbUsunRez", "Usuń", "edit-delete"},
         {"SpeedButton6", "Drukuj", "document-print"},
         {"sbZam", "Złóż zamówienie na zaznaczone pozycje", "wallet-open"},
         {"sbRezFromZgl",
          "Generuj rezerwacje na podstawie częsci przyspisanych do zgłoszenia naprawy",
          "run-build"},
         {"SpeedButton7", "Wydanie zarezerwowanych części", "package"}});
    Rez = partsList(rez, "dbgRez", QStringLiteral("qRezerwacje"), QStringLiteral("id_rez"),
                    QStringLiteral("typ_rez = 'N' and wydane_rez = 'NIE' and id_napprz_rez = "
                                   ":ID_NAP"),
                    {{"kod_cze", "Kod części"},
                     {"nazwa_cze", "Nazwa Części"},
                     {"nr_kat_cze", "Numer Katalogowy"},
                     {"sztuk_rez", "Ilość"},
                     {"jednostka_cze", "Jednostka"},
                     {"cena_jed_rez", "Cena"},
                     {"wartosc_rez_plan", "Wartość"},
                     {"pra_rezerwujacy", "Pracownik rezerwujący"}});
    rez->layout()->addWidget(Rez.grid);
    QWidget* wyd = sheet("tsCzeWyd", QStringLiteral("Części użyte"), {&sbUsunWyd},
                         {{"sbUsunWyd", "Usuń", "edit-delete"}});
    Wyd = partsList(wyd, "dbWyd", QStringLiteral("qRezerwacje2"), QStringLiteral("id_rez"),
                    QStringLiteral("typ_rez = 'N' and id_napprz_rez = :ID_NAP AND WYDANE_REZ = "
                                   "'TAK'"),
                    {{"kod_cze", "Kod części"},
                     {"nazwa_cze", "Nazwa Części"},
                     {"nr_kat_cze", "Numer Katalogowy"},
                     {"sztuk_rez", "Ilość"},
                     {"wart_netto_licz", "Wartość"},
                     {"jednostka_cze", "Jednostka"},
                     {"numer_wz", "Dokument wydania"}});
    wyd->layout()->addWidget(Wyd.grid);
    QWidget* med =
        sheet("tsMed", QStringLiteral("Media"), {&SpeedButton3, &SpeedButton4, &SpeedButton5},
              {{"SpeedButton3", "Dodaj", "list-add"},
               {"SpeedButton4", "Edytuj", "document-edit"},
               {"SpeedButton5", "Usuń", "edit-delete"}});
    Med = partsList(med, "dbMed", QStringLiteral("qMedia"), QStringLiteral("id_med"),
                    QStringLiteral("ID_NAP_MED = :ID_NAP"), MediaDetailColumns());
    med->layout()->addWidget(Med.grid);

    connect(sbDodajRez, &QAbstractButton::clicked, this, &TNaprawyFrame::sbDodajRezClick);
    connect(sbEdRez, &QAbstractButton::clicked, this, &TNaprawyFrame::sbEdRezClick);
    connect(Rez.grid, &platform::grid::TXDBGrid::OnDblClick, this, &TNaprawyFrame::sbEdRezClick);
    connect(sbUsunRez, &QAbstractButton::clicked, this, &TNaprawyFrame::sbUsunRezClick);
    connect(sbZam, &QAbstractButton::clicked, this, &TNaprawyFrame::sbZamClick);
    connect(SpeedButton7, &QAbstractButton::clicked, this, &TNaprawyFrame::SpeedButton7Click);
    connect(SpeedButton6, &QAbstractButton::clicked, this, &TNaprawyFrame::SpeedButton6Click);
    connect(sbRezFromZgl, &QAbstractButton::clicked, this, &TNaprawyFrame::sbRezFromZglClick);
    connect(sbUsunWyd, &QAbstractButton::clicked, this, &TNaprawyFrame::sbUsunWydClick);
    // An RW made from a repair's reservations, wherever it was made, moves them from the
    // reservations to the parts used.
    connect(&core::DataEvents(), &core::TDataEvents::PartsIssued, this,
            [this](const QString&, const QString& kind) {
                if (kind != QLatin1String("N"))
                    return;
                Rez.rd->Refresh(true);
                Wyd.rd->Refresh(true);
            });
    connect(SpeedButton3, &QAbstractButton::clicked, this, &TNaprawyFrame::SpeedButton3Click);
    connect(SpeedButton4, &QAbstractButton::clicked, this, &TNaprawyFrame::SpeedButton4Click);
    connect(SpeedButton5, &QAbstractButton::clicked, this, &TNaprawyFrame::SpeedButton5Click);
    connect(Med.grid, &platform::grid::TXDBGrid::OnDblClick, this,
            &TNaprawyFrame::SpeedButton4Click);
    connect(Rez.grid, &platform::grid::TXDBGrid::OnKeyUp, this, &TNaprawyFrame::dbgRezKeyUp);
    connect(Wyd.grid, &platform::grid::TXDBGrid::OnKeyUp, this,
            [this](int key, Qt::KeyboardModifiers modifiers) {
                if (key == Qt::Key_Delete) {
                    if (Wyd.query->Active() && !Wyd.query->IsEmpty())
                        sbUsunWydClick();
                    return;
                }
                core::GridSelectionKeyUp(key, modifiers, Wyd.grid);
            });
}

namespace {

bool listHasRows(const TxDataSet* query) {
    return query->Active() && !query->IsEmpty();
}

}  // namespace

void TNaprawyFrame::deleteMarkedReservations(const TPartsList& list) {
    if (!listHasRows(list.query) || !checkRepairRight())
        return;
    if (core::ShowAlert(core::AlertQuestion,
                        QStringLiteral(" Czy na pewno chcesz usunąć wybraną pozycję?")) !=
        core::AlertYes)
        return;
    QStringList ids;
    if (core::GetGridSelection(list.grid, QStringLiteral("id_rez"), &ids) >= 1)
        for (const QString& id : ids)
            repairs::DeleteReservation(id);
    list.rd->Refresh(true);
}

void TNaprawyFrame::dbgRezKeyUp(int key, Qt::KeyboardModifiers modifiers) {
    // Enter adds and Insert edits here, the other way round from the repairs list.
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (hasRows())
                sbDodajRezClick();
            return;
        case Qt::Key_Insert:
            sbEdRezClick();
            return;
        case Qt::Key_Delete:
            if (listHasRows(Rez.query))
                sbUsunRezClick();
            return;
        default:
            core::GridSelectionKeyUp(key, modifiers, Rez.grid);
    }
}

void TNaprawyFrame::sbDodajRezClick() {
    if (!hasRows() || !checkRepairRight())
        return;
    core::TStringMap presets{{QStringLiteral("_@VAL#ID_NAPPRZ_REZ"), currentId()},
                             {QStringLiteral("_@VAL#TYP_REZ"), QStringLiteral("N")},
                             {QStringLiteral("_@VAL#WYDANE_REZ"), QStringLiteral("NIE")}};
    const int id =
        core::CallModuleService(core::ModuleServices().warehouse.EditReservation, 0,
                                QStringLiteral("0"), &presets, static_cast<QWidget*>(this));
    if (id > 0)
        Rez.rd->Requery(id);
}

void TNaprawyFrame::sbEdRezClick() {
    if (!listHasRows(Rez.query) || !checkRepairRight())
        return;
    core::TStringMap none;
    const int id = core::CallModuleService(core::ModuleServices().warehouse.EditReservation, 0,
                                           Rez.grid->FieldText(QStringLiteral("id_rez")), &none,
                                           static_cast<QWidget*>(this));
    if (id > 0)
        Rez.rd->Refresh(true);
}

void TNaprawyFrame::sbZamClick() {
    if (!core::MainForm || !core::MainForm->HasModuleRight(QStringLiteral("Q"))) {
        core::ShowAlert(core::AlertInfo,
                        QStringLiteral("Brak uprawnień do edycji dokumentów zamówień!"));
        return;
    }
    const QString parts = core::GridSelectionText(Rez.grid, QStringLiteral("id_cze_rez"));
    if (parts.trimmed().isEmpty())
        return;
    if (core::CallModuleService(core::ModuleServices().warehouse.GenerateOrderForParts, 0, parts,
                                static_cast<QWidget*>(this)) > 0)
        core::ShowAlert(core::AlertInfo, QStringLiteral("Zamówienie zostało dodane!"));
}

void TNaprawyFrame::SpeedButton7Click() {
    if (!core::MainForm || !core::MainForm->CheckModuleRight(QStringLiteral("G")) || !hasRows())
        return;
    if (core::CallModuleService(core::ModuleServices().warehouse.IssueReservedParts, 0,
                                currentId().toInt()) == 1)
        Rez.rd->Refresh(true);
}

void TNaprawyFrame::sbUsunRezClick() {
    deleteMarkedReservations(Rez);
}

void TNaprawyFrame::sbUsunWydClick() {
    deleteMarkedReservations(Wyd);
}

void TNaprawyFrame::SpeedButton6Click() {
    if (!hasRows() || !core::MainForm)
        return;
    // The planned value of every reservation of the repair, whatever is marked.
    double value = 0;
    for (int recNo = 1; recNo <= Rez.grid->RecordCount(); ++recNo)
        value += core::ParseFloatAnySeparator(
            Rez.grid->FieldText(recNo, QStringLiteral("wartosc_rez_plan")), 0);
    core::TStringMap options{
        {QStringLiteral("ADD_PRINT_TEXT"), QStringLiteral("Wartość części: ") +
                                               core::FormatAmount(static_cast<float>(value)) +
                                               QStringLiteral("\n\r")}};
    core::MainForm->PrintGrid(Rez.grid,
                              QStringLiteral(" Części zarezerwowane dla naprawy nr ") + currentId(),
                              0, &options);
}

void TNaprawyFrame::sbRezFromZglClick() {
    if (!checkRepairRight() || !hasRows())
        return;
    const int added = GenerateReservationsFromRequest(this, currentId().toInt());
    if (added <= 0)
        return;
    core::ShowAlert(core::AlertInfo, QStringLiteral("Dodano ") + QString::number(added) +
                                         QStringLiteral(" pozycje do rezerwacji"));
    Rez.rd->Refresh(true);
}

void TNaprawyFrame::SpeedButton3Click() {
    if (!hasRows() || !core::MainForm || !core::MainForm->CheckModuleRight(QStringLiteral("C")))
        return;
    core::TStringMap params{{QStringLiteral("_@VAL#ID_NAP_MED"), currentId()}};
    const int id =
        core::CallModuleService(core::ModuleServices().contractors.EditMediaEntry, 0,
                                QStringLiteral("0"), &params, static_cast<QWidget*>(this));
    if (id > 0)
        Med.rd->Requery(id);
}

void TNaprawyFrame::SpeedButton4Click() {
    if (!listHasRows(Med.query) || !core::MainForm ||
        !core::MainForm->CheckModuleRight(QStringLiteral("C")))
        return;
    core::TStringMap params;
    const int id = core::CallModuleService(core::ModuleServices().contractors.EditMediaEntry, 0,
                                           Med.grid->FieldText(QStringLiteral("id_med")), &params,
                                           static_cast<QWidget*>(this));
    if (id > 0)
        Med.rd->Refresh(true);
}

void TNaprawyFrame::SpeedButton5Click() {
    if (!listHasRows(Med.query) || !core::MainForm ||
        !core::MainForm->CheckModuleRight(QStringLiteral("C")))
        return;
    if (core::DeleteMediaEntry(Med.grid->FieldText(QStringLiteral("id_med")).toInt()) != 0)
        Med.rd->Refresh(false);
}

int GenerateReservationsFromRequest(QWidget* owner, int repairId) {
    core::TStringMap repair;
    if (core::SelectToMap(&repair, QStringLiteral("SELECT * FROM NAPRAWY WHERE ID_NAP = ") +
                                       QString::number(repairId)) < 1)
        return 0;
    const int request = core::PeekMapValue(&repair, QStringLiteral("ID_ZGL_NAP")).toInt();
    if (request < 1) {
        core::ShowAlert(core::AlertWarning,
                        QStringLiteral("Wybrana naprawa nie ma powiązanego zgłoszenia."));
        return 0;
    }
    QStringList parts;
    if (core::SelectToVector(parts, QStringLiteral(" SELECT ID_CZE_C2Z FROM CZE2ZGL WHERE "
                                                   "ID_ZGL_C2Z = ") +
                                        QString::number(request)) != 0)
        return 0;
    if (parts.isEmpty()) {
        core::ShowAlert(core::AlertWarning,
                        QStringLiteral("Brak przypsianych częsci w powiązanym zgłoszniu! "));
        return 0;
    }
    core::TStringMap pick{{QStringLiteral("_@TITLE#"),
                           QStringLiteral("Wybierz magazyn, na którym będą rezerwowane części")},
                          {QStringLiteral("_@WARUNEK#1"), QStringLiteral(" AKTYWNY_MGZ = true ")},
                          {QStringLiteral("_@HIDE_DETAILS"), QStringLiteral("1")}};
    if (core::CallModuleService(core::ModuleServices().warehouse.WarehouseList, 0, &pick, owner) <=
        0)
        return 0;
    const QString warehouseId = core::PeekMapValue(&pick, QStringLiteral("ID_MGZ"));
    if (!core::IsPositiveId(warehouseId))
        return 0;
    const QString employee = core::SystemEmployeeId();
    int inserted = 0;
    for (const QString& part : parts) {
        QString price = repairs::GetLastPurchasePrice(part);
        if (price.trimmed().isEmpty())
            price = QStringLiteral("0");
        const core::TStringMap values{
            {QStringLiteral("ID_NAPPRZ_REZ"), QString::number(repairId)},
            {QStringLiteral("ID_CZE_REZ"), QString::number(part.toLongLong())},
            {QStringLiteral("TYP_REZ"), QStringLiteral("'N'")},
            {QStringLiteral("WYDANE_REZ"), QStringLiteral("'NIE'")},
            {QStringLiteral("SZTUK_REZ"), QStringLiteral("'1'")},
            {QStringLiteral("CENA_JED_REZ"),
             QLatin1Char('\'') + core::EscapeQuotes(price) + QLatin1Char('\'')},
            {QStringLiteral("ID_MGZ_REZ"), QString::number(warehouseId.toLongLong())},
            {QStringLiteral("ID_OS_REZ"),
             core::IsPositiveId(employee) ? employee : QStringLiteral("NULL")}};
        // The count reports what was inserted, not what the request lists.
        if (core::InsertMapGetId(values, QStringLiteral("REZERWACJE"), QStringLiteral("ID_REZ")) >
            0)
            ++inserted;
    }
    return inserted;
}

bool TNaprawyFrame::FilterUnfolded() const {
    return !pnlFiltr->isHidden() && pnlFiltr->height() > 0;
}

bool TNaprawyFrame::ApplyFilters(bool keepPosition) {
    QStringList& conditions = rdNaprawy->AddConditions();
    conditions.clear();
    if (core::MainForm)
        core::MainForm->AddUserMachinesCondition(conditions, QStringLiteral("id_mas_nap"));
    if (FilterUnfolded()) {
        const QDate from = xdtPocz->pickerDate();
        const QDate to = xdtKon->pickerDate();
        const QString format = platform::db::shortDateFormat();
        const QString between = QStringLiteral(" between cdate('") + from.toString(format) +
                                QStringLiteral("') and cdate('") + to.toString(format) +
                                QStringLiteral("')");
        if ((cbNaprawa->isChecked() || cbUszkodzenie->isChecked()) && from > to) {
            core::ShowAlert(core::AlertWarning, QStringLiteral("Data końcowa nie może być "
                                                               "wcześniejsza niż data "
                                                               "początkowa!"));
            return false;
        }
        // The repair date by its day (the whole end day is in), the damage date by the
        // stored moment (after midnight of the end day is out).
        if (cbNaprawa->isChecked())
            conditions << QStringLiteral(" DATEVALUE(data_naprawy_nap)") + between;
        if (cbUszkodzenie->isChecked())
            conditions << QStringLiteral("data_uszkodzenia_nap") + between;
        if (ckNieWykonane->isChecked())
            conditions << QStringLiteral("WYKONANO_NAP = \"NIE\"");
        if (ckNieZatwierdzone->isChecked())
            conditions << QStringLiteral("ZATWIERDZONO_NAP = FALSE");
    }
    switch (grRodzaj->checkedId()) {
        case 1:
            conditions << QStringLiteral(" rodzaj_mas = 0 ");
            break;
        case 2:
            conditions << QStringLiteral(" rodzaj_mas = 1 ");
            break;
        case 3:
            conditions << QStringLiteral(" rodzaj_mas = 3 ");
            break;
        default:
            break;
    }
    RefreshList(keepPosition ? 0 : -1);
    return true;
}

void TNaprawyFrame::RefreshList(int idToLocate) {
    rdNaprawy->Requery(idToLocate);
}

bool TNaprawyFrame::hasRows() const {
    return qNapNaprawy->Active() && !qNapNaprawy->IsEmpty();
}

QString TNaprawyFrame::currentId() const {
    return dbgNaprawy->FieldText(kKey);
}

void TNaprawyFrame::sbDodajClick() {
    const int id = AddRepair(nullptr);
    if (id > 0)
        RefreshList(id);
}

void TNaprawyFrame::sbEdytujClick() {
    if (!hasRows() || !checkRepairRight())
        return;
    const QString id = currentId();
    const auto [firmId, firmName] = firmOf(id);
    const int saved = OpenRepairCard(id, dbgNaprawy->FieldText(QStringLiteral("id_mas")),
                                     dbgNaprawy->FieldText(QStringLiteral("nazwa_mas")),
                                     dbgNaprawy->FieldText(QStringLiteral("id_pra")),
                                     dbgNaprawy->FieldText(QStringLiteral("nazwisko_pra")),
                                     dbgNaprawy->FieldText(QStringLiteral("imie_pra")),
                                     dbgNaprawy->FieldText(QStringLiteral("osoba_nap")), firmId,
                                     firmName, nullptr);
    if (saved > 0)
        RefreshList(0);
}

void TNaprawyFrame::sbUsunClick() {
    if (!hasRows() || !checkRepairRight())
        return;
    if (!core::MainForm->CheckModuleRight(
            QStringLiteral("9"), QStringLiteral("Brak uprawnień do usuwania rekordów."), true))
        return;
    if (!DeleteMarkedRows(dbgNaprawy, kKey,
                          QStringLiteral(" Czy na pewno chcesz usunąć wybraną(e) naprawę(y)?"),
                          [this](const QString& id) { DeleteRepair(id); }))
        return;
    RefreshList(-1);
}

void TNaprawyFrame::sbPokazWszystkoClick() {
    cbNaprawa->setChecked(false);
    cbUszkodzenie->setChecked(false);
    ClearSearch();
    // A user restricted to his machines stays restricted.
    QStringList& conditions = rdNaprawy->AddConditions();
    conditions.clear();
    if (core::MainForm)
        core::MainForm->AddUserMachinesCondition(conditions, QStringLiteral("id_mas_nap"));
    RefreshList(-1);
}

void TNaprawyFrame::sbDrukujMaszynyClick() {
    if (!core::MainForm)
        return;
    // The totals of the listed repairs, or of the marked ones, go under the report.
    core::MainForm->AskAndPrintGrid(
        dbgNaprawy, QStringLiteral("Wydruk: Naprawy"), 3, nullptr, false,
        [this](bool allRows, core::TStringMap& options) {
            QString totals;
            if (allRows) {
                totals = RepairTotalsText(RepairListFromPart(*qNapNaprawy));
            } else {
                QStringList ids;
                if (core::GetGridSelection(dbgNaprawy, kKey, &ids) < 1 || ids.isEmpty()) {
                    totals = ZeroTotalsText();
                } else {
                    QStringList numbers;
                    for (const QString& id : ids)
                        numbers << QString::number(id.toLongLong());
                    totals = RepairTotalsText(
                        QStringLiteral(" from ( select * from qNapNaprawy where id_nap  IN ( ") +
                        numbers.join(QStringLiteral(" ,")) + QStringLiteral(" ) )"));
                }
            }
            options[QStringLiteral("ADD_PRINT_TEXT")] = totals;
        });
}

void TNaprawyFrame::sbDrukPrzegladClick() {
    if (hasRows())
        PrintRepairDetails(currentId());
}

void TNaprawyFrame::sbExcelClick() {
    if (!core::MainForm)
        return;
    dbgNaprawy->DisableControls();
    core::MainForm->ExportGridToExcelDirect(dbgNaprawy, QStringLiteral("qNapNaprawy"));
    dbgNaprawy->EnableControls();
}

void TNaprawyFrame::dbgNaprawyKeyUp(int key, Qt::KeyboardModifiers modifiers) {
    if (RunListKey(
            key, hasRows(), [this] { sbDodajClick(); }, [this] { sbEdytujClick(); },
            [this] { sbUsunClick(); }) == ListKeyResult::NotListKey)
        core::GridSelectionKeyUp(key, modifiers, dbgNaprawy);
}

void TNaprawyFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    pnlInfo->setFixedHeight(std::max(0, height() / 2));
}

int ShowRepairCard(const QString& repairId, const QString& machineId, const QString& machineName,
                   const QString& employeeId, const QString& surname, const QString& firstName,
                   const QString& person, const QString& firmId, const QString& firmName,
                   core::TStringMap* params) {
    TPokazNapraweForm card(nullptr);
    return card.Execute(repairId, core::TMainForm::GetAccessLevel(), machineId, machineName,
                        employeeId, surname, firstName, person, firmId, firmName, params);
}

int OpenRepairCard(const QString& repairId, const QString& machineId, const QString& machineName,
                   const QString& employeeId, const QString& surname, const QString& firstName,
                   const QString& person, const QString& firmId, const QString& firmName,
                   core::TStringMap* params) {
    auto card = std::make_unique<TPokazNapraweForm>(nullptr);
    const int result =
        card->Execute(repairId, core::TMainForm::GetAccessLevel(), machineId, machineName,
                      employeeId, surname, firstName, person, firmId, firmName, params);
    if (result != 1)
        return 0;
    bool ok = false;
    const int id = card->SavedId.toInt(&ok);
    return ok ? id : 0;
}

int AddRepair(core::TStringMap* params) {
    if (!checkRepairRight())
        return 0;
    const QString firm =
        QString::number(core::MinId(QStringLiteral("KONTRAHENCI"), QStringLiteral("ID_KNT")));
    return OpenRepairCard(QStringLiteral("0"), QStringLiteral("0"), QString(), QStringLiteral("0"),
                          QString(), QString(), QString(), firm, QStringLiteral("(brak)"), params);
}

int EditRepair(const QString& id) {
    if (id == QLatin1String("0") || !checkRepairRight())
        return 0;
    core::TStringMap row;
    if (core::SelectToMap(&row, QStringLiteral(" select * from qNapNaprawy where id_nap = ") +
                                    QString::number(id.toLongLong()) + QLatin1Char(' ')) != 1)
        return -1;
    const auto value = [&row](const char* key) {
        return core::GetMapValue(&row, QLatin1String(key));
    };
    const auto [firmId, firmName] = firmOf(value("ID_NAP"));
    auto card = std::make_unique<TPokazNapraweForm>(nullptr);
    return card->Execute(value("ID_NAP"), core::TMainForm::GetAccessLevel(), value("ID_MAS"),
                         value("NAZWA_MAS"), value("ID_PRA"), value("NAZWISKO_PRA"),
                         value("IMIE_PRA"), value("OSOBA_NAP"), firmId, firmName, nullptr) == 1
               ? 1
               : 0;
}

}  // namespace repairs
