/*
 * Builds an analysis chart's frame: a folding details panel with tools and options above a chart
 * view, and a notice label that replaces the view after a failed read. The constructor makes the
 * controls; ReadSettings fills the boxes and applies the stored options, so it must run once the
 * series exist, and the destructor writes the options back under the same chart id. A change of
 * type or unit goes through RefreshChart, which calls the overridable DrawChart and records the
 * outcome in m_read. PrintChart, SaveBitmap and ExportCsv refuse to work while that flag is false.
 */
#include "analyses/uxfmAnlWkr.h"

#include <QAbstractAxis>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGraphicsScene>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QXYSeries>

#include "analyses/uMaszynaChart.h"
#include "analyses/uProfilAnalizy.h"
#include "analyses/ufrOrientacjaPapieru.h"
#include "core/Connect.h"
#include "core/DatabaseErrors.h"
#include "core/FileReplace.h"
#include "core/MainFormServices.h"
#include "core/MessageHooks.h"
#include "framework/ModuleFrame.h"
#include "platform/controls/XPanel.h"
#include "platform/db/SystemFormats.h"
#include "platform/report/Report.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/ModalSeam.h"

namespace analyses {

namespace {

constexpr int kUnfoldedSize = 110;

// The file name the save dialog is confirmed with; empty when it is not.
QString askSaveFile(QWidget* parent, const QString& caption, const QString& filter,
                    const QString& suffix) {
    QFileDialog dialog(parent, caption, QDir::homePath(), filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets this one: "plan" with the suffix "bmp" comes back as
    // "plan.bmp".
    dialog.setDefaultSuffix(suffix);
    if (platform::ui::ShowModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

// Text that is not a whole number also gives 0, because toInt returns 0 when it fails; "-1" stays
// -1, the stored form of "no chart type chosen".
int settingNumber(const QString& text) {
    if (text.isEmpty() || text == QLatin1String("0"))
        return 0;
    return text.toInt();
}

QString yesNo(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace

// Only the controls are built here. The virtual fills wait for ReadSettings, because a derived
// class's overrides cannot be reached while this base constructor runs.
TxfmAnlWkr::TxfmAnlWkr(TProfilAnalizy* profile, QWidget* owner, const QString& caption, int chartId)
    : QWidget(owner), FProfile(profile), FChartId(chartId), FTitle(caption) {
    setObjectName(QStringLiteral("TxfmAnlWkr"));
    // A key is both the value stored in the profile and the position of the series shown for that
    // type, so renumbering the keys would break saved settings and ShowSeries alike.
    FChartTypes = {{0, QStringLiteral("Liniowy")},
                   {1, QStringLiteral("Słupkowy")},
                   {2, QStringLiteral("Kołowy")}};
    FUnits = {{0, QStringLiteral("Dzień")},
              {1, QStringLiteral("Tydzień")},
              {2, QStringLiteral("Miesiąc")},
              {3, QStringLiteral("Rok")}};
    buildForm();
    Chart->setTitle(FTitle);
}

// The controls can still be read here, since QWidget deletes its children only after this body
// ends. The profile is not owned and has to outlive the frame.
TxfmAnlWkr::~TxfmAnlWkr() {
    const QString key = QString::number(FChartId);
    FProfile->WriteChartSetting(key, QStringLiteral("TYP_JEDNOSTKI"),
                                QString::number(cbJednostka->currentData().toInt()));
    // An empty choice needs its own value: currentData() would be invalid and convert to 0, which
    // is the line chart. The -1 written instead makes ReadSettings choose nothing and ShowSeries
    // hide every series.
    FProfile->WriteChartSetting(
        key, QStringLiteral("TYP_WYKRESU"),
        QString::number(cbTypWykresu->currentIndex() < 0 ? -1
                                                         : cbTypWykresu->currentData().toInt()));
    FProfile->WriteChartSetting(key, QStringLiteral("POKAZ_LEGENDE"),
                                yesNo(ckLegenda->isChecked()));
    // The stored flag means folded, not shown: "1" is a closed panel, and ReadSettings reads it
    // the same way.
    FProfile->WriteChartSetting(key, QStringLiteral("PANEL_SZCZEGOLY"),
                                yesNo(pnlFiltrowanie->Folded()));
    FProfile->WriteChartSetting(key, QStringLiteral("POKAZ_OPIS_WARTOSCI"),
                                yesNo(ckMarks->isChecked()));
}

// Makes the controls and connects them, but leaves the two boxes empty and the options unset. Grid
// row 0 holds the tool buttons, rows 1 and 2 the options; NewKindChoice depends on this
// arrangement.
void TxfmAnlWkr::buildForm() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const CaptionedPanel panel =
        NewCaptionedFilterPanel(this, QStringLiteral("S Z C Z E G Ó Ł Y"), "pnlFiltr", 2);
    pnlFiltrowanie = panel.panel;
    pnlFiltrowanie->SetUnfoldedSize(kUnfoldedSize);
    pnlFiltr = panel.body;
    auto* details = new QGridLayout(pnlFiltr);
    details->setContentsMargins(0, 0, 0, 0);
    auto* menu = new QHBoxLayout;
    // Asks the file name, then writes the chart or its data there.
    const auto saveAs = [this](const char* caption, const char* filter, const char* suffix,
                               bool (TxfmAnlWkr::*write)(const QString&)) {
        // The inner function keeps the bare text pointers after buildForm returns, which holds
        // because they point to string literals. The call through the member pointer is still
        // virtual, so a frame's own SaveBitmap or ExportCsv is the one that runs.
        return [this, caption, filter, suffix, write] {
            const QString name = askSaveFile(this, QString::fromUtf8(caption),
                                             QString::fromUtf8(filter), QString::fromUtf8(suffix));
            if (!name.isEmpty())
                (this->*write)(name);
        };
    };
    AddToolButtons(
        pnlFiltr, menu, this,
        {{&sbDrukujWykres, "sbDrukujWykres", "Drukuj wykres", "document-print",
          [this] { PrintChart(); }},
         {&sbZapiszWykres, "sbZapiszWykres", "Zapisz wykres do pliku graficznego", "document-save",
          saveAs("Zapisz wykres", "Pliki graficzne (*.bmp)", "bmp", &TxfmAnlWkr::SaveBitmap)},
         {&sbEksportujWykres, "sbEksportujWykres", "Eksportuj dane z wykresu do formatu CSV",
          "document-export",
          saveAs("Eksportuj dane", "Pliki danych (*.csv)", "csv", &TxfmAnlWkr::ExportCsv)},
         {&sbPowieksz, "sbPowieksz", "Powiększ", "zoom-in", [this] { ZoomIn(); }},
         {&sbNormalny, "sbNormalny", "100%", "zoom-original", [this] { ZoomNormal(); }},
         {&sbPomniejsz, "sbPomniejsz", "Pomniejsz", "zoom-out", [this] { ZoomOut(); }}});
    menu->addStretch(1);
    details->addLayout(menu, 0, 0, 1, 4);
    ckLegenda = new QCheckBox(QStringLiteral("Pokaż legendę"), pnlFiltr);
    ckLegenda->setObjectName(QStringLiteral("ckLegenda"));
    ckMarks = new QCheckBox(QStringLiteral("Pokaż opisy na wykresie"), pnlFiltr);
    ckMarks->setObjectName(QStringLiteral("ckMarks"));
    cbTypWykresu = new QComboBox(pnlFiltr);
    cbTypWykresu->setObjectName(QStringLiteral("cbTypWykresu"));
    cbJednostka = new QComboBox(pnlFiltr);
    cbJednostka->setObjectName(QStringLiteral("cbJednostka"));
    details->addWidget(ckLegenda, 1, 0);
    details->addWidget(ckMarks, 2, 0);
    details->addWidget(new QLabel(QStringLiteral("Typ wykresu: "), pnlFiltr), 1, 1);
    details->addWidget(cbTypWykresu, 1, 2);
    laJednostka = new QLabel(QStringLiteral("Jednostka: "), pnlFiltr);
    details->addWidget(laJednostka, 2, 1);
    details->addWidget(cbJednostka, 2, 2);
    // The empty column 3 takes the spare width, keeping the options together at the left.
    details->setColumnStretch(3, 1);
    layout->addWidget(pnlFiltrowanie);

    Chart = new QChart;
    Chart->setBackgroundBrush(Qt::white);
    Chart->legend()->setVisible(false);
    // The view's scene takes the chart over, so the chart is deleted with the view and must not be
    // deleted separately.
    ChartView = new QChartView(Chart, this);
    ChartView->setObjectName(QStringLiteral("Chart"));
    ChartView->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(ChartView, 1);
    // The notice shares the chart's stretch factor; as showRead hides one of the two, the other
    // gets the whole place.
    laNotRead = NewNotReadNotice(this);
    layout->addWidget(laNotRead, 1, Qt::AlignVCenter);

    // The signals activated and clicked come only from the user, not from setCurrentIndex or
    // setChecked. ReadSettings can therefore set the controls without starting a read, but has to
    // apply each option itself. With toggled or currentIndexChanged, restoring the settings would
    // trigger these handlers too.
    core::Connect(cbTypWykresu, &QComboBox::activated, this, [this] {
        ShowSeries(cbTypWykresu->currentData().toInt());
        RefreshChart();
    });
    core::Connect(cbJednostka, &QComboBox::activated, this, [this] { RefreshChart(); });
    core::Connect(ckLegenda, &QCheckBox::clicked, this, &TxfmAnlWkr::SetLegendVisible);
    core::Connect(ckMarks, &QCheckBox::clicked, this, &TxfmAnlWkr::SetMarksVisible);
    core::Connect(pnlFiltrowanie, &TXPanel::OnChangeState, this,
                  [this] { FitFoldedContent(pnlFiltrowanie, pnlFiltr); });
}

QString TxfmAnlWkr::setting(const char* key, const char* defaultValue) const {
    return FProfile->ReadChartSetting(QString::number(FChartId), QString::fromLatin1(key),
                                      QString::fromLatin1(defaultValue));
}

// The boxes are filled first, because findData and setCurrentIndex find nothing in an empty box.
// The data is not read here: the first RefreshChart is left to the caller.
void TxfmAnlWkr::ReadSettings() {
    FillChartTypes();
    FillUnits();
    const int type = settingNumber(setting("TYP_WYKRESU", "1"));
    // findData gives -1 for a type the frame does not offer, which leaves the box without a
    // choice.
    cbTypWykresu->setCurrentIndex(cbTypWykresu->findData(type));
    ShowSeries(type);
    // The destructor stores the unit's key while this line takes the number as a position. The two
    // agree because the keys run from 0 without gaps: the default "2" is the third entry,
    // "Miesiąc". A frame with its own units has to keep that numbering.
    cbJednostka->setCurrentIndex(settingNumber(setting("TYP_JEDNOSTKI", "2")));
    ckLegenda->setChecked(setting("POKAZ_LEGENDE", "0") == QLatin1String("1"));
    SetLegendVisible(ckLegenda->isChecked());
    ckMarks->setChecked(setting("POKAZ_OPIS_WARTOSCI", "0") == QLatin1String("1"));
    SetMarksVisible(ckMarks->isChecked());
    // Any value but "0" folds the panel, whereas the two check boxes are set by exactly "1".
    const bool folded = setting("PANEL_SZCZEGOLY", "0") != QLatin1String("0");
    pnlFiltrowanie->SetFolded(folded);
    pnlFiltrowanie->SetPanelSize(folded ? TXPanel::FoldedSize : pnlFiltrowanie->UnfoldedSize());
    FitFoldedContent(pnlFiltrowanie, pnlFiltr);
}

QString TxfmAnlWkr::NotReadNotice() {
    return QStringLiteral("Dane wykresu nie zostały odczytane z bazy danych.");
}

QLabel* TxfmAnlWkr::NewNotReadNotice(QWidget* parent) {
    auto* notice = new QLabel(NotReadNotice(), parent);
    notice->setObjectName(QStringLiteral("chartNotRead"));
    platform::ui::SetNoticeLook(notice);
    notice->setAlignment(Qt::AlignCenter);
    notice->setWordWrap(true);
    notice->hide();
    return notice;
}

// Catches every std::exception that DrawChart lets out, so callers learn of a failure from
// ChartRead() and not from an exception. After a failure the series remain in the chart, empty,
// and the next successful call fills them again.
void TxfmAnlWkr::RefreshChart() {
    try {
        DrawChart();
        showRead(true);
    } catch (const std::exception& e) {
        // The chart gives way to the notice before the box, which then stands over no
        // figure of an earlier read.
        ClearChart();
        showRead(false);
        core::ShowFailure(e, QStringLiteral("Nie można odczytać danych wykresu."));
    }
}

// Empties the series but does not remove them, since ShowSeries finds them by position. Clearing a
// bar series also deletes its QBarSet objects, so a frame that keeps pointers to them must drop
// those in its override.
void TxfmAnlWkr::ClearChart() {
    for (QAbstractSeries* series : Chart->series()) {
        if (auto* pie = qobject_cast<QPieSeries*>(series))
            pie->clear();
        else if (auto* xy = qobject_cast<QXYSeries*>(series))
            xy->clear();
        else if (auto* bars = qobject_cast<QAbstractBarSeries*>(series))
            bars->clear();
    }
}

// The only place that changes m_read, so the flag, the visible widget and the three output buttons
// stay in step. The zoom buttons keep working either way.
void TxfmAnlWkr::showRead(bool read) {
    m_read = read;
    ChartView->setVisible(read);
    laNotRead->setVisible(!read);
    for (platform::ui::TFlatButton* button : {sbDrukujWykres, sbZapiszWykres, sbEksportujWykres})
        button->setEnabled(read);
}

platform::report::Document TxfmAnlWkr::PrintDocument(bool landscape) const {
    using namespace platform::report;
    Report report;
    report.setJobTitle(QStringLiteral("Wykres"))
        .setOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait)
        .setMargins(10);
    // The picture fills the printable width and keeps the view's proportions: with 190 mm of width
    // and a view of 800 by 400, the height is 95 mm. qMax avoids a division by zero for a view
    // without width.
    const double width = report.pageLayout().paintRect(QPageLayout::Millimeter).width();
    const double height = width * ChartView->height() / qMax(1, ChartView->width());
    // The chart drawn at 300 dots per inch.
    const QSize pixels(qRound(width / 25.4 * 300), qRound(height / 25.4 * 300));
    // One inch is 25.4 mm, so 190 mm by 95 mm become 2244 by 1122 pixels. The scene is drawn anew
    // at this size and not enlarged from the screen, which keeps lines and text sharp.
    QImage image(pixels, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is handed to the report.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        ChartView->scene()->render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)),
                                   Chart->sceneBoundingRect());
    }
    report.title().image(image, 0, 0, width, height).center();
    return report.layout();
}

void TxfmAnlWkr::PrintChart() {
    if (!m_read)
        return;
    TfrOrientacjaPapieru dialog(this);
    // Any answer other than 1 prints in portrait.
    const bool landscape = dialog.AskOrientation() == 1;
    core::ShowPrintPreview(PrintDocument(landscape), this);
}

// Type k shows the series added k-th, counting from 0: for type 1 only series[1] stays visible. A
// type outside the list, such as -1, hides them all.
void TxfmAnlWkr::ShowSeries(int chartType) {
    // A pie's legend names a slice per row: in a column at the right each entry is shown
    // whole, where a row above the chart cuts them short.
    Chart->legend()->setAlignment(chartType == 2 ? Qt::AlignRight : Qt::AlignTop);
    const QList<QAbstractSeries*> series = Chart->series();
    for (int i = 0; i < series.size(); ++i)
        series[i]->setVisible(i == chartType);
}

// QMap runs through its keys in ascending order, so the entries follow the keys and not the order
// of insertion.
void TxfmAnlWkr::FillChartTypes() {
    cbTypWykresu->clear();
    for (auto it = FChartTypes.cbegin(); it != FChartTypes.cend(); ++it)
        cbTypWykresu->addItem(it.value(), it.key());
}

void TxfmAnlWkr::FillUnits() {
    cbJednostka->clear();
    for (auto it = FUnits.cbegin(); it != FUnits.cend(); ++it)
        cbJednostka->addItem(it.value(), it.key());
}

bool TxfmAnlWkr::SaveBitmap(const QString& fileName) {
    if (!m_read || fileName.isEmpty() || fileName == QLatin1String("0"))
        return false;
    // Saves the view as it stands on the screen, at its current size and zoom. The format is fixed
    // to BMP whatever extension the name has.
    if (ChartView->grab().save(fileName, "BMP"))
        return true;
    core::ShowAlert(core::AlertError,
                    QStringLiteral("Nie można zapisać wykresu do pliku ") + fileName);
    return false;
}

// Writes the first visible series as two columns separated by a tab. With no visible series it
// returns false and no file is made.
bool TxfmAnlWkr::ExportCsv(const QString& fileName) {
    QAbstractSeries* active = nullptr;
    for (QAbstractSeries* series : Chart->series())
        if (!active && series->isVisible())
            active = series;
    if (!m_read || !active || fileName.isEmpty() || fileName == QLatin1String("0"))
        return false;
    QString text;
    const auto line = [&text](const QString& a, const QString& b) {
        text += a + QLatin1Char('\t') + b + QStringLiteral("\r\n");
    };
    const auto number = [](qreal value) { return platform::db::formatNumber(value); };
    // The header is the axis titles (the bottom one first); the series' points follow, each
    // as its label and value.
    const QList<QAbstractAxis*> vertical = Chart->axes(Qt::Vertical);
    const QList<QAbstractAxis*> horizontal = Chart->axes(Qt::Horizontal);
    line(horizontal.isEmpty() ? QString() : horizontal.first()->titleText(),
         vertical.isEmpty() ? QString() : vertical.first()->titleText());
    // Point labels of bar and line charts are the categories of their category axis.
    QStringList categories;
    for (QAbstractAxis* axis : active->attachedAxes())
        if (auto* category = qobject_cast<QBarCategoryAxis*>(axis))
            categories = category->categories();
    if (auto* pie = qobject_cast<QPieSeries*>(active)) {
        // The legend names a slice by its label without its mark.
        const QList<QLegendMarker*> markers = Chart->legend()->markers(pie);
        const QList<QPieSlice*> slices = pie->slices();
        for (int i = 0; i < slices.size(); ++i)
            line(i < markers.size() ? markers[i]->label() : slices[i]->label(),
                 number(slices[i]->value()));
    } else if (auto* xy = qobject_cast<QXYSeries*>(active)) {
        // Point i takes category i by its position in the series, not by its x value, so the
        // points must follow the order of the categories. Points beyond the last category are
        // labelled with their x.
        const QList<QPointF> points = xy->points();
        for (int i = 0; i < points.size(); ++i)
            line(i < categories.size() ? categories[i] : number(points[i].x()),
                 number(points[i].y()));
    } else if (auto* bars = qobject_cast<QAbstractBarSeries*>(active)) {
        // A set per point in one category is labelled by its set, else by the category.
        for (QBarSet* set : bars->barSets())
            for (int i = 0; i < set->count(); ++i)
                line(categories.size() > 1 && i < categories.size() ? categories[i] : set->label(),
                     number(set->at(i)));
    }
    return WriteExport(fileName, text);
}

// Makes room for the group by shifting rows 1 and 2 of the details grid one column right; each
// call shifts them again. The list must not be empty, because the first button is checked without
// a test. The returned group belongs to the box, and its button ids are the positions in the list.
QButtonGroup* TxfmAnlWkr::NewKindChoice(const QString& caption, const QStringList& items,
                                        int unfoldedSize) {
    auto* details = static_cast<QGridLayout*>(pnlFiltr->layout());
    // The legend and marks switches and the two boxes move one column to the right.
    QList<QPair<QLayoutItem*, QList<int>>> moved;
    // Taking an item out renumbers those behind it, so the loop runs backwards; prepend then
    // restores the original order. Row 0, the tool buttons, stays where it is.
    for (int i = details->count() - 1; i >= 0; --i) {
        int row = 0, column = 0, rows = 0, columns = 0;
        details->getItemPosition(i, &row, &column, &rows, &columns);
        if (row > 0)
            moved.prepend({details->takeAt(i), {row, column + 1, rows, columns}});
    }
    for (const auto& item : moved)
        details->addItem(item.first, item.second[0], item.second[1], item.second[2],
                         item.second[3]);
    details->setColumnStretch(3, 0);
    details->setColumnStretch(4, 1);
    auto* box = new QGroupBox(caption, pnlFiltr);
    box->setObjectName(QStringLiteral("rgNP"));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(4, 0, 4, 0);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i], box);
        group->addButton(radio, i);
        // Two buttons per row: item 3 goes to row 1, column 1.
        grid->addWidget(radio, i / 2, i % 2);
    }
    group->button(0)->setChecked(true);
    details->addWidget(box, 1, 0, 2, 1);
    pnlFiltrowanie->SetUnfoldedSize(unfoldedSize);
    // A folded panel keeps its present height and only remembers the new one for when it is
    // unfolded.
    if (!pnlFiltrowanie->Folded())
        pnlFiltrowanie->SetPanelSize(unfoldedSize);
    FitFoldedContent(pnlFiltrowanie, pnlFiltr);
    return group;
}

// The three bytes put in front are the UTF-8 byte-order mark, by which spreadsheet programs
// recognise the encoding of the Polish letters.
bool TxfmAnlWkr::WriteExport(const QString& fileName, const QString& text) {
    QString error;
    if (!core::WriteFileOver(fileName, QByteArray("\xEF\xBB\xBF") + text.toUtf8(), &error)) {
        core::ShowAlert(core::AlertError, QStringLiteral("Nie można zapisać pliku ") + fileName,
                        error);
        return false;
    }
    return true;
}

void TxfmAnlWkr::ZoomNormal() {
    Chart->zoomReset();
}

// Each step multiplies the current zoom, so a step in and a step out give 1.1 × 0.9 = 0.99;
// ZoomNormal returns to the exact start.
void TxfmAnlWkr::ZoomIn() {
    Chart->zoom(1.1);
}

void TxfmAnlWkr::ZoomOut() {
    Chart->zoom(0.9);
}

void TxfmAnlWkr::SetLegendVisible(bool visible) {
    Chart->legend()->setVisible(visible);
}

// Reaches the hidden series as well, so the labels stay as chosen when the user switches the chart
// type.
void TxfmAnlWkr::SetMarksVisible(bool visible) {
    for (QAbstractSeries* series : Chart->series()) {
        if (auto* pie = qobject_cast<QPieSeries*>(series))
            pie->setLabelsVisible(visible);
        else if (auto* xy = qobject_cast<QXYSeries*>(series))
            xy->setPointLabelsVisible(visible);
        else if (auto* bars = qobject_cast<QAbstractBarSeries*>(series))
            bars->setLabelsVisible(visible);
    }
}

// The range is checked while the index is still signed; -1 cast to size_t would become a huge
// position. Code "M1" with name "Prasa" gives "M1 (Prasa)".
QString TxfmAnlWkr::MachineCaption(const std::vector<TMaszynaChart>& machines, int index) {
    if (index < 0 || index >= static_cast<int>(machines.size()))
        return QString();
    const TMaszynaChart& machine = machines[static_cast<size_t>(index)];
    return machine.FKod + QStringLiteral(" (") + machine.FNazwa + QLatin1Char(')');
}

}  // namespace analyses
