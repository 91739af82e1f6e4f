#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <atomic>
#include <functional>
#include <thread>

#include "core/DatabaseBusy.h"
#include "core/UpgradeHook.h"
#include "maintenance/MaintenanceServices.h"
#include "maintenance/tests/MaintenanceTestFixture.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/UntouchedRead.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/LockHolder.h"
#include "tests/support/SideFiles.h"

namespace maintenancetest {
namespace {

using zelmtest::CopyFiles;
using zelmtest::FilesOf;
using zelmtest::PlaceKilledWriter;
using zelmtest::RunSql;

class StartFilesTest : public MaintenanceTest {
protected:
    void SetUp() override {
        MaintenanceTest::SetUp();
        watched = platform::db::watchUntouchedRead([this](platform::db::UntouchedStep step) {
            if (step == platform::db::UntouchedStep::Copying)
                ++copies;
        });
    }
    void TearDown() override {
        platform::db::watchUntouchedRead(watched);
        MaintenanceTest::TearDown();
    }
    // The program's start on the file in db/: the data module, then the version check.
    bool start() {
        dm = std::make_unique<core::TDMMaszyny>();
        core::DMMaszyny = dm.get();
        dm->ADOConnection.setBusyTimeout(300);
        dm->DataModuleCreate();
        if (dm->SharedConnection() == nullptr)
            return false;
        const QStringList version = dm->DoSelect(
            QStringLiteral(" SELECT wartosc_opcji FROM opcje WHERE nazwa_opcji LIKE 'db_wersja' "));
        return core::UpgradeStoredVersion(version.first());
    }
    // Everything the start said: the simple messages, then the alerts with their details.
    QStringList said() const {
        QStringList texts = messages;
        for (const Alert& alert : alerts)
            texts << alert.text + QLatin1Char('|') + alert.details;
        return texts;
    }

    // How often a start copied the file to read it.
    int copies = 0;
    std::function<void(platform::db::UntouchedStep)> watched;
};

// Whatever lies in db/ is asked whether it is the program's database before anything is
// written into it: a file refused, or held by another connection, stays byte for byte with
// every side file; the program's own file is recovered as SQLite recovers it; a version the
// upgrade cannot start from leaves the file as it was, with the upgrade's box alone.
TEST_F(StartFilesTest, EachFileIsAskedBeforeItIsTouched) {
    writeUpgradeDatabase({stamp(28, 1)});
    maintenance::RegisterMaintenance();
    const QString live = databasePath();
    const QString program = home.file(QStringLiteral("program.mdb"));
    const QString staged = home.file(QStringLiteral("inny.mdb"));
    exec(QStringLiteral("insert into MASZYNY (kod_mas) values ('M1')"));
    dm.reset();
    core::DMMaszyny = nullptr;
    ASSERT_TRUE(QFile::copy(live, program));

    const auto foreignFile = [&staged](const char* script) {
        for (const char* suffix : zelmtest::kSideFileSuffixes)
            QFile::remove(staged + QLatin1String(suffix));
        auto writer = std::make_unique<platform::db::Connection>();
        writer->open(staged, true);
        RunSql(*writer, script);
        return writer;
    };
    const auto programFile = [&program, &live](const QString& version) {
        CopyFiles(program, live);
        platform::db::Connection writer;
        writer.open(live);
        writer.execute(
            QStringLiteral("update OPCJE set wartosc_opcji = '%1' where nazwa_opcji = 'db_wersja'")
                .arg(version));
    };
    platform::db::Connection other;
    const auto held = [&other, &live, &program](const char* lock) {
        return std::function<void()>([&other, &live, &program, lock] {
            CopyFiles(program, live);
            other.open(live);
            RunSql(other, lock);
        });
    };

    const QString lead = QStringLiteral("Bład przy lączeniu z bazą danych: ");
    const QString notProgram = lead + QStringLiteral(
                                          "Plik '%1' nie jest bazą danych programu albo jest "
                                          "pusty.")
                                          .arg(QDir::toNativeSeparators(live));
    const QString upgradeFailed = QStringLiteral("Nie można zaktualizować bazy danych!|");
    const QStringList busy{lead + core::DatabaseBusyMessage};
    const struct {
        const char* what;
        std::function<void()> place;
        bool started;
        QStringList said;
        bool untouched;                // the file and its side files byte for byte
        QString machines = QString();  // a started file's machines
    } cases[] = {
        {"a foreign WAL file with its -wal",
         [&] {
             const auto writer = foreignFile(
                 "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; "
                 "CREATE TABLE notatki (tresc TEXT); INSERT INTO notatki VALUES "
                 "('zakupy');");
             CopyFiles(staged, live);
             EXPECT_TRUE(QFile::exists(live + QStringLiteral("-wal")));
         },
         false,
         {notProgram},
         true,
         QString()},
        {"a clean foreign file in WAL mode",
         [&] {
             foreignFile(
                 "PRAGMA journal_mode = WAL; CREATE TABLE notatki (tresc TEXT); INSERT INTO "
                 "notatki VALUES ('zakupy');");
             CopyFiles(staged, live);
             EXPECT_EQ(FilesOf(live).keys(), QStringList{QString()});
         },
         false,
         {notProgram},
         true,
         QString()},
        {"a foreign file with a hot journal",
         [&] {
             foreignFile("CREATE TABLE notatki (tresc TEXT); INSERT INTO notatki VALUES ('x');");
             PlaceKilledWriter(staged, live,
                               "INSERT INTO notatki SELECT printf('%0200d', i) FROM n");
         },
         false,
         {notProgram},
         true,
         QString()},
        {"the program's file with its first page damaged",
         [&] {
             CopyFiles(program, live);
             QFile file(live);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             file.write(QByteArray(4096, '\xA5'));
         },
         false,
         {notProgram + QStringLiteral(" Bazę danych programu można przywrócić z kopii zapasowej "
                                      "(ręcznie, jak opisuje plik README).")},
         true,
         QString()},
        {"the program's file with a hot journal",
         [&] {
             CopyFiles(program, staged);
             PlaceKilledWriter(staged, live,
                               "INSERT INTO MASZYNY (kod_mas, nazwa_mas) SELECT 'K' || i, "
                               "printf('%0200d', i) FROM n");
         },
         true,
         {},
         false,
         QStringLiteral("M1")},
        {"the program's file with a -wal",
         [&] {
             CopyFiles(program, staged);
             platform::db::Connection writer;
             writer.open(staged);
             RunSql(writer, "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0");
             writer.execute(QStringLiteral("insert into MASZYNY (kod_mas) values ('W1')"));
             CopyFiles(staged, live);
             EXPECT_TRUE(QFile::exists(live + QStringLiteral("-wal")));
         },
         true,
         {},
         false,
         QStringLiteral("M1,W1")},
        {"another connection's RESERVED lock, its journal written",
         held("BEGIN IMMEDIATE; INSERT INTO MASZYNY (kod_mas) VALUES ('X1')"),
         true,
         {},
         true,
         QStringLiteral("M1")},
        {"another connection's EXCLUSIVE lock, its journal written",
         held("BEGIN EXCLUSIVE; INSERT INTO MASZYNY (kod_mas) VALUES ('X1')"), false, busy, true},
        {"another connection's EXCLUSIVE lock before a write", held("BEGIN EXCLUSIVE"), false, busy,
         true},
        {"version 99",
         [&] { programFile(QStringLiteral("99")); },
         false,
         {upgradeFailed +
          QStringLiteral("[ZELM0009] Baza danych ma wersję 99, nowszą niż wersja programu 28. Do "
                         "pracy z nią potrzebna jest nowsza wersja programu.")},
         true,
         QString()},
        {"version 'abc'",
         [&] { programFile(QStringLiteral("abc")); },
         false,
         {upgradeFailed +
          QStringLiteral("[ZELM0009] 'abc' nie jest prawidłową wartością całkowitą")},
         true,
         QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.place();
        const QMap<QString, QByteArray> before = FilesOf(live);
        messages.clear();
        alerts.clear();
        platform::db::forgetBusyWait();

        EXPECT_EQ(start(), c.started);

        EXPECT_EQ(said(), c.said);
        if (c.untouched) {
            EXPECT_TRUE(FilesOf(live) == before)
                << "files now: " << FilesOf(live).keys().join(',').toStdString();
        }
        if (c.started) {
            EXPECT_EQ(column(QStringLiteral("select kod_mas from MASZYNY order by id_mas"))
                          .join(QLatin1Char(',')),
                      c.machines);
        }
        if (other.isOpen()) {
            RunSql(other, "ROLLBACK");
            other.close();
        }
        dm.reset();
        core::DMMaszyny = nullptr;
        // A file recovered at start is left without side files; none is added to any other,
        // and no scratch copy stays in db/.
        if (!c.untouched) {
            EXPECT_EQ(FilesOf(live).keys(), QStringList{QString()});
        }
        EXPECT_EQ(
            QDir(home.file(QStringLiteral("db")))
                .entryList({QStringLiteral(".zelm-kopia-*")}, QDir::AllEntries | QDir::Hidden),
            QStringList());
    }
    platform::db::forgetBusyWait();
}

// Another workstation commits one write after another while the program starts again and
// again: the start meets the file with its journal and without, between and in the middle of
// the commits, and never takes it for another program's.
TEST_F(StartFilesTest, AFileAnotherWorkstationWritesIsNeverRefused) {
    dm.reset();
    core::DMMaszyny = nullptr;
    std::atomic<bool> stop{false};
    std::atomic<int> commits{0};
    std::atomic<bool> writing{true};
    QString failure;
    std::thread writer([&] {
        try {
            platform::db::Connection other;
            other.open(databasePath());
            for (int i = 0; !stop; ++i) {
                other.execute(
                    QStringLiteral("insert into MASZYNY (kod_mas) values ('K%1')").arg(i));
                ++commits;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        } catch (const platform::db::DbError& e) {
            failure = e.message();
        }
        writing = false;
    });
    int started = 0;
    for (int attempt = 0; attempt < 10; ++attempt) {
        // Each start after another commit of the writer, however seldom a busy machine lets
        // its thread run.
        const int before = commits;
        while (commits == before && writing)
            std::this_thread::yield();
        messages.clear();
        platform::db::forgetBusyWait();
        dm = std::make_unique<core::TDMMaszyny>();
        core::DMMaszyny = dm.get();
        dm->DataModuleCreate();
        if (dm->SharedConnection() != nullptr)
            ++started;
        else
            EXPECT_EQ(messages, QStringList{QStringLiteral("Bład przy lączeniu z bazą danych: ") +
                                            core::DatabaseBusyMessage});
        dm.reset();
        core::DMMaszyny = nullptr;
    }
    stop = true;
    writer.join();
    EXPECT_EQ(failure, QString());
    EXPECT_GT(started, 0);
    EXPECT_GE(commits.load(), 10);
}

// A side file that holds nothing to recover costs the start no copy of the database: an
// empty -journal and a -shm left by a program that ran the file in WAL mode are read past.
TEST_F(StartFilesTest, ASideFileWithNothingToRecoverIsReadPast) {
    const QString live = databasePath();
    exec(QStringLiteral("insert into MASZYNY (kod_mas) values ('M1')"));
    dm.reset();
    core::DMMaszyny = nullptr;
    const struct {
        const char* suffix;
        QByteArray bytes;
    } cases[] = {{"-journal", QByteArray()}, {"-shm", QByteArray(32768, '\x5a')}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suffix);
        QFile side(live + QLatin1String(c.suffix));
        ASSERT_TRUE(side.open(QIODevice::WriteOnly));
        side.write(c.bytes);
        side.close();
        messages.clear();
        alerts.clear();
        copies = 0;

        EXPECT_TRUE(start());

        EXPECT_EQ(said(), QStringList());
        EXPECT_EQ(copies, 0);
        EXPECT_EQ(column(QStringLiteral("select kod_mas from MASZYNY")), QStringList{"M1"});
        dm.reset();
        core::DMMaszyny = nullptr;
        QFile::remove(live + QLatin1String(c.suffix));
    }
}

// Another workstation commits one short write after another, each holding its write lock
// 12 ms, on a file whose copy takes longer than its pause of 5 ms between two: each of 20
// starts opens the database, reading past the writer's journal without a copy.
TEST_F(StartFilesTest, EveryStartStartsUnderAnotherWorkstationsWrites) {
    const QString live = databasePath();
    db().executeScript(QStringLiteral(
        "insert into HISTORIA (MODUL, AKCJA, KOD, FK_UZT, REC_ID) select n % 5 + 1, 0, "
        "printf('%0240d', n), 1, n from (with recursive s(n) as (select 1 union all select n + "
        "1 from s where n < 220000) select n from s)"));
    dm.reset();
    core::DMMaszyny = nullptr;
    ASSERT_GT(QFileInfo(live).size(), 50'000'000);
    const auto commits = [&live] {
        platform::db::Connection reader;
        reader.open(live, false, true);
        return reader.select(QStringLiteral("select count(*) from zelm_other_workstation"))
            .rows.at(0)
            .at(0)
            .toInt();
    };
    zelmtest::LockHolder writer;
    ASSERT_TRUE(writer.holdWrites(live, 12, 5));
    // Until the writer has committed again since seen (the cap only guards against a hang):
    // each start comes under its writes, however seldom a busy machine lets it run.
    const auto nextCommit = [&commits](int& seen) {
        QElapsedTimer guard;
        guard.start();
        for (int now = commits(); guard.elapsed() < 60000; now = commits()) {
            if (now > seen) {
                seen = now;
                return true;
            }
            std::this_thread::yield();
        }
        return false;
    };
    int seen = commits();

    int started = 0;
    for (int attempt = 0; attempt < 20; ++attempt) {
        ASSERT_TRUE(nextCommit(seen))
            << "the other workstation stopped writing, before start " << attempt;
        platform::db::forgetBusyWait();
        dm = std::make_unique<core::TDMMaszyny>();
        core::DMMaszyny = dm.get();
        dm->ADOConnection.setBusyTimeout(3000);
        dm->DataModuleCreate();
        if (dm->SharedConnection() != nullptr)
            ++started;
        dm.reset();
        core::DMMaszyny = nullptr;
    }

    EXPECT_TRUE(nextCommit(seen)) << "the other workstation stopped writing under the starts";
    writer.kill();
    EXPECT_EQ(started, 20);
    EXPECT_EQ(said(), QStringList());
    EXPECT_EQ(copies, 0);
    platform::db::forgetBusyWait();
}

// Damage that keeps the program from starting, and so from its backup window, is told in
// one sentence that points to putting a backup back by hand; the file stays as it was.
TEST_F(StartFilesTest, DamageThatStopsTheStartPointsToTheRestoreByHand) {
    const QString live = databasePath();
    const QString sound = home.file(QStringLiteral("program.mdb"));
    const int pageSize = db().select(QStringLiteral("PRAGMA page_size")).rows[0][0].toInt();
    const QList<int> schemaLeaves = zelmtest::TableLeafPages(db(), QStringLiteral("sqlite_schema"));
    const QList<int> optionPages = zelmtest::TableRootPages(db(), "OPCJE");
    ASSERT_FALSE(schemaLeaves.isEmpty());
    ASSERT_FALSE(optionPages.isEmpty());
    dm.reset();
    core::DMMaszyny = nullptr;
    ASSERT_TRUE(QFile::copy(live, sound));

    // Writes bytes at offset of the sound file put in place of the program's.
    const auto damage = [&](qint64 offset, const QByteArray& bytes) {
        CopyFiles(sound, live);
        QFile file(live);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(offset);
        file.write(bytes);
    };
    const struct {
        const char* what;
        std::function<void()> place;
    } cases[] = {
        {"its first page past the header",
         [&] { damage(100, QByteArray(pageSize - 100, '\xa5')); }},
        {"a page of its schema",
         [&] { damage(qint64(schemaLeaves.last() - 1) * pageSize, QByteArray(pageSize, '\xa5')); }},
        {"the table the question reads its version from",
         [&] { damage(qint64(optionPages.first() - 1) * pageSize, QByteArray(8, '\xff')); }},
    };
    const QString told =
        QStringLiteral(
            "Bład przy lączeniu z bazą danych: Plik bazy danych '%1' jest uszkodzony: części "
            "danych nie można odczytać. Bazę danych programu można przywrócić z kopii "
            "zapasowej (ręcznie, jak opisuje plik README).")
            .arg(QDir::toNativeSeparators(live));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.place();
        const auto before = FilesOf(live);
        messages.clear();
        alerts.clear();

        EXPECT_FALSE(start());

        EXPECT_EQ(said(), QStringList{told});
        EXPECT_TRUE(FilesOf(live) == before);
        dm.reset();
        core::DMMaszyny = nullptr;
    }
}

}  // namespace
}  // namespace maintenancetest
