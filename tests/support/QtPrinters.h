/*
 * Overloads of PrintTo for Qt strings, string lists, dates and times, in the global namespace
 * beside the Qt types, where GoogleTest finds them by argument-dependent lookup.
 */
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <ostream>

// Lets GoogleTest print Qt texts readably in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '[';
    for (int i = 0; i < list.size(); ++i) {
        if (i > 0)
            *os << ", ";
        // Quotes around each entry keep "a, b" distinct from "a", "b".
        PrintTo(list[i], os);
    }
    *os << ']';
}

inline void PrintTo(const QDate& date, std::ostream* os) {
    *os << (date.isValid() ? date.toString(Qt::ISODate).toStdString() : std::string("(no date)"));
}

inline void PrintTo(const QTime& time, std::ostream* os) {
    *os << (time.isValid() ? time.toString(Qt::ISODate).toStdString() : std::string("(no time)"));
}
