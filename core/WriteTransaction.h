#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/ColumnChanges.h"
#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/SaveCheck.h"
#include "platform/db/DbError.h"

namespace platform::db {
class Connection;
}

namespace core {

// Rolls the connection back to the transaction level it had before a write began (0: outside
// any), also past savepoints a failed statement left open; a level that does not drop (the
// connection lost) ends the attempt. Errors of the rollback itself are not thrown.
void RollBackTo(platform::db::Connection& connection, int level);

// What a screen says when the database refused one of its writes.
extern const QString WriteFailedMessage;

// Tells why a write failed, once it has been rolled back: core::DatabaseBusyMessage (a
// warning) when another workstation held the lock past the busy timeout, text followed by the
// cause's sentence (DatabaseErrorMessage) for another fault of the database, otherwise text
// (when not empty) as an error with the database's own message in the details.
void ShowWriteFailure(const QString& text, const platform::db::DbError& error);

class SaveCheck;

// The tag of a WriteTransaction whose routine tells every failure of its write itself, in one
// catch: the refused begin and the refused commit are thrown (see WriteTransaction).
struct ThrowFailuresTag {};
inline constexpr ThrowFailuresTag ThrowFailures{};

// The one way a screen or a data library writes on the data module's connection (a save, a
// delete of several rows): begun, it holds the database's write lock until it ends. While it
// is open the messages that ask nothing wait, and it never leaves the connection inside the
// transaction it began: commit keeps the writes; fail, a refused commit, cancel or the end of
// its scope roll them back, and only then is a failure told, after the messages that waited.
// Nested in a caller's transaction it is a savepoint of it, and its messages wait for the
// caller's end as well. A question is never deferred: ask it before the begin or after the
// end.
class WriteTransaction {
public:
    // Begins, taking the write lock (waiting for another workstation's writer). When it
    // cannot begin, isOpen() is false and the failure has been told (ShowWriteFailure with
    // failureText: an empty text tells only a fault of the database, the caller says why
    // itself).
    explicit WriteTransaction(QString failureText = WriteFailedMessage);
    // A save that must not overwrite another workstation's change: begins as above, then,
    // with the write lock taken, runs check->verify(columns) (no check: none), and commit()
    // runs check->settle() before it commits. When the check stops the save (the row deleted,
    // another workstation's change of what this save changes, a rule the row as stored breaks),
    // the transaction is rolled back, stopped() is true and nothing is told (RunCheckedSave
    // tells or asks next); a row that could not be read is told as a failure with failureText.
    WriteTransaction(SaveCheck* check, const QStringList& columns, QString failureText);
    // A card's save: the check of changes (CardColumns::changes(); none for a new record) with
    // the columns its clerk changed.
    WriteTransaction(const ColumnChanges* changes, QString failureText);
    // For a routine inside a try whose catch tells every failure itself: a refused begin
    // throws its DbError (nothing is open then, nothing told), and so does a refused commit,
    // once rolled back.
    explicit WriteTransaction(ThrowFailuresTag);
    // Rolls back when still open, telling nothing.
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    bool isOpen() const { return m_open; }
    // The save's check stopped it (see above).
    bool stopped() const { return m_stopped; }
    // Commits; false when the database refused (then rolled back and told as fail(error)
    // does, or thrown), or when the save's check stopped it (rolled back, stopped(), nothing
    // told).
    bool commit();
    // Rolls back, then tells the failure text, or the busy message when a statement of the
    // connection failed on a busy database since the begin (the failure text with the
    // cause's sentence for another fault of the database).
    void fail();
    // The same with text, in a box of kind, in place of the failure text (nothing but a
    // fault of the database when text is empty): a routine that says which step failed.
    void fail(const QString& text, AlertKind kind = AlertError);
    // The same for an error caught from the database (its text goes to the details).
    void fail(const platform::db::DbError& error);
    // Rolls back and tells nothing.
    void cancel();

private:
    // Begins on the data module's connection; false (told, or thrown when m_throws) when the
    // database refused.
    bool begin();
    void rollback();

    // Ends last: the failure and the waiting messages are shown after the rollback.
    std::optional<DeferredMessages> m_deferred;
    QString m_failureText;
    SaveCheck* m_check = nullptr;
    platform::db::Connection* m_connection = nullptr;
    int m_baseLevel = 0;
    // The statement failures since the begin: the cause of a failure told without an error.
    DatabaseFailureMark m_failures;
    bool m_open = false;
    bool m_stopped = false;
    bool m_throws = false;
};

// Runs work in a WriteTransaction: work answers true to keep its writes and false to roll
// them back (told as fail does); a DbError it throws rolls back and is told with its text.
// True when the writes were committed.
template <class Work>
bool RunWriteTransaction(const QString& failureText, Work work) {
    WriteTransaction transaction(failureText);
    if (!transaction.isOpen())
        return false;
    try {
        if (!work()) {
            transaction.fail();
            return false;
        }
    } catch (const platform::db::DbError& error) {
        transaction.fail(error);
        return false;
    }
    return transaction.commit();
}

// Whether a card's save goes over another workstation's changes (its clerk's "Tak"): what its
// detail lists' writes (DetailRows::write) take.
inline bool Overwriting(const ColumnChanges* changes) {
    return changes && changes->check() && changes->check()->overwrite();
}

// A card's save: runs work in a WriteTransaction checked by changes (see above); work answers
// true to keep its writes and false to roll them back (told as fail does; work may have told
// its own failure, which waits for the rollback); a DbError it throws rolls back and is told.
// When the check stopped the save (another workstation changed what this clerk changed, or
// deleted the record), it asks after the rollback, and "Tak" runs it once more, over the other's
// change. True when the writes were committed; the check then remembers the record as saved.
template <class Work>
bool RunCardSave(const ColumnChanges* changes, const QString& failureText, Work work) {
    SaveCheck* check = changes ? changes->check() : nullptr;
    const auto once = [&]() -> int {
        WriteTransaction transaction(changes, failureText);
        if (!transaction.isOpen())
            return -1;
        try {
            if (!work()) {
                transaction.fail();
                return -1;
            }
        } catch (const platform::db::DbError& error) {
            transaction.fail(error);
            return -1;
        }
        return transaction.commit() ? 1 : -1;
    };
    const bool saved = RunCheckedSave(check, once) > 0;
    if (saved && check)
        check->refresh();
    return saved;
}

}  // namespace core
