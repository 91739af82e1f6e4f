#pragma once

#include <QColor>
#include <QLabel>

namespace platform::ui {

// The header strip across the top of the program's dialogs and editors: a centred caption
// in bold white 10-point text on a coloured band of fixed height (22 pixels unless told).
class THeaderLabel : public QLabel {
    Q_OBJECT
public:
    THeaderLabel(const QString& text, const QColor& background, QWidget* parent = nullptr,
                 int height = 22);
};

}  // namespace platform::ui
