#pragma once

#include <QLabel>

class QTextLayout;

namespace platform::ui {

// A label of plain text that wraps at word boundaries and, where a word is longer than a
// line (a path, a statement), anywhere inside it, so that no part of its text falls outside
// the label, whatever its alignment. Line breaks in the text are kept. Its width follows the
// space it is given; its height follows the width.
class TWrapLabel : public QLabel {
    Q_OBJECT
public:
    explicit TWrapLabel(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the text out in lines of the width; answers the height of the lines.
    qreal layoutText(QTextLayout& layout, qreal width) const;
    // The width available to the text inside the margins of a label of the given width.
    int textWidth(int width) const;
};

}  // namespace platform::ui
