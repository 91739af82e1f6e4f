#pragma once

// Reading and writing UTF-8 one character at a time, for the text functions that work on
// SQLite's bytes without a QString per row. The reader is strict: anything QString::fromUtf8
// would not turn into the same characters one for one (invalid or overlong sequences,
// surrogates, a byte-order mark, noncharacters) stops it, and the caller takes its QString
// path instead, so both paths always answer alike.

#include <cstdint>

namespace platform::db::utf8 {

// Reads the character at p (p < end) into one or two UTF-16 units and moves p past it.
// Answers the number of units (1 or 2), or 0 when the bytes are not plain UTF-8 (p is then
// left where it was).
inline int read(const unsigned char*& p, const unsigned char* end, char16_t units[2]) {
    const unsigned char b0 = p[0];
    if (b0 < 0x80) {
        units[0] = b0;
        ++p;
        return 1;
    }
    const auto continuation = [](unsigned char b) { return (b & 0xC0) == 0x80; };
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        if (end - p < 2 || !continuation(p[1]))
            return 0;
        units[0] = static_cast<char16_t>(((b0 & 0x1F) << 6) | (p[1] & 0x3F));
        p += 2;
        return 1;
    }
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        if (end - p < 3 || !continuation(p[1]) || !continuation(p[2]))
            return 0;
        const char32_t cp = ((b0 & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
        if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFEFF ||
            (cp >= 0xFDD0 && cp <= 0xFDEF) || cp >= 0xFFFE)
            return 0;
        units[0] = static_cast<char16_t>(cp);
        p += 3;
        return 1;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        if (end - p < 4 || !continuation(p[1]) || !continuation(p[2]) || !continuation(p[3]))
            return 0;
        const char32_t cp =
            ((b0 & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
        if (cp < 0x10000 || cp > 0x10FFFF || (cp & 0xFFFE) == 0xFFFE)
            return 0;
        units[0] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
        units[1] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        p += 4;
        return 2;
    }
    return 0;
}

// Writes one UTF-16 unit that is not a surrogate; answers the bytes written (1 to 3).
inline int write(char16_t unit, char* out) {
    if (unit < 0x80) {
        out[0] = static_cast<char>(unit);
        return 1;
    }
    if (unit < 0x800) {
        out[0] = static_cast<char>(0xC0 | (unit >> 6));
        out[1] = static_cast<char>(0x80 | (unit & 0x3F));
        return 2;
    }
    out[0] = static_cast<char>(0xE0 | (unit >> 12));
    out[1] = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (unit & 0x3F));
    return 3;
}

}  // namespace platform::db::utf8
