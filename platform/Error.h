#pragma once

#include <QString>
#include <stdexcept>

namespace platform {

// The base of every platform layer's failure type (database, files, reports, mail): a
// message fit to show, kept as text so that it reaches the user unchanged. Code that only
// reports a failure catches platform::Error; code that reacts to one layer catches its type.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}

    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The text of any failure: a platform error's message, else what() read as UTF-8.
inline QString ErrorText(const std::exception& e) {
    if (const auto* error = dynamic_cast<const Error*>(&e))
        return error->message();
    return QString::fromUtf8(e.what());
}

}  // namespace platform
