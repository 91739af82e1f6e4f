// The movements list ("Przyjęcia/Wydania", qPpzPwz: receipt and issue items in one view) in an
// order no index gives is read by its row keys first: on a file whose statistics were taken, by
// the program's own refresh or by a plain ANALYZE, or are those of a larger file, no statement
// of that read sorts before its first row (a sort would hold the file's read lock, and every
// other workstation's write, until the whole view is sorted), and the keys are read in pages
// (one statement for all of them would hold that lock as long).
#include <sqlite3.h>

#include <algorithm>
#include <functional>

#include "core/DatabaseStatistics.h"
#include "tests/support/QueryPlan.h"
#include "warehouse/tests/WarehouseTestFixture.h"

namespace warehousetest {
namespace {

// Records the text of every statement a connection starts while it lives.
class StatementsRun {
public:
    explicit StatementsRun(platform::db::Connection& db) : m_db(db.handle()) {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementsRun::started, this);
    }
    ~StatementsRun() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    StatementsRun(const StatementsRun&) = delete;
    StatementsRun& operator=(const StatementsRun&) = delete;

    const QList<QByteArray>& texts() const { return m_texts; }

private:
    static int started(unsigned, void* self, void* stmt, void*) {
        auto* run = static_cast<StatementsRun*>(self);
        const QByteArray text(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)));
        if (!run->m_texts.contains(text))
            run->m_texts << text;
        return 0;
    }

    sqlite3* m_db;
    QList<QByteArray> m_texts;
};

// SQLite's plan for a statement of its own dialect.
QStringList planOf(sqlite3* db, const QByteArray& sql) {
    QStringList lines;
    sqlite3_stmt* plan = nullptr;
    if (sqlite3_prepare_v2(db, "EXPLAIN QUERY PLAN " + sql, -1, &plan, nullptr) == SQLITE_OK) {
        while (sqlite3_step(plan) == SQLITE_ROW)
            lines << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
    }
    sqlite3_finalize(plan);
    return lines;
}

class MovementKeysTest : public WarehouseTest {
protected:
    // Receipts and issues of many documents each, every document of a few items, in two
    // warehouses: enough of each table for the statistics to be taken.
    void fill() {
        const QString second = warehouse(QStringLiteral("Drugi"));
        db().executeScript(
            QStringLiteral(
                "BEGIN;"
                "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 40) "
                "INSERT INTO CZESCI (KOD_CZE, NAZWA_CZE, JEDNOSTKA_CZE) SELECT 'C' || n, "
                "'Część ' || n, CASE n % 3 WHEN 0 THEN 'szt' WHEN 1 THEN 'kg' ELSE 'm' END FROM s;"
                "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 1200) "
                "INSERT INTO PZ (numer_pz, data_pz, typ_pz, id_mgz_pz) SELECT 'PZ ' || n, "
                "date('2023-01-01', '+' || (n % 700) || ' days'), 'PZ', CASE n % 2 WHEN 0 THEN "
                "1 ELSE %1 END FROM s;"
                "INSERT INTO POZYCJE_PZ (id_pz_ppz, id_cze_ppz, sztuk_ppz, jednostka_ppz, "
                "cena_netto_ppz, stawka_vat_ppz, cena_brutto_ppz, cze_kod_ppz, cze_nazwa_ppz) "
                "SELECT pz.ID_PZ, c.ID_CZE, 5 + (pz.ID_PZ * c.ID_CZE) % 7, c.JEDNOSTKA_CZE, "
                "(pz.ID_PZ + c.ID_CZE) % 50 + 0.5, '23', 0, c.KOD_CZE, c.NAZWA_CZE FROM PZ pz "
                "JOIN CZESCI c ON c.ID_CZE IN (pz.ID_PZ % 40 + 1, (pz.ID_PZ + 7) % 40 + 1);"
                "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 1200) "
                "INSERT INTO WZ (NUMER_WZ, DATA_WZ, TYP_WZ, ID_MGZ_WZ, ID_MGZDOC_WZ, ODEBRAL_WZ) "
                "SELECT 'RW ' || n, date('2024-01-01', '+' || (n % 300) || ' days'), 'RW', "
                "CASE n % 2 WHEN 0 THEN 1 ELSE %1 END, CASE n % 2 WHEN 0 THEN 1 ELSE %1 END, "
                "'Nowak' FROM s;"
                "INSERT INTO POZYCJE_WZ (ID_WZ_PWZ, ID_CZE_PWZ, CZE_KOD_PWZ, CZE_NAZWA_PWZ, "
                "SZTUK_PWZ, ID_PPZ_PWZ) SELECT wz.ID_WZ, ppz.id_cze_ppz, ppz.cze_kod_ppz, "
                "ppz.cze_nazwa_ppz, 1, ppz.ID_PPZ FROM WZ wz JOIN POZYCJE_PZ ppz ON "
                "ppz.id_pz_ppz = wz.ID_WZ;"
                "COMMIT;")
                .arg(second));
    }
};

// Every column of the view as the order (the list's title click), each read by the paged
// cursor as the list reads it, on a file whose statistics were taken each way: every
// statement the read ran gives its first row without sorting, and the list has every row of
// its statement once.
TEST_F(MovementKeysTest, TheKeysOfAnOrderNoIndexGivesAreReadWithoutASortWhateverTheStatistics) {
    fill();
    ASSERT_GE(count(QStringLiteral("from POZYCJE_WZ")), 1000);
    const struct {
        const char* what;
        std::function<void(platform::db::Connection&)> take;
    } statistics[] = {
        {"taken by the program",
         [](platform::db::Connection& db) { ASSERT_FALSE(core::RefreshStatistics(db).isEmpty()); }},
        {"taken by ANALYZE",
         [](platform::db::Connection& db) { db.executeScript(QStringLiteral("ANALYZE;")); }},
        // Few issue documents of many items each, as the planner reads them: the bare order of
        // the keys scans the documents and sorts their items.
        {"of a file of few large issue documents",
         [](platform::db::Connection& db) {
             db.executeScript(QStringLiteral(
                 "DELETE FROM sqlite_stat1;"
                 "INSERT INTO sqlite_stat1 VALUES ('WZ', 'IX_WZ_ID_MGZ_WZ', '100 4'), "
                 "('WZ', 'IX_WZ_FK_CKS_WZ', '100 4'), ('WZ', 'IX_WZ_DATA_WZ', '100 2'), "
                 "('POZYCJE_WZ', 'IX_POZYCJE_WZ_ID_WZ_PWZ', '1000 2 1000 1000'), "
                 "('POZYCJE_PZ', 'IX_POZYCJE_PZ_ID_PZ_PPZ', '1000 2');"
                 "ANALYZE sqlite_schema;"));
         }},
    };
    const QStringList columns = db().columns(QStringLiteral("qPpzPwz"));
    ASSERT_GT(columns.size(), 20);
    for (const auto& taken : statistics) {
        SCOPED_TRACE(taken.what);
        taken.take(db());
        ASSERT_EQ(count(QStringLiteral("from sqlite_stat1 where tbl = 'POZYCJE_WZ'")) > 0, true);
        int readByKeys = 0;
        for (const QString& column : columns) {
            SCOPED_TRACE(column.toStdString());
            platform::db::PagedSelect select;
            select.select = QStringLiteral("select * from qPpzPwz");
            select.keys << platform::db::PagedSelect::Key{column, column != QLatin1String("SZTUK")};
            select.rowKey << QStringLiteral("KLUCZ_POZ");
            StatementsRun run(db());
            auto cursor = db().openPagedCursor(select);
            for (int guard = 0; !cursor->atEnd() && guard < 100000; ++guard)
                cursor->fetch(500);
            ASSERT_EQ(cursor->failure(), nullptr);
            for (const QByteArray& sql : run.texts()) {
                EXPECT_FALSE(zelmtest::SortsBeforeFirstRowByCode(db().handle(), sql))
                    << sql.toStdString() << "\n"
                    << planOf(db().handle(), sql).join(QLatin1Char('\n')).toStdString();
            }
            EXPECT_TRUE(cursor->paged()) << "read as one statement";
            if (cursor->holdsRowsBack())
                ++readByKeys;
            // Every row of the statement, once.
            const platform::db::ResultSet whole = db().select(select.statement());
            const int key = static_cast<int>(whole.names.indexOf(QStringLiteral("KLUCZ_POZ")));
            const auto keys = [key](const platform::db::ResultSet& result) {
                QList<qint64> out;
                for (const auto& row : result.rows)
                    out << row[static_cast<size_t>(key)].toLongLong();
                std::sort(out.begin(), out.end());
                return out;
            };
            ASSERT_EQ(cursor->result()->names, whole.names);
            EXPECT_EQ(keys(*cursor->result()), keys(whole));
        }
        // Most columns have no index of their own: their orders are read by the keys.
        EXPECT_GT(readByKeys, columns.size() / 2);
    }
}

}  // namespace
}  // namespace warehousetest
