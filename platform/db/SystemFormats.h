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

// A double in the form the original's field objects gave it: up to 15 significant
// digits, the system decimal separator, no trailing zeros, no ".0" on whole numbers.
QString formatNumber(double value);

// Reads a number written with the system decimal separator (or, when accept_dot, with
// either "," or "."). Blanks around it are allowed. False when it is not a number.
bool parseNumber(const QString& text, double& value, bool acceptEitherSeparator = false);

}  // namespace platform::db
