// Lays a Report out on the pages of a Document: bands in their order, page breaks, page
// headers and footers, groups and summaries, detail sections and sub-reports under each
// row, word wrap and stretching.
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

#include "platform/db/SystemFormats.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportError.h"
#include "platform/ui/ProgramFonts.h"

namespace platform::report {

namespace {

// Texts are measured at this resolution, close to the printer's and the PDF's.
constexpr int kMeasureDpi = 1200;

// A header that stays with a first row taller than a page needs this much of it below.
constexpr double kLeastStart = 10;
// The least height of the part of a band split at a page's end.
constexpr double kLeastPiece = 1;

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
            // The blank a line broke at goes; the paragraph's own end stays as written.
            const bool last = line.textStart() + line.textLength() >= plain.size();
            while (!last && piece.endsWith(QLatin1Char(' '))) {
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

double TextWidth(const QString& text, const QFont& font) {
    return pxToMm(QFontMetricsF(ui::ProgramFont(font), measureDevice()).horizontalAdvance(text)) +
           2 * kTextPadX + 0.01;
}

double LongestWordWidth(const QStringList& texts, const QFont& font) {
    // Only the words of about the longest length can be the widest: the rest are not
    // measured, so that long lists stay quick.
    QStringList words;
    int longest = 0;
    for (const QString& text : texts) {
        for (const QString& word :
             text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
            if (word.size() + 4 < longest)
                continue;
            longest = qMax(longest, static_cast<int>(word.size()));
            words.append(word);
        }
    }
    double widest = 0;
    for (const QString& word : words) {
        if (word.size() + 4 >= longest)
            widest = qMax(widest, TextWidth(word, font));
    }
    return widest;
}

QVector<double> FitColumnWidths(const QVector<double>& asked, const QVector<double>& least,
                                double total) {
    const int count = static_cast<int>(asked.size());
    QVector<double> widths(count, 0.0);
    if (count == 0 || total <= 0) {
        return widths;
    }
    const double leastSum = std::accumulate(least.begin(), least.end(), 0.0);
    if (leastSum >= total) {
        for (int i = 0; i < count; ++i) {
            widths[i] = leastSum > 0 ? least.value(i) * total / leastSum : total / count;
        }
        return widths;
    }
    // Columns that their share would make narrower than their least width keep that width;
    // the others share what is left, until no further column falls short.
    QVector<bool> fixed(count, false);
    for (bool changed = true; changed;) {
        changed = false;
        double room = total;
        double share = 0;
        for (int i = 0; i < count; ++i) {
            if (fixed[i]) {
                room -= least.value(i);
            } else {
                share += qMax(0.0, asked[i]);
            }
        }
        for (int i = 0; i < count; ++i) {
            if (fixed[i]) {
                widths[i] = least.value(i);
                continue;
            }
            widths[i] = share > 0 ? qMax(0.0, asked[i]) * room / share : 0;
            if (widths[i] < least.value(i) - 1e-9) {
                fixed[i] = true;
                changed = true;
            }
        }
    }
    return widths;
}

namespace {

// The width of the widest of the texts in font, each on one line. Only the texts of about
// the longest length can be the widest: the rest are not measured.
double widestText(const QStringList& texts, const QFont& font) {
    int longest = 0;
    for (const QString& text : texts) {
        longest = qMax(longest, static_cast<int>(text.size()));
    }
    double widest = 0;
    for (const QString& text : texts) {
        if (!text.isEmpty() && text.size() + 4 >= longest) {
            widest = qMax(widest, TextWidth(text, font));
        }
    }
    return widest;
}

}  // namespace

QVector<double> FitListColumns(const QList<ListColumn>& columns, const QFont& headFont,
                               const QFont& cellFont, double total) {
    static const QRegularExpression blank(QStringLiteral("\\s"));
    QVector<double> asked;
    QVector<double> whole;  // the widest value without blanks
    QVector<double> words;  // the widest word of the heading and of the wrapping texts
    for (const ListColumn& column : columns) {
        QStringList solid;
        QStringList wrapping;
        for (const QString& cell : column.cells) {
            const QString text = cell.trimmed();
            (text.contains(blank) ? wrapping : solid).append(text);
        }
        asked << qMax(0.0, column.asked);
        whole << widestText(solid, cellFont);
        words << qMax(LongestWordWidth({column.title}, headFont),
                      LongestWordWidth(wrapping, cellFont));
    }
    // A wrapping column that gives up its room still shows a few letters on a line.
    constexpr double kLeastWrapping = 8;
    QVector<double> least(whole.size());
    QVector<double> solidFirst(whole.size());
    double leastSum = 0;
    for (int i = 0; i < least.size(); ++i) {
        least[i] = qMax(whole[i], words[i]);
        solidFirst[i] = qMax(whole[i], qMin(words[i], kLeastWrapping));
        leastSum += least[i];
    }
    // No word breaks where the page has room for them all; else the wrapping texts' first.
    return FitColumnWidths(asked, leastSum <= total ? least : solidFirst, total);
}

// The state of one layout run.
class Layouter {
public:
    explicit Layouter(const Report& report) : m_report(report), m_data(report.data()) {
        m_scope.data = &m_data;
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
    // The data a band prints from, and the row of the master it prints under.
    struct Scope {
        const ReportData* data = nullptr;
        const ReportData* master = nullptr;
        int masterRow = -1;
    };
    // Rows run through bands: the report's own (the title and column header print from
    // startPage), a detail section's or a sub-report's.
    struct Flow {
        Scope scope;
        QVector<int> rows;
        const Band* title = nullptr;
        const Band* header = nullptr;
        bool repeatHeader = false;
        const std::deque<Group>* groups = nullptr;
        const Band* detail = nullptr;
        const std::list<DetailSection>* sections = nullptr;
        const Band* footer = nullptr;
        BandKind headerKind = BandKind::DetailHeader;
        BandKind footerKind = BandKind::DetailFooter;
    };
    // A section header that prints again at the top of the pages its rows continue on.
    struct Running {
        const Band* band;
        Scope scope;
        int row;
        QVector<int> rows;
    };

    // One printing of a band, measured, ready to be placed.
    struct Instance {
        double height = 0;
        QVector<Element> elements;  // relative to the band's top left corner
        QVector<int> pageNumbers;   // indexes of page-number texts among the elements
        QVector<QString> pageFormats;
        QStringList cells;
    };

    std::optional<Instance> prepare(const Band& band, const Scope& scope, int row,
                                    const QVector<int>& rows, int line, bool runHook = true);
    QFont fontOf(const Band& band, const Item& item) const;
    QString textOf(const Item& item, const BandContext& context) const;
    QString aggregate(const Item& item, const ReportData& data, const QVector<int>& rows) const;
    QImage imageOf(const Item& item, const BandContext& context) const;
    void layOutFlow(const Flow& flow);
    void layOutSections(const std::list<DetailSection>& sections, const Scope& master, int row);
    void addBarcode(Instance& instance, const Item& item, const QRectF& rect, const QString& data,
                    const QFont& font) const;

    void startPage();
    void finishPage(bool last);
    void placeAt(Instance& instance, double y);
    // Places a band of the page body, on a new page when it does not fit on this one.
    // reserve: the height that must fit below it on the same page (a header's first row).
    // A band too tall for a page starts on this one and continues on the next ones, split
    // between the lines of its texts.
    void placeBody(std::optional<Instance> instance, BandKind kind, double reserve = 0);
    void record(const Instance& instance, BandKind kind);
    // The lowest place at or above limit (from the band's top) where the band can be
    // split: between the lines of its texts, through boxes and rules, above its pictures.
    // 0 when nothing of it fits above limit.
    double cutPoint(const Instance& instance, double limit) const;
    // Leaves in instance what stands above cut and answers the rest, from its top.
    Instance splitAt(Instance& instance, double cut);
    double bodyBottom() const { return m_paper.height() - m_margins.bottom() - m_footerHeight; }

    const Report& m_report;
    const ReportData& m_data;
    Scope m_scope;
    QVector<Running> m_running;
    Document m_document;
    QSizeF m_paper;
    QMarginsF m_margins;
    double m_width = 0;
    double m_footerHeight = 0;
    double m_y = 0;
    double m_bodyTop = 0;  // where the body of the current page begins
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
    // Measured and drawn with the program's face for the family asked for.
    return ui::ProgramFont(font);
}

QString Layouter::aggregate(const Item& item, const ReportData& data,
                            const QVector<int>& rows) const {
    if (item.summary == Summary::Count) {
        return QString::number(rows.size());
    }
    double sum = 0;
    double low = 0;
    double high = 0;
    int count = 0;
    for (int row : rows) {
        double value = 0;
        if (!data.number(row, item.field, value)) {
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
            if (item.decimals >= 0 && context.data().number(context.row(), item.field, value)) {
                return fixedNumber(value, item.decimals);
            }
            return context.text(item.field);
        }
        case TextSource::Aggregate:
            return aggregate(item, context.data(), context.rows());
        case TextSource::PageNumber:
            return item.text;
        case TextSource::Function:
            return item.function ? item.function(context) : QString();
    }
    return QString();
}

QImage Layouter::imageOf(const Item& item, const BandContext& context) const {
    switch (item.source) {
        case TextSource::Field:
            return ImageFromValue(context.value(item.field), m_report.imageFolder());
        case TextSource::Function:
            return item.imageFunction ? item.imageFunction(context) : QImage();
        default:
            return item.image;
    }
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

std::optional<Layouter::Instance> Layouter::prepare(const Band& band, const Scope& scope, int row,
                                                    const QVector<int>& rows, int line,
                                                    bool runHook) {
    if (!band.isUsed()) {
        return std::nullopt;
    }
    std::deque<Item> items = band.items();
    BandContext context(*scope.data, band, items, row, rows, m_document.pageCount(), line,
                        scope.master, scope.masterRow);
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
        QRectF place{};      // where the item stood as described (a line's normalized)
        double shift = 0;    // moved down by the growth of items above it
        double bottom = 0;   // a stretching text's bottom with the texts of its row
        bool below = false;  // some item stands below it and moves with it
    };
    QVector<Measured> measured;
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
        m.place = item.kind == ItemKind::Line ? item.rect.normalized() : m.rect;
        if (item.kind == ItemKind::Text) {
            const QFontMetricsF metrics(m.font, measureDevice());
            m.lineHeight = pxToMm(metrics.lineSpacing());
            const double inner = m.rect.width() - 2 * kTextPadX;
            m.lines = item.wordWrap ? wrapText(m.text, m.font, inner) : plainLines(m.text);
            const double needed = m.lines.size() * m.lineHeight + 2 * kTextPadY;
            if (m.rect.height() <= 0) {
                m.rect.setHeight(item.stretch ? needed : m.lineHeight + 2 * kTextPadY);
                m.place.setHeight(m.lineHeight + 2 * kTextPadY);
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
        measured.append(m);
    }
    // An item below a stretching item that it overlaps horizontally moves down by that
    // item's growth (and by what moved that item), so that rows laid out at fixed offsets
    // keep their order and spacing. A text sized to its lines is as tall as its face draws
    // them, which may be more than the room left above the next item: the items that start
    // lower move down below it. The stretching texts that start level end level.
    {
        constexpr double eps = 0.01;
        const auto across = [](const QRectF& a, const QRectF& b) {
            if (a.width() < eps) {
                return b.left() < a.left() && a.left() < b.right();
            }
            if (b.width() < eps) {
                return a.left() < b.left() && b.left() < a.right();
            }
            return qMin(a.right(), b.right()) - qMax(a.left(), b.left()) > eps;
        };
        const int count = measured.size();
        QVector<int> order(count);
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return measured[a].place.top() < measured[b].place.top();
        });
        QVector<double> growth(count, 0.0);
        for (int first = 0; first < count;) {
            const double top = measured[order[first]].place.top();
            int end = first;
            while (end < count && measured[order[end]].place.top() - top < eps) {
                ++end;
            }
            double rowBottom = 0;
            for (int k = first; k < end; ++k) {
                Measured& m = measured[order[k]];
                for (int a = 0; a < first; ++a) {
                    Measured& above = measured[order[a]];
                    if (!across(above.place, m.place)) {
                        continue;
                    }
                    if (above.place.bottom() <= m.place.top() + eps) {
                        m.shift = qMax(m.shift, above.shift + growth[order[a]]);
                        above.below = true;
                    }
                    if (above.item->kind == ItemKind::Text && above.item->rect.height() <= 0 &&
                        above.bottom > m.place.top() + m.shift + eps) {
                        m.shift = above.bottom - m.place.top();
                        above.below = true;
                    }
                }
                m.bottom = m.rect.bottom() + m.shift;
                if (m.item->stretch && m.item->kind == ItemKind::Text) {
                    rowBottom = qMax(rowBottom, m.bottom);
                }
            }
            for (int k = first; k < end; ++k) {
                Measured& m = measured[order[k]];
                if (m.item->stretch && m.item->kind == ItemKind::Text) {
                    m.bottom = rowBottom;
                    growth[order[k]] = qMax(0.0, rowBottom - m.shift - m.place.bottom());
                }
            }
            first = end;
        }
    }

    double height = band.height();
    for (Measured& m : measured) {
        m.rect.translate(0, m.shift);
        if (m.item->kind != ItemKind::Line) {
            height = qMax(height, m.item->stretch ? m.bottom : m.rect.bottom());
        } else {
            height = qMax(height, m.place.bottom() + m.shift);
        }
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
                    // Level with the texts of its row, and with the band's bottom where
                    // nothing stands below it.
                    element.rect.setBottom(m.below ? m.bottom : qMax(m.bottom, height));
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
                element.rect = item.rect.translated(0, m.shift);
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
                element.image = imageOf(item, context);
                element.keepAspect = item.keepAspect;
                if (!element.image.isNull()) {
                    instance.elements.append(element);
                }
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
        if (auto instance = prepare(header, m_scope, -1, m_allRows, 0)) {
            placeAt(*instance, m_y);
            m_y += instance->height;
        }
    }
    if (first) {
        if (auto instance = prepare(m_report.title(), m_scope, -1, m_allRows, 0)) {
            placeAt(*instance, m_y);
            m_y += instance->height;
            record(*instance, BandKind::Title);
        }
    }
    if (auto instance = prepare(m_report.columnHeader(), m_scope, -1, m_allRows, 0)) {
        placeAt(*instance, m_y);
        m_y += instance->height;
        record(*instance, BandKind::ColumnHeader);
    }
    // The headers of the sections whose rows go on here; the exports have them already.
    for (const Running& running : m_running) {
        if (auto instance = prepare(*running.band, running.scope, running.row, running.rows, 0)) {
            placeAt(*instance, m_y);
            m_y += instance->height;
        }
    }
    m_bodyTop = m_y;
}

void Layouter::finishPage(bool last) {
    const Band& footer = m_report.pageFooter();
    const bool first = m_document.pageCount() == 1;
    if ((first && !footer.printOnFirstPage()) || (last && !footer.printOnLastPage())) {
        return;
    }
    if (auto instance = prepare(footer, m_scope, -1, m_allRows, 0)) {
        placeAt(*instance, m_paper.height() - m_margins.bottom() - instance->height);
    }
}

void Layouter::placeBody(std::optional<Instance> instance, BandKind kind, double reserve) {
    if (!instance) {
        return;
    }
    constexpr double eps = 1e-6;
    const double pageRoom = bodyBottom() - m_bodyTop;
    if (instance->height + reserve > pageRoom + eps) {
        // What must follow is taller than a page itself: its start is enough.
        reserve = qMin(reserve, kLeastStart);
    }
    record(*instance, kind);
    if (m_bodyUsed && m_y + instance->height + reserve > bodyBottom() + eps) {
        // A band that fits a page moves there whole; a taller one starts here unless
        // nothing of it fits.
        if (instance->height + reserve <= pageRoom + eps ||
            cutPoint(*instance, bodyBottom() - m_y - reserve) <= eps) {
            finishPage(false);
            startPage();
        }
    }
    while (m_y + instance->height > bodyBottom() + eps) {
        const double cut = cutPoint(*instance, bodyBottom() - m_y);
        if (cut <= eps) {
            if (!m_bodyUsed) {
                break;  // nothing of it fits even a page of its own: it prints whole
            }
            finishPage(false);
            startPage();
            continue;
        }
        Instance rest = splitAt(*instance, cut);
        placeAt(*instance, m_y);
        m_bodyUsed = true;
        finishPage(false);
        startPage();
        *instance = std::move(rest);
    }
    placeAt(*instance, m_y);
    m_y += instance->height;
    m_bodyUsed = true;
}

namespace {

// Where the first line of a text stands (millimetres from its band's top), as painted.
double linesTop(const Element& e) {
    const double inner = e.rect.height() - 2 * kTextPadY;
    const double block = e.lines.size() * e.lineHeight;
    if (e.alignment & Qt::AlignBottom) {
        return e.rect.bottom() - kTextPadY - block;
    }
    if (e.alignment & Qt::AlignVCenter) {
        return e.rect.top() + kTextPadY + (inner - block) / 2;
    }
    return e.rect.top() + kTextPadY;
}

// The lines of a text that end above cut.
int linesAbove(const Element& e, double top, double cut) {
    if (e.lineHeight <= 0) {
        return 0;
    }
    return qBound(0, static_cast<int>(std::floor((cut - kTextPadY - top) / e.lineHeight + 1e-6)),
                  static_cast<int>(e.lines.size()));
}

bool crosses(const Element& e, double cut) {
    constexpr double eps = 0.01;
    const QRectF r = e.rect.normalized();
    return r.top() < cut - eps && r.bottom() > cut + eps;
}

}  // namespace

double Layouter::cutPoint(const Instance& instance, double limit) const {
    double cut = limit;
    for (bool moved = true; moved && cut > 0;) {
        moved = false;
        for (const Element& e : instance.elements) {
            if (!crosses(e, cut)) {
                continue;
            }
            double to = cut;
            if (e.type == Element::Type::Image) {
                to = e.rect.top();
            } else if (e.type == Element::Type::Text && !e.lines.isEmpty()) {
                // Between two lines; anywhere below the last one or above the first.
                const double top = linesTop(e);
                const int above = linesAbove(e, top, cut);
                if (above == 0 && top < cut) {
                    to = qMin(cut, top - kTextPadY);
                } else if (above < e.lines.size()) {
                    to = top + above * e.lineHeight + kTextPadY;
                }
            }
            if (to < cut - 1e-6) {
                cut = to;
                moved = true;
            }
        }
    }
    // A sliver is no start: the band then begins on the next page.
    return cut < kLeastPiece ? 0 : cut;
}

Layouter::Instance Layouter::splitAt(Instance& instance, double cut) {
    // The rest begins where the first line left for it begins, so that every line keeps its
    // place relative to the others.
    double origin = cut;
    for (const Element& e : instance.elements) {
        if (e.type == Element::Type::Text && crosses(e, cut)) {
            const double top = linesTop(e);
            const int above = linesAbove(e, top, cut);
            if (above < e.lines.size()) {
                origin = qMin(origin, top + above * e.lineHeight - kTextPadY);
            }
        }
    }
    const auto splitFrame = [](Frame& first, Frame& rest) {
        // A closed box stays closed on both pages; a lone rule stays where it was.
        const bool sides = first.left || first.right;
        first.bottom = first.bottom && sides;
        rest.top = rest.top && sides;
    };
    Instance rest;
    QVector<Element> kept;
    QVector<int> keptNumbers;
    QVector<QString> keptFormats;
    for (int i = 0; i < instance.elements.size(); ++i) {
        const Element& e = instance.elements[i];
        const int number = instance.pageNumbers.indexOf(i);
        const QRectF r = e.rect.normalized();
        if (!crosses(e, cut)) {
            const bool below = r.top() >= cut - 0.01;
            QVector<Element>& list = below ? rest.elements : kept;
            if (number >= 0) {
                (below ? rest.pageNumbers : keptNumbers).append(list.size());
                (below ? rest.pageFormats : keptFormats).append(instance.pageFormats[number]);
            }
            Element moved = e;
            if (below) {
                moved.rect.translate(0, -origin);
            }
            list.append(moved);
            continue;
        }
        Element first = e;
        Element second = e;
        switch (e.type) {
            case Element::Type::Text: {
                const int above = linesAbove(e, linesTop(e), cut);
                first.rect.setBottom(cut);
                first.lines = e.lines.mid(0, above);
                second.rect.setTop(origin);
                second.lines = e.lines.mid(above);
                for (Element* piece : {&first, &second}) {
                    piece->alignment = (e.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
                }
                splitFrame(first.frame, second.frame);
                break;
            }
            case Element::Type::Box:
                first.rect.setBottom(cut);
                second.rect.setTop(origin);
                splitFrame(first.frame, second.frame);
                break;
            case Element::Type::Line: {
                // The part of the rule above the cut, and the rest from the rest's top.
                const QPointF a = e.rect.topLeft();
                const QPointF b = e.rect.bottomRight();
                const auto at = [&](double y) {
                    const double t = (y - a.y()) / (b.y() - a.y());
                    return QPointF(a.x() + t * (b.x() - a.x()), y);
                };
                const QPointF upper = a.y() < b.y() ? a : b;
                const QPointF lower = a.y() < b.y() ? b : a;
                first.rect = QRectF(upper, at(cut));
                second.rect = QRectF(at(origin), lower);
                break;
            }
            case Element::Type::Image:
                break;  // never crosses a cut
        }
        kept.append(first);
        second.rect.translate(0, -origin);
        rest.elements.append(second);
    }
    rest.height = instance.height - origin;
    instance.elements = std::move(kept);
    instance.pageNumbers = std::move(keptNumbers);
    instance.pageFormats = std::move(keptFormats);
    instance.height = cut;
    return rest;
}

void Layouter::layOutFlow(const Flow& flow) {
    const ReportData& data = *flow.scope.data;
    const QVector<int>& rows = flow.rows;
    const int first = rows.isEmpty() ? -1 : rows.first();
    if (flow.title) {
        placeBody(prepare(*flow.title, flow.scope, first, rows, 0), flow.headerKind);
    }
    if (flow.header) {
        double reserve = 0;
        if (first >= 0 && flow.detail) {
            // A header stays with its first row: measured without its hook, not printed.
            if (auto row =
                    prepare(*flow.detail, flow.scope, first, QVector<int>{first}, 1, false)) {
                reserve = row->height;
            }
        }
        placeBody(prepare(*flow.header, flow.scope, first, rows, 0), flow.headerKind, reserve);
    }
    const bool running = flow.header && flow.repeatHeader && flow.header->isUsed();
    if (running) {
        m_running.append({flow.header, flow.scope, first, rows});
    }

    // Where each group level begins: a change of its key or of an outer one.
    static const std::deque<Group> noGroups;
    const std::deque<Group>& groups = flow.groups ? *flow.groups : noGroups;
    const int levels = static_cast<int>(groups.size());
    const int count = rows.size();
    QVector<QVector<bool>> starts(levels, QVector<bool>(count, false));
    for (int k = 0; k < count; ++k) {
        bool outerChanged = k == 0;
        for (int level = 0; level < levels; ++level) {
            const Group& group = groups[static_cast<size_t>(level)];
            if (!outerChanged && group.key(data, rows[k]) != group.key(data, rows[k - 1])) {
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
        return rows.mid(begin, end - begin);
    };

    for (int k = 0; k < count; ++k) {
        const int row = rows[k];
        for (int level = 0; level < levels; ++level) {
            if (!starts[level][k]) {
                continue;
            }
            const Group& group = groups[static_cast<size_t>(level)];
            if (group.newPage() && k > 0 && m_bodyUsed) {
                finishPage(false);
                startPage();
            }
            placeBody(prepare(group.header(), flow.scope, row, groupRows(level, k), 0),
                      BandKind::GroupHeader);
        }
        if (flow.detail) {
            placeBody(prepare(*flow.detail, flow.scope, row, QVector<int>{row}, k + 1),
                      BandKind::Detail);
        }
        if (flow.sections) {
            layOutSections(*flow.sections, flow.scope, row);
        }
        for (int level = levels - 1; level >= 0; --level) {
            if (k + 1 < count && !starts[level][k + 1]) {
                continue;
            }
            placeBody(prepare(groups[static_cast<size_t>(level)].footer(), flow.scope, row,
                              groupRows(level, k), 0),
                      BandKind::GroupFooter);
        }
    }
    if (running) {
        m_running.removeLast();
    }
    if (flow.footer) {
        placeBody(prepare(*flow.footer, flow.scope, rows.isEmpty() ? -1 : rows.last(), rows, 0),
                  flow.footerKind);
    }
}

void Layouter::layOutSections(const std::list<DetailSection>& sections, const Scope& master,
                              int row) {
    for (const DetailSection& section : sections) {
        const LinkedRows linked = section.rowsFor(*master.data, row);
        if (linked.rows.isEmpty() && !section.printIfEmpty()) {
            continue;
        }
        Flow flow;
        flow.scope = {&linked.data, master.data, row};
        flow.rows = linked.rows;
        flow.repeatHeader = section.repeatHeader();
        if (const Report* report = section.subReport()) {
            flow.title = &report->title();
            flow.header = &report->columnHeader();
            flow.groups = &report->groups();
            flow.detail = &report->detail();
            flow.sections = &report->sections();
            flow.footer = &report->summary();
        } else {
            flow.header = &section.header();
            flow.detail = &section.detail();
            flow.sections = &section.sections();
            flow.footer = &section.footer();
        }
        layOutFlow(flow);
    }
}

Document Layouter::run() {
    m_allRows = m_report.rowsOf(m_data);
    if (auto footer = prepare(m_report.pageFooter(), m_scope, -1, m_allRows, 0, false)) {
        m_footerHeight = footer->height;
    }
    startPage();
    Flow flow;
    flow.scope = m_scope;
    flow.rows = m_allRows;
    flow.groups = &m_report.groups();
    flow.detail = &m_report.detail();
    flow.sections = &m_report.sections();
    flow.footer = &m_report.summary();
    flow.footerKind = BandKind::Summary;
    layOutFlow(flow);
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
