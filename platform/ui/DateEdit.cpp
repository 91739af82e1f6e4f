#include "platform/ui/DateEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>
#include <utility>

#include "platform/ui/RefusalNote.h"

namespace platform::ui {

namespace {

bool isDigit(QChar key) {
    return key >= QLatin1Char('0') && key <= QLatin1Char('9');
}

// Anything printable but a letter or a digit ends a part: "-", ".", "/", ":", a space.
bool isSeparator(QChar key) {
    return key.isPrint() && !key.isLetterOrNumber();
}

int largest(QDateTimeEdit::Section section) {
    switch (section) {
        case QDateTimeEdit::YearSection:
            return 9999;
        case QDateTimeEdit::MonthSection:
            return 12;
        case QDateTimeEdit::DaySection:
            return 31;
        case QDateTimeEdit::HourSection:
            return 23;
        default:
            return 59;
    }
}

int smallest(QDateTimeEdit::Section section) {
    return section == QDateTimeEdit::MonthSection || section == QDateTimeEdit::DaySection ||
                   section == QDateTimeEdit::YearSection
               ? 1
               : 0;
}

// Keys that only change what the next key types, or switch a lock: pressed alone they type
// nothing and end nothing.
bool isModifierKey(int key) {
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
        case Qt::Key_Mode_switch:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock:
            return true;
        default:
            return false;
    }
}

// The digits of a part make a value it can hold: a year needs all four digits.
bool fits(QDateTimeEdit::Section section, int width, const QString& digits) {
    if (digits.isEmpty())
        return false;
    if (section == QDateTimeEdit::YearSection && digits.size() < width)
        return false;
    const int value = digits.toInt();
    return value >= smallest(section) && value <= largest(section);
}

}  // namespace

DateEdit::DateEdit(QWidget* parent) : QDateTimeEdit(parent) {
    init();
}

DateEdit::DateEdit(const QDate& date, QWidget* parent) : QDateTimeEdit(date, parent) {
    init();
}

void DateEdit::init() {
    lineEdit()->installEventFilter(this);
    m_announced = dateTime();
    // A value set from outside (the calendar, the arrows, the program) ends the typing.
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!m_applying)
            m_typing = false;
        m_announced = dateTime();
    });
}

// Only fixed-width numeric parts are typed here; any other format is left to QDateTimeEdit.
const QVector<DateEdit::Part>& DateEdit::parts() {
    const QString format = displayFormat();
    if (format == m_partsFormat)
        return m_parts;
    m_partsFormat = format;
    m_parts.clear();
    m_typing = false;  // what was typed belongs to the parts of the format before
    QVector<Part> read;
    for (int i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\''))
            return m_parts;
        if (!c.isLetter()) {
            ++i;
            continue;
        }
        int end = i;
        while (end < format.size() && format.at(end) == c)
            ++end;
        const QString token = format.mid(i, end - i);
        QDateTimeEdit::Section section;
        if (token == QLatin1String("yyyy"))
            section = YearSection;
        else if (token == QLatin1String("MM"))
            section = MonthSection;
        else if (token == QLatin1String("dd"))
            section = DaySection;
        else if (token == QLatin1String("HH"))
            section = HourSection;
        else if (token == QLatin1String("mm"))
            section = MinuteSection;
        else if (token == QLatin1String("ss"))
            section = SecondSection;
        else
            return m_parts;
        read.push_back({section, i, end - i});
        i = end;
    }
    m_parts = read;
    return m_parts;
}

void DateEdit::keyPressEvent(QKeyEvent* event) {
    if (parts().isEmpty()) {
        QDateTimeEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteTyped();
        event->accept();
        return;
    }
    const bool plain =
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const QString text = event->text();
    if (plain && text.size() == 1 && text.at(0).isPrint()) {
        typeKey(text.at(0));
        event->accept();
        return;
    }
    if (plain && m_typing && event->key() == Qt::Key_Backspace) {
        eraseKey();
        event->accept();
        return;
    }
    // A modifier pressed alone (the Shift of ":") is part of the typing, not its end.
    if (!isModifierKey(event->key()))
        finishTyping();
    QDateTimeEdit::keyPressEvent(event);
}

void DateEdit::focusInEvent(QFocusEvent* event) {
    QDateTimeEdit::focusInEvent(event);
    // Entered without a selection, the part under the cursor is selected, so that typed
    // digits replace it (once the edit has placed its cursor).
    QTimer::singleShot(0, this, [this] {
        if (!m_typing && hasFocus() && !lineEdit()->hasSelectedText())
            setSelectedSection(currentSection());
    });
}

void DateEdit::focusOutEvent(QFocusEvent* event) {
    // A window put in front (a box) does not end the typing: the keys typed on go on with it.
    if (event->reason() != Qt::ActiveWindowFocusReason)
        finishTyping();
    QDateTimeEdit::focusOutEvent(event);
}

void DateEdit::mousePressEvent(QMouseEvent* event) {
    finishTyping();
    QDateTimeEdit::mousePressEvent(event);
}

void DateEdit::wheelEvent(QWheelEvent* event) {
    finishTyping();
    QDateTimeEdit::wheelEvent(event);
}

// Tab goes to the next field, not to the next part of the date.
bool DateEdit::focusNextPrevChild(bool next) {
    finishTyping();
    return QWidget::focusNextPrevChild(next);
}

bool DateEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit()) {
        if (event->type() == QEvent::MouseButtonPress) {
            finishTyping();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // A click selects the part it landed in, after the edit has placed its cursor.
            QTimer::singleShot(0, this, [this] {
                if (!m_typing && !lineEdit()->hasSelectedText())
                    setSelectedSection(currentSection());
            });
        }
    }
    return QDateTimeEdit::eventFilter(watched, event);
}

void DateEdit::beginTyping() {
    m_typing = true;
    m_refused = false;
    m_start = dateTime();
    m_whole = m_start;
    m_began = startPart();
    m_first = m_began;
    m_keys.clear();
    hideRefusal();
}

void DateEdit::typeKey(QChar key) {
    const int count = parts().size();
    if (!isDigit(key) && !isSeparator(key))
        return;  // a letter has no place in a date
    if (!m_typing) {
        if (!isDigit(key)) {
            // Before any digit, a separator moves on to the next part, as the arrow does.
            selectPart(qMin(currentPart() + 1, count - 1));
            return;
        }
        beginTyping();
    }
    const QString keys = m_keys + key;
    const Reading reading = m_refused ? read(m_first, keys) : readFromBeginning(keys);
    if (reading.overflow) {
        if (m_refused) {
            // Digits typed on after a refused date begin it again where that one began.
            m_typing = false;
            typeKey(key);
        } else {
            QApplication::beep();  // the date is typed whole; a further digit goes nowhere
        }
        return;
    }
    m_keys = keys;
    showReading(reading, false);
}

void DateEdit::eraseKey() {
    m_keys.chop(1);
    if (m_keys.isEmpty()) {
        m_typing = false;
        m_refused = false;
        hideRefusal();
        apply(m_start);
        announce();
        selectPart(m_first);
        return;
    }
    showReading(read(m_first, m_keys), false);
}

// A paste is typed over what is selected, as a whole: any character that a date cannot hold
// refuses it all.
void DateEdit::pasteTyped() {
    finishTyping();
    const QString text = QGuiApplication::clipboard()->text().trimmed();
    if (text.isEmpty())
        return;
    beginTyping();
    bool typeable = true;
    for (const QChar key : text)
        typeable = typeable && (isDigit(key) || isSeparator(key));
    Reading reading;
    if (typeable)
        reading = readFromBeginning(text);
    if (!typeable || reading.overflow) {
        refuse(text);
        m_typing = false;
        announce();
        return;
    }
    m_keys = text;
    showReading(reading, true);
}

// Ends the typing: a part left unfinished counts as typed, when it makes a date.
void DateEdit::finishTyping() {
    if (!m_typing)
        return;
    showReading(read(m_first, m_keys), true);
    m_typing = false;
}

// Reads the keys from the first part on. A part is full at its width and then takes no more;
// a separator ends a part that is not full. A part given digits it cannot hold makes the
// reading refused, and the reading goes on, so that the refusal can tell the whole date typed.
DateEdit::Reading DateEdit::read(int first, const QString& keys) {
    const QVector<Part>& all = parts();
    Reading reading;
    reading.digits.resize(all.size());
    reading.current = first;
    for (const QChar key : keys) {
        if (isDigit(key)) {
            if (reading.current >= all.size()) {
                reading.overflow = true;
                return reading;
            }
            const Part& part = all.at(reading.current);
            QString& digits = reading.digits[reading.current];
            digits += key;
            reading.justFilled = false;
            if (digits.size() >= part.width) {
                reading.refused = reading.refused || !fits(part.section, part.width, digits);
                ++reading.current;
                reading.justFilled = true;
            }
        } else {
            // Right after a part filled itself the separator is already passed; with nothing
            // typed into the current part there is nothing to end.
            if (reading.justFilled) {
                reading.justFilled = false;
                continue;
            }
            if (reading.current >= all.size() || reading.digits.at(reading.current).isEmpty())
                continue;
            const Part& part = all.at(reading.current);
            reading.refused = reading.refused ||
                              !fits(part.section, part.width, reading.digits.at(reading.current));
            ++reading.current;
        }
    }
    return reading;
}

// Reads the keys from the part where the typing began. Digits the parts from there cannot
// hold may be a whole date typed over a later part: they are read from the first part, when
// that reads and begins a year. m_first tells which part they were read from.
DateEdit::Reading DateEdit::readFromBeginning(const QString& keys) {
    m_first = m_began;
    const Reading reading = read(m_began, keys);
    if ((reading.overflow || reading.refused) && m_began > 0) {
        const Reading whole = read(0, keys);
        if (!whole.overflow && !whole.refused && beginsYear(whole)) {
            m_first = 0;
            return whole;
        }
    }
    return reading;
}

// Whether the digits read into the first part can begin a year: a whole date read from there
// is taken only then (a "0" begins none).
bool DateEdit::beginsYear(const Reading& reading) {
    const QVector<Part>& all = parts();
    if (all.isEmpty() || all.first().section != YearSection)
        return true;
    return !reading.digits.first().isEmpty() && reading.digits.first().at(0) != QLatin1Char('0');
}

// The value the typing makes: the value before it with the typed parts put in. The part still
// being typed counts only once it holds a value, and must hold one at the end. A day that was
// not typed shrinks to the last of a typed month; a typed day the month lacks makes no date.
bool DateEdit::compose(const Reading& reading, bool final, QDateTime* value) {
    if (reading.refused)
        return false;
    const QVector<Part>& all = parts();
    const QDate date = m_start.date();
    const QTime time = m_start.time();
    int year = date.year(), month = date.month(), day = date.day();
    int hour = time.hour(), minute = time.minute(), second = time.second();
    bool dayTyped = false;
    for (int i = 0; i < all.size(); ++i) {
        const QString& digits = reading.digits.at(i);
        if (digits.isEmpty())
            continue;
        const Part& part = all.at(i);
        if (i == reading.current && !fits(part.section, part.width, digits)) {
            if (final)
                return false;
            continue;
        }
        const int number = digits.toInt();
        switch (part.section) {
            case YearSection:
                year = number;
                break;
            case MonthSection:
                month = number;
                break;
            case DaySection:
                day = number;
                dayTyped = true;
                break;
            case HourSection:
                hour = number;
                break;
            case MinuteSection:
                minute = number;
                break;
            default:
                second = number;
                break;
        }
    }
    const int last = QDate(year, month, 1).daysInMonth();
    if (day > last) {
        if (dayTyped)
            return false;
        day = last;
    }
    const QDateTime made(QDate(year, month, day), QTime(hour, minute, second, time.msec()),
                         m_start.timeSpec());
    if (!made.isValid() || made < minimumDateTime() || made > maximumDateTime())
        return false;
    *value = made;
    return true;
}

// Puts the value the reading makes into the edit, with the part to type next selected, or
// refuses it. (Named apart from QWidget::show, which a member "show" would hide.)
// The value is announced (dateChanged) only once the typing ends or every part from the one
// it is read from is full: a part that a further key may still change ("1" of a month that
// may become 10), or a part typed before the next one, never reaches the program as a date
// of its own.
void DateEdit::showReading(const Reading& reading, bool final) {
    const bool whole = final || reading.current >= parts().size();
    QDateTime value;
    if (!compose(reading, final, &value)) {
        // Read from the first part for a whole date, the refusal still tells the part typed
        // where the typing began, when that is what was meant.
        const Reading began = m_first != m_began ? read(m_began, m_keys) : reading;
        m_whole = m_start;
        refuse(typedText(began.overflow ? reading : began));
        if (whole)
            announce();
        return;
    }
    m_refused = false;
    hideRefusal();
    apply(value);
    // A part that a further digit may still change (a month's "1") is not yet typed whole.
    if (final || reading.current >= parts().size() || reading.digits.at(reading.current).isEmpty())
        m_whole = value;
    if (whole)
        announce();
    selectPart(qMin(reading.current, static_cast<int>(parts().size()) - 1));
}

// Shows the value without announcing it.
void DateEdit::apply(const QDateTime& value) {
    m_applying = true;
    {
        const QSignalBlocker quiet(this);
        setDateTime(value);
    }
    m_applying = false;
}

// Announces the value shown, when it is not the one announced last.
void DateEdit::announce() {
    const QDateTime value = dateTime();
    if (value == m_announced)
        return;
    const QDateTime before = std::exchange(m_announced, value);
    m_applying = true;
    emit dateTimeChanged(value);
    if (value.date() != before.date())
        emit dateChanged(value.date());
    if (value.time() != before.time())
        emit timeChanged(value.time());
    m_applying = false;
}

// The edit keeps the date it had before the typing and says, below itself, which date there
// is not, where the clerk looks, until typing begins again or for a few seconds.
void DateEdit::refuse(const QString& typed) {
    bool date = false;
    for (const Part& part : parts())
        date = date || part.section == YearSection || part.section == MonthSection ||
               part.section == DaySection;
    const QString text = (date ? QStringLiteral("Nie ma takiej daty: ")
                               : QStringLiteral("Nie ma takiej godziny: ")) +
                         typed;
    const bool already = m_refused;
    m_refused = true;
    apply(m_start);
    selectPart(m_first);
    if (!m_note)
        m_note = new RefusalNote(this, QStringLiteral("dateRefusal"));
    m_note->show(text);
    if (!already)
        QApplication::beep();
}

void DateEdit::hideRefusal() {
    if (m_note)
        m_note->hide();
}

QDateTime DateEdit::value() const {
    return m_typing ? m_whole : dateTime();
}

QDateTime EditValue(const QDateTimeEdit* edit) {
    if (const auto* typed = qobject_cast<const DateEdit*>(edit))
        return typed->value();
    return edit->dateTime();
}

QString DateEdit::refusal() const {
    return m_note ? m_note->text() : QString();
}

// A window put in front of the edit's (a picker, a box, another program) takes the refusal
// away: it belongs to this window, not over another. The typing goes on after it, so that the
// keys typed on (those typed while the program waited, given back after its box) finish it.
bool DateEdit::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate)
        hideRefusal();
    return QDateTimeEdit::event(event);
}

void DateEdit::hideEvent(QHideEvent* event) {
    hideRefusal();
    QDateTimeEdit::hideEvent(event);
}

void DateEdit::selectPart(int index) {
    const QVector<Part>& all = parts();
    if (index >= 0 && index < all.size())
        setSelectedSection(all.at(index).section);
}

int DateEdit::currentPart() {
    const QVector<Part>& all = parts();
    for (int i = 0; i < all.size(); ++i) {
        if (all.at(i).section == currentSection())
            return i;
    }
    return 0;
}

// Typing begins in the part that holds the cursor; a selection over more than one part (the
// whole text after Ctrl+A) is typed over from its first part.
int DateEdit::startPart() {
    const QLineEdit* line = lineEdit();
    if (!line->hasSelectedText())
        return currentPart();
    const QString selected = line->selectedText();
    bool several = false;
    for (const QChar c : selected)
        several = several || !isDigit(c);
    if (!several)
        return currentPart();
    const QVector<Part>& all = parts();
    const int from = line->selectionStart();
    for (int i = 0; i < all.size(); ++i) {
        if (from < all.at(i).position + all.at(i).width)
            return i;
    }
    return 0;
}

// The date as typed, for the refusal: the digits typed into each part in place of its own,
// as they were typed ("999", not "0999").
QString DateEdit::typedText(const Reading& reading) {
    QString text = textFromDateTime(m_start);
    const QVector<Part>& all = parts();
    for (int i = all.size() - 1; i >= 0; --i) {
        const QString& digits = reading.digits.at(i);
        if (!digits.isEmpty())
            text.replace(all.at(i).position, all.at(i).width, digits);
    }
    return text;
}

}  // namespace platform::ui
