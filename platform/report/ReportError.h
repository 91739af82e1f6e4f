#pragma once

#include <QString>
#include <stdexcept>

namespace platform::report {

// The one failure type of the report layer: a file that cannot be written or read, bar
// code data that its symbology refuses (libzint's message).
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}

    const QString& message() const { return m_message; }

private:
    QString m_message;
};

}  // namespace platform::report
