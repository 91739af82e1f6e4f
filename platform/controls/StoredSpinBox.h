#pragma once

#include <QSpinBox>

#include "platform/controls/StoredValue.h"

// A spin box of whole numbers that keeps the value it was given as read (StoredValue): a
// value it cannot show (beyond its range, no number, blank) is shown as the caller says and
// saved as read until the box is changed: by the clerk's keys, its arrows, the wheel or a
// paste, or by a value the program sets outside a load (setValue, also of the value shown).
class StoredSpinBox : public QSpinBox {
    Q_OBJECT
public:
    explicit StoredSpinBox(QWidget* parent = nullptr);

    // Shows a value read from the database: the number it reads as, kept within the range, or
    // shown when given (what the box shows for a value it cannot show).
    void showStoredValue(const QString& value);
    void showStoredValue(const QString& value, int shown);
    // Sets the value as QSpinBox does; outside a load (StoredValue::LoadScope) it is a change of
    // the box, even of the value it shows.
    void setValue(int value);
    // Forgets the value held: the box's own value is saved (a new record, a field cleared).
    void releaseStoredValue() { m_stored.release(); }
    // The box was changed since the value was shown.
    bool changedSinceShown() const { return m_stored.changed(); }
    // The box still holds the value read, nobody having changed it.
    bool showsStoredValue() const { return m_stored.holds(); }
    // The value as read while the box holds it, else the number it shows.
    QString valueToSave() const { return m_stored.toSave(QString::number(value())); }
    const StoredValue& stored() const { return m_stored; }

    // The arrows, their keys, Page Up and Down and the wheel step the box: the clerk's input.
    void stepBy(int steps) override;

signals:
    // The program set a value (setValue), even the value shown; a card counts it as a change
    // outside a load (StoredValue::LoadScope).
    void ProgramSet();

private:
    StoredValue m_stored;
};
