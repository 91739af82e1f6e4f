#pragma once

#include <QColor>
#include <vector>

#include "analyses/uWykresyUdzialu.h"
#include "analyses/uxfmAnlWkr.h"

class QLineSeries;
class QBarSeries;
class QPieSeries;
class QGraphicsSimpleTextItem;
class QValueAxis;

namespace analyses {

// A share chart: one point per row of its statement (a machine or a kind of defect), as
// bars or a pie (no line), titled with the period and, but for the repair time, the total.
// Every point has a colour of its own: the bars are one bar set per point in a single
// category (so the legend names each point), the pie's slices take the same colours.
class ShareChartFrame : public TxfmAnlWkr {
    Q_OBJECT
public:
    struct Kind {
        ShareChart chart;
        const char* valueField;
        const char* labelField;
        const char* valueTitle;
        const char* labelTitle;
        const char* seriesPrefix;
        const char* totalCaption;  // nullptr: no third title line
        MarkStyle barMarks;        // the pie's marks are label and percent
        int unfoldedSize;          // of the details panel
    };
    ShareChartFrame(TProfilAnalizy* profile, QWidget* owner, const QString& caption, int id,
                    const Kind& kind);
    ~ShareChartFrame() override;

    void FillChartTypes() override;
    // Also the bars' marks, which the frame draws itself (the chart's own bar labels show
    // the value only).
    void SetMarksVisible(bool visible) override;
    // The colour of the point at that position.
    static QColor pointColor(int index);
    // The marks of the bars as drawn (empty while they are hidden).
    QStringList barMarks() const;
    // The title's lines after the last refresh.
    QStringList titleLines() const { return m_titleLines; }

    QLineSeries* Series1 = nullptr;
    QBarSeries* Series2 = nullptr;
    QPieSeries* Series3 = nullptr;

protected:
    void DrawChart() override;
    // No point, no mark, the caption alone as title.
    void ClearChart() override;
    // The points in order: a coloured bar each, a pie slice each, their marks.
    void showPoints(const QStringList& labels, const QList<double>& values);
    void setTitleLines(const QStringList& lines);

private:
    // Places the bars' marks above their bars, shown while the bars and the marks are.
    void placeBarMarks();

    Kind m_kind;
    QStringList m_titleLines;
    std::vector<QGraphicsSimpleTextItem*> m_barMarks;
    QValueAxis* m_valueAxis = nullptr;
    bool m_marksVisible = false;
};

class TfmWykresUNWOLN : public ShareChartFrame {
    Q_OBJECT
public:
    TfmWykresUNWOLN(TProfilAnalizy* profile, QWidget* owner, const QString& caption, int id);
};
class TfmWykresUPWOLP : public ShareChartFrame {
    Q_OBJECT
public:
    TfmWykresUPWOLP(TProfilAnalizy* profile, QWidget* owner, const QString& caption, int id);
};
class TfmWykresSCTAM : public ShareChartFrame {
    Q_OBJECT
public:
    TfmWykresSCTAM(TProfilAnalizy* profile, QWidget* owner, const QString& caption, int id);
};
class TfmWykresPUN : public ShareChartFrame {
    Q_OBJECT
public:
    TfmWykresPUN(TProfilAnalizy* profile, QWidget* owner, const QString& caption, int id);
};

}  // namespace analyses
