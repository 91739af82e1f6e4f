/*
 * Shows a register of machine working hours on two tabs. The first lists the machines flagged as
 * registered, with the activities of the current one below; the second is a table of hours with
 * one column per machine and one row per period. Entering the second tab loads the user's saved
 * choices and calculates at once. The calculation fills the parallel machine lists and the
 * periods, and a double click later uses both to turn a cell back into a machine and a date.
 * Changes go through dialogs or deletes guarded by module rights, after which the lists are read
 * again.
 */
#include "analyses/ufmCzas.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>
#include <optional>

#include "analyses/ufrCzasDzialanie.h"
#include "analyses/ufrCzasKartaWybor.h"
#include "analyses/ufrCzasRejestr.h"
#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/MainFormServices.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/UserSession.h"
#include "core/WaitFormUnit.h"
#include "core/uConst.h"
#include "core/uLogApp.h"
#include "core/uLogAppGrid.h"
#include "core/ufrPobierzWartosc.h"
#include "framework/DrawnTabs.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "framework/ufrPrintReport.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/db/DbError.h"
#include "platform/db/JetValue.h"
#include "platform/db/SystemFormats.h"
#include "platform/files/IniFile.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/ModalSeam.h"

namespace analyses {

namespace {

// Without a main form the answer is no, so an action guarded by this check does nothing. The code
// is passed on as Latin-1 text; here "J" guards changes to the register and "R" the adding of an
// inspection.
bool checkRight(const char* code) {
    return core::MainForm && core::MainForm->CheckModuleRight(QString::fromLatin1(code));
}

// The grid hands out field values as text, so the text is wrapped in a QVariant and judged by the
// database layer's own rule for truth instead of being compared with one fixed word.
bool yes(const QString& text) {
    return platform::db::jetTruth(QVariant(text));
}

// Serves both as the key field read from the machine grid and as the value that tells the machine
// picker which key to return for a multiple choice.
const QString kMachineKey = QStringLiteral("id_mas");
const QString kSettingsFile = QStringLiteral("data/rejczas.ini");
// The colour of the grid's fixed cells.
constexpr unsigned kFixedColour = 15257798;
// Key of the activities, used for the detail list, for editing the current row and for deleting
// the marked ones.
const QString kActivityKey = QStringLiteral("id_dzi");

}  // namespace

// The widgets and queries exist only after buildForm, so the refresh, the date and the first
// sizing must follow it. The wait window belongs to this scope and is destroyed when the
// constructor ends, also if a step throws.
TfmCzas::TfmCzas(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("TfmCzas"));
    const auto wait = std::make_unique<core::TWaitForm>(this);
    wait->show();
    buildForm();
    pgcCzas->setCurrentIndex(0);
    refreshMachines();
    dtpCzas->setPickerDate(platform::clock::Today());
    // Called with no event to split the two lists before a real resize arrives; the null tells
    // resizeEvent to skip the base class.
    resizeEvent(nullptr);
    wait->hide();
}

// The child widgets are still alive in this body, because QWidget deletes them only afterwards, so
// the settings can still be read from the controls.
TfmCzas::~TfmCzas() {
    // Leaving the register tab keeps the user's choices.
    if (m_shownTab == 1)
        SaveRegisterSettings();
}

// Builds the top bar, the machine tab and the register tab, and connects the tab change only at
// the end. The machine list has to come before the activity list, which takes the machine query as
// its master.
void TfmCzas::buildForm() {
    setAutoFillBackground(true);
    platform::ui::setBackground(this, platform::ui::winColor(14005919));
    ModuleFrameBuilder frame(this);
    TopBarSpec top;
    top.bar = &paTop;
    top.commands = {
        {&sbKartaWydruk, "sbKartaWydruk", "Wydruk karty roboczogodzin", "document-print",
         [this] { sbKartaWydrukClick(); }, "Wydruk karty roboczogodzin", 210},
        {&sbDaneRejestr, "sbDaneRejestr", "Edycja roboczogodzin maszyny", "chronometer",
         [this] { sbDaneRejestrClick(); }, "Wpisanie danych do rejestru", 210}};
    top.fill = [this](QWidget* bar, QHBoxLayout* row) {
        row->addSpacing(12);
        rgOpcjeRej = new QGroupBox(QStringLiteral("Wyświetlaj w rejestrze maszyny:"), bar);
        rgOpcjeRej->setObjectName(QStringLiteral("rgOpcjeRej"));
        rgOpcjeRej->setToolTip(
            QStringLiteral("Wyświetlenie wszystkich maszyn lub tylko zaznaczonych "
                           "(za pomocą przycisku CTRL i myszki)"));
        auto* options = new QHBoxLayout(rgOpcjeRej);
        options->setContentsMargins(6, 0, 6, 0);
        rbWszystkie = new QRadioButton(QStringLiteral("Wszystkie"), rgOpcjeRej);
        rbWszystkie->setObjectName(QStringLiteral("rbWszystkie"));
        rbZaznaczone = new QRadioButton(QStringLiteral("Tylko zaznaczone"), rgOpcjeRej);
        rbZaznaczone->setObjectName(QStringLiteral("rbZaznaczone"));
        // All machines is the starting choice. CollectRegisterMachines looks only at rbZaznaczone,
        // so the two buttons must stay exclusive.
        rbWszystkie->setChecked(true);
        rgOpcjeRejGroup = new QButtonGroup(this);
        rgOpcjeRejGroup->addButton(rbWszystkie, 0);
        rgOpcjeRejGroup->addButton(rbZaznaczone, 1);
        options->addWidget(rbWszystkie);
        options->addWidget(rbZaznaczone);
        row->addWidget(rgOpcjeRej);
    };
    top.search = false;
    top.standardEnd = false;
    top.remarks.slot = &sbWyslijUwagi;
    frame.topBar(top);
    paTop->setObjectName(QStringLiteral("paTop"));

    pgcCzas = NewDrawnPageControl(this);
    pgcCzas->setObjectName(QStringLiteral("pgcCzas"));
    tsMaszyny = new QWidget;
    tsMaszyny->setObjectName(QStringLiteral("tsMaszyny"));
    pgcCzas->addTab(tsMaszyny, QStringLiteral("Lista Maszyn"));
    frame.layout()->addWidget(pgcCzas, 1);

    auto* sheet = new QVBoxLayout(tsMaszyny);
    sheet->setContentsMargins(0, 0, 0, 0);
    splitter = new QSplitter(Qt::Vertical, tsMaszyny);
    splitter->setObjectName(QStringLiteral("splitter"));
    sheet->addWidget(splitter);

    // The machines of the register.
    auto* machines = new QWidget(splitter);
    auto* machinesRow = new QHBoxLayout(machines);
    machinesRow->setContentsMargins(0, 0, 0, 0);
    machinesRow->setSpacing(2);
    AddToolColumn(
        machines, machinesRow, this,
        {{&sbDodajMaszyne, "sbDodajMaszyne", "Dodaj", "list-add",
          [this] { sbDodajMaszyneClick(); }},
         {&sbUsunMaszyne, "sbUsunMaszyne", "Usuń", "edit-delete", [this] { sbUsunMaszyneClick(); }},
         {&sbPokazNapPrz, "sbPokazNapPrz", "Dodaj przegląd urządzenia", "view-task",
          [this] { SpeedButton1Click(); }}});
    ListGridSpec machineGrid;
    machineGrid.grid = &dbgCzasMaszyny;
    machineGrid.name = "dbgCzasMaszyny";
    machineGrid.layoutName = QStringLiteral("dbgCzasMaszyny");
    machineGrid.columns = {{"kod_mas", "Kod Maszyny"},
                           {"nazwa_mas", "Nazwa"},
                           {"nr_inwentarzowy_mas", "Nr Inwentarzowy"},
                           {"nr_fabryczny_mas", "Nr Fabryczny"},
                           {"rok_produkcji_mas", "Rok Produkcji"},
                           {"opis_mas", "Opis"}};
    machineGrid.columnWidth = 120;
    machineGrid.sortField = QStringLiteral("kod_mas");
    machineGrid.paintCells = false;
    machineGrid.menu = &pmGridZaznacz;
    machineGrid.separatedMenu = true;
    machineGrid.formatTitles = false;
    machinesRow->addWidget(NewListGrid(machines, this, machineGrid), 1);
    ModuleListSpec machineList =
        ModuleListOver(QStringLiteral("maszyny"), kMachineKey, &qCzasMaszyny, "qCzasMaszyny",
                       &rdCzasMaszyny, "rdCzasMaszyny");
    // The restriction to registered machines stands both in this query text and in the conditions
    // of rdCzasMaszyny below. A change to what counts as registered has to be made in both places.
    machineList.sql = QStringLiteral("SELECT * FROM maszyny where rejczas_mas = true");
    machineList.plainSearch = true;
    machineList.keyUp = [this](int key, Qt::KeyboardModifiers modifiers) {
        dbgCzasMaszynyKeyUp(key, modifiers);
    };
    // A click on a title reads the activities again too, since a new order can put another machine
    // on the current row.
    machineList.titleClick = [this] { refreshMachines(); };
    NewModuleList(this, dbgCzasMaszyny, machineList);
    rdCzasMaszyny->AddConditions() << QStringLiteral("rejczas_mas = true");

    // The activities of the current machine.
    paDzial = new QWidget(splitter);
    paDzial->setObjectName(QStringLiteral("paDzial"));
    auto* activities = new QVBoxLayout(paDzial);
    activities->setContentsMargins(0, 0, 0, 0);
    activities->setSpacing(0);
    QLabel* caption = NewBoldCaption(QStringLiteral("D Z I A Ł A N I A"), paDzial);
    caption->setContentsMargins(6, 2, 6, 2);
    activities->addWidget(caption);
    auto* activitiesRow = new QHBoxLayout;
    activitiesRow->setSpacing(2);
    activities->addLayout(activitiesRow, 1);
    AddToolColumn(paDzial, activitiesRow, this,
                  {{&sbDodajDzialanie, "sbDodajDzialanie", "Dodaj", "list-add",
                    [this] { sbDodajDzialanieClick(); }},
                   {&sbEdytujDzialanie, "sbEdytujDzialanie", "Edytuj", "document-edit",
                    [this] { sbEdytujDzialanieClick(); }},
                   {&sbUsunDzialanie, "sbUsunDzialanie", "Usuń", "edit-delete",
                    [this] { sbUsunDzialanieClick(); }}});
    auto* listHolder = new QWidget(paDzial);
    auto* holderLayout = new QVBoxLayout(listHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    // The parameter :id_mas has the name of the machine key, and qCzasMaszyny is passed as the
    // master, so the list follows the current machine. The pointer is handed over by value, which
    // is why NewModuleList must already have set it.
    const DetailList list =
        NewDetailList(listHolder, this, "dbgDzialania", QStringLiteral("dzialania"), kActivityKey,
                      QStringLiteral("id_mas_dzi = :id_mas"),
                      {{"nazwa_dzi", "Typ działania"},
                       {"okresowe_dzi", "Okresowe"},
                       {"przeg_po_dzi", "Przegląd po:"},
                       {"jednostka_dzi", "Jednostka"},
                       {"przyp_od_dzi", "Przypomnienie od:"},
                       {"przyp_do_dzi", "Przypomnienie do:"},
                       {"opis_dzi", "Opis"}},
                      qCzasMaszyny);
    dbgDzialania = list.grid;
    qCzasDzialania = list.query;
    qCzasDzialania->setObjectName(QStringLiteral("qCzasDzialania"));
    rdCzasDzialania = list.rd;
    rdCzasDzialania->setObjectName(QStringLiteral("rdCzasDzialania"));
    holderLayout->addWidget(dbgDzialania);
    activitiesRow->addWidget(listHolder, 1);
    // Zebra rows, "Tak"/"Nie" for a periodic activity, red for one to be done.
    platform::grid::TXDBGrid* grid = dbgDzialania;
    dbgDzialania->SetOnDrawColumnCell([grid](QPainter& painter, const QRect& rect, int recNo,
                                             int column,
                                             const platform::grid::TGridDrawState& state) {
        // wykonac_dzi is not among the displayed columns, but it is read by record number, so
        // every cell of a due activity gets the red and not just one. Other rows pass a default
        // QColor, which Qt treats as invalid, meaning no colour was chosen.
        const QColor colour =
            yes(grid->FieldText(recNo, QStringLiteral("wykonac_dzi"))) ? QColor(Qt::red) : QColor();
        // Only this column has its text replaced: a true okresowe_dzi is drawn as "Tak" and any
        // other value as "Nie". The remaining columns keep their own text.
        if (grid->ColumnFieldName(column).compare(QLatin1String("okresowe_dzi"),
                                                  Qt::CaseInsensitive) == 0)
            core::PaintGridCellText(*grid, painter, rect, recNo, column, state,
                                    yes(grid->FieldText(recNo, QStringLiteral("okresowe_dzi")))
                                        ? QStringLiteral("Tak")
                                        : QStringLiteral("Nie"),
                                    colour);
        else
            core::PaintGridCell(*grid, painter, rect, recNo, column, state, colour);
    });
    splitter->addWidget(machines);
    splitter->addWidget(paDzial);
    // Adds the second page, which gives the register index 1. pgcCzasChange and the destructor
    // test for that number, so a page inserted before it would break both.
    buildRegisterTab();

    // Connected once both pages exist; earlier, adding the first page would already report a
    // change and start collecting machines from a half-built form.
    core::Connect(pgcCzas, &QTabWidget::currentChanged, this, &TfmCzas::pgcCzasChange);
    core::Connect(dbgDzialania, &platform::grid::TXDBGrid::OnKeyUp, this,
                  &TfmCzas::dbgDzialaniaKeyUp);
    core::Connect(dbgDzialania, &platform::grid::TXDBGrid::OnDblClick, this,
                  &TfmCzas::sbEdytujDzialanieClick);
    setFocusProxy(dbgCzasMaszyny);
}

// Halves the splitter on each resize, the upper list taking the odd pixel: a height of 501 gives
// 251 and 250. A position dragged by the user therefore lasts until the next resize. A splitter
// without height is left alone, and the activities keep at least a quarter of the module's height.
void TfmCzas::resizeEvent(QResizeEvent* event) {
    if (event)
        QWidget::resizeEvent(event);
    const int total = splitter->height();
    if (total > 0)
        splitter->setSizes({total - total / 2, total / 2});
    paDzial->setMinimumHeight(height() / 4);
}

// The machines are read first because the activities depend on which machine is current
// afterwards.
void TfmCzas::refreshMachines() {
    rdCzasMaszyny->Refresh(true);
    refreshActivities();
}

void TfmCzas::refreshActivities() {
    rdCzasDzialania->Refresh(true);
}

// A query that is not open counts as having no machines, so the click handlers can use this as
// their single guard before reading the current row.
bool TfmCzas::hasMachines() const {
    return qCzasMaszyny->Active() && !qCzasMaszyny->IsEmpty();
}

bool TfmCzas::hasActivities() const {
    return qCzasDzialania->Active() && !qCzasDzialania->IsEmpty();
}

QString TfmCzas::currentMachineId() const {
    return dbgCzasMaszyny->FieldText(kMachineKey);
}

// The namespace has to be spelled out: inside the class the plain name finds this method, which
// would then call itself without end.
QStringList TfmCzas::GetDueActivities(const QString& machineId) {
    return analyses::GetDueActivities(machineId);
}

// Lets the user pick machines and sets their register flag with a single update. False covers a
// missing right, an empty choice and a refused update alike; the lists are read again only after
// success.
bool TfmCzas::AddMachinesToRegister() {
    if (!checkRight("J"))
        return false;
    core::TStringMap params;
    params[QStringLiteral("_@TITLE#")] = QStringLiteral(" WYBIERZ MASZYNĘ ");
    params[QStringLiteral("_@MULTISELECT#")] = kMachineKey;
    // The same map carries the request in and the answer out: the chosen keys come back under
    // _@ID_LIST# as text separated by commas. A result of zero or less is taken as nothing chosen.
    if (core::CallModuleService(core::ModuleServices().machines.MachineListMulti, 0, &params,
                                static_cast<QWidget*>(this)) <= 0)
        return false;
    QStringList ids;
    for (const QString& id :
         core::PeekMapValue(&params, QStringLiteral("_@ID_LIST#")).split(QLatin1Char(','))) {
        // The keys become part of the SQL text, so each goes through SqlId and those it turns into
        // an empty string are dropped. With 12 and 15 accepted, the condition ends as IN(12,15).
        const QString checked = core::SqlId(id);
        if (!checked.isEmpty())
            ids << checked;
    }
    // An empty list would produce IN(), which is not valid SQL, so the update is not attempted.
    if (ids.isEmpty())
        return false;
    core::TStringMap values;
    values[QStringLiteral("REJCZAS_MAS")] = QStringLiteral("true");
    // Zero is the success result of UpdateMap here; anything else leaves the lists as they were
    // and reports false.
    if (core::UpdateMap(values, QStringLiteral("MASZYNY"),
                        QStringLiteral(" where id_mas IN(") + ids.join(QLatin1Char(',')) +
                            QStringLiteral(")")) != 0)
        return false;
    refreshMachines();
    return true;
}

// Does not refresh the lists itself. sbUsunMaszyneClick calls it once for each marked row and
// reads the lists again once at the end.
bool TfmCzas::RemoveMachineFromRegister(const QString& machineId) {
    if (!checkRight("J"))
        return false;
    return RemoveRegisterMachine(machineId);
}

bool TfmCzas::AddActivity(const QString& machineId) {
    return openActivity(false, machineId, QString());
}

bool TfmCzas::EditActivity(const QString& activityId) {
    return openActivity(true, QString(), activityId);
}

// Shared by adding and editing: an edit passes only the activity's key, a new activity only the
// key of its machine. The mode and key must be set before Open, and when Open fails the dialog is
// not shown. True means the user accepted the dialog, which is the callers' signal to refresh.
bool TfmCzas::openActivity(bool edit, const QString& machineId, const QString& activityId) {
    if (!checkRight("J"))
        return false;
    TfrCzasDzialanie editor(this);
    editor.EditMode = edit;
    if (edit)
        editor.ActivityId = activityId;
    else
        editor.MachineId = machineId;
    if (!editor.Open())
        return false;
    return platform::ui::ShowModal(&editor) == QDialog::Accepted;
}

// Checks no right and asks no question; the caller does both first, as sbUsunDzialanieClick does.
// An empty key stops here, since the statement would otherwise end after the equals sign.
bool TfmCzas::DeleteActivity(const QString& activityId) {
    const QString id = core::SqlId(activityId);
    if (id.isEmpty() || !core::DMMaszyny)
        return false;
    // A delete the database refused is told by its cause.
    const core::DatabaseFailureMark failures;
    if (core::DMMaszyny->DoDelete(QStringLiteral(" delete from dzialania where id_dzi = ") + id +
                                  QLatin1Char(' ')))
        return true;
    failures.tell();
    return false;
}

// With a blank machine the card opens without one being chosen beforehand. With a machine given,
// OpenFor must succeed or nothing is shown. Only the day of the date is used, so the time of the
// caller's value does not matter.
void TfmCzas::OpenHoursCard(const QString& machineId, const QDateTime& date) {
    if (!checkRight("J"))
        return;
    TfrCzasRejestr card(this);
    if (!machineId.trimmed().isEmpty() && !card.OpenFor(machineId.trimmed(), date.date()))
        return;
    platform::ui::ShowModal(&card);
    // The card may have changed the hours and marked activities due.
    refreshMachines();
}

void TfmCzas::sbDodajMaszyneClick() {
    AddMachinesToRegister();
}

// The right is checked before the question is asked, so a user without it never gets to confirm.
// The marked rows are handed one key at a time to the callback, and the lists are read again only
// if DeleteMarkedRows returns true.
void TfmCzas::sbUsunMaszyneClick() {
    if (!hasMachines() || !checkRight("J"))
        return;
    if (DeleteMarkedRows(
            rdCzasMaszyny, kMachineKey,
            QStringLiteral("Zostaną usunięte informacje o działaniach i rejestr "
                           "roboczogodzin dla tej maszyny. Czy na pewno chcesz usunąć "
                           "maszynę z rejestru?  "),
            [this](const QString& id) { RemoveMachineFromRegister(id); }, dbgCzasMaszyny))
        refreshMachines();
}

// Opens the inspection editor with the current machine passed as ID_MAS. It needs the right "R",
// not the "J" of the register's own changes.
void TfmCzas::SpeedButton1Click() {
    if (!hasMachines() || !checkRight("R"))
        return;
    core::TStringMap params;
    params[QStringLiteral("ID_MAS")] = currentMachineId();
    core::CallModuleService(core::ModuleServices().inspections.EditInspection, -1,
                            QStringLiteral("0"), &params, static_cast<QWidget*>(this));
}

// No right is checked here because openActivity, which AddActivity leads to, does it. The list is
// read again only when the dialog was accepted.
void TfmCzas::sbDodajDzialanieClick() {
    if (!hasMachines())
        return;
    if (AddActivity(currentMachineId()))
        refreshActivities();
}

void TfmCzas::sbEdytujDzialanieClick() {
    if (!hasActivities())
        return;
    if (EditActivity(dbgDzialania->FieldText(kActivityKey)))
        refreshActivities();
}

// Unlike the removal of machines, the activities are read again whatever DeleteMarkedRows returns,
// so the list shows the database's state even when some deletes were refused.
void TfmCzas::sbUsunDzialanieClick() {
    if (!hasActivities() || !checkRight("J"))
        return;
    DeleteMarkedRows(
        rdCzasDzialania, kActivityKey,
        QStringLiteral("Czy na pewno chcesz usunąć wybrane działanie? "),
        [this](const QString& id) { DeleteActivity(id); }, dbgDzialania);
    refreshActivities();
}

void TfmCzas::sbDaneRejestrClick() {
    if (hasMachines())
        OpenHoursCard(currentMachineId(), platform::clock::Now());
}

// Insert works on an empty list as well, since that is how the first machine gets in; Delete is
// checked for rows in its handler. Other keys go to the shared handling of the grid's selection.
void TfmCzas::dbgCzasMaszynyKeyUp(int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_Insert)
        sbDodajMaszyneClick();
    else if (key == Qt::Key_Delete)
        sbUsunMaszyneClick();
    else
        core::GridSelectionKeyUp(key, modifiers, dbgCzasMaszyny);
}

// RunListKey is told whether there are activities and picks the matching action. Only a key it
// does not recognise goes on to the selection handling, so one key press cannot do both.
void TfmCzas::dbgDzialaniaKeyUp(int key, Qt::KeyboardModifiers modifiers) {
    if (RunListKey(
            key, hasActivities(), [this] { sbDodajDzialanieClick(); },
            [this] { sbEdytujDzialanieClick(); },
            [this] { sbUsunDzialanieClick(); }) == ListKeyResult::NotListKey)
        core::GridSelectionKeyUp(key, modifiers, dbgDzialania);
}

void TfmCzas::buildRegisterTab() {
    tsRejestr = new QWidget;
    tsRejestr->setObjectName(QStringLiteral("tsRejestr"));
    pgcCzas->addTab(tsRejestr, QStringLiteral("Rejestr Roboczogodzin"));
    auto* sheet = new QVBoxLayout(tsRejestr);
    sheet->setContentsMargins(4, 4, 4, 4);
    auto* controls = new QHBoxLayout;
    auto* la1 = new QLabel(QStringLiteral("Dokładność:"), tsRejestr);
    la1->setObjectName(QStringLiteral("la1"));
    controls->addWidget(la1);
    cbbPrzedzial = new TXComboBox(tsRejestr);
    cbbPrzedzial->setObjectName(QStringLiteral("cbbPrzedzial"));
    cbbPrzedzial->setEditable(false);
    // The order of these items matters: their index is stored in the settings, compared with
    // PeriodWeek and passed to RegisterPeriods as the kind of period.
    cbbPrzedzial->addItems({QStringLiteral("Dzień"), QStringLiteral("Tydzień"),
                            QStringLiteral("Miesiąc"), QStringLiteral("Kwartał")});
    cbbPrzedzial->setCurrentIndex(0);
    controls->addWidget(cbbPrzedzial);
    controls->addSpacing(10);
    laData = new QLabel(QStringLiteral("Od Miesiąca:"), tsRejestr);
    laData->setObjectName(QStringLiteral("laData"));
    controls->addWidget(laData);
    dtpCzas = new TXDateTimePicker(tsRejestr);
    dtpCzas->setObjectName(QStringLiteral("dtpCzas"));
    dtpCzas->setDisplayFormat(QStringLiteral("yyyy-MM"));
    controls->addWidget(dtpCzas);
    controls->addSpacing(10);
    laJednostki = new QLabel(QStringLiteral("Ile miesięcy:"), tsRejestr);
    laJednostki->setObjectName(QStringLiteral("laJednostki"));
    controls->addWidget(laJednostki);
    xedLiczJedn = new TXEdit(tsRejestr);
    xedLiczJedn->setObjectName(QStringLiteral("xedLiczJedn"));
    // Whole numbers of at most two characters, so 99 is the largest count that can be typed. Zero
    // and an empty field remain possible, and sbFiltrujClick refuses them.
    xedLiczJedn->SetNumbersOnly(true);
    xedLiczJedn->SetDigits(0);
    xedLiczJedn->SetLengthLimit(2);
    xedLiczJedn->setText(QStringLiteral("1"));
    xedLiczJedn->setFixedWidth(40);
    controls->addWidget(xedLiczJedn);
    sbFiltruj = NewToolButton(tsRejestr, "sbFiltruj", QStringLiteral("Wylicz roboczogodziny"),
                              "view-refresh");
    sbDrukujRob =
        NewToolButton(tsRejestr, "sbDrukujRob", QStringLiteral("Drukuj"), "document-print");
    controls->addWidget(sbFiltruj);
    controls->addWidget(sbDrukujRob);
    controls->addStretch(1);
    sheet->addLayout(controls);

    sgCzas = new QTableWidget(tsRejestr);
    sgCzas->setObjectName(QStringLiteral("sgCzas"));
    // Tab passes the grid on, as every grid of the program; the arrows go from cell to cell.
    sgCzas->setTabKeyNavigation(false);
    // Both headers are hidden because the headings are ordinary cells: rows 0 and 1 hold the
    // machine's code and name, column 0 the row labels. sgCzasCellProps gives them the look of
    // fixed cells.
    sgCzas->horizontalHeader()->setVisible(false);
    sgCzas->verticalHeader()->setVisible(false);
    sgCzas->verticalHeader()->setDefaultSectionSize(16);
    sgCzas->setWordWrap(true);
    sgCzas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgCzas->setSelectionMode(QAbstractItemView::ContiguousSelection);
    sgCzas->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    sgCzas->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    sheet->addWidget(sgCzas, 1);

    core::Connect(cbbPrzedzial, &QComboBox::currentIndexChanged, this,
                  &TfmCzas::cbbPrzedzialChange);
    core::Connect(sbFiltruj, &QAbstractButton::clicked, this, &TfmCzas::sbFiltrujClick);
    core::Connect(sbDrukujRob, &QAbstractButton::clicked, this, &TfmCzas::sbDrukujRobClick);
    core::Connect(sgCzas, &QTableWidget::cellDoubleClicked, this, &TfmCzas::sgCzasDblClick);
}

// Reacts to a tab change that has already happened. m_shownTab keeps the previous tab until the
// machines have been checked, so the change can be undone when the register is empty.
void TfmCzas::pgcCzasChange(int index) {
    if (index == m_shownTab)
        return;
    if (CollectRegisterMachines() == 0) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Brak maszyn w rejestrze!"));
        // Putting the old tab back is itself a change of tab; with the signals blocked it is not
        // reported as a new one.
        const QSignalBlocker block(pgcCzas);
        pgcCzas->setCurrentIndex(m_shownTab);
        return;
    }
    const int left = m_shownTab;
    m_shownTab = index;
    if (left == 1)
        SaveRegisterSettings();
    if (index == 1) {
        // The settings must be in the controls first, because the calculation reads the kind, the
        // date and the count from there.
        LoadRegisterSettings();
        sbFiltrujClick();
    }
}

// Rebuilds three lists that belong together by index: entry k describes the machine in table
// column k + 1. The result is 0 only when the grid has no rows, because with nothing marked one
// machine is still taken.
int TfmCzas::CollectRegisterMachines() {
    MachineIds.clear();
    MachineCodes.clear();
    MachineNames.clear();
    // A list read in pages is read to its end first.
    if (qCzasMaszyny->Active())
        qCzasMaszyny->FetchAll();
    // Counted after FetchAll, otherwise the machines on pages not yet read would be missing.
    // Record numbers start at 1, so the loop runs up to and including this count.
    const int rows = dbgCzasMaszyny->RecordCount();
    const bool onlyMarked = rbZaznaczone->isChecked();
    const auto take = [this](int recNo) {
        MachineIds << dbgCzasMaszyny->FieldText(recNo, kMachineKey);
        MachineCodes << dbgCzasMaszyny->FieldText(recNo, QStringLiteral("kod_mas"));
        MachineNames << dbgCzasMaszyny->FieldText(recNo, QStringLiteral("nazwa_mas"));
    };
    for (int recNo = 1; recNo <= rows; ++recNo)
        if (!onlyMarked || dbgCzasMaszyny->IsRecordSelected(recNo))
            take(recNo);
    // Nothing marked: the walk ended on the last machine, which is taken.
    if (MachineIds.isEmpty() && rows > 0)
        take(rows);
    return static_cast<int>(MachineIds.size());
}

// Two heading rows, one row per period and three closing rows. Twelve periods give 17 rows: 0 and
// 1 for the headings, 2 to 13 for the periods, 14 to 16 for the two sums and the activities.
int TfmCzas::PeriodRowCount() const {
    return Periods.count() + 5;
}

// Each login has its own section. Missing entries give kind 0 and a count of 1; a kind that is not
// a number or lies outside 0 to 3 also becomes 0. The count is taken over as text and checked only
// when the hours are calculated.
void TfmCzas::LoadRegisterSettings() {
    const platform::files::TIniFile ini(core::ProgramPath(kSettingsFile));
    const QString section = core::UserSession().Login;
    const int kind = ini.ReadString(section, QStringLiteral("dokladnosc"), QStringLiteral("0"))
                         .trimmed()
                         .toInt();
    const QString count = ini.ReadString(section, QStringLiteral("jednostek"), QStringLiteral("1"));
    // A date that no longer reads as one gives today.
    const QDate date =
        QDate::fromString(ini.ReadString(section, QStringLiteral("data"), QString()).trimmed(),
                          platform::db::shortDateFormat());
    cbbPrzedzial->setCurrentIndex(kind >= 0 && kind <= 3 ? kind : 0);
    xedLiczJedn->setText(count);
    dtpCzas->setPickerDate(date.isValid() ? date : platform::clock::Today());
    // Called directly because setCurrentIndex sends no signal when the index stays the same, and
    // the labels and date format would then not be set.
    cbbPrzedzialChange();
}

// Runs on leaving the register tab, on closing the module with that tab shown, and after a
// successful calculation. The date is written in the same short format that LoadRegisterSettings
// parses, so the two must change together.
void TfmCzas::SaveRegisterSettings() {
    platform::files::TIniFile ini(core::ProgramPath(kSettingsFile));
    const QString section = core::UserSession().Login;
    ini.WriteString(section, QStringLiteral("dokladnosc"),
                    QString::number(cbbPrzedzial->currentIndex()));
    ini.WriteString(section, QStringLiteral("jednostek"), xedLiczJedn->text());
    ini.WriteString(section, QStringLiteral("data"),
                    dtpCzas->pickerDate().toString(platform::db::shortDateFormat()));
}

// The unit of the count depends on the kind: up to PeriodWeek it means months, beyond it years. A
// count of 3 therefore asks for three months of days or weeks, but for three years of months or
// quarters.
void TfmCzas::cbbPrzedzialChange() {
    if (cbbPrzedzial->currentIndex() <= PeriodWeek) {
        dtpCzas->setDisplayFormat(QStringLiteral("yyyy-MM"));
        laJednostki->setText(QStringLiteral("Ile miesięcy:"));
        laData->setText(QStringLiteral("Od Miesiąca:"));
    } else {
        dtpCzas->setDisplayFormat(QStringLiteral("yyyy"));
        laData->setText(QStringLiteral("Od Roku:"));
        laJednostki->setText(QStringLiteral("Ile lat:"));
    }
}

void TfmCzas::sbFiltrujClick() {
    const QString countText = xedLiczJedn->text().trimmed();
    if (countText.isEmpty()) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Proszę wpisać liczbę okresów!"));
        return;
    }
    // toInt gives 0 for text that is not a whole number or does not fit, so such input ends in the
    // same message as a real zero.
    const int count = countText.toInt();
    if (count <= 0) {
        core::ShowAlert(core::AlertWarning,
                        QStringLiteral("Liczba okresów musi być większa od 0!"));
        return;
    }
    // The error is kept past the inner block so that the wait window is already destroyed when the
    // message appears.
    std::optional<platform::db::DbError> failure;
    {
        const auto wait = std::make_unique<core::TWaitForm>(this);
        wait->show();
        CollectRegisterMachines();
        const int machines = static_cast<int>(MachineIds.size());
        // Stored in the member because sgCzasDblClick needs the start dates later. It is renewed
        // together with the machine lists, which keeps rows and columns in step with the table.
        Periods = RegisterPeriods(cbbPrzedzial->currentIndex(), dtpCzas->pickerDate(), count);
        const int n = Periods.count();
        sgCzas->clear();
        sgCzas->setColumnCount(machines + 1);
        sgCzas->setRowCount(PeriodRowCount());
        sgCzas->setColumnWidth(0, 150);
        const auto put = [this](int row, int column, const QString& text) {
            sgCzas->setItem(row, column, new QTableWidgetItem(text));
        };
        put(0, 0, QStringLiteral("Kod Maszyny:"));
        put(1, 0, QStringLiteral("Nazwa Maszyny:"));
        for (int i = 0; i < n; ++i)
            put(i + 2, 0, Periods.Labels.at(i));
        put(n + 2, 0, QStringLiteral("Suma w okresie:"));
        put(n + 3, 0, QStringLiteral("Łączna suma:"));
        put(n + 4, 0, QStringLiteral("Działania:"));
        try {
            for (int k = 0; k < machines; ++k) {
                const QString id = MachineIds.at(k);
                put(0, k + 1, MachineCodes.at(k));
                put(1, k + 1, MachineNames.at(k));
                // One text per period, in the order of the rows. value(i) gives an empty string if
                // the list is shorter, and a blank cell adds nothing to the sum: 8, blank and 4
                // make 12.
                const QStringList values = PeriodSums(Periods, id);
                double sum = 0;
                for (int i = 0; i < n; ++i) {
                    put(i + 2, k + 1, values.value(i));
                    double value = 0;
                    if (!values.value(i).isEmpty() &&
                        platform::db::parseNumber(values.value(i), value, true))
                        sum += value;
                }
                put(n + 2, k + 1, platform::db::formatDecimal(sum, 0, 2));
                double total = 0;
                // The total is asked for by machine alone, without the periods, so it can differ
                // from the sum in the row above. Text that does not parse counts as 0.
                if (!platform::db::parseNumber(MachineTotal(id), total, true))
                    total = 0;
                put(n + 3, k + 1,
                    platform::db::formatDecimal(total, 0, 2) + QLatin1Char(' ') + MachineUnit(id));
                put(n + 4, k + 1, ActivitiesText(id));
            }
        } catch (const platform::db::DbError& e) {
            failure = e;
        }
        // With only cell 0,0 left, a double click finds no period row and printing finds no
        // machine column, so neither can act on the machines and periods still held in the
        // members.
        if (failure) {
            // Nothing of a register not read stays shown, neither in part nor as zeros.
            sgCzas->clear();
            sgCzas->setColumnCount(1);
            sgCzas->setRowCount(1);
            sgCzas->setColumnWidth(0, 400);
            auto* notice = new QTableWidgetItem(TxDataSet::NotReadNotice());
            notice->setFlags(Qt::ItemIsEnabled);
            sgCzas->setItem(0, 0, notice);
        } else {
            // Must come after the cells are filled, since it styles existing items and adds the
            // missing ones. The name and activity rows are then made higher than the default 16
            // pixels to give their wrapped text room.
            sgCzasCellProps();
            sgCzas->setRowHeight(1, 32);
            sgCzas->setRowHeight(sgCzas->rowCount() - 1, 64);
        }
    }
    // Returns before the settings are saved, so a calculation that failed does not replace the
    // stored choices.
    if (failure) {
        core::ShowFailure(*failure, QStringLiteral("Nie można wyliczyć rejestru roboczogodzin!"));
        return;
    }
    SaveRegisterSettings();
}

void TfmCzas::sgCzasCellProps() {
    const int rows = sgCzas->rowCount();
    const QColor fixed = platform::ui::winColor(kFixedColour);
    for (int r = 0; r < rows; ++r) {
        // The last three rows count as fixed only in a table of more than five rows, that is, with
        // at least one period. With one period there are six rows, and only row 2 is left plain.
        const bool fixedRow = r < 2 || (rows > 5 && r >= rows - 3);
        for (int c = 0; c < sgCzas->columnCount(); ++c) {
            QTableWidgetItem* item = sgCzas->item(r, c);
            // A cell never filled has no item and could not take a colour, so an empty one is
            // created; the table then owns it.
            if (!item) {
                item = new QTableWidgetItem;
                sgCzas->setItem(r, c, item);
            }
            if (fixedRow || c == 0) {
                item->setBackground(fixed);
                item->setForeground(Qt::black);
            }
            if (fixedRow) {
                QFont font = sgCzas->font();
                font.setBold(true);
                item->setFont(font);
            }
        }
    }
}

// Maps a cell back to its machine and period. With three periods, rows 2 to 4 respond: row 2,
// column 1 opens the first machine on the first period's start date. Headings, labels and closing
// rows are ignored, which also keeps both indexes in range.
void TfmCzas::sgCzasDblClick(int row, int column) {
    const int n = Periods.count();
    if (column < 1 || column > MachineIds.size() || row < 2 || row > n + 1)
        return;
    OpenHoursCard(MachineIds.at(column - 1), QDateTime(Periods.Starts.at(row - 2), QTime(0, 0)));
}

void TfmCzas::sbDrukujRobClick() {
    core::TfrPobierzWartosc ask(this);
    ask.NumberMode = 0;
    // A count of machines: "1,5" is refused, not read as none.
    ask.edNazwa->SetWholeNumbers(true);
    const QString answer =
        ask.GetValue(QStringLiteral("Parametry wydruku"),
                     QStringLiteral("Proszę podać ile maszyn ma znaleźć się na jednej stronie "
                                    "wydruku:"),
                     0, QStringLiteral("10"));
    // An empty or unreadable answer becomes 0 and ends the printing without a message.
    const int perPage = answer.trimmed().toInt();
    if (perPage <= 0)
        return;
    const int machines = sgCzas->columnCount() - 1;
    // Rounds up, so a remainder gets its own page: 23 machines at 10 per page make 3 pages,
    // starting at columns 1, 11 and 21. The + 1 in the loop skips the label column. A table with
    // no machine columns gives no pages, and each page opens in its own preview.
    const int pages = machines / perPage + (machines % perPage > 0 ? 1 : 0);
    for (int page = 0; page < pages; ++page) {
        TfrPrintStringGrid print;
        print.BuildFromGrid(sgCzas, 2, 2, 1, page * perPage + 1, perPage);
        core::ShowPrintPreview(print.Prepare(), this);
    }
}

// The dialog receives only its owner, not the current machine, and its result is not used, so
// nothing is refreshed afterwards.
void TfmCzas::sbKartaWydrukClick() {
    TfrCzasKartaWybor dialog(this);
    platform::ui::ShowModal(&dialog);
}

}  // namespace analyses
