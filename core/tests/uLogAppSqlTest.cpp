/*
 * Exercises the core SQL helpers: the map, quoting and literal routines mostly on their own, the
 * readers, writers and checks against a SQLite file opened by the fixture. A fixture test adds
 * rows through exec or its own query, calls a helper, then checks the return code, the stored rows
 * and the texts collected in messages and alerts. Those two lists keep growing during a test, so
 * tests with several phases clear them in between. Helpers called without a query of their own
 * work on the shared queries of dm, and some tests read the statement left there. The fault tests
 * break the database, act, cure it, and often act again to show that the cause is gone.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

#include "core/DatabaseBusy.h"
#include "core/DatabaseErrors.h"
#include "core/WriteTransaction.h"
#include "core/tests/CoreTestDatabase.h"
#include "core/uLogApp.h"
#include "platform/db/DbError.h"
#include "platform/db/StatementFaults.h"
#include "platform/db/SystemFormats.h"
#include "platform/db/Transaction.h"
#include "tests/support/DatabaseFaults.h"

using core::TStringMap;
using coretest::CoreDatabaseTest;
using platform::db::DbError;

namespace {

// Texts that must pass through the writers and come back unchanged.
const QStringList kAwkwardTexts = {
    QStringLiteral("O'Brien"),
    QStringLiteral("'"),
    QStringLiteral("''"),
    QStringLiteral("100% [A-Z]_*?#"),
    QStringLiteral("a'); delete from MASZYNY; --"),
    QStringLiteral("\"cudzysłów\" & Łódź"),
};

// Gives the tests a way to make rows that does not pass through the writers under test, so a fault
// in a writer cannot also spoil the rows it is judged by.
class LogAppTest : public CoreDatabaseTest {
protected:
    // Adds a machine and answers its key.
    int addMachine(const QString& kod, const QString& nazwa = QString()) {
        // The texts go in as parameters, so no quoting routine takes part in the setup.
        platform::db::Query q(&db());
        q.setSql(QStringLiteral("insert into MASZYNY (kod_mas, nazwa_mas) values (:K, :N)"));
        q.setParam(QStringLiteral("K"), kod);
        // A null name is passed as an empty QVariant, so addMachine("M2") makes a row without a
        // name, while an empty but non-null text would be passed as a text. SelectToMap's test
        // relies on the missing name.
        q.setParam(QStringLiteral("N"), nazwa.isNull() ? QVariant() : QVariant(nazwa));
        q.execSql();
        return static_cast<int>(db().lastInsertId());
    }
};

// Map routines.

TEST(MapRoutines, KeysAreOrderedByPlainComparison) {
    // The keys go in out of order. By code point A and B (65, 66) come before the underscore (95),
    // and that before a and b (97, 98); a comparison that ignored case would put a next to A. The
    // column order of InsertMap and the term order of MapToCondition follow from this.
    TStringMap map{{QStringLiteral("b"), {}},
                   {QStringLiteral("B"), {}},
                   {QStringLiteral("a"), {}},
                   {QStringLiteral("A"), {}},
                   {QStringLiteral("_x"), {}}};
    QStringList keys;
    for (const auto& entry : map)
        keys << entry.first;
    EXPECT_EQ(keys.join(QLatin1Char(',')), QStringLiteral("A,B,_x,a,b"));
}

// Both readers answer an empty text for a missing key. The difference is the report: GetMapValue
// sends one message for the miss, PeekMapValue none.
TEST(MapRoutines, GetAndPeekReadWithoutAddingAndOnlyGetReports) {
    QStringList messages;
    // The hook holds a reference to the local list, so it has to be taken off before the test
    // returns. The checks here are EXPECT and not ASSERT, so the reset on the last line is reached
    // even when one of them fails.
    core::SetSimpleMessageHook([&messages](const QString& text) { messages << text; });
    TStringMap map{{QStringLiteral("KOD"), QStringLiteral("M1")}};

    EXPECT_EQ(core::GetMapValue(&map, QStringLiteral("KOD")), QStringLiteral("M1"));
    EXPECT_EQ(core::PeekMapValue(&map, QStringLiteral("KOD")), QStringLiteral("M1"));
    EXPECT_TRUE(messages.isEmpty());

    // "kod" differs from the stored "KOD" in case alone, which the plain comparison treats as
    // another key.
    EXPECT_EQ(core::PeekMapValue(&map, QStringLiteral("kod")), QString());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(core::GetMapValue(&map, QStringLiteral("kod")), QString());
    // The key is joined to the sentence without a blank, hence "mapiekod" at the end.
    EXPECT_EQ(messages, QStringList{QStringLiteral("nie znaleziono klucza w mapiekod")});
    // Reading through operator[] would have added the missing key with an empty value; a size
    // still at one shows that the lookups leave the map alone.
    EXPECT_EQ(map.size(), 1u);

    messages.clear();
    // An empty key and a null map are answered empty without a message, unlike a key that is
    // merely missing.
    EXPECT_EQ(core::GetMapValue(&map, QString()), QString());
    EXPECT_EQ(core::GetMapValue(nullptr, QStringLiteral("KOD")), QString());
    EXPECT_TRUE(messages.isEmpty());
    core::SetSimpleMessageHook(nullptr);
}

// The prefix is cut off the copied keys. Of the four source keys two match: "_@WARUNEK#1" becomes
// "1" and replaces the old value there, "_@WARUNEK#" becomes the empty key. "X_@WARUNEK#2" holds
// the prefix but does not begin with it, so it stays out, and the target's other entry is kept.
TEST(MapRoutines, ExtractPrefixedCopiesTheKeysWithThePrefix) {
    const TStringMap source{{QStringLiteral("_@WARUNEK#1"), QStringLiteral("a = 1")},
                            {QStringLiteral("_@WARUNEK#"), QStringLiteral("pusty")},
                            {QStringLiteral("_@TITLE#"), QStringLiteral("Tytuł")},
                            {QStringLiteral("X_@WARUNEK#2"), QStringLiteral("nie")}};
    TStringMap target{{QStringLiteral("1"), QStringLiteral("stare")},
                      {QStringLiteral("INNY"), QStringLiteral("zostaje")}};
    // The answer is 1 although two entries are copied, so it is not a count.
    EXPECT_EQ(core::ExtractPrefixed(&source, &target, QStringLiteral("_@WARUNEK#")), 1);
    const TStringMap expected{{QString(), QStringLiteral("pusty")},
                              {QStringLiteral("1"), QStringLiteral("a = 1")},
                              {QStringLiteral("INNY"), QStringLiteral("zostaje")}};
    EXPECT_EQ(target, expected);

    // An empty prefix copies nothing, though in the strict sense each key begins with it;
    // otherwise the four full source keys would now stand in the target too.
    EXPECT_EQ(core::ExtractPrefixed(&source, &target, QString()), 1);
    EXPECT_EQ(target, expected);
}

// Values are pasted in as they are, so the caller quotes them beforehand. Each pair gives "key =
// value " with a closing blank and the operator brings a blank on both sides: "A = 1 " + " AND " +
// "b = 'x' " explains the two blanks before AND.
TEST(MapRoutines, MapToConditionJoinsInKeyOrder) {
    const TStringMap map{{QStringLiteral("b"), QStringLiteral("'x'")},
                         {QStringLiteral("A"), QStringLiteral("1")}};
    EXPECT_EQ(core::MapToCondition(map, QStringLiteral("AND")),
              QStringLiteral("A = 1  AND b = 'x' "));
    // With no pairs the condition is an empty text, without a stray operator.
    EXPECT_EQ(core::MapToCondition(TStringMap{}, QStringLiteral("OR")), QString());
}

// Quoting.

TEST(Quoting, QuoteByTypeByFieldKind) {
    struct Case {
        const char* value;
        int kind;
        const char* expected;
    };
    // Whole numbers and ids stay bare only when the text is an integer; anything else in these
    // cases is wrapped as one string literal, so "7 or 1=1" cannot become part of the condition.
    // Amounts and quantities are quoted even when numeric, and a blank number counts as zero.
    // Dates and logical values pass through untouched, so the caller has to hand them over as
    // finished literals.
    const Case cases[] = {
        {" ", core::TD_CALKOWITA, "0"},
        {"", core::TD_CALKOWITA, "0"},
        {"12", core::TD_CALKOWITA, "12"},
        {"-3", core::TD_CALKOWITA, "-3"},
        {"1; delete from MASZYNY", core::TD_CALKOWITA, "'1; delete from MASZYNY'"},
        {"1,5", core::TD_CALKOWITA, "'1,5'"},
        {" ", core::TD_KWOTA, "'0'"},
        {" ", core::TD_ILOSC, "'0'"},
        {"12,50", core::TD_KWOTA, "'12,50'"},
        {"O'Brien", core::TD_ILOSC, "'O''Brien'"},
        {" ", core::TD_TEKST, "' '"},
        {"O'Brien", core::TD_TEKST, "'O''Brien'"},
        {"2024-03-05", core::TD_DATA, "2024-03-05"},
        {"NULL", core::TD_DATA, "NULL"},
        {"True", core::TD_LOGICZNY, "True"},
        {"-1", core::TD_LOGICZNY, "-1"},
        {"7", core::TD_ID, "7"},
        {"NULL", core::TD_ID, "NULL"},
        {"7 or 1=1", core::TD_ID, "'7 or 1=1'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::QuoteByType(QString::fromUtf8(c.value), c.kind),
                  QString::fromUtf8(c.expected))
            << "'" << c.value << "' kind " << c.kind;
    }
}

// The rule looks at the kind and, for a date or an amount, at the exact word NULL; it does not
// check that the text fits the kind. So "abc" in a whole number field needs no quotes, "null" in
// lower case does for a date, and even "NULL" does in an amount field.
TEST(Quoting, NeedsQuotesIsTheEditorsRule) {
    struct Case {
        int kind;
        const char* value;
        bool expected;
    };
    const Case cases[] = {
        {core::TD_DATA, "NULL", false}, {core::TD_DATA, "2024-03-05", true},
        {core::TD_DATA, "null", true},  {core::TD_LOGICZNY, "True", false},
        {core::TD_LOGICZNY, "", false}, {core::TD_CALKOWITA, "abc", false},
        {core::TD_ID, "NULL", false},   {core::TD_KWOTA, "NULL", true},
        {core::TD_TEKST, "", true},     {core::TD_ILOSC, "1", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::NeedsQuotes(c.kind, QString::fromUtf8(c.value)), c.expected)
            << c.kind << " " << c.value;
    }
}

TEST(Quoting, EditorLiteralKeepsItsBlanksBesideQuoteByType) {
    // The record editor writes a blank number field as no value; QuoteByType writes zero.
    // Each case: value, kind, the editor's literal, QuoteByType's.
    const std::tuple<const char*, int, const char*, const char*> cases[] = {
        {"", core::TD_CALKOWITA, "NULL", "0"},
        {"  ", core::TD_CALKOWITA, "NULL", "0"},
        {"", core::TD_KWOTA, "''", "'0'"},
        {"", core::TD_ILOSC, "''", "'0'"},
        {"", core::TD_ID, "NULL", "''"},
        {"", core::TD_LOGICZNY, "NULL", "''"},
        {" 12 ", core::TD_CALKOWITA, "12", " 12 "},
        {"-1", core::TD_LOGICZNY, "-1", "-1"},
        {"1; delete from MASZYNY", core::TD_CALKOWITA, "'1; delete from MASZYNY'",
         "'1; delete from MASZYNY'"},
        {"12,50", core::TD_KWOTA, "'12,50'", "'12,50'"},
        {"2024-03-05", core::TD_DATA, "'2024-03-05'", "2024-03-05"},
        {"NULL", core::TD_DATA, "NULL", "NULL"},
        {"O'Brien", core::TD_TEKST, "'O''Brien'", "'O''Brien'"},
    };
    // Besides blanks, two cases set the routines apart. EditorLiteral trims " 12 " to 12 while
    // QuoteByType keeps the blanks, and EditorLiteral quotes a date that QuoteByType leaves bare.
    // A bare 2024-03-05 reads in SQL as a subtraction giving 2016, so one routine cannot simply be
    // put in place of the other.
    for (const auto& [text, kind, editor, byType] : cases) {
        const QString value = QString::fromUtf8(text);
        EXPECT_EQ(core::EditorLiteral(value, kind), QString::fromUtf8(editor))
            << "'" << text << "' kind " << kind;
        EXPECT_EQ(core::QuoteByType(value, kind), QString::fromUtf8(byType))
            << "'" << text << "' kind " << kind;
    }
}

TEST(Quoting, DateAndNumberLiteralsWhateverTheDecimalSeparator) {
    // The values are picked for their rounding. 0.1 + 0.2 is held as 0.30000000000000004 and has
    // to come out as 0.3, so not every stored digit may be written; 1234567.25 needs nine digits
    // and would be cut, or turned into an exponent, by a six digit format.
    const std::pair<double, const char*> numbers[] = {
        {12.5, "12.5"},      {-3, "-3"},       {0, "0"},
        {0.1 + 0.2, "0.3"},  {1.005, "1.005"}, {1234567.25, "1234567.25"},
        {-0.0625, "-0.0625"}};
    // SQL number literals take a point, so the result has to be the same under both separators.
    for (const QChar separator : {QLatin1Char(','), QLatin1Char('.')}) {
        platform::db::setDecimalSeparator(separator);
        for (const auto& [value, expected] : numbers)
            EXPECT_EQ(core::NumberLiteral(value), QString::fromUtf8(expected))
                << value << " with '" << separator.toLatin1() << "'";
        EXPECT_EQ(core::DateLiteral(QDate(2024, 3, 5)), QStringLiteral("'2024-03-05'"));
        EXPECT_EQ(core::DateLiteral(QDate(1999, 12, 31)), QStringLiteral("'1999-12-31'"));
        // An invalid date gives the bare word NULL, so the result can be pasted where a quoted
        // date would stand, without the caller choosing between the two.
        EXPECT_EQ(core::DateLiteral(QDate()), QStringLiteral("NULL"));
    }
    // The separator is not part of a fixture and outlives this test, so it is put back to the
    // comma by hand for the tests that follow.
    platform::db::setDecimalSeparator(QLatin1Char(','));
}

// A lead of days counted back from a day stays within the days a date column holds, however
// long: the day it gives is stored.
TEST_F(LogAppTest, DaysBeforeGivesADayADateColumnHolds) {
    const QDate day(2025, 5, 1);
    // A positive lead goes back and a negative one forward: from 2025-05-01, 7 gives 2025-04-24
    // and -7 gives 2025-05-08. Results are held between 0100-01-01 and 9999-12-31; the fourth case
    // lands exactly on the lower end. The smallest qint64 is there because it has no positive
    // counterpart, so a plain change of sign would overflow.
    const std::pair<qint64, QDate> cases[] = {
        {7, QDate(2025, 4, 24)},
        {-7, QDate(2025, 5, 8)},
        {0, day},
        {day.daysTo(QDate(100, 1, 1)) * -1, QDate(100, 1, 1)},
        {2147483647, QDate(100, 1, 1)},
        {3000000000LL, QDate(100, 1, 1)},
        {std::numeric_limits<qint64>::max(), QDate(100, 1, 1)},
        {-2147483647, QDate(9999, 12, 31)},
        {std::numeric_limits<qint64>::min(), QDate(9999, 12, 31)},
    };
    for (const auto& [days, expected] : cases) {
        const QDate before = core::DaysBefore(day, days);
        EXPECT_EQ(before, expected) << days;
        // The insert goes beyond the arithmetic: it shows that the column takes even the two end
        // days.
        EXPECT_EQ(core::RunSql(QStringLiteral("insert into MASZYNY (kod_mas, data_rej) values "
                                              "('d', ") +
                               core::DateLiteral(before) + QStringLiteral(")")),
                  1)
            << days;
    }
    // An invalid day stays invalid; it is not moved to one of the ends.
    EXPECT_FALSE(core::DaysBefore(QDate(), 1).isValid());
}

TEST_F(LogAppTest, NumberAndDateLiteralsStoreWhatTheirTextsStored) {
    // Each value goes in once as its text in the system form, once as the new literal: a
    // number column keeps the same number, a text column the same text, a date column the
    // same day (none for a blank day).
    for (const QChar separator : {QLatin1Char(','), QLatin1Char('.')}) {
        platform::db::setDecimalSeparator(separator);
        // Each separator starts from an empty table, so the six rows counted below belong to this
        // pass.
        exec(QStringLiteral("delete from MASZYNY"));
        // The fractions 12.5 and 1234.0625 are exact in binary, so no rounding blurs the
        // comparison. The last pair has no day: its text form is an empty string and its literal
        // is NULL, and both must end as no value.
        const std::pair<double, QDate> values[] = {
            {12.5, QDate(2024, 2, 29)}, {-3, QDate(1999, 12, 31)}, {1234.0625, QDate()}};
        for (const auto& [number, day] : values) {
            const QString asText = core::TextLiteral(platform::db::formatNumber(number));
            const QString dayText = core::TextLiteral(day.toString(QStringLiteral("yyyy-MM-dd")));
            // The text form goes in first and the literal second, so in key order each even row is
            // the old way and the odd row after it the new way.
            for (const auto& [n, d] :
                 {std::pair{asText, dayText},
                  std::pair{core::NumberLiteral(number), core::DateLiteral(day)}}) {
                // The same number is written into both a number column and a text column, because
                // each converts it in its own way.
                ASSERT_EQ(core::RunSql(QStringLiteral("insert into MASZYNY (kod_mas, cena_mas, "
                                                      "uwagi_mas, data_rej) values ('x', ") +
                                       n + QStringLiteral(", ") + n + QStringLiteral(", ") + d +
                                       QStringLiteral(")")),
                          1);
            }
        }
        QStringList stored;
        // The typeof parts keep a number and a text that look alike from passing as equal. The
        // ifnull is needed because joining a null with || makes the whole line null, which would
        // hide the other columns.
        core::SelectToVector(stored,
                             QStringLiteral("select typeof(cena_mas) || ' ' || cena_mas || "
                                            "' ' || typeof(uwagi_mas) || ' ' || uwagi_mas "
                                            "|| ' ' || typeof(data_rej) || ' ' || "
                                            "ifnull(data_rej, '-') from MASZYNY order by ID_MAS"));
        ASSERT_EQ(stored.size(), 6);
        // Rows are compared in pairs: 0 with 1, 2 with 3, 4 with 5.
        for (int i = 0; i < stored.size(); i += 2)
            EXPECT_EQ(stored[i + 1], stored[i]) << separator.toLatin1();
        // Comparing the pairs alone would also pass if both ways were wrong, so one row is checked
        // outright. Under the comma it begins "real 12.5 text 12,5": the number column holds a
        // real number, and the text column holds the digits with the system separator.
        EXPECT_TRUE(stored[0].startsWith(QStringLiteral("real 12.5 text 12") + separator +
                                         QStringLiteral("5 ")))
            << stored[0].toStdString();
        // Row 4 is the first row of the pair without a day, so even the empty date text has to be
        // stored as null.
        EXPECT_TRUE(stored[4].endsWith(QStringLiteral("null -"))) << stored[4].toStdString();
    }
    platform::db::setDecimalSeparator(QLatin1Char(','));
}

// A counter stored in any numeric form reads as its number, a fraction as the next whole one;
// a text that is no number (or past 64 bits) is no counter and leaves the value as it was.
TEST(StoredCounter, AnyNumericTextReadsAsItsNumber) {
    const struct {
        const char* text;
        bool read;
        qlonglong value;
    } cases[] = {{"150000", true, 150000},
                 {" 150000 ", true, 150000},
                 {"150000.0", true, 150000},
                 {"150000,0", true, 150000},
                 {"1e5", true, 100000},
                 {" 1E+5", true, 100000},
                 {"+7", true, 7},
                 {"4.2", true, 5},
                 {"-3", true, -3},
                 {"", false, 0},
                 {"abc", false, 0},
                 {"12abc", false, 0},
                 {"1e30", false, 0},
                 {"nan", false, 0},
                 {"1 000", false, 0}};
    for (const auto& c : cases) {
        // No case has the value -99, so finding it afterwards proves that a refused text did not
        // touch the variable. The zeros beside the refused texts are not compared.
        qlonglong value = -99;
        EXPECT_EQ(core::ReadStoredCounter(QString::fromLatin1(c.text), value), c.read) << c.text;
        EXPECT_EQ(value, c.read ? c.value : -99) << c.text;
    }
}

// An apostrophe that is already doubled is doubled again: the four in the input become eight. The
// routine must therefore be applied exactly once to a raw text.
TEST(Quoting, EscapeQuotesDoublesEveryApostrophe) {
    EXPECT_EQ(core::EscapeQuotes(QStringLiteral("'a''b'")), QStringLiteral("''a''''b''"));
    EXPECT_EQ(core::EscapeQuotes(QStringLiteral("bez")), QStringLiteral("bez"));
}

// Each of %, [ and _ is put in brackets of its own, which makes it a plain character in the
// pattern. The closing bracket is left alone. The apostrophe is doubled here as well, so the
// result must not go through EscapeQuotes again.
TEST(Quoting, EscapeLikeBracketsWildcardsAndDoublesApostrophes) {
    EXPECT_EQ(core::EscapeLike(QStringLiteral("50% [A]_b's")),
              QStringLiteral("50[%] [[]A][_]b''s"));
    // The characters *, ?, # and ! are not wildcards here and stay as they are.
    EXPECT_EQ(core::EscapeLike(QStringLiteral("Łódź *?#!")), QStringLiteral("Łódź *?#!"));
}

TEST_F(LogAppTest, EscapeLikeMatchesTheStoredTextOnly) {
    // Each name is a wildcard reading of another one; as a pattern each must find itself.
    const QStringList names = {
        QStringLiteral("50%"),  QStringLiteral("50 zł"), QStringLiteral("a_b"),
        QStringLiteral("axb"),  QStringLiteral("[a]"),   QStringLiteral("a"),
        QStringLiteral("[!x]"), QStringLiteral("y"),     QStringLiteral("O'Brien"),
        QStringLiteral("%"),    QStringLiteral("_")};
    // All names are stored before the first search, since a wrong match needs its rival in the
    // table: unescaped, "50%" would also find "50 zł", "a_b" would find "axb", and "[a]" would
    // find "a" instead of itself.
    for (const QString& name : names)
        addMachine(name, name);
    for (const QString& name : names) {
        QStringList found;
        core::SelectToVector(
            found, QStringLiteral("select nazwa_mas from MASZYNY where nazwa_mas like '") +
                       core::EscapeLike(name) + QStringLiteral("'"));
        // The list must hold the name and nothing else, so this catches both a pattern that finds
        // too much and one that misses its own text.
        EXPECT_EQ(found, QStringList{name}) << name.toStdString();
    }
}

TEST_F(LogAppTest, TextAndLikeLiteralsKeepTheTextAsTyped) {
    // Written through TextLiteral, each text is stored as typed; LikeLiteral finds it alone.
    const QStringList texts = {QString(), QStringLiteral("O'Brien łożysko"), QStringLiteral("''"),
                               QStringLiteral("x'); delete from MASZYNY; --"),
                               QStringLiteral("50% _[a]")};
    // A null text becomes an empty literal and not NULL. The search below depends on it, because a
    // null column matches no like pattern, not even the empty one.
    EXPECT_EQ(core::TextLiteral(QString()), QStringLiteral("''"));
    EXPECT_EQ(core::TextLiteral(QStringLiteral("O'Brien")), QStringLiteral("'O''Brien'"));
    // LikeLiteral brings the outer quotes itself. The three apostrophes at the end are the doubled
    // one from the text followed by the closing quote.
    EXPECT_EQ(core::LikeLiteral(QStringLiteral("5%'")), QStringLiteral("'5[%]'''"));
    // kod_mas takes the position in the list, so the search can tell which text it found without
    // comparing the awkward texts themselves.
    for (int i = 0; i < texts.size(); ++i) {
        ASSERT_EQ(core::RunSql(QStringLiteral("insert into MASZYNY (kod_mas, nazwa_mas) values (") +
                               core::TextLiteral(QString::number(i)) + QStringLiteral(", ") +
                               core::TextLiteral(texts[i]) + QStringLiteral(")")),
                  1)
            << texts[i].toStdString();
    }
    for (int i = 0; i < texts.size(); ++i) {
        QStringList found;
        core::SelectToVector(found,
                             QStringLiteral("select kod_mas from MASZYNY where nazwa_mas like ") +
                                 core::LikeLiteral(texts[i]));
        EXPECT_EQ(found, QStringList{QString::number(i)}) << texts[i].toStdString();
    }
}

// The whole text has to be an integer above zero. "1x" and "1.5" give 0, so reading just the
// leading digits would not do.
TEST(Ids, IsPositiveIdAcceptsIntegersAboveZero) {
    const std::pair<const char*, int> cases[] = {{"1", 1}, {"250", 1}, {"0", 0}, {"-4", 0},
                                                 {"", 0},  {"1.5", 0}, {"x", 0}, {"1x", 0}};
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(core::IsPositiveId(QString::fromUtf8(text)), expected) << text;
    }
}

TEST(Display, LastChangeText) {
    QStringList messages;
    // As in the map tests, the hook refers to a local list and is removed on the last line.
    core::SetSimpleMessageHook([&messages](const QString& text) { messages << text; });
    const TStringMap both{{QStringLiteral("LOGIN_ZM"), QStringLiteral("jan")},
                          {QStringLiteral("DATA_ZM"), QStringLiteral("2024-03-05 14:30:00")}};
    const TStringMap noDate{{QStringLiteral("LOGIN_ZM"), QStringLiteral("jan")},
                            {QStringLiteral("DATA_ZM"), QString()}};
    // The blank after the closing bracket belongs to the expected text.
    EXPECT_EQ(core::LastChangeText(&both),
              QStringLiteral("Ostatnie zmiany: jan (2024-03-05 14:30:00) "));
    // With the date present but empty nothing is shown, even though the login is known; a null map
    // gives the same empty text. Neither counts as a missing key, so no message is sent.
    EXPECT_EQ(core::LastChangeText(&noDate), QString());
    EXPECT_EQ(core::LastChangeText(nullptr), QString());
    EXPECT_TRUE(messages.isEmpty());

    const TStringMap noLogin{{QStringLiteral("DATA_ZM"), QStringLiteral("2024-03-05")}};
    // A missing login does not suppress the text. It is left empty, which puts two blanks after
    // the colon, and the missing key is reported once.
    EXPECT_EQ(core::LastChangeText(&noLogin), QStringLiteral("Ostatnie zmiany:  (2024-03-05) "));
    EXPECT_EQ(messages, QStringList{QStringLiteral("nie znaleziono klucza w mapieLOGIN_ZM")});
    core::SetSimpleMessageHook(nullptr);
}

// Row readers.

TEST_F(LogAppTest, SelectToMapReadsTheFirstRowUnderUpperCaseNames) {
    addMachine(QStringLiteral("M1"), QStringLiteral("Tokarka"));
    addMachine(QStringLiteral("M2"));
    TStringMap map{{QStringLiteral("STARY"), QStringLiteral("x")}};
    // The answer is the number of rows, 2, while the map holds the first row alone, here M2
    // because of the descending order. The old entry STARY has to be gone afterwards.
    EXPECT_EQ(
        core::SelectToMap(&map, QStringLiteral("select nazwa_mas, Kod_Mas, data_rej as Żółw_x "
                                               "from MASZYNY order by kod_mas desc")),
        2);
    // Only the plain Latin letters of a column name are raised: "Żółw_x" becomes "ŻółW_X", with ó
    // and ł left small. Code that looks up such a name must spell it this way. Null columns are
    // present with an empty value, so the key exists even when there is nothing to read.
    const TStringMap expected{{QStringLiteral("NAZWA_MAS"), QString()},
                              {QStringLiteral("KOD_MAS"), QStringLiteral("M2")},
                              {QStringLiteral("ŻółW_X"), QString()}};
    EXPECT_EQ(map, expected);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(LogAppTest, SelectToMapOfNoRowEmptiesAndOfAFailureKeepsTheMap) {
    TStringMap map{{QStringLiteral("STARY"), QStringLiteral("x")}};
    const QString failing = QStringLiteral("select * from BRAK_TABELI");
    // On failure the map keeps its old entry, so a caller that ignores -1 would go on working with
    // the values of an earlier row.
    EXPECT_EQ(core::SelectToMap(&map, failing), -1);
    EXPECT_EQ(map.size(), 1u);
    // A failed read sends two messages, the statement first and then the reason, which names the
    // missing table.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], QStringLiteral("Błąd zapytania :\n ") + failing);
    EXPECT_TRUE(messages[1].contains(QStringLiteral("BRAK_TABELI"))) << messages[1].toStdString();

    // No row is not a failure: the answer is 0, and here the map is emptied.
    EXPECT_EQ(core::SelectToMap(&map, QStringLiteral("select * from MASZYNY")), 0);
    EXPECT_TRUE(map.empty());
}

TEST_F(LogAppTest, RecordToMapReadsTheCurrentRecord) {
    addMachine(QStringLiteral("M1"));
    addMachine(QStringLiteral("M2"), QStringLiteral("Piła"));
    platform::db::Query q(&db());
    q.setSql(QStringLiteral("select kod_mas, nazwa_mas from MASZYNY order by kod_mas"));
    q.open();
    // After open() the query already stands on the first record, so a single next() moves it to
    // M2. RecordToMap then takes the record the query stands on, not the first one.
    q.next();
    TStringMap map{{QStringLiteral("STARY"), QStringLiteral("x")}};
    EXPECT_EQ(core::RecordToMap(q, &map), 1);
    EXPECT_EQ(map, (TStringMap{{QStringLiteral("KOD_MAS"), QStringLiteral("M2")},
                               {QStringLiteral("NAZWA_MAS"), QStringLiteral("Piła")}}));
}

TEST_F(LogAppTest, SelectFieldReadsOneExpressionOfOneRow) {
    const int id = addMachine(QStringLiteral("M1"), QStringLiteral("Tokarka"));
    const QString key = QString::number(id);
    struct Case {
        QString keyValue;
        const char* expression;
        const char* expected;
    };
    // Blanks around the key are accepted, while a key that is no number is refused without a
    // message, as is an empty one. Since a missing row answers empty too, an empty result does not
    // say which of these happened. The expression is pasted into the select, so it may join
    // several columns.
    const Case cases[] = {
        {key, "nazwa_mas", "Tokarka"},
        {QStringLiteral(" %1 ").arg(id), "kod_mas & '/' & nazwa_mas", "M1/Tokarka"},
        {QString::number(id + 1), "nazwa_mas", ""},
        {key + QStringLiteral(" or 1=1"), "nazwa_mas", ""},
        {QString(), "nazwa_mas", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::SelectField(QStringLiteral("MASZYNY"), QStringLiteral("ID_MAS"), c.keyValue,
                                    QString::fromUtf8(c.expression)),
                  QString::fromUtf8(c.expected))
            << c.keyValue.toStdString() << " " << c.expression;
    }
    EXPECT_TRUE(messages.isEmpty());
    // A valid key with an unknown column is a real failure: the answer is still empty, but two
    // messages are sent.
    EXPECT_EQ(core::SelectField(QStringLiteral("MASZYNY"), QStringLiteral("ID_MAS"), key,
                                QStringLiteral("brak_kolumny")),
              QString());
    EXPECT_EQ(messages.size(), 2);
}

TEST_F(LogAppTest, SelectToVectorReadsTheFirstColumnOfEveryRow) {
    addMachine(QStringLiteral("M2"), QStringLiteral("b"));
    addMachine(QStringLiteral("M1"), QStringLiteral("a"));
    QStringList vector{QStringLiteral("stare")};
    // Success is 0 whatever the number of rows, unlike SelectToMap, which counts them. The old
    // content is replaced, and the second column is ignored.
    EXPECT_EQ(
        core::SelectToVector(
            vector, QStringLiteral("select kod_mas, nazwa_mas from MASZYNY order by kod_mas")),
        0);
    EXPECT_EQ(vector, (QStringList{QStringLiteral("M1"), QStringLiteral("M2")}));

    const QString failing = QStringLiteral("select * from BRAK");
    // On failure the list is emptied, where SelectToMap would keep its map, and a single message
    // is sent.
    EXPECT_EQ(core::SelectToVector(vector, failing), -1);
    EXPECT_TRUE(vector.isEmpty());
    EXPECT_EQ(messages, QStringList{QStringLiteral("Błąd zapytania: \n ") + failing});
}

TEST_F(LogAppTest, RecordToPickListWritesValuesAndOk) {
    const int id = addMachine(QStringLiteral("M1"), QStringLiteral("Tokarka"));
    const QString key = QString::number(id);
    const QStringList names{QStringLiteral("ID_MAS"), QStringLiteral("KOD_MAS"),
                            QStringLiteral("NAZWA_MAS"), QStringLiteral("OK")};
    struct Case {
        const char* name;
        QStringList names;
        QString keyValue;
        int size;
        int expected;
        QStringList list;
    };
    // The size of the list, set by the caller, says how many places are to be filled, and the
    // place named OK receives that word instead of a column value. The answer is 1 only in the
    // case where all four places are filled. When the names run out the values read so far stay in
    // the list although the answer is 0, so the list alone is no proof of success.
    const Case cases[] = {
        {"four names, four places",
         names,
         key,
         4,
         1,
         {key, QStringLiteral("M1"), QStringLiteral("Tokarka"), QStringLiteral("OK")}},
        {"names run out",
         names.mid(0, 2),
         key,
         4,
         0,
         {key, QStringLiteral("M1"), QString(), QString()}},
        {"no row", names, QString::number(id + 1), 4, 0, QStringList(4)},
        {"key not a number", names, key + QStringLiteral(" or 1=1"), 4, 0, QStringList(4)},
        {"empty list", names, key, 0, 0, QStringList()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList list(c.size);
        EXPECT_EQ(core::RecordToPickList(list, c.names, QStringLiteral("MASZYNY"), c.keyValue,
                                         QStringLiteral("ID_MAS")),
                  c.expected);
        EXPECT_EQ(list, c.list);
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(LogAppTest, OpenNewQueryLeavesTheSharedQueriesAlone) {
    addMachine(QStringLiteral("M1"));
    addMachine(QStringLiteral("M2"));
    // The shared select query is opened and moved to its second row first, so any use of it by
    // OpenNewQuery would show as a changed position or a changed row.
    ASSERT_EQ(core::DoSel(QStringLiteral("select kod_mas from MASZYNY order by kod_mas")), 2);
    dm->qDynamicSelect.next();

    auto q = core::OpenNewQuery(QStringLiteral("select nazwa_mas, kod_mas from MASZYNY"));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->recordCount(), 2);
    // The new query is handed over standing on its first record, numbered 0.
    EXPECT_EQ(q->recNo(), 0);
    EXPECT_EQ(dm->qDynamicSelect.text(0), QStringLiteral("M2"));

    const QString failing = QStringLiteral("select * from BRAK");
    // A failure gives a null pointer and one message, so callers have to test the pointer before
    // use.
    EXPECT_EQ(core::OpenNewQuery(failing), nullptr);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Błąd zapytania__ :\n ") + failing});
}

TEST_F(LogAppTest, DoSelAndRunSqlUseTheGivenQueryOrTheSelectQuery) {
    addMachine(QStringLiteral("M1"));
    platform::db::Query own(&db());
    // With a query passed in, the work is done there and qDynamicSelect stays closed, which lets a
    // caller keep another result open in it.
    EXPECT_EQ(core::DoSel(QStringLiteral("select * from MASZYNY"), &own), 1);
    EXPECT_TRUE(own.isActive());
    EXPECT_FALSE(dm->qDynamicSelect.isActive());
    // RunSql answers the number of rows touched. It fails silently with -1, whereas DoSel below
    // also sends a message.
    EXPECT_EQ(core::RunSql(QStringLiteral("delete from MASZYNY"), &own), 1);
    EXPECT_EQ(count(QStringLiteral("MASZYNY")), 0);
    EXPECT_EQ(core::RunSql(QStringLiteral("delete from BRAK")), -1);
    EXPECT_TRUE(messages.isEmpty());

    EXPECT_EQ(core::DoSel(QStringLiteral("select * from BRAK")), -1);
    EXPECT_EQ(messages, QStringList{QStringLiteral("(DoSel)Błąd zapytania:\n select * from BRAK")});
}

// Writers.

TEST_F(LogAppTest, InsertMapWritesColumnsAndValuesInMapOrder) {
    // The values are finished SQL literals, quotes included, because InsertMap pastes them as they
    // stand. The columns come out as cena_mas, kod_mas, nazwa_mas, the order of the map and not
    // the order written here.
    TStringMap values{{QStringLiteral("nazwa_mas"), QStringLiteral("'Tokarka'")},
                      {QStringLiteral("kod_mas"), QStringLiteral("'M1'")},
                      {QStringLiteral("cena_mas"), QStringLiteral("'12,5'")}};
    // Here 0 means success, not the number of rows. The statement can afterwards be read from the
    // shared select query.
    EXPECT_EQ(core::InsertMap(values, QStringLiteral("MASZYNY")), 0);
    EXPECT_EQ(dm->qDynamicSelect.sql(),
              QStringLiteral("insert into MASZYNY( cena_mas,kod_mas,nazwa_mas) "
                             "values('12,5','M1','Tokarka') "));
    EXPECT_EQ(one(QStringLiteral("select kod_mas & '|' & nazwa_mas & '|' & cena_mas from MASZYNY")),
              QStringLiteral("M1|Tokarka|12,5"));

    // An unknown column makes the whole insert fail: both writers answer -1, the table keeps its
    // single row, and no message is sent, so the caller has to do the telling.
    values[QStringLiteral("brak")] = QStringLiteral("1");
    EXPECT_EQ(core::InsertMap(values, QStringLiteral("MASZYNY")), -1);
    EXPECT_EQ(core::InsertMapGetId(values, QStringLiteral("MASZYNY"), QStringLiteral("ID_MAS")),
              -1);
    EXPECT_EQ(count(QStringLiteral("MASZYNY")), 1);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(LogAppTest, AwkwardTextsPassThroughTheWritersUnchanged) {
    for (const QString& text : kAwkwardTexts) {
        SCOPED_TRACE(text.toStdString());
        // Starting from an empty table keeps the unfiltered select and the row count at the end
        // exact for each text.
        exec(QStringLiteral("delete from MASZYNY"));
        TStringMap values{{QStringLiteral("kod_mas"), text}, {QStringLiteral("nazwa_mas"), text}};
        // Turns the raw texts into literals in place. It has to run once, before the writer; a
        // second run would quote the quotes.
        core::QuoteMapValues(&values);
        const int id =
            core::InsertMapGetId(values, QStringLiteral("MASZYNY"), QStringLiteral("ID_MAS"));
        ASSERT_GT(id, 0);
        const QString key = QString::number(id);

        TStringMap row;
        ASSERT_EQ(core::SelectToMap(&row, QStringLiteral("select * from MASZYNY")), 1);
        EXPECT_EQ(row[QStringLiteral("KOD_MAS")], text);
        EXPECT_EQ(row[QStringLiteral("NAZWA_MAS")], text);

        // The third column is written by an update, so the text passes through QuoteByType and
        // UpdateMap as well as through the insert.
        const TStringMap update{
            {QStringLiteral("uwagi_mas"), core::QuoteByType(text, core::TD_TEKST)}};
        // The condition is handed over complete, with the word "where" in it.
        EXPECT_EQ(core::UpdateMap(update, QStringLiteral("MASZYNY"),
                                  QStringLiteral("where ID_MAS = ") + key),
                  0);
        EXPECT_EQ(core::SelectField(QStringLiteral("MASZYNY"), QStringLiteral("ID_MAS"), key,
                                    QStringLiteral("uwagi_mas")),
                  text);

        // The value is given raw here, not quoted. Id 0 belongs to no row, so the row just written
        // counts as a rival and the answer is 0, taken.
        EXPECT_EQ(core::IsUniqueValue(QStringLiteral("kod_mas"), text, QStringLiteral("MASZYNY"),
                                      QStringLiteral("ID_MAS"), QStringLiteral("0")),
                  0);
        // The copy carries the text through one more read and write, and its key must be higher
        // than the source's.
        const int copy = core::CopyRecord(key, QStringLiteral("ID_MAS"), QStringLiteral("MASZYNY"));
        ASSERT_GT(copy, id);
        EXPECT_EQ(core::SelectField(QStringLiteral("MASZYNY"), QStringLiteral("ID_MAS"),
                                    QString::number(copy), QStringLiteral("uwagi_mas")),
                  text);

        // ExtraFieldName wants exactly one definition for a code, so definitions left from the
        // previous text are removed first.
        exec(QStringLiteral("delete from SLOWNIK_POL"));
        TStringMap definition{{QStringLiteral("kod_spl"), text},
                              {QStringLiteral("nazwa_spl"), QStringLiteral("Pole")}};
        core::QuoteMapValues(&definition);
        ASSERT_EQ(core::InsertMap(definition, QStringLiteral("SLOWNIK_POL")), 0);
        EXPECT_EQ(core::ExtraFieldName(text), QStringLiteral("Pole"));
        // The original and its copy make two rows. Had the text with "delete from MASZYNY" broken
        // out of its literal at any step, the count would be off.
        EXPECT_EQ(count(QStringLiteral("MASZYNY")), 2);
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(LogAppTest, UpdateMapWithoutWhereUpdatesEveryRow) {
    addMachine(QStringLiteral("M1"));
    addMachine(QStringLiteral("M2"));
    const TStringMap values{{QStringLiteral("nazwa_mas"), QStringLiteral("'x'")},
                            {QStringLiteral("cena_mas"), QStringLiteral("2")}};
    // An empty condition is allowed and means the whole table, so a caller that loses its
    // condition changes all rows.
    EXPECT_EQ(core::UpdateMap(values, QStringLiteral("MASZYNY"), QString()), 0);
    EXPECT_EQ(one(QStringLiteral("select count(*) from MASZYNY where nazwa_mas = 'x' and "
                                 "cena_mas = 2")),
              QStringLiteral("2"));
    // The update is found in qDynamicUpdate, where InsertMap left its statement in qDynamicSelect.
    // The two closing blanks remain because the empty condition stands between them.
    EXPECT_EQ(dm->qDynamicUpdate.sql(),
              QStringLiteral("update MASZYNY set cena_mas = 2, nazwa_mas = 'x'  "));

    const TStringMap failing{{QStringLiteral("brak"), QStringLiteral("1")}};
    // Unlike InsertMap, a failed UpdateMap reports itself, with the full statement in the message.
    EXPECT_EQ(core::UpdateMap(failing, QStringLiteral("MASZYNY"), QStringLiteral("where 1 = 1")),
              -1);
    EXPECT_EQ(
        messages,
        QStringList{QStringLiteral("Błąd zapytania:\n update MASZYNY set brak = 1 where 1 = 1 ")});

    platform::db::Query own(&db());
    // With a query passed in, the statement is run there, as its text shows.
    EXPECT_EQ(core::UpdateMap(values, QStringLiteral("MASZYNY"), QString(), &own), 0);
    EXPECT_TRUE(own.sql().startsWith(QStringLiteral("update MASZYNY")));
}

// Each writer that answers a new key, run while another workstation inserts into the same
// table between the insert and the read-back: the answer must be our own row's key.
class NewKeyTest : public LogAppTest {
protected:
    // The base part comes first because it opens the database whose handle is traced. The second
    // connection opens the same file and plays the other workstation, and the fixture passes
    // itself as the context of the callback.
    void SetUp() override {
        LogAppTest::SetUp();
        other.open(home.file(QStringLiteral("db/maszyny.mdb")));
        sqlite3_trace_v2(db().handle(), SQLITE_TRACE_STMT, &NewKeyTest::trace, this);
    }
    void TearDown() override {
        // The trace is removed before the base part runs, so no statement of the teardown can
        // reach the callback.
        sqlite3_trace_v2(db().handle(), 0, nullptr, nullptr);
        LogAppTest::TearDown();
    }

    // After our connection has run an INSERT, the next statement it begins lets the
    // other connection insert first (our connection holds no lock at that moment).
    static int trace(unsigned type, void* context, void*, void* sqlText) {
        // SQLite calls this as a statement begins to run, with the statement's text in the last
        // argument. Our own insert is merely noted, since acting on it would put the other row
        // before ours; the first statement after it that is not an insert marks the gap being
        // tested.
        auto* self = static_cast<NewKeyTest*>(context);
        if (type != SQLITE_TRACE_STMT || !self->intrude)
            return 0;
        const QString sql = QString::fromUtf8(static_cast<const char*>(sqlText)).trimmed();
        if (sql.startsWith(QLatin1String("insert"), Qt::CaseInsensitive)) {
            self->sawInsert = true;
        } else if (self->sawInsert) {
            // Cleared before the insert, so the other workstation gets in once for each time the
            // flag is set.
            self->intrude = false;
            // An exception must not travel through SQLite's C code, so it ends here. A failed
            // insert is not lost: intruded stays false and the test's ASSERT stops on it.
            try {
                self->other.execute(
                    QStringLiteral("insert into MASZYNY (kod_mas) values ('inna stacja')"));
                self->intruded = true;
            } catch (...) {
            }
        }
        return 0;
    }

    // Not traced itself, so its insert does not call the callback again.
    platform::db::Connection other;
    // The test sets this to let the other insert happen. sawInsert remembers that ours has begun,
    // and intruded tells that the other one succeeded; all three have to be set anew before each
    // case.
    bool intrude = false;
    bool sawInsert = false;
    bool intruded = false;
};

TEST_F(NewKeyTest, NewKeyIsOurOwnRowWhenAnotherWorkstationInsertsMeanwhile) {
    const int source = addMachine(QStringLiteral("źródło"));
    struct Case {
        const char* name;
        std::function<int()> run;
        const char* kod;
    };
    // Each writer leaves its own kod_mas, different from the intruder's, so its row can be found
    // again whatever the keys are. The copy shares its text with the source row, but its key is
    // higher, so max still picks the copy.
    const Case cases[] = {
        {"InsertMapGetId",
         [] {
             return core::InsertMapGetId({{QStringLiteral("kod_mas"), QStringLiteral("'mapa'")}},
                                         QStringLiteral("MASZYNY"), QStringLiteral("ID_MAS"));
         },
         "mapa"},
        {"InsertGetMaxId",
         [] {
             return core::InsertGetMaxId(
                 QStringLiteral("insert into MASZYNY (kod_mas) values ('wstaw')"),
                 QStringLiteral("MASZYNY"), QStringLiteral("ID_MAS"));
         },
         "wstaw"},
        {"CopyRecord",
         [source] {
             return core::CopyRecord(QString::number(source), QStringLiteral("ID_MAS"),
                                     QStringLiteral("MASZYNY"));
         },
         "źródło"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flags are set right before the call, so the setup and the checking queries are not
        // disturbed.
        intrude = true;
        sawInsert = false;
        intruded = false;
        const int id = c.run();
        // Without the other insert in between, the key check would prove nothing. It also means
        // that a writer which begins no further statement after its insert stops here, even if its
        // key is right.
        ASSERT_TRUE(intruded) << "the other workstation did not get its insert in";
        const QString ours =
            one(QStringLiteral("select max(ID_MAS) from MASZYNY where kod_mas = '") +
                QString::fromUtf8(c.kod) + QStringLiteral("'"));
        EXPECT_EQ(QString::number(id), ours);
        // The highest key in the table belongs to the other workstation, so a writer that took the
        // table's maximum would be caught.
        EXPECT_LT(id, one(QStringLiteral("select max(ID_MAS) from MASZYNY")).toInt());
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(NewKeyTest, ExplicitKeyBelowAnotherWorkstationsRowIsAnswered) {
    // Key 900 is in the table before our inserts with the keys 70 and 71, so the highest key is
    // wrong from the start. No insert in the gap is needed, and intrude stays off.
    other.execute(QStringLiteral("insert into MASZYNY (ID_MAS, kod_mas) values (900, 'X')"));
    EXPECT_EQ(core::InsertMapGetId({{QStringLiteral("ID_MAS"), QStringLiteral("70")},
                                    {QStringLiteral("kod_mas"), QStringLiteral("'D'")}},
                                   QStringLiteral("MASZYNY"), QStringLiteral("ID_MAS")),
              70);
    EXPECT_EQ(core::InsertGetMaxId(
                  QStringLiteral("insert into MASZYNY (ID_MAS, kod_mas) values (71, 'E')"),
                  QStringLiteral("MASZYNY"), QStringLiteral("ID_MAS")),
              71);
}

TEST_F(LogAppTest, InsertGetMaxIdFailsWhenNothingWasInserted) {
    addMachine(QStringLiteral("M1"));
    EXPECT_EQ(core::InsertGetMaxId(QStringLiteral("insert into MASZYNY (brak) values (1)"),
                                   QStringLiteral("MASZYNY"), QStringLiteral("ID_MAS")),
              -1);
    // This insert is valid but selects no row. The answer has to be -1 and not the key of M1,
    // which was inserted earlier on the same connection.
    EXPECT_EQ(core::InsertGetMaxId(
                  QStringLiteral("insert into MASZYNY (kod_mas) select kod_mas from MASZYNY "
                                 "where kod_mas = 'brak'"),
                  QStringLiteral("MASZYNY"), QStringLiteral("ID_MAS")),
              -1);
    platform::db::Query own(&db());
    // With a query passed in, the insert runs there, so its text is found in own afterwards.
    const int id =
        core::InsertGetMaxId(QStringLiteral("insert into MASZYNY (kod_mas) values ('M2')"),
                             QStringLiteral("MASZYNY"), QStringLiteral("ID_MAS"), &own);
    EXPECT_EQ(QString::number(id),
              one(QStringLiteral("select ID_MAS from MASZYNY where kod_mas = 'M2'")));
    EXPECT_TRUE(own.sql().contains(QStringLiteral("'M2'")));
}

TEST_F(LogAppTest, CopyRecordCopiesEveryFieldButTheKey) {
    // The first row fills the columns that copying could spoil: an apostrophe, a date with a time,
    // -1 for true, a fraction, and an explicit null.
    exec(QStringLiteral(
        "insert into MASZYNY (kod_mas, nazwa_mas, data_rej, aktywna_mas, cena_mas, uwagi_mas) "
        "values ('M1', 'O''Brien', '2024-03-05 14:30:00', -1, 1250.75, NULL)"));
    // The second row leaves nazwa_mas and uwagi_mas out, has a date without a time and a whole
    // number as its price.
    exec(
        QStringLiteral("insert into MASZYNY (kod_mas, data_rej, aktywna_mas, cena_mas) "
                       "values ('M2', '2024-03-05', 0, 3)"));
    // Folds a row into one text without its key, so source and copy can be compared at once. The
    // iif writes a null remark as a word, so it cannot pass for an empty text, and typeof catches
    // a price that was copied as text.
    const QString columns = QStringLiteral(
        "kod_mas & '|' & nazwa_mas & '|' & data_rej & '|' & aktywna_mas & '|' & cena_mas & '|' & "
        "iif(isnull(uwagi_mas), 'NULL', uwagi_mas) & '|' & typeof(cena_mas)");
    for (const char* kod : {"M1", "M2"}) {
        SCOPED_TRACE(kod);
        const QString where =
            QStringLiteral(" from MASZYNY where kod_mas = '%1'").arg(QLatin1String(kod));
        const QString id = one(QStringLiteral("select min(ID_MAS)") + where);
        // The key column is given in lower case on purpose. It must still be recognised and left
        // out of the copied fields, or the copy would repeat the key of its source.
        const int copy = core::CopyRecord(id, QStringLiteral("id_mas"), QStringLiteral("MASZYNY"));
        ASSERT_GT(copy, id.toInt());
        EXPECT_EQ(one(QStringLiteral("select ") + columns +
                      QStringLiteral(" from MASZYNY where ID_MAS = ") + QString::number(copy)),
                  one(QStringLiteral("select ") + columns +
                      QStringLiteral(" from MASZYNY where ID_MAS = ") + id));
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(LogAppTest, CopyRecordOfNoRowOrABadIdWritesNothing) {
    const int id = addMachine(QStringLiteral("M1"));
    // A row that does not exist and an id that is no number both give -1 without a message. A
    // table that does not exist gives -1 too, but with the statement reported.
    EXPECT_EQ(core::CopyRecord(QString::number(id + 1), QStringLiteral("ID_MAS"),
                               QStringLiteral("MASZYNY")),
              -1);
    EXPECT_EQ(core::CopyRecord(QStringLiteral("1 or 1=1"), QStringLiteral("ID_MAS"),
                               QStringLiteral("MASZYNY")),
              -1);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(
        core::CopyRecord(QStringLiteral("1"), QStringLiteral("ID_MAS"), QStringLiteral("BRAK")),
        -1);
    EXPECT_EQ(
        messages,
        QStringList{QStringLiteral("Błąd zapytania :\n  select * from BRAK where ID_MAS = 1 ")});
    // None of the three refused calls may have left a row behind.
    EXPECT_EQ(count(QStringLiteral("MASZYNY")), 1);
}

TEST_F(LogAppTest, DeleteRecordAsksAndReportsALinkedRow) {
    // One machine has no repairs and one is referred to by a row of NAPRAWY, which the database
    // must not let go.
    const int free = addMachine(QStringLiteral("wolna"));
    const int linked = addMachine(QStringLiteral("z naprawą"));
    exec(QStringLiteral("insert into NAPRAWY (id_mas_nap) values (%1)").arg(linked));
    const auto remove = [](int id, bool ask) {
        return core::DeleteRecord(QStringLiteral("MASZYNY"), QStringLiteral("ID_MAS"),
                                  QString::number(id), ask);
    };

    // Answer 2 stands for a refusal: the question is shown, nothing is deleted, and the result is
    // 0.
    alertAnswer = 2;
    EXPECT_EQ(remove(free, true), 0);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, core::AlertQuestion);
    EXPECT_EQ(alerts[0].text, QStringLiteral("Czy na pewno chcesz usunąć wybrany rekord?"));
    EXPECT_EQ(alerts[0].details, QString());
    EXPECT_EQ(count(QStringLiteral("MASZYNY")), 2);

    // Answer 1 confirms, and the result 1 says that the row is gone.
    alertAnswer = 1;
    EXPECT_EQ(remove(free, true), 1);
    EXPECT_EQ(count(QStringLiteral("MASZYNY")), 1);

    // With ask set to false no question is shown, so the count of alerts stays at two. The refused
    // delete answers 0, like a declined question; the message is what tells them apart.
    EXPECT_EQ(remove(linked, false), 0);
    EXPECT_EQ(alerts.size(), 2u);
    EXPECT_EQ(messages, QStringList{QStringLiteral(
                            "Nie można usunąć rekordu, ponieważ jest powiązany z rekordami w "
                            "innej tabeli.")});

    EXPECT_EQ(core::DeleteRecord(QStringLiteral("MASZYNY"), QStringLiteral("ID_MAS"),
                                 QStringLiteral("0 or 1=1"), true),
              0);
    EXPECT_EQ(alerts.size(), 2u) << "a bad id is refused before asking";
    EXPECT_EQ(count(QStringLiteral("MASZYNY")), 1);
}

// A delete that the database refuses (another program holding it, a read-only file) is told
// by that cause, never as a link from another table, and works once the cause is gone.
TEST_F(LogAppTest, DeleteRecordRefusedByTheDatabaseTellsItsCause) {
    const int id = addMachine(QStringLiteral("M1"));
    platform::db::Connection other;
    // Counts how often the action really ran. The check for 2 below, one run for each fault, keeps
    // the test from passing without a delete having been tried.
    int deletes = 0;
    zelmtest::ExpectEachSaveRefusedWithItsCause(
        zelmtest::LockedAndReadOnlyFaults(db(), other, home.file(QStringLiteral("db/maszyny.mdb"))),
        {{"delete",
          [&] {
              ++deletes;
              return core::DeleteRecord(QStringLiteral("MASZYNY"), QStringLiteral("ID_MAS"),
                                        QString::number(id), false);
          }}},
        0, *this, [&](const std::string& what) {
            // The sentence about linked rows goes to messages, so an empty list here shows that
            // the refusal was not mistaken for a link.
            EXPECT_TRUE(messages.isEmpty()) << what << ": " << messages.join('|').toStdString();
            EXPECT_EQ(count(QStringLiteral("MASZYNY")), 1) << what;
        });
    EXPECT_EQ(deletes, 2);
    // Drops what is remembered of the wait under the lock, so the last delete counts as a new
    // action.
    platform::db::forgetBusyWait();
    EXPECT_EQ(core::DeleteRecord(QStringLiteral("MASZYNY"), QStringLiteral("ID_MAS"),
                                 QString::number(id), false),
              1);
}

// An opening's reads end at the first failure told (after the helper's own box), an outer
// opening with an inner one; a failure told while a transaction the reads began is open does
// not unwind it: the reads go on until it has ended.
TEST_F(LogAppTest, ReadWholeEndsAtTheFirstToldFailure) {
    addMachine(QStringLiteral("M1"));
    platform::db::Connection other;
    const zelmtest::DatabaseFault locked =
        zelmtest::LockedFault(db(), other, home.file(QStringLiteral("db/maszyny.mdb")));
    platform::db::forgetBusyWait();
    locked.fault();
    TStringMap row;
    QStringList reached;
    // The failed read leaves both levels: control does not come back to the inner check or to the
    // line after it, so neither word is added. Only the outermost ReadWhole returns, with false.
    EXPECT_FALSE(core::ReadWhole([&] {
        EXPECT_FALSE(core::ReadWhole([&] {
            core::SelectToMap(&row, QStringLiteral("select * from MASZYNY"));
            reached << QStringLiteral("inner");
        }));
        reached << QStringLiteral("outer");
    }));
    EXPECT_TRUE(reached.isEmpty());
    // One message and one alert are what the failed helper itself produced; neither ReadWhole adds
    // a box of its own.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(alertTexts(), QStringList{core::DatabaseBusyMessage});

    messages.clear();
    alerts.clear();
    EXPECT_FALSE(core::ReadWhole([&] {
        {
            platform::db::Transaction reads(db(), platform::db::TransactionMode::ReadsOnly);
            // Inside the open transaction the failed read returns a negative code and the next
            // line still runs. The transaction then closes in the ordinary way, and the next
            // failed read after it ends the whole.
            EXPECT_LT(core::SelectToMap(&row, QStringLiteral("select * from MASZYNY")), 0);
            reached << QStringLiteral("in the transaction");
        }
        core::SelectToMap(&row, QStringLiteral("select * from MASZYNY"));
        reached << QStringLiteral("after it");
    }));
    // The lock is released before the checks, and the level of 0 shows that the transaction was
    // closed.
    locked.cure();
    EXPECT_EQ(reached, QStringList{QStringLiteral("in the transaction")});
    EXPECT_EQ(db().transactionLevel(), 0);
}

// A failure made up by platform::db::StatementFaults is told as the real one it stands for:
// a busy one as another program's lock held for the action, a damaged one as a damaged table,
// with the same boxes and the same count of failures, of busy failures and of waits run out.
TEST_F(LogAppTest, MadeUpFailuresAreToldAsTheRealOnes) {
    addMachine(QStringLiteral("M1"));
    const QString path = home.file(QStringLiteral("db/maszyny.mdb"));
    platform::db::Connection other;
    // What one action left behind: the boxes and their kinds as the clerk sees them, then how far
    // each counter moved, the last error code, and whether the write was committed.
    struct Told {
        QStringList boxes;
        QList<int> kinds;
        int failures;
        int busyFailures;
        int waitsRunOut;
        int waitsBegun;
        int lastCode;
        bool written;
    };
    // A read of a quiet helper, then a write, as one action of the clerk.
    const auto action = [&] {
        platform::db::forgetBusyWait();
        alerts.clear();
        messages.clear();
        // The counters are not reset between actions, so their values are kept here and the result
        // is taken as a difference.
        const int failures = platform::db::failuresOnThisThread();
        const int busy = platform::db::busyFailuresOnThisThread();
        const int waits = platform::db::busyWaitsRunOut();
        int begun = 0;
        // The hook counts into a local variable, so the previous hooks are kept and put back
        // before the action returns.
        const platform::db::BusyWaitHooks hooks =
            platform::db::setBusyWaitHooks({[&begun] { ++begun; }, {}});
        TStringMap row;
        core::SelectToMap(&row, QStringLiteral("select * from MASZYNY"));
        bool written = false;
        {
            // The inner block makes the transaction end before the counters and boxes are
            // collected, so whatever its closing adds is included. Under a lock it may not open at
            // all, in which case the update is skipped and written stays false.
            core::WriteTransaction transaction(QStringLiteral("Nie zapisano maszyny."));
            if (transaction.isOpen()) {
                if (core::RunSql(QStringLiteral("update MASZYNY set nazwa_mas = 'N'")) > 0)
                    written = transaction.commit();
                else
                    transaction.fail(QStringLiteral("Nie zapisano maszyny."), core::AlertError);
            }
        }
        platform::db::setBusyWaitHooks(hooks);
        // The mask keeps the primary SQLite code and drops the extended part: 517, a busy
        // snapshot, becomes 5, plain busy. Real and made up failures may differ in that detail
        // without counting as different.
        Told told{alertTexts(),
                  {},
                  platform::db::failuresOnThisThread() - failures,
                  platform::db::busyFailuresOnThisThread() - busy,
                  platform::db::busyWaitsRunOut() - waits,
                  begun,
                  platform::db::lastFailureOnThisThread().code & 0xff,
                  written};
        for (const auto& alert : alerts)
            told.kinds << alert.kind;
        return told;
    };
    const auto expectSame = [](const Told& made, const Told& real) {
        EXPECT_EQ(made.boxes, real.boxes);
        EXPECT_EQ(made.kinds, real.kinds);
        EXPECT_EQ(made.failures, real.failures);
        EXPECT_EQ(made.busyFailures, real.busyFailures);
        EXPECT_EQ(made.waitsRunOut, real.waitsRunOut);
        EXPECT_EQ(made.waitsBegun, real.waitsBegun);
        EXPECT_EQ(made.lastCode, real.lastCode);
        EXPECT_EQ(made.written, real.written);
    };
    using Kind = platform::db::StatementFaults::Kind;
    struct Case {
        zelmtest::DatabaseFault real;
        Kind kind;
    };
    // For each kind the real fault is tried and cured first, so that nothing but the made up one
    // can fail the second run.
    for (const Case& c :
         {Case{zelmtest::LockedFault(db(), other, path), Kind::Busy},
          Case{zelmtest::DamagedTableFault(db(), path, "MASZYNY"), Kind::Damaged}}) {
        SCOPED_TRACE(c.real.what);
        c.real.fault();
        const Told real = action();
        c.real.cure();
        // Two actions that told nothing would compare as equal, so the real one must have shown a
        // box, with the phrase that belongs to its cause.
        ASSERT_FALSE(real.boxes.isEmpty());
        EXPECT_TRUE(real.boxes.join(QLatin1Char('|')).contains(c.real.phrase))
            << real.boxes.join(QLatin1Char('|')).toStdString();

        // From the first statement of the action on, until cured: every read and write fails.
        platform::db::StatementFaults faults;
        db().setStatementFaults(&faults);
        faults.failAt(1, c.kind, true);
        const Told made = action();
        faults.cure();
        // The connection holds a pointer to the local object, so it has to be taken back before
        // the object goes out of scope.
        db().setStatementFaults(nullptr);
        expectSame(made, real);
        // Confirms that the made up faults were really used in the second run.
        EXPECT_GT(faults.failed(), 0);
        EXPECT_EQ(db().transactionLevel(), 0);
    }
}

// A file the program opened read-only (no right to write it then) that can be written now:
// the write's sentence asks to start the program again instead of naming a missing right,
// and the login's check says the same.
TEST_F(LogAppTest, AWriteOnAFileOpenedReadOnlyThatIsWritableNowAsksForARestart) {
    const QString path = home.file(QStringLiteral("db/maszyny.mdb"));
    const int id = addMachine(QStringLiteral("M1"));
    // The file itself stays writable, as the next line makes sure, so the refusal below comes from
    // how the connection was opened and not from the rights on the file.
    db().open(path, false, true);
    ASSERT_TRUE(QFileInfo(path).isWritable());
    // Set before the delete, so that its message covers what fails from here on.
    const core::DatabaseFailureMark failures;
    EXPECT_EQ(core::DeleteRecord(QStringLiteral("MASZYNY"), QStringLiteral("ID_MAS"),
                                 QString::number(id), false),
              0);
    ASSERT_EQ(alerts.size(), 1u);
    const QString sentence = alerts[0].text;
    EXPECT_TRUE(sentence.contains(QStringLiteral("uruchom go ponownie"))) << sentence.toStdString();
    EXPECT_TRUE(sentence.contains(QDir::toNativeSeparators(path))) << sentence.toStdString();
    // This sentence about a missing right would be wrong here, because the file can be written.
    EXPECT_FALSE(sentence.contains(QStringLiteral("brak prawa zapisu do pliku)")));
    EXPECT_EQ(failures.message(), sentence);
    EXPECT_EQ(core::DatabaseReadOnlyCause(db()), sentence);

    // Opening the file again the usual way stands for the restart: the cause is empty, and the
    // same delete goes through.
    db().open(path);
    EXPECT_TRUE(core::DatabaseReadOnlyCause(db()).isEmpty());
    EXPECT_EQ(core::DeleteRecord(QStringLiteral("MASZYNY"), QStringLiteral("ID_MAS"),
                                 QString::number(id), false),
              1);
}

// Ids and checks.

TEST_F(LogAppTest, IsUniqueValueComparesTrimmedUpperCaseTexts) {
    // The text is stored with a blank at its end, so trimming the searched value alone would not
    // find it.
    const int tokarka = addMachine(QStringLiteral("Tokarka "));
    addMachine(QStringLiteral("łopata"));
    struct Case {
        const char* value;
        QString id;
        int expected;
    };
    // The answers are 1 for free, 0 for taken and -2 for an id that is no number. The id names the
    // record being edited, which is not its own rival: "Tokarka" is free under its own key and
    // taken under the next one. Upper case covers Polish letters here, so "ŁOPATA" meets "łopata".
    const Case cases[] = {
        {"TOKARKA", QStringLiteral("0"), 0},          {" tokarka", QStringLiteral("0"), 0},
        {"ŁOPATA", QStringLiteral("0"), 0},           {"Tokarka", QString::number(tokarka), 1},
        {"Tokarka", QString::number(tokarka + 1), 0}, {"Frezarka", QStringLiteral("0"), 1},
        {"Tokarka", QStringLiteral("1 or 1=1"), -2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::IsUniqueValue(QStringLiteral("kod_mas"), QString::fromUtf8(c.value),
                                      QStringLiteral("MASZYNY"), QStringLiteral("ID_MAS"), c.id),
                  c.expected)
            << c.value << " id " << c.id.toStdString();
    }
    EXPECT_TRUE(messages.isEmpty());

    // A failed read answers -1 and sends two messages, which keeps it apart from both "taken" and
    // the silent refusal of a bad id.
    EXPECT_EQ(
        core::IsUniqueValue(QStringLiteral("kod_mas"), QStringLiteral("x"), QStringLiteral("BRAK"),
                            QStringLiteral("ID"), QStringLiteral("0")),
        -1);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].contains(QStringLiteral("BRAK"))) << messages[1].toStdString();
}

TEST_F(LogAppTest, MinIdAndIsMinIdFindTheDefaultEntry) {
    const QString table = QStringLiteral("MASZYNY");
    const QString key = QStringLiteral("ID_MAS");
    // An empty table has no smallest key, so both routines answer -1 and not 0, which would mean
    // "another entry".
    EXPECT_EQ(core::IsMinId(table, key, QStringLiteral("1")), -1);
    EXPECT_EQ(core::MinId(table, key), -1);

    addMachine(QStringLiteral("M1"));
    const int first = addMachine(QStringLiteral("M2"));
    const int second = addMachine(QStringLiteral("M3"));
    // Removing the first row makes the smallest remaining key differ from the first one given, so
    // an assumed first key would be caught.
    exec(QStringLiteral("delete from MASZYNY where kod_mas = 'M1'"));
    EXPECT_EQ(core::MinId(table, key), first);
    EXPECT_EQ(core::IsMinId(table, key, QString::number(first)), 1);
    EXPECT_EQ(core::IsMinId(table, key, QString::number(second)), 0);
    // The key is compared as text: the same number with a blank in front does not match.
    EXPECT_EQ(core::IsMinId(table, key, QStringLiteral(" %1").arg(first)), 0);
    EXPECT_TRUE(messages.isEmpty());

    // A failed read answers -1 like an empty table, so the code alone does not tell the two apart.
    EXPECT_EQ(core::IsMinId(QStringLiteral("BRAK"), key, QStringLiteral("1")), -1);
    EXPECT_EQ(core::MinId(QStringLiteral("BRAK"), key), -1);
}

TEST_F(LogAppTest, LastIdentityIsTheConnectionsLastKey) {
    // Before the first insert there is no key to give, and the answer is -1, the same as for a
    // table that does not exist.
    EXPECT_EQ(core::LastIdentity(QStringLiteral("MASZYNY")), -1);
    addMachine(QStringLiteral("M1"));
    const int id = addMachine(QStringLiteral("M2"));
    EXPECT_EQ(core::LastIdentity(QStringLiteral("MASZYNY")), id);
    EXPECT_EQ(core::LastIdentity(QStringLiteral("BRAK")), -1);
}

TEST_F(LogAppTest, SystemEmployeeChecks) {
    exec(QStringLiteral("insert into PRACOWNICY (ID_PRA, nazwisko_pra) values (1, 'Nowak')"));
    exec(QStringLiteral(
        "insert into PRACOWNICY (ID_PRA, nazwisko_pra, systemowy) values (2, 'System', -1)"));
    EXPECT_EQ(core::SystemEmployeeId(), QStringLiteral("2"));
    struct Case {
        const char* id;
        int notSystem;    // IsNotSystemEmployee: compares texts
        int notSystemId;  // IsNotSystemEmployeeId: compares numbers
    };
    // Zero means either the system employee or a text that is no valid id, such as "0", "-2" or
    // "x". The two routines part on "02": as text it differs from "2" and gives 1, as a number it
    // is the same and gives 0.
    const Case cases[] = {
        {"1", 1, 1}, {"2", 0, 0}, {"02", 1, 0}, {"0", 0, 0}, {"-2", 0, 0}, {"x", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::IsNotSystemEmployee(QString::fromUtf8(c.id)), c.notSystem) << c.id;
        EXPECT_EQ(core::IsNotSystemEmployeeId(QString::fromUtf8(c.id)), c.notSystemId) << c.id;
    }
    EXPECT_TRUE(messages.isEmpty());

    // With nobody marked as system, a valid id counts as an ordinary employee. The lookup then
    // finds no ID_PRA in the empty row, and that miss is reported.
    exec(QStringLiteral("update PRACOWNICY set systemowy = 0"));
    EXPECT_EQ(core::IsNotSystemEmployeeId(QStringLiteral("2")), 1);
    EXPECT_EQ(messages, QStringList{QStringLiteral("nie znaleziono klucza w mapieID_PRA")});
}

// The system employee that cannot be read (another program's lock, a damaged page) is no
// answer: the quiet read answers empty after telling why, the others throw, so that "not the
// system one" or "none" is never taken from a failed read.
TEST_F(LogAppTest, ASystemEmployeeNotReadIsNoAnswer) {
    exec(QStringLiteral(
        "insert into PRACOWNICY (ID_PRA, nazwisko_pra, systemowy) values (2, 'System', -1)"));
    // Employee 3 is an ordinary one, whose right answer is 1, so a failed read taken for an answer
    // would be noticed.
    exec(QStringLiteral("insert into PRACOWNICY (ID_PRA, nazwisko_pra) values (3, 'Nowak')"));
    platform::db::Connection other;
    const std::vector<zelmtest::DatabaseFault> faults = zelmtest::LockedAndDamagedFaults(
        db(), other, home.file(QStringLiteral("db/maszyny.mdb")), "PRACOWNICY");
    // The numeric answers are turned into texts so that all three reads fit one signature. The
    // values do not matter here, as each call has to throw.
    const std::pair<const char*, std::function<QString()>> throwing[] = {
        {"ReadSystemEmployeeId", [] { return core::ReadSystemEmployeeId(); }},
        {"IsNotSystemEmployee",
         [] { return QString::number(core::IsNotSystemEmployee(QStringLiteral("3"))); }},
        {"IsNotSystemEmployeeId",
         [] { return QString::number(core::IsNotSystemEmployeeId(QStringLiteral("3"))); }},
    };
    for (const zelmtest::DatabaseFault& fault : faults) {
        SCOPED_TRACE(fault.what);
        platform::db::forgetBusyWait();
        fault.fault();
        messages.clear();
        alerts.clear();
        // A new mark for each fault, so failed() speaks of this round and not of the one before.
        const core::DatabaseFailureMark quiet;
        EXPECT_EQ(core::SystemEmployeeId(), QString());
        EXPECT_TRUE(quiet.failed());
        EXPECT_EQ(alertTexts().size(), 1);
        EXPECT_TRUE(alertTexts().value(0).contains(fault.phrase));
        for (const auto& [what, read] : throwing) {
            alerts.clear();
            messages.clear();
            EXPECT_THROW(read(), DbError) << what;
            // The throwing reads show nothing themselves, so telling the user is left to whoever
            // catches the exception.
            EXPECT_TRUE(alerts.empty() && messages.isEmpty()) << what;
        }
        fault.cure();
    }
    platform::db::forgetBusyWait();
    EXPECT_EQ(core::ReadSystemEmployeeId(), QStringLiteral("2"));
    EXPECT_EQ(core::IsNotSystemEmployee(QStringLiteral("3")), 1);
    EXPECT_EQ(core::IsNotSystemEmployeeId(QStringLiteral("2")), 0);
}

// Settings.

TEST_F(LogAppTest, ReadConfigValueReadsOneColumnByItsUpperCaseName) {
    // Without a settings row the value is simply empty; this is no error.
    EXPECT_EQ(core::ReadConfigValue(QStringLiteral("SMTP_STOPKA")), QString());
    exec(QStringLiteral("insert into KONFIGURACJA (SMTP_STOPKA) values ('Pozdrawiam')"));
    EXPECT_EQ(core::ReadConfigValue(QStringLiteral("SMTP_STOPKA")), QStringLiteral("Pozdrawiam"));
    // The name has to be given in upper case, since the lower case spelling of the same column
    // finds nothing.
    EXPECT_EQ(core::ReadConfigValue(QStringLiteral("smtp_stopka")), QString());
    core::TStringMap row;
    core::ReadConfigValues(&row);
    EXPECT_EQ(core::PeekMapValue(&row, QStringLiteral("SMTP_STOPKA")),
              QStringLiteral("Pozdrawiam"));

    // The marker text shows whether the shared query was touched. A name that is more than a
    // column name is refused before any statement is set, so the marker survives.
    dm->qDynamicSelect.setSql(QStringLiteral("poprzednie"));
    EXPECT_EQ(core::ReadConfigValue(QStringLiteral("SMTP_STOPKA FROM MASZYNY --")), QString());
    EXPECT_EQ(dm->qDynamicSelect.sql(), QStringLiteral("poprzednie"));

    // A read that fails is no empty value: it throws, nothing shown.
    EXPECT_THROW(core::ReadConfigValue(QStringLiteral("BRAK_KOLUMNY")), platform::db::DbError);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(LogAppTest, ExtraFieldNameNeedsExactlyOneDefinition) {
    exec(QStringLiteral("insert into SLOWNIK_POL (kod_spl, nazwa_spl) values ('POLE1', 'Moc')"));
    exec(QStringLiteral("insert into SLOWNIK_POL (kod_spl, nazwa_spl) values ('POLE2', 'A')"));
    exec(QStringLiteral("insert into SLOWNIK_POL (kod_spl, nazwa_spl) values ('POLE2', 'B')"));
    const QString none = QStringLiteral("(brak definicji pola)");
    EXPECT_EQ(core::ExtraFieldName(QStringLiteral("POLE1")), QStringLiteral("Moc"));
    // Two definitions are treated like none, so neither of them is picked by chance.
    EXPECT_EQ(core::ExtraFieldName(QStringLiteral("POLE2")), none);
    EXPECT_EQ(core::ExtraFieldName(QStringLiteral("POLE3")), none);
    EXPECT_TRUE(messages.isEmpty());

    exec(QStringLiteral("drop table SLOWNIK_POL"));
    // A failed read gives the same placeholder as a missing definition; the one message sent is
    // the difference.
    EXPECT_EQ(core::ExtraFieldName(QStringLiteral("POLE1")), none);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("(DoSel)Błąd zapytania:\n ")));
}

TEST_F(LogAppTest, SaveBlobToFileWritesTheWholeField) {
    // The bytes include a zero and 0xFF, so handling the field as text would cut or change it. The
    // length comes from sizeof less the closing zero, which gives 13 bytes, where measuring it as
    // a C string would stop after three.
    const char raw[] = "PDF\0\x01\xff koniec";
    const QByteArray content(raw, sizeof(raw) - 1);
    platform::db::Query insert(&db());
    insert.setSql(QStringLiteral("insert into ZALACZNIKI (nazwa_zal, plik_zal) values ('a', :P)"));
    insert.setParam(QStringLiteral("P"), content);
    insert.execSql();

    const QString path = home.file(QStringLiteral("zalacznik.bin"));
    // The target already exists and is longer than the field. If it were not cut first, 87 of its
    // 100 old bytes would remain after the 13 new ones.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(100, 'x'));
    old.close();

    const QString sql = QStringLiteral("select * from ZALACZNIKI");
    EXPECT_EQ(core::SaveBlobToFile(sql, QStringLiteral("plik_zal"), path), 1);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), content);

    // A file that cannot be created gives 0, while a missing column or a failing query throws, so
    // callers have to be ready for both.
    EXPECT_EQ(core::SaveBlobToFile(sql, QStringLiteral("plik_zal"),
                                   home.file(QStringLiteral("brak_folderu/plik.bin"))),
              0);
    EXPECT_THROW(core::SaveBlobToFile(sql, QStringLiteral("brak"), path), DbError);
    EXPECT_THROW(core::SaveBlobToFile(QStringLiteral("select * from BRAK"),
                                      QStringLiteral("plik_zal"), path),
                 DbError);
}

}  // namespace
