#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/Error.h"

// Zip archives (libzip): packing files at the highest compression and extracting one
// expected entry safely. Every failure, libzip's own included, is a ZipError.
namespace platform::files {

class ZipError : public platform::Error {
public:
    using Error::Error;
};

// The file being extracted could not be written (no room, no right): the archive itself
// may be sound.
class ZipWriteError : public ZipError {
public:
    using ZipError::ZipError;
};

// Told the share of the work done, 0 to 100.
using ZipProgress = std::function<void(int percent)>;

// Writes the archive anew with one entry per file, named after the file without its
// folder, deflated at level 9. An archive of that name is replaced only once the new one
// is complete. Refused: no files, a missing file, two files of the same name.
void CreateZip(const QString& archivePath, const QStringList& files,
               const ZipProgress& progress = {});

// The entry names in archive order.
QStringList ZipEntryNames(const QString& archivePath);

// The size of the entry entryName once extracted; -1 when the archive has no such entry.
qint64 ZipEntrySize(const QString& archivePath, const QString& entryName);

// False for names that could leave the target folder: empty, absolute ("/x", "C:x"),
// with a backslash or with a ".." part.
bool IsSafeEntryName(const QString& name);

// Writes the entry named entryName (a plain file name) to targetFile, through a
// temporary file beside it that replaces the target only when the entry was read in full
// and its checksum matched; nothing else of the archive is written. The whole archive is
// refused when any of its entry names is unsafe, or when it has no such entry; the entry
// is refused as damaged once its data yields more bytes than its headers declare (before
// more than that is written), or fewer. A target that cannot be written throws
// ZipWriteError.
void ExtractZipEntry(const QString& archivePath, const QString& entryName,
                     const QString& targetFile, const ZipProgress& progress = {});

}  // namespace platform::files
