/*
 * Text files are decoded into lines and rewritten whole, with a lock file guarding the changes
 * that build on the stored content. Reading passes the bytes through DecodeText, brings the line
 * ends to LF and splits; writing joins the lines with LF and swaps the new file in at once. The
 * two locked functions take the same lock name, then read, change and write before releasing it.
 * WriteTextLines takes no lock itself, so a direct call isn't held back by them. EncodeTreeNode
 * touches no file and only builds one line.
 */
#include "core/TextLines.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <stdexcept>

namespace core {

namespace {

// Windows-1250 from 0x80 to 0xFF; 0 marks the five bytes the code page leaves undefined,
// read as the control character of the same number.
constexpr char16_t kCp1250High[128] = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021, 0,      0x2030, 0x0160, 0x2039,
    0x015A, 0x0164, 0x017D, 0x0179, 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141,
    0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB,
    0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB,
    0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};

// Each byte gives exactly one character, so this cannot fail: 0x80 takes entry 0, while 0x81 meets
// a 0 in entry 1 and stays U+0081.
QString fromCp1250(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            text += QChar(b);
        else
            text += QChar(kCp1250High[b - 0x80] ? kCp1250High[b - 0x80] : char16_t(b));
    }
    return text;
}

}  // namespace

QString DecodeText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // One invalid sequence anywhere sends the whole text to the code page; plain ASCII reads the
    // same either way.
    if (utf8.hasError())
        return fromCp1250(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QStringList ReadTextLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = DecodeText(file.readAll());
    // The pairs must go first: replacing lone CRs first would turn "a\r\nb" into "a\n\nb" and add
    // an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // Splitting "a\nb\n" gives "a", "b" and "", and an empty file gives one "". Only one such end
    // is dropped, so "a\n\n" keeps its blank line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void WriteTextLines(const QString& path, const QStringList& lines) {
    // QSaveFile writes to a temporary file that replaces the old one in commit(), so a failure
    // before that leaves the old content in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(file.errorString().toStdString());
    // Without this test an empty list would be written as a single blank line. A failed write() is
    // not checked here because it makes commit() fail.
    if (!lines.isEmpty())
        file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    if (!file.commit())
        throw std::runtime_error(file.errorString().toStdString());
}

namespace {

// The lock file beside path, held while a writer reads and rewrites it.
void lockFile(QLockFile& lock, const QString& path) {
    // A lock file older than 30 s counts as stale and may be taken over, so work under the lock
    // must stay short. A waiter gives up after 10 s. The caller owns the lock, which is released
    // when it goes out of scope.
    lock.setStaleLockTime(30000);
    if (!lock.tryLock(10000))
        throw std::runtime_error("Plik " + path.toStdString() + " jest zablokowany");
}

}  // namespace

void AppendLineLocked(const QString& path, const QString& firstLine, const QString& line) {
    QLockFile lock(path + QStringLiteral(".lock"));
    lockFile(lock, path);
    // Rewriting everything instead of appending bytes keeps one encoding in the file: an old
    // Windows-1250 file comes out entirely in UTF-8.
    QStringList lines = ReadTextLines(path);
    // Tested under the lock, so two workstations creating the file add firstLine once. An existing
    // empty file doesn't get it.
    if (!QFileInfo::exists(path) && !firstLine.isEmpty())
        lines << firstLine;
    lines << line;
    WriteTextLines(path, lines);
}

void ReplaceLinesLocked(const QString& path, const QStringList& loaded, QStringList lines) {
    QLockFile lock(path + QStringLiteral(".lock"));
    lockFile(lock, path);
    const QStringList current = ReadTextLines(path);
    // With loaded a, b, a file now a, b, c and lines a, x, the result is a, x, c. If the file no
    // longer begins with loaded, lines are written as given.
    if (current.size() > loaded.size() && current.mid(0, loaded.size()) == loaded)
        lines += current.mid(loaded.size());
    WriteTextLines(path, lines);
}

namespace {

// Shrinks every run of three marks to two until none is left.
QString withoutMark(QString text, const QString& mark) {
    // One pass is not enough: "#####" becomes "####", then "###", then "##". Each pass shortens
    // the text, so the loop ends.
    while (text.contains(mark))
        text.replace(mark, mark.left(2));
    return text;
}

QString oneLine(QString text) {
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

}  // namespace

QString EncodeTreeNode(const QString& title, const QString& path, int image) {
    const QString pathMark = QStringLiteral("###");
    const QString imageMark = QStringLiteral("@@@");
    QString name = oneLine(title);
    int blanks = 0;
    while (blanks < name.size() &&
           (name[blanks] == QLatin1Char('\t') || name[blanks] == QLatin1Char(' ')))
        ++blanks;
    // Blanks are counted after oneLine(), so a leading line break is stripped too.
    name = withoutMark(withoutMark(name.mid(blanks), pathMark), imageMark);
    // A path ending in "@" would run into the image mark.
    QString file = withoutMark(oneLine(path), imageMark);
    while (file.endsWith(QLatin1Char('@')))
        file.chop(1);
    // Checked after the path was trimmed: a path of "@@" is empty by now, so image 6 becomes 0.
    if (image < 0 || image > 6 || (image == 6 && file.isEmpty()))
        image = 0;
    return name + pathMark + file + imageMark + QString::number(image);
}

}  // namespace core
