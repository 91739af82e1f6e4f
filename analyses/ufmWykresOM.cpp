#include "analyses/ufmWykresOM.h"

#include "analyses/uWykresyCzasowe.h"

namespace analyses {

TfmWykresOM::TfmWykresOM(TProfilAnalizy* profile, QWidget* owner, const QString& caption,
                         int chartId)
    : TTimeSeriesChartFrame(profile, owner, caption, chartId) {
    FValueCaption = QStringLiteral("Obciążenie roboczogodzinowe maszyn");
    ReadSettings();
}

QString TfmWykresOM::BuildStatement(const QString& machines) {
    return TimeSeriesStatement(TTimeSeriesChart::Hours, machines);
}

void TfmWykresOM::Accumulate(TMaszynaChart& chart, const TMaszynaChart::Row& row, int unit,
                             const std::vector<double>& amounts) {
    chart.AddToSum(row, unit, amounts[0]);
}

}  // namespace analyses
