#pragma once

#include <QFrame>
#include <QPixmap>
#include <QString>
#include <QVector>

class QToolButton;

// The foldable panel that carries the filter bars and detail areas: it folds to a strip of
// FoldedSize pixels with its arrow button (21 by 21 at left 1, top 1) and unfolds to
// UnfoldedSize. Its size is its height when aligned to the top or bottom of its parent, its
// width otherwise; the host places the panel accordingly and reads Folded and UnfoldedSize
// to size what it shows inside. Assigning Folded moves nothing.
class TXPanel : public QFrame {
    Q_OBJECT
public:
    enum class TAlign { None, Top, Bottom, Left, Right, Client };
    static constexpr int FoldedSize = 23;

    explicit TXPanel(QWidget* parent = nullptr);

    QString UniqueName() const { return m_uniqueName; }
    void SetUniqueName(const QString& name) { m_uniqueName = name; }
    bool Folded() const { return m_folded; }
    void SetFolded(bool folded) { m_folded = folded; }
    int UnfoldedSize() const { return m_unfoldedSize; }
    void SetUnfoldedSize(int size) { m_unfoldedSize = size; }
    TAlign Align() const { return m_align; }
    void SetAlign(TAlign align);

    // Four 16 by 16 arrows in the order up, right, down, left; assigning draws the arrow at
    // once. Without them (or with fewer) no arrow is drawn and folding works all the same.
    const QVector<QPixmap>& ArrowBitmaps() const { return m_arrowBitmaps; }
    void SetArrowBitmaps(const QVector<QPixmap>& bitmaps);
    // Four plain arrows drawn in the palette's text colour, for panels that have no
    // pictures of their own.
    static QVector<QPixmap> DefaultArrowBitmaps();

    // The height (top, bottom) or the width (any other alignment); setting it fixes it.
    int PanelSize() const;
    void SetPanelSize(int size);

    // Folds an unfolded panel (its current size becomes UnfoldedSize) or unfolds a folded
    // one, updates the arrow and fires OnChangeState.
    void ChangeState();
    // Puts the arrow that fits the alignment and state on the button.
    void UpdateArrow();
    // Index into ArrowBitmaps of the arrow UpdateArrow shows.
    int ArrowIndex() const;

    QToolButton* Button() const { return m_button; }

signals:
    void OnChangeState(TXPanel* sender);
    void OnDblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QString m_uniqueName;
    bool m_folded = true;
    int m_unfoldedSize = 80;
    TAlign m_align = TAlign::Top;
    QVector<QPixmap> m_arrowBitmaps;
    QToolButton* m_button;
};
