#pragma once

#include <QString>
#include <QStringList>

// Line files that the program shares between workstations and versions (the report tree
// "db/raporty.txt" among them). Older copies were written in Windows-1250 with CR LF or CR
// line ends; the program writes UTF-8 with LF.
namespace core {

// The lines of a text file: UTF-8 when the bytes are valid UTF-8 (a byte-order mark is
// dropped), Windows-1250 otherwise; LF, CR LF and CR all end a line, and an empty last
// line is dropped. Empty for a missing or unreadable file.
QStringList ReadTextLines(const QString& path);
// The text of such a file's bytes, decoded by the same rule.
QString DecodeText(const QByteArray& bytes);

// Replaces the file by the lines, UTF-8 with LF; no lines leave an empty file. Throws
// std::runtime_error on failure.
void WriteTextLines(const QString& path, const QStringList& lines);

// Appends one line to a text file while holding a lock file beside it, so that two
// workstations appending at once keep both lines; a missing file is created with
// firstLine first (none when it is empty). Throws std::runtime_error when the file cannot
// be written.
void AppendLineLocked(const QString& path, const QString& firstLine, const QString& line);

// Rewrites a file that was read as loaded with lines, under the lock of AppendLineLocked.
// Lines appended meanwhile (the file now begins with loaded and is longer) are kept at the
// end. Throws std::runtime_error when the file cannot be written.
void ReplaceLinesLocked(const QString& path, const QStringList& loaded, QStringList lines);

// One node of a document tree file ("db/raporty.txt", "db/docs.txt"): title "###" path
// "@@@" image. Written so that it always reads back as written: the title loses its
// leading blanks and TABs, "###" and "@@@" in the title and "@@@" in the path shrink to two
// characters, a path loses its closing "@"s, line breaks become blanks, an image outside 0
// to 6 (or 6, a document, without a path) is written as 0.
QString EncodeTreeNode(const QString& title, const QString& path, int image);

}  // namespace core
