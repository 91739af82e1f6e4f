#pragma once

#include <QChar>
#include <QColor>
#include <QLineEdit>
#include <QString>

#include "platform/controls/StoredValue.h"
#include "platform/controls/XStatusBar.h"

class QContextMenuEvent;
class QDropEvent;
class QInputMethodEvent;
class QKeyEvent;
class QMouseEvent;

namespace platform::ui {
class RefusalNote;
}

// The key filter and the exit normalisation shared by the edit box and the combo box:
// the apostrophe rule, forbidden characters, and for number fields the numeric key filter
// and the normalisation of what was typed when the user leaves the field.
class TXEditRules {
public:
    QString ForbiddenChars() const { return m_forbiddenChars; }
    void SetForbiddenChars(const QString& chars) { m_forbiddenChars = chars; }
    bool NumbersOnly() const { return m_numbersOnly; }
    void SetNumbersOnly(bool on) { m_numbersOnly = on; }
    bool AllowQuotes() const { return m_allowQuotes; }
    void SetAllowQuotes(bool on) { m_allowQuotes = on; }
    bool AllowNegatives() const { return m_allowNegatives; }
    void SetAllowNegatives(bool on) { m_allowNegatives = on; }
    bool AllowLeadingZero() const { return m_allowLeadingZero; }
    void SetAllowLeadingZero(bool on) { m_allowLeadingZero = on; }
    // -1 whole numbers only; 0 decimals free; n > 0 exactly n decimals after exit.
    int Digits() const { return m_digits; }
    void SetDigits(int digits) { m_digits = static_cast<qint16>(digits); }
    // With more decimals than Digits: round (true) or cut (false).
    bool Round() const { return m_round; }
    void SetRound(bool on) { m_round = on; }
    bool TrimText() const { return m_trimText; }
    void SetTrimText(bool on) { m_trimText = on; }
    bool FillIfEmpty() const { return m_fillIfEmpty; }
    void SetFillIfEmpty(bool on) { m_fillIfEmpty = on; }
    QString FillWith() const { return m_fillWith; }
    void SetFillWith(const QString& text) { m_fillWith = text; }

    // The key as the field lets it through, or the null character when it is refused.
    // text is the field's whole text before the key, wholeSelected whether all of it is
    // selected. The numeric branch applies only when NumbersOnly and numericStyle.
    QChar ApplyKeyFilter(QChar key, const QString& text, bool wholeSelected,
                         bool numericStyle = true) const;

    // The text as it stands after the exit normalisation. ok is set false when rounding
    // could not read the text as a number; the text is then answered as it stood before
    // the decimals were adjusted.
    QString NormalizeOnExit(const QString& text, bool* ok = nullptr) const;

    // Why a save refuses text as the number a box holds: none; no number; no whole number;
    // a negative number, which the box's own keys cannot type.
    enum class NumberFault { None, NoNumber, NoWholeNumber, Negative };

    // Whether text, as the box holds it at a save, is no number: the box takes numbers only and
    // its text is neither blank nor a number written with either separator (what a paste may
    // leave: "12.50,00", "abc,00"); in a box of whole numbers (Digits -1) any text but a whole
    // number. A blank text is never such: a blank box means what its save makes of it.
    bool HoldsNoNumber(const QString& text) const;
    // HoldsNoNumber's answer with its cause, a negative number in a box that refuses the minus
    // sign (AllowNegatives off) refused too; whole holds the box to whole numbers also when it
    // is not one of WholeNumbers (a box a save reads as a whole number).
    NumberFault FaultOf(const QString& text, bool whole = false) const;
    // The rule HoldsNoNumber holds a box to, for any box a save reads as a number whatever keys
    // it takes: text is neither blank nor a number written with either separator; when whole,
    // neither blank nor a whole number ("1,5", "1.5", "12abc" and "1 000" are none).
    static bool IsNoNumber(const QString& text, bool whole);
    // False for a box that takes only digits from the keyboard but holds a text its save reads
    // as text (a name picked from a list): no text of it is "no number". True by default.
    bool ReadAsNumber() const { return m_readAsNumber; }
    void SetReadAsNumber(bool on) { m_readAsNumber = on; }
    // True for a box that its save reads as a whole number although its keys take a decimal
    // separator (Digits 0, as the inspections' count boxes): "2,5" in it is no number, as in a
    // box of Digits -1. False by default.
    bool WholeNumbers() const { return m_wholeNumbers || m_digits == -1; }
    void SetWholeNumbers(bool on) { m_wholeNumbers = on; }

    // The character a key press types in this box: KeyCharOf, but in a box that takes numbers
    // only the keypad's decimal key types the decimal separator, whatever character the
    // keyboard layout gives that key.
    QChar TypedChar(const QKeyEvent* event) const;

    // The decimal separator of number fields; "," until the program sets the system's.
    static QChar DecimalSeparator();
    static void SetDecimalSeparator(QChar separator);

    // The character a key press types, as the key filter sees it: the typed text, the
    // control characters of Backspace (8), Enter (13) and Esc (27), and Ctrl with a letter
    // as its control character (Ctrl+C is 3, Ctrl+V 22, Ctrl+X 24). Null for keys that type
    // nothing (arrows, Delete, function keys), which the filter does not see.
    static QChar KeyCharOf(const QKeyEvent* event);

private:
    QString m_forbiddenChars;
    bool m_numbersOnly = false;
    bool m_allowQuotes = false;
    bool m_allowNegatives = false;
    bool m_allowLeadingZero = false;
    qint16 m_digits = 0;
    bool m_round = false;
    bool m_trimText = false;
    bool m_fillIfEmpty = false;
    bool m_readAsNumber = true;
    bool m_wholeNumbers = false;
    QString m_fillWith;
};

// The program's edit box: a background colour while it has the focus, a status-bar hint,
// the key filter and, for number fields, the exit normalisation. Its text stays on one
// line: a pasted line break or tab becomes a blank (platform::ui::KeepOnOneLine). The signals fire
// after the control's own work; OnKeyPress may change the key or clear it (QChar()), and a cleared
// key is ignored.
class TXEdit : public QLineEdit, public TXEditRules, public TXHintHolder {
    Q_OBJECT
public:
    explicit TXEdit(QWidget* parent = nullptr);

    QColor ColorFocused() const { return m_colorFocused; }
    void SetColorFocused(const QColor& color) { m_colorFocused = color; }
    // Takes effect when the control is next left.
    QColor ColorUnfocused() const { return m_colorUnfocused; }
    void SetColorUnfocused(const QColor& color) { m_colorUnfocused = color; }
    // The background the control shows now.
    QColor BackgroundColor() const;
    // The text as the box shows it once left: normalised (NormalizeOnExit) while the box
    // still has the focus, so that a save reads what the clerk will see.
    QString TextAsLeft() const;

    // The length limit of what the clerk types, pastes or drops (0: none). Unlike the line
    // edit's own, it never cuts a text the program sets (setText, ShowStoredValue). Typing
    // stops at the limit; a paste or drop that does not fit keeps what fits in a text box, and
    // in a number box is refused whole, with a notice below the box (Refusal). A number box
    // measures a paste without the blanks around it.
    int LengthLimit() const { return m_maxLength; }
    void SetLengthLimit(int length) { m_maxLength = length; }
    // Sets the text as QLineEdit does; outside a load (StoredValue::LoadScope) it is a change of
    // the box, even of the text it shows: a stored value is then saved as the text.
    void setText(const QString& text);
    // The line edit's own limit cuts what the program sets: never set on this box.
    void setMaxLength(int) = delete;
    int maxLength() const = delete;
    // Pastes the clipboard's text under the limit (the context menu's "Wklej" does the same).
    void paste();
    // The notice of the last paste refused, while it is shown; empty otherwise.
    QString Refusal() const;

    // Shows a value read from the database: shown when given, else the value itself, in a
    // number box without exponent notation ("1E+20" shows 100000000000000000000). While the
    // box shows that, the clerk having changed nothing, leaving it normalises nothing and a
    // save reads the value as given (TextToSave): a number nobody typed is written as read,
    // not as cut or rounded to the box's decimals. A blank value is read as the text shown.
    void ShowStoredValue(const QString& value);
    void ShowStoredValue(const QString& value, const QString& shown);
    // Whether the box still shows the value ShowStoredValue gave it: the clerk typed nothing
    // over it (a number typed is saved as typed, even when it reads as the text shown) and the
    // program set no text since the load.
    bool ShowsStoredValue() const;
    // What a save reads from the box, and its check checks: the stored value while the box
    // shows it, else the text as the box shows it once left (TextAsLeft).
    QString TextToSave() const;

signals:
    void OnEnter();
    void OnExit();
    void OnKeyPress(QChar& key);
    // The program set the text (setText), even the text shown; a card counts it as a change
    // outside a load (StoredValue::LoadScope).
    void ProgramSet();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setBackground(const QColor& color);
    // How many characters may go in at the cursor, the selection being replaced.
    int room() const;
    // Puts pasted text in at the cursor under the limit; false when nothing may go in.
    bool insertPasted(const QString& text);
    // The text under the limit at the cursor: what fits of it, or, in a number box that it
    // does not fit, nothing, the refusal told below the box.
    QString fitted(const QString& text, int room);

    QColor m_colorFocused;
    QColor m_colorUnfocused;
    int m_maxLength = 0;
    StoredValue m_stored;  // the value ShowStoredValue gave and the text it showed for it
    platform::ui::RefusalNote* m_refusal = nullptr;
};
