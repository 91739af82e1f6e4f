#include <sqlite3.h>

#include <QSysInfo>

#include "core/DatabaseBusy.h"
#include "maintenance/MaintenanceServices.h"
#include "maintenance/tests/MaintenanceTestFixture.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/SchemaCollation.h"
#include "tests/support/LockHolder.h"

namespace maintenancetest {
namespace {

// Runs statements on the file as a standard tool does (SQLite's own NOCASE); false, with
// SQLite's message, when they fail.
bool runAsTool(const QString& path, const char* sql) {
    sqlite3* tool = nullptr;
    sqlite3_open(path.toUtf8().constData(), &tool);
    char* error = nullptr;
    const bool ran = sqlite3_exec(tool, sql, nullptr, nullptr, &error) == SQLITE_OK;
    if (!ran)
        ADD_FAILURE() << error;
    sqlite3_free(error);
    sqlite3_close(tool);
    return ran;
}

class StartupCollationTest : public MaintenanceTest {
protected:
    void SetUp() override {
        MaintenanceTest::SetUp();
        exec(
            QStringLiteral("insert into MASZYNY (kod_mas, nazwa_mas) values ('ŁD-1', "
                           "'Ładowarka'), ('ld-2', 'lina')"));
        // The schema as builds before the collation had its own name wrote it.
        dm->DataModuleDestroy();
        ASSERT_TRUE(runAsTool(databasePath(),
                              "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = "
                              "replace(sql, 'COLLATE POLISH_NOCASE', 'COLLATE NOCASE')"));
        dm->DataModuleCreate();
        ASSERT_TRUE(isOld());
    }

    bool isOld() { return platform::db::usesOldCollationName(db()); }
    QString safetyCopy() const {
        return home.file(QStringLiteral("backup/maszyny_kopia_indeksy.mdb"));
    }
    QString integrity() {
        return db().select(QStringLiteral("PRAGMA integrity_check")).rows.at(0).at(0).toString();
    }
    QStringList machines() {
        return column(
            QStringLiteral("select kod_mas from MASZYNY where nazwa_mas = 'ŁADOWARKA' "
                           "or nazwa_mas like 'L%' order by nazwa_mas"));
    }
};

TEST_F(StartupCollationTest, AnOldDatabaseIsCopiedAndMoved) {
    EXPECT_EQ(machines(), (QStringList{"ld-2", "ŁD-1"}));

    EXPECT_TRUE(maintenance::MovePolishCollation());

    EXPECT_TRUE(alerts.empty());
    EXPECT_FALSE(isOld());
    EXPECT_EQ(integrity(), QStringLiteral("ok"));
    EXPECT_EQ(machines(), (QStringList{"ld-2", "ŁD-1"}));
    // The copy holds the database as it was.
    platform::db::Connection copy;
    ASSERT_TRUE(openSafetyCopy(safetyCopy(), copy));
    EXPECT_TRUE(platform::db::usesOldCollationName(copy));

    // Once moved, a start neither copies nor writes.
    ASSERT_TRUE(QFile::remove(safetyCopy()));
    EXPECT_FALSE(maintenance::MovePolishCollation());
    EXPECT_FALSE(QFile::exists(safetyCopy()));
    EXPECT_TRUE(alerts.empty());
}

TEST_F(StartupCollationTest, TheMoveWaitsForOtherCopiesMeanwhileTheFileReadsAsBefore) {
    zelmtest::LockHolder other;
    ASSERT_TRUE(other.holdInstance(databasePath(), QStringLiteral("EWA")));

    EXPECT_FALSE(maintenance::MovePolishCollation());

    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, core::AlertWarning);
    EXPECT_EQ(alerts[0].text,
              QStringLiteral("Nie można przebudować indeksów bazy danych, dopóki pracują na niej "
                             "inne kopie programu: EWA (komputer %1).\nProgram pracuje na niej "
                             "dalej jak dotąd; indeksy zostaną przebudowane przy jego następnym "
                             "uruchomieniu.")
                  .arg(QSysInfo::machineHostName()));
    EXPECT_TRUE(isOld());
    EXPECT_FALSE(QFile::exists(safetyCopy()));
    EXPECT_EQ(machines(), (QStringList{"ld-2", "ŁD-1"}));

    other.kill();
    alerts.clear();
    EXPECT_TRUE(maintenance::MovePolishCollation());
    EXPECT_FALSE(isOld());
}

// Two values that the rebuild of a unique index would take for one are found before the
// copy: neither the copy nor the move is made, the box names them, and the program reads
// the file as before until one of them is mended.
TEST_F(StartupCollationTest, AUniqueIndexAnotherProgramBrokeIsNamedAndNothingIsCopied) {
    // Equal in the Polish order, not in SQLite's own NOCASE; then in a unique index of two
    // columns, where only the pair counts.
    ASSERT_TRUE(runAsTool(databasePath(),
                          "insert into TYPPOWIADOMIENIA (nazwa_tpo) values ('przeglądy');"
                          "create table T_PARY (ID integer primary key, KOD text collate nocase, "
                          "NR integer); create unique index UX_T_PARY on T_PARY (NR, KOD);"
                          "insert into T_PARY (KOD, NR) values ('żuraw', 1), ('ŻURAW', 2), "
                          "('Łopata', 3), ('łopata', 3);"));
    const QString lead = QStringLiteral(
        "Nie można przebudować indeksów bazy danych!\nIndeks unikalny zawiera dwie wartości "
        "różniące się tylko wielkością liter, zapisane innym programem. ");
    const QString mend = QStringLiteral(
        " Zmień albo usuń jedną z tych wartości narzędziem SQLite z wczytanym rozszerzeniem "
        "polish_nocase (zob. README). Program pracuje na bazie dalej jak dotąd.");
    const struct {
        QString named;  // table, column and values
        QString mended;
    } cases[] = {
        {QStringLiteral("Tabela TYPPOWIADOMIENIA, kolumna nazwa_tpo: 'PRZEGLĄDY' i "
                        "'przeglądy'."),
         QStringLiteral("delete from TYPPOWIADOMIENIA where nazwa_tpo = 'przeglądy' collate "
                        "binary")},
        {QStringLiteral("Tabela T_PARY, kolumna KOD: 'Łopata' i 'łopata'."),
         QStringLiteral("delete from T_PARY where KOD = 'łopata' collate binary")},
    };
    for (const auto& c : cases) {
        alerts.clear();
        EXPECT_FALSE(maintenance::MovePolishCollation());

        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].kind, core::AlertError);
        EXPECT_EQ(alerts[0].text, lead + c.named + mend);
        EXPECT_FALSE(QFile::exists(safetyCopy()));
        EXPECT_TRUE(isOld());
        EXPECT_EQ(db().transactionLevel(), 0);
        EXPECT_EQ(machines(), (QStringList{"ld-2", "ŁD-1"}));
        db().executeScript(c.mended);
    }
    alerts.clear();
    EXPECT_TRUE(maintenance::MovePolishCollation());
    EXPECT_TRUE(alerts.empty());
    EXPECT_FALSE(isOld());
    EXPECT_EQ(integrity(), QStringLiteral("ok"));
}

TEST_F(StartupCollationTest, AFileThatTakesNoWritesNowIsReadAsItIs) {
    // Another program holds the write lock: the move waits, then says so.
    sqlite3* holder = nullptr;
    sqlite3_open(databasePath().toUtf8().constData(), &holder);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    db().setBusyTimeout(100);
    EXPECT_FALSE(maintenance::MovePolishCollation());
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    platform::db::forgetBusyWait();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, core::AlertWarning);
    EXPECT_EQ(alerts[0].text, core::DatabaseBusyMessage);
    EXPECT_TRUE(isOld());

    // A file opened read-only is neither copied nor written, and nothing is said.
    alerts.clear();
    QFile::remove(safetyCopy());
    db().open(databasePath(), false, true);
    EXPECT_FALSE(maintenance::MovePolishCollation());
    EXPECT_TRUE(alerts.empty());
    EXPECT_FALSE(QFile::exists(safetyCopy()));
    EXPECT_TRUE(isOld());
}

}  // namespace
}  // namespace maintenancetest
