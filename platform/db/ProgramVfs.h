#pragma once

namespace platform::db {

// Makes SQLite's clock the program's: registers, once, as SQLite's default, a VFS that is the
// machine's default one but reads the time from platform::clock::Now(), so that 'now' in SQL
// (date('now', 'localtime'), CURRENT_DATE, the schema's defaults and views) is the program's
// today, pinned with it. Called before a connection opens; idempotent and thread-safe.
void useProgramVfs();

}  // namespace platform::db
