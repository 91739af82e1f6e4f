// The loadable SQLite extension "polish_nocase": the connection's Polish case-insensitive
// collation (under its own name and as NOCASE) and Jet's LIKE, built from the connection's
// own source, for the sqlite3 shell and other tools that load extensions:
//     sqlite3 db/maszyny.mdb
//     sqlite> .load /path/to/polish_nocase
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include "platform/db/JetCollation.h"

// The entry point SQLite derives from the file name.
extern "C" __attribute__((visibility("default"))) int sqlite3_polishnocase_init(
    sqlite3* db, char** /*error*/, const sqlite3_api_routines* api) {
    SQLITE_EXTENSION_INIT2(api);
    platform::db::registerPolishText(db);
    return SQLITE_OK;
}
