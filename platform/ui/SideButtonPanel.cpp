/*
 * Builds a column of flat buttons and addresses them by index. addButton appends to two parallel
 * lists, the buttons and their groups, so one index serves both. The setters and getters of a
 * button's look and state go through button(), which turns an index out of range into null, and so
 * into no action or a neutral answer. Clicks leave as the panel's own signal with the index.
 */
#include "platform/ui/SideButtonPanel.h"

#include <QButtonGroup>
#include <QEvent>
#include <QVBoxLayout>

#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"

namespace platform::ui {

TSideButtonPanel::TSideButtonPanel(QWidget* parent)
    : QWidget(parent), m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->setSpacing(1);
    // This stretch must stay the last item of the layout: addButton inserts at count() - 1, just
    // before it.
    m_layout->addStretch(1);
}

int TSideButtonPanel::addButton(const QString& caption, const QIcon& icon, int groupIndex) {
    // The count before the append is the new button's index. The click handler below captures it,
    // which holds because no method removes or reorders buttons.
    const int index = m_buttons.size();
    auto* button = new TFlatButton(caption, icon, this);
    button->setContentAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    button->setIconSize(m_iconSize);
    button->setTextColor(Qt::black);
    button->setHighlightColor(winColor(12093025));
    button->setToolTip(QString(caption).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    if (groupIndex > 0) {
        button->setCheckable(true);
        // A group seen for the first time gets a null entry here, and the reference writes the new
        // QButtonGroup back into the map.
        QButtonGroup*& group = m_exclusive[groupIndex];
        if (group == nullptr) {
            group = new QButtonGroup(this);
            group->setExclusive(true);
        }
        group->addButton(button);
    }
    connect(button, &QAbstractButton::clicked, this, [this, index] { emit clicked(index); });
    // Before the closing stretch, so that the buttons stay at the top.
    m_layout->insertWidget(m_layout->count() - 1, button);
    m_buttons.append(button);
    m_groups.append(groupIndex);
    sizeButtons();
    return index;
}

TFlatButton* TSideButtonPanel::button(int index) const {
    return index >= 0 && index < m_buttons.size() ? m_buttons[index] : nullptr;
}

// An index out of range answers 0, just as a button without a group does.
int TSideButtonPanel::groupIndex(int index) const {
    return index >= 0 && index < m_groups.size() ? m_groups[index] : 0;
}

void TSideButtonPanel::setButtonCaption(int index, const QString& caption) {
    if (TFlatButton* b = button(index)) {
        b->setText(caption);
        sizeButtons();
    }
}

QString TSideButtonPanel::buttonCaption(int index) const {
    const TFlatButton* b = button(index);
    return b != nullptr ? b->text() : QString();
}

void TSideButtonPanel::setButtonHint(int index, const QString& hint) {
    if (TFlatButton* b = button(index))
        b->setToolTip(hint);
}

QString TSideButtonPanel::buttonHint(int index) const {
    const TFlatButton* b = button(index);
    return b != nullptr ? b->toolTip() : QString();
}

void TSideButtonPanel::setButtonIcon(int index, const QIcon& icon) {
    if (TFlatButton* b = button(index)) {
        b->setIcon(icon);
        sizeButtons();
    }
}

void TSideButtonPanel::setButtonVisible(int index, bool visible) {
    if (TFlatButton* b = button(index))
        b->setVisible(visible);
}

bool TSideButtonPanel::isButtonVisible(int index) const {
    const TFlatButton* b = button(index);
    // isVisible() would be false for each button while a parent is hidden; isHidden() tells only
    // what was set for the button itself.
    return b != nullptr && !b->isHidden();
}

void TSideButtonPanel::setButtonEnabled(int index, bool enabled) {
    if (TFlatButton* b = button(index))
        b->setEnabled(enabled);
}

bool TSideButtonPanel::isButtonEnabled(int index) const {
    const TFlatButton* b = button(index);
    return b != nullptr && b->isEnabled();
}

void TSideButtonPanel::setPressed(int index) {
    TFlatButton* b = button(index);
    // The exclusive group releases the button checked before. setChecked emits toggled but not
    // clicked, so the panel's signal stays silent.
    if (b != nullptr && b->isCheckable())
        b->setChecked(true);
}

bool TSideButtonPanel::isPressed(int index) const {
    const TFlatButton* b = button(index);
    return b != nullptr && b->isChecked();
}

void TSideButtonPanel::clearPressed(int groupIndex) {
    // value() answers null for an unknown group without adding an entry for it, as operator[]
    // would.
    QButtonGroup* group = m_exclusive.value(groupIndex);
    if (group == nullptr || group->checkedButton() == nullptr)
        return;
    // An exclusive group never lets its last pressed button go by itself.
    group->setExclusive(false);
    group->checkedButton()->setChecked(false);
    group->setExclusive(true);
}

int TSideButtonPanel::pressedButton(int groupIndex) const {
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_groups[i] == groupIndex && m_buttons[i]->isChecked())
            return i;
    }
    return -1;
}

void TSideButtonPanel::setButtonSize(const QSize& size) {
    m_buttonSize = size;
    sizeButtons();
}

void TSideButtonPanel::setButtonIconSize(const QSize& size) {
    m_iconSize = size;
    for (TFlatButton* b : m_buttons)
        b->setIconSize(size);
    sizeButtons();
}

// Gives the buttons one common size. With m_buttonSize at 108 by 32 and size hints 90 and 140
// wide, both become 140 by 32. The width is computed afresh from m_buttonSize each time, so the
// bar narrows again when the widest caption gets shorter.
void TSideButtonPanel::sizeButtons() {
    // Hidden buttons count too, so that the bar keeps its width when rights hide some.
    int width = m_buttonSize.width();
    for (const TFlatButton* b : m_buttons)
        width = qMax(width, b->sizeHint().width());
    for (TFlatButton* b : m_buttons)
        b->setFixedSize(width, m_buttonSize.height());
}

void TSideButtonPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Another font changes the size hints, so the common width has to be found again.
    if (event->type() == QEvent::FontChange)
        sizeButtons();
}

}  // namespace platform::ui
