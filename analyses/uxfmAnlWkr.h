#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QChartView;
class QChart;
class TXPanel;
namespace platform::ui {
class TFlatButton;
}
namespace platform::report {
class Document;
}

namespace analyses {

class TMaszynaChart;
class TProfilAnalizy;

// The base of the analyses' chart frames: one chart under a folding details panel with the
// chart type, the time unit, print, bitmap, data export, zoom, legend and value labels.
// Each chart keeps its display settings in the profile's section "<profile>_<id>": read
// when the frame is made, written when it goes. The frames derived from it read and fill the
// chart in DrawChart; series k of the chart shows chart type k (line, bar, pie).
//
// A chart shows only what its last refresh read: when a read fails, whichever option asked
// for it, the chart's points are taken away, the notice NotReadNotice() stands in the
// chart's place (print, picture and export refused) and the failure is told once by its
// cause; the next refresh that reads draws again.
class TxfmAnlWkr : public QWidget {
    Q_OBJECT
public:
    TxfmAnlWkr(TProfilAnalizy* profile, QWidget* owner, const QString& caption, int chartId);
    ~TxfmAnlWkr() override;

    // Reads the data and draws it (DrawChart), or shows the notice and tells the failure.
    virtual void RefreshChart();
    // Whether the chart shows what its last refresh read (false: the notice stands instead).
    bool ChartRead() const { return m_read; }
    // The notice in the place of a chart whose data could not be read.
    static QString NotReadNotice();
    // A hidden label with that notice in the look of a list's notice, to stand across the
    // width of a chart's place (added to a box layout with Qt::AlignVCenter).
    static QLabel* NewNotReadNotice(QWidget* parent);
    // Only the series at that position is shown; -1 shows none.
    virtual void ShowSeries(int chartType);
    virtual void FillChartTypes();
    virtual void FillUnits();
    // Asks the orientation and previews the chart's print.
    virtual void PrintChart();
    // The print: the chart as one picture over the page's width.
    platform::report::Document PrintDocument(bool landscape) const;
    virtual bool SaveBitmap(const QString& fileName);
    virtual bool ExportCsv(const QString& fileName);
    virtual void ZoomNormal();
    virtual void ZoomIn();
    virtual void ZoomOut();
    void SetLegendVisible(bool visible);
    virtual void SetMarksVisible(bool visible);
    // The caption of the machine at that index of a chart's accumulators, "code (name)", as
    // series title and slice label; empty for an index outside the list.
    static QString MachineCaption(const std::vector<TMaszynaChart>& machines, int index);
    // Reads the stored settings (the frames derived from it call it at the end of their
    // constructors, once their series and chart types exist).
    void ReadSettings();
    // The radio group rgNP (caption, items in two columns, the first chosen) at the left of
    // the details panel, which then unfolds to unfoldedSize.
    QButtonGroup* NewKindChoice(const QString& caption, const QStringList& items, int unfoldedSize);

    QChart* Chart = nullptr;
    QChartView* ChartView = nullptr;
    TXPanel* pnlFiltrowanie = nullptr;
    QWidget* pnlFiltr = nullptr;
    platform::ui::TFlatButton* sbDrukujWykres = nullptr;
    platform::ui::TFlatButton* sbZapiszWykres = nullptr;
    platform::ui::TFlatButton* sbEksportujWykres = nullptr;
    platform::ui::TFlatButton* sbPowieksz = nullptr;
    platform::ui::TFlatButton* sbNormalny = nullptr;
    platform::ui::TFlatButton* sbPomniejsz = nullptr;
    QCheckBox* ckLegenda = nullptr;
    QCheckBox* ckMarks = nullptr;
    QComboBox* cbTypWykresu = nullptr;
    QComboBox* cbJednostka = nullptr;
    QLabel* laJednostka = nullptr;
    // In the chart's place while its data is not read.
    QLabel* laNotRead = nullptr;

protected:
    // Reads the chart's data and fills the chart; throws when a read fails (the frame's
    // points then are taken away by ClearChart).
    virtual void DrawChart() {}
    // Takes every point out of the chart, and whatever the frame keeps of them, so that
    // nothing of an earlier read stays after a failed one. By default empties each series.
    virtual void ClearChart();
    // Writes the export's text (its lines ended by CR LF) as UTF-8 with a byte-order mark;
    // a failed write is shown with its reason.
    bool WriteExport(const QString& fileName, const QString& text);

    TProfilAnalizy* FProfile;
    int FChartId;
    QString FTitle;
    QString FSql;
    QMap<int, QString> FChartTypes;
    QMap<int, QString> FUnits;

private:
    void buildForm();
    // Shows the chart, or the notice in its place.
    void showRead(bool read);
    QString setting(const char* key, const char* defaultValue) const;

    bool m_read = true;
};

}  // namespace analyses
