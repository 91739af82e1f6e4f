#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;

namespace platform::db {

// Polish alphabetical order without regard to letter case (ICU, locale "pl").
// Answers <0, 0 or >0.
int polishCompare(const QString& a, const QString& b);
int polishCompareUtf8(const char* a, int aLength, const char* b, int bLength);
// The ICU sort key of a text in the same order: comparing two keys byte by byte (memcmp,
// then the shorter first) answers as polishCompare does on their texts.
QByteArray polishSortKey(const QString& text);

// Jet's LIKE: "%" any run, "_" one character, "[abc]", "[a-z]", "[!abc]" classes
// ("[%]", "[_]" and "[[]" match the character itself); letters compared without regard
// to case, Polish letters included. escape, when not null, makes the next character
// literal.
bool jetLike(const QString& value, const QString& pattern, QChar escape = QChar());

// Replaces NOCASE by the Polish case-insensitive collation and LIKE by Jet's on the
// connection. The SQL LIKE compiles its pattern once per statement; patterns without "_",
// classes or the escape character and with "%" only at their ends are matched on the
// value's bytes, answering as jetLike does.
void registerPolishText(sqlite3* db);

}  // namespace platform::db
