/*
 * Turns text, numbers and variants into date-times, truth values and column kinds, and turns
 * date-times back into text and OLE day numbers. Text goes through parseJetDateTime, which tries a
 * time alone, then a date alone, then the two together, and builds a zoneless value with
 * naiveDateTime. Numbers go through fromOleDate, and variantToDateTime picks between the two
 * routes by the variant's type. A time without a date sits on jetDayZero, which both the parser
 * and the formatters rely on. Failed parsing yields an empty optional; the only shared state is
 * constant patterns and word lists.
 */
#include "platform/db/JetValue.h"

#include <QRegularExpression>
#include <cmath>

#include "platform/db/SystemFormats.h"

namespace platform::db {

namespace {

// Dates are built with a UTC time spec: they are wall-clock values without a zone, and
// local time would turn the hour skipped at a daylight-saving change into an invalid value.
QDateTime naiveDateTime(const QDate& date, const QTime& time) {
    return QDateTime(date, time, Qt::UTC);
}

// Two-digit years as Windows reads them: 00-29 this century, 30-99 the last one.
int expandYear(int year, int digits) {
    // The count is of digits typed, not the size of the number: "24" becomes 2024, while "0024"
    // stays 24 and parseDate then rejects it.
    if (digits > 2) {
        return year;
    }
    return year < 30 ? 2000 + year : 1900 + year;
}

// Needs at least hours and minutes joined by a colon, so a dotted or dashed date can't be mistaken
// for a time. The whole text must match; trailing zone marks such as "Z" make it fail.
std::optional<QTime> parseTime(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:[.,](\d{1,3})\d*)?)?(?:\s*([AaPp])\.?[Mm]?\.?)?$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    const int second = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    // Digits after the point are a fraction, so they are padded on the right: ".5" is 500 ms, not
    // 5. The pattern drops digits past the third without rounding.
    const int msec = m.captured(4).isEmpty() ? 0 : m.captured(4).leftJustified(3, '0').toInt();
    if (!m.captured(5).isEmpty()) {
        if (hour < 1 || hour > 12) {
            return std::nullopt;
        }
        const bool pm = m.captured(5).compare(QLatin1String("p"), Qt::CaseInsensitive) == 0;
        // Taking the hour modulo 12 first puts 12 at the start of its half: 12 AM gives 0, 12 PM
        // gives 12 and 3 PM gives 15.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    // The pattern limits only the number of digits, so QTime rejects values such as 24:00 or
    // 10:75.
    const QTime time(hour, minute, second, msec);
    if (!time.isValid()) {
        return std::nullopt;
    }
    return time;
}

// The length of the first part decides the order: three or four digits mean year first, otherwise
// the year comes last. Both separators must be the same, so "5-3/2024" fails.
std::optional<QDate> parseDate(const QString& text, bool usOrder) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(\d{1,4})([-/.])(\d{1,2})\2(\d{1,4})$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    const QString first = m.captured(1);
    const QString last = m.captured(4);
    const int middle = m.captured(3).toInt();
    int year = 0;
    int month = 0;
    int day = 0;
    if (first.size() >= 3) {
        // With the year already in front, the last part has to be a day.
        if (last.size() > 2) {
            return std::nullopt;
        }
        year = first.toInt();
        month = middle;
        day = last.toInt();
    } else {
        // A year at the end may have one, two or four digits; three are refused.
        if (last.size() == 3) {
            return std::nullopt;
        }
        year = expandYear(last.toInt(), last.size());
        // US order applies to slashes only. With usOrder set, "5/3/24" is 3 May 2024 but "5.3.24"
        // is still 5 March 2024.
        const bool monthFirst = usOrder && m.captured(2) == QLatin1String("/");
        month = monthFirst ? first.toInt() : middle;
        day = monthFirst ? middle : first.toInt();
    }
    const QDate date(year, month, day);
    // QDate itself accepts years below 100, so they are refused here, in line with firstStoredDay.
    if (!date.isValid() || year < 100) {
        return std::nullopt;
    }
    return date;
}

}  // namespace

// Only the first word counts, and for TEXT also whether a bracket follows it: plain TEXT is a
// memo, TEXT(50) is not. The other memo names stay memos with or without a length. An empty type
// gives false.
bool isMemoType(const QString& declaredType) {
    static const QRegularExpression firstWord(QStringLiteral(R"(^\s*([A-Za-z_]+)\s*(\()?)"));
    const QRegularExpressionMatch match = firstWord.match(declaredType.toUpper());
    const QString word = match.captured(1);
    if (word == QLatin1String("TEXT"))
        return match.captured(2).isEmpty();
    static const QStringList memoTypes = {QStringLiteral("MEMO"),  QStringLiteral("LONGTEXT"),
                                          QStringLiteral("NOTE"),  QStringLiteral("LONGCHAR"),
                                          QStringLiteral("NTEXT"), QStringLiteral("CLOB")};
    return memoTypes.contains(word);
}

// Exact matches on the first word come before the looser search, so lengths and later words don't
// matter: VARCHAR(50) is Text and DOUBLE PRECISION is Number. The lists are compared in upper
// case, so new entries must be upper case too.
ColumnKind kindOfDeclaredType(const QString& declaredType) {
    static const QRegularExpression firstWord(QStringLiteral(R"(^\s*([A-Za-z_]+))"));
    const QString full = declaredType.toUpper();
    const QString word = firstWord.match(full).captured(1);
    if (word.isEmpty()) {
        return ColumnKind::Unknown;
    }
    static const QStringList textTypes = {
        QStringLiteral("TEXT"),     QStringLiteral("MEMO"),     QStringLiteral("VARCHAR"),
        QStringLiteral("CHAR"),     QStringLiteral("NVARCHAR"), QStringLiteral("NCHAR"),
        QStringLiteral("NTEXT"),    QStringLiteral("STRING"),   QStringLiteral("LONGTEXT"),
        QStringLiteral("LONGCHAR"), QStringLiteral("CLOB"),     QStringLiteral("CHARACTER")};
    static const QStringList numberTypes = {
        QStringLiteral("INTEGER"),       QStringLiteral("INT"),     QStringLiteral("LONG"),
        QStringLiteral("SHORT"),         QStringLiteral("BYTE"),    QStringLiteral("SMALLINT"),
        QStringLiteral("TINYINT"),       QStringLiteral("BIGINT"),  QStringLiteral("COUNTER"),
        QStringLiteral("AUTOINCREMENT"), QStringLiteral("REAL"),    QStringLiteral("DOUBLE"),
        QStringLiteral("FLOAT"),         QStringLiteral("SINGLE"),  QStringLiteral("CURRENCY"),
        QStringLiteral("MONEY"),         QStringLiteral("NUMERIC"), QStringLiteral("DECIMAL"),
        QStringLiteral("NUMBER")};
    static const QStringList dateTypes = {QStringLiteral("DATETIME"), QStringLiteral("DATE"),
                                          QStringLiteral("TIME"), QStringLiteral("TIMESTAMP")};
    static const QStringList booleanTypes = {QStringLiteral("BOOLEAN"), QStringLiteral("BOOL"),
                                             QStringLiteral("YESNO"), QStringLiteral("BIT"),
                                             QStringLiteral("LOGICAL")};
    static const QStringList blobTypes = {QStringLiteral("BLOB"),      QStringLiteral("LONGBINARY"),
                                          QStringLiteral("OLEOBJECT"), QStringLiteral("BINARY"),
                                          QStringLiteral("VARBINARY"), QStringLiteral("IMAGE"),
                                          QStringLiteral("GENERAL")};
    if (textTypes.contains(word)) {
        return ColumnKind::Text;
    }
    if (numberTypes.contains(word)) {
        return ColumnKind::Number;
    }
    if (dateTypes.contains(word)) {
        return ColumnKind::Date;
    }
    if (booleanTypes.contains(word)) {
        return ColumnKind::Boolean;
    }
    if (blobTypes.contains(word)) {
        return ColumnKind::Blob;
    }
    // Other names by SQLite's affinity rules.
    if (full.contains(QLatin1String("INT")) || full.contains(QLatin1String("REAL")) ||
        full.contains(QLatin1String("FLOA")) || full.contains(QLatin1String("DOUB"))) {
        return ColumnKind::Number;
    }
    if (full.contains(QLatin1String("CHAR")) || full.contains(QLatin1String("CLOB")) ||
        full.contains(QLatin1String("TEXT"))) {
        return ColumnKind::Text;
    }
    if (full.contains(QLatin1String("BLOB"))) {
        return ColumnKind::Blob;
    }
    return ColumnKind::Unknown;
}

// Day 0 of OLE date numbers, and the date given to values that have only a time.
QDate jetDayZero() {
    return QDate(1899, 12, 30);
}

QDate firstStoredDay() {
    return QDate(100, 1, 1);
}

QDate lastStoredDay() {
    return QDate(9999, 12, 31);
}

// Surrounding spaces are ignored and empty text gives no value. "12:30" becomes 1899-12-30 12:30,
// and a date alone gets midnight.
std::optional<QDateTime> parseJetDateTime(const QString& text, bool usOrder) {
    // The second part must start with a digit, which lets "T" as well as spaces divide date from
    // time, as in 2024-03-05T10:20.
    static const QRegularExpression dateAndTime(QStringLiteral(R"(^(\S+)(?:\s+|T)(\d.*)$)"));
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        return std::nullopt;
    }
    if (const auto time = parseTime(t)) {
        return naiveDateTime(jetDayZero(), *time);
    }
    if (const auto date = parseDate(t, usOrder)) {
        return naiveDateTime(*date, QTime(0, 0));
    }
    const QRegularExpressionMatch m = dateAndTime.match(t);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    const auto date = parseDate(m.captured(1), usOrder);
    const auto time = parseTime(m.captured(2).trimmed());
    if (!date || !time) {
        return std::nullopt;
    }
    return naiveDateTime(*date, *time);
}

// An invalid value gives a null string. Midnight is judged to the second, so 00:00:00.500 is also
// written as a date alone. A time on day zero keeps its date here, unlike in dateTextForm.
QString storedDateTime(const QDateTime& value) {
    if (!value.isValid()) {
        return QString();
    }
    const QTime time = value.time();
    if (time.hour() == 0 && time.minute() == 0 && time.second() == 0) {
        return value.date().toString(shortDateFormat());
    }
    return value.date().toString(shortDateFormat()) + QLatin1Char(' ') +
           time.toString(timeFormat());
}

QString dateTextForm(const QString& stored) {
    const auto value = parseJetDateTime(stored);
    if (!value) {
        // Text that can't be read as a date passes through unchanged.
        return stored;
    }
    const QTime time = value->time();
    const bool midnight = time.hour() == 0 && time.minute() == 0 && time.second() == 0;
    // Tested before day zero, so midnight on 1899-12-30 shows as a date and not as a time.
    if (midnight) {
        return value->date().toString(shortDateFormat());
    }
    if (value->date() == jetDayZero()) {
        return time.toString(timeFormat());
    }
    return storedDateTime(*value);
}

// Whole days since day zero plus the part of the day: 1900-01-01 18:00 is 2.75, and 1899-12-29
// 06:00 is -1.25. An invalid value gives 0, the same as day zero at midnight, so check validity
// first.
double toOleDate(const QDateTime& value) {
    const double days = static_cast<double>(jetDayZero().daysTo(value.date()));
    const double fraction = value.time().msecsSinceStartOfDay() / 86400000.0;
    // Before day zero the fraction still counts forward from the day's midnight.
    return days < 0 ? days - fraction : days + fraction;
}

QDateTime fromOleDate(double value) {
    // NaN, infinities and huge numbers must stop here, before the cast to an integer day count.
    // The limit is a coarse one and lies beyond lastStoredDay.
    if (!std::isfinite(value) || std::fabs(value) > 3.0e6) {
        return QDateTime();
    }
    double days = std::trunc(value);
    // The fraction's size is the time of day whatever the sign, so -1.25 gives 06:00 on
    // 1899-12-29. Rounding to whole seconds hides floating-point error but loses milliseconds.
    qint64 seconds = std::llround(std::fabs(value - days) * 86400.0);
    // Rounding can reach a full day, as with 1.999999999. QTime::addSecs would wrap to midnight of
    // the same day, so the day has to be carried here.
    if (seconds >= 86400) {
        seconds -= 86400;
        days += value < 0 ? -1 : 1;
    }
    const QDate date = jetDayZero().addDays(static_cast<qint64>(days));
    return naiveDateTime(date, QTime(0, 0).addSecs(static_cast<int>(seconds)));
}

std::optional<QDateTime> variantToDateTime(const QVariant& value) {
    if (value.isNull()) {
        return std::nullopt;
    }
    switch (value.typeId()) {
        case QMetaType::QDateTime:
            // Passed on as it is, without a validity check or a change of its time spec.
            return value.toDateTime();
        case QMetaType::QDate:
            return naiveDateTime(value.toDate(), QTime(0, 0));
        case QMetaType::QTime:
            return naiveDateTime(jetDayZero(), value.toTime());
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float: {
            const QDateTime result = fromOleDate(value.toDouble());
            if (!result.isValid()) {
                return std::nullopt;
            }
            return result;
        }
        default:
            // Other types are read through their text form, so a bool yields no value.
            return parseJetDateTime(value.toString());
    }
}

// Null is false and any nonzero number is true, so both -1 and 0.5 count. Text is compared with
// the word list regardless of case, and failing that must parse as a nonzero number.
bool jetTruth(const QVariant& value) {
    if (value.isNull()) {
        return false;
    }
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool();
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            return value.toDouble() != 0.0;
        default:
            break;
    }
    const QString text = value.toString().trimmed();
    static const QStringList trueWords = {QStringLiteral("true"), QStringLiteral("prawda"),
                                          QStringLiteral("tak"), QStringLiteral("yes"),
                                          QStringLiteral("on")};
    if (trueWords.contains(text, Qt::CaseInsensitive)) {
        return true;
    }
    double number = 0;
    return parseNumber(text, number, true) && number != 0.0;
}

}  // namespace platform::db
