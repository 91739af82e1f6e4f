#include "platform/db/ProgramVfs.h"

#include <sqlite3.h>

#include <mutex>

#include "platform/clock/ProgramClock.h"

namespace platform::db {

namespace {

// The Unix epoch as a Julian day in milliseconds, SQLite's measure of time.
constexpr sqlite3_int64 kUnixEpochJulianMs = 210866760000000LL;
constexpr double kMsPerDay = 86400000.0;

sqlite3_vfs g_programVfs;

int currentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) {
    *now = kUnixEpochJulianMs + platform::clock::Now().toMSecsSinceEpoch();
    return SQLITE_OK;
}

int currentTime(sqlite3_vfs* vfs, double* now) {
    sqlite3_int64 ms = 0;
    currentTimeInt64(vfs, &ms);
    *now = static_cast<double>(ms) / kMsPerDay;
    return SQLITE_OK;
}

}  // namespace

void useProgramVfs() {
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_initialize();
        const sqlite3_vfs* machine = sqlite3_vfs_find(nullptr);
        if (!machine)
            return;
        // The machine's VFS in all but the clock: its files, locks and state (pAppData)
        // are shared with it.
        g_programVfs = *machine;
        g_programVfs.pNext = nullptr;
        g_programVfs.zName = "zelm-program-clock";
        g_programVfs.xCurrentTime = currentTime;
        if (g_programVfs.iVersion >= 2)
            g_programVfs.xCurrentTimeInt64 = currentTimeInt64;
        sqlite3_vfs_register(&g_programVfs, 1);
    });
}

}  // namespace platform::db
