#pragma once

#include <QColor>
#include <QFrame>
#include <QIcon>

class QGridLayout;
class QHBoxLayout;

namespace platform::ui {

class TFlatButton;

// The coloured bar at the bottom of the program's dialogs: flat buttons with white
// captions in a row centred on the bar (hidden buttons take no room, so the visible ones
// stay centred), and optionally small widgets at its left edge.
class TButtonBar : public QFrame {
    Q_OBJECT
public:
    TButtonBar(const QColor& background, int height, QWidget* parent = nullptr);

    // Adds a flat button of the given size at the right end of the centred row; its icon
    // drawn light, as its caption is (OnDark).
    TFlatButton* addButton(const QString& objectName, const QString& caption,
                           const QIcon& icon = QIcon(), const QSize& size = QSize(80, 30));
    // Puts a widget at the bar's left edge, aligned as told within the bar's height.
    void addLeftWidget(QWidget* widget, Qt::Alignment alignment = Qt::AlignVCenter);

private:
    QGridLayout* m_grid;
    QHBoxLayout* m_centre;
    QHBoxLayout* m_left;
};

}  // namespace platform::ui
