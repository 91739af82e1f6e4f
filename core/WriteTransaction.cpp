#include "core/WriteTransaction.h"

#include "core/DMMaszynyUnit.h"
#include "core/DatabaseBusy.h"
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

}  // namespace

void ShowWriteFailure(const QString& text, const platform::db::DbError& error) {
    showFailure(text, error.message(), IsDatabaseBusy(error));
}

WriteTransaction::WriteTransaction(QString failureText, bool immediate)
    : m_failureText(std::move(failureText)) {
    platform::db::Connection* db = connection();
    if (!db) {
        showFailure(m_failureText, QString(), false);
        return;
    }
    m_baseLevel = db->transactionLevel();
    m_busyAtBegin = platform::db::BusyFailuresOnThisThread();
    try {
        db->beginTransaction(immediate);
    } catch (const platform::db::DbError& error) {
        ShowWriteFailure(m_failureText, error);
        return;
    }
    m_deferred.emplace();
    m_open = true;
}

WriteTransaction::~WriteTransaction() {
    rollback();
    m_deferred.reset();
}

bool WriteTransaction::Commit() {
    if (!m_open)
        return false;
    try {
        connection()->commit();
    } catch (const platform::db::DbError& error) {
        // A refused commit leaves the transaction open: it is rolled back before the message.
        Fail(error);
        return false;
    }
    m_open = false;
    m_deferred.reset();
    return true;
}

void WriteTransaction::Fail() {
    const bool busy = busySinceBegin();
    rollback();
    showFailure(m_failureText, QString(), busy);
    m_deferred.reset();
}

void WriteTransaction::Fail(const platform::db::DbError& error) {
    const bool busy = IsDatabaseBusy(error) || busySinceBegin();
    rollback();
    showFailure(m_failureText, error.message(), busy);
    m_deferred.reset();
}

void WriteTransaction::Cancel() {
    rollback();
    m_deferred.reset();
}

bool WriteTransaction::busySinceBegin() const {
    return platform::db::BusyFailuresOnThisThread() > m_busyAtBegin;
}

void WriteTransaction::rollback() {
    if (!m_open)
        return;
    m_open = false;
    if (platform::db::Connection* db = connection())
        RollBackTo(*db, m_baseLevel);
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
