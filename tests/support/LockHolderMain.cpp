// A second program for the tests: takes the mark of a running copy on a database ("instance
// DATABASE LOGIN") or a scratch folder with a file in it ("scratch PARENT") as
// platform/files/LockedFiles does, or writes into a database as another workstation does
// ("writes DATABASE HOLD_MS PAUSE_MS": its write lock held HOLD_MS for each commit, PAUSE_MS
// between two; a PAUSE_MS below 0 commits once and writes no more). Prints its path (for the
// writer, once its first write lock is held) and waits to be killed.
#include <sqlite3.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <memory>

#include "platform/files/LockedFiles.h"

namespace {

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void sleepMs(int ms) {
    if (ms > 0)
        ::usleep(static_cast<useconds_t>(ms) * 1000);
}

// Each commit adds a row to a table of its own, so that the file and its journal change
// as under a real workstation's write, and a test can count the commits.
int writeLikeAWorkstation(const QString& database, int holdMs, int pauseMs) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READWRITE,
                        nullptr) != SQLITE_OK)
        return 1;
    sqlite3_busy_timeout(db, 60000);
    if (!exec(db,
              "CREATE TABLE IF NOT EXISTS zelm_other_workstation "
              "(id INTEGER PRIMARY KEY, at TEXT)"))
        return 1;
    bool first = true;
    for (;;) {
        if (!exec(db, "BEGIN IMMEDIATE"))
            return 1;
        if (!exec(db,
                  "INSERT INTO zelm_other_workstation (at) VALUES "
                  "(strftime('%Y-%m-%d %H:%M:%f', 'now'))"))
            return 1;
        if (first) {
            std::printf("%s\n", QFile::encodeName(database).constData());
            std::fflush(stdout);
            first = false;
        }
        sleepMs(holdMs);
        if (!exec(db, "COMMIT"))
            return 1;
        if (pauseMs < 0)
            break;
        sleepMs(pauseMs);
    }
    sqlite3_close(db);
    for (;;)
        ::pause();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3)
        return 2;
    if (args[1] == QLatin1String("writes") && args.size() >= 5)
        return writeLikeAWorkstation(args[2], args[3].toInt(), args[4].toInt());
    platform::files::InstanceFile instance;
    std::unique_ptr<platform::files::ScratchDir> scratch;
    QString path;
    if (args[1] == QLatin1String("instance")) {
        if (!instance.acquire(args[2]))
            return 1;
        instance.setLogin(args.value(3));
        path = instance.path();
    } else if (args[1] == QLatin1String("scratch")) {
        scratch = std::make_unique<platform::files::ScratchDir>(args[2]);
        if (!scratch->isValid())
            return 1;
        QFile copy(scratch->filePath(QStringLiteral("maszyny.mdb")));
        if (!copy.open(QIODevice::WriteOnly) || copy.write("SQLite format 3") < 0)
            return 1;
        copy.close();
        path = scratch->path();
    } else {
        return 2;
    }
    std::printf("%s\n", QFile::encodeName(path).constData());
    std::fflush(stdout);
    for (;;)
        ::pause();
}
