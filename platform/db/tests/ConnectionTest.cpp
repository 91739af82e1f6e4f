#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <atomic>
#include <functional>
#include <future>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

#include "platform/db/BusyFailures.h"
#include "platform/db/ColumnsRead.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SchemaCollation.h"
#include "platform/db/SystemFormats.h"
#include "platform/db/Transaction.h"
#include "tests/support/LockHolder.h"
#include "tests/support/NoTransactionLeft.h"
#include "tests/support/RowsStepped.h"
#include "tests/support/SleepsAsked.h"
#include "tests/support/TestHome.h"
#include "tests/support/WaitsSeen.h"

using namespace platform::db;

namespace {

const char* kSchema = R"(
CREATE TABLE MASZYNY (
    ID_MAS INTEGER PRIMARY KEY AUTOINCREMENT,
    kod_mas TEXT(50) COLLATE POLISH_NOCASE,
    nazwa_mas TEXT(255) COLLATE POLISH_NOCASE,
    data_rej DATETIME,
    aktywna_mas BOOLEAN DEFAULT 0,
    cena_mas REAL,
    ilosc_mas INTEGER
);
CREATE TABLE NAPRAWY (
    ID_NAP INTEGER PRIMARY KEY AUTOINCREMENT,
    id_mas_nap INTEGER REFERENCES MASZYNY(ID_MAS),
    opis_nap TEXT COLLATE POLISH_NOCASE
);
)";

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.open(home.file(QStringLiteral("db/maszyny.mdb")), true);
        db.executeScript(QString::fromUtf8(kSchema));
    }

    // The text form of the first column of the first row.
    QString one(const QString& sql) {
        Query q(&db);
        q.setSql(sql);
        q.open();
        return q.isEmpty() ? QStringLiteral("<no row>") : q.text(0);
    }

    QStringList column(const QString& sql) {
        Query q(&db);
        q.setSql(sql);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.text(0);
        return out;
    }

    void insertNames(const QStringList& names) {
        for (const QString& n : names) {
            db.execute(
                QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('%1', '%2')")
                    .arg(n, n));
        }
    }

    zelmtest::TestHome home;
    Connection db;
};

}  // namespace

// The columns a statement reads are its views' and tables' columns, those a view reads for it
// included, and only those; a statement that does not prepare throws.
TEST_F(ConnectionTest, ColumnsReadGoThroughViews) {
    db.executeScript(QStringLiteral(
        "create table zelm_a (id_a integer primary key, nazwa text, id_b integer);"
        "create table zelm_b (id_b integer primary key, kod text, uwagi text);"
        "create view zelm_v as select a.id_a, a.nazwa, b.kod from zelm_a a left join zelm_b b "
        "on b.id_b = a.id_b;"));
    using Read = std::set<ColumnRead>;
    EXPECT_EQ(columnsRead(db, QStringLiteral("select nazwa from zelm_a where id_a = 1")),
              (Read{{"zelm_a", "nazwa"}, {"zelm_a", "id_a"}}));
    EXPECT_EQ(columnsRead(db, QStringLiteral("select * from zelm_v where nazwa like 'x*'")),
              (Read{{"zelm_v", "id_a"},
                    {"zelm_v", "nazwa"},
                    {"zelm_v", "kod"},
                    {"zelm_a", "id_a"},
                    {"zelm_a", "nazwa"},
                    {"zelm_a", "id_b"},
                    {"zelm_b", "id_b"},
                    {"zelm_b", "kod"}}));
    EXPECT_THROW(columnsRead(db, QStringLiteral("select brak from zelm_a")), DbError);
    // Nothing is left behind: the next statement prepares without the authorizer.
    EXPECT_EQ(one(QStringLiteral("select count(*) from zelm_v")), QStringLiteral("0"));
}

TEST_F(ConnectionTest, WrittenValuesTakeTheirColumnsKind) {
    db.execute(QStringLiteral(
        "INSERT INTO MASZYNY (kod_mas, nazwa_mas, data_rej, aktywna_mas, cena_mas, ilosc_mas) "
        "VALUES (12, 'Tokarka', '2024-3-5', 'True', '12,50', '7')"));
    EXPECT_EQ(one(QStringLiteral(
                  "select typeof(kod_mas) || '|' || data_rej || '|' || aktywna_mas || '|' || "
                  "typeof(cena_mas) || '|' || typeof(ilosc_mas) from maszyny")),
              QStringLiteral("text|2024-03-05|-1|real|integer"));
    Query q(&db);
    q.setSql(QStringLiteral(
        "select data_rej, aktywna_mas, cena_mas, ilosc_mas, nazwa_mas from maszyny"));
    q.open();
    EXPECT_EQ(q.text(0), QStringLiteral("2024-03-05"));
    EXPECT_EQ(q.text(1), QStringLiteral("True"));
    EXPECT_EQ(q.text(2), QStringLiteral("12,5"));
    EXPECT_EQ(q.text(3), QStringLiteral("7"));

    db.execute(
        QStringLiteral("UPDATE MASZYNY SET data_rej = CDATE('2024-03-05 14:30'), aktywna_mas = 0, "
                       "cena_mas = '3', nazwa_mas = NULL"));
    q.open();
    EXPECT_EQ(q.text(0), QStringLiteral("2024-03-05 14:30:00"));
    EXPECT_EQ(q.text(1), QStringLiteral("False"));
    EXPECT_EQ(q.text(2), QStringLiteral("3"));
    EXPECT_EQ(q.text(4), QString());

    // An empty text written to a number or date column is NULL; a text that is not a
    // number is refused, as Jet refused it.
    db.execute(QStringLiteral("update maszyny set cena_mas = '', data_rej = ''"));
    EXPECT_EQ(one(QStringLiteral("select typeof(cena_mas) || typeof(data_rej) from maszyny")),
              QStringLiteral("nullnull"));
    EXPECT_THROW(db.execute(QStringLiteral("update maszyny set cena_mas = 'abc'")), DbError);

    // A column set to itself keeps what another program stored there, however odd.
    ASSERT_EQ(sqlite3_exec(db.handle(),
                           "update maszyny set cena_mas = '', data_rej = 'abc', aktywna_mas = 7",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const QString stored = QStringLiteral(
        "select quote(cena_mas) || '|' || quote(data_rej) || '|' || quote(aktywna_mas) from "
        "maszyny");
    ASSERT_EQ(one(stored), QStringLiteral("''|'abc'|7"));
    db.execute(
        QStringLiteral("update maszyny set cena_mas = cena_mas, [data_rej] = DATA_REJ, "
                       "aktywna_mas = [aktywna_mas]"));
    EXPECT_EQ(one(stored), QStringLiteral("''|'abc'|7"));
}

TEST_F(ConnectionTest, DecimalSeparatorIsTheSystems) {
    db.execute(QStringLiteral("insert into maszyny (cena_mas) values (2.25)"));
    EXPECT_EQ(one(QStringLiteral("select cena_mas from maszyny")), QStringLiteral("2,25"));
    setDecimalSeparator(QLatin1Char('.'));
    EXPECT_EQ(one(QStringLiteral("select cena_mas from maszyny")), QStringLiteral("2.25"));
    setDecimalSeparator(QLatin1Char(','));
}

TEST_F(ConnectionTest, JetOperatorsAndLiterals) {
    db.execute(
        QStringLiteral("insert into maszyny (kod_mas, nazwa_mas, data_rej, aktywna_mas) "
                       "values (\"K1\", null, #03/05/2024#, true)"));
    db.execute(
        QStringLiteral("insert into maszyny (kod_mas, nazwa_mas, data_rej, aktywna_mas) "
                       "values ('K2', 'Prasa', #2024-04-01#, false)"));
    // & counts NULL as empty text, unlike ||.
    EXPECT_EQ(column(QStringLiteral(
                  "select kod_mas & ' ' & nazwa_mas & '!' from maszyny order by kod_mas")),
              (QStringList{QStringLiteral("K1 !"), QStringLiteral("K2 Prasa!")}));
    EXPECT_EQ(one(QStringLiteral("select kod_mas from maszyny where data_rej >= #03/01/2024# and "
                                 "data_rej < #2024-04-01# and aktywna_mas = TRUE")),
              QStringLiteral("K1"));
    EXPECT_EQ(one(QStringLiteral("select 7 Mod 3 & '|' & 7 / 2 & '|' & 7 \\ 2 from maszyny")),
              QStringLiteral("1|3,5|3"));
    EXPECT_EQ(column(QStringLiteral("SELECT TOP 1 kod_mas FROM maszyny ORDER BY kod_mas DESC")),
              QStringList{QStringLiteral("K2")});
    EXPECT_EQ(
        one(QStringLiteral("select count(*) from (select distinctrow top 1 kod_mas from maszyny)")),
        QStringLiteral("1"));
    EXPECT_EQ(
        one(QStringLiteral("select iif(IsNull(nazwa_mas), 'brak', nazwa_mas) from maszyny where "
                           "kod_mas = 'k1'")),
        QStringLiteral("brak"));
}

TEST_F(ConnectionTest, IdentityIsThisConnectionsLastInsert) {
    Connection other;
    other.open(home.file(QStringLiteral("db/maszyny.mdb")));
    db.execute(QStringLiteral("insert into maszyny (kod_mas) values ('A')"));
    const qint64 mine = db.lastInsertId();
    other.execute(QStringLiteral("insert into maszyny (kod_mas) values ('B')"));
    EXPECT_EQ(one(QStringLiteral("select @@identity as MAXID from maszyny")),
              QString::number(mine));
    EXPECT_EQ(one(QStringLiteral("select max(ID_MAS) from maszyny")), QString::number(mine + 1));
}

TEST_F(ConnectionTest, DeleteStarAndSelectInto) {
    insertNames({QStringLiteral("a"), QStringLiteral("b")});
    db.execute(
        QStringLiteral("SELECT kod_mas, nazwa_mas INTO kopia FROM maszyny WHERE kod_mas = 'a'"));
    EXPECT_EQ(one(QStringLiteral("select count(*) from kopia")), QStringLiteral("1"));
    EXPECT_EQ(db.execute(QStringLiteral("DELETE * FROM maszyny WHERE kod_mas = 'b'")), 1);
    EXPECT_EQ(one(QStringLiteral("select count(*) from maszyny")), QStringLiteral("1"));
}

TEST_F(ConnectionTest, JetTypesInCreateAndAlterTable) {
    db.execute(
        QStringLiteral("CREATE TABLE T1 (ID COUNTER PRIMARY KEY, A TEXT(20), B MEMO, C LONG, "
                       "D CURRENCY, E DATETIME, F YESNO, G DOUBLE, H LONGBINARY)"));
    db.execute(QStringLiteral("ALTER TABLE T1 ADD X TEXT(10)"));
    EXPECT_EQ(db.columnKind(QStringLiteral("t1"), QStringLiteral("a")), ColumnKind::Text);
    EXPECT_EQ(db.columnKind(QStringLiteral("T1"), QStringLiteral("D")), ColumnKind::Number);
    EXPECT_EQ(db.columnKind(QStringLiteral("T1"), QStringLiteral("E")), ColumnKind::Date);
    EXPECT_EQ(db.columnKind(QStringLiteral("T1"), QStringLiteral("F")), ColumnKind::Boolean);
    EXPECT_EQ(db.columnKind(QStringLiteral("T1"), QStringLiteral("X")), ColumnKind::Text);
    // Text columns, an added one too, name the program's collation, not SQLite's NOCASE.
    const QString sql = one(QStringLiteral("select sql from sqlite_master where name = 'T1'"));
    EXPECT_EQ(sql.count(QStringLiteral("COLLATE POLISH_NOCASE")), 3) << sql.toStdString();
    EXPECT_FALSE(usesOldCollationName(db));
    db.execute(QStringLiteral("insert into t1 (a, x) values ('ŁAD', 'x')"));
    db.execute(QStringLiteral("insert into t1 (a, x) values ('b', 'y')"));
    // Counter keys, a yes/no column that starts as No, Polish text compared without case.
    EXPECT_EQ(one(QStringLiteral("select id & '|' & f from t1 where a = 'ład'")),
              QStringLiteral("1|0"));
    EXPECT_EQ(one(QStringLiteral("select max(id) from t1")), QStringLiteral("2"));
}

TEST_F(ConnectionTest, TextComparesInPolishOrderWithoutCase) {
    insertNames({QStringLiteral("Żuraw"), QStringLiteral("łopata"), QStringLiteral("ŁOPATA"),
                 QStringLiteral("lampa"), QStringLiteral("Cysterna"), QStringLiteral("ćwiartka")});
    EXPECT_EQ(column(QStringLiteral(
                  "select nazwa_mas from maszyny where nazwa_mas <> 'ŁOPATA' order by nazwa_mas")),
              (QStringList{QStringLiteral("Cysterna"), QStringLiteral("ćwiartka"),
                           QStringLiteral("lampa"), QStringLiteral("Żuraw")}));
    EXPECT_EQ(one(QStringLiteral("select count(*) from (select distinct nazwa_mas from maszyny)")),
              QStringLiteral("5"));
    EXPECT_EQ(one(QStringLiteral(
                  "select count(*) from maszyny where nazwa_mas like 'Ł%' and kod_mas > 'l'")),
              QStringLiteral("2"));
    EXPECT_EQ(
        one(QStringLiteral("select ucase(nazwa_mas) from maszyny where nazwa_mas like '%URA_'")),
        QStringLiteral("ŻURAW"));
}

TEST_F(ConnectionTest, ApostrophePercentAndBracketRoundTrip) {
    const QString text = QStringLiteral("O'Brien [50%] _x_ \"cytat\" & #1#");
    QString literal = text;
    literal.replace(QLatin1Char('\''), QLatin1String("''"));
    db.execute(QStringLiteral("insert into maszyny (nazwa_mas) values ('%1')").arg(literal));
    EXPECT_EQ(one(QStringLiteral("select nazwa_mas from maszyny")), text);
    EXPECT_EQ(
        one(QStringLiteral("select count(*) from maszyny where nazwa_mas = '%1'").arg(literal)),
        QStringLiteral("1"));
}

TEST_F(ConnectionTest, QuotedNameNamesAnyTable) {
    // Names read from a schema may hold blanks, quotes and keywords.
    for (const QString& name :
         {QStringLiteral("order"), QStringLiteral("Stan \"A\" 1"), QStringLiteral("\"")}) {
        db.executeScript(QStringLiteral("CREATE TABLE ") + quotedName(name) +
                         QStringLiteral(" (x INTEGER); INSERT INTO ") + quotedName(name) +
                         QStringLiteral(" VALUES (7);"));
        EXPECT_EQ(column(QStringLiteral("select name from sqlite_master where name = '") + name +
                         QStringLiteral("' and sql like '%(x INTEGER)'")),
                  QStringList{name});
    }
    EXPECT_EQ(quotedName(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
}

TEST_F(ConnectionTest, TransactionsNestAsSavepoints) {
    EXPECT_FALSE(db.inWriteTransaction());
    EXPECT_EQ(db.beginTransaction(), 1);
    db.execute(QStringLiteral("insert into maszyny (kod_mas) values ('outer')"));
    EXPECT_EQ(db.beginTransaction(), 2);
    EXPECT_TRUE(db.inWriteTransaction());
    db.execute(QStringLiteral("insert into maszyny (kod_mas) values ('inner')"));
    db.rollback();
    EXPECT_EQ(db.transactionLevel(), 1);
    EXPECT_TRUE(db.inWriteTransaction());
    db.commit();
    EXPECT_EQ(db.transactionLevel(), 0);
    EXPECT_FALSE(db.inWriteTransaction());
    EXPECT_EQ(column(QStringLiteral("select kod_mas from maszyny")),
              QStringList{QStringLiteral("outer")});

    db.beginTransaction();
    db.execute(QStringLiteral("delete from maszyny"));
    db.rollback();
    EXPECT_EQ(one(QStringLiteral("select count(*) from maszyny")), QStringLiteral("1"));
    EXPECT_THROW(db.commit(), DbError);
}

TEST_F(ConnectionTest, ARefusedCommitLeavesTheConnectionOutsideTheTransaction) {
    // A deferred reference that points nowhere refuses the COMMIT itself.
    db.executeScript(QStringLiteral(
        "CREATE TABLE ODMOWA (x INTEGER REFERENCES NAPRAWY(ID_NAP) DEFERRABLE INITIALLY "
        "DEFERRED);"));
    for (const bool guarded : {false, true}) {
        SCOPED_TRACE(guarded ? "Transaction guard" : "begin/commit");
        const auto refused = [this] {
            db.execute(QStringLiteral("insert into maszyny (kod_mas) values ('lost')"));
            db.execute(QStringLiteral("insert into odmowa (x) values (999)"));
        };
        if (guarded) {
            Transaction transaction(db);
            refused();
            EXPECT_THROW(transaction.commit(), DbError);
        } else {
            db.beginTransaction();
            refused();
            EXPECT_THROW(db.commit(), DbError);
        }
        EXPECT_EQ(db.transactionLevel(), 0);
        EXPECT_TRUE(sqlite3_get_autocommit(db.handle()));
        // The next write commits on its own and the refused one left nothing.
        db.execute(QStringLiteral("insert into maszyny (kod_mas) values ('next')"));
        Connection other;
        other.open(home.file(QStringLiteral("db/maszyny.mdb")));
        EXPECT_EQ(other.select(QStringLiteral("select kod_mas from maszyny")).rows.size(), 1u);
        db.execute(QStringLiteral("delete from maszyny"));
    }
}

TEST_F(ConnectionTest, ATransactionGuardRollsBackUnlessCommitted) {
    const auto insert = [this](const char* code) {
        db.execute(
            QStringLiteral("insert into maszyny (kod_mas) values ('%1')").arg(QLatin1String(code)));
    };
    {
        Transaction outer(db);
        insert("kept");
        // An inner guard left by an exception undoes only its own writes.
        EXPECT_THROW(
            {
                Transaction inner(db);
                insert("inner");
                db.execute(QStringLiteral("insert into no_such_table values (1)"));
                inner.commit();
            },
            DbError);
        EXPECT_EQ(db.transactionLevel(), 1);
        outer.commit();
        EXPECT_FALSE(outer.isOpen());
    }
    {
        Transaction forgotten(db);
        insert("dropped");
    }
    {
        Transaction early(db);
        insert("rolled back");
        early.rollback();
        EXPECT_EQ(db.transactionLevel(), 0);
    }
    EXPECT_EQ(db.transactionLevel(), 0);
    EXPECT_EQ(column(QStringLiteral("select kod_mas from maszyny")),
              QStringList{QStringLiteral("kept")});
}

// A transaction that only reads takes no lock until it reads and never the write lock: a
// writer goes on beside it (and beside one that has not read yet).
TEST_F(ConnectionTest, ATransactionThatOnlyReadsBlocksNoWriter) {
    Connection other;
    other.open(home.file(QStringLiteral("db/maszyny.mdb")));
    sqlite3_busy_timeout(other.handle(), 50);
    db.beginTransaction(TransactionMode::ReadsOnly);
    db.select(QStringLiteral("select count(*) from maszyny"));
    // A savepoint of it writes no more than it does.
    db.beginTransaction();
    EXPECT_FALSE(db.inWriteTransaction());
    db.commit();
    // Its read lock lets another writer take the write lock (not commit).
    EXPECT_NO_THROW({
        other.beginTransaction();
        other.rollback();
    });
    db.commit();
    Transaction reading(db, TransactionMode::ReadsOnly);
    EXPECT_NO_THROW(other.execute(QStringLiteral("insert into maszyny (kod_mas) values ('x')")));
    EXPECT_EQ(one(QStringLiteral("select count(*) from maszyny")), QStringLiteral("1"));
    reading.commit();
}

// A transaction that may write takes the write lock at its begin; on a file opened read-only
// it takes none and reads as before, and a write in it is refused as read-only.
TEST_F(ConnectionTest, AWriteTransactionTakesTheWriteLockAtItsBegin) {
    Connection other;
    other.open(home.file(QStringLiteral("db/maszyny.mdb")));
    sqlite3_busy_timeout(other.handle(), 50);
    db.beginTransaction();
    EXPECT_THROW(other.execute(QStringLiteral("insert into maszyny (kod_mas) values ('x')")),
                 DbError);
    db.rollback();
    EXPECT_NO_THROW(other.execute(QStringLiteral("insert into maszyny (kod_mas) values ('x')")));

    Connection readOnly;
    readOnly.open(home.file(QStringLiteral("db/maszyny.mdb")), false, true);
    {
        Transaction transaction(readOnly);
        EXPECT_NO_THROW({
            other.beginTransaction();
            other.rollback();
        });
        EXPECT_EQ(readOnly.select(QStringLiteral("select kod_mas from maszyny")).rows.size(), 1u);
        try {
            readOnly.execute(QStringLiteral("insert into maszyny (kod_mas) values ('r')"));
            ADD_FAILURE() << "a read-only file written";
        } catch (const DbError& e) {
            EXPECT_EQ(e.code() & 0xff, SQLITE_READONLY);
        }
        transaction.commit();
    }
}

// While another workstation holds its write lock, a transaction of a connection that has
// described no table yet and reads before it writes waits for the lock and writes once the
// other has committed (begun deferred, its read lock could not turn into the write lock);
// one that only reads reads beside the other.
TEST_F(ConnectionTest, AWriteTransactionThatReadsFirstWaitsForAnotherWriter) {
    const QString path = home.file(QStringLiteral("db/maszyny.mdb"));
    db.open(path);
    // The other holds its lock until the write has begun to wait for it.
    zelmtest::LockHolder other;
    ASSERT_TRUE(other.holdWriteLockFor(path, 60000));
    zelmtest::WaitsSeen waits([&other] { other.kill(); });
    {
        Transaction reading(db, TransactionMode::ReadsOnly);
        EXPECT_EQ(one(QStringLiteral("select count(*) from maszyny")), QStringLiteral("0"));
        reading.commit();
    }
    EXPECT_EQ(waits.count(), 0);
    Transaction transaction(db);
    EXPECT_EQ(one(QStringLiteral("select count(*) from maszyny")), QStringLiteral("0"));
    db.execute(QStringLiteral("insert into maszyny (kod_mas, data_rej) values ('x', '2025-4-1')"));
    transaction.commit();
    EXPECT_GE(waits.count(), 1);
    EXPECT_EQ(one(QStringLiteral("select data_rej from maszyny")), QStringLiteral("2025-04-01"));
}

TEST_F(ConnectionTest, ErrorsCarryMessageAndStatement) {
    try {
        db.select(QStringLiteral("select nie_ma from maszyny"));
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("nie_ma")));
        EXPECT_TRUE(e.sql().contains(QStringLiteral("from maszyny")));
    }
    EXPECT_THROW(db.execute(QStringLiteral("insert into naprawy (id_mas_nap) values (999)")),
                 DbError);
    EXPECT_THROW(db.execute(QStringLiteral("   ")), DbError);
}

TEST_F(ConnectionTest, DatasetWalksRowsAndBindsParameters) {
    insertNames({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    Query q(&db);
    q.setSql(QStringLiteral("select * from maszyny where ID_MAS >= :ID_MAS order by kod_mas"));
    q.setParam(QStringLiteral("ID_MAS"), 2);
    q.open();
    EXPECT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.fieldByName(QStringLiteral("KOD_MAS")).asString(), QStringLiteral("b"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("id_mas")).asInteger(), 2);
    EXPECT_THROW(q.fieldByName(QStringLiteral("brak")), DbError);
    const int mark = q.bookmark();
    EXPECT_TRUE(q.locate(QStringLiteral("kod_mas"), QStringLiteral("C"), true));
    EXPECT_EQ(q.text(q.fieldIndex(QStringLiteral("ID_MAS"))), QStringLiteral("3"));
    EXPECT_FALSE(q.locate(QStringLiteral("kod_mas"), QStringLiteral("z")));
    q.gotoBookmark(mark);
    EXPECT_EQ(q.fieldByName(QStringLiteral("kod_mas")).asString(), QStringLiteral("b"));
    q.next();
    q.next();
    EXPECT_TRUE(q.eof());

    // A second dataset open at the same time keeps its own rows.
    Query other(&db);
    other.setSql(QStringLiteral("select kod_mas from maszyny where kod_mas = 'a'"));
    other.open();
    EXPECT_EQ(other.recordCount(), 1);
    q.first();
    EXPECT_EQ(q.fieldByName(QStringLiteral("kod_mas")).asString(), QStringLiteral("b"));
}

TEST(ConnectionOpen, MissingFileIsAnError) {
    zelmtest::TestHome home;
    Connection db;
    EXPECT_THROW(db.open(home.file(QStringLiteral("db/brak.mdb"))), DbError);
    EXPECT_FALSE(db.isOpen());
}

namespace {

// A cursor reads its rows a slice at a time into one growing result. A write on the
// connection reads none of its rows: it stops the cursor's statement, and the cursor reads
// again from its first row at its next fetch, into a new result whose rows are all of one
// moment after the write. Inside a transaction a slice reads nothing until it ends, and a
// cursor opened there reads everything at once.
TEST_F(ConnectionTest, ACursorReadsInSlicesAndAWriteStopsItWithoutReadingIt) {
    db.executeScript(QStringLiteral(
        "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 50) "
        "INSERT INTO MASZYNY (kod_mas) SELECT printf('M%02d', n) FROM s;"));
    auto cursor = db.openCursor(QStringLiteral("SELECT kod_mas FROM MASZYNY ORDER BY kod_mas"));
    EXPECT_EQ(cursor->result()->names, QStringList{QStringLiteral("kod_mas")});
    EXPECT_EQ(cursor->fetch(10), 10);
    EXPECT_FALSE(cursor->atEnd());
    const std::shared_ptr<ResultSet> first = cursor->result();
    {
        zelmtest::RowsStepped rows(db);
        db.execute(QStringLiteral("INSERT INTO MASZYNY (kod_mas) VALUES ('M00')"));
        EXPECT_EQ(rows.count(), 0);
    }
    EXPECT_FALSE(cursor->atEnd());
    EXPECT_EQ(first->rows.size(), 10u);
    EXPECT_EQ(cursor->restarts(), 0);

    // Inside a transaction a slice waits for its end; the restart comes after it.
    db.beginTransaction();
    db.execute(QStringLiteral("INSERT INTO MASZYNY (kod_mas) VALUES ('M000')"));
    EXPECT_EQ(cursor->fetch(5), 0);
    EXPECT_TRUE(cursor->waitsForTransaction());
    auto inside = db.openCursor(QStringLiteral("SELECT kod_mas FROM MASZYNY"));
    EXPECT_TRUE(inside->atEnd());
    EXPECT_EQ(inside->result()->rows.size(), 52u);
    db.rollback();

    EXPECT_EQ(cursor->fetch(-1), 51);
    EXPECT_FALSE(cursor->waitsForTransaction());
    EXPECT_EQ(cursor->restarts(), 1);
    EXPECT_TRUE(cursor->atEnd());
    EXPECT_NE(cursor->result(), first);
    EXPECT_EQ(first->rows.size(), 10u);
    ASSERT_EQ(cursor->result()->rows.size(), 51u);
    EXPECT_EQ(cursor->result()->rows.front()[0].toString(), QStringLiteral("M00"));
    EXPECT_EQ(cursor->result()->rows.back()[0].toString(), QStringLiteral("M50"));

    // A cursor dropped with rows left lets the same statement run again.
    auto dropped = db.openCursor(QStringLiteral("SELECT kod_mas FROM MASZYNY ORDER BY kod_mas"));
    dropped->fetch(1);
    dropped.reset();
    EXPECT_EQ(db.select(QStringLiteral("SELECT kod_mas FROM MASZYNY ORDER BY kod_mas")).rows.size(),
              51u);
}

// Writes of the connection's temporary tables leave the open cursors reading (unless one
// reads a table written), run in one savepoint each run with its values, refuse any other
// write with nothing written, and leave no transaction open behind them.
TEST_F(ConnectionTest, TemporaryWritesLeaveTheCursorsReading) {
    db.executeScript(QStringLiteral(
        "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 50) "
        "INSERT INTO MASZYNY (kod_mas) SELECT printf('M%02d', n) FROM s;"
        "CREATE TEMP TABLE PRACA (ID INTEGER NOT NULL, DZIEN DATETIME);"));
    auto list = db.openCursor(QStringLiteral("SELECT kod_mas FROM MASZYNY ORDER BY kod_mas"));
    ASSERT_EQ(list->fetch(10), 10);
    const QString fill = QStringLiteral("INSERT INTO PRACA (ID, DZIEN) VALUES (:ID, :DZIEN)");
    db.executeTemporary(
        {{QStringLiteral("DELETE FROM PRACA"), {}},
         {fill,
          {{{QStringLiteral(":ID"), 1}, {QStringLiteral(":DZIEN"), QStringLiteral("2024-03-01")}},
           {{QStringLiteral(":ID"), 2}, {QStringLiteral(":DZIEN"), QStringLiteral("2024-03-02")}}}},
         {QStringLiteral("INSERT INTO PRACA (ID) SELECT ID_MAS + 100 FROM MASZYNY WHERE "
                         "kod_mas = 'M50'"),
          {}}});
    EXPECT_FALSE(list->atEnd());
    EXPECT_TRUE(sqlite3_get_autocommit(db.handle()));
    EXPECT_EQ(column(QStringLiteral("SELECT ID & '|' & DZIEN FROM PRACA ORDER BY ID")),
              QStringList({"1|2024-03-01", "2|2024-03-02", "150|"}));

    // A cursor over a table written is stopped and reads the table again as written; the
    // other one reads on where it was.
    auto work = db.openCursor(QStringLiteral("SELECT ID FROM PRACA ORDER BY ID"));
    ASSERT_EQ(work->fetch(1), 1);
    db.executeTemporary({{QStringLiteral("DELETE FROM PRACA WHERE ID = 1"), {}}});
    EXPECT_FALSE(work->atEnd());
    work->fetch(-1);
    EXPECT_EQ(work->restarts(), 1);
    ASSERT_EQ(work->result()->rows.size(), 2u);
    EXPECT_EQ(work->result()->rows.front()[0].toInt(), 2);
    EXPECT_FALSE(list->atEnd());
    EXPECT_EQ(list->restarts(), 0);

    // A write of the database's own tables, or of the schema, is refused and the whole call
    // writes nothing; so does a failing statement.
    const QString left = QStringLiteral("SELECT count(*) FROM PRACA");
    for (const QString& refused :
         {QStringLiteral("INSERT INTO MASZYNY (kod_mas) VALUES ('X')"),
          QStringLiteral("UPDATE MASZYNY SET kod_mas = 'X'"),
          QStringLiteral("CREATE TEMP TABLE INNA (A INTEGER)"), QStringLiteral("DROP TABLE PRACA"),
          QStringLiteral("INSERT INTO PRACA (ID) VALUES (NULL)")}) {
        EXPECT_THROW(
            db.executeTemporary({{QStringLiteral("DELETE FROM PRACA"), {}}, {refused, {}}}),
            DbError)
            << refused.toStdString();
        EXPECT_EQ(one(left), QStringLiteral("2")) << refused.toStdString();
        EXPECT_TRUE(sqlite3_get_autocommit(db.handle()));
    }
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM MASZYNY WHERE kod_mas = 'X'")),
              QStringLiteral("0"));

    // The list reads its rest, and another connection writes once it has.
    EXPECT_EQ(list->fetch(-1), 40);
    Connection other;
    other.open(home.file(QStringLiteral("db/maszyny.mdb")));
    EXPECT_EQ(other.execute(QStringLiteral("UPDATE MASZYNY SET nazwa_mas = 'N' WHERE ID_MAS = 1")),
              1);
}

// The statement texts the connection has prepared: those in its cache and those in use.
QStringList preparedStatements(Connection& db) {
    QStringList texts;
    for (sqlite3_stmt* stmt = sqlite3_next_stmt(db.handle(), nullptr); stmt;
         stmt = sqlite3_next_stmt(db.handle(), stmt))
        texts << QString::fromUtf8(sqlite3_sql(stmt));
    return texts;
}

// With more distinct statements than the cache holds, each still runs and the cache keeps
// its bound by forgetting the least recently used: the statement used all along and the
// latest ones stay, the first ones go. A statement an open cursor steps is never the
// cache's to finalize: the cursor reads on, also after the same text ran beside it.
TEST_F(ConnectionTest, TheCachesKeepTheirBoundAndSpareAStatementInUse) {
    db.executeScript(QStringLiteral(
        "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 60) "
        "INSERT INTO MASZYNY (kod_mas) SELECT printf('M%02d', n) FROM s;"));
    const QString listed = QStringLiteral("SELECT kod_mas FROM MASZYNY ORDER BY kod_mas");
    auto cursor = db.openCursor(listed);
    ASSERT_EQ(cursor->fetch(5), 5);

    const QString hot = QStringLiteral("SELECT count(*) FROM MASZYNY");
    const auto distinct = [](int i) {
        return QStringLiteral("SELECT ID_MAS + %1 FROM MASZYNY WHERE ID_MAS = 1").arg(i);
    };
    const int count = Connection::StatementCacheSize + 50;
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(db.select(distinct(i)).rows.at(0).at(0).toLongLong(), i + 1);
        ASSERT_EQ(db.select(hot).rows.at(0).at(0).toLongLong(), 60);
    }
    EXPECT_EQ(db.cachedStatements(), Connection::StatementCacheSize);
    QStringList prepared = preparedStatements(db);
    EXPECT_EQ(prepared.size(), Connection::StatementCacheSize + 1);  // and the cursor's
    EXPECT_TRUE(prepared.contains(db.translate(hot)));
    EXPECT_TRUE(prepared.contains(db.translate(distinct(count - 1))));
    EXPECT_FALSE(prepared.contains(db.translate(distinct(0))));

    // The cursor's text run beside it gets a statement of its own; the two meet in the
    // cache as one.
    EXPECT_EQ(db.select(listed).rows.size(), 60u);
    EXPECT_EQ(cursor->fetch(-1), 55);
    ASSERT_EQ(cursor->result()->rows.size(), 60u);
    EXPECT_EQ(cursor->result()->rows.back()[0].toString(), QStringLiteral("M60"));
    prepared = preparedStatements(db);
    EXPECT_EQ(prepared.size(), Connection::StatementCacheSize);
    EXPECT_EQ(prepared.count(db.translate(listed)), 1);
    EXPECT_EQ(db.cachedStatements(), Connection::StatementCacheSize);

    for (int i = 0; i < Connection::TranslationCacheSize + 10; ++i)
        EXPECT_EQ(db.translate(QStringLiteral("SELECT %1").arg(i)),
                  QStringLiteral("SELECT %1").arg(i));
    EXPECT_EQ(db.cachedTranslations(), Connection::TranslationCacheSize);
}

}  // namespace

// A statement that waited the whole busy timeout for another connection's lock makes the
// next statements of the same action fail at once; forgetBusyWait (a new action) lets the
// next one wait again, and a lock gone meanwhile is no failure at all.
TEST_F(ConnectionTest, OneBusyWaitPerAction) {
    const QString path = home.file(QStringLiteral("db/maszyny.mdb"));
    db.close();
    db.open(path);
    db.setBusyTimeout(300);
    Connection other;
    other.open(path);
    other.executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
    forgetBusyWait();
    // How long a read took to fail with SQLITE_BUSY; -1 when it did not.
    const auto busyRead = [this] {
        QElapsedTimer timer;
        timer.start();
        try {
            db.select(QStringLiteral("select count(*) from maszyny"));
        } catch (const DbError& e) {
            EXPECT_EQ(e.code() & 0xff, SQLITE_BUSY);
            return timer.elapsed();
        }
        return qint64(-1);
    };
    const int waitsBefore = busyWaitsRunOut();
    EXPECT_GE(busyRead(), 250);
    EXPECT_TRUE(busyWaitedOut());
    // Refused at once: no second wait runs out.
    EXPECT_GE(busyRead(), 0);
    EXPECT_EQ(busyWaitsRunOut(), waitsBefore + 1);
    EXPECT_THROW(db.execute(QStringLiteral("insert into maszyny (kod_mas) values ('x')")), DbError);
    EXPECT_EQ(busyWaitsRunOut(), waitsBefore + 1);

    forgetBusyWait();
    EXPECT_GE(busyRead(), 250);
    other.executeScript(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(one(QStringLiteral("select count(*) from maszyny")), QStringLiteral("0"));
    forgetBusyWait();
}

// A lock held only for another workstation's commit is taken as soon as it is let go, by
// the program's connections and by one opened outside them with the program's wait: each
// sleep between two tries is a few milliseconds (SQLite's own busy timeout sleeps in steps up
// to 100 ms), and the first try after the lock went takes it. Told by the sleeps the wait asks
// for, not by the time a loaded machine takes to wake it.
TEST_F(ConnectionTest, ALockIsTakenWithinMillisecondsOfItsRelease) {
    const QString path = home.file(QStringLiteral("db/maszyny.mdb"));
    sqlite3* plain = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &plain), SQLITE_OK);
    waitForLocksInShortSteps(plain, Connection::DefaultBusyTimeoutMs);
    const std::vector<std::pair<const char*, std::function<void()>>> waiters = {
        {"the program's connection",
         [&] { db.execute(QStringLiteral("insert into maszyny (kod_mas) values ('c')")); }},
        {"a connection with the program's wait",
         [&] {
             EXPECT_EQ(sqlite3_exec(plain, "insert into maszyny (kod_mas) values ('p')", nullptr,
                                    nullptr, nullptr),
                       SQLITE_OK);
         }},
    };
    // Tries enough for SQLite's own wait to have slept 20 ms and more.
    constexpr int kTriesUnderTheLock = 10;
    for (const auto& [name, write] : waiters) {
        SCOPED_TRACE(name);
        const zelmtest::SleepsAsked sleeps;
        std::promise<void> locked;
        std::atomic<bool> written{false};
        std::atomic<int> sleepsAtRelease{-1};
        bool triedOften = false;
        std::thread holder([&] {
            sqlite3* other = nullptr;
            sqlite3_open(QFile::encodeName(path).constData(), &other);
            sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
            locked.set_value();
            // Let go once the write has tried again so often (or has ended without).
            triedOften = sleeps.waitUntil([&](const auto& asked) {
                return written || int(asked.size()) >= kTriesUnderTheLock;
            });
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
            sleepsAtRelease = sleeps.count();
            sqlite3_close(other);
        });
        locked.get_future().wait();
        write();
        written = true;
        sleeps.wake();
        holder.join();
        ASSERT_TRUE(triedOften) << "the lock was never let go";
        ASSERT_GE(sleepsAtRelease, kTriesUnderTheLock) << "the write did not wait for the lock";
        EXPECT_LE(sleeps.longestFrom(0), 5);
        // The try under way when the lock went may still sleep once; the next takes it.
        EXPECT_LE(sleeps.count() - sleepsAtRelease, 1);
        for (const zelmtest::SleepsAsked::Sleep& sleep : sleeps.all())
            EXPECT_EQ(sleep.thread, std::this_thread::get_id()) << "only the write sleeps";
    }
    sqlite3_close(plain);
    EXPECT_EQ(one(QStringLiteral("select count(*) from maszyny")), QStringLiteral("2"));
}

// Every connection the program opens on a file waits for another's lock in short steps: no
// source of the program sets SQLite's own busy timeout, and each that opens a file installs
// the program's wait. Opens of a database in memory (no other connection) and the build's
// tool are apart.
TEST(ConnectionSources, EveryConnectionOfTheProgramWaitsInShortSteps) {
    const QDir root(QStringLiteral(ZELM_SOURCE_DIR));
    QDirIterator it(root.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    int opening = 0;
    while (it.hasNext()) {
        const QString relative = root.relativeFilePath(it.next());
        const QStringList parts = relative.split(QLatin1Char('/'));
        if (parts.contains(QStringLiteral("tests")) || parts.contains(QStringLiteral("bench")) ||
            parts.first().startsWith(QStringLiteral("build")) ||
            relative.startsWith(QStringLiteral("maintenance/upgrade/")))
            continue;
        QFile file(it.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(relative);
        QString text = QString::fromUtf8(file.readAll());
        SCOPED_TRACE(qPrintable(relative));
        EXPECT_FALSE(text.contains(QStringLiteral("sqlite3_busy_timeout(")));
        static const QRegularExpression inMemory(
            QStringLiteral(R"(sqlite3_open(_v2)?\(\s*":memory:")"));
        text.remove(inMemory);
        if (!text.contains(QStringLiteral("sqlite3_open")))
            continue;
        ++opening;
        EXPECT_TRUE(text.contains(QStringLiteral("waitForLocksInShortSteps(")) ||
                    text.contains(QStringLiteral("sqlite3_busy_handler(m_db, waitWhileBusy")));
    }
    // Connection and the backup's copy at least.
    EXPECT_GE(opening, 2);
}

// The warnings logged while it lives.
class LoggedWarnings {
public:
    LoggedWarnings() {
        s_current = this;
        m_previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext&, const QString& text) {
                if (type == QtWarningMsg && s_current)
                    s_current->texts << text;
            });
    }
    ~LoggedWarnings() {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    QStringList texts;

private:
    static inline LoggedWarnings* s_current = nullptr;
    QtMessageHandler m_previous;
};

// Every way the connection begins a transaction or a savepoint by statements of its own, made
// to fail once, ends what it began: no transaction and no lock left behind, and the next
// write begins and commits. What the failed writes wrote is gone.
TEST_F(ConnectionTest, AFailureLeavesNoTransactionBehind) {
    const QString path = home.file(QStringLiteral("db/maszyny.mdb"));
    db.executeScript(QStringLiteral(
        "CREATE TEMP TABLE PRACA (ID INTEGER NOT NULL);"
        "CREATE TABLE ODMOWA (x INTEGER REFERENCES NAPRAWY(ID_NAP) DEFERRABLE INITIALLY "
        "DEFERRED);"));
    const auto write = [this](const char* code) {
        db.execute(
            QStringLiteral("INSERT INTO MASZYNY (kod_mas) VALUES ('%1')").arg(QLatin1String(code)));
    };
    const QString nullId = QStringLiteral("INSERT INTO PRACA (ID) VALUES (NULL)");
    const struct {
        const char* what;
        std::function<void()> failing;
    } cases[] = {
        {"a temporary write outside a transaction",
         [&] {
             db.executeTemporary(
                 {{QStringLiteral("INSERT INTO PRACA (ID) VALUES (1)"), {}}, {nullId, {}}});
         }},
        {"a temporary write that meets another program's lock",
         [&] {
             Connection other;
             other.open(path);
             other.executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
             db.setBusyTimeout(100);
             forgetBusyWait();
             db.executeTemporary({{QStringLiteral("INSERT INTO PRACA (ID) SELECT ID_MAS FROM "
                                                  "MASZYNY"),
                                   {}}});
         }},
        {"a temporary write inside the connection's transaction",
         [&] {
             Transaction transaction(db);
             write("kept");
             try {
                 db.executeTemporary({{nullId, {}}});
             } catch (const DbError&) {
                 EXPECT_EQ(db.transactionLevel(), 1);
                 transaction.commit();
                 throw;
             }
         }},
        {"a script failing after its BEGIN",
         [&] {
             db.executeScript(
                 QStringLiteral("BEGIN; INSERT INTO MASZYNY (kod_mas) VALUES "
                                "('lost'); INSERT INTO no_such_table VALUES (1);"));
         }},
        {"a savepoint that cannot be rolled back",
         [&] {
             db.beginTransaction();
             write("lost");
             db.beginTransaction();
             write("lost");
             // The savepoint ended behind the connection's back: its ROLLBACK TO fails.
             sqlite3_exec(db.handle(), "RELEASE zelm_2", nullptr, nullptr, nullptr);
             try {
                 db.rollback();
             } catch (const DbError&) {
                 // Nothing of the transaction is committed by the level outside.
                 EXPECT_THROW(db.commit(), DbError);
                 throw;
             }
         }},
        {"a refused commit",
         [&] {
             db.beginTransaction();
             write("lost");
             db.execute(QStringLiteral("INSERT INTO ODMOWA (x) VALUES (999)"));
             db.commit();
         }},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(c.failing(), DbError) << c.what;
        db.setBusyTimeout(Connection::DefaultBusyTimeoutMs);
        forgetBusyWait();
        zelmtest::ExpectNoTransactionLeft(db, c.what);
    }
    EXPECT_EQ(column(QStringLiteral("SELECT kod_mas FROM MASZYNY")),
              QStringList{QStringLiteral("kept")});
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM PRACA")), QStringLiteral("0"));

    // A transaction left open behind the connection at level 0 is rolled back before its
    // next statement, and logged.
    LoggedWarnings warnings;
    sqlite3_exec(db.handle(), "BEGIN; INSERT INTO MASZYNY (kod_mas) VALUES ('lost')", nullptr,
                 nullptr, nullptr);
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM MASZYNY")), QStringLiteral("1"));
    EXPECT_EQ(warnings.texts.size(), 1);
    zelmtest::ExpectNoTransactionLeft(db, "a transaction begun behind the connection");
}

// An empty file is no database: refused, and left empty (SQLite would write a new
// database into it); a missing one is told as such.
TEST_F(ConnectionTest, AnEmptyOrMissingFileIsRefusedAndLeftAsItIs) {
    const QString empty = home.file(QStringLiteral("db/pusta.mdb"));
    QFile file(empty);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    Connection other;
    try {
        other.open(empty);
        FAIL() << "an empty file opened";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), SQLITE_NOTADB);
    }
    EXPECT_FALSE(other.isOpen());
    EXPECT_EQ(QFileInfo(empty).size(), 0);
    try {
        other.open(home.file(QStringLiteral("db/brak.mdb")));
        FAIL() << "a missing file opened";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), SQLITE_CANTOPEN);
    }
}

namespace {

// Made-up failures of a test: the n-th statement counted fails once, or from it on until cured,
// as a real failure of its kind; the statements are counted only while the faults are set.
TEST_F(ConnectionTest, StatementFaultsFailTheChosenStatement) {
    db.execute(QStringLiteral("insert into MASZYNY (kod_mas) values ('M1')"));
    StatementFaults faults;
    db.select(QStringLiteral("select * from MASZYNY"));
    db.setStatementFaults(&faults);
    const auto read = [this] {
        try {
            const std::unique_ptr<Cursor> cursor =
                db.openCursor(QStringLiteral("select kod_mas from MASZYNY"));
            cursor->fetch(-1);
            return cursor->result()->rows[0][0].toString();
        } catch (const DbError& e) {
            return QStringLiteral("%1 %2").arg(e.code()).arg(e.message());
        }
    };
    const QString busy = QStringLiteral("5 ") + QString::fromUtf8(sqlite3_errstr(SQLITE_BUSY));
    const QString damaged =
        QStringLiteral("11 ") + QString::fromUtf8(sqlite3_errstr(SQLITE_CORRUPT));

    faults.failAt(2, StatementFaults::Kind::Busy);
    forgetBusyWait();
    const int waits = busyWaitsRunOut();
    EXPECT_EQ((QStringList{read(), read(), read()}),
              (QStringList{QStringLiteral("M1"), busy, QStringLiteral("M1")}));
    EXPECT_TRUE(busyWaitedOut());
    EXPECT_EQ(busyWaitsRunOut(), waits + 1);
    EXPECT_EQ(lastFailureOnThisThread().code, SQLITE_BUSY);

    // From the 5th on, until cured; a write's BEGIN and COMMIT are statements too.
    faults.failAt(5, StatementFaults::Kind::Damaged, true);
    EXPECT_EQ(read(), QStringLiteral("M1"));
    EXPECT_EQ(read(), damaged);
    EXPECT_THROW(db.execute(QStringLiteral("update MASZYNY set nazwa_mas = 'x'")), DbError);
    faults.cure();
    EXPECT_EQ(read(), QStringLiteral("M1"));
    EXPECT_EQ(faults.failed(), 3);

    // A busy cannot meet a statement run while the connection holds the write lock.
    faults.reset();
    {
        Transaction transaction(db);
        faults.failAt(1, StatementFaults::Kind::Busy, true);
        db.execute(QStringLiteral("update MASZYNY set nazwa_mas = 'y'"));
        EXPECT_THROW(transaction.commit(), DbError);
    }
    faults.cure();
    ASSERT_EQ(faults.count(), 3);
    EXPECT_EQ(faults.statements()[0], QStringLiteral("BEGIN IMMEDIATE"));
    EXPECT_EQ(faults.statements()[2], QStringLiteral("COMMIT"));
    EXPECT_EQ((std::vector<bool>{faults.lockHeld(1), faults.lockHeld(2), faults.lockHeld(3)}),
              (std::vector<bool>{false, true, false}));
    // Off, nothing is counted.
    db.setStatementFaults(nullptr);
    EXPECT_EQ(one(QStringLiteral("select nazwa_mas from MASZYNY")), QString());
    EXPECT_EQ(faults.count(), 3);
}

}  // namespace
