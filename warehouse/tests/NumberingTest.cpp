/*
 * Pins how the next document number, part code and field value are worked out from the rows
 * already stored, and how new headers and lookups behave. The tests write headers, parts and
 * warehouses with plain SQL or the fixture's helpers, call the warehouse functions, then compare
 * the returned values, the stored rows and the messages the fixture collected. A number depends on
 * the prefix, the period and the document being edited, so a test has to control which headers
 * exist before it calls.
 */
#include <QDate>
#include <QDateTime>
#include <vector>

#include "platform/clock/ProgramClock.h"
#include "warehouse/tests/WarehouseTestFixture.h"
#include "warehouse/uLogMag.h"
#include "warehouse/uMagStan.h"

namespace warehousetest {
namespace {

using NumberingTest = WarehouseTest;

// One existing header: its table ("ZAMOWIENIA", "PZ" or "WZ"), id, kind, date, sequence
// (0 for none).
struct Header {
    // Picks the insert in the loop below: ZAMOWIENIA and PZ are matched by name, and whatever else
    // stands here goes to WZ.
    const char* table;
    int id;
    // Left empty for orders, whose insert does not write it.
    const char* kind;
    const char* date;
    int sequence;
};

struct NumberCase {
    const char* name;
    std::vector<Header> existing;
    const char* prefix;
    const char* date;
    // Empty or "0" stands for a new document; otherwise the id of a header in existing, whose own
    // sequence then does not count.
    const char* editedId;
    const char* number;
    const char* sequence;
};

// Orders count through a year and are numbered without a month; the other prefixes count through
// one month. The next sequence is one above the highest of the same kind in the period: RW 2, WZ 7
// and MM- 4 in July make the next RW 3.
TEST_F(NumberingTest, NextDocumentNumberPerPrefixAndPeriod) {
    // Sequences 1 to 41 make the next order of 2023 number 42, while January 2024 finds none of
    // its own year and gives 1.
    std::vector<Header> december;
    for (int i = 1; i <= 41; ++i)
        december.push_back({"ZAMOWIENIA", i, "", "2023-12-15", i});
    // An edited document is numbered against the others: without id 12 the highest is 2, so it
    // keeps 3; without id 10 the highest is 3, so it becomes 4. Moved to December, where there is
    // no RW, 12 becomes 1.
    const std::vector<Header> november = {{"WZ", 10, "RW", "2024-11-02", 1},
                                          {"WZ", 11, "RW", "2024-11-03", 2},
                                          {"WZ", 12, "RW", "2024-11-04", 3}};
    const std::vector<NumberCase> cases = {
        {"first PZ of a month",
         {{"PZ", 1, "PZ", "2024-06-30", 5}},
         "PZ",
         "2024-07-01",
         "",
         "PZ 1/7/2024",
         "1"},
        {"PZ and MM+ apart",
         {{"PZ", 1, "PZ", "2024-07-02", 3}, {"PZ", 2, "MM+", "2024-07-03", 1}},
         "MM+",
         "2024-07-20",
         "",
         "MM+ 2/7/2024",
         "2"},
        {"RW, WZ and MM- apart, no leading zeros",
         {{"WZ", 1, "RW", "2024-07-02", 2},
          {"WZ", 2, "WZ", "2024-07-02", 7},
          {"WZ", 3, "MM-", "2024-07-02", 4}},
         "RW",
         "2024-07-09",
         "",
         "RW 3/7/2024",
         "3"},
        {"a header without a sequence does not count",
         {{"WZ", 1, "WZ", "2024-07-02", 0}},
         "WZ",
         "2024-07-02",
         "",
         "WZ 1/7/2024",
         "1"},
        {"orders of December go on", december, "ZAM", "2023-12-31", "", "ZAM 42/2023", "42"},
        {"orders start again in January", december, "ZAM", "2024-01-02", "", "ZAM 1/2024", "1"},
        {"the last of the month keeps its number", november, "RW", "2024-11-20", "12",
         "RW 3/11/2024", "3"},
        {"an earlier one moves to the end", november, "RW", "2024-11-20", "10", "RW 4/11/2024",
         "4"},
        {"moved to another month", november, "RW", "2024-12-01", "12", "RW 1/12/2024", "1"},
        {"a new document counts them all", november, "RW", "2024-11-20", "0", "RW 4/11/2024", "4"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases reuse ids and months, so headers left by one case would clash with those of
        // the next or be counted in its number.
        exec(QStringLiteral("delete from ZAMOWIENIA"));
        exec(QStringLiteral("delete from PZ"));
        exec(QStringLiteral("delete from WZ"));
        for (const Header& h : c.existing) {
            const QString table = QString::fromLatin1(h.table);
            // Stored as NULL and not as the digit 0, so that the case without a sequence meets a
            // header that has no number at all.
            const QString sequence =
                h.sequence ? QString::number(h.sequence) : QStringLiteral("NULL");
            if (table == QLatin1String("ZAMOWIENIA"))
                exec(QStringLiteral(
                         "insert into ZAMOWIENIA (ID_ZAM, DATA_ZAM, NUMER) values (%1, '%2', %3)")
                         .arg(h.id)
                         .arg(QLatin1String(h.date), sequence));
            else if (table == QLatin1String("PZ"))
                exec(QStringLiteral("insert into PZ (ID_PZ, data_pz, typ_pz, numer) values (%1, "
                                    "'%2', '%3', %4)")
                         .arg(h.id)
                         .arg(QLatin1String(h.date), QLatin1String(h.kind), sequence));
            else
                exec(QStringLiteral("insert into WZ (ID_WZ, DATA_WZ, TYP_WZ, NUMER) values (%1, "
                                    "'%2', '%3', %4)")
                         .arg(h.id)
                         .arg(QLatin1String(h.date), QLatin1String(h.kind), sequence));
        }
        QString number, sequence;
        // The date goes in with a time of day, so 2023-12-31 at 15:30 must still fall in 2023. The
        // result 1 also comes back for the unknown prefix in the next test, so it does not by
        // itself tell that a number was made.
        EXPECT_EQ(
            warehouse::GetNextDocumentNumber(
                number, sequence, QString::fromLatin1(c.prefix), QString::fromLatin1(c.editedId),
                QDateTime(QDate::fromString(QString::fromLatin1(c.date), Qt::ISODate),
                          QTime(15, 30))),
            1);
        EXPECT_EQ(number, QString::fromLatin1(c.number));
        EXPECT_EQ(sequence, QString::fromLatin1(c.sequence));
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(NumberingTest, PrefixIsCaseSensitive) {
    // Filled beforehand, so that the empty texts expected below prove that the call cleared them.
    QString number = QStringLiteral("x"), sequence = QStringLiteral("y");
    EXPECT_EQ(warehouse::GetNextDocumentNumber(number, sequence, QStringLiteral("pz"), QString(),
                                               platform::clock::Now()),
              1);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Nieznany prefix pz")});
    EXPECT_TRUE(sequence.isEmpty());
    EXPECT_TRUE(number.isEmpty());
}

TEST_F(NumberingTest, HeadersAreCreatedNumberedAndDatedToday) {
    const QDate today = platform::clock::Today();
    // The month has no leading zero, as in the numbers themselves: July 2024 gives "/7/2024".
    const QString period = QStringLiteral("/%1/%2").arg(today.month()).arg(today.year());
    // With id 7 and sequence 4 taken by an RW of this month, the header created next has to be id
    // 8 with number 5.
    exec(QStringLiteral("insert into WZ (ID_WZ, DATA_WZ, TYP_WZ, NUMER) values (7, '%1', 'RW', 4)")
             .arg(today.toString(Qt::ISODate)));

    EXPECT_EQ(warehouse::CreateRwDocument(QStringLiteral("1")), 8);
    EXPECT_EQ(one(QStringLiteral("select numer_wz, numer, typ_wz, data_wz, id_mgz_wz from WZ "
                                 "where id_wz = 8")),
              QStringLiteral("RW 5%1|5|RW|%2|1").arg(period, today.toString(Qt::ISODate)));

    const int pz = warehouse::CreateReceiptDocument(QStringLiteral("1"), QStringLiteral("MM+"));
    EXPECT_EQ(pz, 1);
    EXPECT_EQ(one(QStringLiteral("select numer_pz, numer, typ_pz, data_pz, id_mgz_pz, "
                                 "cena_netto_pz, stawka_vat_pz, uwagi_pz from PZ")),
              QStringLiteral("MM+ 1%1|1|MM+|%2|1|0|23|Wygenerowano na podstawie dokumentu "
                             "zamówienia.")
                  .arg(period, today.toString(Qt::ISODate)));
    // PZ and MM+ share the table but not the sequence: this is row 2, yet its number starts at 1.
    EXPECT_EQ(warehouse::CreateReceiptDocument(QStringLiteral("1"), QStringLiteral("PZ")), 2);
    EXPECT_EQ(one(QStringLiteral("select numer_pz from PZ where id_pz = 2")),
              QStringLiteral("PZ 1") + period);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(NumberingTest, RefusedHeaderInsertsAreReported) {
    // No warehouse 99: the foreign key refuses both headers.
    EXPECT_EQ(warehouse::CreateRwDocument(QStringLiteral("99")), -1);
    EXPECT_EQ(warehouse::CreateReceiptDocument(QStringLiteral("99"), QStringLiteral("PZ")), -1);
    // Compared exactly, the three spaces before WZ included, and in the order of the two calls.
    EXPECT_EQ(messages, (QStringList{QStringLiteral("Błąd przy tworzeniu nowego   WZ"),
                                     QStringLiteral("Błąd przy tworzeniu nowego PZ")}));
    EXPECT_EQ(count(QStringLiteral("from WZ")) + count(QStringLiteral("from PZ")), 0);
}

TEST_F(NumberingTest, NextPartCodeCountsNumericCodesOfNineCharacters) {
    EXPECT_EQ(warehouse::GetNextPartCode(), QStringLiteral("0001"));
    // A12 is no number and 0012345678 has ten characters, so neither counts. The highest left is
    // 15, so the next is 16, filled with zeros to four digits; 12345 below simply goes on to
    // 12346.
    for (const char* code : {"0007", "15", "A12", "0012345678", "0"})
        part(QString::fromLatin1(code));
    EXPECT_EQ(warehouse::GetNextPartCode(), QStringLiteral("0016"));
    part(QStringLiteral("12345"));
    EXPECT_EQ(warehouse::GetNextPartCode(), QStringLiteral("12346"));
}

TEST_F(NumberingTest, LookUps) {
    // One barcode has blanks around the text looked up, the other around the text stored; both
    // have to match.
    const QString typed = part(QStringLiteral("A"));
    const QString stored = part(QStringLiteral("B"));
    exec(QStringLiteral("update CZESCI set KOD_KRESKOWY = '590123' where ID_CZE = ") + typed);
    exec(QStringLiteral("update CZESCI set KOD_KRESKOWY = ' 777 ' where ID_CZE = ") + stored);
    EXPECT_EQ(warehouse::FindPartByBarcode(QStringLiteral("  590123 ")), typed);
    EXPECT_EQ(warehouse::FindPartByBarcode(QStringLiteral("777")), stored);
    // An apostrophe has to be searched for as part of the text. Put into the statement as it
    // stands, the first text would break it and the second would make its condition true.
    EXPECT_EQ(warehouse::FindPartByBarcode(QStringLiteral("59'0123")), QString());
    EXPECT_EQ(warehouse::FindPartByBarcode(QStringLiteral("' or ''='")), QString());

    EXPECT_EQ(warehouse::GetNextFieldValue(QStringLiteral("PZ"), QStringLiteral("id_pz")),
              QStringLiteral("1"));
    EXPECT_EQ(warehouse::GetNextFieldValue(QStringLiteral("CZESCI"), QStringLiteral("id_cze")),
              QString::number(stored.toInt() + 1));
    // For a table that does not exist the answer is "-1", and the check of messages at the end
    // shows that nothing is reported.
    EXPECT_EQ(warehouse::GetNextFieldValue(QStringLiteral("BRAK"), QStringLiteral("id")),
              QStringLiteral("-1"));

    // "B" is created before "A", so once warehouse 1 is inactive the answer shows which order is
    // used: the one created first, not the first by name. With none active the answer is 0.
    const QString second = warehouse(QStringLiteral("B"));
    warehouse(QStringLiteral("A"));
    EXPECT_EQ(warehouse::FindFirstActiveWarehouseId(), 1);
    exec(QStringLiteral("update MAGAZYNY set AKTYWNY_MGZ = 0 where ID_MGZ = 1"));
    EXPECT_EQ(warehouse::FindFirstActiveWarehouseId(), second.toInt());
    EXPECT_EQ(warehouse::GetFirstActiveWarehouseId(), second.toInt());
    exec(QStringLiteral("update MAGAZYNY set AKTYWNY_MGZ = 0"));
    EXPECT_EQ(warehouse::FindFirstActiveWarehouseId(), 0);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(NumberingTest, ActiveWarehouseIds) {
    const QString inactive = warehouse(QStringLiteral("Stary"), false);
    const struct {
        // Blanks around an id are accepted, while an empty text, 0 and a text that is no number
        // just count as not active.
        QString id;
        bool active;
    } cases[] = {{QString(), false}, {QStringLiteral("0"), false}, {QStringLiteral("x"), false},
                 {inactive, false},  {QStringLiteral("1"), true},  {QStringLiteral(" 1 "), true}};
    for (const auto& c : cases)
        EXPECT_EQ(warehouse::IsActiveWarehouseId(c.id), c.active) << c.id.toStdString();
    EXPECT_TRUE(warehouse::IsWarehouseActive(1));
    EXPECT_FALSE(warehouse::IsWarehouseActive(inactive.toInt()));
}

}  // namespace
}  // namespace warehousetest
