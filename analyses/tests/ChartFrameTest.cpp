// The base chart frame: its settings kept per chart, the series shown by chart type, the
// data export of the shown series and the zoom.
#include <gtest/gtest.h>

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLegend>
#include <QLineSeries>
#include <QPieSeries>
#include <QValueAxis>

#include "analyses/uMaszynaChart.h"
#include "analyses/uProfilAnalizy.h"
#include "analyses/uxfmAnlWkr.h"
#include "platform/controls/XPanel.h"
#include "platform/db/SystemFormats.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/TestHome.h"

namespace {

using analyses::TxfmAnlWkr;

// A frame with the three series of the chart types; shareOnly offers bar and pie only.
class TestChart : public TxfmAnlWkr {
public:
    // The series go on the chart in the order line, bars, pie, so a series' place in
    // Chart->series() is also its type number 0, 1 or 2, and the tests look them up that way.
    // ReadSettings comes last: it needs the series in place, and a virtual call reaches this
    // class's FillChartTypes only once the base constructor is done and m_shareOnly is set.
    TestChart(analyses::TProfilAnalizy* profile, bool shareOnly)
        : TxfmAnlWkr(profile, nullptr, QStringLiteral("Wykres"), 8), m_shareOnly(shareOnly) {
        auto* line = new QLineSeries;
        line->append(1, 2);
        line->append(3, 6);
        auto* bars = new QBarSeries;
        auto* set = new QBarSet(QStringLiteral("A"));
        *set << 3;
        bars->append(set);
        // The two shares, 0.25 and 0.75, come back digit for digit in the expected export, and the
        // slice labels become its first column.
        pie = new QPieSeries;
        pie->append(QStringLiteral("K-1 (Koparka)"), 0.25);
        pie->append(QStringLiteral("W-1 (Wiertarka)"), 0.75);
        for (QAbstractSeries* series :
             {static_cast<QAbstractSeries*>(line), static_cast<QAbstractSeries*>(bars),
              static_cast<QAbstractSeries*>(pie)})
            Chart->addSeries(series);
        // The axis titles serve as the export's column headings, the bottom axis first and the
        // left one second. The chart takes ownership of the axes and series added to it, so
        // nothing here is deleted by hand.
        auto* value = new QValueAxis;
        value->setTitleText(QStringLiteral("Udział napraw"));
        auto* code = new QValueAxis;
        code->setTitleText(QStringLiteral("Kod maszyny"));
        Chart->addAxis(value, Qt::AlignLeft);
        Chart->addAxis(code, Qt::AlignBottom);
        ReadSettings();
    }
    // Drops the line entry by position after the base has filled the box. The two entries left
    // keep their data 1 and 2 but now stand at positions 0 and 1, so a type must be looked up by
    // data and not by index.
    void FillChartTypes() override {
        TxfmAnlWkr::FillChartTypes();
        if (m_shareOnly)
            cbTypWykresu->removeItem(0);
    }
    QPieSeries* pie = nullptr;

private:
    bool m_shareOnly;
};

class ChartFrameTest : public ::testing::Test {
protected:
    void SetUp() override { QDir().mkpath(home.file(QStringLiteral("data"))); }
    // gtest builds a new fixture for each test, so files exported in one test are not found by the
    // next.
    zelmtest::TestHome home;
};

// The inner block ends the first chart before the second is built, so what the second one shows
// can come only from the profile they share.
TEST_F(ChartFrameTest, SettingsDefaultThenComeBackPerChart) {
    analyses::TProfilAnalizy profile;
    {
        TestChart chart(&profile, false);
        // With nothing stored for chart 8 the frame starts on bars (type 1), the third unit, no
        // legend and an open filter panel.
        EXPECT_EQ(chart.cbTypWykresu->currentData().toInt(), 1);
        EXPECT_EQ(chart.cbJednostka->currentIndex(), 2);
        EXPECT_FALSE(chart.ckLegenda->isChecked());
        EXPECT_FALSE(chart.pnlFiltrowanie->Folded());
        EXPECT_TRUE(chart.Chart->series().at(1)->isVisible());
        EXPECT_FALSE(chart.Chart->series().at(2)->isVisible());
        EXPECT_EQ(chart.Chart->legend()->alignment(), Qt::AlignTop);
        chart.cbTypWykresu->setCurrentIndex(2);
        chart.ShowSeries(2);
        // The pie's legend stands in a column at the right.
        EXPECT_EQ(chart.Chart->legend()->alignment(), Qt::AlignRight);
        chart.cbJednostka->setCurrentIndex(0);
        chart.ckLegenda->setChecked(true);
        chart.pnlFiltrowanie->SetFolded(true);
    }
    // The key is the chart number given to the base constructor, as text, and the stored value is
    // the type number, also as text.
    EXPECT_EQ(profile.ReadChartSetting(QStringLiteral("8"), QStringLiteral("TYP_WYKRESU"), {}),
              QStringLiteral("2"));
    TestChart again(&profile, false);
    EXPECT_EQ(again.cbTypWykresu->currentData().toInt(), 2);
    EXPECT_EQ(again.cbJednostka->currentIndex(), 0);
    EXPECT_TRUE(again.ckLegenda->isChecked());
    EXPECT_TRUE(again.pnlFiltrowanie->Folded());
    EXPECT_TRUE(again.Chart->series().at(2)->isVisible());
}

// Type 0 would be a valid position in the two-entry box, so an index of -1 proves that the stored
// value is matched against the entries' data. The line series stays visible although the box
// offers no such type.
TEST_F(ChartFrameTest, AStoredLineOnAShareChartSelectsNothing) {
    analyses::TProfilAnalizy profile;
    profile.WriteChartSetting(QStringLiteral("8"), QStringLiteral("TYP_WYKRESU"),
                              QStringLiteral("0"));
    TestChart chart(&profile, true);
    EXPECT_EQ(chart.cbTypWykresu->count(), 2);
    EXPECT_EQ(chart.cbTypWykresu->currentIndex(), -1);
    EXPECT_TRUE(chart.Chart->series().at(0)->isVisible());
}

TEST_F(ChartFrameTest, ExportWritesTheShownSeriesOnly) {
    analyses::TProfilAnalizy profile;
    TestChart chart(&profile, false);
    const QString file = home.file(QStringLiteral("wykres.csv"));
    // With no series shown the export must return false and leave no file behind, not even an
    // empty one.
    chart.ShowSeries(-1);
    EXPECT_FALSE(chart.ExportCsv(file));
    EXPECT_FALSE(QFile::exists(file));
    chart.ShowSeries(2);
    ASSERT_TRUE(chart.ExportCsv(file));
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString sep = platform::db::decimalSeparator();
    // The expected file is UTF-8 with a byte order mark, tabs between columns and CRLF line ends.
    // The decimal separator is the system's, so 0.25 is built as 0, separator, 25 to pass under
    // any locale.
    EXPECT_EQ(in.readAll(),
              QByteArray("\xEF\xBB\xBF") +
                  (QStringLiteral("Kod maszyny\tUdział napraw\r\nK-1 (Koparka)\t0") + sep +
                   QStringLiteral("25\r\nW-1 (Wiertarka)\t0") + sep + QStringLiteral("75\r\n"))
                      .toUtf8());
    EXPECT_TRUE(chart.SaveBitmap(home.file(QStringLiteral("wykres.bmp"))));
    EXPECT_FALSE(chart.SaveBitmap(QStringLiteral("0")));
}

// Two steps in and one out leave the chart zoomed; a single press of sbNormalny must then bring
// the point (0, 0) back to exactly where it was drawn before.
TEST_F(ChartFrameTest, HundredPercentUndoesEveryZoomStep) {
    analyses::TProfilAnalizy profile;
    TestChart chart(&profile, false);
    chart.ShowSeries(0);
    chart.resize(800, 500);
    chart.show();
    // Positions depend on the plot area, so the window is shown and its pending events handled
    // before the first one is measured; otherwise a later layout could move the point without any
    // zoom.
    QCoreApplication::processEvents();
    QAbstractSeries* line = chart.Chart->series().at(0);
    const QPointF before = chart.Chart->mapToPosition(QPointF(0, 0), line);
    chart.sbPowieksz->click();
    chart.sbPowieksz->click();
    chart.sbPomniejsz->click();
    EXPECT_TRUE(chart.Chart->isZoomed());
    EXPECT_NE(chart.Chart->mapToPosition(QPointF(0, 0), line), before);
    chart.sbNormalny->click();
    EXPECT_FALSE(chart.Chart->isZoomed());
    EXPECT_EQ(chart.Chart->mapToPosition(QPointF(0, 0), line), before);
}

TEST_F(ChartFrameTest, ThePrintIsOnePageInTheChosenOrientation) {
    analyses::TProfilAnalizy profile;
    TestChart chart(&profile, false);
    chart.resize(900, 500);
    const QString dir = QDir::temp().filePath(QStringLiteral("zelm-shots"));
    // Saving a picture fails when its folder does not exist, so the folder is made first. It lies
    // in the system's temporary folder and not in the test home.
    QDir().mkpath(dir);
    EXPECT_TRUE(chart.grab().save(dir + QStringLiteral("/chart-frame.png")));
    const platform::report::Document landscape = chart.PrintDocument(true);
    ASSERT_EQ(landscape.pageCount(), 1);
    EXPECT_GT(landscape.pageSize().width(), landscape.pageSize().height());
    const platform::report::Document portrait = chart.PrintDocument(false);
    EXPECT_LT(portrait.pageSize().width(), portrait.pageSize().height());
    platform::report::SavePdf(landscape, dir + QStringLiteral("/chart-print.pdf"));
}

TEST(MachineCaptionTest, CodeAndNameOfTheMachineAtTheIndex) {
    std::vector<analyses::TMaszynaChart> machines(2);
    machines[0].FKod = QStringLiteral("K-1");
    machines[0].FNazwa = QStringLiteral("Koparka");
    machines[1].FKod = QStringLiteral("W-1");
    machines[1].FNazwa = QStringLiteral("Wiertarka (stara)");
    EXPECT_EQ(TxfmAnlWkr::MachineCaption(machines, 0), QStringLiteral("K-1 (Koparka)"));
    EXPECT_EQ(TxfmAnlWkr::MachineCaption(machines, 1), QStringLiteral("W-1 (Wiertarka (stara))"));
    // Index 2 equals the size of the list, the first one past its end; like -1 it gives an empty
    // caption instead of an access outside the vector.
    EXPECT_EQ(TxfmAnlWkr::MachineCaption(machines, 2), QString());
    EXPECT_EQ(TxfmAnlWkr::MachineCaption(machines, -1), QString());
}

}  // namespace
