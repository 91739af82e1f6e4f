/*
 * Checks barcodes at three levels: the encoded symbol with its caption, the image drawn from it,
 * and the field printed in a report. Images are judged by their share of dark pixels, which tells
 * bars from a blank or solid area without fixing exact pixels. Data that a symbology cannot hold
 * must throw when encoded directly, yet print as plain text inside a report.
 */
#include <gtest/gtest.h>

#include "platform/report/Barcode.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportError.h"
#include "platform/report/tests/ReportTestSupport.h"

using namespace platform::report;

namespace {

// Share of dark pixels in a region of an image.
double darkShare(const QImage& image, const QRect& region) {
    int dark = 0;
    int all = 0;
    // QRect's right and bottom are the last pixels inside it, hence the <= in both loops. An empty
    // region yields 0 instead of a division by zero.
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
            ++all;
        }
    }
    return all == 0 ? 0 : static_cast<double>(dark) / all;
}

TEST(Barcode, EncodesTheSupportedSymbologies) {
    struct Case {
        BarcodeType type;
        QString data;
        QString caption;  // part of the human-readable text
    };
    const Case cases[] = {{BarcodeType::Code128, "MAS-00123", "MAS-00123"},
                          {BarcodeType::Ean13, "590123412345", "590123412345"},
                          {BarcodeType::Ean13, "5901234123457", "5901234123457"},
                          {BarcodeType::Ean8, "9638507", "9638507"},
                          {BarcodeType::Code39, "ZELM 22", "ZELM 22"},
                          {BarcodeType::QrCode, "https://zelm.example/m/123", ""}};
    for (const Case& c : cases) {
        const BarcodeSymbol symbol = EncodeBarcode(c.type, c.data);
        EXPECT_FALSE(symbol.bars.isEmpty()) << c.data.toStdString();
        QString caption;
        for (const auto& part : symbol.captions) {
            caption += part.text;
        }
        // Blanks that space out the caption and the asterisks that Code 39 prints as start and
        // stop signs are dropped. The comparison is by prefix because an EAN given without its
        // check digit may show it at the end.
        caption.remove(QLatin1Char(' ')).remove(QLatin1Char('*'));
        QString expected = c.caption;
        expected.remove(QLatin1Char(' '));
        if (expected.isEmpty()) {
            EXPECT_TRUE(caption.isEmpty()) << caption.toStdString();
        } else {
            EXPECT_TRUE(caption.startsWith(expected)) << caption.toStdString();
        }

        const QImage image = BarcodeImage(c.type, c.data, QSize(300, 150));
        const double share = darkShare(image, image.rect());
        EXPECT_GT(share, 0.1) << c.data.toStdString();
        EXPECT_LT(share, 0.9) << c.data.toStdString();
    }
}

TEST(Barcode, RefusesDataItsSymbologyCannotHold) {
    struct Case {
        BarcodeType type;
        QString data;
    };
    // The check digits follow from the data: 590123412345 gives 7, so a final 8 is refused, and
    // 9638507 gives 4, so a final 5 is refused.
    const Case cases[] = {{BarcodeType::Ean13, "59012341234"},    // too short
                          {BarcodeType::Ean13, "59012341234A"},   // a letter
                          {BarcodeType::Ean13, "5901234123458"},  // wrong check digit
                          {BarcodeType::Ean8, "96385075"},        // wrong check digit
                          {BarcodeType::Code128, ""}};
    for (const Case& c : cases) {
        EXPECT_THROW(EncodeBarcode(c.type, c.data), ReportError) << c.data.toStdString();
    }
}

TEST(Barcode, ReportDrawsTheBarsOfEachRow) {
    Report report;
    report.setMargins(10);
    report.setData(ReportData({"KOD"}, {{"590123412345"}, {"zła"}}));
    report.detail().barcodeField(BarcodeType::Ean13, QStringLiteral("KOD"), 0, 0, 50, 25);
    const Document document = report.layout();
    const int dpi = 100;
    const QImage page = document.pageImage(0, dpi);
    // Turns millimetres into pixels: at 100 dpi 12 mm is pixel 47. The sampled region starts 2 mm
    // inside the field and ends 8 mm above its bottom.
    const auto px = [dpi](double mm) { return qRound(mm * dpi / 25.4); };
    // The first row's symbol: bars between 10 and 60 mm across, 10 to 35 mm down.
    const double share = darkShare(page, QRect(px(12), px(12), px(46), px(15)));
    EXPECT_GT(share, 0.2);
    EXPECT_LT(share, 0.8);
    // The second row's data is no EAN: it prints as its text instead.
    EXPECT_TRUE(document.pageTexts(0).contains(QStringLiteral("zła")));
}

}  // namespace
