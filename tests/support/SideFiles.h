#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>

#include "platform/db/Connection.h"

// A database file with the side files SQLite keeps beside it (-journal, -wal, -shm), as
// other programs and crashed writers leave them.
namespace zelmtest {

inline const char* const kSideFileSuffixes[] = {"", "-journal", "-wal", "-shm"};

// The database file and each side file beside it, keyed by suffix ("" the file itself).
inline QMap<QString, QByteArray> FilesOf(const QString& path) {
    QMap<QString, QByteArray> files;
    for (const char* suffix : kSideFileSuffixes) {
        QFile file(path + QLatin1String(suffix));
        if (file.open(QIODevice::ReadOnly))
            files.insert(QLatin1String(suffix), file.readAll());
    }
    return files;
}

// Puts the file at source and its side files in place of those at target.
inline void CopyFiles(const QString& source, const QString& target) {
    for (const char* suffix : kSideFileSuffixes) {
        QFile::remove(target + QLatin1String(suffix));
        if (QFile::exists(source + QLatin1String(suffix))) {
            ASSERT_TRUE(
                QFile::copy(source + QLatin1String(suffix), target + QLatin1String(suffix)));
        }
    }
}

inline void RunSql(platform::db::Connection& db, const char* sql) {
    ASSERT_EQ(sqlite3_exec(db.handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db.handle());
}

// Puts at target what a writer killed in the middle of a transaction on source leaves: the
// file with the pages it spilled into it, and the hot journal of its old pages. insert
// writes 5000 rows of n(i), more pages than the writer's cache of two holds.
inline void PlaceKilledWriter(const QString& source, const QString& target, const char* insert) {
    platform::db::Connection writer;
    writer.open(source);
    const qint64 committed = QFileInfo(source).size();
    RunSql(writer, "PRAGMA cache_size = 2; BEGIN");
    RunSql(writer, (QByteArray("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                               "WHERE i < 5000) ") +
                    insert)
                       .constData());
    CopyFiles(source, target);
    RunSql(writer, "ROLLBACK");
    // The transaction wrote into the file itself, which only the journal can undo.
    EXPECT_GT(QFileInfo(target).size(), committed);
    EXPECT_TRUE(QFile::exists(target + QStringLiteral("-journal")));
}

// Puts at target what a program working on source in WAL mode leaves when it is killed:
// the file with a WAL header and its -wal holding the commits of script (run with the
// checkpoints off), without the -shm. source stays in WAL mode.
inline void PlaceKilledWalWriter(const QString& source, const QString& target, const char* script) {
    platform::db::Connection writer;
    writer.open(source);
    RunSql(writer, "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0");
    RunSql(writer, script);
    CopyFiles(source, target);
    QFile::remove(target + QStringLiteral("-shm"));
    EXPECT_TRUE(QFile::exists(target + QStringLiteral("-wal")));
}

}  // namespace zelmtest
