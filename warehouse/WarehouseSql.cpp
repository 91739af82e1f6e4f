/*
 * Wraps the shared data module's connection in a scoped write lock and adds helpers for literals,
 * number parsing, statements and single-row reads. The lock begins its transaction in the
 * constructor, and one flag records whether that transaction is still the object's to end. Callers
 * check the flag, write, then commit; leaving the scope without a commit rolls the writes back.
 */
#include "warehouse/WarehouseSql.h"

#include "core/DMMaszynyUnit.h"
#include "core/DatabaseBusy.h"
#include "core/DatabaseErrors.h"
#include "core/DocumentSession.h"
#include "core/uLogApp.h"
#include "platform/db/ChangeJournal.h"
#include "platform/db/DbError.h"
#include "platform/db/SystemFormats.h"

namespace warehouse {

WarehouseWriteLock::WarehouseWriteLock() {
    if (!core::DMMaszyny)
        return;
    try {
        core::DMMaszyny->ADOConnection.beginTransaction();
    } catch (const platform::db::DbError& e) {
        m_busy = core::IsDatabaseBusy(e);
        return;
    }
    m_acquired = true;
}

WarehouseWriteLock::~WarehouseWriteLock() {
    if (!m_acquired)
        return;
    try {
        core::DMMaszyny->ADOConnection.rollback();
    } catch (const platform::db::DbError&) {
    }
}

bool WarehouseWriteLock::acquiredOrCauseShown() const {
    // The order matters: the general busy alert appears only when tell() returns false, so one
    // failure is not reported twice.
    if (!m_acquired && !m_failures.tell() && m_busy)
        core::ShowAlert(core::AlertWarning, core::DatabaseBusyMessage);
    return m_acquired;
}

bool WarehouseWriteLock::commit() {
    if (!m_acquired)
        return false;
    // Cleared before the attempt, so the destructor does not roll back again whichever way the
    // commit ends.
    m_acquired = false;
    try {
        core::DMMaszyny->ADOConnection.commit();
        return true;
    } catch (const platform::db::DbError& e) {
        m_busy = core::IsDatabaseBusy(e);
        try {
            core::DMMaszyny->ADOConnection.rollback();
        } catch (const platform::db::DbError&) {
        }
        // A document another workstation took over: the write was refused whole, told now
        // that nothing is locked.
        if (e.code() == platform::db::DocumentTakenOverCode)
            core::ShowDatabaseError(e);
        return false;
    }
}

bool WarehouseWriteLock::commitMarked(const QString& table, const QString& id) {
    // A new document that cannot be marked open is not made: another workstation could
    // open it under the clerk's hands.
    if (m_acquired && !core::MarkDocumentOpen(table, id)) {
        // The rollback below ends the transaction, so the destructor must find nothing left to
        // undo. m_busy stays false on this path.
        m_acquired = false;
        try {
            core::DMMaszyny->ADOConnection.rollback();
        } catch (const platform::db::DbError&) {
        }
        return false;
    }
    // Without the lock, this is reached with no mark attempted, and commit() returns false.
    return commit();
}

QString IdLiteral(const QString& id) {
    return core::QuoteByType(id.trimmed(), core::TD_CALKOWITA);
}

double ToNumber(const QString& text) {
    double value = 0;
    // Unparsable text and a real zero give the same result, so callers cannot tell them apart.
    return platform::db::parseNumber(text, value, true) ? value : 0.0;
}

bool ExecQuery(const QString& sql) {
    // DoExecQuery signals success with 0.
    return core::DMMaszyny && core::DMMaszyny->auZELM.DoExecQuery(sql) == 0;
}

int SelectRowSilent(core::TStringMap& map, const QString& sql) {
    map.clear();
    if (!core::DMMaszyny)
        return -1;
    platform::db::Query* shared = core::DMMaszyny->SharedSelectQuery();
    if (!shared)
        return -1;
    try {
        platform::db::Query& query = *shared;
        // The query object is shared, so an earlier read is closed before its SQL is replaced.
        query.close();
        query.setSql(sql);
        query.open();
        if (query.recordCount() > 0) {
            query.first();
            core::RecordToMap(query, &map);
        }
        // Three matching records return 3, though map holds only the first; no match returns 0
        // with map empty.
        return query.recordCount();
    } catch (const platform::db::DbError& e) {
        // A fault of the database is told; a failing statement stays quiet.
        core::ShowDatabaseError(e);
        return -1;
    }
}

}  // namespace warehouse
