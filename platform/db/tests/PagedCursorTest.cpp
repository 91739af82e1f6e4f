#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QHash>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <future>
#include <thread>

#include "platform/db/BusyFailures.h"
#include "platform/db/Connection.h"
#include "platform/db/OrderPlan.h"
#include "platform/db/SliceClock.h"
#include "tests/support/QueryPlan.h"
#include "tests/support/RowsStepped.h"
#include "tests/support/StatementWork.h"
#include "tests/support/TestHome.h"
#include "tests/support/WaitsSeen.h"

using namespace platform::db;

namespace {

// Parts with names that repeat (and some without one), a group number that repeats and
// is sometimes NULL, and the record key ID_CZE; their stock per warehouse, a view that
// shows a part once per warehouse holding it (ID_CZE repeats).
const char* kSchema = R"(
CREATE TABLE CZESCI (
    ID_CZE INTEGER PRIMARY KEY AUTOINCREMENT,
    nazwa TEXT(50) COLLATE POLISH_NOCASE,
    grupa INTEGER
);
CREATE TABLE STANY (ID_CZE INTEGER, ID_MGZ INTEGER, ilosc INTEGER);
CREATE VIEW qStany AS SELECT c.ID_CZE, c.nazwa, s.ID_MGZ, s.ilosc
    FROM CZESCI c JOIN STANY s ON s.ID_CZE = c.ID_CZE;
)";

class PagedCursorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A wait that ran out in an earlier test of this thread would make every lock met
        // here fail at once, as within one action of the clerk's.
        forgetBusyWait();
        path = home.file(QStringLiteral("db/czesci.mdb"));
        db.open(path, true);
        db.executeScript(QString::fromUtf8(kSchema));
    }

    void fill(int count) {
        db.executeScript(
            QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE "
                           "n < %1) INSERT INTO CZESCI (nazwa, grupa) SELECT CASE WHEN n % 7 = 0 "
                           "THEN NULL ELSE char(65 + n % 5) || 'łom' END, CASE WHEN n % 4 = 0 "
                           "THEN NULL ELSE n % 3 END FROM s;")
                .arg(count));
    }

    static PagedSelect byKeys(const QVector<PagedSelect::Key>& keys,
                              const QString& where = QString()) {
        PagedSelect select;
        select.select = QStringLiteral("SELECT ID_CZE, nazwa, grupa FROM CZESCI");
        select.where = where;
        select.keys = keys;
        return select;
    }

    // The record keys of a result in its order.
    static QList<qint64> ids(const ResultSet& result) {
        QList<qint64> out;
        for (const auto& row : result.rows)
            out << row[0].toLongLong();
        return out;
    }

    // Reads a cursor in calls of `rows` rows each; each call is a page of its own.
    static void readInPages(Cursor& cursor, int rows) {
        for (int guard = 0; !cursor.atEnd() && guard < 100000; ++guard)
            cursor.fetch(rows);
    }

    zelmtest::TestHome home;
    QString path;
    Connection db;
};

}  // namespace

// Read in pages of a few rows, a list has the rows of its whole statement in the same
// order, whatever its keys: repeated and NULL values of the first keys, either direction,
// a condition; every page is a statement of its own.
TEST_F(PagedCursorTest, PagesListEveryRowOnceInTheStatementsOrder) {
    fill(60);
    using K = PagedSelect::Key;
    const struct {
        const char* what;
        QVector<K> keys;
        QString where;
    } cases[] = {
        {"name, key", {K{QStringLiteral("nazwa")}, K{QStringLiteral("ID_CZE")}}, QString()},
        {"name, key descending",
         {K{QStringLiteral("nazwa"), false}, K{QStringLiteral("ID_CZE"), false}},
         QString()},
        {"group, name, key",
         {K{QStringLiteral("grupa")}, K{QStringLiteral("nazwa")}, K{QStringLiteral("ID_CZE")}},
         QString()},
        {"group descending, name, key",
         {K{QStringLiteral("grupa"), false}, K{QStringLiteral("nazwa")},
          K{QStringLiteral("ID_CZE"), false}},
         QString()},
        {"qualified name, key, with a condition",
         {K{QStringLiteral("CZESCI.nazwa")}, K{QStringLiteral("[ID_CZE]")}},
         QStringLiteral("grupa <> 1 OR grupa IS NULL")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PagedSelect select = byKeys(c.keys, c.where);
        const ResultSet whole = db.select(select.statement());
        auto cursor = db.openPagedCursor(select);
        ASSERT_TRUE(cursor->paged());
        readInPages(*cursor, 4);
        EXPECT_EQ(ids(*cursor->result()), ids(whole));
        EXPECT_GT(whole.rows.size(), 30u);
    }
    // A key the result does not have: the statement is read as it stands.
    PagedSelect narrow = byKeys({{QStringLiteral("grupa")}, {QStringLiteral("ID_CZE")}});
    narrow.select = QStringLiteral("SELECT ID_CZE, nazwa FROM CZESCI");
    auto plain = db.openPagedCursor(narrow);
    EXPECT_FALSE(plain->paged());
    readInPages(*plain, 4);
    EXPECT_EQ(ids(*plain->result()), ids(db.select(narrow.statement())));
}

// A view that shows a record more than once (a part per warehouse): the record key alone
// does not tell its rows apart. Read in pages of a few rows, every row is listed once:
// - with the row key named (part and warehouse), in pages, in the statement's order;
// - with only the record key as the last key (as a list that does not name its row key),
//   the rows sharing a part and a name meet in one statement, which shows that the keys
//   are not unique, and the rest is read as one statement instead of losing them.
TEST_F(PagedCursorTest, AViewThatRepeatsItsRecordKeyListsEveryRowOnce) {
    fill(60);
    // An index gives the row key's order (an order of the view no index gives is taken in
    // memory after pages by the row key).
    db.executeScript(QStringLiteral(
        "CREATE INDEX STANY_klucz ON STANY (ID_CZE, ID_MGZ);"
        "INSERT INTO STANY SELECT ID_CZE, m, (ID_CZE * m) % 4 FROM CZESCI, (SELECT 1 AS m "
        "UNION ALL SELECT 2 UNION ALL SELECT 3) WHERE m = 1 OR ID_CZE % 2 = 0;"));
    using K = PagedSelect::Key;
    const QStringList partAndWarehouse{QStringLiteral("ID_CZE"), QStringLiteral("ID_MGZ")};
    const struct {
        const char* what;
        QVector<K> keys;
        QStringList rowKey;
        bool pagedToTheEnd;
    } cases[] = {
        {"name, row key", {K{QStringLiteral("nazwa")}}, partAndWarehouse, true},
        {"name descending, part, row key",
         {K{QStringLiteral("nazwa"), false}, K{QStringLiteral("ID_CZE"), false}},
         partAndWarehouse,
         true},
        {"quantity, row key", {K{QStringLiteral("ilosc")}}, partAndWarehouse, true},
        {"warehouse descending, row key",
         {K{QStringLiteral("ID_MGZ"), false}},
         partAndWarehouse,
         true},
        {"name, record key only",
         {K{QStringLiteral("nazwa")}, K{QStringLiteral("ID_CZE")}},
         {},
         false},
    };
    // The rows as "part/warehouse", in their order, and sorted.
    const auto rows = [](const ResultSet& result) {
        QStringList out;
        for (const auto& row : result.rows)
            out << row[0].toString() + QLatin1Char('/') + row[2].toString();
        return out;
    };
    const auto sorted = [](QStringList list) {
        list.sort();
        return list;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PagedSelect select;
        select.select = QStringLiteral("SELECT ID_CZE, nazwa, ID_MGZ, ilosc FROM qStany");
        select.keys = c.keys;
        select.rowKey = c.rowKey;
        const ResultSet whole = db.select(select.statement());
        ASSERT_EQ(whole.rows.size(), 120u);
        auto cursor = db.openPagedCursor(select);
        ASSERT_TRUE(cursor->paged());
        readInPages(*cursor, 3);
        EXPECT_EQ(sorted(rows(*cursor->result())), sorted(rows(whole)));
        EXPECT_EQ(cursor->paged(), c.pagedToTheEnd);
        if (c.pagedToTheEnd) {
            EXPECT_EQ(rows(*cursor->result()), rows(whole));
        }
    }
}

// Between two pages no statement stays open: another workstation's write goes in at once
// (it does not even wait), where a plain cursor with rows left holds it back. Rows another
// workstation inserts after the page read appear; one inserted before it does not; a row
// changed after its page was read shows as it was read, once; a row changed or deleted
// before its page is read shows as it is then.
TEST_F(PagedCursorTest, AnotherWorkstationWritesBetweenPagesAndThePagesSeeIt) {
    // Parts 1..40 in groups 1..40, an index giving the group's order.
    db.executeScript(QStringLiteral(
        "CREATE INDEX CZESCI_grupa ON CZESCI (grupa);"
        "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 40) "
        "INSERT INTO CZESCI (ID_CZE, nazwa, grupa) SELECT n, 'część', n FROM s;"));
    Connection other;
    other.open(path);
    sqlite3_busy_timeout(other.handle(), 0);
    const auto write = [&other](const QString& sql) {
        try {
            other.execute(sql);
            return true;
        } catch (const DbError&) {
            return false;
        }
    };

    auto held = db.openCursor(QStringLiteral("SELECT ID_CZE FROM CZESCI ORDER BY ID_CZE"));
    held->fetch(5);
    EXPECT_FALSE(write(QStringLiteral("UPDATE CZESCI SET nazwa = 'x' WHERE ID_CZE = 1")));
    held.reset();

    auto cursor =
        db.openPagedCursor(byKeys({{QStringLiteral("grupa")}, {QStringLiteral("ID_CZE")}}));
    ASSERT_EQ(cursor->fetch(10), 10);
    EXPECT_TRUE(
        write(QStringLiteral("UPDATE CZESCI SET nazwa = 'przeniesiona', grupa = 500 "
                             "WHERE ID_CZE = 3")));
    EXPECT_TRUE(write(QStringLiteral("UPDATE CZESCI SET nazwa = 'zmieniona' WHERE ID_CZE = 20")));
    EXPECT_TRUE(write(QStringLiteral("DELETE FROM CZESCI WHERE ID_CZE = 30")));
    EXPECT_TRUE(
        write(QStringLiteral("INSERT INTO CZESCI (ID_CZE, nazwa, grupa) VALUES (50, 'nowa', 25)")));
    ASSERT_EQ(cursor->fetch(10), 10);
    EXPECT_TRUE(
        write(QStringLiteral("INSERT INTO CZESCI (ID_CZE, nazwa, grupa) VALUES (60, 'przed', 1)")));
    readInPages(*cursor, 10);

    QList<qint64> expected;
    for (qint64 id = 1; id <= 40; ++id) {
        if (id != 30)
            expected << id;
        if (id == 25)
            expected << 50;
    }
    const ResultSet& rows = *cursor->result();
    EXPECT_EQ(ids(rows), expected);
    EXPECT_EQ(rows.rows[2][1].toString(), QStringLiteral("część"));
    EXPECT_EQ(rows.rows[19][1].toString(), QStringLiteral("zmieniona"));
}

// A list in an order no index gives is read in pages by its row key and put in order in
// memory: it gives no row before every row is in, no statement stays open between two calls
// meanwhile (another workstation's write goes in at once), and its rows come in the
// statement's order; a long list is ordered on a thread of its own while the calls go on.
TEST_F(PagedCursorTest, AnOrderNoIndexGivesIsTakenInMemory) {
    fill(30000);
    const PagedSelect select =
        byKeys({{QStringLiteral("nazwa"), false}, {QStringLiteral("ID_CZE")}});
    ASSERT_TRUE(sortsBeforeFirstRow(db, select.statement()));
    const QList<qint64> before = ids(db.select(select.statement()));
    auto cursor = db.openPagedCursor(select);
    ASSERT_TRUE(cursor->holdsRowsBack());
    Connection other;
    other.open(path);
    sqlite3_busy_timeout(other.handle(), 0);
    // The slices are counted, not timed (each look at the clock moves it 1 ms), so that the
    // keys come in several slices however fast the machine is.
    qint64 looks = 0;
    setSliceClock([&looks] { return ++looks; });
    const std::shared_ptr<void> clockBack(nullptr, [](void*) { setSliceClock(nullptr); });
    int calls = 0;
    while (cursor->result()->rows.empty() && !cursor->atEnd()) {
        cursor->fetch(200, 5);
        ++calls;
        if (cursor->result()->rows.empty())
            EXPECT_NO_THROW(
                other.execute(QStringLiteral("UPDATE CZESCI SET grupa = 7 WHERE ID_CZE = 1")));
    }
    EXPECT_GT(calls, 2);
    EXPECT_LE(cursor->result()->rows.size(), 200u);
    // The rest is read by the row keys in the order they were put in: a row deleted since is
    // not listed, one changed since shows its new values where its key was.
    const qint64 gone = before.last();
    const qint64 changed = before[before.size() - 2];
    other.execute(QStringLiteral("DELETE FROM CZESCI WHERE ID_CZE = %1").arg(gone));
    other.execute(QStringLiteral("UPDATE CZESCI SET nazwa = 'Żuraw', grupa = 5 WHERE ID_CZE = %1")
                      .arg(changed));
    cursor->fetch(-1);
    EXPECT_TRUE(cursor->atEnd());
    QList<qint64> expected = before;
    expected.removeLast();
    EXPECT_EQ(ids(*cursor->result()), expected);
    ASSERT_FALSE(cursor->result()->rows.empty());
    EXPECT_EQ(cursor->result()->rows.back()[2].toInt(), 5);
}

// A descending key's ties come by the row key descending, as ORDER BY … DESC, ID_CZE DESC
// gives them, whether an index gives the key (read in pages of the order) or none does (the
// row keys read in windows, ordered in memory on a thread of their own), in slices as a list
// reads them.
TEST_F(PagedCursorTest, ADescendingKeysTiesComeByTheRowKeyDescendingIndexedOrNot) {
    fill(30000);
    db.executeScript(QStringLiteral("CREATE INDEX CZESCI_nazwa ON CZESCI (nazwa);"));
    for (const char* column : {"nazwa", "grupa"}) {
        SCOPED_TRACE(column);
        PagedSelect select = byKeys({{QLatin1String(column), false}});
        select.rowKey << QStringLiteral("ID_CZE");
        EXPECT_EQ(sortsBeforeFirstRow(db, select.statement()), QLatin1String(column) == "grupa");
        const QList<qint64> expected = ids(db.select(
            QStringLiteral("SELECT ID_CZE FROM CZESCI ORDER BY %1 DESC, ID_CZE DESC").arg(column)));
        auto cursor = db.openPagedCursor(select);
        for (int guard = 0; !cursor->atEnd() && guard < 100000; ++guard)
            cursor->fetch(200, 25);
        EXPECT_EQ(ids(*cursor->result()), expected);
    }
}

// A write of this workstation reads no row of an open cursor, whatever its kind: inside the
// write's transaction a slice reads nothing, and after it the cursor goes on (by its pages,
// from the last one read) or, where it held its statement open (a plain one, one whose keys
// repeat), reads again from its first row. Either way it lists every row once, in the
// statement's order, as committed: the row the write inserted when it committed, not when it
// was rolled back.
TEST_F(PagedCursorTest, AWriteOfThisWorkstationReadsNoCursorAndTheCursorsGoOnAfterIt) {
    fill(20000);
    db.executeScript(QStringLiteral("CREATE INDEX CZESCI_grupa ON CZESCI (grupa);"));
    using K = PagedSelect::Key;
    enum class Kind { Plain, Paged, ToTheEnd, InMemory };
    const struct {
        const char* what;
        Kind kind;
        PagedSelect select;
        bool restarts;
    } cases[] = {
        {"a plain statement", Kind::Plain, byKeys({K{QStringLiteral("ID_CZE")}}), true},
        {"pages in an index's order", Kind::Paged,
         byKeys({K{QStringLiteral("grupa")}, K{QStringLiteral("ID_CZE")}}), false},
        {"a row key that repeats, read to the end", Kind::ToTheEnd,
         [] {
             PagedSelect select = byKeys({K{QStringLiteral("grupa")}});
             select.rowKey = QStringList{QStringLiteral("grupa")};
             return select;
         }(),
         true},
        {"an order no index gives, taken in memory", Kind::InMemory,
         byKeys({K{QStringLiteral("nazwa"), false}, K{QStringLiteral("ID_CZE")}}), false},
    };
    for (const bool commit : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (commit ? ", committed" : ", rolled back"));
            const int total = db.select(QStringLiteral("SELECT count(*) FROM CZESCI"))
                                  .rows.front()
                                  .front()
                                  .toInt();
            std::unique_ptr<Cursor> cursor = c.kind == Kind::Plain
                                                 ? db.openCursor(c.select.statement())
                                                 : db.openPagedCursor(c.select);
            ASSERT_EQ(cursor->holdsRowsBack(), c.kind == Kind::InMemory);
            {
                zelmtest::RowsStepped read(db);
                if (c.kind == Kind::InMemory)
                    cursor->fetch(200, 1);
                else
                    cursor->fetch(100);
                ASSERT_LT(read.count(), total);
                ASSERT_FALSE(cursor->atEnd());
            }
            const size_t shown = cursor->result()->rows.size();
            zelmtest::RowsStepped read(db);
            db.beginTransaction();
            db.execute(QStringLiteral("INSERT INTO CZESCI (nazwa, grupa) VALUES ('Żuraw', 2)"));
            EXPECT_EQ(cursor->fetch(100, 5), 0);
            EXPECT_TRUE(cursor->waitsForTransaction());
            if (commit)
                db.commit();
            else
                db.rollback();
            EXPECT_EQ(read.count(), 0);
            EXPECT_EQ(cursor->result()->rows.size(), shown);
            readInPages(*cursor, 100);
            EXPECT_EQ(cursor->restarts(), c.restarts ? 1 : 0);
            const ResultSet whole = db.select(c.select.statement());
            EXPECT_EQ(static_cast<int>(whole.rows.size()), total + (commit ? 1 : 0));
            if (c.kind == Kind::ToTheEnd) {
                EXPECT_FALSE(cursor->paged());
            }
            EXPECT_EQ(ids(*cursor->result()), ids(whole));
        }
    }
}

// Under a brief try, the statement that meets another workstation's lock (a page of its own
// order, a slice of rows read by key) fails with the cursor left as it was: the next fetch
// tries it again and the list has every row once, in its order. Outside a brief try the
// failure ends the read.
TEST_F(PagedCursorTest, AStatementThatMetALockInABriefTryIsTriedAgain) {
    fill(1000);
    const struct {
        const char* name;
        PagedSelect select;
    } cases[] = {
        {"own order", byKeys({{QStringLiteral("ID_CZE")}})},
        {"rows by key", byKeys({{QStringLiteral("nazwa"), false}, {QStringLiteral("ID_CZE")}})},
    };
    Connection other;
    other.open(path);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<qint64> expected = ids(db.select(c.select.statement()));
        auto cursor = db.openPagedCursor(c.select);
        // The keys of an order no index gives are all in before the first rows.
        while (cursor->result()->rows.empty())
            cursor->fetch(100);
        ASSERT_FALSE(cursor->atEnd());
        other.executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
        for (int round = 0; round < 2; ++round) {
            const BriefAttempt brief(db, 20);
            EXPECT_THROW(cursor->fetch(100), DbError);
            EXPECT_TRUE(cursor->metLock());
            EXPECT_FALSE(cursor->atEnd());
        }
        other.executeScript(QStringLiteral("COMMIT"));
        readInPages(*cursor, 100);
        EXPECT_FALSE(cursor->metLock());
        EXPECT_EQ(cursor->failure(), nullptr);
        EXPECT_EQ(ids(*cursor->result()), expected);

        cursor = db.openPagedCursor(c.select);
        while (cursor->result()->rows.empty())
            cursor->fetch(100);
        other.executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
        db.setBusyTimeout(20);
        EXPECT_THROW(cursor->fetch(100), DbError);
        db.setBusyTimeout(Connection::DefaultBusyTimeoutMs);
        forgetBusyWait();
        EXPECT_FALSE(cursor->metLock());
        EXPECT_TRUE(cursor->atEnd());
        EXPECT_NE(cursor->failure(), nullptr);
        other.executeScript(QStringLiteral("COMMIT"));
    }
}

// Reading the whole rest in one call still ends each page's statement within a few tens
// of milliseconds: another workstation's write, on a thread of its own as another process
// would be, commits while the rows are still being read instead of after them. The read goes
// on from its 1000th row only once the write waits for the read's lock (its commit then keeps
// the next page out until it is done), however late a busy machine lets the write begin.
TEST_F(PagedCursorTest, AWriteCommitsWhileTheRestIsRead) {
    fill(300000);
    // Whether the write waits (or has ended), and whether the read gave up waiting for that
    // (a hang guard only).
    struct WriteWaits {
        std::atomic<bool> waits{false};
        bool neverCame = false;
    } writeWaits;
    sqlite3_create_function(
        db.handle(), "zelm_after_write_waits", 1, SQLITE_UTF8, &writeWaits,
        [](sqlite3_context* context, int, sqlite3_value** values) {
            auto* write = static_cast<WriteWaits*>(sqlite3_user_data(context));
            if (sqlite3_value_int64(values[0]) == 1000) {
                const auto cap = std::chrono::steady_clock::now() + std::chrono::minutes(1);
                while (!write->waits && !write->neverCame) {
                    write->neverCame = std::chrono::steady_clock::now() > cap;
                    std::this_thread::yield();
                }
            }
            sqlite3_result_int(context, 1);
        },
        nullptr, nullptr);
    auto cursor = db.openPagedCursor(
        byKeys({{QStringLiteral("ID_CZE")}}, QStringLiteral("zelm_after_write_waits(ID_CZE) = 1")));
    cursor->fetch(200);
    std::atomic<bool> reading{false};
    std::atomic<bool> readDone{false};
    std::atomic<bool> committedWhileReading{false};
    std::thread writer([&] {
        Connection other;
        other.open(path);
        while (!reading)
            std::this_thread::yield();
        const zelmtest::WaitsSeen waits([&writeWaits] { writeWaits.waits = true; });
        try {
            other.execute(QStringLiteral("UPDATE CZESCI SET grupa = 9 WHERE ID_CZE = 1"));
            committedWhileReading = !readDone;
        } catch (const DbError&) {
        }
        writeWaits.waits = true;
    });
    reading = true;
    cursor->fetch(-1);
    readDone = true;
    writer.join();
    EXPECT_FALSE(writeWaits.neverCame) << "the write neither waited nor ended";
    EXPECT_EQ(cursor->result()->rows.size(), 300000u);
    EXPECT_TRUE(committedWhileReading);
}

// A statement of a read in pages never works more than a page's time without giving a row
// (here the time is counted: each look at the clock moves it 1 ms, and SQLite's progress
// handler looks every few thousand instructions, so each run's instructions measure it): a
// condition that keeps a few rows among many stops its page there. A page that gave rows goes
// on from the last of them; one that gave none has the rest read by the row key (in windows
// of the key, each narrowed when it too works a page's time without a key), the rows given
// before kept first. Nor does a page outlast its slice, however slowly its rows come, nor a
// call its slice, however many statements in it give no row. Either
// way every row of the statement comes once, in its order, as do those of an order no index
// gives under such a condition.
TEST_F(PagedCursorTest, AStatementThatWorksAPagesTimeWithoutARowIsStoppedThere) {
    fill(100000);
    qint64 looks = 0;
    setSliceClock([&looks] { return ++looks; });
    const std::shared_ptr<void> clockBack(nullptr, [](void*) { setSliceClock(nullptr); });
    // What a statement may run between two rows: a page's time of looks, with one more for
    // the look that stops it and a few for the rows' own looks.
    constexpr long long kMostInstructions = (Cursor::PageMs + 4) * 4096LL;
    const struct {
        const char* what;
        PagedSelect select;
        bool byKeyAtLast;
    } cases[] = {
        {"rows first, then a long stretch without one",
         byKeys({{QStringLiteral("ID_CZE")}},
                QStringLiteral("ID_CZE <= 10 OR ID_CZE IN (60000, 99990)")),
         true},
        {"no row in the first page's time",
         byKeys({{QStringLiteral("ID_CZE"), false}}, QStringLiteral("ID_CZE + 0 = 30000")), true},
        {"an order no index gives",
         byKeys({{QStringLiteral("nazwa")}, {QStringLiteral("ID_CZE")}},
                QStringLiteral("ID_CZE % 45000 = 7")),
         true},
        // Each row within a page's time, but a few of them more than a slice: the page ends
        // at the row that outlasted the slice.
        {"a row now and then",
         byKeys({{QStringLiteral("ID_CZE")}}, QStringLiteral("ID_CZE % 5000 = 0")), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<qint64> expected = ids(db.select(c.select.statement()));
        ASSERT_FALSE(expected.isEmpty());
        zelmtest::StatementWork work(db);
        auto cursor = db.openPagedCursor(c.select);
        int calls = 0;
        qint64 mostLooks = 0;
        for (; !cursor->atEnd() && calls < 100000; ++calls) {
            const qint64 before = looks;
            cursor->fetch(-1, 25);
            mostLooks = std::max(mostLooks, looks - before);
        }
        EXPECT_EQ(ids(*cursor->result()), expected);
        EXPECT_EQ(cursor->holdsRowsBack(), c.byKeyAtLast);
        EXPECT_LE(work.most(), kMostInstructions) << work.mostSql().toStdString();
        // A call reads its slice and at most one statement's page time past it, however many
        // statements (windows of keys) give no row.
        EXPECT_LE(mostLooks, 25 + Cursor::PageMs + 4);
    }
    // The first case's first rows came in order before the rest was read by the row key.
    auto cursor = db.openPagedCursor(cases[0].select);
    cursor->fetch(-1, 25);
    EXPECT_EQ(ids(*cursor->result()), (QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// A page holds its statement (and with it the file's read lock another workstation's save
// waits for) at most 50 ms of the clock, however long the call that reads it: every statement
// of a long read, from its first step to its end, in an order an index gives either way round
// and in one none gives.
TEST_F(PagedCursorTest, APageHoldsItsStatementAtMostFiftyMilliseconds) {
    fill(100000);
    qint64 looks = 0;
    setSliceClock([&looks] { return ++looks; });
    const std::shared_ptr<void> clockBack(nullptr, [](void*) { setSliceClock(nullptr); });
    // The clock's ms at each statement's first step, and the longest a statement lived.
    struct Lives {
        const qint64* looks;
        QHash<const void*, qint64> started;
        qint64 longest = 0;
        int statements = 0;
    } lives{&looks, {}, 0, 0};
    sqlite3_trace_v2(
        db.handle(), SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE,
        [](unsigned type, void* context, void* stmt, void*) {
            auto& l = *static_cast<Lives*>(context);
            if (type == SQLITE_TRACE_STMT) {
                l.started.insert(stmt, *l.looks);
            } else if (const auto it = l.started.constFind(stmt); it != l.started.constEnd()) {
                l.longest = std::max(l.longest, *l.looks - it.value());
                ++l.statements;
                l.started.erase(it);
            }
            return 0;
        },
        &lives);
    const std::shared_ptr<void> traceBack(
        nullptr, [this](void*) { sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr); });
    const struct {
        const char* what;
        PagedSelect select;
    } cases[] = {
        {"the row key", byKeys({{QStringLiteral("ID_CZE")}})},
        {"the row key descending", byKeys({{QStringLiteral("ID_CZE"), false}})},
        {"an order no index gives",
         byKeys({{QStringLiteral("nazwa")}, {QStringLiteral("ID_CZE")}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        lives.longest = 0;
        lives.statements = 0;
        auto cursor = db.openPagedCursor(c.select);
        for (int calls = 0; !cursor->atEnd() && calls < 100000; ++calls)
            cursor->fetch(-1, -1);
        EXPECT_EQ(cursor->result()->rows.size(), 100000u);
        EXPECT_GT(lives.statements, 3);
        EXPECT_LE(lives.longest, 50);
    }
}

// Every call moves a read on, however short its slice: with a slice the call's own looks at
// the clock use up before its first step, each kind of read still comes to its end, every row
// once in the statement's order.
TEST_F(PagedCursorTest, EveryCallMovesTheReadOnHoweverShortItsSlice) {
    fill(3000);
    db.executeScript(QStringLiteral(
        "CREATE INDEX STANY_klucz ON STANY (ID_CZE, ID_MGZ);"
        "INSERT INTO STANY SELECT ID_CZE, m, (ID_CZE * m) % 4 FROM CZESCI, (SELECT 1 AS m "
        "UNION ALL SELECT 2) WHERE m = 1 OR ID_CZE % 2 = 0;"));
    qint64 looks = 0;
    setSliceClock([&looks] { return ++looks; });
    const std::shared_ptr<void> clockBack(nullptr, [](void*) { setSliceClock(nullptr); });
    const struct {
        const char* what;
        PagedSelect select;
        bool paged;
    } cases[] = {
        {"pages of the row key", byKeys({{QStringLiteral("ID_CZE")}}), true},
        {"a condition that keeps a few rows",
         byKeys({{QStringLiteral("ID_CZE"), false}}, QStringLiteral("ID_CZE % 700 = 3")), true},
        {"an order no index gives",
         byKeys({{QStringLiteral("nazwa"), false}, {QStringLiteral("ID_CZE")}}), true},
        // Its record key repeats: the rows are read again by their keys and ordered as rows.
        {"an order no index gives of a view",
         [] {
             PagedSelect select = byKeys({{QStringLiteral("ilosc")}, {QStringLiteral("ID_CZE")}});
             select.select = QStringLiteral("SELECT ID_CZE, nazwa, ilosc FROM qStany");
             return select;
         }(),
         true},
        {"a plain statement",
         [] {
             PagedSelect select = byKeys({{QStringLiteral("grupa")}, {QStringLiteral("ID_CZE")}});
             select.select = QStringLiteral("SELECT ID_CZE, nazwa FROM CZESCI");
             return select;
         }(),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<qint64> expected = ids(db.select(c.select.statement()));
        ASSERT_FALSE(expected.isEmpty());
        auto cursor = db.openPagedCursor(c.select);
        EXPECT_EQ(cursor->paged(), c.paged);
        for (int guard = 0; !cursor->atEnd() && guard < 100000; ++guard)
            cursor->fetch(-1, 1);
        EXPECT_TRUE(cursor->atEnd());
        EXPECT_EQ(ids(*cursor->result()), expected);
    }
}

// A page that starts while another workstation commits waits for its lock: that wait is
// not the statement's own slowness, and the rest is still read in pages (a page read to
// the end would hold every later write back until the whole rest is read).
TEST_F(PagedCursorTest, APageThatWaitedForAWriteGoesOnInPages) {
    fill(2000);
    const PagedSelect select = byKeys({{QStringLiteral("ID_CZE")}});
    auto cursor = db.openPagedCursor(select);
    cursor->fetch(10);
    ASSERT_TRUE(cursor->paged());
    Connection other;
    other.open(path);
    ASSERT_EQ(sqlite3_exec(other.handle(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The other commits once the page has waited a while for it: its thread is told when the
    // wait begins and lets it wait 150 ms.
    std::promise<void> waiting;
    std::thread commit([&] {
        waiting.get_future().wait();
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        sqlite3_exec(other.handle(), "COMMIT", nullptr, nullptr, nullptr);
    });
    {
        zelmtest::WaitsSeen waits([&waiting] { waiting.set_value(); });
        cursor->fetch(10);
        EXPECT_EQ(waits.count(), 1);
        if (waits.count() == 0)
            waiting.set_value();
        commit.join();
    }
    EXPECT_TRUE(cursor->paged());
    readInPages(*cursor, 10);
    EXPECT_EQ(ids(*cursor->result()), ids(db.select(select.statement())));
}

namespace {

// Movements over many days, a run of rows for each day (one day far longer than a page reads)
// and a record key apart from the rowid, each with an index; a quantity without one. An order
// by the day with the key after it is one an index gives in its leading key only.
class RunsTest : public PagedCursorTest {
protected:
    void SetUp() override {
        PagedCursorTest::SetUp();
        db.executeScript(QStringLiteral(
            "CREATE TABLE RUCHY (ID INTEGER PRIMARY KEY, klucz INTEGER NOT NULL UNIQUE, "
            "dzien DATETIME, ilosc INTEGER);"
            "CREATE INDEX RUCHY_dzien ON RUCHY (dzien);"
            "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 6000) "
            "INSERT INTO RUCHY (klucz, dzien, ilosc) SELECT (n * 7919) % 6007, CASE WHEN n % 50 "
            "= 0 THEN NULL WHEN n % 5 = 0 THEN '2024-02-15' ELSE date('2024-01-01', '+' || (n % "
            "97) || ' days') END, (n * 31) % 101 FROM s;"));
    }
    static PagedSelect movements(const QString& column, bool ascending) {
        PagedSelect select;
        select.select = QStringLiteral("SELECT klucz, dzien, ilosc FROM RUCHY");
        select.keys << PagedSelect::Key{column, ascending};
        select.rowKey << QStringLiteral("klucz");
        return select;
    }
    // The row keys of a result in its order.
    static QList<qint64> keys(const ResultSet& result) {
        QList<qint64> out;
        for (const auto& row : result.rows)
            out << row[0].toLongLong();
        return out;
    }
};

}  // namespace

// The days an index gives, not the keys within a day: each page's statement is ordered by the
// day alone, so that none sorts a row (read from their bytecode), and the rows of each day
// are put in the list's order here. The first rows come with the first call, none held back;
// the day longer than a page reads is read by its row keys, the pages going on after it (in
// counted time: each look at the clock moves it 1 ms). Both directions list every row once in
// the statement's order, NULL days included.
TEST_F(RunsTest, AnOrderWhoseLeadingKeyAnIndexGivesIsReadInRunsOfItWithoutSorting) {
    qint64 looks = 0;
    setSliceClock([&looks] { return ++looks; });
    const std::shared_ptr<void> clockBack(nullptr, [](void*) { setSliceClock(nullptr); });
    for (const bool ascending : {true, false}) {
        SCOPED_TRACE(ascending ? "ascending" : "descending");
        const PagedSelect select = movements(QStringLiteral("dzien"), ascending);
        ASSERT_TRUE(sortsBeforeFirstRow(db, select.statement()));
        const QList<qint64> expected = keys(db.select(select.statement()));
        ASSERT_EQ(expected.size(), 6000);
        zelmtest::StatementWork work(db);
        auto cursor = db.openPagedCursor(select);
        EXPECT_FALSE(cursor->holdsRowsBack());
        EXPECT_GT(cursor->fetch(200, 20), 0);
        for (int guard = 0; !cursor->atEnd() && guard < 100000; ++guard)
            cursor->fetch(200, 25);
        EXPECT_EQ(keys(*cursor->result()), expected);
        bool runByKeys = false;
        for (const QByteArray& sql : work.texts()) {
            EXPECT_FALSE(zelmtest::SortsBeforeFirstRowByCode(db.handle(), sql))
                << sql.toStdString();
            runByKeys = runByKeys || sql.contains("ZELM_RUN_KEY");
        }
        EXPECT_TRUE(runByKeys) << "the long day read in pages of its own";
        EXPECT_LE(work.most(), (Cursor::PageMs + 4) * 4096LL) << work.mostSql().toStdString();
    }
}

// The clerk's row kept through a read in another order is found by its keys: in an order an
// index gives (pages from its keys on), in one whose leading key an index gives (from its
// day's run on) and in one no index gives (its key's place among the keys ordered here). The
// rows from it on come right after the list's first rows, before the rows between them are
// read; those are then put before them, one block per call, and the rest follows, so that the
// list ends with every row once in the statement's order. A row among the first ones, or one
// gone, keeps nothing apart.
TEST_F(RunsTest, TheKeptRowComesByItsKeysBeforeTheRowsBeforeIt) {
    qint64 looks = 0;
    setSliceClock([&looks] { return ++looks; });
    const std::shared_ptr<void> clockBack(nullptr, [](void*) { setSliceClock(nullptr); });
    const struct {
        const char* what;
        QString column;
        bool ascending;
        // The kept row's place in the new order (a fraction of the list), or -1 for a row gone.
        double place;
        bool apart;
    } cases[] = {
        {"an index gives the order", QStringLiteral("klucz"), true, 0.7, true},
        {"an index gives the leading key", QStringLiteral("dzien"), false, 0.6, true},
        {"no index gives the order", QStringLiteral("ilosc"), true, 0.8, true},
        {"no index gives it, descending", QStringLiteral("ilosc"), false, 0.3, true},
        {"among the first rows", QStringLiteral("dzien"), true, 0.001, false},
        {"gone since", QStringLiteral("ilosc"), true, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PagedSelect select = movements(c.column, c.ascending);
        const ResultSet whole = db.select(select.statement());
        const int place = c.place < 0 ? 0 : static_cast<int>(c.place * whole.rows.size());
        Row kept = whole.rows[static_cast<size_t>(place)];
        if (c.place < 0)
            kept.set(0, QVariant(qint64(-5)));
        auto cursor = db.openPagedCursor(select);
        cursor->keepRow(whole.names, kept);
        int calls = 0;
        int keptAt = -1;
        int readBefore = 0;
        for (; !cursor->atEnd() && calls < 100000; ++calls) {
            const int before = cursor->keptFrom();
            cursor->fetch(200, 25);
            const Cursor::Inserted inserted = cursor->takeInserted();
            if (keptAt < 0 && cursor->keptFrom() >= 0) {
                keptAt = cursor->keptFrom();
                readBefore = keptAt;
                const std::vector<Row>& rows = cursor->result()->rows;
                EXPECT_TRUE(std::any_of(rows.begin() + keptAt, rows.end(), [&kept](const Row& row) {
                    return row.at(0) == kept.at(0);
                })) << "the kept row in the kept part";
            }
            if (inserted.count > 0) {
                // Before the kept part, where it began.
                EXPECT_EQ(inserted.at, before);
                EXPECT_EQ(
                    cursor->keptFrom() < 0 ? inserted.at + inserted.count : cursor->keptFrom(),
                    inserted.at + inserted.count);
            }
        }
        EXPECT_EQ(keptAt >= 0, c.apart);
        if (c.apart) {
            EXPECT_LT(readBefore, place) << "the rows before it were read first";
            EXPECT_LE(readBefore, place / 2);
        }
        EXPECT_EQ(cursor->keptFrom(), -1);
        EXPECT_EQ(keys(*cursor->result()), keys(whole));
    }
}
