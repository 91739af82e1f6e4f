#pragma once

#include <QString>

// The value a control shows as read from the database, kept so that a save writes it as read
// until the control is changed. What the control shows for it may differ (an amount rounded to
// its decimals, a year the box cannot show, a time split into days, hours and minutes); a save
// still gets the value itself. One rule for what is a change: a value the control is given
// while a load is open (LoadScope: the editor's or card's reading of its record, the handlers
// that run meanwhile included) never is; any later one is, whoever sets it: the clerk's input
// (keys, arrows, the wheel, a pick, a paste) or the program's (a handler that computes it from
// another control, a tick that gives it its meaning), even one that shows the same text.
class StoredValue {
public:
    // Open while an editor or card loads its record: what its controls are given then is the
    // record as read, no change. Scopes nest; the program loads on one thread.
    class LoadScope {
    public:
        LoadScope() { ++depth(); }
        ~LoadScope() { --depth(); }
        LoadScope(const LoadScope&) = delete;
        LoadScope& operator=(const LoadScope&) = delete;
    };
    static bool loading() { return depth() > 0; }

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
    // A value went into the control: a change unless a load is open.
    void markChanged() {
        if (!loading())
            m_changed = true;
    }

    bool changed() const { return m_changed; }
    // A value is held and the control has not been changed since.
    bool holds() const { return m_held && !m_changed; }
    const QString& value() const { return m_value; }
    const QString& shown() const { return m_shown; }
    // What a save writes: the value held while the control holds it, else current, the
    // control's own value.
    QString toSave(const QString& current) const { return holds() ? m_value : current; }

private:
    static int& depth() {
        static int open = 0;
        return open;
    }

    QString m_value;
    QString m_shown;
    bool m_held = false;
    bool m_changed = false;
};
