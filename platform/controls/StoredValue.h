#pragma once

#include <QString>

// The value a control shows as read from the database, kept so that a save writes it as read
// until the clerk changes that control. What the control shows for it may differ (an amount
// rounded to its decimals, a year the box cannot show, a time split into days, hours and
// minutes); a save still gets the value itself. Only the clerk's own input into the control
// (keys, its arrows, the wheel, a pick, a paste) counts as a change, never a value the program
// or another control's handler sets: the control reports that input by markChanged.
class StoredValue {
public:
    // Holds value, which the control shows as shown; the clerk has changed nothing yet.
    void hold(const QString& value, const QString& shown) {
        m_value = value;
        m_shown = shown;
        m_held = true;
        m_changed = false;
    }
    // Holds nothing: the control's own value is what a save gets (a new record).
    void release() {
        m_value.clear();
        m_shown.clear();
        m_held = false;
        m_changed = false;
    }
    // The clerk's own input went into the control.
    void markChanged() { m_changed = true; }

    bool changed() const { return m_changed; }
    // A value is held and the clerk has not changed the control since.
    bool holds() const { return m_held && !m_changed; }
    const QString& value() const { return m_value; }
    const QString& shown() const { return m_shown; }
    // What a save writes: the value held while the control holds it, else current, the
    // control's own value.
    QString toSave(const QString& current) const { return holds() ? m_value : current; }

private:
    QString m_value;
    QString m_shown;
    bool m_held = false;
    bool m_changed = false;
};
