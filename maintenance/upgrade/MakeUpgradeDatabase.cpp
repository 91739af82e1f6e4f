// Writes the upgrade database "data/zelmupg.mdb" at build time from the script of its
// steps: zelm-makeupg SCRIPT OUTPUT. The file is written beside the output and moved over
// it only when the whole script ran.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

// Runs the script into a temporary file, then renames that to the output; returns 2 for wrong
// usage, 1 for a failure and 0 when done.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: zelm-makeupg SCRIPT OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "zelm-makeupg: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::ostringstream script;
    script << in.rdbuf();

    const fs::path output(argv[2]);
    std::error_code ec;
    if (output.has_parent_path())
        fs::create_directories(output.parent_path(), ec);
    const fs::path temporary = output.string() + ".tmp";
    // A file left by a broken run would otherwise be opened with its tables already in it.
    fs::remove(temporary, ec);

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(temporary.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        std::cerr << "zelm-makeupg: cannot create " << temporary << ": " << sqlite3_errmsg(db)
                  << "\n";
        // SQLite hands back a handle even when opening fails, and it still has to be closed.
        sqlite3_close(db);
        return 1;
    }
    // The script runs as one transaction, so it must hold no BEGIN or COMMIT of its own and must
    // end its last statement with a semicolon. The newline keeps a closing "--" comment from
    // swallowing COMMIT.
    const std::string sql = "BEGIN;\n" + script.str() + "\nCOMMIT;";
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::cerr << "zelm-makeupg: " << argv[1] << ": " << (error ? error : "error") << "\n";
        sqlite3_free(error);
        sqlite3_close(db);
        fs::remove(temporary, ec);
        return 1;
    }
    // Closed before the rename, so that the file is moved complete and no longer open.
    sqlite3_close(db);
    fs::rename(temporary, output, ec);
    if (ec) {
        std::cerr << "zelm-makeupg: cannot write " << output << ": " << ec.message() << "\n";
        return 1;
    }
    return 0;
}
