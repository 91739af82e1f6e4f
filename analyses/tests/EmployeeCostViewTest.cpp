// The employee cost view: the same rows as its former form (one per filled performer slot
// of every repair and inspection: an employee, a name only, both, a slot left empty, an
// odd id below zero), and one employee's rows read through the slots' indexes, with or
// without the statistics of ANALYZE.
#include <gtest/gtest.h>

#include "tests/support/FreshDatabaseTest.h"
#include "tests/support/QueryPlan.h"

namespace {

// The view as it was before each slot was read in two parts.
const char* const kFormerView = R"(
SELECT
    w.ID AS ID,
    w.TYP AS TYP,
    CASE w.TYP WHEN 'N' THEN 'Naprawa' ELSE 'Przegląd' END AS TYP_TXT,
    w.DATA AS DATA,
    w.ID_WYK AS ID_WYK,
    CASE WHEN pra.id_pra IS NULL THEN w.OSOBA
         ELSE coalesce(pra.nazwisko_pra, '') || ' ' || coalesce(pra.imie_pra, '')
    END AS WYK_TXT,
    w.OSOBA AS pracownik,
    coalesce(pra.systemowy, 0) AS systemowy,
    pra.stawka_rbh_pra AS stawka_rbh_pra,
    w.ID_MAS AS ID_MAS,
    mas.kod_mas AS kod_mas,
    mas.nazwa_mas AS nazwa_mas,
    w.MINUTY * coalesce(pra.stawka_rbh_pra, 0) / 60.0 + coalesce(w.KWOTA, 0) AS KOSZT_SZAC_PRAC,
    coalesce(w.KOSZT_ROB, 0) AS KOSZT_ROB_ALL,
    coalesce(w.KOSZT, 0) AS KOSZT_ALL,
    w.MINUTY AS CZAS,
    CASE WHEN w.MINUTY / 1440 <> 0 THEN (w.MINUTY / 1440) || ' dni  ' ELSE '' END
    || CASE WHEN w.MINUTY / 60 <> 0 THEN ((w.MINUTY % 1440) / 60) || ' godz  ' ELSE '' END
    || CASE WHEN w.MINUTY % 60 <> 0 THEN (w.MINUTY % 60) || ' min' ELSE '' END AS CZAS_TXT,
    CAST(coalesce(w.DOLICZ, 0) AS INTEGER) AS DOLICZ
FROM (
    SELECT u.*, CAST(coalesce(u.CZAS, 0) AS INTEGER) AS MINUTY
    FROM (
        SELECT id_nap AS ID, 'N' AS TYP, data_naprawy_nap AS DATA, id_mas_nap AS ID_MAS,
               coalesce(ID_WYK1_NAP, 0) AS ID_WYK, osoba_nap AS OSOBA,
               czas_wykonawca1_nap AS CZAS, dolicz_czas_wykonawca1_nap AS DOLICZ,
               KWOTAPRA1_NAP AS KWOTA, koszt_rob_nap AS KOSZT_ROB, koszt_nap AS KOSZT
        FROM NAPRAWY
        WHERE coalesce(ID_WYK1_NAP, 0) > 0 OR trim(coalesce(osoba_nap, '')) <> ''
        UNION ALL
        SELECT id_nap, 'N', data_naprawy_nap, id_mas_nap,
               coalesce(ID_WYK2_NAP, 0), wykonawca2_nap,
               czas_wykonawca2_nap, dolicz_czas_wykonawca2_nap,
               KWOTAPRA2_NAP, koszt_rob_nap, koszt_nap
        FROM NAPRAWY
        WHERE coalesce(ID_WYK2_NAP, 0) > 0 OR trim(coalesce(wykonawca2_nap, '')) <> ''
        UNION ALL
        SELECT id_nap, 'N', data_naprawy_nap, id_mas_nap,
               coalesce(ID_WYK3_NAP, 0), wykonawca3_nap,
               czas_wykonawca3_nap, dolicz_czas_wykonawca3_nap,
               KWOTAPRA3_NAP, koszt_rob_nap, koszt_nap
        FROM NAPRAWY
        WHERE coalesce(ID_WYK3_NAP, 0) > 0 OR trim(coalesce(wykonawca3_nap, '')) <> ''
        UNION ALL
        SELECT id_nap, 'N', data_naprawy_nap, id_mas_nap,
               coalesce(ID_WYK4_NAP, 0), wykonawca4_nap,
               czas_wykonawca4_nap, dolicz_czas_wykonawca4_nap,
               KWOTAPRA4_NAP, koszt_rob_nap, koszt_nap
        FROM NAPRAWY
        WHERE coalesce(ID_WYK4_NAP, 0) > 0 OR trim(coalesce(wykonawca4_nap, '')) <> ''
        UNION ALL
        SELECT id_nap, 'N', data_naprawy_nap, id_mas_nap,
               coalesce(ID_WYK5_NAP, 0), wykonawca5_nap,
               czas_wykonawca5_nap, dolicz_czas_wykonawca5_nap,
               KWOTAPRA5_NAP, koszt_rob_nap, koszt_nap
        FROM NAPRAWY
        WHERE coalesce(ID_WYK5_NAP, 0) > 0 OR trim(coalesce(wykonawca5_nap, '')) <> ''
        UNION ALL
        SELECT ID_PRZ, 'P', DATA_NASTEPNEGO_PRZ, ID_MAS_PRZ,
               coalesce(ID_WYK1_PRZ, 0), wykonawca_prz,
               czas_wykonawca1_prz, dolicz_czas_wykonawca1_prz,
               KWOTAPRA1_PRZ, KOSZT_ROB_PRZ, KOSZT_PRZ
        FROM PRZEGLADY
        WHERE coalesce(ID_WYK1_PRZ, 0) > 0 OR trim(coalesce(wykonawca_prz, '')) <> ''
        UNION ALL
        SELECT ID_PRZ, 'P', DATA_NASTEPNEGO_PRZ, ID_MAS_PRZ,
               coalesce(ID_WYK2_PRZ, 0), wykonawca2_prz,
               czas_wykonawca2_prz, dolicz_czas_wykonawca2_prz,
               KWOTAPRA2_PRZ, KOSZT_ROB_PRZ, KOSZT_PRZ
        FROM PRZEGLADY
        WHERE coalesce(ID_WYK2_PRZ, 0) > 0 OR trim(coalesce(wykonawca2_prz, '')) <> ''
        UNION ALL
        SELECT ID_PRZ, 'P', DATA_NASTEPNEGO_PRZ, ID_MAS_PRZ,
               coalesce(ID_WYK3_PRZ, 0), wykonawca3_prz,
               czas_wykonawca3_prz, dolicz_czas_wykonawca3_prz,
               KWOTAPRA3_PRZ, KOSZT_ROB_PRZ, KOSZT_PRZ
        FROM PRZEGLADY
        WHERE coalesce(ID_WYK3_PRZ, 0) > 0 OR trim(coalesce(wykonawca3_prz, '')) <> ''
        UNION ALL
        SELECT ID_PRZ, 'P', DATA_NASTEPNEGO_PRZ, ID_MAS_PRZ,
               coalesce(ID_WYK4_PRZ, 0), wykonawca4_prz,
               czas_wykonawca4_prz, dolicz_czas_wykonawca4_prz,
               KWOTAPRA4_PRZ, KOSZT_ROB_PRZ, KOSZT_PRZ
        FROM PRZEGLADY
        WHERE coalesce(ID_WYK4_PRZ, 0) > 0 OR trim(coalesce(wykonawca4_prz, '')) <> ''
        UNION ALL
        SELECT ID_PRZ, 'P', DATA_NASTEPNEGO_PRZ, ID_MAS_PRZ,
               coalesce(ID_WYK5_PRZ, 0), wykonawca5_prz,
               czas_wykonawca5_prz, dolicz_czas_wykonawca5_prz,
               KWOTAPRA5_PRZ, KOSZT_ROB_PRZ, KOSZT_PRZ
        FROM PRZEGLADY
        WHERE coalesce(ID_WYK5_PRZ, 0) > 0 OR trim(coalesce(wykonawca5_prz, '')) <> ''
    ) u
) w
LEFT JOIN PRACOWNICY pra ON pra.id_pra = w.ID_WYK
LEFT JOIN MASZYNY mas ON mas.id_mas = w.ID_MAS)";

// Adds nothing to the base; it gives these tests their own suite name.
class EmployeeCostViewTest : public zelmtest::FreshDatabaseTest {};

// The former view acts as the reference: both views read the same few records, chosen to cover the
// ways a slot can be filled, and must return equal rows. The second half looks only at the query
// plan, so the bulk rows it adds come after the row comparisons and their fixed counts.
TEST_F(EmployeeCostViewTest, SameRowsAsBeforeAndAnEmployeesRowsThroughTheIndexes) {
    const qint64 machine =
        insert(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('M1', 'M')"));
    // A rate of 60 an hour makes the time part of the estimated cost equal to the minutes: 90
    // minutes cost 90 * 60 / 60.0 = 90, before the slot's own amount is added.
    const qint64 employee = insert(QStringLiteral(
        "insert into pracownicy (kod_pra, nazwisko_pra, imie_pra, stawka_rbh_pra) values "
        "('P1', 'Nowak', 'Jan', 60)"));
    // The repairs give 3, 2 and 1 rows and the inspections 2 each. In the first repair slot 1 has
    // both an employee and a name, slot 2 a name only, slot 5 an employee only, and slot 3 is
    // dropped because its name is blank after trim. In the third, -3 without a name gives no row,
    // while -4 is kept for the sake of 'Dziwny'. The 1500 minutes cover the day part of CZAS_TXT:
    // 1 day, 1 hour and no minutes.
    exec(QStringLiteral(
             "insert into naprawy (id_mas_nap, data_naprawy_nap, koszt_nap, koszt_rob_nap, "
             "osoba_nap, ID_WYK1_NAP, czas_wykonawca1_nap, wykonawca2_nap, ID_WYK2_NAP, "
             "czas_wykonawca2_nap, ID_WYK3_NAP, wykonawca3_nap, ID_WYK5_NAP, KWOTAPRA5_NAP) "
             "values "
             "(%1, '2024-01-02', 100, 40, 'Kowal', %2, 90, 'Obcy', NULL, 30, 0, '  ', %2, 7),"
             "(%1, '2024-01-03', 50, 10, NULL, 0, 20, NULL, %2, 1500, NULL, 'Nowy', NULL, 0),"
             "(%1, '2024-01-04', 5, 1, '', NULL, 0, '', -3, 0, -4, 'Dziwny', NULL, 0);"
             "insert into przeglady (id_mas_prz, data_nastepnego_prz, koszt_prz, koszt_rob_prz, "
             "wykonawca_prz, ID_WYK1_PRZ, czas_wykonawca1_prz, ID_WYK4_PRZ, wykonawca4_prz, "
             "czas_wykonawca4_prz) values "
             "(%1, '2024-02-01', 80, 20, 'Serwis', 0, 45, %2, NULL, 60),"
             "(%1, '2024-02-02', 30, 5, NULL, %2, 15, 0, 'Pomocnik', 5);")
             .arg(machine)
             .arg(employee));
    // A temporary view lives only in this connection and leaves the schema under test alone, and
    // its different name lets both forms be queried side by side. The text is read as UTF-8
    // because of the Polish letter in 'Przegląd'.
    exec(QStringLiteral("CREATE TEMP VIEW qKosztyPracownicyDawniej AS ") +
         QString::fromUtf8(kFormerView));
    // UNION ALL promises no order, so the lists can be compared only after sorting. The keys must
    // tell all the rows apart: the first repair has two rows for the same employee, which differ
    // in pracownik. TYP is needed because a repair and an inspection may share an ID.
    const QString order = QStringLiteral(" order by TYP, ID, ID_WYK, pracownik, CZAS");
    const QStringList all = rows(QStringLiteral("select * from qKosztyPracownicy") + order);
    EXPECT_EQ(all, rows(QStringLiteral("select * from qKosztyPracownicyDawniej") + order));
    // Equality alone would also hold if both views lost the same rows or returned none, so the
    // count is fixed as well: 3 + 2 + 1 + 2 + 2.
    EXPECT_EQ(all.size(), 10);
    // In the former view ID_WYK is coalesce(column, 0), an expression that an index on the plain
    // column cannot serve. The filter must therefore keep its result while the way of reading
    // changes.
    const QString ofEmployee = QStringLiteral(" where id_wyk = %1").arg(employee);
    EXPECT_EQ(rows(QStringLiteral("select * from qKosztyPracownicy") + ofEmployee + order),
              rows(QStringLiteral("select * from qKosztyPracownicyDawniej") + ofEmployee + order));
    // Slots 1 and 5 of the first repair, slot 2 of the second, slot 4 of the first inspection and
    // slot 1 of the second.
    EXPECT_EQ(rows(QStringLiteral("select * from qKosztyPracownicy") + ofEmployee + order).size(),
              5);

    // One employee's rows: every slot through its index, none read whole.
    const QString list = QStringLiteral("SELECT * FROM qKosztyPracownicy") + ofEmployee;
    // The pass without statistics must come first, because what ANALYZE stores stays in the
    // database for later queries.
    for (bool analysed : {false, true}) {
        // The recursive query makes 3000 repairs with a name and no employee. The inspections are
        // then copied from all repairs, the three earlier ones included, so 3003 are added.
        // ANALYZE has to be last, or its statistics would miss these rows. With them the planner
        // knows that few records hold an employee, and it must still choose the indexes.
        if (analysed) {
            // Most records without an employee in a slot, as in a real register.
            exec(QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s "
                                "WHERE n < 3000) INSERT INTO NAPRAWY (id_mas_nap, osoba_nap) "
                                "SELECT %1, 'Osoba' FROM s; INSERT INTO PRZEGLADY (id_mas_prz, "
                                "wykonawca_prz) SELECT id_mas_nap, osoba_nap FROM NAPRAWY;"
                                "ANALYZE;")
                     .arg(machine));
        }
        // Asked anew in each pass, since new statistics can change the planner's choice for the
        // same query.
        const QStringList plan = zelmtest::QueryPlan(db(), list);
        int indexed = 0;
        for (const QString& line : plan) {
            // The match relies on SQLite's plan wording and on the start of the index name, so one
            // test covers all the slots of a table. A covering index is worded differently and
            // would not be counted.
            if (line.contains(QLatin1String("USING INDEX IX_NAPRAWY_WYK")) ||
                line.contains(QLatin1String("USING INDEX IX_PRZEGLADY_WYK")))
                ++indexed;
        }
        // Two tables with five slots each give 10 index searches. A slot read by a full scan
        // lowers the count, and a slot searched twice raises it. On failure the message shows
        // which pass it was and the whole plan.
        EXPECT_EQ(indexed, 10) << analysed << "\n" << plan.join(QLatin1Char('\n')).toStdString();
    }
}

}  // namespace
