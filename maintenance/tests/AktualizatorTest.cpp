/*
 * Runs the upgrader on a database stored as version 25 and checks which steps remain afterwards,
 * the stored version, the alerts and the state of the connections. A test writes its steps
 * (version, order, SQL or migration name, description) into the upgrade database and then calls
 * Upgrade with a start and a target version. The steps of one version stand or fall together,
 * while versions finished earlier are kept. The last test calls RunMarker directly to pin down how
 * migration names are told from SQL.
 */
#include <QLabel>
#include <QProgressBar>
#include <functional>

#include "maintenance/tests/MaintenanceTestFixture.h"
#include "maintenance/ufrAktualizator.h"

namespace maintenancetest {
namespace {

using maintenance::TfrAktualizator;

// Shared by the failures met after the upgrade database has been opened; the alert's details tell
// them apart.
const QString kUpgradeFailed = QStringLiteral("Nie można zaktualizować bazy danych!");

// Starts from version 25 with an empty T_UPG, whose rows then serve as a log of the steps that ran
// and were kept.
class AktualizatorTest : public MaintenanceTest {
protected:
    void SetUp() override {
        // The base set-up comes first, as the statements below need its database.
        MaintenanceTest::SetUp();
        exec(QStringLiteral("CREATE TABLE T_UPG (ID COUNTER, NAZWA TEXT(50))"));
        setStoredVersion(QStringLiteral("25"));
    }

    // The name goes into the SQL text unescaped, so it must hold no apostrophe. The description,
    // such as "Wiersz 26a", is what an error message would quote.
    static Step insertRow(int version, int order, const QString& name) {
        return {version, order, QStringLiteral("INSERT INTO T_UPG (NAZWA) VALUES ('%1')").arg(name),
                QStringLiteral("Wiersz %1").arg(name)};
    }

    QStringList insertedRows() {
        // The counter column grows with each insert, so ordering by it shows the order in which
        // the steps ran.
        return column(QStringLiteral("select NAZWA from T_UPG order by ID"));
    }
};

TEST_F(AktualizatorTest, RunsTheStepsOfEveryVersionInTheirOrder) {
    // Rows are stored out of order: the order within a version is kolejnosc.
    writeUpgradeDatabase({stamp(26, 9), insertRow(26, 2, QStringLiteral("26b")),
                          insertRow(26, 1, QStringLiteral("26a")),
                          insertRow(28, 1, QStringLiteral("28a")), stamp(28, 2)});
    TfrAktualizator upgrader;
    upgrader.setConnectRetryDelay(0);

    EXPECT_TRUE(upgrader.Upgrade(QStringLiteral("25"), QStringLiteral("28")));

    EXPECT_TRUE(upgrader.Result());
    EXPECT_EQ(upgrader.laNrWersji->text(), QStringLiteral("Aktualizacja do wersji 28"));
    EXPECT_EQ(insertedRows(), (QStringList{"26a", "26b", "28a"}));
    // Version 27 has no steps: its empty transaction passes.
    EXPECT_EQ(storedVersion(), QStringLiteral("28"));
    // One step of the bar per version from 26 to 28, the empty 27 included.
    EXPECT_EQ(upgrader.gaWersja->value(), 3);
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(db().transactionLevel(), 0);
    EXPECT_FALSE(upgrader.adoConnUpgrade.isOpen());
    EXPECT_FALSE(upgrader.isVisible());
}

// Version 27 fails at its third step, after two inserts that worked. Both must vanish with it,
// version 26 must stay committed, and version 28 must not start.
TEST_F(AktualizatorTest, AFailingStepUndoesItsVersionAndKeepsTheVersionsBefore) {
    writeUpgradeDatabase({insertRow(26, 1, QStringLiteral("26a")),
                          stamp(26, 2),
                          insertRow(27, 1, QStringLiteral("27a")),
                          insertRow(27, 2, QStringLiteral("27b")),
                          {27, 3, QStringLiteral("INSERT INTO NIE_MA_TABELI (A) VALUES (1)"),
                           QStringLiteral("Krok trzeci")},
                          stamp(27, 4),
                          insertRow(28, 1, QStringLiteral("28a")),
                          stamp(28, 2)});
    TfrAktualizator upgrader;
    upgrader.setConnectRetryDelay(0);

    EXPECT_FALSE(upgrader.Upgrade(QStringLiteral("25"), QStringLiteral("28")));

    EXPECT_EQ(insertedRows(), QStringList{"26a"});
    EXPECT_EQ(storedVersion(), QStringLiteral("26"));
    // Bar and counter both stand at 1: version 26 was committed, 27 was undone.
    EXPECT_EQ(upgrader.gaWersja->value(), 1);
    EXPECT_EQ(upgrader.CommittedVersions(), 1);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, core::AlertError);
    EXPECT_EQ(alerts[0].text, kUpgradeFailed);
    // The fixed beginning, with the failed step's description, is compared exactly. What follows
    // is the database's own message, so the test merely looks for the missing table's name in it.
    EXPECT_TRUE(alerts[0].details.startsWith(
        QStringLiteral("[ZELM0011] Błąd w zapytaniu: Krok trzeci        Wyjatek zgłoszony przez "
                       "bazę danych: ")))
        << alerts[0].details.toStdString();
    EXPECT_TRUE(alerts[0].details.contains(QStringLiteral("NIE_MA_TABELI")))
        << alerts[0].details.toStdString();
    EXPECT_EQ(db().transactionLevel(), 0);
    EXPECT_FALSE(upgrader.adoConnUpgrade.isOpen());
}

// The start version itself is not walked, so equal versions succeed without running a step or
// raising an alert.
TEST_F(AktualizatorTest, TheSameVersionWalksNothing) {
    // A step of the target version would fail if it ran.
    writeUpgradeDatabase({{28, 1, QStringLiteral("INSERT INTO NIE_MA (A) VALUES (1)"), QString()}});
    TfrAktualizator upgrader;
    EXPECT_TRUE(upgrader.Upgrade(QStringLiteral("28"), QStringLiteral("28")));
    EXPECT_TRUE(alerts.empty());
}

// The cases run in order on one database, and what one prepares stays for the next. That works
// because every failure must leave version 25 stored, which is checked at the end of each round.
TEST_F(AktualizatorTest, ReportsEachKindOfFailure) {
    const QString notFound =
        QStringLiteral("Nie można znaleźć pliku bazy danych 'data/zelmupg.mdb'!");
    const struct {
        const char* label;
        std::function<void()> prepare;
        QString from;
        QString text;
        // An empty text means that the alert must carry no details at all.
        QString detailsStart;
        bool windowShown;
    } cases[] = {
        {"no upgrade database", [this] { QFile::remove(home.file("data/zelmupg.mdb")); },
         QStringLiteral("25"), notFound, QString(), false},
        {"upgrade database unreadable",
         [this] {
             // The file exists but holds no database, so the search for it succeeds and the
             // connection is what fails.
             QFile file(home.file(QStringLiteral("data/zelmupg.mdb")));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray(4096, 'x'));
         },
         QStringLiteral("25"), QStringLiteral("Nie można połączyć się z bazą!"), QString(), false},
        {"version that is no number", [this] { writeUpgradeDatabase({stamp(26, 1)}); },
         QStringLiteral("abc"), kUpgradeFailed, QStringLiteral("[ZELM0009] 'abc'"), true},
        {"database newer than the program", [this] { writeUpgradeDatabase({stamp(26, 1)}); },
         QStringLiteral("30"), kUpgradeFailed,
         QStringLiteral("[ZELM0009] Baza danych ma wersję 30, nowszą niż wersja programu 28. Do "
                        "pracy z nią potrzebna jest nowsza wersja programu."),
         true},
        {"migration name in another letter case runs as SQL",
         [this] {
             // In lower case this is no migration name, so it is sent to the database as a
             // statement; the message therefore speaks of a query, not of an update procedure.
             writeUpgradeDatabase({{26, 1, QStringLiteral("patch171"), QStringLiteral("Łatka")}});
         },
         QStringLiteral("25"), kUpgradeFailed,
         QStringLiteral("[ZELM0011] Błąd w zapytaniu: Łatka        Wyjatek"), true},
        {"migration that fails",
         [this] {
             // The version stamp at order 1 runs before the patch refuses, so this also shows that
             // the stamp is undone. The refusing patch stays set for the next case, which runs
             // another migration.
             maintenance::SetIssueItemPatch([] { return false; });
             writeUpgradeDatabase(
                 {stamp(26, 1), {26, 2, QStringLiteral("PATCH171"), QStringLiteral("Łatka 171")}});
         },
         QStringLiteral("25"), kUpgradeFailed,
         QStringLiteral("[ZELM0011] Błąd wykonania proceduty aktualizaujacej: Łatka 171"), true},
        {"error raised inside a migration",
         [this] {
             // Builds a warehouse, a part and a document so that the bad quantity sits in an
             // otherwise complete document line. The conversion then raises an error of its own,
             // with another code than a migration that merely reports failure.
             const qint64 warehouse =
                 insert(QStringLiteral("insert into magazyny (nazwa_mgz) values ('M')"));
             const qint64 part =
                 insert(QStringLiteral("insert into czesci (kod_cze) values ('C1')"));
             const qint64 document = insert(
                 QStringLiteral("insert into wz (data_wz, id_mgz_wz) values ('2024-01-01', %1)")
                     .arg(warehouse));
             // A quantity that is no number, as an old database could hold.
             db().executeScript(QStringLiteral("insert into pozycje_wz (id_wz_pwz, id_cze_pwz, "
                                               "sztuk_pwz) values (%1, %2, 'dużo')")
                                    .arg(document)
                                    .arg(part));
             writeUpgradeDatabase(
                 {stamp(26, 1), {26, 2, QStringLiteral("ZN16CONVERTWZ"), QStringLiteral("WZ")}});
         },
         QStringLiteral("25"), kUpgradeFailed, QStringLiteral("[ZELM0010] 'dużo'"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Alerts pile up across rounds; without this the count of one below would fail from the
        // second case on.
        alerts.clear();
        c.prepare();
        // A new upgrader per case, so that the window state and the committed count start afresh.
        TfrAktualizator upgrader;
        upgrader.setConnectRetryDelay(0);

        EXPECT_FALSE(upgrader.Upgrade(c.from, QStringLiteral("28")));

        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].kind, core::AlertError);
        EXPECT_EQ(alerts[0].text, c.text);
        EXPECT_TRUE(alerts[0].details.startsWith(c.detailsStart))
            << alerts[0].details.toStdString();
        // An empty expected beginning matches whatever the details hold, so this line is what
        // demands that they be empty.
        EXPECT_EQ(c.detailsStart.isEmpty(), alerts[0].details.isEmpty());
        // Qt sets this attribute when a widget is explicitly shown or hidden and keeps it
        // afterwards, so it can still tell of a window that is closed again by now.
        EXPECT_EQ(upgrader.testAttribute(Qt::WA_WState_ExplicitShowHide), c.windowShown);
        // Nothing of the failed version stays.
        EXPECT_EQ(upgrader.CommittedVersions(), 0);
        EXPECT_EQ(storedVersion(), QStringLiteral("25"));
        EXPECT_EQ(db().transactionLevel(), 0);
        EXPECT_FALSE(upgrader.adoConnUpgrade.isOpen());
    }
}

TEST_F(AktualizatorTest, MigrationNamesAreMatchedExactly) {
    int patches = 0;
    bool patchResult = true;
    // The lambda refers to the two locals, so the loop can change the patch's answer and count its
    // calls. Setting the patch to null at the end also drops these references before the locals
    // go.
    maintenance::SetIssueItemPatch([&] {
        ++patches;
        return patchResult;
    });
    TfrAktualizator upgrader;
    // The result is 1 for a migration that succeeded, -1 for one that failed, and 0 for a step
    // that is no migration name. Another letter case or a blank before or after the name is enough
    // for 0, and the patch must not run then.
    const struct {
        const char* step;
        bool patchAnswer;
        int result;
        int patchesRun;
    } cases[] = {
        {"PATCH171", true, 1, 1},   {"PATCH171", false, -1, 1}, {"patch171", true, 0, 0},
        {" PATCH171", true, 0, 0},  {"PATCH171 ", true, 0, 0},  {"ZN16CONVERTWZ", true, 1, 0},
        {"ZNCZEAKTCJ", true, 1, 0}, {"DATYPRZ115", true, 1, 0}, {"UPDATE opcje", true, 0, 0},
    };
    for (const auto& c : cases) {
        patches = 0;
        patchResult = c.patchAnswer;
        EXPECT_EQ(upgrader.RunMarker(QString::fromUtf8(c.step)), c.result) << c.step;
        EXPECT_EQ(patches, c.patchesRun) << c.step;
    }
    // Without the main window's patch the step cannot succeed.
    maintenance::SetIssueItemPatch(nullptr);
    // The name is still recognised, so the answer is failure and not 0, which would pass the step
    // off as SQL.
    EXPECT_EQ(upgrader.RunMarker(QStringLiteral("PATCH171")), -1);
}

}  // namespace
}  // namespace maintenancetest
