#pragma once

#include "analyses/TimeSeriesChartFrame.h"

namespace analyses {

// Chart 6: the usage coefficient of each chosen machine per period, its operating hours over
// downtime and operating hours; as a pie, the mean over the periods.
class TfmWykresWWM : public TTimeSeriesChartFrame {
    Q_OBJECT
public:
    TfmWykresWWM(TProfilAnalizy* profile, QWidget* owner, const QString& caption, int chartId);

protected:
    QString BuildStatement(const QString& machines) override;
    QString MachineField() const override { return QStringLiteral("ID_MAS_NAP"); }
    QStringList AmountFields() const override {
        return {QStringLiteral("CZAS_PRZERWY"), QStringLiteral("CZAS_PRACY")};
    }
    void Accumulate(TMaszynaChart& chart, const TMaszynaChart::Row& row, int unit,
                    const std::vector<double>& amounts) override;
};

}  // namespace analyses
