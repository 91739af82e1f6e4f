#include "analyses/ufmWykresWAM.h"

#include "analyses/uWykresyCzasowe.h"

namespace analyses {

TfmWykresWAM::TfmWykresWAM(TProfilAnalizy* profile, QWidget* owner, const QString& caption,
                           int chartId)
    : TTimeSeriesChartFrame(profile, owner, caption, chartId) {
    FValueCaption = QStringLiteral("Współczynnik awaryjności");
    ReadSettings();
}

QString TfmWykresWAM::BuildStatement(const QString& machines) {
    return TimeSeriesStatement(TTimeSeriesChart::Failure, machines);
}

void TfmWykresWAM::Accumulate(TMaszynaChart& chart, const TMaszynaChart::Row& row, int unit,
                              const std::vector<double>& amounts) {
    chart.AddFirstShare(row, unit, amounts[0], amounts[1]);
}

}  // namespace analyses
