#pragma once

#include <QString>

#include "platform/Error.h"

namespace platform::db {

// The one failure type of the database layer: SQLite's message and the statement
// (as translated to SQLite) that failed.
class DbError : public platform::Error {
public:
    DbError(const QString& message, const QString& sql = QString(), int code = 0)
        : Error(message), m_sql(sql), m_code(code) {}

    const QString& sql() const { return m_sql; }
    int code() const { return m_code; }

private:
    QString m_sql;
    int m_code;
};

}  // namespace platform::db
