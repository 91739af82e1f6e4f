/*
 * Runs the tool that creates a new database as a separate process and judges it by its exit code,
 * its printed text and the files it leaves. Each test works in a temporary home of its own, so
 * runs don't see each other's files. Where a database is made, the administrator's stored hash is
 * read back from it and checked against the password given or printed. The refused runs must leave
 * nothing behind, and an existing database must keep its bytes.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include "core/PasswordHash.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "tests/support/TestHome.h"

namespace {

// The output holds standard output followed by standard error, so a test can look for a message
// without caring which of the two it went to.
struct ToolRun {
    int exitCode;
    QString output;
};

// Runs the tool in folder (the current one when empty).
ToolRun runTool(const QStringList& args, const QString& folder = QString()) {
    QProcess tool;
    // With the null device as input the tool has no terminal to ask on and can't hang waiting for
    // a typed password. The test of the made-up password depends on this.
    tool.setStandardInputFile(QProcess::nullDevice());
    if (!folder.isEmpty())
        tool.setWorkingDirectory(folder);
    tool.start(QStringLiteral(ZELM_NEWDB_TOOL), args);
    // A run that takes over a minute is recorded as a failure, but the function still returns what
    // it has.
    EXPECT_TRUE(tool.waitForFinished(60000));
    return {tool.exitCode(),
            QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError())};
}

QString storedAdministratorHash(const QString& path) {
    platform::db::Connection db;
    db.open(path);
    platform::db::Query q(&db);
    q.setSql(QStringLiteral("select haslo_uzy from uzytkownicy where login_uzy = 'ADMINISTRATOR'"));
    q.open();
    return q.text(0);
}

}  // namespace

TEST(NewDatabaseTool, CreatesWithTheGivenPasswordAndNeverOverwrites) {
    zelmtest::TestHome home;
    const QString path = home.file(QStringLiteral("db/maszyny.mdb"));
    const ToolRun created = runTool({path, QStringLiteral("-p"), QStringLiteral("Haslo!23")});
    ASSERT_EQ(created.exitCode, 0) << created.output.toStdString();
    EXPECT_FALSE(created.output.contains(QStringLiteral("Haslo!23")));
    // The database keeps a hash, so the password is verified against it and not compared as text.
    EXPECT_TRUE(core::VerifyPassword(storedAdministratorHash(path), QStringLiteral("Haslo!23")));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // The second run gives another password, so an overwritten database would differ at least in
    // its stored hash. The file was closed before it and is opened again after it, which makes
    // readAll start from the first byte.
    const ToolRun again = runTool({path, QStringLiteral("-p"), QStringLiteral("inne")});
    EXPECT_NE(again.exitCode, 0);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);

    // Empty lists of documents beside the database; one that exists stays as it is.
    for (const QString& name : {QStringLiteral("db/docs.txt"), QStringLiteral("db/db.txt")}) {
        SCOPED_TRACE(name.toStdString());
        QFile documents(home.file(name));
        ASSERT_TRUE(documents.exists());
        EXPECT_EQ(documents.size(), 0);
        // A second home is needed because the first already has a database, and a run there would
        // be refused before it showed anything about the lists.
        zelmtest::TestHome other;
        QFile kept(other.file(name));
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
        kept.write("karta;2024-03-05\n");
        kept.close();
        // The list was written before the database exists, so success here also shows that a list
        // already present doesn't stop the creation.
        ASSERT_EQ(runTool({other.file(QStringLiteral("db/maszyny.mdb")), QStringLiteral("-p"),
                           QStringLiteral("x")})
                      .exitCode,
                  0);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("karta;2024-03-05\n"));
    }
}

TEST(NewDatabaseTool, MakesUpAPasswordWithoutATerminal) {
    zelmtest::TestHome home;
    const QString path = home.file(QStringLiteral("db/maszyny.mdb"));
    const ToolRun created = runTool({path});
    ASSERT_EQ(created.exitCode, 0) << created.output.toStdString();
    // The password is read from the tool's message as the run of characters up to the next blank,
    // so it must contain no blanks itself.
    const auto match = QRegularExpression(QStringLiteral("hasłem: (\\S+)")).match(created.output);
    ASSERT_TRUE(match.hasMatch()) << created.output.toStdString();
    EXPECT_TRUE(core::VerifyPassword(storedAdministratorHash(path), match.captured(1)));
}

TEST(NewDatabaseTool, HelpPrintsTheUsageAndWrongArgumentsAreRefusedWithIt) {
    struct Case {
        const char* name;
        QStringList args;
        bool help;
    };
    // Help wins even after a file name and ends with 0; the other cases end with another code. The
    // usage is printed in both.
    const QList<Case> cases = {
        {"-h", {QStringLiteral("-h")}, true},
        {"--help", {QStringLiteral("--help")}, true},
        {"help after a file", {QStringLiteral("baza.mdb"), QStringLiteral("--help")}, true},
        {"-p alone", {QStringLiteral("-p")}, false},
        {"-p without a value", {QStringLiteral("baza.mdb"), QStringLiteral("-p")}, false},
        {"-p with an empty value", {QStringLiteral("baza.mdb"), QStringLiteral("-p"), ""}, false},
        {"a file beginning with -",
         {QStringLiteral("-baza.mdb"), QStringLiteral("-p"), QStringLiteral("x")},
         false},
        {"an unknown option", {QStringLiteral("--force"), QStringLiteral("baza.mdb")}, false},
        {"two files", {QStringLiteral("a.mdb"), QStringLiteral("b.mdb")}, false},
        {"no file", {QStringLiteral("-p"), QStringLiteral("x")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zelmtest::TestHome home;
        // The file names in the cases are relative, so the home is made the working folder:
        // anything created by mistake would land there and be found by the listing below.
        const ToolRun run = runTool(c.args, home.path());
        if (c.help)
            EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        else
            EXPECT_NE(run.exitCode, 0) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QStringLiteral("użycie: zelm-newdb PLIK_BAZY")))
            << run.output.toStdString();
        // This word introduces the password in the message of a successful creation, so its
        // absence shows that none was announced.
        EXPECT_FALSE(run.output.contains(QStringLiteral("hasłem")));
        // Nothing made: neither a database under any name nor the lists beside it.
        EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList())
            << run.output.toStdString();
    }
}

TEST(NewDatabaseTool, AMissingFolderIsToldInPolish) {
    zelmtest::TestHome home;
    const QString path = home.file(QStringLiteral("brak/maszyny.mdb"));
    const ToolRun run = runTool({path, QStringLiteral("-p"), QStringLiteral("x")});
    EXPECT_EQ(run.exitCode, 1);
    // The whole trimmed output is compared, so nothing else may be printed beside the message. The
    // folder is named with the platform's own separators.
    EXPECT_EQ(run.output.trimmed(),
              QStringLiteral("Nie można utworzyć bazy danych: Nie można znaleźć folderu bazy "
                             "danych '%1'.")
                  .arg(QDir::toNativeSeparators(home.file(QStringLiteral("brak")))));
    // The tool must not create the missing folder on its own.
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("brak"))));
}
