// Lays a Report out on the pages of a Document: bands in their order, page breaks, page
// headers and footers, groups and summaries, word wrap and stretching.
#include <QFontMetricsF>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/db/SystemFormats.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportError.h"

namespace platform::report {

namespace {

// Texts are measured at this resolution, close to the printer's and the PDF's.
constexpr int kMeasureDpi = 1200;

double pxToMm(double px) {
    return px * 25.4 / kMeasureDpi;
}

double mmToPx(double mm) {
    return mm * kMeasureDpi / 25.4;
}

const QPaintDevice* measureDevice() {
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(kMeasureDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

QString fixedNumber(double value, int decimals) {
    return QString::number(value, 'f', decimals).replace(QLatin1Char('.'), db::decimalSeparator());
}

QString numberText(double value, int decimals) {
    return decimals >= 0 ? fixedNumber(value, decimals) : db::formatNumber(value);
}

// The lines of a text broken to a width (in millimetres).
QStringList wrapText(const QString& text, const QFont& font, double width) {
    QStringList lines;
    const double widthPx = mmToPx(qMax(0.1, width));
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString plain = paragraph;
        plain.remove(QLatin1Char('\r'));
        if (plain.isEmpty()) {
            lines.append(QString());
            continue;
        }
        QTextLayout layout(plain, font, const_cast<QPaintDevice*>(measureDevice()));
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) {
                break;
            }
            line.setLineWidth(widthPx);
            QString piece = plain.mid(line.textStart(), line.textLength());
            while (piece.endsWith(QLatin1Char(' '))) {
                piece.chop(1);
            }
            lines.append(piece);
        }
        layout.endLayout();
    }
    return lines;
}

QStringList plainLines(const QString& text) {
    QString plain = text;
    plain.remove(QLatin1Char('\r'));
    return plain.split(QLatin1Char('\n'));
}

}  // namespace

// The state of one layout run.
class Layouter {
public:
    explicit Layouter(const Report& report) : m_report(report), m_data(report.data()) {
        const QPageLayout layout = report.pageLayout();
        m_paper = QPageSize(layout.pageSize()).size(QPageSize::Millimeter);
        if (layout.orientation() == QPageLayout::Landscape) {
            m_paper.transpose();
        }
        m_margins = layout.margins(QPageLayout::Millimeter);
        m_width = m_paper.width() - m_margins.left() - m_margins.right();
        m_document.m_title = report.jobTitle();
        m_document.m_layout = layout;
    }

    Document run();

private:
    // One printing of a band, measured, ready to be placed.
    struct Instance {
        double height = 0;
        QVector<Element> elements;  // relative to the band's top left corner
        QVector<int> pageNumbers;   // indexes of page-number texts among the elements
        QVector<QString> pageFormats;
        QStringList cells;
    };

    std::optional<Instance> prepare(const Band& band, int row, const QVector<int>& rows, int line,
                                    bool runHook = true);
    QFont fontOf(const Band& band, const Item& item) const;
    QString textOf(const Item& item, const BandContext& context) const;
    QString aggregate(const Item& item, const QVector<int>& rows) const;
    void addBarcode(Instance& instance, const Item& item, const QRectF& rect, const QString& data,
                    const QFont& font) const;

    void startPage();
    void finishPage(bool last);
    void placeAt(Instance& instance, double y);
    // Places a band of the page body, on a new page when it does not fit on this one.
    void placeBody(std::optional<Instance> instance, BandKind kind);
    void record(const Instance& instance, BandKind kind);
    double bodyBottom() const { return m_paper.height() - m_margins.bottom() - m_footerHeight; }

    const Report& m_report;
    const ReportData& m_data;
    Document m_document;
    QSizeF m_paper;
    QMarginsF m_margins;
    double m_width = 0;
    double m_footerHeight = 0;
    double m_y = 0;
    bool m_bodyUsed = false;
    bool m_columnHeaderRecorded = false;
    QVector<int> m_allRows;
    struct PageNumber {
        int page;
        int element;
        QString format;
    };
    QVector<PageNumber> m_pageNumbers;
};

QFont Layouter::fontOf(const Band& band, const Item& item) const {
    QFont font = item.font ? *item.font : band.font() ? *band.font() : m_report.font();
    if (!item.family.isEmpty()) {
        font.setFamily(item.family);
    }
    if (item.pointSize > 0) {
        font.setPointSizeF(item.pointSize);
    }
    if (item.bold) {
        font.setBold(*item.bold);
    }
    if (item.italic) {
        font.setItalic(*item.italic);
    }
    return font;
}

QString Layouter::aggregate(const Item& item, const QVector<int>& rows) const {
    if (item.summary == Summary::Count) {
        return QString::number(rows.size());
    }
    double sum = 0;
    double low = 0;
    double high = 0;
    int count = 0;
    for (int row : rows) {
        double value = 0;
        if (!m_data.number(row, item.field, value)) {
            continue;
        }
        low = count == 0 ? value : qMin(low, value);
        high = count == 0 ? value : qMax(high, value);
        sum += value;
        ++count;
    }
    switch (item.summary) {
        case Summary::Sum:
            return numberText(sum, item.decimals);
        case Summary::Min:
            return count == 0 ? QString() : numberText(low, item.decimals);
        case Summary::Max:
            return count == 0 ? QString() : numberText(high, item.decimals);
        case Summary::Average:
            return count == 0 ? QString() : numberText(sum / count, item.decimals);
        case Summary::Count:
            break;
    }
    return QString();
}

QString Layouter::textOf(const Item& item, const BandContext& context) const {
    switch (item.source) {
        case TextSource::Fixed:
            return item.text;
        case TextSource::Field: {
            double value = 0;
            if (item.decimals >= 0 && m_data.number(context.row(), item.field, value)) {
                return fixedNumber(value, item.decimals);
            }
            return m_data.text(context.row(), item.field);
        }
        case TextSource::Aggregate:
            return aggregate(item, context.rows());
        case TextSource::PageNumber:
            return item.text;
        case TextSource::Function:
            return item.function ? item.function(context) : QString();
    }
    return QString();
}

void Layouter::addBarcode(Instance& instance, const Item& item, const QRectF& rect,
                          const QString& data, const QFont& font) const {
    if (data.isEmpty()) {
        return;
    }
    BarcodeSymbol symbol;
    try {
        symbol = EncodeBarcode(item.barcode, data, item.showText,
                               rect.width() > 0 ? rect.height() / rect.width() : 0);
    } catch (const ReportError&) {
        // Data the symbology refuses prints as plain text, so that the print goes on.
        Element text;
        text.type = Element::Type::Text;
        text.rect = rect;
        text.font = font;
        text.lineHeight = pxToMm(QFontMetricsF(font, measureDevice()).lineSpacing());
        text.lines = QStringList{data};
        text.alignment = Qt::AlignCenter;
        instance.elements.append(text);
        return;
    }
    const QRectF place = BarcodePlace(rect, symbol);
    if (place.isEmpty()) {
        return;
    }
    const double scale = place.width() / symbol.size.width();
    for (const QRectF& bar : symbol.bars) {
        Element box;
        box.type = Element::Type::Box;
        box.rect = QRectF(place.left() + bar.left() * scale, place.top() + bar.top() * scale,
                          bar.width() * scale, bar.height() * scale);
        box.background = item.color.isValid() ? item.color : QColor(Qt::black);
        instance.elements.append(box);
    }
    for (const BarcodeSymbol::Caption& caption : symbol.captions) {
        QFont captionFont = font;
        // zint's font size is the height of the letters' em, in the symbol's units.
        captionFont.setPointSizeF(qMax(1.0, caption.fontSize * scale * 72.0 / 25.4));
        const QFontMetricsF metrics(captionFont, measureDevice());
        const double width = pxToMm(metrics.horizontalAdvance(caption.text)) + 2 * kTextPadX;
        const double ascent = pxToMm(metrics.ascent());
        Element text;
        text.type = Element::Type::Text;
        text.font = captionFont;
        text.lineHeight = pxToMm(metrics.lineSpacing());
        text.rect = QRectF(place.left() + caption.baseline.x() * scale - width / 2,
                           place.top() + caption.baseline.y() * scale - ascent - kTextPadY, width,
                           text.lineHeight + 2 * kTextPadY);
        text.lines = QStringList{caption.text};
        text.alignment = Qt::AlignHCenter | Qt::AlignTop;
        text.clip = false;
        text.color = item.color;
        instance.elements.append(text);
    }
}

std::optional<Layouter::Instance> Layouter::prepare(const Band& band, int row,
                                                    const QVector<int>& rows, int line,
                                                    bool runHook) {
    if (!band.isUsed()) {
        return std::nullopt;
    }
    std::deque<Item> items = band.items();
    BandContext context(m_data, band, items, row, rows, m_document.pageCount(), line);
    if (runHook && band.beforePrint() && !band.beforePrint()(context)) {
        return std::nullopt;
    }

    struct Measured {
        const Item* item;
        QRectF rect;
        QString text;
        QStringList lines;
        QFont font;
        double lineHeight = 0;
        bool clip = false;
    };
    QVector<Measured> measured;
    double height = band.height();
    for (const Item& item : items) {
        if (!item.visible) {
            continue;
        }
        Measured m{&item, item.rect, QString(), QStringList(), fontOf(band, item)};
        if (item.kind == ItemKind::Text || item.kind == ItemKind::Barcode) {
            if (m.rect.width() <= 0) {
                m.rect.setWidth(qMax(0.0, m_width - m.rect.left()));
            }
            m.text = textOf(item, context);
        }
        if (item.kind == ItemKind::Text) {
            const QFontMetricsF metrics(m.font, measureDevice());
            m.lineHeight = pxToMm(metrics.lineSpacing());
            const double inner = m.rect.width() - 2 * kTextPadX;
            m.lines = item.wordWrap ? wrapText(m.text, m.font, inner) : plainLines(m.text);
            const double needed = m.lines.size() * m.lineHeight + 2 * kTextPadY;
            if (m.rect.height() <= 0) {
                m.rect.setHeight(item.stretch ? needed : m.lineHeight + 2 * kTextPadY);
            } else if (item.stretch) {
                m.rect.setHeight(qMax(m.rect.height(), needed));
            }
            const int fit = qMax(1, static_cast<int>(std::floor(
                                        (m.rect.height() - 2 * kTextPadY) / m.lineHeight + 1e-6)));
            if (m.lines.size() > fit) {
                m.lines = m.lines.mid(0, fit);
            }
            for (const QString& text : m.lines) {
                if (pxToMm(metrics.horizontalAdvance(text)) > inner + 0.01) {
                    m.clip = true;
                }
            }
        }
        if (item.kind != ItemKind::Line) {
            height = qMax(height, m.rect.bottom());
        } else {
            height = qMax(height, qMax(item.rect.top(), item.rect.bottom()));
        }
        measured.append(m);
    }

    Instance instance;
    instance.height = height;
    if (band.background().isValid() || band.frame().any()) {
        Element box;
        box.type = Element::Type::Box;
        box.rect = QRectF(0, 0, m_width, height);
        box.background = band.background();
        box.frame = band.frame();
        instance.elements.append(box);
    }
    QVector<const Measured*> texts;
    for (Measured& m : measured) {
        const Item& item = *m.item;
        switch (item.kind) {
            case ItemKind::Text: {
                Element element;
                element.type = Element::Type::Text;
                element.rect = m.rect;
                if (item.stretch) {
                    element.rect.setBottom(qMax(m.rect.bottom(), height));
                }
                element.lines = m.lines;
                element.font = m.font;
                element.lineHeight = m.lineHeight;
                element.alignment = item.alignment;
                element.clip = m.clip;
                element.color = item.color;
                element.background = item.background;
                element.frame = item.frame;
                if (item.source == TextSource::PageNumber) {
                    instance.pageNumbers.append(instance.elements.size());
                    instance.pageFormats.append(item.text);
                }
                instance.elements.append(element);
                texts.append(&m);
                break;
            }
            case ItemKind::Line: {
                Element element;
                element.type = Element::Type::Line;
                element.rect = item.rect;
                element.lineWidth = item.lineWidth;
                element.color = item.color;
                instance.elements.append(element);
                break;
            }
            case ItemKind::Box: {
                Element element;
                element.type = Element::Type::Box;
                element.rect = m.rect;
                element.background = item.background;
                element.frame = item.frame;
                instance.elements.append(element);
                break;
            }
            case ItemKind::Image: {
                Element element;
                element.type = Element::Type::Image;
                element.rect = m.rect;
                element.image = item.image;
                element.keepAspect = item.keepAspect;
                instance.elements.append(element);
                break;
            }
            case ItemKind::Barcode:
                addBarcode(instance, item, m.rect, m.text, m.font);
                break;
        }
    }
    std::stable_sort(texts.begin(), texts.end(), [](const Measured* a, const Measured* b) {
        if (std::abs(a->rect.top() - b->rect.top()) > 0.5) {
            return a->rect.top() < b->rect.top();
        }
        return a->rect.left() < b->rect.left();
    });
    for (const Measured* m : texts) {
        QString text = m->text;
        if (m->item->source == TextSource::PageNumber) {
            text.replace(QLatin1String("%1"), QString::number(m_document.pageCount()));
        }
        instance.cells.append(text);
    }
    return instance;
}

void Layouter::placeAt(Instance& instance, double y) {
    QVector<Element>& page = m_document.m_pages.last();
    const QPointF offset(m_margins.left(), y);
    for (int i = 0; i < instance.elements.size(); ++i) {
        Element element = instance.elements[i];
        element.rect.translate(offset);
        const int pos = instance.pageNumbers.indexOf(i);
        if (pos >= 0) {
            m_pageNumbers.append(
                {m_document.pageCount(), static_cast<int>(page.size()), instance.pageFormats[pos]});
        }
        page.append(std::move(element));
    }
}

void Layouter::record(const Instance& instance, BandKind kind) {
    if (kind == BandKind::PageHeader || kind == BandKind::PageFooter) {
        return;
    }
    if (kind == BandKind::ColumnHeader) {
        if (m_columnHeaderRecorded) {
            return;
        }
        m_columnHeaderRecorded = true;
    }
    m_document.m_records.append({kind, instance.cells});
}

void Layouter::startPage() {
    m_document.m_pages.append(QVector<Element>());
    m_y = m_margins.top();
    m_bodyUsed = false;
    const bool first = m_document.pageCount() == 1;
    const Band& header = m_report.pageHeader();
    if (!first || header.printOnFirstPage()) {
        if (auto instance = prepare(header, -1, m_allRows, 0)) {
            placeAt(*instance, m_y);
            m_y += instance->height;
        }
    }
    if (first) {
        if (auto instance = prepare(m_report.title(), -1, m_allRows, 0)) {
            placeAt(*instance, m_y);
            m_y += instance->height;
            record(*instance, BandKind::Title);
        }
    }
    if (auto instance = prepare(m_report.columnHeader(), -1, m_allRows, 0)) {
        placeAt(*instance, m_y);
        m_y += instance->height;
        record(*instance, BandKind::ColumnHeader);
    }
}

void Layouter::finishPage(bool last) {
    const Band& footer = m_report.pageFooter();
    const bool first = m_document.pageCount() == 1;
    if ((first && !footer.printOnFirstPage()) || (last && !footer.printOnLastPage())) {
        return;
    }
    if (auto instance = prepare(footer, -1, m_allRows, 0)) {
        placeAt(*instance, m_paper.height() - m_margins.bottom() - instance->height);
    }
}

void Layouter::placeBody(std::optional<Instance> instance, BandKind kind) {
    if (!instance) {
        return;
    }
    if (m_bodyUsed && m_y + instance->height > bodyBottom() + 1e-6) {
        finishPage(false);
        startPage();
    }
    placeAt(*instance, m_y);
    m_y += instance->height;
    m_bodyUsed = true;
    record(*instance, kind);
}

Document Layouter::run() {
    for (int row = 0; row < m_data.rowCount(); ++row) {
        if (!m_report.m_rowFilter || m_report.m_rowFilter(m_data, row)) {
            m_allRows.append(row);
        }
    }
    if (auto footer = prepare(m_report.pageFooter(), -1, m_allRows, 0, false)) {
        m_footerHeight = footer->height;
    }

    // Where each group level begins: a change of its key or of an outer one.
    const auto& groups = m_report.groups();
    const int levels = static_cast<int>(groups.size());
    const int count = m_allRows.size();
    QVector<QVector<bool>> starts(levels, QVector<bool>(count, false));
    for (int k = 0; k < count; ++k) {
        bool outerChanged = k == 0;
        for (int level = 0; level < levels; ++level) {
            const Group& group = groups[static_cast<size_t>(level)];
            if (!outerChanged &&
                group.key(m_data, m_allRows[k]) != group.key(m_data, m_allRows[k - 1])) {
                outerChanged = true;
            }
            starts[level][k] = outerChanged;
        }
    }
    auto groupRows = [&](int level, int k) {
        int begin = k;
        while (begin > 0 && !starts[level][begin]) {
            --begin;
        }
        int end = k + 1;
        while (end < count && !starts[level][end]) {
            ++end;
        }
        return m_allRows.mid(begin, end - begin);
    };

    startPage();
    for (int k = 0; k < count; ++k) {
        const int row = m_allRows[k];
        for (int level = 0; level < levels; ++level) {
            if (!starts[level][k]) {
                continue;
            }
            const Group& group = groups[static_cast<size_t>(level)];
            if (group.newPage() && k > 0 && m_bodyUsed) {
                finishPage(false);
                startPage();
            }
            placeBody(prepare(group.header(), row, groupRows(level, k), 0), BandKind::GroupHeader);
        }
        placeBody(prepare(m_report.detail(), row, QVector<int>{row}, k + 1), BandKind::Detail);
        for (int level = levels - 1; level >= 0; --level) {
            if (k + 1 < count && !starts[level][k + 1]) {
                continue;
            }
            placeBody(
                prepare(groups[static_cast<size_t>(level)].footer(), row, groupRows(level, k), 0),
                BandKind::GroupFooter);
        }
    }
    placeBody(prepare(m_report.summary(), -1, m_allRows, 0), BandKind::Summary);
    finishPage(true);

    const QString pages = QString::number(m_document.pageCount());
    for (const PageNumber& number : m_pageNumbers) {
        QString text = number.format;
        text.replace(QLatin1String("%1"), QString::number(number.page));
        text.replace(QLatin1String("%2"), pages);
        Element& element = m_document.m_pages[number.page - 1][number.element];
        element.lines = QStringList{text};
        element.clip = false;
    }
    return std::move(m_document);
}

Document Report::layout() const {
    return Layouter(*this).run();
}

}  // namespace platform::report
