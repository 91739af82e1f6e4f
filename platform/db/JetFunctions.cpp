/*
 * Makes Jet's expression functions available to SQL as jet_* functions of one SQLite connection.
 * registerJetFunctions walks the table kDefinitions and installs its callbacks, then adds the
 * aggregates jet_first and jet_last. On a call, the wrapper scalar packs the arguments into a Call
 * and runs the function's body, which reads them through valueText, valueNumber or valueDate and
 * hands back its result through one of the setters. Bodies report bad input by throwing JetFault,
 * which the wrapper turns into an SQL error. Dates travel as text in the stored form, so one
 * function's result can be the next one's argument. Registration has to come before a statement
 * that uses the functions is prepared on that connection.
 */
#include "platform/db/JetFunctions.h"

#include <sqlite3.h>

#include <QLocale>
#include <QRegularExpression>
#include <QVarLengthArray>
#include <QVariant>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include "platform/clock/ProgramClock.h"
#include "platform/db/DbError.h"
#include "platform/db/JetCollation.h"
#include "platform/db/JetValue.h"
#include "platform/db/SystemFormats.h"
#include "platform/db/Utf8Text.h"

namespace platform::db {

namespace {

// Jet's own messages, as its Polish edition words them.
const char kTypeMismatch[] = "Niezgodność typów danych w wyrażeniu kryterium.";
// Given for an unknown interval name, a negative count, a position below 1, or an option outside
// its range.
const char kInvalidArgument[] = "Nieprawidłowe wywołanie procedury lub nieprawidłowy argument.";
// Raised when a conversion meets NULL; a body that should answer NULL instead has to test isNull
// before it reads the argument.
const char kInvalidNull[] = "Nieprawidłowe użycie wartości Null.";
// Covers results that are not finite, numbers beyond a conversion's range, and dates outside years
// 100 to 9999. fnDateAdd reports a calendar step out of that range as an invalid argument instead.
const char kOverflow[] = "Przepełnienie.";
const char kDivisionByZero[] = "Dzielenie przez zero";

// Raised inside a function body; the wrapper turns it into sqlite3_result_error, so no
// exception ever unwinds through SQLite's frames.
struct JetFault {
    // A bare pointer, so it must refer to text of static storage such as the constants above: it
    // is read after unwinding has destroyed the locals of the function that threw.
    const char* message;
};

// Being noreturn, it can end a switch case or a function that returns a value without a return
// statement after it.
[[noreturn]] void fail(const char* message) {
    throw JetFault{message};
}

// Built on first use and then shared, so month and day names come out in Polish whatever locale
// the system runs under.
const QLocale& polishLocale() {
    static const QLocale locale(QLocale::Polish, QLocale::Poland);
    return locale;
}

// Picks the separator that cannot be mistaken for the decimal one: with a decimal comma the groups
// are parted by a blank (1 234,50), otherwise by a comma (1,234.50).
QChar groupSeparator() {
    return decimalSeparator() == QLatin1Char(',') ? QLatin1Char(' ') : QLatin1Char(',');
}

// Takes the first character of the short date format that is not a letter: "dd.MM.yyyy" gives ".",
// "yyyy-MM-dd" gives "-". A format made of letters alone falls back to "-".
QChar dateSeparator() {
    for (const QChar c : shortDateFormat()) {
        if (!c.isLetter()) {
            return c;
        }
    }
    return QLatin1Char('-');
}

// The upper bound also keeps the year within the four digits that setDate writes.
bool inJetRange(const QDateTime& value) {
    return value.isValid() && value.date().year() >= 100 && value.date().year() <= 9999;
}

// Dates here are wall-clock values without a zone. UTC has no daylight saving, so no hour of the
// day is missing or doubled, as could happen with local time.
QDateTime naive(const QDate& date, const QTime& time) {
    return QDateTime(date, time, Qt::UTC);
}

// Rounds toward minus infinity where C++ division truncates toward zero: -1 / 86400 is 0, but
// floorDiv(-1, 86400) is -1. Moments before day zero depend on it. b must not be zero.
qint64 floorDiv(qint64 a, qint64 b) {
    const qint64 q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Seconds since day zero, and back: lets times be added and counted across days.
qint64 absoluteSeconds(const QDateTime& value) {
    // Negative before day zero, while the time part still counts forward from midnight: 06:00 on
    // the day before is -86400 + 21600 = -64800. Milliseconds are dropped.
    return jetDayZero().daysTo(value.date()) * 86400 + value.time().msecsSinceStartOfDay() / 1000;
}

QDateTime fromAbsoluteSeconds(qint64 seconds) {
    // The floor leaves a remainder of 0 to 86399, a valid time of day. For -64800 it gives day -1
    // and 21600 seconds, so 06:00 of the day before; truncating would land on day zero.
    const qint64 days = floorDiv(seconds, 86400);
    return naive(jetDayZero().addDays(days),
                 QTime(0, 0).addSecs(static_cast<int>(seconds - days * 86400)));
}

// std::round moves ties away from zero, so exact halves are handled apart: 2.5 gives 2 *
// round(1.25) = 2 and 3.5 gives 2 * round(1.75) = 4. Negative ties mirror this, -2.5 giving -2.
double roundHalfEven(double value) {
    const double rounded = std::round(value);
    if (std::fabs(value - std::trunc(value)) == 0.5) {
        return 2.0 * std::round(value / 2.0);
    }
    return rounded;
}

// Format's number patterns round with HalfUp, the Round function with HalfEven.
enum class Rounding { HalfUp, HalfEven };

// |value| rounded to `decimals` places, as integer digits and exactly `decimals` fraction
// digits. Works on the 15 significant digits a double holds, so 1.005 rounds as written.
void decimalParts(double value, int decimals, Rounding rounding, QString& intDigits,
                  QString& fracDigits) {
    // The sign is dropped here, so a caller that needs it has to put it back.
    const double magnitude = std::fabs(value);
    intDigits = QStringLiteral("0");
    fracDigits = QString(decimals, QLatin1Char('0'));
    // Zero, infinity and NaN keep the defaults set above: "0" and a fraction of zeros.
    if (magnitude == 0.0 || !std::isfinite(magnitude)) {
        return;
    }
    // One digit before the point and 14 after it make 15 significant digits. 1.005 becomes
    // "1.00500000000000e+00", which gives digits "100500000000000" and point 1.
    const QString scientific = QString::number(magnitude, 'e', 14);
    const int ePos = scientific.indexOf(QLatin1Char('e'));
    QString digits = scientific.left(1) + scientific.mid(2, ePos - 2);
    int point = scientific.mid(ePos + 1).toInt() + 1;  // digits before the decimal point
    // How many leading digits survive the rounding. For 1.005 at two decimals it is 1 + 2 = 3, so
    // "100" is kept and the following "5" decides.
    const int keep = point + decimals;
    // The first significant digit lies at least two places beyond the last one kept, so it cannot
    // round up: 0.004 at one decimal has point -2 and keep -1, and stays zero.
    if (keep < 0) {
        return;
    }
    if (keep < digits.size()) {
        const QChar next = digits.at(keep);
        bool up = next >= QLatin1Char('5');
        // A 5 is a tie only when zeros alone follow it; then the last kept digit decides. 1.005 at
        // two decimals stays 1.00, since that digit is 0, while 2.675 becomes 2.68, since 7 is
        // odd.
        if (rounding == Rounding::HalfEven && next == QLatin1Char('5')) {
            bool exactTie = true;
            for (int i = keep + 1; i < digits.size(); ++i) {
                exactTie = exactTie && digits.at(i) == QLatin1Char('0');
            }
            // With no kept digit the one before the tie counts as 0, hence even: 0.5 at no
            // decimals rounds down to 0.
            const int previous = keep > 0 ? digits.at(keep - 1).digitValue() : 0;
            up = !exactTie || previous % 2 == 1;
        }
        digits.truncate(keep);
        // The carry runs left through nines. 9.996 at two decimals keeps "999", turns it into
        // "000", then prepends a 1 and moves the point, giving "10" and "00". With nothing kept,
        // 0.6 at no decimals becomes "1" the same way.
        if (up) {
            int i = digits.size() - 1;
            while (i >= 0 && digits.at(i) == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
                --i;
            }
            if (i >= 0) {
                digits[i] = QChar(digits.at(i).unicode() + 1);
            } else {
                digits.prepend(QLatin1Char('1'));
                ++point;
            }
        }
    } else {
        // More places are wanted than the 15 digits provide, as with very large numbers or many
        // decimals; the rest is filled with zeros.
        digits = digits.leftJustified(keep, QLatin1Char('0'));
    }
    // Nothing was kept and nothing rounded up, so the zeros set at the start are the answer.
    if (digits.isEmpty()) {
        return;
    }
    // The number is below 1, and the zeros between the point and its first digit have to be
    // restored: 0.05 at two decimals has point -1 and digits "5", which gives the fraction "05".
    if (point <= 0) {
        fracDigits = QString(-point, QLatin1Char('0')) + digits;
    } else {
        intDigits = digits.left(point);
        fracDigits = digits.mid(point);
    }
}

// Empty text counts as all zeros, which renderNumber needs for patterns without decimals.
bool allZeros(const QString& digits) {
    for (const QChar c : digits) {
        if (c != QLatin1Char('0')) {
            return false;
        }
    }
    return true;
}

// NULL yields a null QString that looks like empty text, so callers that must tell the two apart
// test the type first. Numbers with a fraction go through formatNumber, not through SQLite's own
// conversion. Blobs are read as UTF-8.
QString valueText(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return QString::number(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            return formatNumber(sqlite3_value_double(v));
        case SQLITE_NULL:
            return QString();
        default: {
            // The text has to be fetched before its length: sqlite3_value_text may convert the
            // value, and sqlite3_value_bytes then reports the size of the converted form.
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
            return QString::fromUtf8(text, sqlite3_value_bytes(v));
        }
    }
}

// Numbers keep their type, so jetTruth judges them as numbers and not by their text.
QVariant valueVariant(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return QVariant(static_cast<qlonglong>(sqlite3_value_int64(v)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_value_double(v));
        case SQLITE_NULL:
            return QVariant();
        default:
            return QVariant(valueText(v));
    }
}

// Knows just the two English words; fnToBool has its own, longer lists.
std::optional<bool> booleanWord(const QString& text) {
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    return std::nullopt;
}

// A value in a numeric context: numbers, numeric text with either separator, "True" and
// "False", and dates (as their day numbers, since dates are stored as text).
double valueNumber(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return static_cast<double>(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            return sqlite3_value_double(v);
        case SQLITE_NULL:
            fail(kInvalidNull);
        case SQLITE_BLOB:
            fail(kTypeMismatch);
        default:
            break;
    }
    // The order matters: text that reads as a number is taken as one before it is tried as a word
    // or a date. "True" gives -1, Jet's value for truth.
    const QString text = valueText(v).trimmed();
    double number = 0;
    if (parseNumber(text, number, true)) {
        return number;
    }
    if (const auto word = booleanWord(text)) {
        return *word ? -1.0 : 0.0;
    }
    if (const auto date = parseJetDateTime(text)) {
        return toOleDate(*date);
    }
    fail(kTypeMismatch);
}

// The value of two ASCII digits, or -1.
int twoDigits(const char* text) {
    // The subtraction is unsigned, so a character below "0" wraps to a huge value and the one
    // comparison with 9 rejects both sides: "07" gives 7, "/5" gives -1.
    const unsigned tens = static_cast<unsigned char>(text[0]) - static_cast<unsigned>('0');
    const unsigned ones = static_cast<unsigned char>(text[1]) - static_cast<unsigned>('0');
    return tens <= 9 && ones <= 9 ? static_cast<int>(tens * 10 + ones) : -1;
}

// month must be 1 to 12, since it indexes the table. The century rule makes February 2000 29 days
// long and February 1900 28.
int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Writes value as count decimal digits, zero-padded on the left.
void putDigits(char* out, int value, int count) {
    // Fills from the right, so 7 in two places becomes "07". No terminating zero is written,
    // digits beyond count are lost on the left, and value must not be negative.
    for (int i = count - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

// A text value in one of the stored date forms, read without building a QString; empty for
// any other value, which then takes parseJetDateTime's way.
std::optional<StoredDateTime> storedDateOf(sqlite3_value* v) {
    // The type is tested first because asking SQLite for the text of a number would convert it.
    if (sqlite3_value_type(v) != SQLITE_TEXT) {
        return std::nullopt;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return parseStoredDateTime(text, sqlite3_value_bytes(v));
}

// Numbers are read as day numbers, and a day outside years 100 to 9999 is an overflow. Text is
// tried in the stored form first, the cheap and frequent case, and then by the general parser.
// Blobs and unreadable text are a type mismatch.
QDateTime valueDate(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: {
            const QDateTime date = fromOleDate(sqlite3_value_double(v));
            if (!inJetRange(date)) {
                fail(kOverflow);
            }
            return date;
        }
        case SQLITE_NULL:
            fail(kInvalidNull);
        case SQLITE_TEXT:
            if (const auto stored = storedDateOf(v)) {
                return naive(QDate(stored->year, stored->month, stored->day),
                             QTime(stored->hour, stored->minute, stored->second));
            }
            if (const auto date = parseJetDateTime(valueText(v))) {
                return *date;
            }
            [[fallthrough]];
        default:
            fail(kTypeMismatch);
    }
}

// One call of a function: its arguments and its result.
class Call {
public:
    // Borrows the context and the arguments, which SQLite keeps valid just for the duration of one
    // callback, so a Call must not outlive it.
    Call(sqlite3_context* context, int argc, sqlite3_value** argv)
        : m_context(context), m_argc(argc), m_argv(argv) {}

    int count() const { return m_argc; }
    // Tells whether an optional argument was passed. The accessors below do no range check, so
    // this has to be asked before touching an optional one.
    bool has(int i) const { return i < m_argc; }
    sqlite3_value* value(int i) const { return m_argv[i]; }
    int type(int i) const { return sqlite3_value_type(m_argv[i]); }
    bool isNull(int i) const { return type(i) == SQLITE_NULL; }
    bool anyNull() const {
        for (int i = 0; i < m_argc; ++i) {
            if (isNull(i)) {
                return true;
            }
        }
        return false;
    }
    // Looks at the storage class alone: text such as "12" is not a number here, although number()
    // would convert it.
    bool isNumber(int i) const { return type(i) == SQLITE_INTEGER || type(i) == SQLITE_FLOAT; }

    QString text(int i) const { return valueText(m_argv[i]); }
    double number(int i) const { return valueNumber(m_argv[i]); }
    QDateTime date(int i) const { return valueDate(m_argv[i]); }

    // A number rounded half to even, as Jet converts to whole numbers; out of [low, high]
    // is an overflow.
    qint64 whole(int i, double low = -9.2e18, double high = 9.2e18) const {
        // An integer is returned as it is, not by way of a double, so values above 2^53 keep their
        // last digits. The double serves only for the range test.
        if (type(i) == SQLITE_INTEGER) {
            const qint64 v = sqlite3_value_int64(m_argv[i]);
            if (static_cast<double>(v) < low || static_cast<double>(v) > high) {
                fail(kOverflow);
            }
            return v;
        }
        // Rounding comes before the range test: 32767.5 becomes 32768 and is too large for
        // jet_cint. The condition is written in the negative so that NaN fails it too. The default
        // bounds lie inside the 64-bit range, which keeps the cast defined.
        const double rounded = roundHalfEven(number(i));
        if (!(rounded >= low && rounded <= high)) {
            fail(kOverflow);
        }
        return static_cast<qint64>(rounded);
    }

    // A count or position: whole and not negative.
    int size(int i) const {
        // NULL raises an error here, because whole passes it on to valueNumber.
        const qint64 v = whole(i);
        if (v < 0) {
            fail(kInvalidArgument);
        }
        // Larger counts are clipped, not refused: no QString position lies beyond this, so Left
        // with a count of 5000000000 returns the whole text.
        return static_cast<int>(std::min<qint64>(v, std::numeric_limits<int>::max()));
    }

    void setNull() { sqlite3_result_null(m_context); }
    void setInt(qint64 v) { sqlite3_result_int64(m_context, v); }
    // SQLite would silently turn NaN into NULL, so a result that is not finite is reported as an
    // overflow.
    void setDouble(double v) {
        if (!std::isfinite(v)) {
            fail(kOverflow);
        }
        sqlite3_result_double(m_context, v);
    }
    // Whole results as INTEGER, others as REAL.
    void setNumber(double v) {
        // Below 9.0e15 a double still holds each whole number exactly, so the cast loses nothing.
        // NaN fails the first comparison and ends as setDouble's overflow.
        if (v == std::trunc(v) && std::fabs(v) < 9.0e15) {
            setInt(static_cast<qint64>(v));
        } else {
            setDouble(v);
        }
    }
    void setText(const QString& v) {
        const QByteArray bytes = v.toUtf8();
        // A null pointer would make the result NULL, so empty text passes a literal instead.
        // SQLITE_TRANSIENT has SQLite copy the bytes, which die with this function.
        sqlite3_result_text64(m_context, bytes.isEmpty() ? "" : bytes.constData(),
                              static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT,
                              SQLITE_UTF8);
    }
    // Takes the length explicitly, because the buffer that setDate fills has no terminating zero.
    // SQLite copies the bytes.
    void setStoredText(const char* utf8, int size) {
        sqlite3_result_text(m_context, utf8, size, SQLITE_TRANSIENT);
    }
    // The stored form, as storedDateTime writes it ("yyyy-MM-dd", then " HH:mm:ss" unless the
    // time is midnight), put together by hand: this runs once a row.
    void setDate(const QDateTime& v) {
        // Has to come before the digits are written: it rejects invalid dates and years that would
        // not fit in four places.
        if (!inJetRange(v)) {
            fail(kOverflow);
        }
        int year = 0;
        int month = 0;
        int day = 0;
        v.date().getDate(&year, &month, &day);
        const QTime time = v.time();
        char text[20];
        putDigits(text, year, 4);
        text[4] = '-';
        putDigits(text + 5, month, 2);
        text[7] = '-';
        putDigits(text + 8, day, 2);
        // The midnight form has 10 characters, the full one 19, and parseStoredDateTime reads both
        // back. A time of less than one second counts as midnight, since fractions are not stored.
        if (time.hour() == 0 && time.minute() == 0 && time.second() == 0) {
            return setStoredText(text, 10);
        }
        text[10] = ' ';
        putDigits(text + 11, time.hour(), 2);
        text[13] = ':';
        putDigits(text + 14, time.minute(), 2);
        text[16] = ':';
        putDigits(text + 17, time.second(), 2);
        setStoredText(text, 19);
    }
    // Returns the argument with its storage class unchanged, so an integer stays an INTEGER and
    // exact.
    void setArgument(int i) { sqlite3_result_value(m_context, m_argv[i]); }
    // Truth is -1, as in Jet, so SQL that compares a result with 1 would miss it.
    void setBoolean(bool v) { setInt(v ? -1 : 0); }

private:
    sqlite3_context* m_context;
    int m_argc;
    sqlite3_value** m_argv;
};

using Body = void (*)(Call&);

// The body is a template argument, so each function gets a plain callback of its own of the kind
// SQLite expects, and no user data is needed. A body that sets no result answers NULL, SQLite's
// default.
template <Body body>
void scalar(sqlite3_context* context, int argc, sqlite3_value** argv) {
    try {
        Call call(context, argc, argv);
        body(call);
    } catch (const JetFault& fault) {
        // Replaces whatever result the body may have set before it failed. The -1 has SQLite
        // measure the zero-terminated text and copy it.
        sqlite3_result_error(context, fault.message, -1);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(context);
    } catch (const std::exception& e) {
        sqlite3_result_error(context, e.what(), -1);
    }
}

enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

// A NULL or unknown interval is an error even when the date is NULL, because callers read the
// interval first.
Interval intervalArg(const Call& c, int i) {
    if (c.isNull(i)) {
        fail(kInvalidNull);
    }
    // Case and surrounding blanks do not matter: " YYYY " finds "yyyy". Note that "m" is months
    // here and "n" minutes, while formatDate also reads "m" after an hour as minutes.
    const QString name = c.text(i).trimmed().toLower();
    static const QHash<QString, Interval> names = {
        {QStringLiteral("yyyy"), Interval::Year}, {QStringLiteral("q"), Interval::Quarter},
        {QStringLiteral("m"), Interval::Month},   {QStringLiteral("y"), Interval::DayOfYear},
        {QStringLiteral("d"), Interval::Day},     {QStringLiteral("w"), Interval::Weekday},
        {QStringLiteral("ww"), Interval::Week},   {QStringLiteral("h"), Interval::Hour},
        {QStringLiteral("n"), Interval::Minute},  {QStringLiteral("s"), Interval::Second}};
    const auto it = names.constFind(name);
    if (it == names.constEnd()) {
        fail(kInvalidArgument);
    }
    return *it;
}

// First day of the week, 1 = Sunday ... 7 = Saturday; Sunday when omitted, and 0 is the
// system's (Monday in Poland).
int firstDayArg(const Call& c, int i) {
    // The result lies between 1 and 7, as weekdayOf requires.
    if (!c.has(i) || c.isNull(i)) {
        return 1;
    }
    const qint64 day = c.whole(i);
    if (day < 0 || day > 7) {
        fail(kInvalidArgument);
    }
    return day == 0 ? 2 : static_cast<int>(day);
}

// First week of the year: 1 the week of January 1 (default), 2 the first week with four
// days, 3 the first full week; 0 is the system's (four days in Poland).
int firstWeekArg(const Call& c, int i) {
    if (!c.has(i) || c.isNull(i)) {
        return 1;
    }
    const qint64 rule = c.whole(i);
    if (rule < 0 || rule > 3) {
        fail(kInvalidArgument);
    }
    return rule == 0 ? 2 : static_cast<int>(rule);
}

int weekdayOf(const QDate& date, int firstDay) {
    // Qt numbers Monday 1 to Sunday 7, and the remainder turns Sunday into 0. With Monday as first
    // day (2), a Wednesday gives (3 - 1 + 7) % 7 + 1 = 3 and a Sunday (0 - 1 + 7) % 7 + 1 = 7.
    const int fromSunday = date.dayOfWeek() % 7;
    return (fromSunday - (firstDay - 1) + 7) % 7 + 1;
}

// Goes back to the nearest first day of the week; a date that already is one stays.
QDate weekStart(const QDate& date, int firstDay) {
    return date.addDays(-(weekdayOf(date, firstDay) - 1));
}

QDate firstWeekStart(int year, int firstDay, int firstWeek) {
    const QDate january1(year, 1, 1);
    // The days of January 1's week that still belong to the old year, so 7 - offset of them lie in
    // the new one. In 2021 January 1 was a Friday: with weeks from Monday the offset is 4 and only
    // 3 days remain, so under rule 2 the first week starts on January 4 instead of December 28.
    const int offset = weekdayOf(january1, firstDay) - 1;
    QDate start = january1.addDays(-offset);
    if ((firstWeek == 2 && 7 - offset < 4) || (firstWeek == 3 && offset != 0)) {
        start = start.addDays(7);
    }
    return start;
}

// Days before the year's first week belong to the last week of the year before.
int weekOfYear(const QDate& date, int firstDay, int firstWeek) {
    // Worked case with weeks from Monday and rule 2: for 2021-01-01 the year's first week starts
    // on January 4, after the date, so counting goes from 2019-12-30, the start for 2020. That is
    // 368 days, 368 / 7 = 52, hence week 53.
    QDate start = firstWeekStart(date.year(), firstDay, firstWeek);
    if (date < start) {
        start = firstWeekStart(date.year() - 1, firstDay, firstWeek);
    }
    return static_cast<int>(start.daysTo(date) / 7) + 1;
}

int quarterOf(const QDate& date) {
    // Integer division groups the months by three: November gives 10 / 3 + 1 = 4.
    return (date.month() - 1) / 3 + 1;
}

void fnCDate(Call& c) {
    // valueDate raises an error on NULL, so the test must come before the argument is read. Many
    // of the functions below keep the same order.
    if (c.isNull(0)) {
        return c.setNull();
    }
    c.setDate(c.date(0));
}

void fnDateValue(Call& c) {
    if (c.isNull(0)) {
        return c.setNull();
    }
    // A stored date, with or without its time, begins with its own date's stored form.
    if (storedDateOf(c.value(0))) {
        return c.setStoredText(reinterpret_cast<const char*>(sqlite3_value_text(c.value(0))), 10);
    }
    c.setDate(naive(c.date(0).date(), QTime(0, 0)));
}

void fnTimeValue(Call& c) {
    if (c.isNull(0)) {
        return c.setNull();
    }
    // A time on its own is stored as that time on day zero, which makes it an ordinary date text.
    // A midnight result is therefore just day zero's date.
    c.setDate(naive(jetDayZero(), c.date(0).time()));
}

QDateTime currentDateTime() {
    // The clock is read once, so date and time belong to the same instant even around midnight.
    // Milliseconds are cut off because the stored form has none.
    const QDateTime now = platform::clock::Now();
    const QTime time = now.time();
    return naive(now.date(), QTime(time.hour(), time.minute(), time.second()));
}

void fnDate(Call& c) {
    c.setDate(naive(platform::clock::Today(), QTime(0, 0)));
}
void fnNow(Call& c) {
    c.setDate(currentDateTime());
}
void fnTime(Call& c) {
    c.setDate(naive(jetDayZero(), currentDateTime().time()));
}

void fnDatePart(Call& c) {
    // The interval and the week options are checked before the NULL test, so a bad option is an
    // error even in a row whose date is NULL.
    const Interval interval = intervalArg(c, 0);
    const int firstDay = firstDayArg(c, 2);
    const int firstWeek = firstWeekArg(c, 3);
    if (c.isNull(1)) {
        return c.setNull();
    }
    const QDateTime value = c.date(1);
    const QDate date = value.date();
    const QTime time = value.time();
    switch (interval) {
        case Interval::Year:
            return c.setInt(date.year());
        case Interval::Quarter:
            return c.setInt(quarterOf(date));
        case Interval::Month:
            return c.setInt(date.month());
        case Interval::DayOfYear:
            return c.setInt(date.dayOfYear());
        case Interval::Day:
            return c.setInt(date.day());
        case Interval::Weekday:
            return c.setInt(weekdayOf(date, firstDay));
        case Interval::Week:
            return c.setInt(weekOfYear(date, firstDay, firstWeek));
        case Interval::Hour:
            return c.setInt(time.hour());
        case Interval::Minute:
            return c.setInt(time.minute());
        case Interval::Second:
            return c.setInt(time.second());
    }
}

void fnDateAdd(Call& c) {
    const Interval interval = intervalArg(c, 0);
    if (c.isNull(1) || c.isNull(2)) {
        return c.setNull();
    }
    // The bound keeps the arithmetic below in range: 1e12 hours are 3.6e15 seconds, which a 64-bit
    // number holds easily.
    const qint64 n = c.whole(1, -1e12, 1e12);
    const QDateTime value = c.date(2);
    const bool calendar =
        interval != Interval::Hour && interval != Interval::Minute && interval != Interval::Second;
    // No count of days or months this large can give a date before year 10000.
    if (calendar && std::llabs(n) > 4000000) {
        fail(kInvalidArgument);
    }
    // Used by the calendar intervals alone, which the check above limits to 4000000, so the cast
    // and 3 * count both fit an int. The time intervals work on n itself.
    const int count = static_cast<int>(n);
    QDate date = value.date();
    // Qt's addYears and addMonths clip the day to the target month: January 31 plus one month is
    // the last day of February. The intervals "y", "d" and "w" all add plain days.
    switch (interval) {
        case Interval::Year:
            date = date.addYears(count);
            break;
        case Interval::Quarter:
            date = date.addMonths(3 * count);
            break;
        case Interval::Month:
            date = date.addMonths(count);
            break;
        case Interval::DayOfYear:
        case Interval::Day:
        case Interval::Weekday:
            date = date.addDays(count);
            break;
        case Interval::Week:
            date = date.addDays(7 * static_cast<qint64>(count));
            break;
        case Interval::Hour:
            // Going through absolute seconds carries over midnight: 23:00 plus 2 hours is 01:00 of
            // the next day. A result out of range is reported by setDate as an overflow.
            return c.setDate(fromAbsoluteSeconds(absoluteSeconds(value) + n * 3600));
        case Interval::Minute:
            return c.setDate(fromAbsoluteSeconds(absoluteSeconds(value) + n * 60));
        case Interval::Second:
            return c.setDate(fromAbsoluteSeconds(absoluteSeconds(value) + n));
    }
    const QDateTime result = naive(date, value.time());
    // Checked here, before setDate would do it, so that calendar steps fail as an invalid argument
    // and not as an overflow.
    if (!inJetRange(result)) {
        fail(kInvalidArgument);
    }
    c.setDate(result);
}

// Jet counts the boundaries of the interval crossed between the two dates.
void fnDateDiff(Call& c) {
    const Interval interval = intervalArg(c, 0);
    const int firstDay = firstDayArg(c, 3);
    if (c.isNull(1) || c.isNull(2)) {
        return c.setNull();
    }
    const QDateTime from = c.date(1);
    const QDateTime to = c.date(2);
    const QDate a = from.date();
    const QDate b = to.date();
    switch (interval) {
        case Interval::Year:
            // Counts changes of the calendar year, not elapsed time: December 31, 2020 to January
            // 1, 2021 gives 1.
            return c.setInt(b.year() - a.year());
        case Interval::Quarter:
            // Quarters are numbered through all the years: the fourth of 2020 is 2020 * 4 + 4 =
            // 8084 and the first of 2021 is 8085, a difference of 1.
            return c.setInt((b.year() * 4 + quarterOf(b)) - (a.year() * 4 + quarterOf(a)));
        case Interval::Month:
            return c.setInt((b.year() * 12 + b.month()) - (a.year() * 12 + a.month()));
        case Interval::DayOfYear:
        case Interval::Day:
            return c.setInt(a.daysTo(b));
        case Interval::Weekday:
            // "w" counts full spans of seven days, truncated toward zero, whatever the first day
            // of the week: 10 days give 1.
            return c.setInt(a.daysTo(b) / 7);
        case Interval::Week:
            // "ww" counts week starts crossed. From a Saturday to the next day, with weeks from
            // Sunday, the two starts lie 7 days apart, which gives 1. Both starts fall on the same
            // weekday, so the division leaves no remainder.
            return c.setInt(weekStart(a, firstDay).daysTo(weekStart(b, firstDay)) / 7);
        case Interval::Hour:
            // Each moment is reduced to its running hour first, so 10:59 to 11:00 gives 1. The
            // floor keeps this right for moments before day zero.
            return c.setInt(floorDiv(absoluteSeconds(to), 3600) -
                            floorDiv(absoluteSeconds(from), 3600));
        case Interval::Minute:
            return c.setInt(floorDiv(absoluteSeconds(to), 60) -
                            floorDiv(absoluteSeconds(from), 60));
        case Interval::Second:
            return c.setInt(absoluteSeconds(to) - absoluteSeconds(from));
    }
}

// Months and days out of range roll over into the next or previous month and year.
void fnDateSerial(Call& c) {
    if (c.anyNull()) {
        return c.setNull();
    }
    // The bounds on all three arguments keep the month arithmetic and the casts to int from
    // overflowing.
    qint64 year = c.whole(0, -100000, 100000);
    const qint64 month = c.whole(1, -1000000, 1000000);
    const qint64 day = c.whole(2, -10000000, 10000000);
    // Two-digit years are windowed: 29 means 2029, 30 means 1930.
    if (year >= 0 && year <= 99) {
        year += year < 30 ? 2000 : 1900;
    }
    // Months are counted from zero across the years. Month 14 of 2024 gives 24288 + 13 = 24301,
    // which is year 2025 and remainder 1, so February 2025. Month 0 gives 24287, December 2023.
    const qint64 months = year * 12 + month - 1;
    const qint64 y = floorDiv(months, 12);
    const QDate first(static_cast<int>(y), static_cast<int>(months - y * 12) + 1, 1);
    // Qt's calendar has no year 0, so such a date is invalid. Other years outside the Jet range
    // are caught by setDate.
    if (!first.isValid()) {
        fail(kOverflow);
    }
    // Days are added from the first of the month, so day 0 is the last day of the month before and
    // day 31 of April is May 1.
    c.setDate(naive(first.addDays(day - 1), QTime(0, 0)));
}

// One body for the functions that take a single number out of a date; the reader is the template
// argument, so each instance still fits Body.
template <int (*part)(const QDateTime&)>
void datePartFunction(Call& c) {
    if (c.isNull(0)) {
        return c.setNull();
    }
    c.setInt(part(c.date(0)));
}

int yearOf(const QDateTime& v) {
    return v.date().year();
}
int monthOf(const QDateTime& v) {
    return v.date().month();
}
int dayOf(const QDateTime& v) {
    return v.date().day();
}
int hourOf(const QDateTime& v) {
    return v.time().hour();
}
int minuteOf(const QDateTime& v) {
    return v.time().minute();
}
int secondOf(const QDateTime& v) {
    return v.time().second();
}

void fnWeekday(Call& c) {
    const int firstDay = firstDayArg(c, 1);
    if (c.isNull(0)) {
        return c.setNull();
    }
    c.setInt(weekdayOf(c.date(0).date(), firstDay));
}

// One piece of a format pattern: a literal text or a placeholder letter repeated count
// times ('d', 'm', 'y', 'h', 'n', 's', 'w', 'q', 'c', 't' for "ttttt", 'a' for AM/PM).
struct DateToken {
    // A null character marks a literal, whose characters are in text. For "a" the text holds the
    // pair of markers to choose from.
    QChar kind;
    int count = 0;
    QString text;
};

QVector<DateToken> dateTokens(const QString& pattern) {
    QVector<DateToken> tokens;
    const auto literal = [&tokens](const QString& text) {
        // Neighbouring literals are joined into one token, so a run of plain characters does not
        // make a token apiece.
        if (!tokens.isEmpty() && tokens.last().kind.isNull()) {
            tokens.last().text += text;
        } else {
            tokens.append({QChar(), 0, text});
        }
    };
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        const QChar lower = c.toLower();
        if (c == QLatin1Char('"')) {
            const int end = pattern.indexOf(QLatin1Char('"'), i + 1);
            // A quote that is never closed runs to the end of the pattern. Setting i to stop lands
            // on the closing quote, which the loop then steps over.
            const int stop = end < 0 ? pattern.size() : end;
            literal(pattern.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == QLatin1Char('\\')) {
            // A backslash at the very end has nothing to protect and is dropped.
            if (i + 1 < pattern.size()) {
                literal(pattern.at(++i));
            }
        } else if (c == QLatin1Char('/')) {
            literal(dateSeparator());
        } else if (pattern.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            // The markers are looked for before the single letters and need it: otherwise the "m"
            // in them would be read as a month. The pair is kept as typed, so "am/pm" prints small
            // letters, while "ampm" stands for the pair "AM/PM".
            tokens.append({QLatin1Char('a'), 5, pattern.mid(i, 5)});
            i += 4;
        } else if (pattern.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
            tokens.append({QLatin1Char('a'), 3, pattern.mid(i, 3)});
            i += 2;
        } else if (pattern.mid(i, 4).compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0) {
            tokens.append({QLatin1Char('a'), 4, QStringLiteral("AM/PM")});
            i += 3;
        } else if (QStringLiteral("dmyhnswqct").contains(lower)) {
            int count = 1;
            while (i + count < pattern.size() && pattern.at(i + count).toLower() == lower) {
                ++count;
            }
            // Only five or more letters "t" mean the time; a shorter run is ordinary text.
            if (lower == QLatin1Char('t') && count < 5) {
                literal(pattern.mid(i, count));
            } else {
                tokens.append({lower, count, QString()});
            }
            i += count - 1;
        } else {
            literal(c);
        }
    }
    return tokens;
}

// Lets formatValue tell a date pattern from one of plain text, for which it goes on to look for
// ">" and "<".
bool hasDateTokens(const QVector<DateToken>& tokens) {
    for (const DateToken& t : tokens) {
        if (!t.kind.isNull()) {
            return true;
        }
    }
    return false;
}

// The reverse of the overload that reads two characters: writes a number with at least two digits,
// 7 as "07".
QString twoDigits(int v) {
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

QString generalDate(const QDateTime& value) {
    return dateTextForm(storedDateTime(value));
}

QString formatDate(const QDateTime& value, const QVector<DateToken>& tokens) {
    const QDate date = value.date();
    const QTime time = value.time();
    bool twelveHour = false;
    bool dayNumber = false;  // a month name next to a day number takes the genitive
    // A separate pass over the whole pattern, because a later token changes an earlier one: in
    // "h:nn am/pm" the hour is printed before its marker is reached.
    for (const DateToken& t : tokens) {
        twelveHour = twelveHour || t.kind == QLatin1Char('a');
        dayNumber = dayNumber || (t.kind == QLatin1Char('d') && t.count <= 2);
    }
    const QLocale& pl = polishLocale();
    QString out;
    QChar previous;  // the last placeholder, for "m" after "h" meaning minutes
    for (const DateToken& t : tokens) {
        // The null character of a literal token becomes 0 here, the first case below.
        const char kind = t.kind.toLatin1();
        int hour = time.hour();
        if (twelveHour) {
            // On the twelve-hour clock both midnight and noon are 12, and 13 becomes 1.
            hour = hour % 12 == 0 ? 12 : hour % 12;
        }
        switch (kind) {
            case 0:
                out += t.text;
                break;
            case 'd':
                if (t.count <= 2) {
                    out += t.count == 1 ? QString::number(date.day()) : twoDigits(date.day());
                } else if (t.count <= 4) {
                    out += pl.dayName(date.dayOfWeek(),
                                      t.count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
                } else if (t.count == 5) {
                    out += date.toString(shortDateFormat());
                } else {
                    out += pl.toString(date, QStringLiteral("d MMMM yyyy"));
                }
                break;
            case 'm':
                // Literals do not change previous, so in "hh:mm" the colon is passed over and "mm"
                // means minutes. In "yyyy-mm" it means the month.
                if (t.count <= 2 && previous == QLatin1Char('h')) {
                    out += t.count == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
                } else if (t.count <= 2) {
                    out += t.count == 1 ? QString::number(date.month()) : twoDigits(date.month());
                } else if (t.count == 3) {
                    out += pl.monthName(date.month(), QLocale::ShortFormat);
                } else {
                    // Polish declines month names: "d mmmm" gives "5 maja", but "mmmm yyyy" gives
                    // "maj 2024".
                    out += dayNumber ? pl.monthName(date.month())
                                     : pl.standaloneMonthName(date.month());
                }
                break;
            case 'y':
                if (t.count == 1) {
                    out += QString::number(date.dayOfYear());
                } else if (t.count == 2) {
                    // Two letters give the last two digits, 2005 as "05"; three or more give the
                    // full year.
                    out += twoDigits(date.year() % 100);
                } else {
                    out += QString::number(date.year());
                }
                break;
            case 'h':
                out += t.count == 1 ? QString::number(hour) : twoDigits(hour);
                break;
            case 'n':
                out += t.count == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
                break;
            case 's':
                out += t.count == 1 ? QString::number(time.second()) : twoDigits(time.second());
                break;
            case 'w':
                // Neither form takes options in a pattern: weeks start on Sunday and the first
                // week is the one with January 1.
                out += QString::number(t.count == 1 ? weekdayOf(date, 1) : weekOfYear(date, 1, 1));
                break;
            case 'q':
                out += QString::number(quarterOf(date));
                break;
            case 'c':
                out += generalDate(value);
                break;
            case 't':
                out += time.toString(timeFormat());
                break;
            case 'a': {
                const bool pm = time.hour() >= 12;
                // The two halves around the slash are the markers, so "a/p" prints "a" before noon
                // and "p" from 12:00 on.
                const int slash = t.text.indexOf(QLatin1Char('/'));
                out += pm ? t.text.mid(slash + 1) : t.text.left(slash);
                break;
            }
            default:
                break;
        }
        if (kind != 0) {
            previous = t.kind;
        }
    }
    return out;
}

// Splits a pattern at the ";" that separate its sections (positive; negative; zero).
QStringList patternSections(const QString& pattern) {
    // Starts with one empty section, so callers may read the first section even for an empty
    // pattern.
    QStringList sections{QString()};
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        QChar c = pattern.at(i);
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (c == QLatin1Char('\\') && !quoted && i + 1 < pattern.size()) {
            // The backslash is kept together with the character it protects, and quotes are kept
            // too, because parseNumberPattern interprets them again. An escaped or quoted ";"
            // therefore does not split.
            sections.last() += c;
            c = pattern.at(++i);
        } else if (c == QLatin1Char(';') && !quoted) {
            sections.append(QString());
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

// A number pattern's pieces: the literal text around the digit placeholders and what
// the placeholders ask for.
struct NumberPattern {
    // The text before the first placeholder and, in suffix, after the last one, with quotes and
    // escapes already removed.
    QString prefix;
    QString suffix;
    // The number of "0" before the point: the integer digits are padded to this length, so "000"
    // shows 7 as 007.
    int minInt = 0;
    // The decimals that are shown even when zero; maxFrac is the number of places the value is
    // rounded to. "0.0#" has 1 and 2, so 1.5 keeps one decimal and 1.256 gets two.
    int minFrac = 0;
    int maxFrac = 0;
    bool point = false;
    bool grouping = false;
    // The value is multiplied by 100 before rounding.
    bool percent = false;
    bool digits = false;
};

NumberPattern parseNumberPattern(const QString& section) {
    // Placeholders are read only outside quotes and escapes.
    struct Item {
        QChar c;
        bool literal;
    };
    // The first pass marks each character as literal or not, the second finds the span of the
    // placeholders, and the third sorts characters into prefix, suffix and counts. "#,##0.00"
    // followed by a quoted " zł" gives one required integer digit, two fixed decimals, grouping
    // and the suffix " zł".
    QVector<Item> items;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == QLatin1Char('"')) {
            const int end = section.indexOf(QLatin1Char('"'), i + 1);
            const int stop = end < 0 ? section.size() : end;
            for (int j = i + 1; j < stop; ++j) {
                items.append({section.at(j), true});
            }
            i = stop;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < section.size()) {
                items.append({section.at(++i), true});
            }
        } else {
            items.append({c, false});
        }
    }
    // A comma or percent sign does not widen the span: outside it, both are printed as plain text
    // of the prefix or suffix.
    const auto isPlaceholder = [](const Item& item) {
        return !item.literal && (item.c == QLatin1Char('0') || item.c == QLatin1Char('#') ||
                                 item.c == QLatin1Char('.'));
    };
    int first = -1;
    int last = -1;
    for (int i = 0; i < items.size(); ++i) {
        if (isPlaceholder(items[i])) {
            first = first < 0 ? i : first;
            last = i;
        }
    }
    NumberPattern p;
    bool optionalSeen = false;
    for (int i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        // Sets the scaling only; outside the placeholders the sign still goes on to the prefix or
        // suffix, so it is printed as well.
        if (!item.literal && item.c == QLatin1Char('%')) {
            p.percent = true;
        }
        if (first < 0 || i < first) {
            p.prefix += item.c;
        } else if (i > last) {
            p.suffix += item.c;
        } else if (item.literal) {
            continue;
        } else if (item.c == QLatin1Char('.')) {
            p.point = true;
        } else if (item.c == QLatin1Char(',')) {
            p.grouping = !p.point;
        } else if (item.c == QLatin1Char('0') || item.c == QLatin1Char('#')) {
            p.digits = true;
            const bool zero = item.c == QLatin1Char('0');
            if (!p.point) {
                p.minInt += zero ? 1 : 0;
            } else {
                optionalSeen = optionalSeen || !zero;
                // Counting stops at the first "#" after the point, since a decimal behind an
                // optional one cannot be required on its own.
                p.minFrac += zero && !optionalSeen ? 1 : 0;
                ++p.maxFrac;
            }
        }
    }
    return p;
}

QString groupDigits(const QString& digits) {
    QString out;
    for (int i = 0; i < digits.size(); ++i) {
        // A separator goes in wherever the number of digits still to come is a multiple of three:
        // "1234567" is split before the 2 and before the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out += groupSeparator();
        }
        out += digits.at(i);
    }
    return out;
}

// The digits of |value| by a section; zero is true when they are all zeros.
QString renderNumber(double value, const NumberPattern& p, bool* zero = nullptr) {
    // Without placeholders the section is fixed text and no digit is shown. It is reported as zero
    // so that the caller adds no minus sign.
    if (!p.digits && !p.point) {
        if (zero) {
            *zero = true;
        }
        return p.prefix + p.suffix;
    }
    QString intDigits;
    QString fracDigits;
    // Scaling precedes rounding, so the decimals count on the percentage: 0.1234 by "0.0%" is
    // rounded as 12.34 and shows 12 and 3.
    decimalParts(p.percent ? value * 100.0 : value, p.maxFrac, Rounding::HalfUp, intDigits,
                 fracDigits);
    // Judged on the rounded digits, and before the trimming below removes some of them.
    if (zero) {
        *zero = allZeros(intDigits) && allZeros(fracDigits);
    }
    while (fracDigits.size() > p.minFrac && fracDigits.endsWith(QLatin1Char('0'))) {
        fracDigits.chop(1);
    }
    // Without a "0" before the point a lone zero is not shown: 0.5 by "#.##" begins with the
    // decimal separator.
    if (intDigits == QLatin1String("0") && p.minInt == 0) {
        intDigits.clear();
    }
    intDigits = intDigits.rightJustified(p.minInt, QLatin1Char('0'));
    QString body = p.grouping ? groupDigits(intDigits) : intDigits;
    // The separator depends on the pattern alone, so it stays even when the optional decimals
    // after it were all trimmed.
    if (p.point) {
        body += decimalSeparator() + fracDigits;
    }
    return p.prefix + body + p.suffix;
}

QString formatNumberPattern(double value, const QString& pattern) {
    const QStringList sections = patternSections(pattern);
    // A negative section receives the number without its sign and shows just what the section
    // spells out, such as brackets. An empty section falls back to the first one.
    if (value < 0 && sections.size() > 1 && !sections[1].isEmpty()) {
        return renderNumber(-value, parseNumberPattern(sections[1]));
    }
    // Chosen for an exact zero only. A small value that merely rounds to zero is still shown by
    // the first section.
    if (value == 0 && sections.size() > 2 && !sections[2].isEmpty()) {
        return renderNumber(0, parseNumberPattern(sections[2]));
    }
    bool zero = false;
    const QString text = renderNumber(std::fabs(value), parseNumberPattern(sections[0]), &zero);
    // The minus stands before the prefix. It is left out when the digits came out as zeros, so
    // -0.001 by "0.00" does not read as minus zero.
    return value < 0 && !zero ? QLatin1Char('-') + text : text;
}

// Decides whether a pattern is for numbers. A point alone does not count, because "dd.mm.yyyy" is
// a date pattern.
bool hasDigitPlaceholder(const QString& pattern) {
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (c == QLatin1Char('\\')) {
            ++i;
        } else if (!quoted && (c == QLatin1Char('0') || c == QLatin1Char('#'))) {
            return true;
        }
    }
    return false;
}

// What Format sees in a value: a number, a date, or other text.
struct FormatValue {
    // Says which of the fields below holds the value; number and date are meaningful only for
    // their own kind.
    enum class Kind { Number, Date, Text } kind = Kind::Text;
    double number = 0;
    QDateTime date;
    QString text;

    std::optional<double> asNumber() const {
        if (kind == Kind::Number) {
            return number;
        }
        // A date has a number too, its day number, so number patterns work on dates.
        if (kind == Kind::Date) {
            return toOleDate(date);
        }
        return std::nullopt;
    }
    std::optional<QDateTime> asDate() const {
        if (kind == Kind::Date) {
            return date;
        }
        if (kind == Kind::Number) {
            // A number that is no day of years 100 to 9999 has no date; callers then show its
            // general form.
            const QDateTime d = fromOleDate(number);
            if (inJetRange(d)) {
                return d;
            }
        }
        return std::nullopt;
    }
    QString general() const {
        switch (kind) {
            case Kind::Number:
                return text;
            case Kind::Date:
                return generalDate(date);
            case Kind::Text:
                break;
        }
        return text;
    }
};

FormatValue formatValueOf(const Call& c, int i) {
    FormatValue v;
    v.text = c.text(i);
    if (c.isNumber(i)) {
        v.kind = FormatValue::Kind::Number;
        v.number = sqlite3_value_double(c.value(i));
    } else if (c.type(i) == SQLITE_TEXT) {
        double number = 0;
        // Text is tried as a number before it is tried as a date, and numeric text is rewritten by
        // formatNumber so that it shows like a stored number. Text that is neither, and blobs,
        // stay Text.
        if (parseNumber(v.text, number, true)) {
            v.kind = FormatValue::Kind::Number;
            v.number = number;
            v.text = formatNumber(number);
        } else if (const auto date = parseJetDateTime(v.text)) {
            v.kind = FormatValue::Kind::Date;
            v.date = *date;
        }
    }
    return v;
}

// An empty answer means that the name is not a named format and the pattern should be read letter
// by letter. A known name on an unsuitable value gives the value's general form, not an error.
std::optional<QString> formatNamed(const FormatValue& v, const QString& name) {
    using DateFormatter = QString (*)(const QDateTime&);
    static const QHash<QString, DateFormatter> dateFormats = {
        {QStringLiteral("general date"), [](const QDateTime& d) { return generalDate(d); }},
        {QStringLiteral("long date"),
         [](const QDateTime& d) {
             return polishLocale().toString(d.date(), QStringLiteral("d MMMM yyyy"));
         }},
        {QStringLiteral("short date"),
         [](const QDateTime& d) { return d.date().toString(shortDateFormat()); }},
        {QStringLiteral("long time"),
         [](const QDateTime& d) { return d.time().toString(timeFormat()); }},
        {QStringLiteral("short time"),
         [](const QDateTime& d) { return d.time().toString(QStringLiteral("HH:mm")); }}};
    static const QHash<QString, QString> numberFormats = {
        {QStringLiteral("currency"), QStringLiteral("#,##0.00\" zł\"")},
        {QStringLiteral("fixed"), QStringLiteral("0.00")},
        {QStringLiteral("standard"), QStringLiteral("#,##0.00")},
        {QStringLiteral("percent"), QStringLiteral("0.00%")}};
    const QString key = name.trimmed().toLower();
    if (const auto it = dateFormats.constFind(key); it != dateFormats.constEnd()) {
        const auto date = v.asDate();
        return date ? (*it)(*date) : v.general();
    }
    if (const auto it = numberFormats.constFind(key); it != numberFormats.constEnd()) {
        // The named number formats are ordinary patterns, so they share the rounding and the
        // separators of custom ones: "percent" shows 0.5 as 50 with two decimals and the sign.
        const auto number = v.asNumber();
        return number ? formatNumberPattern(*number, *it) : v.general();
    }
    if (key == QLatin1String("general number")) {
        const auto number = v.asNumber();
        return number ? formatNumber(*number) : v.general();
    }
    return std::nullopt;
}

QString formatValue(const FormatValue& v, const QString& pattern) {
    if (pattern.isEmpty()) {
        return v.general();
    }
    // Names come before the letters: "Standard" contains "s" and "d" and would otherwise be taken
    // for a date pattern. Digit placeholders come before date letters for a similar reason, as a
    // number pattern may hold letters in its text.
    if (const auto named = formatNamed(v, pattern)) {
        return *named;
    }
    if (hasDigitPlaceholder(pattern)) {
        const auto number = v.asNumber();
        return number ? formatNumberPattern(*number, pattern) : v.general();
    }
    const QVector<DateToken> tokens = dateTokens(pattern);
    if (hasDateTokens(tokens)) {
        const auto date = v.asDate();
        return date ? formatDate(*date, tokens) : v.general();
    }
    // Reached only when the pattern has no digit placeholder and no date letter. These two change
    // the letter case of the whole value.
    if (pattern.contains(QLatin1Char('>'))) {
        return v.general().toUpper();
    }
    if (pattern.contains(QLatin1Char('<'))) {
        return v.general().toLower();
    }
    return v.general();
}

void fnFormat(Call& c) {
    if (c.isNull(0)) {
        return c.setNull();
    }
    const QString pattern = c.has(1) && !c.isNull(1) ? c.text(1) : QString();
    c.setText(formatValue(formatValueOf(c, 0), pattern));
}

void fnIif(Call& c) {
    // SQLite has computed both branches before this call, so an error in the branch not chosen
    // still fails the statement. The chosen argument is returned with its type.
    c.setArgument(jetTruth(valueVariant(c.value(0))) ? 1 : 2);
}

void fnIsNull(Call& c) {
    c.setBoolean(c.isNull(0));
}

void fnIsNumeric(Call& c) {
    if (c.isNumber(0)) {
        return c.setBoolean(true);
    }
    double number = 0;
    // NULL and blobs answer false, never NULL, and no input raises an error.
    c.setBoolean(c.type(0) == SQLITE_TEXT && parseNumber(c.text(0), number));
}

void fnNz(Call& c) {
    if (!c.isNull(0)) {
        // The value passes through with its type. A NULL without a replacement becomes empty text,
        // not zero.
        return c.setArgument(0);
    }
    if (c.has(1)) {
        return c.setArgument(1);
    }
    c.setText(QString());
}

void fnStrComp(Call& c) {
    if (c.isNull(0) || c.isNull(1)) {
        return c.setNull();
    }
    const qint64 compare = c.has(2) && !c.isNull(2) ? c.whole(2) : 0;
    if (compare < 0 || compare > 2) {
        fail(kInvalidArgument);
    }
    const QString a = c.text(0);
    const QString b = c.text(1);
    // Mode 0 compares UTF-16 code units and so tells letter case apart; modes 1 and 2 both use the
    // Polish order without regard to case.
    const int result = compare == 0 ? a.compare(b) : polishCompare(a, b);
    // The comparisons promise just a sign, so the result is brought to -1, 0 or 1.
    c.setInt(result < 0 ? -1 : (result > 0 ? 1 : 0));
}

// Wraps a text transformation as a body. Numbers are transformed in their text form, so the result
// is text even for a number.
template <QString (*transform)(const QString&)>
void textFunction(Call& c) {
    if (c.isNull(0)) {
        return c.setNull();
    }
    c.setText(transform(c.text(0)));
}

QString upper(const QString& s) {
    return s.toUpper();
}
QString lower(const QString& s) {
    return s.toLower();
}

// The upper case of each character of the Basic Multilingual Plane as QString::toUpper
// gives it, where that is one character; kSpecialUpper where it is more (ß, ligatures)
// and for surrogates.
constexpr char16_t kSpecialUpper = 0xD800;

const std::vector<char16_t>& upperTable() {
    static const std::vector<char16_t> table = [] {
        // Starts with the marker everywhere, so the characters skipped below keep it. The marker
        // is itself a surrogate and thus cannot be mistaken for a real upper-case letter. The
        // table is built once, at first use.
        std::vector<char16_t> t(0x10000, kSpecialUpper);
        for (char32_t cp = 0; cp < 0x10000; ++cp) {
            if (cp >= 0xD800 && cp <= 0xDFFF)
                continue;
            const QString upper = QString(QChar(cp)).toUpper();
            if (upper.size() == 1 && !upper[0].isSurrogate())
                t[cp] = upper[0].unicode();
        }
        return t;
    }();
    return table;
}

// UCASE on the text's bytes, character by character through the table; a value that is
// not plain UTF-8 of the BMP, or holds a character whose upper case is longer, goes the
// QString way. Answers false when it left the result to that way.
bool upperBytes(sqlite3_context* context, sqlite3_value* v) {
    // Text before length, as in valueText.
    const auto* p = sqlite3_value_text(v);
    const int length = sqlite3_value_bytes(v);
    const unsigned char* end = p + length;
    // A two-byte character may become a three-byte one, never more. SQLite copies the
    // result into the cell it reuses row after row.
    QVarLengthArray<char, 512> out(static_cast<qsizetype>(length) * 3 / 2 + 4);
    const std::vector<char16_t>& table = upperTable();
    char* written = out.data();
    char16_t units[2];
    while (p < end) {
        // ASCII needs no table: the small letters lie 32 above the capitals.
        if (*p < 0x80) {
            const unsigned char b = *p++;
            *written++ = static_cast<char>(b >= 'a' && b <= 'z' ? b - 32 : b);
            continue;
        }
        const char16_t upper = utf8::read(p, end, units) == 1 ? table[units[0]] : kSpecialUpper;
        // Giving up halfway costs nothing but time: SQLite has been given no result yet, and the
        // caller starts over from the argument.
        if (upper == kSpecialUpper)
            return false;
        written += utf8::write(upper, written);
    }
    sqlite3_result_text64(context, out.data(), static_cast<sqlite3_uint64>(written - out.data()),
                          SQLITE_TRANSIENT, SQLITE_UTF8);
    return true;
}

void fnUCase(sqlite3_context* context, int argc, sqlite3_value** argv) {
    // Registered directly as a callback, without the Call wrapper, to spare common text the round
    // trip through QString. Numbers, NULL, blobs and text that upperBytes declines take the
    // ordinary way.
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && upperBytes(context, argv[0]))
        return;
    scalar<textFunction<upper>>(context, argc, argv);
}

// VBA's Trim functions remove blanks only, not tabs or line breaks.
QString trimLeft(const QString& s) {
    int i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char(' ')) {
        ++i;
    }
    return s.mid(i);
}
QString trimRight(const QString& s) {
    int n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' ')) {
        --n;
    }
    return s.left(n);
}
QString trimBoth(const QString& s) {
    // The order of the two trims does not matter, since each touches one end only.
    return trimLeft(trimRight(s));
}

void fnLen(Call& c) {
    if (c.isNull(0)) {
        return c.setNull();
    }
    // Counts UTF-16 units, so a character outside the Basic Multilingual Plane counts as two. A
    // number is measured in its text form.
    c.setInt(c.text(0).size());
}

void fnLeft(Call& c) {
    // The count is read before the NULL test, so a negative or NULL count is an error even when
    // the text is NULL. A count beyond the text returns all of it.
    const int n = c.size(1);
    if (c.isNull(0)) {
        return c.setNull();
    }
    c.setText(c.text(0).left(n));
}

void fnRight(Call& c) {
    const int n = c.size(1);
    if (c.isNull(0)) {
        return c.setNull();
    }
    c.setText(c.text(0).right(n));
}

void fnMid(Call& c) {
    const int start = c.size(1);
    if (start < 1) {
        fail(kInvalidArgument);
    }
    // A missing or NULL length becomes -1, which QString::mid takes as "to the end".
    const int length = c.has(2) && !c.isNull(2) ? c.size(2) : -1;
    if (c.isNull(0)) {
        return c.setNull();
    }
    // Positions in SQL start at 1: Mid of "abcdef" from 3 with length 2 is mid(2, 2), "cd". A
    // start past the end gives empty text.
    c.setText(c.text(0).mid(start - 1, length));
}

// InStr([start,] text, sought[, compare]): the start comes first when given.
void fnInStr(Call& c) {
    // Three arguments are read as start, text and sought, so a compare mode can be given only
    // together with a start.
    const int offset = c.count() >= 3 ? 1 : 0;
    const int start = offset ? c.size(0) : 1;
    if (start < 1) {
        fail(kInvalidArgument);
    }
    const qint64 compare = c.count() == 4 && !c.isNull(3) ? c.whole(3) : 0;
    if (compare < 0 || compare > 2) {
        fail(kInvalidArgument);
    }
    if (c.isNull(offset) || c.isNull(offset + 1)) {
        return c.setNull();
    }
    const QString text = c.text(offset);
    const QString sought = c.text(offset + 1);
    // Tested before the empty sought text, so looking for nothing beyond the end, or in an empty
    // text, answers 0 and not the start.
    if (start > text.size()) {
        return c.setInt(0);
    }
    if (sought.isEmpty()) {
        return c.setInt(start);
    }
    const Qt::CaseSensitivity cs = compare == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // indexOf counts from 0 and answers -1 for no match, so adding 1 gives the position or 0.
    // Positions count from the beginning of the text: "a" in "abcabc" from 3 is found at 4.
    c.setInt(text.indexOf(sought, start - 1, cs) + 1);
}

void fnReplace(Call& c) {
    if (c.anyNull()) {
        return c.setNull();
    }
    QString text = c.text(0);
    const QString sought = c.text(1);
    // QString::replace with an empty pattern would insert the replacement between all the
    // characters, so empty sought text leaves the value as it is.
    if (!sought.isEmpty()) {
        text.replace(sought, c.text(2), Qt::CaseSensitive);
    }
    c.setText(text);
}

void fnSpace(Call& c) {
    if (c.isNull(0)) {
        return c.setNull();
    }
    c.setText(QString(c.size(0), QLatin1Char(' ')));
}

// VBA's Val: blanks, tabs and line feeds are dropped, then the longest leading number
// (with "." as its point, or &H / &O for hexadecimal and octal) is read; 0 when none.
double valOf(QString text) {
    static const QRegularExpression blanks(QStringLiteral("[ \\t\\r\\n]"));
    // Blanks go everywhere, not just at the ends, so "1 234" reads as 1234.
    text.remove(blanks);
    if (text.startsWith(QLatin1Char('&')) && text.size() > 1) {
        const QChar radixChar = text.at(1).toLower();
        const int radix =
            radixChar == QLatin1Char('h') ? 16 : (radixChar == QLatin1Char('o') ? 8 : 0);
        if (radix != 0) {
            quint64 value = 0;
            int i = 2;
            for (; i < text.size() && i < 24; ++i) {
                const int digit = QString(text.at(i)).toInt(nullptr, radix);
                // toInt answers 0 both for the digit 0 and for a character that is no digit, so
                // "0" has to be recognised by itself.
                const bool isDigit = text.at(i) == QLatin1Char('0') || digit > 0;
                if (!isDigit) {
                    break;
                }
                value = value * static_cast<quint64>(radix) + static_cast<quint64>(digit);
            }
            // As VBA: a value that fits 16 or 32 bits is read as a signed Integer or Long.
            if (value <= 0xFFFF) {
                // &HFFFF is therefore -1 and &H8000 is -32768, while &H10000 no longer fits 16
                // bits and stays 65536. &HFFFFFFFF is -1 again by the next rule.
                return static_cast<qint16>(value);
            }
            if (value <= 0xFFFFFFFFull) {
                return static_cast<qint32>(value);
            }
            return static_cast<double>(value);
        }
    }
    // The match is anchored at the start only, so what follows the number is ignored: "12abc"
    // gives 12. An exponent without digits is not taken: "1e" gives 1.
    static const QRegularExpression number(
        QStringLiteral(R"(^([+-]?(?:\d+\.?\d*|\.\d+))(?:[eEdD]([+-]?\d+))?)"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch()) {
        return 0;
    }
    QString literal = m.captured(1);
    if (m.capturedLength(2) > 0) {
        literal += QLatin1Char('e') + m.captured(2);
    }
    const double value = literal.toDouble();
    if (!std::isfinite(value)) {
        fail(kOverflow);
    }
    return value;
}

void fnVal(Call& c) {
    if (c.isNull(0)) {
        return c.setNull();
    }
    // A number skips the text form, whose decimal separator may be a comma, where valOf would stop
    // reading.
    if (c.isNumber(0)) {
        return c.setArgument(0);
    }
    c.setNumber(valOf(c.text(0)));
}

void fnCStr(Call& c) {
    if (c.isNull(0)) {
        return c.setNull();
    }
    c.setText(c.text(0));
}

// The range comes in as template arguments, which makes jet_clng and jet_cint two instances of one
// body. Rounding and the overflow test happen in Call::whole.
template <qint64 low, qint64 high>
void wholeConversion(Call& c) {
    if (c.isNull(0)) {
        return c.setNull();
    }
    c.setInt(c.whole(0, static_cast<double>(low), static_cast<double>(high)));
}

void fnCDbl(Call& c) {
    if (c.isNull(0)) {
        return c.setNull();
    }
    c.setDouble(c.number(0));
}

// Single precision keeps about seven significant digits; kept as the double they read as.
void fnCSng(Call& c) {
    if (c.isNull(0)) {
        return c.setNull();
    }
    const double v = c.number(0);
    // About the largest single-precision value; anything beyond cannot be a Single.
    if (std::fabs(v) > 3.402823e38) {
        fail(kOverflow);
    }
    // Rounds through seven significant digits of text: 0.123456789 becomes 0.1234568.
    c.setDouble(QString::number(v, 'g', 7).toDouble());
}

// Currency keeps four decimal places, rounded half to even.
void fnCCur(Call& c) {
    if (c.isNull(0)) {
        return c.setNull();
    }
    const double v = c.number(0);
    if (std::fabs(v) > 922337203685477.0) {
        fail(kOverflow);
    }
    // Scales by 10000, rounds to a whole number and scales back: 0.03125 becomes 312.5, a tie that
    // goes to the even 312, hence 0.0312.
    c.setDouble(roundHalfEven(v * 10000.0) / 10000.0);
}

// Serves both Int and Fix, which differ on negative numbers: -2.5 gives -3 by floor and -2 by
// truncation. An integer is returned untouched, which keeps large ones exact.
template <double (*op)(double)>
void integerPart(Call& c) {
    if (c.isNull(0)) {
        return c.setNull();
    }
    if (c.type(0) == SQLITE_INTEGER) {
        return c.setArgument(0);
    }
    c.setNumber(op(c.number(0)));
}

double floorOf(double v) {
    return std::floor(v);
}
double truncOf(double v) {
    return std::trunc(v);
}

// Round(x[, places]) rounds half to even on the decimal digits as written.
void fnRound(Call& c) {
    const int places = c.has(1) && !c.isNull(1) ? c.size(1) : 0;
    if (c.isNull(0)) {
        return c.setNull();
    }
    if (c.type(0) == SQLITE_INTEGER) {
        return c.setArgument(0);
    }
    const double v = c.number(0);
    // A double carries about 15 significant digits, so rounding at more places than that is
    // skipped.
    if (places > 15) {
        return c.setDouble(v);
    }
    QString intDigits;
    QString fracDigits;
    // Rounds on decimal digits, not on the binary value: 2.675 at two places is a true tie here
    // and becomes 2.68, and 2.5 at none becomes 2.
    decimalParts(v, places, Rounding::HalfEven, intDigits, fracDigits);
    const QString sign = v < 0 ? QStringLiteral("-") : QString();
    // The appended zero does not change the value; it keeps a digit after the point when places is
    // 0, as in "2.0".
    const double rounded =
        (sign + intDigits + QLatin1Char('.') + fracDigits + QLatin1Char('0')).toDouble();
    if (places == 0) {
        // Rounding to no places gives an INTEGER where the number is small enough, rounding to
        // some places a REAL.
        c.setNumber(rounded);
    } else {
        c.setDouble(rounded);
    }
}

void fnAbs(Call& c) {
    if (c.isNull(0)) {
        return c.setNull();
    }
    if (c.type(0) == SQLITE_INTEGER) {
        const qint64 v = sqlite3_value_int64(c.value(0));
        // The smallest 64-bit number has no positive counterpart, and negating it would overflow.
        if (v == std::numeric_limits<qint64>::min()) {
            fail(kOverflow);
        }
        return c.setInt(v < 0 ? -v : v);
    }
    c.setDouble(std::fabs(c.number(0)));
}

void fnSgn(Call& c) {
    if (c.isNull(0)) {
        return c.setNull();
    }
    const double v = c.number(0);
    c.setInt(v > 0 ? 1 : (v < 0 ? -1 : 0));
}

// VBA's Str: "." as the decimal point and a leading blank where the sign would be.
void fnStr(Call& c) {
    if (c.isNull(0)) {
        return c.setNull();
    }
    QString text;
    bool negative = false;
    if (c.type(0) == SQLITE_INTEGER) {
        const qint64 v = sqlite3_value_int64(c.value(0));
        text = QString::number(v);
        negative = v < 0;
    } else {
        const double v = c.number(0);
        // formatNumber may write a decimal comma, hence the exchange. 2 gives " 2" and -2 gives
        // "-2".
        text = formatNumber(v).replace(decimalSeparator(), QLatin1Char('.'));
        negative = v < 0;
    }
    c.setText(negative ? text : QLatin1Char(' ') + text);
}

// The & operator: NULL counts as empty text, numbers in their text form. As in Jet, the
// result is NULL only when every operand is.
void fnCat(Call& c) {
    QString out;
    bool allNull = true;
    for (int i = 0; i < c.count(); ++i) {
        if (!c.isNull(i)) {
            allNull = false;
            out += c.text(i);
        }
    }
    // Without arguments nothing was NULL, so the result is empty text.
    if (allNull && c.count() > 0) {
        return c.setNull();
    }
    c.setText(out);
}

// The \ operator: both operands rounded half to even, then divided truncating.
void fnIDiv(Call& c) {
    if (c.isNull(0) || c.isNull(1)) {
        return c.setNull();
    }
    const qint64 a = c.whole(0);
    const qint64 b = c.whole(1);
    if (b == 0) {
        fail(kDivisionByZero);
    }
    if (b == -1 && a == std::numeric_limits<qint64>::min()) {
        fail(kOverflow);
    }
    c.setInt(a / b);
}

void fnToNum(Call& c) {
    switch (c.type(0)) {
        case SQLITE_NULL:
            return c.setNull();
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            return c.setArgument(0);
        case SQLITE_BLOB:
            fail(kTypeMismatch);
        default:
            break;
    }
    const QString text = c.text(0).trimmed();
    // Blank text counts as no value here, whereas the conversions through Call::number have no
    // such exception.
    if (text.isEmpty()) {
        return c.setNull();
    }
    static const QRegularExpression integer(QStringLiteral(R"(^[+-]?\d+$)"));
    // Whole numbers are read as 64-bit integers first, because a double would lose digits above
    // 2^53. Text too long for 64 bits falls through and becomes a REAL.
    if (integer.match(text).hasMatch()) {
        bool ok = false;
        const qint64 v = text.toLongLong(&ok);
        if (ok) {
            return c.setInt(v);
        }
    }
    double number = 0;
    if (parseNumber(text, number, true)) {
        return c.setDouble(number);
    }
    // The words give -1 and 0. Unlike valueNumber, this function does not take a date for a
    // number.
    if (const auto word = booleanWord(text)) {
        return c.setBoolean(*word);
    }
    fail(kTypeMismatch);
}

void fnToDate(Call& c) {
    switch (c.type(0)) {
        case SQLITE_NULL:
            return c.setNull();
        case SQLITE_TEXT:
            // Blank text becomes NULL before the date parser sees it; other text and numbers
            // follow the same rules as jet_cdate.
            if (c.text(0).trimmed().isEmpty()) {
                return c.setNull();
            }
            break;
        default:
            break;
    }
    c.setDate(c.date(0));
}

void fnToBool(Call& c) {
    switch (c.type(0)) {
        case SQLITE_NULL:
            // NULL counts as false, so the result is not NULL for a missing value.
            return c.setBoolean(false);
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            return c.setBoolean(sqlite3_value_double(c.value(0)) != 0.0);
        case SQLITE_BLOB:
            fail(kTypeMismatch);
        default:
            break;
    }
    const QString text = c.text(0).trimmed();
    static const QStringList trueWords = {QStringLiteral("true"), QStringLiteral("prawda"),
                                          QStringLiteral("tak"),  QStringLiteral("yes"),
                                          QStringLiteral("on"),   QStringLiteral("-1"),
                                          QStringLiteral("1")};
    static const QStringList falseWords = {QStringLiteral("false"),
                                           QStringLiteral("fałsz"),
                                           QStringLiteral("nie"),
                                           QStringLiteral("no"),
                                           QStringLiteral("off"),
                                           QStringLiteral("0"),
                                           QString()};
    // The whole text must equal a word, in either letter case; Polish and English words are
    // accepted. Other text is then tried as a number, where anything but zero is true, and what is
    // left is a type mismatch.
    if (trueWords.contains(text, Qt::CaseInsensitive)) {
        return c.setBoolean(true);
    }
    if (falseWords.contains(text, Qt::CaseInsensitive)) {
        return c.setBoolean(false);
    }
    double number = 0;
    if (parseNumber(text, number, true)) {
        return c.setBoolean(number != 0.0);
    }
    fail(kTypeMismatch);
}

void fnToText(Call& c) {
    switch (c.type(0)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            // Only numbers are turned into text; text, NULL and blobs pass unchanged, so NULL
            // stays NULL.
            return c.setText(c.text(0));
        default:
            return c.setArgument(0);
    }
}

// The state of one group, kept in memory that SQLite allocates and fills with zeros. It must
// remain plain data for which all zeros is a valid start, since no constructor runs.
struct Kept {
    // A copy owned by this state, to be released with sqlite3_value_free.
    sqlite3_value* value;
    // Set once a row has been taken. A NULL in the first row therefore counts as the first value
    // and is not passed over for a later one.
    bool seen;
};

template <bool keepLast>
void keepStep(sqlite3_context* context, int, sqlite3_value** argv) {
    // The first call for a group allocates the state, later ones return the same memory.
    auto* kept = static_cast<Kept*>(sqlite3_aggregate_context(context, sizeof(Kept)));
    if (!kept) {
        return sqlite3_result_error_nomem(context);
    }
    // jet_first ignores the rows after the first without copying them; jet_last goes on and
    // replaces its value row by row. Which row is first depends on the order in which SQLite feeds
    // them.
    if (kept->seen && !keepLast) {
        return;
    }
    // The argument is valid only during this call, so a value that must outlive it has to be
    // duplicated.
    sqlite3_value* copy = sqlite3_value_dup(argv[0]);
    if (!copy) {
        return sqlite3_result_error_nomem(context);
    }
    // Freed only after the new copy exists, so running out of memory leaves the state intact. On
    // the first row the pointer is null, which sqlite3_value_free accepts.
    sqlite3_value_free(kept->value);
    kept->value = copy;
    kept->seen = true;
}

void keepFinal(sqlite3_context* context) {
    // A size of 0 asks for existing state without allocating any: a group without rows has none,
    // and the result is NULL.
    auto* kept = static_cast<Kept*>(sqlite3_aggregate_context(context, 0));
    if (!kept || !kept->value) {
        return sqlite3_result_null(context);
    }
    sqlite3_result_value(context, kept->value);
    // SQLite releases the state's memory but knows nothing of the value it points to. The result
    // was copied by the call above, so the duplicate can go.
    sqlite3_value_free(kept->value);
    kept->value = nullptr;
}

using Function = void (*)(sqlite3_context*, int, sqlite3_value**);

struct Definition {
    const char* name;
    // Together with maxArgs gives the argument counts to register. A body with optional arguments
    // asks Call::has or count which form was used.
    int minArgs;
    int maxArgs;  // -1: any number
    // Lets SQLite compute a call with constant arguments once and reuse it, so it must be false
    // for functions that read the clock.
    bool deterministic;
    Function function;
};

// The names are what SQL has to spell, and a new scalar function needs just its body and a row
// here. Entries go through scalar, except jet_ucase, which brings its own callback. The aggregates
// are not listed, as they need two callbacks.
const Definition kDefinitions[] = {
    {"jet_cdate", 1, 1, true, scalar<fnCDate>},
    {"jet_datevalue", 1, 1, true, scalar<fnDateValue>},
    {"jet_timevalue", 1, 1, true, scalar<fnTimeValue>},
    {"jet_date", 0, 0, false, scalar<fnDate>},
    {"jet_now", 0, 0, false, scalar<fnNow>},
    {"jet_time", 0, 0, false, scalar<fnTime>},
    {"jet_datepart", 2, 4, true, scalar<fnDatePart>},
    {"jet_dateadd", 3, 3, true, scalar<fnDateAdd>},
    {"jet_datediff", 3, 5, true, scalar<fnDateDiff>},
    {"jet_dateserial", 3, 3, true, scalar<fnDateSerial>},
    {"jet_year", 1, 1, true, scalar<datePartFunction<yearOf>>},
    {"jet_month", 1, 1, true, scalar<datePartFunction<monthOf>>},
    {"jet_day", 1, 1, true, scalar<datePartFunction<dayOf>>},
    {"jet_hour", 1, 1, true, scalar<datePartFunction<hourOf>>},
    {"jet_minute", 1, 1, true, scalar<datePartFunction<minuteOf>>},
    {"jet_second", 1, 1, true, scalar<datePartFunction<secondOf>>},
    {"jet_weekday", 1, 2, true, scalar<fnWeekday>},
    {"jet_format", 1, 2, true, scalar<fnFormat>},
    {"jet_iif", 3, 3, true, scalar<fnIif>},
    {"jet_isnull", 1, 1, true, scalar<fnIsNull>},
    {"jet_isnumeric", 1, 1, true, scalar<fnIsNumeric>},
    {"jet_nz", 1, 2, true, scalar<fnNz>},
    {"jet_strcomp", 2, 3, true, scalar<fnStrComp>},
    {"jet_ucase", 1, 1, true, fnUCase},
    {"jet_lcase", 1, 1, true, scalar<textFunction<lower>>},
    {"jet_trim", 1, 1, true, scalar<textFunction<trimBoth>>},
    {"jet_ltrim", 1, 1, true, scalar<textFunction<trimLeft>>},
    {"jet_rtrim", 1, 1, true, scalar<textFunction<trimRight>>},
    {"jet_len", 1, 1, true, scalar<fnLen>},
    {"jet_left", 2, 2, true, scalar<fnLeft>},
    {"jet_right", 2, 2, true, scalar<fnRight>},
    {"jet_mid", 2, 3, true, scalar<fnMid>},
    {"jet_instr", 2, 4, true, scalar<fnInStr>},
    {"jet_replace", 3, 3, true, scalar<fnReplace>},
    {"jet_space", 1, 1, true, scalar<fnSpace>},
    {"jet_val", 1, 1, true, scalar<fnVal>},
    {"jet_cstr", 1, 1, true, scalar<fnCStr>},
    {"jet_clng", 1, 1, true, scalar<wholeConversion<-2147483648LL, 2147483647LL>>},
    {"jet_cint", 1, 1, true, scalar<wholeConversion<-32768, 32767>>},
    {"jet_cdbl", 1, 1, true, scalar<fnCDbl>},
    {"jet_csng", 1, 1, true, scalar<fnCSng>},
    {"jet_ccur", 1, 1, true, scalar<fnCCur>},
    {"jet_int", 1, 1, true, scalar<integerPart<floorOf>>},
    {"jet_fix", 1, 1, true, scalar<integerPart<truncOf>>},
    {"jet_round", 1, 2, true, scalar<fnRound>},
    {"jet_abs", 1, 1, true, scalar<fnAbs>},
    {"jet_sgn", 1, 1, true, scalar<fnSgn>},
    {"jet_str", 1, 1, true, scalar<fnStr>},
    {"jet_cat", 0, -1, true, scalar<fnCat>},
    {"jet_idiv", 2, 2, true, scalar<fnIDiv>},
    {"jet_tonum", 1, 1, true, scalar<fnToNum>},
    {"jet_todate", 1, 1, true, scalar<fnToDate>},
    {"jet_tobool", 1, 1, true, scalar<fnToBool>},
    {"jet_totext", 1, 1, true, scalar<fnToText>},
};

void check(sqlite3* db, int rc, const char* name) {
    if (rc != SQLITE_OK) {
        // Throwing is allowed here: registration is called by the program, not from inside SQLite.
        // The message is read from the connection at once, before another call could replace it.
        throw DbError(QStringLiteral("Nie można zarejestrować funkcji %1: %2")
                          .arg(QLatin1String(name), QString::fromUtf8(sqlite3_errmsg(db))),
                      QString(), rc);
    }
}

}  // namespace

std::optional<StoredDateTime> parseStoredDateTime(const char* text, qsizetype size) {
    // The accepted lengths are those of "yyyy-MM-dd", "yyyy-MM-dd HH:mm" and "yyyy-MM-dd
    // HH:mm:ss". The test must come first, because the fixed positions read below rely on it.
    if (size != 10 && size != 16 && size != 19) {
        return std::nullopt;
    }
    const int century = twoDigits(text);
    const int yearOfCentury = twoDigits(text + 2);
    // Century 0: years before 100 are no dates.
    if (century < 1 || yearOfCentury < 0 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    StoredDateTime value;
    value.year = century * 100 + yearOfCentury;
    value.month = twoDigits(text + 5);
    value.day = twoDigits(text + 8);
    // The month is checked before daysInMonth uses it as an index. Characters that are no digits
    // arrive as -1 and fail the same tests.
    if (value.month < 1 || value.month > 12 || value.day < 1 ||
        value.day > daysInMonth(value.year, value.month)) {
        return std::nullopt;
    }
    // A date alone leaves the time fields as StoredDateTime initialises them, and so does the form
    // without seconds for its second.
    if (size == 10) {
        return value;
    }
    // Either a blank or a "T" may part date and time. In both cases the first 10 characters are
    // the date, which fnDateValue relies on.
    if ((text[10] != ' ' && text[10] != 'T') || text[13] != ':') {
        return std::nullopt;
    }
    value.hour = twoDigits(text + 11);
    value.minute = twoDigits(text + 14);
    if (size == 19) {
        if (text[16] != ':') {
            return std::nullopt;
        }
        value.second = twoDigits(text + 17);
    }
    // Hours end at 23, so "24:00" is not taken as a stored form.
    if (value.hour < 0 || value.hour > 23 || value.minute < 0 || value.minute > 59 ||
        value.second < 0 || value.second > 59) {
        return std::nullopt;
    }
    return value;
}

void registerJetFunctions(sqlite3* db) {
    for (const Definition& d : kDefinitions) {
        // SQLITE_UTF8 states the text encoding the callbacks prefer, which matches their use of
        // sqlite3_value_text.
        const int flags = SQLITE_UTF8 | (d.deterministic ? SQLITE_DETERMINISTIC : 0);
        // -1 tells SQLite to accept any number of arguments, so one registration is enough.
        if (d.maxArgs < 0) {
            check(db,
                  sqlite3_create_function_v2(db, d.name, -1, flags, nullptr, d.function, nullptr,
                                             nullptr, nullptr),
                  d.name);
            continue;
        }
        // SQLite tells functions apart by name and argument count, so each count is registered on
        // its own: jet_datepart for 2, 3 and 4. A call with another count is then refused when the
        // statement is prepared.
        for (int n = d.minArgs; n <= d.maxArgs; ++n) {
            check(db,
                  sqlite3_create_function_v2(db, d.name, n, flags, nullptr, d.function, nullptr,
                                             nullptr, nullptr),
                  d.name);
        }
    }
    // An aggregate passes a step and a final callback in place of the scalar one. Both share
    // keepFinal and differ only in the step's template argument. They are not marked
    // deterministic.
    check(db,
          sqlite3_create_function_v2(db, "jet_first", 1, SQLITE_UTF8, nullptr, nullptr,
                                     keepStep<false>, keepFinal, nullptr),
          "jet_first");
    check(db,
          sqlite3_create_function_v2(db, "jet_last", 1, SQLITE_UTF8, nullptr, nullptr,
                                     keepStep<true>, keepFinal, nullptr),
          "jet_last");
}

}  // namespace platform::db
