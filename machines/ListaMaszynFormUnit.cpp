#include "machines/ListaMaszynFormUnit.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <exception>

#include "core/DomainRules.h"
#include "core/MainFormUnit.h"
#include "framework/FormInput.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "machines/MachineForms.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/ModalSeam.h"

TListaMaszynForm::TListaMaszynForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TListaMaszynForm"));
    setWindowTitle(QStringLiteral("ZELM"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    lblHeader = machines::headerLabel(QStringLiteral("Wybierz Urządzenie"), this);
    layout->addWidget(lblHeader);

    auto* pnlAction = new QFrame(this);
    pnlAction->setObjectName(QStringLiteral("pnlAction"));
    machines::paintPanel(pnlAction, 14005919);
    auto* tools = new QHBoxLayout(pnlAction);
    tools->setContentsMargins(4, 2, 4, 2);
    tools->addWidget(new QLabel(QStringLiteral("Szukaj wg"), pnlAction));
    xcbSzukaj = new TXComboBox(pnlAction);
    xcbSzukaj->setObjectName(QStringLiteral("xcbSzukaj"));
    xcbSzukaj->setFixedWidth(150);
    tools->addWidget(xcbSzukaj);
    xeditSzukaj = new TXEdit(pnlAction);
    xeditSzukaj->setObjectName(QStringLiteral("xeditSzukaj"));
    xeditSzukaj->setFixedWidth(150);
    tools->addWidget(xeditSzukaj);
    sbPokazWszystko =
        machines::toolButton(pnlAction, QStringLiteral("sbPokazWszystko"),
                             QStringLiteral("Pokaż Wszystko"), QStyle::SP_BrowserReload);
    tools->addWidget(sbPokazWszystko);
    tools->addStretch(1);
    layout->addWidget(pnlAction);

    auto* paFilters = new QFrame(this);
    paFilters->setObjectName(QStringLiteral("paFilters"));
    auto* kinds = new QHBoxLayout(paFilters);
    kinds->setContentsMargins(4, 2, 4, 2);
    grRodzaj = new QButtonGroup(this);
    grRodzaj->setObjectName(QStringLiteral("grRodzaj"));
    const QStringList captions = {QStringLiteral("Wszystko"), QStringLiteral("Maszyny"),
                                  QStringLiteral("Osprzęt"), QStringLiteral("Narzędzia")};
    for (int i = 0; i < captions.size(); ++i) {
        auto* radio = new QRadioButton(captions[i], paFilters);
        radio->setObjectName(QStringLiteral("grRodzaj%1").arg(i));
        grRodzaj->addButton(radio, i);
        kinds->addWidget(radio, 1);
    }
    grRodzaj->button(0)->setChecked(true);
    layout->addWidget(paFilters);

    dbgLista = new platform::grid::TXDBGrid(this);
    dbgLista->setObjectName(QStringLiteral("dbgLista"));
    dbgLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont bold = dbgLista->font();
    bold.setBold(true);
    dbgLista->SetActiveColumnFont(bold);
    dbgLista->SetInactiveColumnFont(bold);
    dbgLista->AddColumn(QStringLiteral("kod_mas"), QStringLiteral("Kod"), 90);
    dbgLista->AddColumn(QStringLiteral("nazwa_mas"), QStringLiteral("Nazwa"), 90);
    dbgLista->AddColumn(QStringLiteral("nazwa_gru"), QStringLiteral("Grupa"), 100);
    dbgLista->AddColumn(QStringLiteral("nr_inwentarzowy_mas"), QStringLiteral("Nr inwentarzowy"),
                        110);
    dbgLista->AddColumn(QStringLiteral("rodzaj_mas_text"), QStringLiteral("Rodzaj"), 80);
    dbgLista->AddColumn(QStringLiteral("nazwa_tma"), QStringLiteral("Typ"), 90);
    dbgLista->AddColumn(QStringLiteral("nazwa_cma"), QStringLiteral("Czynności"), 90);
    dbgLista->AddColumn(QStringLiteral("opis_mas"), QStringLiteral("Opis"), 100);
    dbgLista->SetSortData(true);
    dbgLista->SetFormatColumnTitles(true);
    dbgLista->SetShowSortDirection(true);
    dbgLista->SetFieldName(QStringLiteral("kod_mas"));
    dbgLista->SetColumnNr(0);
    dbgLista->SetAscendingSort(true);
    machines::paintPlainCells(dbgLista);
    layout->addWidget(dbgLista, 1);
    auto* bottom = machines::okCancelBar(this, sbOK, sbAnuluj, QStringLiteral("&Wybierz"));
    bottom->setFixedHeight(41);
    layout->addWidget(bottom);

    qListaMaszyn = new TxDataSet(this);
    qListaMaszyn->setObjectName(QStringLiteral("qListaMaszyn"));
    qListaMaszyn->SetSql(QStringLiteral("select * from qListaMaszyn"));
    qListaMaszyn->AddGrid(dbgLista);
    rdListaMaszyn = new TADORefreshData(this);
    rdListaMaszyn->setObjectName(QStringLiteral("rdListaMaszyn"));
    rdListaMaszyn->SetMainQuery(qListaMaszyn);
    rdListaMaszyn->SetViewName(QStringLiteral("qListaMaszyn"));
    rdListaMaszyn->SetPrimaryKey(QStringLiteral("id_mas"));
    rdListaMaszyn->SetMainGrid(dbgLista);
    rdListaMaszyn->SetMainCombo(xcbSzukaj);
    rdListaMaszyn->SetMainEdit(xeditSzukaj);
    rdListaMaszyn->SetSortData(true);
    rdListaMaszyn->SetUseFilters(true);
    rdListaMaszyn->SetSpecialChars(QStringLiteral("[]-_^"));
    rdListaMaszyn->SetConversionSequence(QStringLiteral("[a]"));

    machines::installKeyFilter(xeditSzukaj);
    connect(sbOK, &QPushButton::clicked, this, &TListaMaszynForm::sbOKClick);
    connect(dbgLista, &platform::grid::TXDBGrid::OnDblClick, this, &TListaMaszynForm::sbOKClick);
    connect(sbAnuluj, &QPushButton::clicked, this, &TListaMaszynForm::sbAnulujClick);
    connect(sbPokazWszystko, &QAbstractButton::clicked, this,
            &TListaMaszynForm::sbPokazWszystkoClick);
    connect(xeditSzukaj, &QLineEdit::textChanged, this, &TListaMaszynForm::xeditSzukajChange);
    connect(dbgLista, &platform::grid::TXDBGrid::OnTitleClick, this,
            [this](int) { ApplyFilter(false); });
    connect(grRodzaj, &QButtonGroup::idClicked, this, [this](int) { ApplyFilter(true); });

    xcbSzukaj->clear();
    xeditSzukaj->clear();
    ApplyFilter(false);
    xcbSzukaj->FillFromGrid(dbgLista, true);
    SelectFirstSearchField(xcbSzukaj);
    resize(1002, 520);
}

QStringList TListaMaszynForm::Execute() {
    m_result = {QString(), QString(), QString(), QStringLiteral("CANCEL")};
    platform::ui::centerWindow(this, core::MainForm);
    platform::ui::ShowModal(this);
    return m_result;
}

void TListaMaszynForm::ApplyFilter(bool keepPosition) {
    QStringList& conditions = rdListaMaszyn->AddConditions();
    conditions.clear();
    conditions << core::MachineKindCondition(grRodzaj->checkedId());
    conditions << QStringLiteral(" rodzaj_mas <> 2 ");
    // The list's own column, so that the code index gives the first rows without a sort.
    conditions << QStringLiteral(" data_wyc_mas is NULL ");
    // An administrator is never restricted.
    if (core::MainForm && !core::MainForm->IsAdmin(false))
        core::MainForm->AddUserMachinesCondition(conditions, QStringLiteral("id_mas"));
    rdListaMaszyn->RequeryOrTell(keepPosition ? 0 : -1);
}

void TListaMaszynForm::sbOKClick() {
    if (m_result.size() < 4)
        m_result = {QString(), QString(), QString(), QStringLiteral("CANCEL")};
    if (!qListaMaszyn->Active() || qListaMaszyn->IsEmpty()) {
        m_result[3] = QStringLiteral("CANCEL");
    } else {
        m_result[0] = qListaMaszyn->FieldText(QStringLiteral("id_mas"));
        m_result[1] = qListaMaszyn->FieldText(QStringLiteral("nazwa_mas"));
        m_result[2] = qListaMaszyn->FieldText(QStringLiteral("opis_mas"));
        m_result[3] = QStringLiteral("OK");
    }
    done(QDialog::Accepted);
}

void TListaMaszynForm::sbAnulujClick() {
    if (m_result.size() < 4)
        m_result = {QString(), QString(), QString(), QStringLiteral("CANCEL")};
    m_result[3] = QStringLiteral("CANCEL");
    done(-1);
}

void TListaMaszynForm::sbPokazWszystkoClick() {
    SelectFirstSearchField(xcbSzukaj);
    xeditSzukaj->blockSignals(true);
    xeditSzukaj->clear();
    xeditSzukaj->blockSignals(false);
    rdListaMaszyn->AddConditions().clear();
    ApplyFilter(false);
}

void TListaMaszynForm::xeditSzukajChange() {
    if (!xcbSzukaj->currentText().trimmed().isEmpty())
        ApplyFilter(true);
}

void TListaMaszynForm::keyPressEvent(QKeyEvent* event) {
    // Enter in the search box searches; elsewhere it takes the current row.
    if (xeditSzukaj->hasFocus() &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        ApplyFilter(false);
        return;
    }
    if (!platform::ui::handleOkCancelKeys(
            event, [this] { sbOKClick(); }, [this] { sbAnulujClick(); }))
        QDialog::keyPressEvent(event);
}
