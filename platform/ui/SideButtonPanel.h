#pragma once

#include <QIcon>
#include <QMap>
#include <QSize>
#include <QVector>
#include <QWidget>

class QButtonGroup;
class QVBoxLayout;

namespace platform::ui {

class TFlatButton;

// A vertical bar of large buttons, each a picture left of a caption, as the main window's
// side panel uses it. Buttons are addressed by their index (the order in which they were
// added); hidden buttons take no room. Buttons of the same group (a group index above 0)
// stay pressed one at a time; buttons of group 0 never stay pressed. The panel paints no
// background of its own, so it shows the fill of the widget it sits on.
class TSideButtonPanel : public QWidget {
    Q_OBJECT
public:
    explicit TSideButtonPanel(QWidget* parent = nullptr);

    // Adds a button at the bottom and answers its index. A caption may hold line breaks.
    // The hint starts as the caption on one line.
    int addButton(const QString& caption, const QIcon& icon = QIcon(), int groupIndex = 1);
    int count() const { return m_buttons.size(); }
    // The button of the index, null when there is none.
    TFlatButton* button(int index) const;
    int groupIndex(int index) const;

    void setButtonCaption(int index, const QString& caption);
    QString buttonCaption(int index) const;
    void setButtonHint(int index, const QString& hint);
    QString buttonHint(int index) const;
    void setButtonIcon(int index, const QIcon& icon);
    // Whether the button is meant to be shown (also while the panel itself is hidden).
    void setButtonVisible(int index, bool visible);
    bool isButtonVisible(int index) const;
    void setButtonEnabled(int index, bool enabled);
    bool isButtonEnabled(int index) const;

    // Marks the button as pressed and releases the others of its group; emits nothing.
    // A button of group 0 cannot be marked.
    void setPressed(int index);
    bool isPressed(int index) const;
    // Releases the pressed button of the group, so that none of it shows pressed.
    void clearPressed(int groupIndex = 1);
    // The pressed button of the group, -1 when none is.
    int pressedButton(int groupIndex = 1) const;

    // Size of every button (108 by 32 at first) and of its picture (24 by 24 at first).
    // All buttons are as wide as the widest caption needs, but never narrower than this.
    void setButtonSize(const QSize& size);
    QSize buttonSize() const { return m_buttonSize; }
    void setButtonIconSize(const QSize& size);
    QSize buttonIconSize() const { return m_iconSize; }

signals:
    // A button was clicked by the user (or by QAbstractButton::click()).
    void clicked(int index);

protected:
    void changeEvent(QEvent* event) override;

private:
    void sizeButtons();

    QVBoxLayout* m_layout;
    QVector<TFlatButton*> m_buttons;
    QVector<int> m_groups;
    QMap<int, QButtonGroup*> m_exclusive;
    QSize m_buttonSize{108, 32};
    QSize m_iconSize{24, 24};
};

}  // namespace platform::ui
