#pragma once

#include "platform/db/Connection.h"

namespace platform::db {

// A transaction of a connection that is rolled back unless committed: when the scope
// ends early (a return, an exception), the writes made in it are undone. Nested guards
// become savepoints of the outer transaction (see Connection::beginTransaction).
//
//     Transaction transaction(connection);
//     connection.execute(...);
//     transaction.commit();
class Transaction {
public:
    // Begins the transaction (one that writes unless mode says it only reads, see
    // TransactionMode); throws DbError when it cannot.
    explicit Transaction(Connection& connection, TransactionMode mode = TransactionMode::Writes);
    // Rolls back when still open; a failing rollback is logged, never thrown.
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Commits; throws DbError when the database refuses (the transaction is then closed
    // and the destructor rolls back whatever is left).
    void commit();
    // Rolls back now (so that a message can be shown after it); throws DbError on failure.
    void rollback();
    bool isOpen() const { return m_open; }

private:
    Connection& m_connection;
    bool m_open = false;
};

}  // namespace platform::db
