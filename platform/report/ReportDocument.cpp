/*
 * Paints, stores and restores documents that are already laid out: pages of elements measured in
 * millimetres, with their texts already broken into lines, and records for export. Painting runs
 * from paintPage() through the helpers above it, and Scale turns millimetres into pixels of the
 * painter's device, so one document suits devices of different resolution. pageImage() prepares a
 * bitmap and hands it to paintPage(). save() and load() share one binary field order, including
 * that of the two Frame operators, so they must change together.
 */
#include "platform/report/ReportDocument.h"

#include <QDataStream>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QPaintDevice>
#include <QSaveFile>

#include "platform/report/ReportError.h"

namespace platform::report {

namespace {

constexpr quint32 kMagic = 0x5A525054;  // "ZRPT"
// load() accepts exactly this number, so raise it whenever the order or type of a saved field
// changes; otherwise older files would be read with their fields shifted.
constexpr quint32 kVersion = 1;

// Millimetres to the pixels of a device.
class Scale {
public:
    // An inch is 25.4 mm, so at 96 dpi a length of 25.4 mm becomes 96 pixels. The two axes are
    // kept apart because a device may have different resolutions across and down.
    explicit Scale(const QPaintDevice* device)
        : m_x(device->logicalDpiX() / 25.4), m_y(device->logicalDpiY() / 25.4) {}

    double x(double mm) const { return mm * m_x; }
    double y(double mm) const { return mm * m_y; }
    QRectF rect(const QRectF& mm) const {
        return QRectF(x(mm.left()), y(mm.top()), x(mm.width()), y(mm.height()));
    }
    QPointF point(const QPointF& mm) const { return QPointF(x(mm.x()), y(mm.y())); }

private:
    double m_x;
    double m_y;
};

void paintFrame(QPainter& painter, const Scale& scale, const QRectF& rect, const Frame& frame) {
    if (!frame.any()) {
        return;
    }
    QPen pen(frame.color.isValid() ? frame.color : QColor(Qt::black));
    pen.setWidthF(scale.x(frame.width));
    // Square caps run half the pen width past each end, which closes the corners where two sides
    // meet.
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    const QRectF r = scale.rect(rect);
    if (frame.top) {
        painter.drawLine(r.topLeft(), r.topRight());
    }
    if (frame.bottom) {
        painter.drawLine(r.bottomLeft(), r.bottomRight());
    }
    if (frame.left) {
        painter.drawLine(r.topLeft(), r.bottomLeft());
    }
    if (frame.right) {
        painter.drawLine(r.topRight(), r.bottomRight());
    }
}

// Whether a bold font would be painted from a face that has no bold of its own (Wine's
// Tahoma is registered regular only). The font engine makes such a face bold when it
// paints on a page or into a PDF file, but the print preview replays its recorded pages
// with the plain face, so bold text showed regular there.
bool boldMadeUp(const QFont& font) {
    if (!font.bold()) {
        return false;
    }
    // Kept for the life of the process, one answer per family, so the font database is asked once
    // for each. A bold face registered after the first question about its family goes unnoticed.
    static QHash<QString, bool> known;
    // The key is the family the font system really resolves to, not the one asked for, because a
    // substitute decides whether a bold face exists.
    const QString family = QFontInfo(font).family();
    const auto found = known.constFind(family);
    if (found != known.constEnd()) {
        return *found;
    }
    bool madeUp = true;
    for (const QString& style : QFontDatabase::styles(family)) {
        if (QFontDatabase::bold(family, style)) {
            madeUp = false;
        }
    }
    known.insert(family, madeUp);
    return madeUp;
}

void paintText(QPainter& painter, const Scale& scale, const Element& element) {
    // Bold made up of the regular face: its strokes thickened by drawing it twice, a
    // twenty-fourth of the letters' size apart (as the font engine thickens them), the
    // same on every device.
    QFont face = element.font;
    double thicken = 0;
    if (boldMadeUp(face)) {
        face.setBold(false);
        // One twenty-fourth of the point size, in millimetres and then pixels: 12 pt gives 0.5 pt
        // or about 0.18 mm, which is about 0.67 pixels at 96 dpi.
        thicken = scale.x(face.pointSizeF() * 25.4 / 72 / 24);
    }
    painter.setFont(face);
    painter.setPen(element.color.isValid() ? element.color : QColor(Qt::black));
    const QRectF inner = element.rect.adjusted(kTextPadX, kTextPadY, -kTextPadX, -kTextPadY);
    // Nothing is wrapped here: the height follows from the lines as laid out. With 10 mm inside
    // the padding and two lines of 4 mm, the block is 8 mm, so centred text starts 1 mm down and
    // bottom text 2 mm down. A block taller than the box gets a negative offset when centred or at
    // the bottom and starts above it.
    const double block = element.lines.size() * element.lineHeight;
    double top = inner.top();
    if (element.alignment & Qt::AlignBottom) {
        top = inner.bottom() - block;
    } else if (element.alignment & Qt::AlignVCenter) {
        top = inner.top() + (inner.height() - block) / 2;
    }
    // Only the horizontal part of the alignment is passed on. The vertical part has already placed
    // the whole block, and each line is then centred in its own strip.
    Qt::Alignment horizontal = element.alignment & Qt::AlignHorizontal_Mask;
    if (!horizontal) {
        horizontal = Qt::AlignLeft;
    }
    if (element.clip) {
        painter.save();
        // Clips to the full rectangle, padding included, and intersects so that a clip the caller
        // has set still holds. The save and restore around the lines keep this clip from reaching
        // the frame and later elements.
        painter.setClipRect(scale.rect(element.rect), Qt::IntersectClip);
    }
    for (int i = 0; i < element.lines.size(); ++i) {
        const QRectF line(inner.left(), top + i * element.lineHeight, inner.width(),
                          element.lineHeight);
        // TextDontClip lets letters reach beyond their strip, so an element without clip may paint
        // outside its box.
        const int flags = static_cast<int>(horizontal | Qt::AlignVCenter | Qt::TextDontClip);
        painter.drawText(scale.rect(line), flags, element.lines[i]);
        if (thicken > 0) {
            painter.drawText(scale.rect(line).translated(thicken, 0), flags, element.lines[i]);
        }
    }
    if (element.clip) {
        painter.restore();
    }
}

void paintImage(QPainter& painter, const Scale& scale, const Element& element) {
    if (element.image.isNull()) {
        return;
    }
    QRectF target = scale.rect(element.rect);
    if (element.keepAspect) {
        // Fits the picture inside the rectangle and centres what is left over: a 40 x 20 image in
        // a 30 x 30 pixel target becomes 30 x 15, with 7.5 pixels free above and below. Without
        // keepAspect it is stretched to the whole rectangle.
        QSizeF size = QSizeF(element.image.size()).scaled(target.size(), Qt::KeepAspectRatio);
        target = QRectF(target.left() + (target.width() - size.width()) / 2,
                        target.top() + (target.height() - size.height()) / 2, size.width(),
                        size.height());
    }
    painter.drawImage(target, element.image);
}

// Writes the fields in the order the reading operator below expects; a field added to Frame has to
// go into both.
QDataStream& operator<<(QDataStream& out, const Frame& frame) {
    return out << frame.left << frame.top << frame.right << frame.bottom << frame.width
               << frame.color;
}

QDataStream& operator>>(QDataStream& in, Frame& frame) {
    return in >> frame.left >> frame.top >> frame.right >> frame.bottom >> frame.width >>
           frame.color;
}

}  // namespace

QSizeF Document::pageSize() const {
    QSizeF size = m_layout.pageSize().size(QPageSize::Millimeter);
    // QPageSize describes the sheet regardless of orientation, so landscape swaps the sides: A4
    // goes from 210 x 297 to 297 x 210.
    if (m_layout.orientation() == QPageLayout::Landscape) {
        size.transpose();
    }
    return size;
}

void Document::append(const Document& other) {
    // Title and layout come from the other document only while this one is empty. Later ones add
    // just their pages and records, so pages of another paper size are then painted and measured
    // with the first document's layout.
    if (m_pages.isEmpty() && m_records.isEmpty()) {
        m_title = other.m_title;
        m_layout = other.m_layout;
    }
    m_pages += other.m_pages;
    m_records += other.m_records;
}

// Texts come in the order the elements are stored, one entry per printed line. The page counts
// from 0 and must exist, since at() does not allow an index out of range.
QStringList Document::pageTexts(int page) const {
    QStringList texts;
    for (const Element& element : m_pages.at(page)) {
        if (element.type == Element::Type::Text) {
            texts += element.lines;
        }
    }
    return texts;
}

// Elements are painted in stored order, so later ones cover earlier ones. The painter must already
// be active on its device, because the scale is read from it; the outer save and restore give the
// caller back its pen, font and render hints.
void Document::paintPage(QPainter& painter, int page) const {
    const Scale scale(painter.device());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const Element& element : m_pages.at(page)) {
        switch (element.type) {
            case Element::Type::Text:
                if (element.background.isValid()) {
                    painter.fillRect(scale.rect(element.rect), element.background);
                }
                paintText(painter, scale, element);
                // The frame comes last, so that neither the background nor overlapping letters
                // cover its rules.
                paintFrame(painter, scale, element.rect, element.frame);
                break;
            case Element::Type::Line: {
                QPen pen(element.color.isValid() ? element.color : QColor(Qt::black));
                pen.setWidthF(scale.x(element.lineWidth));
                painter.setPen(pen);
                painter.drawLine(scale.point(element.rect.topLeft()),
                                 scale.point(element.rect.bottomRight()));
                break;
            }
            case Element::Type::Box:
                if (element.background.isValid()) {
                    painter.fillRect(scale.rect(element.rect), element.background);
                }
                paintFrame(painter, scale, element.rect, element.frame);
                break;
            case Element::Type::Image:
                paintImage(painter, scale, element);
                break;
        }
    }
    painter.restore();
}

QImage Document::pageImage(int page, int dotsPerInch) const {
    const QSizeF mm = pageSize();
    QImage image(qRound(mm.width() * dotsPerInch / 25.4), qRound(mm.height() * dotsPerInch / 25.4),
                 QImage::Format_RGB32);
    // Must be set before the painter is used: Scale takes its resolution from the image, and with
    // the default one the page would not fill the bitmap. At 96 dpi an A4 portrait page is 794 x
    // 1123 pixels with 3780 dots per metre.
    const int dotsPerMeter = qRound(dotsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // A new QImage has undefined pixels, and paintPage() does not fill the paper itself.
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page);
    return image;
}

void Document::save(const QString& path) const {
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
    // save leaves an earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw ReportError(
            QStringLiteral("Nie można zapisać raportu '%1': %2").arg(path, file.errorString()));
    }
    QDataStream out(&file);
    // Pins the encoding of fonts, colours and images, so that the file does not depend on the Qt
    // version in use; load() sets the same one.
    out.setVersion(QDataStream::Qt_6_4);
    // Both the paper's id and its measurements are stored, because a custom size cannot be rebuilt
    // from the id.
    out << kMagic << kVersion << m_title << static_cast<qint32>(m_layout.pageSize().id())
        << m_layout.pageSize().size(QPageSize::Millimeter)
        << static_cast<qint32>(m_layout.orientation()) << m_layout.margins(QPageLayout::Millimeter);
    out << static_cast<qint32>(m_pages.size());
    for (const QVector<Element>& page : m_pages) {
        out << static_cast<qint32>(page.size());
        for (const Element& e : page) {
            out << static_cast<qint32>(e.type) << e.rect << e.lines << e.font << e.lineHeight
                << static_cast<qint32>(e.alignment) << e.clip << e.color << e.background << e.frame
                << e.lineWidth << e.image << e.keepAspect;
        }
    }
    out << static_cast<qint32>(m_records.size());
    for (const ExportRecord& record : m_records) {
        out << static_cast<qint32>(record.band) << record.cells;
    }
    // The stream status is tested first: after a write error commit() is not called and the
    // temporary file is discarded.
    if (out.status() != QDataStream::Ok || !file.commit()) {
        throw ReportError(
            QStringLiteral("Nie można zapisać raportu '%1': %2").arg(path, file.errorString()));
    }
}

// Answers a complete document or throws ReportError; a partly read one never reaches the caller.
Document Document::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw ReportError(
            QStringLiteral("Nie można odczytać raportu '%1': %2").arg(path, file.errorString()));
    }
    const auto broken = [&path]() {
        return ReportError(
            QStringLiteral("Plik '%1' nie jest zapisanym raportem lub jest uszkodzony.").arg(path));
    };
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    quint32 version = 0;
    in >> magic >> version;
    if (magic != kMagic || version != kVersion) {
        throw broken();
    }
    Document document;
    qint32 sizeId = 0;
    QSizeF paper;
    qint32 orientation = 0;
    QMarginsF margins;
    in >> document.m_title >> sizeId >> paper >> orientation >> margins;
    // A standard id below LastPageSize restores the named paper; Custom and ids outside that range
    // fall back on the stored measurements.
    const QPageSize size =
        sizeId >= 0 && sizeId < QPageSize::LastPageSize && sizeId != QPageSize::Custom
            ? QPageSize(static_cast<QPageSize::PageSizeId>(sizeId))
            : QPageSize(paper, QPageSize::Millimeter);
    document.m_layout = QPageLayout(
        size,
        orientation == QPageLayout::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        margins, QPageLayout::Millimeter, QMarginsF(0, 0, 0, 0));
    qint32 pages = 0;
    in >> pages;
    if (in.status() != QDataStream::Ok || pages < 0) {
        throw broken();
    }
    for (qint32 p = 0; p < pages; ++p) {
        qint32 count = 0;
        in >> count;
        if (in.status() != QDataStream::Ok || count < 0) {
            throw broken();
        }
        QVector<Element> page;
        // The status test ends the loop where the data ends, so a damaged count cannot keep it
        // running over elements that are not there.
        for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
            Element e;
            qint32 type = 0;
            qint32 alignment = 0;
            in >> type >> e.rect >> e.lines >> e.font >> e.lineHeight >> alignment >> e.clip >>
                e.color >> e.background >> e.frame >> e.lineWidth >> e.image >> e.keepAspect;
            // Checked before the cast, as paintPage() switches on the type. An element cut off
            // before its type reads as 0 and passes here, but the stream status then makes a later
            // check throw.
            if (type < 0 || type > static_cast<qint32>(Element::Type::Image)) {
                throw broken();
            }
            e.type = static_cast<Element::Type>(type);
            e.alignment = static_cast<Qt::Alignment>(alignment);
            page.append(std::move(e));
        }
        document.m_pages.append(std::move(page));
    }
    qint32 records = 0;
    in >> records;
    for (qint32 i = 0; i < records && in.status() == QDataStream::Ok; ++i) {
        qint32 band = 0;
        ExportRecord record;
        in >> band >> record.cells;
        // Bands are stored by their enum number, so reordering BandKind would change the meaning
        // of saved files. A number out of range is moved to the nearest end: 12 becomes
        // DetailFooter (9), and -1 becomes PageHeader (0).
        record.band = static_cast<BandKind>(
            qBound(0, static_cast<int>(band), static_cast<int>(BandKind::DetailFooter)));
        document.m_records.append(std::move(record));
    }
    // Catches data that ended within the last page or the records, where the loops stop without
    // throwing.
    if (in.status() != QDataStream::Ok) {
        throw broken();
    }
    return document;
}

}  // namespace platform::report
