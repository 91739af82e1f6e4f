// The statements and rules of the period summary and balance on a fresh database.
#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>

#include "core/uConst.h"
#include "core/uLogApp.h"
#include "documents/uPeriodReport.h"
#include "tests/support/FreshDatabaseTest.h"

namespace {

using documents::PeriodParams;

// Gives the tests below two machines and no repairs, so each row count comes from what the test
// itself inserts.
class PeriodReportTest : public zelmtest::FreshDatabaseTest {
protected:
    // The base SetUp has to run first, because both inserts go to the database it prepares.
    void SetUp() override {
        FreshDatabaseTest::SetUp();
        machine =
            insert(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values "
                                  "('K-1', 'Koparka')"));
        other =
            insert(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values "
                                  "('K-2', 'Dźwig')"));
    }
    // Builds the parameters from the same text keys that PeriodParamsFromMap reads. The ids stay
    // raw comma-separated text here, so a test can pass an empty or malformed list and see how it
    // is parsed.
    PeriodParams params(const QString& from, const QString& to, const QString& ids) {
        return documents::PeriodParamsFromMap({{QStringLiteral("DATA_OD"), from},
                                               {QStringLiteral("DATA_DO"), to},
                                               {QStringLiteral("IN_MAS"), ids}});
    }
    qint64 machine = 0;
    qint64 other = 0;
};

// Two of the four repairs fall in March: the one on the first day and the one at 23:59 on the
// last. Comparing against the bare end date would lose the second, as its time lies after
// midnight. The 1 April row and the row without a date must stay out.
TEST_F(PeriodReportTest, PeriodCountsWholeDaysAndNeverAnEmptyDate) {
    const QString ids = QString::number(machine);
    // The values carry their own SQL quotes because they are spliced into the statement as they
    // stand, which lets NULL be a real null and not a text.
    for (const char* date : {"'2024-03-31 23:59:00'", "'2024-04-01'", "NULL", "'2024-03-01'"})
        insert(QStringLiteral("insert into naprawy (id_mas_nap, data_naprawy_nap) values (%1, %2)")
                   .arg(machine)
                   .arg(QLatin1String(date)));
    const PeriodParams p = params(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"), ids);
    EXPECT_EQ(documents::InCondition(p, QStringLiteral("ID_MAS")),
              QStringLiteral(" ID_MAS IN ( %1 )").arg(machine));
    const auto rows = db().select(documents::SummaryStatement(QStringLiteral("qNapNaprawy"), p));
    EXPECT_EQ(rows.rows.size(), 2u);
    // A reversed period: dated sections empty, the machines still listed.
    const PeriodParams reversed =
        params(QStringLiteral("2024-03-31"), QStringLiteral("2024-03-01"), ids);
    EXPECT_TRUE(db().select(documents::SummaryStatement(QStringLiteral("qNapNaprawy"), reversed))
                    .rows.empty());
    // The machine list has no date condition, so the reversed period does not empty it. One row
    // comes back, not two, because ids names just the first machine.
    EXPECT_EQ(
        db().select(documents::SummaryStatement(QStringLiteral("qMas"), reversed)).rows.size(), 1u);
}

// The id text splits at its commas into the first id, "x) or (1=1" and the second id. The middle
// piece is not a number and is dropped, so it cannot reach the SQL text, while the valid ids
// around it keep their order.
TEST_F(PeriodReportTest, EveryStatementRunsAndMachineIdsAreCheckedAsNumbers) {
    const PeriodParams p = params(QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"),
                                  QStringLiteral("%1,x) or (1=1,%2").arg(machine).arg(other));
    EXPECT_EQ(p.MachineIds, QStringList({QString::number(machine), QString::number(other)}));
    for (const char* query : {"qMas", "qNapNaprawy", "qPrz", "qWyp", "qMed", "qRej", "qRejPra",
                              "qWpr", "qCze", "qCzeZam", "qPrzestoje"}) {
        const QString sql = documents::SummaryStatement(QLatin1String(query), p);
        // Stops at an empty statement before it is run, so a query name without SQL is reported by
        // name and not as a database error.
        ASSERT_FALSE(sql.isEmpty()) << query;
        EXPECT_NO_THROW(db().select(sql)) << query << ": " << sql.toStdString();
    }
    for (const QString& sql :
         {documents::AccidentCountStatement(p), documents::InjuredCountStatement(p),
          documents::BalanceCountStatement(QStringLiteral("ILE_NAP_ZAK"), p),
          documents::BalanceCountStatement(QStringLiteral("ILE_PRZ_ZAP"), p)})
        EXPECT_NO_THROW(db().select(sql)) << sql.toStdString();
    // No machine at all matches nothing instead of breaking the statement.
    const PeriodParams none =
        params(QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"), QString());
    EXPECT_TRUE(
        db().select(documents::SummaryStatement(QStringLiteral("qMas"), none)).rows.empty());
}

// Two repairs marked TAK and one marked NIE must give 2 completed and 1 planned. The three share
// one date inside the period, so the mark alone decides where a repair is counted.
TEST_F(PeriodReportTest, BalanceCountsDoneAndPlannedRepairs) {
    for (const char* done : {"'TAK'", "'TAK'", "'NIE'"})
        insert(QStringLiteral("insert into naprawy (id_mas_nap, data_naprawy_nap, wykonano_nap) "
                              "values (%1, '2024-05-05', %2)")
                   .arg(machine)
                   .arg(QLatin1String(done)));
    const PeriodParams p = params(QStringLiteral("2024-05-01"), QStringLiteral("2024-05-31"),
                                  QString::number(machine));
    core::TStringMap row;
    ASSERT_EQ(
        core::SelectToMap(&row, documents::BalanceCountStatement(QStringLiteral("ILE_NAP_ZAK"), p)),
        1);
    EXPECT_EQ(core::PeekMapValue(&row, QStringLiteral("ILE_NAP_ZAK")), QStringLiteral("2"));
    // The map is reused, but each count is read under its own column name, so the 2 from the first
    // select cannot pass for the second result.
    ASSERT_EQ(
        core::SelectToMap(&row, documents::BalanceCountStatement(QStringLiteral("ILE_NAP_ZAP"), p)),
        1);
    EXPECT_EQ(core::PeekMapValue(&row, QStringLiteral("ILE_NAP_ZAP")), QStringLiteral("1"));
}

// Works on a hand-made result set and needs no stored repairs. The times give (90 + 30) / 60 = 2
// and the costs 10.5 + 4 = 14.5, printed with a decimal comma. The third row holds nulls: they add
// nothing to a sum, yet the row still counts, hence 3.
TEST_F(PeriodReportTest, MemoExpressionsSumAndCountTheSectionsRows) {
    platform::db::ResultSet rows;
    rows.names = {QStringLiteral("czas_nap"), QStringLiteral("koszt_nap")};
    rows.rows = {
        {QVariant(90), QVariant(10.5)}, {QVariant(30), QVariant(4)}, {QVariant(), QVariant()}};
    // Ties a band name to its data set name and a pointer to the rows. The expressions use both
    // names, and rows must outlive this map.
    const std::map<QString, documents::SectionRows> bands{
        {QStringLiteral("bNap"), {QStringLiteral("fdsNapNaprawy"), &rows}}};
    // An expression with an unknown column or band becomes empty text, while the words around it
    // stay. That is why the expected text of the wrong column has two spaces before "zł".
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"Łączny czas naprawy: [SUM(<fdsNapNaprawy.\"czas_nap\">,bNap,1)/60] godz.",
         "Łączny czas naprawy: 2 godz."},
        {"Łączny Koszt: [SUM(<fdsNapNaprawy.\"koszt_nap\">,bNap,1)] zł", "Łączny Koszt: 14,5 zł"},
        {"Liczba napraw:[COUNT(bNap,1)]", "Liczba napraw:3"},
        {"Bez wyrażeń", "Bez wyrażeń"},
        {"Zła nazwa: [SUM(<fdsNapNaprawy.\"brak\">,bNap,1)] zł", "Zła nazwa:  zł"},
        {"Obcy zbiór: [COUNT(bPrz,1)]", "Obcy zbiór: "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(documents::EvaluateMemoText(QString::fromUtf8(c.text), bands),
                  QString::fromUtf8(c.expected))
            << c.text;
}

// Saving twice with the same time checks that the second summary gets the suffix _2 and does not
// overwrite the first.
TEST_F(PeriodReportTest, SavedSummariesGetTheirOwnNameAndTreeLine) {
    const QDateTime when(QDate(2024, 6, 1), QTime(10, 20, 30));
    // The ASSERT inside returns from this lambda alone, not from the test, and it compiles because
    // the lambda returns void.
    const auto writer = [](const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
    };
    // Starts without a tree file, so the exact line count further down holds: one root line and
    // two entries.
    QFile::remove(core::ProgramPath(QStringLiteral("db/raporty.txt")));
    QString first;
    QString second;
    // SaveSummary returns an error text, so an empty string means success.
    EXPECT_EQ(documents::SaveSummary(when, writer, &first), QString());
    EXPECT_EQ(documents::SaveSummary(when, writer, &second), QString());
    EXPECT_EQ(first, QStringLiteral("Zestawienie_2024_06_01_10_20_30"));
    EXPECT_EQ(second, QStringLiteral("Zestawienie_2024_06_01_10_20_30_2"));
    QFile tree(core::ProgramPath(QStringLiteral("db/raporty.txt")));
    ASSERT_TRUE(tree.open(QIODevice::ReadOnly));
    // Skipping empty parts drops the piece after a final line break, which would otherwise count
    // as one more line.
    const QStringList lines =
        QString::fromUtf8(tree.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].trimmed(), QStringLiteral("Raporty###@@@2"));
    EXPECT_TRUE(lines[1].startsWith(first + QStringLiteral("###")));
    EXPECT_TRUE(lines[2].trimmed().endsWith(QStringLiteral("reports/") + second +
                                            QStringLiteral(".pdf@@@6")));
    // A writer that fails leaves the tree as it was.
    EXPECT_FALSE(documents::SaveSummary(when, [](const QString&) {
                     throw std::runtime_error("dysk pełny");
                 }).isEmpty());
    // The first readAll left the position at the end of the file, so without this the second read
    // would return nothing.
    tree.seek(0);
    EXPECT_EQ(QString::fromUtf8(tree.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(),
              3);
}

}  // namespace
