#pragma once

#include <QString>
#include <functional>

#include "core/MessageHooks.h"
#include "platform/db/DbError.h"

namespace platform::db {
class Connection;
}

// What the clerk is told when the database itself fails (not a statement of the program):
// one Polish sentence per cause, chosen by SQLite's result code.
namespace core {

// The sentence for error: busy (DatabaseBusyMessage), read-only (naming the file or the
// folder), damaged, disk full, not a database or empty, missing, a disk or network fault.
// Empty when the cause is the statement itself (a fault of the program, told by the boxes
// of the routine that ran it). path is the database file; empty: the data module's.
QString DatabaseErrorMessage(const platform::db::DbError& error, const QString& path = QString());
// The same for a code and SQLite's text as platform::db::lastFailureOnThisThread keeps them.
QString DatabaseErrorMessage(int code, const QString& path = QString());
// The sentence of a failure that stops the program's start: for a file SQLite cannot read
// as a database or a damaged one, it ends by pointing to putting a backup back by hand (the
// backup window needs a started program); any other cause as DatabaseErrorMessage.
QString DatabaseStartFailureMessage(const platform::db::DbError& error, const QString& path);

// What a check says when its statement itself failed (not the database).
extern const QString ReadFailedMessage;

// The read-only sentence for the database file: it names the folder when the file could be
// written but its folder cannot (SQLite writes its journal beside the file).
QString DatabaseReadOnlyMessage(const QString& path, bool folder);
// Whether the open connection can write into its file; the read-only sentence when it
// cannot (opened read-only, no right to write the file or to create the journal in its
// folder), else empty. A connection opened read-only to a file that can be written now
// gets the sentence that asks to start the program again (as DatabaseErrorMessage gives
// for a write refused on the data module's connection so opened).
QString DatabaseReadOnlyCause(const platform::db::Connection& connection);

// Shows the sentence of error (busy as a warning, the rest as errors, SQLite's text in the
// details), after lead on a line of its own when lead is given and the cause is not a busy
// database, unless the same failure has been told already. False when error has no
// sentence (nothing shown then).
bool ShowDatabaseError(const platform::db::DbError& error, const QString& lead = QString());
// The same for whatever an action ended in: false, nothing shown, when e is no database
// failure with a sentence, so that the routine shows its own box then.
bool ShowDatabaseError(const std::exception& e, const QString& lead = QString());
// Shows why an action ended in e: a database failure with a sentence as ShowDatabaseError
// does, anything else as an error box (lead with e's text in the details; without a lead,
// e's text under the program's name).
void ShowFailure(const std::exception& e, const QString& lead = QString());

// Shows why a read failed where it was met: the cause's sentence as ShowDatabaseError, or for
// a failure of the statement itself ReadFailedMessage with SQLite's text in the details.
void ShowReadFailure(const platform::db::DbError& error);

// Shows text in a box of kind unless it was told in this action of the clerk already, as the
// causes above are: for a notice that every read of one action meets alike.
void ShowOncePerAction(AlertKind kind, const QString& text);

// Runs what a slot does (a click, a tab's change, a search typed): a failure it ends in is
// told there (ShowFailure, once), never thrown on through Qt's signal code; false then.
bool RunInSlot(const std::function<void()>& action);

// Marks the statement failures of this thread so far. tell() then shows the sentence of the
// last failure since the mark, when it has one and was not told yet: for a caller that a
// quiet helper answered only "failed" (-1). failed() tells whether a statement failed since
// the mark, fault() whether one failed for a cause with a sentence.
class DatabaseFailureMark {
public:
    DatabaseFailureMark();
    bool failed() const;
    bool fault() const;
    // Whether a statement failed on a busy database since the mark.
    bool busy() const;
    // The sentence of the last failure since the mark (the busy one when a statement met a
    // busy database); empty when none has one.
    QString message() const;
    // Shows message() once per failure as ShowDatabaseError does; true when there is a
    // sentence (shown now or before).
    bool tell(const QString& lead = QString()) const;
    // tell(failure), or, when no fault since the mark has a sentence, failure alone in a box
    // of kind (nothing when failure is empty): for a routine's own "could not write".
    void tellOr(const QString& failure, AlertKind kind = AlertError) const;
    // For a check that read before an action: true when a statement failed since the mark,
    // after telling why (tell, or ReadFailedMessage with SQLite's text in the details for a
    // failure of the statement itself), so that the caller stops instead of taking "could
    // not read" for "no row".
    bool tellIfFailed() const;

private:
    int m_failures;
    int m_busy;
};

// For a window that opens only on what it read (its fields are what a save writes back): runs
// reads and answers whether every statement of theirs succeeded. The first read that fails
// ends them: one that throws, and one of the quiet helpers as soon as the failure is told
// (after the helper's own box, when it has one), by any of this header's functions or by
// NoteFailureTold; nothing after it runs, so no later read and no "not found" box. The cause
// is told once (DatabaseFailureMark::tellIfFailed, else ShowFailure) and the answer is false:
// the window then stays closed rather than open on blanks a save would write over its record.
// A failure told while a transaction the reads began is open does not end them there (the
// write rolls back first); one within the reads of another ReadWhole ends the outer reads too.
bool ReadWhole(const std::function<void()>& reads);

// While one lives, the sentences this header's functions tell on this thread wait, and are
// shown when the last one ends: after the routine's own boxes that a sentence follows (the
// framework's "could not add the record" after a failed opening of a new record).
class DatabaseSentenceHold {
public:
    DatabaseSentenceHold();
    ~DatabaseSentenceHold();
    DatabaseSentenceHold(const DatabaseSentenceHold&) = delete;
    DatabaseSentenceHold& operator=(const DatabaseSentenceHold&) = delete;
};

// Marks the thread's last statement failure as told (a routine showed its own boxes for
// it), so that DatabaseFailureMark::tellIfFailed of its caller does not tell it again.
void NoteFailureTold();

// Tells a failure kept since the event that met it (a list's read that failed in a paint or
// a fetch), from the event loop: lead (when given), then the sentence of error (for the file
// at path), as an error or, for a busy database, a warning, SQLite's text in the details.
// Not when it is another workstation's lock whose wait (wait: platform::db::busyWaitsRunOut
// at the failure) the clerk was told of since. False when error has no sentence (nothing
// shown then).
bool TellKeptFailure(const platform::db::DbError& error, const QString& path, int wait,
                     const QString& lead);
// Whether error is a damaged file (SQLITE_CORRUPT, a short read of a truncated file); a file
// that is no database (SQLITE_NOTADB) is not.
bool IsDatabaseDamaged(const platform::db::DbError& error);

}  // namespace core
