#pragma once

#include <QChar>
#include <QString>

// The system's regional formats, kept in one place: every text form of a number or a
// date that the program shows or parses goes through these.
namespace platform::db {

// Short date "yyyy-MM-dd", time "HH:mm:ss", date and time joined by a blank.
QString shortDateFormat();
QString timeFormat();
QString dateTimeFormat();

// Decimal separator of the system (Polish ","); tests may switch it.
QChar decimalSeparator();
void setDecimalSeparator(QChar separator);

// A double in the form the program shows and stores as text: up to 15 significant
// digits, the system decimal separator, no trailing zeros, no ".0" on whole numbers.
QString formatNumber(double value);

// The value with maxDecimals decimals, trailing zeros dropped down to minDecimals, no
// thousands separator, rounded half away from zero on its 15-significant-digit decimal
// form (so 1,005 typed gives 1,01 although the double lies just below it). The patterns
// "0.00", "0.##" and "0.####" are (2, 2), (0, 2) and (0, 4).
QString formatDecimal(double value, int minDecimals, int maxDecimals, QChar separator);
inline QString formatDecimal(double value, int minDecimals, int maxDecimals) {
    return formatDecimal(value, minDecimals, maxDecimals, decimalSeparator());
}

// The value as formatNumber gives it, but never in exponent notation: 1E+20 is
// "100000000000000000000", 1E-06 "0,000001" (its 15 significant digits written out).
QString formatPlainNumber(double value, QChar separator);
inline QString formatPlainNumber(double value) {
    return formatPlainNumber(value, decimalSeparator());
}

// Reads a number written with the system decimal separator (or, when accept_dot, with
// either "," or "."). Blanks around it are allowed. False when it is not a number.
bool parseNumber(const QString& text, double& value, bool acceptEitherSeparator = false);

}  // namespace platform::db
