#pragma once

#include <QString>

#include "core/MainFormUnit.h"

// What the files of the machines frame (MaszynyFrameUnit.cpp and its parts) share.
namespace machines {

// The access level the module's editors receive.
inline constexpr int kFrameAccessLevel = core::TMainForm::GetAccessLevel();

// The frame's change right; a refusal shows the main window's warning.
bool HasFrameRight(const QString& code, const QString& message = QString());

}  // namespace machines
