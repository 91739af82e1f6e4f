/*
 * Feeds the operating hours of the machines into the shared time-series chart, supplying its
 * statement and the way a row is added.
 */
#include "analyses/ufmWykresOM.h"

#include "analyses/uWykresyCzasowe.h"

namespace analyses {

TfmWykresOM::TfmWykresOM(TProfilAnalizy* profile, QWidget* owner, const QString& caption,
                         int chartId)
    : TimeSeriesChartFrame(profile, owner, caption, chartId) {
    FValueCaption = QStringLiteral("Obciążenie roboczogodzinowe maszyn");
    ReadSettings();
}

QString TfmWykresOM::buildStatement(const QString& machines) {
    return TimeSeriesStatement(TimeSeriesChart::Hours, machines);
}

// amounts follows the order of amountFields(), so amounts[0] is CZAS_PRACY.
void TfmWykresOM::accumulate(TMaszynaChart& chart, const TMaszynaChart::Row& row, int unit,
                             const std::vector<double>& amounts) {
    chart.AddToSum(row, unit, amounts[0]);
}

}  // namespace analyses
