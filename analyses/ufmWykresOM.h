#pragma once

#include "analyses/TimeSeriesChartFrame.h"

namespace analyses {

// Chart 7: the operating hours of each chosen machine per period (the sum of its register's
// units); as a pie, each machine's mean over the periods.
class TfmWykresOM : public TTimeSeriesChartFrame {
    Q_OBJECT
public:
    TfmWykresOM(TProfilAnalizy* profile, QWidget* owner, const QString& caption, int chartId);

protected:
    QString BuildStatement(const QString& machines) override;
    QStringList AmountFields() const override { return {QStringLiteral("CZAS_PRACY")}; }
    void Accumulate(TMaszynaChart& chart, const TMaszynaChart::Row& row, int unit,
                    const std::vector<double>& amounts) override;
};

}  // namespace analyses
