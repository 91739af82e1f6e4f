#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QVector>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <optional>

#include "platform/report/Barcode.h"
#include "platform/report/ReportData.h"

// A band report, described once and laid out on pages with QPainter (ReportDocument.h),
// then shown, printed, saved as PDF or exported (ReportOutput.h). All lengths are in
// millimetres; an item's position is counted from the top left corner of its band, whose
// left edge is the page's left margin.
//
//     Report report;
//     report.setJobTitle("Maszyny").setOrientation(QPageLayout::Landscape).setMargins(10);
//     report.setData(ReportData(query.data()));
//     report.title().text("Wykaz maszyn", 0, 0, 0).size(12).bold().center();
//     report.addGroup("DZIAL").header().field("DZIAL", 0, 1, 80).bold();
//     report.addColumns({{"Nr inw.", "NR_INW", 25}, {"Nazwa", "NAZWA", 80},
//                        {"Wartość", "WARTOSC", 25, Qt::AlignRight, Summary::Sum, 2}});
//     report.pageFooter().pageNumber(0, 2, 0).center();
//     PreviewDocument(report.layout(), this);   // ReportOutput.h
//
// Rows of other datasets print under each row of the report as detail sections, linked to
// the row by a key (or computed for it by the caller), each with its own header and footer;
// a sub-report is a section laid out by a whole report of its own. They print after the
// row's detail band, in the order added, and may have sections of their own:
//
//     DetailSection& parts = report.addDetail("fdbCzesci");
//     parts.setData(ReportData(partsQuery.data()), "ID_MAS", "ID_MAS_M2C");
//     parts.header().text("CZĘŚCI", 0, 0, 0).bold();
//     parts.addColumns({{"Kod", "KOD_CZE", 20}, {"Nazwa", "NAZWA_CZE", 80}}, 190, 0, 5);
namespace platform::report {

// Tahoma, the face of printed grids, at a size: the program's own Tahoma (Wine's, which
// the application object registers at start: platform/ui/ProgramFonts.h).
QFont TahomaFont(double points, bool bold = false);

// The width in millimetres that a text item needs to show text on one line in font (its
// padding included), measured as the layout measures: for boxes sized to their text.
double TextWidth(const QString& text, const QFont& font);

// The width in millimetres that the widest word of the texts needs in font (TextWidth of
// that word): the least width of a column that breaks no word.
double LongestWordWidth(const QStringList& texts, const QFont& font);

// Widths of table columns that fill total: where their least widths fit, each column gets
// at least its least width and the rest is shared in proportion to the asked widths;
// where they do not, the least widths scaled down to total.
QVector<double> FitColumnWidths(const QVector<double>& asked, const QVector<double>& least,
                                double total);

// One column of a printed list: its heading, the width the screen gives it and the texts
// it prints.
struct ListColumn {
    QString title;
    double asked = 0;
    QStringList cells;
};

// Widths of a printed list's columns that fill total, in proportion to the asked widths
// where there is room. No column is narrower than the longest word of its heading and its
// texts while those fit; where they do not, the columns whose texts wrap at blanks give up
// their room first, so that a value without blanks (a date, a number, an amount, a code)
// breaks only when its column cannot get its width even then. Headings in headFont, texts
// in cellFont.
QVector<double> FitListColumns(const QList<ListColumn>& columns, const QFont& headFont,
                               const QFont& cellFont, double total);

enum class BandKind {
    PageHeader,    // at the top of every page
    Title,         // once, on the first page under the page header
    ColumnHeader,  // on every page under the page header (and the title)
    GroupHeader,   // where a group begins
    Detail,        // once per data row
    GroupFooter,   // where a group ends
    Summary,       // once, after the last row
    PageFooter,    // at the bottom of every page
    DetailHeader,  // before the rows of a detail section (and a sub-report's title and heads)
    DetailFooter,  // after them (and a sub-report's summary)
};

enum class Summary { Sum, Count, Min, Max, Average };

enum class ItemKind { Text, Line, Box, Image, Barcode };

// Where the text of a text item (or the data of a bar code) comes from.
enum class TextSource {
    Fixed,       // the item's text
    Field,       // the field of the current row
    Aggregate,   // a summary of a field over the band's rows (see BandContext::rows)
    PageNumber,  // the item's text with "%1" the page and "%2" the number of pages
    Function,    // the item's function of the band's context
};

// Rules around a rectangle.
struct Frame {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    double width = 0.2;
    QColor color = Qt::black;

    static Frame all(double width = 0.2) { return {true, true, true, true, width}; }
    static Frame topLine(double width = 0.2) { return {false, true, false, false, width}; }
    static Frame bottomLine(double width = 0.2) { return {false, false, false, true, width}; }
    bool any() const { return left || top || right || bottom; }
};

class BandContext;
using TextFunction = std::function<QString(const BandContext&)>;
using ImageFunction = std::function<QImage(const BandContext&)>;

// The picture of a value: the image a blob holds, or the image file a text names (a
// relative path taken from folder). A null image when there is none or it cannot be read.
QImage ImageFromValue(const QVariant& value, const QString& folder = QString());

// One element of a band. Text items: a height of 0 is one line of their font; a width of
// 0 or less reaches the band's right edge. A line runs from the rectangle's top left to
// its bottom right corner. An image comes from the item (Fixed), from the field of the
// current row (Field: a blob or a file, see ImageFromValue) or from its function.
struct Item {
    ItemKind kind = ItemKind::Text;
    QString name;
    QRectF rect;
    TextSource source = TextSource::Fixed;
    QString text;
    QString field;
    Summary summary = Summary::Sum;
    TextFunction function;
    // Numbers of a field or a summary: -1 as the program writes numbers, else that many
    // decimal places.
    int decimals = -1;
    // The font: the item's own, else the band's, else the report's; then the family,
    // size and style below, where set, change it.
    std::optional<QFont> font;
    QString family;
    double pointSize = 0;
    std::optional<bool> bold;
    std::optional<bool> italic;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    // Grows downwards to show all its text; the band grows with it, and the item's frame
    // then reaches the band's bottom (so that the cells of a row end level).
    bool stretch = false;
    Frame frame;
    QColor color = Qt::black;
    QColor background;  // invalid: none
    double lineWidth = 0.2;
    QImage image;
    ImageFunction imageFunction;
    bool keepAspect = true;
    BarcodeType barcode = BarcodeType::Code128;
    bool showText = true;
    bool visible = true;
};

// Fluent setters of one item of a band, as the band's adders answer it.
class ItemRef {
public:
    explicit ItemRef(Item& item) : m_item(&item) {}

    ItemRef& name(const QString& name);
    ItemRef& font(const QFont& font);
    ItemRef& family(const QString& family);
    ItemRef& size(double points);
    ItemRef& bold(bool on = true);
    ItemRef& italic(bool on = true);
    ItemRef& align(Qt::Alignment alignment);
    ItemRef& left();
    ItemRef& center();
    ItemRef& right();
    ItemRef& wrap(bool on = true);
    ItemRef& stretch(bool on = true);
    ItemRef& frame(const Frame& frame);
    ItemRef& color(const QColor& color);
    ItemRef& background(const QColor& color);
    ItemRef& decimals(int decimals);
    ItemRef& keepAspect(bool on);
    ItemRef& showText(bool on);
    ItemRef& visible(bool on);

    Item& item() const { return *m_item; }
    Item* operator->() const { return m_item; }

private:
    Item* m_item;
};

// Decides for one printing of a band whether it prints; may change that printing's items.
using BeforePrint = std::function<bool(BandContext&)>;

// One band of the body moves whole to the next page when it does not fit the rest of the
// page; one taller than a page starts where it stands and continues on the next pages,
// split between the lines of its texts (boxes and rules split with them, pictures move
// whole).
class Band {
public:
    explicit Band(BandKind kind = BandKind::Detail) : m_kind(kind) {}

    BandKind kind() const { return m_kind; }

    // The least height; the band is as tall as its items need. A band without items and
    // without height is not printed.
    Band& setHeight(double height);
    double height() const { return m_height; }
    // The font of its items that have none of their own.
    Band& setFont(const QFont& font);
    const std::optional<QFont>& font() const { return m_font; }
    // Rules across the whole band (the printable width).
    Band& setFrame(const Frame& frame);
    const Frame& frame() const { return m_frame; }
    Band& setBackground(const QColor& color);
    const QColor& background() const { return m_background; }
    Band& setBeforePrint(BeforePrint hook);
    const BeforePrint& beforePrint() const { return m_beforePrint; }
    // Page header and footer: whether they print on the first and on the last page.
    Band& setPrintOnFirstPage(bool on);
    Band& setPrintOnLastPage(bool on);
    bool printOnFirstPage() const { return m_onFirstPage; }
    bool printOnLastPage() const { return m_onLastPage; }

    ItemRef text(const QString& text, double left, double top, double width, double height = 0);
    ItemRef field(const QString& field, double left, double top, double width, double height = 0);
    ItemRef summary(Summary kind, const QString& field, double left, double top, double width,
                    double height = 0);
    // Default format "Strona %1 z %2".
    ItemRef pageNumber(double left, double top, double width,
                       const QString& format = QStringLiteral("Strona %1 z %2"));
    ItemRef function(TextFunction function, double left, double top, double width,
                     double height = 0);
    ItemRef line(double x1, double y1, double x2, double y2, double width = 0.2);
    // A rectangle: framed on all sides unless changed, filled when given a background.
    ItemRef box(double left, double top, double width, double height);
    ItemRef image(const QImage& image, double left, double top, double width, double height);
    // A picture per row: the field's blob or image file, or what the function answers; an
    // empty area where there is none.
    ItemRef imageField(const QString& field, double left, double top, double width, double height);
    ItemRef imageFunction(ImageFunction function, double left, double top, double width,
                          double height);
    // A bar code of fixed data, or of a field's value in each row.
    ItemRef barcode(BarcodeType type, const QString& data, double left, double top, double width,
                    double height);
    ItemRef barcodeField(BarcodeType type, const QString& field, double left, double top,
                         double width, double height);

    std::deque<Item>& items() { return m_items; }
    const std::deque<Item>& items() const { return m_items; }
    // The first item of that name, or none.
    Item* item(const QString& name);
    bool isUsed() const { return !m_items.empty() || m_height > 0; }

private:
    ItemRef add(ItemKind kind, double left, double top, double width, double height);

    BandKind m_kind;
    double m_height = 0;
    std::optional<QFont> m_font;
    Frame m_frame;
    QColor m_background;
    BeforePrint m_beforePrint;
    bool m_onFirstPage = true;
    bool m_onLastPage = true;
    std::deque<Item> m_items;
};

// A group of consecutive rows with the same key (by default the text of a field): its
// header prints before its first row, its footer after its last. Rows are grouped in the
// order given; the data should be ordered by the groups' keys.
class Group {
public:
    using KeyFunction = std::function<QString(const ReportData& data, int row)>;

    explicit Group(const QString& field = QString());

    const QString& field() const { return m_field; }
    Group& setKey(KeyFunction key);
    QString key(const ReportData& data, int row) const;
    // Each group after the first starts on a new page.
    Group& setNewPage(bool on);
    bool newPage() const { return m_newPage; }

    Band& header() { return m_header; }
    Band& footer() { return m_footer; }
    const Band& header() const { return m_header; }
    const Band& footer() const { return m_footer; }

private:
    QString m_field;
    KeyFunction m_key;
    bool m_newPage = false;
    Band m_header{BandKind::GroupHeader};
    Band m_footer{BandKind::GroupFooter};
};

// One column of a table laid out by Report::addColumns.
struct Column {
    Column(QString title, QString field, double width = 20, Qt::Alignment alignment = Qt::AlignLeft,
           std::optional<Summary> summary = std::nullopt, int decimals = -1)
        : title(std::move(title)),
          field(std::move(field)),
          width(width),
          alignment(alignment),
          summary(summary),
          decimals(decimals) {}

    QString title;
    QString field;
    double width = 20;  // relative: the columns are scaled to the table's width
    Qt::Alignment alignment = Qt::AlignLeft;
    std::optional<Summary> summary;  // printed under the column in group footers and summary
    int decimals = -1;
};

class Document;

// What an item's function and a band's BeforePrint see of one printing of a band.
class BandContext {
public:
    BandContext(const ReportData& data, const Band& band, std::deque<Item>& items, int row,
                const QVector<int>& rows, int page, int line, const ReportData* master = nullptr,
                int masterRow = -1)
        : m_data(data),
          m_band(band),
          m_items(items),
          m_row(row),
          m_rows(rows),
          m_page(page),
          m_line(line),
          m_master(master),
          m_masterRow(masterRow) {}

    const ReportData& data() const { return m_data; }
    const Band& band() const { return m_band; }
    BandKind kind() const { return m_band.kind(); }
    // The current data row: the row of a detail band, the first row of a group's header
    // and the last of its footer; -1 elsewhere.
    int row() const { return m_row; }
    // The rows summaries run over: those of the group in group bands, all printed rows in
    // the other bands but the detail, the current row in the detail.
    const QVector<int>& rows() const { return m_rows; }
    // The page being filled when the band is prepared, from 1 (a band that does not fit
    // there moves on to the next page). Page numbers in print: Band::pageNumber.
    int page() const { return m_page; }
    // The number of the current row among the printed rows, from 1 (0 outside the detail).
    int line() const { return m_line; }
    QString text(const QString& field) const { return m_data.text(m_row, field); }
    QVariant value(const QString& field) const { return m_data.value(m_row, field); }
    // In a detail section or sub-report: the data and row of the row it prints under;
    // none and -1 in the report's own bands.
    const ReportData* master() const { return m_master; }
    int masterRow() const { return m_masterRow; }

    // This printing's copies of the band's items: changes apply to this printing only.
    std::deque<Item>& items() const { return m_items; }
    Item* item(const QString& name) const;

private:
    const ReportData& m_data;
    const Band& m_band;
    std::deque<Item>& m_items;
    int m_row;
    const QVector<int>& m_rows;
    int m_page;
    int m_line;
    const ReportData* m_master;
    int m_masterRow;
};

class Report;

// The rows of a detail section for one row of its master: its data and the rows of it that
// print, in order.
struct LinkedRows {
    ReportData data;
    QVector<int> rows;
};

// Rows of another dataset printed under each row of its master (the report's rows, or the
// rows of the section it belongs to): its header, one detail band per row (followed by the
// row's own sections) and its footer. Summaries of the header and footer run over the
// section's rows of that master row. A sub-report (Report::addSubReport) is a section
// whose bands are those of a report of its own.
class DetailSection {
public:
    using RowsFunction = std::function<ReportData(const ReportData& master, int row)>;

    explicit DetailSection(QString name = QString());

    const QString& name() const { return m_name; }
    // One dataset for all master rows: the rows whose detailField has the text of the
    // master row's masterField (an empty key links no rows). Rows keep their order.
    DetailSection& setData(ReportData data, const QString& masterField, const QString& detailField);
    // The rows of each master row computed by the caller (all of them print).
    DetailSection& setRows(RowsFunction rows);
    // The rows under a master row. Without data or a rows function: a sub-report's own
    // rows; a sub-report's row filter applies to its rows either way. A plain section
    // without data has none.
    LinkedRows rowsFor(const ReportData& master, int row) const;

    // Header and footer print also under a master row without rows here (default: no).
    DetailSection& setPrintIfEmpty(bool on);
    bool printIfEmpty() const { return m_printIfEmpty; }
    // The header (a sub-report's column header) prints again at the top of every page
    // that the rows continue on (default: yes).
    DetailSection& setRepeatHeader(bool on);
    bool repeatHeader() const { return m_repeatHeader; }

    Band& header() { return m_header; }
    Band& detail() { return m_detail; }
    Band& footer() { return m_footer; }
    const Band& header() const { return m_header; }
    const Band& detail() const { return m_detail; }
    const Band& footer() const { return m_footer; }

    // Sections printed under each row of this one (the rows of a sub-report have the
    // sections of its report instead).
    DetailSection& addDetail(const QString& name);
    std::list<DetailSection>& sections() { return m_sections; }
    const std::list<DetailSection>& sections() const { return m_sections; }

    // The report that lays a sub-report out; none for a plain section.
    Report* subReport() { return m_subReport.get(); }
    const Report* subReport() const { return m_subReport.get(); }

    // A table as Report::addColumns lays it: headings on the header band at top, fields
    // on the detail band, summaries on the footer, over width millimetres from left.
    void addColumns(const QList<Column>& columns, double width, double left = 0, double top = 0);

private:
    friend class Report;
    LinkedRows linkedRows(const ReportData& master, int row) const;

    QString m_name;
    ReportData m_data;
    QString m_masterField;
    QString m_detailField;
    bool m_linked = false;
    bool m_masterRow = false;  // a part: the master's own row
    RowsFunction m_rows;
    // Rows by key text, built at the first use of the linked data.
    mutable std::shared_ptr<const QHash<QString, QVector<int>>> m_index;
    bool m_printIfEmpty = false;
    bool m_repeatHeader = true;
    Band m_header{BandKind::DetailHeader};
    Band m_detail{BandKind::Detail};
    Band m_footer{BandKind::DetailFooter};
    std::list<DetailSection> m_sections;
    std::shared_ptr<Report> m_subReport;
};

class Report {
public:
    Report();

    // The title of the print job, of the preview window and of exported HTML.
    Report& setJobTitle(const QString& title);
    const QString& jobTitle() const { return m_title; }
    Report& setPageSize(QPageSize::PageSizeId size);
    Report& setOrientation(QPageLayout::Orientation orientation);
    Report& setMargins(double all);
    Report& setMargins(double left, double top, double right, double bottom);
    // Paper, orientation and margins (millimetres).
    QPageLayout pageLayout() const;
    // The printable area between the margins, in millimetres.
    QSizeF printableSize() const;

    // The font of every item that has none of its own nor a band font. Default Arial 8.
    Report& setFont(const QFont& font);
    const QFont& font() const { return m_font; }

    Report& setData(ReportData data);
    const ReportData& data() const { return m_data; }
    // Leaves rows out of the report (and of its summaries); all rows print without it.
    Report& setRowFilter(std::function<bool(const ReportData& data, int row)> filter);
    // Whether a row prints (the row filter keeps it), and the rows of data that print.
    bool printsRow(const ReportData& data, int row) const;
    QVector<int> rowsOf(const ReportData& data) const;
    // Where image fields find files named by a relative path (default: the working folder).
    Report& setImageFolder(const QString& folder);
    const QString& imageFolder() const { return m_imageFolder; }

    Band& pageHeader() { return m_pageHeader; }
    Band& title() { return m_titleBand; }
    Band& columnHeader() { return m_columnHeader; }
    Band& detail() { return m_detail; }
    Band& summary() { return m_summary; }
    Band& pageFooter() { return m_pageFooter; }
    const Band& pageHeader() const { return m_pageHeader; }
    const Band& title() const { return m_titleBand; }
    const Band& columnHeader() const { return m_columnHeader; }
    const Band& detail() const { return m_detail; }
    const Band& summary() const { return m_summary; }
    const Band& pageFooter() const { return m_pageFooter; }

    // Groups nest in the order they are added (the first is the outermost).
    Group& addGroup(const QString& field);
    std::deque<Group>& groups() { return m_groups; }
    const std::deque<Group>& groups() const { return m_groups; }

    // Sections printed under each row (after its detail band), in the order added.
    DetailSection& addDetail(const QString& name);
    // A further band of each row's own: a section that prints the row itself once under
    // it, in the order of the sections (after the sections added before it, as a row's
    // totals under its items). Its band is the section's detail band. A band taller than
    // a page needs no parts: it continues on the next page, split between text lines.
    Band& addPart(const QString& name);
    // A section laid out by a report of its own: its title and column header before the
    // rows, its groups, detail band (and sections) and summary; its page bands do not
    // print. Its rows are those the section links (setData, setRows), else its own.
    DetailSection& addSubReport(const QString& name, Report report);
    std::list<DetailSection>& sections() { return m_sections; }
    const std::list<DetailSection>& sections() const { return m_sections; }
    // Every band of the report: its own, its groups', its sections' and sub-reports'.
    QList<Band*> bands();

    // Lays a table out: per column a heading on the column header band (bold, wrapped,
    // with a rule below the band), the field on the detail band (wrapped, stretching),
    // and its summary, when it has one, on the footers of the groups added so far and on
    // the summary band. The widths are scaled to fill width (0: the printable width)
    // from left on. The columns' headings and fields are named "head:" and "cell:" with
    // the field appended, so that BeforePrint hooks can find them.
    void addColumns(const QList<Column>& columns, double width = 0, double left = 0);

    // Lays the report out on pages.
    Document layout() const;

private:
    friend class Layouter;

    QString m_title;
    QPageSize::PageSizeId m_pageSize = QPageSize::A4;
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QMarginsF m_margins{10, 10, 10, 10};
    QFont m_font;
    ReportData m_data;
    std::function<bool(const ReportData&, int)> m_rowFilter;
    Band m_pageHeader{BandKind::PageHeader};
    Band m_titleBand{BandKind::Title};
    Band m_columnHeader{BandKind::ColumnHeader};
    Band m_detail{BandKind::Detail};
    Band m_summary{BandKind::Summary};
    Band m_pageFooter{BandKind::PageFooter};
    std::deque<Group> m_groups;
    std::list<DetailSection> m_sections;
    QString m_imageFolder;
};

}  // namespace platform::report
