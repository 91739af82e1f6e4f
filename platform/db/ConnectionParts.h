#pragma once

// What the connection (Connection.cpp) and its cursors (Cursor.cpp) share, and no other file
// uses.
#include <QString>
#include <QVariant>

#include "platform/db/ResultSet.h"

struct sqlite3_stmt;

namespace platform::db {

// Counts a statement's failure on this thread and keeps it as the last one.
void noteFailure(int code, const QString& message, const QString& path);
// Whether a brief try (BriefAttempt) is under way on this thread.
bool briefAttemptUnderWay();

QVariant columnValue(sqlite3_stmt* stmt, int i);
void describeColumns(sqlite3_stmt* stmt, ResultSet& result);
// Column name of an order key as the result names it: "[KONTRAHENCI.nazwa]" is the
// column "KONTRAHENCI.nazwa", "k.nazwa" the column "nazwa".
QString keyColumnName(const QString& column);

// How many of SQLite's instructions a statement a cursor steps runs between two looks at its
// limit (Connection::StepLimit): a look reads the thread's processor time.
constexpr int kInstructionsPerLook = 4096;

}  // namespace platform::db
