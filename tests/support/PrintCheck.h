#pragma once

// Checks of a laid-out print (header only; the test links zelm::platform_report): that it
// shows all its data, read from the lines the report layer placed on its pages.
//
//     const Document document = print.Prepare();
//     EXPECT_TRUE(zelmtest::ShowsWhole(document, {"KONIECOPISU", "KONIECUWAG"}));
//
// A long text filled in with a unique last word shows whole when that word is printed on
// a line that fits its box; lines printed over each other hide one another's text. A text
// longer than a page shows whole when all its words are printed, in order, over the pages
// (ShowsWholeText).

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

#include "platform/report/ReportDocument.h"

namespace zelmtest {

// One printed line of text: its page, where its letters stand (millimetres) and its text.
struct PrintedLine {
    int page = 0;
    QRectF rect;
    QString text;
    bool whole = true;  // neither cut at its box's right edge nor outside the margins
};

// Every non-empty line of every text of the document, placed as the painter places it:
// within its box, after the box's padding, aligned as the text is, no wider than the box
// when the text is clipped.
inline QVector<PrintedLine> PrintedLines(const platform::report::Document& document) {
    using platform::report::Element;
    constexpr int dpi = 1200;
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
        return image;
    }();
    QVector<PrintedLine> found;
    for (int page = 0; page < document.pageCount(); ++page) {
        for (const Element& e : document.elements(page)) {
            if (e.type != Element::Type::Text || e.lines.isEmpty()) {
                continue;
            }
            const QFontMetricsF metrics(e.font, &device);
            const QRectF inner =
                e.rect.adjusted(platform::report::kTextPadX, platform::report::kTextPadY,
                                -platform::report::kTextPadX, -platform::report::kTextPadY);
            const double block = e.lines.size() * e.lineHeight;
            double top = inner.top();
            if (e.alignment & Qt::AlignBottom) {
                top = inner.bottom() - block;
            } else if (e.alignment & Qt::AlignVCenter) {
                top = inner.top() + (inner.height() - block) / 2;
            }
            for (int i = 0; i < e.lines.size(); ++i) {
                const QString& text = e.lines[i];
                if (text.trimmed().isEmpty()) {
                    continue;
                }
                double width = metrics.horizontalAdvance(text) * 25.4 / dpi;
                double left = inner.left();
                if (e.alignment & Qt::AlignRight) {
                    left = inner.right() - width;
                } else if (e.alignment & Qt::AlignHCenter) {
                    left = inner.left() + (inner.width() - width) / 2;
                }
                // Only the part of a clipped line inside its box is seen.
                QRectF rect(left, top + i * e.lineHeight, width, e.lineHeight);
                bool whole = width <= inner.width() + 0.01 || !e.clip;
                if (e.clip) {
                    rect = rect.intersected(e.rect);
                }
                // Within the margins: a printer leaves the paper's edges blank.
                const QMarginsF margins = document.pageLayout().margins(QPageLayout::Millimeter);
                const QRectF printable = QRectF(QPointF(0, 0), document.pageSize())
                                             .marginsRemoved(margins)
                                             .adjusted(-0.01, -0.01, 0.01, 0.01);
                whole = whole && printable.contains(rect);
                found.append({page, rect, text, whole});
            }
        }
    }
    return found;
}

// The document shows every end word on a line that fits its box (not cut off at its
// right edge nor left out below its bottom), and no two of its lines overlap.
inline ::testing::AssertionResult ShowsWhole(const platform::report::Document& document,
                                             const QStringList& endWords) {
    const QVector<PrintedLine> lines = PrintedLines(document);
    QStringList faults;
    for (const QString& word : endWords) {
        bool shown = false;
        bool cut = false;
        for (const PrintedLine& line : lines) {
            if (line.text.contains(word)) {
                (line.whole ? shown : cut) = true;
            }
        }
        if (!shown) {
            faults << QStringLiteral("%1: \"%2\"")
                          .arg(cut ? QStringLiteral("cut") : QStringLiteral("missing"), word);
        }
    }
    constexpr double tolerance = 0.05;  // mm: lines that merely touch do not overlap
    for (int a = 0; a < lines.size(); ++a) {
        for (int b = a + 1; b < lines.size(); ++b) {
            if (lines[a].page != lines[b].page) {
                continue;
            }
            const QRectF common = lines[a].rect.intersected(lines[b].rect);
            if (common.width() > tolerance && common.height() > tolerance) {
                faults << QStringLiteral("page %1: \"%2\" overlaps \"%3\"")
                              .arg(lines[a].page + 1)
                              .arg(lines[a].text, lines[b].text);
            }
        }
    }
    if (faults.isEmpty()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << faults.join(QLatin1Char('\n')).toStdString();
}

// Every word of text is printed whole, in the order of the text, over the document's pages
// (a text longer than a page continues on the next ones without losing a line).
inline ::testing::AssertionResult ShowsWholeText(const platform::report::Document& document,
                                                 const QString& text) {
    const QStringList words = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    int next = 0;
    for (const PrintedLine& line : PrintedLines(document)) {
        if (!line.whole) {
            continue;
        }
        for (const QString& word : line.text.simplified().split(QLatin1Char(' '))) {
            if (next < words.size() && word == words[next]) {
                ++next;
            }
        }
    }
    if (next == words.size()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "printed " << next << " of " << words.size() << " words; missing from \""
           << words.mid(next, 5).join(QLatin1Char(' ')).toStdString() << "\"";
}

// A text of about 600 characters of words that ends in the given word, so that a print
// of it must wrap it over several lines and show its end.
inline QString LongText(const QString& endWord, int length = 600) {
    static const QStringList words = {
        QStringLiteral("łożysko"),    QStringLiteral("wrzeciona"),  QStringLiteral("wymieniono"),
        QStringLiteral("po"),         QStringLiteral("długim"),     QStringLiteral("postoju"),
        QStringLiteral("sprawdzono"), QStringLiteral("luzy"),       QStringLiteral("prowadnic"),
        QStringLiteral("i"),          QStringLiteral("szczelność"), QStringLiteral("układu")};
    QString text;
    for (int i = 0; text.size() + endWord.size() + 1 < length; ++i) {
        text += words[i % words.size()] + QLatin1Char(' ');
    }
    return text + endWord;
}

}  // namespace zelmtest
