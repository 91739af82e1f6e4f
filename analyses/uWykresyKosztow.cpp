/*
 * Builds the SQL text and the Polish captions of two cost charts, and reads the result rows of the
 * second. The cost-value statement starts from the day table and joins repairs, inspections or
 * both to it, so its rows follow the calendar. The cost-share statement groups the cost work table
 * by period and divides each group's cost by the total under the same conditions. ReadCostShares
 * runs that statement, and CostSum and CostTotalLine turn its rows into the total shown in the
 * title. Both statements read work tables, so those must be filled for the chosen period before a
 * statement is run.
 */
#include "analyses/uWykresyKosztow.h"

#include "core/DMMaszynyUnit.h"
#include "core/uLogApp.h"
#include "platform/db/Query.h"
#include "platform/db/SystemFormats.h"

namespace analyses {

namespace {

// One record table's part of the cost-value statement. Only the chosen machines' records
// are joined, and a record is matched to its day by a range on the stored date (from the
// day's midnight to the next day's), which the machine-and-date index serves.
QString costValuePart(const char* type, const char* table, const char* alias, const char* key,
                      const char* machine, const char* cost, const char* date,
                      const QString& machines) {
    // Each column name gets the table's alias in front, for example NAP.KOSZT_NAP, because the
    // same text is used in the select list, the subqueries and the join.
    const QString a = QString::fromLatin1(alias);
    const QString m = a + QLatin1Char('.') + QString::fromLatin1(machine);
    const QString c = a + QLatin1Char('.') + QString::fromLatin1(cost);
    const QString k = a + QLatin1Char('.') + QString::fromLatin1(key);
    const QString d = a + QLatin1Char('.') + QString::fromLatin1(date);
    // The machine and date conditions stand in the ON clause and not in a WHERE, so a day without
    // a matching record survives the LEFT JOIN with nulls, which the IIFs turn into 0. With three
    // days and one repair on the second, the result has three rows, and the first and third have
    // ID_MAS, KOSZT and ID_REK 0. KOD_MAS and NAZWA_MAS have no such replacement and stay null
    // there.
    return QStringLiteral(
               " SELECT DISTINCT DatePart(\"y\", ADT.DATA_ADT) AS JEDNOSTKA, "
               "DatePart(\"y\", ADT.DATA_ADT) AS DZIEN, DatePart(\"m\", ADT.DATA_ADT) AS MIESIAC, "
               "DatePart(\"ww\", ADT.DATA_ADT) AS TYDZIEN, DatePart(\"yyyy\", ADT.DATA_ADT) AS "
               "ROK, ADT.DATA_ADT, ") +
           QString::fromLatin1(type) + QStringLiteral(" AS  TYP_KOSZTU, IIF( ISNULL(") + m +
           QStringLiteral("), 0, ") + m + QStringLiteral(") AS ID_MAS, IIF( ISNULL(") + c +
           QStringLiteral("), 0, ") + c +
           QStringLiteral(") AS KOSZT, ( SELECT MAS.KOD_MAS FROM MASZYNY MAS WHERE MAS.ID_MAS = ") +
           m +
           QStringLiteral(
               " ) AS KOD_MAS, ( SELECT MAS.NAZWA_MAS FROM MASZYNY MAS WHERE MAS.ID_MAS "
               "= ") +
           m + QStringLiteral(" ) AS NAZWA_MAS, IIF( ISNULL(") + k + QStringLiteral("), 0, ") + k +
           QStringLiteral(") AS ID_REK FROM (ANALIZY_DATY AS ADT LEFT JOIN ") +
           QString::fromLatin1(table) + QStringLiteral(" AS ") + a + QStringLiteral(" ON ( ") + m +
           QStringLiteral(" IN ( ") + machines + QStringLiteral(" ) AND ") + d +
           QStringLiteral(" >= ADT.DATA_ADT AND ") + d +
           QStringLiteral(" < DateAdd(\"d\", 1, ADT.DATA_ADT) ))");
}

// Kept apart from the parts because a union takes one ORDER BY, after its last SELECT. A part that
// carried its own could not be followed by UNION ALL.
const QString kOrder = QStringLiteral(" ORDER BY ADT.DATA_ADT ");

}  // namespace

// Both parts are built for each call and the kind picks which are used. The literal "0" or "1"
// passed as the type becomes TYP_KOSZTU, the column that tells the two tables' rows apart after
// the union.
CostValueSql CostValueStatement(int kind, const QString& machines) {
    const QString repairs = costValuePart("0", "NAPRAWY", "NAP", "ID_NAP", "ID_MAS_NAP",
                                          "KOSZT_NAP", "DATA_NAPRAWY_NAP", machines);
    const QString inspections = costValuePart("1", "PRZEGLADY", "PRZ", "ID_PRZ", "ID_MAS_PRZ",
                                              "KOSZT_PRZ", "DATA_PRZ", machines);
    switch (kind) {
        case 0:
            return {repairs + kOrder, QStringLiteral("Wartość napraw"),
                    QStringLiteral("Wartość kosztów napraw ogółem")};
        case 1:
            return {inspections + kOrder, QStringLiteral("Wartość przeglądów"),
                    QStringLiteral("Wartość kosztów przeglądów ogółem")};
        default:
            // Each part brings its own row for an empty day, so a day with neither a repair nor an
            // inspection gives two rows with machine 0, one of each TYP_KOSZTU.
            return {repairs + QStringLiteral(" UNION ALL ") + inspections + kOrder,
                    QStringLiteral("Wartość napraw i przeglądów"),
                    QStringLiteral("Wartość kosztów napraw / przeglądów ogółem")};
    }
}

// The dates go in as text literals inside CDate and both ends belong to the period. The machine
// list is put in as it stands, so the caller must pass integers separated by commas.
CostShareSql CostShareStatement(int kind, int unit, const QString& from, const QString& to,
                                const QString& machines, bool withCost) {
    const QString start = core::TextLiteral(from);
    const QString end = core::TextLiteral(to);
    CostShareSql result;
    QString condition;
    // Kinds other than 1 and 2 read repairs here, while CostValueStatement reads both tables for
    // kinds it does not know.
    if (kind == 1) {
        condition = QStringLiteral("typ_ask = 1 ");
        result.valueTitle = QStringLiteral("Udział przeglądów");
    } else if (kind == 2) {
        condition = QStringLiteral("1 = 1");
        result.valueTitle = QStringLiteral("Udział napraw i przeglądów");
    } else {
        condition = QStringLiteral("typ_ask = 0");
        result.valueTitle = QStringLiteral("Udział napraw");
    }
    QString interval;
    // The interval is the first argument of DatePart and decides how many days fall into one
    // group.
    switch (unit) {
        case 0:
            interval = QStringLiteral("y");
            result.unitTitle = QStringLiteral("Dni roku");
            break;
        case 1:
            interval = QStringLiteral("ww");
            result.unitTitle = QStringLiteral("Tygodnie");
            break;
        case 2:
            interval = QStringLiteral("m");
            result.unitTitle = QStringLiteral("Miesiące");
            break;
        case 3:
            interval = QStringLiteral("yyyy");
            result.unitTitle = QStringLiteral("Lata");
            break;
        default:
            interval = QStringLiteral("m");
            break;
    }
    // The select list, GROUP BY and ORDER BY repeat this same expression, as a grouped statement
    // needs. The year is grouped along with it, so week 5 of two years stays two rows.
    const QString u =
        QStringLiteral(" DatePart( \"") + interval + QStringLiteral("\", ask.data_kosztu_ask ) ");
    const QString y = QStringLiteral(" DatePart( \"yyyy\", ask.data_kosztu_ask ) ");
    // The constant condition "1 = 1" has no column to qualify, so it is used unchanged. The others
    // get an alias: "typ_ask = 0" becomes "ask.typ_ask = 0" outside and "ask2.typ_ask = 0" in the
    // subquery.
    const bool both = condition == QLatin1String("1 = 1");
    const QString q = both ? condition : QStringLiteral("ask.") + condition;
    const QString q2 = both ? condition : QStringLiteral("ask2.") + condition;
    // Goes into both the select list and GROUP BY, so with both kinds a month that has repairs and
    // inspections gives two rows.
    const QString t = both ? QStringLiteral(", typ_ask ") : QStringLiteral(" ");
    // A null cost counts as 0. The HAVING clause uses the same sum, so a period whose costs are
    // all null or 0 is left out.
    const QString sum = QStringLiteral("SUM( IIF( ISNULL( ask.koszt_ask ), 0, ask.koszt_ask ) )");
    // The subquery repeats the outer conditions on dates, machines and kind, which makes its sum
    // the whole for the shares. Periods costing 300 and 100 give 300 / 400 * 100 = 75 and 25. A
    // condition changed in one place must change in the other, or the shares no longer refer to
    // the rows shown.
    result.sql =
        QStringLiteral(" SELECT           ") + u + QStringLiteral(" AS JEDNOSTKA,            ") +
        y + QStringLiteral(" AS ROK,") + sum + QStringLiteral(" AS KOSZT_TYPU,") +
        (withCost ? sum + QStringLiteral(" AS KOSZT,") : QString()) + QStringLiteral("( ") + sum +
        QStringLiteral(
            " / ( SELECT   SUM( IIF( ISNULL( ask2.koszt_ask ), 0, ask2.koszt_ask ) ) "
            "FROM analizy_suma_kosztow ask2 WHERE ASK2.DATA_KOSZTU_ASK >= CDate(") +
        start + QStringLiteral(") AND ASK2.DATA_KOSZTU_ASK <= CDate(") + end +
        QStringLiteral(") AND ASK2.ID_MAS_ASK IN ( ") + machines + QStringLiteral(" ) AND ") + q2 +
        QStringLiteral(" ) ) * 100 AS WSPOLCZYNNIK") + t +
        QStringLiteral(
            "  FROM    analizy_suma_kosztow ask  WHERE   ask.data_kosztu_ask >= CDATE(") +
        start + QStringLiteral(")  AND     ask.DATA_KOSZTU_ASK <= CDate(") + end +
        QStringLiteral(")  AND     ask.id_mas_ask IN ( ") + machines +
        QStringLiteral(" )      AND     ") + q + QStringLiteral("  GROUP BY           ") + u +
        QStringLiteral(",          ") + y + QStringLiteral("          ") + t +
        QStringLiteral("  HAVING          ( ") + sum +
        QStringLiteral(" > 0 )  ORDER BY          ") + y + QStringLiteral(",          ") + u +
        QStringLiteral(" ");
    return result;
}

std::vector<CostShareRow> ReadCostShares(const QString& sql) {
    platform::db::Query q(&core::DMMaszyny->ADOConnection);
    q.setSql(sql);
    q.open();
    // The columns are looked up by name once before the loop, so the statement may change their
    // order or add KOSZT without affecting the reading.
    const int label = q.fieldIndex(QStringLiteral("JEDNOSTKA"));
    const int cost = q.fieldIndex(QStringLiteral("KOSZT_TYPU"));
    const int share = q.fieldIndex(QStringLiteral("WSPOLCZYNNIK"));
    std::vector<CostShareRow> rows;
    // The rows keep the statement's order, year before period number. The label holds the period
    // number alone.
    for (; !q.eof(); q.next())
        rows.push_back(
            {q.value(label).toString(), q.value(cost).toDouble(), q.value(share).toDouble()});
    return rows;
}

// Adds the costs and not the shares; an empty result gives 0.
double CostSum(const std::vector<CostShareRow>& rows) {
    double total = 0;
    for (const CostShareRow& row : rows)
        total += row.cost;
    return total;
}

QString CostValuePieTitle(int kind) {
    if (kind == 0)
        return QStringLiteral("Wartość kosztów napraw ogółem");
    if (kind == 1)
        return QStringLiteral("Wartość kosztów przeglądów ogółem");
    return QStringLiteral("Wartość kosztów napraw/przegladów ogółem");
}

QString CostShareTitle(int kind) {
    if (kind == 0)
        return QStringLiteral("Udział kosztów napraw w ogólnej wartości kosztów");
    if (kind == 1)
        return QStringLiteral("Udział kosztów przeglądów w ogólnej wartości kosztów");
    return QStringLiteral("Udział kosztów napraw / przeglądów w ogólnej wartości kosztów");
}

QString PeriodTitleLine(const QString& from, const QString& to) {
    return QStringLiteral("za okres od ") + from + QStringLiteral(" do ") + to;
}

// The two numbers are the least and the most decimals, so 12.5 is written as "12,50" where the
// system separator is a comma.
QString CostTotalLine(double total) {
    return QStringLiteral("Łączny koszt za okres: ") + platform::db::formatDecimal(total, 2, 2);
}

// Appends one line at most and does not pad, so lines are to be set in rising order: index 2 on an
// empty list lands at position 0.
void SetTitleLine(QStringList& lines, int index, const QString& text) {
    if (lines.size() <= index)
        lines.append(text);
    else
        lines[index] = text;
}

}  // namespace analyses
