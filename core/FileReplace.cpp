/*
 * Replaces files by filling a scratch file and moving it over the target. Both public functions
 * resolve their paths and pass replaceWith a callback that writes the content; replaceWith alone
 * handles the scratch file, the flush to disk and the move.
 */
#include "core/FileReplace.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <functional>

#include "core/uConst.h"
#include "platform/files/LockedFiles.h"
#include "platform/files/Zip.h"

namespace core {

namespace {

// Writes what fill gives into a new file beside target and moves it over target once whole.
bool replaceWith(const QString& target, const std::function<bool(QFile& out)>& fill,
                 QString* error) {
    const auto failed = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // The same directory keeps the move within one file system. Until auto-removal is switched
    // off, each early return deletes the scratch file through the destructor.
    QTemporaryFile scratch(QFileInfo(target).absolutePath() + QLatin1Char('/') +
                           platform::files::ScratchPrefix + QStringLiteral("XXXXXX"));
    if (!scratch.open())
        return failed(scratch.errorString());
    if (!fill(scratch))
        return failed(scratch.errorString());
    // flush hands Qt's buffer to the system and fsync then forces it to disk. Moving first could
    // leave an incomplete target after a crash.
    if (!scratch.flush() || ::fsync(scratch.handle()) != 0)
        return failed(scratch.errorString());
    scratch.close();
    try {
        platform::files::MoveFileIntoPlace(scratch.fileName(), target);
    } catch (const platform::files::ZipError& e) {
        return failed(e.message());
    }
    // Only after a successful move, since the scratch name no longer belongs to this object.
    scratch.setAutoRemove(false);
    return true;
}

}  // namespace

bool CopyFileOver(const QString& source, const QString& target, QString* error) {
    const QString from = ProgramPath(source);
    const QString to = ProgramPath(target);
    const QFileInfo sourceFile(from);
    const QFileInfo targetFile(to);
    // The existence check matters: canonicalFilePath is empty for a missing file, so two missing
    // files would compare as equal.
    if (targetFile.exists() && sourceFile.canonicalFilePath() == targetFile.canonicalFilePath())
        return true;
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = in.errorString();
        return false;
    }
    QString readError;
    const bool copied = replaceWith(
        to,
        [&in, &readError](QFile& out) {
            for (;;) {
                const QByteArray block = in.read(1 << 20);
                // Checked before the empty block, because a failed read also returns no bytes and
                // would pass for the end of the file.
                if (in.error() != QFileDevice::NoError) {
                    readError = in.errorString();
                    return false;
                }
                if (block.isEmpty())
                    return true;
                if (out.write(block) != block.size())
                    return false;
            }
        },
        error);
    // replaceWith reports the scratch file's error, which says nothing about a failed read of the
    // source.
    if (!copied && error && !readError.isEmpty())
        *error = readError;
    return copied;
}

bool WriteFileOver(const QString& target, const QByteArray& bytes, QString* error) {
    return replaceWith(
        ProgramPath(target), [&bytes](QFile& out) { return out.write(bytes) == bytes.size(); },
        error);
}

}  // namespace core
