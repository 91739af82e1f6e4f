/*
 * Tells live processes from dead ones by file locks: a file whose lock is free has no living owner
 * and may be deleted. One helper opens and locks the mark beside a database, the lock file in a
 * scratch folder and the temporary of a move between disks; another deletes such files once they
 * are free. Both depend on an order: an owner locks, then checks that the path still names its
 * file, and removes or renames it before closing the descriptor that holds the lock. Temporaries
 * share a name prefix, by which a later sweep of the folder finds them.
 */
#include "platform/files/LockedFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QSysInfo>
#include <QThread>
#include <cerrno>
#include <cstring>

#include "platform/clock/ProgramClock.h"
#include "platform/files/Zip.h"

namespace platform::files {

const QString ScratchPrefix = QStringLiteral(".zelm-kopia-");
const qint64 ScratchReserve = 64 * 1024 * 1024;

namespace {

const QString kScratchLock = QStringLiteral(".blokada");
const QString kInstanceInfix = QStringLiteral(".stanowisko-");
constexpr int kLockAttempts = 50;
constexpr qint64 kOldScratchSeconds = 3600;

InstanceFile* g_current = nullptr;

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A whole-file lock of the open file description (so that two descriptions in one process
// exclude each other as two processes do); the process-wide lock where the system has none.
bool setLock(int fd, short type) {
    // The zeroed fields matter: a length of 0 reaches to the end of the file however long it
    // grows, and the open-description lock demands a process number of 0.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
#ifdef F_OFD_SETLK
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return true;
    // EINVAL means that the running kernel does not know this kind of lock, so the process-wide
    // one below is tried. Another error, such as a lock held elsewhere, is already the answer.
    if (errno != EINVAL)
        return false;
#endif
    return ::fcntl(fd, F_SETLK, &lock) == 0;
}

// Opens the file (creating it when asked) under a write lock, making sure that the path
// still names the locked file: a cleaner may remove a file between its opening and its
// lock. -1 when it cannot be opened or stays locked by another process.
int openLocked(const QString& path, bool create) {
    const QByteArray name = native(path);
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
        if (fd < 0)
            return -1;
        if (setLock(fd, F_WRLCK)) {
            struct stat opened {};
            struct stat named {};
            // The same device and inode mean that the path still leads to the locked file. If a
            // cleaner unlinked it in between, the lock sits on a nameless file that other
            // processes cannot find, so the descriptor is given up and, with create, the next
            // round makes a new file.
            if (::fstat(fd, &opened) == 0 && ::stat(name.constData(), &named) == 0 &&
                opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
                return fd;
            }
        }
        ::close(fd);
        if (!create)
            return -1;
        // A cleaner holds its read lock briefly, so waiting helps; 50 rounds of 20 ms give up
        // after about a second.
        QThread::msleep(20);
    }
    return -1;
}

// Runs remove under a read lock on lockFile when no process holds it: the lock keeps the
// owner from taking the file meanwhile. True when removed.
template <typename Remove>
bool removeWhenFree(const QString& lockFile, Remove remove) {
    const int fd = ::open(native(lockFile).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A read lock needs the file open for reading only, and several cleaners may hold it at once,
    // yet it still fails against an owner's write lock.
    const bool free = setLock(fd, F_RDLCK);
    if (free)
        remove();
    ::close(fd);
    return free;
}

bool untouchedForAnHour(const QFileInfo& entry) {
    const QDateTime limit = platform::clock::MachineNow().addSecs(-kOldScratchSeconds);
    if (entry.lastModified() > limit)
        return false;
    if (!entry.isDir())
        return true;
    // Writing to a file inside changes that file's time but not the folder's, so the direct
    // entries are looked at too; deeper levels are not.
    const QFileInfoList inside =
        QDir(entry.filePath())
            .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& file : inside) {
        if (file.lastModified() > limit)
            return false;
    }
    return true;
}

mode_t newFileMode() {
    // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives 0666
    // & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

QString safeHostName() {
    QString host = QSysInfo::machineHostName();
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    host.replace(unsafe, QStringLiteral("_"));
    return host.isEmpty() ? QStringLiteral("komputer") : host;
}

QString instancePrefix(const QString& databasePath) {
    // For a database baza.db this gives ".baza.db.stanowisko-". The mark's name is built on it and
    // RunningCopies searches by it, so the two must go on sharing this function.
    return QLatin1Char('.') + QFileInfo(databasePath).fileName() + kInstanceInfix;
}

RunningCopy readMark(const QString& path) {
    RunningCopy copy;
    copy.file = path;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            const QString key = line.section(QLatin1Char('='), 0, 0);
            // Takes all that follows the first '=', so a login such as "a=b" comes back whole.
            const QString value = line.section(QLatin1Char('='), 1);
            if (key == QLatin1String("host"))
                copy.host = value;
            else if (key == QLatin1String("pid"))
                copy.pid = value.toLongLong();
            else if (key == QLatin1String("login"))
                copy.login = value;
            else if (key == QLatin1String("start"))
                copy.started = QDateTime::fromString(value, Qt::ISODate);
        }
    }
    if (copy.host.isEmpty())
        copy.host = QFileInfo(path).fileName();
    return copy;
}

}  // namespace

// Marks of running copies.

InstanceFile::~InstanceFile() {
    release();
}

bool InstanceFile::acquire(const QString& databasePath, QString* errorText) {
    release();
    const QFileInfo database(databasePath);
    RunningCopies(databasePath);
    m_path = database.absolutePath() + QLatin1Char('/') + instancePrefix(databasePath) +
             safeHostName() + QLatin1Char('-') +
             QString::number(QCoreApplication::applicationPid());
    m_fd = openLocked(m_path, true);
    if (m_fd < 0) {
        if (errorText != nullptr)
            *errorText =
                QStringLiteral("Nie można utworzyć pliku '%1': %2").arg(m_path, systemError());
        m_path.clear();
        return false;
    }
    m_started = platform::clock::MachineNow();
    write();
    g_current = this;
    return true;
}

// The mark is unlinked while still locked and closed afterwards; the other way round, another
// process could lock the free file just before it vanished.
void InstanceFile::release() {
    if (g_current == this)
        g_current = nullptr;
    if (m_fd < 0)
        return;
    ::unlink(native(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

void InstanceFile::setLogin(const QString& login) {
    m_login = login;
    if (m_fd >= 0)
        write();
}

InstanceFile* InstanceFile::current() {
    return g_current;
}

void InstanceFile::write() {
    const QByteArray text = QStringLiteral("host=%1\npid=%2\nstart=%3\nlogin=%4\n")
                                .arg(QSysInfo::machineHostName())
                                .arg(QCoreApplication::applicationPid())
                                .arg(m_started.toString(Qt::ISODate), m_login)
                                .toUtf8();
    // A mark that cannot be written still holds its lock: only the names it tells are lost.
    if (::ftruncate(m_fd, 0) == 0)
        static_cast<void>(::pwrite(m_fd, text.constData(), static_cast<size_t>(text.size()), 0));
}

QList<RunningCopy> RunningCopies(const QString& databasePath) {
    const QFileInfo database(databasePath);
    // The own mark has to be left out before the lock test: where the lock is process-wide, it
    // does not stop the process that holds it, so the live mark would look free and be deleted.
    const QString own = g_current != nullptr ? g_current->path() : QString();
    const QFileInfoList marks =
        QDir(database.absolutePath())
            .entryInfoList({instancePrefix(databasePath) + QLatin1Char('*')},
                           QDir::Files | QDir::Hidden | QDir::System);
    QList<RunningCopy> copies;
    for (const QFileInfo& mark : marks) {
        const QString path = mark.absoluteFilePath();
        if (path == own || mark.isSymLink())
            continue;
        if (removeWhenFree(path, [&path] { ::unlink(native(path).constData()); }))
            continue;
        copies << readMark(path);
    }
    return copies;
}

// Temporaries.

ScratchDir::ScratchDir(const QString& parent) {
    // Between the creation of the lock file and its locking a cleaner may find it free and delete
    // the folder. Opening then fails and a folder with a new name is tried, three times at most.
    for (int attempt = 0; attempt < 3 && m_fd < 0; ++attempt) {
        QByteArray pattern =
            native(parent + QLatin1Char('/') + ScratchPrefix + QStringLiteral("XXXXXX"));
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        m_path = QFile::decodeName(pattern);
        m_fd = openLocked(filePath(kScratchLock), true);
        if (m_fd < 0)
            QDir(m_path).removeRecursively();
    }
    if (m_fd < 0)
        m_path.clear();
}

ScratchDir::~ScratchDir() {
    if (m_fd < 0)
        return;
    QDir(m_path).removeRecursively();
    ::close(m_fd);
}

QString ScratchDir::filePath(const QString& name) const {
    return m_path + QLatin1Char('/') + name;
}

QString ScratchParent(qint64 bytes, const QStringList& folders) {
    for (const QString& folder : folders) {
        const QStorageInfo storage(folder);
        // The reserve is taken from the free space instead of being added to bytes, so a huge
        // request cannot overflow the sum. For 100 MB a disk needs 164 MB available.
        if (storage.isValid() && storage.bytesAvailable() - ScratchReserve >= bytes)
            return folder;
    }
    return QString();
}

void MoveFileIntoPlace(const QString& source, const QString& target) {
    const QByteArray from = native(source);
    const QByteArray to = native(target);
    // Reads errno when called, so it has to run before any close or unlink that may change it.
    const auto fail = [&target]() {
        return ZipError(
            QStringLiteral("Nie można zapisać pliku '%1': %2").arg(target, systemError()));
    };
    // A file replaced keeps its rights, and its owner and group where the account may give
    // them (root; a group the user belongs to); a new one gets those of a new file of the
    // user.
    struct stat existing {};
    const bool replacing = ::stat(to.constData(), &existing) == 0;
    const mode_t mode = replacing ? (existing.st_mode & 07777) : newFileMode();
    const auto keepOwner = [&existing, replacing](int fd) {
        if (!replacing)
            return;
        // An account that may not give files away fails here; the second call passes -1 to leave
        // the owner alone and changes just the group.
        if (::fchown(fd, existing.st_uid, existing.st_gid) != 0)
            static_cast<void>(::fchown(fd, static_cast<uid_t>(-1), existing.st_gid));
    };
    {
        const int source = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
        if (source >= 0) {
            keepOwner(source);
            ::close(source);
        }
    }
    // After the owner: a change of owner clears the set-id bits.
    if (::chmod(from.constData(), mode) == 0 && ::rename(from.constData(), to.constData()) == 0)
        return;
    // EXDEV is what rename answers across file systems, the one failure the copy below can get
    // round.
    if (errno != EXDEV)
        throw fail();

    // Another file system: a copy under a locked temporary, renamed over the target.
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        throw fail();
    int out = -1;
    QByteArray temporary;
    for (int attempt = 0; attempt < 3 && out < 0; ++attempt) {
        temporary = native(QFileInfo(target).absolutePath() + QLatin1Char('/') + ScratchPrefix +
                           QStringLiteral("XXXXXX"));
        // mkstemp makes the file without a lock, so it is closed and reopened through openLocked.
        // A sweep may delete it in that gap, and then another name is tried.
        const int created = ::mkstemp(temporary.data());
        if (created < 0)
            break;
        ::close(created);
        out = openLocked(QFile::decodeName(temporary), false);
        if (out < 0)
            ::unlink(temporary.constData());
    }
    if (out < 0) {
        const ZipError error = fail();
        ::close(in);
        throw error;
    }
    bool ok = true;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const ssize_t read = ::read(in, buffer.data(), static_cast<size_t>(buffer.size()));
        if (read <= 0) {
            // 0 is the end of the file; a negative result is an error, which must not let a
            // shortened copy replace the target.
            ok = read == 0;
            break;
        }
        for (ssize_t written = 0; ok && written < read;) {
            const ssize_t n =
                ::write(out, buffer.constData() + written, static_cast<size_t>(read - written));
            ok = n > 0;
            written += n > 0 ? n : 0;
        }
        if (!ok)
            break;
    }
    if (ok)
        keepOwner(out);
    // The order protects the target: the contents are forced to disk before the rename swaps the
    // whole file in at one step.
    ok = ok && ::fchmod(out, mode) == 0 && ::fsync(out) == 0 &&
         ::rename(temporary.constData(), to.constData()) == 0;
    // Built even on success, because the calls after it may change errno.
    const ZipError error = fail();
    if (!ok)
        ::unlink(temporary.constData());
    ::close(out);
    ::close(in);
    if (!ok)
        throw error;
    ::unlink(from.constData());
}

int RemoveAbandonedScratch(const QString& folder, const QRegularExpression& oldPartials) {
    int removed = 0;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink())
            continue;
        const QString name = entry.fileName();
        const QString path = entry.absoluteFilePath();
        if (name.startsWith(ScratchPrefix)) {
            if (entry.isDir()) {
                const QString lock = path + QLatin1Char('/') + kScratchLock;
                const auto removeFolder = [&path] { QDir(path).removeRecursively(); };
                // With a lock file the lock decides. A folder without one may belong to a process
                // that has just made it and not yet come to the lock, so there its age decides.
                if (QFileInfo::exists(lock)) {
                    removed += removeWhenFree(lock, removeFolder) ? 1 : 0;
                } else if (untouchedForAnHour(entry)) {
                    removeFolder();
                    ++removed;
                }
            } else if (entry.isFile()) {
                removed +=
                    removeWhenFree(path, [&path] { ::unlink(native(path).constData()); }) ? 1 : 0;
            }
        } else if (entry.isFile() && oldPartials.isValid() && !oldPartials.pattern().isEmpty() &&
                   oldPartials.match(name).hasMatch() && untouchedForAnHour(entry)) {
            // An empty pattern would match any name, so the default argument leaves files without
            // the prefix alone.
            removed += QFile::remove(path) ? 1 : 0;
        }
    }
    return removed;
}

}  // namespace platform::files
