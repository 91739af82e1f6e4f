#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/MessageHooks.h"
#include "core/TStringMap.h"

namespace core {

class DetailRows;

// The question asked when another workstation changed the record since it was opened.
extern const QString SaveConflictText;
// The message of a save whose row another workstation deleted since it was opened.
extern const QString SaveRowDeletedText;

// What a save overwrites. An editor remembers the stored values of its row as it loaded
// them (and the detail lists it stores with the row, core::DetailRows). Its save runs verify()
// inside its write transaction, with the write lock already taken (as every write transaction
// begins), before its first write, and settle() after its last one, before the commit.
//
// verify() stops a save whose row another workstation deleted (also a save the clerk chose to
// write over another's change: nothing is written for a row that is gone) and one whose detail
// list another workstation changed where this clerk did. It keeps the row as stored before the
// save's writes.
//
// settle() reads the row as the save left it and goes over its columns, each compared as it
// was remembered, as stored before the save and as written:
// - written as stored: nothing to settle (also when both workstations made the same change);
// - another workstation changed it since it was remembered, this clerk did not, and the save
//   wrote back the value remembered (a value the card merely showed, a name looked up again
//   that gives the same id): another workstation's value is put back, with no question;
// - another workstation changed it and the save wrote another value (this clerk's change, a
//   value looked up or computed anew): the question, unless the clerk already chose to save
//   over it ("Tak");
// - a column the save writes at every save by its own rule (writtenAtEverySave(): the change
//   stamp, ...) keeps what the save wrote, with no question, and so does a value the program
//   computes from other rows (a document's totals of its items: the columns registered with
//   core::RegisterDerivedColumns) that the save computed anew;
// - a column derived from the row (derive()) is computed again from the row as settled.
// Then the rules over the row as it will be stored (addRule(): checks of the editor comparing
// two of its fields) run when another workstation changed the row since it was remembered: a
// rule that fails stops the save with the editor's own message.
//
// A save stopped by either answers false: the caller rolls back and then calls resolve(),
// which asks whether to save anyway ("Tak": the next save goes over the other's changes of the
// same columns) or tells why nothing was written (the row is gone, the rule's message). What
// this workstation itself wrote into the row since it was remembered (detail lines of the
// editor recomputing a total of its row) is noted at each write by a temporary trigger of the
// connection and never counts as another workstation's change; the trigger is made and dropped
// without the database's write lock, so remembering a row waits for no other workstation's
// writer. Cost: three reads by key per save.
class SaveCheck {
public:
    enum class State { Unchanged, Changed, Deleted, Refused };
    // A check over the row as it will be stored (upper-case column names, the values as
    // read): the editor's own message when it fails, else an empty text.
    using Rule = std::function<QString(const TStringMap& row)>;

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

    // What the editor declares once, where its save is built; kept over remember() and
    // clear(). Columns its save writes at every save by its own rule, whoever changed them
    // meanwhile (the program's change stamp DATA_ZM, LOGIN_ZM is one already).
    void writtenAtEverySave(const QStringList& columns);
    QStringList alwaysWritten() const;
    // The columns of the row the program computes from other rows (see above).
    QStringList computedColumns() const;
    // column follows the row: once the other columns are settled it is set to expression
    // (SQLite SQL over the row's columns) when that gives a value other than the stored one
    // (the location's name of the location the row points to).
    void derive(const QString& column, const QString& expression);
    QStringList derivedColumns() const;
    // A rule over the row as it will be stored, its message shown as a box of kind.
    void addRule(Rule rule, AlertKind kind = AlertWarning);
    int ruleCount() const { return static_cast<int>(m_rules.size()); }

    // Whether the save goes over another workstation's changes ("Tak" to the question): a
    // detail list's write takes it.
    bool overwrite() const { return m_overwriting; }
    // Reads the row and the lists again: after a committed save, so that a further save
    // from the same editor compares with what it wrote itself.
    void refresh();
    // Forgets the record; verify() and settle() then pass.
    void clear();
    bool isSet() const { return !m_table.isEmpty(); }

    // Inside the save's write transaction, before its first write: whether the row is still
    // there and the rows of the detail lists this clerk changed are as remembered (see above).
    // columns: those this clerk changed (any letter case). True when the save may write.
    // Throws DbError when the row cannot be read.
    bool verify(const QStringList& columns);
    // Inside the save's write transaction, after its last write (see above): puts back what
    // the save merely wrote again, derives what follows the row and runs the rules. True when
    // the save may be committed. Throws DbError when the row cannot be read or written. A
    // save not verified first passes.
    bool settle();
    State state() const { return m_state; }
    // The clerk answered the question "Nie" at the last resolve(): his save was not written,
    // by his choice. Cleared by the next verify().
    bool declined() const { return m_declined; }
    // The last resolve() told that nothing was written: the row is gone, or a rule failed.
    bool refused() const { return m_refused; }
    // Of those, the row was gone.
    bool rowGone() const { return m_gone; }
    // After the rollback of a save that verify() or settle() stopped: asks the question (kind
    // 3) for a changed row, shows the message for a deleted one or a rule's. True when the
    // user chose to save anyway: the next save goes over.
    bool resolve();

private:
    struct Watch;
    TStringMap readRow() const;
    // The row's columns as SQLite literals (quote()), which give each value back exactly.
    TStringMap readLiterals() const;
    QString rowCondition() const;
    // Starts watching this connection's own writes into the row.
    void watch();
    // The columns of the row that this connection changed since watch().
    QStringList ownChanges() const;

    QString m_table;
    QString m_keyField;
    QString m_id;
    TStringMap m_row;
    std::vector<DetailRows*> m_detailLists;
    // Declared by the editor.
    QStringList m_stamps;
    std::vector<std::pair<QString, QString>> m_derived;
    std::vector<std::pair<Rule, AlertKind>> m_rules;
    // Of the save between verify() and settle().
    bool m_verified = false;
    QStringList m_mine;
    TStringMap m_before;
    TStringMap m_beforeLiterals;
    QStringList m_ownBefore;
    // Why the last save stopped.
    State m_state = State::Unchanged;
    QString m_refusal;
    AlertKind m_refusalKind = AlertWarning;
    bool m_overwrite = false;
    bool m_overwriting = false;
    bool m_declined = false;
    bool m_refused = false;
    bool m_gone = false;
    std::unique_ptr<Watch> m_watch;
};

// A moment stored in column of row (a day, or a day with its time); nothing when it holds none.
std::optional<QDateTime> RowMoment(const TStringMap& row, const QString& column);
// A rule of a period: text when the row's end (column end) comes before its start, both given;
// compared by the day, or to the second with byMoment.
SaveCheck::Rule PeriodRule(const QString& start, const QString& end, const QString& text,
                           bool byMoment = false);

// Runs save, a function that opens its own write transaction with the check (the save's
// WriteTransaction, core/WriteTransaction.h, which runs check->verify() and check->settle() and
// rolls back when either stopped the save); when the user then chooses to save anyway it is run
// once more, and what stops that run is told too. Answers what the last run of save answered.
template <typename Save>
int RunCheckedSave(SaveCheck* check, Save save) {
    int result = save();
    if (check && result <= 0 && check->state() != SaveCheck::State::Unchanged && check->resolve()) {
        result = save();
        // Gone meanwhile, or a rule the row broke: told (a save over another's change asks no
        // more).
        if (result <= 0 && check->state() != SaveCheck::State::Unchanged &&
            check->state() != SaveCheck::State::Changed)
            check->resolve();
    }
    return result;
}

}  // namespace core
