#pragma once

#include "analyses/uWykresyUdzialu.h"
#include "analyses/uxfmAnlWkr.h"

class QLineSeries;
class QBarSeries;
class QPieSeries;

namespace analyses {

// A share chart: one point per row of its statement (a machine or a kind of defect), as
// bars or a pie (no line), titled with the period and, but for the repair time, the total.
class TShareChartFrame : public TxfmAnlWkr {
    Q_OBJECT
public:
    struct Kind {
        TShareChart chart;
        const char* valueField;
        const char* labelField;
        const char* valueTitle;
        const char* labelTitle;
        const char* seriesPrefix;
        const char* totalCaption;  // nullptr: no third title line
    };
    TShareChartFrame(TProfilAnalizy* profile, QWidget* owner, const QString& caption, int id,
                     const Kind& kind);

    void RefreshChart() override;
    void FillChartTypes() override;
    // The title's lines after the last refresh.
    QStringList TitleLines() const { return m_titleLines; }

    QLineSeries* Series1 = nullptr;
    QBarSeries* Series2 = nullptr;
    QPieSeries* Series3 = nullptr;

private:
    Kind m_kind;
    QStringList m_titleLines;
};

class TfmWykresUNWOLN : public TShareChartFrame {
    Q_OBJECT
public:
    TfmWykresUNWOLN(TProfilAnalizy* profile, QWidget* owner, const QString& caption, int id);
};
class TfmWykresUPWOLP : public TShareChartFrame {
    Q_OBJECT
public:
    TfmWykresUPWOLP(TProfilAnalizy* profile, QWidget* owner, const QString& caption, int id);
};
class TfmWykresSCTAM : public TShareChartFrame {
    Q_OBJECT
public:
    TfmWykresSCTAM(TProfilAnalizy* profile, QWidget* owner, const QString& caption, int id);
};
class TfmWykresPUN : public TShareChartFrame {
    Q_OBJECT
public:
    TfmWykresPUN(TProfilAnalizy* profile, QWidget* owner, const QString& caption, int id);
};

}  // namespace analyses
