// The list query component: the statements it writes (conditions, search text, order,
// aggregates), the positions after a requery, the record-count texts and the frozen
// conditions, on a new database's qKontrahenci.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QStatusBar>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "core/DatabaseBusy.h"
#include "core/DatabaseErrors.h"
#include "framework/TxRefreshData.h"
#include "platform/controls/XStatusBar.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/Connection.h"
#include "platform/db/JetCollation.h"
#include "platform/grid/XDBGrid.h"
#include "tests/support/CountedTime.h"
#include "tests/support/DamagedPages.h"
#include "tests/support/ShellTestFixture.h"
#include "tests/support/SleepsAsked.h"

namespace {

using platform::grid::TXDBGrid;

// A component wired like a contractors list: search chooser, search text, grid, dataset.
struct Wired {
    TADORefreshData rd;
    TxDataSet query;
    QComboBox combo;
    QLineEdit edit;
    TXDBGrid grid;
    QComboBox filter1;
    QComboBox filter2;

    Wired() {
        combo.addItem(QStringLiteral("Nazwa"), QStringLiteral("nazwa_knt"));
        combo.addItem(QStringLiteral("Kod"), QStringLiteral("kod_knt"));
        combo.setCurrentIndex(0);
        grid.AddColumn(QStringLiteral("id_knt"), QStringLiteral("Id"));
        grid.AddColumn(QStringLiteral("nazwa_knt"), QStringLiteral("Nazwa"));
        query.AddGrid(&grid);
        rd.SetMainQuery(&query);
        rd.SetMainGrid(&grid);
        rd.SetMainCombo(&combo);
        rd.SetMainEdit(&edit);
        rd.SetViewName(QStringLiteral("qKontrahenci"));
        rd.SetPrimaryKey(QStringLiteral("id_knt"));
        grid.SetFieldName(QStringLiteral("id_knt"));
        grid.SetAscendingSort(true);
    }
};

class RefreshDataTest : public shelltest::ShellTest {
protected:
    // The new database's reserved contractor "(brak)" has id 1; these get 2 to 7.
    void SetUp() override {
        ShellTest::SetUp();
        for (const char* name :
             {"Abc Serwis", "abecadło", "Ąbc", "Zbyszko", "O'Brien & 50% Sp_ka", "ABX [test]"}) {
            platform::db::Params p;
            p.insert(QStringLiteral(":N"), QString::fromUtf8(name));
            db().execute(QStringLiteral("INSERT INTO KONTRAHENCI (NAZWA_KNT) VALUES (:N)"), p);
        }
    }

    // The ids of the dataset's rows in the order shown.
    static QList<int> ids(const Wired& w) {
        QList<int> list;
        for (int recNo = 1; recNo <= w.grid.RecordCount(); ++recNo)
            list << w.grid.FieldText(recNo, QStringLiteral("id_knt")).toInt();
        return list;
    }
};

TEST_F(RefreshDataTest, TheContractorsListStatementAndItsRows) {
    Wired w;
    w.edit.setText(QStringLiteral("ab"));
    w.rd.UserConditions() << QStringLiteral("id_knt > 1");
    w.grid.SetAscendingSort(false);
    EXPECT_EQ(w.rd.MainStatement(),
              QStringLiteral("SELECT * FROM qKontrahenci WHERE (UCASE(nazwa_knt) LIKE 'AB%') AND "
                             "(id_knt > 1) ORDER BY id_knt DESC"));
    w.rd.Requery(-1);
    EXPECT_EQ(w.query.Sql(), w.rd.MainStatement());
    EXPECT_EQ(ids(w), (QList<int>{7, 3, 2}));
}

struct StatementCase {
    const char* name;
    std::function<void(Wired&)> setUp;
    const char* expected;
};

class StatementTest : public ::testing::TestWithParam<StatementCase> {};

TEST_P(StatementTest, Builds) {
    Wired w;
    GetParam().setUp(w);
    EXPECT_EQ(w.rd.MainStatement(), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Kin, StatementTest,
    ::testing::Values(
        StatementCase{"NoSearch", [](Wired&) {}, "SELECT * FROM qKontrahenci ORDER BY id_knt"},
        StatementCase{"Anywhere",
                      [](Wired& w) {
                          w.edit.setText(QStringLiteral("ab"));
                          w.rd.SetCharBeforeLike(QStringLiteral("%"));
                      },
                      "SELECT * FROM qKontrahenci WHERE (UCASE(nazwa_knt) LIKE '%AB%') ORDER BY "
                      "id_knt"},
        StatementCase{"CaseSensitive",
                      [](Wired& w) {
                          w.edit.setText(QStringLiteral("ab"));
                          w.rd.SetCaseSensitive(true);
                      },
                      "SELECT * FROM qKontrahenci WHERE (nazwa_knt LIKE 'ab%') ORDER BY id_knt"},
        StatementCase{"BlanksOnlyAreNoSearch",
                      [](Wired& w) { w.edit.setText(QStringLiteral("   ")); },
                      "SELECT * FROM qKontrahenci ORDER BY id_knt"},
        StatementCase{"LeadingBlanksAreSearched",
                      [](Wired& w) { w.edit.setText(QStringLiteral(" ab")); },
                      "SELECT * FROM qKontrahenci WHERE (UCASE(nazwa_knt) LIKE ' AB%') ORDER BY "
                      "id_knt"},
        StatementCase{"NoChosenFieldIsNoSearch",
                      [](Wired& w) {
                          w.edit.setText(QStringLiteral("ab"));
                          w.combo.setCurrentIndex(-1);
                      },
                      "SELECT * FROM qKontrahenci ORDER BY id_knt"},
        StatementCase{"OrderOfConditions",
                      [](Wired& w) {
                          w.edit.setText(QStringLiteral("k"));
                          w.combo.setCurrentIndex(1);
                          w.rd.UserConditions() << QStringLiteral("u = 1");
                          w.rd.AddConditions() << QStringLiteral("a = 2");
                      },
                      "SELECT * FROM qKontrahenci WHERE (UCASE(kod_knt) LIKE 'K%') AND (u = 1) "
                      "AND (a = 2) ORDER BY id_knt"},
        StatementCase{"AConditionWithOrKeepsItsParentheses",
                      [](Wired& w) {
                          w.rd.AddConditions() << QStringLiteral("id_knt = 1 OR id_knt = 2")
                                               << QStringLiteral("kod_knt IS NULL");
                      },
                      "SELECT * FROM qKontrahenci WHERE (id_knt = 1 OR id_knt = 2) AND (kod_knt "
                      "IS NULL) ORDER BY id_knt"},
        StatementCase{"NoFiltersDropsFrozenAndFixedConditions",
                      [](Wired& w) {
                          w.edit.setText(QStringLiteral("ab"));
                          w.rd.UserConditions() << QStringLiteral("u = 1");
                          w.rd.AddConditions() << QStringLiteral("a = 2");
                          w.rd.SetUseFilters(false);
                      },
                      "SELECT * FROM qKontrahenci ORDER BY id_knt"},
        StatementCase{"SecondOrderFieldFollowsTheDirection",
                      [](Wired& w) {
                          w.grid.SetAscendingSort(false);
                          w.rd.SetSecondOrderField(QStringLiteral("kod_knt"));
                      },
                      "SELECT * FROM qKontrahenci ORDER BY id_knt DESC, kod_knt DESC"},
        StatementCase{"AGridWithoutSortFieldOrdersNothing",
                      [](Wired& w) {
                          w.grid.SetFieldName(QString());
                          w.rd.SetOrderFields(QStringLiteral("nazwa_knt"));
                      },
                      "SELECT * FROM qKontrahenci"},
        StatementCase{"OrderFieldsWithoutAGrid",
                      [](Wired& w) {
                          w.rd.SetMainGrid(nullptr);
                          w.rd.SetOrderFields(QStringLiteral("nazwa_knt, id_knt"));
                      },
                      "SELECT * FROM qKontrahenci ORDER BY nazwa_knt, id_knt "},
        StatementCase{"AColumnNamedWithADotGoesInBrackets",
                      [](Wired& w) {
                          w.combo.setItemData(0, QStringLiteral("KONTRAHENCI.nazwa_knt"));
                          w.edit.setText(QStringLiteral("ab"));
                          w.grid.SetFieldName(QStringLiteral("qMasMaszyny.nazwa_knt"));
                      },
                      "SELECT * FROM qKontrahenci WHERE (UCASE([KONTRAHENCI.nazwa_knt]) LIKE "
                      "'AB%') ORDER BY [qMasMaszyny.nazwa_knt]"},
        StatementCase{"AColumnQualifiedByTheViewStaysAsItIs",
                      [](Wired& w) {
                          w.combo.setItemData(0, QStringLiteral("qkontrahenci.nazwa_knt"));
                          w.edit.setText(QStringLiteral("ab"));
                      },
                      "SELECT * FROM qKontrahenci WHERE (UCASE(qkontrahenci.nazwa_knt) LIKE "
                      "'AB%') ORDER BY id_knt"},
        StatementCase{"NoSortData", [](Wired& w) { w.rd.SetSortData(false); },
                      "SELECT * FROM qKontrahenci"},
        StatementCase{"ASortFieldThatIsNoNameOrdersNothing",
                      [](Wired& w) {
                          w.grid.SetFieldName(QStringLiteral("id_knt; DELETE FROM KONTRAHENCI"));
                      },
                      "SELECT * FROM qKontrahenci"},
        StatementCase{"ASearchFieldThatIsNoNameIsNoSearch",
                      [](Wired& w) {
                          w.combo.setItemData(0, QStringLiteral("1=1) OR (1"));
                          w.edit.setText(QStringLiteral("ab"));
                      },
                      "SELECT * FROM qKontrahenci ORDER BY id_knt"},
        StatementCase{"EqualityFiltersQuoteTheirText",
                      [](Wired& w) {
                          w.filter1.setEditable(true);
                          w.filter1.setEditText(QStringLiteral("o'k "));
                          w.filter2.setEditable(true);
                          w.filter2.setEditText(QStringLiteral("  "));
                          w.rd.SetAddCombo1(&w.filter1);
                          w.rd.SetAddCombo2(&w.filter2);
                          w.rd.SetAddCombos({QStringLiteral("kod_knt"), QStringLiteral("x")});
                      },
                      "SELECT * FROM qKontrahenci WHERE (UCASE(kod_knt)='o''k ') ORDER BY "
                      "id_knt"}),
    [](const ::testing::TestParamInfo<StatementCase>& info) { return info.param.name; });

struct EscapeCase {
    const char* name;
    const char* typed;
    bool listFrameChars;   // "[]-_^" as the list frames set, else the component's default
    bool specialChars;     // UseSpecialChars
    bool ambiguous;        // UseAmbigiousCharacters
    const char* expected;  // inside the LIKE literal
};

class EscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeTest, ConvertsTheSearchText) {
    const EscapeCase& c = GetParam();
    TADORefreshData rd;
    if (c.listFrameChars)
        rd.SetSpecialChars(QStringLiteral("[]-_^"));
    rd.SetUseSpecialChars(c.specialChars);
    rd.SetUseAmbigiousCharacters(c.ambiguous);
    EXPECT_EQ(rd.ConvertSearchText(QString::fromUtf8(c.typed)), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EscapeTest,
    ::testing::Values(
        EscapeCase{"Apostrophe", "o'brien", false, false, false, "O''BRIEN"},
        EscapeCase{"Brackets", "[x]", false, false, false, "[[]X[]]"},
        EscapeCase{"HyphenUnderscoreCaret", "a-b_c^", false, false, false, "A[-]B[_]C[^]"},
        EscapeCase{"PercentEscapedByDefault", "50%", false, false, false, "50[%]"},
        EscapeCase{"PercentStaysAWildcardInLists", "50%", true, false, false, "50%"},
        EscapeCase{"PolishLettersUpperCased", "żółw", false, false, false, "ŻÓŁW"},
        EscapeCase{"StarAndQuestionMarkLiteral", "a*b?", false, false, false, "A*B?"},
        EscapeCase{"StarAndQuestionMarkAsWildcards", "a*b?%_", false, false, true, "A%B_[%][_]"},
        EscapeCase{"SpecialCharsKeepWildcards", "a%b_[cd]", false, true, false, "A%B_[CD]"},
        EscapeCase{"SpecialCharsStillDoubleApostrophes", "x' OR '1'='1", false, true, false,
                   "X'' OR ''1''=''1"},
        EscapeCase{"SpecialCharsWithAmbiguous", "o'*", false, true, true, "O''%"}),
    [](const ::testing::TestParamInfo<EscapeCase>& info) { return info.param.name; });

TEST(RefreshDataEscape, TheBareComponentDoublesApostrophesToo) {
    // The base component escapes nothing and doubles nothing by its settings; the
    // apostrophe is doubled all the same.
    TxRefreshData rd;
    EXPECT_EQ(rd.ConvertSearchText(QStringLiteral("it's [50%]")), QStringLiteral("IT''S [50%]"));
    EXPECT_EQ(rd.FieldExpression(QStringLiteral("nazwa")), QStringLiteral("nazwa"));
    // An apostrophe made a special character is escaped and still doubled.
    rd.SetSpecialChars(QStringLiteral("'"));
    rd.SetConversionSequence(QStringLiteral("[a]"));
    EXPECT_EQ(rd.ConvertSearchText(QStringLiteral("o'k")), QStringLiteral("O['']K"));
}

TEST_F(RefreshDataTest, TypedTextFindsWhatItSaysAndNeverLeavesItsLiteral) {
    struct Search {
        const char* typed;
        bool specialChars;
        QList<int> expected;
    };
    const Search searches[] = {
        {"o'b", false, {6}},
        {"ab", false, {2, 3, 7}},
        {"abx [", false, {7}},
        {"x' OR '1'='1", false, {}},
        {"x' OR '1'='1", true, {}},
        {"%sp[_]ka", true, {6}},
        {"_b", true, {1, 2, 3, 4, 5, 7}},
        {"%50[%]", true, {6}},
    };
    for (const Search& s : searches) {
        Wired w;
        w.rd.SetUseSpecialChars(s.specialChars);
        w.edit.setText(QString::fromUtf8(s.typed));
        w.rd.Requery(-1);
        EXPECT_EQ(ids(w), s.expected) << s.typed;
    }
    EXPECT_EQ(one(QStringLiteral("select count(*) from kontrahenci")), QStringLiteral("7"));
}

TEST_F(RefreshDataTest, RequeryPositions) {
    Wired w;
    w.rd.Requery(-1);
    ASSERT_EQ(w.query.RecordCount(), 7);
    EXPECT_EQ(w.query.FieldAsInteger(QStringLiteral("id_knt")), 1);

    w.query.SetRecNo(4);
    w.rd.Requery(0);
    EXPECT_EQ(w.query.FieldAsInteger(QStringLiteral("id_knt")), 4);
    EXPECT_EQ(w.grid.RecNo(), 4);

    w.rd.Requery(5);
    EXPECT_EQ(w.query.FieldAsInteger(QStringLiteral("id_knt")), 5);
    EXPECT_EQ(w.grid.FieldText(QStringLiteral("id_knt")), QStringLiteral("5"));

    w.rd.Refresh(false);
    EXPECT_EQ(w.query.FieldAsInteger(QStringLiteral("id_knt")), 1);

    // The current record has gone: the first one becomes current.
    w.query.SetRecNo(3);
    db().execute(QStringLiteral("DELETE FROM KONTRAHENCI WHERE ID_KNT = 3"));
    w.rd.Refresh(true);
    EXPECT_EQ(w.query.RecordCount(), 6);
    EXPECT_EQ(w.query.FieldAsInteger(QStringLiteral("id_knt")), 1);

    // A key that is not listed leaves the first record current.
    w.grid.SetAscendingSort(false);
    w.rd.Requery(99);
    EXPECT_EQ(w.query.FieldAsInteger(QStringLiteral("id_knt")), 7);
}

// A list read again in the order of another title click, which the key's index gives, shows its
// new rows only from the event loop in a test program, as a slow machine does: the rows shown
// stay, the clerk's row current, until the read has its row. A test that reads the list before
// that fails on every run, however short the list and whatever index its order has.
TEST_F(RefreshDataTest, AReadInAnIndexsOrderComesFromTheEventLoopInATestProgram) {
    Wired w;
    w.rd.UserConditions() << QStringLiteral("id_knt > 1");
    const auto readToItsEnd = [&w] {
        while (w.query.Fetching())
            QCoreApplication::processEvents();
    };
    w.rd.Requery(0);
    readToItsEnd();
    ASSERT_EQ(ids(w), (QList<int>{2, 3, 4, 5, 6, 7}));
    w.query.SetRecNo(3);
    w.grid.SetAscendingSort(false);
    w.rd.Requery(0);
    EXPECT_TRUE(w.query.Fetching());
    EXPECT_EQ(ids(w), (QList<int>{2, 3, 4, 5, 6, 7})) << "the new order came inside the click";
    EXPECT_EQ(w.query.FieldAsInteger(QStringLiteral("id_knt")), 4);
    readToItsEnd();
    EXPECT_EQ(ids(w), (QList<int>{7, 6, 5, 4, 3, 2}));
    EXPECT_EQ(w.query.FieldAsInteger(QStringLiteral("id_knt")), 4);
}

TEST_F(RefreshDataTest, WithoutActiveViewOrDatasetNothingRuns) {
    Wired w;
    w.rd.Requery(-1);
    const QString before = w.query.Sql();
    w.edit.setText(QStringLiteral("ab"));

    w.rd.SetActive(false);
    w.rd.Requery(-1);
    EXPECT_EQ(w.query.Sql(), before);
    EXPECT_EQ(w.query.RecordCount(), 7);

    w.rd.SetActive(true);
    w.rd.SetViewName(QString());
    w.rd.Requery(-1);
    EXPECT_EQ(w.query.Sql(), before);

    w.rd.SetViewName(QStringLiteral("qKontrahenci"));
    w.rd.SetMainQuery(nullptr);
    w.rd.Requery(-1);
    EXPECT_EQ(w.query.Sql(), before);
}

TEST_F(RefreshDataTest, ADatabaseErrorReachesTheCallerAndLeavesTheListNotRead) {
    Wired w;
    w.rd.Requery(-1);
    // Another workstation holds the lock and a statement of the action has waited for it
    // in vain: the list read again fails at once, and says that it was not read rather than
    // keep its earlier rows as if they were the new ones; the failure goes on.
    db().setBusyTimeout(100);
    platform::db::forgetBusyWait();
    platform::db::Connection other;
    other.open(home.file(QStringLiteral("db/maszyny.mdb")));
    other.executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
    EXPECT_THROW(db().select(QStringLiteral("select count(*) from KONTRAHENCI")),
                 platform::db::DbError);
    try {
        w.rd.Refresh(true);
        ADD_FAILURE() << "read under the lock";
    } catch (const platform::db::DbError& e) {
        EXPECT_EQ(e.code() & 0xff, SQLITE_BUSY);
    }
    EXPECT_FALSE(w.query.Active());
    EXPECT_TRUE(w.query.NotRead());
    EXPECT_EQ(w.grid.RecordCount(), 0);
    other.close();
    platform::db::forgetBusyWait();
    // A failed statement closes the list.
    w.rd.AddConditions() << QStringLiteral("no_such_column = 1");
    EXPECT_THROW(w.rd.Requery(0), platform::db::DbError);
    EXPECT_FALSE(w.query.Active());
    EXPECT_EQ(w.grid.RecordCount(), 0);
}

// Under another workstation's lock a list refreshed as the first action is not read: it
// says so under its rows and in the count (not "no rows") until it is read again. A detail
// list whose master moves meanwhile is not read either: it says so, it is told after the
// move (unless the clerk was told of the same wait), and it follows its master again.
TEST_F(RefreshDataTest, AListTheLockKeptFromBeingReadSaysSoUntilReadAgain) {
    const QString notRead = QStringLiteral("Lista nie została odczytana z bazy danych.");
    Wired w;
    QStatusBar status;
    w.rd.SetStatusIlosc(&status);
    TxDataSet detail;
    TXDBGrid detailGrid;
    detail.AddGrid(&detailGrid);
    detail.SetMasterSource(&w.query);
    detail.SetSql(QStringLiteral("SELECT * FROM KONTRAHENCI WHERE id_knt = :id_knt"));
    db().setBusyTimeout(100);
    platform::db::Connection other;
    const auto lock = [&] {
        platform::db::forgetBusyWait();
        other.open(home.file(QStringLiteral("db/maszyny.mdb")));
        other.executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
    };
    const auto unlock = [&] {
        other.close();
        platform::db::forgetBusyWait();
    };

    lock();
    EXPECT_THROW(w.rd.Refresh(false), platform::db::DbError);
    EXPECT_FALSE(w.query.Active());
    EXPECT_TRUE(w.query.NotRead());
    EXPECT_EQ(w.query.ReadFailure(), core::DatabaseBusyMessage);
    EXPECT_EQ(w.grid.Notice(), notRead);
    EXPECT_EQ(status.currentMessage(), QStringLiteral(" Lista nie została odczytana"));
    unlock();
    w.rd.Refresh(false);
    EXPECT_FALSE(w.query.NotRead());
    EXPECT_EQ(w.grid.Notice(), QString());
    EXPECT_EQ(status.currentMessage(), QStringLiteral(" Znaleziono 7 rekordów"));

    detail.Open();
    ASSERT_EQ(detail.RecordCount(), 1);
    lock();
    w.query.SetRecNo(2);
    EXPECT_TRUE(detail.NotRead());
    EXPECT_EQ(detailGrid.Notice(), notRead);
    EXPECT_TRUE(alerts.empty()) << "told inside the move";
    QCoreApplication::processEvents();
    // Told as the list's caller tells a failed read: by its cause.
    ASSERT_EQ(alertTexts(), QStringList{core::DatabaseBusyMessage});
    EXPECT_EQ(alerts[0].kind, core::AlertWarning);
    // Another action under the lock: the list's caller tells the busy database, and the
    // detail that the list's closing left unread is not told of the same wait again.
    alerts.clear();
    platform::db::forgetBusyWait();
    try {
        w.rd.Refresh(false);
        ADD_FAILURE() << "read under the lock";
    } catch (const std::exception& e) {
        core::ShowFailure(e);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(alertTexts(), QStringList{core::DatabaseBusyMessage});
    EXPECT_TRUE(detail.NotRead());
    unlock();
    w.rd.Refresh(false);
    EXPECT_TRUE(detail.Active());
    EXPECT_EQ(detail.FieldText(QStringLiteral("id_knt")),
              w.query.FieldText(QStringLiteral("id_knt")));
    EXPECT_EQ(detailGrid.Notice(), QString());
}

// The minute's refresh (TimedRefresh) reads nothing while nothing changed; after another
// workstation's write it shows the new rows once all are read, the current record kept; under
// another workstation's lock it gives up after a short try, keeps the rows shown, tells
// nobody and reads at its next minute.
TEST_F(RefreshDataTest, ATimedRefreshReadsAfterAWriteAndNeverTellsALock) {
    Wired w;
    w.rd.Requery(-1);
    ASSERT_EQ(ids(w).size(), 7);
    w.query.SetRecNo(3);
    const int current = w.query.FieldAsInteger(QStringLiteral("id_knt"));
    int reads = 0;
    QObject::connect(&w.query, &TxDataSet::AfterOpen, [&reads] { ++reads; });
    const auto minute = [&w] {
        TimedRefresh(&w.rd, [&w] { w.rd.Requery(0); });
        while (w.query.Fetching())
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    };
    minute();
    EXPECT_EQ(reads, 0);

    platform::db::Connection other;
    other.open(home.file(QStringLiteral("db/maszyny.mdb")));
    other.execute(QStringLiteral("INSERT INTO KONTRAHENCI (NAZWA_KNT) VALUES ('Nowy')"));
    minute();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(ids(w).size(), 8);
    EXPECT_EQ(w.query.FieldAsInteger(QStringLiteral("id_knt")), current);

    other.execute(QStringLiteral("INSERT INTO KONTRAHENCI (NAZWA_KNT) VALUES ('Drugi')"));
    other.executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
    alerts.clear();
    // The connection's own wait made ten minutes long: the refresh, which tries briefly, ends
    // far sooner than that however busy the machine, one that waited as long would not.
    db().setBusyTimeout(600000);
    QElapsedTimer tried;
    tried.start();
    minute();
    EXPECT_LT(tried.elapsed(), 300000);
    db().setBusyTimeout(platform::db::Connection::DefaultBusyTimeoutMs);
    EXPECT_TRUE(alerts.empty()) << alertTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ids(w).size(), 8);
    EXPECT_FALSE(w.query.NotRead());
    EXPECT_EQ(w.grid.Notice(), QString());
    EXPECT_FALSE(w.rd.UnchangedSinceRead());
    other.executeScript(QStringLiteral("COMMIT"));
    minute();
    EXPECT_EQ(ids(w).size(), 9);
    EXPECT_EQ(w.query.FieldAsInteger(QStringLiteral("id_knt")), current);
}

// Another workstation committing one write after another, the next holding the lock across
// several of the minute's brief tries: the refresh after one of its writes, begun while the
// next holds the lock, tries the statement that met it again and ends with the new rows,
// telling nobody. The lock goes once the refresh has tried three times (the sleeps its waits
// asked for add up to more than two tries), and the refresh's give-up is counted rather than
// timed, so that a loaded machine neither lets go sooner nor gives up later.
TEST_F(RefreshDataTest, ATimedRefreshGetsThroughASteadyWriter) {
    Wired w;
    w.rd.Requery(-1);
    ASSERT_EQ(ids(w).size(), 7);
    const zelmtest::CountedTime time;
    const zelmtest::SleepsAsked sleeps;
    const std::thread::id refreshing = std::this_thread::get_id();
    // What the refresh's waits slept, asked for: one try asks for TryMs at most.
    const auto refreshSlept = [refreshing](const std::vector<zelmtest::SleepsAsked::Sleep>& asked) {
        int ms = 0;
        for (const zelmtest::SleepsAsked::Sleep& sleep : asked)
            ms += sleep.thread == refreshing ? sleep.ms : 0;
        return ms;
    };
    const auto triedThrice = [&refreshSlept](const auto& asked) {
        return refreshSlept(asked) > 2 * TimedRead::TryMs;
    };
    std::atomic<bool> stop{false};
    std::atomic<int> committed{0};
    std::atomic<bool> locked{false};
    std::atomic<bool> failed{false};
    std::atomic<bool> letGo{false};
    std::thread writer([&] {
        sqlite3* other = nullptr;
        sqlite3_open(QFile::encodeName(home.file(QStringLiteral("db/maszyny.mdb"))).constData(),
                     &other);
        platform::db::registerPolishText(other);
        platform::db::waitForLocksInShortSteps(other, 10000);
        for (int write = 0; write < 2 && !failed; ++write) {
            if (sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK ||
                sqlite3_exec(other, "INSERT INTO KONTRAHENCI (NAZWA_KNT) VALUES ('Nowy')", nullptr,
                             nullptr, nullptr) != SQLITE_OK) {
                failed = true;
                break;
            }
            locked = committed > 0;
            // The second write's lock is held until the refresh has tried again under it.
            if (write > 0) {
                sleeps.waitUntil([&](const auto& asked) { return stop || triedThrice(asked); });
                letGo = triedThrice(sleeps.all());
            }
            if (sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
                ++committed;
            else
                failed = true;
            locked = false;
        }
        sqlite3_close(other);
    });
    // After one commit, in the lock of the next.
    QElapsedTimer guard;
    guard.start();
    while (!locked && !failed && guard.elapsed() < 60000)
        std::this_thread::yield();
    if (!locked) {
        stop = true;
        sleeps.wake();
        writer.join();
        FAIL() << (failed ? "the other workstation's write failed"
                          : "the other workstation never took its second lock");
    }
    alerts.clear();
    TimedRefresh(&w.rd, [&w] { w.rd.Requery(0); });
    while (w.query.Fetching() && guard.elapsed() < 120000)
        QCoreApplication::processEvents();
    const bool read = !w.query.Fetching();
    stop = true;
    sleeps.wake();
    writer.join();
    ASSERT_TRUE(read) << "the refresh never ended";
    ASSERT_FALSE(failed) << "the other workstation's write failed";
    EXPECT_TRUE(letGo) << "the refresh did not try again under the lock";
    EXPECT_EQ(committed, 2);
    EXPECT_FALSE(w.query.KeptEarlierRows());
    EXPECT_FALSE(w.query.NotRead());
    EXPECT_EQ(ids(w).size(), 9);
    EXPECT_TRUE(alerts.empty()) << alertTexts().join(QLatin1Char('|')).toStdString();
}

// A damaged page among the first rows a list reads leaves it not read, however it was read:
// refreshed by an action (whose caller tells the failure) or following its master's move
// (told after the move). Either way the clerk is told the same: the cause alone.
TEST_F(RefreshDataTest, AFirstReadThatFailsIsToldByItsCauseWhereverItHappens) {
    db().executeScript(QStringLiteral(
        "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 300) "
        "INSERT INTO KONTRAHENCI (KOD_KNT, NAZWA_KNT) "
        "SELECT printf('K%04d', n), printf('Firma %04d ', n) || hex(zeroblob(40)) FROM s;"));
    const QString notRead = QStringLiteral("Lista nie została odczytana z bazy danych.");
    Wired w;
    w.rd.Refresh(false);
    w.query.FetchAll();
    TxDataSet detail;
    TXDBGrid detailGrid;
    detail.AddGrid(&detailGrid);
    detail.SetMasterSource(&w.query);
    detail.SetSql(
        QStringLiteral("SELECT * FROM KONTRAHENCI WHERE id_knt >= :id_knt ORDER BY id_knt"));
    detail.Open();
    ASSERT_GT(detail.RecordCount(), 300);
    const QByteArray sound = zelmtest::DamageTableMiddle(db(), QStringLiteral("KONTRAHENCI"));

    try {
        w.rd.Refresh(false);
        ADD_FAILURE() << "read a damaged list";
    } catch (const std::exception& e) {
        core::ShowFailure(e);
    }
    EXPECT_TRUE(w.query.NotRead());
    EXPECT_EQ(w.grid.Notice(), notRead);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].text.contains(QStringLiteral("jest uszkodzony")))
        << alerts[0].text.toStdString();

    // The master list (the first rows are sound) read again, then moved: its detail is not
    // read and is told so after the move, in the same words.
    zelmtest::RewriteFile(db(), sound);
    w.rd.Refresh(false);
    w.query.FetchAll();
    detail.Open();
    detail.FetchAll();
    zelmtest::DamageTableMiddle(db(), QStringLiteral("KONTRAHENCI"));
    // The move is the clerk's next action: its cause is told again.
    platform::db::forgetBusyWait();
    w.query.SetRecNo(2);
    EXPECT_TRUE(detail.NotRead());
    EXPECT_EQ(detailGrid.Notice(), notRead);
    EXPECT_EQ(alerts.size(), 1u) << "told inside the move";
    QCoreApplication::processEvents();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1].text, alerts[0].text);
    EXPECT_EQ(alerts[1].kind, alerts[0].kind);
    zelmtest::RewriteFile(db(), sound);
}

TEST_F(RefreshDataTest, RefreshAndLocate) {
    Wired w;
    // A closed list refreshes onto its first record, whatever the id.
    RefreshAndLocate(&w.rd, QStringLiteral("4"));
    EXPECT_EQ(w.query.FieldAsInteger(QStringLiteral("id_knt")), 1);

    RefreshAndLocate(&w.rd, QStringLiteral("4"));
    EXPECT_EQ(w.query.FieldAsInteger(QStringLiteral("id_knt")), 4);

    RefreshAndLocate(&w.rd, QStringLiteral("0"));
    EXPECT_EQ(w.query.FieldAsInteger(QStringLiteral("id_knt")), 4);

    RefreshAndLocate(&w.rd, QStringLiteral("abc"));
    EXPECT_EQ(w.query.FieldAsInteger(QStringLiteral("id_knt")), 1);

    // Another negative id on an open list does nothing, not even a refresh.
    w.query.SetRecNo(2);
    w.edit.setText(QStringLiteral("zb"));
    RefreshAndLocate(&w.rd, QStringLiteral("-5"));
    EXPECT_EQ(w.query.RecordCount(), 7);
    EXPECT_EQ(w.query.FieldAsInteger(QStringLiteral("id_knt")), 2);
}

TEST(RefreshDataCount, PluralEndings) {
    const std::pair<int, const char*> cases[] = {
        {0, " Znaleziono 0 rekordów"},     {1, " Znaleziono 1 rekord"},
        {2, " Znaleziono 2 rekordy"},      {3, " Znaleziono 3 rekordy"},
        {4, " Znaleziono 4 rekordy"},      {5, " Znaleziono 5 rekordów"},
        {11, " Znaleziono 11 rekordów"},   {12, " Znaleziono 12 rekordów"},
        {14, " Znaleziono 14 rekordów"},   {21, " Znaleziono 21 rekordów"},
        {22, " Znaleziono 22 rekordy"},    {101, " Znaleziono 101 rekordów"},
        {112, " Znaleziono 112 rekordów"}, {1024, " Znaleziono 1024 rekordy"},
    };
    for (const auto& [count, text] : cases)
        EXPECT_EQ(TxRefreshData::CountText(count), QString::fromUtf8(text)) << count;
}

TEST_F(RefreshDataTest, TheCountGoesWhereTheStatusBarShowsIt) {
    Wired w;
    TXStatusBar panels;
    panels.AddPanel(100);
    panels.AddPanel(0);
    w.rd.SetStatusIlosc(&panels);
    w.rd.SetPanelNr(1);
    w.rd.Requery(-1);
    EXPECT_EQ(panels.PanelText(1), QStringLiteral(" Znaleziono 7 rekordów"));
    EXPECT_EQ(panels.PanelText(0), QString());

    w.edit.setText(QStringLiteral("ab"));
    w.rd.SetPanelNr(2);  // no such panel: nowhere
    w.rd.Requery(-1);
    EXPECT_EQ(panels.PanelText(1), QStringLiteral(" Znaleziono 7 rekordów"));

    panels.SetSimplePanel(true);
    w.rd.Requery(-1);
    EXPECT_EQ(panels.SimpleText(), QStringLiteral(" Znaleziono 3 rekordy"));

    QStatusBar plain;
    w.rd.SetStatusIlosc(&plain);
    w.edit.setText(QStringLiteral("zb"));
    w.rd.Requery(-1);
    EXPECT_EQ(plain.currentMessage(), QStringLiteral(" Znaleziono 1 rekord"));
}

TEST_F(RefreshDataTest, FrozenConditions) {
    Wired w;
    QListWidget descriptions;
    w.rd.SetConditionsList(&descriptions);
    w.rd.SetCharBeforeLike(QStringLiteral("%"));  // frozen conditions always start with
    w.edit.setText(QStringLiteral("ab"));
    w.rd.AddCondition();
    w.combo.setCurrentIndex(0);
    w.edit.setText(QStringLiteral("  "));
    w.rd.AddCondition();  // blanks freeze nothing
    ASSERT_EQ(w.rd.UserConditions(), QStringList{QStringLiteral("UCASE(nazwa_knt) LIKE 'AB%'")});
    ASSERT_EQ(descriptions.count(), 1);
    EXPECT_EQ(descriptions.item(0)->text(), QStringLiteral("Nazwa zaczyna się od ab"));

    w.edit.setText(QStringLiteral("abx"));
    w.rd.AddCondition();
    w.edit.clear();
    w.rd.Requery(-1);
    EXPECT_EQ(ids(w), QList<int>{7});

    w.rd.DeleteCondition(1);
    w.rd.DeleteCondition(-1);
    w.rd.DeleteCondition(7);
    EXPECT_EQ(descriptions.count(), 1);
    w.rd.Requery(-1);
    EXPECT_EQ(ids(w), (QList<int>{2, 3, 7}));

    w.rd.ClearConditions();
    EXPECT_TRUE(w.rd.UserConditions().isEmpty());
    EXPECT_EQ(descriptions.count(), 0);
    w.rd.Requery(-1);
    EXPECT_EQ(w.query.RecordCount(), 7);
}

TEST_F(RefreshDataTest, AggregatesOverTheSameConditions) {
    Wired w;
    TxDataSet aggs;
    w.rd.SetAggsQuery(&aggs);
    w.rd.SetCalculateAggs(true);
    w.rd.SetAggregates({QStringLiteral("SUM(id_knt)"), QStringLiteral("COUNT(*)")});
    w.rd.AggsConditions() << QStringLiteral("id_knt < 6");
    w.edit.setText(QStringLiteral("ab"));
    EXPECT_EQ(w.rd.AggregateStatement(),
              QStringLiteral("SELECT SUM(id_knt) AS AG0,COUNT(*) AS AG1 FROM qKontrahenci WHERE "
                             "(UCASE(nazwa_knt) LIKE 'AB%') AND (id_knt < 6)"));
    w.rd.Requery(-1);
    // Rows 2, 3 and 7 match the search; the aggregates leave out 7.
    EXPECT_EQ(w.rd.AggregateValues(), (QStringList{QStringLiteral("5"), QStringLiteral("2")}));
    EXPECT_FALSE(aggs.Active());
    EXPECT_EQ(w.query.RecordCount(), 3);

    w.rd.SetCalculateAggs(false);
    w.edit.setText(QStringLiteral("zb"));
    w.rd.Requery(-1);
    EXPECT_EQ(w.rd.AggregateValues(), (QStringList{QStringLiteral("5"), QStringLiteral("2")}));
}

}  // namespace

namespace {

// The ids of a dataset's rows, in their order.
QList<int> datasetIds(const TxDataSet& query) {
    QList<int> list;
    for (int row = 0; row < query.RecordCount(); ++row)
        list << query.Text(row, QStringLiteral("id_knt")).toInt();
    return list;
}

}  // namespace

// A restricted list: whatever opens its dataset (an Open of the statement it was declared
// with, its master's move, a refresh) reads it through its component, with the restriction
// read at that moment; a restriction that cannot be read leaves it not read, and whatever is
// built from the component meanwhile reads nothing.
TEST_F(RefreshDataTest, ARestrictedListIsNeverReadWithoutItsRestriction) {
    // The master's rows give the detail its lowest id: 2, then 5.
    TxDataSet master;
    master.SetSql(QStringLiteral("SELECT 2 AS LOW UNION ALL SELECT 5 ORDER BY 1"));
    Wired w;
    w.query.SetMasterSource(&master);
    w.rd.AddConditions() << QStringLiteral("id_knt >= :LOW");
    w.query.SetSql(QStringLiteral("SELECT * FROM qKontrahenci"));
    QString allowed = QStringLiteral("id_knt in (2, 3, 6)");
    std::optional<platform::db::DbError> failure;
    int restrictionReads = 0;
    w.rd.SetRestriction(QStringLiteral("test"), [&] {
        ++restrictionReads;
        if (failure)
            throw *failure;
        return QStringList{allowed};
    });

    // The declared statement never runs: the list is read by its component.
    master.Open();
    w.query.Open();
    EXPECT_EQ(datasetIds(w.query), (QList<int>{2, 3, 6}));
    EXPECT_EQ(restrictionReads, 1);
    EXPECT_TRUE(w.query.Sql().contains(allowed));

    // The master's move reads the restriction again.
    allowed = QStringLiteral("id_knt in (3, 7)");
    master.SetCurrentRow(1);
    EXPECT_EQ(datasetIds(w.query), QList<int>{7});
    EXPECT_EQ(restrictionReads, 2);

    // Not read: the list says so, with the cause, on every path; nothing built meanwhile
    // reads a row.
    failure = platform::db::DbError(QStringLiteral("database disk image is malformed"), QString(),
                                    SQLITE_CORRUPT);
    EXPECT_THROW(w.rd.Refresh(true), platform::db::DbError);
    EXPECT_TRUE(w.query.NotRead());
    EXPECT_EQ(w.grid.RecordCount(), 0);
    EXPECT_EQ(db().select(w.rd.MainStatement(), {{QStringLiteral(":LOW"), 0}}).rows.size(), 0u);
    master.SetCurrentRow(0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.query.NotRead());
    EXPECT_EQ(restrictionReads, 4);
    EXPECT_THROW(w.query.Open(), platform::db::DbError);
    EXPECT_TRUE(w.query.NotRead());
    // Cured, the next move reads it with its restriction.
    failure.reset();
    master.SetCurrentRow(1);
    EXPECT_FALSE(w.query.NotRead());
    EXPECT_EQ(datasetIds(w.query), QList<int>{7});
}
