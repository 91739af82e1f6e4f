#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <initializer_list>
#include <vector>

#include "core/ColumnChanges.h"

class QWidget;

namespace core {

// Which columns of its record a card's controls changed, by the one rule every control keeps
// (StoredValue): what is set while the card opens its record (before opened(), or inside a
// StoredValue::LoadScope) never counts; any later set does, whoever makes it: the clerk's
// input (a key, a paste, an arrow, the wheel, a pick, a tick, a date) or the program's (a
// handler that computes a field, a tick that gives another its meaning), even a set of the
// value shown. A card binds each column to the controls that give it its value; its save
// writes the changed columns (changes()) and keeps every other one as stored. A child of the
// card (objectName "CardColumns"), so that a test finds the bindings from the card.
class CardColumns : public QObject {
    Q_OBJECT
public:
    explicit CardColumns(QWidget* card);

    // column takes its value from control (one control may give several columns, one column
    // may take several controls). A control of a kind not listed in the source is a fault of
    // the card's: it throws std::logic_error.
    void bind(const QString& column, QWidget* control);
    void bind(const QStringList& columns, QWidget* control);
    // column takes its value from every one of controls (a moment from its day and its time).
    void bind(const QString& column, std::initializer_list<QWidget*> controls);

    // The record as read is shown: from now on a set counts, and nothing has changed yet.
    void opened();
    // The card shows no record (closed, or opening another): nothing counts until opened().
    void closed();
    // A column changed through no bound control (a list edited by its buttons, an id picked
    // from a dictionary): a change outside a load, like a control's.
    void markChanged(const QString& column);

    bool changed(const QString& column) const { return m_changes.has(column); }
    bool anyChanged() const { return !m_changes.isEmpty(); }
    const ColumnChanges& changes() const { return m_changes; }

    struct Binding {
        QPointer<QWidget> control;
        QStringList columns;
    };
    const std::vector<Binding>& bindings() const { return m_bindings; }

private:
    void mark(const QStringList& columns);

    std::vector<Binding> m_bindings;
    ColumnChanges m_changes;
    bool m_open = false;
};

}  // namespace core
