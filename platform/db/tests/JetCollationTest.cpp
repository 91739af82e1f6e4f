#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QStringList>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/JetCollation.h"

using platform::db::jetLike;
using platform::db::polishCompare;

TEST(JetCollation, PolishOrderIgnoresLetterCase) {
    QStringList names = {
        QStringLiteral("Żuraw"),  QStringLiteral("zbiornik"),  QStringLiteral("Łopata"),
        QStringLiteral("lampa"),  QStringLiteral("ćwiartka"),  QStringLiteral("Cysterna"),
        QStringLiteral("źródło"), QStringLiteral("Ściernica"), QStringLiteral("sprężarka")};
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return polishCompare(a, b) < 0; });
    const QStringList expected = {
        QStringLiteral("Cysterna"), QStringLiteral("ćwiartka"),  QStringLiteral("lampa"),
        QStringLiteral("Łopata"),   QStringLiteral("sprężarka"), QStringLiteral("Ściernica"),
        QStringLiteral("zbiornik"), QStringLiteral("źródło"),    QStringLiteral("Żuraw")};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(polishCompare(QStringLiteral("ŁÓDŹ"), QStringLiteral("łódź")), 0);
    EXPECT_NE(polishCompare(QStringLiteral("las"), QStringLiteral("łas")), 0);
}

// The one-byte-per-character keys order plain texts exactly as the collation does: every
// pair of a set of texts (each printable ASCII character and Polish letter alone, and
// texts mixing letters of either case, digits, blanks and punctuation) compares the same
// way by both. A text with any other character gets no such key.
TEST(JetCollation, SimpleSortKeysOrderAsTheCollation) {
    QStringList texts = {QString(),
                         QStringLiteral("a b"),
                         QStringLiteral("a-b"),
                         QStringLiteral("ab"),
                         QStringLiteral("AB"),
                         QStringLiteral("a1"),
                         QStringLiteral("A."),
                         QStringLiteral("Żuraw 12"),
                         QStringLiteral("żuraw 2"),
                         QStringLiteral("zuraw"),
                         QStringLiteral("Łopaty Sp. z o.o. 123"),
                         QStringLiteral("lopaty sp. z o.o. 123"),
                         QStringLiteral("ul. Przemysłowa 12, 00-123 Miasto"),
                         QStringLiteral("biuro12@firma.pl"),
                         QStringLiteral("(brak)"),
                         QStringLiteral("_x"),
                         QStringLiteral("~x")};
    for (char16_t c = 0x20; c < 0x7f; ++c)
        texts << QString(QChar(c));
    for (const QChar c : QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ"))
        texts << QString(c) << QString(c) + QStringLiteral("a");
    std::vector<std::string> keys;
    for (const QString& text : texts) {
        std::string key;
        ASSERT_TRUE(platform::db::appendSimpleSortKey(text.toStdString(), key)) << qPrintable(text);
        keys.push_back(key);
    }
    const auto sign = [](int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); };
    for (int i = 0; i < texts.size(); ++i) {
        for (int j = 0; j < texts.size(); ++j) {
            const std::string& a = keys[static_cast<size_t>(i)];
            const std::string& b = keys[static_cast<size_t>(j)];
            const int bytes = a < b ? -1 : (b < a ? 1 : 0);
            ASSERT_EQ(bytes, sign(polishCompare(texts[i], texts[j])))
                << qPrintable(texts[i]) << " / " << qPrintable(texts[j]);
        }
    }
    std::string out = "x";
    EXPECT_FALSE(platform::db::appendSimpleSortKey(QStringLiteral("café").toStdString(), out));
    EXPECT_FALSE(platform::db::appendSimpleSortKey(QStringLiteral("5 €").toStdString(), out));
    EXPECT_EQ(out, "x");
}

TEST(JetCollation, LikeFollowsJet) {
    struct Case {
        const char* value;
        const char* pattern;
        bool expected;
    };
    const Case cases[] = {
        {"TOKARKA", "%kark%", true}, {"łopata", "Ł%", true},  {"ŻURAW", "_uraw", true},
        {"Żuraw", "żura", false},    {"a_b", "a[_]b", true},  {"axb", "a[_]b", false},
        {"50%", "50[%]", true},      {"505", "50[%]", false}, {"b12", "[a-c]%", true},
        {"d12", "[a-c]%", false},    {"x", "[!a-c]", true},   {"b", "[!a-c]", false},
        {"[x]", "[[]x]", true},      {"", "%", true},         {"abc", "", false},
        {"Ąb", "ą%", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(jetLike(QString::fromUtf8(c.value), QString::fromUtf8(c.pattern)), c.expected)
            << c.value << " LIKE " << c.pattern;
    }
    EXPECT_TRUE(jetLike(QStringLiteral("10%"), QStringLiteral("10!%"), QLatin1Char('!')));
    EXPECT_FALSE(jetLike(QStringLiteral("105"), QStringLiteral("10!%"), QLatin1Char('!')));
}

namespace {

// A connection with the Jet LIKE, and a table of values with a pattern per row.
class SqlLike : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(sqlite3_open(":memory:", &m_db), SQLITE_OK);
        platform::db::registerPolishText(m_db);
        exec("CREATE TABLE t (n INTEGER PRIMARY KEY, v TEXT, p TEXT)");
    }
    void TearDown() override { sqlite3_close(m_db); }

    void exec(const char* sql) {
        ASSERT_EQ(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(m_db);
    }

    // Rows of (value bytes, pattern), the value stored as text even when not valid UTF-8.
    void fill(const std::vector<std::pair<QByteArray, QString>>& rows) {
        exec("DELETE FROM t; BEGIN");
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(
            sqlite3_prepare_v2(m_db, "INSERT INTO t (v, p) VALUES (?, ?)", -1, &stmt, nullptr),
            SQLITE_OK);
        for (const auto& [value, pattern] : rows) {
            const QByteArray p = pattern.toUtf8();
            sqlite3_bind_text(stmt, 1, value.constData(), static_cast<int>(value.size()),
                              SQLITE_TRANSIENT);
            sqlite3_bind_text(stmt, 2, p.constData(), static_cast<int>(p.size()), SQLITE_TRANSIENT);
            ASSERT_EQ(sqlite3_step(stmt), SQLITE_DONE);
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
        exec("COMMIT");
    }

    // Every row of "SELECT v, <column> LIKE <pattern> FROM t ORDER BY n" checked against
    // the general matcher on the same texts; answers how many rows matched.
    int checkAgainstGeneral(const QString& pattern, const std::vector<QString>& perRow = {}) {
        const QByteArray sql =
            (QStringLiteral("SELECT v, p, v LIKE ") +
             (pattern.isEmpty() ? QStringLiteral("p")
                                : QLatin1Char('\'') + pattern + QLatin1Char('\'')) +
             QStringLiteral(" FROM t ORDER BY n"))
                .toUtf8();
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(m_db, sql.constData(), -1, &stmt, nullptr), SQLITE_OK);
        int matched = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const QString value =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_blob(stmt, 0)),
                                  sqlite3_column_bytes(stmt, 0));
            const QString rowPattern =
                pattern.isEmpty()
                    ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)))
                    : pattern;
            const bool answer = sqlite3_column_int(stmt, 2) != 0;
            EXPECT_EQ(answer, jetLike(value, rowPattern))
                << value.toStdString() << " LIKE " << rowPattern.toStdString();
            matched += answer ? 1 : 0;
        }
        sqlite3_finalize(stmt);
        return matched;
    }

    sqlite3* m_db = nullptr;
};

}  // namespace

// Patterns without "_" or classes and with "%" only at their ends (exact, prefix, suffix,
// part) are matched on the value's bytes; each answer must be the general matcher's, also
// for characters whose case folding is not one-to-one, text that is not valid UTF-8 and
// characters outside the BMP.
TEST_F(SqlLike, PlainPatternsAnswerAsTheGeneralMatcher) {
    struct Case {
        QByteArray value;
        const char* pattern;
        bool expected;
    };
    const Case cases[] = {
        {"ŻURAWIE Sp. z o.o.", "ŻURAWIE%", true},
        {"żurawie", "ŻURAWIE%", true},
        {"ŻURAW", "ŻURAWIE%", false},
        {"ZURAWIE", "ŻURAWIE%", false},
        {"Łopaty", "ł%", true},
        {"Tokarka", "%KARKA", true},
        {"Tokarka", "%KARK", false},
        {"Sprężarka 12", "%ĘŻA%", true},
        {"Sprężarka 12", "%EZA%", false},
        {"ąę", "ĄĘ", true},
        {"ąęx", "ĄĘ", false},
        {"", "", true},
        {"a", "", false},
        {"", "%", true},
        {"", "%%", true},
        {"abc", "%%b%%", true},
        {"abc", "a%c", true},  // "%" inside: the general matcher
        {"straße", "STRASSE", false},
        {"STRASSE", "straß%", false},
        {"\xe2\x84\xaa"
         "elvin",
         "k%", true},  // KELVIN SIGN folds to k
        {"\xc5\xbf"
         "erwis",
         "S%", true},               // LONG S folds to s
        {"ΣΟΦΟΣ", "%σοφος", true},  // final sigma folds to sigma
        {"ıI", "%İ%", false},
        {"\xf0\x9f\x98\x80 uśmiech", "\xf0\x9f\x98\x80%", true},
        {"\xf0\x9f\x98\x80", "%\xf0\x9f\x98\x81%", false},
        {"a\xc3", "A%", true},         // broken last character
        {"\xc3(a", "%(A", true},       // broken first character
        {"\xef\xbb\xbfx", "X", true},  // a leading byte-order mark is dropped
        {"50%", "50!%", false},
        {"x_y", "X_Y", true},
    };
    std::vector<std::pair<QByteArray, QString>> rows;
    for (const Case& c : cases)
        rows.emplace_back(c.value, QString::fromUtf8(c.pattern));
    fill(rows);
    checkAgainstGeneral(QString());
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(m_db, "SELECT v LIKE p FROM t ORDER BY n", -1, &stmt, nullptr),
              SQLITE_OK);
    for (const Case& c : cases) {
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(stmt, 0) != 0, c.expected)
            << c.value.toStdString() << " LIKE " << c.pattern;
    }
    sqlite3_finalize(stmt);
    // A number is matched on its text; the escape character sends the pattern to the general
    // matcher.
    exec(
        "DELETE FROM t; INSERT INTO t (v, p) VALUES (1250, '12%'), ('10%', '10!%'), "
        "('105', '10!%')");
    ASSERT_EQ(sqlite3_prepare_v2(m_db, "SELECT group_concat(v LIKE p ESCAPE '!', '') FROM t", -1,
                                 &stmt, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "110");
    sqlite3_finalize(stmt);
}

// Every character of the BMP in a value, against one pattern for all rows (compiled once
// for the statement) and a pattern of its own per row (compiled again each row).
TEST_F(SqlLike, EveryCharacterFoldsAsInTheGeneralMatcher) {
    std::vector<std::pair<QByteArray, QString>> rows;
    for (char32_t cp = 1; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        const QString c(QChar(static_cast<char16_t>(cp)));
        QString pattern;
        if (cp % 3 == 0)
            pattern = QStringLiteral("K") + c.toUpper() + QLatin1Char('%');
        else if (cp % 3 == 1)
            pattern = QLatin1Char('%') + c.toLower() + QLatin1Char('S');
        else
            pattern = QLatin1Char('%') + c.toUpper() + QLatin1Char('%');
        rows.emplace_back((QStringLiteral("k") + c + QStringLiteral("s")).toUtf8(), pattern);
    }
    fill(rows);
    EXPECT_GT(checkAgainstGeneral(QString()), 60000);
    EXPECT_GT(checkAgainstGeneral(QStringLiteral("K%")), 60000);
    EXPECT_GT(checkAgainstGeneral(QStringLiteral("%S")), 60000);
    EXPECT_GT(checkAgainstGeneral(QStringLiteral("%ſ%")), 60000);
    EXPECT_EQ(checkAgainstGeneral(QStringLiteral("KĄS")), 2);
}
