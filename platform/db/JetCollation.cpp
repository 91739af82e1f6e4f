#include "platform/db/JetCollation.h"

// Also built into the loadable extension of the sqlite3 shell, which reaches SQLite through
// the routines the shell hands it.
#ifdef ZELM_SQLITE_EXTENSION
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif
#include <unicode/ucol.h>
#include <unicode/ucoleitr.h>
#include <unicode/uiter.h>
#include <unicode/uset.h>
#include <unicode/ustring.h>

#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

int polishCollation(void*, int aLength, const void* a, int bLength, const void* b) {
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

namespace {

// The characters whose order the collation gives by one weight each, independent of their
// neighbours: printable ASCII and the Polish letters, less any that the collation expands
// or joins into a contraction. Each gets its rank among them (letters of either case one
// rank), so that comparing two texts of such characters rank by rank, the shorter first,
// answers as the collation does at its strength: no weight of theirs below the primary
// differs, which the table checks.
struct SimpleRanks {
    std::array<unsigned char, 0x180> rank{};  // 0: not a simple character
};

const SimpleRanks& simpleRanks() {
    static const SimpleRanks table = [] {
        SimpleRanks t;
        std::vector<char16_t> candidates;
        for (char16_t c = 0x20; c < 0x7f; ++c)
            candidates.push_back(c);
        for (const char16_t c : std::u16string_view(u"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ"))
            candidates.push_back(c);
        UErrorCode status = U_ZERO_ERROR;
        USet* contractions = uset_openEmpty();
        USet* expansions = uset_openEmpty();
        ucol_getContractionsAndExpansions(collator(), contractions, expansions, false, &status);
        // A contraction matters only when all its characters are candidates: no text of
        // candidates holds any other.
        std::array<bool, 0x180> candidate{};
        for (const char16_t c : candidates)
            candidate[c] = true;
        std::array<bool, 0x180> contracted{};
        const int32_t items = U_SUCCESS(status) ? uset_getItemCount(contractions) : 0;
        for (int32_t i = 0; i < items; ++i) {
            UChar32 first = 0;
            UChar32 last = 0;
            UChar text[64];
            UErrorCode s = U_ZERO_ERROR;
            const int32_t length = uset_getItem(contractions, i, &first, &last, text, 64, &s);
            if (U_FAILURE(s) || length <= 0)
                continue;
            const bool allCandidates = std::all_of(
                text, text + length, [&](UChar c) { return c < candidate.size() && candidate[c]; });
            if (allCandidates) {
                for (int32_t k = 0; k < length; ++k)
                    contracted[text[k]] = true;
            }
        }
        const auto inContraction = [&](char16_t c) { return contracted[c]; };
        struct Weight {
            char16_t c;
            std::string primary;
        };
        std::vector<Weight> weights;
        for (const char16_t c : candidates) {
            if (U_FAILURE(status) || uset_contains(expansions, c) || inContraction(c))
                continue;
            // One collation element with a primary weight.
            UErrorCode s = U_ZERO_ERROR;
            const UChar text[1] = {c};
            UCollationElements* elements = ucol_openElements(collator(), text, 1, &s);
            int count = 0;
            bool primary = true;
            for (int32_t ce = ucol_next(elements, &s); U_SUCCESS(s) && ce != UCOL_NULLORDER;
                 ce = ucol_next(elements, &s)) {
                ++count;
                primary = primary && ucol_primaryOrder(ce) != 0;
            }
            ucol_closeElements(elements);
            if (U_FAILURE(s) || count != 1 || !primary)
                continue;
            // Its key: primary bytes, the level separator, the common secondary weight.
            uint8_t key[32];
            const int32_t length = ucol_getSortKey(collator(), text, 1, key, sizeof(key));
            const uint8_t* end = key + std::min<int32_t>(length, sizeof(key));
            const uint8_t* separator = std::find(static_cast<const uint8_t*>(key), end, uint8_t(1));
            if (separator == key || separator + 3 != end || separator[1] != 5 || separator[2] != 0)
                continue;
            weights.push_back(Weight{c, std::string(reinterpret_cast<const char*>(key),
                                                    static_cast<size_t>(separator - key))});
        }
        uset_close(contractions);
        uset_close(expansions);
        std::sort(weights.begin(), weights.end(),
                  [](const Weight& a, const Weight& b) { return a.primary < b.primary; });
        int rank = 0;
        for (size_t i = 0; i < weights.size() && rank < 255; ++i) {
            if (i == 0 || weights[i].primary != weights[i - 1].primary)
                ++rank;
            t.rank[weights[i].c] = static_cast<unsigned char>(rank);
        }
        return t;
    }();
    return table;
}

}  // namespace

bool appendSimpleSortKey(std::string_view utf8, std::string& out) {
    const auto& rank = simpleRanks().rank;
    const size_t start = out.size();
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* end = p + utf8.size();
    while (p < end) {
        unsigned c = *p;
        if (c < 0x80) {
            ++p;
        } else if ((c & 0xe0) == 0xc0 && p + 1 < end && (p[1] & 0xc0) == 0x80) {
            c = ((c & 0x1f) << 6) | (p[1] & 0x3f);
            p += 2;
        } else {
            c = 0x180;
        }
        if (c >= rank.size() || rank[c] == 0) {
            out.resize(start);
            return false;
        }
        out.push_back(static_cast<char>(rank[c]));
    }
    return true;
}

void appendPolishSortKey(std::string_view utf8, std::string& out) {
    QVarLengthArray<UChar, 256> chars(static_cast<qsizetype>(utf8.size()) + 1);
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(chars.data(), static_cast<int32_t>(chars.size()), &length, utf8.data(),
                         static_cast<int32_t>(utf8.size()), 0xfffd, nullptr, &status);
    if (U_FAILURE(status))
        length = 0;
    const size_t start = out.size();
    out.resize(start + 64 + 3 * static_cast<size_t>(length));
    auto* key = reinterpret_cast<uint8_t*>(out.data() + start);
    int32_t keyLength = ucol_getSortKey(collator(), chars.constData(), length, key,
                                        static_cast<int32_t>(out.size() - start));
    if (static_cast<size_t>(keyLength) > out.size() - start) {
        out.resize(start + static_cast<size_t>(keyLength));
        key = reinterpret_cast<uint8_t*>(out.data() + start);
        keyLength = ucol_getSortKey(collator(), chars.constData(), length, key, keyLength);
    }
    // Without the closing zero byte, as polishSortKey.
    out.resize(start + static_cast<size_t>(std::max(0, keyLength - 1)));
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
    sqlite3_create_collation_v2(db, PolishCollationName, SQLITE_UTF8, nullptr, polishCollation,
                                nullptr);
    // Files not yet moved to the collation's own name declare it as NOCASE.
    sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, polishCollation, nullptr);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(db, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr,
                               nullptr);
}

}  // namespace platform::db
