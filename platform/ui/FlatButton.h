#pragma once

#include <QAbstractButton>
#include <QColor>

namespace platform::ui {

// A borderless speed button with an icon left of its caption: it shows a frame only
// while the mouse is over it or it is pressed, never takes the keyboard focus, and its
// caption may carry a mnemonic ("&Zatwierdź" is clicked by Alt+Z). Checkable buttons
// stay drawn pressed while checked.
class TFlatButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TFlatButton(QWidget* parent = nullptr);
    TFlatButton(const QString& text, const QIcon& icon, QWidget* parent = nullptr);

    // Where icon and caption sit: centred (the default) or at the left edge.
    void setContentAlignment(Qt::Alignment alignment);
    Qt::Alignment contentAlignment() const { return m_alignment; }

    // Colour of the caption (by default the palette's button text).
    void setTextColor(const QColor& color);
    QColor textColor() const;

    // Colour of the frame and fill shown under the mouse and when pressed.
    void setHighlightColor(const QColor& color);
    QColor highlightColor() const { return m_highlight; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize contentSize() const;

    Qt::Alignment m_alignment = Qt::AlignCenter;
    QColor m_highlight = Qt::white;
};

}  // namespace platform::ui
