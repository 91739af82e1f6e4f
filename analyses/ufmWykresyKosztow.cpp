#include "analyses/ufmWykresyKosztow.h"

#include <QAbstractAxis>
#include <QBarCategoryAxis>
#include <QButtonGroup>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

#include "analyses/uProfilAnalizy.h"
#include "analyses/uWykresyKosztow.h"
#include "core/MessageHooks.h"
#include "platform/db/DbError.h"
#include "platform/db/SystemFormats.h"

namespace analyses {

namespace {

// The kinds of cost the charts offer (repairs checked at start).
QStringList CostKinds() {
    return {QStringLiteral("napraw"), QStringLiteral("przeglądów"),
            QStringLiteral("napraw i przeglądów")};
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
    rgNP = NewKindChoice(QStringLiteral("  Wartość ogółem  "), CostKinds(), 116);
    connect(rgNP, &QButtonGroup::idClicked, this, [this] { RefreshChart(); });
    ReadSettings();
}

QString TfmWykresWKNPO::BuildStatement(const QString& machines) {
    // The family's refresh has deleted the last pie.
    Series3 = nullptr;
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
    m_pieRows = ReadRows(FSql);
    m_pieValueTitle = statement.valueTitle;
    m_pieUnitTitle = statement.unitTitle;
    const std::vector<TCostShareRow>& rows = m_pieRows;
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
    if (ChartType() != 2)
        return TTimeSeriesChartFrame::ExportCsv(fileName);
    if (!Series3 || !Series3->isVisible() || fileName.isEmpty() || fileName == QLatin1String("0"))
        return false;
    // Each period by its number and its cost, under the bottom and left axes' titles.
    QString text = m_pieUnitTitle + QLatin1Char('\t') + m_pieValueTitle + QStringLiteral("\r\n");
    for (const TCostShareRow& row : m_pieRows)
        text += row.label + QLatin1Char('\t') + platform::db::formatNumber(row.cost) +
                QStringLiteral("\r\n");
    return WriteExport(fileName, text);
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
    rgNP = NewKindChoice(QStringLiteral("  Udział w ogólnej wartości kosztów  "), CostKinds(), 119);
    connect(rgNP, &QButtonGroup::idClicked, this, [this] { RefreshChart(); });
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
