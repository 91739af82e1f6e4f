/*
 * Checks the list views qMasMaszyny and qKontrahenci on a fresh SQLite database, once for what
 * they return and once for how they are read. The first test fills the dictionary tables and
 * compares the machine view with the same query written as plain left joins. The second asks
 * SQLite for its query plan and fails if ordering a list needs a separate sort.
 */
#include <sqlite3.h>

#include "tests/support/FreshDatabaseTest.h"

namespace {

class MachineListViewTest : public zelmtest::FreshDatabaseTest {};

// The list's dictionary names come from look-ups per row: each machine gives one row, and
// the names, their declared types and their values are those of the joins of the tables.
TEST_F(MachineListViewTest, DictionaryNamesAreThoseOfTheJoinedTables) {
    // B has every dictionary entry and a location, A has none, and C points at id 1 throughout,
    // which is not inserted here. CIĘCIE has a NULL description, which must come through as NULL.
    exec(QStringLiteral(
        "INSERT INTO GRUPA (id_gru, nazwa_gru) VALUES (7, 'SPAWARKI');"
        "INSERT INTO TYPMASZYNY (ID_TMA, nazwa_tma, opis_tma) VALUES (5, 'PRASA', 'hydrauliczna');"
        "INSERT INTO CZYNNOSCIMASZYNY (ID_CMA, nazwa_cma, opis_cma) VALUES (6, 'CIĘCIE', NULL);"
        "INSERT INTO KONTRAHENCI (ID_KNT, KOD_KNT, NAZWA_KNT, ADRES_KNT) "
        "VALUES (8, 'SERWIS', 'Serwis sp. z o.o.', 'Łódź');"
        "INSERT INTO MASZYNY (kod_mas, rodzaj_mas, id_gru_mas, id_tma_mas, id_cma_mas, fk_knt) "
        "VALUES ('B', 0, 7, 5, 6, 8), ('A', 1, NULL, NULL, NULL, NULL), ('C', 3, 1, 1, 1, 1);"
        "INSERT INTO LOKALIZACJE (id_mas_lok, miejsce_lok, stala_lok) "
        "SELECT id_mas, 'Hala 1', 'Tak' FROM MASZYNY WHERE kod_mas = 'B';"));
    // The order must match the column list of the joined query below, because rows are compared by
    // position.
    const QString columns = QStringLiteral(
        "id_mas, kod_mas, nazwa_gru, nazwa_tma, opis_tma, nazwa_cma, opis_cma, kod_knt, "
        "nazwa_knt, adres_knt, lokalizacja_mas");
    const auto view =
        db().select(QStringLiteral("SELECT %1 FROM qMasMaszyny ORDER BY id_mas").arg(columns));
    // LEFT JOIN keeps machine A, which has no entries. A missing location becomes an empty text
    // while missing names stay NULL. B may have only one location here, as a second would double
    // its row in this join.
    const auto joined = db().select(QStringLiteral(
        "SELECT m.id_mas, m.kod_mas, g.nazwa_gru, t.nazwa_tma, t.opis_tma, c.nazwa_cma, "
        "c.opis_cma, k.kod_knt, k.nazwa_knt, k.adres_knt, "
        "coalesce(l.miejsce_lok, '') AS lokalizacja_mas FROM MASZYNY m "
        "LEFT JOIN GRUPA g ON g.id_gru = m.id_gru_mas "
        "LEFT JOIN TYPMASZYNY t ON t.ID_TMA = m.id_tma_mas "
        "LEFT JOIN CZYNNOSCIMASZYNY c ON c.ID_CMA = m.id_cma_mas "
        "LEFT JOIN KONTRAHENCI k ON k.ID_KNT = m.fk_knt "
        "LEFT JOIN LOKALIZACJE l ON l.id_mas_lok = m.id_mas ORDER BY m.id_mas"));
    // ASSERT, because the checks below index into the rows.
    ASSERT_EQ(view.rows.size(), 3u);
    EXPECT_EQ(view.declaredTypes, joined.declaredTypes);
    EXPECT_EQ(view.kinds, joined.kinds);
    EXPECT_EQ(view.rows, joined.rows);
    // Fixed values, so that two equally wrong results do not pass. Row 0 is B, inserted first;
    // column 9 is the address, 10 the location. Row 1 is A, and its column 2 is the group name.
    EXPECT_EQ(view.rows[0][9].toString(), QStringLiteral("Łódź"));
    EXPECT_EQ(view.rows[0][10].toString(), QStringLiteral("Hala 1"));
    EXPECT_TRUE(view.rows[1][2].isNull());
}

// Ordered by the code, the list is read in the order of the code's index, not sorted
// after every row was worked out; so are the contractors by theirs.
TEST_F(MachineListViewTest, ListsOrderedByCodeOrNameAreReadInTheIndexOrder) {
    const char* const statements[] = {
        "SELECT * FROM qMasMaszyny WHERE (rodzaj_mas in (0, 1, 3)) AND (rodzaj_mas in (0, 1, "
        "3) and wycofana = 0) ORDER BY kod_mas",
        "SELECT * FROM qMasMaszyny WHERE (rodzaj_mas in (0, 1, 3)) AND (rodzaj_mas in (0, 1, "
        "3) and wycofana = 0) ORDER BY nazwa_mas",
        "SELECT * FROM qKontrahenci ORDER BY kod_knt",
    };
    for (const char* statement : statements) {
        sqlite3_stmt* plan = nullptr;
        // The joined text lives until the call ends, which is enough, as SQLite keeps its own copy
        // of the statement.
        ASSERT_EQ(sqlite3_prepare_v2(db().handle(),
                                     (QByteArray("EXPLAIN QUERY PLAN ") + statement).constData(),
                                     -1, &plan, nullptr),
                  SQLITE_OK);
        QStringList topLevel;
        while (sqlite3_step(plan) == SQLITE_ROW) {
            // Column 1 of the plan is the parent step and column 3 its description. Parent 0 means
            // the outermost level, so a sort inside a subquery is not counted.
            if (sqlite3_column_int(plan, 1) == 0)
                topLevel << QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
        }
        sqlite3_finalize(plan);
        // An empty plan would pass the next check without proving anything.
        EXPECT_FALSE(topLevel.isEmpty()) << statement;
        EXPECT_FALSE(topLevel.contains(QStringLiteral("USE TEMP B-TREE FOR ORDER BY")))
            << statement << "\n"
            << topLevel.join(QLatin1Char('\n')).toStdString();
    }
}

}  // namespace
