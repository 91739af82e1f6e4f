#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

struct sqlite3;

namespace platform::db {

class Connection;

// How many statements of any connection failed on this thread because another connection
// held the lock for the whole busy timeout. A caller told only that a write failed (a quiet
// helper answered false) compares it with the count from before the write to tell whether
// the database was busy.
int busyFailuresOnThisThread();

// One wait per user action: once a statement of this thread has waited the whole busy
// timeout for another connection's lock in vain, every later statement that meets a lock
// fails with SQLITE_BUSY at once, so that an action of several statements stops after one
// wait instead of waiting again for each. The program calls forgetBusyWait when a new
// action begins (the clerk's next input); busyWaitedOut tells whether a wait has run out
// since.
bool busyWaitedOut();
void forgetBusyWait();
// How many waits ran out on this thread (the statements refused at once after one are not
// counted): a caller that told the clerk of one wait tells no statement refused after it.
int busyWaitsRunOut();
// How many actions began on this thread (calls of forgetBusyWait): what tells the clerk why
// an action failed tells each cause once per action, however many of its statements failed.
int actionsBegun();

// How long a wait for another connection's lock sleeps before its attempt-th try again
// (from 0): a few milliseconds, so that a lock held only for another workstation's commit is
// taken as soon as it is let go. SQLite's own busy timeout sleeps up to 100 ms between
// tries, far longer than such a lock lasts, and whoever waits behind the waiter (a reader
// behind a writer's pending lock) waits that long too.
int lockRetryDelayMs(int attempt);

// The same wait for a connection opened outside Connection (the backup's copy, another
// workstation in a benchmark): another connection's lock is tried again every few
// milliseconds up to timeoutMs. Without the one wait per action and the hooks.
void waitForLocksInShortSteps(sqlite3* db, int timeoutMs);

// What else a wait for another connection's lock does on this thread (the program shows
// the wait cursor meanwhile): begins is called when a statement starts waiting (the busy
// handler's first sleep), ends once that statement has ended, done or failed, so before
// the caller can tell the clerk why it failed. Neither may run events: a paint or a
// grid's fetch may be under the statement. Empty functions: nothing. Answers the hooks
// set before.
struct BusyWaitHooks {
    std::function<void()> begins;
    std::function<void()> ends;
};
BusyWaitHooks setBusyWaitHooks(BusyWaitHooks hooks);

// A statement of the database layer being run on this thread: the wait for a lock that it
// began ends with the outermost such scope. A wait outside any scope calls no hook.
class LockWaitScope {
    Q_DISABLE_COPY(LockWaitScope)

public:
    LockWaitScope();
    ~LockWaitScope();
};

// Every failure of a statement (or of an open) of this thread's connections is counted and
// the last one kept, so that a caller told only that a read or write failed (a quiet helper
// answered -1) can tell why: its SQLite result code (extended), SQLite's text and the file.
struct LastFailure {
    int code = 0;
    QString message;
    QString path;
};
int failuresOnThisThread();
LastFailure lastFailureOnThisThread();

// A try that the action around it must not notice (a write tried again while the program
// runs, between or at the start of the clerk's actions): while it lives, connection waits at
// most waitMs for another connection's lock and calls no wait hook; once it ends, the
// thread's counts of failures and of waits run out, its last failure and its one wait per
// action are as they were before it, so that a failed try is neither told nor shortens the
// waits of the action around it. Only for a connection with no cursor open
// (Connection::hasOpenCursors): a cursor read under the same short wait that met a lock there
// would cut the list the cursor feeds, whose owner tells it.
class BriefAttempt {
    Q_DISABLE_COPY(BriefAttempt)

public:
    BriefAttempt(Connection& connection, int waitMs);
    ~BriefAttempt();

private:
    Connection& m_connection;
    int m_timeoutMs;
    int m_busyFailures;
    int m_failures;
    bool m_waitedOut;
    int m_waitsRunOut;
    BusyWaitHooks m_hooks;
    LastFailure m_lastFailure;
};

}  // namespace platform::db
