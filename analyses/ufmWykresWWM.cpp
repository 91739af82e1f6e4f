/*
 * Feeds the usage coefficient into the shared time-series chart from two amounts per row.
 */
#include "analyses/ufmWykresWWM.h"

#include "analyses/uWykresyCzasowe.h"

namespace analyses {

TfmWykresWWM::TfmWykresWWM(TProfilAnalizy* profile, QWidget* owner, const QString& caption,
                           int chartId)
    : TimeSeriesChartFrame(profile, owner, caption, chartId) {
    FValueCaption = QStringLiteral("Współczynnik wykorzystania");
    ReadSettings();
}

QString TfmWykresWWM::buildStatement(const QString& machines) {
    return TimeSeriesStatement(TimeSeriesChart::Usage, machines);
}

// The order comes from amountFields(): CZAS_PRZERWY, then CZAS_PRACY. The share is that of the
// second, so the two must not be swapped.
void TfmWykresWWM::accumulate(TMaszynaChart& chart, const TMaszynaChart::Row& row, int unit,
                              const std::vector<double>& amounts) {
    chart.AddSecondShare(row, unit, amounts[0], amounts[1]);
}

}  // namespace analyses
