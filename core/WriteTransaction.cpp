#include "core/WriteTransaction.h"

#include "core/DMMaszynyUnit.h"
#include "core/DatabaseBusy.h"
#include "core/DatabaseErrors.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/Connection.h"

namespace core {

const QString WriteFailedMessage = QStringLiteral("Nie udało się zapisać zmian w bazie danych!");

namespace {

platform::db::Connection* connection() {
    return DMMaszyny ? DMMaszyny->SharedConnection() : nullptr;
}

void showFailure(const QString& text, const QString& details, bool busy) {
    if (busy)
        ShowAlert(AlertWarning, DatabaseBusyMessage);
    else if (!text.isEmpty())
        ShowAlert(AlertError, text, details);
}

// Begins a transaction of db (nested: a savepoint); false when there is no connection or
// the database refused the begin, told as a write's failure with text.
bool beginOrTell(platform::db::Connection* db, const QString& text) {
    if (!db) {
        showFailure(text, QString(), false);
        return false;
    }
    try {
        db->beginTransaction();
    } catch (const platform::db::DbError& error) {
        ShowWriteFailure(text, error);
        return false;
    }
    return true;
}

}  // namespace

void ShowWriteFailure(const QString& text, const platform::db::DbError& error) {
    if (!ShowDatabaseError(error, text))
        showFailure(text, error.message(), false);
}

WriteTransaction::WriteTransaction(QString failureText) : m_failureText(std::move(failureText)) {
    platform::db::Connection* db = connection();
    m_baseLevel = db ? db->transactionLevel() : 0;
    if (!beginOrTell(db, m_failureText))
        return;
    m_deferred.emplace();
    m_open = true;
}

WriteTransaction::~WriteTransaction() {
    rollback();
    m_deferred.reset();
}

bool WriteTransaction::commit() {
    if (!m_open)
        return false;
    try {
        connection()->commit();
    } catch (const platform::db::DbError& error) {
        // A refused commit leaves the transaction open: it is rolled back before the message.
        fail(error);
        return false;
    }
    m_open = false;
    m_deferred.reset();
    return true;
}

void WriteTransaction::fail() {
    rollback();
    if (!m_failures.tell(m_failureText))
        showFailure(m_failureText, QString(), false);
    m_deferred.reset();
}

void WriteTransaction::fail(const platform::db::DbError& error) {
    rollback();
    // A statement that met a busy database before the one that failed is the cause.
    if (!(m_failures.busy() ? m_failures.tell(m_failureText)
                            : ShowDatabaseError(error, m_failureText)))
        showFailure(m_failureText, error.message(), false);
    m_deferred.reset();
}

void WriteTransaction::cancel() {
    rollback();
    m_deferred.reset();
}

void WriteTransaction::rollback() {
    if (!m_open)
        return;
    m_open = false;
    if (platform::db::Connection* db = connection())
        RollBackTo(*db, m_baseLevel);
}

bool StartTransactionOrTell(const QString& failureText) {
    return beginOrTell(DMMaszyny ? &DMMaszyny->ADOConnection : nullptr, failureText);
}

void RollBackTo(platform::db::Connection& connection, int level) {
    while (connection.transactionLevel() > level) {
        const int before = connection.transactionLevel();
        try {
            connection.rollback();
        } catch (const platform::db::DbError&) {
        }
        if (connection.transactionLevel() >= before)
            break;
    }
}

}  // namespace core
