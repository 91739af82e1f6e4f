#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <initializer_list>
#include <vector>

#include "core/ColumnChanges.h"
#include "core/SaveCheck.h"
#include "core/TStringMap.h"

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
//
// The card's record is remembered here before the card reads it (remember()), with the detail
// lists it stores with the record (rememberList()): the save's transaction (a WriteTransaction
// or RunCardSave given changes()) compares what this clerk changed with what is stored now, and
// asks only when another workstation changed the same column or detail row. A card opened on a
// stored record without remember() is a fault of the card's: opened() throws.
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

    // Before the card reads its stored record: remembers row keyField = id of table as
    // stored now (from row, when the card read it whole with "select *" itself), for the save
    // check. Throws platform::db::DbError when it cannot be read (inside the card's
    // core::ReadWhole, which then leaves the card closed).
    void remember(const QString& table, const QString& keyField, const QString& id);
    void remember(const QString& table, const QString& keyField, const QString& id,
                  const TStringMap& row);
    // A detail list stored with the record, written by difference: remembered now for parentId
    // (throws as remember()), compared in the save's check. The list is the card's and lives
    // as long as it. A new record's list (parentId empty) remembers nothing.
    void rememberList(DetailRows& list, const QString& parentId);

    // The record as read is shown: from now on a set counts, and nothing has changed yet. A
    // stored record must have been remembered since closed(); newRecord: the card shows a new
    // record, which nothing else can have changed.
    void opened(bool newRecord = false);
    // The card shows no record (closed, or opening another): nothing counts until opened().
    void closed();
    // The save check of the stored record (see SaveCheck); after a committed save refresh() it.
    SaveCheck& check() { return m_check; }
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
    SaveCheck m_check;
    bool m_remembered = false;
    bool m_open = false;
};

}  // namespace core
