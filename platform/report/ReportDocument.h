#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

#include "platform/report/Report.h"

namespace platform::report {

// Inner space of texts between their rectangle and their lines, in millimetres.
constexpr double kTextPadX = 0.5;
constexpr double kTextPadY = 0.2;

// One thing drawn on a page, in millimetres from the page's top left corner. Texts carry
// their lines as laid out, so that every device breaks them alike.
struct Element {
    enum class Type { Text, Line, Box, Image };
    Type type = Type::Text;
    QRectF rect;
    QStringList lines;
    QFont font;
    double lineHeight = 0;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool clip = true;  // a text whose lines may be wider than the rectangle is clipped
    QColor color = Qt::black;
    QColor background;
    Frame frame;
    double lineWidth = 0.2;
    QImage image;
    bool keepAspect = true;
};

// The texts of one printed band, left to right and top to bottom: what the exports write.
// Page headers and footers are not recorded, column headers only once.
struct ExportRecord {
    BandKind band = BandKind::Detail;
    QStringList cells;
};

// A report laid out on pages: what the preview, the printer and the PDF writer paint, and
// what the exports write. It can be saved and loaded again (save, load).
class Document {
public:
    Document() = default;

    const QString& title() const { return m_title; }
    const QPageLayout& pageLayout() const { return m_layout; }
    // The paper in millimetres, oriented.
    QSizeF pageSize() const;
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    const QVector<Element>& elements(int page) const { return m_pages.at(page); }
    const QList<ExportRecord>& records() const { return m_records; }
    // The lines of all texts of a page, in the order they were placed.
    QStringList pageTexts(int page) const;

    // Paints one page on a painter whose device's (0, 0) is the paper's corner, at the
    // device's resolution.
    void paintPage(QPainter& painter, int page) const;
    // One page as an image at the given resolution, on white.
    QImage pageImage(int page, int dotsPerInch = 96) const;

    // Adds the pages and export records of another document after this one's (a report of
    // several parts, each starting on a new sheet). An empty document takes the other's title
    // and page layout.
    void append(const Document& other);

    // The document in the program's own file form; load throws ReportError when the file
    // cannot be read or is not such a document.
    void save(const QString& path) const;
    static Document load(const QString& path);

private:
    friend class Layouter;

    QString m_title;
    QPageLayout m_layout;
    QVector<QVector<Element>> m_pages;
    QList<ExportRecord> m_records;
};

}  // namespace platform::report
