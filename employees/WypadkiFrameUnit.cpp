#include "employees/WypadkiFrameUnit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <memory>

#include "core/DMMaszynyUnit.h"
#include "core/MainFormServices.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/WaitFormUnit.h"
#include "core/WidokKolumnFormUnit.h"
#include "core/WriteTransaction.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "core/uLogAppGrid.h"
#include "employees/PracownicyGui.h"
#include "employees/WypadekFormUnit.h"
#include "framework/DBDetails.h"
#include "framework/FormInput.h"
#include "framework/ModuleFrame.h"
#include "framework/TFrozenConditionsPanel.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XPanel.h"
#include "platform/db/JetValue.h"
#include "platform/db/SystemFormats.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/Icons.h"

namespace employees {

namespace {

const QString kKey = QStringLiteral("id_wyp");
const QString kDateField = QStringLiteral("data_wypadku_wyp");

}  // namespace

TWypadkiFrame::TWypadkiFrame(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("TWypadkiFrame"));
    buildForm();
    auto wait = std::make_unique<core::TWaitForm>(this);
    wait->show();
    xcbSzukaj->clear();
    xeditSzukaj->blockSignals(true);
    xeditSzukaj->clear();
    xeditSzukaj->blockSignals(false);
    RefreshList(false);
    xcbSzukaj->FillFromGrid(dbgWypadki, true);
    SelectFirstSearchField(xcbSzukaj);
    QStringList labels;
    core::FillDetailsLabels(labels, dbgWypadki);
    dbdWypadki->SetLabels(labels);
    dbdWypadki->SetDataSource(qWypWypadki);
    dbdWypadki->SetActive(true);
    if (!dbgWypadki->UniqueName().isEmpty()) {
        if (core::MainForm && core::MainForm->GridLayoutIni)
            dbgWypadki->LoadLayout(core::MainForm->GridLayoutIni.get());
        else
            dbgWypadki->LoadLayout();
    }
    xdtPocz->setPickerDate(QDate::currentDate());
    xdtKon->setPickerDate(QDate::currentDate());
    wait->hide();
}

void TWypadkiFrame::buildForm() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QHBoxLayout* actions = nullptr;
    pnlAction = NewToolBar(this, DialogColor(), &actions);
    sbDodaj = NewToolButton(pnlAction, "sbDodaj", QStringLiteral("Dodaj"),
                            QStyle::SP_FileDialogNewFolder);
    sbEdytuj = NewToolButton(pnlAction, "sbEdytuj", QStringLiteral("Edytuj"),
                             QStyle::SP_FileDialogDetailedView);
    sbUsun = NewToolButton(pnlAction, "sbUsun", QStringLiteral("Usuń"), QStyle::SP_TrashIcon);
    sbDrukujMaszyny =
        NewToolButton(pnlAction, "sbDrukujMaszyny", QStringLiteral("Drukuj"), QStyle::SP_FileIcon);
    sbExcel = NewToolButton(pnlAction, "sbExcel", QStringLiteral("Eksportuj do Excel"),
                            QStyle::SP_DialogSaveButton);
    for (QWidget* w : {static_cast<QWidget*>(sbDodaj), static_cast<QWidget*>(sbEdytuj),
                       static_cast<QWidget*>(sbUsun), static_cast<QWidget*>(sbDrukujMaszyny),
                       static_cast<QWidget*>(sbExcel)})
        actions->addWidget(w);
    const ToolBarEnd end = AddToolBarEnd(pnlAction, actions, "dialog-question");
    xcbSzukaj = end.search.column;
    xeditSzukaj = end.search.text;
    sbPokazWszystko = end.showAll;
    sbKolumny = end.columns;
    sbWyslijUwagi = end.sendRemarks;
    layout->addWidget(pnlAction);

    // The filter panel, folded at start, with the machine kind in its header.
    QVBoxLayout* filterLayout = nullptr;
    pnlFiltrowanie = NewFilterPanel(this, &filterLayout);
    auto* header = new QHBoxLayout;
    header->addWidget(NewBoldCaption(QStringLiteral("F I L T R O W A N I E"), pnlFiltrowanie));
    header->addSpacing(20);
    grRodzaj = AddMachineKindChoice(pnlFiltrowanie, header, this);
    header->addStretch(1);
    filterLayout->addLayout(header);
    pnlFiltr = new QWidget(pnlFiltrowanie);
    pnlFiltr->setObjectName(QStringLiteral("pnlFiltr"));
    auto* filters = new QHBoxLayout(pnlFiltr);
    filters->setContentsMargins(0, 0, 0, 0);
    cbWypadki = new QCheckBox(QStringLiteral("Data wypadku"), pnlFiltr);
    cbWypadki->setObjectName(QStringLiteral("cbWypadki"));
    const DateRangeFilter range =
        NewDateRangeFilter(pnlFiltr, platform::ui::Icon(QStyle::SP_ArrowForward));
    xdtPocz = range.from;
    xdtKon = range.to;
    sbFiltruj = range.filter;
    auto* dates = new QVBoxLayout;
    dates->addWidget(cbWypadki);
    dates->addLayout(range.row);
    dates->addStretch(1);
    filters->addLayout(dates);
    paMrozenieFiltracji = new TFrozenConditionsPanel(pnlFiltr);
    filters->addWidget(paMrozenieFiltracji, 1);
    filterLayout->addWidget(pnlFiltr, 1);
    FoldAtStart(pnlFiltrowanie, pnlFiltr, 105);
    layout->addWidget(pnlFiltrowanie);

    // The list with the details side panel, folded at start.
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    dbgWypadki = NewModuleGrid(this, "dbgWypadki", QStringLiteral("dbgWypWypadki"));
    const struct {
        const char* field;
        const char* title;
        int width;
    } columns[] = {{"data_wypadku_wyp", "Data", 114},   {"nazwa_mas", "Nazwa Maszyny", 150},
                   {"kod_mas", "Kod Maszyny", 122},     {"rodzaj_mas_text", "Rodzaj", 80},
                   {"przyczyna_wyp", "Przyczyna", 150}, {"okolicznosci_wyp", "Okoliczności", 150},
                   {"uwagi_wyp", "Uwagi", 150}};
    for (const auto& column : columns)
        dbgWypadki->AddColumn(QString::fromLatin1(column.field), QString::fromUtf8(column.title),
                              column.width);
    dbgWypadki->SetSortData(true);
    dbgWypadki->SetFieldName(kDateField);
    dbgWypadki->SetColumnNr(0);
    dbgWypadki->SetAscendingSort(true);
    dbgWypadki->SetFormatColumnTitles(true);
    dbgWypadki->SetShowSortDirection(true);
    dbgWypadki->SetDisplayFormat(kDateField, QStringLiteral("YYYY-MM-dd  HH:mm"));
    dbgWypadki->SetOnDrawColumnCell([this](QPainter& painter, const QRect& rect, int recNo,
                                           int column,
                                           const platform::grid::TGridDrawState& state) {
        core::PaintGridCell(*dbgWypadki, painter, rect, recNo, column, state);
    });
    dbgWypadki->installEventFilter(this);
    pmGridZaznacz = AddGridSelectionMenu(dbgWypadki, this);
    body->addWidget(dbgWypadki, 1);

    const DetailsPanel details =
        NewDetailsPanel(this, "pnlSzczegoly", QStringLiteral("S Z C Z E G Ó Ł Y"), "dbdWypadki");
    pnlSzczegoly = details.panel;
    pnlSzczegolyInner = details.content;
    PageScroller1 = details.scroller;
    dbdWypadki = details.details;
    body->addWidget(pnlSzczegoly);
    layout->addLayout(body, 1);

    qWypWypadki = new TxDataSet(this);
    qWypWypadki->setObjectName(QStringLiteral("qWypWypadki"));
    qWypWypadki->SetSql(QStringLiteral("select * from qWypWypadki"));
    qWypWypadki->AddGrid(dbgWypadki);
    rdWypadki = new TADORefreshData(this);
    rdWypadki->setObjectName(QStringLiteral("rdWypadki"));
    rdWypadki->SetViewName(QStringLiteral("qWypWypadki"));
    rdWypadki->SetPrimaryKey(kKey);
    rdWypadki->SetMainQuery(qWypWypadki);
    rdWypadki->SetMainGrid(dbgWypadki);
    rdWypadki->SetMainCombo(xcbSzukaj);
    rdWypadki->SetMainEdit(xeditSzukaj);
    rdWypadki->SetSortData(true);
    rdWypadki->SetUseFilters(true);
    rdWypadki->SetSpecialChars(QStringLiteral("[]-_^"));
    rdWypadki->SetCharsToDouble(QStringLiteral("'"));
    rdWypadki->SetConversionSequence(QStringLiteral("[a]"));
    paMrozenieFiltracji->SetRefreshData(rdWypadki);
    paMrozenieFiltracji->SetRefresh([this] { RefreshList(false); });
    setFocusProxy(dbgWypadki);

    connect(sbDodaj, &QAbstractButton::clicked, this, &TWypadkiFrame::sbDodajClick);
    connect(sbEdytuj, &QAbstractButton::clicked, this, &TWypadkiFrame::sbEdytujClick);
    connect(sbUsun, &QAbstractButton::clicked, this, &TWypadkiFrame::sbUsunClick);
    connect(sbDrukujMaszyny, &QAbstractButton::clicked, this, &TWypadkiFrame::sbDrukujMaszynyClick);
    connect(sbExcel, &QAbstractButton::clicked, this, &TWypadkiFrame::sbExcelClick);
    connect(sbPokazWszystko, &QAbstractButton::clicked, this, &TWypadkiFrame::sbPokazWszystkoClick);
    connect(sbKolumny, &QAbstractButton::clicked, this, &TWypadkiFrame::sbKolumnyClick);
    connect(sbWyslijUwagi, &QAbstractButton::clicked, this, &TWypadkiFrame::sbWyslijUwagiClick);
    connect(sbFiltruj, &QAbstractButton::clicked, this, &TWypadkiFrame::sbFiltrujClick);
    connect(grRodzaj, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            grRodzajChange();
    });
    connect(xeditSzukaj, &TXEdit::OnKeyPress, this, [](QChar& key) { key = core::FilterKey(key); });
    connect(xeditSzukaj, &QLineEdit::textChanged, this, &TWypadkiFrame::xeditSzukajChange);
    connect(dbgWypadki, &platform::grid::TXDBGrid::OnDblClick, this, &TWypadkiFrame::sbEdytujClick);
    connect(dbgWypadki, &platform::grid::TXDBGrid::OnKeyUp, this, &TWypadkiFrame::dbgWypadkiKeyUp);
    connect(dbgWypadki, &platform::grid::TXDBGrid::OnMouseUp, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers modifiers) {
                core::GridShiftClick(dbgWypadki, modifiers);
            });
    connect(dbgWypadki, &platform::grid::TXDBGrid::OnTitleClick, this,
            [this](int) { RefreshList(true); });
    connect(pnlFiltrowanie, &TXPanel::OnChangeState, this,
            &TWypadkiFrame::pnlFiltrowanieChangeState);
    connect(pnlSzczegoly, &TXPanel::OnChangeState, this, &TWypadkiFrame::pnlSzczegolyChangeState);
}

void TWypadkiFrame::RefreshList(bool keepPosition) {
    QStringList& conditions = rdWypadki->AddConditions();
    conditions.clear();
    if (core::MainForm)
        core::MainForm->AddUserMachinesCondition(conditions, QStringLiteral("id_mas_wyp"));
    if (cbWypadki->isChecked()) {
        const QDate from = xdtPocz->pickerDate();
        const QDate to = xdtKon->pickerDate();
        if (from > to) {
            core::ShowAlert(core::AlertWarning,
                            QStringLiteral("Data końcowa nie może być wcześniejsza niż data "
                                           "początkowa!"));
            return;
        }
        // The whole "Do:" day: up to the start of the next one.
        const QString format = platform::db::shortDateFormat();
        conditions << QStringLiteral("data_wypadku_wyp >= cdate('") + from.toString(format) +
                          QStringLiteral("') and data_wypadku_wyp < cdate('") +
                          to.addDays(1).toString(format) + QStringLiteral("')");
    }
    // Production lines (kind 2) are listed only under "Wszystko".
    switch (grRodzaj->checkedId()) {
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
    return qWypWypadki->Active() && !qWypWypadki->IsEmpty();
}

bool TWypadkiFrame::canModify() {
    return core::MainForm && core::MainForm->CheckModuleRight(QStringLiteral("W"));
}

void TWypadkiFrame::OpenAccident(const QString& accidentId) {
    TPokazWypadekForm editor;
    if (editor.Execute(accidentId, 400) == 1)
        RefreshList(true);
}

void TWypadkiFrame::sbDodajClick() {
    if (canModify())
        OpenAccident(QStringLiteral("0"));
}

void TWypadkiFrame::sbEdytujClick() {
    if (!hasRows() || !canModify())
        return;
    OpenAccident(qWypWypadki->FieldText(kKey));
}

void TWypadkiFrame::sbUsunClick() {
    if (!hasRows() || !canModify())
        return;
    DeleteMarkedRows(dbgWypadki, kKey,
                     QStringLiteral("Czy na pewno chcesz usunąć wybrany(e) wypadek(ki)?"),
                     [this](const QString& id) { DeleteAccident(id); });
}

int TWypadkiFrame::DeleteAccident(const QString& accidentId) {
    const QString id = NumberOr(accidentId, QString());
    if (id.isEmpty())
        return -1;
    core::TDMMaszyny& dm = *core::DMMaszyny;
    // The accident and its people go together or not at all.
    if (!core::RunWriteTransaction(QStringLiteral("Wypadek nie został poprawnie usunięty"), [&] {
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
    cbWypadki->setChecked(false);
    SelectFirstSearchField(xcbSzukaj);
    xeditSzukaj->blockSignals(true);
    xeditSzukaj->clear();
    xeditSzukaj->blockSignals(false);
    rdWypadki->AddConditions().clear();
    RefreshList(false);
}

void TWypadkiFrame::sbKolumnyClick() {
    core::TWidokKolumnForm chooser(this);
    chooser.ChooseColumns(dbgWypadki);
}

void TWypadkiFrame::sbWyslijUwagiClick() {
    if (core::MainForm)
        core::MainForm->SendRemarks();
}

void TWypadkiFrame::sbFiltrujClick() {
    RefreshList(false);
}

void TWypadkiFrame::grRodzajChange() {
    RefreshList(true);
}

void TWypadkiFrame::xeditSzukajChange() {
    if (!xcbSzukaj->currentText().trimmed().isEmpty())
        RefreshList(false);
}

void TWypadkiFrame::dbgWypadkiKeyUp(int key, Qt::KeyboardModifiers modifiers) {
    core::GridSelectionKeyUp(key, modifiers, dbgWypadki);
}

bool TWypadkiFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dbgWypadki && event->type() == QEvent::KeyPress &&
        RunListKey(
            static_cast<QKeyEvent*>(event)->key(), hasRows(), [this] { sbDodajClick(); },
            [this] { sbEdytujClick(); }, [this] { sbUsunClick(); }) == ListKeyResult::Done)
        return true;
    return QWidget::eventFilter(watched, event);
}

void TWypadkiFrame::pnlFiltrowanieChangeState() {
    FitFoldedContent(pnlFiltrowanie, pnlFiltr);
}

void TWypadkiFrame::pnlSzczegolyChangeState() {
    FitFoldedContent(pnlSzczegoly, pnlSzczegolyInner);
}

}  // namespace employees
