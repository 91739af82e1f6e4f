/*
 * Shows a read-only stock valuation whose source is SQL text built for one day, not a fixed view.
 * The constructor starts with today; after that the refresh hook FillAddConditions rebuilds the
 * SQL from the date picker, and AfterRefresh sums the rows that came back. Rows that arrive later,
 * and changes of the marks, update the sums through signals. The two total labels are shared
 * state: printing takes its totals from their text.
 */
#include "warehouse/ufmWarLst.h"

#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>

#include "core/Connect.h"
#include "core/MainFormUnit.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/db/SystemFormats.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "warehouse/uLogMag.h"

namespace warehouse {

TfmWarLst::TfmWarLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmWarLst"));
    KeyField = QStringLiteral("id_cze_ppz");
    // The date picker does not exist yet, so the first view is built for today, the same day the
    // picker is given further down.
    SetView(StockValueOnDaySql(platform::clock::Today()), QStringLiteral("id_cze_ppz"));
    // A part shows once per warehouse.
    rdMain->SetRowKey({QStringLiteral("id_cze_ppz"), QStringLiteral("ID_MGZ_PZ")});
    dbMain->SetUniqueName(QStringLiteral("WartLst"));
    AddColumn(QStringLiteral("NAZWA_MGZ"), QStringLiteral("Magazyn"), 160);
    AddColumn(QStringLiteral("kod_cze"), QStringLiteral("Kod części"), 120);
    AddColumn(QStringLiteral("nazwa_cze"), QStringLiteral("Nazwa części"), 260);
    AddColumn(QStringLiteral("ilosc"), QStringLiteral("Ilość"), 90);
    AddColumn(QStringLiteral("wartosc"), QStringLiteral("Wartość"), 110);
    SetDisplayFormat(QStringLiteral("wartosc"), QStringLiteral("0.00"));
    SetSortField(QStringLiteral("id_cze_ppz"));
    SetMultiSelect(true);
    // The casts give the braced list one element type, since the buttons are held under their own
    // class. The list is browse only, so the editing buttons go.
    for (QWidget* hidden : {static_cast<QWidget*>(sbDodaj), static_cast<QWidget*>(sbEdytuj),
                            static_cast<QWidget*>(sbUsun), static_cast<QWidget*>(sbKlonuj),
                            static_cast<QWidget*>(sbKolumny)})
        hidden->hide();
    sbDrukujMaszyny->show();
    BindClick(sbDrukujMaszyny, [this] { sbDrukujMaszynyClick(); });
    BindClick(sbExcel, [this] { sbExcelClick(); });

    laFilter->setText(QStringLiteral("Wartość na dzień"));
    dtData = new TXDateTimePicker(paFilters);
    dtData->setObjectName(QStringLiteral("dtData"));
    dtData->setShowCheckBox(false);
    dtData->setDisplayFormat(platform::db::shortDateFormat());
    dtData->setPickerDate(platform::clock::Today());
    // Index count() - 1 puts the picker in front of the layout's last item, which stays last: with
    // 4 items it goes in at index 3.
    paFiltersLayout->insertWidget(paFiltersLayout->count() - 1, dtData);
    paFilters->show();
    // Connected after the starting date is set, so setting that date does not call dtDataChange.
    core::Connect(dtData, &TXDateTimePicker::dateChanged, this, [this] { dtDataChange(); });

    auto* footer = new QHBoxLayout(paInfo);
    footer->setContentsMargins(6, 2, 6, 2);
    footer->addWidget(new QLabel(QStringLiteral("Razem netto: "), paInfo));
    laNetto = new QLabel(paInfo);
    laNetto->setObjectName(QStringLiteral("laNetto"));
    footer->addWidget(laNetto);
    footer->addSpacing(30);
    footer->addWidget(new QLabel(QStringLiteral("Razem netto dla zaznaczonych pozycji: "), paInfo));
    laNettoZaz = new QLabel(paInfo);
    laNettoZaz->setObjectName(QStringLiteral("laNettoZaz"));
    footer->addWidget(laNettoZaz);
    footer->addStretch(1);
    paInfo->show();
    // The sum of the marked rows follows every change of the marks.
    core::Connect(dbMain->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        laNettoZaz->setText(ColumnSumText(dbMain, QStringLiteral("WARTOSC"), true));
    });
    // The sums are of every row: a read whose rows come after the refresh (ordered on another
    // thread, or read from the event loop) is summed again once its last rows are in.
    core::Connect(qMain, &TxDataSet::RowsFetched, this, [this] {
        if (!qMain->Fetching())
            showTotals();
    });
}

void TfmWarLst::FillAddConditions(int, QStringList&) {
    // The day is part of the view's SQL, so nothing is added to the condition list. A call made
    // before the constructor has created the picker falls back to today.
    rdMain->SetViewName(
        StockValueOnDaySql(dtData ? dtData->pickerDate() : platform::clock::Today()));
}

void TfmWarLst::AfterRefresh() {
    TxfmLst::AfterRefresh();
    showTotals();
}

void TfmWarLst::showTotals() {
    laNetto->setText(ColumnSumText(dbMain, QStringLiteral("WARTOSC"), false));
    laNettoZaz->setText(ColumnSumText(dbMain, QStringLiteral("WARTOSC"), true));
}

void TfmWarLst::RowChanged() {
    TxfmLst::RowChanged();
    // The label is null until the constructor has built the footer, and a row change before that
    // has no sum to show.
    if (laNettoZaz)
        laNettoZaz->setText(ColumnSumText(dbMain, QStringLiteral("WARTOSC"), true));
}

void TfmWarLst::dtDataChange() {
    // A hidden list is not read again on a date change. The new day is not lost, because the next
    // refresh takes it from the picker.
    if (isVisible())
        RefreshList(0);
}

void TfmWarLst::sbDrukujMaszynyClick() {
    if (!core::MainForm)
        return;
    // The totals are copied from the labels, so the printout carries the sums on the screen. With
    // laNetto reading 120.00 the first text is "Razem netto: 120.00" and a line break; the second
    // does the same for the marked rows.
    core::TStringMap options{
        {QStringLiteral("ADD_PRINT_TEXT"),
         QStringLiteral("Razem netto: ") + laNetto->text() + QStringLiteral("\n\r")},
        {QStringLiteral("ADD_PRINT_TEXT_SEL"),
         QStringLiteral("Razem netto: ") + laNettoZaz->text() + QStringLiteral("\n\r")}};
    core::MainForm->PrintGrid(dbMain,
                              QStringLiteral("Wartość magazynu na dzień ") +
                                  dtData->pickerDate().toString(platform::db::shortDateFormat()),
                              0, &options);
}

void TfmWarLst::sbExcelClick() {
    if (core::MainForm)
        core::MainForm->ExportGridToExcelDirect(dbMain, QStringLiteral("Wartosc"));
}

}  // namespace warehouse
