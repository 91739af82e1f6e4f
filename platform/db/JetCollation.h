#pragma once

#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>

struct sqlite3;

namespace platform::db {

// Polish alphabetical order without regard to letter case (ICU, locale "pl").
// Answers <0, 0 or >0.
int polishCompare(const QString& a, const QString& b);
int polishCompareUtf8(const char* a, int aLength, const char* b, int bLength);
// The ICU sort key of a text in the same order: comparing two keys byte by byte (memcmp,
// then the shorter first) answers as polishCompare does on their texts.
QByteArray polishSortKey(const QString& text);
// The same key for a UTF-8 text, appended to out (a buffer that many keys share).
void appendPolishSortKey(std::string_view utf8, std::string& out);
// A cheaper key of a UTF-8 text made of printable ASCII and Polish letters (one byte per
// character), appended to out: two such keys compare byte by byte, the shorter first, as
// the texts' sort keys do. False, with nothing appended, for a text with another
// character; keys of both kinds are never compared with each other.
bool appendSimpleSortKey(std::string_view utf8, std::string& out);

// Jet's LIKE: "%" any run, "_" one character, "[abc]", "[a-z]", "[!abc]" classes
// ("[%]", "[_]" and "[[]" match the character itself); letters compared without regard
// to case, Polish letters included. escape, when not null, makes the next character
// literal.
bool jetLike(const QString& value, const QString& pattern, QChar escape = QChar());

// The name under which the schema declares the Polish case-insensitive collation on text
// columns. A tool without the collation (the plain sqlite3 shell) fails on whatever needs
// it ("no such collation sequence") instead of ordering the indexes its own way. Files
// written by earlier builds named it NOCASE (see moveToPolishCollationName).
inline constexpr char PolishCollationName[] = "POLISH_NOCASE";

// Registers the Polish case-insensitive collation under PolishCollationName and under
// NOCASE (replacing SQLite's own), and replaces LIKE by Jet's on the connection. The SQL
// LIKE compiles its pattern once per statement; patterns without "_", classes or the
// escape character and with "%" only at their ends are matched on the value's bytes,
// answering as jetLike does.
void registerPolishText(sqlite3* db);

}  // namespace platform::db
