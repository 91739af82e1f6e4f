#pragma once

// What the document sessions and their marks (DocumentSession.cpp) and the withdrawals
// (Withdrawals.cpp) share; private to the core.

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

#include "platform/db/Connection.h"

namespace core::marks {

// The marks (DocumentSession.cpp).

// The data module's connection; null without one.
platform::db::Connection* DataModuleConnection();
// The workstation of the marks written while the journal holds undo slot: the computer,
// the account's undo folder and the slot.
QString WorkstationOfSlot(int slot);
// The names that earlier versions of the program gave the marks of undo slot: without the
// account's undo folder, and with the key of the folder as named (platform::db::
// earlierUndoFolderKey).
QStringList EarlierWorkstationsOfSlot(int slot);
// The undo slot of a workstation of this account's copies (also as an earlier version named
// it); 0 for another account's or another computer's.
int SlotOfWorkstation(const QString& workstation);
// The parameters :T and :I of a document's mark.
platform::db::Params MarkKey(const QString& table, const QString& id);
// A document in the undo file's tags ("TABLE:key"), and back.
QString TagOf(const QString& table, const QString& id);
std::pair<QString, QString> DocumentOfTag(const QString& tag);
// The registered titles: table -> (key column, title column).
QHash<QString, std::pair<QString, QString>>& TitleColumns();
// The document for the user: its title, else its table and key.
QString DocumentName(platform::db::Connection& connection, const QString& table, const QString& id);
// The documents (table, key) named for the clerk, joined: by their titles as kept when they
// were marked, else as read now.
QString NamesOf(platform::db::Connection& connection,
                const std::vector<std::pair<QString, QString>>& marks);
// Runs the statements in the open transaction, or in one of their own.
void WriteMarks(platform::db::Connection& connection,
                const std::vector<std::pair<QString, platform::db::Params>>& statements);
// Whether the database has the table of the marks (one older than the marks has none).
// Throws DbError.
bool HasMarksTable(platform::db::Connection& connection);
// Whether the mark of the document of tag is still the one the workstation of undo slot
// wrote (also under a name an earlier version gave it): a document another workstation
// took over (or removed) is its own now. Asked inside the write it decides; throws DbError
// when the mark cannot be read.
bool MarkHeld(platform::db::Connection& connection, int slot, const QString& tag);
// Deletes the workstation's marks of the documents, in the open transaction or in one of
// their own. Throws DbError.
void DeleteMarks(platform::db::Connection& connection, const QString& workstation,
                 const std::vector<std::pair<QString, QString>>& marks);

// What the program derives from the rows of the documents of tags (a receipt's totals, its
// parts' stock) computed as the rows stand now, in the open transaction or in one of its own:
// for documents whose lines stay while nobody confirmed them. Throws DbError.
void RecomputeDocuments(platform::db::Connection& connection, const QStringList& tags);

// For the workstations of this account's copies (SlotOfWorkstation), what the notices of a
// restore say of the documents their marks held in the backup copy, once: the notices go.
// Throws DbError.
QStringList TakeRestoredNotices(platform::db::Connection& connection);

// The work that waits (Withdrawals.cpp).

// The documents (table, key) named in a sentence of the right number: none (an empty list)
// when there is none, one or many with the names in place of %1.
struct DocumentsWording {
    const char* none;
    const char* one;
    const char* many;
};
QString DocumentsSentence(platform::db::Connection& connection,
                          const std::vector<std::pair<QString, QString>>& documents,
                          const DocumentsWording& wording);
// The documents (table, key) that tags name, in their order.
std::vector<std::pair<QString, QString>> DocumentsOfTags(const QStringList& tags);
// What the clerk is told of documents whose undo was left out because another workstation
// took them over: they stay as that workstation saved them.
QString SkippedText(platform::db::Connection& connection, const QStringList& tags);

// Tries what waits now, when a try may run (see Withdrawals.cpp); tellNow tells what it did
// at once, else once the event loop runs again.
void TryPending(platform::db::Connection& connection, bool tellNow);
// Keeps the journal's withdrawal, with the marks of its documents, for the next try.
void HoldWithdrawal(platform::db::Connection& connection, int number,
                    const std::vector<std::pair<QString, QString>>& marks);
// Keeps the workstation's marks whose delete failed, for the next try, and with them the lock
// of the workstation's undo slot: no other copy of the program takes its name meanwhile.
void HoldMarkDeletes(platform::db::Connection& connection, const QString& workstation,
                     const std::vector<std::pair<QString, QString>>& marks);
// Forgets the waiting deletes of a document's mark (table, key): it was written afresh.
void ForgetMarkDeletes(platform::db::Connection& connection,
                       const std::pair<QString, QString>& mark);
// Whether a mark of workstation is one this workstation still has to delete: of a pending
// withdrawal's slot, or whose delete failed (readMark takes it for this workstation's).
bool PendingWorkstation(platform::db::Connection& connection, const QString& workstation);

}  // namespace core::marks
