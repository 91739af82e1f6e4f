#pragma once

#include <QString>
#include <optional>

#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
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

// Begins the data module's transaction (DoStartTransaction) for a routine that writes in it
// and rolls back itself. False when the database refused the begin (another workstation held
// its lock past the busy timeout, the file is read-only or was replaced): nothing was begun,
// so there is nothing to roll back, and the failure has been told as a write's
// (ShowWriteFailure with failureText).
bool StartTransactionOrTell(const QString& failureText);

// A write transaction that a screen begins itself on the data module's connection (a save,
// a delete of several rows). While it is open the messages that ask nothing wait, and it
// never leaves the connection inside the transaction it began: commit keeps the writes;
// fail, a refused commit, cancel or the end of its scope roll them back, and only then is a
// failure told, followed by the messages that waited. Nested in a caller's transaction it
// is a savepoint of it, and its messages wait for the caller's end as well.
class WriteTransaction {
public:
    // Begins, taking the write lock (waiting for another workstation's writer). When it
    // cannot begin, isOpen() is false and the failure has been told. Whatever the failure,
    // an empty failure text tells only a busy database (the caller says why itself).
    explicit WriteTransaction(QString failureText = WriteFailedMessage);
    // Rolls back when still open, telling nothing.
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    bool isOpen() const { return m_open; }
    // Commits; false when the database refused (then rolled back and told).
    bool commit();
    // Rolls back, then tells the failure text, or the busy message when a statement of the
    // connection failed on a busy database since the begin (the failure text with the
    // cause's sentence for another fault of the database).
    void fail();
    // The same for an error caught from the database (its text goes to the details).
    void fail(const platform::db::DbError& error);
    // Rolls back and tells nothing.
    void cancel();

private:
    void rollback();

    // Ends last: the failure and the waiting messages are shown after the rollback.
    std::optional<DeferredMessages> m_deferred;
    QString m_failureText;
    int m_baseLevel = 0;
    // The statement failures since the begin: the cause of a failure told without an error.
    DatabaseFailureMark m_failures;
    bool m_open = false;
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

}  // namespace core
