#pragma once

#include <QStringList>

#include "analyses/ufmWykresyUdzialu.h"
#include "analyses/uxfmAnlWkr.h"

class QButtonGroup;
class QPieSeries;

namespace analyses {

// The value of the chosen machines' repairs, inspections or both: per machine and period
// as lines or bars, or as a pie of all machines' cost per period with the total in the
// title.
class TfmWykresWKNPO : public TxfmAnlWkr {
    Q_OBJECT
public:
    TfmWykresWKNPO(TProfilAnalizy* profile, QWidget* owner, const QString& caption, int id);

    void RefreshChart() override;
    // The pie of the periods' costs.
    void ShowPie();
    QStringList TitleLines() const { return m_titleLines; }

    QButtonGroup* rgNP = nullptr;
    QPieSeries* Series3 = nullptr;

private:
    void setTitle(const QStringList& lines);
    QStringList m_titleLines;
};

// Each period's share, in per cent, of the cost of the whole analysed period, as bars or a
// pie, with the total in the title.
class TfmWykresUKNPWOW : public TShareChartFrame {
    Q_OBJECT
public:
    TfmWykresUKNPWOW(TProfilAnalizy* profile, QWidget* owner, const QString& caption, int id);

    void RefreshChart() override;

    QButtonGroup* rgNP = nullptr;
};

}  // namespace analyses
