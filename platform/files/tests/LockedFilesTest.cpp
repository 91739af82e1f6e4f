/*
 * Checks files whose locks show that their owner is still running, the clearing up after dead
 * owners, and the moving of a finished file into place. A LockHolder holds an instance mark or a
 * scratch folder in another process, which a test can kill so that it gets no chance to tidy up;
 * the test process holds its own through InstanceFile and ScratchDir. RunningCopies and
 * RemoveAbandonedScratch then have to tell the living from the dead. The folders used are
 * temporary and vanish with their objects.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <memory>

#include "platform/clock/ProgramClock.h"
#include "platform/files/LockedFiles.h"
#include "platform/files/Zip.h"
#include "tests/support/LockHolder.h"
#include "tests/support/QtPrinters.h"

namespace {

using platform::files::InstanceFile;
using platform::files::RemoveAbandonedScratch;
using platform::files::RunningCopies;
using platform::files::ScratchDir;

// Asks for hidden entries because scratch folders begin with a dot; QDir leaves those out by
// default, and a folder with one still in it would look empty.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The file is closed on return, so no late flush can renew the modification time that age sets
// afterwards.
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Sets the modification time of path to seconds ago.
void age(const QString& path, int seconds) {
    const time_t when = platform::clock::MachineNow().toSecsSinceEpoch() - seconds;
    // The access time comes first, then the modification time; both get the same moment.
    const struct utimbuf times { when, when };
    ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0) << path.toStdString();
}

TEST(LockedFilesTest, RunningCopiesAreTheOtherProcessesStillAlive) {
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("maszyny.mdb"));
    write(database, "db");
    const QString otherDatabase = dir.filePath(QStringLiteral("inna.mdb"));

    InstanceFile own;
    ASSERT_TRUE(own.acquire(database));
    zelmtest::LockHolder jan, beforeLogin, elsewhere;
    ASSERT_TRUE(jan.holdInstance(database, QStringLiteral("jan")));
    // A copy without a login still has to be counted.
    ASSERT_TRUE(beforeLogin.holdInstance(database, QString()));
    ASSERT_TRUE(elsewhere.holdInstance(otherDatabase, QStringLiteral("ewa")));

    // This process's own mark is left out, and so are the copies on another database.
    QList<platform::files::RunningCopy> copies = RunningCopies(database);
    ASSERT_EQ(copies.size(), 2);
    // The order of the list is not part of what is checked, so jan's copy is put first before the
    // two are compared.
    if (copies[0].pid != jan.pid())
        std::swap(copies[0], copies[1]);
    EXPECT_EQ(copies[0].pid, jan.pid());
    EXPECT_EQ(copies[0].login, QStringLiteral("jan"));
    EXPECT_EQ(copies[0].host, QSysInfo::machineHostName());
    EXPECT_TRUE(copies[0].started.isValid());
    EXPECT_EQ(copies[1].pid, beforeLogin.pid());
    EXPECT_TRUE(copies[1].login.isEmpty());

    // A copy killed is no longer counted, and its mark goes.
    jan.kill();
    // A killed process cannot remove its own mark, so the file is looked for only after
    // RunningCopies has run again.
    copies = RunningCopies(database);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(copies[0].pid, beforeLogin.pid());
    EXPECT_FALSE(QFile::exists(jan.path()));

    // The login written later is read by the others; the mark goes with its object.
    own.setLogin(QStringLiteral("ola"));
    // Fetched before release, so that the check does not depend on what path() returns once the
    // mark is given up.
    const QString ownPath = own.path();
    own.release();
    EXPECT_FALSE(QFile::exists(ownPath));
    InstanceFile second;
    ASSERT_TRUE(second.acquire(otherDatabase));
    second.setLogin(QStringLiteral("ola"));
    EXPECT_EQ(RunningCopies(otherDatabase).size(), 1);  // ewa's, not this one's
}

TEST(LockedFilesTest, RemovesWhatDeadProcessesAndEarlierVersionsLeft) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    zelmtest::LockHolder killed, alive;
    ASSERT_TRUE(killed.holdScratch(folder));
    ASSERT_TRUE(alive.holdScratch(folder));
    // From here on the two scratch folders differ only in whether the process holding them still
    // runs.
    killed.kill();
    ScratchDir own(folder);
    ASSERT_TRUE(own.isValid());

    // The target of the link made further down. Its file must survive, which shows that the
    // clean-up did not delete through the link.
    const QString outside = dir.filePath(QStringLiteral("inne"));
    QDir().mkpath(outside + QStringLiteral("/dane"));
    write(outside + QStringLiteral("/dane/plik"), "x");
    // Name, lock and age decide together. A scratch folder without a lock goes at 7200 seconds but
    // stays at 60; the scratch file goes at age 0, its free lock being enough. Partial archives
    // follow the age again, and a finished ".bak" stays although it is old.
    const struct {
        const char* name;
        bool folder;
        int ageSeconds;
        bool removed;
    } cases[] = {
        {".zelm-kopia-stary01", true, 7200, true},  // an earlier version's, without lock
        {".zelm-kopia-swiezy1", true, 60, false},   // the same, maybe still being written
        {".zelm-kopia-plik01", false, 0, true},     // a temporary file, its lock free
        {"maszyny.mdb_2024-01-01_10-00-00.bak.Ab12Cd", false, 7200, true},
        {"maszyny_kopia.mdb.Zx98Yw", false, 7200, true},
        {"maszyny.mdb_2024-01-01_10-00-00.bak.Ef34Gh", false, 60, false},
        {"maszyny.mdb_2024-01-01_10-00-00.bak", false, 7200, false},  // an archive
        {"Backup.inf", false, 7200, false},
        {"notatki.bak.txt", false, 7200, false},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        if (c.folder) {
            ASSERT_TRUE(QDir().mkpath(path));
            write(path + QStringLiteral("/maszyny.mdb"), "kopia");
            age(path + QStringLiteral("/maszyny.mdb"), c.ageSeconds);
        } else {
            write(path, "kopia");
        }
        // Has to come after the contents are written: creating a file in a folder renews the
        // folder's own modification time.
        age(path, c.ageSeconds);
    }
    // A link with the name of a scratch folder is never followed.
    ASSERT_TRUE(QFile::link(outside, dir.filePath(QStringLiteral(".zelm-kopia-link01"))));

    // Wants exactly six letters or digits after the archive's full name, so "….bak.Ab12Cd" matches
    // while "….bak" and "notatki.bak.txt" do not.
    const QRegularExpression oldPartials(
        QStringLiteral("^(.+\\.bak|maszyny_kopia\\.mdb)\\.[A-Za-z0-9]{6}$"));
    // Five are the killed holder's folder and the four cases marked as removed. The link and the
    // two folders still held are not among them.
    EXPECT_EQ(RemoveAbandonedScratch(folder, oldPartials), 5);

    EXPECT_FALSE(QFile::exists(killed.path()));
    EXPECT_TRUE(QFile::exists(alive.path() + QStringLiteral("/maszyny.mdb")));
    EXPECT_TRUE(QFile::exists(own.path()));
    for (const auto& c : cases)
        EXPECT_EQ(QFileInfo::exists(dir.filePath(QString::fromUtf8(c.name))), !c.removed) << c.name;
    EXPECT_TRUE(QFile::exists(outside + QStringLiteral("/dane/plik")));

    alive.kill();
    // The folder spared a moment ago goes now although it is just as young: here the lock decides,
    // not the age.
    EXPECT_EQ(RemoveAbandonedScratch(folder, oldPartials), 1);
    EXPECT_FALSE(QFile::exists(alive.path()));
}

TEST(LockedFilesTest, AScratchFolderIsPrivateAndGoesWithItsObject) {
    QTemporaryDir dir;
    QString path;
    {
        ScratchDir scratch(dir.path());
        ASSERT_TRUE(scratch.isValid());
        path = scratch.path();
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral(".zelm-kopia-")));
        // With a file inside, the destructor has to delete the contents as well; removing just the
        // folder would fail.
        write(scratch.filePath(QStringLiteral("maszyny.mdb")), "kopia");
        // Neither group nor others may list or enter the folder, as it holds a copy of the
        // database. Write rights are not looked at.
        EXPECT_EQ(QFileInfo(path).permissions() &
                      (QFile::ReadGroup | QFile::ReadOther | QFile::ExeGroup | QFile::ExeOther),
                  QFile::Permissions());
    }
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(entries(dir.path()).isEmpty());
}

TEST(LockedFilesTest, MovingAFileIntoPlaceReplacesTheTargetWhole) {
    QTemporaryDir source;
    // Renamed on one file system, copied from another (the shared memory folder).
    QTemporaryDir other(QStringLiteral("/dev/shm/zelm-test-XXXXXX"));
    // Without a usable /dev/shm the first folder is taken twice; the loop still runs but no longer
    // covers a second file system.
    const QList<QString> folders{source.path(), other.isValid() ? other.path() : source.path()};
    for (const QString& from : folders) {
        QTemporaryDir target;
        const QString archive = target.filePath(QStringLiteral("kopia.bak"));
        write(archive, "stara");
        // The group's read right serves as a marker: the file moved in must take over the rights
        // of the one it replaces.
        ASSERT_TRUE(QFile::setPermissions(archive,
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        const QString packed = from + QStringLiteral("/kopia.bak");
        write(packed, QByteArray(200000, 'n'));

        platform::files::MoveFileIntoPlace(packed, archive);

        QFile result(archive);
        ASSERT_TRUE(result.open(QIODevice::ReadOnly));
        EXPECT_EQ(result.readAll(), QByteArray(200000, 'n')) << from.toStdString();
        // QFile reports the rights of the current user in the User flags on top of the Owner
        // flags; they are masked out so that only the stored rights are compared.
        EXPECT_EQ(result.permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup)
            << from.toStdString();
        EXPECT_FALSE(QFile::exists(packed)) << from.toStdString();
        // A single entry also means that no temporary file was left beside the archive.
        EXPECT_EQ(entries(target.path()), QStringList{"kopia.bak"}) << from.toStdString();
    }
    // A target folder that does not exist fails and leaves the source.
    const QString packed = source.filePath(QStringLiteral("kopia.bak"));
    write(packed, "n");
    EXPECT_THROW(platform::files::MoveFileIntoPlace(
                     packed, source.filePath(QStringLiteral("nie_ma/kopia.bak"))),
                 platform::files::ZipError);
    EXPECT_TRUE(QFile::exists(packed));
}

}  // namespace
