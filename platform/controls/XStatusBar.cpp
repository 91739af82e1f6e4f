/*
 * Switches a status bar between numbered labels and one wide label by visibility alone, so hidden
 * texts are kept and can still be written. TXHintHolder routes a hint into whichever of the two is
 * in use, or into the message of a plain bar. Its Entering and Leaving share m_entered and only
 * decide whether a focus event counts; showing and clearing the text are separate calls.
 */
#include "platform/controls/XStatusBar.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>

TXStatusBar::TXStatusBar(QWidget* parent) : QStatusBar(parent), m_simple(new QLabel(this)) {
    setSizeGripEnabled(false);
    m_simple->setObjectName(QStringLiteral("simpleText"));
    addWidget(m_simple, 1);
    m_simple->hide();
}

int TXStatusBar::AddPanel(int width, const QString& text, Qt::Alignment alignment) {
    auto* panel = new QLabel(text, this);
    panel->setObjectName(QStringLiteral("panel%1").arg(m_panels.size()));
    panel->setAlignment(alignment);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    if (width > 0)
        panel->setFixedWidth(width);
    addWidget(panel, width > 0 ? 0 : 1);
    // A panel added in simple mode waits hidden until SetSimplePanel(false).
    panel->setVisible(!m_simplePanel);
    m_panels.push_back(panel);
    return m_panels.size() - 1;
}

QString TXStatusBar::PanelText(int index) const {
    if (index < 0 || index >= m_panels.size())
        return QString();
    return m_panels[index]->text();
}

void TXStatusBar::SetPanelText(int index, const QString& text) {
    if (index >= 0 && index < m_panels.size())
        m_panels[index]->setText(text);
}

void TXStatusBar::SetSimplePanel(bool simple) {
    m_simplePanel = simple;
    for (QLabel* panel : m_panels)
        panel->setVisible(!simple);
    m_simple->setVisible(simple);
}

QString TXStatusBar::SimpleText() const {
    return m_simple->text();
}

void TXStatusBar::SetSimpleText(const QString& text) {
    m_simple->setText(text);
}

void TXHintHolder::putText(const QString& text) {
    // Callers test m_statusBar first, since a null bar would fail this cast and be dereferenced in
    // the branches for a plain bar.
    if (auto* bar = qobject_cast<TXStatusBar*>(m_statusBar.data())) {
        if (bar->SimplePanel())
            bar->SetSimpleText(text);
        else
            bar->SetPanelText(m_panelNr, text);
    } else if (text.isEmpty()) {
        m_statusBar->clearMessage();
    } else {
        m_statusBar->showMessage(text);
    }
}

void TXHintHolder::ShowHint() {
    if (!m_statusBar)
        return;
    putText(m_xHint);
    m_statusBar->setToolTip(m_xHint);
}

void TXHintHolder::ClearHint() {
    if (m_statusBar)
        putText(QString());
}

bool TXHintHolder::Entering(const QFocusEvent*) {
    // The focus a window gives its first control when it opens enters it like any other;
    // a window that comes back finds its control still entered.
    if (m_entered)
        return false;
    m_entered = true;
    return true;
}

bool TXHintHolder::Leaving(const QFocusEvent* event, const QWidget* self) {
    // m_entered stays set here, so the focus-in that follows when the window or popup gives the
    // focus back is not taken for a new entry.
    if (!m_entered || event->reason() == Qt::ActiveWindowFocusReason ||
        event->reason() == Qt::PopupFocusReason)
        return false;
    // By the time the focus-out event arrives the application names the new focus widget.
    const QWidget* next = QApplication::focusWidget();
    // A popup is a window of its own, and isAncestorOf does not look across windows, hence the
    // separate test. When no widget has the focus, the control counts as left.
    if (next &&
        (next == self || self->isAncestorOf(next) || next->window()->windowType() == Qt::Popup))
        return false;
    m_entered = false;
    return true;
}
