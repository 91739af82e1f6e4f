/*
 * Draws one set of points as a line, as coloured bars and as a pie, all three filled together on
 * each refresh. A Kind tells the frame which statement to run, which fields to read and how to
 * caption and mark the points; the classes at the end differ just in that description. DrawChart
 * reads the rows and hands them to showPoints, which rebuilds the series and the bars' marks. The
 * marks are separate text items, so placeBarMarks has to position them again whenever the plot
 * area, the visibility of the bars or the data changes.
 */
#include "analyses/ufmWykresyUdzialu.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

#include "analyses/uProfilAnalizy.h"
#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "platform/controls/XPanel.h"
#include "platform/db/Query.h"

namespace analyses {

namespace {

// A point's colour by its position, repeated after the last.
const QColor kPalette[] = {
    QColor(255, 0, 0),     QColor(0, 128, 0),   QColor(255, 255, 0), QColor(0, 0, 255),
    QColor(128, 128, 128), QColor(255, 0, 255), QColor(0, 128, 128), QColor(0, 0, 128),
    QColor(128, 0, 0),     QColor(0, 255, 0),   QColor(128, 128, 0), QColor(128, 0, 128),
    QColor(192, 192, 192), QColor(0, 255, 255), QColor(255, 128, 0), QColor(0, 0, 0),
};

}  // namespace

ShareChartFrame::ShareChartFrame(TProfilAnalizy* profile, QWidget* owner, const QString& caption,
                                 int id, const Kind& kind)
    : TxfmAnlWkr(profile, owner, caption, id), m_kind(kind) {
    Series1 = new QLineSeries;
    Series1->setColor(Qt::red);
    Series2 = new QBarSeries;
    // The bars of all points fill their single category.
    Series2->setBarWidth(0.9);
    Series3 = new QPieSeries;
    const QString prefix = QString::fromLatin1(kind.seriesPrefix);
    Series1->setName(prefix + QStringLiteral("_LineSeries"));
    Series2->setName(prefix + QStringLiteral("_BarSeries"));
    Series3->setName(prefix + QStringLiteral("_PieSeries"));
    // The series and the axes have to belong to the chart before attachAxis can join them, hence
    // the order of the steps below.
    Chart->addSeries(Series1);
    Chart->addSeries(Series2);
    Chart->addSeries(Series3);
    // The axes stay hidden; their titles head the data export. The value axis leaves room
    // above the highest bar for its mark.
    m_valueAxis = new QValueAxis;
    m_valueAxis->setTitleText(QString::fromUtf8(kind.valueTitle));
    auto* label = new QBarCategoryAxis;
    label->setTitleText(QString::fromUtf8(kind.labelTitle));
    Chart->addAxis(m_valueAxis, Qt::AlignLeft);
    Chart->addAxis(label, Qt::AlignBottom);
    // All bars stand in one category.
    label->append(QStringLiteral(" "));
    Series2->attachAxis(label);
    Series2->attachAxis(m_valueAxis);
    m_valueAxis->setVisible(false);
    label->setVisible(false);
    cbJednostka->hide();
    laJednostka->hide();
    pnlFiltrowanie->SetUnfoldedSize(kind.unfoldedSize);
    // The marks are children of the chart, not of the bar series, so nothing else moves or hides
    // them when the plot is resized or another chart type is shown.
    core::Connect(Chart, &QChart::plotAreaChanged, this, [this] { placeBarMarks(); });
    core::Connect(Series2, &QAbstractSeries::visibleChanged, this, [this] { placeBarMarks(); });
    ReadSettings();
}

ShareChartFrame::~ShareChartFrame() {
    // The chart goes after this frame's members: it must not place their marks any more.
    disconnect(Chart, nullptr, this, nullptr);
    disconnect(Series2, nullptr, this, nullptr);
}

// The second modulo keeps a negative index in range: with 16 colours, 16 gives colour 0 and -1
// gives colour 15.
QColor ShareChartFrame::pointColor(int index) {
    constexpr int count = static_cast<int>(sizeof(kPalette) / sizeof(kPalette[0]));
    return kPalette[((index % count) + count) % count];
}

// Leaves out the type with key 0. Since the rows then no longer match the keys, each item carries
// its key as data.
void ShareChartFrame::FillChartTypes() {
    cbTypWykresu->clear();
    for (auto it = FChartTypes.cbegin(); it != FChartTypes.cend(); ++it)
        if (it.key() > 0)
            cbTypWykresu->addItem(it.value(), it.key());
}

// Runs the kind's statement for the profile's period and machines, collects a label and a value
// per row, and adds up the count for the title.
void ShareChartFrame::DrawChart() {
    const QString from = FProfile->GetDateFrom();
    const QString to = FProfile->GetDateTo();
    FSql = ShareChartStatement(m_kind.chart, from, to, FProfile->GetMachines());
    platform::db::Query q(&core::DMMaszyny->ADOConnection);
    q.setSql(FSql);
    q.open();
    const QString valueField = QString::fromLatin1(m_kind.valueField);
    const QString labelField = QString::fromLatin1(m_kind.labelField);
    // For RepairTime the plotted value is a time, so the number of repairs comes from a column of
    // its own; elsewhere the value serves as the count.
    const QString countField = m_kind.chart == ShareChart::RepairTime
                                   ? QStringLiteral("ILOSC_NAPRAW_MASZYNY")
                                   : valueField;
    const int valueColumn = q.fieldIndex(valueField);
    const int labelColumn = q.fieldIndex(labelField);
    const int countColumn = q.fieldIndex(countField);
    QStringList labels;
    QList<double> values;
    double count = 0;
    for (; !q.eof(); q.next()) {
        values << q.value(valueColumn).toDouble();
        labels << q.value(labelColumn).toString();
        count += q.value(countColumn).toDouble();
    }
    showPoints(labels, values);
    QStringList lines = {FTitle,
                         QStringLiteral("za okres od ") + from + QStringLiteral(" do ") + to};
    // A kind with a null totalCaption gets no total line. The sum is kept as a double and rounded
    // to a whole number here.
    if (m_kind.totalCaption)
        lines << QString::fromUtf8(m_kind.totalCaption) + QString::number(qRound64(count));
    setTitleLines(lines);
}

// Showing no points also removes the old marks and sets the value axis to 0 to 1.
void ShareChartFrame::ClearChart() {
    showPoints({}, {});
    setTitleLines({FTitle});
}

// Rebuilds all three series from the same points. labels needs at least as many entries as values,
// since it is indexed by the position of the value. The sum is taken in a first pass because each
// mark may need the percentage of the whole.
void ShareChartFrame::showPoints(const QStringList& labels, const QList<double>& values) {
    double sum = 0;
    double highest = 0;
    for (double value : values) {
        sum += value;
        highest = qMax(highest, value);
    }

    Series1->clear();
    Series2->clear();
    Series3->clear();
    // Clearing the series does not touch these items, as they are children of the chart; without
    // the deletion the old marks would stay on screen.
    for (QGraphicsSimpleTextItem* mark : m_barMarks)
        delete mark;
    m_barMarks.clear();
    QList<QBarSet*> sets;
    QList<QPointF> points;
    for (int i = 0; i < values.size(); ++i) {
        points << QPointF(i, values[i]);
        // One set per point, holding a single value, lets each bar have its own colour and its own
        // name.
        auto* set = new QBarSet(labels[i]);
        set->append(values[i]);
        set->setColor(pointColor(i));
        set->setBorderColor(Qt::black);
        sets << set;
        QPieSlice* slice = Series3->append(
            MarkText(MarkStyle::LabelPercent, labels[i], values[i], sum), values[i]);
        slice->setColor(pointColor(i));
        auto* mark = new QGraphicsSimpleTextItem(
            MarkText(m_kind.barMarks, labels[i], values[i], sum), Chart);
        // Raised so that the text is drawn above the bars.
        mark->setZValue(10);
        m_barMarks.push_back(mark);
    }
    Series1->replace(points);
    Series2->append(sets);
    // A highest value of 40 gives a range of 0 to 46. Without a positive value the range is 0 to
    // 1, so it never has zero height.
    m_valueAxis->setRange(0, highest > 0 ? highest * 1.15 : 1);
    // The legend names the slices without their marks.
    const QList<QLegendMarker*> markers = Chart->legend()->markers(Series3);
    for (int i = 0; i < markers.size() && i < labels.size(); ++i)
        markers[i]->setLabel(labels[i]);
    // Comes last because it places the marks, which needs the new bar sets and the new range.
    SetMarksVisible(ckMarks->isChecked());
}

void ShareChartFrame::setTitleLines(const QStringList& lines) {
    m_titleLines = lines;
    // Every line centred, as the chart centres a one-line title.
    Chart->setTitle(QStringLiteral("<div align=\"center\">") +
                    m_titleLines.join(QStringLiteral("<br>")) + QStringLiteral("</div>"));
}

// The base call may switch on the bars' built-in labels, so they are turned off after it; the
// frame's own marks stand in for them.
void ShareChartFrame::SetMarksVisible(bool visible) {
    TxfmAnlWkr::SetMarksVisible(visible);
    Series2->setLabelsVisible(false);
    m_marksVisible = visible;
    placeBarMarks();
}

// Shows and positions the bars' marks, or hides them all when marks are off or the bars are not
// the visible series. It can be run at any time, as it changes nothing but the marks.
void ShareChartFrame::placeBarMarks() {
    const bool shown = m_marksVisible && Series2->isVisible();
    const QList<QBarSet*> sets = Series2->barSets();
    const int count = static_cast<int>(m_barMarks.size());
    // Bar i of n spans its share of the category's width, which lies around x = 0.
    const qreal width = Series2->barWidth();
    for (int i = 0; i < count; ++i) {
        QGraphicsSimpleTextItem* mark = m_barMarks[static_cast<size_t>(i)];
        // A mark without a matching bar set is hidden, which also keeps the index into sets valid
        // below.
        mark->setVisible(shown && i < sets.size());
        if (!mark->isVisible())
            continue;
        // The middle of bar i: with 4 bars and a width of 0.9, the first lies at -0.45 + 0.1125 =
        // -0.3375 and the last at 0.3375.
        const qreal x = -width / 2 + width * (i + 0.5) / count;
        const QPointF top = Chart->mapToPosition(QPointF(x, sets[i]->at(0)), Series2);
        const QRectF box = mark->boundingRect();
        // Centres the text over the bar and lifts it by its own height and a gap of 2, as y grows
        // downwards in the scene.
        mark->setPos(top.x() - box.width() / 2, top.y() - box.height() - 2);
    }
}

// Returns the texts of the marks now visible, in the order of the points, so the list is empty
// while the bars or the marks are hidden.
QStringList ShareChartFrame::barMarks() const {
    QStringList texts;
    for (const QGraphicsSimpleTextItem* mark : m_barMarks)
        if (mark->isVisible())
            texts << mark->text();
    return texts;
}

// The plotted field is itself a count, so its sum over the machines is the total in the title.
TfmWykresUNWOLN::TfmWykresUNWOLN(TProfilAnalizy* profile, QWidget* owner, const QString& caption,
                                 int id)
    : ShareChartFrame(profile, owner, caption, id,
                      {ShareChart::RepairShare, "ILOSC_NAPRAW_MASZYNY", "KM", "Udział napraw",
                       "Kod maszyny", "Naprawy", "Łączna ilość napraw w podanym okresie: ",
                       MarkStyle::LabelPercentTotal, 110}) {}

TfmWykresUPWOLP::TfmWykresUPWOLP(TProfilAnalizy* profile, QWidget* owner, const QString& caption,
                                 int id)
    : ShareChartFrame(
          profile, owner, caption, id,
          {ShareChart::InspectionShare, "ILOSC_PRZEGLADOW_MASZYNY", "KM", "Udział przeglądów",
           "Kod maszyny", "Przeglady",
           "Łączna ilość przeglądów w podanym okresie: ", MarkStyle::LabelPercentTotal, 84}) {}

// The values are times, so there is no total line, and the marks use the value instead of a
// percentage.
TfmWykresSCTAM::TfmWykresSCTAM(TProfilAnalizy* profile, QWidget* owner, const QString& caption,
                               int id)
    : ShareChartFrame(
          profile, owner, caption, id,
          {ShareChart::RepairTime, "WSPOLCZYNNIK", "KM", "Średni czas awarii w godzinach",
           "Kod maszyny", "Naprawy", nullptr, MarkStyle::LabelValue, 110}) {}

// The points are the kinds of defect in kod_urd, not machines, and the total adds up their ILOSC.
TfmWykresPUN::TfmWykresPUN(TProfilAnalizy* profile, QWidget* owner, const QString& caption, int id)
    : ShareChartFrame(profile, owner, caption, id,
                      {ShareChart::DefectShare, "ILOSC", "kod_urd", "Udział rodzaju userki",
                       "Rodzaj usterki", "Naprawy", "Łączna ilość napraw w podanym okresie: ",
                       MarkStyle::LabelPercentTotal, 110}) {}

}  // namespace analyses
