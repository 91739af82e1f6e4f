#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/db/ChangeJournal.h"
#include "platform/db/DbError.h"

namespace platform::db {
class Connection;
}  // namespace platform::db

namespace core {

// The message of an undo refused because another workstation changed a value that the
// document changed.
extern const QString DocumentUndoRefusedText;
// The lead of a cancel whose undo could not be written, before its cause.
extern const QString UndoFailedText;

// What became of a cancelled document session.
enum class UndoResult {
    Undone,   // the database is as it was when the session began
    Refused,  // another workstation changed a value the document changed: the data stays
    // The database could not be written (busy, read-only): the session stays open as it
    // was, with its changes and marks, so that the next cancel() undoes them.
    Failed,
};

// One document (an editor or a dialog that the user may cancel) as a unit of undo. Each
// write commits at once in a short transaction of its own, so no workstation waits for a
// user who is typing; the session records the changes of those writes (the connection's
// change journal) and cancel() undoes them all in one transaction, refused as a whole when
// another workstation changed a value that the document changed since (the undo is precise
// to the column: other columns of the same rows may change meanwhile). Other workstations
// see the changes until they are undone.
//
// Sessions nest: an inner cancel() undoes only the inner session's changes; an inner commit()
// hands them to the outer session, whose cancel() undoes them too. Sessions begin and end
// outside write transactions.
//
// A cancel() that cannot write its undo (another workstation's lock, a read-only file) is
// not finished: the session stays open, so that a window keeps the document and the next
// cancel() undoes it (WindowDocument). Only a path with no window (cancelOrLeave) leaves it
// to be withdrawn as soon as the database can be written (TryPendingWithdrawals).
//
// Derived values (RegisterDerivedColumns: a lot's issued quantity, who changed a part last,
// a document's totals, a repair's part cost) never make a cancel() refuse: they follow from
// other rows, which other workstations may change meanwhile, so the undo writes over them
// and computes them again (RegisterDerivedRecompute) from the rows as they then are, in
// its own transaction. Each subsystem registers the columns it owns. Only a change of a
// value that the document itself wrote (its header, its items), or a reference the undo
// would leave broken, refuses it.
//
// A document is marked open on this workstation (a row of DOKUMENTY_OTWARTE with the
// workstation, the user and the time) while its session lasts: MarkDocumentOpen and
// ClaimDocument. Other workstations see the document and its stock movements, but may not
// edit or delete it (DocumentOpenElsewhere); the session's end removes the mark (when the
// database is busy, as soon as it can: TryPendingWithdrawals), and so does
// RecoverDocumentSessions at the next start after a crash. A mark untouched for a day may
// be taken over after a question: from then on the document is the other workstation's.
// Every write of this workstation's session is refused inside its own transaction (the mark
// read there), nothing written, with the sentence that it was taken over, and the window of
// the session closes (whenTakenOver); a cancel leaves what the other saved as it is. Each
// write that records changes touches the marks of the documents open here and notes in them
// that they hold writes nobody confirmed (ZAPISANO_DOT), in the same transaction: the
// question of a take-over says that those stay in the document, the taker's cancel tells it
// (naming the workstation and user it was taken from), and so do the refused writes and the
// cancel of the workstation it was taken from.
class DocumentSession {
public:
    // A session on the data module's connection; without one it records nothing.
    DocumentSession();
    explicit DocumentSession(platform::db::Connection* connection);
    // Ends a session that neither commit() nor cancel() ended as cancelOrLeave() does.
    ~DocumentSession();
    DocumentSession(const DocumentSession&) = delete;
    DocumentSession& operator=(const DocumentSession&) = delete;

    // Keeps the changes (for an inner session: hands them to the outer one).
    void commit();
    // Undoes the changes. Sessions begun inside this one and still open go with it (also
    // when it fails: their changes and marks are this session's then). reason says why it
    // Failed; the failure itself is kept for tellFailure(). The marks are read inside the
    // undo's transaction: the changes of a document another workstation took over stay as
    // that workstation saved them, which the clerk is told once, naming it (not again when a
    // refused write of the session told it already).
    UndoResult cancel(QString* reason = nullptr);
    // For a path with no window to keep open (a document never shown, the program's end):
    // cancel(), its refusal or failure told (tellFailure); after a failure the session ends
    // and its changes and marks wait as a withdrawal of their own, apart from any enclosing
    // session (which neither keeps nor undoes them), tried again while the program runs
    // (TryPendingWithdrawals); the clerk is told that the documents, named by their titles
    // as they were when marked, will be withdrawn as soon as the database can be written.
    // When the program ends first, its undo file waits for the next start, noted as a
    // cancel not finished.
    UndoResult cancelOrLeave();
    bool active() const;
    // Tells why the last cancel() failed, once (the cause's sentence: the busy one alone for
    // another workstation's lock); nothing when it did not fail.
    void tellFailure() const;

    // Before an action of the session's window that writes (a confirm, a line added or
    // deleted, a print that saves first), ahead of any question or check of its own: true when
    // a document of the open sessions is no longer this workstation's (another took it over,
    // read now), which the clerk is told ("… przejęto na innym stanowisku; nic nie zapisano.",
    // and that his earlier writes stay in it), and the window closes (whenTakenOver); the
    // action then does nothing. Inside a write's transaction the reading is under its lock. A
    // mark that cannot be read leaves it to the write's own check: false.
    bool refuseTakenOver();

    // The documents marked open for this session (table, key).
    const std::vector<std::pair<QString, QString>>& marks() const { return m_marks; }

    // What closes the session's window once a write of it was refused because another
    // workstation took its document over: called from the event loop, when no box is shown
    // and no session begun inside this one is still open. Empty: nothing.
    void whenTakenOver(std::function<void()> close) { m_whenTakenOver = std::move(close); }

private:
    friend struct SessionMarks;
    // Ends the session's marks: handed to the enclosing session when handDown and there is
    // one, else removed from the database when removeOtherwise (else left there).
    void endMarks(bool handDown, bool removeOtherwise);
    // The marks of this session that no enclosing session holds; outer, when given, becomes
    // the innermost enclosing session.
    std::vector<std::pair<QString, QString>> ownMarks(DocumentSession** outer) const;

    // The journal while this session is open in it: not after its end, nor once the
    // connection closed or went.
    std::shared_ptr<platform::db::ChangeJournal> openJournal() const;
    // Closes the sessions nested in this one that are still open, keeping their changes
    // in this one; the journal, or none when this session has ended.
    std::shared_ptr<platform::db::ChangeJournal> reachOwnLevel();

    std::weak_ptr<platform::db::ChangeJournal> m_journal;
    quint64 m_generation = 0;
    int m_level = 0;
    platform::db::Connection* m_connection = nullptr;
    std::vector<std::pair<QString, QString>> m_marks;
    QString m_workstation;  // the marks' workstation, while the journal holds its slot
    std::optional<platform::db::DbError> m_failure;  // of the last cancel()
    std::function<void()> m_whenTakenOver;
    quint64 m_serial = 0;        // tells this session from a later one at the same address
    bool m_closeQueued = false;  // whenTakenOver is to run
};

// Tells the user of an undo that did not happen: nothing for Undone, the refusal message,
// or the failure with its reason.
void ReportUndoResult(UndoResult result, const QString& reason = QString());

// Undoes the open document sessions that a run of the program on this workstation left
// behind when it ended without closing them (a crash) or before it could withdraw a cancel it
// could not write (DocumentSession::cancelOrLeave), as its undo files keep them, and
// removes the marks of the documents it had open. A document whose mark another
// workstation took over (or removed) meanwhile is not touched: its changes are the other's
// now. To be called at start-up, before the login, once the subsystems registered their
// derived values and document titles. Undone when there was nothing to undo; Refused when
// an undo was refused (named by TakeDocumentRecoveryReport, not reported here).
// failure, when given, keeps the database's failure of a Failed recovery, for ShowFailure.
UndoResult RecoverDocumentSessions(platform::db::Connection* connection,
                                   std::optional<platform::db::DbError>* failure = nullptr);
// The message naming the documents that the last RecoverDocumentSessions withdrew and those
// it could not, once (empty when there are none, and after the first call): for the user
// after the login. A cancel that could not be finished is named as such, not as a crash.
QString TakeDocumentRecoveryReport();

// Tries again now what cancels could not finish (DocumentSession::cancelOrLeave): each
// document left to be withdrawn, as RecoverDocumentSessions withdraws it at the start but
// while the program runs (one whose mark another workstation took over meanwhile is left
// alone, as are the changes of a refused one, whose values the program derives are computed
// again), and each mark whose delete failed. Only outside write transactions, message boxes
// and paints; each try waits for another workstation's lock no longer than the clerk would
// notice, and a try that fails tells nothing and changes nothing the action around it sees.
// When a document was withdrawn the lists that show documents are read again
// (DataEventHub::documentsWithdrawn), and a refused one is named once, when no box is shown.
// Also tried before an outermost document session begins, and before a session with a
// withdrawal waiting in it is cancelled.
void TryPendingWithdrawals();
// Whether a withdrawal or a mark's delete waits.
bool WithdrawalsPending();
// Makes a timer of the event loop try again every intervalMs while something waits (the
// program, once it started); 0 stops it.
void RetryPendingWithdrawals(int intervalMs);

// Registers columns of table as derived (see DocumentSession): an undo writes over another
// workstation's change of one instead of refusing. Process-wide, before any undo (start-up).
void RegisterDerivedColumns(const QString& table, const QStringList& columns);
// Registers what computes the derived values again, inside each undo's transaction, for the
// rows it changed. A platform::db::DbError fails the undo.
void RegisterDerivedRecompute(platform::db::RecomputeHandler handler);

// The mark of a document open on a workstation.
struct DocumentMark {
    QString workstation;
    QString login;
    QDateTime touched;
    bool written = false;  // the document holds writes made under the mark, not confirmed
};

enum class DocumentOpen {
    Free,       // no other workstation has it open
    Open,       // another workstation has it open
    Abandoned,  // another workstation's mark, untouched for over a day
};

// This program's name for itself in the marks: the computer, the account's undo folder
// (a short hash of its path) and the undo slot it holds, so that copies run by several
// accounts on one computer never share one.
QString ThisWorkstation();
// The workstation of a mark as the user knows it: the computer's name.
QString WorkstationDisplayName(const QString& workstation);
// Registers how a document of table is named in messages: its titleColumn (a document's
// number) in the row whose keyColumn is the document's key. Process-wide, at start-up.
void RegisterDocumentTitle(const QString& table, const QString& keyColumn,
                           const QString& titleColumn);
// The document's title ("RW 3/12/2026"); empty when none is registered or readable.
QString DocumentTitle(const QString& table, const QString& id);
// Marks the document (its table and key) open for the innermost open session on the data
// module's connection; inside a write transaction the mark is part of it. True when it is
// marked, and when no session is open (nothing to mark). False, nothing marked, when
// another workstation has it open or the mark could not be read or written (quiet: a
// core::DatabaseFailureMark sees why).
bool MarkDocumentOpen(const QString& table, const QString& id);
// Whether another workstation has the document open (mark: its mark when so). Reads only;
// throws platform::db::DbError when the mark cannot be read.
DocumentOpen DocumentOpenElsewhere(const QString& table, const QString& id,
                                   DocumentMark* mark = nullptr);
// For an editor about to open the document: marks it for the open session unless another
// workstation has it open, which an information box says, naming the document, the
// workstation and the user of the mark; an abandoned mark is taken over after a question
// naming its user and time. The mark is read again under the write lock that writes this
// workstation's, so that none written meanwhile is overwritten; in the same transaction a
// document taken over gets the totals of its lines. This workstation's own mark, marked again
// (an editor opening what an opener made), keeps that it holds writes nobody confirmed. A
// restore's notice of the document is told once (ReleaseRestoredMarks). A mark that cannot be
// read or written is told by its cause (the busy sentence alone under another workstation's
// lock). Outside write transactions. True when the document may be edited here (marked for
// the open session, if one is).
bool ClaimDocument(const QString& table, const QString& id);
// What became of a document's mark before a delete.
enum class DocumentRelease {
    Free,    // open nowhere else (also once its abandoned mark was removed)
    Kept,    // another workstation's mark stays (the delete's check under the lock tells it)
    Failed,  // the mark could not be read or removed, told by its cause: no delete
};
// Before a delete, outside write transactions: an abandoned mark of another workstation is
// removed after the question (unless its workstation touched it meanwhile).
DocumentRelease ReleaseAbandonedDocument(const QString& table, const QString& id);
// Under the write lock before a delete or a write of the document: false after the same
// message (deferred with the lock's messages) when another workstation has it open (also
// with an abandoned mark not released first), or after the cause when the mark cannot be
// read.
bool CheckDocumentNotOpenElsewhere(const QString& table, const QString& id);
// After a restore, on the restored database: the marks the backup copy held mark nothing any
// more (no editor of them runs: the restore is refused while other copies run). Each marked
// document gets the totals of its lines, and each mark becomes a notice for the first clerk
// to open the document and one for the workstation it names, at its next start
// (RecoverDocumentSessions, in its report): each is told once that the document holds changes
// made there before the copy was made that nobody confirmed or withdrew (when the mark noted
// such). Throws platform::db::DbError (nothing changed).
void ReleaseRestoredMarks(platform::db::Connection& connection);
// The documents the database of connection holds as open for editing, each named with its
// workstation and user ("PZ 3/12/2026 (KOMPUTER-A, MAGAZYNIER)"). Throws
// platform::db::DbError when the marks cannot be read.
QStringList OpenDocumentNames(platform::db::Connection& connection);

}  // namespace core
