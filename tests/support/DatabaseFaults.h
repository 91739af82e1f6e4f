#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/DatabaseBusy.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/Connection.h"
#include "tests/support/DamagedPages.h"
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

// The file's pages where table and its indexes begin (their root pages; its triggers have
// none).
inline QList<int> TableRootPages(platform::db::Connection& db, const char* table) {
    QList<int> pages;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db.handle(),
                       "SELECT rootpage FROM sqlite_master WHERE upper(tbl_name) = upper(?1) "
                       "AND rootpage > 0",
                       -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, table, -1, SQLITE_STATIC);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        pages << sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return pages;
}

// Damaged pages inside one table of the file at path (db's), the rest of the file sound: the
// first bytes of the table's and its indexes' root pages overwritten (db closed meanwhile
// and opened again). The cure writes the sound file back.
inline DatabaseFault DamagedTableFault(platform::db::Connection& db, const QString& path,
                                       const char* table) {
    auto sound = std::make_shared<QByteArray>();
    return {"damaged",
            [&db, path, table, sound] {
                const QList<int> pages = TableRootPages(db, table);
                const int pageSize =
                    db.select(QStringLiteral("PRAGMA page_size")).rows[0][0].toInt();
                *sound = FileBytes(path);
                QByteArray damaged = *sound;
                for (const int page : pages)
                    damaged.replace((page - 1) * pageSize, 8, QByteArray(8, '\xff'));
                RewriteFile(db, damaged);
            },
            [&db, sound] { RewriteFile(db, *sound); }, QStringLiteral("uszkodzony")};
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
