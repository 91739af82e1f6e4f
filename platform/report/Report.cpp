/*
 * Holds the description of a report: page setup, bands with their items, groups, detail sections
 * and the data they print. Nothing is drawn here; the Band methods only record what an item shows
 * and where its value will come from. They return an ItemRef, through which further calls adjust
 * the stored item. Rows are handed out as indexes into a ReportData, by Report::rowsOf for a
 * report's own data and by DetailSection::rowsFor for the rows belonging to one master row. Page
 * setup and groups should be in place before Report::addColumns, which reads both at the time of
 * the call.
 */
#include "platform/report/Report.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <numeric>

#include "platform/ui/ProgramFonts.h"

namespace platform::report {

namespace {

// Headings on the header band at top, fields on the detail band, and the summaries on each
// of the summary bands, the columns scaled to width from left. False when there is nothing
// to lay out.
bool layOutColumns(const QList<Column>& columns, double width, double left, double top,
                   Band& header, Band& detail, const QList<Band*>& summaries) {
    double total = 0;
    for (const Column& column : columns) {
        // A negative width counts as 0, here and in the loop below, so the shares still add up to
        // the full width.
        total += qMax(0.0, column.width);
    }
    // Leaves before any band is touched, and the scale below never divides by 0.
    if (total <= 0 || width <= 0) {
        return false;
    }
    // Column widths are shares, not lengths: widths 10, 20 and 10 laid out over 180 give a scale
    // of 4.5 and columns of 45, 90 and 45.
    const double scale = width / total;
    double x = left;
    for (const Column& column : columns) {
        const double w = qMax(0.0, column.width) * scale;
        // Only the horizontal part of the column's alignment is used. ItemRef::align then keeps
        // the vertical part the item already has.
        const Qt::Alignment horizontal = column.alignment & Qt::AlignHorizontal_Mask;
        const Qt::Alignment align = horizontal ? horizontal : Qt::AlignLeft;
        // The "head:" and "cell:" prefixes let Band::item find a column's items by field name. Two
        // columns on the same field share a name, and the lookup then gives the first.
        header.text(column.title, x, top, w)
            .name(QStringLiteral("head:") + column.field)
            .bold()
            .wrap()
            .stretch()
            .align(align);
        // Cells start at 0 on their band; top moves only the headings.
        detail.field(column.field, x, 0, w)
            .name(QStringLiteral("cell:") + column.field)
            .wrap()
            .stretch()
            .decimals(column.decimals)
            .align(align);
        // The total takes the same x and width as the cells, so it stands in line under them on
        // each summary band.
        if (column.summary) {
            for (Band* band : summaries) {
                band->summary(*column.summary, column.field, x, 0, w)
                    .bold()
                    .decimals(column.decimals)
                    .align(align);
            }
        }
        x += w;
    }
    return true;
}

}  // namespace

// Accepts either the encoded bytes of a picture or the path of one. No value, a blank path and
// data that cannot be read all end in a null image, so callers test isNull and need no error
// handling.
QImage ImageFromValue(const QVariant& value, const QString& folder) {
    if (!value.isValid() || value.isNull()) {
        return QImage();
    }
    if (value.typeId() == QMetaType::QByteArray) {
        return QImage::fromData(value.toByteArray());
    }
    const QString path = value.toString().trimmed();
    if (path.isEmpty()) {
        return QImage();
    }
    const QFileInfo file(path);
    // A relative path is looked up in the folder. Without a folder it is left as it is and
    // resolves against the process's working directory.
    return QImage(file.isAbsolute() || folder.isEmpty() ? path : QDir(folder).filePath(path));
}

// Like the setters below, writes straight into the item stored in the band and returns the same
// reference, so calls can be chained. The name is what Band::item and BandContext::item search
// for.
ItemRef& ItemRef::name(const QString& name) {
    m_item->name = name;
    return *this;
}

ItemRef& ItemRef::font(const QFont& font) {
    m_item->font = font;
    return *this;
}

ItemRef& ItemRef::family(const QString& family) {
    m_item->family = family;
    return *this;
}

ItemRef& ItemRef::size(double points) {
    m_item->pointSize = points;
    return *this;
}

ItemRef& ItemRef::bold(bool on) {
    m_item->bold = on;
    return *this;
}

ItemRef& ItemRef::italic(bool on) {
    m_item->italic = on;
    return *this;
}

// An axis the caller leaves out keeps its present setting. On an item aligned left and centred
// vertically, align(Qt::AlignRight) gives right and still centred vertically. This is what lets
// left, center and right change one axis only.
ItemRef& ItemRef::align(Qt::Alignment alignment) {
    if (!(alignment & Qt::AlignVertical_Mask)) {
        alignment |= m_item->alignment & Qt::AlignVertical_Mask;
    }
    if (!(alignment & Qt::AlignHorizontal_Mask)) {
        alignment |= m_item->alignment & Qt::AlignHorizontal_Mask;
    }
    m_item->alignment = alignment;
    return *this;
}

ItemRef& ItemRef::left() {
    return align(Qt::AlignLeft);
}

ItemRef& ItemRef::center() {
    return align(Qt::AlignHCenter);
}

ItemRef& ItemRef::right() {
    return align(Qt::AlignRight);
}

ItemRef& ItemRef::wrap(bool on) {
    m_item->wordWrap = on;
    return *this;
}

ItemRef& ItemRef::stretch(bool on) {
    m_item->stretch = on;
    return *this;
}

ItemRef& ItemRef::frame(const Frame& frame) {
    m_item->frame = frame;
    return *this;
}

ItemRef& ItemRef::color(const QColor& color) {
    m_item->color = color;
    return *this;
}

ItemRef& ItemRef::background(const QColor& color) {
    m_item->background = color;
    return *this;
}

ItemRef& ItemRef::decimals(int decimals) {
    m_item->decimals = decimals;
    return *this;
}

ItemRef& ItemRef::keepAspect(bool on) {
    m_item->keepAspect = on;
    return *this;
}

ItemRef& ItemRef::showText(bool on) {
    m_item->showText = on;
    return *this;
}

ItemRef& ItemRef::visible(bool on) {
    m_item->visible = on;
    return *this;
}

// A negative height is stored as 0.
Band& Band::setHeight(double height) {
    m_height = qMax(0.0, height);
    return *this;
}

Band& Band::setFont(const QFont& font) {
    m_font = font;
    return *this;
}

Band& Band::setFrame(const Frame& frame) {
    m_frame = frame;
    return *this;
}

Band& Band::setBackground(const QColor& color) {
    m_background = color;
    return *this;
}

Band& Band::setBeforePrint(BeforePrint hook) {
    m_beforePrint = std::move(hook);
    return *this;
}

Band& Band::setPrintOnFirstPage(bool on) {
    m_onFirstPage = on;
    return *this;
}

Band& Band::setPrintOnLastPage(bool on) {
    m_onLastPage = on;
    return *this;
}

// All the item-making methods below go through here. The reference is taken from the element in
// the container, because the local item has been moved from and ends with this call.
ItemRef Band::add(ItemKind kind, double left, double top, double width, double height) {
    Item item;
    item.kind = kind;
    item.rect = QRectF(left, top, width, height);
    m_items.push_back(std::move(item));
    return ItemRef(m_items.back());
}

ItemRef Band::text(const QString& text, double left, double top, double width, double height) {
    ItemRef ref = add(ItemKind::Text, left, top, width, height);
    ref->text = text;
    return ref;
}

// Only the field's name is stored. Its value is not looked up here, so the layout can be made
// before the data is set.
ItemRef Band::field(const QString& field, double left, double top, double width, double height) {
    ItemRef ref = add(ItemKind::Text, left, top, width, height);
    ref->source = TextSource::Field;
    ref->field = field;
    return ref;
}

// Shares the field member with plain fields; the Aggregate source is what marks it as a total over
// rows and not the value of one row.
ItemRef Band::summary(Summary kind, const QString& field, double left, double top, double width,
                      double height) {
    ItemRef ref = add(ItemKind::Text, left, top, width, height);
    ref->source = TextSource::Aggregate;
    ref->summary = kind;
    ref->field = field;
    return ref;
}

// The format goes into the text member, which a fixed text uses for its wording; the source tells
// the two apart. The height is recorded as 0, since the caller gives none.
ItemRef Band::pageNumber(double left, double top, double width, const QString& format) {
    ItemRef ref = add(ItemKind::Text, left, top, width, 0);
    ref->source = TextSource::PageNumber;
    ref->text = format;
    return ref;
}

ItemRef Band::function(TextFunction function, double left, double top, double width,
                       double height) {
    ItemRef ref = add(ItemKind::Text, left, top, width, height);
    ref->source = TextSource::Function;
    ref->function = std::move(function);
    return ref;
}

// The rectangle holds the start point and the signed distance to the end point. A line from (10,
// 5) to (0, 5) has width -10 and height 0, so code reading it must not treat the rectangle as
// normalised or skip it as empty.
ItemRef Band::line(double x1, double y1, double x2, double y2, double width) {
    ItemRef ref = add(ItemKind::Line, x1, y1, x2 - x1, y2 - y1);
    ref->lineWidth = width;
    return ref;
}

// Starts with a frame on all sides; a later call of frame on the result replaces it.
ItemRef Band::box(double left, double top, double width, double height) {
    ItemRef ref = add(ItemKind::Box, left, top, width, height);
    ref->frame = Frame::all();
    return ref;
}

ItemRef Band::image(const QImage& image, double left, double top, double width, double height) {
    ItemRef ref = add(ItemKind::Image, left, top, width, height);
    ref->image = image;
    return ref;
}

// Image items use the same source values as text items, so the item's kind has to be looked at
// together with its source.
ItemRef Band::imageField(const QString& field, double left, double top, double width,
                         double height) {
    ItemRef ref = add(ItemKind::Image, left, top, width, height);
    ref->source = TextSource::Field;
    ref->field = field;
    return ref;
}

// The callback is stored apart from the one for text, in imageFunction, although both are marked
// with the source Function.
ItemRef Band::imageFunction(ImageFunction function, double left, double top, double width,
                            double height) {
    ItemRef ref = add(ItemKind::Image, left, top, width, height);
    ref->source = TextSource::Function;
    ref->imageFunction = std::move(function);
    return ref;
}

// The data is stored without being encoded, so text that the symbology refuses is not noticed
// here.
ItemRef Band::barcode(BarcodeType type, const QString& data, double left, double top, double width,
                      double height) {
    ItemRef ref = add(ItemKind::Barcode, left, top, width, height);
    ref->barcode = type;
    ref->text = data;
    return ref;
}

ItemRef Band::barcodeField(BarcodeType type, const QString& field, double left, double top,
                           double width, double height) {
    ItemRef ref = add(ItemKind::Barcode, left, top, width, height);
    ref->barcode = type;
    ref->source = TextSource::Field;
    ref->field = field;
    return ref;
}

// Returns the first item with the name, or null when there is none. The pointer leads to the
// stored item, so changes through it alter the band itself.
Item* Band::item(const QString& name) {
    for (Item& item : m_items) {
        if (item.name == name) {
            return &item;
        }
    }
    return nullptr;
}

Group::Group(const QString& field) : m_field(field) {}

Group& Group::setKey(KeyFunction key) {
    m_key = std::move(key);
    return *this;
}

// A key function takes precedence, and the field is then not read at all. Without one, the key is
// the text of the field in that row.
QString Group::key(const ReportData& data, int row) const {
    return m_key ? m_key(data, row) : data.text(row, m_field);
}

Group& Group::setNewPage(bool on) {
    m_newPage = on;
    return *this;
}

// The item can be changed through the result although the method is const. Null means that no item
// has the name, so callers must check before using it.
Item* BandContext::item(const QString& name) const {
    for (Item& item : m_items) {
        if (item.name == name) {
            return &item;
        }
    }
    return nullptr;
}

QFont TahomaFont(double points, bool bold) {
    return ui::ProgramFont(QStringLiteral("Tahoma"), points, bold);
}

Report::Report() : m_font(QStringLiteral("Arial"), 8) {}

Report& Report::setJobTitle(const QString& title) {
    m_title = title;
    return *this;
}

Report& Report::setPageSize(QPageSize::PageSizeId size) {
    m_pageSize = size;
    return *this;
}

Report& Report::setOrientation(QPageLayout::Orientation orientation) {
    m_orientation = orientation;
    return *this;
}

Report& Report::setMargins(double all) {
    return setMargins(all, all, all, all);
}

Report& Report::setMargins(double left, double top, double right, double bottom) {
    m_margins = QMarginsF(left, top, right, bottom);
    return *this;
}

// The minimum margins are given as 0, so that QPageLayout does not hold the report's margins to a
// larger limit.
QPageLayout Report::pageLayout() const {
    return QPageLayout(QPageSize(m_pageSize), m_orientation, m_margins, QPageLayout::Millimeter,
                       QMarginsF(0, 0, 0, 0));
}

// The paper size comes in portrait and is turned for landscape before the margins are taken off.
// A4 landscape with margins of 10 mm gives 297 - 20 by 210 - 20, that is 277 x 190. Margins are
// not checked against the paper, so oversized ones give a negative size.
QSizeF Report::printableSize() const {
    QSizeF paper = QPageSize(m_pageSize).size(QPageSize::Millimeter);
    if (m_orientation == QPageLayout::Landscape) {
        paper.transpose();
    }
    return QSizeF(paper.width() - m_margins.left() - m_margins.right(),
                  paper.height() - m_margins.top() - m_margins.bottom());
}

Report& Report::setFont(const QFont& font) {
    m_font = font;
    return *this;
}

Report& Report::setData(ReportData data) {
    m_data = std::move(data);
    return *this;
}

Report& Report::setRowFilter(std::function<bool(const ReportData&, int)> filter) {
    m_rowFilter = std::move(filter);
    return *this;
}

Group& Report::addGroup(const QString& field) {
    m_groups.emplace_back(field);
    return m_groups.back();
}

// A width of 0 or less stands for the space from left to the right margin. It is worked out now,
// so a later change of page size, orientation or margins does not move the columns.
void Report::addColumns(const QList<Column>& columns, double width, double left) {
    if (width <= 0) {
        width = printableSize().width() - left;
    }
    QList<Band*> summaries;
    // Only groups that exist at this moment get the column totals in their footers; one added
    // afterwards has to be given its own.
    for (Group& group : m_groups) {
        summaries.append(&group.footer());
    }
    summaries.append(&m_summary);
    // The layout runs first, as the left operand. The line under the headings is added only if
    // something was laid out and the caller has not already framed the band.
    if (layOutColumns(columns, width, left, 0, m_columnHeader, m_detail, summaries) &&
        !m_columnHeader.frame().any()) {
        m_columnHeader.setFrame(Frame::bottomLine(0.4));
    }
}

// Without a filter every row prints. DetailSection::rowsFor also calls this with data other than
// the report's own, so a filter must read the data it is given.
bool Report::printsRow(const ReportData& data, int row) const {
    return !m_rowFilter || m_rowFilter(data, row);
}

// The result lists row numbers in their original order and copies no data. If the filter refuses
// row 1 of three, it is {0, 2}.
QVector<int> Report::rowsOf(const ReportData& data) const {
    QVector<int> rows;
    rows.reserve(data.rowCount());
    for (int row = 0; row < data.rowCount(); ++row) {
        if (printsRow(data, row)) {
            rows.append(row);
        }
    }
    return rows;
}

Report& Report::setImageFolder(const QString& folder) {
    m_imageFolder = folder;
    return *this;
}

// The sections are kept in a std::list, so the returned reference stays valid when more sections
// are added.
DetailSection& Report::addDetail(const QString& name) {
    m_sections.emplace_back(name);
    return m_sections.back();
}

// A part prints the current master row itself on a band of its own: the m_masterRow flag makes
// linkedRows hand back that one row. The band is returned, not the section, since the part needs
// no data of its own.
Band& Report::addPart(const QString& name) {
    DetailSection& section = addDetail(name);
    section.m_masterRow = true;
    return section.detail();
}

// The report is moved into shared ownership, so further changes have to go through the section.
// With neither setData nor setRows on the section, the sub-report prints its own data.
DetailSection& Report::addSubReport(const QString& name, Report report) {
    DetailSection& section = addDetail(name);
    section.m_subReport = std::make_shared<Report>(std::move(report));
    return section;
}

namespace {

// Walks the tree of sections depth first. A section with a sub-report contributes that report's
// bands, which include those of its sections, and its own header, detail, footer and nested
// sections are passed over.
void collectBands(std::list<DetailSection>& sections, QList<Band*>& bands) {
    for (DetailSection& section : sections) {
        if (Report* report = section.subReport()) {
            bands.append(report->bands());
        } else {
            bands << &section.header() << &section.detail() << &section.footer();
            collectBands(section.sections(), bands);
        }
    }
}

}  // namespace

// The pointers lead into this report and its sub-reports and own nothing, so they must not outlive
// them. The fixed bands come first, then each group's header and footer, then the sections.
QList<Band*> Report::bands() {
    QList<Band*> bands{&m_pageHeader, &m_titleBand, &m_columnHeader,
                       &m_detail,     &m_summary,   &m_pageFooter};
    for (Group& group : m_groups) {
        bands << &group.header() << &group.footer();
    }
    collectBands(m_sections, bands);
    return bands;
}

DetailSection::DetailSection(QString name) : m_name(std::move(name)) {}

// Links the rows by comparing the text of two fields, masterField in the master row and
// detailField here. It replaces a function given to setRows, so the later of the two calls
// decides.
DetailSection& DetailSection::setData(ReportData data, const QString& masterField,
                                      const QString& detailField) {
    m_data = std::move(data);
    m_masterField = masterField;
    m_detailField = detailField;
    m_linked = true;
    m_rows = nullptr;
    // The index holds row numbers of the previous data and would point at wrong rows if it were
    // kept.
    m_index.reset();
    return *this;
}

DetailSection& DetailSection::setRows(RowsFunction rows) {
    m_rows = std::move(rows);
    m_linked = false;
    m_data = ReportData();
    m_index.reset();
    return *this;
}

// The sub-report's filter is applied here only to rows that the section supplies by function or
// link. Rows from the sub-report's own data have already passed it in rowsOf.
LinkedRows DetailSection::rowsFor(const ReportData& master, int row) const {
    LinkedRows linked = linkedRows(master, row);
    if (m_subReport && (m_rows || m_linked)) {
        linked.rows.erase(
            std::remove_if(linked.rows.begin(), linked.rows.end(),
                           [&](int r) { return !m_subReport->printsRow(linked.data, r); }),
            linked.rows.end());
    }
    return linked;
}

// The first source that applies wins: the master row itself, the rows function, the link, then the
// sub-report's own data.
LinkedRows DetailSection::linkedRows(const ReportData& master, int row) const {
    if (m_masterRow) {
        return {master, QVector<int>{row}};
    }
    if (m_rows) {
        ReportData data = m_rows(master, row);
        // All rows the function returned are used, so three rows give {0, 1, 2}. The count is read
        // before the data is moved into the result.
        QVector<int> rows(data.rowCount());
        std::iota(rows.begin(), rows.end(), 0);
        return {std::move(data), std::move(rows)};
    }
    if (m_linked) {
        // Built at the first request and kept, so each further master row costs one hash lookup
        // and not a pass over all the detail rows. Detail keys A, B, A give A -> {0, 2} and B ->
        // {1}, with the rows of a key in data order.
        if (!m_index) {
            auto index = std::make_shared<QHash<QString, QVector<int>>>();
            for (int r = 0; r < m_data.rowCount(); ++r) {
                const QString key = m_data.text(r, m_detailField);
                // Rows without a key belong to no master row and stay out of the index.
                if (!key.isEmpty()) {
                    (*index)[key].append(r);
                }
            }
            m_index = std::move(index);
        }
        const QString key = master.text(row, m_masterField);
        // An empty master key matches nothing, and a key missing from the index gives an empty
        // list.
        return {m_data, key.isEmpty() ? QVector<int>() : m_index->value(key)};
    }
    // An unlinked sub-report does not look at the master row, so it gets the same rows under each
    // one.
    if (m_subReport) {
        return {m_subReport->data(), m_subReport->rowsOf(m_subReport->data())};
    }
    return {};
}

DetailSection& DetailSection::setPrintIfEmpty(bool on) {
    m_printIfEmpty = on;
    return *this;
}

DetailSection& DetailSection::setRepeatHeader(bool on) {
    m_repeatHeader = on;
    return *this;
}

// Nested sections can go to any depth; collectBands follows them by recursion.
DetailSection& DetailSection::addDetail(const QString& name) {
    m_sections.emplace_back(name);
    return m_sections.back();
}

// Unlike Report::addColumns, this needs a real width, as a section does not know the page; with 0
// or less nothing is laid out. It also draws no line under the headings. The totals go on the
// section's own footer, and top leaves room above the headings for other items.
void DetailSection::addColumns(const QList<Column>& columns, double width, double left,
                               double top) {
    layOutColumns(columns, width, left, top, m_header, m_detail, {&m_footer});
}

}  // namespace platform::report
