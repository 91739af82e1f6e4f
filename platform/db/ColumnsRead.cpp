/*
 * Lists the columns a statement reads by preparing its translated text under a recording
 * authorizer, then finalizing it without a step.
 */
#include "platform/db/ColumnsRead.h"

#include <sqlite3.h>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace platform::db {

namespace {

// Answers SQLITE_OK to every action, so it records without refusing; a column read twice is kept
// once.
int noteRead(void* seen, int action, const char* table, const char* column, const char*,
             const char*) {
    if (action == SQLITE_READ && table)
        static_cast<std::set<ColumnRead>*>(seen)->emplace(QString::fromUtf8(table),
                                                          QString::fromUtf8(column ? column : ""));
    return SQLITE_OK;
}

}  // namespace

std::set<ColumnRead> columnsRead(Connection& connection, const QString& jetSql) {
    sqlite3* db = connection.handle();
    if (!db)
        throw DbError(QStringLiteral("Brak połączenia z bazą danych."), jetSql);
    const QByteArray utf8 = connection.translate(jetSql).toUtf8();
    std::set<ColumnRead> seen;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_set_authorizer(db, noteRead, &seen);
    const int rc =
        sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &stmt, nullptr);
    // Removed before any return or throw: it points at the local set.
    sqlite3_set_authorizer(db, nullptr, nullptr);
    // After a failed prepare this is null, which finalize ignores.
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)), jetSql, rc);
    return seen;
}

}  // namespace platform::db
