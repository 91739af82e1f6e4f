#pragma once

#include <QString>
#include <stdexcept>

namespace platform::mail {

// The one failure type of the mail layer: libcurl's errors, an unreadable attachment and
// refused settings end up here. The message never holds the password.
class MailError : public std::runtime_error {
public:
    explicit MailError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}

    const QString& message() const { return m_message; }

private:
    QString m_message;
};

}  // namespace platform::mail
