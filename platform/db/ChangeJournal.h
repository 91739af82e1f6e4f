#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3_session;
struct sqlite3_changegroup;
class QLockFile;

namespace platform::db {

class Connection;
struct RecoveredUndoFile;

// Whether the workstation of undo slot still holds the document of tag (whose a document is
// now, read under the write lock of the transaction that asks).
using HeldCheck = std::function<bool(int slot, const QString& tag)>;

// The result code of a write refused because a document it changes is no longer this
// workstation's (registerWriteGuard): SQLite's abort with a code of the program's own.
constexpr int DocumentTakenOverCode = 4 | (200 << 8);

// What became of an undo.
enum class UndoOutcome {
    Undone,   // the rows are as they were before the changes
    Refused,  // another connection changed some of the rows since: nothing was changed
};

// The change journal of one connection, over SQLite's session extension. While at least
// one level is open, every write transaction of the connection records its changes just
// before it commits, and the changeset joins the innermost level. Recording inside the
// write's own transaction matters: a changeset made later would read the rows as they are
// then, other workstations' edits included, and undoing it would silently revert those.
//
// Levels nest. keep() hands the innermost level's changes to the level below (at the
// outermost they are simply kept); undo() applies their inverse in one immediate
// transaction, refused as a whole on any conflict. The inverse of all open levels is kept
// in an undo file of this workstation (undoFileFolder): every recorded commit appends the
// inverse of its changes, an inner level undone rewrites it, and it is removed when the
// outermost level ends, so that a program that ends without closing its levels has them
// undone at its next start (recoverUndoFiles).
//
// Tables without a primary key are not recorded. Levels begin and end outside write
// transactions; a level begun inside one records that transaction's writes too.
class ChangeJournal {
public:
    explicit ChangeJournal(Connection& connection);
    ~ChangeJournal();
    ChangeJournal(const ChangeJournal&) = delete;
    ChangeJournal& operator=(const ChangeJournal&) = delete;

    // The number of open levels.
    int depth() const { return static_cast<int>(m_levels.size()); }
    // Counts the closings of the connection, which end every level.
    quint64 generation() const { return m_generation; }
    // Opens a level; answers the new depth.
    int begin();
    // Ends the innermost level keeping its changes.
    void keep();
    // Ends the innermost level undoing its changes. Refused leaves the rows as they are
    // and hands the changes to the level below, as keep does. A DbError (the database
    // could not be written) leaves the level open. alongside, when the level has changes to
    // undo, runs inside the undo's transaction just before its commit (not after a refusal).
    // held, when given, is asked inside the undo's transaction for each tag of the level's
    // writes, as a withdrawal asks it: the writes of a tag no longer held are left as they
    // are (the document is another workstation's now) and their tags go to skipped.
    UndoOutcome undo(const std::function<void(Connection&)>& alongside = {},
                     const HeldCheck& held = {}, QStringList* skipped = nullptr);
    // Ends the innermost level after its undo failed, without touching the database: its
    // changes leave the journal (the level below never keeps them) and wait as a withdrawal
    // of their own, which withdraw() applies later. The outermost level's withdrawal takes
    // over the undo file, noted as a cancel that could not be finished, with its slot and
    // lock; an inner level's waits in the undo file of the levels still open and takes it
    // over so when the outermost of them ends. A program that ends first leaves the file to
    // its next start (recoverUndoFiles). What is set aside in one undo file is one
    // withdrawal. Answers its number; 0 when the level had no changes.
    int setAside();
    // The numbers of the withdrawals waiting, the first set aside first.
    QList<int> withdrawals() const;
    // The undo slot whose file keeps the withdrawal (the workstation of its documents' marks
    // while they are its own); 0 when there is none.
    int withdrawalSlot(int withdrawal) const;
    // Applies the withdrawal as recoverUndoFiles applies an undo file, held asked with the
    // withdrawal's slot, the recording off (an open level does not take it), alongside last
    // inside its transaction (not after a refusal); what it undid and refused goes to what.
    // Undone and Refused end it (its file removed, its slot free); a DbError (the database
    // could not be written) leaves it waiting.
    UndoOutcome withdraw(int withdrawal, const HeldCheck& held,
                         const std::function<void(Connection&)>& alongside,
                         RecoveredUndoFile* what);

    // Names the changes of open level (1 the outermost) with tag: each record of the undo
    // file carries the tags of the levels open when it was written, so that recovery can
    // leave out the changes of a tag that is no longer this workstation's (recoverUndoFiles).
    // A level's tags go with its changes to the level below. Inside a transaction the tag
    // counts from its commit on, and not at all when it is rolled back.
    void tagLevel(int level, const QString& tag);

    // The undo file slot this journal holds while a level is open; 0 when none.
    int undoSlot() const { return m_slot; }
    // The lock of undo slot while this journal holds it (an open level, a withdrawal, or a
    // holder of this lock): no other running copy of the program claims the slot, and so its
    // workstation's name, while a holder keeps it. Null when the slot is not held here.
    std::shared_ptr<QLockFile> slotLock(int slot) const;
    // Whether writes are being recorded now.
    bool recording() const { return !m_levels.empty() && !m_applying; }

    // Called by the connection: the outermost transaction began, is about to commit, has
    // committed, or ended otherwise (rolled back, or ended by SQLite after an error).
    void transactionBegun();
    void beforeCommit();
    void committed();
    void transactionEnded();
    // The connection closes: every level is abandoned.
    void connectionClosed();

private:
    struct GroupDeleter {
        void operator()(sqlite3_changegroup* group) const;
    };
    using Group = std::unique_ptr<sqlite3_changegroup, GroupDeleter>;

    void startSession();
    void dropSession();
    // Runs apply (an undo's or a withdrawal's writes) with the recording off, also for a
    // session of a transaction open around it.
    UndoOutcome unrecorded(const std::function<UndoOutcome()>& apply);
    void popLevel(bool handDown);
    // Keeps the slot's lock, so that slotLock finds it while any holder keeps it.
    std::shared_ptr<QLockFile> noteLock(int slot, std::unique_ptr<QLockFile> lock);
    void addTag(int level, const QString& tag);
    // The tags of the open levels up to level (all of them: -1).
    QStringList tagsUpTo(int level) const;
    // Appends a record to the undo file; replace empties it first.
    void writeUndoRecord(const QByteArray& record, bool replace);
    // The undo file as one record of each open level, then what waits in it set aside.
    void rewriteUndoFile();
    bool claimUndoFile();
    void releaseUndoFile(bool remove);

    // Changes set aside after a failed undo (setAside), with the undo file that keeps them.
    struct Withdrawal {
        int number = 0;
        int slot = 0;
        QByteArray records;  // as its file holds them, without the note of a cancel
        // Its own file and the slot's lock, once no open level holds them.
        bool ownFile = false;
        QString file;
        std::shared_ptr<QLockFile> lock;
    };
    // The withdrawal that waits in the open levels' undo file; null when none does.
    Withdrawal* withdrawalInOpenFile();
    Withdrawal* newWithdrawal();
    // The outermost level ended: the undo file goes, or it keeps what waits in it (with the
    // note of a cancel) and passes with its slot and lock to that withdrawal.
    void endUndoFile();

    Connection& m_connection;
    std::vector<Group> m_levels;
    std::vector<QStringList> m_tags;  // of each level
    // Each level's writes as the undo file records them: their inverse and the tags of the
    // levels open at the write, so that an undo can leave out a document another took over.
    std::vector<QList<QPair<QByteArray, QStringList>>> m_records;
    std::vector<std::pair<int, QString>> m_pendingTags;  // of the open transaction
    sqlite3_session* m_session = nullptr;
    QByteArray m_pending;
    bool m_applying = false;
    quint64 m_generation = 0;
    QString m_undoFile;
    int m_slot = 0;
    std::shared_ptr<QLockFile> m_lock;
    qint64 m_changesAtBegin = 0;  // the connection's count of changed rows at the begin
    std::unique_ptr<QFile> m_file;
    std::vector<std::pair<int, std::weak_ptr<QLockFile>>> m_slotLocks;
    std::vector<Withdrawal> m_withdrawals;
    int m_lastWithdrawal = 0;
};

// One row an undo changed, handed to the recompute handlers: its table and the values the
// changes name (the key, and every column the undo wrote or removed), by upper-case
// column name.
struct UndoneRow {
    QString table;
    QHash<QString, QVariant> values;
};

// Columns whose values the program derives from other rows (a quantity issued from a lot,
// who changed a record last, a total): another connection's change of one is no conflict
// for an undo, which keeps that connection's value, and the recompute handlers compute them
// again inside the undo's transaction. Process-wide; registered at start-up.
void registerDerivedColumns(const QString& table, const QStringList& columns);
// Those registered of table (upper case).
QStringList derivedColumns(const QString& table);
// Called inside every undo's transaction (applyChangeset) after its changes, before the
// commit, with the rows it changed. A DbError fails the undo (nothing is changed).
using RecomputeHandler = std::function<void(Connection&, const std::vector<UndoneRow>&)>;
void registerRecomputeHandler(RecomputeHandler handler);
// Runs the recompute handlers on rows in one immediate transaction (a savepoint inside an
// open one): for rows that stay as they are, whose derived values follow their rows as they
// stand now. Throws DbError when the database could not be written (nothing is changed).
void recomputeDerivedValues(Connection& connection, const std::vector<UndoneRow>& rows);

// A link between tables that the schema does not declare as a foreign key (child's columns
// from hold the key to of a row of parent): an undo or withdrawal that would leave a child row
// referring to a parent row it removes, or write one referring to none, is refused as for a
// declared key. Process-wide; registered at start-up.
void registerUndeclaredReference(const QString& child, const QStringList& from,
                                 const QString& parent, const QStringList& to);

// The inverse of a changeset (inserts become deletes and the reverse, updates swap their
// old and new values). Throws DbError on malformed input.
QByteArray invertChangeset(const QByteArray& changeset);

// Applies changeset in one immediate transaction (a savepoint when a transaction is
// already open), then runs the recompute handlers. Any conflict, or a reference that the
// changes would leave dangling, refuses it as a whole; a conflict in derived columns only is
// none (the stored derived values stay), nor is a row to be deleted (or changed in derived
// columns only) that is gone already. alongside runs last before the commit. Throws DbError
// when the database could not be written.
UndoOutcome applyChangeset(Connection& connection, const QByteArray& changeset,
                           const std::function<void(Connection&)>& alongside = {});
// The same for a changeset that changes makes once the transaction has begun, under the
// write lock (it may read what another connection could otherwise change between its reads
// and the apply, such as whose a document is); an empty one changes nothing. A DbError that
// changes throws rolls back and is thrown.
UndoOutcome applyChangeset(Connection& connection,
                           const std::function<QByteArray(Connection&)>& changes,
                           const std::function<void(Connection&)>& alongside = {});

// The folder of this workstation's undo files (the application's local data folder).
QString undoFileFolder();
// The name (without folder) of undo file slot of the database at databasePath: one name
// per database, derived from its absolute path; slot 1 unless another running copy of the
// program holds that one.
QString undoFileName(const QString& databasePath, int slot);
// Whether a running copy of the program holds undo file slot of the database (one of this
// account: the slots are claimed in its undo folder).
bool undoSlotHeld(const QString& databasePath, int slot);
// A short name of the undo folder (a hash of its path on disk, the folder made first): the
// copies of the program that several accounts run on one computer claim their slots each in
// a folder of its own, so that the folder with the slot names one running copy, whatever
// account runs it and however its path is spelled (a symlink, a relative HOME).
QString undoFolderKey();
// The key an earlier version gave the same folder (of its path as named); empty when it is
// the same as undoFolderKey.
QString earlierUndoFolderKey();

// Registers the check of every write transaction that wrote while a level is open, inside it
// before the commit (also one whose writes left no change, such as an update writing the
// values a row holds): given the journal's slot, the tags of its open levels and whether the
// write recorded changes, it answers the sentence that refuses the write (a document no
// longer this workstation's), or an empty text; it may write rows of tables the journal does
// not record (a document's mark). A refused write is rolled back and throws a DbError of
// DocumentTakenOverCode with the sentence. Process-wide.
using WriteGuard =
    std::function<QString(Connection&, int slot, const QStringList& tags, bool changed)>;
void registerWriteGuard(WriteGuard guard);

// What the recovery of one undo file did with its tags (ChangeJournal::tagLevel).
struct RecoveredUndoFile {
    int slot = 0;
    QStringList undone;            // tags whose changes were undone
    QStringList refused;           // tags whose changes stayed: the undo was refused
    bool refusedUntagged = false;  // the refused undo had changes of no tag
    // Tags whose changes were left out: the slot's workstation no longer held them (another
    // workstation took the document over), asked inside the undo's transaction.
    QStringList skipped;
    // The file was damaged: nothing of it was applied. lost holds every tag that could
    // still be read in it, also from a damaged record.
    bool damaged = false;
    QStringList lost;
    // The file was left by a cancel whose undo failed (ChangeJournal::abandon), not by a
    // program that ended with its levels open.
    bool cancelUnfinished = false;
};

// Applies the undo files that programs which ended with open levels left for the database
// of connection (those no running program holds), each in one transaction, and removes
// them. held, when given, tells whether the workstation of the file's slot still holds a
// tag; a record that names a tag it no longer holds is left out (its changes are another
// workstation's now). It is asked inside the undo's transaction, under the write lock, before
// anything is applied; a DbError it throws fails the undo. Refused when one was refused
// (its file is removed all the same: the rows stay as they are); Undone otherwise. Throws
// DbError when the database could not be written; the file stays for the next attempt.
// files, when given, receives what became of each file's tags.
UndoOutcome recoverUndoFiles(Connection& connection, const HeldCheck& held = {},
                             std::vector<RecoveredUndoFile>* files = nullptr);

}  // namespace platform::db
