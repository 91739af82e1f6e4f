/*
 * Feeds the failure coefficient into the shared time-series chart from two amounts per row.
 */
#include "analyses/ufmWykresWAM.h"

#include "analyses/uWykresyCzasowe.h"

namespace analyses {

TfmWykresWAM::TfmWykresWAM(TProfilAnalizy* profile, QWidget* owner, const QString& caption,
                           int chartId)
    : TimeSeriesChartFrame(profile, owner, caption, chartId) {
    FValueCaption = QStringLiteral("Współczynnik awaryjności");
    ReadSettings();
}

QString TfmWykresWAM::buildStatement(const QString& machines) {
    return TimeSeriesStatement(TimeSeriesChart::Failure, machines);
}

// The order comes from amountFields(): CZAS_POS_NAP, then ILOSC_GODZIN. The share is that of the
// first, so the two must not be swapped.
void TfmWykresWAM::accumulate(TMaszynaChart& chart, const TMaszynaChart::Row& row, int unit,
                              const std::vector<double>& amounts) {
    chart.AddFirstShare(row, unit, amounts[0], amounts[1]);
}

}  // namespace analyses
