#include "platform/ui/ButtonBar.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/Icons.h"

namespace platform::ui {

TButtonBar::TButtonBar(const QColor& background, int height, QWidget* parent)
    : QFrame(parent),
      m_grid(new QGridLayout(this)),
      m_centre(new QHBoxLayout),
      m_left(new QHBoxLayout) {
    setFixedHeight(height);
    setBackground(this, background);
    // Three columns: left widgets, the buttons, and an empty column as wide as the first,
    // so that the buttons stay in the middle of the bar.
    m_grid->setContentsMargins(5, 0, 5, 0);
    m_grid->setSpacing(0);
    m_centre->setSpacing(10);
    m_left->setSpacing(4);
    m_left->addStretch(1);
    m_grid->addLayout(m_left, 0, 0);
    m_grid->addLayout(m_centre, 0, 1);
    // A column holding only hidden widgets would get no room; the spacers keep both sides.
    m_grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    m_grid->setColumnStretch(0, 1);
    m_grid->setColumnStretch(2, 1);
}

TFlatButton* TButtonBar::addButton(const QString& objectName, const QString& caption,
                                   const QIcon& icon, const QSize& size) {
    auto* button = new TFlatButton(caption, OnDark(icon), this);
    button->setObjectName(objectName);
    button->setFixedSize(size);
    button->setTextColor(Qt::white);
    m_centre->addWidget(button);
    return button;
}

void TButtonBar::addLeftWidget(QWidget* widget, Qt::Alignment alignment) {
    widget->setParent(this);
    m_left->insertWidget(m_left->count() - 1, widget, 0, Qt::AlignLeft | alignment);
}

}  // namespace platform::ui
