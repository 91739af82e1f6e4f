#pragma once

#include <QString>
#include <functional>

#include "platform/db/DbError.h"

namespace platform::db {

class Connection;

// A failure of the copy that readUntouched reads in place of the file: the folder it was
// given could not take it (no room, no right to write). The file itself is not at fault.
class CopyWriteError : public DbError {
public:
    using DbError::DbError;
};

// Reads the database file at path before any connection writes into it, so that the file
// and its side files (-journal, -wal, -shm) stay byte for byte whatever it holds: read gets
// a connection to
// - the file itself, opened read-only, when no -wal lies beside it and a plain read of its
//   header shows a file with a rollback journal (bytes 18 and 19 are 1), whatever -journal
//   or -shm lies beside it: SQLite reads past another connection's live journal, ignores an
//   empty one and the -shm of a WAL the file no longer uses. It takes the locks of every
//   reader: another connection's write lock is waited for up to busyTimeoutMs, then
//   SQLITE_BUSY. No -shm is created should the file turn to WAL mode meanwhile;
// - otherwise (a -wal, a WAL file's header, a hot journal, or a WAL met on the file itself)
//   a copy of the file and of its -journal and -wal (never -shm, which SQLite rebuilds) in
//   the folder scratchFolder answers for the bytes to copy, opened for writing so that
//   SQLite recovers the copy as it would the file: a hot journal rolled back, the WAL's
//   commits read. The files keep their size and times from before the copy to after it,
//   else it is taken again (another connection writes them) for up to busyTimeoutMs, then
//   SQLITE_BUSY. A folder that cannot take the copy (or none, an empty answer) is a
//   CopyWriteError.
// A file without SQLite's header and with no side file is no database (SQLITE_NOTADB) and
// is not opened. Failures are DbErrors with SQLite's result code.
void readUntouched(const QString& path, int busyTimeoutMs,
                   const std::function<QString(qint64 bytes)>& scratchFolder,
                   const std::function<void(Connection&)>& read);

// The steps of readUntouched, for a test that watches them or acts between two of them as
// another program would.
enum class UntouchedStep {
    OpeningFile,  // the header and the side files were looked at; the file is opened next
    Copying,      // the file is copied (its copy is read in its place)
};
// Sets what readUntouched calls at each of its steps on this thread (nothing: an empty
// function); answers what was set before.
std::function<void(UntouchedStep)> watchUntouchedRead(std::function<void(UntouchedStep)> watch);

}  // namespace platform::db
