#pragma once

#include <QString>

namespace core {

// A list's condition that no row meets: what a list reads while it is not known which rows
// it may show.
inline const QString NoRowCondition = QStringLiteral(" 1 = 0 ");

}  // namespace core
