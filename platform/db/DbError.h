#pragma once

#include <QString>
#include <stdexcept>

namespace platform::db {

// The one failure type of the database layer: SQLite's message and the statement
// (as translated to SQLite) that failed.
class DbError : public std::runtime_error {
public:
    DbError(const QString& message, const QString& sql = QString(), int code = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_sql(sql), m_code(code) {}

    const QString& message() const { return m_message; }
    const QString& sql() const { return m_sql; }
    int code() const { return m_code; }

private:
    QString m_message;
    QString m_sql;
    int m_code;
};

}  // namespace platform::db
