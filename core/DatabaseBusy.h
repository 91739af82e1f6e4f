#pragma once

#include <sqlite3.h>

#include <QString>

#include "platform/db/DbError.h"

namespace core {

// A write that waited for another workstation's write lock as long as the busy timeout
// allows and then gave up.
inline const QString DatabaseBusyMessage =
    QStringLiteral("Baza danych jest zajęta przez inne stanowisko. Spróbuj ponownie za chwilę.");

// Whether the failure is that wait running out.
inline bool IsDatabaseBusy(const platform::db::DbError& error) {
    return (error.code() & 0xff) == SQLITE_BUSY;
}

}  // namespace core
