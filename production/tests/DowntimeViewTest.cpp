// The downtime view: the same rows as its former form (every kind, the employee, type,
// event kind and line columns, rows without downtime left out), in the same order of the
// date, and an order by the date that needs no sort before the first row.
#include <gtest/gtest.h>

#include "tests/support/FreshDatabaseTest.h"
#include "tests/support/QueryPlan.h"

namespace {

// The view as it was before each column got one type over the five parts (the machine
// repairs and inspections of a line's stoppage left out, as the view does).
const char* const kFormerView = R"(
SELECT n.ID_NAP AS numer,
       'Naprawa' AS rodzaj,
       coalesce(n.DATA_ZATRZYMANIA_NAP, n.DATA_USZKODZENIA_NAP, n.DATA_NAPRAWY_NAP) AS data,
       CAST(n.CZAS_POS_NAP AS INTEGER) AS czas_postoju,
       (CAST(n.CZAS_POS_NAP AS INTEGER) / 1440) || ' d. '
       || ((CAST(n.CZAS_POS_NAP AS INTEGER) % 1440) / 60) || ' godz. '
       || (CAST(n.CZAS_POS_NAP AS INTEGER) % 60) || ' min.' AS czas_postoju_txt,
       n.ID_MAS_NAP AS id_mas,
       m.kod_mas AS kod_mas,
       m.nazwa_mas AS nazwa_mas,
       n.ID_PRA_NAP AS id_pra_zglaszajacy,
       p.KOD_PRA AS kod_pra,
       CASE WHEN p.ID_PRA IS NOT NULL
            THEN coalesce(p.NAZWISKO_PRA, '') || ' ' || coalesce(p.IMIE_PRA, '')
            ELSE '' END AS pracownik,
       n.PRZYCZYNA_USZKODZENIA_NAP AS przyczyna_naprawy,
       NULL AS typ_przegladu,
       NULL AS RODZAJ_ZDARZENIA,
       lm.kod_mas AS LPR_KOD,
       1 AS REK_NAPRAWA,
       0 AS REK_PRZEGLAD,
       0 AS REK_ZDARZENIE,
       CAST(n.CZAS_POS_NAP AS INTEGER) AS rek_czas_pos_nap,
       0 AS rek_czas_pos_prz,
       0 AS rek_czas_pos_zda
FROM NAPRAWY n
LEFT JOIN MASZYNY m ON m.id_mas = n.ID_MAS_NAP
LEFT JOIN PRACOWNICY p ON p.ID_PRA = n.ID_PRA_NAP
LEFT JOIN NAPRAWY_GRUPY g ON g.ID_NGR = n.ID_NGR_NAP
LEFT JOIN MASZYNY lm ON lm.id_mas = g.ID_MID_NGR
WHERE CAST(n.CZAS_POS_NAP AS INTEGER) > 0
  AND g.ID_NGR IS NULL
UNION ALL
SELECT pz.ID_PRZ,
       'Przegląd',
       coalesce(pz.DATA_ZATRZYMANIA_PRZ, pz.DATA_WYK_PRZ, pz.DATA_NASTEPNEGO_PRZ),
       CAST(pz.CZAS_POS_PRZ AS INTEGER),
       (CAST(pz.CZAS_POS_PRZ AS INTEGER) / 1440) || ' d. '
       || ((CAST(pz.CZAS_POS_PRZ AS INTEGER) % 1440) / 60) || ' godz. '
       || (CAST(pz.CZAS_POS_PRZ AS INTEGER) % 60) || ' min.',
       pz.ID_MAS_PRZ,
       m.kod_mas,
       m.nazwa_mas,
       NULL,
       NULL,
       '',
       NULL,
       t.NAZWA_TPRZ,
       NULL,
       lm.kod_mas,
       0, 1, 0,
       0, CAST(pz.CZAS_POS_PRZ AS INTEGER), 0
FROM PRZEGLADY pz
LEFT JOIN MASZYNY m ON m.id_mas = pz.ID_MAS_PRZ
LEFT JOIN TYPPRZEGLADU t ON t.ID_TPRZ = pz.ID_TPRZ_PRZ
LEFT JOIN PRZEGLADY_GRUPY g ON g.ID_PGR = pz.ID_PGR_PRZ
LEFT JOIN MASZYNY lm ON lm.id_mas = g.ID_MID_PGR
WHERE CAST(pz.CZAS_POS_PRZ AS INTEGER) > 0
  AND g.ID_PGR IS NULL
UNION ALL
SELECT e.ID,
       'Zdarzenie',
       coalesce(e.DATA_ZATRZYMANIA_PRZEZ, e.DATA_WYK_PRZEZ, e.DATA_PLAN_PRZEZ),
       CAST(e.CZAS_PRZESTOJU_PRZEZ AS INTEGER),
       (CAST(e.CZAS_PRZESTOJU_PRZEZ AS INTEGER) / 1440) || ' d. '
       || ((CAST(e.CZAS_PRZESTOJU_PRZEZ AS INTEGER) % 1440) / 60) || ' godz. '
       || (CAST(e.CZAS_PRZESTOJU_PRZEZ AS INTEGER) % 60) || ' min.',
       e.FK_MAS_PRZEZ,
       m.kod_mas,
       m.nazwa_mas,
       e.FK_PRA_PRZEZ,
       p.KOD_PRA,
       CASE WHEN p.ID_PRA IS NOT NULL
            THEN coalesce(p.NAZWISKO_PRA, '') || ' ' || coalesce(p.IMIE_PRA, '')
            ELSE '' END,
       NULL,
       NULL,
       r.NAZWA_PRD,
       CASE WHEN m.rodzaj_mas = 2 THEN m.kod_mas END,
       0, 0, 1,
       0, 0, CAST(e.CZAS_PRZESTOJU_PRZEZ AS INTEGER)
FROM PRZEZBROJENIA e
LEFT JOIN MASZYNY m ON m.id_mas = e.FK_MAS_PRZEZ
LEFT JOIN PRACOWNICY p ON p.ID_PRA = e.FK_PRA_PRZEZ
LEFT JOIN PRZEZBROJENIA_RODZAJE r ON r.ID = e.FK_PRD_PRZEZ
WHERE CAST(e.CZAS_PRZESTOJU_PRZEZ AS INTEGER) > 0
UNION ALL
SELECT g.ID_NGR,
       'Naprawa linii produkcyjnej',
       coalesce(g.DATA_USZKODZENIA_NGR, g.DATA_NAPRAWY_NGR),
       CAST(g.CZAS_PRZESTOJU_NGR AS INTEGER),
       (CAST(g.CZAS_PRZESTOJU_NGR AS INTEGER) / 1440) || ' d. '
       || ((CAST(g.CZAS_PRZESTOJU_NGR AS INTEGER) % 1440) / 60) || ' godz. '
       || (CAST(g.CZAS_PRZESTOJU_NGR AS INTEGER) % 60) || ' min.',
       g.ID_MID_NGR,
       m.kod_mas,
       m.nazwa_mas,
       g.ID_PRC_NGR,
       p.KOD_PRA,
       CASE WHEN p.ID_PRA IS NOT NULL
            THEN coalesce(p.NAZWISKO_PRA, '') || ' ' || coalesce(p.IMIE_PRA, '')
            ELSE '' END,
       g.OPIS_NGR,
       NULL,
       NULL,
       m.kod_mas,
       1, 0, 0,
       CAST(g.CZAS_PRZESTOJU_NGR AS INTEGER), 0, 0
FROM NAPRAWY_GRUPY g
LEFT JOIN MASZYNY m ON m.id_mas = g.ID_MID_NGR
LEFT JOIN PRACOWNICY p ON p.ID_PRA = g.ID_PRC_NGR
WHERE CAST(g.CZAS_PRZESTOJU_NGR AS INTEGER) > 0
UNION ALL
SELECT g.ID_PGR,
       'Przegląd linii produkcyjnej',
       coalesce(g.DATA_WYK_PGR, g.DATA_PLAN_PGR),
       CAST(g.CZAS_PRZESTOJU_PGR AS INTEGER),
       (CAST(g.CZAS_PRZESTOJU_PGR AS INTEGER) / 1440) || ' d. '
       || ((CAST(g.CZAS_PRZESTOJU_PGR AS INTEGER) % 1440) / 60) || ' godz. '
       || (CAST(g.CZAS_PRZESTOJU_PGR AS INTEGER) % 60) || ' min.',
       g.ID_MID_PGR,
       m.kod_mas,
       m.nazwa_mas,
       NULL,
       NULL,
       '',
       NULL,
       t.NAZWA_TPRZ,
       NULL,
       m.kod_mas,
       0, 1, 0,
       0, CAST(g.CZAS_PRZESTOJU_PGR AS INTEGER), 0
FROM PRZEGLADY_GRUPY g
LEFT JOIN MASZYNY m ON m.id_mas = g.ID_MID_PGR
LEFT JOIN TYPPRZEGLADU t ON t.ID_TPRZ = g.ID_TPR_PGR
WHERE CAST(g.CZAS_PRZESTOJU_PGR AS INTEGER) > 0)";

// Supplies the test with a new database and with ids as text, ready to be put into the next
// statement.
class DowntimeViewTest : public zelmtest::FreshDatabaseTest {
protected:
    // Returns the new row's id as a string because QString::arg with several arguments takes
    // strings only.
    QString id(const QString& sql) { return QString::number(insert(sql)); }
};

// Compares the present view with its former definition on a small set of rows, then checks the
// query plan twice: on the almost empty tables without statistics, and on larger ones after
// ANALYZE. The order matters, since the second part adds rows that would break the expected count
// of the first.
TEST_F(DowntimeViewTest, SameRowsAsBeforeAndFirstRowsWithoutASort) {
    const QString machine = id(QStringLiteral(
        "insert into maszyny (kod_mas, nazwa_mas, rodzaj_mas) values ('M1', 'Tokarka', 0)"));
    // Kind 2 marks a line: the view fills LPR_KOD for an event only when its machine has this
    // kind, so events are put on both machines below.
    const QString line = id(QStringLiteral(
        "insert into maszyny (kod_mas, nazwa_mas, rodzaj_mas) values ('L1', 'Linia', 2)"));
    const QString employee = id(QStringLiteral(
        "insert into pracownicy (kod_pra, nazwisko_pra, imie_pra) values ('P1', 'Nowak', 'Jan')"));
    const QString type =
        id(QStringLiteral("insert into typprzegladu (nazwa_tprz) values ('Roczny')"));
    const QString kind =
        id(QStringLiteral("insert into przezbrojenia_rodzaje (nazwa_prd) values ('Zmiana')"));
    // Its 90 minutes are listed as "0 d. 1 godz. 30 min.": 90 / 1440 is 0, 90 % 1440 / 60 is 1 and
    // 90 % 60 is 30. The row takes its date from the damage moment.
    const QString lineRepair = id(
        QStringLiteral("insert into naprawy_grupy (id_mid_ngr, id_prc_ngr, data_uszkodzenia_ngr, "
                       "data_naprawy_ngr, czas_przestoju_ngr, opis_ngr) values (%1, %2, "
                       "'2024-01-09 07:00:00', NULL, 90, 'Pas')")
            .arg(line, employee));
    // Not done yet, so its date falls back from the empty data_wyk_pgr to the planned 2024-01-02,
    // which makes it the first row by date.
    const QString lineInspection = id(
        QStringLiteral("insert into przeglady_grupy (id_mid_pgr, data_plan_pgr, data_wyk_pgr, "
                       "czas_przestoju_pgr, id_tpr_pgr) values (%1, '2024-01-02', NULL, 120, %2)")
            .arg(line, type));
    // Each table gets a row with 0 minutes, which the view must drop. The repair of 1500 minutes
    // and the inspection of 60 belong to the line's groups and must be dropped too, as their
    // stoppage is counted by the group row. A group id of 0 or NULL matches no group, so those
    // rows stay. The rest try the fallbacks of the date: the first repair uses its stop moment of
    // 2024-01-05 10:00:00 and not the damage date, while the third has nothing but the repair
    // date, 2024-01-08.
    exec(QStringLiteral(
             "insert into przeglady_grupy (id_mid_pgr, data_plan_pgr, czas_przestoju_pgr) values "
             "(%1, '2024-01-03', 0);"
             "insert into naprawy (id_mas_nap, id_pra_nap, data_zatrzymania_nap, "
             "data_uszkodzenia_nap, data_naprawy_nap, czas_pos_nap, przyczyna_uszkodzenia_nap, "
             "id_ngr_nap) values "
             "(%2, %3, '2024-01-05 10:00:00', '2024-01-04', NULL, 30, 'Awaria', 0),"
             "(%2, NULL, NULL, '2024-01-06 08:15:00', '2024-01-07', 1500, NULL, %4),"
             "(%2, NULL, NULL, NULL, '2024-01-08', 45, 'Zużycie', 0),"
             "(%2, NULL, NULL, '2024-01-10', NULL, 0, 'Bez postoju', 0);"
             "insert into przeglady (id_mas_prz, data_zatrzymania_prz, data_wyk_prz, "
             "data_nastepnego_prz, czas_pos_prz, id_tprz_prz, id_pgr_prz) values "
             "(%2, NULL, '2024-01-11', '2024-01-01', 60, %5, %6),"
             "(%2, '2024-01-12 06:00:00', NULL, '2024-01-13', 15, NULL, NULL),"
             "(%2, NULL, NULL, '2024-01-14', 0, NULL, NULL);"
             "insert into przezbrojenia (fk_mas_przez, fk_pra_przez, fk_prd_przez, "
             "data_plan_przez, data_wyk_przez, data_zatrzymania_przez, czas_przestoju_przez) "
             "values (%1, %3, %7, '2024-01-15', NULL, NULL, 20),"
             "(%2, NULL, NULL, '2024-01-16', '2024-01-17 12:00:00', NULL, 25),"
             "(%2, NULL, NULL, '2024-01-18', NULL, NULL, 0);")
             .arg(line, machine, employee, lineRepair, type, lineInspection, kind));

    // A temporary view belongs to this connection and is not written to the database's own schema.
    // The text is read as UTF-8 because the kinds contain Polish letters.
    exec(QStringLiteral("CREATE TEMP VIEW qPrzestojeDawniej AS ") + QString::fromUtf8(kFormerView));
    const QString former = QStringLiteral("select * from qPrzestojeDawniej");
    // The seven dates differ, so ordering by date leaves no ties. Ids do repeat between the
    // tables, so numer needs rodzaj beside it; the five parts have different kinds, which makes
    // the pair unique.
    for (const char* order : {" order by data", " order by data desc", " order by numer, rodzaj"}) {
        const QStringList now = rows(QStringLiteral("select * from qPrzestoje") + order);
        // Compares whole lists, so a row in another place fails as well as a changed value.
        EXPECT_EQ(now, rows(former + QLatin1String(order))) << order;
        // Two repairs, one inspection, two events, one line repair and one line inspection make 7.
        // Without this check two views that are both empty would pass as equal.
        EXPECT_EQ(now.size(), 7) << order;  // the line's machine repair and inspection left out
    }
    // The list's own order: without statistics nothing is sorted before the first row; with
    // them (on many more records, a few with downtime) the repairs, inspections and events are
    // still read in that order from their downtime indexes.
    const QString list = QStringLiteral("SELECT * FROM qPrzestoje ORDER BY data");
    // Run before ANALYZE, so the planner has no statistics to go by. A sort would have to read all
    // the rows before giving the first one, and the list could not show anything until then.
    EXPECT_FALSE(zelmtest::SortsBeforeFirstRow(db(), list))
        << zelmtest::QueryPlan(db(), list).join(QLatin1Char('\n')).toStdString();
    // Every twentieth of the 2,000 repairs has downtime, 100 in all. The inspections and events
    // are then copied from the whole repairs table, the four earlier repairs included, so all
    // three tables have few rows with downtime among many. ANALYZE comes last so that its
    // statistics describe these rows.
    exec(QStringLiteral(
             "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 2000) "
             "INSERT INTO naprawy (id_mas_nap, data_uszkodzenia_nap, czas_pos_nap) SELECT %1, "
             "'2023-05-01', CASE WHEN n % 20 = 0 THEN 10 ELSE 0 END FROM s;"
             "INSERT INTO przeglady (id_mas_prz, data_nastepnego_prz, czas_pos_prz) SELECT "
             "id_mas_nap, data_uszkodzenia_nap, czas_pos_nap FROM naprawy;"
             "INSERT INTO przezbrojenia (fk_mas_przez, data_plan_przez, czas_przestoju_przez) "
             "SELECT id_mas_nap, data_uszkodzenia_nap, czas_pos_nap FROM naprawy;"
             "ANALYZE;")
             .arg(machine));
    // Asks for the plan of the same statement again, now that the planner knows how many rows the
    // tables hold.
    const QString plan = zelmtest::QueryPlan(db(), list).join(QLatin1Char('\n'));
    // SCAN with an index walks it from end to end in its own order, while SEARCH would jump to
    // chosen keys. The names n, pz and e are the table aliases inside the view, so renaming an
    // alias or an index there means changing these texts. The two group tables are not checked
    // here, as they got no further rows.
    for (const char* read :
         {"SCAN n USING INDEX IX_NAPRAWY_PRZESTOJ", "SCAN pz USING INDEX IX_PRZEGLADY_PRZESTOJ",
          "SCAN e USING INDEX IX_PRZEZBROJENIA_PRZESTOJ"})
        EXPECT_TRUE(plan.contains(QLatin1String(read))) << read << "\n" << plan.toStdString();
}

}  // namespace
