#include "platform/controls/XEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPalette>
#include <cmath>
#include <cstdio>

#include "platform/db/SystemFormats.h"
#include "platform/ui/OneLineEdit.h"

namespace {

QChar g_decimalSeparator = QLatin1Char(',');

const QChar kBackspace(8);
const QChar kEnter(13);
const QChar kEscape(27);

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
    if (!m_numbersOnly || !numericStyle)
        return m_forbiddenChars.contains(key) ? QChar() : key;

    const QChar separator = DecimalSeparator();
    const bool digit = key >= QLatin1Char('0') && key <= QLatin1Char('9');
    if (!digit && key != kBackspace && key != kEnter && key != kEscape && key != QLatin1Char('-') &&
        key != separator)
        return QChar();
    if (key == QLatin1Char('0') && !m_allowLeadingZero &&
        (text == QLatin1String("0") || text == QLatin1String("-0")))
        return QChar();
    if (key == QLatin1Char('-') && (!m_allowNegatives || !(text.isEmpty() || wholeSelected)))
        return QChar();
    if (key == separator) {
        if (m_digits == -1)
            return QChar();
        if (text.contains(separator) && !wholeSelected)
            return QChar();
        if (text == QLatin1String("-"))
            return QChar();
    }
    return key;
}

QString TXEditRules::NormalizeOnExit(const QString& input, bool* ok) const {
    if (ok)
        *ok = true;
    QString text = m_trimText ? input.trimmed() : input;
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
        const int decimals = adjusted.size() - (adjusted.indexOf(separator) + 1);
        if (decimals < m_digits) {
            adjusted += QString(m_digits - decimals, QLatin1Char('0'));
        } else if (decimals > m_digits) {
            if (m_round) {
                double value = 0.0;
                if (!readNumber(adjusted, separator, value)) {
                    if (ok)
                        *ok = false;
                    return text;
                }
                adjusted = platform::db::formatDecimal(value, m_digits, m_digits, separator);
            } else {
                adjusted.chop(decimals - m_digits);
            }
        }
        text = adjusted;
    }
    if (text.startsWith(separator))
        text.prepend(QLatin1Char('0'));
    while (text.size() >= 2 && text[0] == QLatin1Char('0') && text[1] != separator)
        text.remove(0, 1);
    return text;
}

bool TXEditRules::HoldsNoNumber(const QString& text) const {
    return m_numbersOnly && m_readAsNumber && IsNoNumber(text, m_digits == -1);
}

bool TXEditRules::IsNoNumber(const QString& text, bool whole) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    // A whole number as the save reads it.
    if (whole) {
        bool ok = false;
        trimmed.toLongLong(&ok);
        return !ok;
    }
    double value = 0.0;
    return !platform::db::parseNumber(trimmed, value, true);
}

QChar TXEditRules::TypedChar(const QKeyEvent* event) const {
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
    return hasFocus() ? NormalizeOnExit(text()) : text();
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
    // A number that cannot be rounded stays as typed; the editor's check reports it.
    const QString normalized = NormalizeOnExit(text());
    if (normalized != text())
        setText(normalized);
    QLineEdit::focusOutEvent(event);
    emit OnExit();
}

void TXEdit::keyPressEvent(QKeyEvent* event) {
    const QChar typed = TypedChar(event);
    if (typed.isNull()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString current = text();
    QChar key = ApplyKeyFilter(typed, current, selectedText().size() == current.size());
    emit OnKeyPress(key);
    if (key.isNull()) {
        event->accept();
    } else if (key == typed && typed == KeyCharOf(event)) {
        QLineEdit::keyPressEvent(event);
    } else {
        QKeyEvent replaced(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(key));
        QLineEdit::keyPressEvent(&replaced);
    }
}
