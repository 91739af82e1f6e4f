/*
 * Reads and edits ini files as a list of lines, each keeping its original text beside the parsed
 * section, key or value. A read loads the file's bytes, parses them only if they differ from the
 * cached ones, and searches the lines; typed reads convert the text that ReadString gives and fall
 * back to the default. A write takes a copy of the lines, changes it and hands it to save, which
 * writes the whole file and then updates the cache. Untouched lines go back with their own text,
 * so comments and layout survive an edit.
 */
#include "platform/files/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>

namespace platform::files {

namespace {

using detail::IniLine;
using Lines = std::vector<IniLine>;

// Shared by ReadDate and WriteDate, so a written date reads back.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A carriage return counts as well, because parse removes one at the end of a line and the value
// would not read back.
bool hasLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// A "]" is allowed in the name: parseLine ends a header at its last "]", so "[a]b]" reads back as
// "a]b".
bool validSection(const QString& name) {
    return !name.isEmpty() && !hasLineBreak(name);
}

// A key must read back as the same key: not a comment, not a section header.
bool validKey(const QString& name) {
    // With "=" in a key, "a=b" holding "c" would be stored as "a=b=c" and read back as key "a"
    // with value "b=c".
    return !name.isEmpty() && !hasLineBreak(name) && !name.contains(QLatin1Char('=')) &&
           !name.startsWith(QLatin1Char(';')) && !name.startsWith(QLatin1Char('['));
}

// A missing file reads as empty. False when the file exists but cannot be read.
bool readBytes(const QString& fileName, QByteArray& bytes) {
    bytes.clear();
    QFile file(fileName);
    if (!file.exists()) {
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    bytes = file.readAll();
    // readAll gives no sign of a failure partway, so the error state decides whether the bytes are
    // complete.
    return file.error() == QFileDevice::NoError;
}

// UTF-8 (a BOM skipped); a file that is not valid UTF-8 was written by a Windows program
// and is in its Windows code page.
QString decode(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (!utf8.hasError()) {
        return text;
    }
    // Whether Qt knows this code page depends on how it was built. Latin-1 is the last resort: it
    // maps each byte to a character and cannot fail, but some Polish letters come out as other
    // characters.
    QStringDecoder legacy("windows-1250");
    if (legacy.isValid()) {
        return legacy(bytes);
    }
    return QString::fromLatin1(bytes);
}

// A line without "=" inside a section is a key with an empty value, as Windows read it.
IniLine parseLine(const QString& text) {
    // The kind starts as Other, so each early return below yields a line that searches skip and
    // save writes back unchanged.
    IniLine line;
    line.text = text;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';'))) {
        return line;
    }
    if (trimmed.startsWith(QLatin1Char('['))) {
        // The last "]" closes the header and text after it is ignored. For "[Ab] x" close is 3 and
        // mid(1, 2) gives "Ab". A "[" line without "]" stays Other and does not end the section
        // before it.
        const int close = trimmed.lastIndexOf(QLatin1Char(']'));
        if (close > 0) {
            line.kind = IniLine::Kind::Section;
            line.name = trimmed.mid(1, close - 1).trimmed();
        }
        return line;
    }
    // Only the first "=" separates, so "a=b=c" is key "a" with value "b=c". A line such as "=x"
    // has no name and stays Other.
    const int equals = trimmed.indexOf(QLatin1Char('='));
    line.name = (equals < 0 ? trimmed : trimmed.left(equals)).trimmed();
    if (!line.name.isEmpty()) {
        line.kind = IniLine::Kind::Key;
        line.value = equals < 0 ? QString() : trimmed.mid(equals + 1).trimmed();
    }
    return line;
}

Lines parse(const QByteArray& bytes) {
    Lines lines;
    const QString text = decode(bytes);
    if (text.isEmpty()) {
        return lines;
    }
    QStringList raw = text.split(QLatin1Char('\n'));
    // A final line end leaves an empty last piece: "a\n" splits into "a" and "". Since save ends
    // each line with "\n", keeping that piece would add a blank line with each write.
    if (raw.last().isEmpty()) {
        raw.removeLast();
    }
    lines.reserve(raw.size());
    for (QString& rawLine : raw) {
        if (rawLine.endsWith(QLatin1Char('\r'))) {
            rawLine.chop(1);
        }
        lines.push_back(parseLine(rawLine));
    }
    return lines;
}

// Indices of the key lines of the section (of every header with its name), in file order.
std::vector<int> keyLines(const Lines& lines, const QString& section) {
    // Keys above the first header belong to no section. The indices hold only until a line is
    // inserted or erased.
    std::vector<int> result;
    bool inside = false;
    for (int i = 0; i < int(lines.size()); ++i) {
        if (lines[i].kind == IniLine::Kind::Section) {
            inside = sameName(lines[i].name, section);
        } else if (inside && lines[i].kind == IniLine::Kind::Key) {
            result.push_back(i);
        }
    }
    return result;
}

// The first line of each key of the section: the one that reads give.
std::vector<int> distinctKeyLines(const Lines& lines, const QString& section) {
    // Repeats of a key are skipped without regard to case, so listings agree with findKey, which
    // stops at the first match.
    std::vector<int> result;
    QStringList seen;
    for (int i : keyLines(lines, section)) {
        if (!seen.contains(lines[i].name, Qt::CaseInsensitive)) {
            seen.append(lines[i].name);
            result.push_back(i);
        }
    }
    return result;
}

int findKey(const Lines& lines, const QString& section, const QString& ident) {
    for (int i : keyLines(lines, section)) {
        if (sameName(lines[i].name, ident)) {
            return i;
        }
    }
    return -1;
}

// Searches from the end, so that a new key for an empty section goes under the last header with
// its name.
int lastHeader(const Lines& lines, const QString& section) {
    for (int i = int(lines.size()) - 1; i >= 0; --i) {
        if (lines[i].kind == IniLine::Kind::Section && sameName(lines[i].name, section)) {
            return i;
        }
    }
    return -1;
}

QString unquote(const QString& value) {
    // Two characters are needed, or a lone quote would count as both opening and closing. Quotes
    // of different kinds are left in place.
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first) {
            return value.mid(1, value.size() - 2);
        }
    }
    return value;
}

// Stricter than Qt's number parsing, which also accepts surrounding blanks and, in base 16, a "0x"
// prefix; without this check "$0x1F" would pass. Empty text is refused.
bool isDigits(QStringView text, int base) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [base](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
               (base == 16 && ((c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
                               (c >= QLatin1Char('A') && c <= QLatin1Char('F'))));
    });
}

// Decimal with an optional sign, or hex "0x.."/"$.." of up to 32 bits taken as a signed
// 32-bit value, as the settings files write integers.
bool parseInteger(const QString& text, int& value) {
    QStringView hex;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        hex = QStringView(text).mid(2);
    } else if (text.startsWith(QLatin1Char('$'))) {
        hex = QStringView(text).mid(1);
    }
    bool ok = false;
    // The view stays null unless a hex prefix was found, so this selects the branch. A sign before
    // the prefix, as in "-0x1F", ends in the decimal branch and is refused there.
    if (!hex.isNull()) {
        const qulonglong bits = hex.toULongLong(&ok, 16);
        if (!ok || !isDigits(hex, 16) || bits > 0xFFFFFFFFull) {
            return false;
        }
        // "$1F" gives 31, while "0xFFFFFFFF" wraps to -1.
        value = int(quint32(bits));
        return true;
    }
    const bool signed_ = text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'));
    if (!isDigits(QStringView(text).mid(signed_ ? 1 : 0), 10)) {
        return false;
    }
    // The digits were checked without the sign, but the conversion needs it. A number outside int,
    // such as 2147483648, clears ok, and callers then ignore value.
    value = text.toInt(&ok, 10);
    return ok;
}

bool parseFloat(QString text, double& value) {
    // Both separators become dots, so "1.234,5" turns into "1.234.5" and is refused rather than
    // read as a number with grouped thousands.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double parsed = text.toDouble(&ok);
    if (!ok || !std::isfinite(parsed)) {
        return false;
    }
    value = parsed;
    return true;
}

// 15 significant digits, trailing zeros dropped; plain notation from 0,00001 up to 15
// digits before the comma, otherwise "d,dddE[-]x".
QString formatFloat(double value) {
    // The text written here is one parseFloat refuses, so such a value reads back as the caller's
    // default.
    if (!std::isfinite(value)) {
        return QString::number(value);
    }
    // Also catches negative zero, which is written without a sign.
    if (value == 0.0) {
        return QStringLiteral("0");
    }
    // One digit before the point and 14 after make the 15. Rounding happens here, so the exponent
    // already includes a carry, and the code below only moves digits around.
    const QString scientific = QString::number(std::fabs(value), 'e', 14);  // "d.ddde+xx"
    const int e = scientific.indexOf(QLatin1Char('e'));
    const int exponent = scientific.mid(e + 1).toInt();
    QString digits = scientific.left(e).remove(QLatin1Char('.'));
    // One digit must remain, since both notations need a leading digit.
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0'))) {
        digits.chop(1);
    }
    QString text;
    if (exponent >= -5 && exponent < 15) {
        QString whole;
        QString fraction;
        if (exponent >= 0) {
            // 12.5 has digits "125" and exponent 1, giving "12" and "5". 1500 has digits "15" and
            // exponent 3, so the whole part is padded to "1500" and the fraction is empty.
            whole = digits.left(exponent + 1).leftJustified(exponent + 1, QLatin1Char('0'));
            fraction = digits.mid(exponent + 1);
        } else {
            whole = QStringLiteral("0");
            // 0.05 has digits "5" and exponent -2, so one zero goes before the digit: "0,05".
            fraction = QString(-exponent - 1, QLatin1Char('0')) + digits;
        }
        text = fraction.isEmpty() ? whole : whole + QLatin1Char(',') + fraction;
    } else {
        text = digits.left(1);
        if (digits.size() > 1) {
            text += QLatin1Char(',') + digits.mid(1);
        }
        text += QLatin1Char('E') + QString::number(exponent);
    }
    return value < 0 ? QLatin1Char('-') + text : text;
}

}  // namespace

TIniFile::TIniFile(const QString& fileName) : m_fileName(fileName) {}

// Compares the content itself, so a change by another program is noticed whatever the file's time
// stamp says. Both caches start empty, which matches a missing file.
void TIniFile::refresh(const QByteArray& bytes) const {
    if (bytes != m_cachedBytes) {
        m_cachedLines = parse(bytes);
        m_cachedBytes = bytes;
    }
}

// The reference points into the cache and its content changes with the next read of a changed file
// or the next save, so use it before calling either.
const TIniFile::Lines& TIniFile::current() const {
    QByteArray bytes;
    if (!readBytes(m_fileName, bytes)) {
        // A read that failed partway may have left some bytes; they are dropped so that half a
        // file is not parsed.
        bytes.clear();
    }
    refresh(bytes);
    return m_cachedLines;
}

// Unlike current(), this fails on an unreadable file, because a write based on empty content would
// wipe out what is there. The caller gets a copy, so a failed save leaves the cache matching the
// file.
bool TIniFile::loadForWrite(Lines& lines) const {
    QByteArray bytes;
    if (!readBytes(m_fileName, bytes)) {
        return false;
    }
    refresh(bytes);
    lines = m_cachedLines;
    return true;
}

bool TIniFile::save(const Lines& lines) {
    QString text;
    for (const IniLine& line : lines) {
        text += line.text;
        text += QLatin1Char('\n');
    }
    const QByteArray bytes = text.toUtf8();
    QSaveFile file(m_fileName);
    // A shared folder may let the user change the file but not create one beside it.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        return false;
    }
    // Updated only after the commit succeeded. The lines must be what parsing these bytes would
    // give, which is why edits build their lines with parseLine.
    m_cachedBytes = bytes;
    m_cachedLines = lines;
    return true;
}

QString TIniFile::ReadString(const QString& section, const QString& ident,
                             const QString& defaultValue) const {
    // Names are trimmed because the parsed ones are. The default is only for a missing key: a key
    // with an empty value gives an empty string.
    const Lines& lines = current();
    const int i = findKey(lines, section.trimmed(), ident.trimmed());
    return i < 0 ? defaultValue : unquote(lines[i].value);
}

int TIniFile::ReadInteger(const QString& section, const QString& ident, int defaultValue) const {
    int value = 0;
    // A missing key arrives as an empty string, which parseInteger refuses, so it gets the default
    // just like malformed text. ReadFloat and ReadDate rely on the same path.
    return parseInteger(ReadString(section, ident, QString()), value) ? value : defaultValue;
}

bool TIniFile::ReadBool(const QString& section, const QString& ident, bool defaultValue) const {
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const QString& section, const QString& ident,
                           double defaultValue) const {
    double value = 0.0;
    return parseFloat(ReadString(section, ident, QString()), value) ? value : defaultValue;
}

QDate TIniFile::ReadDate(const QString& section, const QString& ident,
                         const QDate& defaultValue) const {
    const QDate value = QDate::fromString(ReadString(section, ident, QString()), kDateFormat);
    return value.isValid() ? value : defaultValue;
}

bool TIniFile::WriteString(const QString& section, const QString& ident, const QString& value) {
    const QString sectionName = section.trimmed();
    const QString key = ident.trimmed();
    // Checked after trimming, in the form that would be stored, and before the file is touched.
    if (!validSection(sectionName) || !validKey(key) || hasLineBreak(value)) {
        return false;
    }
    Lines lines;
    if (!loadForWrite(lines)) {
        return false;
    }
    const int existing = findKey(lines, sectionName, key);
    if (existing >= 0) {
        // The name comes from the file, so its spelling survives: writing 7 to "kod" turns "Kod =
        // 5" into "Kod=7".
        const QString text = lines[existing].name + QLatin1Char('=') + value;
        // An identical line counts as success without rewriting the file.
        if (lines[existing].text == text) {
            return true;
        }
        lines[existing] = parseLine(text);
        return save(lines);
    }
    const IniLine keyLine = parseLine(key + QLatin1Char('=') + value);
    const int header = lastHeader(lines, sectionName);
    if (header >= 0) {
        const std::vector<int> keys = keyLines(lines, sectionName);
        // With repeated sections the last header may stand below the last key. In "[A]", "x=1",
        // "[B]", "[A]" the key is at index 1 and the header at 3, so the new line goes in at 4.
        const int after = keys.empty() ? header : std::max(header, keys.back());
        lines.insert(lines.begin() + after + 1, keyLine);
    } else {
        // Sets the new section off with one blank line, unless the file is empty or already ends
        // with one.
        if (!lines.empty() && !lines.back().text.trimmed().isEmpty()) {
            lines.push_back(IniLine());
        }
        lines.push_back(parseLine(QLatin1Char('[') + sectionName + QLatin1Char(']')));
        lines.push_back(keyLine);
    }
    return save(lines);
}

bool TIniFile::WriteInteger(const QString& section, const QString& ident, int value) {
    return WriteString(section, ident, QString::number(value));
}

bool TIniFile::WriteBool(const QString& section, const QString& ident, bool value) {
    return WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::WriteFloat(const QString& section, const QString& ident, double value) {
    return WriteString(section, ident, formatFloat(value));
}

bool TIniFile::WriteDate(const QString& section, const QString& ident, const QDate& value) {
    // An empty value is no valid date, so ReadDate then gives its default.
    return WriteString(section, ident, value.isValid() ? value.toString(kDateFormat) : QString());
}

QStringList TIniFile::ReadSection(const QString& section) const {
    const Lines& lines = current();
    QStringList names;
    for (int i : distinctKeyLines(lines, section.trimmed())) {
        names.append(lines[i].name);
    }
    return names;
}

QStringList TIniFile::ReadSections() const {
    QStringList names;
    for (const IniLine& line : current()) {
        // Sections without keys are listed too, although SectionExists reports them as missing.
        if (line.kind == IniLine::Kind::Section &&
            !names.contains(line.name, Qt::CaseInsensitive)) {
            names.append(line.name);
        }
    }
    return names;
}

QStringList TIniFile::ReadSectionValues(const QString& section) const {
    const Lines& lines = current();
    QStringList result;
    for (int i : distinctKeyLines(lines, section.trimmed())) {
        result.append(lines[i].name + QLatin1Char('=') + unquote(lines[i].value));
    }
    return result;
}

bool TIniFile::SectionExists(const QString& section) const {
    return !keyLines(current(), section.trimmed()).empty();
}

bool TIniFile::ValueExists(const QString& section, const QString& ident) const {
    return findKey(current(), section.trimmed(), ident.trimmed()) >= 0;
}

bool TIniFile::DeleteKey(const QString& section, const QString& ident) {
    Lines lines;
    if (!loadForWrite(lines)) {
        return false;
    }
    const QString key = ident.trimmed();
    const std::vector<int> keys = keyLines(lines, section.trimmed());
    bool changed = false;
    // Goes from the last index to the first, so an erase does not shift those still to be handled.
    // Repeats are removed as well, or the next one would become the value that reads give.
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        if (sameName(lines[*it].name, key)) {
            lines.erase(lines.begin() + *it);
            changed = true;
        }
    }
    // With nothing removed the file is not written, so a missing file is not created either.
    return !changed || save(lines);
}

bool TIniFile::EraseSection(const QString& section) {
    Lines lines;
    if (!loadForWrite(lines)) {
        return false;
    }
    const QString sectionName = section.trimmed();
    Lines kept;
    bool inside = false;
    for (const IniLine& line : lines) {
        if (line.kind == IniLine::Kind::Section) {
            // Set before the test below, so the matching header is dropped with its lines,
            // comments and blank lines included, up to the next header of another name.
            inside = sameName(line.name, sectionName);
        }
        if (!inside) {
            kept.push_back(line);
        }
    }
    // Lines are only left out, never changed, so equal sizes mean there is nothing to save.
    return kept.size() == lines.size() || save(kept);
}

}  // namespace platform::files
