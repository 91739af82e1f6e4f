#pragma once

#include <QString>
#include <stdexcept>

namespace platform::files {

// The one failure type of the workbook reader and writer: libxlsxwriter's, libzip's and
// the XML parser's errors end up here, with a message fit to show.
class WorkbookError : public std::runtime_error {
public:
    explicit WorkbookError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}

    const QString& message() const { return m_message; }

private:
    QString m_message;
};

}  // namespace platform::files
