/*
 * Applies the rules of text and number fields to what is typed, pasted, dropped and saved. A typed
 * character goes through ApplyKeyFilter, OnKeyPress and the length limit before QLineEdit gets it;
 * the characters of a paste, a drop or an input method meet only the limit, in fitted(). Leaving
 * the box normalises its text unless ShowsStoredValue says that the loaded value still stands, and
 * the same test makes TextToSave return that value as read.
 */
#include "platform/controls/XEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/controls/LimitedMemo.h"
#include "platform/db/SystemFormats.h"
#include "platform/ui/OneLineEdit.h"
#include "platform/ui/RefusalNote.h"

namespace {

// Shared by all boxes: a new separator applies to the next key or normalisation, while a text
// already shown keeps the old one.
QChar g_decimalSeparator = QLatin1Char(',');

const QChar kBackspace(8);
const QChar kEnter(13);
const QChar kEscape(27);

// "1 znak", "2 znaki", "5 znaków".
QString charactersText(int count) {
    // The last two digits matter as well as the last one: 22 takes "i", but 12 and 112 take "ów".
    const int tens = count % 100;
    const int last = count % 10;
    const char* ending = count == 1                                             ? ""
                         : (last >= 2 && last <= 4 && (tens < 12 || tens > 14)) ? "i"
                                                                                : "ów";
    return QString::number(count) + QStringLiteral(" znak") + QString::fromUtf8(ending);
}

// The text read as a number written with the separator (blanks around it allowed).
bool readNumber(const QString& text, QChar separator, double& value) {
    QString plain = text;
    if (separator != QLatin1Char('.')) {
        if (plain.contains(QLatin1Char('.')))
            return false;
        plain.replace(separator, QLatin1Char('.'));
    }
    bool ok = false;
    value = plain.toDouble(&ok);
    return ok && std::isfinite(value);
}

}  // namespace

QChar TXEditRules::DecimalSeparator() {
    return g_decimalSeparator;
}

void TXEditRules::SetDecimalSeparator(QChar separator) {
    g_decimalSeparator = separator;
}

QChar TXEditRules::ApplyKeyFilter(QChar key, const QString& text, bool wholeSelected,
                                  bool numericStyle) const {
    if (key == QLatin1Char('\'') && !m_allowQuotes)
        return QChar();
    // ForbiddenChars counts only here; once the numeric branch applies, the list is not consulted.
    if (!m_numbersOnly || !numericStyle)
        return m_forbiddenChars.contains(key) ? QChar() : key;

    const QChar separator = DecimalSeparator();
    const bool digit = key >= QLatin1Char('0') && key <= QLatin1Char('9');
    // Control letters are held to this list too, so Ctrl+C (3) does not pass in a number field.
    if (!digit && key != kBackspace && key != kEnter && key != kEscape && key != QLatin1Char('-') &&
        key != separator)
        return QChar();
    // Stops "00" and "-00" while they are typed. "05" can still be typed, and NormalizeOnExit
    // makes it "5".
    if (key == QLatin1Char('0') && !m_allowLeadingZero &&
        (text == QLatin1String("0") || text == QLatin1String("-0")))
        return QChar();
    // A minus may only start the text: "5" takes none, unless it is wholly selected and so
    // replaced.
    if (key == QLatin1Char('-') && (!m_allowNegatives || !(text.isEmpty() || wholeSelected)))
        return QChar();
    if (key == separator) {
        if (m_digits == -1)
            return QChar();
        if (text.contains(separator) && !wholeSelected)
            return QChar();
        // "-," is refused because the exit normalisation puts a zero only before a text that
        // starts with the separator: ",5" becomes "0,5".
        if (text == QLatin1String("-"))
            return QChar();
    }
    return key;
}

QString TXEditRules::NormalizeOnExit(const QString& input, bool* ok) const {
    if (ok)
        *ok = true;
    // A number with blanks around it, as a spreadsheet's cell gives it, is that number.
    QString text = m_trimText || m_numbersOnly ? input.trimmed() : input;
    // Filling comes after trimming, so blanks alone count as empty there, and before the number
    // steps, so a fill of "0" with two decimals ends as "0,00".
    if (m_fillIfEmpty && text.isEmpty())
        text = m_fillWith;
    if (!m_numbersOnly || text.isEmpty())
        return text;

    const QChar separator = DecimalSeparator();
    if (m_digits > 0) {
        QString adjusted = text;
        if (!adjusted.contains(separator)) {
            if (adjusted == QLatin1String("-"))
                adjusted = QStringLiteral("-0") + separator;
            else
                adjusted += separator;
        }
        // Counts what follows the first separator: "12,5" gives 4 - (2 + 1) = 1, so with two
        // decimals one zero is added.
        const int decimals = adjusted.size() - (adjusted.indexOf(separator) + 1);
        if (decimals < m_digits) {
            adjusted += QString(m_digits - decimals, QLatin1Char('0'));
        } else if (decimals > m_digits) {
            if (m_round) {
                double value = 0.0;
                // Only rounding needs the text as a number. Padding and cutting work on
                // characters, so "abc" becomes "abc,00" with ok still true.
                if (!readNumber(adjusted, separator, value)) {
                    if (ok)
                        *ok = false;
                    return text;
                }
                adjusted = platform::db::formatDecimal(value, m_digits, m_digits, separator);
            } else {
                // With two decimals "1,239" has one too many and becomes "1,23".
                adjusted.chop(decimals - m_digits);
            }
        }
        text = adjusted;
    }
    if (text.startsWith(separator))
        text.prepend(QLatin1Char('0'));
    // "007" becomes "7"; the check of the size keeps a lone "0", and the check of the separator
    // keeps "0,5".
    while (text.size() >= 2 && text[0] == QLatin1Char('0') && text[1] != separator)
        text.remove(0, 1);
    return text;
}

bool TXEditRules::HoldsNoNumber(const QString& text) const {
    return m_numbersOnly && m_readAsNumber && IsNoNumber(text, WholeNumbers());
}

TXEditRules::NumberFault TXEditRules::FaultOf(const QString& text, bool whole) const {
    // Neither NumbersOnly nor ReadAsNumber is looked at here, unlike in HoldsNoNumber, so the
    // caller decides which boxes to ask about.
    whole = whole || WholeNumbers();
    if (IsNoNumber(text, whole))
        return whole ? NumberFault::NoWholeNumber : NumberFault::NoNumber;
    double value = 0.0;
    if (!m_allowNegatives && platform::db::parseNumber(text, value, true) && value < 0)
        return NumberFault::Negative;
    return NumberFault::None;
}

bool TXEditRules::IsNoNumber(const QString& text, bool whole) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    // A whole number as the save reads it.
    if (whole) {
        bool ok = false;
        // Digits alone are not enough: a number beyond the 64-bit range fails here too.
        trimmed.toLongLong(&ok);
        return !ok;
    }
    double value = 0.0;
    return !platform::db::parseNumber(trimmed, value, true);
}

QChar TXEditRules::TypedChar(const QKeyEvent* event) const {
    // With Ctrl or Alt held the key is left to KeyCharOf, so no separator is typed by a shortcut.
    if (m_numbersOnly && event->key() == Qt::Key_Period &&
        (event->modifiers() & Qt::KeypadModifier) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return DecimalSeparator();
    return KeyCharOf(event);
}

QChar TXEditRules::KeyCharOf(const QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Backspace:
            return kBackspace;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return kEnter;
        case Qt::Key_Escape:
            return kEscape;
        default:
            break;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Ctrl together with Alt is let through to the text, since Windows reports AltGr that way and
    // Polish letters are typed with it.
    if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier)) {
        if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
            return QChar(event->key() - Qt::Key_A + 1);
        return QChar();
    }
    const QString text = event->text();
    if (text.isEmpty() || !text.at(0).isPrint())
        return QChar();
    return text.at(0);
}

TXEdit::TXEdit(QWidget* parent) : QLineEdit(parent) {
    m_colorFocused = palette().color(QPalette::Base);
    m_colorUnfocused = m_colorFocused;
    platform::ui::KeepOnOneLine(this);
}

QColor TXEdit::BackgroundColor() const {
    return palette().color(QPalette::Base);
}

QString TXEdit::TextAsLeft() const {
    // Without the focus the text is taken as it stands, since focusOutEvent has already normalised
    // what the clerk typed.
    return hasFocus() && !ShowsStoredValue() ? NormalizeOnExit(text()) : text();
}

QString TXEdit::Refusal() const {
    return m_refusal ? m_refusal->text() : QString();
}

void TXEdit::ShowStoredValue(const QString& value) {
    double number = 0.0;
    const bool plain = NumbersOnly() && platform::db::parseNumber(value, number, true);
    ShowStoredValue(value,
                    plain ? platform::db::formatPlainNumber(number, DecimalSeparator()) : value);
}

// QLineEdit's setText is not virtual: a call through a QLineEdit pointer reaches that one, which
// neither marks the value changed nor emits ProgramSet.
void TXEdit::setText(const QString& text) {
    QLineEdit::setText(text);
    m_stored.markChanged();
    emit ProgramSet();
}

void TXEdit::ShowStoredValue(const QString& value, const QString& shown) {
    // The base version is used so that a load emits no ProgramSet. The text is then read back for
    // hold, because ShowsStoredValue compares it with what the box really contains.
    QLineEdit::setText(shown);
    // A blank value (none) is held too: shown as the box shows it ("0,00" for a blank amount),
    // saved blank until the clerk changes the box.
    m_stored.hold(value, text());
}

bool TXEdit::ShowsStoredValue() const {
    // setText (ShowStoredValue's own) clears the modified flag; what the clerk types or pastes
    // sets it, and undoing all of it clears it again.
    return m_stored.holds() && !isModified() && text() == m_stored.shown();
}

QString TXEdit::TextToSave() const {
    // A stored "12.3456" in a box of two decimals is saved as "12.3456" while untouched; once
    // edited, it is saved with two decimals.
    return ShowsStoredValue() ? m_stored.value() : TextAsLeft();
}

int TXEdit::room() const {
    if (m_maxLength <= 0)
        return std::numeric_limits<int>::max();
    // Selected characters count as free: with a limit of 10, a text of 8 and 3 selected, 5 fit. A
    // text set by the program may exceed the limit, hence the floor of 0.
    return std::max(0, m_maxLength - static_cast<int>(text().size() - selectedText().size()));
}

QString TXEdit::fitted(const QString& input, int fits) {
    // A number box takes a number without the blanks around it, as it is measured and shown.
    const QString oneLine = platform::ui::OneLineText(input);
    const QString text = NumbersOnly() ? oneLine.trimmed() : oneLine;
    if (text.size() <= fits)
        return text;
    // A number is never shortened, because "12345" cut to four characters would be a different
    // number.
    if (NumbersOnly()) {
        if (!m_refusal)
            m_refusal = new platform::ui::RefusalNote(this, QStringLiteral("pasteRefusal"));
        m_refusal->show(QStringLiteral("Tekst \u201E") + text +
                        QStringLiteral("\u201D nie mieści się w polu (najwyżej ") +
                        charactersText(m_maxLength) + QStringLiteral("); nic nie wklejono."));
        QApplication::beep();
        return QString();
    }
    return CutToRoom(text, fits);
}

bool TXEdit::insertPasted(const QString& text) {
    if (isReadOnly())
        return false;
    const QString kept = fitted(text, room());
    // insert() would delete the selection even for an empty text, so a refused paste must stop
    // before it.
    if (kept.isEmpty())
        return false;
    insert(kept);
    return true;
}

void TXEdit::paste() {
    insertPasted(QGuiApplication::clipboard()->text());
}

void TXEdit::setBackground(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

void TXEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (!Entering(event))
        return;
    ShowHint();
    setBackground(m_colorFocused);
    emit OnEnter();
}

void TXEdit::focusOutEvent(QFocusEvent* event) {
    if (!Leaving(event, this)) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    ClearHint();
    setBackground(m_colorUnfocused);
    // A number that cannot be rounded stays as typed; the editor's check reports it. A stored
    // value nobody changed stays as shown.
    const QString normalized = ShowsStoredValue() ? text() : NormalizeOnExit(text());
    // "5" with two decimals becomes "5,00" here. setText clears the modified flag, so the flag is
    // read before it and put back after it.
    if (normalized != text()) {
        // Still the clerk's text, as the check of a save tells it from the program's.
        const bool modified = isModified();
        setText(normalized);
        setModified(modified);
    }
    // QLineEdit emits editingFinished from this handler, so it runs after the normalisation and
    // its slots read the final text.
    QLineEdit::focusOutEvent(event);
    emit OnExit();
}

void TXEdit::keyPressEvent(QKeyEvent* event) {
    const QChar typed = TypedChar(event);
    if (typed.isNull()) {
        // Shift+Insert pastes under the limit too.
        if (event->matches(QKeySequence::Paste)) {
            // Left to QLineEdit, the key would run that class's own paste, which knows nothing of
            // this box's limit.
            paste();
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString current = text();
    // An empty text counts as wholly selected, since both sizes are 0.
    QChar key = ApplyKeyFilter(typed, current, selectedText().size() == current.size());
    // Slots change the key through the reference, so the branches below test what they left of it.
    emit OnKeyPress(key);
    if (key.isNull()) {
        event->accept();
    } else if (event->matches(QKeySequence::Paste)) {
        // Comes after the null check, so a slot that clears the key also stops a paste by Ctrl+V.
        paste();
        event->accept();
    } else if (key.isPrint() && room() < 1) {
        // Typing stops at the limit.
        event->accept();
    } else if (key == typed && typed == KeyCharOf(event)) {
        // Backspace, Enter and Esc get here even in a full box, because they are not printable.
        QLineEdit::keyPressEvent(event);
    } else {
        // Carries a key changed by a slot, or the separator typed by the keypad's decimal key,
        // which the original event's text does not hold.
        QKeyEvent replaced(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(key));
        QLineEdit::keyPressEvent(&replaced);
    }
}

void TXEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (m_maxLength <= 0) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // The second function hands the event to QLineEdit's protected handler, which code outside the
    // class could not call.
    PassFittedInput(
        event, [this](const QString& text) { return fitted(text, room()); },
        [this](QInputMethodEvent* fitting) { QLineEdit::inputMethodEvent(fitting); });
}

// The standard menu, its "Wklej" pasting under the limit. The line edit names none of its
// actions: its paste is the action whose trigger it connected to its own paste().
void TXEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* action : menu->actions()) {
        // Either way the line edit may have connected it.
        const bool byName = disconnect(action, SIGNAL(triggered()), this, SLOT(paste()));
        const bool byMember = disconnect(action, &QAction::triggered, this, &QLineEdit::paste);
        if (byName || byMember)
            connect(action, &QAction::triggered, this, [this] { paste(); });
    }
    menu->popup(event->globalPos());
}

void TXEdit::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    // Text moved within the box keeps its length.
    if (m_maxLength <= 0 || isReadOnly() || !data || !data->hasText() || event->source() == this) {
        QLineEdit::dropEvent(event);
        return;
    }
    const QString kept = fitted(data->text(), room());
    if (kept.isEmpty()) {
        // Tells the source that nothing was taken, so that a move does not remove its text.
        event->ignore();
        return;
    }
    QMimeData fitting;
    fitting.setText(kept);
    QDropEvent drop(event->position(), event->possibleActions(), &fitting, event->buttons(),
                    event->modifiers());
    QLineEdit::dropEvent(&drop);
    // QLineEdit answered the substitute event, so its action and acceptance are copied to the real
    // one, from which the drag's source learns the outcome.
    event->setDropAction(drop.dropAction());
    event->setAccepted(drop.isAccepted());
}

// The middle button pastes the selection under the limit, where the system has one.
void TXEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection() &&
        rect().contains(event->position().toPoint())) {
        // The paste goes in at the cursor and replaces nothing, and room() then counts the whole
        // text.
        deselect();
        insertPasted(QGuiApplication::clipboard()->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}
