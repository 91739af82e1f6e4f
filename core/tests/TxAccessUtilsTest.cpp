/*
 * Runs the SQL helpers of TxAccessUtils against a real database whose MASZYNY table holds three
 * rows when a test begins. The helpers build statements from pieces of text, run them on the main
 * query unless another is passed, and report failure through the answer: a "-1" list, an empty
 * string, 0 or -1. The tests compare that answer, then look at the table with a separate query.
 * Where a helper writes, they also check the transaction level, because it must finish its own
 * transaction and leave a caller's open.
 */
#include <gtest/gtest.h>

#include "core/TxAccessUtils.h"
#include "core/tests/CoreTestDatabase.h"

using core::TxAccessUtils;
using coretest::CoreDatabaseTest;

namespace {

class AccessUtilsTest : public CoreDatabaseTest {
protected:
    void SetUp() override {
        // The base goes first: exec and dm, used below and in the tests, come from it.
        CoreDatabaseTest::SetUp();
        // The price 2.5 is there to show number formatting: DoSelect must answer it with a decimal
        // comma, "2,5".
        exec(QStringLiteral(
            "insert into MASZYNY (kod_mas, nazwa_mas, cena_mas) values ('A', 'Tokarka', 2.5)"));
        // A NULL name, to be told apart from a missing row where the answer allows it.
        exec(QStringLiteral("insert into MASZYNY (kod_mas, nazwa_mas) values ('B', NULL)"));
        exec(QStringLiteral("insert into MASZYNY (kod_mas, nazwa_mas) values ('C', 'Piła')"));
    }

    // The data module's own instance, already joined to its connection and main query, unlike the
    // bare one in the last test.
    TxAccessUtils& au() { return dm->auZELM; }
    // The query the helpers fall back on when the caller passes none; its text shows whether a
    // helper ran anything.
    platform::db::Query& mainQuery() { return dm->qDynamicUpdate; }
};

// The list is the row's values followed by the number of rows, so 'A' gives three values and "1",
// and COUNT(*) gives "3" and then "1". No matching row leaves just "0", a refused statement just
// "-1", and a NULL is an empty string.
TEST_F(AccessUtilsTest, DoSelectAnswersTheRowList) {
    struct Case {
        const char* fields;
        const char* table;
        const char* condition;
        QStringList expected;
    };
    const Case cases[] = {
        {"kod_mas, nazwa_mas, cena_mas", "MASZYNY", "kod_mas = 'A'", {"A", "Tokarka", "2,5", "1"}},
        {"kod_mas, nazwa_mas", "MASZYNY", "kod_mas = 'B'", {"B", "", "1"}},
        {" COUNT(*) ", "MASZYNY", "", {"3", "1"}},
        {"kod_mas", "MASZYNY", "kod_mas = 'X'", {"0"}},
        {"kod_mas", "BRAK_TABELI", "", {"-1"}},
        {"brak_kolumny", "MASZYNY", "", {"-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        const QString f = QString::fromUtf8(c.fields);
        const QString t = QString::fromUtf8(c.table);
        const QString w = QString::fromUtf8(c.condition);
        EXPECT_EQ(au().DoSelect(f, t, w), c.expected);
        // SelectSQL has to answer exactly as DoSelect does, failures included.
        EXPECT_EQ(au().SelectSQL(f, t, w), c.expected);
    }
}

TEST_F(AccessUtilsTest, DoSelectWithoutFieldsOrTableRunsNothing) {
    // A marker text: if it is still there at the end, neither call got as far as setting a
    // statement.
    mainQuery().setSql(QStringLiteral("poprzednie"));
    EXPECT_EQ(au().DoSelect(QString(), QStringLiteral("MASZYNY"), QString()),
              QStringList{QStringLiteral("-1")});
    EXPECT_EQ(au().DoSelect(QStringLiteral("kod_mas"), QString(), QString()),
              QStringList{QStringLiteral("-1")});
    EXPECT_EQ(mainQuery().sql(), QStringLiteral("poprzednie"));
}

TEST_F(AccessUtilsTest, OperationsRunOnTheGivenQueryOrTheMainQuery) {
    platform::db::Query own(&db());
    au().DoSelect(QStringLiteral("kod_mas"), QStringLiteral("MASZYNY"), QString(), &own);
    EXPECT_TRUE(own.sql().contains(QStringLiteral("kod_mas")));
    // This has to be checked before the next call, which puts kod_mas into the main query as well.
    EXPECT_FALSE(mainQuery().sql().contains(QStringLiteral("kod_mas")));
    au().DoSelect(QStringLiteral("kod_mas"), QStringLiteral("MASZYNY"), QString());
    EXPECT_TRUE(mainQuery().sql().contains(QStringLiteral("kod_mas")));
}

// No row, a NULL and a refused statement all come back as an empty string, so a caller cannot tell
// them apart. COUNT(*) over no rows still yields a row, hence "0".
TEST_F(AccessUtilsTest, SelectSimpleSqlReadsOneValue) {
    struct Case {
        const char* fields;
        const char* condition;
        const char* expected;
    };
    const Case cases[] = {
        {" COUNT(*) ", "", "3"},
        {" COUNT(*) ", "kod_mas = 'X'", "0"},
        {" MAX(kod_mas) ", "", "C"},
        {"nazwa_mas", "kod_mas = 'X'", ""},
        {"nazwa_mas", "kod_mas = 'B'", ""},
        {"brak_kolumny", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(au().SelectSimpleSQL(QString::fromUtf8(c.fields), QStringLiteral("MASZYNY"),
                                       QString::fromUtf8(c.condition)),
                  QString::fromUtf8(c.expected))
            << c.fields << " / " << c.condition;
    }
}

TEST_F(AccessUtilsTest, ExecSqlBuildsEachKind) {
    // What fields and values mean depends on the kind. Fields are the insert's columns, the
    // update's assignments, a new table's column definitions or a view's column names; values are
    // the inserted values, the condition of an update or delete, or the view's select.
    struct Case {
        int kind;
        const char* fields;
        const char* table;
        const char* values;
        const char* check;  // a query whose first value shows the effect
        const char* expected;
    };
    // The order matters, since each case works on what the earlier ones left. Inserting 'D' makes
    // four rows, so the update without a condition reaches 4; deleting 'D' brings back the 3 that
    // the view counts. The view and table are created before they are dropped, and the delete
    // without a condition comes last because it empties MASZYNY.
    const Case cases[] = {
        {TxAccessUtils::iSQL_INSERT, "kod_mas, nazwa_mas", "MASZYNY", "'D', 'Wiertarka'",
         "select nazwa_mas from MASZYNY where kod_mas = 'D'", "Wiertarka"},
        {TxAccessUtils::iSQL_UPDATE, "nazwa_mas = 'Frezarka'", "MASZYNY", "kod_mas = 'A'",
         "select count(*) from MASZYNY where nazwa_mas = 'Frezarka'", "1"},
        {TxAccessUtils::iSQL_UPDATE, "uwagi_mas = 'wszystkie'", "MASZYNY", "",
         "select count(*) from MASZYNY where uwagi_mas = 'wszystkie'", "4"},
        {TxAccessUtils::iSQL_DELETE, "", "MASZYNY", "kod_mas = 'D'", "select count(*) from MASZYNY",
         "3"},
        {TxAccessUtils::iSQL_CREATE_TABLE, "ID INTEGER, opis TEXT(20)", "NOWA", "",
         "select count(*) from NOWA", "0"},
        {TxAccessUtils::iSQL_CREATE_VIEW, "kod", "V_KODY", "select kod_mas from MASZYNY",
         "select count(kod) from V_KODY", "3"},
        {TxAccessUtils::iSQL_DROP_VIEW, "", "V_KODY", "",
         "select count(*) from sqlite_master where name = 'V_KODY'", "0"},
        {TxAccessUtils::iSQL_DROP_TABLE, "", "NOWA", "",
         "select count(*) from sqlite_master where name = 'NOWA'", "0"},
        {TxAccessUtils::iSQL_DELETE, "", "MASZYNY", "", "select count(*) from MASZYNY", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.check);
        EXPECT_EQ(au().ExecSQL(c.kind, QString::fromUtf8(c.fields), QString::fromUtf8(c.table),
                               QString::fromUtf8(c.values)),
                  1);
        EXPECT_EQ(one(QString::fromUtf8(c.check)), QString::fromUtf8(c.expected));
        // Level 0 shows that the transaction ExecSQL began for itself was also ended.
        EXPECT_EQ(db().transactionLevel(), 0);
    }
}

TEST_F(AccessUtilsTest, ExecSqlOfAnUnknownKindRunsNothing) {
    // None of these numbers is a known kind, and the answer 0 is the same as for a statement that
    // failed.
    for (int kind : {0, 8, -1}) {
        mainQuery().setSql(QStringLiteral("poprzednie"));
        EXPECT_EQ(au().ExecSQL(kind, QStringLiteral("a"), QStringLiteral("MASZYNY"), QString()), 0)
            << kind;
        EXPECT_EQ(mainQuery().sql(), QStringLiteral("poprzednie"));
    }
    EXPECT_EQ(count(QStringLiteral("MASZYNY")), 3);
}

TEST_F(AccessUtilsTest, FailingExecSqlRollsBackOnlyItsOwnTransaction) {
    // With no caller's transaction, the failed insert must take back the one ExecSQL began.
    EXPECT_EQ(au().ExecSQL(TxAccessUtils::iSQL_INSERT, QStringLiteral("brak"),
                           QStringLiteral("MASZYNY"), QStringLiteral("1")),
              0);
    EXPECT_EQ(db().transactionLevel(), 0);

    dm->DoStartTransaction();
    EXPECT_EQ(au().ExecSQL(TxAccessUtils::iSQL_DELETE, QString(), QStringLiteral("MASZYNY"),
                           QStringLiteral("kod_mas = 'A'")),
              1);
    EXPECT_EQ(
        au().ExecSQL(TxAccessUtils::iSQL_DELETE, QString(), QStringLiteral("BRAK"), QString()), 0);
    // The failure on BRAK leaves the caller's transaction open and the earlier delete in it, so 2
    // of the 3 rows remain.
    EXPECT_EQ(db().transactionLevel(), 1);
    EXPECT_EQ(count(QStringLiteral("MASZYNY")), 2);
    // Rolling back returns the third row, which proves the successful ExecSQL did not commit on
    // its own inside the caller's transaction.
    dm->DoBackTransaction();
    EXPECT_EQ(count(QStringLiteral("MASZYNY")), 3);
}

// The first argument names the key column that InsertRec reads back after the insert; the test
// finds the same row by its code and compares the two.
TEST_F(AccessUtilsTest, InsertRecAnswersTheNewKey) {
    const int id = au().InsertRec(QStringLiteral("ID_MAS"), QStringLiteral("kod_mas"),
                                  QStringLiteral("MASZYNY"), QStringLiteral("'D'"));
    EXPECT_EQ(QString::number(id),
              one(QStringLiteral("select ID_MAS from MASZYNY where kod_mas = 'D'")));
    EXPECT_EQ(db().transactionLevel(), 0);
}

TEST_F(AccessUtilsTest, InsertRecAnswersAnExplicitKeyBelowAnotherWorkstationsRow) {
    platform::db::Connection other;
    other.open(home.file(QStringLiteral("db/maszyny.mdb")));
    // Key 900 lies above the 70 inserted below, so an answer taken from the table's highest key
    // would be 900 instead of 70.
    other.execute(QStringLiteral("insert into MASZYNY (ID_MAS, kod_mas) values (900, 'X')"));

    EXPECT_EQ(au().InsertRec(QStringLiteral("ID_MAS"), QStringLiteral("ID_MAS, kod_mas"),
                             QStringLiteral("MASZYNY"), QStringLiteral("70, 'D'")),
              70);
}

TEST_F(AccessUtilsTest, FailingInsertRecLeavesNoRowAndTheCallersTransactionOpen) {
    struct Case {
        const char* name;
        const char* key;
        const char* fields;
        const char* values;
    };
    // The two cases fail at different points. In the second the insert itself succeeds and only
    // reading the key fails, so a row already written has to be undone.
    const Case cases[] = {
        {"insert fails", "ID_MAS", "brak_kolumny", "'D'"},
        {"key cannot be read", "brak_kolumny", "kod_mas", "'D'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(au().InsertRec(QString::fromUtf8(c.key), QString::fromUtf8(c.fields),
                                 QStringLiteral("MASZYNY"), QString::fromUtf8(c.values)),
                  -1);
        EXPECT_EQ(db().transactionLevel(), 0);
        EXPECT_EQ(count(QStringLiteral("MASZYNY")), 3);

        dm->DoStartTransaction();
        exec(QStringLiteral("insert into MASZYNY (kod_mas) values ('E')"));
        EXPECT_EQ(au().InsertRec(QString::fromUtf8(c.key), QString::fromUtf8(c.fields),
                                 QStringLiteral("MASZYNY"), QString::fromUtf8(c.values)),
                  -1);
        EXPECT_EQ(db().transactionLevel(), 1);
        // Three starting rows and the caller's 'E' make 4. A leftover 'D' would give 5, and
        // undoing the caller's work too would give 3.
        EXPECT_EQ(count(QStringLiteral("MASZYNY")), 4) << "the caller's row stays";
        // Takes 'E' away again, so the next case also starts from three rows.
        dm->DoBackTransaction();
    }
}

TEST_F(AccessUtilsTest, DoQueryLeavesTheQueryOpenAndDoExecQueryExecutes) {
    EXPECT_EQ(au().DoQuery(QStringLiteral("select kod_mas from MASZYNY order by kod_mas")), 0);
    ASSERT_TRUE(mainQuery().isActive());
    EXPECT_EQ(mainQuery().recordCount(), 3);
    // DoQuery leaves the query on its first row, so a value can be read without moving first.
    EXPECT_EQ(mainQuery().text(0), QStringLiteral("A"));
    EXPECT_EQ(au().DoQuery(QStringLiteral("select * from BRAK")), -1);

    EXPECT_EQ(au().DoExecQuery(QStringLiteral("delete from MASZYNY where kod_mas = 'A'")), 0);
    EXPECT_EQ(count(QStringLiteral("MASZYNY")), 2);
    EXPECT_EQ(au().DoExecQuery(QStringLiteral("delete from BRAK")), -1);
}

TEST_F(AccessUtilsTest, WithoutConnectionOrQueryEveryOperationFailsQuietly) {
    // Neither a connection nor a query is set, and each call must give the same failure answer as
    // for a refused statement.
    TxAccessUtils bare;
    EXPECT_EQ(bare.DoSelect(QStringLiteral("kod_mas"), QStringLiteral("MASZYNY"), QString()),
              QStringList{QStringLiteral("-1")});
    EXPECT_EQ(bare.SelectSimpleSQL(QStringLiteral("kod_mas"), QStringLiteral("MASZYNY"), QString()),
              QString());
    EXPECT_EQ(
        bare.ExecSQL(TxAccessUtils::iSQL_DELETE, QString(), QStringLiteral("MASZYNY"), QString()),
        0);
    EXPECT_EQ(bare.InsertRec(QStringLiteral("ID_MAS"), QStringLiteral("kod_mas"),
                             QStringLiteral("MASZYNY"), QStringLiteral("'D'")),
              -1);
    EXPECT_EQ(bare.DoQuery(QStringLiteral("select 1")), -1);
    EXPECT_EQ(bare.DoExecQuery(QStringLiteral("delete from MASZYNY")), -1);

    // A connection but no main query: the transaction begun is given back.
    bare.SetMainConnection(&db());
    EXPECT_EQ(
        bare.ExecSQL(TxAccessUtils::iSQL_DELETE, QString(), QStringLiteral("MASZYNY"), QString()),
        0);
    EXPECT_EQ(db().transactionLevel(), 0);
    // The delete has no condition, so had it run, the table would be empty.
    EXPECT_EQ(count(QStringLiteral("MASZYNY")), 3);
    EXPECT_TRUE(messages.isEmpty());
}

}  // namespace
