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
#include <memory>

#include "core/DMMaszynyUnit.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/WaitFormUnit.h"
#include "core/WidokKolumnFormUnit.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "core/uLogAppGrid.h"
#include "employees/PracownicyGui.h"
#include "employees/PracownikFormUnit.h"
#include "employees/uLogPracownicy.h"
#include "employees/ufrPraPrn.h"
#include "framework/DBDetails.h"
#include "framework/TFrozenConditionsPanel.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "framework/controls/XComboBox.h"
#include "framework/controls/XDateTimePicker.h"
#include "framework/controls/XEdit.h"
#include "framework/controls/XPanel.h"
#include "framework/uxfmLstBaz.h"
#include "platform/db/SystemFormats.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"

namespace employees {

namespace {

const QString kRateField = QStringLiteral("stawka_rbh_pra");

}  // namespace

TPracownicyFrame::TPracownicyFrame(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("TPracownicyFrame"));
    buildForm();
    ApplyRateColumnRight();
    auto wait = std::make_unique<core::TWaitForm>(this);
    wait->show();
    xcbSzukaj->clear();
    xeditSzukaj->blockSignals(true);
    xeditSzukaj->clear();
    xeditSzukaj->blockSignals(false);
    RefreshList(false);
    xcbSzukaj->FillFromGrid(dbgPracownicy, true);
    core::RemoveSearchField(xcbSzukaj, kRateField);
    xcbSzukaj->setCurrentIndex(-1);
    QStringList labels;
    core::FillDetailsLabels(labels, dbgPracownicy);
    dbdPracownicy->SetLabels(labels);
    dbdPracownicy->SetDataSource(qPraPracownicy);
    dbdPracownicy->SetActive(true);
    pcPracownicy->setCurrentIndex(0);
    // A stored layout may show the rate column.
    if (!dbgPracownicy->UniqueName().isEmpty()) {
        if (core::MainForm && core::MainForm->GridLayoutIni)
            dbgPracownicy->LoadLayout(core::MainForm->GridLayoutIni.get());
        else
            dbgPracownicy->LoadLayout();
        ApplyRateColumnRight();
    }
    xdtPocz->setPickerDate(QDate::currentDate());
    xdtKon->setPickerDate(QDate::currentDate());
    wait->hide();
}

TPracownicyFrame::~TPracownicyFrame() {
    delete ExaminationsList.data();
    delete EquipmentList.data();
}

void TPracownicyFrame::buildForm() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnlAction = new QFrame(this);
    pnlAction->setObjectName(QStringLiteral("pnlAction"));
    platform::ui::setBackground(pnlAction, DialogColor());
    auto* actions = new QHBoxLayout(pnlAction);
    actions->setContentsMargins(4, 2, 4, 2);
    sbDodaj =
        ToolButton(pnlAction, "sbDodaj", QStringLiteral("Dodaj"), QStyle::SP_FileDialogNewFolder);
    sbEdytuj = ToolButton(pnlAction, "sbEdytuj", QStringLiteral("Edytuj"),
                          QStyle::SP_FileDialogDetailedView);
    sbUsun = ToolButton(pnlAction, "sbUsun", QStringLiteral("Usuń"), QStyle::SP_TrashIcon);
    sbDrukujMaszyny =
        ToolButton(pnlAction, "sbDrukujMaszyny", QStringLiteral("Drukuj"), QStyle::SP_FileIcon);
    sbExcel = ToolButton(pnlAction, "sbExcel", QStringLiteral("Eksportuj do Excel"),
                         QStyle::SP_DialogSaveButton);
    sbDrukPrzeglad = ToolButton(pnlAction, "sbDrukPrzeglad",
                                QStringLiteral("Drukuj szczegółowy raport pracowników"),
                                QStyle::SP_FileLinkIcon);
    Label1 = new QLabel(QStringLiteral("Szukaj wg"), pnlAction);
    Label1->setObjectName(QStringLiteral("Label1"));
    xcbSzukaj = new TXComboBox(pnlAction);
    xcbSzukaj->setObjectName(QStringLiteral("xcbSzukaj"));
    xcbSzukaj->setMinimumWidth(160);
    xeditSzukaj = new TXEdit(pnlAction);
    xeditSzukaj->setObjectName(QStringLiteral("xeditSzukaj"));
    xeditSzukaj->setMinimumWidth(160);
    sbPokazWszystko = ToolButton(pnlAction, "sbPokazWszystko", QStringLiteral("Pokaż Wszystko"),
                                 QStyle::SP_BrowserReload);
    sbKolumny = ToolButton(pnlAction, "sbKolumny", QStringLiteral("Wybierz Kolumny"),
                           QStyle::SP_FileDialogListView);
    sbWyslijUwagi = ToolButton(pnlAction, "sbWyslijUwagi", QStringLiteral("Wyślij uwagi"),
                               QStyle::SP_MessageBoxQuestion);
    for (QWidget* w : {static_cast<QWidget*>(sbDodaj), static_cast<QWidget*>(sbEdytuj),
                       static_cast<QWidget*>(sbUsun), static_cast<QWidget*>(sbDrukujMaszyny),
                       static_cast<QWidget*>(sbExcel), static_cast<QWidget*>(sbDrukPrzeglad)})
        actions->addWidget(w);
    actions->addSpacing(12);
    actions->addWidget(Label1);
    actions->addWidget(xcbSzukaj);
    actions->addWidget(xeditSzukaj);
    actions->addWidget(sbPokazWszystko);
    actions->addWidget(sbKolumny);
    actions->addStretch(1);
    actions->addWidget(sbWyslijUwagi);
    layout->addWidget(pnlAction);

    // The filter panel, folded at start.
    pnlFiltrowanie = new TXPanel(this);
    pnlFiltrowanie->setObjectName(QStringLiteral("pnlFiltrowanie"));
    pnlFiltrowanie->SetAlign(TXPanel::TAlign::Top);
    pnlFiltrowanie->SetArrowBitmaps(TXPanel::DefaultArrowBitmaps());
    auto* filterLayout = new QVBoxLayout(pnlFiltrowanie);
    filterLayout->setContentsMargins(26, 3, 4, 0);
    filterLayout->setSpacing(2);
    filterLayout->addWidget(StripCaption(QStringLiteral("F I L T R O W A N I E"), pnlFiltrowanie));
    pnlFiltr = new QWidget(pnlFiltrowanie);
    pnlFiltr->setObjectName(QStringLiteral("pnlFiltr"));
    auto* filters = new QHBoxLayout(pnlFiltr);
    filters->setContentsMargins(0, 0, 0, 0);
    cbZatrudnienie = new QCheckBox(QStringLiteral("Data zatrudnienia"), pnlFiltr);
    cbZatrudnienie->setObjectName(QStringLiteral("cbZatrudnienie"));
    xdtPocz = new TXDateTimePicker(pnlFiltr);
    xdtPocz->setObjectName(QStringLiteral("xdtPocz"));
    xdtKon = new TXDateTimePicker(pnlFiltr);
    xdtKon->setObjectName(QStringLiteral("xdtKon"));
    for (TXDateTimePicker* picker : {xdtPocz, xdtKon}) {
        picker->setShowCheckBox(false);
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    sbFiltruj =
        ToolButton(pnlFiltr, "sbFiltruj", QStringLiteral("Filtruj"), QStyle::SP_ArrowForward);
    auto* dates = new QVBoxLayout;
    dates->addWidget(cbZatrudnienie);
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(QStringLiteral("Od:"), pnlFiltr));
    range->addWidget(xdtPocz);
    range->addWidget(new QLabel(QStringLiteral("Do:"), pnlFiltr));
    range->addWidget(xdtKon);
    range->addWidget(sbFiltruj);
    dates->addLayout(range);
    dates->addStretch(1);
    filters->addLayout(dates);
    paMrozenieFiltracji = new TFrozenConditionsPanel(pnlFiltr);
    filters->addWidget(paMrozenieFiltracji, 1);
    filterLayout->addWidget(pnlFiltr, 1);
    pnlFiltrowanie->SetUnfoldedSize(105);
    pnlFiltrowanie->SetPanelSize(TXPanel::FoldedSize);
    pnlFiltr->setFixedHeight(0);
    pnlFiltr->hide();
    pnlFiltrowanie->UpdateArrow();
    layout->addWidget(pnlFiltrowanie);

    // The list with the details side panel, folded at start.
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    dbgPracownicy = new platform::grid::TXDBGrid(this);
    dbgPracownicy->setObjectName(QStringLiteral("dbgPracownicy"));
    dbgPracownicy->SetUniqueName(QStringLiteral("dbgPracownicy"));
    dbgPracownicy->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgPracownicy->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgPracownicy->SetMultiSelect(true);
    const std::pair<const char*, const char*> columns[] = {
        {"kod_pra", "Kod"},
        {"nazwisko_pra", "Nazwisko"},
        {"imie_pra", "Imię"},
        {"nazwa_sta", "Stanowisko"},
        {"nazwa_tpr", "Typ Pracownika"},
        {"nazwa_kor", "Komórka"},
        {"data_zatrudnienia_pra", "Data Zatrudnienia"},
        {"NAZWA_RZT", "Rodzaj Zatrudnienia"},
        {"stawka_rbh_pra", "Stawka Za Rbh"},
        {"status_txt", "Status"}};
    for (const auto& [field, title] : columns)
        dbgPracownicy->AddColumn(QString::fromLatin1(field), QString::fromUtf8(title), 110);
    dbgPracownicy->SetSortData(true);
    dbgPracownicy->SetFieldName(QStringLiteral("kod_pra"));
    dbgPracownicy->SetColumnNr(0);
    dbgPracownicy->SetAscendingSort(true);
    dbgPracownicy->SetFormatColumnTitles(true);
    dbgPracownicy->SetShowSortDirection(true);
    dbgPracownicy->SetOnDrawColumnCell([this](QPainter& painter, const QRect& rect, int recNo,
                                              int column,
                                              const platform::grid::TGridDrawState& state) {
        core::PaintGridCell(*dbgPracownicy, painter, rect, recNo, column, state);
    });
    dbgPracownicy->installEventFilter(this);
    pmGridZaznacz = AddSelectionMenu(dbgPracownicy, this);
    body->addWidget(dbgPracownicy, 1);

    xpnlSzczegoly = new TXPanel(this);
    xpnlSzczegoly->setObjectName(QStringLiteral("xpnlSzczegoly"));
    xpnlSzczegoly->SetAlign(TXPanel::TAlign::Right);
    xpnlSzczegoly->SetArrowBitmaps(TXPanel::DefaultArrowBitmaps());
    auto* detailsLayout = new QVBoxLayout(xpnlSzczegoly);
    detailsLayout->setContentsMargins(2, 26, 2, 2);
    pnlSzczegoly = new QWidget(xpnlSzczegoly);
    pnlSzczegoly->setObjectName(QStringLiteral("pnlSzczegoly"));
    auto* inner = new QVBoxLayout(pnlSzczegoly);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(StripCaption(QStringLiteral("S Z C Z E G Ó Ł Y "), pnlSzczegoly));
    PageScroller1 = new QScrollArea(pnlSzczegoly);
    PageScroller1->setObjectName(QStringLiteral("PageScroller1"));
    PageScroller1->setWidgetResizable(true);
    PageScroller1->verticalScrollBar()->setSingleStep(10);
    dbdPracownicy = new TDBDetails;
    dbdPracownicy->setObjectName(QStringLiteral("dbdPracownicy"));
    PageScroller1->setWidget(dbdPracownicy);
    inner->addWidget(PageScroller1, 1);
    detailsLayout->addWidget(pnlSzczegoly, 1);
    xpnlSzczegoly->SetUnfoldedSize(150);
    xpnlSzczegoly->SetPanelSize(TXPanel::FoldedSize);
    pnlSzczegoly->hide();
    xpnlSzczegoly->UpdateArrow();
    body->addWidget(xpnlSzczegoly);
    layout->addLayout(body, 1);

    // The detail area of the current employee.
    pnlInfo = new QWidget(this);
    pnlInfo->setObjectName(QStringLiteral("pnlInfo"));
    auto* info = new QVBoxLayout(pnlInfo);
    info->setContentsMargins(0, 0, 0, 0);
    info->setSpacing(0);
    auto* infoBar = StripCaption(QStringLiteral("INFORMACJE DODATKOWE"), pnlInfo);
    infoBar->setAutoFillBackground(true);
    platform::ui::setBackground(infoBar, DialogColor());
    infoBar->setContentsMargins(6, 2, 6, 2);
    info->addWidget(infoBar);
    pcPracownicy = NewPageControl(pnlInfo);
    pcPracownicy->setObjectName(QStringLiteral("pcPracownicy"));
    const std::pair<QWidget**, std::pair<const char*, const char*>> tabs[] = {
        {&tsUprawnienia, {"tsUprawnienia", "Uprawnienia"}},
        {&tsSzkolenia, {"tsSzkolenia", "Szkolenia"}},
        {&tsMaszyny, {"tsMaszyny", "Maszyny"}},
        {&tsPowiadomienia, {"tsPowiadomienia", "Powiadomienia"}},
        {&tsWyp, {"tsWyp", "Wypożyczenia"}},
        {&tsBdn, {"tsBdn", "Badania"}},
        {&tsWps, {"tsWps", "Wyposażenie"}}};
    for (const auto& [page, names] : tabs) {
        *page = new QWidget;
        (*page)->setObjectName(QLatin1String(names.first));
        pcPracownicy->addTab(*page, QString::fromUtf8(names.second));
    }
    info->addWidget(pcPracownicy, 1);
    layout->addWidget(pnlInfo);

    qPraPracownicy = new TxDataSet(this);
    qPraPracownicy->setObjectName(QStringLiteral("qPraPracownicy"));
    qPraPracownicy->SetSql(QStringLiteral("select * from qPraPracownicy"));
    qPraPracownicy->AddGrid(dbgPracownicy);
    rdPracownicy = new TADORefreshData(this);
    rdPracownicy->setObjectName(QStringLiteral("rdPracownicy"));
    rdPracownicy->SetViewName(QStringLiteral("qPraPracownicy"));
    rdPracownicy->SetPrimaryKey(QStringLiteral("id_pra"));
    rdPracownicy->SetMainQuery(qPraPracownicy);
    rdPracownicy->SetMainGrid(dbgPracownicy);
    rdPracownicy->SetMainCombo(xcbSzukaj);
    rdPracownicy->SetMainEdit(xeditSzukaj);
    rdPracownicy->SetSortData(true);
    rdPracownicy->SetUseFilters(true);
    rdPracownicy->SetSpecialChars(QStringLiteral("[]-_^"));
    rdPracownicy->SetCharsToDouble(QStringLiteral("'"));
    rdPracownicy->SetConversionSequence(QStringLiteral("[a]"));
    paMrozenieFiltracji->SetRefreshData(rdPracownicy);
    paMrozenieFiltracji->SetRefresh([this] { RefreshList(false); });
    setFocusProxy(dbgPracownicy);

    connect(sbDodaj, &QAbstractButton::clicked, this, &TPracownicyFrame::sbDodajClick);
    connect(sbEdytuj, &QAbstractButton::clicked, this, &TPracownicyFrame::sbEdytujClick);
    connect(sbUsun, &QAbstractButton::clicked, this, &TPracownicyFrame::sbUsunClick);
    connect(sbDrukujMaszyny, &QAbstractButton::clicked, this,
            &TPracownicyFrame::sbDrukujMaszynyClick);
    connect(sbExcel, &QAbstractButton::clicked, this, &TPracownicyFrame::sbExcelClick);
    connect(sbDrukPrzeglad, &QAbstractButton::clicked, this,
            &TPracownicyFrame::sbDrukPrzegladClick);
    connect(sbPokazWszystko, &QAbstractButton::clicked, this,
            &TPracownicyFrame::sbPokazWszystkoClick);
    connect(sbKolumny, &QAbstractButton::clicked, this, &TPracownicyFrame::sbKolumnyClick);
    connect(sbWyslijUwagi, &QAbstractButton::clicked, this, &TPracownicyFrame::sbWyslijUwagiClick);
    connect(sbFiltruj, &QAbstractButton::clicked, this, &TPracownicyFrame::sbFiltrujClick);
    connect(xeditSzukaj, &TXEdit::OnKeyPress, this, [](QChar& key) { key = core::FilterKey(key); });
    connect(xeditSzukaj, &QLineEdit::textChanged, this, &TPracownicyFrame::xeditSzukajChange);
    connect(dbgPracownicy, &platform::grid::TXDBGrid::OnDblClick, this,
            &TPracownicyFrame::sbEdytujClick);
    connect(dbgPracownicy, &platform::grid::TXDBGrid::OnKeyUp, this,
            &TPracownicyFrame::dbgPracownicyKeyUp);
    connect(dbgPracownicy, &platform::grid::TXDBGrid::OnMouseUp, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers modifiers) {
                core::GridShiftClick(dbgPracownicy, modifiers);
            });
    connect(dbgPracownicy, &platform::grid::TXDBGrid::OnTitleClick, this,
            [this](int) { RefreshList(true); });
    connect(pnlFiltrowanie, &TXPanel::OnChangeState, this,
            &TPracownicyFrame::pnlFiltrowanieChangeState);
    connect(xpnlSzczegoly, &TXPanel::OnChangeState, this,
            &TPracownicyFrame::xpnlSzczegolyChangeState);
}

void TPracownicyFrame::RefreshList(bool keepPosition) {
    rdPracownicy->Refresh(keepPosition);
}

bool TPracownicyFrame::hasRows() const {
    return qPraPracownicy->Active() && !qPraPracownicy->IsEmpty();
}

bool TPracownicyFrame::canModify() {
    return core::MainForm && core::MainForm->CheckModuleRight(QStringLiteral("P"));
}

void TPracownicyFrame::ApplyRateColumnRight() {
    if (core::MainForm && core::MainForm->HasModuleRight(QStringLiteral("E")))
        return;
    const int column = core::GridColumnIndex(dbgPracownicy, kRateField);
    if (column >= 0)
        dbgPracownicy->SetColumnVisible(column, false);
}

void TPracownicyFrame::sbDodajClick() {
    if (!canModify())
        return;
    TPracownikForm editor;
    if (editor.Execute(QStringLiteral("0"), 400) == 1)
        RefreshList(false);
}

void TPracownicyFrame::sbEdytujClick() {
    if (!canModify() || !hasRows())
        return;
    const QString id = qPraPracownicy->FieldText(QStringLiteral("id_pra"));
    if (id == core::SystemEmployeeId()) {
        core::ShowAlert(2, QStringLiteral("Nie można edytować wybranego rekordu!"));
        return;
    }
    TPracownikForm editor;
    if (editor.Execute(id, 400) == 1)
        RefreshList(true);
}

void TPracownicyFrame::sbUsunClick() {
    if (!canModify() || !hasRows())
        return;
    QStringList marked;
    if (core::GetGridSelection(dbgPracownicy, QStringLiteral("id_pra"), &marked) != 1)
        return;
    QStringList ids;
    for (const QString& id : marked) {
        const QString number = NumberOr(id, QString());
        if (!number.isEmpty())
            ids << number;
    }
    if (ids.isEmpty())
        return;
    const QStringList count = core::DMMaszyny->DoSelect(
        QStringLiteral("select count(id_pra_rej) from rejestr where id_pra_rej IN ( ") +
        ids.join(QLatin1Char(',')) + QStringLiteral(" )  "));
    if (count.size() != 2 || count.last() != QLatin1String("1"))
        return;
    const QString question =
        count.first().toInt() > 0
            ? QStringLiteral(
                  "Uwaga! Zostaną usunięte również wpisy z rejestru "
                  "roboczogodzinowego!\n\n Czy mimo to chcesz usunąć pracownika(ów)?")
            : QStringLiteral("Czy na pewno chcesz usunąć wybranego(nych) pracownika(ów)?");
    if (core::ShowAlert(3, question) != 1)
        return;
    for (const QString& id : ids)
        DeleteEmployee(id);
}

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
    const QString condition = core::GridSelectionInList(dbgPracownicy, QStringLiteral("ID_PRA"));
    if (condition.trimmed().isEmpty())
        return;
    TfrPraPrn print(this);
    print.ShowForEmployees(condition);
}

void TPracownicyFrame::sbPokazWszystkoClick() {
    cbZatrudnienie->setChecked(false);
    xcbSzukaj->setCurrentIndex(-1);
    xeditSzukaj->blockSignals(true);
    xeditSzukaj->clear();
    xeditSzukaj->blockSignals(false);
    rdPracownicy->AddConditions().clear();
    RefreshList(false);
}

void TPracownicyFrame::sbKolumnyClick() {
    core::TWidokKolumnForm chooser(this);
    chooser.ChooseColumns(dbgPracownicy);
    ApplyRateColumnRight();
}

void TPracownicyFrame::sbWyslijUwagiClick() {
    if (core::MainForm)
        core::MainForm->SendRemarks();
}

void TPracownicyFrame::sbFiltrujClick() {
    rdPracownicy->AddConditions().clear();
    if (cbZatrudnienie->isChecked()) {
        const QDate from = xdtPocz->pickerDate();
        const QDate to = xdtKon->pickerDate();
        if (from > to) {
            core::ShowAlert(1, QStringLiteral("Data końcowa nie może być wcześniejsza niż data "
                                              "początkowa!"));
            return;
        }
        const QString format = platform::db::shortDateFormat();
        rdPracownicy->AddConditions()
            << QStringLiteral("data_zatrudnienia_pra between cdate('") + from.toString(format) +
                   QStringLiteral("') and cdate('") + to.toString(format) + QStringLiteral("')");
    }
    RefreshList(false);
}

void TPracownicyFrame::xeditSzukajChange() {
    if (!xcbSzukaj->currentText().trimmed().isEmpty())
        RefreshList(false);
}

void TPracownicyFrame::dbgPracownicyKeyUp(int key, Qt::KeyboardModifiers modifiers) {
    core::GridSelectionKeyUp(key, modifiers, dbgPracownicy);
}

bool TPracownicyFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dbgPracownicy && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && hasRows()) {
            sbEdytujClick();
            return true;
        }
        if (key == Qt::Key_Insert) {
            sbDodajClick();
            return true;
        }
        if (key == Qt::Key_Delete && hasRows()) {
            sbUsunClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TPracownicyFrame::pnlFiltrowanieChangeState() {
    const bool folded = pnlFiltrowanie->Folded();
    pnlFiltr->setFixedHeight(folded ? 0 : std::max(0, pnlFiltrowanie->UnfoldedSize() - 23));
    pnlFiltr->setVisible(!folded);
    resizeEvent(nullptr);
}

void TPracownicyFrame::xpnlSzczegolyChangeState() {
    const bool folded = xpnlSzczegoly->Folded();
    pnlSzczegoly->setFixedWidth(folded ? 0 : std::max(0, xpnlSzczegoly->UnfoldedSize() - 23));
    pnlSzczegoly->setVisible(!folded);
}

void TPracownicyFrame::resizeEvent(QResizeEvent* event) {
    if (event)
        QWidget::resizeEvent(event);
    pnlInfo->setFixedHeight(std::max(0, height() / 2 - pnlFiltrowanie->PanelSize()));
}

}  // namespace employees
