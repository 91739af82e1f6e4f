#pragma once

#include <QColor>
#include <QWidget>

namespace platform::ui {

// A panel filled with a two-colour gradient, from the start colour at the top (or left)
// edge to the end colour at the bottom (or right) edge, with an optional caption drawn
// over it. Child widgets and layouts sit on the fill as on any panel.
class TGradientPanel : public QWidget {
    Q_OBJECT
public:
    explicit TGradientPanel(QWidget* parent = nullptr);
    TGradientPanel(const QColor& start, const QColor& end, QWidget* parent = nullptr);

    void setColors(const QColor& start, const QColor& end);
    QColor startColor() const { return m_start; }
    QColor endColor() const { return m_end; }

    // Qt::Vertical (the default) runs the gradient from top to bottom, Qt::Horizontal from
    // left to right.
    void setOrientation(Qt::Orientation orientation);
    Qt::Orientation orientation() const { return m_orientation; }

    // The caption is drawn in the widget's font and text colour.
    void setCaption(const QString& caption);
    QString caption() const { return m_caption; }
    void setCaptionAlignment(Qt::Alignment alignment);
    Qt::Alignment captionAlignment() const { return m_captionAlignment; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_start = Qt::white;
    QColor m_end = Qt::white;
    Qt::Orientation m_orientation = Qt::Vertical;
    QString m_caption;
    Qt::Alignment m_captionAlignment = Qt::AlignCenter;
};

}  // namespace platform::ui
