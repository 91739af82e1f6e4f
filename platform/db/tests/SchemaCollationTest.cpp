/*
 * Exercises the renaming of NOCASE to POLISH_NOCASE, first on bare SQL text, then on a real
 * database file. The fixture writes a file with the old schema and ten rows, and each database
 * test compares what it reads before and after calling moveToPolishCollationName. PlainConnection
 * plays a program that has only SQLite's built-in collations, which lets tests put rows into the
 * indexes in an order the Connection class does not share. The three database tests cover a move
 * that succeeds, one that repairs indexes, and one that fails on a unique index and must leave no
 * trace.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QStringList>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SchemaCollation.h"
#include "tests/support/NoTransactionLeft.h"
#include "tests/support/TestHome.h"

using namespace platform::db;

namespace {

TEST(SchemaCollationText, RenamesOnlyWhatAStatementDeclaresAsItsCollation) {
    const struct {
        const char* sql;
        const char* expected;  // nullptr: unchanged
    } cases[] = {
        {"CREATE TABLE T (a TEXT(50) COLLATE NOCASE, b TEXT)",
         "CREATE TABLE T (a TEXT(50) COLLATE POLISH_NOCASE, b TEXT)"},
        {"CREATE TABLE T (a TEXT collate\n    nocase)",
         "CREATE TABLE T (a TEXT collate\n    POLISH_NOCASE)"},
        {"CREATE TABLE T (a TEXT COLLATE \"NOCASE\", b TEXT COLLATE [nocase])",
         "CREATE TABLE T (a TEXT COLLATE \"POLISH_NOCASE\", b TEXT COLLATE [POLISH_NOCASE])"},
        {"CREATE INDEX IX ON T (a COLLATE NOCASE DESC)",
         "CREATE INDEX IX ON T (a COLLATE POLISH_NOCASE DESC)"},
        // Literals, comments, names and other collations stay as they are.
        {"CREATE TABLE T (a TEXT DEFAULT 'it''s COLLATE NOCASE' COLLATE BINARY, nocase TEXT)",
         nullptr},
        {"CREATE TABLE T (a TEXT /* COLLATE NOCASE */, \"COLLATE\" NOCASE) -- COLLATE NOCASE",
         nullptr},
        {"CREATE TABLE T (a TEXT COLLATE POLISH_NOCASE, b TEXT COLLATE 'NOCASE')", nullptr},
    };
    // A null expected text is replaced by the input itself, so the unchanged cases go through the
    // same comparison as the renamed ones.
    for (const auto& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        EXPECT_EQ(withPolishCollationName(sql), c.expected ? QString::fromUtf8(c.expected) : sql)
            << c.sql;
    }
}

// The schema as builds before the collation had its own name wrote it: a unique column
// (its index made by SQLite), an index of its own, and a view.
const char* kOldSchema = R"(
CREATE TABLE MASZYNY (
    ID_MAS INTEGER PRIMARY KEY AUTOINCREMENT,
    kod_mas TEXT(50) COLLATE NOCASE UNIQUE,
    nazwa_mas TEXT(255) COLLATE NOCASE,
    ilosc_mas INTEGER
);
CREATE INDEX IX_MASZYNY_NAZWA_MAS ON MASZYNY(nazwa_mas);
CREATE VIEW qMaszyny AS SELECT kod_mas, nazwa_mas FROM MASZYNY;
)";

// Gives each test its own file with the old schema, open in db throughout the test.
class SchemaCollationTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.open(path(), true);
        db.executeScript(QString::fromUtf8(kOldSchema));
        // The names mix case and Polish letters because the two orders differ there: by bytes
        // "Ćma" and "Łopata" would come after "zbiornik", in the Polish order they stand after
        // "cegła" and "lina".
        const QStringList names = {"Żuraw", "zbiornik", "lina", "Łopata", "mango",
                                   "Ćma",   "cegła",    "ABC",  "ąb",     "ażur"};
        int code = 0;
        for (const QString& name : names) {
            // The codes run from K1 to K10 in list order, so "Żuraw" is K1, "lina" K3 and "Łopata"
            // K4; reading() searches for these.
            db.execute(QStringLiteral("insert into MASZYNY (kod_mas, nazwa_mas) values ('K%1', "
                                      "'%2')")
                           .arg(++code)
                           .arg(name));
        }
    }

    QString path() const { return home.file(QStringLiteral("db/maszyny.mdb")); }

    // Takes the first column of each row as text. The connection is a parameter so that a test can
    // look at the file through a second one.
    QStringList column(Connection& c, const QString& sql) {
        QStringList out;
        for (const Row& row : c.select(sql).rows)
            out << row.at(0).toString();
        return out;
    }
    QStringList column(const QString& sql) { return column(db, sql); }

    // What the program reads: the order, searches served by the indexes, the stored bytes.
    QStringList reading() {
        // The ten ordered names come first in the list, which is why tests take mid(0, 10) for the
        // order alone. The searches use another letter case than the stored text, so they find
        // rows only through the collation. The hex text at the end would show a change in stored
        // bytes that a caseless comparison hides.
        return column(QStringLiteral("select nazwa_mas from MASZYNY order by nazwa_mas")) +
               column(QStringLiteral("select kod_mas from MASZYNY where nazwa_mas = 'ŻURAW' or "
                                     "nazwa_mas = 'łopata' or kod_mas = 'k3'")) +
               column(QStringLiteral("select nazwa_mas from qMaszyny where nazwa_mas like 'ć%' "
                                     "or nazwa_mas > 'zb'")) +
               column(QStringLiteral("select group_concat(hex(nazwa_mas)) from MASZYNY"));
    }

    QString integrity() { return column(QStringLiteral("PRAGMA integrity_check")).join('\n'); }

    // Rows without sql are the indexes SQLite makes itself for UNIQUE; they have no text to
    // compare. Sorting by name makes two snapshots comparable as plain strings.
    QString schemaText() {
        return column(QStringLiteral("select sql from sqlite_master where sql is not null "
                                     "order by name"))
            .join('\n');
    }

    // A connection of another tool: SQLite's own NOCASE and LIKE.
    struct PlainConnection {
        explicit PlainConnection(const QString& path) {
            sqlite3_open(path.toUtf8().constData(), &handle);
        }
        // Closing happens at the end of the scope, so tests that use a block have this connection
        // gone before the move starts.
        ~PlainConnection() { sqlite3_close(handle); }
        // Empty when the statement ran, else SQLite's message.
        QString run(const char* sql) {
            char* error = nullptr;
            sqlite3_exec(handle, sql, nullptr, nullptr, &error);
            // The message is allocated by SQLite, so it is copied before sqlite3_free releases it;
            // freeing null does nothing.
            const QString message = error ? QString::fromUtf8(error) : QString();
            sqlite3_free(error);
            return message;
        }
        sqlite3* handle = nullptr;
    };

    // Declared before db so that it is destroyed after it: the connection closes before the test
    // folder goes.
    zelmtest::TestHome home;
    Connection db;
};

}  // namespace

TEST_F(SchemaCollationTest, AnOldFileMovesOnceAndReadsAsBefore) {
    const QStringList before = reading();
    ASSERT_EQ(before.mid(0, 10), (QStringList{"ABC", "ażur", "ąb", "cegła", "Ćma", "lina", "Łopata",
                                              "mango", "zbiornik", "Żuraw"}));
    // Another workstation's connection, open before the move.
    Connection other;
    other.open(path());
    ASSERT_TRUE(usesOldCollationName(db));

    EXPECT_TRUE(moveToPolishCollationName(db));

    const QString schema = schemaText();
    // The new name contains the old one, so it is taken out first; a NOCASE still found then is a
    // declaration that was not renamed. The removal works on a copy because schema is compared
    // again below.
    EXPECT_FALSE(QString(schema).remove(QStringLiteral("POLISH_NOCASE")).contains("NOCASE"))
        << schema.toStdString();
    // Only the two text columns name a collation. The index and the view take it from the columns.
    EXPECT_EQ(schema.count(QStringLiteral("COLLATE POLISH_NOCASE")), 2);
    EXPECT_EQ(reading(), before);
    EXPECT_EQ(integrity(), QStringLiteral("ok"));
    EXPECT_FALSE(usesOldCollationName(db));
    // A second call finds nothing to rename and says so by returning false.
    EXPECT_FALSE(moveToPolishCollationName(db));
    // This connection is not reopened, so it has to notice the changed schema by itself.
    EXPECT_TRUE(column(other, QStringLiteral("select sql from sqlite_master where name = "
                                             "'MASZYNY'"))
                    .first()
                    .contains(QStringLiteral("COLLATE POLISH_NOCASE")));
    EXPECT_EQ(column(other, QStringLiteral("select nazwa_mas from MASZYNY order by nazwa_mas")),
              before.mid(0, 10));

    // A tool without the collation now fails on what needs it instead of using its own.
    PlainConnection plain(path());
    // A lookup by the integer primary key compares no text and so needs no collation; the ordering
    // below does.
    EXPECT_EQ(plain.run("select kod_mas from MASZYNY where ID_MAS = 1"), QString());
    EXPECT_EQ(plain.run("select * from MASZYNY order by nazwa_mas"),
              QStringLiteral("no such collation sequence: POLISH_NOCASE"));
}

TEST_F(SchemaCollationTest, TheMoveRebuildsIndexesAnotherToolWroteInItsOwnOrder) {
    {
        // SQLite's own NOCASE orders "Ł" and "Ą" after every ASCII letter.
        PlainConnection plain(path());
        // These rows enter the indexes where the built-in NOCASE puts them: "Łania" after
        // "zbiornik", though the Polish order wants it between "lina" and "Łopata".
        ASSERT_EQ(plain.run("insert into MASZYNY (kod_mas, nazwa_mas) values ('K11', "
                            "'Łania'), ('Ą1', 'ąbc')"),
                  QString());
    }
    // Confirms the starting point: under the ordering db uses, the index entries are out of place.
    ASSERT_NE(integrity(), QStringLiteral("ok"));

    EXPECT_TRUE(moveToPolishCollationName(db));

    EXPECT_EQ(integrity(), QStringLiteral("ok"));
    // Searching in lower case goes through the rebuilt order; a misplaced entry could be missed by
    // an index search.
    EXPECT_EQ(column(QStringLiteral("select kod_mas from MASZYNY where nazwa_mas = 'łania' or "
                                    "kod_mas = 'ą1' order by kod_mas")),
              (QStringList{"Ą1", "K11"}));
}

TEST_F(SchemaCollationTest, AUniqueIndexThatCannotBeRebuiltLeavesTheFileAsItWas) {
    {
        // Equal in the Polish order, not in SQLite's own NOCASE.
        PlainConnection plain(path());
        // The built-in NOCASE folds only ASCII letters, so "Ąb" and "ąB" differ in their first
        // letter and UNIQUE accepts both.
        ASSERT_EQ(plain.run("insert into MASZYNY (kod_mas, nazwa_mas) values ('Ąb', 'x'), "
                            "('ąB', 'y')"),
                  QString());
    }
    const QString schema = schemaText();
    const QStringList rows = column(QStringLiteral("select group_concat(kod_mas) from MASZYNY"));

    try {
        moveToPolishCollationName(db);
        ADD_FAILURE() << "moved";
    } catch (const DbError& e) {
        // The low byte of an extended SQLite code is its primary code: SQLITE_CONSTRAINT_UNIQUE is
        // 2067, and 2067 & 0xff is 19, SQLITE_CONSTRAINT.
        EXPECT_EQ(e.code() & 0xff, SQLITE_CONSTRAINT) << e.message().toStdString();
    }

    // The schema text, the old name and the rows must all be back, since a half-done move would
    // leave names and indexes that disagree.
    EXPECT_EQ(schemaText(), schema);
    EXPECT_TRUE(usesOldCollationName(db));
    EXPECT_EQ(db.transactionLevel(), 0);
    EXPECT_EQ(column(QStringLiteral("select group_concat(kod_mas) from MASZYNY")), rows);
    // The connection reads the schema as the file holds it.
    Connection fresh;
    fresh.open(path());
    EXPECT_EQ(column(fresh, QStringLiteral("select sql from sqlite_master where name = "
                                           "'MASZYNY'")),
              column(QStringLiteral("select sql from sqlite_master where name = 'MASZYNY'")));
    zelmtest::ExpectNoTransactionLeft(db, "the refused move");
}
