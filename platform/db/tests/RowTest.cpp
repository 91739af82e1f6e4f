#include <gtest/gtest.h>

#include <QDate>
#include <limits>

#include "platform/db/Connection.h"
#include "tests/support/TestHome.h"

using platform::db::Connection;
using platform::db::Row;

namespace {

// Each cell reads back as the value given, of the same kind; NULL and an empty value as null.
void expectValues(const Row& row, const std::vector<QVariant>& values) {
    ASSERT_EQ(row.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(row[i].typeId(), values[i].typeId());
        EXPECT_EQ(row[i], values[i]);
        EXPECT_EQ(row.isNull(i), !values[i].isValid() || values[i].isNull());
    }
}

}  // namespace

// A packed row reads back every value as the variant it was: the kinds SQLite gives in
// their packed form, any other variant as it is; NULL and a cell beyond the last as an
// invalid variant.
TEST(RowTest, ValuesReadBackAsTheyWere) {
    const std::vector<QVariant> values = {
        QVariant(),
        QVariant(qint64(0)),
        QVariant(qint64(-1)),
        QVariant(std::numeric_limits<qint64>::max()),
        QVariant(std::numeric_limits<qint64>::min()),
        QVariant(12.5),
        QVariant(-0.1),
        QVariant(QStringLiteral("")),
        QVariant(QStringLiteral("Łódź, ul. Żółta 5")),
        QVariant(QByteArray("\x00\x01\xff", 3)),
        QVariant(QByteArray()),
        QVariant(QString()),
        QVariant(true),
        QVariant(7),
        QVariant(QDate(2024, 2, 29)),
    };
    const Row row(values);
    expectValues(row, values);
    EXPECT_FALSE(row.at(values.size()).isValid());
    EXPECT_EQ(row.values(), values);
}

// Writing a cell changes that cell only; a copy keeps its own values.
TEST(RowTest, SetChangesOneCellAndCopiesStayApart) {
    Row row{QVariant(qint64(1)), QVariant(QStringLiteral("a")), QVariant(QDate(2020, 1, 1))};
    const Row copy = row;
    row.set(1, QStringLiteral("bardzo długi tekst"));
    row.set(2, QVariant(QDate(2021, 5, 6)));
    EXPECT_EQ(row.values(), (std::vector<QVariant>{QVariant(qint64(1)),
                                                   QVariant(QStringLiteral("bardzo długi tekst")),
                                                   QVariant(QDate(2021, 5, 6))}));
    EXPECT_EQ(copy[1], QVariant(QStringLiteral("a")));
    EXPECT_EQ(copy[2], QVariant(QDate(2020, 1, 1)));
    Row moved = std::move(row);
    EXPECT_EQ(moved[2], QVariant(QDate(2021, 5, 6)));
    EXPECT_TRUE(row.empty());  // NOLINT(bugprone-use-after-move)
}

// A row read from the database takes far less than a vector of variants: a list row of a
// dozen short texts, numbers and NULLs packs into about the bytes of its texts.
TEST(RowTest, ARowReadFromTheDatabaseIsPacked) {
    zelmtest::TestHome home;
    Connection db;
    db.open(home.file(QStringLiteral("db/wiersz.mdb")), true);
    const auto result = db.select(QStringLiteral(
        "SELECT 1234 AS id, 'K000123' AS kod, 'Sprężarki Sp. z o.o. 123456' AS nazwa, "
        "'ul. Przemysłowa 12, 00-123 Miasto' AS adres, NULL AS fax, 0 AS a, 0 AS b, -1 AS c, "
        "12.5 AS koszt, '' AS opis, CAST('ab' AS BLOB) AS dane"));
    ASSERT_EQ(result.rows.size(), 1u);
    const Row& row = result.rows.front();
    EXPECT_EQ(row[0], QVariant(qint64(1234)));
    EXPECT_EQ(row[2], QVariant(QStringLiteral("Sprężarki Sp. z o.o. 123456")));
    EXPECT_TRUE(row.isNull(4));
    EXPECT_EQ(row[8], QVariant(12.5));
    EXPECT_EQ(row[10], QVariant(QByteArray("ab")));
    std::string_view text;
    ASSERT_TRUE(row.utf8At(1, text));
    EXPECT_EQ(text, "K000123");
    EXPECT_FALSE(row.utf8At(0, text));
    // Numbers straight from the bytes, as the variants read them; no other kind.
    for (const size_t cell : {size_t{0}, size_t{7}, size_t{8}}) {
        double number = 0;
        ASSERT_TRUE(row.numberAt(cell, number)) << cell;
        EXPECT_EQ(number, row[cell].toDouble()) << cell;
    }
    for (const size_t cell : {size_t{1}, size_t{4}, size_t{10}, size_t{11}}) {
        double number = 7;
        EXPECT_FALSE(row.numberAt(cell, number)) << cell;
        EXPECT_EQ(number, 7) << cell;
    }
    const size_t texts = 7 + 29 + 34;  // UTF-8 bytes of the texts ("ę", "ż", "ł" take two)
    EXPECT_LT(row.packedSize(), texts + 40);
    EXPECT_LT(row.packedSize() * 2, row.size() * sizeof(QVariant));
}

// A row read from a statement is packed as the same values given one by one: every kind
// SQLite gives (the widest integers, a blob of no bytes as a null QByteArray), in a row of
// more columns than the reading keeps at hand.
TEST(RowTest, ARowReadFromAStatementIsTheRowOfItsValues) {
    zelmtest::TestHome home;
    Connection db;
    db.open(home.file(QStringLiteral("db/wiersz.mdb")), true);
    QStringList columns = {QStringLiteral("NULL"),
                           QStringLiteral("0"),
                           QStringLiteral("-1"),
                           QStringLiteral("9223372036854775807"),
                           QStringLiteral("-9223372036854775808"),
                           QStringLiteral("-0.1"),
                           QStringLiteral("''"),
                           QStringLiteral("'Łódź, ul. Żółta 5'"),
                           QStringLiteral("CAST('' AS BLOB)"),
                           QStringLiteral("CAST('ab' AS BLOB)")};
    std::vector<QVariant> values = {QVariant(),
                                    QVariant(qint64(0)),
                                    QVariant(qint64(-1)),
                                    QVariant(std::numeric_limits<qint64>::max()),
                                    QVariant(std::numeric_limits<qint64>::min()),
                                    QVariant(-0.1),
                                    QVariant(QStringLiteral("")),
                                    QVariant(QStringLiteral("Łódź, ul. Żółta 5")),
                                    QVariant(QByteArray()),
                                    QVariant(QByteArray("ab"))};
    for (int i = 0; i < 30; ++i) {
        columns << QString::number(i * 1000);
        values.emplace_back(qint64(i * 1000));
    }
    const auto result = db.select(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")));
    ASSERT_EQ(result.rows.size(), 1u);
    const Row& row = result.rows.front();
    expectValues(row, values);
    EXPECT_EQ(row.packedSize(), Row(values).packedSize());
    // A copy owns its own null blob.
    const Row copy = row;
    EXPECT_EQ(copy.values(), values);
}
