#include "platform/db/JetCollation.h"

#include <sqlite3.h>
#include <unicode/ucol.h>
#include <unicode/uiter.h>

#include <QVarLengthArray>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/db/Utf8Text.h"

namespace platform::db {

namespace {

// One collator for the process: Polish order, letter case ignored (secondary strength
// keeps "a" and "ą" apart, which Polish treats as letters of their own).
UCollator* collator() {
    static UCollator* instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* c = ucol_open("pl", &status);
        if (U_FAILURE(status)) {
            status = U_ZERO_ERROR;
            c = ucol_open("", &status);
        }
        ucol_setStrength(c, UCOL_SECONDARY);
        return c;
    }();
    return instance;
}

int nocaseCollation(void*, int aLength, const void* a, int bLength, const void* b) {
    return polishCompareUtf8(static_cast<const char*>(a), aLength, static_cast<const char*>(b),
                             bLength);
}

bool sameLetter(QChar a, QChar b) {
    return a == b || a.toCaseFolded() == b.toCaseFolded();
}

QChar folded(QChar c) {
    return c.toCaseFolded();
}

// Matches one "[...]" class starting at pattern[pos] == '['. Answers the position after
// the class, or -1 when the class is not closed (then "[" is an ordinary character).
int matchClass(const QString& pattern, int pos, QChar c, bool& matched) {
    int i = pos + 1;
    bool negate = false;
    if (i < pattern.size() && pattern[i] == QLatin1Char('!')) {
        negate = true;
        ++i;
    }
    const int first = i;
    bool found = false;
    const QChar fc = folded(c);
    while (i < pattern.size()) {
        const QChar p = pattern[i];
        if (p == QLatin1Char(']') && i > first) {
            matched = (found != negate);
            return i + 1;
        }
        if (i + 2 < pattern.size() && pattern[i + 1] == QLatin1Char('-') &&
            pattern[i + 2] != QLatin1Char(']')) {
            const QChar lo = pattern[i];
            const QChar hi = pattern[i + 2];
            if ((fc >= folded(lo) && fc <= folded(hi)) || (c >= lo && c <= hi)) {
                found = true;
            }
            i += 3;
            continue;
        }
        if (sameLetter(p, c)) {
            found = true;
        }
        ++i;
    }
    return -1;
}

bool likeAt(const QString& value, int vi, const QString& pattern, int pi, QChar escape) {
    while (pi < pattern.size()) {
        const QChar p = pattern[pi];
        if (!escape.isNull() && p == escape && pi + 1 < pattern.size()) {
            if (vi >= value.size() || !sameLetter(value[vi], pattern[pi + 1])) {
                return false;
            }
            ++vi;
            pi += 2;
            continue;
        }
        if (p == QLatin1Char('%')) {
            while (pi < pattern.size() && pattern[pi] == QLatin1Char('%'))
                ++pi;
            if (pi == pattern.size()) {
                return true;
            }
            for (int k = vi; k <= value.size(); ++k) {
                if (likeAt(value, k, pattern, pi, escape)) {
                    return true;
                }
            }
            return false;
        }
        if (vi >= value.size()) {
            return false;
        }
        if (p == QLatin1Char('_')) {
            ++vi;
            ++pi;
            continue;
        }
        if (p == QLatin1Char('[')) {
            bool matched = false;
            const int next = matchClass(pattern, pi, value[vi], matched);
            if (next >= 0) {
                if (!matched) {
                    return false;
                }
                ++vi;
                pi = next;
                continue;
            }
        }
        if (!sameLetter(p, value[vi])) {
            return false;
        }
        ++vi;
        ++pi;
    }
    return vi == value.size();
}

QString argText(sqlite3_value* v) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(text, sqlite3_value_bytes(v));
}

// A unit folded as sameLetter folds it (ASCII without the table).
inline char16_t foldUnit(char16_t u) {
    if (u < 0x80)
        return (u >= u'A' && u <= u'Z') ? static_cast<char16_t>(u + 32) : u;
    return static_cast<char16_t>(QChar::toCaseFolded(static_cast<char32_t>(u)));
}

// A pattern compiled once per statement. Patterns without "_", "[" or the escape
// character and with "%" only at their ends are matched on the value's bytes, folded as
// they are read; any other pattern, and a value that is not plain UTF-8, go through
// likeAt.
struct CompiledLike {
    enum Kind { Exact, Prefix, Suffix, Contains, General };

    QByteArray bytes;  // the pattern as given, to tell it is still the same
    QChar escape;
    Kind kind = General;
    std::u16string literal;  // folded; the pattern without its "%" ends
    QString pattern;

    CompiledLike(const char* text, int length, QChar escapeChar)
        : bytes(text, length), escape(escapeChar), pattern(QString::fromUtf8(bytes)) {
        if (pattern.contains(QLatin1Char('_')) || pattern.contains(QLatin1Char('[')) ||
            (!escape.isNull() && pattern.contains(escape)))
            return;
        const qsizetype size = pattern.size();
        qsizetype first = 0;
        while (first < size && pattern[first] == QLatin1Char('%'))
            ++first;
        qsizetype last = size;
        while (last > first && pattern[last - 1] == QLatin1Char('%'))
            --last;
        if (QStringView(pattern).mid(first, last - first).contains(QLatin1Char('%')))
            return;
        const bool anyBefore = first > 0;
        const bool anyAfter = last < size || (first == size && size > 0);
        kind = anyBefore ? (anyAfter ? Contains : Suffix) : (anyAfter ? Prefix : Exact);
        for (qsizetype i = first; i < last; ++i)
            literal.push_back(foldUnit(pattern[i].unicode()));
    }

    bool same(const char* text, int length, QChar escapeChar) const {
        return escape == escapeChar && bytes.size() == length &&
               std::memcmp(bytes.constData(), text, static_cast<size_t>(length)) == 0;
    }

    // 1 or 0; -1 when the value is not plain UTF-8 and likeAt must answer.
    int matchBytes(const unsigned char* p, const unsigned char* end) const {
        char16_t units[2];
        if (kind == Prefix) {
            size_t i = 0;
            while (i < literal.size()) {
                if (p == end)
                    return 0;
                const int n = utf8::read(p, end, units);
                if (n == 0)
                    return -1;
                for (int k = 0; k < n && i < literal.size(); ++k, ++i) {
                    if (foldUnit(units[k]) != literal[i])
                        return 0;
                }
            }
            return 1;
        }
        QVarLengthArray<char16_t, 256> folded;
        while (p < end) {
            const int n = utf8::read(p, end, units);
            if (n == 0)
                return -1;
            for (int k = 0; k < n; ++k)
                folded.push_back(foldUnit(units[k]));
        }
        const std::u16string_view value(folded.constData(), static_cast<size_t>(folded.size()));
        switch (kind) {
            case Exact:
                return value == literal ? 1 : 0;
            case Suffix:
                return value.size() >= literal.size() &&
                               value.substr(value.size() - literal.size()) == literal
                           ? 1
                           : 0;
            default:
                return value.find(literal) != std::u16string_view::npos ? 1 : 0;
        }
    }

    bool match(sqlite3_value* value) const {
        if (kind != General) {
            const auto* p = sqlite3_value_text(value);
            const int length = sqlite3_value_bytes(value);
            const int answer = matchBytes(p, p + length);
            if (answer >= 0)
                return answer == 1;
        }
        return jetLike(argText(value), pattern, escape);
    }
};

// like(pattern, value[, escape]): SQLite's signature behind "value LIKE pattern". The
// compiled pattern is kept with the statement while the pattern stays the same.
void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    QChar escape;
    if (argc == 3) {
        const QString e = argText(argv[2]);
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e[0];
    }
    const auto* pattern = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int patternLength = sqlite3_value_bytes(argv[0]);
    const auto* kept = static_cast<const CompiledLike*>(sqlite3_get_auxdata(ctx, 0));
    if (kept && kept->same(pattern, patternLength, escape)) {
        sqlite3_result_int(ctx, kept->match(argv[1]) ? 1 : 0);
        return;
    }
    auto compiled = std::make_unique<CompiledLike>(pattern, patternLength, escape);
    sqlite3_result_int(ctx, compiled->match(argv[1]) ? 1 : 0);
    // SQLite may free it at once: nothing touches it after this.
    sqlite3_set_auxdata(ctx, 0, compiled.release(),
                        [](void* p) { delete static_cast<CompiledLike*>(p); });
}

}  // namespace

int polishCompareUtf8(const char* a, int aLength, const char* b, int bLength) {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = ucol_strcollUTF8(collator(), a, aLength, b, bLength, &status);
    if (U_FAILURE(status)) {
        const int n = std::min(aLength, bLength);
        const int c = std::memcmp(a, b, static_cast<size_t>(n));
        return c != 0 ? c : aLength - bLength;
    }
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

QByteArray polishSortKey(const QString& text) {
    const auto* chars = reinterpret_cast<const UChar*>(text.utf16());
    QByteArray key(64, Qt::Uninitialized);
    int32_t length =
        ucol_getSortKey(collator(), chars, static_cast<int32_t>(text.size()),
                        reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
    if (length > key.size()) {
        key.resize(length);
        length = ucol_getSortKey(collator(), chars, static_cast<int32_t>(text.size()),
                                 reinterpret_cast<uint8_t*>(key.data()), length);
    }
    // The key ends with a zero byte, which comparisons need not see.
    key.resize(std::max(0, length - 1));
    return key;
}

int polishCompare(const QString& a, const QString& b) {
    const QByteArray ua = a.toUtf8();
    const QByteArray ub = b.toUtf8();
    return polishCompareUtf8(ua.constData(), static_cast<int>(ua.size()), ub.constData(),
                             static_cast<int>(ub.size()));
}

bool jetLike(const QString& value, const QString& pattern, QChar escape) {
    return likeAt(value, 0, pattern, 0, escape);
}

void registerPolishText(sqlite3* db) {
    sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, nocaseCollation, nullptr);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(db, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr,
                               nullptr);
}

}  // namespace platform::db
