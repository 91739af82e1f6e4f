#include "warehouse/ufrListaRez.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "framework/ModuleFrame.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/HeaderLabel.h"
#include "warehouse/ReceiptControls.h"

namespace warehouse {

TfrListaRez::TfrListaRez(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TfrListaRez"));
    setWindowTitle(QStringLiteral("Lista Rezerwacji"));
    // Ends only through its two buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lblHeader = new platform::ui::THeaderLabel(QStringLiteral("Rezerwacje"),
                                               platform::ui::winColor(12093025), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    layout->addWidget(lblHeader);

    QHBoxLayout* actions = nullptr;
    QFrame* bar = NewToolBar(this, QColor(), &actions);
    const ToolBarSearch search = AddToolBarSearch(bar, actions, 150, true);
    xcbSzukaj = search.column;
    xeditSzukaj = search.text;
    AddToolButtons(bar, actions, this,
                   {{&sbPokazWszystko, "sbPokazWszystko", "Pokaż Wszystko", "view-refresh",
                     [this] { sbPokazWszystkoClick(); }}});
    layout->addWidget(bar);

    dbMain = new platform::grid::TXDBGrid(this);
    dbMain->setObjectName(QStringLiteral("dbMain"));
    dbMain->SetUniqueName(QStringLiteral("dbRez"));
    dbMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbMain->setSelectionMode(QAbstractItemView::SingleSelection);
    dbMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const std::pair<const char*, const char*> columns[] = {
        {"typ", "Typ Rezerwacji"},
        {"id_napprz_rez", "Numer Naprawy/Przeglądu"},
        {"kod_mas", "Kod Maszyny"},
        {"nazwa_mas", "Nazwa Maszyny"},
        {"NAZWA_MGZ", "Magazyn"}};
    for (const auto& [field, title] : columns)
        dbMain->AddColumn(QLatin1String(field), QString::fromUtf8(title), 140);
    dbMain->SetSortData(true);
    dbMain->SetFieldName(QStringLiteral("id_napprz_rez"));
    dbMain->SetColumnNr(1);
    dbMain->SetAscendingSort(true);
    dbMain->SetFormatColumnTitles(true);
    dbMain->SetShowSortDirection(true);
    layout->addWidget(dbMain, 1);

    layout->addWidget(NewChoiceBar(this, &sbOK, &sbAnuluj));

    qMain = new TxDataSet(this);
    qMain->setObjectName(QStringLiteral("qListaRez"));
    qMain->SetSql(QStringLiteral("SELECT * FROM qListaRez"));
    qMain->AddGrid(dbMain);
    rdMain = new TADORefreshData(this);
    rdMain->setObjectName(QStringLiteral("rdMain"));
    rdMain->SetViewName(QStringLiteral("qListaRez"));
    rdMain->SetPrimaryKey(QStringLiteral("id_napprz_rez"));
    // A row per repair or inspection and warehouse.
    rdMain->SetRowKey(
        {QStringLiteral("id_napprz_rez"), QStringLiteral("typ_rez"), QStringLiteral("ID_MGZ_REZ")});
    rdMain->SetMainQuery(qMain);
    rdMain->SetMainGrid(dbMain);
    rdMain->SetMainCombo(xcbSzukaj);
    rdMain->SetMainEdit(xeditSzukaj);
    rdMain->SetSortData(true);
    rdMain->SetUseFilters(true);

    connect(sbOK, &QAbstractButton::clicked, this, &TfrListaRez::sbOKClick);
    connect(dbMain, &platform::grid::TXDBGrid::OnDblClick, this, &TfrListaRez::sbOKClick);
    connect(sbAnuluj, &QAbstractButton::clicked, this, &TfrListaRez::sbAnulujClick);
    connect(xeditSzukaj, &TXEdit::OnKeyPress, this, [](QChar& key) { key = core::FilterKey(key); });
    connect(xeditSzukaj, &QLineEdit::textChanged, this, &TfrListaRez::xeditSzukajChange);
    connect(dbMain, &platform::grid::TXDBGrid::OnTitleClick, this, [this](int) { Refresh(true); });

    {
        const QSignalBlocker block(xeditSzukaj);
        xeditSzukaj->clear();
    }
    xcbSzukaj->FillFromGrid(dbMain, true);
    // "Kod Maszyny".
    xcbSzukaj->setCurrentIndex(2);
    resize(760, 480);
}

void TfrListaRez::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TfrListaRez::FormShow() {
    Refresh(true);
}

void TfrListaRez::Refresh(bool keepPosition) {
    QStringList& conditions = rdMain->AddConditions();
    conditions.clear();
    if (RepairId > 0) {
        lblHeader->setText(QStringLiteral("Rezerwacje dla naprawy nr ") +
                           QString::number(RepairId));
        conditions << QStringLiteral(" ID_NAPPRZ_REZ = ") + QString::number(RepairId) +
                          QLatin1Char(' ')
                   << QStringLiteral(" TYP_REZ = 'N' ");
    }
    rdMain->Refresh(keepPosition);
}

void TfrListaRez::sbOKClick() {
    if (!qMain->Active() || qMain->IsEmpty() || qMain->CurrentRow() < 0)
        return;
    Result[QStringLiteral("ID_NAPPRZ_REZ")] = qMain->FieldText(QStringLiteral("id_napprz_rez"));
    Result[QStringLiteral("TYP_REZ")] = qMain->FieldText(QStringLiteral("typ_rez"));
    Result[QStringLiteral("ID_MGZ_REZ")] = qMain->FieldText(QStringLiteral("ID_MGZ_REZ"));
    done(1);
}

void TfrListaRez::sbAnulujClick() {
    done(2);
}

void TfrListaRez::sbPokazWszystkoClick() {
    {
        const QSignalBlocker block(xeditSzukaj);
        xeditSzukaj->clear();
    }
    Refresh(false);
}

void TfrListaRez::xeditSzukajChange() {
    Refresh(false);
}

}  // namespace warehouse
