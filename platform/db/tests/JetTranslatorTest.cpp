#include <gtest/gtest.h>

#include "platform/db/Connection.h"
#include "platform/db/JetTranslator.h"
#include "platform/db/Query.h"
#include "platform/db/SystemFormats.h"
#include "tests/support/TestHome.h"

using namespace platform::db;

// The translation itself is checked where it matters, by running statements
// (ConnectionTest); these cases pin what must never change: the inside of literals.
TEST(JetTranslator, LeavesLiteralsAlone) {
    struct Case {
        const char* jet;
        const char* sqlite;
    };
    const Case cases[] = {
        {"select 'a & b / c Mod TRUE' from t", "select 'a & b / c Mod TRUE' from t"},
        {"select \"it's\" from t", "select 'it''s' from t"},
        {"select [Nazwa pola] from [Moja tabela]", "select \"Nazwa pola\" from \"Moja tabela\""},
        {"select * from t where d = #2024-03-05#", "select * from t where d = '2024-03-05'"},
        {"select * from t where d = #03/05/2024 14:30#",
         "select * from t where d = '2024-03-05 14:30:00'"},
        {"select * from t where k = 'O''Brien [50%]'",
         "select * from t where k = 'O''Brien [50%]'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(translateJet(QString::fromUtf8(c.jet), nullptr), QString::fromUtf8(c.sqlite))
            << c.jet;
    }
}

TEST(JetTranslator, ConcatenationTakesWholeOperands) {
    // & binds looser than arithmetic and tighter than comparison.
    EXPECT_EQ(translateJet(QStringLiteral("select a + 1 & b.c & left(d, 2) as x from t"), nullptr),
              QStringLiteral("select jet_cat(a + 1, b.c, jet_left(d, 2)) as x from t"));
    EXPECT_EQ(
        translateJet(QStringLiteral("select * from t where x & 'a' = 'ba' and y = 1"), nullptr),
        QStringLiteral("select * from t where jet_cat(x, 'a') = 'ba' and y = 1"));
}

namespace {

// Two repairs of two machines; the repair table has a column named like the aliases
// some cases give, to show that a column of the FROM tables keeps its meaning.
const char* kSchema = R"(
CREATE TABLE MASZYNY (
    ID_MAS INTEGER PRIMARY KEY AUTOINCREMENT,
    nazwa_mas TEXT(255) COLLATE POLISH_NOCASE
);
CREATE TABLE NAPRAWY (
    ID_NAP INTEGER PRIMARY KEY AUTOINCREMENT,
    id_mas_nap INTEGER,
    koszt_czesci REAL,
    koszt REAL,
    opis_nap TEXT COLLATE POLISH_NOCASE
);
INSERT INTO MASZYNY (nazwa_mas) VALUES ('Tokarka'), ('Prasa');
INSERT INTO NAPRAWY (id_mas_nap, koszt_czesci, koszt, opis_nap) VALUES (1, 10, 5, '12,50');
INSERT INTO NAPRAWY (id_mas_nap, koszt_czesci, koszt, opis_nap) VALUES (2, 20, 7, 'x');
)";

class JetStatementTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.open(home.file(QStringLiteral("db/naprawy.mdb")), true);
        db.executeScript(QString::fromUtf8(kSchema));
    }

    // Every row in text form, its columns joined by "|", rows by "/".
    QString rows(const QString& sql) {
        Query q(&db);
        q.setSql(sql);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next()) {
            QStringList row;
            for (int i = 0; i < q.fieldCount(); ++i)
                row << q.text(i);
            out << row.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char('/'));
    }

    zelmtest::TestHome home;
    Connection db;
};

}  // namespace

TEST(JetTranslator, ListAliasesAreReplacedOnlyWhereTheyAreNames) {
    // Without a schema every unqualified use of an earlier alias is its expression; a
    // qualified name, a qualifier and a call of the same name are not.
    EXPECT_EQ(translateJet(QStringLiteral("select a * 2 as p, p + 1 as x from t"), nullptr),
              QStringLiteral("select a * 2 as p, (a * 2) + 1 as x from t"));
    EXPECT_EQ(translateJet(QStringLiteral("select a as p, t.p, p.b, p(1), [P] from t"), nullptr),
              QStringLiteral("select a as p, t.p, p.b, p(1), (a) from t"));
}

TEST(JetTranslator, NumberTextsFollowTheSystemSeparator) {
    // With "." as the separator SQLite already reads such texts as Jet did.
    setDecimalSeparator(QLatin1Char('.'));
    const QString translated = translateJet(QStringLiteral("select x + '12,50' from t"), nullptr);
    setDecimalSeparator(QLatin1Char(','));
    EXPECT_EQ(translated, QStringLiteral("select x + '12,50' from t"));
}

TEST_F(JetStatementTest, QuotedNumbersInArithmeticAreReadInTheSystemForm) {
    struct Case {
        const char* expression;
        const char* value;
    };
    // The first repair: koszt_czesci 10, opis_nap '12,50'.
    const Case cases[] = {
        {"koszt_czesci + '12,50'", "22,5"},
        {"koszt_czesci - '-3,5'", "13,5"},
        {"'1 234,50' + koszt_czesci", "1244,5"},
        {"koszt_czesci * '0,5'", "5"},
        {"koszt_czesci / '2,5'", "4"},
        {"-'2,5' + koszt_czesci", "7,5"},
        {"koszt_czesci + ',5'", "10,5"},
        {"round(koszt_czesci * '1,5', 0)", "15"},
        // Concatenation, comparison and texts that are not numbers stay as they are.
        {"koszt_czesci & '12,50'", "1012,50"},
        {"iif(opis_nap = '12,50', 'tak', 'nie')", "tak"},
        {"koszt_czesci + '12.5'", "22,5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rows(QStringLiteral("select %1 from naprawy where id_nap = 1")
                           .arg(QString::fromUtf8(c.expression))),
                  QString::fromUtf8(c.value))
            << c.expression;
    }
    db.execute(QStringLiteral("UPDATE NAPRAWY SET koszt = koszt_czesci + '12,50'"));
    EXPECT_EQ(rows(QStringLiteral("select koszt from naprawy order by id_nap")),
              QStringLiteral("22,5/32,5"));
}

TEST_F(JetStatementTest, LaterColumnsUseEarlierAliasesOfTheirOwnList) {
    struct Case {
        const char* sql;
        const char* rows;
    };
    const Case cases[] = {
        {"select koszt_czesci * 2 AS podwojny, podwojny + 1 AS x from naprawy order by id_nap",
         "20|21/40|41"},
        {"select koszt_czesci AS p, p + 1 AS q, q * 10 AS r from naprawy where id_nap = 1",
         "10|11|110"},
        {"select koszt_czesci / 4 AS [Koszt części], round([koszt części], 1) AS z from naprawy "
         "where id_nap = 1",
         "2,5|2,5"},
        {"select sum(koszt_czesci) AS s, s / count(*) AS sr from naprawy", "30|15"},
        // A column of a FROM table keeps its meaning, joined tables included.
        {"select koszt_czesci * 2 AS koszt, koszt + 1 AS k from naprawy where id_nap = 1", "20|6"},
        {"select n.koszt_czesci AS nazwa_mas, nazwa_mas & '!' AS k from (naprawy AS n INNER JOIN "
         "maszyny AS m ON m.id_mas = n.id_mas_nap) where n.id_nap = 1",
         "10|Tokarka!"},
        // Each subquery has its own list; a subquery's column is a column of the outer FROM.
        {"select p2 + 0 AS a, a * 2 AS b, p from (select koszt_czesci AS p, p + 1 AS p2 from "
         "naprawy) AS s where s.p = 10",
         "11|22|10"},
        {"select koszt_czesci AS k, (select max(koszt) from naprawy) + k AS t from naprawy where "
         "id_nap = 1",
         "10|17"},
        {"select koszt AS a, a + 1 AS b from naprawy where id_nap = 1 union all select "
         "koszt_czesci "
         "AS c, c * 2 from naprawy where id_nap = 2",
         "5|6/20|40"},
        // WHERE and ORDER BY read aliases as SQLite does.
        {"select id_nap, koszt_czesci + koszt AS p from naprawy where p > 0 order by p desc",
         "2|27/1|15"},
        {"select id_nap, koszt_czesci + koszt AS p from naprawy where p > 20", "2|27"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rows(QString::fromUtf8(c.sql)), QString::fromUtf8(c.rows)) << c.sql;
    }
}

TEST(JetTranslator, AnAliasHoldingASubqueryIsComputedOnceForItsList) {
    struct Case {
        const char* jet;
        const char* sqlite;
    };
    const Case cases[] = {
        // The list is split: a derived table computes the subquery once and carries the
        // table columns that the later columns read.
        {"select t.a, (select sum(q) from u where u.id = t.id) as s, t.b - s as d, d * 2 as e "
         "from t inner join v on v.id = t.id where t.c = 1",
         "select jet_c1 AS a, jet_c2 AS s, jet_r1 - (jet_c2) AS d, (jet_r1 - (jet_c2)) * 2 AS e "
         "from(select t.a AS jet_c1, (select sum(q) from u where u.id = t.id) AS jet_c2, t.b AS "
         "jet_r1 from t inner join v on v.id = t.id where t.c = 1 LIMIT -1 OFFSET 0)"},
        // Ordering, grouping, parameters or a name the list does not know: the alias is
        // replaced by its expression as for any other alias.
        {"select (select max(q) from u) as s, t.b - s as d from t order by t.a",
         "select(select max(q) from u) as s, t.b - ((select max(q) from u)) as d from t order by "
         "t.a"},
        {"select t.a, (select max(q) from u where u.a = t.a) as s, s + 1 as d from t group by t.a",
         "select t.a, (select max(q) from u where u.a = t.a) as s, ((select max(q) from u "
         "where u.a = t.a)) + 1 as d from t group by t.a"},
        {"select (select max(q) from u where u.a = ?) as s, t.b - s as d from t",
         "select(select max(q) from u where u.a = ?) as s, t.b - ((select max(q) from u "
         "where u.a = ?)) as d from t"},
        {"select (select max(q) from u) as s, b - s as d from t",
         "select(select max(q) from u) as s, b - ((select max(q) from u)) as d from t"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(translateJet(QString::fromUtf8(c.jet), nullptr), QString::fromUtf8(c.sqlite))
            << c.jet;
    }
}

TEST_F(JetStatementTest, AnAliasHoldingASubqueryKeepsItsValues) {
    struct Case {
        const char* sql;
        const char* rows;
    };
    // r draws a new random number on every evaluation: r = r holds only when it is
    // computed once per row.
    const char* const draw =
        "(select abs(random()) + 0 * n.koszt from maszyny m where m.id_mas = n.id_mas_nap)";
    const Case cases[] = {
        {"select id_nap, same, zero from (select n.id_nap, %1 AS r, r = r AS same, r - r AS zero "
         "from naprawy n) order by id_nap",
         "1|1|0/2|1|0"},
        // Joins, qualified and plain columns, a chain of aliases, a quoted alias, all below an
        // aggregate.
        {"select id_mas_nap, sum(d), sum(e), max([z m]) from (select n.id_mas_nap, (select "
         "count(*) from naprawy x where x.id_mas_nap <= n.id_mas_nap) AS c, n.koszt_czesci - c AS "
         "d, d * koszt AS e, m.nazwa_mas & c AS [z m] from (naprawy n inner join maszyny m on "
         "m.id_mas = n.id_mas_nap) where n.koszt > 0) group by id_mas_nap",
         "1|9|45|Tokarka1/2|18|126|Prasa2"},
        // A table column named like an alias stays the column.
        {"select (select max(id_mas) from maszyny) AS koszt, koszt + 1 AS k from naprawy n "
         "where id_nap = 1",
         "2|6"},
        // WHERE reading a later column's alias, and grouping: the alias is replaced.
        {"select n.id_nap, (select count(*) from maszyny m where m.id_mas >= n.id_mas_nap) AS c, "
         "n.koszt - c AS d from naprawy n where d > 4",
         "2|1|6"},
        {"select n.id_mas_nap, (select max(koszt) from naprawy x where x.id_mas_nap = "
         "n.id_mas_nap) AS m, m + 1 AS m1 from naprawy n group by n.id_mas_nap",
         "1|5|6/2|7|8"},
    };
    for (const Case& c : cases) {
        const QString sql = QString::fromUtf8(c.sql).arg(QString::fromUtf8(draw));
        EXPECT_EQ(rows(sql), QString::fromUtf8(c.rows)) << c.sql;
    }
}
