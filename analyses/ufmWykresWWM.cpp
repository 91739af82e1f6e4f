#include "analyses/ufmWykresWWM.h"

#include "analyses/uWykresyCzasowe.h"

namespace analyses {

TfmWykresWWM::TfmWykresWWM(TProfilAnalizy* profile, QWidget* owner, const QString& caption,
                           int chartId)
    : TTimeSeriesChartFrame(profile, owner, caption, chartId) {
    FValueCaption = QStringLiteral("Współczynnik wykorzystania");
    ReadSettings();
}

QString TfmWykresWWM::BuildStatement(const QString& machines) {
    return TimeSeriesStatement(TTimeSeriesChart::Usage, machines);
}

void TfmWykresWWM::Accumulate(TMaszynaChart& chart, const TMaszynaChart::Row& row, int unit,
                              const std::vector<double>& amounts) {
    chart.AddSecondShare(row, unit, amounts[0], amounts[1]);
}

}  // namespace analyses
