#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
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

// Another program holding the database file at path: other takes BEGIN EXCLUSIVE; db waits
// 200 ms for it.
inline DatabaseFault LockedFault(platform::db::Connection& db, platform::db::Connection& other,
                                 const QString& path) {
    return {"locked",
            [&db, &other, path] {
                other.open(path);
                other.executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
                db.setBusyTimeout(200);
            },
            [&other] { other.close(); }, core::DatabaseBusyMessage};
}

// The two faults every save meets alike: another program holding the database file at path
// (LockedFault) and db reopened read-only.
inline std::vector<DatabaseFault> LockedAndReadOnlyFaults(platform::db::Connection& db,
                                                          platform::db::Connection& other,
                                                          const QString& path) {
    return {
        LockedFault(db, other, path),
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

// The same damage brought on while db stays open, so that what lives on its connection (a
// document session, temporary tables) goes on: the pages' first bytes are overwritten in the
// file and its change counter moved on, so that db reads them again at its next read. The cure
// writes the pages back the same way.
inline DatabaseFault DamagedInPlaceFault(platform::db::Connection& db, const char* table) {
    struct Pages {
        QList<qint64> offsets;
        QList<QByteArray> sound;
    };
    auto pages = std::make_shared<Pages>();
    const auto nextChange = [](QFile& file) {
        file.seek(24);
        const QByteArray bytes = file.read(4);
        quint32 counter = 0;
        for (const char byte : bytes)
            counter = (counter << 8) | static_cast<quint8>(byte);
        ++counter;
        const char moved[4] = {static_cast<char>(counter >> 24), static_cast<char>(counter >> 16),
                               static_cast<char>(counter >> 8), static_cast<char>(counter)};
        file.seek(24);
        file.write(moved, 4);
    };
    return {"damaged",
            [&db, table, pages, nextChange] {
                const int pageSize =
                    db.select(QStringLiteral("PRAGMA page_size")).rows[0][0].toInt();
                pages->offsets.clear();
                pages->sound.clear();
                QFile file(db.path());
                ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                for (const int page : TableRootPages(db, table)) {
                    const qint64 offset = static_cast<qint64>(page - 1) * pageSize;
                    file.seek(offset);
                    pages->offsets << offset;
                    pages->sound << file.read(8);
                    file.seek(offset);
                    file.write(QByteArray(8, '\xff'));
                }
                nextChange(file);
            },
            [&db, pages, nextChange] {
                if (pages->offsets.isEmpty())
                    return;
                QFile file(db.path());
                ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                for (int i = 0; i < pages->offsets.size(); ++i) {
                    file.seek(pages->offsets[i]);
                    file.write(pages->sound[i]);
                }
                nextChange(file);
                pages->offsets.clear();
            },
            QStringLiteral("uszkodzony")};
}

// The two faults a read meets: another program's lock on the file at path (LockedFault) and
// damaged pages of table while db stays open (DamagedInPlaceFault).
inline std::vector<DatabaseFault> LockedAndDamagedFaults(platform::db::Connection& db,
                                                         platform::db::Connection& other,
                                                         const QString& path, const char* table) {
    return {LockedFault(db, other, path), DamagedInPlaceFault(db, table)};
}

// Brings on the fault as a new action of the clerk (no wait of an earlier one run out), the
// boxes recorded so far forgotten.
inline void BringOn(const DatabaseFault& fault, MessageRecorder& recorder) {
    fault.fault();
    platform::db::forgetBusyWait();
    recorder.alerts.clear();
    recorder.messages.clear();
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
