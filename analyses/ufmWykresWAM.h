#pragma once

#include "analyses/TimeSeriesChartFrame.h"

namespace analyses {

// Chart 0: the failure coefficient of each chosen machine per period, its repair downtime
// over downtime and operating time (both in minutes); as a pie, the mean over the periods.
class TfmWykresWAM : public TimeSeriesChartFrame {
    Q_OBJECT
public:
    TfmWykresWAM(TProfilAnalizy* profile, QWidget* owner, const QString& caption, int chartId);

protected:
    QString buildStatement(const QString& machines) override;
    QString machineField() const override { return QStringLiteral("ID_MAS_NAP"); }
    QStringList amountFields() const override {
        return {QStringLiteral("CZAS_POS_NAP"), QStringLiteral("ILOSC_GODZIN")};
    }
    void accumulate(TMaszynaChart& chart, const TMaszynaChart::Row& row, int unit,
                    const std::vector<double>& amounts) override;
};

}  // namespace analyses
