#pragma once

#include <QString>

#include "platform/Error.h"

namespace platform::mail {

// The one failure type of the mail layer: libcurl's errors, an unreadable attachment and
// refused settings end up here. The message never holds the password.
class MailError : public platform::Error {
public:
    using Error::Error;
};

}  // namespace platform::mail
