#pragma once

#include <QString>

#include "platform/Error.h"

namespace platform::files {

// The one failure type of the workbook reader and writer: libxlsxwriter's, libzip's and
// the XML parser's errors end up here, with a message fit to show.
class WorkbookError : public platform::Error {
public:
    using Error::Error;
};

}  // namespace platform::files
