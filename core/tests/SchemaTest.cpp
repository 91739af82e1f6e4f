/*
 * Builds a new database once, then examines its schema, its starting rows, the stored password and
 * the refusal of bad deletes and of a second creation. The tests share one file and one open
 * connection, so whatever a test commits stays visible to those that run after it. Schema and row
 * checks go through small helpers that return answers as text, to be compared with the expected
 * text. Where a test walks over names from sqlite_master it also demands a minimum count, so an
 * empty list cannot pass for success.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "core/NewDatabase.h"
#include "core/PasswordHash.h"
#include "core/uConst.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "tests/support/TestHome.h"

using platform::db::Connection;
using platform::db::DbError;
using platform::db::Query;

namespace {

class SchemaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        home = new zelmtest::TestHome;
        core::CreateNewDatabase(home->file(core::DatabaseFile), QStringLiteral("Tajne hasło 1"));
        db = new Connection;
        db->open(home->file(core::DatabaseFile));
    }
    // The connection goes first, as the file it opened lies at a path that home supplied.
    static void TearDownTestSuite() {
        delete db;
        delete home;
    }

    // Takes the first field of each row. The SQL goes through Query, not straight to SQLite: cases
    // below join text with & and match 'sqlite[_]%', which SQLite's own SQL would read
    // differently.
    static QStringList column(const QString& sql) {
        Query q(db);
        q.setSql(sql);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.text(0);
        return out;
    }
    static QString one(const QString& sql) {
        return column(sql).value(0, QStringLiteral("<none>"));
    }

    static zelmtest::TestHome* home;
    static Connection* db;
};

zelmtest::TestHome* SchemaTest::home = nullptr;
Connection* SchemaTest::db = nullptr;

}  // namespace

TEST_F(SchemaTest, EveryViewReadsAndNoLinkIsBroken) {
    const QStringList views =
        column(QStringLiteral("select name from sqlite_master where type = 'view' order by name"));
    EXPECT_GT(views.size(), 50);
    for (const QString& view : views) {
        // SQLite does not check a view's tables and columns when the view is created, only when it
        // is used. Selecting with a false condition makes it resolve them without fetching a row.
        EXPECT_NO_THROW(db->select(QStringLiteral("select * from [%1] where 1 = 0").arg(view)))
            << view.toStdString();
    }
    EXPECT_TRUE(column(QStringLiteral("pragma foreign_key_check")).isEmpty());
    EXPECT_EQ(one(QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
}

// Cancelling a document undoes its changes through SQLite's session extension, which
// ignores tables without a primary key. Only a table that triggers fill from other tables
// may go without one: undoing the other tables' changes runs the triggers again; and the
// marks of open documents, which an undo must never bring back or remove.
TEST_F(SchemaTest, EveryTableHasAPrimaryKey) {
    const QStringList tables = column(QStringLiteral(
        "select name from sqlite_master where type = 'table' and name not like 'sqlite_%'"));
    EXPECT_GT(tables.size(), 50);
    const QStringList withoutKey = column(QStringLiteral(
        "select m.name from sqlite_master m where m.type = 'table' and m.name not like "
        "'sqlite_%' and not exists (select 1 from pragma_table_info(m.name) p where p.pk > 0) "
        "and not exists (select 1 from sqlite_master t where t.type = 'trigger' and t.sql like "
        "'%INSERT INTO ' || m.name || ' %')"));
    // The exact list fails both ways: when another table lacks a key, and when this one gains one.
    EXPECT_EQ(withoutKey, QStringList{QStringLiteral("DOKUMENTY_OTWARTE")})
        << withoutKey.join(QStringLiteral(", ")).toStdString();
}

TEST_F(SchemaTest, TextColumnsCompareWithoutLetterCase) {
    // Every text column takes the Polish case-insensitive collation, as Jet compared text.
    const QStringList tables = column(
        QStringLiteral("select name from sqlite_master where type = 'table' and name not like "
                       "'sqlite[_]%'"));
    // Group 1 is the column's name, group 2 the rest of its definition up to the next comma. For
    // "TABELA_DOT TEXT COLLATE POLISH_NOCASE NOT NULL, ..." they are TABELA_DOT and " COLLATE
    // POLISH_NOCASE NOT NULL".
    const QRegularExpression textColumn(
        QStringLiteral(R"re((?:^|[(,])\s*"?(\w+)"?\s+TEXT\b([^,]*))re"),
        QRegularExpression::CaseInsensitiveOption);
    int checked = 0;
    for (const QString& table : tables) {
        QString sql =
            one(QStringLiteral("select sql from sqlite_master where name = '%1'").arg(table));
        // Comments go first: one standing between a comma and the next column would hide that
        // column from the pattern, and a comma inside one would cut a definition short.
        sql.remove(QRegularExpression(QStringLiteral("--[^\n]*")));
        sql.replace(QRegularExpression(QStringLiteral(R"(\(\s*\d+\s*\))")), QString());
        auto it = textColumn.globalMatch(sql);
        while (it.hasNext()) {
            const auto m = it.next();
            ++checked;
            EXPECT_TRUE(m.captured(2).contains(QStringLiteral("COLLATE POLISH_NOCASE")))
                << table.toStdString() << "." << m.captured(1).toStdString();
        }
    }
    // Without this a pattern that matched nothing would pass, since the check above runs only on
    // matches.
    EXPECT_GT(checked, 300);
}

TEST_F(SchemaTest, ANewDatabaseHoldsTheRowsTheProgramRelies) {
    struct Case {
        const char* sql;
        const char* expected;
    };
    // Values are compared as the text Query returns. A true value reads as True when selected by
    // itself, as aktywny_mgz does, but as -1 when joined to other text, as ADMIN is.
    const Case cases[] = {
        {"select wartosc_opcji from opcje where nazwa_opcji = 'db_wersja'", "28"},
        {"select count(*) from opcje where nazwa_opcji in ('ilosc_uruchomien', 'popup_co_nowego')",
         "2"},
        {"select ID_PRZ_UZY & '|' & ADMIN from uzytkownicy where login_uzy = 'ADMINISTRATOR'",
         "3|-1"},
        {"select count(*) from konfiguracja", "1"},
        {"select min(id_knt) & '|' & first(nazwa_knt) from kontrahenci where id_knt = 1",
         "1|(brak)"},
        {"select count(*) from pracownicy where systemowy = true", "1"},
        {"select nazwa_tpo from typpowiadomienia where id_tpo = 9", "PRZEGLĄDY"},
        {"select count(*) from typpowiadomienia where id_tpo = 22", "1"},
        {"select count(*) from typy_zadan where id_tpz between 8 and 12", "5"},
        {"select aktywny_mgz from magazyny where id_mgz = 1", "True"},
        {"select count(*) from typprzegladu where id_tprz = 1", "1"},
        {"select nazwa_gru from grupa where id_gru = (select min(id_gru) from grupa)", "(brak)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(one(QString::fromUtf8(c.sql)), QString::fromUtf8(c.expected)) << c.sql;
    }
}

TEST_F(SchemaTest, TheAdministratorsPasswordIsStoredAsAHash) {
    const QString stored =
        one(QStringLiteral("select haslo_uzy from uzytkownicy where login_uzy = 'ADMINISTRATOR'"));
    EXPECT_FALSE(stored.contains(QStringLiteral("Tajne")));
    EXPECT_TRUE(core::VerifyPassword(stored, QStringLiteral("Tajne hasło 1")));
    // Only the first letter's case differs, so passwords must not be compared the way the text
    // columns are.
    EXPECT_FALSE(core::VerifyPassword(stored, QStringLiteral("tajne hasło 1")));
    EXPECT_FALSE(core::VerifyPassword(QString(), QString()));
}

TEST_F(SchemaTest, DeletingAReferencedRowIsRefused) {
    // Each case links a new row to a parent; deleting the parent must then fail.
    struct Case {
        const char* link;
        const char* deleteParent;
    };
    const Case cases[] = {
        {"insert into maszyny (kod_mas, nazwa_mas, id_gru_mas) values ('M1', 'Tokarka', 1)",
         "delete from grupa where id_gru = 1"},
        {"insert into maszyny (kod_mas, nazwa_mas, fk_knt) values ('M2', 'Prasa', 1)",
         "delete from kontrahenci where id_knt = 1"},
        {"insert into przeglady (id_mas_prz, id_tprz_prz) values (1, 1)",
         "delete from typprzegladu where id_tprz = 1"},
        {"insert into rezerwacje (id_cze_rez, id_mgz_rez, sztuk_rez) select max(id_cze), 1, 1 "
         "from czesci",
         "delete from czesci"},
        {"insert into czesci (kod_cze, nazwa_cze, id_czt_cze) values ('C2', 'Śruba', 1)",
         "delete from czesci_typy where id_czt = 1"},
    };
    // Inserted outside the transactions below, so it stays for the rest of the suite. The
    // reservation case needs it: with no parts max(id_cze) would be null, and deleting from czesci
    // would then have nothing to refuse.
    db->execute(QStringLiteral("insert into czesci (kod_cze, nazwa_cze) values ('C1', 'Łożysko')"));
    for (const Case& c : cases) {
        // Each case rolls back its link, so the next one meets the same rows and no link of an
        // earlier case can cause the refusal.
        db->beginTransaction();
        db->execute(QString::fromUtf8(c.link));
        // The delete itself must throw. A constraint checked only at commit would go unnoticed
        // here, because the cases never commit.
        EXPECT_THROW(db->execute(QString::fromUtf8(c.deleteParent)), DbError) << c.deleteParent;
        db->rollback();
    }
}

TEST_F(SchemaTest, ANewDatabaseIsNotWrittenOverAnOldOne) {
    QFile file(home->file(core::DatabaseFile));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    // QFile cannot be opened twice without a close, and opening it again below also starts the
    // reading from the first byte.
    file.close();
    EXPECT_THROW(core::CreateNewDatabase(home->file(core::DatabaseFile), QStringLiteral("x")),
                 DbError);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Comparing all bytes catches a creation that throws only after it has touched the existing
    // file.
    EXPECT_EQ(file.readAll(), before);
    // A null password is refused too, and the path is a new one, so the refusal cannot come from
    // an existing file. No half-made database may stay behind.
    EXPECT_THROW(core::CreateNewDatabase(home->file(QStringLiteral("db/inna.mdb")), QString()),
                 DbError);
    EXPECT_FALSE(QFile::exists(home->file(QStringLiteral("db/inna.mdb"))));
}
