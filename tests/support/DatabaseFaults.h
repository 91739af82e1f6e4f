#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/DatabaseBusy.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/Connection.h"
#include "tests/support/MessageRecorder.h"

namespace zelmtest {

// A fault of the database for a test: how to bring it on, how to take it away again, and
// what the box that tells its cause says.
struct DatabaseFault {
    const char* what;
    std::function<void()> fault;
    std::function<void()> cure;
    QString phrase;
};

// The two faults every save meets alike: another program holding the database file at path
// (other takes BEGIN EXCLUSIVE; db waits 200 ms for it) and db reopened read-only.
inline std::vector<DatabaseFault> LockedAndReadOnlyFaults(platform::db::Connection& db,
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

// A save a test runs under each fault: its name and the save, answering its result.
using FaultedSave = std::pair<const char*, std::function<int()>>;

// Runs every save under every fault, each as a new action of the clerk, and checks what a
// refused save owes: the answer refused and, once the fault is cured, one box that names the
// cause. unchanged then asserts that nothing was written (its argument names the fault and
// the save for the messages).
inline void ExpectEachSaveRefusedWithItsCause(
    const std::vector<DatabaseFault>& faults, const std::vector<FaultedSave>& saves, int refused,
    MessageRecorder& recorder, const std::function<void(const std::string& what)>& unchanged) {
    for (const DatabaseFault& c : faults) {
        for (const auto& [action, save] : saves) {
            const std::string what = std::string(c.what) + " " + action;
            platform::db::forgetBusyWait();
            c.fault();
            recorder.alerts.clear();

            EXPECT_EQ(save(), refused) << what;

            c.cure();
            const QStringList shown = recorder.alertTexts();
            ASSERT_EQ(shown.size(), 1) << what << ": " << shown.join(" / ").toStdString();
            EXPECT_TRUE(shown[0].contains(c.phrase)) << what << ": " << shown[0].toStdString();
            unchanged(what);
        }
    }
}

}  // namespace zelmtest
