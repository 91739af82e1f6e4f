/*
 * Draws two cost charts, one of values and one of shares, both choosing repairs, inspections or
 * both through rgNP. TfmWykresWKNPO leaves lines and bars to the time-series family but reads,
 * draws and exports its own pie, keeping the pie's rows between the refresh and the export.
 * TfmWykresUKNPWOW reuses the drawing of ShareChartFrame and replaces its query and titles. Both
 * take the period and the machines from the profile at each refresh.
 */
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
#include "core/Connect.h"
#include "platform/db/SystemFormats.h"

namespace analyses {

namespace {

// The kinds of cost the charts offer (repairs checked at start).
QStringList costKinds() {
    // The checked button's id is passed on as the kind of cost to the statements and titles, so
    // the order here has to stay in step with the kinds they expect.
    return {QStringLiteral("napraw"), QStringLiteral("przeglądów"),
            QStringLiteral("napraw i przeglądów")};
}

// Hidden axes that carry the titles the data export heads its columns with.
void addTitleAxes(QChart* chart) {
    // The chart takes ownership of both axes. No series is attached to them, so they do not affect
    // the drawing.
    auto* value = new QValueAxis;
    auto* label = new QBarCategoryAxis;
    chart->addAxis(value, Qt::AlignLeft);
    chart->addAxis(label, Qt::AlignBottom);
    value->setVisible(false);
    label->setVisible(false);
}

// Sets the first axis of each direction and skips a direction that has none.
void setAxisTitles(QChart* chart, const QString& value, const QString& label) {
    const QList<QAbstractAxis*> vertical = chart->axes(Qt::Vertical);
    const QList<QAbstractAxis*> horizontal = chart->axes(Qt::Horizontal);
    if (!vertical.isEmpty())
        vertical.first()->setTitleText(value);
    if (!horizontal.isEmpty())
        horizontal.first()->setTitleText(label);
}

}  // namespace

TfmWykresWKNPO::TfmWykresWKNPO(TProfilAnalizy* profile, QWidget* owner, const QString& caption,
                               int id)
    : TimeSeriesChartFrame(profile, owner, caption, id) {
    rgNP = NewKindChoice(QStringLiteral("  Wartość ogółem  "), costKinds(), 116);
    core::Connect(rgNP, &QButtonGroup::idClicked, this, [this] { RefreshChart(); });
    ReadSettings();
}

// The value caption and the first title line come with the statement, so they change together with
// the chosen kind.
QString TfmWykresWKNPO::buildStatement(const QString& machines) {
    const CostValueSql statement = CostValueStatement(rgNP->checkedId(), machines);
    FValueCaption = statement.valueTitle;
    setTitleLine(0, statement.firstLine);
    return statement.sql;
}

void TfmWykresWKNPO::accumulate(TMaszynaChart& chart, const TMaszynaChart::Row& row, int unit,
                                const std::vector<double>& amounts) {
    chart.AddValue(row, unit, amounts[0]);
}

// Replaces the family's pie of machines with one of periods, which needs a statement of its own.
bool TfmWykresWKNPO::showOwnPie() {
    ShowPie();
    return true;
}

void TfmWykresWKNPO::ClearChart() {
    TimeSeriesChartFrame::ClearChart();
    // The family's clearing has deleted the pie.
    Series3 = nullptr;
    // Dropped together with the pie, so that no rows outlive the slices they describe.
    m_pieRows.clear();
}

QString TfmWykresWKNPO::SeriesGetMarkText(const QString& label, double value) const {
    const QString number = platform::db::formatDecimal(value, 0, 4);
    return chartType() == 2 ? label + QStringLiteral(",  ") + number : number;
}

// Reads the cost of each period and builds a new pie from it. The rows and the two axis titles are
// kept in members because ExportCsv writes them later without reading the database again.
void TfmWykresWKNPO::ShowPie() {
    const int kind = rgNP->checkedId();
    const CostShareSql statement =
        CostShareStatement(kind, unit(), FProfile->GetDateFrom(), FProfile->GetDateTo(),
                           FProfile->GetMachines(), true);
    FSql = statement.sql;
    m_pieRows = ReadCostShares(FSql);
    m_pieValueTitle = statement.valueTitle;
    m_pieUnitTitle = statement.unitTitle;
    const std::vector<CostShareRow>& rows = m_pieRows;
    // The family's refresh has taken the earlier series and axes away.
    Series3 = new QPieSeries;
    Series3->setName(FTitle);
    // Added at once: the legend lays itself out once, not once per slice.
    QList<QPieSlice*> slices;
    // The slice is sized by the cost itself; QPieSeries works out the proportions.
    for (const CostShareRow& row : rows)
        slices << new QPieSlice(SeriesGetMarkText(row.label, row.cost), row.cost);
    Series3->append(slices);
    Series3->setLabelsVisible(ckMarks->isChecked());
    Chart->addSeries(Series3);
    // The legend gives each slice's value before its label.
    const QList<QLegendMarker*> markers = Chart->legend()->markers(Series3);
    // Markers and rows are matched by position, and the double bound keeps the index inside both
    // lists.
    for (int i = 0; i < markers.size() && i < static_cast<int>(rows.size()); ++i)
        markers[i]->setLabel(platform::db::formatDecimal(rows[i].cost, 0, 4) +
                             QStringLiteral("  ") + rows[i].label);
    addTitleAxes(Chart);
    setAxisTitles(Chart, statement.valueTitle, statement.unitTitle);
    setTitleLine(0, CostValuePieTitle(kind), true);
    setTitleLine(1, PeriodTitleLine(FProfile->GetDateFrom(), FProfile->GetDateTo()));
    // The total is summed from the same rows as the slices, so the title agrees with the pie.
    setTitleLine(2, CostTotalLine(CostSum(rows)));
}

bool TfmWykresWKNPO::ExportCsv(const QString& fileName) {
    // Lines and bars hold values per machine, which the family exports; just the pie is written
    // here.
    if (chartType() != 2)
        return TimeSeriesChartFrame::ExportCsv(fileName);
    // Nothing is written without a visible pie, or when the file name is empty or "0".
    if (!Series3 || !Series3->isVisible() || fileName.isEmpty() || fileName == QLatin1String("0"))
        return false;
    // Each period by its number and its cost, under the bottom and left axes' titles.
    QString text = m_pieUnitTitle + QLatin1Char('\t') + m_pieValueTitle + QStringLiteral("\r\n");
    // Tab-separated with CRLF line ends. The plain period label is written, not the slice's mark,
    // which already contains the value.
    for (const CostShareRow& row : m_pieRows)
        text += row.label + QLatin1Char('\t') + platform::db::formatNumber(row.cost) +
                QStringLiteral("\r\n");
    return WriteExport(fileName, text);
}

TfmWykresUKNPWOW::TfmWykresUKNPWOW(TProfilAnalizy* profile, QWidget* owner, const QString& caption,
                                   int id)
    // The statement and the titles are the cost share's (DrawChart); the kind gives the
    // fields, the marks and the panel.
    : ShareChartFrame(profile, owner, caption, id,
                      {ShareChart::RepairShare, "WSPOLCZYNNIK", "JEDNOSTKA", "Udział napraw",
                       "Miesiące", "Series", nullptr, MarkStyle::Value, 119}) {
    // The base constructor hides the choice of unit; this chart groups by it, so it is shown
    // again.
    cbJednostka->show();
    laJednostka->show();
    // The base constructor has already run ReadSettings by now. Virtual calls made there stop at
    // the base class, so this class's DrawChart, which needs rgNP, cannot be reached before the
    // group exists.
    rgNP = NewKindChoice(QStringLiteral("  Udział w ogólnej wartości kosztów  "), costKinds(), 119);
    core::Connect(rgNP, &QButtonGroup::idClicked, this, [this] { RefreshChart(); });
}

// Replaces the base's query but keeps its drawing. The bars show the shares while the title totals
// the costs: periods costing 30 and 90 are drawn as 25 and 75 per cent under a total of 120.
void TfmWykresUKNPWOW::DrawChart() {
    const int kind = rgNP->checkedId();
    const CostShareSql statement =
        CostShareStatement(kind, cbJednostka->currentIndex(), FProfile->GetDateFrom(),
                           FProfile->GetDateTo(), FProfile->GetMachines(), false);
    FSql = statement.sql;
    const std::vector<CostShareRow> rows = ReadCostShares(FSql);
    QStringList labels;
    QList<double> shares;
    for (const CostShareRow& row : rows) {
        labels << row.label;
        shares << row.share;
    }
    showPoints(labels, shares);
    // Overwrites the titles of the hidden axes made by the base constructor, since the value and
    // unit titles depend on the kind and unit chosen.
    setAxisTitles(Chart, statement.valueTitle, statement.unitTitle);
    setTitleLines({CostShareTitle(kind),
                   PeriodTitleLine(FProfile->GetDateFrom(), FProfile->GetDateTo()),
                   CostTotalLine(CostSum(rows))});
}

}  // namespace analyses
