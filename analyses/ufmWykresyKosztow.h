#pragma once

#include <QStringList>
#include <vector>

#include "analyses/TimeSeriesChartFrame.h"
#include "analyses/uWykresyKosztow.h"
#include "analyses/ufmWykresyUdzialu.h"
#include "analyses/uxfmAnlWkr.h"

class QButtonGroup;
class QPieSeries;

namespace analyses {

// The value of the chosen machines' repairs, inspections or both: per machine and period
// as lines or bars (the time-series family), or as a pie of all machines' cost per period
// with the total in the title.
class TfmWykresWKNPO : public TimeSeriesChartFrame {
    Q_OBJECT
public:
    TfmWykresWKNPO(TProfilAnalizy* profile, QWidget* owner, const QString& caption, int id);

    // The pie's slice: its period and value; a point of a line or bar: the value.
    QString SeriesGetMarkText(const QString& label, double value) const override;
    // The pie's slices, or the family's export of lines and bars.
    bool ExportCsv(const QString& fileName) override;

    QButtonGroup* rgNP = nullptr;
    // The pie of the last refresh (none before the first pie).
    QPieSeries* Series3 = nullptr;

protected:
    QString buildStatement(const QString& machines) override;
    QStringList amountFields() const override { return {QStringLiteral("KOSZT")}; }
    void accumulate(TMaszynaChart& chart, const TMaszynaChart::Row& row, int unit,
                    const std::vector<double>& amounts) override;
    bool showOwnPie() override;
    void ClearChart() override;

private:
    // The pie of the periods' costs; throws when its read fails.
    void ShowPie();

    // The last pie's periods and the axis titles that head its export.
    std::vector<CostShareRow> m_pieRows;
    QString m_pieValueTitle;
    QString m_pieUnitTitle;
};

// Each period's share, in per cent, of the cost of the whole analysed period, as bars or a
// pie, with the total in the title.
class TfmWykresUKNPWOW : public ShareChartFrame {
    Q_OBJECT
public:
    TfmWykresUKNPWOW(TProfilAnalizy* profile, QWidget* owner, const QString& caption, int id);

    QButtonGroup* rgNP = nullptr;

protected:
    void DrawChart() override;
};

}  // namespace analyses
