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
        core::ShowAlert(core::AlertError, QStringLiteral("Nie można odczytać danych wykresu!"),
                        e.message());
    }
    return {};
}

QString Percent(double value, double sum) {
    return platform::db::formatDecimal(sum > 0 ? value * 100 / sum : 0, 0, 0) + QLatin1Char('%');
}

}  // namespace

TfmWykresWKNPO::TfmWykresWKNPO(TProfilAnalizy* profile, QWidget* owner, const QString& caption,
                               int id)
    : TxfmAnlWkr(profile, owner, caption, id) {
    rgNP = NewCostKindGroup(this, QStringLiteral("  Wartość ogółem  "), 116);
    // The form's line and bar series are never shown; the pie reads the period costs.
    auto* line = new QLineSeries;
    line->setName(QStringLiteral("Series1"));
    auto* bar = new QBarSeries;
    bar->setName(QStringLiteral("Series2"));
    Series3 = new QPieSeries;
    Series3->setName(QStringLiteral("Series3"));
    Chart->addSeries(line);
    Chart->addSeries(bar);
    Chart->addSeries(Series3);
    AddTitleAxes(Chart);
    ReadSettings();
}

void TfmWykresWKNPO::setTitle(const QStringList& lines) {
    m_titleLines = lines;
    Chart->setTitle(lines.join(QStringLiteral("<br>")));
}

void TfmWykresWKNPO::RefreshChart() {
    if (cbTypWykresu->currentData().toInt() == 2) {
        ShowPie();
        return;
    }
    Series3->clear();
    const TCostValueStatement statement =
        CostValueStatement(rgNP->checkedId(), FProfile->GetMachines());
    FSql = statement.sql;
    // After a pie the title keeps only its first two lines.
    setTitle(
        {statement.firstLine, PeriodTitleLine(FProfile->GetDateFrom(), FProfile->GetDateTo())});
    SetAxisTitles(Chart, statement.valueTitle, FUnits.value(cbJednostka->currentIndex()));
}

void TfmWykresWKNPO::ShowPie() {
    const int kind = rgNP->checkedId();
    const TCostShareStatement statement =
        CostShareStatement(kind, cbJednostka->currentIndex(), FProfile->GetDateFrom(),
                           FProfile->GetDateTo(), FProfile->GetMachines(), true);
    FSql = statement.sql;
    const std::vector<TCostShareRow> rows = ReadRows(FSql);
    Series3->clear();
    for (const TCostShareRow& row : rows)
        Series3->append(
            row.label + QStringLiteral(",  ") + platform::db::formatDecimal(row.cost, 0, 4),
            row.cost);
    // The legend gives each slice's value before its label.
    const QList<QLegendMarker*> markers = Chart->legend()->markers(Series3);
    for (int i = 0; i < markers.size() && i < static_cast<int>(rows.size()); ++i)
        markers[i]->setLabel(platform::db::formatDecimal(rows[i].cost, 0, 4) +
                             QStringLiteral("  ") + rows[i].label);
    ShowSeries(2);
    SetAxisTitles(Chart, statement.valueTitle, statement.unitTitle);
    setTitle({CostValuePieTitle(kind),
              PeriodTitleLine(FProfile->GetDateFrom(), FProfile->GetDateTo()),
              CostTotalLine(CostSum(rows))});
    SetMarksVisible(ckMarks->isChecked());
}

TfmWykresUKNPWOW::TfmWykresUKNPWOW(TProfilAnalizy* profile, QWidget* owner, const QString& caption,
                                   int id)
    : TxfmAnlWkr(profile, owner, caption, id) {
    rgNP = NewCostKindGroup(this, QStringLiteral("  Udział w ogólnej wartości kosztów  "), 119);
    Series1 = new QLineSeries;
    Series1->setName(QStringLiteral("Series1"));
    Series2 = new QBarSeries;
    Series2->setName(QStringLiteral("Series2"));
    Series2->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    Series3 = new QPieSeries;
    Series3->setName(QStringLiteral("Series3"));
    Chart->addSeries(Series1);
    Chart->addSeries(Series2);
    Chart->addSeries(Series3);
    AddTitleAxes(Chart);
    // The bars stand on the hidden axes.
    for (QAbstractAxis* axis : Chart->axes())
        Series2->attachAxis(axis);
    ReadSettings();
}

void TfmWykresUKNPWOW::FillChartTypes() {
    cbTypWykresu->clear();
    for (auto it = FChartTypes.cbegin(); it != FChartTypes.cend(); ++it)
        if (it.key() > 0)
            cbTypWykresu->addItem(it.value(), it.key());
}

void TfmWykresUKNPWOW::RefreshChart() {
    const int kind = rgNP->checkedId();
    const TCostShareStatement statement =
        CostShareStatement(kind, cbJednostka->currentIndex(), FProfile->GetDateFrom(),
                           FProfile->GetDateTo(), FProfile->GetMachines(), false);
    FSql = statement.sql;
    const std::vector<TCostShareRow> rows = ReadRows(FSql);
    Series1->clear();
    Series2->clear();
    Series3->clear();
    auto* set = new QBarSet(Series2->name());
    double sum = 0;
    for (const TCostShareRow& row : rows)
        sum += row.share;
    QList<QPointF> points;
    for (const TCostShareRow& row : rows) {
        points << QPointF(points.size(), row.share);
        *set << row.share;
        Series3->append(row.label + QLatin1Char(' ') + Percent(row.share, sum), row.share);
    }
    Series1->replace(points);
    Series2->append(set);
    double highest = 0;
    for (const TCostShareRow& row : rows)
        highest = qMax(highest, row.share);
    // Room above the highest bar for its mark. The hidden bar axis places one bar per row
    // (the period numbers repeat when both kinds are shown, so the rows number them).
    for (QAbstractAxis* axis : Chart->axes(Qt::Vertical))
        axis->setRange(0.0, highest > 0 ? highest * 1.15 : 1.0);
    for (QAbstractAxis* axis : Chart->axes(Qt::Horizontal))
        if (auto* categories = qobject_cast<QBarCategoryAxis*>(axis)) {
            QStringList numbers;
            for (int i = 0; i < set->count(); ++i)
                numbers << QString::number(i);
            categories->setCategories(numbers);
        }
    const QList<QLegendMarker*> markers = Chart->legend()->markers(Series3);
    for (int i = 0; i < markers.size() && i < static_cast<int>(rows.size()); ++i)
        markers[i]->setLabel(rows[i].label);
    SetAxisTitles(Chart, statement.valueTitle, statement.unitTitle);
    m_titleLines = {CostShareTitle(kind),
                    PeriodTitleLine(FProfile->GetDateFrom(), FProfile->GetDateTo()),
                    CostTotalLine(CostSum(rows))};
    Chart->setTitle(m_titleLines.join(QStringLiteral("<br>")));
    SetMarksVisible(ckMarks->isChecked());
}

}  // namespace analyses
