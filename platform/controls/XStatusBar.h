#pragma once

#include <QPointer>
#include <QStatusBar>
#include <QString>
#include <QVector>

class QFocusEvent;
class QLabel;

// A status bar with numbered panels and a simple mode, as the main window and the lists
// use it: in panel mode the panels show side by side, in simple mode one text covers the
// bar. The bar's own hint is its tool tip.
class TXStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit TXStatusBar(QWidget* parent = nullptr);

    // Adds a panel after the last one; width 0 lets it stretch. Answers its index.
    int AddPanel(int width, const QString& text = QString(),
                 Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    int PanelCount() const { return m_panels.size(); }
    // Text of a panel; an index outside the panels reads as empty and writes nothing.
    QString PanelText(int index) const;
    void SetPanelText(int index, const QString& text);

    bool SimplePanel() const { return m_simplePanel; }
    void SetSimplePanel(bool simple);
    QString SimpleText() const;
    void SetSimpleText(const QString& text);

private:
    QVector<QLabel*> m_panels;
    QLabel* m_simple;
    bool m_simplePanel = false;
};

// The status-bar hint of the program's controls: StatusBar, PanelNr and XHint, shown
// while the control has the focus. The bar is not owned; a bar that is destroyed is
// forgotten. A plain QStatusBar behaves as a bar in simple mode (its message).
class TXHintHolder {
public:
    QStatusBar* StatusBar() const { return m_statusBar; }
    void SetStatusBar(QStatusBar* statusBar) { m_statusBar = statusBar; }
    int PanelNr() const { return m_panelNr; }
    void SetPanelNr(int panelNr) { m_panelNr = panelNr; }
    QString XHint() const { return m_xHint; }
    void SetXHint(const QString& hint) { m_xHint = hint; }

protected:
    // Entering: the simple text, or panel PanelNr when the bar has it, becomes XHint; the
    // bar's own hint becomes XHint in both modes.
    void ShowHint();
    // Leaving: the same place is emptied; the bar's own hint stays.
    void ClearHint();
    // Whether a focus-in event enters the control, and a focus-out event leaves it. A
    // control is entered once and left once: moving the focus inside the control (self),
    // into a popup opened over it (drop-down list, calendar, context menu) and back, or
    // away with the window's activation and back, neither enters nor leaves.
    bool Entering(const QFocusEvent* event);
    bool Leaving(const QFocusEvent* event, const QWidget* self);

private:
    void putText(const QString& text);

    QPointer<QStatusBar> m_statusBar;
    int m_panelNr = 0;
    QString m_xHint;
    bool m_entered = false;
};
