/*
 * Checks the SQL functions that registerJetFunctions adds to an SQLite connection, and the C++
 * helpers for Jet values, against expected results. The database tests open a fresh in-memory
 * database, send a statement through run() and compare the one text it gives back, so a value and
 * an error message are checked in the same way. Two of them work out their reference while
 * running: upper casing is held against QString, and the hand-written date reader against the
 * general one. The decimal separator lies outside the database and outlives a test; the tables
 * here are written for a comma, so a test that changes it has to put it back. The JetValue tests
 * call the helpers directly and need no database.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock/ProgramClock.h"
#include "platform/db/JetCollation.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValue.h"
#include "platform/db/SystemFormats.h"

using namespace platform::db;

namespace {

// The first column of the first row as text ("NULL" for NULL), or the error message.
struct Outcome {
    // True only when the first step returned a row; a statement that fails to compile, fails while
    // running or yields no row leaves it false.
    bool ok = false;
    std::string text;
};

// SQL functions belong to the connection they are registered on, so SetUp registers them anew for
// the database of each test. Tables made by one test are gone in the next.
class JetFunctions : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(sqlite3_open(":memory:", &m_db), SQLITE_OK);
        registerJetFunctions(m_db);
        registerPolishText(m_db);
    }
    // sqlite3_close refuses to close a connection that still has unfinalized statements, so run()
    // and the tests that prepare their own must finalize them.
    void TearDown() override { sqlite3_close(m_db); }

    // An error can arise at two points: on prepare, for bad SQL or an unknown function, and on
    // step, when a function rejects its arguments. Both end as ok = false with SQLite's message in
    // text, so callers need not tell them apart.
    Outcome run(const char* sql) const {
        sqlite3_stmt* stmt = nullptr;
        // A failed prepare sets stmt to null, so returning here leaves nothing to finalize.
        if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            return {false, sqlite3_errmsg(m_db)};
        }
        Outcome out;
        // One step is enough because only the first row is reported; later rows are dropped by the
        // finalize below.
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            out.ok = true;
            // NULL has to be tested first: sqlite3_column_text returns a null pointer for it, and
            // a std::string must not be built from one. The text 'NULL' and a real NULL look the
            // same in the outcome.
            out.text = sqlite3_column_type(stmt, 0) == SQLITE_NULL
                           ? "NULL"
                           : reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        } else {
            out.text = sqlite3_errmsg(m_db);
        }
        // Comes after text has been filled, since finalizing frees the column text and may change
        // the connection's error message; out holds its own copy by now.
        sqlite3_finalize(stmt);
        return out;
    }

    // ASSERT_EQ returns from this helper only. A failing script marks the test as failed, but the
    // test body carries on with its next statement.
    void exec(const char* sql) const {
        ASSERT_EQ(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(m_db);
    }

    // Starts as null because gtest calls TearDown even when SetUp has failed, and sqlite3_close
    // does nothing when given null.
    sqlite3* m_db = nullptr;
};

// A statement and the text run() should give for it. DateTextForm reuses the struct with a plain
// date text, not SQL, in the sql field.
struct SqlCase {
    const char* sql;
    const char* expected;
};

TEST_F(JetFunctions, ReturnJetResults) {
    // Dates count days from 1899-12-30, so 45356.5 is noon on 2024-03-05. Weeks begin on Sunday
    // unless a further argument of 2 picks Monday: from Saturday 2024-03-09 to Sunday 2024-03-10
    // 'ww' counts 1 by default and 0 with Monday. A day of 0 in jet_dateserial is the last day of
    // the month before, so (2024, 1, -1) is 2023-12-30. jet_cat skips NULL unless every argument
    // is NULL: 'a', NULL, 2.5, 3.0, 7 join as a, 2,5, 3 and 7 into a2,537.
    const SqlCase cases[] = {
        // Dates in and out.
        {"SELECT jet_cdate('05.03.2024')", "2024-03-05"},
        {"SELECT jet_cdate(45356.5)", "2024-03-05 12:00:00"},
        {"SELECT jet_datevalue('2024-03-05 14:30:00')", "2024-03-05"},
        {"SELECT jet_timevalue('2024-03-05 14:30:00')", "1899-12-30 14:30:00"},
        {"SELECT jet_year(NULL)", "NULL"},
        {"SELECT jet_month('2024-03-05')", "3"},
        {"SELECT jet_hour('14:30')", "14"},
        {"SELECT jet_weekday('2024-03-10')", "1"},
        {"SELECT jet_weekday('2024-03-10', 2)", "7"},
        // DatePart.
        {"SELECT jet_datepart('q', '2024-08-15')", "3"},
        {"SELECT jet_datepart('Q', '2024-12-31')", "4"},
        {"SELECT jet_datepart('y', '2024-03-01')", "61"},
        {"SELECT jet_datepart('w', '2024-03-05')", "3"},
        {"SELECT jet_datepart('w', '2024-03-05', 2)", "2"},
        {"SELECT jet_datepart('ww', '2024-01-01', 2)", "1"},
        {"SELECT jet_datepart('ww', '2024-01-07')", "2"},
        {"SELECT jet_datepart('ww', '2024-01-07', 2)", "1"},
        {"SELECT jet_datepart('ww', '2024-12-31')", "53"},
        {"SELECT jet_datepart('ww', '2021-01-01', 2, 2)", "53"},
        {"SELECT jet_datepart('n', '2024-03-05 14:30:15')", "30"},
        {"SELECT jet_datepart('yyyy', NULL)", "NULL"},
        // DateAdd keeps to the last day of a shorter month.
        {"SELECT jet_dateadd('m', 1, '2024-01-31')", "2024-02-29"},
        {"SELECT jet_dateadd('m', 1, '2023-01-31')", "2023-02-28"},
        {"SELECT jet_dateadd('q', -1, '2024-05-31')", "2024-02-29"},
        {"SELECT jet_dateadd('yyyy', 1, '2024-02-29')", "2025-02-28"},
        {"SELECT jet_dateadd('d', 1, '2024-12-31 10:00:00')", "2025-01-01 10:00:00"},
        {"SELECT jet_dateadd('ww', 2, '2024-03-05')", "2024-03-19"},
        {"SELECT jet_dateadd('h', 15, '2024-03-05 10:00')", "2024-03-06 01:00:00"},
        {"SELECT jet_dateadd('n', -30, '2024-03-05')", "2024-03-04 23:30:00"},
        // DateDiff counts boundaries crossed.
        {"SELECT jet_datediff('yyyy', '2023-12-31', '2024-01-01')", "1"},
        {"SELECT jet_datediff('q', '2024-03-31', '2024-04-01')", "1"},
        {"SELECT jet_datediff('m', '2024-01-31', '2024-02-01')", "1"},
        {"SELECT jet_datediff('d', '2024-03-05 23:00', '2024-03-06 01:00')", "1"},
        {"SELECT jet_datediff('d', '2024-03-10', '2024-03-05')", "-5"},
        {"SELECT jet_datediff('w', '2024-03-01', '2024-03-14')", "1"},
        {"SELECT jet_datediff('ww', '2024-03-09', '2024-03-10')", "1"},
        {"SELECT jet_datediff('ww', '2024-03-09', '2024-03-10', 2)", "0"},
        {"SELECT jet_datediff('h', '2024-03-05 10:59', '2024-03-05 11:00')", "1"},
        {"SELECT jet_datediff('n', '2024-03-05 23:59:59', '2024-03-06')", "1"},
        // DateSerial rolls months and days over.
        {"SELECT jet_dateserial(2024, 13, 1)", "2025-01-01"},
        {"SELECT jet_dateserial(2024, 0, 15)", "2023-12-15"},
        {"SELECT jet_dateserial(2024, 3, 0)", "2024-02-29"},
        {"SELECT jet_dateserial(2024, 1, -1)", "2023-12-30"},
        {"SELECT jet_dateserial(24, 2, 30)", "2024-03-01"},
        // Format of dates.
        {"SELECT jet_format('2024-03-05 14:07:09', 'yyyy-mm-dd hh:nn:ss')", "2024-03-05 14:07:09"},
        {"SELECT jet_format('2024-03-05 14:07:09', 'hh:mm')", "14:07"},
        {"SELECT jet_format('2024-03-05', 'd.m.yy')", "5.3.24"},
        {"SELECT jet_format('2024-03-05', 'mmmm yyyy')", "marzec 2024"},
        {"SELECT jet_format('2024-03-05', 'Long Date')", "5 marca 2024"},
        {"SELECT jet_format('2024-03-05 14:07:09', 'Short Date')", "2024-03-05"},
        {"SELECT jet_format('2024-03-05 14:07:09', 'Short Time')", "14:07"},
        {"SELECT jet_format('2024-03-05 14:07:09', 'Long Time')", "14:07:09"},
        {"SELECT jet_format(45356, 'yyyy-mm-dd')", "2024-03-05"},
        {"SELECT jet_format('2024-03-05')", "2024-03-05"},
        {"SELECT jet_format(NULL, '0')", "NULL"},
        // Format of numbers.
        {"SELECT jet_format(1234.5, '#,##0.00')", "1 234,50"},
        {"SELECT jet_format(1234.567, '0.00')", "1234,57"},
        {"SELECT jet_format(1.005, '0.00')", "1,01"},
        {"SELECT jet_format(2.5, '0')", "3"},
        {"SELECT jet_format(3.14159, '0.##')", "3,14"},
        {"SELECT jet_format(-5, '0;(0)')", "(5)"},
        {"SELECT jet_format(1234.5, 'Fixed')", "1234,50"},
        {"SELECT jet_format(-1234.5, 'Standard')", "-1 234,50"},
        {"SELECT jet_format(0.125, 'Percent')", "12,50%"},
        {"SELECT jet_format('12,5', '0.00')", "12,50"},
        {"SELECT jet_format(2.5)", "2,5"},
        {"SELECT jet_format('abc', '0.00')", "abc"},
        // Logic.
        {"SELECT jet_iif(1 = 1, 'a', 'b')", "a"},
        {"SELECT jet_iif(NULL, 'a', 'b')", "b"},
        {"SELECT jet_iif('Prawda', 'a', 'b')", "a"},
        {"SELECT jet_isnull(NULL)", "-1"},
        {"SELECT jet_isnull('')", "0"},
        {"SELECT jet_isnumeric('12,5')", "-1"},
        {"SELECT jet_isnumeric('12.5')", "0"},
        {"SELECT jet_isnumeric(NULL)", "0"},
        {"SELECT jet_nz(NULL)", ""},
        {"SELECT jet_nz(NULL, 0)", "0"},
        {"SELECT jet_nz('x', 'y')", "x"},
        {"SELECT jet_strcomp('abc', 'ABC')", "1"},
        {"SELECT jet_strcomp('abc', 'ABC', 1)", "0"},
        {"SELECT jet_strcomp('lody', 'łódź', 1)", "-1"},
        {"SELECT jet_strcomp(NULL, 'a')", "NULL"},
        // Text, Polish letters included.
        {"SELECT jet_ucase('zażółć gęślą jaźń')", "ZAŻÓŁĆ GĘŚLĄ JAŹŃ"},
        {"SELECT jet_lcase('ZAŻÓŁĆ GĘŚLĄ JAŹŃ')", "zażółć gęślą jaźń"},
        {"SELECT jet_ucase(NULL)", "NULL"},
        {"SELECT jet_cat('[', jet_trim('  a b  '), '|', jet_ltrim('  a '), '|', "
         "jet_rtrim('  a '), ']')",
         "[a b|a |  a]"},
        {"SELECT jet_len('źdźbło')", "6"},
        {"SELECT jet_len(NULL)", "NULL"},
        {"SELECT jet_left('źdźbło', 3)", "źdź"},
        {"SELECT jet_right('źdźbło', 2)", "ło"},
        {"SELECT jet_mid('zażółć', 3, 2)", "żó"},
        {"SELECT jet_mid('zażółć', 4)", "ółć"},
        {"SELECT jet_mid('abc', 10)", ""},
        {"SELECT jet_instr('gęślą jaźń', 'ą')", "5"},
        {"SELECT jet_instr(4, 'abcabc', 'b')", "5"},
        {"SELECT jet_instr('ŻÓŁW', 'żół')", "0"},
        {"SELECT jet_instr(1, 'ŻÓŁW', 'żół', 1)", "1"},
        {"SELECT jet_replace('a-b-c', '-', '+')", "a+b+c"},
        {"SELECT jet_cat('[', jet_space(3), ']')", "[   ]"},
        {"SELECT jet_val(' 12.5 kg')", "12.5"},
        {"SELECT jet_val('1 615 198th Street')", "1615198"},
        {"SELECT jet_val('12,5')", "12"},
        {"SELECT jet_val('-3e2x')", "-300"},
        {"SELECT jet_val('&HFFFF')", "-1"},
        {"SELECT jet_val('abc')", "0"},
        // Conversions and arithmetic.
        {"SELECT jet_cstr(2.5)", "2,5"},
        {"SELECT jet_cstr(3.0)", "3"},
        {"SELECT jet_clng(2.5)", "2"},
        {"SELECT jet_clng(3.5)", "4"},
        {"SELECT jet_clng(-2.5)", "-2"},
        {"SELECT jet_clng('12,5')", "12"},
        {"SELECT jet_cint(32767.4)", "32767"},
        {"SELECT jet_cdbl('12,50')", "12.5"},
        {"SELECT jet_cdbl('12.50')", "12.5"},
        {"SELECT jet_csng(0.1)", "0.1"},
        {"SELECT jet_ccur('1,23456')", "1.2346"},
        {"SELECT jet_int(-2.5)", "-3"},
        {"SELECT jet_fix(-2.5)", "-2"},
        {"SELECT jet_int(2.7)", "2"},
        {"SELECT jet_fix('-7,9')", "-7"},
        {"SELECT jet_round(2.5)", "2"},
        {"SELECT jet_round(3.5)", "4"},
        {"SELECT jet_round(-2.5)", "-2"},
        {"SELECT jet_round(0.125, 2)", "0.12"},
        {"SELECT jet_round(2.355, 2)", "2.36"},
        {"SELECT jet_abs(-3)", "3"},
        {"SELECT jet_abs(-2.5)", "2.5"},
        {"SELECT jet_sgn(-0.1)", "-1"},
        {"SELECT jet_str(5)", " 5"},
        {"SELECT jet_str(2.5)", " 2.5"},
        {"SELECT jet_str(-2.5)", "-2.5"},
        // The layer's helpers.
        {"SELECT jet_cat('a', NULL, 2.5, 3.0, 7)", "a2,537"},
        {"SELECT jet_cat(NULL, '')", ""},
        {"SELECT jet_cat(NULL, NULL)", "NULL"},
        {"SELECT jet_idiv(7, 2)", "3"},
        {"SELECT jet_idiv(-7, 2)", "-3"},
        {"SELECT jet_idiv(7.5, 2)", "4"},
        {"SELECT jet_idiv(6.5, 2.5)", "3"},
        {"SELECT jet_idiv(NULL, 2)", "NULL"},
        {"SELECT jet_tonum('12,50')", "12.5"},
        {"SELECT jet_tonum('12.50')", "12.5"},
        {"SELECT typeof(jet_tonum(' 42 '))", "integer"},
        {"SELECT jet_tonum('')", "NULL"},
        {"SELECT jet_tonum('True')", "-1"},
        {"SELECT jet_todate('05.03.2024')", "2024-03-05"},
        {"SELECT jet_todate('2024-03-05T14:30')", "2024-03-05 14:30:00"},
        {"SELECT jet_todate(45356.75)", "2024-03-05 18:00:00"},
        {"SELECT jet_todate('')", "NULL"},
        {"SELECT jet_tobool('Tak')", "-1"},
        {"SELECT jet_tobool('FAŁSZ')", "0"},
        {"SELECT jet_tobool('')", "0"},
        {"SELECT jet_tobool(NULL)", "0"},
        {"SELECT jet_tobool(5)", "-1"},
        {"SELECT jet_tobool('2,5')", "-1"},
        {"SELECT jet_totext(2.5)", "2,5"},
        {"SELECT typeof(jet_totext(12))", "text"},
        {"SELECT jet_totext(NULL)", "NULL"},
    };
    for (const SqlCase& c : cases) {
        const Outcome out = run(c.sql);
        // When a function fails unexpectedly, text holds SQLite's message, so it is printed here
        // with the statement. The checks are not fatal and the rest of the table still runs.
        EXPECT_TRUE(out.ok) << c.sql << ": " << out.text;
        EXPECT_EQ(out.text, c.expected) << c.sql;
    }
}

// UCASE works on the text's bytes where it can; every answer must be QString::toUpper's:
// each character of the BMP, characters whose upper case is longer (ß, ligatures), others
// outside the BMP, and text that is not valid UTF-8.
TEST_F(JetFunctions, UCaseAnswersAsQStringDoes) {
    // The checks at the end pick results by position (0, 2, 3 and 7), so these eight entries must
    // keep their order and further values belong after them. "\xef\xbb\xbf" and "a" are separate
    // literals because a hex escape would otherwise swallow the a as another digit.
    std::vector<QByteArray> values = {"straße",
                                      "ﬁlet",
                                      "zażółć ﬀ",
                                      "\xf0\x90\x90\xa8x",
                                      "ab\xc3",
                                      "\xc3(",
                                      "\xef\xbb\xbf"
                                      "a",
                                      ""};
    // The counter is wider than 16 bits because a char16_t could never reach 0x10000 and the loop
    // would not end. Starting at 1 keeps NUL characters out of the texts.
    for (char32_t cp = 1; cp < 0x10000; ++cp) {
        // Surrogates are halves of a pair, not characters, and have no valid UTF-8 form of their
        // own. The leading a puts ASCII before each character, so U+FEFF is met inside a text here
        // and at the start of one in the fixed list.
        if (cp < 0xD800 || cp > 0xDFFF)
            values.push_back((QStringLiteral("a") + QChar(static_cast<char16_t>(cp))).toUtf8());
    }
    // SQLite numbers the rows upwards as they are inserted, so ORDER BY n later returns them in
    // the order of values.
    exec("CREATE TABLE u (n INTEGER PRIMARY KEY, v TEXT)");
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(m_db, "INSERT INTO u (v) VALUES (?)", -1, &stmt, nullptr),
              SQLITE_OK);
    for (const QByteArray& v : values) {
        // SQLITE_STATIC means SQLite keeps the pointer without copying, so values must not change
        // while the statement uses it. The explicit length binds broken UTF-8 byte for byte. An
        // empty QByteArray still has a non-null data pointer, so it is stored as empty text and
        // not as NULL.
        sqlite3_bind_text(stmt, 1, v.constData(), static_cast<int>(v.size()), SQLITE_STATIC);
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_DONE);
        // A statement that has been stepped must be reset before new values can be bound to it.
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    ASSERT_EQ(
        sqlite3_prepare_v2(m_db, "SELECT v, jet_ucase(v) FROM u ORDER BY n", -1, &stmt, nullptr),
        SQLITE_OK);
    std::vector<QByteArray> results;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        // Read as bytes with a length, so that malformed input reaches the comparison exactly as
        // it was stored.
        const QByteArray value(static_cast<const char*>(sqlite3_column_blob(stmt, 0)),
                               sqlite3_column_bytes(stmt, 0));
        const QByteArray upper(static_cast<const char*>(sqlite3_column_blob(stmt, 1)),
                               sqlite3_column_bytes(stmt, 1));
        // Broken sequences become U+FFFD when QString decodes them, so "ab\xc3" must give AB
        // followed by the bytes EF BF BD. The input is printed in hex because it may not be
        // printable text.
        EXPECT_EQ(upper, QString::fromUtf8(value).toUpper().toUtf8()) << value.toHex().data();
        results.push_back(upper);
    }
    sqlite3_finalize(stmt);
    // The loop above also ends when a step fails, so the count shows whether every row was
    // reached. It is fatal because the lines below index into results.
    ASSERT_EQ(results.size(), values.size());
    // Fixed answers beside the comparison with QString: ß grows into two letters, the ﬀ ligature
    // into FF, and a four-byte character changes only its last byte, from A8 to 80.
    EXPECT_EQ(results[0], QByteArray("STRASSE"));
    EXPECT_EQ(results[2], QByteArray("ZAŻÓŁĆ FF"));
    EXPECT_EQ(results[3], QByteArray("\xf0\x90\x90\x80X"));
    EXPECT_EQ(results[7], QByteArray(""));
    // A number is accepted as an argument too and comes back as its text.
    EXPECT_EQ(run("SELECT jet_ucase(125)").text, "125");
}

// The full message is compared, so a change of wording in a function breaks this test. jet_idiv(1,
// 0.4) counts as division by zero because 0.4 is rounded to 0 first, jet_cint(40000) exceeds the
// 16-bit limit of 32767, and jet_mid rejects 0 because positions start at 1.
TEST_F(JetFunctions, ReportErrors) {
    // StoredDateFastPathAnswersAsTheGeneralReader spells out the same message, so the two must be
    // changed together.
    const char* mismatch = "Niezgodność typów danych w wyrażeniu kryterium.";
    const char* badArgument = "Nieprawidłowe wywołanie procedury lub nieprawidłowy argument.";
    const SqlCase cases[] = {
        {"SELECT jet_tonum('abc')", mismatch},
        {"SELECT jet_todate('abc')", mismatch},
        {"SELECT jet_todate('2024-02-30')", mismatch},
        {"SELECT jet_tobool('abc')", mismatch},
        {"SELECT jet_clng('abc')", mismatch},
        {"SELECT jet_year('abc')", mismatch},
        {"SELECT jet_idiv(1, 0)", "Dzielenie przez zero"},
        {"SELECT jet_idiv(1, 0.4)", "Dzielenie przez zero"},
        {"SELECT jet_cint(40000)", "Przepełnienie."},
        {"SELECT jet_datepart('x', '2024-01-01')", badArgument},
        {"SELECT jet_left('abc', -1)", badArgument},
        {"SELECT jet_mid('abc', 0)", badArgument},
    };
    for (const SqlCase& c : cases) {
        const Outcome out = run(c.sql);
        // Needed beside the text check: a function that returned the message as an ordinary value
        // would pass the comparison alone.
        EXPECT_FALSE(out.ok) << c.sql;
        EXPECT_EQ(out.text, c.expected) << c.sql;
    }
}

// A NULL counts as a row's value and is not skipped, as it would be by min or max. Group 2
// therefore starts with NULL and group 3 ends with it, one case for each function.
TEST_F(JetFunctions, FirstAndLastKeepRowOrderAndNull) {
    exec(
        "CREATE TABLE t (g INTEGER, v TEXT);"
        "INSERT INTO t VALUES (1, 'a'), (1, 'b'), (1, 'c'), (2, NULL), (2, 'x'), (3, 'y'),"
        " (3, NULL);");
    // No index exists yet, so the table is scanned in rowid order, which is the order of
    // insertion: a comes first and c last.
    EXPECT_EQ(run("SELECT jet_first(v) || jet_last(v) FROM t WHERE g = 1").text, "ac");
    EXPECT_EQ(run("SELECT jet_first(v) FROM t WHERE g = 2").text, "NULL");
    EXPECT_EQ(run("SELECT jet_last(v) FROM t WHERE g = 3").text, "NULL");
    // Each group keeps its own first and last (the index gives rows in insertion order).
    exec("CREATE INDEX t_g ON t (g);");
    // INDEXED BY makes the statement fail if the index cannot be used, so the plan cannot change
    // unnoticed. A NULL adds nothing to jet_cat, which is why group 2 reads 2:-x and group 3 reads
    // 3:y-.
    EXPECT_EQ(run("SELECT group_concat(s, ' ') FROM (SELECT jet_cat(g, ':', jet_first(v), '-',"
                  " jet_last(v)) AS s FROM t INDEXED BY t_g GROUP BY g ORDER BY g)")
                  .text,
              "1:a-c 2:-x 3:y-");
    // An aggregate without GROUP BY returns one row even when nothing matches, so the function
    // must give a result without having seen a value.
    EXPECT_EQ(run("SELECT jet_first(v) FROM t WHERE g = 99").text, "NULL");
}

// Today comes from the program clock, the same source the SQL functions have to follow. Only the
// first ten characters, the yyyy-mm-dd part, are compared for jet_now and jet_time, since the time
// of day moves on. A bare time is dated on day zero, 1899-12-30.
TEST_F(JetFunctions, ClockFunctionsGiveTodayAndDayZero) {
    const std::string today =
        platform::clock::Today().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    EXPECT_EQ(run("SELECT jet_date()").text, today);
    EXPECT_EQ(run("SELECT jet_now()").text.substr(0, 10), today);
    EXPECT_EQ(run("SELECT jet_time()").text.substr(0, 10), "1899-12-30");
}

// The separator is read when a function runs, not when it is registered: SetUp has already
// registered the functions before it changes here.
TEST_F(JetFunctions, NumbersFollowTheSystemSeparator) {
    setDecimalSeparator(QLatin1Char('.'));
    const Outcome cat = run("SELECT jet_cat(2.5)");
    const Outcome format = run("SELECT jet_format(1234.5, '#,##0.00')");
    const Outcome number = run("SELECT jet_isnumeric('12.5')");
    // Restored before any check, because the other tests expect the comma.
    setDecimalSeparator(QLatin1Char(','));
    EXPECT_EQ(cat.text, "2.5");
    // The grouping mark changes with the separator: the same call gives 1 234,50 under the comma.
    EXPECT_EQ(format.text, "1,234.50");
    EXPECT_EQ(number.text, "-1");
}

// The date functions read the stored ISO forms by hand and every other value through
// parseJetDateTime and fromOleDate; over each input they must answer as those slow readers
// and storedDateTime do.
TEST_F(JetFunctions, StoredDateFastPathAnswersAsTheGeneralReader) {
    struct Input {
        const char* literal;  // SQL literal: quoted text, a number or NULL
        bool fast;            // read by hand (only stored ISO forms)
    };
    // False only says that the fast reader must decline. Some of these are still dates to the
    // general reader, such as '05.03.2024', and others are errors, such as '2024-02-30'. The edges
    // covered include leap years (2000 has a 29 February, 1900 does not), the lowest year taken by
    // hand (0100) and one step past the last hour, minute and second.
    const Input inputs[] = {
        {"'2024-03-05'", true},
        {"'2024-03-05 14:30:00'", true},
        {"'2024-03-05T14:30:00'", true},
        {"'2024-03-05 14:30'", true},
        {"'2024-03-05 00:00:00'", true},
        {"'2024-03-05 23:59:59'", true},
        {"'2024-02-29'", true},
        {"'2000-02-29 08:00:00'", true},
        {"'0100-01-01'", true},
        {"'9999-12-31 23:59:59'", true},
        {"'1900-02-29'", false},
        {"'2023-02-29'", false},
        {"'2024-02-30'", false},
        {"'2024-04-31'", false},
        {"'2024-13-01'", false},
        {"'2024-00-10'", false},
        {"'2024-03-00'", false},
        {"'0099-12-31'", false},
        {"'2024-03-05 24:00:00'", false},
        {"'2024-03-05 14:60'", false},
        {"'2024-03-05 14:30:60'", false},
        {"'2024-03-05t14:30:00'", false},
        {"'2024-03-05  14:30:00'", false},
        {"'2024-03-05 14:30:00.500'", false},
        {"'2024-03-05 2:30 PM'", false},
        {"' 2024-03-05'", false},
        {"'2024-03-05 '", false},
        {"'2024-3-5'", false},
        {"'2024/03/05'", false},
        {"'2024.03.05'", false},
        {"'05.03.2024'", false},
        {"'05-03-2024'", false},
        {"'14:30'", false},
        {"'12345'", false},
        {"'2024-03-05x'", false},
        {"'abc'", false},
        {"''", false},
        {"45356.5", false},
        {"45356", false},
        {"NULL", false},
    };
    const QTime midnight(0, 0);
    for (const Input& input : inputs) {
        const std::string literal = input.literal;
        std::optional<QDateTime> slow;
        // A quoted literal is text and goes to both readers; its first and last characters are the
        // quotes, so '' gives an empty text. None of the inputs holds a doubled quote, which this
        // would not undo.
        if (literal.front() == '\'') {
            const std::string text = literal.substr(1, literal.size() - 2);
            const auto fast = parseStoredDateTime(text.data(), static_cast<qsizetype>(text.size()));
            slow = parseJetDateTime(QString::fromStdString(text));
            // Checked in both directions: a stored form that falls back to the general reader
            // fails the test, though its answer would be the same.
            ASSERT_EQ(fast.has_value(), input.fast) << literal;
            if (fast) {
                // Whatever the fast reader accepts the general one must accept too; this is fatal
                // because slow is dereferenced next.
                ASSERT_TRUE(slow) << literal;
                EXPECT_EQ(QDateTime(QDate(fast->year, fast->month, fast->day),
                                    QTime(fast->hour, fast->minute, fast->second), Qt::UTC),
                          *slow)
                    << literal;
            }
        } else if (literal != "NULL") {
            // Unquoted numbers are day counts. NULL leaves slow empty, as an unreadable text does.
            slow = fromOleDate(std::stod(literal));
        }
        // Checks one SQL function against one of three outcomes. NULL is tested first because slow
        // is empty for it as well, yet it must give NULL and not an error. An unreadable text must
        // raise the type mismatch, and anything else must return the expected text.
        const auto expect = [&](const char* function, const std::string& expected) {
            // The temporary string lives until the end of this full expression, so the pointer
            // stays valid for the whole of run().
            const Outcome out =
                run(("SELECT " + std::string(function) + "(" + literal + ")").c_str());
            if (literal == "NULL") {
                EXPECT_EQ(out.text, "NULL") << function << " " << literal;
            } else if (!slow) {
                EXPECT_FALSE(out.ok) << function << " " << literal;
                EXPECT_EQ(out.text, "Niezgodność typów danych w wyrażeniu kryterium.")
                    << function << " " << literal;
            } else {
                EXPECT_TRUE(out.ok) << function << " " << literal;
                EXPECT_EQ(out.text, expected) << function << " " << literal;
            }
        };
        // For NULL and unreadable input this is an invalid QDateTime; the texts built from it
        // below are passed on but never compared.
        const QDateTime d = slow.value_or(QDateTime());
        const auto stored = [](const QDateTime& value) {
            return storedDateTime(value).toStdString();
        };
        // Splits the value as the functions should: the date at midnight, which is stored without
        // a time, and the time on day zero. For '2024-03-05 14:30' that is 2024-03-05 and
        // 1899-12-30 14:30:00.
        expect("jet_datevalue", stored(QDateTime(d.date(), midnight, Qt::UTC)));
        expect("jet_timevalue", stored(QDateTime(jetDayZero(), d.time(), Qt::UTC)));
        expect("jet_cdate", stored(d));
        expect("jet_year", std::to_string(d.date().year()));
        expect("jet_month", std::to_string(d.date().month()));
        expect("jet_day", std::to_string(d.date().day()));
        expect("jet_hour", std::to_string(d.time().hour()));
        expect("jet_minute", std::to_string(d.time().minute()));
        expect("jet_second", std::to_string(d.time().second()));
    }
}

// The usOrder flag decides how slashes are read: 03/05/2024 is 3 May without it and 5 March with
// it. Dots and dashes with the year last put the day first, a two-digit 24 means 2024, and a time
// alone falls on day zero.
TEST(JetValue, ParsesJetDateForms) {
    struct Case {
        const char* text;
        bool usOrder;
        const char* stored;  // "" when not a date
    };
    const Case cases[] = {
        {"2024-03-05", false, "2024-03-05"},
        {"2024-3-5", false, "2024-03-05"},
        {"2024/03/05", false, "2024-03-05"},
        {"2024-03-05 14:30", false, "2024-03-05 14:30:00"},
        {"2024-03-05T14:30:15", false, "2024-03-05 14:30:15"},
        {"05.03.2024", false, "2024-03-05"},
        {"05-03-2024", false, "2024-03-05"},
        {"05.03.24", false, "2024-03-05"},
        {"03/05/2024", false, "2024-05-03"},
        {"03/05/2024", true, "2024-03-05"},
        {"03/05/2024 2:30 PM", true, "2024-03-05 14:30:00"},
        {"14:30", false, "1899-12-30 14:30:00"},
        {"2024-02-30", false, ""},
        {"25:00", false, ""},
        {"12", false, ""},
        {"abc", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        const auto parsed = parseJetDateTime(QString::fromUtf8(c.text), c.usOrder);
        // A failed parse is turned into the empty text, so dates and non-dates can share one
        // table.
        EXPECT_EQ(parsed ? storedDateTime(*parsed).toStdString() : "", c.stored) << c.text;
    }
}

// The half that carries no information is dropped: a midnight time, or the day-zero date in front
// of a time. Text that is not a date comes back unchanged.
TEST(JetValue, DateTextForm) {
    const SqlCase cases[] = {
        {"2024-03-05 00:00:00", "2024-03-05"},
        {"1899-12-30 14:30:00", "14:30:00"},
        {"2024-03-05 14:30:00", "2024-03-05 14:30:00"},
        {"05.03.2024", "2024-03-05"},
        {"abc", "abc"},
    };
    for (const SqlCase& c : cases) {
        EXPECT_EQ(dateTextForm(QString::fromUtf8(c.sql)).toStdString(), c.expected);
    }
}

// The whole part counts days from 1899-12-30 and the fraction is the time of day, counted forward
// even when the number is negative. So 45356.75 is 18:00 (0.75 of 24 hours), and -1.25 is one day
// back, 1899-12-29, at 06:00.
TEST(JetValue, OleDatesRoundTrip) {
    struct Case {
        double ole;
        const char* stored;
    };
    const Case cases[] = {
        {0.0, "1899-12-30"},
        {45356.75, "2024-03-05 18:00:00"},
        {-1.25, "1899-12-29 06:00:00"},
    };
    for (const Case& c : cases) {
        const QDateTime value = fromOleDate(c.ole);
        EXPECT_EQ(storedDateTime(value).toStdString(), c.stored) << c.ole;
        EXPECT_DOUBLE_EQ(toOleDate(value), c.ole);
        // A number held in a QVariant must be read as the same day count, not as text.
        const auto read = variantToDateTime(QVariant(c.ole));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(storedDateTime(*read).toStdString(), c.stored);
    }
    const auto fromText = variantToDateTime(QVariant(QStringLiteral("05.03.2024")));
    ASSERT_TRUE(fromText.has_value());
    EXPECT_EQ(toOleDate(*fromText), 45356.0);
}

// A length in brackets and the case of the letters do not matter, and a column declared without a
// type is Unknown.
TEST(JetValue, KindOfDeclaredType) {
    const std::pair<const char*, ColumnKind> cases[] = {
        {"TEXT(50)", ColumnKind::Text},    {"MEMO", ColumnKind::Text},
        {"INTEGER", ColumnKind::Number},   {"REAL", ColumnKind::Number},
        {"CURRENCY", ColumnKind::Number},  {"DATETIME", ColumnKind::Date},
        {"BOOLEAN", ColumnKind::Boolean},  {"YESNO", ColumnKind::Boolean},
        {"BLOB", ColumnKind::Blob},        {"", ColumnKind::Unknown},
        {"varchar(20)", ColumnKind::Text},
    };
    for (const auto& [type, kind] : cases) {
        EXPECT_EQ(kindOfDeclaredType(QString::fromUtf8(type)), kind) << type;
    }
}

// Text counts as true when it is a true word or a non-zero number, with the decimal comma allowed.
// Unreadable text is simply false here, whereas the SQL function jet_tobool reports a type
// mismatch for the same 'abc'.
TEST(JetValue, JetTruth) {
    const std::pair<QVariant, bool> cases[] = {
        {QVariant(), false},
        {QVariant(0), false},
        {QVariant(-1), true},
        {QVariant(QStringLiteral("Prawda")), true},
        {QVariant(QStringLiteral("0")), false},
        {QVariant(QStringLiteral("2,5")), true},
        {QVariant(QStringLiteral("abc")), false},
    };
    for (const auto& [value, truth] : cases) {
        EXPECT_EQ(jetTruth(value), truth) << value.toString().toStdString();
    }
}

}  // namespace
