/*
 * Turns doubles into text through their 15-significant-digit decimal form, so that 0.1 + 0.2 is
 * written as 0.3, and reads such text back. The separator is one global that formatNumber and
 * parseNumber use directly, while formatDecimal takes it as an argument. formatPlainNumber only
 * chooses how many decimals to ask formatDecimal for.
 */
#include "platform/db/SystemFormats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform::db {

namespace {
QChar g_decimalSeparator = QLatin1Char(',');

// Adds one to a text of decimal digits; an empty text becomes "1".
QString incrementDigits(QString digits) {
    // The carry runs leftwards through the nines: "199" becomes "200", and "99" leaves the loop as
    // "00" and gains a digit, "100".
    for (int i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != QLatin1Char('9')) {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = QLatin1Char('0');
    }
    return QLatin1Char('1') + digits;
}
}  // namespace

QString shortDateFormat() {
    return QStringLiteral("yyyy-MM-dd");
}
QString timeFormat() {
    return QStringLiteral("HH:mm:ss");
}
QString dateTimeFormat() {
    return QStringLiteral("yyyy-MM-dd HH:mm:ss");
}

QChar decimalSeparator() {
    return g_decimalSeparator;
}
void setDecimalSeparator(QChar separator) {
    g_decimalSeparator = separator;
}

QString formatNumber(double value) {
    if (std::isnan(value) || std::isinf(value)) {
        return QString::number(value);
    }
    // Catches negative zero too, which would otherwise be written "-0".
    if (value == 0.0) {
        return QStringLiteral("0");
    }
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e'))) {
        // Plain notation while it stays readable, as FloatToStr did below 1e15.
        const double magnitude = std::fabs(value);
        if (magnitude >= 1e-5 && magnitude < 1e15) {
            text = QString::number(value, 'f', 15);
            if (text.contains(QLatin1Char('.'))) {
                while (text.endsWith(QLatin1Char('0')))
                    text.chop(1);
                if (text.endsWith(QLatin1Char('.')))
                    text.chop(1);
            }
        } else {
            text = text.toUpper();
        }
    }
    text.replace(QLatin1Char('.'), g_decimalSeparator);
    return text;
}

bool parseNumber(const QString& text, double& value, bool acceptEitherSeparator) {
    QString t = text.trimmed();
    if (t.isEmpty()) {
        return false;
    }
    if (acceptEitherSeparator) {
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (g_decimalSeparator != QLatin1Char('.')) {
        if (t.contains(QLatin1Char('.'))) {
            return false;
        }
        t.replace(g_decimalSeparator, QLatin1Char('.'));
    }
    if (t.startsWith(QLatin1Char('+'))) {
        t.remove(0, 1);
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || std::isnan(v) || std::isinf(v)) {
        return false;
    }
    value = v;
    return true;
}

QString formatDecimal(double value, int minDecimals, int maxDecimals, QChar separator) {
    if (std::isnan(value)) {
        return QStringLiteral("NAN");
    }
    if (std::isinf(value)) {
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    }
    // "d.dddddddddddddde+x": 15 digits worth digits * 10^(exponent - 14).
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    const QString scientific = QString::fromLatin1(buffer);
    const int ePos = scientific.indexOf(QLatin1Char('e'));
    QString digits = scientific.left(ePos);
    digits.remove(1, 1);
    const int exponent = scientific.mid(ePos + 1).toInt();

    // The value counted in units of the last shown decimal, rounded.
    const int kept = exponent + 1 + maxDecimals;
    // With 1.005 and two decimals the digits are 1005 and zeros, kept is 3, and the "5" after
    // "100" rounds it up to "101". With 0.006 kept is 0, so the empty text becomes "1", one
    // hundredth; a negative kept means less than a tenth of a unit, hence zero.
    QString units;
    if (kept >= digits.size()) {
        units = digits + QString(kept - digits.size(), QLatin1Char('0'));
    } else if (kept >= 0) {
        units = digits.left(kept);
        if (digits[kept] >= QLatin1Char('5')) {
            units = incrementDigits(units);
        }
    }
    while (units.startsWith(QLatin1Char('0'))) {
        units.remove(0, 1);
    }
    // Taken before the padding, so that -0.004 with two decimals loses its sign.
    const bool isZero = units.isEmpty();
    // Leaves at least one digit before the separator: "1" with two decimals becomes "001", then 0
    // and 01.
    if (units.size() <= maxDecimals) {
        units = QString(maxDecimals + 1 - units.size(), QLatin1Char('0')) + units;
    }

    QString integerPart = units.left(units.size() - maxDecimals);
    QString fraction = units.right(maxDecimals);
    while (fraction.size() > minDecimals && fraction.endsWith(QLatin1Char('0'))) {
        fraction.chop(1);
    }
    QString text = (value < 0 && !isZero) ? QStringLiteral("-") + integerPart : integerPart;
    if (!fraction.isEmpty()) {
        text += separator + fraction;
    }
    return text;
}

QString formatPlainNumber(double value, QChar separator) {
    // Zero and the non-finite values have no usable logarithm to convert to int.
    if (value == 0.0 || !std::isfinite(value))
        return formatDecimal(value, 0, 0, separator);
    // Decimals enough for the last of the 15 significant digits.
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // 1234.5 has exponent 3 and gets 11 decimals; 1E+20 gets none. The smallest double needs 338,
    // so the upper bound cuts nothing off.
    return formatDecimal(value, 0, std::clamp(14 - exponent, 0, 340), separator);
}

}  // namespace platform::db
