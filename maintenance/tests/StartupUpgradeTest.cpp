/*
 * Runs the program's database upgrade on a scratch database and checks what it leaves in the file,
 * in the safety copy and in the message boxes. Tests call core::UpgradeStoredVersion with a
 * version text; it passes texts other than the current 28 to a hook, either a recorder the test
 * sets or the upgrade that RegisterMaintenance puts in place. That upgrade checks for other users,
 * takes the copy, then runs the steps of the upgrade database, so the steps must be laid out
 * before the call. A failure shows as false plus one alert, and the alerts gather in the fixture
 * until a test clears them.
 */
#include <sys/stat.h>

#include <QDir>
#include <QSysInfo>

#include "core/UpgradeHook.h"
#include "core/UserSession.h"
#include "maintenance/MaintenanceServices.h"
#include "maintenance/tests/MaintenanceTestFixture.h"
#include "platform/files/Zip.h"
#include "tests/support/LockHolder.h"

namespace maintenancetest {
namespace {

// Every table's rows, in a fixed order: the content of a database.
QStringList contentOf(const QString& path) {
    // Reads through its own read-only connection, so it sees what is committed in the file and not
    // the state of the program's connection.
    platform::db::Connection db;
    db.open(path, false, true);
    QStringList content;
    // SQLite's internal tables, such as sqlite_sequence, stay out of the comparison; the order by
    // name keeps two listings of the same tables aligned.
    const platform::db::ResultSet tables = db.select(QStringLiteral(
        "select name from sqlite_master where type = 'table' and name not like 'sqlite%' "
        "order by name"));
    for (const auto& table : tables.rows) {
        const QString name = table[0].toString();
        const platform::db::ResultSet rows = db.select(QStringLiteral("select * from ") + name);
        content << QStringLiteral("== ") + name;
        QStringList lines;
        for (const auto& row : rows.rows) {
            QStringList fields;
            for (const QVariant& value : row)
                fields << value.toString();
            lines << fields.join(QLatin1Char('|'));
        }
        // The select has no order by, so SQLite promises no row order. Sorting the joined lines
        // lets a restored file with the same rows compare equal; the heading is added beforehand
        // and stays on top of its table.
        lines.sort();
        content << lines;
    }
    return content;
}

// Starts from version 26, two behind the current 28, so both 27 and 28 have to run. T_UPG begins
// with the single row 'przed', and any further row shows which step has run.
class StartupUpgradeTest : public MaintenanceTest {
protected:
    void SetUp() override {
        MaintenanceTest::SetUp();
        exec(QStringLiteral("CREATE TABLE T_UPG (ID COUNTER, NAZWA TEXT(50))"));
        exec(QStringLiteral("INSERT INTO T_UPG (NAZWA) VALUES ('przed')"));
        setStoredVersion(QStringLiteral("26"));
    }

    // Gives the path alone. Tests read a missing file here as proof that an upgrade was turned
    // down before its copy was made.
    QString safetyCopy() const { return home.file(QStringLiteral("backup/maszyny_kopia.mdb")); }
};

TEST_F(StartupUpgradeTest, VersionTexts) {
    QStringList calls;
    // The recorder stands in for the real upgrade, so the cases below test only which texts lead
    // to a call and what is handed over.
    core::SetDatabaseUpgradeHook([&calls](const QString& from, const QString& to) {
        calls << from + QStringLiteral("->") + to;
        return true;
    });
    const struct {
        const char* stored;
        // Blanks around the number don't count when it is compared, so " 28 " makes no call, yet "
        // 27" reaches the hook with its blank. Text that is no number, such as "abc", is handed
        // over too and is left for the upgrade to judge.
        QStringList expected;
    } cases[] = {
        {"28", {}},         {" 28 ", {}},         {"1.0", {"1->28"}},
        {"27", {"27->28"}}, {" 27", {" 27->28"}}, {"abc", {"abc->28"}},
    };
    for (const auto& c : cases) {
        calls.clear();
        EXPECT_TRUE(core::UpgradeStoredVersion(QString::fromUtf8(c.stored))) << c.stored;
        EXPECT_EQ(calls, c.expected) << c.stored;
    }
    // Without a hook an older version cannot be upgraded, which gives false and a box. Clearing it
    // also drops the lambda that refers to the local calls.
    core::SetDatabaseUpgradeHook(nullptr);
    EXPECT_FALSE(core::UpgradeStoredVersion(QStringLiteral("27")));
    // The alerts were not cleared since the test began, so a count of one also shows that the six
    // cases above raised none.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, QStringLiteral("Nie można dokonać konwersji bazy!"));
}

TEST_F(StartupUpgradeTest, AnOlderDatabaseIsCopiedAndUpgraded) {
    // A step holds its version, its number within that version, the SQL and a description.
    writeUpgradeDatabase({{27, 1, QStringLiteral("INSERT INTO T_UPG (NAZWA) VALUES ('27')"),
                           QStringLiteral("Wiersz")},
                          stamp(27, 2),
                          stamp(28, 1)});
    maintenance::RegisterMaintenance();

    EXPECT_TRUE(core::UpgradeStoredVersion(QStringLiteral("26")));

    EXPECT_EQ(storedVersion(), QStringLiteral("28"));
    EXPECT_EQ(column(QStringLiteral("select NAZWA from T_UPG order by ID")),
              (QStringList{"przed", "27"}));
    EXPECT_TRUE(alerts.empty());
    // The copy holds the database as it was before the upgrade.
    platform::db::Connection copy;
    ASSERT_TRUE(openSafetyCopy(safetyCopy(), copy));
    // One row means the copy was taken before step 27/1 inserted the second.
    EXPECT_EQ(copy.select(QStringLiteral("select count(*) from T_UPG")).rows[0][0].toInt(), 1);
}

// The copy put back is the one the upgrade took of this file, whatever version it holds
// (version 0 is none the program opens or upgrades).
TEST_F(StartupUpgradeTest, AFailedUpgradeBringsBackTheCopy) {
    // Version 27 runs through; 28 inserts a row and then fails at 28/2, because there is no table
    // NIE_MA to drop. The file has by then changed in two versions, which a rollback of 28 alone
    // would not undo.
    writeUpgradeDatabase({{27, 1, QStringLiteral("INSERT INTO T_UPG (NAZWA) VALUES ('27')"),
                           QStringLiteral("Wiersz")},
                          stamp(27, 2),
                          {28, 1, QStringLiteral("INSERT INTO T_UPG (NAZWA) VALUES ('28')"),
                           QStringLiteral("Wiersz 28")},
                          {28, 2, QStringLiteral("DROP TABLE NIE_MA"), QStringLiteral("Błąd")},
                          stamp(28, 3)});
    maintenance::RegisterMaintenance();
    // The inode number identifies the file itself and not its name: a new file renamed over the
    // path would have a different one.
    const auto inode = [this] {
        struct stat info {};
        ::stat(QFile::encodeName(databasePath()).constData(), &info);
        return info.st_ino;
    };
    // The second pass begins with the copy of the first still in the backup folder. Were that one
    // put back, the file would hold version 26 instead of 0.
    for (const QString& version : {QStringLiteral("26"), QStringLiteral("0")}) {
        SCOPED_TRACE(version.toStdString());
        setStoredVersion(version);
        const QStringList before = contentOf(databasePath());
        const auto fileBefore = inode();
        alerts.clear();

        EXPECT_FALSE(core::UpgradeStoredVersion(version));

        // Version 27 was committed before 28 failed; the copy undoes it.
        ASSERT_EQ(alerts.size(), 1u);
        // The text after the last colon is the description of the failing step 28/2, not SQLite's
        // own message.
        EXPECT_TRUE(
            alerts[0].details.startsWith(QStringLiteral("[ZELM0011] Błąd w zapytaniu: Błąd")));
        EXPECT_EQ(contentOf(databasePath()), before);
        // Written back into the same file, which was not replaced.
        EXPECT_EQ(inode(), fileBefore);
        // Writing the copy back must end with the program connected again; a null connection would
        // mean the database did not open.
        ASSERT_NE(dm->SharedConnection(), nullptr);
        EXPECT_EQ(storedVersion(), version);
    }
}

TEST_F(StartupUpgradeTest, TheUpgradeWaitsForTheOtherCopies) {
    writeUpgradeDatabase({stamp(27, 1), stamp(28, 1)});
    maintenance::RegisterMaintenance();
    // Another copy of the program, in its own process, at its login window.
    zelmtest::LockHolder other;
    // An empty user name stands for a copy in which nobody has logged in yet, hence "(przed
    // zalogowaniem)" in the box below.
    ASSERT_TRUE(other.holdInstance(databasePath(), QString()));

    EXPECT_FALSE(core::UpgradeStoredVersion(QStringLiteral("26")));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, core::AlertWarning);
    EXPECT_EQ(alerts[0].text,
              QStringLiteral("Nie można zaktualizować bazy danych, dopóki pracują na niej inne "
                             "kopie programu: komputer %1 (przed zalogowaniem).\nPoproś o "
                             "zamknięcie programu i uruchom go ponownie.")
                  .arg(QSysInfo::machineHostName()));
    // The refusal comes before the copy and the first step: the version is unchanged and no safety
    // copy exists.
    EXPECT_EQ(storedVersion(), QStringLiteral("26"));
    EXPECT_FALSE(QFile::exists(safetyCopy()));

    // Killed, it no longer counts; a user still marked as logged in makes the upgrade ask
    // (nobody is logged in at start).
    other.kill();
    core::ClearUserSession();
    exec(
        QStringLiteral("update UZYTKOWNICY set ZALOGOWANY = -1 where LOGIN_UZY = "
                       "'ADMINISTRATOR'"));
    alerts.clear();
    alertAnswer = core::AlertNo;
    EXPECT_FALSE(core::UpgradeStoredVersion(QStringLiteral("26")));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, core::AlertQuestion);
    EXPECT_TRUE(
        alerts[0].text.startsWith(QStringLiteral("Jako zalogowani są oznaczeni: ADMINISTRATOR")))
        << alerts[0].text.toStdString();
    EXPECT_TRUE(alerts[0].text.endsWith(QStringLiteral("Czy mimo to zaktualizować bazę danych?")));
    EXPECT_EQ(storedVersion(), QStringLiteral("26"));
    EXPECT_FALSE(QFile::exists(safetyCopy()));

    // The user is still marked as logged in, so only the answer differs from the call before.
    alertAnswer = core::AlertYes;
    EXPECT_TRUE(core::UpgradeStoredVersion(QStringLiteral("26")));
    EXPECT_EQ(storedVersion(), QStringLiteral("28"));
}

TEST_F(StartupUpgradeTest, NoUpgradeWithoutAFreshCopy) {
    writeUpgradeDatabase({stamp(27, 1), stamp(28, 1)});
    // A copy of an earlier upgrade lies in the backup folder.
    QDir(home.path()).mkdir(QStringLiteral("backup"));
    const QString old = home.file(QStringLiteral("old.mdb"));
    core::CreateNewDatabase(old, QStringLiteral("Stare.123"));
    {
        // The block ends this connection before the file is renamed and packed. Version 20 sets
        // the old copy apart from the database at 26, so a mix-up would show in the stored
        // version.
        platform::db::Connection c;
        c.open(old);
        c.execute(QStringLiteral(
            "UPDATE opcje SET wartosc_opcji = '20' WHERE nazwa_opcji = 'db_wersja'"));
    }
    const QString staged = home.file(QStringLiteral("staged/maszyny.mdb"));
    QDir(home.path()).mkdir(QStringLiteral("staged"));
    QFile::rename(old, staged);
    platform::files::CreateZip(safetyCopy(), {staged});
    // Kept to compare byte for byte at the end: a failed attempt must not overwrite the earlier
    // copy.
    const QByteArray oldCopy = [this] {
        QFile f(safetyCopy());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // The database file cannot be read for the copy (the open connection keeps working).
    ASSERT_TRUE(QFile::remove(databasePath()));
    maintenance::RegisterMaintenance();

    EXPECT_FALSE(core::UpgradeStoredVersion(QStringLiteral("26")));

    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, core::AlertError);
    EXPECT_TRUE(alerts[0].details.contains(QStringLiteral("kopii")))
        << alerts[0].details.toStdString();
    // Not upgraded, and the older copy was not put in its place.
    EXPECT_EQ(storedVersion(), QStringLiteral("26"));
    EXPECT_FALSE(QFile::exists(databasePath()));
    QFile f(safetyCopy());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), oldCopy);
}

TEST_F(StartupUpgradeTest, TheShippedStepsBringTheOldestDatabaseToTheCurrentVersion) {
    // Uses the shipped steps in place of writeUpgradeDatabase. QFile::copy does not overwrite, so
    // it would fail if an upgrade database already lay there.
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZELM_UPGRADE_DATABASE),
                            home.file(QStringLiteral("data/zelmupg.mdb"))));
    setStoredVersion(QStringLiteral("1.0"));
    int patches = 0;
    maintenance::SetIssueItemPatch([&patches] {
        ++patches;
        return true;
    });
    maintenance::RegisterMaintenance();

    EXPECT_TRUE(core::UpgradeStoredVersion(QStringLiteral("1.0")));

    EXPECT_EQ(storedVersion(), QStringLiteral("28"));
    // Counted before the loop below runs the versions again, which may call the patch once more.
    EXPECT_EQ(patches, 1);
    EXPECT_TRUE(alerts.empty());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();

    // Each shipped version leaves the database at that version.
    for (int version = 2; version <= 28; ++version) {
        // Only the stored version is set back; the tables keep the shape the full upgrade gave
        // them. The steps of each version therefore run a second time on an upgraded database,
        // from 1 to 2 up to 27 to 28, and Upgrade is called directly, without the hook.
        setStoredVersion(QString::number(version - 1));
        maintenance::TfrAktualizator upgrader;
        ASSERT_TRUE(upgrader.Upgrade(QString::number(version - 1), QString::number(version)))
            << version;
        EXPECT_EQ(storedVersion(), QString::number(version));
    }
}

}  // namespace
}  // namespace maintenancetest
