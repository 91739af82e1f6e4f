#pragma once

#include <QString>
#include <memory>

namespace platform::db {
class ChangeJournal;
class Connection;
}  // namespace platform::db

namespace core {

// The message of an undo refused because another workstation changed a value that the
// document changed.
extern const QString DocumentUndoRefusedText;

// What became of a cancelled document session.
enum class TUndoResult {
    Undone,   // the database is as it was when the session began
    Refused,  // another workstation changed a value the document changed: the data stays
    // The database could not be written: the changes stay in the enclosing session, or
    // for the outermost wait in the undo file for the next start of the program.
    Failed,
};

// One document (an editor or a dialog that the user may cancel) as a unit of undo. Each
// write commits at once in a short transaction of its own, so no workstation waits for a
// user who is typing; the session records the changes of those writes (the connection's
// change journal) and Cancel undoes them all in one transaction, refused as a whole when
// another workstation changed a value that the document changed since (the undo is precise
// to the column: other columns of the same rows may change meanwhile). Other workstations
// see the changes until they are undone.
//
// Sessions nest: an inner Cancel undoes only the inner session's changes; an inner Commit
// hands them to the outer session, whose Cancel undoes them too. Sessions begin and end
// outside write transactions.
class TDocumentSession {
public:
    // A session on the data module's connection; without one it records nothing.
    TDocumentSession();
    explicit TDocumentSession(platform::db::Connection* connection);
    // Cancels a session that neither Commit nor Cancel ended; a refused or failed undo is
    // reported (ReportUndoResult).
    ~TDocumentSession();
    TDocumentSession(const TDocumentSession&) = delete;
    TDocumentSession& operator=(const TDocumentSession&) = delete;

    // Keeps the changes (for an inner session: hands them to the outer one).
    void Commit();
    // Undoes the changes. Sessions begun inside this one and still open go with it.
    // reason says why it Failed.
    TUndoResult Cancel(QString* reason = nullptr);
    bool Active() const;

private:
    // The journal while this session is open in it: not after its end, nor once the
    // connection closed or went.
    std::shared_ptr<platform::db::ChangeJournal> openJournal() const;
    // Closes the sessions nested in this one that are still open, keeping their changes
    // in this one; the journal, or none when this session has ended.
    std::shared_ptr<platform::db::ChangeJournal> reachOwnLevel();

    std::weak_ptr<platform::db::ChangeJournal> m_journal;
    quint64 m_generation = 0;
    int m_level = 0;
};

// Tells the user of an undo that did not happen: nothing for Undone, the refusal message,
// or the failure with its reason.
void ReportUndoResult(TUndoResult result, const QString& reason = QString());

// Undoes the open document sessions that a run of the program on this workstation left
// behind when it ended without closing them (a crash), as its undo files keep them. To be
// called at start-up, before the login. Undone when there was nothing to undo.
TUndoResult RecoverDocumentSessions(platform::db::Connection* connection,
                                    QString* reason = nullptr);

}  // namespace core
