#pragma once

#include <QSize>

class QDialog;

namespace platform::ui {

// FitDialog (ModalSeam.h) for a free area of room, the title bar and frame already taken
// off. The size weighed is the one the dialog would open at: its size, never below its
// minimum once its style has been applied.
void FitDialog(QDialog* dialog, const QSize& room);

}  // namespace platform::ui
