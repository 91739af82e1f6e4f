#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "platform/db/Connection.h"
#include "platform/db/UntouchedRead.h"
#include "tests/support/SideFiles.h"

using namespace platform::db;
using zelmtest::FilesOf;
using zelmtest::RunSql;

namespace {

// A database file with two committed rows, in a folder whose name a URI must escape.
class UntouchedReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("baza ?#%ł")));
        path = dir.filePath(QStringLiteral("baza ?#%ł/maszyny.mdb"));
        staged = dir.filePath(QStringLiteral("inna.mdb"));
        original = dir.filePath(QStringLiteral("pierwotna.mdb"));
        Connection db;
        db.open(path, true);
        RunSql(db, "CREATE TABLE t (x TEXT); INSERT INTO t VALUES ('a'), ('b')");
        db.close();
        ASSERT_TRUE(QFile::copy(path, original));
        zelmtest::CopyFiles(original, staged);
        watched = watchUntouchedRead([this](UntouchedStep step) {
            if (step == UntouchedStep::Copying)
                ++copies;
            if (step == UntouchedStep::OpeningFile && beforeOpen)
                beforeOpen();
        });
    }
    void TearDown() override { watchUntouchedRead(watched); }

    // The rows of t as readUntouched reads them, noting where it read them and whether a
    // -shm lay beside the file meanwhile.
    QString rows() {
        QString found;
        readUntouched(
            path, 300, [this](qint64) { return scratch.path(); },
            [&](Connection& connection) {
                readFrom = connection.path();
                shmWhileRead = QFile::exists(path + QStringLiteral("-shm"));
                const ResultSet result =
                    connection.select(QStringLiteral("SELECT group_concat(x) FROM t"));
                found = result.rows.at(0).at(0).toString();
            });
        return found;
    }

    QTemporaryDir dir;
    QTemporaryDir scratch;
    QString path;
    // Where another program's files are made before they are put in place of path's, each
    // time from the pristine file.
    QString staged;
    QString original;
    int copies = 0;
    std::function<void()> beforeOpen;
    std::function<void(UntouchedStep)> watched;
    QString readFrom;
    bool shmWhileRead = false;
};

// The side files a file with a rollback journal may have beside it without a hot journal
// are read past on the file itself: an empty -journal, a -shm left from a WAL, another
// connection's journal while it writes (its rows not yet committed are not read).
TEST_F(UntouchedReadTest, ARollbackFileIsReadInPlaceWhateverLiesBesideIt) {
    Connection other;
    const struct {
        const char* what;
        std::function<void()> place;
    } cases[] = {
        {"nothing", [] {}},
        {"an empty -journal",
         [&] { ASSERT_TRUE(QFile(path + QStringLiteral("-journal")).open(QIODevice::WriteOnly)); }},
        {"a leftover -shm",
         [&] {
             QFile shm(path + QStringLiteral("-shm"));
             ASSERT_TRUE(shm.open(QIODevice::WriteOnly));
             shm.write(QByteArray(32768, '\x5a'));
         }},
        {"another connection's write, its journal beside",
         [&] {
             other.open(path);
             RunSql(other, "BEGIN IMMEDIATE; INSERT INTO t VALUES ('c')");
             ASSERT_TRUE(QFile::exists(path + QStringLiteral("-journal")));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* suffix : {"-journal", "-shm"})
            QFile::remove(path + QLatin1String(suffix));
        c.place();
        const auto before = FilesOf(path);
        copies = 0;

        EXPECT_EQ(rows(), QStringLiteral("a,b"));

        EXPECT_EQ(copies, 0);
        EXPECT_EQ(readFrom, path);
        EXPECT_TRUE(FilesOf(path) == before);
        other.close();
    }
}

// What only a connection that writes could read is read on a copy, the file and its side
// files left byte for byte: a hot journal (its transaction rolled back on the copy), a
// -wal (its commits read) and a WAL header without one.
TEST_F(UntouchedReadTest, AHotJournalOrAWalIsReadOnACopy) {
    const struct {
        const char* what;
        std::function<void()> place;
        QString rows;
    } cases[] = {
        {"a hot journal",
         [&] {
             zelmtest::PlaceKilledWriter(staged, path,
                                         "INSERT INTO t SELECT printf('%0500d', i) FROM n");
         },
         QStringLiteral("a,b")},
        {"a -wal without its -shm",
         [&] {
             zelmtest::PlaceKilledWalWriter(staged, path, "INSERT INTO t VALUES ('w')");
             ASSERT_FALSE(QFile::exists(path + QStringLiteral("-shm")));
         },
         QStringLiteral("a,b,w")},
        {"a WAL header alone",
         [&] {
             {
                 Connection wal;
                 wal.open(staged);
                 RunSql(wal, "PRAGMA journal_mode = WAL; INSERT INTO t VALUES ('w')");
             }
             zelmtest::CopyFiles(staged, path);
             ASSERT_EQ(FilesOf(path).keys(), QStringList{QString()});
         },
         QStringLiteral("a,b,w")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        zelmtest::CopyFiles(original, staged);
        c.place();
        const auto before = FilesOf(path);
        copies = 0;

        EXPECT_EQ(rows(), c.rows);

        EXPECT_EQ(copies, 1);
        EXPECT_NE(readFrom, path);
        EXPECT_FALSE(shmWhileRead);
        EXPECT_TRUE(FilesOf(path) == before) << FilesOf(path).keys().join(',').toStdString();
    }
}

// Another program turns the file to WAL mode after its header was read as a rollback
// file's: the read on the file itself creates no -shm beside it, and the copy reads the
// WAL's commits.
TEST_F(UntouchedReadTest, AWalThatAppearsAfterTheHeaderIsReadOnACopyWithoutAShm) {
    beforeOpen = [this] {
        zelmtest::PlaceKilledWalWriter(staged, path, "INSERT INTO t VALUES ('w')");
        beforeOpen = nullptr;
    };
    EXPECT_EQ(rows(), QStringLiteral("a,b,w"));

    EXPECT_EQ(copies, 1);
    EXPECT_FALSE(shmWhileRead);
    EXPECT_EQ(FilesOf(path).keys(), (QStringList{QString(), QStringLiteral("-wal")}));
}

// A file with no SQLite header is no database, also beside a journal that is not hot.
TEST_F(UntouchedReadTest, AFileThatIsNoDatabaseIsRefusedUntouched) {
    for (const bool journal : {false, true}) {
        SCOPED_TRACE(journal ? "beside an empty -journal" : "alone");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(8192, '\xa5'));
        file.close();
        if (journal) {
            ASSERT_TRUE(QFile(path + QStringLiteral("-journal")).open(QIODevice::WriteOnly));
        }
        const auto before = FilesOf(path);
        copies = 0;
        try {
            rows();
            ADD_FAILURE() << "read";
        } catch (const DbError& e) {
            EXPECT_EQ(e.code() & 0xff, SQLITE_NOTADB);
        }
        EXPECT_EQ(copies, 0);
        EXPECT_TRUE(FilesOf(path) == before);
    }
}

}  // namespace
