#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

// Values as Jet kept them, in the forms this layer stores them in SQLite: dates as ISO
// text ("2024-03-05", or "2024-03-05 14:30:00" with a time of day; a time alone on
// Jet's day zero "1899-12-30"), booleans -1 and 0, numbers as INTEGER or REAL.
namespace platform::db {

// How a column's declared type is read and written.
enum class ColumnKind { Unknown, Text, Number, Date, Boolean, Blob };

// Kind of a declared SQLite column type ("TEXT(50)", "INTEGER", "REAL", "DATETIME",
// "BOOLEAN", "BLOB", and the Jet names "CURRENCY", "YESNO", "MEMO", ...).
ColumnKind kindOfDeclaredType(const QString& declaredType);
// Whether a declared column type is a memo (long text): "MEMO", "LONGTEXT" and the like,
// or "TEXT" without a size, as the schema declares memo columns ("TEXT(255)" is no memo).
bool isMemoType(const QString& declaredType);

// Jet's day zero, the date part of a time-only value.
QDate jetDayZero();
// The first and the last day a date column can hold (Jet's years 100 to 9999).
QDate firstStoredDay();
QDate lastStoredDay();

// Reads a date and/or time written as Jet accepted it: "2024-03-05", "2024-3-5",
// "2024-03-05 14:30[:00]", "2024/03/05", "05.03.2024", "05-03-2024" (day first),
// "14:30[:00]" (a time alone, on day zero), ISO "2024-03-05T14:30:00". With
// usOrder, a slashed date "03/05/2024" is month first (the order of #...# literals).
// Empty when the text is not a date.
std::optional<QDateTime> parseJetDateTime(const QString& text, bool usOrder = false);

// The stored form of a date and time: "yyyy-MM-dd" when the time is midnight,
// "yyyy-MM-dd HH:mm:ss" otherwise.
QString storedDateTime(const QDateTime& value);

// The form in which a stored date is read by the program: the date alone when the
// time is midnight, the time alone ("HH:mm:ss") on day zero, else date and time.
// A text that is not a date comes back unchanged.
QString dateTextForm(const QString& stored);

// Jet's numeric form of a date: days since 1899-12-30, the time as the fraction.
double toOleDate(const QDateTime& value);
QDateTime fromOleDate(double value);

// A SQLite value read as a date: ISO or other date text, or a number of days.
std::optional<QDateTime> variantToDateTime(const QVariant& value);

// Jet's truth of a value: non-zero numbers, "True"/"Prawda"/"Tak"/"Yes"/"On" and numeric
// texts that are non-zero are true; NULL, zero and anything else are false.
bool jetTruth(const QVariant& value);

}  // namespace platform::db
