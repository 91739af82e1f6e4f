#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "core/TStringMap.h"

namespace core {

// The question asked when another workstation changed the record since it was opened.
extern const QString SaveConflictText;
// The message of a save whose row another workstation deleted since it was opened.
extern const QString SaveRowDeletedText;

// What a save overwrites. An editor remembers the stored values of its row as it loaded
// them (and, for a card that rewrites a list of detail rows at the save, those rows); its
// save runs Verify inside its write transaction, with the write lock already taken
// (begin it immediate), before its first write. When another workstation changed one of
// the columns the save writes, or deleted the row, Verify answers false: the caller rolls
// back and then calls Resolve, which asks whether to save anyway ("Tak": the next Verify
// passes once, and the caller runs the save again) or says that the row is gone. What this
// workstation itself wrote into the row since it was remembered (detail lines of the editor
// recomputing a total of its row) is noted at each write by a temporary trigger of the
// connection and never counts as another workstation's change. Cost: one read by key per save.
class TSaveCheck {
public:
    enum class TState { Unchanged, Changed, Deleted };

    TSaveCheck();
    ~TSaveCheck();
    TSaveCheck(const TSaveCheck&) = delete;
    TSaveCheck& operator=(const TSaveCheck&) = delete;

    // Remembers row key = id of table as it is stored now (every column).
    void Remember(const QString& table, const QString& keyField, const QString& id);
    // The same from the row the editor read itself ("select *", RecordToMap's names).
    void Remember(const QString& table, const QString& keyField, const QString& id,
                  const TStringMap& row);
    // Also remembers the rows that sql answers as they are stored now: a list that the save
    // rewrites as a whole (the machine's certificates). Order them in sql.
    void RememberList(const QString& sql);
    // Reads the row and the lists again: after a committed save, so that a further save
    // from the same editor compares with what it wrote itself.
    void Refresh();
    // Forgets everything; Verify then passes.
    void Clear();
    bool IsSet() const { return !m_table.isEmpty(); }

    // Inside the save's write transaction: compares the stored values of columns (any letter
    // case; empty: every column of the row; names the row lacks are skipped) and the lists
    // with the remembered ones. True when the save may write. Throws DbError when the row
    // cannot be read.
    bool Verify(const QStringList& columns = {});
    TState State() const { return m_state; }
    // After the rollback of a save that Verify stopped: asks the question (kind 3) for a
    // changed row, shows the message for a deleted one. True when the user chose to save
    // anyway: the next Verify passes.
    bool Resolve();

private:
    struct Watch;
    TStringMap readRow() const;
    static QString readList(const QString& sql);
    // Starts watching this connection's own writes into the row.
    void watch();
    // The columns of the row that this connection changed since watch().
    QStringList ownChanges() const;

    QString m_table;
    QString m_keyField;
    QString m_id;
    TStringMap m_row;
    QStringList m_listSql;
    QStringList m_lists;
    TState m_state = TState::Unchanged;
    bool m_overwrite = false;
    std::unique_ptr<Watch> m_watch;
};

// Begins the write transaction of a save, taking the write lock at once when check is given
// (so that what it compares is what the save overwrites), and runs check->Verify(columns) in
// it. 1: the save may write in the open transaction; 0: the check stopped it (rolled back;
// RunCheckedSave asks next); -1: nothing is open, the transaction could not begin or the row
// could not be read (failure is shown when not empty).
int BeginCheckedSave(TSaveCheck* check, const QStringList& columns, const QString& failure);

// Runs save, a function that opens its own write transaction, calls check->Verify() in it
// when check is given, and rolls back when Verify stopped it; when the user then chooses
// to save anyway it is run once more. Answers what the last run of save answered.
template <typename Save>
int RunCheckedSave(TSaveCheck* check, Save save) {
    int result = save();
    if (check && result <= 0 && check->State() != TSaveCheck::TState::Unchanged &&
        check->Resolve()) {
        result = save();
    }
    return result;
}

}  // namespace core
