/*
 * Takes a path's device and inode from stat, which follows symbolic links.
 */
#include "platform/db/FileIdentity.h"

#include <sys/stat.h>

#include <QFile>

namespace platform::db {

FileIdentity FileIdentity::of(const QString& path) {
    struct stat info {};
    FileIdentity identity;
    // Any failure, not just a missing file, leaves exists false, and two such identities compare
    // equal.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return identity;
    identity.device = static_cast<quint64>(info.st_dev);
    identity.inode = static_cast<quint64>(info.st_ino);
    identity.exists = true;
    return identity;
}

}  // namespace platform::db
