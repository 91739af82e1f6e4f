/*
 * Keeps a framed panel at a fixed size along the axis its alignment picks, and switches that size
 * between the folded strip and a remembered unfolded one. A click on the button and a double click
 * on the panel both end in ChangeState, which resizes, turns the arrow and then signals. PanelSize
 * and SetPanelSize choose the axis for the other methods, so both must treat an alignment alike.
 */
#include "platform/controls/XPanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QToolButton>

namespace {

// Each value is a position in m_arrowBitmaps and also the number of quarter turns
// DefaultArrowBitmaps gives that arrow.
enum ArrowIndex { ArrowUp = 0, ArrowRight = 1, ArrowDown = 2, ArrowLeft = 3 };

}  // namespace

TXPanel::TXPanel(QWidget* parent) : QFrame(parent), m_button(new QToolButton(this)) {
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    m_button->setObjectName(QStringLiteral("foldButton"));
    m_button->setAutoRaise(true);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setIconSize(QSize(16, 16));
    m_button->setGeometry(1, 1, 21, 21);
    connect(m_button, &QToolButton::clicked, this, &TXPanel::ChangeState);
    SetPanelSize(FoldedSize);
}

void TXPanel::SetAlign(TAlign align) {
    // Read before m_align changes, while PanelSize still measures the old axis. Both axes are then
    // released, or a folded panel going from Top to Left would keep its height fixed at 23.
    const int size = PanelSize();
    m_align = align;
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    SetPanelSize(size);
    UpdateArrow();
}

int TXPanel::PanelSize() const {
    return (m_align == TAlign::Top || m_align == TAlign::Bottom) ? height() : width();
}

void TXPanel::SetPanelSize(int size) {
    if (m_align == TAlign::Top || m_align == TAlign::Bottom)
        setFixedHeight(size);
    else
        setFixedWidth(size);
}

void TXPanel::SetArrowBitmaps(const QVector<QPixmap>& bitmaps) {
    m_arrowBitmaps = bitmaps;
    UpdateArrow();
}

QVector<QPixmap> TXPanel::DefaultArrowBitmaps() {
    QVector<QPixmap> arrows;
    const QPolygonF up({QPointF(3, 11), QPointF(13, 11), QPointF(8, 5)});
    for (int i = 0; i < 4; ++i) {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(8, 8);
        // Turning about the centre (8, 8) takes the tip from (8, 5) to (11, 8) for i = 1, the
        // right arrow.
        painter.rotate(90.0 * i);
        painter.translate(-8, -8);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x40, 0x40, 0x40));
        painter.drawPolygon(up);
        painter.end();
        arrows.push_back(pixmap);
    }
    return arrows;
}

// Unfolded, the arrow points to the edge the panel is aligned to; folded, away from it.
int TXPanel::ArrowIndex() const {
    switch (m_align) {
        case TAlign::Top:
            return m_folded ? ArrowDown : ArrowUp;
        case TAlign::Bottom:
            return m_folded ? ArrowUp : ArrowDown;
        case TAlign::Left:
            return m_folded ? ArrowRight : ArrowLeft;
        case TAlign::Right:
            return m_folded ? ArrowLeft : ArrowRight;
        default:
            return ArrowUp;
    }
}

void TXPanel::UpdateArrow() {
    const int index = ArrowIndex();
    if (index < m_arrowBitmaps.size())
        m_button->setIcon(QIcon(m_arrowBitmaps[index]));
    else
        m_button->setIcon(QIcon());
}

void TXPanel::ChangeState() {
    // Measured before the resize. Folding records whatever size it finds, so a host that assigns
    // Folded must size the panel to match.
    const int size = PanelSize();
    m_folded = !m_folded;
    if (m_folded) {
        SetPanelSize(FoldedSize);
        m_unfoldedSize = size;
    } else {
        SetPanelSize(m_unfoldedSize);
    }
    UpdateArrow();
    emit OnChangeState(this);
}

void TXPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    QFrame::mouseDoubleClickEvent(event);
    ChangeState();
    emit OnDblClick();
}
