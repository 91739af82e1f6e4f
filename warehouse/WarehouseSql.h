#pragma once

#include <QString>

#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/TStringMap.h"

// Small pieces shared by the warehouse's units: the write lock, literals and silent reads.
namespace warehouse {

// Holds the database's write lock from its construction until commit() or its end (which
// rolls back). Outside a transaction it begins one that takes the lock at once, waiting
// for another workstation's writer; inside the caller's transaction, whose begin took the
// lock already, it opens a savepoint of it. What is read afterwards stays true until the
// outermost transaction ends. The messages that ask nothing, shown while it lives, wait
// until it has ended, so that no box stays open while the lock is held.
class WarehouseWriteLock {
public:
    WarehouseWriteLock();
    ~WarehouseWriteLock();
    WarehouseWriteLock(const WarehouseWriteLock&) = delete;
    WarehouseWriteLock& operator=(const WarehouseWriteLock&) = delete;

    // False when there is no connection or the lock could not be had.
    bool acquired() const { return m_acquired; }
    // acquired(); when the lock was not had because of the database (busy, read-only,
    // damaged), says why first.
    bool acquiredOrCauseShown() const;
    // The lock was not had, or the commit was refused, because another workstation held
    // the database for the whole wait; the caller says so with core::DatabaseBusyMessage.
    bool busy() const { return m_busy; }
    // Keeps the writes (for a savepoint: hands them to the caller's transaction). False when
    // the commit failed: everything is rolled back then, and a write refused because its
    // document was taken over on another workstation is told.
    bool commit();
    // For a new document: marks it open for the document session that creates it
    // (core::MarkDocumentOpen), in the transaction that makes it visible to other
    // workstations, then commits. A mark that cannot be written rolls back (false).
    bool commitMarked(const QString& table, const QString& id);

private:
    // Ends after the destructor's rollback: the messages come after the release.
    core::DeferredMessages m_deferred;
    // Taken before the lock is asked for: why it was not had.
    core::DatabaseFailureMark m_failures;
    bool m_acquired = false;
    bool m_busy = false;
};

// An id that may be blank for an SQL statement (CONTRIBUTING, "SQL literals"): the number
// itself, 0 when empty, a text literal otherwise.
QString IdLiteral(const QString& id);
// A number read from a field text (either decimal separator); 0 when it is none.
double ToNumber(const QString& text);
// Runs sql with no transaction of its own; false when it fails or there is no data module.
bool ExecQuery(const QString& sql);
// The first row of sql into map (emptied first); the record count, or -1 when there is no
// data module or the query fails. Shows nothing but the cause of a fault of the database
// (core::ShowDatabaseError: busy, read-only, damaged, ...); a check that reads with it tells
// "could not read" from "no row" by the answer -1 or a core::DatabaseFailureMark.
int SelectRowSilent(core::TStringMap& map, const QString& sql);

}  // namespace warehouse
