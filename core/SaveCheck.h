#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "core/TStringMap.h"

namespace core {

class DetailRows;

// The question asked when another workstation changed the record since it was opened.
extern const QString SaveConflictText;
// The message of a save whose row another workstation deleted since it was opened.
extern const QString SaveRowDeletedText;

// What a save overwrites. An editor remembers the stored values of its row as it loaded
// them (and the detail lists it stores with the row, core::DetailRows); its save runs verify()
// inside its write transaction, with the write lock already taken (as every write transaction
// begins), before its first write. When another workstation changed a column this clerk
// changed, a detail row both changed, or deleted the row, verify() answers false: the caller
// rolls back and then calls resolve(), which asks whether to save anyway ("Tak": the next
// verify() passes once, and the caller runs the save again) or says that the row is gone.
// Another workstation's change of any other column or row is kept with no question: the save
// writes only what this clerk changed (and what a save writes by its own rule, a change stamp,
// which never brings the question by itself). What this
// workstation itself wrote into the row since it was remembered (detail lines of the editor
// recomputing a total of its row) is noted at each write by a temporary trigger of the
// connection and never counts as another workstation's change; the trigger is made and dropped
// without the database's write lock, so remembering a row waits for no other workstation's
// writer. Cost: one read by key per save.
class SaveCheck {
public:
    enum class State { Unchanged, Changed, Deleted };

    SaveCheck();
    ~SaveCheck();
    SaveCheck(const SaveCheck&) = delete;
    SaveCheck& operator=(const SaveCheck&) = delete;

    // Remembers row key = id of table as it is stored now (every column). Throws DbError when
    // it cannot be read: a card then does not open.
    void remember(const QString& table, const QString& keyField, const QString& id);
    // The same from the row the editor read itself ("select *", RecordToMap's names).
    void remember(const QString& table, const QString& keyField, const QString& id,
                  const TStringMap& row);
    // A detail list the save writes by difference: verify() compares the rows this clerk
    // changed with the stored ones, and overwrite() tells its write to go over another's.
    // The list is the caller's, remembered by it, and lives as long as the check.
    void addList(DetailRows* list);
    const std::vector<DetailRows*>& lists() const { return m_detailLists; }
    // Whether the save goes over another workstation's changes ("Tak" to the question): a
    // detail list's write takes it.
    bool overwrite() const { return m_overwriting; }
    // Reads the row and the lists again: after a committed save, so that a further save
    // from the same editor compares with what it wrote itself.
    void refresh();
    // Forgets everything; verify() then passes.
    void clear();
    bool isSet() const { return !m_table.isEmpty(); }

    // Inside the save's write transaction: compares the stored values of columns, the columns
    // this clerk changed (any letter case; names the row lacks are skipped; none: only that the
    // row is still there), and the rows of the detail lists this clerk changed, with the
    // remembered ones. True when the save may write. Throws DbError when the row cannot be
    // read.
    bool verify(const QStringList& columns);
    State state() const { return m_state; }
    // The clerk answered the question "Nie" (or was told the row is gone) at the last
    // resolve(): his save was not written, by his choice. Cleared by the next verify().
    bool declined() const { return m_declined; }
    // After the rollback of a save that verify() stopped: asks the question (kind 3) for a
    // changed row, shows the message for a deleted one. True when the user chose to save
    // anyway: the next verify() passes.
    bool resolve();

private:
    struct Watch;
    TStringMap readRow() const;
    // Starts watching this connection's own writes into the row.
    void watch();
    // The columns of the row that this connection changed since watch().
    QStringList ownChanges() const;

    QString m_table;
    QString m_keyField;
    QString m_id;
    TStringMap m_row;
    std::vector<DetailRows*> m_detailLists;
    State m_state = State::Unchanged;
    bool m_overwrite = false;
    bool m_overwriting = false;
    bool m_declined = false;
    std::unique_ptr<Watch> m_watch;
};

// Runs save, a function that opens its own write transaction with the check (the save's
// WriteTransaction, core/WriteTransaction.h, which runs check->verify() and rolls back when it
// stopped the save); when the user then chooses to save anyway it is run once more. Answers what
// the last run of save answered.
template <typename Save>
int RunCheckedSave(SaveCheck* check, Save save) {
    int result = save();
    if (check && result <= 0 && check->state() != SaveCheck::State::Unchanged && check->resolve()) {
        result = save();
    }
    return result;
}

}  // namespace core
