/*
 * Builds the SQL text of the time charts and leaves running it to the caller. Each statement
 * starts from the days in ANALIZY_DATY and left-joins the records of the chosen machines, so a day
 * without records still gives a row, with machine 0. The rows come in date order with the day,
 * month, week and year numbers beside them, which is what TMaszynaChart needs to open its points.
 * The machine text is put into IN lists unchanged, so it must be a comma-separated list of ids.
 */
#include "analyses/uWykresyCzasowe.h"

namespace analyses {

namespace {

// The four period columns and the day of the work table named table.
QString dayColumns(const QString& table) {
    // The text ends with a comma, so the caller has to append at least one more column. DatePart's
    // "y" is the day of the year, not the year, which is "yyyy".
    return QStringLiteral(
               " DatePart(\"y\", %1.DATA_ADT) AS DZIEN, DatePart(\"m\", %1.DATA_ADT) "
               "AS MIESIAC, DatePart(\"ww\", %1.DATA_ADT) AS TYDZIEN, "
               "DatePart(\"yyyy\", %1.DATA_ADT) AS ROK, %1.DATA_ADT, ")
        .arg(table);
}

// The records whose stored date column lies on the work table's day.
QString onTheDay(const QString& column) {
    // The half-open range takes in any time of day: a repair stored for 5 March 14:30 is at or
    // after 5 March and before 6 March. A NULL date matches no day. The work table must carry the
    // alias ADT.
    return QStringLiteral(" %1 >= ADT.DATA_ADT AND %1 < DATEADD(\"d\", 1, ADT.DATA_ADT) ")
        .arg(column);
}

// The saved query's rows of the chosen machines, under the query's own name.
QString chosenRows(const QString& query, const QString& machines) {
    // The machines are filtered inside the subquery, before the join; a WHERE on the joined rows
    // would drop the days on which the machines have no record.
    return QStringLiteral(" ( SELECT * FROM %1 WHERE ID_MAS IN ( %2 ) ) AS %1 ")
        .arg(query, machines);
}

// The rows of the saved query qAnlKosztyDataMas (a machine's downtime hours on a day: its
// repairs' on their repair day, its done inspections' on their done day) for the chosen
// machines and the work table's days, under the query's name. Written out here because
// SQLite does not narrow the saved query's union inside its grouping to the machines, and
// would read every repair and inspection.
QString downtimeRows(const QString& machines) {
    // These bounds span the work table from its first day to the end of its last. An empty table
    // makes both NULL, and then no record passes.
    const QString first = QStringLiteral(" >= ( SELECT MIN(DATA_ADT) FROM ANALIZY_DATY ) ");
    const QString last =
        QStringLiteral(" < DATEADD(\"d\", 1, ( SELECT MAX(DATA_ADT) FROM ANALIZY_DATY )) ");
    // UNION ALL is needed because the rows are summed afterwards: two repairs of 30 minutes on one
    // machine and day are identical here, and a plain UNION would count 30 minutes instead of 60.
    // DATEVALUE cuts off the time, so that the records of a day form one group and equal the work
    // table's day in the join. Inspections not yet done have no done day and fail the range test.
    // The left join to MASZYNY keeps the hours of a machine that has no row there.
    return QStringLiteral(
               " ( SELECT pos.ID_MAS AS ID_MAS, pos.DATA AS DATA, SUM(pos.MINUTY) / 60 AS "
               "czas_godz_sum, MAS.KOD_MAS AS KOD_MAS, MAS.NAZWA_MAS AS NAZWA_MAS FROM ( SELECT "
               "NAP.ID_MAS_NAP AS ID_MAS, DATEVALUE(NAP.DATA_NAPRAWY_NAP) AS DATA, IIF( "
               "ISNULL(NAP.CZAS_POS_NAP), 0, NAP.CZAS_POS_NAP) AS MINUTY FROM NAPRAWY NAP WHERE "
               "NAP.ID_MAS_NAP IN ( %1 ) AND NAP.DATA_NAPRAWY_NAP %2 AND NAP.DATA_NAPRAWY_NAP %3 "
               "UNION ALL SELECT PRZ.ID_MAS_PRZ, DATEVALUE(PRZ.DATA_WYK_PRZ), IIF( "
               "ISNULL(PRZ.CZAS_POS_PRZ), 0, PRZ.CZAS_POS_PRZ) FROM PRZEGLADY PRZ WHERE "
               "PRZ.ID_MAS_PRZ IN ( %1 ) AND PRZ.DATA_WYK_PRZ %2 AND PRZ.DATA_WYK_PRZ %3 ) AS pos "
               "LEFT JOIN MASZYNY MAS ON MAS.ID_MAS = pos.ID_MAS GROUP BY pos.ID_MAS, pos.DATA, "
               "MAS.KOD_MAS, MAS.NAZWA_MAS ) AS qAnlKosztyDataMas ")
        .arg(machines, first, last);
}

QString machineColumns(const QString& id) {
    // The id is a column of the surrounding query, looked up row by row. On a day without a record
    // it is NULL, so code and name are NULL too while the row itself stays.
    return QStringLiteral(
               " ( SELECT MAS.KOD_MAS FROM MASZYNY MAS WHERE MAS.ID_MAS = %1 ) AS KOD_MAS, "
               "( SELECT MAS.NAZWA_MAS FROM MASZYNY MAS WHERE MAS.ID_MAS = %1 ) AS NAZWA_MAS ")
        .arg(id);
}

}  // namespace

QString TimeSeriesStatement(TimeSeriesChart chart, const QString& machines) {
    switch (chart) {
        // The join compares DATA with the work table's day for equality, without a range, so it
        // relies on DATA holding no time of day. A day without hours comes out as machine 0 with 0
        // hours.
        case TimeSeriesChart::Hours:
            return QStringLiteral(" SELECT DISTINCT ") +
                   dayColumns(QStringLiteral("ANALIZY_DATY")) +
                   QStringLiteral(
                       " iif ( qRejestrMasIlosc.ID_MAS is NULL, 0, qRejestrMasIlosc.ID_MAS ) as "
                       "ID_MAS, iif ( qRejestrMasIlosc.ILOSC_GODZIN IS NULL, 0, "
                       "qRejestrMasIlosc.ILOSC_GODZIN) AS CZAS_PRACY, qRejestrMasIlosc.KOD_MAS "
                       "AS KOD_MAS, qRejestrMasIlosc.NAZWA_MAS AS NAZWA_MAS FROM ANALIZY_DATY "
                       "LEFT JOIN ") +
                   chosenRows(QStringLiteral("qRejestrMasIlosc"), machines) +
                   QStringLiteral(
                       " ON ANALIZY_DATY.data_ADT = qRejestrMasIlosc.DATA ORDER BY "
                       "ANALIZY_DATY.DATA_ADT ");
        // One half brings repairs and the other working hours, each with 0 in the other's amount
        // column. Hours are multiplied by 60 to match the repair minutes: 8 hours become 480,
        // comparable with a repair of 30. A day with neither gives the same all-zero row in both
        // halves, which the UNION merges into one.
        case TimeSeriesChart::Failure:
            // Each repair carries its id, so that two repairs alike in everything else
            // stay two rows of the DISTINCT and the UNION.
            return QStringLiteral(" SELECT DISTINCT ") + dayColumns(QStringLiteral("ADT")) +
                   QStringLiteral(
                       " IIF( ISNULL(NAP.ID_MAS_NAP), 0, NAP.ID_MAS_NAP) AS "
                       "ID_MAS_NAP, ") +
                   machineColumns(QStringLiteral("NAP.ID_MAS_NAP")) +
                   QStringLiteral(
                       ", IIF( ISNULL(NAP.CZAS_POS_NAP), 0, NAP.CZAS_POS_NAP) AS "
                       "CZAS_POS_NAP, 0 AS ILOSC_GODZIN, IIF( ISNULL(NAP.ID_NAP), 0, "
                       "NAP.ID_NAP) AS ID_REKORDU FROM ( ANALIZY_DATY ADT LEFT JOIN "
                       "NAPRAWY NAP ON NAP.ID_MAS_NAP IN ( ") +
                   machines + QStringLiteral(" ) AND ") +
                   onTheDay(QStringLiteral("NAP.DATA_NAPRAWY_NAP")) +
                   QStringLiteral(" ) UNION SELECT DISTINCT ") + dayColumns(QStringLiteral("ADT")) +
                   QStringLiteral(" IIF( ISNULL(MASIL.ID_MAS), 0, MASIL.ID_MAS) AS ID_MAS_NAP, ") +
                   machineColumns(QStringLiteral("MASIL.ID_MAS")) +
                   QStringLiteral(
                       ", 0 AS CZAS_POS_NAP, IIF( ISNULL( MASIL.ILOSC_GODZIN ), 0, "
                       "MASIL.ILOSC_GODZIN ) * 60  AS ILOSC_GODZIN, 0 AS ID_REKORDU "
                       "FROM ( ANALIZY_DATY ADT LEFT JOIN ( SELECT * FROM "
                       "QREJESTRMASILOSC WHERE ID_MAS IN ( ") +
                   machines +
                   QStringLiteral(
                       " ) ) MASIL ON ADT.DATA_ADT = MASIL.DATA ) ORDER BY "
                       "ADT.DATA_ADT ");
        // Both amounts are in hours here, so no factor is applied. A machine with downtime and
        // work on the same day gives two rows, one from each half. The halves must list their
        // columns in the same order, since a UNION matches them by position.
        case TimeSeriesChart::Usage:
            return QStringLiteral(" SELECT DISTINCT ") +
                   dayColumns(QStringLiteral("ANALIZY_DATY")) +
                   QStringLiteral(
                       " iif ( qAnlKosztyDataMas.ID_MAS is null, 0 , qAnlKosztyDataMas.ID_MAS ) "
                       "as ID_MAS_NAP, iif ( qAnlKosztyDataMas.czas_godz_sum is null, 0 ,  "
                       "qAnlKosztyDataMas.czas_godz_sum ) as CZAS_PRZERWY, 0 as CZAS_PRACY, "
                       "qAnlKosztyDataMas.KOD_MAS AS KOD_MAS, qAnlKosztyDataMas.NAZWA_MAS AS "
                       "NAZWA_MAS FROM ANALIZY_DATY LEFT JOIN ") +
                   downtimeRows(machines) +
                   QStringLiteral(
                       " ON qAnlKosztyDataMas.DATA = ANALIZY_DATY.data_ADT UNION "
                       "SELECT DISTINCT ") +
                   dayColumns(QStringLiteral("ANALIZY_DATY")) +
                   QStringLiteral(
                       " iif ( qRejestrMasIlosc.ID_MAS is NULL, 0, qRejestrMasIlosc.ID_MAS ) as "
                       "ID_MAS_NAP, 0 AS CZAS_PRZERWY, iif ( qRejestrMasIlosc.ILOSC_GODZIN IS "
                       "NULL, 0, qRejestrMasIlosc.ILOSC_GODZIN) AS CZAS_PRACY, "
                       "qRejestrMasIlosc.KOD_MAS AS KOD_MAS, qRejestrMasIlosc.NAZWA_MAS AS "
                       "NAZWA_MAS FROM ANALIZY_DATY LEFT JOIN ") +
                   chosenRows(QStringLiteral("qRejestrMasIlosc"), machines) +
                   QStringLiteral(
                       " ON ANALIZY_DATY.data_ADT = qRejestrMasIlosc.DATA ORDER BY "
                       "ANALIZY_DATY.DATA_ADT ");
        // There is no DISTINCT, because the rows themselves are what can be counted: two repairs
        // of a machine on one day give two identical rows, and both must remain. The machine and
        // day conditions belong to the join, which keeps the days without repairs.
        case TimeSeriesChart::Repairs:
            return QStringLiteral("  SELECT") + dayColumns(QStringLiteral("ADT")) +
                   QStringLiteral("IIF( ISNULL(NAP.ID_MAS_NAP), 0, NAP.ID_MAS_NAP) AS ID_MAS, ") +
                   machineColumns(QStringLiteral("NAP.ID_MAS_NAP")) +
                   QStringLiteral(
                       "   FROM             (ANALIZY_DATY AS ADT LEFT JOIN NAPRAWY AS "
                       "NAP ON NAP.ID_MAS_NAP IN ( ") +
                   machines + QStringLiteral(" ) AND ") +
                   onTheDay(QStringLiteral("NAP.DATA_NAPRAWY_NAP")) +
                   QStringLiteral(")  ORDER BY ADT.DATA_ADT ");
        // An inspection planned for 1 March and done on 4 March appears on 4 March only. As with
        // the repairs, equal rows are kept.
        case TimeSeriesChart::Inspections:
            // coalesce() is the planned day while the inspection is not done, as an
            // expression index of PRZEGLADY has it.
            return QStringLiteral("  SELECT") + dayColumns(QStringLiteral("ADT")) +
                   QStringLiteral("IIF( ISNULL(PRZ.ID_MAS_PRZ), 0, PRZ.ID_MAS_PRZ) AS ID_MAS, ") +
                   machineColumns(QStringLiteral("PRZ.ID_MAS_PRZ")) +
                   QStringLiteral(
                       "   FROM             (ANALIZY_DATY AS ADT LEFT JOIN PRZEGLADY "
                       "AS PRZ ON PRZ.ID_MAS_PRZ IN ( ") +
                   machines + QStringLiteral(" ) AND ") +
                   onTheDay(QStringLiteral("coalesce(PRZ.DATA_WYK_PRZ, PRZ.DATA_NASTEPNEGO_PRZ)")) +
                   QStringLiteral(")  ORDER BY ADT.DATA_ADT ");
    }
    // Reached only by a value without a case above; the caller then gets an empty text.
    return QString();
}

}  // namespace analyses
