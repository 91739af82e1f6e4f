#pragma once

#include "analyses/TimeSeriesChartFrame.h"

class QButtonGroup;

namespace analyses {

// Chart 3: the number of repairs (or of inspections, by rgNP) of each chosen machine per
// period; as a pie, each machine's total. The axes are not drawn.
class TfmWykresINPO : public TimeSeriesChartFrame {
    Q_OBJECT
public:
    TfmWykresINPO(TProfilAnalizy* profile, QWidget* owner, const QString& caption, int chartId);

    // The statement of kind 1 (inspections) or any other (repairs); sets that kind's value
    // caption and first title line.
    QString BuildSql(int kind, const QString& machines);
    QString SeriesGetMarkText(const QString& label, double value) const override;

    QButtonGroup* rgNP = nullptr;

protected:
    QString buildStatement(const QString& machines) override;
    void accumulate(TMaszynaChart& chart, const TMaszynaChart::Row& row, int unit,
                    const std::vector<double>& amounts) override;
    double pieValue(const TMaszynaChart& chart) const override;
    bool axesVisible() const override { return false; }
};

}  // namespace analyses
