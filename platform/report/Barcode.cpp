/*
 * Encodes text as a barcode with libzint and draws the result with QPainter. EncodeBarcode copies
 * zint's vector drawing into a BarcodeSymbol, which stays in zint's units and no longer depends on
 * the library. PaintBarcode asks BarcodePlace for the target area and derives from it the single
 * scale used for bars and captions. BarcodeImage runs the whole path for a picture of a given
 * size. Data that cannot be encoded ends in a ReportError before anything is painted.
 */
#include "platform/report/Barcode.h"

#include <zint.h>

#include <QFont>
#include <QFontMetricsF>
#include <memory>

#include "platform/report/ReportError.h"

namespace platform::report {

namespace {

// A zint symbol has to be released by the library's own function, which also frees the vector
// drawing that hangs on it.
struct SymbolDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

// QChar::isDigit also accepts the decimal digits of other scripts, so the upper bound narrows the
// test to 0 to 9. Empty text is not a number.
bool allDigits(const QString& data) {
    for (const QChar c : data) {
        if (!c.isDigit() || c.unicode() > '9') {
            return false;
        }
    }
    return !data.isEmpty();
}

int symbologyFor(BarcodeType type, const QString& data) {
    switch (type) {
        case BarcodeType::Code128:
            return BARCODE_CODE128;
        case BarcodeType::Code39:
            return BARCODE_CODE39;
        case BarcodeType::QrCode:
            return BARCODE_QRCODE;
        case BarcodeType::Ean13:
        case BarcodeType::Ean8: {
            // The number of digits without the check digit.
            const int plain = type == BarcodeType::Ean13 ? 12 : 7;
            if (!allDigits(data) || (data.size() != plain && data.size() != plain + 1)) {
                throw ReportError(QStringLiteral("Kod EAN-%1 wymaga %2 lub %3 cyfr, podano \"%4\".")
                                      .arg(plain + 1)
                                      .arg(plain)
                                      .arg(plain + 1)
                                      .arg(data));
            }
            // One pair of zint symbologies serves both EAN types, so the type matters only for the
            // length check above. For Ean8, 7 digits select BARCODE_EANX and 8 select
            // BARCODE_EANX_CHK.
            return data.size() == plain ? BARCODE_EANX : BARCODE_EANX_CHK;
        }
    }
    // Reached only by a value outside the enumerators.
    return BARCODE_CODE128;
}

}  // namespace

BarcodeSymbol EncodeBarcode(BarcodeType type, const QString& data, bool showText, double aspect) {
    if (data.isEmpty()) {
        throw ReportError(QStringLiteral("Brak danych kodu kreskowego."));
    }
    const int symbology = symbologyFor(type, data);
    const QByteArray utf8 = data.toUtf8();
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol;
    // Each call starts from a new symbol and frees the previous one with its drawing, so
    // measurements needed later must be copied out first. A height of 0 leaves zint's own default
    // in place.
    const auto encode = [&](float height) {
        symbol.reset(ZBarcode_Create());
        if (!symbol) {
            throw ReportError(QStringLiteral("Brak pamięci na kod kreskowy."));
        }
        symbol->symbology = symbology;
        symbol->input_mode = UNICODE_MODE;
        symbol->show_hrt = showText ? 1 : 0;
        if (height > 0) {
            symbol->height = height;
        }
        const int error = ZBarcode_Encode_and_Buffer_Vector(
            symbol.get(), reinterpret_cast<const unsigned char*>(utf8.constData()),
            static_cast<int>(utf8.size()), 0);
        // Results below ZINT_ERROR are warnings and are accepted as long as there is a drawing.
        if (error >= ZINT_ERROR || symbol->vector == nullptr) {
            throw ReportError(QStringLiteral("Nie można utworzyć kodu kreskowego \"%1\": %2")
                                  .arg(data, QString::fromUtf8(symbol->errtxt)));
        }
    };
    encode(0);
    // A QR code is made of square modules, so it has no bar height to adjust.
    if (aspect > 0 && type != BarcodeType::QrCode) {
        // The bars take up what the wanted height leaves beside the captions. How many
        // units of the drawing one unit of bar height makes is measured with a second try.
        const float height0 = symbol->height;
        const float total0 = symbol->vector->height;
        const float width = symbol->vector->width;
        encode(height0 + 10);
        const float perUnit = (symbol->vector->height - total0) / 10;
        // Keeps the division below from running with a zero divisor when the extra height did not
        // make the drawing grow.
        if (perUnit > 0) {
            // With height0 50, total0 116, width 200 and aspect 0.5, a second try 20 units taller
            // gives perUnit 2, and the bar height becomes 50 + (100 - 116) / 2 = 42. The lower
            // limit of 5 keeps some bars when the captions alone nearly fill a very flat shape.
            const float wanted =
                qMax(5.0f, height0 + (static_cast<float>(aspect) * width - total0) / perUnit);
            encode(wanted);
        }
    }

    BarcodeSymbol result;
    // Owned by symbol and gone when this function returns, so the loops below copy values and keep
    // no pointers.
    const zint_vector* vector = symbol->vector;
    result.size = QSizeF(vector->width, vector->height);
    for (const zint_vector_rect* r = vector->rectangles; r != nullptr; r = r->next) {
        // -1 is the foreground; 7 is black among zint's named colours.
        if (r->colour == -1 || r->colour == 7) {
            result.bars.append(QRectF(r->x, r->y, r->width, r->height));
        }
    }
    for (const zint_vector_string* s = vector->strings; s != nullptr; s = s->next) {
        result.captions.append({QPointF(s->x, s->y), s->fsize,
                                QString::fromUtf8(reinterpret_cast<const char*>(s->text))});
    }
    return result;
}

// A symbol of 200 x 100 in a 100 x 100 rectangle becomes 100 x 50 and starts 25 below the top. A
// symbol without area gives an empty rectangle, which PaintBarcode takes as nothing to draw.
QRectF BarcodePlace(const QRectF& rect, const BarcodeSymbol& symbol) {
    if (symbol.size.isEmpty()) {
        return QRectF();
    }
    const QSizeF size = symbol.size.scaled(rect.size(), Qt::KeepAspectRatio);
    return QRectF(rect.left() + (rect.width() - size.width()) / 2,
                  rect.top() + (rect.height() - size.height()) / 2, size.width(), size.height());
}

void PaintBarcode(QPainter& painter, const QRectF& rect, const BarcodeSymbol& symbol) {
    const QRectF place = BarcodePlace(rect, symbol);
    if (place.isEmpty()) {
        return;
    }
    // One factor is enough for both directions because the place has the symbol's proportions.
    const double scale = place.width() / symbol.size.width();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const QRectF& bar : symbol.bars) {
        painter.drawRect(QRectF(place.left() + bar.left() * scale, place.top() + bar.top() * scale,
                                bar.width() * scale, bar.height() * scale));
    }
    painter.setPen(Qt::black);
    for (const BarcodeSymbol::Caption& caption : symbol.captions) {
        QFont font(QStringLiteral("DejaVu Sans"));
        // Qt does not accept a pixel size of 0, which rounding would give for a strongly reduced
        // symbol.
        font.setPixelSize(qMax(1, qRound(caption.fontSize * scale)));
        painter.setFont(font);
        // Measured for the painter's device, so that the width matches the text as drawn there, on
        // a printer as well as on an image.
        const QFontMetricsF metrics(font, painter.device());
        const double width = metrics.horizontalAdvance(caption.text);
        painter.drawText(QPointF(place.left() + caption.baseline.x() * scale - width / 2,
                                 place.top() + caption.baseline.y() * scale),
                         caption.text);
    }
    painter.restore();
}

QImage BarcodeImage(BarcodeType type, const QString& data, const QSize& size, bool showText) {
    // The image's own proportions are passed as the aspect, so that a linear code fills it as well
    // as it can. A width of 0 passes 0, meaning no aspect, and avoids the division.
    const BarcodeSymbol symbol = EncodeBarcode(
        type, data, showText, size.width() > 0 ? double(size.height()) / size.width() : 0);
    QImage image(size, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the painting covers only bars and captions.
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintBarcode(painter, QRectF(QPointF(0, 0), QSizeF(size)), symbol);
    return image;
}

}  // namespace platform::report
