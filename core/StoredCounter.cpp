#include <cmath>

#include "core/uLogApp.h"
#include "platform/db/SystemFormats.h"

// The one definition of the counter reader, alone in its object: every reader of a stored
// counter calls it from another object, where CounterSitesCompiledTest finds the call among
// the object's undefined symbols.

namespace core {

bool ReadStoredCounter(const QString& text, qlonglong& value) {
    double number = 0.0;
    if (!platform::db::parseNumber(text, number, true))
        return false;
    number = std::ceil(number);
    // 2^63 is the first double past the largest 64-bit whole number.
    if (number >= 9223372036854775808.0 || number < -9223372036854775808.0)
        return false;
    value = static_cast<qlonglong>(number);
    return true;
}

}  // namespace core
