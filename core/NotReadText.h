#pragma once

#include <QString>

namespace core {

// What a box or a label shows in place of a value whose read failed (the cause told), after a
// pick or a change the screen reads again on: never a blank or a 0 taken for the value.
inline const QString NotReadText = QStringLiteral("(nie odczytano)");

}  // namespace core
