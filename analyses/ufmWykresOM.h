#pragma once

#include "analyses/TimeSeriesChartFrame.h"

namespace analyses {

// Chart 7: the operating hours of each chosen machine per period (the sum of its register's
// units); as a pie, each machine's mean over the periods.
class TfmWykresOM : public TimeSeriesChartFrame {
    Q_OBJECT
public:
    TfmWykresOM(TProfilAnalizy* profile, QWidget* owner, const QString& caption, int chartId);

protected:
    QString buildStatement(const QString& machines) override;
    QStringList amountFields() const override { return {QStringLiteral("CZAS_PRACY")}; }
    void accumulate(TMaszynaChart& chart, const TMaszynaChart::Row& row, int unit,
                    const std::vector<double>& amounts) override;
};

}  // namespace analyses
