#include "platform/db/Transaction.h"

#include <QDebug>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace platform::db {

Transaction::Transaction(Connection& connection, TransactionMode mode) : m_connection(connection) {
    m_connection.beginTransaction(mode);
    m_open = true;
}

Transaction::~Transaction() {
    if (!m_open)
        return;
    try {
        rollback();
    } catch (const DbError& e) {
        qWarning().noquote() << "Rollback failed:" << e.message();
    }
}

void Transaction::commit() {
    if (!m_open)
        throw DbError(QStringLiteral("Brak aktywnej transakcji"));
    // A commit that fails leaves the guard open: the destructor rolls back what is left
    // (nothing when the connection rolled back the refused COMMIT itself).
    m_connection.commit();
    m_open = false;
}

void Transaction::rollback() {
    if (!m_open)
        return;
    m_open = false;
    // A transaction that SQLite or a failed commit has ended leaves nothing to undo.
    if (m_connection.transactionLevel() > 0)
        m_connection.rollback();
}

}  // namespace platform::db
