/*
 * Keeps typed, pasted and composed text within a length limit by measuring the room at the cursor
 * before the base editor sees the input. Pastes and input method commits are cut to fit through
 * fitted(), while a key press is either passed on whole or refused.
 */
#include "platform/controls/LimitedMemo.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextDocument>
#include <limits>

LimitedMemo::LimitedMemo(QWidget* parent) : QPlainTextEdit(parent) {}

LimitedMemo::LimitedMemo(int maxLength, QWidget* parent)
    : QPlainTextEdit(parent), m_maxLength(maxLength) {}

int LimitedMemo::length() const {
    // Qt counts the final paragraph separator too, so an empty document reports 1.
    return document()->characterCount() - 1;
}

int LimitedMemo::room() const {
    if (m_maxLength <= 0)
        return std::numeric_limits<int>::max();
    const QTextCursor cursor = textCursor();
    const int selected = cursor.selectionEnd() - cursor.selectionStart();
    // With a limit of 10, a full memo with 3 characters selected has room for 3. Text set by the
    // program may exceed the limit, 12 characters giving -2, hence the floor of 0.
    return std::max(0, m_maxLength - (length() - selected));
}

QString CutToRoom(const QString& text, int room) {
    if (text.size() <= room)
        return text;
    int keep = room;
    // With room 3, "ab" followed by a surrogate pair would end on the pair's first half, so only
    // "ab" is kept.
    if (keep > 0 && text.at(keep - 1).isHighSurrogate())
        --keep;
    return text.left(keep);
}

void PassFittedInput(QInputMethodEvent* event, const std::function<QString(const QString&)>& fit,
                     const std::function<void(QInputMethodEvent*)>& base) {
    const QString commit = event->commitString();
    const QString kept = commit.isEmpty() ? commit : fit(commit);
    if (kept == commit) {
        base(event);
        return;
    }
    // The preedit text, attributes and replacement range are carried over, so that only the
    // committed text differs. The event lives on the stack, so base must finish with it before
    // returning.
    QInputMethodEvent fitting(event->preeditString(), event->attributes());
    fitting.setCommitString(kept, event->replacementStart(), event->replacementLength());
    base(&fitting);
}

QString LimitedMemo::fitted(const QString& input) const {
    QString text = input;
    text.remove(QChar(0));
    // A line break written as CR LF goes in as one character.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Cut last, so that removed characters take up no room: "a", CR, LF, "b" counts 3, not 4.
    return CutToRoom(text, room());
}

bool LimitedMemo::canInsertFromMimeData(const QMimeData* source) const {
    if (room() == 0)
        return false;
    return QPlainTextEdit::canInsertFromMimeData(source);
}

void LimitedMemo::insertFromMimeData(const QMimeData* source) {
    if (isReadOnly() || !source || !source->hasText())
        return;
    // The base takes the plain text of the data alone; it gets the part that fits.
    QMimeData kept;
    kept.setText(fitted(source->text()));
    // Stops before the base is called, so that a paste of which nothing fits leaves the selection
    // in place.
    if (kept.text().isEmpty())
        return;
    QPlainTextEdit::insertFromMimeData(&kept);
}

void LimitedMemo::keyPressEvent(QKeyEvent* event) {
    if (m_maxLength > 0 && !isReadOnly() && !(event->modifiers() & Qt::ControlModifier)) {
        QString typed = event->text();
        // Qt reports these keys' text as a carriage return, which the test below would not count
        // as input.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            typed = QStringLiteral("\n");
        const bool inserts = !typed.isEmpty() && event->key() != Qt::Key_Backspace &&
                             event->key() != Qt::Key_Delete && event->key() != Qt::Key_Escape &&
                             (typed.at(0).isPrint() || typed == QLatin1String("\n") ||
                              (typed == QLatin1String("\t") && !tabChangesFocus()));
        if (inserts && typed.size() > room()) {
            // Accepted though nothing is inserted, so that the refused key does not travel on to
            // the parent widget.
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LimitedMemo::inputMethodEvent(QInputMethodEvent* event) {
    if (m_maxLength <= 0) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    PassFittedInput(
        event, [this](const QString& text) { return fitted(text); },
        [this](QInputMethodEvent* fitting) { QPlainTextEdit::inputMethodEvent(fitting); });
}
