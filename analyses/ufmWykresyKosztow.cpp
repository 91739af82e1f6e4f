#include "analyses/ufmWykresyKosztow.h"

#include <QAbstractAxis>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QRadioButton>
#include <QValueAxis>

#include "analyses/uProfilAnalizy.h"
#include "analyses/uWykresyKosztow.h"
#include "core/MessageHooks.h"
#include "framework/ModuleFrame.h"
#include "platform/controls/XPanel.h"
#include "platform/db/DbError.h"
#include "platform/db/SystemFormats.h"

namespace analyses {

namespace {

// The choice of repairs (checked at start), inspections or both, beside the details panel's
// boxes; a click refreshes the chart.
QButtonGroup* NewCostKindGroup(TxfmAnlWkr* frame, const QString& caption, int unfoldedSize) {
    auto* box = new QGroupBox(caption, frame->pnlFiltr);
    box->setObjectName(QStringLiteral("rgNP"));
    auto* layout = new QGridLayout(box);
    layout->setContentsMargins(6, 2, 6, 2);
    auto* group = new QButtonGroup(frame);
    const char* items[] = {"napraw", "przeglądów", "napraw i przeglądów"};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(items[i]), box);
        group->addButton(radio, i);
        layout->addWidget(radio, i / 2, i % 2);
    }
    group->button(0)->setChecked(true);
    if (auto* details = qobject_cast<QGridLayout*>(frame->pnlFiltr->layout()))
        details->addWidget(box, 1, 3, 2, 1, Qt::AlignLeft | Qt::AlignTop);
    frame->pnlFiltrowanie->SetUnfoldedSize(unfoldedSize);
    if (!frame->pnlFiltrowanie->Folded())
        frame->pnlFiltrowanie->SetPanelSize(unfoldedSize);
    FitFoldedContent(frame->pnlFiltrowanie, frame->pnlFiltr);
    QObject::connect(group, &QButtonGroup::idClicked, frame,
                     [frame](int) { frame->RefreshChart(); });
    return group;
}

// Hidden axes that carry the titles the data export heads its columns with.
void AddTitleAxes(QChart* chart) {
    auto* value = new QValueAxis;
    auto* label = new QBarCategoryAxis;
    chart->addAxis(value, Qt::AlignLeft);
    chart->addAxis(label, Qt::AlignBottom);
    value->setVisible(false);
    label->setVisible(false);
}

void SetAxisTitles(QChart* chart, const QString& value, const QString& label) {
    const QList<QAbstractAxis*> vertical = chart->axes(Qt::Vertical);
    const QList<QAbstractAxis*> horizontal = chart->axes(Qt::Horizontal);
    if (!vertical.isEmpty())
        vertical.first()->setTitleText(value);
    if (!horizontal.isEmpty())
        horizontal.first()->setTitleText(label);
}

// The period costs of the statement; none, with the reason shown, when it fails.
std::vector<TCostShareRow> ReadRows(const QString& sql) {
    try {
        return ReadCostShares(sql);
    } catch (const platform::db::DbError& e) {
        core::ShowAlert(core::AlertError, QStringLiteral("Nie można odczytać danych wykresu."),
                        e.message());
    }
    return {};
}

}  // namespace

TfmWykresWKNPO::TfmWykresWKNPO(TProfilAnalizy* profile, QWidget* owner, const QString& caption,
                               int id)
    : TTimeSeriesChartFrame(profile, owner, caption, id) {
    rgNP = NewCostKindGroup(this, QStringLiteral("  Wartość ogółem  "), 116);
    ReadSettings();
}

QString TfmWykresWKNPO::BuildStatement(const QString& machines) {
    const TCostValueStatement statement = CostValueStatement(rgNP->checkedId(), machines);
    FValueCaption = statement.valueTitle;
    SetTitleLine(0, statement.firstLine);
    return statement.sql;
}

void TfmWykresWKNPO::Accumulate(TMaszynaChart& chart, const TMaszynaChart::Row& row, int unit,
                                const std::vector<double>& amounts) {
    chart.AddValue(row, unit, amounts[0]);
}

bool TfmWykresWKNPO::ShowOwnPie() {
    ShowPie();
    return true;
}

QString TfmWykresWKNPO::SeriesGetMarkText(const QString& label, double value) const {
    const QString number = platform::db::formatDecimal(value, 0, 4);
    return ChartType() == 2 ? label + QStringLiteral(",  ") + number : number;
}

void TfmWykresWKNPO::ShowPie() {
    const int kind = rgNP->checkedId();
    const TCostShareStatement statement =
        CostShareStatement(kind, Unit(), FProfile->GetDateFrom(), FProfile->GetDateTo(),
                           FProfile->GetMachines(), true);
    FSql = statement.sql;
    const std::vector<TCostShareRow> rows = ReadRows(FSql);
    // The family's refresh has taken the earlier series and axes away.
    Series3 = new QPieSeries;
    Series3->setName(FTitle);
    // Added at once: the legend lays itself out once, not once per slice.
    QList<QPieSlice*> slices;
    for (const TCostShareRow& row : rows)
        slices << new QPieSlice(SeriesGetMarkText(row.label, row.cost), row.cost);
    Series3->append(slices);
    Series3->setLabelsVisible(ckMarks->isChecked());
    Chart->addSeries(Series3);
    // The legend gives each slice's value before its label.
    const QList<QLegendMarker*> markers = Chart->legend()->markers(Series3);
    for (int i = 0; i < markers.size() && i < static_cast<int>(rows.size()); ++i)
        markers[i]->setLabel(platform::db::formatDecimal(rows[i].cost, 0, 4) +
                             QStringLiteral("  ") + rows[i].label);
    AddTitleAxes(Chart);
    SetAxisTitles(Chart, statement.valueTitle, statement.unitTitle);
    SetTitleLine(0, CostValuePieTitle(kind), true);
    SetTitleLine(1, PeriodTitleLine(FProfile->GetDateFrom(), FProfile->GetDateTo()));
    SetTitleLine(2, CostTotalLine(CostSum(rows)));
}

bool TfmWykresWKNPO::ExportCsv(const QString& fileName) {
    if (ChartType() == 2)
        return TxfmAnlWkr::ExportCsv(fileName);
    return TTimeSeriesChartFrame::ExportCsv(fileName);
}

TfmWykresUKNPWOW::TfmWykresUKNPWOW(TProfilAnalizy* profile, QWidget* owner, const QString& caption,
                                   int id)
    // The statement and the titles are the cost share's (RefreshChart); the kind gives the
    // fields, the marks and the panel.
    : TShareChartFrame(profile, owner, caption, id,
                       {TShareChart::RepairShare, "WSPOLCZYNNIK", "JEDNOSTKA", "Udział napraw",
                        "Miesiące", "Series", nullptr, TMarkStyle::Value, 119}) {
    cbJednostka->show();
    laJednostka->show();
    rgNP = NewCostKindGroup(this, QStringLiteral("  Udział w ogólnej wartości kosztów  "), 119);
}

void TfmWykresUKNPWOW::RefreshChart() {
    const int kind = rgNP->checkedId();
    const TCostShareStatement statement =
        CostShareStatement(kind, cbJednostka->currentIndex(), FProfile->GetDateFrom(),
                           FProfile->GetDateTo(), FProfile->GetMachines(), false);
    FSql = statement.sql;
    const std::vector<TCostShareRow> rows = ReadRows(FSql);
    QStringList labels;
    QList<double> shares;
    for (const TCostShareRow& row : rows) {
        labels << row.label;
        shares << row.share;
    }
    ShowPoints(labels, shares);
    SetAxisTitles(Chart, statement.valueTitle, statement.unitTitle);
    SetTitleLines({CostShareTitle(kind),
                   PeriodTitleLine(FProfile->GetDateFrom(), FProfile->GetDateTo()),
                   CostTotalLine(CostSum(rows))});
}

}  // namespace analyses
