// The time-series charts on a small register, drawn offscreen and read back from the chart:
// the periods and their labels, each chart's values, the pies, the failures, and the
// rewritten statements against the literal ones of the saved queries.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <memory>

#include "analyses/uAnalizy.h"
#include "analyses/uProfilAnalizy.h"
#include "analyses/ufmWykresINPO.h"
#include "analyses/ufmWykresOM.h"
#include "analyses/ufmWykresWAM.h"
#include "analyses/ufmWykresWWM.h"
#include "tests/support/FreshDatabaseTest.h"

namespace {

using analyses::TimeSeriesChartFrame;

// The values are the item data of the type box and are looked up there, so they do not depend on
// the order of its entries.
enum Type { Line = 0, Bar = 1, Pie = 2 };
// The values are positions in the unit box. They also index the table of expected period counts in
// the last test.
enum Unit { Day = 0, Week = 1, Month = 2, Year = 3 };

// Keeps one profile for the frames and a day table that must cover the same dates. choose()
// changes the machines and period() the dates; each passes the other's present value on to the
// profile.
class TimeSeriesChartsTest : public zelmtest::FreshDatabaseTest {
protected:
    void SetUp() override {
        FreshDatabaseTest::SetUp();
        a = insert(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('A', 'Alfa')"));
        b = insert(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('B', 'Beta')"));
        // The dates are still empty at this point. The call stores the machines, which period()
        // then reads back from the profile and sets again with real dates.
        choose(QStringLiteral("0,0,%1,%2").arg(a).arg(b));
        period("2006-01-01", "2006-01-14");
    }
    void choose(const QString& machines) {
        profile.SetState(QStringLiteral("OSTATNI"), machines, from, to, 0);
    }
    void period(const char* first, const char* last) {
        from = QString::fromLatin1(first);
        to = QString::fromLatin1(last);
        // The charts' statements join the records to the rows of this table, one for each day. It
        // is emptied first, so that days of an earlier period do not stay in the charts.
        ASSERT_TRUE(analyses::ClearDateTable());
        ASSERT_TRUE(analyses::FillDateTable(from, to));
        // The profile is set after the table is filled, so the dates in the titles and the days
        // read by the statements agree.
        profile.SetState(QStringLiteral("OSTATNI"), profile.GetMachines(), from, to, 0);
    }
    // Units of work in hours. Two calls for one day with different employees make two rows, which
    // the charts must add.
    void hours(qint64 machine, const char* day, double units, int employee = 1) {
        insert(QStringLiteral("insert into rejestr (id_mas_rej, id_pra_rej, data_rej, ilosc_rej) "
                              "values (%1, %2, '%3', %4)")
                   .arg(machine)
                   .arg(employee)
                   .arg(QLatin1String(day))
                   .arg(units));
    }
    // The downtime goes to czas_pos_nap in minutes, while hours() writes hours. The coefficients
    // must bring both to one unit.
    void repair(qint64 machine, const char* date, int minutes) {
        insert(QStringLiteral("insert into naprawy (id_mas_nap, data_naprawy_nap, czas_pos_nap) "
                              "values (%1, '%2', %3)")
                   .arg(machine)
                   .arg(QLatin1String(date))
                   .arg(minutes));
    }
    // The two dates go into the SQL as they stand, so the caller passes either "NULL" or a date
    // with its own single quotes.
    void inspection(qint64 machine, const char* done, const char* planned, int minutes = 0) {
        insert(QStringLiteral("insert into przeglady (id_mas_prz, data_wyk_prz, "
                              "data_nastepnego_prz, czas_pos_prz) values (%1, %2, %3, %4)")
                   .arg(machine)
                   .arg(QLatin1String(done), QLatin1String(planned))
                   .arg(minutes));
    }
    // The frame refreshed as the given type and unit.
    static void draw(TimeSeriesChartFrame& chart, int type, int unit) {
        // The type is found by its data, the unit by its position.
        chart.cbTypWykresu->setCurrentIndex(chart.cbTypWykresu->findData(type));
        chart.cbJednostka->setCurrentIndex(unit);
        // Refreshing by hand is needed because a combo box sends no change signal when it already
        // stands at the wanted entry, while the records may have changed since the last drawing.
        chart.RefreshChart();
    }
    static QList<double> values(std::initializer_list<double> list) { return QList<double>(list); }

    analyses::TProfilAnalizy profile;
    QString from;
    QString to;
    qint64 a = 0;
    qint64 b = 0;
};

TEST_F(TimeSeriesChartsTest, PeriodsAreCutAtTheDatabaseWeekAndLabelledByTheIsoWeek) {
    hours(a, "2006-01-02", 8);
    hours(a, "2006-01-03", 4);
    hours(b, "2006-01-10", 5, 1);
    hours(b, "2006-01-10", 1, 2);
    analyses::TfmWykresOM chart(&profile, nullptr, QStringLiteral("Obciążenie"), 7);
    for (int type : {Line, Bar}) {
        draw(chart, type, Week);
        EXPECT_EQ(chart.periods(), 2);
        // 1 January 2006 is a Sunday, where the database's week starts, so the 14 days form two
        // periods. The label takes the ISO week of the period's first day with that day's calendar
        // year: 1 January lies in ISO week 52 and 8 January, also a Sunday, in week 1.
        EXPECT_EQ(chart.pointLabels(), QStringList({"52/2006", "1/2006"}));
        ASSERT_EQ(chart.machineCharts().size(), 2u);
        // A period is dated by its first day: 1 January and 8 January.
        EXPECT_EQ(chart.machineCharts()[0].Dates().front().date(), QDate(2006, 1, 1));
        EXPECT_EQ(chart.machineCharts()[0].Dates().back().date(), QDate(2006, 1, 8));
        // 8 h and 4 h in the first week; both employees' units of B's day.
        EXPECT_EQ(chart.seriesValues(0), values({12, 0})) << type;
        EXPECT_EQ(chart.seriesValues(1), values({0, 6})) << type;
        EXPECT_EQ(chart.seriesTitle(1), QStringLiteral("B (Beta)"));
    }
    // The export: the first machine's points by their labels under the axes' titles.
    const QString file = home.file(QStringLiteral("wykres.csv"));
    ASSERT_TRUE(chart.ExportCsv(file));
    QFile csv(file);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The second machine's 6 units are not in the file. The first column's heading is the name of
    // the unit, the second's the name of the value axis.
    EXPECT_EQ(csv.readAll(), QByteArray("\xEF\xBB\xBF") +
                                 QStringLiteral("Tydzień\tObciążenie roboczogodzinowe maszyn\r\n"
                                                "52/2006\t12\r\n1/2006\t0\r\n")
                                     .toUtf8());
    draw(chart, Line, Day);
    EXPECT_EQ(chart.periods(), 14);
    EXPECT_EQ(chart.seriesValues(0).size(), 14);
    EXPECT_EQ(chart.pointLabels().first(), QStringLiteral("2006-01-01"));
    // Under the chart a day stands on two lines, so that it is not cut to "200…".
    const QList<QAbstractAxis*> bottom = chart.Chart->axes(Qt::Horizontal);
    ASSERT_EQ(bottom.size(), 1);
    // The cast gives null for any other kind of axis, and the next check then ends the test before
    // the labels are read.
    auto* days = qobject_cast<QCategoryAxis*>(bottom.first());
    ASSERT_NE(days, nullptr);
    // The line break is put in for the axis alone; pointLabels() above still returns the plain
    // date, which the export uses too.
    EXPECT_EQ(days->categoriesLabels().first(), QStringLiteral("2006-<br>01-01"));
}

TEST_F(TimeSeriesChartsTest, AMidMonthRangeStartsItsFirstPeriodOnItsFirstDay) {
    period("2006-01-20", "2006-03-10");
    hours(a, "2006-02-15", 3);
    analyses::TfmWykresOM chart(&profile, nullptr, QStringLiteral("Obciążenie"), 7);
    draw(chart, Bar, Month);
    ASSERT_EQ(chart.periods(), 3);
    // The first month is cut by the range, so it is dated 20 January, not 1 January. Its label
    // still names the whole month.
    EXPECT_EQ(chart.machineCharts()[0].Dates().front().date(), QDate(2006, 1, 20));
    EXPECT_EQ(chart.pointLabels(), QStringList({"styczeń/2006", "luty/2006", "marzec/2006"}));
    EXPECT_EQ(chart.seriesValues(0), values({0, 3, 0}));
    // B has no records at all and still gets one zero for each period, so both series have the
    // same number of points.
    EXPECT_EQ(chart.seriesValues(1), values({0, 0, 0}));
    draw(chart, Bar, Year);
    EXPECT_EQ(chart.pointLabels(), QStringList({"2006"}));
}

TEST_F(TimeSeriesChartsTest, APieSliceIsTheMeanOverEveryPeriod) {
    hours(a, "2006-01-02", 8);
    hours(a, "2006-01-03", 4);
    analyses::TfmWykresOM chart(&profile, nullptr, QStringLiteral("Obciążenie"), 7);
    draw(chart, Pie, Week);
    // 12 h in the first week, none in the second.
    EXPECT_EQ(chart.seriesValues(0), values({6}));
    EXPECT_EQ(chart.seriesValues(1), values({0}));
    EXPECT_EQ(chart.seriesTitle(0), QStringLiteral("A (Alfa)"));
    // With the pie drawn, the mark is the label alone, and the value passed in does not appear.
    EXPECT_EQ(chart.SeriesGetMarkText(QStringLiteral("A (Alfa)"), 6), QStringLiteral("A (Alfa)"));
    EXPECT_EQ(chart.titleLines(),
              QStringList({"Obciążenie", "za okres od 2006-01-01 do 2006-01-14"}));
}

TEST_F(TimeSeriesChartsTest, BadInputDrawsNothingAndAFailedReadShowsTheNotice) {
    analyses::TfmWykresOM chart(&profile, nullptr, QStringLiteral("Obciążenie"), 7);
    // A machine deleted meanwhile is left out; no machine at all draws nothing.
    choose(QStringLiteral("0,0,%1,9999").arg(b));
    draw(chart, Line, Week);
    // 9999 has no row in maszyny, so one chart is left and B moves up to index 0. An index is the
    // position among the machines found, not in the list given.
    ASSERT_EQ(chart.machineCharts().size(), 1u);
    EXPECT_EQ(chart.seriesTitle(0), QStringLiteral("B (Beta)"));
    choose(QStringLiteral("0,0"));
    for (int type : {Line, Bar, Pie}) {
        draw(chart, type, Month);
        EXPECT_TRUE(chart.machineCharts().empty());
        // Asking for the values of a machine that is not there gives an empty list, and the two
        // title lines are written all the same.
        EXPECT_TRUE(chart.seriesValues(0).isEmpty());
        EXPECT_EQ(chart.titleLines().size(), 2);
    }
    EXPECT_TRUE(alerts.empty());
    // No day rows: no periods, a pie of zeros.
    choose(QStringLiteral("0,0,%1").arg(a));
    ASSERT_TRUE(analyses::ClearDateTable());
    draw(chart, Pie, Month);
    EXPECT_EQ(chart.periods(), 0);
    // With no periods the mean would divide by zero; the slice must come out as 0 instead.
    EXPECT_EQ(chart.seriesValues(0), values({0}));
    // An empty result is still a successful read. The flag turns false when the statement itself
    // fails, as below.
    EXPECT_TRUE(chart.ChartRead());
    // A failing statement: its error, and the notice in place of the chart, whose earlier
    // pie is gone.
    ASSERT_TRUE(analyses::FillDateTable(from, to));
    exec(QStringLiteral("DROP VIEW qRejestrMasIlosc"));
    draw(chart, Bar, Month);
    // One alert for the whole refresh, with the database's message in its details.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, QStringLiteral("Nie można odczytać danych wykresu."));
    EXPECT_FALSE(alerts[0].details.isEmpty());
    EXPECT_FALSE(chart.ChartRead());
    // The notice takes the chart's place: one is hidden whenever the other is shown. isHidden() is
    // used because the frame itself is not on the screen.
    EXPECT_FALSE(chart.laNotRead->isHidden());
    EXPECT_TRUE(chart.ChartView->isHidden());
    EXPECT_EQ(chart.laNotRead->text(),
              QStringLiteral("Dane wykresu nie zostały odczytane z bazy danych."));
    EXPECT_TRUE(chart.machineCharts().empty());
    EXPECT_TRUE(chart.Chart->series().isEmpty());
    // After a failed read there is nothing to write, and the export has to report that by
    // returning false instead of leaving an empty file behind as a success.
    EXPECT_FALSE(chart.ExportCsv(home.file(QStringLiteral("nieodczytany.csv"))));
}

TEST_F(TimeSeriesChartsTest, CoefficientsShareDowntimeAndWork) {
    // A: 120 minutes of repair, 6 h of work. B: two repairs of 60 minutes on one day.
    repair(a, "2006-01-02 10:00:00", 120);
    hours(a, "2006-01-03", 6);
    repair(b, "2006-01-05 08:00:00", 60);
    repair(b, "2006-01-05 14:00:00", 60);
    hours(b, "2006-01-06", 6);
    analyses::TfmWykresWAM failure(&profile, nullptr, QStringLiteral("Awaryjność"), 0);
    draw(failure, Bar, Month);
    // Downtime over downtime plus work, both in minutes: 120 / (120 + 6 * 60) = 0.25. B reaches
    // the same value only if its two equal repairs of one day are both added.
    EXPECT_EQ(failure.seriesValues(0), values({0.25}));
    EXPECT_EQ(failure.seriesValues(1), values({0.25}));
    EXPECT_EQ(failure.SeriesGetMarkText(QString(), 0.25), QStringLiteral("0,25"));
    analyses::TfmWykresWWM usage(&profile, nullptr, QStringLiteral("Wykorzystanie"), 6);
    draw(usage, Line, Month);
    // The other part of the same whole: 360 / (120 + 360) = 0.75.
    EXPECT_EQ(usage.seriesValues(0), values({0.75}));
    EXPECT_EQ(usage.seriesValues(1), values({0.75}));
    // Per week the pie is the mean of the week coefficients (0.25 and nothing).
    draw(failure, Pie, Week);
    // The mean is taken over the weekly coefficients, (0.25 + 0) / 2. Dividing the sums of both
    // weeks would give 0.25 again.
    EXPECT_EQ(failure.seriesValues(0), values({0.125}));
    // A line's points (and so its marks) carry up to four decimals, as "0.####" writes them:
    // 100 / (100 + 360) = 0.21739… is marked 0,2174.
    repair(a, "2006-02-02 10:00:00", 100);
    hours(a, "2006-02-03", 6);
    // The new records lie in February, and without day rows for that month the statement would
    // have nothing to join them to.
    period("2006-01-01", "2006-02-28");
    draw(failure, Line, Month);
    EXPECT_EQ(failure.seriesValues(0), values({0.25, 0.2174}));
}

TEST_F(TimeSeriesChartsTest, CountsOfRepairsAndInspections) {
    // The days in reverse order: the statement orders them.
    exec(QStringLiteral("DELETE FROM ANALIZY_DATY"));
    // Filled from the last day to the first, so the periods come out right only if the frame's
    // statement sorts by date.
    for (int day = 14; day >= 1; --day)
        exec(QStringLiteral("INSERT INTO ANALIZY_DATY (DATA_ADT) VALUES ('2006-01-%1')")
                 .arg(day, 2, 10, QLatin1Char('0')));
    // A has two repairs in the first week and one in the second. Their downtime is 0, which must
    // not keep them from being counted. B's repair falls on the day after the period.
    repair(a, "2006-01-09 10:00:00", 0);
    repair(a, "2006-01-02 10:00:00", 0);
    repair(a, "2006-01-02 11:00:00", 0);
    repair(b, "2006-01-15 00:00:00", 0);
    // The first inspection counts on its planned 9 January, the second on its done 3 January and
    // not on the planned 10th. The third has no date, matches no day and is left out, which gives
    // one in each week.
    inspection(a, "NULL", "'2006-01-09'");
    inspection(a, "'2006-01-03'", "'2006-01-10'");
    inspection(a, "NULL", "NULL");
    analyses::TfmWykresINPO chart(&profile, nullptr, QStringLiteral("Liczba"), 3);
    draw(chart, Bar, Week);
    EXPECT_EQ(chart.seriesValues(0), values({2, 1}));
    EXPECT_EQ(chart.seriesValues(1), values({0, 0}));
    EXPECT_EQ(chart.titleLines(),
              QStringList({"Liczba napraw ogółem", "za okres od 2006-01-01 do 2006-01-14"}));
    draw(chart, Pie, Week);
    // This pie shows the sum over the periods, 2 + 1 = 3, where the others show a mean, and writes
    // it into the slice's title.
    EXPECT_EQ(chart.seriesTitle(0), QStringLiteral("A (Alfa),  3"));
    EXPECT_EQ(chart.seriesValues(1), values({0}));
    // The click alone has to read the other table and redraw; no refresh is called before the next
    // checks.
    chart.rgNP->button(1)->click();
    EXPECT_EQ(chart.seriesTitle(0), QStringLiteral("A (Alfa),  2"));
    EXPECT_EQ(chart.titleLines().first(), QStringLiteral("Liczba przeglądów ogółem"));
    draw(chart, Line, Week);
    EXPECT_EQ(chart.seriesValues(0), values({1, 1}));
    // Counts are written as whole numbers, without decimals.
    EXPECT_EQ(chart.SeriesGetMarkText(QString(), 2), QStringLiteral("2"));
}

// The statements as the saved queries' literal text compares every day with every record.
const char* const kDays =
    " DatePart(\"y\", %1.DATA_ADT) AS DZIEN, DatePart(\"m\", %1.DATA_ADT) AS MIESIAC, "
    "DatePart(\"ww\", %1.DATA_ADT) AS TYDZIEN, DatePart(\"yyyy\", %1.DATA_ADT) AS ROK, ";
// The marker stands four times in the text, and one call of arg() replaces all four. The argument
// is the table's name or its alias, whichever the statement uses.
QString days(const char* table) {
    return QString::fromLatin1(kDays).arg(QLatin1String(table));
}
// The left join keeps each day, also one without work, which comes out with machine 0 and 0 hours.
// There is no filter by machine, so the frame has to pick its own rows.
QString literalHours() {
    return "SELECT DISTINCT" + days("ANALIZY_DATY") +
           "ANALIZY_DATY.data_ADT, iif ( qRejestrMasIlosc.ID_MAS is NULL, 0, "
           "qRejestrMasIlosc.ID_MAS ) as ID_MAS, iif ( qRejestrMasIlosc.ILOSC_GODZIN IS NULL, 0, "
           "qRejestrMasIlosc.ILOSC_GODZIN) AS CZAS_PRACY, qRejestrMasIlosc.KOD_MAS AS KOD_MAS, "
           "qRejestrMasIlosc.NAZWA_MAS AS NAZWA_MAS FROM ANALIZY_DATY LEFT JOIN qRejestrMasIlosc "
           "ON ANALIZY_DATY.data_ADT = qRejestrMasIlosc.DATA ORDER BY ANALIZY_DATY.DATA_ADT";
}
// Two halves under the same columns: repairs with 0 for the work, then work with 0 for the
// downtime. The hours are multiplied by 60 to match the minutes of the repairs. DISTINCT and UNION
// both drop rows that are equal in every column.
QString literalFailure() {
    return "SELECT DISTINCT" + days("ADT") +
           "ADT.DATA_ADT, IIF( ISNULL(NAP.ID_MAS_NAP), 0, NAP.ID_MAS_NAP) AS ID_MAS_NAP, ( SELECT "
           "MAS.KOD_MAS FROM MASZYNY MAS WHERE MAS.ID_MAS = NAP.ID_MAS_NAP ) AS KOD_MAS, ( SELECT "
           "MAS.NAZWA_MAS FROM MASZYNY MAS WHERE MAS.ID_MAS = NAP.ID_MAS_NAP ) AS NAZWA_MAS, IIF( "
           "ISNULL(NAP.CZAS_POS_NAP), 0, NAP.CZAS_POS_NAP) AS CZAS_POS_NAP, 0 AS ILOSC_GODZIN "
           "FROM ( ANALIZY_DATY ADT LEFT JOIN NAPRAWY NAP ON ADT.DATA_ADT = "
           "DATEVALUE(NAP.DATA_NAPRAWY_NAP) ) UNION SELECT DISTINCT" +
           days("ADT") +
           "ADT.DATA_ADT, IIF( ISNULL(MASIL.ID_MAS), 0, MASIL.ID_MAS) AS ID_MAS_NAP, ( SELECT "
           "MAS.KOD_MAS FROM MASZYNY MAS WHERE MAS.ID_MAS = MASIL.ID_MAS ) AS KOD_MAS, ( SELECT "
           "MAS.NAZWA_MAS FROM MASZYNY MAS WHERE MAS.ID_MAS = MASIL.ID_MAS ) AS NAZWA_MAS, 0 AS "
           "CZAS_POS_NAP, IIF( ISNULL( MASIL.ILOSC_GODZIN ), 0, MASIL.ILOSC_GODZIN ) * 60  AS "
           "ILOSC_GODZIN FROM ( ANALIZY_DATY ADT LEFT JOIN QREJESTRMASILOSC MASIL ON ADT.DATA_ADT "
           "= DATEVALUE(MASIL.DATA) ) ORDER BY ADT.DATA_ADT";
}
// Built like the failure text, but both halves are left in the views' own units, without the
// factor 60. The first half keeps the days by a right join, since the day table stands on its
// right.
QString literalUsage() {
    return "SELECT DISTINCT" + days("ANALIZY_DATY") +
           "ANALIZY_DATY.data_ADT, iif ( qAnlKosztyDataMas.ID_MAS is null, 0 , "
           "qAnlKosztyDataMas.ID_MAS ) as ID_MAS_NAP, iif ( qAnlKosztyDataMas.czas_godz_sum is "
           "null, 0 ,  qAnlKosztyDataMas.czas_godz_sum ) as CZAS_PRZERWY, 0 as CZAS_PRACY, "
           "qAnlKosztyDataMas.KOD_MAS AS KOD_MAS, qAnlKosztyDataMas.NAZWA_MAS AS NAZWA_MAS FROM "
           "qAnlKosztyDataMas RIGHT JOIN ANALIZY_DATY ON qAnlKosztyDataMas.DATA = "
           "ANALIZY_DATY.data_ADT UNION SELECT DISTINCT" +
           days("ANALIZY_DATY") +
           "ANALIZY_DATY.data_ADT, iif ( qRejestrMasIlosc.ID_MAS is NULL, 0, "
           "qRejestrMasIlosc.ID_MAS ) as ID_MAS_NAP, 0 AS CZAS_PRZERWY, iif ( "
           "qRejestrMasIlosc.ILOSC_GODZIN IS NULL, 0, qRejestrMasIlosc.ILOSC_GODZIN) AS "
           "CZAS_PRACY, qRejestrMasIlosc.KOD_MAS AS KOD_MAS, qRejestrMasIlosc.NAZWA_MAS AS "
           "NAZWA_MAS FROM ANALIZY_DATY LEFT JOIN qRejestrMasIlosc ON ANALIZY_DATY.data_ADT = "
           "qRejestrMasIlosc.DATA ORDER BY ANALIZY_DATY.DATA_ADT";
}
// This text has neither DISTINCT nor a sort order. Two repairs of one day must stay two rows here,
// as the chart counts them.
QString literalCount(bool inspections) {
    const QString columns =
        inspections
            ? "IIF( ISNULL(PRZ.ID_MAS_PRZ), 0, PRZ.ID_MAS_PRZ) AS ID_MAS, ( SELECT MAS.KOD_MAS "
              "FROM MASZYNY MAS WHERE MAS.ID_MAS = Prz.ID_MAS_Prz ) AS KOD_MAS, ( SELECT "
              "MAS.NAZWA_MAS FROM MASZYNY MAS WHERE MAS.ID_MAS = PRZ.ID_MAS_Prz ) AS NAZWA_MAS"
            : "IIF( ISNULL(NAP.ID_MAS_NAP), 0, NAP.ID_MAS_NAP) AS ID_MAS, ( SELECT MAS.KOD_MAS "
              "FROM MASZYNY MAS WHERE MAS.ID_MAS = NAP.ID_MAS_NAP ) AS KOD_MAS, ( SELECT "
              "MAS.NAZWA_MAS FROM MASZYNY MAS WHERE MAS.ID_MAS = NAP.ID_MAS_NAP ) AS NAZWA_MAS";
    // An inspection is joined by its done date or, where that is null, by its planned one.
    // DATEVALUE cuts off the time of day, without which a record made at 10:00 would match no day.
    const QString source =
        inspections ? "(ANALIZY_DATY AS ADT LEFT JOIN PRZEGLADY AS PRZ ON  ADT.DATA_ADT = "
                      "DATEVALUE( IIF( PRZ.DATA_WYK_PRZ IS NULL , PRZ.DATA_NASTEPNEGO_PRZ, "
                      "PRZ.DATA_WYK_PRZ ) ) )"
                    : "(ANALIZY_DATY AS ADT LEFT JOIN NAPRAWY AS NAP ON ADT.DATA_ADT = "
                      "DATEVALUE( NAP.DATA_NAPRAWY_NAP ))";
    return "  SELECT" + days("ADT") + "ADT.DATA_ADT," + columns + "   FROM             " + source +
           " ";
}

// A frame whose statement is the given text.
template <class Frame>
class LiteralFrame : public Frame {
public:
    // The frame is built as usual with no parent; the text is kept for the time when the frame
    // asks for its statement.
    LiteralFrame(analyses::TProfilAnalizy* profile, QString sql)
        : Frame(profile, nullptr, QStringLiteral("Wykres"), 0), m_sql(std::move(sql)) {}

protected:
    QString buildStatement(const QString& machines) override {
        // The frame's own version is still run and its text dropped, so anything it sets up on the
        // way is set up here too. The returned text does not depend on the machines, so records of
        // machines not chosen reach the frame as well.
        Frame::buildStatement(machines);
        return m_sql;
    }

private:
    QString m_sql;
};

// Every machine's points and the labels in every unit, by the literal and the frame's own
// statement.
template <class Frame>
void expectSamePoints(analyses::TProfilAnalizy* profile, const QString& literal, const char* what) {
    Frame own(profile, nullptr, QStringLiteral("Wykres"), 0);
    LiteralFrame<Frame> reference(profile, literal);
    for (int unit : {Day, Week, Month, Year}) {
        // The two frames have different types and meet in their common base, so both get exactly
        // the same settings before they are compared.
        for (TimeSeriesChartFrame* chart : {static_cast<TimeSeriesChartFrame*>(&own),
                                            static_cast<TimeSeriesChartFrame*>(&reference)}) {
            // A line holds one value for each period. A pie would reduce them to one, and
            // differences between periods could cancel out.
            chart->cbTypWykresu->setCurrentIndex(chart->cbTypWykresu->findData(int(Line)));
            chart->cbJednostka->setCurrentIndex(unit);
            chart->RefreshChart();
        }
        // The assertion leaves this function only, and the calling test goes on with its next
        // chart.
        ASSERT_EQ(own.machineCharts().size(), 3u) << what;
        EXPECT_EQ(own.pointLabels(), reference.pointLabels()) << what << " unit " << unit;
        double sum = 0;
        for (int t = 0; t < 3; ++t) {
            EXPECT_EQ(own.seriesValues(t), reference.seriesValues(t))
                << what << " unit " << unit << " machine " << t;
            for (double v : own.seriesValues(t))
                sum += v;
        }
        // Two empty charts would also be equal. At least one value above 0 shows that the records
        // were really read.
        EXPECT_GT(sum, 0) << what;
    }
}

TEST_F(TimeSeriesChartsTest, TheRewrittenStatementsGiveTheLiteralOnesPoints) {
    // C is chosen but gets no records, so its zeros are compared too. D below gets records but is
    // not chosen, and must not show up in any series.
    const qint64 c =
        insert(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('C', 'Gamma')"));
    const qint64 other =
        insert(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('D', 'Delta')"));
    choose(QStringLiteral("0,0,%1,%2,%3").arg(a).arg(b).arg(c));
    // The range crosses the new year, so weeks and months have to be kept apart by year, and the
    // yearly unit has two periods.
    period("2005-12-20", "2006-02-10");
    // Records of the chosen machines and of one not chosen, inside and outside the period,
    // with and without a time of day.
    for (qint64 machine : {a, b, other}) {
        // The id goes into the amounts, so that the machines differ and a mix-up between them
        // would be seen.
        const int k = static_cast<int>(machine);
        // The last minute of the year must stay on 31 December. A machine's repairs all fall on
        // different days here, because the literal text would merge equal ones.
        repair(machine, "2005-12-31 23:59:00", 30 * k);
        repair(machine, "2006-01-02", 45 + k);
        repair(machine, "2006-01-17 09:00:00", 15);
        // Outside the range, like the work of 7 November and the inspection done on 11 February
        // although planned within it.
        repair(machine, "2006-03-01 09:00:00", 500);
        hours(machine, "2006-01-01", 2 + k);
        hours(machine, "2006-01-17", 8);
        hours(machine, "2006-01-17", 1, 2);
        hours(machine, "2006-02-07", 7);
        hours(machine, "2005-11-07", 7);
        inspection(machine, "'2006-01-20 12:00:00'", "'2006-01-05'", 90);
        inspection(machine, "'2006-02-11'", "'2006-02-01'", 600);
        inspection(machine, "NULL", "'2006-02-01'");
    }
    expectSamePoints<analyses::TfmWykresOM>(&profile, literalHours(), "OM");
    expectSamePoints<analyses::TfmWykresWAM>(&profile, literalFailure(), "WAM");
    expectSamePoints<analyses::TfmWykresWWM>(&profile, literalUsage(), "WWM");
    expectSamePoints<analyses::TfmWykresINPO>(&profile, literalCount(false), "INPO napraw");
}

TEST_F(TimeSeriesChartsTest, TheInspectionCountGivesTheLiteralPoints) {
    const qint64 c =
        insert(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('C', 'Gamma')"));
    choose(QStringLiteral("0,0,%1,%2,%3").arg(a).arg(b).arg(c));
    inspection(a, "'2006-01-03 10:00:00'", "'2006-01-12'");
    inspection(a, "NULL", "'2006-01-09'");
    inspection(b, "NULL", "NULL");
    inspection(c, "'2006-01-14'", "NULL");
    // Done on 15 January, one day after the period, so its planned 14 January must not count. With
    // the inspection above, C has exactly one on the 14th.
    inspection(c, "'2006-01-15'", "'2006-01-14'");
    analyses::TfmWykresINPO own(&profile, nullptr, QStringLiteral("Wykres"), 3);
    LiteralFrame<analyses::TfmWykresINPO> reference(&profile, literalCount(true));
    for (analyses::TfmWykresINPO* chart :
         {&own, static_cast<analyses::TfmWykresINPO*>(&reference)}) {
        // Switches to inspections before draw(), which then reads with that choice.
        chart->rgNP->button(1)->setChecked(true);
        draw(*chart, Line, Day);
    }
    EXPECT_EQ(own.seriesValues(2), reference.seriesValues(2));
    EXPECT_EQ(own.seriesValues(0), reference.seriesValues(0));
    // Index 13 is 14 January, the last day. The fixed number guards against both statements being
    // wrong in the same way.
    EXPECT_EQ(own.seriesValues(2).value(13), 1);
}

// The literal statement merges two repairs of one day with equal downtime; the rewritten
// one keeps both.
TEST_F(TimeSeriesChartsTest, TwoEqualRepairsOfOneDayBothCount) {
    repair(b, "2006-01-05 08:00:00", 60);
    repair(b, "2006-01-05 14:00:00", 60);
    hours(b, "2006-01-06", 6);
    analyses::TfmWykresWAM own(&profile, nullptr, QStringLiteral("Wykres"), 0);
    // The rows of 08:00 and 14:00 differ by time alone, and the literal text selects the day
    // without the time, so DISTINCT sees two equal rows.
    LiteralFrame<analyses::TfmWykresWAM> reference(&profile, literalFailure());
    draw(own, Bar, Month);
    draw(reference, Bar, Month);
    // 6 hours are 360 minutes, so two repairs give 120 / (120 + 360) and a single one 60 / (60 +
    // 360). Bars keep the full quotient; the rounding to four decimals seen earlier belongs to the
    // lines.
    EXPECT_EQ(own.seriesValues(1), values({120.0 / 480}));
    EXPECT_EQ(reference.seriesValues(1), values({60.0 / 420}));
}

// Three machines over a year: every chart in every unit and type, one point per period for
// each machine (or a slice each); pictures of each chart as the module shows it.
TEST_F(TimeSeriesChartsTest, EveryChartDrawsInEveryUnitAndType) {
    const qint64 c =
        insert(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('C-3', 'Suwnica "
                              "bramowa z długą nazwą')"));
    choose(QStringLiteral("0,0,%1,%2,%3").arg(a).arg(b).arg(c));
    period("2006-01-01", "2006-12-31");
    for (int month = 1; month <= 12; ++month) {
        for (qint64 machine : {a, b, c}) {
            // The day is 3 + machine % 5 + month, at least 4 and at most 3 + 4 + 12 = 19, so it
            // exists in each month. Both numbers are padded to two digits for the date text.
            const QByteArray day = QStringLiteral("2006-%1-%2")
                                       .arg(month, 2, 10, QLatin1Char('0'))
                                       .arg(int(3 + machine % 5 + month), 2, 10, QLatin1Char('0'))
                                       .toLatin1();
            hours(machine, day.constData(), 4 + (month * machine) % 9);
            // A machine has a repair in every third month and an inspection in every fourth, so
            // the charts also meet months without any.
            if ((month + machine) % 3 == 0)
                repair(machine, day.constData(), 30 * int(machine));
            if ((month + machine) % 4 == 0)
                inspection(machine, ("'" + day + "'").constData(), "NULL");
        }
    }
    const QString dir = QDir::temp().filePath(QStringLiteral("zelm-shots"));
    QDir().mkpath(dir);
    // Indexed by Unit. 2006 starts on a Sunday and has 52 weeks and one day, so 31 December opens
    // a 53rd week of its own.
    const int periods[] = {365, 53, 12, 1};
    std::vector<std::unique_ptr<TimeSeriesChartFrame>> charts;
    charts.emplace_back(new analyses::TfmWykresWAM(
        &profile, nullptr, QStringLiteral("Współczynnik awaryjności maszyn"), 0));
    charts.emplace_back(new analyses::TfmWykresINPO(
        &profile, nullptr, QStringLiteral("Liczba napraw / przeglądów ogółem"), 3));
    charts.emplace_back(new analyses::TfmWykresWWM(
        &profile, nullptr, QStringLiteral("Współczynnik wykorzystania maszyn"), 6));
    charts.emplace_back(new analyses::TfmWykresOM(
        &profile, nullptr, QStringLiteral("Obciążenie roboczogodzinowe maszyn"), 7));
    // In the order in which the charts were added above, as both are read with the same index.
    const char* names[] = {"wam", "inpo", "wwm", "om"};
    for (size_t k = 0; k < charts.size(); ++k) {
        TimeSeriesChartFrame& chart = *charts[k];
        chart.resize(1100, 620);
        chart.ckLegenda->setChecked(true);
        chart.SetLegendVisible(true);
        chart.ckMarks->setChecked(k == 0);
        for (int unit : {Day, Week, Month, Year}) {
            for (int type : {Line, Bar, Pie}) {
                draw(chart, type, unit);
                ASSERT_EQ(chart.machineCharts().size(), 3u);
                EXPECT_EQ(chart.periods(), periods[unit]) << names[k];
                // A pie has one value for each machine in any unit, the other types one for each
                // period.
                for (int t = 0; t < 3; ++t)
                    EXPECT_EQ(chart.seriesValues(t).size(), type == Pie ? 1 : periods[unit])
                        << names[k] << " unit " << unit << " type " << type;
                // Three types by month and the weekly line make four pictures of a chart, sixteen
                // in all.
                if (unit == Month || (unit == Week && type == Line)) {
                    // The chart lays itself out on the next events.
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    // Objects given to deleteLater() are removed by the call above, because
                    // processEvents() outside an event loop does not deal with them. Remains of
                    // the previous drawing could otherwise still be in the picture.
                    QCoreApplication::processEvents();
                    EXPECT_TRUE(chart.grab().save(dir + QStringLiteral("/series-%1-%2-%3.png")
                                                            .arg(QLatin1String(names[k]))
                                                            .arg(unit)
                                                            .arg(type)));
                }
            }
        }
    }
    // A failed read would have raised an alert, so none may have come from any of the 48 drawings.
    EXPECT_TRUE(alerts.empty());
}

}  // namespace
