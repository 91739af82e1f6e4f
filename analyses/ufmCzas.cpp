#include "analyses/ufmCzas.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

#include "analyses/uLogCzas.h"
#include "analyses/ufrCzasDzialanie.h"
#include "analyses/ufrCzasRejestr.h"
#include "core/DMMaszynyUnit.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/WaitFormUnit.h"
#include "core/uLogApp.h"
#include "core/uLogAppGrid.h"
#include "framework/DrawnTabs.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "platform/db/JetValue.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/ModalSeam.h"

namespace analyses {

namespace {

bool checkRight(const char* code) {
    return core::MainForm && core::MainForm->CheckModuleRight(QString::fromLatin1(code));
}

bool yes(const QString& text) {
    return platform::db::jetTruth(QVariant(text));
}

const QString kMachineKey = QStringLiteral("id_mas");
const QString kActivityKey = QStringLiteral("id_dzi");

// A column of buttons at the left of a list.
QVBoxLayout* buttonColumn(QHBoxLayout* row) {
    auto* column = new QVBoxLayout;
    column->setContentsMargins(2, 2, 2, 2);
    row->addLayout(column);
    return column;
}

}  // namespace

TfmCzas::TfmCzas(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("TfmCzas"));
    const auto wait = std::make_unique<core::TWaitForm>(this);
    wait->show();
    buildForm();
    pgcCzas->setCurrentIndex(0);
    refreshMachines();
    resizeEvent(nullptr);
    wait->hide();
}

void TfmCzas::buildForm() {
    setAutoFillBackground(true);
    platform::ui::setBackground(this, platform::ui::winColor(14005919));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QHBoxLayout* top = nullptr;
    paTop = NewToolBar(this, QColor(), &top);
    paTop->setObjectName(QStringLiteral("paTop"));
    sbDaneRejestr = NewToolButton(
        paTop, "sbDaneRejestr", QStringLiteral("Edycja roboczogodzin maszyny"), "chronometer", 30);
    sbDaneRejestr->setText(QStringLiteral("Wpisanie danych do rejestru"));
    sbDaneRejestr->setFixedWidth(210);
    top->addWidget(sbDaneRejestr);
    top->addStretch(1);
    sbWyslijUwagi = NewToolButton(paTop, "sbWyslijUwagi", QStringLiteral("Wyślij uwagi"),
                                  QStyle::SP_MessageBoxQuestion);
    top->addWidget(sbWyslijUwagi);
    layout->addWidget(paTop);

    pgcCzas = NewDrawnPageControl(this);
    pgcCzas->setObjectName(QStringLiteral("pgcCzas"));
    tsMaszyny = new QWidget;
    tsMaszyny->setObjectName(QStringLiteral("tsMaszyny"));
    pgcCzas->addTab(tsMaszyny, QStringLiteral("Lista Maszyn"));
    layout->addWidget(pgcCzas, 1);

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
    QVBoxLayout* machineButtons = buttonColumn(machinesRow);
    sbDodajMaszyne = NewToolButton(machines, "sbDodajMaszyne", QStringLiteral("Dodaj"), "list-add");
    sbUsunMaszyne = NewToolButton(machines, "sbUsunMaszyne", QStringLiteral("Usuń"), "edit-delete");
    sbPokazNapPrz = NewToolButton(machines, "sbPokazNapPrz",
                                  QStringLiteral("Dodaj przegląd urządzenia"), "view-task");
    for (QWidget* button : {sbDodajMaszyne, sbUsunMaszyne, sbPokazNapPrz})
        machineButtons->addWidget(button);
    machineButtons->addStretch(1);
    dbgCzasMaszyny = NewModuleGrid(machines, "dbgCzasMaszyny", QStringLiteral("dbgCzasMaszyny"));
    const std::pair<const char*, const char*> machineColumns[] = {
        {"kod_mas", "Kod Maszyny"},
        {"nazwa_mas", "Nazwa"},
        {"nr_inwentarzowy_mas", "Nr Inwentarzowy"},
        {"nr_fabryczny_mas", "Nr Fabryczny"},
        {"rok_produkcji_mas", "Rok Produkcji"},
        {"opis_mas", "Opis"}};
    for (const auto& [field, title] : machineColumns)
        dbgCzasMaszyny->AddColumn(QString::fromLatin1(field), QString::fromUtf8(title), 120);
    dbgCzasMaszyny->SetSortData(true);
    dbgCzasMaszyny->SetFieldName(QStringLiteral("kod_mas"));
    dbgCzasMaszyny->SetAscendingSort(true);
    dbgCzasMaszyny->SetShowSortDirection(true);
    pmGridZaznacz = AddGridSelectionMenu(dbgCzasMaszyny, this, true);
    machinesRow->addWidget(dbgCzasMaszyny, 1);

    qCzasMaszyny = new TxDataSet(this);
    qCzasMaszyny->setObjectName(QStringLiteral("qCzasMaszyny"));
    qCzasMaszyny->SetSql(QStringLiteral("SELECT * FROM maszyny where rejczas_mas = true"));
    qCzasMaszyny->AddGrid(dbgCzasMaszyny);
    rdCzasMaszyny = new TADORefreshData(this);
    rdCzasMaszyny->setObjectName(QStringLiteral("rdCzasMaszyny"));
    rdCzasMaszyny->SetViewName(QStringLiteral("maszyny"));
    rdCzasMaszyny->SetPrimaryKey(kMachineKey);
    rdCzasMaszyny->SetMainQuery(qCzasMaszyny);
    rdCzasMaszyny->SetMainGrid(dbgCzasMaszyny);
    rdCzasMaszyny->SetSortData(true);
    rdCzasMaszyny->SetUseFilters(true);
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
    QVBoxLayout* activityButtons = buttonColumn(activitiesRow);
    sbDodajDzialanie =
        NewToolButton(paDzial, "sbDodajDzialanie", QStringLiteral("Dodaj"), "list-add");
    sbEdytujDzialanie =
        NewToolButton(paDzial, "sbEdytujDzialanie", QStringLiteral("Edytuj"), "document-edit");
    sbUsunDzialanie =
        NewToolButton(paDzial, "sbUsunDzialanie", QStringLiteral("Usuń"), "edit-delete");
    for (QWidget* button : {sbDodajDzialanie, sbEdytujDzialanie, sbUsunDzialanie})
        activityButtons->addWidget(button);
    activityButtons->addStretch(1);
    auto* listHolder = new QWidget(paDzial);
    auto* holderLayout = new QVBoxLayout(listHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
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
        const QColor colour =
            yes(grid->FieldText(recNo, QStringLiteral("wykonac_dzi"))) ? QColor(Qt::red) : QColor();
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

    connect(sbDaneRejestr, &QAbstractButton::clicked, this, &TfmCzas::sbDaneRejestrClick);
    connect(sbWyslijUwagi, &QAbstractButton::clicked, this, &TfmCzas::sbWyslijUwagiClick);
    connect(sbDodajMaszyne, &QAbstractButton::clicked, this, &TfmCzas::sbDodajMaszyneClick);
    connect(sbUsunMaszyne, &QAbstractButton::clicked, this, &TfmCzas::sbUsunMaszyneClick);
    connect(sbPokazNapPrz, &QAbstractButton::clicked, this, &TfmCzas::SpeedButton1Click);
    connect(sbDodajDzialanie, &QAbstractButton::clicked, this, &TfmCzas::sbDodajDzialanieClick);
    connect(sbEdytujDzialanie, &QAbstractButton::clicked, this, &TfmCzas::sbEdytujDzialanieClick);
    connect(sbUsunDzialanie, &QAbstractButton::clicked, this, &TfmCzas::sbUsunDzialanieClick);
    connect(dbgCzasMaszyny, &platform::grid::TXDBGrid::OnKeyUp, this,
            &TfmCzas::dbgCzasMaszynyKeyUp);
    connect(dbgDzialania, &platform::grid::TXDBGrid::OnKeyUp, this, &TfmCzas::dbgDzialaniaKeyUp);
    connect(dbgDzialania, &platform::grid::TXDBGrid::OnDblClick, this,
            &TfmCzas::sbEdytujDzialanieClick);
    connect(dbgCzasMaszyny, &platform::grid::TXDBGrid::OnMouseUp, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers modifiers) {
                core::GridShiftClick(dbgCzasMaszyny, modifiers);
            });
    connect(dbgCzasMaszyny, &platform::grid::TXDBGrid::OnTitleClick, this,
            [this](int) { refreshMachines(); });
    setFocusProxy(dbgCzasMaszyny);
}

void TfmCzas::resizeEvent(QResizeEvent* event) {
    if (event)
        QWidget::resizeEvent(event);
    const int total = splitter->height();
    if (total > 0)
        splitter->setSizes({total - total / 2, total / 2});
    paDzial->setMinimumHeight(height() / 4);
}

void TfmCzas::refreshMachines() {
    rdCzasMaszyny->Refresh(true);
    refreshActivities();
}

void TfmCzas::refreshActivities() {
    rdCzasDzialania->Refresh(true);
}

bool TfmCzas::hasMachines() const {
    return qCzasMaszyny->Active() && !qCzasMaszyny->IsEmpty();
}

bool TfmCzas::hasActivities() const {
    return qCzasDzialania->Active() && !qCzasDzialania->IsEmpty();
}

QString TfmCzas::currentMachineId() const {
    return dbgCzasMaszyny->FieldText(kMachineKey);
}

QStringList TfmCzas::GetDueActivities(const QString& machineId) {
    return analyses::GetDueActivities(machineId);
}

bool TfmCzas::AddMachinesToRegister() {
    if (!checkRight("J"))
        return false;
    core::TStringMap params;
    params[QStringLiteral("_@TITLE#")] = QStringLiteral(" WYBIERZ MASZYNĘ ");
    params[QStringLiteral("_@MULTISELECT#")] = kMachineKey;
    if (core::CallModuleService(core::ModuleServices().machines.MachineListMulti, 0, &params,
                                static_cast<QWidget*>(this)) <= 0)
        return false;
    QStringList ids;
    for (const QString& id :
         core::PeekMapValue(&params, QStringLiteral("_@ID_LIST#")).split(QLatin1Char(','))) {
        const QString checked = core::SqlId(id);
        if (!checked.isEmpty())
            ids << checked;
    }
    if (ids.isEmpty())
        return false;
    core::TStringMap values;
    values[QStringLiteral("REJCZAS_MAS")] = QStringLiteral("true");
    if (core::UpdateMap(values, QStringLiteral("MASZYNY"),
                        QStringLiteral(" where id_mas IN(") + ids.join(QLatin1Char(',')) +
                            QStringLiteral(")")) != 0)
        return false;
    refreshMachines();
    return true;
}

bool TfmCzas::RemoveMachineFromRegister(const QString& machineId) {
    if (!checkRight("J"))
        return false;
    return RemoveRegisterMachine(machineId);
}

bool TfmCzas::AddActivity(const QString& machineId) {
    if (!checkRight("J"))
        return false;
    TfrCzasDzialanie editor(this);
    editor.EditMode = false;
    editor.MachineId = machineId;
    return platform::ui::ShowModal(&editor) == QDialog::Accepted;
}

bool TfmCzas::EditActivity(const QString& activityId) {
    if (!checkRight("J"))
        return false;
    TfrCzasDzialanie editor(this);
    editor.EditMode = true;
    editor.ActivityId = activityId;
    return platform::ui::ShowModal(&editor) == QDialog::Accepted;
}

bool TfmCzas::DeleteActivity(const QString& activityId) {
    const QString id = core::SqlId(activityId);
    if (id.isEmpty() || !core::DMMaszyny)
        return false;
    return core::DMMaszyny->DoDelete(QStringLiteral(" delete from dzialania where id_dzi = ") + id +
                                     QLatin1Char(' '));
}

void TfmCzas::OpenHoursCard(const QString& machineId, const QDateTime& date) {
    if (!checkRight("J"))
        return;
    TfrCzasRejestr card(this);
    if (!machineId.trimmed().isEmpty())
        card.OpenFor(machineId.trimmed(), date.date());
    platform::ui::ShowModal(&card);
}

void TfmCzas::sbDodajMaszyneClick() {
    AddMachinesToRegister();
}

void TfmCzas::sbUsunMaszyneClick() {
    if (!hasMachines() || !checkRight("J"))
        return;
    if (core::ShowAlert(core::AlertQuestion,
                        QStringLiteral("Zostaną usunięte informacje o działaniach i rejestr "
                                       "roboczogodzin dla tej maszyny. Czy na pewno chcesz usunąć "
                                       "maszynę z rejestru?  ")) != core::AlertYes)
        return;
    QStringList ids;
    if (core::GetGridSelection(dbgCzasMaszyny, kMachineKey, &ids) == 1)
        for (const QString& id : ids)
            RemoveMachineFromRegister(id);
    refreshMachines();
}

void TfmCzas::SpeedButton1Click() {
    if (!hasMachines() || !checkRight("R"))
        return;
    core::TStringMap params;
    params[QStringLiteral("ID_MAS")] = currentMachineId();
    core::CallModuleService(core::ModuleServices().inspections.EditInspection, -1,
                            QStringLiteral("0"), &params, static_cast<QWidget*>(this));
}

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

void TfmCzas::sbUsunDzialanieClick() {
    if (!hasActivities() || !checkRight("J"))
        return;
    DeleteMarkedRows(dbgDzialania, kActivityKey,
                     QStringLiteral("Czy na pewno chcesz usunąć wybrane działanie? "),
                     [this](const QString& id) { DeleteActivity(id); });
    refreshActivities();
}

void TfmCzas::sbDaneRejestrClick() {
    if (hasMachines())
        OpenHoursCard(currentMachineId(), QDateTime::currentDateTime());
}

void TfmCzas::sbWyslijUwagiClick() {
    if (core::MainForm)
        core::MainForm->SendRemarks();
}

void TfmCzas::dbgCzasMaszynyKeyUp(int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_Insert)
        sbDodajMaszyneClick();
    else if (key == Qt::Key_Delete)
        sbUsunMaszyneClick();
    else
        core::GridSelectionKeyUp(key, modifiers, dbgCzasMaszyny);
}

void TfmCzas::dbgDzialaniaKeyUp(int key, Qt::KeyboardModifiers modifiers) {
    if (RunListKey(
            key, hasActivities(), [this] { sbDodajDzialanieClick(); },
            [this] { sbEdytujDzialanieClick(); },
            [this] { sbUsunDzialanieClick(); }) == ListKeyResult::NotListKey)
        core::GridSelectionKeyUp(key, modifiers, dbgDzialania);
}

}  // namespace analyses
