#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <vector>

#include "analyses/uMaszynaChart.h"
#include "analyses/uxfmAnlWkr.h"

class QAbstractAxis;
class QAbstractSeries;
class QBarSet;
namespace platform::db {
class Query;
}

namespace analyses {

// The charts that draw, for every machine chosen in the profile, one series over the analysed
// period with one point per day, week, month or year (or, as a pie, one slice per machine).
// A refresh deletes the series of the last one, runs the frame's statement over the day
// table ANALIZY_DATY (every day of the period has a row, ordered by day), cuts its rows into
// periods by the DZIEN/TYDZIEN/MIESIAC/ROK columns, feeds every row to every machine's
// accumulator and draws the points. A frame gives only its statement, what a row adds to a
// machine's period, the value caption, the pie's rule and the mark text.
//
// Bars: one bar series holding one bar set per machine (Qt's bars of one series stand side
// by side); lines: one line series per machine; pie: one series with a slice per machine.
class TimeSeriesChartFrame : public TxfmAnlWkr {
    Q_OBJECT
public:
    TimeSeriesChartFrame(TProfilAnalizy* profile, QWidget* owner, const QString& caption,
                         int chartId);
    ~TimeSeriesChartFrame() override;

    // The first machine's points by their period labels, or the pie's slices by machine,
    // under the bottom and left axes' titles.
    bool ExportCsv(const QString& fileName) override;

    // What the last refresh drew: the machines' accumulators in profile order, the period
    // labels of the points, the title's lines.
    const std::vector<TMaszynaChart>& machineCharts() const { return FMachineCharts; }
    int periods() const { return FPeriods; }
    const QStringList& pointLabels() const { return FPointLabels; }
    const QStringList& titleLines() const { return FTitleLines; }
    // The values of machine t as drawn (line points, bar set values, or its one pie slice).
    QList<double> seriesValues(int t) const;
    // The machine's title on its line or bar set, or its slice's label.
    QString seriesTitle(int t) const;

    // The number of periods the rows give for the unit (a new one wherever the period key
    // changes from the row before); leaves the query on its first row.
    static int CountPeriods(platform::db::Query& query, int unit);
    // The first day of each of those periods.
    static QList<QDate> periodStarts(platform::db::Query& query, int unit);
    // The mark of a point: by default the machine's label on a pie slice, else the value as
    // "0.####".
    virtual QString SeriesGetMarkText(const QString& label, double value) const;

protected:
    // The statement for the profile's period and the machine list (checked ids, "0" when
    // none). A frame that titles itself per statement sets FValueCaption and the first
    // title line here.
    virtual QString buildStatement(const QString& machines) = 0;
    // The column holding a row's machine (0 on a row that only carries a day).
    virtual QString machineField() const { return QStringLiteral("ID_MAS"); }
    // The value columns read from each row, handed to Accumulate in this order.
    virtual QStringList amountFields() const { return {}; }
    // What one row does to one machine's accumulator.
    virtual void accumulate(TMaszynaChart& chart, const TMaszynaChart::Row& row, int unit,
                            const std::vector<double>& amounts) = 0;
    // The slice of a machine: by default the mean of its period values (0 without periods).
    virtual double pieValue(const TMaszynaChart& chart) const;
    // A frame that draws its pie in its own way does so here and answers true; the family's
    // refresh then ends after deleting the earlier series (ClearChart).
    virtual bool showOwnPie() { return false; }
    // Whether the axes are drawn (their titles head the data export in any case).
    virtual bool axesVisible() const { return true; }

    // The chosen chart type (0 line, 1 bar, 2 pie) and unit (0 day … 3 year).
    int chartType() const;
    int unit() const;
    // The profile's machines as checked ids, without sentinels, in profile order.
    QStringList chosenMachines() const;
    // Replaces title line index (0 the first), adding empty lines before it when missing,
    // and drops the lines after it when dropRest.
    void setTitleLine(int index, const QString& text, bool dropRest = false);
    // The period line "za okres od … do …" as second title line, lines after it dropped (the
    // axes take their titles, value caption and unit name, when a refresh makes them).
    void SetCaptions();
    // Rebuilds the chart from the database.
    void DrawChart() override;
    // Deletes every series and axis of the chart and what the last refresh drew; the title
    // is the caption alone.
    void ClearChart() override;

    QString FValueCaption;
    QStringList FTitleLines;

private:
    void draw(const QString& sql, const QStringList& ids);
    void addMachine(const QString& id);
    void drawLines(const QList<QDate>& starts, double firstDay, double lastDay);
    void drawBars();
    void drawPie();
    void addAxes(QAbstractAxis* bottom);
    QColor randomColor();

    std::vector<TMaszynaChart> FMachineCharts;
    QList<QAbstractSeries*> FSeries;
    QList<QBarSet*> FBarSets;
    QStringList FPointLabels;
    int FPeriods = 0;
    QRandomGenerator m_random;
};

}  // namespace analyses
