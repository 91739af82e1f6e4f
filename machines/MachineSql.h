#pragma once

#include <QString>

#include "core/uLogApp.h"

// Literals of the machine register's statements.
namespace machines {

// The integer as the decimal text written into SQL, or empty when the text is no integer.
inline QString sqlId(const QString& text) {
    return core::SqlId(text);
}

// A text literal, apostrophes doubled.
inline QString quoted(const QString& text) {
    return QLatin1Char('\'') + core::EscapeQuotes(text) + QLatin1Char('\'');
}

// A LIKE literal that matches the text itself (letter case aside).
inline QString likeLiteral(const QString& text) {
    return QLatin1Char('\'') + core::EscapeLike(text) + QLatin1Char('\'');
}

}  // namespace machines
