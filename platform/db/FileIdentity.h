#pragma once

#include <QString>

namespace platform::db {

// Which file a path names on its file system (device and inode). A file put in place of
// another under the same name (a restored backup, written beside and renamed over it) has
// another identity, while the old file lives on, unlinked, for those who hold it open.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool exists = false;

    static FileIdentity of(const QString& path);
    bool operator==(const FileIdentity& other) const {
        return exists == other.exists && device == other.device && inode == other.inode;
    }
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};

}  // namespace platform::db
