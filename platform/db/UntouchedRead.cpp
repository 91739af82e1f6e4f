#include "platform/db/UntouchedRead.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <array>
#include <utility>

#include "platform/db/Connection.h"

namespace platform::db {

namespace {

// The side files SQLite keeps beside a database, and those of them a copy takes with it:
// the shared memory of a WAL is rebuilt from the WAL itself.
const std::array<QLatin1String, 3> kSideFiles = {QLatin1String("-journal"), QLatin1String("-wal"),
                                                 QLatin1String("-shm")};
const std::array<QLatin1String, 3> kCopiedFiles = {QLatin1String(""), QLatin1String("-journal"),
                                                   QLatin1String("-wal")};

constexpr int kHeaderSize = 100;
constexpr int kRetryMs = 20;

thread_local std::function<void(UntouchedStep)> stepWatch;

void reached(UntouchedStep step) {
    if (stepWatch)
        stepWatch(step);
}

// What stat tells of a file, to see whether another connection wrote it meanwhile.
struct Stamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const Stamp& o) const {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

Stamp stampOf(const QString& path) {
    struct stat info {};
    Stamp stamp;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modified = info.st_mtim;
    stamp.changed = info.st_ctim;
    return stamp;
}

std::array<Stamp, 3> stampsOf(const QString& path) {
    std::array<Stamp, 3> stamps;
    for (size_t i = 0; i < kCopiedFiles.size(); ++i)
        stamps[i] = stampOf(path + kCopiedFiles[i]);
    return stamps;
}

[[noreturn]] void unreadable(const QString& path, const QString& why, int code) {
    throw DbError(QStringLiteral("Nie można odczytać pliku '%1': %2").arg(path, why), QString(),
                  code);
}

// The file's header, read as a plain file (empty when the file is shorter than a header).
QByteArray headerOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        unreadable(path, file.errorString(), SQLITE_CANTOPEN);
    const QByteArray header = file.read(kHeaderSize);
    if (file.error() != QFileDevice::NoError)
        unreadable(path, file.errorString(), SQLITE_IOERR_READ);
    return header.size() == kHeaderSize ? header : QByteArray();
}

bool isSqliteHeader(const QByteArray& header) {
    return header.startsWith(QByteArray("SQLite format 3", 16));
}

// Bytes 18 and 19, the file format versions for writing and reading: 1 for a rollback
// journal, 2 for a WAL.
bool isRollbackHeader(const QByteArray& header) {
    return isSqliteHeader(header) && header.at(18) == 1 && header.at(19) == 1;
}

// Whether the file is (or has turned) one whose WAL only a copy may read: a -wal beside it,
// or a header that is SQLite's but not a rollback journal's.
bool walOrUnknown(const QString& path, const QByteArray& header) {
    return QFileInfo::exists(path + QLatin1String("-wal")) ||
           (isSqliteHeader(header) && !isRollbackHeader(header));
}

// Copies source to target; false when source is gone (another connection removed its
// journal meanwhile).
bool copyFile(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (!QFileInfo::exists(source))
            return false;
        unreadable(source, in.errorString(), SQLITE_CANTOPEN);
    }
    QFile out(target);
    const auto writeFailed = [&out](int code) {
        return CopyWriteError(QStringLiteral("Nie można zapisać pliku '%1': %2")
                                  .arg(out.fileName(), out.errorString()),
                              QString(), code);
    };
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw writeFailed(SQLITE_CANTOPEN);
    for (;;) {
        const QByteArray block = in.read(1 << 20);
        if (in.error() != QFileDevice::NoError)
            unreadable(source, in.errorString(), SQLITE_IOERR_READ);
        if (block.isEmpty())
            break;
        if (out.write(block) != block.size())
            throw writeFailed(SQLITE_IOERR_WRITE);
    }
    if (!out.flush())
        throw writeFailed(SQLITE_IOERR_WRITE);
    return true;
}

// Whether a failure on the copy lies with the folder it was written into.
bool copyStorageFault(int code) {
    switch (code & 0xff) {
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
            return true;
        case SQLITE_IOERR:
            return code != SQLITE_IOERR_SHORT_READ;
        default:
            return false;
    }
}

// The copy of the file and its journals in folder, taken while none of them changed.
QString copyUnchanged(const QString& path, const QString& folder, int busyTimeoutMs) {
    const QString copy = folder + QLatin1Char('/') + QFileInfo(path).fileName();
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        for (const QLatin1String suffix : kSideFiles)
            QFile::remove(copy + suffix);
        const std::array<Stamp, 3> before = stampsOf(path);
        if (!before[0].exists) {
            throw DbError(QStringLiteral("Nie można znaleźć pliku bazy danych '%1'").arg(path),
                          QString(), SQLITE_CANTOPEN);
        }
        bool whole = true;
        for (size_t i = 0; i < kCopiedFiles.size() && whole; ++i) {
            if (before[i].exists)
                whole = copyFile(path + kCopiedFiles[i], copy + kCopiedFiles[i]);
        }
        if (whole && stampsOf(path) == before)
            return copy;
        if (timer.elapsed() >= busyTimeoutMs) {
            throw DbError(
                QStringLiteral("Plik bazy danych '%1' zmieniał się w czasie kopiowania (inne "
                               "połączenie zapisuje bazę danych)")
                    .arg(path),
                QString(), SQLITE_BUSY);
        }
        QThread::msleep(kRetryMs);
    }
}

void readCopy(const QString& path, int busyTimeoutMs,
              const std::function<QString(qint64 bytes)>& scratchFolder,
              const std::function<void(Connection&)>& read) {
    qint64 bytes = 0;
    for (const QLatin1String suffix : kCopiedFiles)
        bytes += QFileInfo(path + suffix).size();
    reached(UntouchedStep::Copying);
    const QString folder = scratchFolder(bytes);
    if (folder.isEmpty()) {
        throw CopyWriteError(QStringLiteral("Brak folderu z miejscem na kopię pliku '%1' (%2 B)")
                                 .arg(path)
                                 .arg(bytes),
                             QString(), SQLITE_FULL);
    }
    const QString copy = copyUnchanged(path, folder, busyTimeoutMs);
    Connection connection;
    connection.setBusyTimeout(busyTimeoutMs);
    try {
        connection.open(copy);
        read(connection);
    } catch (const CopyWriteError&) {
        throw;
    } catch (const DbError& e) {
        if (copyStorageFault(e.code()))
            throw CopyWriteError(e.message(), e.sql(), e.code());
        throw;
    }
}

}  // namespace

void readUntouched(const QString& path, int busyTimeoutMs,
                   const std::function<QString(qint64 bytes)>& scratchFolder,
                   const std::function<void(Connection&)>& read) {
    if (!QFileInfo::exists(path)) {
        throw DbError(QStringLiteral("Nie można znaleźć pliku bazy danych '%1'").arg(path),
                      QString(), SQLITE_CANTOPEN);
    }
    const QByteArray header = headerOf(path);
    bool sideFile = false;
    for (const QLatin1String suffix : kSideFiles)
        sideFile = sideFile || QFileInfo::exists(path + suffix);
    if (!sideFile && !isSqliteHeader(header)) {
        throw DbError(
            QFileInfo(path).size() == 0
                ? QStringLiteral("Plik bazy danych '%1' jest pusty").arg(path)
                : QStringLiteral("Plik '%1' nie jest plikiem bazy danych SQLite").arg(path),
            QString(), SQLITE_NOTADB);
    }
    // A rollback file is read in place whatever -journal or -shm lies beside it, and so is a
    // file without SQLite's header that has one of them (SQLite tells a hot journal that
    // would make it a database from a file that is none). A hot journal needs a connection
    // that writes to roll it back, and a WAL one that may create its -shm: both are read on
    // the copy, also when met only as the file is opened.
    if (!walOrUnknown(path, header)) {
        Connection connection;
        connection.setBusyTimeout(busyTimeoutMs);
        try {
            reached(UntouchedStep::OpeningFile);
            connection.openReadOnlyNoShm(path);
            read(connection);
            return;
        } catch (const DbError& e) {
            if (e.code() != SQLITE_READONLY_ROLLBACK && !walOrUnknown(path, headerOf(path)))
                throw;
        }
    }
    readCopy(path, busyTimeoutMs, scratchFolder, read);
}

std::function<void(UntouchedStep)> watchUntouchedRead(std::function<void(UntouchedStep)> watch) {
    std::swap(stepWatch, watch);
    return watch;
}

}  // namespace platform::db
