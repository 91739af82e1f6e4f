#pragma once

#include <QString>

#include "core/uLogApp.h"

// Literals of the repairs library's statements.
namespace repairs {

// The integer as the decimal text written into SQL, or empty when the text is no integer.
inline QString sqlId(const QString& text) {
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok ? QString::number(value) : QString();
}

// A text literal, apostrophes doubled.
inline QString quoted(const QString& text) {
    return QLatin1Char('\'') + core::EscapeQuotes(text) + QLatin1Char('\'');
}

// A LIKE pattern that matches the text itself: the wildcards % and _ and the class bracket
// [ are written as one-character classes; quoted.
inline QString likeLiteral(const QString& text) {
    QString pattern;
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('['))
            pattern += QLatin1Char('[') + c + QLatin1Char(']');
        else
            pattern += c;
    }
    return quoted(pattern);
}

}  // namespace repairs
