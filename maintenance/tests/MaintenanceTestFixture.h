/*
 * Gives the maintenance tests a real database to upgrade, with short helpers to fill, read and
 * version it. SetUp creates the database in the test's own home folder and connects the data
 * module, and the helpers work through that one connection. Steps passed to writeUpgradeDatabase
 * become a second database that holds the upgrade script, while stamp builds the row that moves
 * the stored version. TearDown releases the module and clears the hooks, so a callback installed
 * by one test does not reach the next.
 */
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "core/DMMaszynyUnit.h"
#include "core/MessageHooks.h"
#include "core/NewDatabase.h"
#include "core/UpgradeHook.h"
#include "maintenance/ufrAktualizator.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/files/Zip.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestHome.h"

namespace maintenancetest {

// One row of the upgrade table.
struct Step {
    int version;
    int order;
    QString statement;
    QString heading;
};

// A program folder with a new database at the current version, the data module connected
// to it, and the messages it shows recorded.
class MaintenanceTest : public ::testing::Test, public zelmtest::MessageRecorder {
protected:
    void SetUp() override {
        // Recording starts first, so messages shown while the database is created or connected are
        // kept too.
        recordMessages();
        core::CreateNewDatabase(databasePath(), QStringLiteral("Haslo.123"));
        dm = std::make_unique<core::TDMMaszyny>();
        // The global pointer is set before DataModuleCreate runs, so code reached from there can
        // already use it; the fixture keeps ownership.
        core::DMMaszyny = dm.get();
        dm->DataModuleCreate();
    }

    void TearDown() override {
        dm.reset();
        core::DMMaszyny = nullptr;
        stopRecording();
        // The hooks outlive the test object and may hold lambdas that refer to a test's locals, so
        // they are emptied here.
        core::SetDatabaseUpgradeHook(nullptr);
        maintenance::SetIssueItemPatch(nullptr);
        maintenance::SetInspectionDatesRecompute(nullptr);
    }

    QString databasePath() const { return home.file(QStringLiteral("db/maszyny.mdb")); }

    platform::db::Connection& db() { return dm->ADOConnection; }
    void exec(const QString& sql) { db().execute(sql); }
    // The id is read right after the insert on the same connection; another insert in between
    // would change it.
    qint64 insert(const QString& sql) {
        db().execute(sql);
        return db().lastInsertId();
    }
    // The text form of the first column of every row.
    QStringList column(const QString& sql) {
        platform::db::Query q(&db());
        q.setSql(sql);
        q.open();
        QStringList values;
        for (; !q.eof(); q.next())
            values << q.text(0);
        return values;
    }
    // Every row, its columns' text forms joined by "|".
    QStringList rows(const QString& sql) {
        platform::db::Query q(&db());
        q.setSql(sql);
        q.open();
        QStringList values;
        for (; !q.eof(); q.next()) {
            QStringList fields;
            for (int i = 0; i < q.fieldCount(); ++i)
                fields << q.text(i);
            values << fields.join(QLatin1Char('|'));
        }
        return values;
    }
    // The marker tells a missing row from a null or empty value, which comes out as empty text.
    QString one(const QString& sql) {
        const QStringList values = column(sql);
        return values.isEmpty() ? QStringLiteral("<no row>") : values.first();
    }

    QString storedVersion() {
        return one(
            QStringLiteral("select wartosc_opcji from opcje where nazwa_opcji = 'db_wersja'"));
    }
    void setStoredVersion(const QString& version) {
        exec(QStringLiteral("update opcje set wartosc_opcji = '%1' where nazwa_opcji = 'db_wersja'")
                 .arg(version));
    }

    // Writes "data/zelmupg.mdb" holding the steps.
    void writeUpgradeDatabase(const std::vector<Step>& steps) {
        const QString path = home.file(QStringLiteral("data/zelmupg.mdb"));
        // A file left by an earlier call would already hold the table, and CREATE TABLE would
        // fail.
        QFile::remove(path);
        platform::db::Connection upg;
        upg.open(path, true);
        QString script = QStringLiteral(
            "CREATE TABLE skrypty (id INTEGER PRIMARY KEY AUTOINCREMENT, wersja INTEGER, "
            "kolejnosc INTEGER, zapytanie TEXT, naglowek TEXT);\n");
        for (const Step& step : steps) {
            // Quotes are doubled so that a statement such as stamp's, with 'db_wersja' in it,
            // survives as a literal. Statement and heading go in through one two-argument arg
            // call, so a %4 inside the statement is not replaced by the heading.
            script +=
                QStringLiteral(
                    "INSERT INTO skrypty (wersja, kolejnosc, zapytanie, naglowek) "
                    "VALUES (%1, %2, '%3', '%4');\n")
                    .arg(step.version)
                    .arg(step.order)
                    .arg(QString(step.statement).replace(QLatin1Char('\''), QStringLiteral("''")),
                         QString(step.heading).replace(QLatin1Char('\''), QStringLiteral("''")));
        }
        upg.executeScript(script);
        upg.close();
    }

    // The step of a version that writes the version number.
    static Step stamp(int version, int order) {
        return {version, order,
                QStringLiteral("UPDATE opcje SET wartosc_opcji = '%1' WHERE nazwa_opcji = "
                               "'db_wersja'")
                    .arg(version),
                QStringLiteral("Wersja %1").arg(version)};
    }

    // Opens read-only the database a safety copy holds, its one entry "maszyny.mdb"
    // unpacked into a folder of the test's; false when the archive holds anything else.
    bool openSafetyCopy(const QString& archive, platform::db::Connection& copy) {
        const QStringList entries = platform::files::ZipEntryNames(archive);
        EXPECT_EQ(entries, QStringList{"maszyny.mdb"});
        // EXPECT_EQ records a mismatch but goes on, and ASSERT_EQ does not compile in a function
        // returning bool, so the check is repeated to leave early.
        if (entries != QStringList{"maszyny.mdb"})
            return false;
        const QString file = unpacked.filePath(QStringLiteral("maszyny.mdb"));
        platform::files::ExtractZipEntry(archive, QStringLiteral("maszyny.mdb"), file);
        copy.open(file, false, true);
        return true;
    }

    // Declared before dm, so the folder is destroyed after the data module even if TearDown has
    // not released it.
    zelmtest::TestHome home;
    QTemporaryDir unpacked;
    std::unique_ptr<core::TDMMaszyny> dm;
};

}  // namespace maintenancetest
