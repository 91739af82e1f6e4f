#include "calendar/PowiadomieniaFrameUnit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <memory>

#include "calendar/PokazPowiadomienieFormUnit.h"
#include "calendar/PowiadomieniaGui.h"
#include "calendar/uPowiadomienia.h"
#include "calendar/ufrPowPrn.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/WaitFormUnit.h"
#include "core/WidokKolumnFormUnit.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "core/uLogAppGrid.h"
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
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/Icons.h"

namespace calendar {

namespace {

enum TStatusChoice { kAll = 0, kNew = 1, kDone = 2 };
}  // namespace

TPowiadomieniaFrame::TPowiadomieniaFrame(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("TPowiadomieniaFrame"));
    buildForm();
    auto wait = std::make_unique<core::TWaitForm>(this);
    wait->show();
    xcbSzukaj->clear();
    xeditSzukaj->blockSignals(true);
    xeditSzukaj->clear();
    xeditSzukaj->blockSignals(false);
    RefreshList(0);
    xcbSzukaj->FillFromGrid(dbgPowiadomienia, true);
    SelectFirstSearchField(xcbSzukaj);
    QStringList labels;
    core::FillDetailsLabels(labels, dbgPowiadomienia);
    dbdPowiadomienia->SetLabels(labels);
    dbdPowiadomienia->SetDataSource(qPowPowiadomienia);
    dbdPowiadomienia->SetActive(true);
    if (core::MainForm && core::MainForm->GridLayoutIni)
        dbgPowiadomienia->LoadLayout(core::MainForm->GridLayoutIni.get());
    dtOd->setPickerDate(QDate::currentDate());
    dtDo->setPickerDate(QDate::currentDate());
    wait->hide();
    Timer1->start();
}

void TPowiadomieniaFrame::buildForm() {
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
    sbPokazWszystko = NewToolButton(pnlAction, "sbPokazWszystko", QStringLiteral("Pokaż Wszystko"),
                                    QStyle::SP_BrowserReload);
    sbKolumny = NewToolButton(pnlAction, "sbKolumny", QStringLiteral("Wybierz Kolumny"),
                              QStyle::SP_FileDialogListView);
    sbExcel = NewToolButton(pnlAction, "sbExcel", QStringLiteral("Eksportuj do Excel"),
                            QStyle::SP_DialogSaveButton);
    sbDrukujSzczegolyPowiadomienia =
        NewToolButton(pnlAction, "sbDrukujSzczegolyPowiadomienia",
                      QStringLiteral("Drukuj szczegóły powiadomienia"), QStyle::SP_FileLinkIcon);
    sbZatwierdz = NewToolButton(pnlAction, "sbZatwierdz", QStringLiteral("Zmień status"),
                                QStyle::SP_DialogApplyButton);
    for (QWidget* w :
         {static_cast<QWidget*>(sbDodaj), static_cast<QWidget*>(sbEdytuj),
          static_cast<QWidget*>(sbUsun), static_cast<QWidget*>(sbDrukujMaszyny),
          static_cast<QWidget*>(sbPokazWszystko), static_cast<QWidget*>(sbKolumny),
          static_cast<QWidget*>(sbExcel), static_cast<QWidget*>(sbDrukujSzczegolyPowiadomienia),
          static_cast<QWidget*>(sbZatwierdz)})
        actions->addWidget(w);
    actions->addSpacing(12);
    const ToolBarSearch search = AddToolBarSearch(pnlAction, actions);
    Label1 = search.caption;
    xcbSzukaj = search.column;
    xeditSzukaj = search.text;
    sbWyslijUwagi = AddSendRemarksButton(pnlAction, actions, "dialog-question");
    btTimeRefresh =
        new platform::ui::TFlatButton(QStringLiteral("Odświeżaj dane  co 1 minutę"),
                                      platform::ui::Icon(QStyle::SP_BrowserReload), pnlAction);
    btTimeRefresh->setObjectName(QStringLiteral("btTimeRefresh"));
    btTimeRefresh->setCheckable(true);
    btTimeRefresh->setChecked(true);
    actions->addWidget(btTimeRefresh);
    layout->addWidget(pnlAction);

    // The filter panel, folded at start.
    QVBoxLayout* filterLayout = nullptr;
    pnlFiltrowanie = NewFilterPanel(this, &filterLayout);
    filterLayout->addWidget(
        NewBoldCaption(QStringLiteral("F I L T R O W A N I E"), pnlFiltrowanie));
    pnlFiltr = new QWidget(pnlFiltrowanie);
    pnlFiltr->setObjectName(QStringLiteral("pnlFiltr"));
    auto* filters = new QHBoxLayout(pnlFiltr);
    filters->setContentsMargins(0, 0, 0, 0);
    dtOd = new TXDateTimePicker(pnlFiltr);
    dtOd->setObjectName(QStringLiteral("dtOd"));
    dtDo = new TXDateTimePicker(pnlFiltr);
    dtDo->setObjectName(QStringLiteral("dtDo"));
    for (TXDateTimePicker* picker : {dtOd, dtDo}) {
        picker->setShowCheckBox(false);
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    cbDataZdarzenia = new QCheckBox(QStringLiteral("Data zdarzenia"), pnlFiltr);
    cbDataZdarzenia->setObjectName(QStringLiteral("cbDataZdarzenia"));
    cbDataDodania = new QCheckBox(QStringLiteral("Data dodania"), pnlFiltr);
    cbDataDodania->setObjectName(QStringLiteral("cbDataDodania"));
    sbFiltruj =
        NewToolButton(pnlFiltr, "sbFiltruj", QStringLiteral("Filtruj"), QStyle::SP_ArrowForward);
    auto* dates = new QVBoxLayout;
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(QStringLiteral("Od:"), pnlFiltr));
    range->addWidget(dtOd);
    range->addWidget(new QLabel(QStringLiteral("Do:"), pnlFiltr));
    range->addWidget(dtDo);
    range->addWidget(sbFiltruj);
    dates->addLayout(range);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(cbDataZdarzenia);
    boxes->addWidget(cbDataDodania);
    dates->addLayout(boxes);
    dates->addStretch(1);
    filters->addLayout(dates);
    paMrozenieFiltracji = new TFrozenConditionsPanel(pnlFiltr);
    filters->addWidget(paMrozenieFiltracji, 1);
    auto* status = new QGroupBox(pnlFiltr);
    status->setObjectName(QStringLiteral("grRodzajBox"));
    auto* statusLayout = new QVBoxLayout(status);
    grRodzaj = new QButtonGroup(this);
    const char* choices[] = {"Wszystko", "Nowe", "Wykonane"};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(QString::fromLatin1(choices[i]), status);
        statusLayout->addWidget(radio);
        grRodzaj->addButton(radio, i);
    }
    grRodzaj->button(kAll)->setChecked(true);
    filters->addWidget(status);
    filterLayout->addWidget(pnlFiltr, 1);
    FoldAtStart(pnlFiltrowanie, pnlFiltr, 105);
    layout->addWidget(pnlFiltrowanie);

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    dbgPowiadomienia =
        NewModuleGrid(this, "dbgPowiadomienia", QStringLiteral("dbgPowPowiadomienia"));
    struct Column {
        const char* field;
        const char* title;
        int width;
    };
    const Column columns[] = {{"data_zdarzenia_pow", "Data Zdarzenia", 95},
                              {"opis_pow", "Opis", 148},
                              {"data_dodania_pow", "Data Dodania", 90},
                              {"data_start_pow", "Przypomnienie", 90},
                              {"czestotliwosc_pow", "Częstotliwość", 80},
                              {"nazwa_cpo", "Okres", 80},
                              {"nazwa_spo", "Status", 80},
                              {"nazwa_tpo", "Typ Powiadomienia", 119},
                              {"id_pow", "Numer Powiadomienia", 137},
                              {"POZOSTALO", "Pozostało", 64},
                              {"JEDNOSTKA", "Jm.", 38}};
    for (const Column& c : columns)
        dbgPowiadomienia->AddColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.title),
                                    c.width);
    dbgPowiadomienia->SetSortData(true);
    dbgPowiadomienia->SetFieldName(QStringLiteral("data_zdarzenia_pow"));
    dbgPowiadomienia->SetColumnNr(0);
    dbgPowiadomienia->SetAscendingSort(true);
    dbgPowiadomienia->SetFormatColumnTitles(true);
    dbgPowiadomienia->SetShowSortDirection(true);
    dbgPowiadomienia->SetOnDrawColumnCell([this](QPainter& painter, const QRect& rect, int recNo,
                                                 int column,
                                                 const platform::grid::TGridDrawState& state) {
        core::PaintGridCell(*dbgPowiadomienia, painter, rect, recNo, column, state);
    });
    dbgPowiadomienia->installEventFilter(this);
    pmGridZaznacz = AddGridSelectionMenu(dbgPowiadomienia, this, true);
    body->addWidget(dbgPowiadomienia, 1);

    const DetailsPanel details = NewDetailsPanel(
        this, "xpnlSzczegoly", QStringLiteral("S Z C Z E G Ó Ł Y"), "dbdPowiadomienia", 0);
    xpnlSzczegoly = details.panel;
    pnlSzczegoly = details.content;
    PageScroller1 = details.scroller;
    dbdPowiadomienia = details.details;
    body->addWidget(xpnlSzczegoly);
    layout->addLayout(body, 1);

    qPowPowiadomienia = new TxDataSet(this);
    qPowPowiadomienia->setObjectName(QStringLiteral("qPowPowiadomienia"));
    qPowPowiadomienia->SetSql(QStringLiteral("select * from qPowPowiadomienia"));
    qPowPowiadomienia->AddGrid(dbgPowiadomienia);
    rdPowiadomienia = new TADORefreshData(this);
    rdPowiadomienia->setObjectName(QStringLiteral("rdPowiadomienia"));
    rdPowiadomienia->SetViewName(QStringLiteral("qPowPowiadomienia"));
    rdPowiadomienia->SetPrimaryKey(QStringLiteral("id_pow"));
    rdPowiadomienia->SetMainQuery(qPowPowiadomienia);
    rdPowiadomienia->SetMainGrid(dbgPowiadomienia);
    rdPowiadomienia->SetMainCombo(xcbSzukaj);
    rdPowiadomienia->SetMainEdit(xeditSzukaj);
    rdPowiadomienia->SetSortData(true);
    rdPowiadomienia->SetUseFilters(true);
    paMrozenieFiltracji->SetRefreshData(rdPowiadomienia);
    // "+" refreshes through the emptied search box; removing conditions waits for the next
    // refresh.
    paMrozenieFiltracji->SetRefresh([] {});
    setFocusProxy(dbgPowiadomienia);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(60000);

    connect(sbDodaj, &QAbstractButton::clicked, this, &TPowiadomieniaFrame::sbDodajClick);
    connect(sbEdytuj, &QAbstractButton::clicked, this, &TPowiadomieniaFrame::sbEdytujClick);
    connect(sbUsun, &QAbstractButton::clicked, this, &TPowiadomieniaFrame::sbUsunClick);
    connect(sbZatwierdz, &QAbstractButton::clicked, this, &TPowiadomieniaFrame::sbZatwierdzClick);
    connect(sbDrukujMaszyny, &QAbstractButton::clicked, this,
            &TPowiadomieniaFrame::sbDrukujMaszynyClick);
    connect(sbDrukujSzczegolyPowiadomienia, &QAbstractButton::clicked, this,
            &TPowiadomieniaFrame::sbDrukujSzczegolyPowiadomieniaClick);
    connect(sbExcel, &QAbstractButton::clicked, this, &TPowiadomieniaFrame::sbExcelClick);
    connect(sbKolumny, &QAbstractButton::clicked, this, &TPowiadomieniaFrame::sbKolumnyClick);
    connect(sbPokazWszystko, &QAbstractButton::clicked, this,
            &TPowiadomieniaFrame::sbPokazWszystkoClick);
    connect(sbWyslijUwagi, &QAbstractButton::clicked, this,
            &TPowiadomieniaFrame::sbWyslijUwagiClick);
    connect(sbFiltruj, &QAbstractButton::clicked, this, &TPowiadomieniaFrame::sbFiltrujClick);
    connect(btTimeRefresh, &QAbstractButton::clicked, this,
            &TPowiadomieniaFrame::btTimeRefreshClick);
    connect(Timer1, &QTimer::timeout, this, &TPowiadomieniaFrame::Timer1Timer);
    connect(grRodzaj, &QButtonGroup::idClicked, this, &TPowiadomieniaFrame::grRodzajChange);
    connect(xeditSzukaj, &TXEdit::OnKeyPress, this, [](QChar& key) { key = core::FilterKey(key); });
    connect(xeditSzukaj, &QLineEdit::textChanged, this, &TPowiadomieniaFrame::xeditSzukajChange);
    connect(dbgPowiadomienia, &platform::grid::TXDBGrid::OnDblClick, this,
            &TPowiadomieniaFrame::sbEdytujClick);
    connect(dbgPowiadomienia, &platform::grid::TXDBGrid::OnKeyUp, this,
            [this](int key, Qt::KeyboardModifiers modifiers) {
                core::GridSelectionKeyUp(key, modifiers, dbgPowiadomienia);
            });
    connect(dbgPowiadomienia, &platform::grid::TXDBGrid::OnMouseUp, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers modifiers) {
                core::GridShiftClick(dbgPowiadomienia, modifiers);
            });
    connect(dbgPowiadomienia, &platform::grid::TXDBGrid::OnTitleClick, this,
            [this](int) { RefreshList(0); });
    connect(pnlFiltrowanie, &TXPanel::OnChangeState, this,
            &TPowiadomieniaFrame::pnlFiltrowanieChangeState);
    connect(xpnlSzczegoly, &TXPanel::OnChangeState, this,
            &TPowiadomieniaFrame::xpnlSzczegolyChangeState);
}

void TPowiadomieniaFrame::RefreshList(int idToLocate) {
    QStringList& conditions = rdPowiadomienia->AddConditions();
    conditions.clear();
    if (!pnlFiltrowanie->Folded())
        AddDateConditions(false);
    const int status = grRodzaj->checkedId();
    if (status == kNew)
        conditions << QStringLiteral(" id_spo_pow = 1  ");
    else if (status == kDone)
        conditions << QStringLiteral(" id_spo_pow = 2 ");
    const QString user = UserNotificationsCondition();
    if (!user.isEmpty())
        conditions << user;
    rdPowiadomienia->Requery(idToLocate > 0 ? idToLocate : 0);
}

void TPowiadomieniaFrame::AddDateConditions(bool refresh) {
    const QDate from = dtOd->pickerDate();
    const QDate to = dtDo->pickerDate();
    if (from > to) {
        if (!m_warningShown) {
            m_warningShown = true;
            core::ShowAlert(
                1, QStringLiteral("Data końcowa nie może być wcześniejsza niż data początkowa!"));
            m_warningShown = false;
        }
    } else {
        const QString range = QStringLiteral(" BETWEEN CDATE('") + DateText(from) +
                              QStringLiteral("') AND CDATE('") + DateText(to) +
                              QStringLiteral("')");
        if (cbDataZdarzenia->isChecked())
            rdPowiadomienia->AddConditions() << QStringLiteral("data_zdarzenia_pow") + range;
        if (cbDataDodania->isChecked())
            rdPowiadomienia->AddConditions() << QStringLiteral("data_dodania_pow") + range;
    }
    if (refresh)
        RefreshList(0);
}

bool TPowiadomieniaFrame::hasRows() const {
    return qPowPowiadomienia->Active() && !qPowPowiadomienia->IsEmpty();
}

QString TPowiadomieniaFrame::currentId() const {
    return NumberText(qPowPowiadomienia->FieldText(QStringLiteral("id_pow")));
}

void TPowiadomieniaFrame::sbDodajClick() {
    const int id = EditNotification(QStringLiteral("0"), nullptr, this);
    if (id > 0)
        RefreshList(id);
}

void TPowiadomieniaFrame::sbEdytujClick() {
    if (!hasRows())
        return;
    if (EditNotification(currentId(), nullptr, this) > 0)
        RefreshList(0);
}

void TPowiadomieniaFrame::sbUsunClick() {
    if (!core::MainForm || !core::MainForm->CheckModuleRight(QStringLiteral("O")) ||
        !core::MainForm->CheckModuleRight(
            QStringLiteral("9"),
            QStringLiteral("Do wykonania tej operacji wymagane jest uprawnienie: \"Zezwól na "
                           "usuwanie rekordów i dokumentów\""),
            true))
        return;
    if (!hasRows())
        return;
    // A refusal of one does not stop the others.
    DeleteMarkedRows(dbgPowiadomienia, QStringLiteral("id_pow"),
                     QStringLiteral("Czy na pewno chcesz usunąć wybrane powiadomienie(a)?"),
                     [](const QString& id) { DeleteNotification(id); });
    RefreshList(0);
}

void TPowiadomieniaFrame::sbZatwierdzClick() {
    if (!hasRows())
        return;
    if (core::ShowAlert(
            3, QStringLiteral("Czy na pewno zmienić status zaznaczonych powiadomień ?")) != 1)
        return;
    QStringList selected;
    core::GetGridSelection(dbgPowiadomienia, QStringLiteral("id_pow"), &selected);
    QStringList ids;
    for (const QString& id : selected) {
        const QString number = NumberText(id);
        if (!number.isEmpty())
            ids << number;
    }
    // None selected: nothing to change.
    if (ids.isEmpty())
        return;
    core::UpdateMap(
        {{QStringLiteral("id_spo_pow"), QStringLiteral("2")}}, QStringLiteral("POWIADOMIENIA"),
        QStringLiteral(" where id_pow in(") + ids.join(QLatin1Char(',')) + QStringLiteral(")"));
    RefreshList(0);
}

void TPowiadomieniaFrame::sbDrukujMaszynyClick() {
    if (!core::MainForm)
        return;
    try {
        core::MainForm->PrintGrid(dbgPowiadomienia, QStringLiteral("Wydruk: Powiadomienia"), 6);
    } catch (const std::exception&) {
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Wystąpił błąd - nie można pokazać podglądu wydruku!"));
    }
}

void TPowiadomieniaFrame::sbDrukujSzczegolyPowiadomieniaClick() {
    if (hasRows())
        PrintNotification(currentId(), this);
}

void TPowiadomieniaFrame::sbExcelClick() {
    if (core::MainForm)
        core::MainForm->ExportGridToExcel(dbgPowiadomienia, QStringLiteral("qPowPowiadomienia"));
}

void TPowiadomieniaFrame::sbKolumnyClick() {
    core::TWidokKolumnForm chooser(this);
    chooser.ChooseColumns(dbgPowiadomienia);
}

void TPowiadomieniaFrame::sbPokazWszystkoClick() {
    dtOd->setPickerDate(QDate::currentDate());
    dtDo->setPickerDate(QDate::currentDate());
    cbDataZdarzenia->setChecked(false);
    cbDataDodania->setChecked(false);
    SelectFirstSearchField(xcbSzukaj);
    xeditSzukaj->blockSignals(true);
    xeditSzukaj->clear();
    xeditSzukaj->blockSignals(false);
    RefreshList(0);
}

void TPowiadomieniaFrame::sbWyslijUwagiClick() {
    if (core::MainForm)
        core::MainForm->SendRemarks();
}

void TPowiadomieniaFrame::sbFiltrujClick() {
    // The refresh adds the date conditions of the unfolded panel itself, so the dates are
    // checked (and a reversed range reported) once.
    RefreshList(0);
}

void TPowiadomieniaFrame::grRodzajChange() {
    // The current row stays current.
    RefreshList(0);
}

void TPowiadomieniaFrame::btTimeRefreshClick() {
    RefreshList(0);
    if (btTimeRefresh->isChecked())
        Timer1->start();
    else
        Timer1->stop();
}

void TPowiadomieniaFrame::Timer1Timer() {
    RefreshList(0);
}

void TPowiadomieniaFrame::xeditSzukajChange() {
    if (!xcbSzukaj->currentText().trimmed().isEmpty())
        RefreshList(0);
}

void TPowiadomieniaFrame::pnlFiltrowanieChangeState() {
    FitFoldedContent(pnlFiltrowanie, pnlFiltr);
}

void TPowiadomieniaFrame::xpnlSzczegolyChangeState() {
    FitFoldedContent(xpnlSzczegoly, pnlSzczegoly);
}

bool TPowiadomieniaFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dbgPowiadomienia && event->type() == QEvent::KeyPress &&
        RunListKey(
            static_cast<QKeyEvent*>(event)->key(), hasRows(), [this] { sbDodajClick(); },
            [this] { sbEdytujClick(); }, [this] { sbUsunClick(); }) == ListKeyResult::Done)
        return true;
    return QWidget::eventFilter(watched, event);
}

}  // namespace calendar
