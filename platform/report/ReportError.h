#pragma once

#include <QString>

#include "platform/Error.h"

namespace platform::report {

// The one failure type of the report layer: a file that cannot be written or read, bar
// code data that its symbology refuses (libzint's message).
class ReportError : public platform::Error {
public:
    using Error::Error;
};

}  // namespace platform::report
