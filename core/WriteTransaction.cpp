/*
 * Wraps a write in a transaction on the data module's connection: the constructor begins it,
 * commit ends it, and every other way out rolls it back. An optional SaveCheck is verified just
 * after the begin and settled just before the commit, both within the transaction. Failures are
 * rolled back first and told afterwards, or thrown to the caller when m_throws is set.
 */
#include "core/WriteTransaction.h"

#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/SaveCheck.h"
#include "platform/db/Connection.h"

namespace core {

const QString WriteFailedMessage = QStringLiteral("Nie udało się zapisać zmian w bazie danych!");

namespace {

// An empty text means no message at all, so the details are dropped too.
void showFailure(const QString& text, const QString& details) {
    if (!text.isEmpty())
        ShowAlert(AlertError, text, details);
}

}  // namespace

void ShowWriteFailure(const QString& text, const platform::db::DbError& error) {
    if (!ShowDatabaseError(error, text))
        showFailure(text, error.message());
}

WriteTransaction::WriteTransaction(QString failureText) : m_failureText(std::move(failureText)) {
    begin();
}

WriteTransaction::WriteTransaction(SaveCheck* check, const QStringList& columns,
                                   QString failureText)
    : m_failureText(std::move(failureText)) {
    // When begin fails it has already told the cause; without a check the transaction simply stays
    // open for the caller.
    if (!begin() || !check)
        return;
    try {
        if (check->verify(columns)) {
            // Set only after a successful verify, so commit never settles a check that did not
            // pass.
            m_check = check;
            return;
        }
    } catch (const platform::db::DbError& error) {
        fail(error);
        return;
    }
    m_stopped = true;
    cancel();
}

WriteTransaction::WriteTransaction(const ColumnChanges* changes, QString failureText)
    : WriteTransaction(changes ? changes->check() : nullptr,
                       changes ? changes->columns() : QStringList(), std::move(failureText)) {}

WriteTransaction::WriteTransaction(ThrowFailuresTag) : m_throws(true) {
    begin();
}

WriteTransaction::~WriteTransaction() {
    rollback();
    m_deferred.reset();
}

bool WriteTransaction::begin() {
    m_connection = DMMaszyny ? &DMMaszyny->ADOConnection : nullptr;
    // The level found here is the floor for rollback: if the caller already has one transaction
    // open, it is 1, and only what was begun above it is undone.
    m_baseLevel = m_connection ? m_connection->transactionLevel() : 0;
    try {
        // A missing connection is thrown as a DbError so that it takes the same path as a refused
        // begin.
        if (!m_connection)
            throw platform::db::DbError(QStringLiteral("Brak połączenia z bazą danych"));
        m_connection->beginTransaction();
    } catch (const platform::db::DbError& error) {
        if (m_throws)
            throw;
        ShowWriteFailure(m_failureText, error);
        return false;
    }
    m_deferred.emplace();
    m_open = true;
    return true;
}

bool WriteTransaction::commit() {
    if (!m_open)
        return false;
    try {
        if (m_check && !m_check->settle()) {
            m_stopped = true;
            cancel();
            return false;
        }
        m_connection->commit();
    } catch (const platform::db::DbError& error) {
        // A settle or commit refused leaves the transaction open: it is rolled back before the
        // message.
        if (m_throws) {
            cancel();
            throw;
        }
        fail(error);
        return false;
    }
    // Cleared only after the commit succeeded; from then on the destructor's rollback does
    // nothing.
    m_open = false;
    m_deferred.reset();
    return true;
}

void WriteTransaction::fail() {
    fail(m_failureText);
}

void WriteTransaction::fail(const QString& text, AlertKind kind) {
    rollback();
    if (!m_failures.tell(text) && !text.isEmpty())
        ShowAlert(kind, text);
    m_deferred.reset();
}

void WriteTransaction::fail(const platform::db::DbError& error) {
    rollback();
    // A statement that met a busy database before the one that failed is the cause.
    if (!(m_failures.busy() ? m_failures.tell(m_failureText)
                            : ShowDatabaseError(error, m_failureText)))
        showFailure(m_failureText, error.message());
    m_deferred.reset();
}

void WriteTransaction::cancel() {
    rollback();
    m_deferred.reset();
}

void WriteTransaction::rollback() {
    if (!m_open)
        return;
    // Cleared first, so a repeated call, such as the destructor's after fail, returns at once.
    m_open = false;
    RollBackTo(*m_connection, m_baseLevel);
}

void RollBackTo(platform::db::Connection& connection, int level) {
    while (connection.transactionLevel() > level) {
        const int before = connection.transactionLevel();
        try {
            connection.rollback();
        } catch (const platform::db::DbError&) {
        }
        // A rollback that did not lower the level would repeat forever, so the loop gives up. From
        // level 3 to 1 it normally runs twice; an error is swallowed and only the level decides
        // whether to go on.
        if (connection.transactionLevel() >= before)
            break;
    }
}

}  // namespace core
