#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QString>
#include <string>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

namespace zelmtest {

// Checks that db carries no transaction and no lock after a failure: it is outside any
// transaction as SQLite sees it too, another connection that waits for nothing (busy timeout
// 0) takes the file's exclusive lock, and db's own write transaction begins and commits (into
// a table of its own, made when missing).
inline void ExpectNoTransactionLeft(platform::db::Connection& db, const std::string& what) {
    EXPECT_EQ(db.transactionLevel(), 0) << what;
    EXPECT_TRUE(sqlite3_get_autocommit(db.handle())) << what << ": a transaction left open";
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(db.path()).constData(), &other,
                              SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    sqlite3_busy_timeout(other, 0);
    EXPECT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK)
        << what << ": " << sqlite3_errmsg(other);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    try {
        platform::db::Transaction transaction(db);
        db.executeScript(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS zelm_test_writes (id INTEGER PRIMARY KEY, x TEXT)"));
        db.execute(QStringLiteral("INSERT INTO zelm_test_writes (x) VALUES ('zapis')"));
        transaction.commit();
    } catch (const platform::db::DbError& e) {
        ADD_FAILURE() << what << ": the next write failed: " << e.message().toStdString();
    }
    EXPECT_TRUE(sqlite3_get_autocommit(db.handle())) << what;
}

}  // namespace zelmtest
