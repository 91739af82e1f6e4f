/*
 * Helpers that keep no state of their own turn typed or summed values into display texts and back,
 * and also answer questions about the command line and the file system. Number texts are read by
 * parseNumber and written by formatDecimal, and amounts pass through RoundToGrosz before they are
 * shown. Durations are counted in whole minutes, joined by ToMinutes and split by the other
 * duration routines. WorkTotalsText alone reads the database; its sums go through the same amount
 * and duration formatting. Input that cannot be read mostly ends as zero, an empty text or the
 * caller's default rather than as an error.
 */
#include "core/uLogAppText.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

#include "core/uLogApp.h"
#include "platform/clock/ProgramClock.h"
#include "platform/db/SystemFormats.h"

namespace core {

namespace {

constexpr qint32 MinutesPerDay = 1440;
constexpr qint32 MinutesPerHour = 60;

// toInt also fails on a value outside the 32-bit range, so "3000000000" counts as 0, just as "2,5"
// and an empty text do.
qint32 readInt(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// The caller must pass the name already in upper case. One dash is taken off: " -Log " matches
// "LOG", while "--log" matches only the name "-LOG".
bool isSwitchNamed(const QString& parameter, const QString& upperName) {
    const QString trimmed = parameter.trimmed();
    return trimmed.startsWith(QLatin1Char('-')) && trimmed.mid(1).toUpper() == upperName;
}

// A file-name pattern with * and ? as a regular expression; every other character,
// brackets included, stands for itself.
QRegularExpression wildcardExpression(const QString& pattern) {
    QString expression;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('*')) {
            expression += QStringLiteral(".*");
        } else if (c == QLatin1Char('?')) {
            expression += QLatin1Char('.');
        } else {
            expression += QRegularExpression::escape(QString(c));
        }
    }
    // Anchoring makes the expression cover the whole name: "a*.txt" finds "ab.txt" but not
    // "ba.txt" or "ab.txt.old". Letter case counts.
    return QRegularExpression(QRegularExpression::anchoredPattern(expression));
}

}  // namespace

QString FormatNumberText(const QString& numberText) {
    double value = 0.0;
    if (!platform::db::parseNumber(numberText, value)) {
        // Set again so that the result does not depend on what a failed parse leaves in the
        // variable.
        value = 0.0;
    }
    return platform::db::formatDecimal(value, 0, 2);
}

QString FormatNumber4(double value) {
    return platform::db::formatDecimal(value, 0, 4);
}

QString FormatAmountText(const QString& numberText) {
    double value = 0.0;
    // Infinity and NaN are turned into 0 here because RoundToGrosz would hand them on unchanged.
    if (!platform::db::parseNumber(numberText, value) || !std::isfinite(value)) {
        value = 0.0;
    }
    return FormatAmount(value);
}

QString FormatAmount(double value) {
    return platform::db::formatDecimal(RoundToGrosz(value), 2, 2);
}

double RoundToGrosz(double amount) {
    // Beyond a double's 15 significant digits there is no grosz left to round, and a value
    // that is no number stays as it is.
    if (!std::isfinite(amount) || std::fabs(amount) >= 1e13) {
        return amount;
    }
    // The decimal form to 15 significant digits is the amount as typed or summed, free of
    // the binary fraction's tail (1.005 is stored as 1.00499999999999989...), so the half
    // grosz is found on it, and rounded away from zero.
    const double rounded = platform::db::formatDecimal(amount, 2, 2, QLatin1Char('.')).toDouble();
    // Negative zero compares equal to 0.0, so an amount such as -0.001 comes back as plain zero
    // and is not shown with a minus sign.
    return rounded == 0.0 ? 0.0 : rounded;
}

VatAndGross VatFromNet(double net, double ratePercent) {
    VatAndGross amounts;
    amounts.vat = RoundToGrosz(net * ratePercent * 0.01);
    // The VAT added is the one already rounded: net 10.05 at 23 % gives 2.3115, so VAT 2.31 and
    // gross 12.36. The second rounding removes the binary tail the addition may leave.
    amounts.gross = RoundToGrosz(net + amounts.vat);
    return amounts;
}

// Both characters become the system separator, so neither can serve to group thousands: with a
// comma as the separator, "1.234,5" reaches the parser as "1,234,5". An infinite result gives the
// default too.
double ParseFloatAnySeparator(const QString& text, double defaultValue) {
    QString normalized = text;
    const QChar separator = platform::db::decimalSeparator();
    normalized.replace(QLatin1Char(','), separator);
    normalized.replace(QLatin1Char('.'), separator);
    double value = 0.0;
    return platform::db::parseNumber(normalized, value) && std::isfinite(value) ? value
                                                                                : defaultValue;
}

namespace {

// The refusal's sentence: the box named, what it holds, what to type into it.
QString refusalText(const QString& boxName, const QString& holds, const QString& text,
                    const QString& type, bool nothingSaved) {
    const QString box = boxName.trimmed().isEmpty()
                            ? QStringLiteral("Pole liczbowe")
                            : QStringLiteral("Pole '") + boxName.trimmed() + QLatin1Char('\'');
    // For a box "Cena" holding "abc" this reads: Pole 'Cena' nie zawiera liczby: „abc”. Wpisz w
    // nie liczbę; nic nie zapisano.
    return box + QLatin1Char(' ') + holds + QStringLiteral(": \u201E") + text.trimmed() +
           QStringLiteral("\u201D. Wpisz w nie ") + type +
           (nothingSaved ? QStringLiteral("; nic nie zapisano.") : QStringLiteral("."));
}

}  // namespace

QString NoNumberText(const QString& boxName, const QString& text, bool whole, bool nothingSaved) {
    return whole ? refusalText(boxName, QStringLiteral("nie zawiera liczby całkowitej"), text,
                               QStringLiteral("liczbę całkowitą"), nothingSaved)
                 : refusalText(boxName, QStringLiteral("nie zawiera liczby"), text,
                               QStringLiteral("liczbę"), nothingSaved);
}

QString NegativeNumberText(const QString& boxName, const QString& text, bool nothingSaved) {
    return refusalText(boxName, QStringLiteral("zawiera liczbę ujemną"), text,
                       QStringLiteral("liczbę nieujemną"), nothingSaved);
}

qint32 ToMinutes(const QString& daysText, const QString& hoursText, const QString& minutesText) {
    // 32-bit arithmetic that wraps on overflow, as the stored count does.
    const quint32 total = static_cast<quint32>(readInt(daysText)) * MinutesPerDay +
                          static_cast<quint32>(readInt(hoursText)) * MinutesPerHour +
                          static_cast<quint32>(readInt(minutesText));
    // The sum is unsigned because signed overflow is undefined in C++. Negative parts still come
    // out right: -1 hour alone gives -60. An excess wraps: 1500000 days are 2160000000 minutes,
    // returned as -2134967296.
    return static_cast<qint32>(total);
}

void MinutesToParts(const QString& minutesText, QString& days, QString& hours, QString& minutes) {
    const qint32 n = readInt(minutesText);
    days = QString::number(n / MinutesPerDay);
    // % and / bind equally and run from left to right: 1563 % 1440 is 123, and 123 / 60 gives 2
    // hours; the line below leaves 3 minutes. -1563 gives -1, -2 and -3.
    hours = QString::number(n % MinutesPerDay / MinutesPerHour);
    minutes = QString::number(n % MinutesPerDay % MinutesPerHour);
}

QString MinutesTotalText(qint64 minutes) {
    const qint64 days = minutes / 1440;
    const qint64 hours = (minutes - days * 1440) / 60;
    const qint64 rest = minutes - days * 1440 - hours * 60;
    QString text;
    // Once a larger unit is shown the smaller ones follow even when zero, so 1440 gives "1dni
    // 0godz 0min ". A negative total passes none of the tests and ends as the zero text, unlike in
    // MinutesToText.
    if (days > 0)
        text += QString::number(days) + QStringLiteral("dni ");
    if (days > 0 || hours > 0)
        text += QString::number(hours) + QStringLiteral("godz ");
    if (days > 0 || hours > 0 || rest > 0)
        text += QString::number(rest) + QStringLiteral("min ");
    return text.isEmpty() ? QStringLiteral("0 dni 0 godzin 0 minut") : text;
}

namespace {

QString workTotals(const QString& work, const QString& cost, const QString& parts,
                   const QString& labour, const QString& media, qint64 minutes, qint64 downtime) {
    const QString end = QStringLiteral("\n\r");
    return QStringLiteral("Koszt ") + work + QStringLiteral(": ") + FormatAmountText(cost) + end +
           QStringLiteral("Koszt części: ") + FormatAmountText(parts) + end +
           QStringLiteral("Koszt robocizny: ") + FormatAmountText(labour) + end +
           QStringLiteral("Koszt mediów: ") + FormatAmountText(media) + end +
           QStringLiteral("Czas ") + work + QStringLiteral(": ") + MinutesTotalText(minutes) + end +
           QStringLiteral("Czas przestojów: ") + MinutesTotalText(downtime) + end;
}

}  // namespace

QString ZeroWorkTotalsText(const QString& work) {
    const QString zero = QStringLiteral("0");
    return workTotals(work, zero, zero, zero, zero, 0, 0);
}

QString WorkTotalsText(const QString& work, const WorkTotalsColumns& columns,
                       const QString& fromPart) {
    // A field's place here becomes the number in its SUMA alias, by which sum(i) reads it back
    // below, so both must change together. The names and fromPart enter the query as written and
    // must be valid SQL.
    const QStringList fields{columns.cost,  columns.parts,   columns.labour,
                             columns.media, columns.minutes, columns.downtime};
    QStringList sums;
    // SUM over no rows is NULL; iif turns it into 0, so an empty selection still yields numbers.
    for (int i = 0; i < fields.size(); ++i)
        sums << QStringLiteral("iif( sum( %1 ) is NULL, 0, sum( %1 )) AS SUMA%2")
                    .arg(fields[i])
                    .arg(i);
    TStringMap row;
    if (SelectToMap(&row, QStringLiteral(" select ") + sums.join(QStringLiteral(", ")) +
                              QLatin1Char(' ') + fromPart) <= 0)
        return ZeroWorkTotalsText(work);
    const auto sum = [&row](int i) { return PeekMapValue(&row, QStringLiteral("SUMA%1").arg(i)); };
    // The costs stay texts for FormatAmountText to read. The minutes go through a double because a
    // sum written as "90.00" would fail as an integer and count as 0; any fraction is cut off.
    return workTotals(work, sum(0), sum(1), sum(2), sum(3), static_cast<qint64>(sum(4).toDouble()),
                      static_cast<qint64>(sum(5).toDouble()));
}

// The parts are tested against zero, not for being positive, so -61 gives "-1 godz  -1 min". Zero
// minutes are left out even after hours: 1440 gives "1 dni  0 godz  ".
QString MinutesToText(qint32 minutes) {
    const qint32 days = minutes / MinutesPerDay;
    const qint32 hours = minutes % MinutesPerDay / MinutesPerHour;
    const qint32 rest = minutes % MinutesPerDay % MinutesPerHour;
    QString text;
    if (days != 0) {
        text += QString::number(days) + QStringLiteral(" dni  ");
    }
    if (days != 0 || hours != 0) {
        text += QString::number(hours) + QStringLiteral(" godz  ");
    }
    if (rest != 0) {
        text += QString::number(rest) + QStringLiteral(" min");
    }
    return text;
}

bool TextsEqual(const QString& a, const QString& b) {
    return a == b;
}

// Trimming serves only the test; the text keeps its own leading blanks after the prefix.
void PrefixIfNotEmpty(const QString& prefix, QString& text) {
    if (!text.trimmed().isEmpty()) {
        text.prepend(prefix);
    }
}

QString ReplaceFileNameChars(const QString& text, QChar replacement) {
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString result = text;
    for (QChar& c : result) {
        if (forbidden.contains(c)) {
            c = replacement;
        }
    }
    return result;
}

QString RandomText(int length) {
    // R comes before Q in both cases; the order decides which names a seed gives.
    static const QString alphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPRQSTUVWXYZabcdefghijklmnoprqstuvwxyz0123456789");
    // The generator is made anew on each call, so within one second a shorter text is the
    // beginning of a longer one. The C++ standard fixes the sequence of minstd_rand, so a seed
    // gives the same characters on every platform.
    std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(
        platform::clock::MachineNow().toSecsSinceEpoch()));
    QString text;
    for (int i = 0; i < length; ++i) {
        text += alphabet[static_cast<int>(generator() % alphabet.size())];
    }
    return text;
}

QString CommandLineValue(const QString& switchName) {
    return CommandLineValue(switchName, QCoreApplication::arguments());
}

QString CommandLineValue(const QString& switchName, const QStringList& parameters) {
    const QString upperName = switchName.toUpper();
    // The last parameter is not tested, as nothing follows it. A value is itself tested as a
    // switch: in "-a -b c", "a" gives "-b" and "b" gives "c".
    for (int i = 0; i + 1 < parameters.size(); ++i) {
        if (isSwitchNamed(parameters[i], upperName)) {
            return parameters[i + 1];
        }
    }
    return QString();
}

bool HasCommandLineSwitch(const QString& switchName) {
    return HasCommandLineSwitch(switchName, QCoreApplication::arguments());
}

// Unlike CommandLineValue this tests the last parameter as well, so it can tell a switch given
// without a value from one not given.
bool HasCommandLineSwitch(const QString& switchName, const QStringList& parameters) {
    const QString upperName = switchName.toUpper();
    for (const QString& parameter : parameters) {
        if (isSwitchNamed(parameter, upperName)) {
            return true;
        }
    }
    return false;
}

QString TempPath() {
    QString path = QDir::tempPath();
    // A root folder already ends with a slash, and the test keeps it from being doubled.
    if (!path.endsWith(QLatin1Char('/'))) {
        path += QLatin1Char('/');
    }
    return path;
}

qint32 FileSize(const QString& path) {
    const QFileInfo info(path);
    const QString pattern = info.fileName();
    // A path that ends with a slash has no file name and gives 0.
    if (pattern.isEmpty()) {
        return 0;
    }
    QFileInfo match;
    if (!pattern.contains(QLatin1Char('*')) && !pattern.contains(QLatin1Char('?'))) {
        // A plain name is looked up as it is, so names with brackets are found too.
        if (!info.exists()) {
            return 0;
        }
        match = info;
    } else {
        // Wildcards work in the last part of the path only; the folder before it is taken
        // literally.
        const QRegularExpression expression = wildcardExpression(pattern);
        // Folders are listed along with files, so one that sorts first decides the result: for
        // "log*", a folder "log1" before a file "log2.txt" gives 0.
        const QFileInfoList entries = info.absoluteDir().entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        bool found = false;
        for (const QFileInfo& entry : entries) {
            if (expression.match(entry.fileName()).hasMatch()) {
                match = entry;
                found = true;
                break;
            }
        }
        if (!found) {
            return 0;
        }
    }
    if (match.isDir()) {
        return 0;
    }
    const qint64 size = match.size();
    // A plain cast would wrap: 3221225472 bytes would become -1073741824. The limit returns
    // 2147483647 instead.
    return size > std::numeric_limits<qint32>::max() ? std::numeric_limits<qint32>::max()
                                                     : static_cast<qint32>(size);
}

}  // namespace core
