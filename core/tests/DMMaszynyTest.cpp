/*
 * Checks the data module's start and its SQL methods against real files in the fixture's home
 * folder. The start tests first put a bad or missing file in place, then create the module
 * themselves and read what it reported from the recorded boxes, messages and terminations. The
 * other fixture tests find an open module in dm and compare each method's answer with the rows
 * left in MASZYNY and with the connection's transaction level. A level of 0 after a call shows
 * that the method closed what it opened.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "core/DMMaszynyUnit.h"
#include "core/ProgramDatabase.h"
#include "core/tests/CoreTestDatabase.h"
#include "core/uLogApp.h"
#include "platform/db/DbError.h"
#include "platform/files/IniFile.h"

using coretest::CoreDatabaseTest;
using platform::db::DbError;

namespace {

// Start-up without a usable database file: no data module is created by the fixture.
class DataModuleStartTest : public CoreDatabaseTest {
protected:
    // Replaces the base set-up, so each test can prepare its file before it calls
    // createDataModule. The recording has to be in place by then, because the start reports while
    // the module is being created.
    void SetUp() override { recordMessages(); }
};

TEST_F(DataModuleStartTest, MissingDatabaseIsReportedInABoxAndEndsTheProgram) {
    createDataModule();
    EXPECT_EQ(
        errorBoxes,
        QStringList{QStringLiteral("Błąd|Nie można znaleźć pliku bazy danych 'maszyny.mdb'!")});
    // A missing file goes to the error box alone; a file that exists but cannot be used goes to
    // messages instead, as the next test shows.
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(terminations, 1);
    EXPECT_FALSE(dm->ADOConnection.isOpen());
    // The module object exists even after a failed start, so callers must test these pointers for
    // null rather than the module.
    EXPECT_EQ(dm->SharedSelectQuery(), nullptr);
    EXPECT_EQ(dm->SharedUpdateQuery(), nullptr);
    EXPECT_EQ(dm->SharedConnection(), nullptr);
    // The routines on the shared queries fail as a failing query does.
    core::TStringMap row;
    // The select names no table, so -1 here can come only from the absent connection.
    EXPECT_EQ(core::SelectToMap(&row, QStringLiteral("select 1 as A")), -1);
    EXPECT_EQ(core::RunSql(QStringLiteral("delete from MASZYNY")), -1);
    EXPECT_EQ(core::OpenNewQuery(QStringLiteral("select 1 as A")), nullptr);
}

TEST_F(DataModuleStartTest, FileThatIsNoDatabaseIsReportedWithTheErrorText) {
    QFile file(home.file(QStringLiteral("db/maszyny.mdb")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file exists and has content but lacks the header SQLite expects, so the start gets past
    // the missing-file case and fails on the content.
    file.write(QByteArray(4096, 'x'));
    file.close();

    createDataModule();
    ASSERT_EQ(messages.size(), 1);
    const QString prefix = QStringLiteral("Bład przy lączeniu z bazą danych: ");
    EXPECT_TRUE(messages[0].startsWith(prefix)) << messages[0].toStdString();
    // Text must follow the prefix, but its wording is left open here.
    EXPECT_GT(messages[0].size(), prefix.size());
    EXPECT_TRUE(errorBoxes.isEmpty());
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(dm->SharedSelectQuery(), nullptr);
}

// A file that is no database of the program is refused with its Polish sentence (SQLite's
// text stays out of the box) and left exactly as it was: empty, a database without a table,
// which SQLite would otherwise take for a new one, or another program's database.
TEST_F(DataModuleStartTest, AnEmptyFileIsRefusedWithItsSentenceAndLeftAsItIs) {
    const QString path = home.file(QStringLiteral("db/maszyny.mdb"));
    const QString prefix = QStringLiteral("Bład przy lączeniu z bazą danych: ");
    const QString sentence = QStringLiteral("nie jest bazą danych programu albo jest pusty");
    const struct {
        const char* what;
        QByteArray content;
    } cases[] = {
        {"empty", QByteArray()},
        {"text", QByteArray("To nie jest baza danych.\n").repeated(200)},
    };
    for (const auto& c : cases) {
        // Both rounds run in one fixture, so the records are reset; otherwise the second round
        // would count the first one's message and termination too.
        messages.clear();
        terminations = 0;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();

        createDataModule();

        ASSERT_EQ(messages.size(), 1) << c.what;
        EXPECT_TRUE(messages[0].startsWith(prefix + QStringLiteral("Plik '")))
            << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(sentence)) << messages[0].toStdString();
        // SQLite's own wording for such a file is "file is not a database", so the English word
        // would show that it leaked into the message.
        EXPECT_FALSE(messages[0].contains(QStringLiteral("database"))) << c.what;
        EXPECT_EQ(terminations, 1) << c.what;
        EXPECT_EQ(dm->SharedConnection(), nullptr) << c.what;
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.content) << c.what;
        file.close();
        dm.reset();
        // The global pointer is cleared together with the module, so nothing in the next round can
        // reach the destroyed one.
        core::DMMaszyny = nullptr;
    }
    // SQLite databases without the program's tables.
    const struct {
        const char* what;
        QString script;
    } databases[] = {
        {"no table", QStringLiteral("PRAGMA user_version = 1")},
        {"another program's",
         QStringLiteral("CREATE TABLE notatki (tresc TEXT); INSERT INTO notatki VALUES ('x');")},
    };
    for (const auto& c : databases) {
        {
            // The inner scope ends this connection before the bytes are read, so the snapshot is
            // the finished file and no other handle is open during the start.
            platform::db::Connection other;
            // The path still holds the file of the round before, at first the plain text one,
            // which SQLite could not open as a database.
            QFile::remove(path);
            other.open(path, true);
            other.executeScript(c.script);
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        messages.clear();
        createDataModule();
        ASSERT_EQ(messages.size(), 1) << c.what;
        EXPECT_TRUE(messages[0].contains(sentence)) << c.what << ": " << messages[0].toStdString();
        EXPECT_EQ(dm->SharedConnection(), nullptr) << c.what;
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before) << c.what;
    }
}

// The versions a restored copy may hold: those the program opens or upgrades.
TEST(ProgramDatabaseTest, KnownVersionsAreTheOnesUpToTheProgramsOwn) {
    // Whole numbers from 1 to 28 pass, with blanks around them allowed. "1.0" is accepted as a
    // spelling of its own: "2.0" is refused although 2 lies in the range.
    const struct {
        const char* stored;
        bool known;
    } cases[] = {{"28", true},   {" 28 ", true}, {"1", true},  {"1.0", true},
                 {"27", true},   {"29", false},  {"0", false}, {"-3", false},
                 {"2.0", false}, {"abc", false}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(core::IsKnownDatabaseVersion(QString::fromUtf8(c.stored)), c.known) << c.stored;
}

TEST_F(CoreDatabaseTest, SuccessfulStartPublishesTheSharedQueriesSilently) {
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(errorBoxes.isEmpty());
    EXPECT_EQ(terminations, 0);
    // The addresses are compared, not the contents: the shared queries are the module's own
    // members and live no longer than it does.
    EXPECT_EQ(dm->SharedSelectQuery(), &dm->qDynamicSelect);
    EXPECT_EQ(dm->SharedUpdateQuery(), &dm->qDynamicUpdate);
    EXPECT_EQ(dm->SharedConnection(), &dm->ADOConnection);
    EXPECT_EQ(dm->auZELM.MainConnection(), &dm->ADOConnection);
    EXPECT_EQ(dm->auZELM.MainQuery(), &dm->qDynamicUpdate);

    // Destroying closes the connection and also withdraws the shared pointer, so later callers get
    // null instead of a query on a closed connection.
    dm->DataModuleDestroy();
    EXPECT_FALSE(dm->ADOConnection.isOpen());
    EXPECT_EQ(dm->SharedSelectQuery(), nullptr);
}

TEST_F(CoreDatabaseTest, DatabasePasswordIsASettingWithTheBuiltInDefault) {
    EXPECT_EQ(core::DatabasePassword(), QStringLiteral("Tk4%Hw8@Nq2&Vy"));
    platform::files::TIniFile ini(home.file(QStringLiteral("data/zelm.ini")));
    ASSERT_TRUE(ini.WriteString(QStringLiteral("Baza"), QStringLiteral("haslo_bazy"),
                                QStringLiteral("inne")));
    // The second call in the same run already sees the new value, so the setting is read at each
    // call and not kept from the first.
    EXPECT_EQ(core::DatabasePassword(), QStringLiteral("inne"));
}

TEST_F(CoreDatabaseTest, DoSelectAnswersTheRowList) {
    exec(QStringLiteral(
        "insert into MASZYNY (kod_mas, nazwa_mas, cena_mas) values ('M1', 'Tokarka', 12.5)"));
    // These four rows leave the name null, which the last case needs; with M1 the table holds five
    // rows.
    for (int i = 2; i <= 5; ++i) {
        exec(QStringLiteral("insert into MASZYNY (kod_mas) values ('M%1')").arg(i));
    }
    struct Case {
        const char* sql;
        QStringList expected;
    };
    // The answer is the first row's fields followed by the number of rows: five rows give M1's
    // three fields and then "5". No row gives just "0" and an empty statement just "-1". Null
    // fields become empty strings, and 12.5 is written with a decimal comma.
    const Case cases[] = {
        {"", {"-1"}},
        {"select kod_mas from MASZYNY where kod_mas = 'brak'", {"0"}},
        {"select kod_mas, nazwa_mas, cena_mas from MASZYNY order by ID_MAS",
         {"M1", "Tokarka", "12,5", "5"}},
        {"select kod_mas, nazwa_mas, data_rej from MASZYNY where kod_mas = 'M2'",
         {"M2", "", "", "1"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dm->DoSelect(QString::fromUtf8(c.sql)), c.expected) << c.sql;
    }
}

TEST_F(CoreDatabaseTest, DoSelectLetsAFailingSelectReachTheCaller) {
    // Blanks are not the empty statement: "" answers "-1", while "   " is run and throws.
    EXPECT_THROW(dm->DoSelect(QStringLiteral("   ")), DbError);
    EXPECT_THROW(dm->DoSelect(QStringLiteral("select nic from BRAK_TABELI")), DbError);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(CoreDatabaseTest, StatementMethodsRunInATransactionOfTheirOwn) {
    using Method = bool (core::TDMMaszyny::*)(const QString&);
    struct Case {
        const char* name;
        Method method;
        // Each method has its own query object, so the table pairs them to let the loop look at
        // the one its method uses.
        platform::db::Query core::TDMMaszyny::*query;
    };
    const Case cases[] = {
        {"DoUpdate", &core::TDMMaszyny::DoUpdate, &core::TDMMaszyny::qDynamicUpdate},
        {"DoInsert", &core::TDMMaszyny::DoInsert, &core::TDMMaszyny::qDynamicInsert},
        {"DoDelete", &core::TDMMaszyny::DoDelete, &core::TDMMaszyny::qDynamicDelete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::TDMMaszyny& d = *dm;
        (d.*(c.query)).setSql(QStringLiteral("poprzednie"));
        // An empty statement is turned away before the query is touched; the old text still
        // standing in it proves that.
        EXPECT_FALSE((d.*(c.method))(QString()));
        EXPECT_EQ((d.*(c.query)).sql(), QStringLiteral("poprzednie")) << "nothing may run";

        // The methods differ in their query object, not in the kind of statement they accept, so
        // DoDelete inserts here as well.
        EXPECT_TRUE((d.*(c.method))(QStringLiteral("insert into MASZYNY (kod_mas) values ('A')")));
        EXPECT_EQ(db().transactionLevel(), 0);
        EXPECT_EQ(count(QStringLiteral("MASZYNY")), 1);

        // Unlike DoSelect, these methods turn a database failure into false, and their transaction
        // is closed on that path too.
        EXPECT_FALSE((d.*(c.method))(QStringLiteral("insert into BRAK_TABELI (a) values (1)")));
        EXPECT_FALSE((d.*(c.method))(QStringLiteral(" ")));
        EXPECT_EQ(db().transactionLevel(), 0);

        EXPECT_TRUE((d.*(c.method))(QStringLiteral("delete from MASZYNY")));
        EXPECT_EQ(count(QStringLiteral("MASZYNY")), 0);
    }
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(alerts.empty());
}

TEST_F(CoreDatabaseTest, StatementsInsideTheCallersTransactionFollowIt) {
    // The result is the nesting depth after the call: 1 for the outer transaction, 2 for the one
    // begun inside it.
    EXPECT_EQ(dm->DoStartTransaction(), 1);
    EXPECT_TRUE(dm->DoUpdate(QStringLiteral("insert into MASZYNY (kod_mas) values ('A')")));
    EXPECT_EQ(dm->DoStartTransaction(), 2);
    EXPECT_TRUE(dm->DoInsert(QStringLiteral("insert into MASZYNY (kod_mas) values ('B')")));
    dm->DoStopTransaction();
    // A failing statement undoes only itself; the caller's transaction stays open.
    EXPECT_FALSE(dm->DoUpdate(QStringLiteral("insert into MASZYNY (brak) values ('C')")));
    EXPECT_EQ(db().transactionLevel(), 1);
    EXPECT_EQ(count(QStringLiteral("MASZYNY")), 2);
    // Going back on the outer level also removes B, although its inner transaction had been
    // stopped normally: 2 rows become 0.
    dm->DoBackTransaction();
    EXPECT_EQ(db().transactionLevel(), 0);
    EXPECT_EQ(count(QStringLiteral("MASZYNY")), 0);

    // The counterpart: the same steps ended with DoStopTransaction keep the row.
    dm->DoStartTransaction();
    EXPECT_TRUE(dm->DoUpdate(QStringLiteral("insert into MASZYNY (kod_mas) values ('D')")));
    dm->DoStopTransaction();
    EXPECT_EQ(one(QStringLiteral("select kod_mas from MASZYNY")), QStringLiteral("D"));
}

TEST_F(CoreDatabaseTest, DoDelete2AnswersFalseWhenAnyStatementFailed) {
    const QString good = QStringLiteral("delete from MASZYNY where kod_mas = 'A'");
    const QString other = QStringLiteral("delete from MASZYNY where kod_mas = 'B'");
    const QString failing = QStringLiteral("delete from BRAK_TABELI");
    struct Case {
        QStringList statements;
        bool expected;
        QString left;  // kod_mas of the rows left, in order
    };
    // A failure does not end the list or undo the rest: with the failing statement first, A is
    // still deleted and only B is left. An empty string counts as a failure, yet the statement
    // after it runs. False therefore does not mean that nothing was deleted, and an empty list is
    // false as well.
    const Case cases[] = {
        {{}, false, QStringLiteral("A,B")},
        {{failing, good}, false, QStringLiteral("B")},
        {{good, failing}, false, QStringLiteral("B")},
        {{good, QString(), other}, false, QString()},
        {{good, other}, true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statements.join(QLatin1Char('|')).toStdString());
        // Each case starts again from exactly A and B, since the one before may have deleted
        // either.
        exec(QStringLiteral("delete from MASZYNY"));
        exec(QStringLiteral("insert into MASZYNY (kod_mas) values ('A')"));
        exec(QStringLiteral("insert into MASZYNY (kod_mas) values ('B')"));
        EXPECT_EQ(dm->DoDelete2(c.statements), c.expected);
        QStringList left;
        platform::db::Query q(&db());
        q.setSql(QStringLiteral("select kod_mas from MASZYNY order by kod_mas"));
        q.open();
        for (; !q.eof(); q.next())
            left << q.text(0);
        EXPECT_EQ(left.join(QLatin1Char(',')), c.left);
        EXPECT_EQ(db().transactionLevel(), 0);
    }
}

TEST_F(CoreDatabaseTest, DoFillComboFillsColumnWynik) {
    exec(QStringLiteral("insert into MASZYNY (kod_mas, nazwa_mas) values ('A', 'Tokarka')"));
    exec(QStringLiteral("insert into MASZYNY (kod_mas, nazwa_mas) values ('B', NULL)"));
    exec(QStringLiteral("insert into MASZYNY (kod_mas, nazwa_mas) values ('C', 'Łopata')"));
    QStringList items{QStringLiteral("stare")};

    // A blank statement answers false here, where DoSelect throws, and the old items stay.
    EXPECT_FALSE(dm->DoFillCombo(items, QStringLiteral("   ")));
    EXPECT_EQ(items, QStringList{QStringLiteral("stare")});

    // The column is found by its name, not its position: wynik is second here. The null name gives
    // an empty item, so items and rows keep the same count and order.
    EXPECT_TRUE(dm->DoFillCombo(
        items, QStringLiteral("select kod_mas, nazwa_mas as wynik from MASZYNY order by kod_mas")));
    EXPECT_EQ(items, (QStringList{QStringLiteral("Tokarka"), QString(), QStringLiteral("Łopata")}));

    // Without a column wynik the answer is false, but the list has already been emptied, unlike
    // with a blank statement.
    EXPECT_FALSE(dm->DoFillCombo(items, QStringLiteral("select kod_mas from MASZYNY")));
    EXPECT_TRUE(items.isEmpty());

    items = QStringList{QStringLiteral("stare")};
    // When the select itself fails, the old items survive, so the list may be cleared only once
    // the query has opened.
    EXPECT_THROW(dm->DoFillCombo(items, QStringLiteral("select wynik from BRAK_TABELI")), DbError);
    EXPECT_EQ(items, QStringList{QStringLiteral("stare")});
}

}  // namespace
