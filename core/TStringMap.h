#pragma once

#include <QString>
#include <map>

namespace core {

// The program's one map type: parameter maps, row maps, value maps and option maps.
// Keys are unique and ordered by plain comparison of their code units, so upper-case
// ASCII letters sort before lower-case ones. operator[] adds an absent key with an empty
// value; PeekMapValue and GetMapValue (uLogApp.h) read without adding.
using TStringMap = std::map<QString, QString>;

}  // namespace core
