// The cost charts' statements on a small register: the value per machine and period over
// the day table (against the plain day-join form it replaces), and each period's cost and
// share over the cost work table.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <algorithm>
#include <map>

#include "analyses/uAnalizy.h"
#include "analyses/uMaszynaChart.h"
#include "analyses/uProfilAnalizy.h"
#include "analyses/uWykresyKosztow.h"
#include "analyses/ufmWykresyKosztow.h"
#include "platform/db/SystemFormats.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/FreshDatabaseTest.h"

namespace {

using analyses::CostShareStatement;
using analyses::CostValueStatement;
using analyses::TMaszynaChart;

// The value statement in its plain form: every record of every machine joined to its day by
// the day of its stored date. Its rows are the reference for the statement the chart runs.
QString plainPart(bool repairs) {
    // The alias and the suffix build the column names of either table, for example NAP.KOSZT_NAP
    // for repairs and PRZ.KOSZT_PRZ for inspections.
    const QString a = repairs ? QStringLiteral("NAP") : QStringLiteral("PRZ");
    const QString s = repairs ? QStringLiteral("_NAP") : QStringLiteral("_PRZ");
    // Inspections are joined on DATA_PRZ, not on their planned or done date, so an inspection may
    // fall on another day here than in the cost work table.
    const QString date =
        repairs ? QStringLiteral("NAP.DATA_NAPRAWY_NAP") : QStringLiteral("PRZ.DATA_PRZ");
    // The left join keeps a day without records as one row with machine 0 and cost 0. DATEVALUE
    // cuts the time off the stored date, so a repair at 23:59 still meets its day. DISTINCT merges
    // records that agree in day, kind, machine and cost, which is the one difference from the
    // chart's statement that the tests expect.
    return QStringLiteral(
               " SELECT DISTINCT DatePart(\"y\", ADT.DATA_ADT) AS JEDNOSTKA, DatePart(\"y\", "
               "ADT.DATA_ADT) AS DZIEN, DatePart(\"m\", ADT.DATA_ADT) AS MIESIAC, "
               "DatePart(\"ww\", ADT.DATA_ADT) AS TYDZIEN, DatePart(\"yyyy\", ADT.DATA_ADT) AS "
               "ROK, ADT.DATA_ADT, %1 AS  TYP_KOSZTU, IIF( ISNULL(%2.ID_MAS%3), 0, %2.ID_MAS%3) "
               "AS ID_MAS, IIF( ISNULL(%2.KOSZT%3), 0, %2.KOSZT%3) AS KOSZT, ( SELECT MAS.KOD_MAS "
               "FROM MASZYNY MAS WHERE MAS.ID_MAS = %2.ID_MAS%3 ) AS KOD_MAS, ( SELECT "
               "MAS.NAZWA_MAS FROM MASZYNY MAS WHERE MAS.ID_MAS = %2.ID_MAS%3 ) AS NAZWA_MAS FROM "
               "(ANALIZY_DATY AS ADT LEFT JOIN %4 AS %2 ON ADT.DATA_ADT = DATEVALUE(%5))")
        .arg(repairs ? QStringLiteral("0") : QStringLiteral("1"), a, s,
             repairs ? QStringLiteral("NAPRAWY") : QStringLiteral("PRZEGLADY"), date);
}

QString plainStatement(int kind) {
    // The rows must come in date order because the points are cut into periods while reading. Kind
    // 0 is repairs, 1 is inspections, and any other kind joins both with UNION ALL, which keeps
    // equal rows of the two halves.
    const QString order = QStringLiteral(" ORDER BY ADT.DATA_ADT ");
    if (kind == 0)
        return plainPart(true) + order;
    if (kind == 1)
        return plainPart(false) + order;
    return plainPart(true) + QStringLiteral(" UNION ALL ") + plainPart(false) + order;
}

class CostChartsTest : public zelmtest::FreshDatabaseTest {
protected:
    void SetUp() override {
        FreshDatabaseTest::SetUp();
        a = machine("A");
        b = machine("B");
        // The third machine gets records too but is left out of the list, so any of its costs in a
        // result shows that the machine filter failed.
        other = machine("C");
        // The list starts with two zeros, which match no machine. The tests use "0, 0" alone as
        // the list with nothing chosen, which keeps the SQL IN list from being empty.
        machines = QStringLiteral("0, 0, %1, %2").arg(a).arg(b);
    }
    qint64 machine(const char* code) {
        return insert(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('%1', "
                                     "'Maszyna %1')")
                          .arg(QLatin1String(code)));
    }
    // The date and the cost go into the SQL as they are, so the caller writes the quotes round a
    // date and can pass NULL without them.
    void repair(qint64 id, const char* date, const char* cost) {
        insert(QStringLiteral("insert into naprawy (id_mas_nap, data_naprawy_nap, koszt_nap) "
                              "values (%1, %2, %3)")
                   .arg(id)
                   .arg(QLatin1String(date), QLatin1String(cost)));
    }
    // The three dates are separate on purpose: the value statement counts an inspection on the
    // first, the cost table on the done day or, when that is NULL, on the planned day.
    void inspection(qint64 id, const char* date, const char* planned, const char* done,
                    const char* cost) {
        insert(QStringLiteral("insert into przeglady (id_mas_prz, data_prz, data_nastepnego_prz, "
                              "data_wyk_prz, koszt_prz) values (%1, %2, %3, %4, %5)")
                   .arg(id)
                   .arg(QLatin1String(date), QLatin1String(planned), QLatin1String(done),
                        QLatin1String(cost)));
    }
    // Every chosen machine's points, as the time-series charts accumulate them: the rows in
    // order cut into periods of the unit, a machine's costs summed in each.
    std::map<qint64, std::vector<double>> points(const QString& sql, int unit) {
        platform::db::Query q(&db());
        q.setSql(sql);
        q.open();
        std::map<qint64, TMaszynaChart> charts;
        // The charts are created before reading, so a chosen machine has an entry even if no row
        // names it.
        for (qint64 id : {a, b})
            charts[id].FId = static_cast<int>(id);
        for (; !q.eof(); q.next()) {
            TMaszynaChart::Row row;
            row.machineId = q.value(q.fieldIndex(QStringLiteral("ID_MAS"))).toInt();
            row.date = q.value(q.fieldIndex(QStringLiteral("DATA_ADT"))).toDateTime();
            row.day = q.value(q.fieldIndex(QStringLiteral("DZIEN"))).toInt();
            row.week = q.value(q.fieldIndex(QStringLiteral("TYDZIEN"))).toInt();
            row.month = q.value(q.fieldIndex(QStringLiteral("MIESIAC"))).toInt();
            row.year = q.value(q.fieldIndex(QStringLiteral("ROK"))).toInt();
            const double cost = q.value(q.fieldIndex(QStringLiteral("KOSZT"))).toDouble();
            // Each row is offered to both charts, whichever machine it names: a row of another
            // machine, or of a day without records, still moves the period on and gives a point of
            // 0.
            for (auto& entry : charts)
                entry.second.AddValue(row, unit, cost);
        }
        std::map<qint64, std::vector<double>> values;
        for (const auto& entry : charts)
            values[entry.first] = entry.second.Values();
        return values;
    }
    // Gives one text per row: period, year, cost of the kind, cost, and the share in per cent
    // rounded to two places, as in 3|2024|150|150|50. Rounding in the outer select keeps the
    // expected texts short.
    QStringList shares(int kind, int unit, const QString& ids, const QString& from = "2024-03-01",
                       const QString& to = "2024-04-30") {
        const QString sql = CostShareStatement(kind, unit, from, to, ids, true).sql;
        return rows(QStringLiteral("select JEDNOSTKA, ROK, KOSZT_TYPU, KOSZT, "
                                   "round(WSPOLCZYNNIK, 2) from (") +
                    sql + QStringLiteral(")"));
    }
    qint64 a = 0;
    qint64 b = 0;
    qint64 other = 0;
    QString machines;
};

TEST_F(CostChartsTest, ValueStatementGivesThePlainJoinsPointsReadingOnlyTheChosenMachines) {
    // The records cover the edges: times late in a day, a day just past the range, a NULL cost
    // that counts as 0, NULL dates that match no day, and a machine that is not chosen.
    repair(a, "'2024-03-01 08:00:00'", "100");
    repair(a, "'2024-03-03 23:59:00'", "50");
    repair(a, "'2024-03-21 00:00:00'", "7");  // the day after the range
    repair(b, "'2024-03-10'", "NULL");
    repair(b, "'2024-03-17 12:00:00'", "12.5");
    repair(other, "'2024-03-02 10:00:00'", "70");
    repair(a, "NULL", "5");
    inspection(a, "'2024-03-05 09:00:00'", "'2024-03-08'", "NULL", "30");
    inspection(b, "'2024-03-19'", "'2024-03-01'", "'2024-03-02'", "20");
    inspection(b, "NULL", "'2024-03-04'", "NULL", "40");
    // Both statements take their days from this table, so it must be filled before either is run.
    // Its range, 28 February to 20 March, is what limits the dates.
    ASSERT_TRUE(
        analyses::FillDateTable(QStringLiteral("2024-02-28"), QStringLiteral("2024-03-20")));
    for (int kind : {0, 1, 2}) {
        const QString sql = CostValueStatement(kind, machines).sql;
        for (int unit : {0, 1, 2, 3}) {
            const auto expected = points(plainStatement(kind), unit);
            const auto got = points(sql, unit);
            EXPECT_EQ(got, expected) << "kind " << kind << " unit " << unit;
            // Two empty results would also be equal, so this makes sure the comparison above had
            // points to compare.
            EXPECT_FALSE(got.at(a).empty());
        }
    }
    // Month points: March holds A's 150 (repairs) and 30 (inspection on DATA_PRZ).
    EXPECT_EQ(points(CostValueStatement(2, machines).sql, 3).at(a), std::vector<double>({180}));
    // Cut by month, the range gives two points for B: February has no inspection and is 0, March
    // has the 20 of 19 March. The inspection of 40 has no DATA_PRZ and is left out, although its
    // planned day lies in the range.
    EXPECT_EQ(points(CostValueStatement(1, machines).sql, 2).at(b), std::vector<double>({0, 20}));
    // Every day of the range is there once for a day without records.
    EXPECT_EQ(count(QStringLiteral("(") + CostValueStatement(0, QStringLiteral("0, 0")).sql +
                    QStringLiteral(")")),
              22);
}

TEST_F(CostChartsTest, TwoRecordsOfOneDayWithTheSameCostBothCount) {
    repair(a, "'2024-03-04 08:00:00'", "60");
    repair(a, "'2024-03-04 14:00:00'", "60");
    inspection(a, "'2024-03-04'", "NULL", "NULL", "10");
    inspection(a, "'2024-03-04'", "NULL", "NULL", "10");
    ASSERT_TRUE(
        analyses::FillDateTable(QStringLiteral("2024-03-04"), QStringLiteral("2024-03-04")));
    // Two repairs of 60 make 120, and the two inspections of 10 raise the sum for both kinds to
    // 140.
    EXPECT_EQ(points(CostValueStatement(0, machines).sql, 2).at(a), std::vector<double>({120}));
    EXPECT_EQ(points(CostValueStatement(2, machines).sql, 2).at(a), std::vector<double>({140}));
    // The plain form merged them.
    EXPECT_EQ(points(plainStatement(2), 2).at(a), std::vector<double>({70}));
}

// A kind outside 0 to 2, here 5, gets the titles of both kinds together. The share statement
// differs in this: there the unknown kind 7 gets the title of repairs.
TEST_F(CostChartsTest, ValueStatementTitlesByKind) {
    const struct {
        int kind;
        const char* axis;
        const char* line;
    } cases[] = {
        {0, "Wartość napraw", "Wartość kosztów napraw ogółem"},
        {1, "Wartość przeglądów", "Wartość kosztów przeglądów ogółem"},
        {2, "Wartość napraw i przeglądów", "Wartość kosztów napraw / przeglądów ogółem"},
        {5, "Wartość napraw i przeglądów", "Wartość kosztów napraw / przeglądów ogółem"},
    };
    for (const auto& c : cases) {
        const auto statement = CostValueStatement(c.kind, machines);
        EXPECT_EQ(statement.valueTitle, QString::fromUtf8(c.axis));
        EXPECT_EQ(statement.firstLine, QString::fromUtf8(c.line));
    }
}

TEST_F(CostChartsTest, ShareStatementGivesEachPeriodsCostAndShare) {
    repair(a, "'2024-03-01 08:00:00'", "100");
    repair(b, "'2024-03-31 18:00:00'", "50");
    repair(a, "'2024-04-02'", "0");
    repair(b, "'2024-04-30 10:00:00'", "150");  // the last day counts: the table keeps days
    repair(other, "'2024-03-05'", "1000");
    repair(a, "'2024-05-01'", "1000");
    inspection(a, "NULL", "'2024-03-20'", "NULL", "200");          // planned day
    inspection(b, "NULL", "'2024-03-01'", "'2024-04-03'", "100");  // done day
    // The cost table is filled for two whole years, wider than the period asked for, so the
    // statement's own dates must keep out the repair of 1 May.
    ASSERT_TRUE(analyses::FillCostTable(machines, QStringLiteral("2023-01-01"),
                                        QStringLiteral("2024-12-31")));
    // Months of repairs: March 150 of 300, April 150; April's zero-cost repair adds nothing.
    EXPECT_EQ(shares(0, 2, machines), QStringList({"3|2024|150|150|50", "4|2024|150|150|50"}));
    // Both kinds: a row per period and kind, the shares of all rows adding to 100.
    // (The two kinds of one period come in either order.)
    QStringList both = shares(2, 2, machines);
    // Checked with ASSERT because the sorting below reaches past the second element. The halves
    // are sorted apart: only the order of the kinds within a month is open, while March must still
    // come before April.
    ASSERT_EQ(both.size(), 4);
    std::sort(both.begin() + 2, both.end());
    std::sort(both.begin(), both.begin() + 2);
    // The total is 150 + 200 + 100 + 150 = 600, so 200 gives 33,33 per cent, 100 gives 16,67 and
    // 150 gives 25.
    EXPECT_EQ(both, QStringList({"3|2024|150|150|25", "3|2024|200|200|33,33",
                                 "4|2024|100|100|16,67", "4|2024|150|150|25"}));
    const auto rows = analyses::ReadCostShares(
        CostShareStatement(2, 0, "2024-03-01", "2024-04-30", machines, false).sql);
    double sum = 0;
    for (const auto& row : rows)
        sum += row.share;
    // The shares are unrounded doubles here, so their sum is compared with a small tolerance.
    EXPECT_NEAR(sum, 100, 1e-9);
    // 2024 is a leap year, so 1 March is day 31 + 29 + 1 = 61 and 30 April is day 121. The
    // zero-cost repair of 2 April, day 93, has no row.
    EXPECT_EQ(rows.size(), 5u);  // days 61, 80, 91, 94, 121
    EXPECT_DOUBLE_EQ(analyses::CostSum(rows), 600);
    // Year of inspections; a period with no machine chosen has no rows.
    EXPECT_EQ(shares(1, 3, machines), QStringList({"2024|2024|300|300|100"}));
    EXPECT_TRUE(shares(2, 2, QStringLiteral("0, 0")).isEmpty());
    // The same month of two years: two rows with the same label, the earlier year first.
    repair(b, "'2023-03-15'", "40");
    // The work table does not follow later inserts, so it is filled again to take in the repair of
    // 2023. The total becomes 340, of which 40 is 11,76 per cent and 150 is 44,12.
    ASSERT_TRUE(analyses::FillCostTable(machines, QStringLiteral("2023-01-01"),
                                        QStringLiteral("2024-12-31")));
    EXPECT_EQ(shares(0, 2, machines, QStringLiteral("2023-01-01")),
              QStringList({"3|2023|40|40|11,76", "3|2024|150|150|44,12", "4|2024|150|150|44,12"}));
    // An unknown unit counts in months without a title.
    EXPECT_EQ(shares(0, 9, machines), shares(0, 2, machines));
    const struct {
        int kind;
        int unit;
        const char* value;
        const char* unitTitle;
    } titles[] = {{0, 0, "Udział napraw", "Dni roku"},
                  {1, 1, "Udział przeglądów", "Tygodnie"},
                  {2, 2, "Udział napraw i przeglądów", "Miesiące"},
                  {7, 3, "Udział napraw", "Lata"},
                  {0, 4, "Udział napraw", ""}};
    for (const auto& t : titles) {
        const auto statement =
            CostShareStatement(t.kind, t.unit, "2024-01-01", "2024-12-31", machines, false);
        EXPECT_EQ(statement.valueTitle, QString::fromUtf8(t.value));
        EXPECT_EQ(statement.unitTitle, QString::fromUtf8(t.unitTitle));
    }
}

TEST_F(CostChartsTest, TitleLinesAndTotal) {
    EXPECT_EQ(analyses::CostTotalLine(150), QStringLiteral("Łączny koszt za okres: 150,00"));
    EXPECT_EQ(analyses::CostTotalLine(0), QStringLiteral("Łączny koszt za okres: 0,00"));
    QStringList lines = {QStringLiteral("a")};
    // Index 1 is one past the end of the list, so the first call appends the line; the second
    // finds it there and replaces it.
    analyses::SetTitleLine(lines, 1, QStringLiteral("b"));
    analyses::SetTitleLine(lines, 1, QStringLiteral("c"));
    EXPECT_EQ(lines, QStringList({"a", "c"}));
}

// The frames, on a month of repairs and inspections of the two chosen machines.
class CostChartFramesTest : public CostChartsTest {
protected:
    void SetUp() override {
        CostChartsTest::SetUp();
        repair(a, "'2024-03-04 08:00:00'", "100");
        repair(b, "'2024-03-20 16:00:00'", "50");
        inspection(a, "'2024-03-10'", "'2024-03-10'", "'2024-03-12'", "50");
        inspection(b, "'2024-03-10'", "'2024-04-10'", "NULL", "300");  // April: planned day
        // Both work tables are filled after the inserts: the cost table gives the pie and the
        // shares, the day table the lines and bars. B's inspection of 300 shows the difference, as
        // it counts on 10 March in the day join but in April, outside the profile's period, in the
        // cost table.
        ASSERT_TRUE(analyses::FillCostTable(machines, QStringLiteral("2023-01-01"),
                                            QStringLiteral("2024-12-31")));
        ASSERT_TRUE(
            analyses::FillDateTable(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31")));
        profile.SetState(QStringLiteral("OSTATNI"), machines, QStringLiteral("2024-03-01"),
                         QStringLiteral("2024-03-31"), 4);
    }
    // Sets the chart type as the type box does.
    static void choose(analyses::TxfmAnlWkr& chart, int type) {
        // The position is found by the type's data because the share chart has no line entry,
        // which puts type 1 at position 0. The data are read last, once the type is set.
        chart.cbTypWykresu->setCurrentIndex(chart.cbTypWykresu->findData(type));
        chart.ShowSeries(type);
        chart.RefreshChart();
    }
    // The share chart puts each of its bars in a set of its own, so the number of sets is the
    // number of bars.
    static size_t bars(const analyses::TfmWykresUKNPWOW& chart) {
        return static_cast<size_t>(chart.Series2->barSets().size());
    }
    static QStringList slices(QPieSeries* pie) {
        QStringList texts;
        for (QPieSlice* slice : pie->slices())
            texts << slice->label() + QLatin1Char('=') + QString::number(slice->value());
        return texts;
    }
    // The charts keep the address of this profile. They are locals of the test bodies and so are
    // gone before the fixture and its profile are destroyed.
    analyses::TProfilAnalizy profile;
};

TEST_F(CostChartFramesTest, ValuePieShowsThePeriodsCostsAndTheTotal) {
    analyses::TfmWykresWKNPO chart(&profile, nullptr, QStringLiteral("Wartość kosztów"), 4);
    chart.resize(900, 560);
    choose(chart, 2);
    // Months of repairs: March holds 100 and 50.
    EXPECT_EQ(slices(chart.Series3), QStringList({"3,  150=150"}));
    EXPECT_EQ(chart.titleLines(),
              QStringList({"Wartość kosztów napraw ogółem", "za okres od 2024-03-01 do 2024-03-31",
                           "Łączny koszt za okres: 150,00"}));
    // The legend names the same slice the other way round, the cost first and then the period.
    EXPECT_EQ(chart.Chart->legend()->markers(chart.Series3).value(0)->label(),
              QStringLiteral("150  3"));
    // The export: the period and its cost under the axes' titles.
    const QString csv = home.file(QStringLiteral("pie.csv"));
    ASSERT_TRUE(chart.ExportCsv(csv));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBF") +
                                  QStringLiteral("Miesiące\tUdział napraw\r\n3\t150\r\n").toUtf8());
    // Both kinds by day: a slice per day and kind.
    chart.rgNP->button(2)->click();
    chart.cbJednostka->setCurrentIndex(0);
    chart.RefreshChart();
    // Day 64 is 4 March (31 + 29 + 4), day 72 is 12 March, when A's inspection was done, and day
    // 80 is 20 March. B's inspection is missing because its planned day is in April, so the total
    // is 100 + 50 + 50 = 200.
    EXPECT_EQ(slices(chart.Series3), QStringList({"64,  100=100", "72,  50=50", "80,  50=50"}));
    EXPECT_EQ(chart.titleLines().value(0),
              QStringLiteral("Wartość kosztów napraw/przegladów ogółem"));
    EXPECT_EQ(chart.titleLines().value(2), QStringLiteral("Łączny koszt za okres: 200,00"));
    const QString dir = QDir::temp().filePath(QStringLiteral("zelm-shots"));
    QDir().mkpath(dir);
    chart.ckLegenda->setChecked(true);
    chart.SetLegendVisible(true);
    EXPECT_TRUE(chart.grab().save(dir + QStringLiteral("/cost-value-pie.png")));
    // The line view after the pie keeps the first two title lines only.
    choose(chart, 0);
    // The pie's third line with the total must be taken away again, not left standing from the
    // earlier view.
    EXPECT_EQ(chart.titleLines(), QStringList({"Wartość kosztów napraw / przeglądów ogółem",
                                               "za okres od 2024-03-01 do 2024-03-31"}));
}

TEST_F(CostChartFramesTest, ValueLinesAndBarsCountEveryRecordOfADay) {
    // A second repair of machine A on 4 March with the same cost.
    repair(a, "'2024-03-04 14:00:00'", "100");
    analyses::TfmWykresWKNPO chart(&profile, nullptr, QStringLiteral("Wartość kosztów"), 4);
    chart.cbJednostka->setCurrentIndex(2);
    choose(chart, 0);
    // March is the only month of the period, so each machine has one point; A's two equal repairs
    // of 100 both count and make 200.
    EXPECT_EQ(chart.seriesValues(0), QList<double>({200}));
    EXPECT_EQ(chart.seriesValues(1), QList<double>({50}));
    EXPECT_EQ(chart.seriesTitle(0), QStringLiteral("A (Maszyna A)"));
    // Both kinds, by week, as bars: the inspections count on DATA_PRZ (10 March).
    chart.rgNP->button(2)->click();
    chart.cbJednostka->setCurrentIndex(1);
    choose(chart, 1);
    // The weeks start on Sunday and 1 March 2024 is a Friday, so the month touches six: 1-2, 3-9,
    // 10-16, 17-23, 24-30 and 31 March.
    EXPECT_EQ(chart.periods(), 6);
    EXPECT_EQ(chart.seriesValues(0), QList<double>({0, 200, 50, 0, 0, 0}));
    // B's 300 stands in the third week by its DATA_PRZ, although the pie leaves it out, and the
    // repair of 20 March in the fourth.
    EXPECT_EQ(chart.seriesValues(1), QList<double>({0, 0, 300, 50, 0, 0}));
    EXPECT_EQ(chart.titleLines(), QStringList({"Wartość kosztów napraw / przeglądów ogółem",
                                               "za okres od 2024-03-01 do 2024-03-31"}));
    chart.resize(900, 560);
    const QString dir = QDir::temp().filePath(QStringLiteral("zelm-shots"));
    QDir().mkpath(dir);
    EXPECT_TRUE(chart.grab().save(dir + QStringLiteral("/cost-value-bars.png")));
}

TEST_F(CostChartFramesTest, ShareChartBarsAddUpToOneHundredPerCent) {
    // Written before the frame is built, since the frame takes its stored type while it is
    // constructed. The key 5 is the number passed to the frame below.
    profile.WriteChartSetting(QStringLiteral("5"), QStringLiteral("TYP_WYKRESU"),
                              QStringLiteral("0"));
    {
        // A stored line type, which this chart does not offer, selects no type.
        analyses::TfmWykresUKNPWOW chart(&profile, nullptr, QStringLiteral("Udział"), 5);
        EXPECT_EQ(chart.cbTypWykresu->currentIndex(), -1);
        EXPECT_EQ(chart.cbTypWykresu->count(), 2);
        chart.resize(900, 560);
        choose(chart, 1);
        // The click alone must bring the chart up to date, as the bars are read with no
        // RefreshChart in between.
        chart.rgNP->button(2)->click();
        // A bar per period and kind: March's repairs 150 and inspection 50 of 200, in either
        // order.
        ASSERT_EQ(bars(chart), 2u);
        // Each set has a single value, so it is read at index 0. The repairs have 150 of 200,
        // which is 75 per cent, and the inspection has 25. Sorting makes the order of the kinds
        // irrelevant.
        std::vector<double> values = {chart.Series2->barSets()[0]->at(0),
                                      chart.Series2->barSets()[1]->at(0)};
        std::sort(values.begin(), values.end());
        EXPECT_EQ(values, std::vector<double>({25, 75}));
        EXPECT_EQ(
            chart.titleLines(),
            QStringList({"Udział kosztów napraw / przeglądów w ogólnej wartości kosztów",
                         "za okres od 2024-03-01 do 2024-03-31", "Łączny koszt za okres: 200,00"}));
        // By day, inspections only: one day, all of it.
        chart.rgNP->button(1)->click();
        chart.cbJednostka->setCurrentIndex(0);
        chart.RefreshChart();
        ASSERT_EQ(bars(chart), 1u);
        EXPECT_DOUBLE_EQ(chart.Series2->barSets().value(0)->at(0), 100);
        // The pie is filled by the same refresh although the bars are shown. Day 72 is 12 March,
        // the done day of the one inspection the period holds.
        EXPECT_EQ(slices(chart.Series3), QStringList({"72 100%=100"}));
        chart.rgNP->button(2)->click();
        chart.cbJednostka->setCurrentIndex(2);
        chart.RefreshChart();
        const QString dir = QDir::temp().filePath(QStringLiteral("zelm-shots"));
        QDir().mkpath(dir);
        chart.ckMarks->setChecked(true);
        chart.SetMarksVisible(true);
        EXPECT_TRUE(chart.grab().save(dir + QStringLiteral("/cost-share-bars.png")));
        choose(chart, 2);
        EXPECT_TRUE(chart.grab().save(dir + QStringLiteral("/cost-share-pie.png")));
    }
}

TEST_F(CostChartFramesTest, NoMachineGivesAZeroTotalAndAFailingStatementTheNotice) {
    // An empty choice of machines is a valid state and not an error: the charts have no slices or
    // bars, the total is 0,00 and no alert appears.
    profile.ClearMachines();
    analyses::TfmWykresWKNPO value(&profile, nullptr, QStringLiteral("Wartość"), 4);
    choose(value, 2);
    EXPECT_EQ(value.Series3->count(), 0);
    EXPECT_EQ(value.titleLines().value(2), QStringLiteral("Łączny koszt za okres: 0,00"));
    analyses::TfmWykresUKNPWOW share(&profile, nullptr, QStringLiteral("Udział"), 5);
    choose(share, 1);
    EXPECT_EQ(bars(share), 0u);
    EXPECT_EQ(share.titleLines().value(2), QStringLiteral("Łączny koszt za okres: 0,00"));
    EXPECT_TRUE(alerts.empty());

    // The share chart picks up the restored machines on its next refresh, without being built
    // anew. The value chart is left as it is until the failing refresh further down.
    profile.SetState(QStringLiteral("OSTATNI"), machines, QStringLiteral("2024-03-01"),
                     QStringLiteral("2024-03-31"), 4);
    choose(share, 2);
    ASSERT_EQ(share.Series3->count(), 1);  // March's repairs
    // Both the connection's work table and the database's own one of that name away.
    exec(QStringLiteral("ALTER TABLE temp.ANALIZY_SUMA_KOSZTOW RENAME TO ASK_OLD"));
    exec(QStringLiteral("ALTER TABLE main.ANALIZY_SUMA_KOSZTOW RENAME TO ASK_MAIN"));
    share.RefreshChart();
    value.RefreshChart();
    // One alert for each refresh that failed, so the two charts together give exactly two.
    ASSERT_EQ(alerts.size(), 2u);
    for (const auto& alert : alerts) {
        EXPECT_EQ(alert.text, QStringLiteral("Nie można odczytać danych wykresu."));
        EXPECT_FALSE(alert.details.isEmpty());
    }
    // The notice in place of each chart: no slice nor total of the earlier read.
    for (const analyses::TxfmAnlWkr* chart :
         std::initializer_list<const analyses::TxfmAnlWkr*>{&share, &value}) {
        EXPECT_FALSE(chart->ChartRead());
        EXPECT_FALSE(chart->laNotRead->isHidden());
        EXPECT_TRUE(chart->ChartView->isHidden());
        EXPECT_FALSE(chart->sbEksportujWykres->isEnabled());
    }
    // The two frames clear themselves differently: the share chart keeps its pie series and
    // empties it, while the value chart drops the series and leaves a null pointer, which callers
    // must check before use.
    EXPECT_EQ(share.Series3->count(), 0);
    EXPECT_EQ(value.Series3, nullptr);
    // The title falls back to the caption passed to the constructor, so no period or total stands
    // beside the notice.
    EXPECT_EQ(share.titleLines(), QStringList({"Udział"}));
    EXPECT_EQ(value.titleLines(), QStringList({"Wartość"}));
    // Usable again once the statement runs.
    exec(QStringLiteral("ALTER TABLE main.ASK_MAIN RENAME TO ANALIZY_SUMA_KOSZTOW"));
    exec(QStringLiteral("ALTER TABLE temp.ASK_OLD RENAME TO ANALIZY_SUMA_KOSZTOW"));
    share.RefreshChart();
    value.RefreshChart();
    EXPECT_EQ(share.Series3->count(), 1);
    // The series is made anew by the successful read. ASSERT stops the test here if it was not,
    // before the pointer is used on the next line.
    ASSERT_NE(value.Series3, nullptr);
    EXPECT_EQ(value.Series3->count(), 1);
    EXPECT_TRUE(share.ChartRead());
    EXPECT_TRUE(share.laNotRead->isHidden());
    EXPECT_FALSE(share.ChartView->isHidden());
    EXPECT_TRUE(share.sbEksportujWykres->isEnabled());
    // Still the two alerts from before: a read that succeeds adds none.
    EXPECT_EQ(alerts.size(), 2u);
}

}  // namespace
