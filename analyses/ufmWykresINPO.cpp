/*
 * Draws the number of repairs or inspections per machine. The button checked in rgNP selects the
 * kind, BuildSql turns it into a statement and matching captions, and accumulate passes the rows
 * read to each machine's counts. A click on a button refreshes the chart, which builds the
 * statement anew.
 */
#include "analyses/ufmWykresINPO.h"

#include <QAbstractButton>
#include <QButtonGroup>

#include "analyses/uWykresyCzasowe.h"
#include "core/Connect.h"
#include "platform/db/SystemFormats.h"

namespace analyses {

// rgNP must exist before the first refresh, because buildStatement reads its checked button
// without a null check.
TfmWykresINPO::TfmWykresINPO(TProfilAnalizy* profile, QWidget* owner, const QString& caption,
                             int chartId)
    : TimeSeriesChartFrame(profile, owner, caption, chartId) {
    rgNP = NewKindChoice(QStringLiteral("  Ilość ogółem  "),
                         {QStringLiteral("napraw"), QStringLiteral("przeglądów")}, 113);
    core::Connect(rgNP, &QButtonGroup::idClicked, this, [this] { RefreshChart(); });
    ReadSettings();
}

// Besides returning the statement it changes the captions, so calling it alters the chart's
// titles. A kind of -1, which QButtonGroup gives when nothing is checked, counts as repairs.
QString TfmWykresINPO::BuildSql(int kind, const QString& machines) {
    const bool inspections = kind == 1;
    FValueCaption =
        inspections ? QStringLiteral("Liczba przeglądów") : QStringLiteral("Liczba napraw");
    setTitleLine(0, inspections ? QStringLiteral("Liczba przeglądów ogółem")
                                : QStringLiteral("Liczba napraw ogółem"));
    SetCaptions();
    return TimeSeriesStatement(
        inspections ? TimeSeriesChart::Inspections : TimeSeriesChart::Repairs, machines);
}

QString TfmWykresINPO::buildStatement(const QString& machines) {
    return BuildSql(rgNP->checkedId(), machines);
}

void TfmWykresINPO::accumulate(TMaszynaChart& chart, const TMaszynaChart::Row& row, int unit,
                               const std::vector<double>&) {
    chart.AddCount(row, unit);
}

// Periods holding 2, 0 and 3 give a slice of 5.
double TfmWykresINPO::pieValue(const TMaszynaChart& chart) const {
    double total = 0;
    for (double value : chart.Values())
        total += value;
    return total;
}

// Type 2 is the pie, whose slices need their label beside the number.
QString TfmWykresINPO::SeriesGetMarkText(const QString& label, double value) const {
    const QString number = platform::db::formatDecimal(value, 0, 4);
    return chartType() == 2 ? label + QStringLiteral(",  ") + number : number;
}

}  // namespace analyses
