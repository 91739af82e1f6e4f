#pragma once

#include <QPlainTextEdit>
#include <functional>

class QInputMethodEvent;
class QKeyEvent;
class QMimeData;

// The text cut to at most room characters, never between the halves of a surrogate pair: what
// a limited box (this memo, the one-line edit) keeps of a paste.
QString CutToRoom(const QString& text, int room);
// Hands an input method's event to base with its committed text as fit makes it of it: the event
// itself when fit keeps the text whole (the limited memo and the one-line edit alike).
void PassFittedInput(QInputMethodEvent* event, const std::function<QString(const QString&)>& fit,
                     const std::function<void(QInputMethodEvent*)>& base);

// A memo that holds at most MaxLength characters (0: no limit). The limit acts before the
// text goes in: a paste or drop keeps what fits at the cursor (replacing the selection) and
// drops the rest, a key that would pass the limit is refused. Text set by the program
// (setPlainText) is taken as it stands. Pasted text keeps every character but NUL, which
// no stored text can hold.
class LimitedMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit LimitedMemo(QWidget* parent = nullptr);
    LimitedMemo(int maxLength, QWidget* parent);

    int maxLength() const { return m_maxLength; }
    void setMaxLength(int maxLength) { m_maxLength = maxLength; }
    // The characters the memo holds, a line break counting one.
    int length() const;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // How many characters may go in at the cursor, the selection being replaced.
    int room() const;
    // The text cut to room(), never between the halves of a surrogate pair.
    QString fitted(const QString& text) const;

    int m_maxLength = 0;
};
