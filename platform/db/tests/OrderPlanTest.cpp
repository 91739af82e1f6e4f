#include <gtest/gtest.h>

#include <QVariant>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/OrderPlan.h"
#include "platform/db/RowOrder.h"
#include "tests/support/QueryPlan.h"
#include "tests/support/TestHome.h"

using namespace platform::db;

namespace {

class OrderPlanTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.open(home.file(QStringLiteral("db/plan.mdb")), true);
        db.executeScript(QStringLiteral(
            "CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, a TEXT COLLATE POLISH_NOCASE, "
            "b TEXT COLLATE POLISH_NOCASE);"
            "CREATE INDEX T_a ON T (a);"
            "CREATE TABLE U (ID INTEGER PRIMARY KEY AUTOINCREMENT, ID_T INTEGER, x INTEGER);"
            "CREATE INDEX U_t ON U (ID_T);"
            "CREATE VIEW qT AS SELECT T.ID, T.a, T.b, U.x FROM T LEFT JOIN U ON U.ID_T = T.ID;"
            "CREATE TABLE V (ID INTEGER PRIMARY KEY AUTOINCREMENT, v);"));
    }

    zelmtest::TestHome home;
    Connection db;
};

}  // namespace

// Statements whose plan SQLite 3.40 is known to give: an index or the table's own key gives the
// order, or a temporary b-tree sorts, groups or gathers rows first (the statement's own order,
// a subquery's taken once, the keys after those an index gives, a DISTINCT); a sort inside a
// correlated subquery sorts one row's few rows. A statement that does not prepare counts as
// one that sorts.
TEST_F(OrderPlanTest, SortsBeforeFirstRowReadsTheChosenPlan) {
    const struct {
        const char* sql;
        bool sorts;
    } cases[] = {
        {"SELECT * FROM T ORDER BY a, ID", false},
        {"SELECT * FROM T WHERE a >= 'k' ORDER BY a DESC, ID DESC", false},
        {"SELECT * FROM T ORDER BY ID", false},
        {"SELECT * FROM qT ORDER BY ID", false},
        {"SELECT * FROM T ORDER BY b, ID", true},
        {"SELECT * FROM qT ORDER BY x, ID", true},
        {"SELECT b, COUNT(*) FROM T GROUP BY b", true},
        {"SELECT * FROM (SELECT * FROM T ORDER BY b LIMIT 5) AS s ORDER BY s.ID", true},
        {"SELECT ID, (SELECT TOP 1 x FROM U WHERE U.ID_T = T.ID ORDER BY x) AS m FROM T "
         "ORDER BY ID",
         false},
        {"SELECT * FROM T ORDER BY a, b", true},
        {"SELECT * FROM qT ORDER BY a, x", true},
        {"SELECT DISTINCT b FROM T", true},
        {"SELECT * FROM T ORDER BY nosuchcolumn", true},
    };
    // Also as the page sweep's own check reads the statement's bytecode (a DISTINCT's b-tree
    // sorts nothing: it keeps the rows given to tell a repeated one).
    for (const auto& c : cases) {
        EXPECT_EQ(sortsBeforeFirstRow(db, QString::fromLatin1(c.sql)), c.sorts) << c.sql;
        if (!QByteArray(c.sql).contains("DISTINCT"))
            EXPECT_EQ(zelmtest::SortsBeforeFirstRow(db, QString::fromLatin1(c.sql)), c.sorts)
                << c.sql;
    }
}

// A list's rows are read by their keys only where an index finds each key's rows: the table's
// own key through a view, not a column without an index, a key a view computes, or a view
// that groups.
TEST_F(OrderPlanTest, FindsRowsByKeyReadsTheChosenPlan) {
    db.executeScript(QStringLiteral(
        "CREATE VIEW qTU AS SELECT ID * 2 AS K, a FROM T UNION ALL SELECT ID * 2 + 1, NULL "
        "FROM U;"
        "CREATE VIEW qTG AS SELECT a, COUNT(*) AS n FROM T GROUP BY a;"));
    const struct {
        const char* sql;
        bool finds;
    } cases[] = {
        {"SELECT * FROM (SELECT * FROM qT WHERE a > 'c') WHERE ID IN (SELECT value FROM "
         "json_each(:K))",
         true},
        {"SELECT * FROM (SELECT * FROM T) WHERE a IN (SELECT value FROM json_each(:K))", true},
        {"SELECT * FROM (SELECT * FROM T) WHERE b IN (SELECT value FROM json_each(:K))", false},
        {"SELECT * FROM (SELECT * FROM qTU) WHERE K IN (SELECT value FROM json_each(:K))", false},
        {"SELECT * FROM (SELECT * FROM qTG) WHERE a IN (SELECT value FROM json_each(:K))", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findsRowsByKey(db, QString::fromLatin1(c.sql)), c.finds) << c.sql;
}

// Rows ordered in memory come in the order SQLite gives the same values (Polish letters
// without regard to case, NULL lowest, numbers by value before texts, a text before every
// longer one it begins, then blobs), either way round, ties kept as added; also texts that
// all begin alike, told apart near their beginning's end, far after it, or by length.
TEST_F(OrderPlanTest, RowOrderOrdersAsSqlite) {
    const char* const sets[] = {
        "INSERT INTO V (v) VALUES (NULL), ('abc'), ('ABC'), ('ąb'), ('ab'), ('b'), ('Łza'), "
        "('lza'), ('źle'), ('zle'), (-2.5), (3), (10), (-7), (0.25), (''), ('a'), (x'0001'), "
        "(x'00'), ('Ab'), (NULL), (3), ('żaba'), ('Zebra');",
        "INSERT INTO V (v) VALUES ('Powiadomienie 12'), ('powiadomienie 1'), ('Powiadomienie "
        "12345678901234567890b'), ('Powiadomienie 12345678901234567890a'), ('Powiadomienie'), "
        "('Powiadomienie 2'), ('POWIADOMIENIE 12'), ('Powiadomienie ą'), ('Powiadomienie a'), "
        "('Powiadomienie 12345678901234567890');",
    };
    for (const char* set : sets) {
        db.executeScript(QStringLiteral("DELETE FROM V;") + QString::fromUtf8(set));
        const ResultSet rows = db.select(QStringLiteral("SELECT ID, v FROM V ORDER BY ID"));
        for (const bool ascending : {true, false}) {
            SCOPED_TRACE(QString::fromUtf8(set).left(40).toStdString() +
                         (ascending ? " ascending" : " descending"));
            RowOrder order({{1, ascending}});
            for (const Row& row : rows.rows)
                order.add(row);
            std::vector<qint64> ours;
            for (const int i : order.sorted())
                ours.push_back(rows.rows[static_cast<size_t>(i)][0].toLongLong());
            const QString direction = ascending ? QString() : QStringLiteral(" DESC");
            std::vector<qint64> sqlite;
            for (const Row& row :
                 db.select(QStringLiteral("SELECT ID FROM V ORDER BY v COLLATE POLISH_NOCASE") +
                           direction + QStringLiteral(", ID"))
                     .rows)
                sqlite.push_back(row[0].toLongLong());
            EXPECT_EQ(ours, sqlite);
        }
    }
}

// The first keys kept as the keys come are those the whole sort puts first, ties in the
// order added, either way round, for numbers, texts and NULL alike.
TEST(RowOrderTest, FirstKeysKeptAsTheyComeAreTheFirstOfTheWholeSort) {
    std::vector<Row> rows;
    for (int i = 0; i < 6000; ++i) {
        const int v = (i * 7919) % 97;  // many ties, not in the order added
        if (v % 11 == 0)
            rows.push_back(Row{QVariant(i), QVariant()});
        else if (v % 2 == 0)
            rows.push_back(Row{QVariant(i), QVariant(qint64(v))});
        else if (v % 3 == 0)
            rows.push_back(Row{QVariant(i), QVariant(v / 4.0)});
        else
            rows.push_back(Row{QVariant(i), QVariant(QStringLiteral("ą%1").arg(v))});
    }
    const size_t first = 1024;
    for (const bool ascending : {true, false}) {
        SCOPED_TRACE(ascending ? "ascending" : "descending");
        RowOrder whole({{1, ascending}});
        RowOrder kept({{1, ascending}});
        kept.keepFirst(first);
        for (const Row& row : rows) {
            whole.add(row);
            kept.add(row);
        }
        const std::vector<int> all = whole.sorted();
        std::vector<int> told;
        const std::vector<int> keptAll =
            kept.sorted(nullptr, first, [&told](std::vector<int> f) { told = std::move(f); });
        EXPECT_EQ(keptAll, all);
        ASSERT_EQ(told.size(), first);
        EXPECT_TRUE(std::equal(told.begin(), told.end(), all.begin()));
    }
}

// A kept key's place and the slice from it on, told before the rest is sorted, are where the
// whole sort puts them: the first key, one among ties (equal keys in the order added), one
// near the end whose slice is short, the last; either way round, with and without the first
// keys kept as they come.
TEST(RowOrderTest, AKeptKeysSliceIsWhereTheWholeSortPutsIt) {
    std::vector<Row> rows;
    for (int i = 0; i < 6000; ++i) {
        const int v = (i * 7919) % 97;
        rows.push_back(v % 5 == 0 ? Row{QVariant(i), QVariant()}
                                  : Row{QVariant(i), QVariant(QStringLiteral("ż%1").arg(v))});
    }
    const size_t slice = 128;
    for (const bool ascending : {true, false}) {
        for (const bool keepFirst : {false, true}) {
            RowOrder order({{1, ascending}});
            if (keepFirst)
                order.keepFirst(1024);
            for (const Row& row : rows)
                order.add(row);
            const std::vector<int> all = RowOrder(order).sorted();
            for (const size_t at : {size_t{0}, size_t{2999}, all.size() - 40, all.size() - 1}) {
                SCOPED_TRACE(std::string(ascending ? "ascending" : "descending") +
                             (keepFirst ? ", first kept" : "") + ", at " + std::to_string(at));
                std::optional<RowOrder::Slice> told;
                std::vector<int> first;
                const std::vector<int> sorted = order.sorted(
                    nullptr, 1024, [&first](std::vector<int> f) { first = std::move(f); }, all[at],
                    slice,
                    [&](RowOrder::Slice s) {
                        // Told before the first keys are known would leave nothing to show
                        // above it.
                        EXPECT_FALSE(first.empty());
                        told = std::move(s);
                    });
                EXPECT_EQ(sorted, all);
                ASSERT_TRUE(told.has_value());
                EXPECT_EQ(told->place, at);
                const size_t n = std::min(slice, all.size() - at);
                ASSERT_EQ(told->keys.size(), n);
                EXPECT_TRUE(std::equal(told->keys.begin(), told->keys.end(),
                                       all.begin() + static_cast<std::ptrdiff_t>(at)));
            }
        }
    }
}
