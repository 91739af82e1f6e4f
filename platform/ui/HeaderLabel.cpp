/*
 * Sets the strip's font, height and colours once, in the constructor, through the palette helpers
 * of FormStyle, so a later setText keeps the look.
 */
#include "platform/ui/HeaderLabel.h"

#include "platform/ui/FormStyle.h"

namespace platform::ui {

THeaderLabel::THeaderLabel(const QString& text, const QColor& background, QWidget* parent,
                           int height)
    : QLabel(text, parent) {
    setAlignment(Qt::AlignCenter);
    setFixedHeight(height);
    QFont f = font();
    f.setBold(true);
    f.setPointSize(10);
    setFont(f);
    setBackground(this, background);
    setTextColor(this, Qt::white);
}

}  // namespace platform::ui
