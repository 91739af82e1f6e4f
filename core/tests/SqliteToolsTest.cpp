#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QStringList>

#include "core/NewDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/SchemaCollation.h"
#include "tests/support/TestHome.h"

using platform::db::Connection;

namespace {

// Polish names in indexed columns: the machines' code and name, the parts' code and name.
const char* const kPolishRows = R"sql(
INSERT INTO MASZYNY (kod_mas, nazwa_mas) VALUES ('ŁD-1', 'Ładowarka'), ('ld-2', 'lina'),
    ('ŻR-1', 'Żuraw'), ('zb-1', 'zbiornik'), ('ĆW-1', 'Ćwiartownica'), ('cz-1', 'czerpak'),
    ('ąb-1', 'ąbc'), ('AB-1', 'abc'), ('ŚR-1', 'Śrutownica'), ('sz-1', 'szlifierka');
INSERT INTO CZESCI (KOD_CZE, NAZWA_CZE) VALUES ('Ł-01', 'Łożysko'), ('l-02', 'linka'),
    ('Ż-01', 'Żarówka'), ('z-02', 'zawór'), ('Ó-01', 'Ósemka'), ('o-02', 'oring');
)sql";

// A connection of a standard tool: SQLite's own collations and LIKE, with the program's
// extension when asked for.
class ToolConnection {
public:
    // A failed load is recorded as a test failure but does not stop the constructor, so the
    // statements that follow still run and report their own errors.
    explicit ToolConnection(const QString& path, bool withExtension = false) {
        sqlite3_open(path.toUtf8().constData(), &m_db);
        if (withExtension) {
            // SQLite refuses to load extensions until a connection allows it.
            sqlite3_enable_load_extension(m_db, 1);
            char* error = nullptr;
            if (sqlite3_load_extension(m_db, ZELM_SQLITE_EXTENSION_FILE, nullptr, &error) !=
                SQLITE_OK)
                ADD_FAILURE() << (error ? error : "extension not loaded");
            sqlite3_free(error);
        }
    }
    ~ToolConnection() { sqlite3_close(m_db); }

    // The rows' first columns, one per line; SQLite's message when the statement fails.
    QString run(const char* sql) {
        // sqlite3_exec runs all the statements in sql and the rows of each land in this one list.
        // An update followed by a count therefore answers with the count alone, and statements
        // that give no rows answer with an empty string.
        QStringList rows;
        char* error = nullptr;
        sqlite3_exec(
            m_db, sql,
            [](void* out, int, char** values, char**) {
                // A lambda passed as a C callback can capture nothing, so the list arrives through
                // the void pointer. Returning anything but 0 would abort the statement.
                static_cast<QStringList*>(out)->append(QString::fromUtf8(values[0]));
                return 0;
            },
            &rows, &error);
        // An error replaces any rows gathered before it, so a test never mistakes a partial answer
        // for a full one.
        const QString answer = error ? QString::fromUtf8(error) : rows.join('\n');
        sqlite3_free(error);
        return answer;
    }

private:
    sqlite3* m_db = nullptr;
};

class SqliteToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::CreateNewDatabase(path(), QStringLiteral("Hasło-123"));
        // Local to SetUp, so the fixture holds no connection of its own when a test opens the file
        // with a tool.
        Connection db;
        db.open(path());
        db.executeScript(QString::fromUtf8(kPolishRows));
    }

    QString path(const QString& name = QStringLiteral("maszyny.mdb")) const {
        return home.file(QStringLiteral("db/") + name);
    }

    static QString column(Connection& db, const QString& sql) {
        QStringList out;
        for (const auto& row : db.select(sql).rows)
            out << row.at(0).toString();
        return out.join('\n');
    }

    // What the program reads: orders and searches that the text indexes serve, and the
    // integrity check with its collation.
    static QStringList reading(Connection& db) {
        // The order of the entries matters: the schema test takes the first as the machines' names
        // and the last as the integrity check.
        return {column(db, QStringLiteral("select nazwa_mas from MASZYNY order by nazwa_mas")),
                column(db, QStringLiteral("select kod_mas from MASZYNY order by kod_mas")),
                column(db, QStringLiteral("select NAZWA_CZE from CZESCI order by NAZWA_CZE")),
                column(db, QStringLiteral("select kod_mas from MASZYNY where nazwa_mas = "
                                          "'ŁADOWARKA' or kod_mas = 'żr-1' or nazwa_mas like "
                                          "'ś%' order by 1")),
                column(db, QStringLiteral("select KOD_CZE from CZESCI where NAZWA_CZE between "
                                          "'l' and 'm' or KOD_CZE = 'ó-01' order by 1")),
                column(db, QStringLiteral("PRAGMA integrity_check"))};
    }

    zelmtest::TestHome home;
};

}  // namespace

TEST_F(SqliteToolsTest, APlainToolFailsLoudlyAndOneWithTheExtensionChecksAndEditsSafely) {
    const QString missing = QStringLiteral("no such collation sequence: POLISH_NOCASE");
    {
        ToolConnection plain(path());
        EXPECT_EQ(plain.run("PRAGMA integrity_check"), missing);
        // The statement fails while being prepared, so nothing is written. The block below depends
        // on that: it makes the same edits to unchanged rows.
        EXPECT_EQ(plain.run("update MASZYNY set nazwa_mas = 'Łania' where kod_mas = 'ld-2'"),
                  missing);
        EXPECT_EQ(plain.run("insert into CZESCI (KOD_CZE, NAZWA_CZE) values ('ś-1', 'Śruba')"),
                  missing);
        // The row is found by its id alone, yet its entries in the text indexes must be removed as
        // well, and that takes the collation.
        EXPECT_EQ(plain.run("delete from MASZYNY where id_mas = 1"), missing);
        EXPECT_EQ(plain.run("VACUUM"), missing);
        // What needs no collation reads as stored.
        EXPECT_EQ(plain.run("select nazwa_mas from MASZYNY where id_mas = 1"),
                  QStringLiteral("Ładowarka"));
    }
    {
        ToolConnection tool(path(), true);
        EXPECT_EQ(tool.run("PRAGMA integrity_check"), QStringLiteral("ok"));
        // The two are Ładowarka and the renamed Łania. Matching them with 'ł%' also shows that the
        // extension replaces LIKE, as SQLite's built-in one ignores case for ASCII letters only.
        EXPECT_EQ(tool.run("update MASZYNY set nazwa_mas = 'Łania' where kod_mas = 'ld-2';"
                           "insert into CZESCI (KOD_CZE, NAZWA_CZE) values ('ś-1', 'Śruba');"
                           "select count(*) from MASZYNY where nazwa_mas like 'ł%'"),
                  QStringLiteral("2"));
        // Each Polish letter sorts right after its base letter, whatever the case. Plain byte
        // order would put linka, oring and zawór ahead of every name that starts with a Polish
        // letter.
        EXPECT_EQ(tool.run("select group_concat(NAZWA_CZE, '|') from (select NAZWA_CZE from "
                           "CZESCI order by NAZWA_CZE)"),
                  QStringLiteral("linka|Łożysko|oring|Ósemka|Śruba|zawór|Żarówka"));
    }
    Connection db;
    db.open(path());
    EXPECT_EQ(column(db, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    // The search uses another case than the stored Łania, so the program must find the tool's edit
    // under the same collation.
    EXPECT_EQ(column(db, QStringLiteral("select kod_mas from MASZYNY where nazwa_mas = 'ŁANIA'")),
              QStringLiteral("ld-2"));
    EXPECT_EQ(column(db, QStringLiteral("select KOD_CZE from CZESCI where NAZWA_CZE = 'śruba'")),
              QStringLiteral("ś-1"));
}

TEST_F(SqliteToolsTest, AnOlderDatabaseMovesToTheSchemaOfANewOne) {
    QStringList before;
    {
        // Closed at the end of the block, so the connection opened after the schema is rewritten
        // parses the rewritten text.
        Connection db;
        db.open(path());
        before = reading(db);
    }
    // Makes sure the baseline itself is in Polish order; otherwise the comparisons below could
    // agree on a wrong one.
    ASSERT_EQ(before.first().split('\n').mid(0, 4),
              (QStringList{"abc", "ąbc", "czerpak", "Ćwiartownica"}));
    ASSERT_EQ(before.last(), QStringLiteral("ok"));
    // The schema as builds before the collation had its own name wrote it.
    ASSERT_EQ(ToolConnection(path()).run("PRAGMA writable_schema = ON; UPDATE sqlite_master SET "
                                         "sql = replace(sql, 'COLLATE POLISH_NOCASE', "
                                         "'COLLATE NOCASE')"),
              QString());
    // A standard tool's own NOCASE takes the program's indexes for damaged.
    const QString damage = ToolConnection(path()).run("PRAGMA integrity_check");
    EXPECT_TRUE(damage.contains(QStringLiteral(" missing from index IX_MASZYNY_NAZWA_MAS")))
        << damage.toStdString();

    Connection db;
    db.open(path());
    // The old name must still give Polish order here, so the program's connection has to supply
    // its own NOCASE.
    EXPECT_EQ(reading(db), before);
    EXPECT_TRUE(platform::db::moveToPolishCollationName(db));
    // Read on the same connection, so the new name must take effect without opening the file
    // again.
    EXPECT_EQ(reading(db), before);
    // False means that nothing was left to update: the rename alone brings the schema up to date.
    EXPECT_FALSE(core::UpdateSchema(db));

    core::CreateNewDatabase(path(QStringLiteral("nowa.mdb")), QStringLiteral("Hasło-123"));
    Connection fresh;
    fresh.open(path(QStringLiteral("nowa.mdb")));
    // Indexes that SQLite makes by itself have a null sql, and joining null would blank the whole
    // line; coalesce keeps their type and name in the comparison. Sorting makes the order of
    // creation irrelevant.
    const QString schema = QStringLiteral(
        "select type || ' ' || name || ' ' || coalesce(sql, '') from sqlite_master order by "
        "type, name");
    EXPECT_EQ(column(db, schema), column(fresh, schema));
    ToolConnection tool(path(), true);
    EXPECT_EQ(tool.run("PRAGMA integrity_check"), QStringLiteral("ok"));
}
