/*
 * Draws one value series per chosen machine over time, as lines, bars or a pie, and exports what
 * was drawn as tab-separated text. DrawChart clears the old chart, then either showOwnPie draws or
 * the statement from buildStatement goes to draw. There the rows are walked once to find the
 * periods and once to feed accumulate, before the drawing method for the chart type runs.
 * FMachineCharts, FPointLabels, FSeries and FBarSets describe the current drawing; the export
 * reads them, so they are cleared and refilled together.
 */
#include "analyses/TimeSeriesChartFrame.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QPieSeries>
#include <QPieSlice>
#include <QTime>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "analyses/uProfilAnalizy.h"
#include "core/DMMaszynyUnit.h"
#include "core/uLogApp.h"
#include "platform/clock/ProgramClock.h"
#include "platform/db/Query.h"
#include "platform/db/SystemFormats.h"

namespace analyses {

namespace {

// At most this many period labels stand under the chart; the others are left blank.
constexpr int kShownLabels = 24;

// The day as the chart's date number (days since 30 December 1899).
double dateNumber(const QDate& date) {
    // 30 December 1899 gives 0 and 1 January 1900 gives 2.
    return static_cast<double>(date.toJulianDay() - QDate(1899, 12, 30).toJulianDay());
}

QDate rowDate(const platform::db::Query& query, int field) {
    // The first ten characters drop any time of day; text not shaped yyyy-MM-dd there gives an
    // invalid date.
    return QDate::fromString(query.text(field).left(10), QStringLiteral("yyyy-MM-dd"));
}

// The period key of a row by the unit; units outside 0 to 3 have none.
struct PeriodKey {
    int part = -1;
    int year = -1;
    bool operator!=(const PeriodKey& other) const {
        return part != other.part || year != other.year;
    }
};

struct DayFields {
    int day, week, month, year;
    explicit DayFields(const platform::db::Query& q)
        : day(q.fieldIndex(QStringLiteral("DZIEN"))),
          week(q.fieldIndex(QStringLiteral("TYDZIEN"))),
          month(q.fieldIndex(QStringLiteral("MIESIAC"))),
          year(q.fieldIndex(QStringLiteral("ROK"))) {}
};

// The year belongs to the key, so week 5 of one year and week 5 of the next stay two periods.
PeriodKey periodKey(const platform::db::Query& q, const DayFields& f, int unit) {
    const int year = q.field(f.year).asInteger();
    switch (unit) {
        case 0:
            return {q.field(f.day).asInteger(), year};
        case 1:
            return {q.field(f.week).asInteger(), year};
        case 2:
            return {q.field(f.month).asInteger(), year};
        // Unit 3 lands here: with a constant part, the year alone separates the periods. Other
        // units would land here too, which is why periodStarts turns them away first.
        default:
            return {0, year};
    }
}

// The period labels along a category axis at the points' x values, on two lines where they
// have a year (AxisLabelText): at most kShownLabels of
// them (every step-th period), each between the one before and its own value, so that it
// has that room; made distinct (the axis keeps one category per text) by invisible
// zero-width spaces.
QCategoryAxis* periodAxis(const QStringList& labels, const QList<double>& x) {
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // 24 labels give step 1, 25 give step 2 (13 shown) and 60 give step 3 (20 shown).
    const int step = std::max(1, static_cast<int>(std::ceil(labels.size() / double(kShownLabels))));
    QStringList shown;
    for (int n = 0; n < labels.size() && n < x.size(); n += step) {
        QString text = AxisLabelText(labels[n]);
        while (shown.contains(text))
            text += QChar(0x200B);
        shown << text;
        // The axis takes a category only if its end value lies above the previous one, so x must
        // rise along the list.
        axis->append(text, x[n]);
    }
    return axis;
}

}  // namespace

TimeSeriesChartFrame::TimeSeriesChartFrame(TProfilAnalizy* profile, QWidget* owner,
                                           const QString& caption, int chartId)
    : TxfmAnlWkr(profile, owner, caption, chartId) {
    FTitleLines = QStringList{caption};
    // Marks and axis numbers with the system's decimal comma.
    Chart->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
    Chart->setLocalizeNumbers(true);
}

TimeSeriesChartFrame::~TimeSeriesChartFrame() = default;

int TimeSeriesChartFrame::chartType() const {
    // The type is the item's data, not its index: 0 lines, 1 bars, 2 pie. With nothing selected it
    // counts as bars.
    return cbTypWykresu->currentIndex() < 0 ? 1 : cbTypWykresu->currentData().toInt();
}

int TimeSeriesChartFrame::unit() const {
    // Here the index itself is the unit; -1 for no selection passes through, and periodStarts
    // answers it with no periods.
    return cbJednostka->currentIndex();
}

QStringList TimeSeriesChartFrame::chosenMachines() const {
    QStringList ids;
    // The order of first appearance is kept and becomes the order of the series. Where SqlId
    // leaves the items as they are, "5,0,7,5" gives 5 and 7.
    for (const QString& item : FProfile->GetMachines().split(QLatin1Char(','))) {
        const QString id = core::SqlId(item);
        if (!id.isEmpty() && id != QLatin1String("0") && !ids.contains(id))
            ids << id;
    }
    return ids;
}

int TimeSeriesChartFrame::CountPeriods(platform::db::Query& query, int unit) {
    // Moves the query as periodStarts does, leaving it on its first row.
    return static_cast<int>(periodStarts(query, unit).size());
}

// Gives the date of the first row in each period, not the calendar start: a month whose first row
// is dated the 5th starts on the 5th. Only neighbouring rows are compared, so the rows must come
// in date order, or a period met again would be counted twice.
QList<QDate> TimeSeriesChartFrame::periodStarts(platform::db::Query& query, int unit) {
    QList<QDate> starts;
    if (unit < 0 || unit > 3)
        return starts;
    const DayFields fields(query);
    const int dateField = query.fieldIndex(QStringLiteral("DATA_ADT"));
    PeriodKey last;
    for (query.first(); !query.eof(); query.next()) {
        const PeriodKey key = periodKey(query, fields, unit);
        // The first row opens a period whatever its key, even one equal to the -1 defaults in
        // last.
        if (key != last || starts.isEmpty()) {
            starts << rowDate(query, dateField);
            last = key;
        }
    }
    query.first();
    return starts;
}

QString TimeSeriesChartFrame::SeriesGetMarkText(const QString& label, double value) const {
    if (chartType() == 2)
        return label;
    return platform::db::formatDecimal(value, 0, 4);
}

// The plain mean over the machine's values, each weighing the same: 2, 4 and 6 give 4. No values
// give 0 instead of a division by zero.
double TimeSeriesChartFrame::pieValue(const TMaszynaChart& chart) const {
    const std::vector<double>& values = chart.Values();
    if (values.empty())
        return 0;
    double sum = 0;
    for (double v : values)
        sum += v;
    return sum / static_cast<double>(values.size());
}

void TimeSeriesChartFrame::setTitleLine(int index, const QString& text, bool dropRest) {
    while (FTitleLines.size() <= index)
        FTitleLines << QString();
    FTitleLines[index] = text;
    if (dropRest)
        FTitleLines = FTitleLines.mid(0, index + 1);
    Chart->setTitle(FTitleLines.join(QStringLiteral("<br>")));
}

void TimeSeriesChartFrame::SetCaptions() {
    // Two lines: the caption and the period (a total line of another view goes).
    setTitleLine(1,
                 QStringLiteral("za okres od ") + FProfile->GetDateFrom() + QStringLiteral(" do ") +
                     FProfile->GetDateTo(),
                 true);
}

void TimeSeriesChartFrame::ClearChart() {
    // This deletes the series along with their bar sets, so the pointers in FSeries and FBarSets
    // dangle until they are cleared below.
    Chart->removeAllSeries();
    for (QAbstractAxis* axis : Chart->axes()) {
        // removeAxis hands ownership back to the caller, hence the delete.
        Chart->removeAxis(axis);
        delete axis;
    }
    FSeries.clear();
    FBarSets.clear();
    FMachineCharts.clear();
    FPointLabels.clear();
    FPeriods = 0;
    setTitleLine(0, FTitle, true);
}

QColor TimeSeriesChartFrame::randomColor() {
    // The upper bound is exclusive, so each part runs from 1 to 254. As separate statements the
    // three draws happen in a fixed order.
    const int red = m_random.bounded(1, 255);
    const int green = m_random.bounded(1, 255);
    const int blue = m_random.bounded(1, 255);
    return QColor(red, green, blue);
}

void TimeSeriesChartFrame::DrawChart() {
    ClearChart();
    // Seeded before any drawing, since every machine's colour comes from this generator; the
    // colours follow the time of day and change between draws.
    m_random.seed(
        static_cast<quint32>(platform::clock::MachineNow().time().msecsSinceStartOfDay()));
    const QStringList ids = chosenMachines();
    // showOwnPie is asked for a pie only; when it returns true, the common statement is neither
    // built nor run.
    if (chartType() == 2 && showOwnPie())
        return;
    // The 0 keeps the id list from being empty when no machine is chosen. It is not in ids, so no
    // series is made for it.
    FSql = buildStatement(ids.isEmpty() ? QStringLiteral("0") : ids.join(QLatin1Char(',')));
    draw(FSql, ids);
}

void TimeSeriesChartFrame::addMachine(const QString& id) {
    // The id is joined into the statement as it stands, so it must already have passed through
    // SqlId, as those from chosenMachines have.
    const QStringList answer = core::DMMaszyny->DoSelect(
        QStringLiteral("SELECT KOD_MAS, NAZWA_MAS FROM MASZYNY WHERE ID_MAS = ") + id);
    // A machine deleted from the register meanwhile has no series.
    if (answer.size() < 3)
        return;
    TMaszynaChart chart;
    chart.FIdText = id;
    chart.FId = id.toInt();
    chart.FKod = answer[0];
    chart.FNazwa = answer[1];
    FMachineCharts.push_back(std::move(chart));
}

void TimeSeriesChartFrame::draw(const QString& sql, const QStringList& ids) {
    platform::db::Query query(&core::DMMaszyny->ADOConnection);
    query.setSql(sql);
    query.open();
    const int periodUnit = unit();
    const int dateField = query.fieldIndex(QStringLiteral("DATA_ADT"));
    double firstDay = 0;
    double lastDay = 0;
    // The first and last rows give the ends of the time axis, which again needs rows in date
    // order. With no rows both stay 0, and drawLines then sets no range.
    if (!query.isEmpty()) {
        query.last();
        lastDay = dateNumber(rowDate(query, dateField));
        query.first();
        firstDay = dateNumber(rowDate(query, dateField));
    }
    SetCaptions();
    // Periods are taken from the rows of all machines together, so every series shares one set of
    // labels.
    const QList<QDate> starts = periodStarts(query, periodUnit);
    FPeriods = static_cast<int>(starts.size());
    for (const QDate& start : starts)
        FPointLabels << PeriodLabel(start, periodUnit);
    // The entries must exist before the rows are handed out below. A chosen machine without rows
    // still gets its entry, and the order here is the index t used by drawing and export.
    for (const QString& id : ids)
        addMachine(id);

    const DayFields days(query);
    const int machineColumn = query.fieldIndex(machineField());
    std::vector<int> amountColumns;
    for (const QString& name : amountFields())
        amountColumns.push_back(query.fieldIndex(name));
    // One buffer for the whole loop, overwritten by each row, with the values in the order of
    // amountFields.
    std::vector<double> amounts(amountColumns.size());
    for (query.first(); !query.eof(); query.next()) {
        TMaszynaChart::Row row;
        row.machineId = query.field(machineColumn).asInteger();
        row.date = QDateTime(rowDate(query, dateField), QTime(0, 0));
        row.day = query.field(days.day).asInteger();
        row.week = query.field(days.week).asInteger();
        row.month = query.field(days.month).asInteger();
        row.year = query.field(days.year).asInteger();
        for (size_t k = 0; k < amountColumns.size(); ++k)
            amounts[k] = query.field(amountColumns[k]).asFloat();
        // Rows are not filtered by machine here: each chart is offered every row, with the
        // machineId that tells whose it is.
        for (TMaszynaChart& chart : FMachineCharts)
            accumulate(chart, row, periodUnit, amounts);
    }

    switch (chartType()) {
        case 0:
            drawLines(starts, firstDay, lastDay);
            break;
        case 2:
            drawPie();
            break;
        default:
            drawBars();
            break;
    }
}

void TimeSeriesChartFrame::drawLines(const QList<QDate>& starts, double firstDay, double lastDay) {
    for (int t = 0; t < static_cast<int>(FMachineCharts.size()); ++t) {
        const TMaszynaChart& chart = FMachineCharts[static_cast<size_t>(t)];
        auto* series = new QLineSeries;
        series->setName(MachineCaption(FMachineCharts, t));
        series->setColor(randomColor());
        // Values and dates are read by the same index, so there must be a date for each value. A
        // value of 2.123456 is plotted as 2.1235.
        const std::vector<double>& values = chart.Values();
        const std::vector<QDateTime>& dates = chart.Dates();
        // The points carry their values as the marks show them (up to four decimals), since
        // a line's point labels print the value itself.
        for (size_t n = 0; n < values.size(); ++n)
            series->append(dateNumber(dates[n].date()), std::round(values[n] * 1e4) / 1e4);
        series->setPointLabelsFormat(QStringLiteral("@yPoint"));
        series->setPointLabelsVisible(ckMarks->isChecked());
        // Without clipping, labels of points at the edge of the plot area are not cut off.
        series->setPointLabelsClipping(false);
        Chart->addSeries(series);
        FSeries << series;
    }
    QList<double> x;
    for (const QDate& start : starts)
        x << dateNumber(start);
    QCategoryAxis* bottom = periodAxis(FPointLabels, x);
    // A single day would give a range of zero width, so it is widened by half a day each way: day
    // 45000 runs from 44999.5 to 45000.5.
    if (lastDay > firstDay)
        bottom->setRange(firstDay, lastDay);
    else if (firstDay > 0)
        bottom->setRange(firstDay - 0.5, firstDay + 0.5);
    addAxes(bottom);
}

void TimeSeriesChartFrame::drawBars() {
    auto* bars = new QBarSeries;
    for (int t = 0; t < static_cast<int>(FMachineCharts.size()); ++t) {
        auto* set = new QBarSet(MachineCaption(FMachineCharts, t));
        set->setColor(randomColor());
        set->setLabelColor(Qt::black);
        // A bar's place comes from its position in the set, not from a date, so the values must
        // run period for period with FPointLabels.
        for (double value : FMachineCharts[static_cast<size_t>(t)].Values())
            *set << value;
        bars->append(set);
        // All machines share one QBarSeries, so this list is what lets the export find a single
        // machine's bars.
        FBarSets << set;
    }
    bars->setLabelsVisible(ckMarks->isChecked());
    bars->setLabelsPrecision(4);
    bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    Chart->addSeries(bars);
    FSeries << bars;
    // The bars of period n stand at n.
    QList<double> x;
    for (int n = 0; n < FPointLabels.size(); ++n)
        x << n;
    QCategoryAxis* bottom = periodAxis(FPointLabels, x);
    // Half a step of room at both ends: three periods give -0.5 to 2.5, and none gives -0.5 to
    // 0.5.
    bottom->setRange(-0.5, std::max(0.5, FPointLabels.size() - 0.5));
    addAxes(bottom);
}

void TimeSeriesChartFrame::drawPie() {
    auto* pie = new QPieSeries;
    pie->setName(FTitle);
    for (int t = 0; t < static_cast<int>(FMachineCharts.size()); ++t) {
        const double value = pieValue(FMachineCharts[static_cast<size_t>(t)]);
        const QString label = MachineCaption(FMachineCharts, t);
        // For a pie SeriesGetMarkText returns the label itself, so the slice carries the machine's
        // caption while its size carries the value.
        QPieSlice* slice = pie->append(SeriesGetMarkText(label, value), value);
        slice->setColor(randomColor());
    }
    pie->setLabelsVisible(ckMarks->isChecked());
    Chart->addSeries(pie);
    FSeries << pie;
    // A pie needs no scale; the empty axis only takes the unit title, and addAxes hides it.
    addAxes(new QCategoryAxis);
}

void TimeSeriesChartFrame::addAxes(QAbstractAxis* bottom) {
    auto* left = new QValueAxis;
    left->setTitleText(FValueCaption);
    left->setLabelFormat(QStringLiteral("%.4g"));
    bottom->setTitleText(FUnits.value(unit()));
    const bool pie = chartType() == 2;
    // Axes that only carry the titles for the export are hidden before the chart lays them
    // out: hidden afterwards, their labels stayed drawn beside the chart.
    const bool shown = axesVisible() && !pie;
    for (QAbstractAxis* axis : {static_cast<QAbstractAxis*>(left), bottom}) {
        axis->setVisible(shown);
        axis->setLabelsVisible(shown);
        axis->setGridLineVisible(shown);
    }
    // Both axes must belong to the chart before a series can be attached to them; the chart then
    // owns them, and ClearChart takes them back.
    Chart->addAxis(bottom, Qt::AlignBottom);
    Chart->addAxis(left, Qt::AlignLeft);
    for (QAbstractSeries* series : FSeries) {
        if (qobject_cast<QPieSeries*>(series))
            continue;
        series->attachAxis(bottom);
        series->attachAxis(left);
    }
    // The largest value on top with a margin; 0 to 1 when there is nothing above 0.
    double top = 0;
    for (const TMaszynaChart& chart : FMachineCharts)
        for (double v : chart.Values())
            top = std::max(top, v);
    // A largest value of 200 gives 0 to 220, which applyNiceNumbers then rounds to even tick
    // steps.
    left->setRange(0, top > 0 ? top * 1.1 : 1);
    if (top > 0)
        left->applyNiceNumbers();
}

bool TimeSeriesChartFrame::ExportCsv(const QString& fileName) {
    // Nothing is written for an empty name or "0", before a chart with machines has been drawn, or
    // while its first series is hidden.
    if (fileName.isEmpty() || fileName == QLatin1String("0") || FMachineCharts.empty() ||
        FSeries.isEmpty() || !FSeries.first()->isVisible())
        return false;
    QString text;
    const auto line = [&text](const QString& label, double value) {
        text +=
            label + QLatin1Char('\t') + platform::db::formatNumber(value) + QStringLiteral("\r\n");
    };
    text += FUnits.value(unit()) + QLatin1Char('\t') + FValueCaption + QStringLiteral("\r\n");
    // A pie gives one line per machine with its slice value; lines and bars give one line per
    // period, for the first machine only.
    if (chartType() == 2) {
        for (int t = 0; t < static_cast<int>(FMachineCharts.size()); ++t)
            line(MachineCaption(FMachineCharts, t), seriesValues(t).value(0));
    } else {
        const QList<double> values = seriesValues(0);
        for (int n = 0; n < values.size(); ++n)
            line(FPointLabels.value(n), values[n]);
    }
    return WriteExport(fileName, text);
}

// The values come from the drawn objects, so a line chart yields them already rounded to four
// decimals. Bars are tested first because FBarSets is filled only for them. An index out of range
// gives an empty list, which ExportCsv reads as 0 for a pie.
QList<double> TimeSeriesChartFrame::seriesValues(int t) const {
    QList<double> values;
    if (!FBarSets.isEmpty()) {
        if (t >= 0 && t < FBarSets.size())
            for (int i = 0; i < FBarSets[t]->count(); ++i)
                values << FBarSets[t]->at(i);
        return values;
    }
    // A line chart of one machine also has a single series, so the cast decides; if it fails, the
    // line case below takes over.
    if (FSeries.size() == 1) {
        if (auto* pie = qobject_cast<QPieSeries*>(FSeries.first())) {
            if (t >= 0 && t < pie->count())
                values << pie->slices().at(t)->value();
            return values;
        }
    }
    if (t >= 0 && t < FSeries.size())
        if (auto* line = qobject_cast<QXYSeries*>(FSeries[t]))
            for (const QPointF& point : line->points())
                values << point.y();
    return values;
}

// Finds the series in the same order as seriesValues, so the same t means the same machine in
// both; out of range gives an empty text.
QString TimeSeriesChartFrame::seriesTitle(int t) const {
    if (!FBarSets.isEmpty())
        return t >= 0 && t < FBarSets.size() ? FBarSets[t]->label() : QString();
    if (FSeries.size() == 1)
        if (auto* pie = qobject_cast<QPieSeries*>(FSeries.first()))
            return t >= 0 && t < pie->count() ? pie->slices().at(t)->label() : QString();
    return t >= 0 && t < FSeries.size() ? FSeries[t]->name() : QString();
}

}  // namespace analyses
