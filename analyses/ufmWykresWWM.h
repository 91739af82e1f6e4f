#pragma once

#include "analyses/TimeSeriesChartFrame.h"

namespace analyses {

// Chart 6: the usage coefficient of each chosen machine per period, its operating hours over
// downtime and operating hours; as a pie, the mean over the periods.
class TfmWykresWWM : public TimeSeriesChartFrame {
    Q_OBJECT
public:
    TfmWykresWWM(TProfilAnalizy* profile, QWidget* owner, const QString& caption, int chartId);

protected:
    QString buildStatement(const QString& machines) override;
    QString machineField() const override { return QStringLiteral("ID_MAS_NAP"); }
    QStringList amountFields() const override {
        return {QStringLiteral("CZAS_PRZERWY"), QStringLiteral("CZAS_PRACY")};
    }
    void accumulate(TMaszynaChart& chart, const TMaszynaChart::Row& row, int unit,
                    const std::vector<double>& amounts) override;
};

}  // namespace analyses
