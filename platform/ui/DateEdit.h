#pragma once

#include <QDateTimeEdit>
#include <QString>
#include <QVector>

namespace platform::ui {

class RefusalNote;

// The program's date (and time) edit: a QDateTimeEdit that takes typed digits as a clerk
// means them. Digits typed over the whole text (Ctrl+A) or over one part fill the parts in
// order from there: "2025-12-31" or "20251231" over a selected year gives that date, and so
// does a whole date typed over the month or the day. A part takes digits until it is full or
// no further digit could fit (a month "3"); a separator ends a part that is not full, and one
// typed right after a part filled itself goes nowhere, so it never skips a part. Digits that
// make no date (a day 30 in February, a month 13, a year of fewer than four digits) are
// refused whole: the edit keeps the date it had before the typing began and says below itself,
// for a few seconds, which date there is not (the parts typed as they were typed); digits typed
// on after that begin the date again. One refusal is shown at a time, and none over another
// window put in front of the edit's. A modifier pressed alone (the Shift of ":", Ctrl, Alt,
// AltGr, Caps Lock, Num Lock) neither types nor ends the typing. A paste is typed the same way;
// Tab leaves the edit, as it leaves any other field.
//
// What is typed shows at once but is announced (dateTimeChanged, dateChanged) only once the
// typing ends (a key that types nothing into a date, Tab, a click, the focus given to another
// field) or fills the last part: a part still being typed (a month's "1", which a "0" makes
// 10) or the parts typed before the last one never reach the program as a date of their own.
// A window put in front of the edit's (a box) does not end the typing, nor does a reading
// of its value (value()), which answers the last date typed whole.
//
// The arrow keys, the calendar drop-down and a click into a part (which selects that part)
// work as in QDateTimeEdit, and so does all typing in a format with other than numeric parts.
class DateEdit : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);
    // An edit of a date alone: its time stays as it is.
    explicit DateEdit(const QDate& date, QWidget* parent = nullptr);

    // The value for a reader (a button that takes no focus, a timer): while the typing goes
    // on, the last date typed whole, every part typed complete (a month's "1", which a "0" may
    // still make 10, is not: the date before it is read), and the reading does not end the
    // typing; otherwise the value shown. The program reads the edit through these, never
    // through QDateTimeEdit's date().
    QDateTime value() const;
    QDate valueDate() const { return value().date(); }

    // The sentence shown below the edit for the typing it refused, while it is shown.
    QString refusal() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One numeric part of the display format: its section, where it stands in the text and
    // how many digits it shows.
    struct Part {
        QDateTimeEdit::Section section;
        int position;
        int width;
    };

    // What the digits and separators typed since the typing began make of the parts.
    struct Reading {
        QVector<QString> digits;  // typed, per part
        int current = 0;          // the part the next digit goes to (the count once all are full)
        bool justFilled = false;  // the last digit filled its part and moved on
        bool refused = false;     // a part was given digits it cannot hold
        bool overflow = false;    // more digits than the parts from the first one hold
    };

    void init();
    const QVector<Part>& parts();
    void typeKey(QChar key);
    void eraseKey();
    void pasteTyped();
    void finishTyping();
    void beginTyping();
    Reading read(int first, const QString& keys);
    Reading readFromBeginning(const QString& keys);
    bool beginsYear(const Reading& reading);
    bool compose(const Reading& reading, bool final, QDateTime* value);
    void showReading(const Reading& reading, bool final);
    void apply(const QDateTime& value);
    void announce();
    void refuse(const QString& typed);
    void hideRefusal();
    void selectPart(int index);
    int startPart();
    int currentPart();
    QString typedText(const Reading& reading);

    QVector<Part> m_parts;  // of the display format; empty when typing does not cover it
    QString m_partsFormat;  // the format m_parts were read from

    bool m_typing = false;
    QDateTime m_start;       // the value before the typing began
    QDateTime m_whole;       // the last value typed whole since (value())
    int m_began = 0;         // the part where it began
    int m_first = 0;         // the part it is read from: where it began, or the first
    QString m_keys;          // the digits and separators typed since
    bool m_refused = false;  // what is typed so far makes no date
    bool m_applying = false;
    QDateTime m_announced;          // the value last announced (dateTimeChanged)
    RefusalNote* m_note = nullptr;  // the refusal, below the edit
};

// The value of any date edit for a reader: a DateEdit's value(), any other edit's dateTime().
QDateTime EditValue(const QDateTimeEdit* edit);

}  // namespace platform::ui
