#pragma once

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QVector>

namespace platform::report {

// Ean13 takes 12 digits (the check digit is added) or 13 (the check digit is verified);
// Ean8 takes 7 or 8.
enum class BarcodeType { Code128, Ean13, Ean8, Code39, QrCode };

// A symbol as libzint lays it out, in its own units: the dark bars and the human-readable
// captions (each centred on x, standing on the baseline y).
struct BarcodeSymbol {
    struct Caption {
        QPointF baseline;
        double fontSize = 0;
        QString text;
    };
    QSizeF size;
    QVector<QRectF> bars;
    QVector<Caption> captions;
};

// Encodes the data. A linear symbol gets bars of the height that gives it the aspect
// (height / width) asked for, when one is given. Throws ReportError with libzint's message
// when the symbology refuses the data (wrong length, a letter in an EAN, a wrong check
// digit, ...).
BarcodeSymbol EncodeBarcode(BarcodeType type, const QString& data, bool showText = true,
                            double aspect = 0);

// Where a symbol goes in a rectangle: as large as fits with its proportions, centred.
QRectF BarcodePlace(const QRectF& rect, const BarcodeSymbol& symbol);
// Paints the symbol in the rectangle (at BarcodePlace).
void PaintBarcode(QPainter& painter, const QRectF& rect, const BarcodeSymbol& symbol);

// The symbol painted black on white over an image of the given size.
QImage BarcodeImage(BarcodeType type, const QString& data, const QSize& size, bool showText = true);

}  // namespace platform::report
