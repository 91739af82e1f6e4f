#include "platform/db/ReadOnlySelect.h"

#include <sqlite3.h>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace platform::db {

bool isReadOnlySelect(Connection& connection, const QString& jetSql) {
    sqlite3* db = connection.handle();
    if (!db)
        return false;
    QByteArray utf8;
    try {
        utf8 = connection.translate(jetSql).toUtf8();
    } catch (const DbError&) {
        return false;
    }
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    const int rc =
        sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &stmt, &tail);
    bool ok = rc == SQLITE_OK && stmt && sqlite3_stmt_readonly(stmt) != 0 &&
              sqlite3_column_count(stmt) > 0;
    // Only blanks and closing ";" may follow the statement.
    for (const char* c = tail; ok && c && c < utf8.constData() + utf8.size(); ++c)
        if (*c != ' ' && *c != '\t' && *c != '\r' && *c != '\n' && *c != ';')
            ok = false;
    sqlite3_finalize(stmt);
    return ok;
}

}  // namespace platform::db
