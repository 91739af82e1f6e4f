/*
 * Checks packing files into a zip archive, listing its entries and extracting one of them, with
 * most of the weight on failures. CreateZip builds the archives for the ordinary cases, while
 * libzip or a change to the finished bytes supplies those it would not produce. The rule behind
 * the failure tests is that a refused operation throws ZipError and leaves the file at the
 * destination as it was. Several tests therefore put known content there first and compare it
 * afterwards.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/files/Zip.h"
#include "tests/support/LyingArchive.h"
#include "tests/support/QtPrinters.h"

using platform::files::CreateZip;
using platform::files::ExtractZipEntry;
using platform::files::IsSafeEntryName;
using platform::files::ZipEntryNames;
using platform::files::ZipError;

namespace {

class ZipTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }

    // Replaces the content of an existing file and returns its full path. The folder in the name
    // must exist already. The local QFile closes on return, so the bytes are on disk before the
    // caller uses the path.
    QString write(const QString& name, const QByteArray& bytes) {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QByteArray read(const QString& file) const {
        QFile f(file);
        // The marker keeps a file that cannot be opened apart from one that is empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // An archive written by libzip directly, with entries of any name.
    QString rawArchive(const QString& name, const QList<QByteArray>& entries) {
        int code = 0;
        zip_t* archive =
            zip_open(QFile::encodeName(path(name)).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        EXPECT_NE(archive, nullptr);
        for (const QByteArray& entry : entries) {
            // The source points at a string literal, which outlives the archive, so no buffer has
            // to be kept until zip_close reads it.
            zip_source_t* source = zip_source_buffer(archive, "data", 4, 0);
            EXPECT_GE(zip_file_add(archive, entry.constData(), source, 0), 0);
        }
        EXPECT_EQ(zip_close(archive), 0);
        return path(name);
    }

    QTemporaryDir dir;
};

TEST_F(ZipTest, PacksEachFileUnderItsNameAndExtractsOneOfThem) {
    // One repeated byte compresses very well, which makes the limit of 10000 bytes below a clear
    // sign that 200000 bytes were not merely stored.
    const QByteArray data(200000, 'a');
    const QString db = write(QStringLiteral("maszyny.mdb"), data);
    const QString other = write(QStringLiteral("inna.mdb"), "other content");
    const QString archive = path(QStringLiteral("kopia.bak"));
    int lastPercent = -1;
    CreateZip(archive, {db, other}, [&lastPercent](int percent) { lastPercent = percent; });

    // Entries carry the file names without their folders, in the order the files were passed.
    EXPECT_EQ(ZipEntryNames(archive), (QStringList{"maszyny.mdb", "inna.mdb"}));
    EXPECT_EQ(lastPercent, 100);
    // Compressed, not stored.
    EXPECT_LT(QFileInfo(archive).size(), 10000);

    // A separate folder for the output lets the listing below show exactly what extraction wrote,
    // without the sources and the archive.
    QDir(dir.path()).mkdir(QStringLiteral("out"));
    const QString target = path(QStringLiteral("out/maszyny.mdb"));
    ExtractZipEntry(archive, QStringLiteral("maszyny.mdb"), target);
    EXPECT_EQ(read(target), data);
    // Only the entry asked for is written.
    EXPECT_EQ(QDir(path(QStringLiteral("out"))).entryList(QDir::Files), QStringList{"maszyny.mdb"});
}

TEST_F(ZipTest, PackingAgainReplacesTheArchive) {
    const QString archive = path(QStringLiteral("kopia.bak"));
    CreateZip(archive, {write(QStringLiteral("a.mdb"), "first")});
    CreateZip(archive, {write(QStringLiteral("b.mdb"), "second")});
    // The entry of the first call must be gone: packing starts a new archive and does not add to
    // the old one.
    EXPECT_EQ(ZipEntryNames(archive), QStringList{"b.mdb"});
}

TEST_F(ZipTest, RefusesWhatCannotBePacked) {
    const QString a = write(QStringLiteral("a.mdb"), "a");
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    // Because entries are named without folders, this file and the first would both become "a.mdb"
    // in one archive.
    const QString sameName = write(QStringLiteral("sub/a.mdb"), "b");
    const struct {
        const char* label;
        QStringList files;
        QString archive;
    } cases[] = {
        {"no files", {}, path(QStringLiteral("x.bak"))},
        {"missing file", {path(QStringLiteral("none.mdb"))}, path(QStringLiteral("x.bak"))},
        {"two files of one name", {a, sameName}, path(QStringLiteral("x.bak"))},
        {"archive folder missing", {a}, path(QStringLiteral("nofolder/x.bak"))},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(CreateZip(c.archive, c.files), ZipError) << c.label;
        // A refusal must not leave a partial archive behind either.
        EXPECT_FALSE(QFileInfo::exists(c.archive)) << c.label;
    }
}

TEST_F(ZipTest, KeepsAnExistingArchiveWhenPackingFails) {
    const QString archive = path(QStringLiteral("kopia.bak"));
    CreateZip(archive, {write(QStringLiteral("a.mdb"), "first")});
    // The whole archive is compared byte for byte, so even a rewrite with the same entries but
    // other bytes would show.
    const QByteArray before = read(archive);
    EXPECT_THROW(CreateZip(archive, {path(QStringLiteral("none.mdb"))}), ZipError);
    EXPECT_EQ(read(archive), before);
}

TEST_F(ZipTest, SafeEntryNames) {
    // Two dots matter only as a whole path component, so "a..b.mdb" is accepted while ".." and
    // "db/../../x" are not. Drive letters are refused even without a slash, as in "c:x.mdb", and
    // so is any backslash, which Windows takes as a separator.
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"maszyny.mdb", true}, {"db/maszyny.mdb", true},  {"a..b.mdb", true},
        {"", false},           {"../maszyny.mdb", false}, {"db/../../x", false},
        {"..", false},         {"/etc/passwd", false},    {"C:/x.mdb", false},
        {"c:x.mdb", false},    {"db\\x.mdb", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSafeEntryName(QString::fromUtf8(c.name)), c.safe) << c.name;
}

TEST_F(ZipTest, RefusesAnArchiveWithAnEntryLeavingTheFolder) {
    QDir(dir.path()).mkdir(QStringLiteral("out"));
    // The entry asked for is harmless in itself; the other two make the whole archive
    // unacceptable, and the message must name the one at fault.
    const QString archive =
        rawArchive(QStringLiteral("evil.bak"), {"maszyny.mdb", "../evil.mdb", "/tmp/abs.mdb"});
    const QString target = path(QStringLiteral("out/maszyny.mdb"));
    try {
        ExtractZipEntry(archive, QStringLiteral("maszyny.mdb"), target);
        FAIL() << "extracted";
    } catch (const ZipError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("../evil.mdb")))
            << e.message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(target));
    // "../evil.mdb" taken from the folder "out" would land here, one level up.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("evil.mdb"))));
}

TEST_F(ZipTest, LeavesTheTargetAsItWasWhenExtractionFails) {
    const QString target = write(QStringLiteral("maszyny.mdb"), "current database");
    const QString archive = path(QStringLiteral("kopia.bak"));
    QDir(dir.path()).mkdir(QStringLiteral("src"));
    QByteArray data;
    // The varied digits keep the compressed data long, so that the middle of the archive falls
    // inside the entry's data and not in its headers.
    for (int i = 0; i < 20000; ++i)
        data += QByteArray::number(i * 7919 % 10007);
    CreateZip(archive, {write(QStringLiteral("src/maszyny.mdb"), data)});

    // A damaged copy: bytes in the middle of the compressed data changed.
    QByteArray damaged = read(archive);
    // XOR with a nonzero value changes every one of the 16 bytes, whatever it held before.
    for (int i = 0; i < 16; ++i)
        damaged[damaged.size() / 2 + i] = static_cast<char>(damaged[damaged.size() / 2 + i] ^ 0x5A);
    const QString broken = write(QStringLiteral("broken.bak"), damaged);
    const QString notZip = write(QStringLiteral("notzip.bak"), "plain text");

    // The second case fails because CreateZip stored the file as "maszyny.mdb", without the "src"
    // folder it was read from.
    const struct {
        const char* label;
        QString archive;
        QString entry;
    } cases[] = {
        {"entry missing", archive, QStringLiteral("inna.mdb")},
        {"entry in a folder", archive, QStringLiteral("src/maszyny.mdb")},
        {"damaged data", broken, QStringLiteral("maszyny.mdb")},
        {"not an archive", notZip, QStringLiteral("maszyny.mdb")},
        {"no archive", path(QStringLiteral("none.bak")), QStringLiteral("maszyny.mdb")},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(ExtractZipEntry(c.archive, c.entry, target), ZipError) << c.label;
        EXPECT_EQ(read(target), QByteArray("current database")) << c.label;
    }
    // No temporary files are left beside the target.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("maszyny.mdb*")}, QDir::Files),
              QStringList{"maszyny.mdb"});
}

// An entry whose data yields more bytes than its headers declare is refused as it is
// unpacked, before more than the declared size is written; one that yields fewer, at its
// end. The target stays as it was.
TEST_F(ZipTest, AnEntryOfAnotherSizeThanItsHeadersDeclareIsRefused) {
    QDir(dir.path()).mkdir(QStringLiteral("src"));
    QDir(dir.path()).mkdir(QStringLiteral("out"));
    QByteArray data;
    for (int i = 0; i < 100000; ++i)
        data += QByteArray::number(i * 7919 % 100003);
    const QString source = write(QStringLiteral("src/maszyny.mdb"), data);
    // The size the headers declare (less, then more than the data), and what the refusal
    // says.
    const std::pair<quint32, const char*> sizes[] = {
        {4096, "większy"},
        {static_cast<quint32>(data.size() + 1), "nagłówki archiwum podają"},
    };
    for (const auto& [declared, reason] : sizes) {
        SCOPED_TRACE(reason);
        const QString archive = path(QStringLiteral("kopia.bak"));
        // Packed anew in each round, since the next call alters the headers of the archive in
        // place.
        CreateZip(archive, {source});
        zelmtest::DeclareEntrySize(archive, declared);
        // Confirms that the altered size is what the library reads; otherwise the refusals below
        // could have another cause.
        ASSERT_EQ(platform::files::ZipEntrySize(archive, QStringLiteral("maszyny.mdb")),
                  static_cast<qint64>(declared));
        const QString target = write(QStringLiteral("out/maszyny.mdb"), "current database");
        // What lies beside the target while the entry is written.
        qint64 largest = 0;
        // Runs at each progress call and keeps the largest file size seen in the folder, the old
        // 16-byte target included. With 4096 declared, it shows that the output did not grow past
        // that size before the refusal.
        const auto watch = [&](int) {
            const QFileInfoList files =
                QDir(path(QStringLiteral("out"))).entryInfoList(QDir::Files);
            for (const QFileInfo& file : files)
                largest = qMax(largest, file.size());
        };
        try {
            ExtractZipEntry(archive, QStringLiteral("maszyny.mdb"), target, watch);
            // ADD_FAILURE records the failure and goes on, so the checks on the target below still
            // run.
            ADD_FAILURE() << "extracted";
        } catch (const ZipError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(reason)))
                << e.message().toStdString();
        }
        EXPECT_LE(largest, static_cast<qint64>(declared));
        EXPECT_EQ(read(target), QByteArray("current database"));
        EXPECT_EQ(QDir(path(QStringLiteral("out"))).entryList(QDir::Files),
                  QStringList{"maszyny.mdb"});
    }
}

}  // namespace
