#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "core/DatabaseBusy.h"
#include "platform/db/Connection.h"

namespace zelmtest {

// A fault of the database for a test: how to bring it on, how to take it away again, and
// what the box that tells its cause says.
struct TDatabaseFault {
    const char* what;
    std::function<void()> fault;
    std::function<void()> cure;
    QString phrase;
};

// The two faults every save meets alike: another program holding the database file at path
// (other takes BEGIN EXCLUSIVE; db waits 200 ms for it) and db reopened read-only.
inline std::vector<TDatabaseFault> LockedAndReadOnlyFaults(platform::db::Connection& db,
                                                           platform::db::Connection& other,
                                                           const QString& path) {
    return {
        {"locked",
         [&db, &other, path] {
             other.open(path);
             other.executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
             db.setBusyTimeout(200);
         },
         [&other] { other.close(); }, core::DatabaseBusyMessage},
        {"read-only", [&db, path] { db.open(path, false, true); }, [&db, path] { db.open(path); },
         QStringLiteral("tylko do odczytu")},
    };
}

}  // namespace zelmtest
