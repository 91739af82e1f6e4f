#include "platform/report/Report.h"

#include <QFontDatabase>

namespace platform::report {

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

ItemRef Band::field(const QString& field, double left, double top, double width, double height) {
    ItemRef ref = add(ItemKind::Text, left, top, width, height);
    ref->source = TextSource::Field;
    ref->field = field;
    return ref;
}

ItemRef Band::summary(Summary kind, const QString& field, double left, double top, double width,
                      double height) {
    ItemRef ref = add(ItemKind::Text, left, top, width, height);
    ref->source = TextSource::Aggregate;
    ref->summary = kind;
    ref->field = field;
    return ref;
}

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

ItemRef Band::line(double x1, double y1, double x2, double y2, double width) {
    ItemRef ref = add(ItemKind::Line, x1, y1, x2 - x1, y2 - y1);
    ref->lineWidth = width;
    return ref;
}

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

QString Group::key(const ReportData& data, int row) const {
    return m_key ? m_key(data, row) : data.text(row, m_field);
}

Group& Group::setNewPage(bool on) {
    m_newPage = on;
    return *this;
}

Item* BandContext::item(const QString& name) const {
    for (Item& item : m_items) {
        if (item.name == name) {
            return &item;
        }
    }
    return nullptr;
}

QFont TahomaFont(double points, bool bold) {
    static const QString family = QStringLiteral("Tahoma");
    static const bool registered = [] {
        // Installed faces only: the system may name a substitute "Tahoma" as well.
        if (QFontDatabase::families().contains(family)) {
            return true;
        }
        // Wine keeps its faces outside the fonts the system lists. Only the regular face:
        // Wine's bold one shows thin letters at bold widths, so bold text is the regular
        // face made bold.
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
        return QFontDatabase::families().contains(family);
    }();
    QFont font(registered ? family : QString());
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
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

QPageLayout Report::pageLayout() const {
    return QPageLayout(QPageSize(m_pageSize), m_orientation, m_margins, QPageLayout::Millimeter,
                       QMarginsF(0, 0, 0, 0));
}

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

void Report::addColumns(const QList<Column>& columns, double width, double left) {
    double total = 0;
    for (const Column& column : columns) {
        total += qMax(0.0, column.width);
    }
    if (total <= 0) {
        return;
    }
    if (width <= 0) {
        width = printableSize().width() - left;
    }
    const double scale = width / total;
    double x = left;
    for (const Column& column : columns) {
        const double w = qMax(0.0, column.width) * scale;
        const Qt::Alignment horizontal = column.alignment & Qt::AlignHorizontal_Mask;
        m_columnHeader.text(column.title, x, 0, w)
            .name(QStringLiteral("head:") + column.field)
            .bold()
            .wrap()
            .stretch()
            .align(horizontal ? horizontal : Qt::AlignLeft);
        m_detail.field(column.field, x, 0, w)
            .name(QStringLiteral("cell:") + column.field)
            .wrap()
            .stretch()
            .decimals(column.decimals)
            .align(horizontal ? horizontal : Qt::AlignLeft);
        if (column.summary) {
            for (Group& group : m_groups) {
                group.footer()
                    .summary(*column.summary, column.field, x, 0, w)
                    .bold()
                    .decimals(column.decimals)
                    .align(horizontal ? horizontal : Qt::AlignLeft);
            }
            m_summary.summary(*column.summary, column.field, x, 0, w)
                .bold()
                .decimals(column.decimals)
                .align(horizontal ? horizontal : Qt::AlignLeft);
        }
        x += w;
    }
    if (!m_columnHeader.frame().any()) {
        m_columnHeader.setFrame(Frame::bottomLine(0.4));
    }
}

}  // namespace platform::report
