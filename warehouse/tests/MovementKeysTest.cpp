// The movements list ("Przyjęcia/Wydania", qPpzPwz: receipt and issue items in one view) in an
// order no index gives whole is read by its row keys first, in windows of the key, on a file of
// any shape and statistics.
#include <sqlite3.h>

#include <functional>
#include <memory>

#include "core/DatabaseStatistics.h"
#include "platform/db/SliceClock.h"
#include "tests/support/QueryPlan.h"
#include "tests/support/StatementWork.h"
#include "warehouse/tests/WarehouseTestFixture.h"

namespace warehousetest {
namespace {

class MovementKeysTest : public WarehouseTest {
protected:
    // The shapes of a file: receipts and issues of many documents of a few items each over
    // many dates; the same items on two issue documents (few large ones); every document of
    // one date. Two warehouses, enough rows for the statistics to be taken.
    enum class Shape { ManySmall, FewLarge, OneDate };

    void fill(Shape shape) {
        const QString second = warehouse(QStringLiteral("Drugi"));
        const QString receiptDate = shape == Shape::OneDate
                                        ? QStringLiteral("'2024-03-01'")
                                        : QStringLiteral(
                                              "date('2023-01-01', '+' || (n % 700) || "
                                              "' days')");
        const QString issueDate = shape == Shape::OneDate
                                      ? QStringLiteral("'2024-03-01'")
                                      : QStringLiteral(
                                            "date('2024-01-01', '+' || (n % 300) || "
                                            "' days')");
        const int issues = shape == Shape::FewLarge ? 2 : 1200;
        db().executeScript(
            QStringLiteral(
                "BEGIN;"
                "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 40) "
                "INSERT INTO CZESCI (KOD_CZE, NAZWA_CZE, JEDNOSTKA_CZE) SELECT 'C' || n, "
                "'Część ' || n, CASE n % 3 WHEN 0 THEN 'szt' WHEN 1 THEN 'kg' ELSE 'm' END FROM s;"
                "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 1200) "
                "INSERT INTO PZ (numer_pz, data_pz, typ_pz, id_mgz_pz) SELECT 'PZ ' || n, "
                "%2, 'PZ', CASE n % 2 WHEN 0 THEN 1 ELSE %1 END FROM s;"
                "INSERT INTO POZYCJE_PZ (id_pz_ppz, id_cze_ppz, sztuk_ppz, jednostka_ppz, "
                "cena_netto_ppz, stawka_vat_ppz, cena_brutto_ppz, cze_kod_ppz, cze_nazwa_ppz) "
                "SELECT pz.ID_PZ, c.ID_CZE, 5 + (pz.ID_PZ * c.ID_CZE) % 7, c.JEDNOSTKA_CZE, "
                "(pz.ID_PZ + c.ID_CZE) % 50 + 0.5, '23', 0, c.KOD_CZE, c.NAZWA_CZE FROM PZ pz "
                "JOIN CZESCI c ON c.ID_CZE IN (pz.ID_PZ % 40 + 1, (pz.ID_PZ + 7) % 40 + 1);"
                "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %4) "
                "INSERT INTO WZ (NUMER_WZ, DATA_WZ, TYP_WZ, ID_MGZ_WZ, ID_MGZDOC_WZ, ODEBRAL_WZ) "
                "SELECT 'RW ' || n, %3, 'RW', CASE n % 2 WHEN 0 THEN 1 ELSE %1 END, "
                "CASE n % 2 WHEN 0 THEN 1 ELSE %1 END, 'Nowak' FROM s;"
                "INSERT INTO POZYCJE_WZ (ID_WZ_PWZ, ID_CZE_PWZ, CZE_KOD_PWZ, CZE_NAZWA_PWZ, "
                "SZTUK_PWZ, ID_PPZ_PWZ) SELECT 1 + (ppz.id_pz_ppz - 1) % %4, ppz.id_cze_ppz, "
                "ppz.cze_kod_ppz, ppz.cze_nazwa_ppz, 1, ppz.ID_PPZ FROM POZYCJE_PZ ppz;"
                "COMMIT;")
                .arg(second, receiptDate, issueDate, QString::number(issues)));
    }
    void readEveryOrder(Shape shape);
};

// Every column of the view as the order (the list's title click; the list's own order, by the
// date, among them), each read by the paged cursor as the list reads it, on a file of the
// shape whose statistics were taken each way (none, the program's own, a full ANALYZE): every
// statement the read ran gives its rows without sorting any run of them first, whatever the
// planner makes of the file (a sort would hold the file's read lock, and every other
// workstation's write, until it is done), none of them runs more than a page's time (counted:
// each look at the clock moves it 1 ms), the keys are read in pages, and the list has every
// row of its statement once, in its order. On a file of many documents over many dates the
// list's own order, by the date, which an index gives but for the items of one date, reads no
// key ahead: its first rows come with its first call. (On the small files of few documents or
// one date the planner may sort the date itself, or the one date is a run longer than a page.)
void MovementKeysTest::readEveryOrder(Shape shape) {
    const struct {
        const char* what;
        std::function<void(platform::db::Connection&)> take;
    } statistics[] = {
        {"no statistics",
         [](platform::db::Connection& db) {
             db.executeScript(
                 QStringLiteral("ANALYZE; DELETE FROM sqlite_stat1; ANALYZE "
                                "sqlite_schema;"));
         }},
        {"taken by the program",
         [](platform::db::Connection& db) { ASSERT_FALSE(core::RefreshStatistics(db).isEmpty()); }},
        {"taken by ANALYZE",
         [](platform::db::Connection& db) { db.executeScript(QStringLiteral("ANALYZE;")); }},
    };
    fill(shape);
    ASSERT_GE(count(QStringLiteral("from POZYCJE_WZ")), 2000);
    const QStringList columns = db().columns(QStringLiteral("qPpzPwz"));
    ASSERT_GT(columns.size(), 20);
    qint64 looks = 0;
    platform::db::setSliceClock([&looks] { return ++looks; });
    const std::shared_ptr<void> clockBack(nullptr,
                                          [](void*) { platform::db::setSliceClock(nullptr); });
    constexpr long long kMostInstructions = (platform::db::Cursor::PageMs + 4) * 4096LL;
    for (const auto& taken : statistics) {
        SCOPED_TRACE(taken.what);
        taken.take(db());
        int readByKeys = 0;
        for (const QString& column : columns) {
            SCOPED_TRACE(column.toStdString());
            platform::db::PagedSelect select;
            select.select = QStringLiteral("select * from qPpzPwz");
            select.keys << platform::db::PagedSelect::Key{column, column != QLatin1String("SZTUK")};
            select.rowKey << QStringLiteral("KLUCZ_POZ");
            zelmtest::StatementWork work(db());
            auto cursor = db().openPagedCursor(select);
            const int first = cursor->fetch(200, 20);
            if (shape == Shape::ManySmall && column == QLatin1String("DATA")) {
                EXPECT_FALSE(cursor->holdsRowsBack()) << "the list's own order read by its keys";
                EXPECT_GT(first, 0);
            }
            for (int guard = 0; !cursor->atEnd() && guard < 100000; ++guard)
                cursor->fetch(500, 25);
            ASSERT_EQ(cursor->failure(), nullptr);
            ASSERT_FALSE(work.texts().isEmpty());
            for (const QByteArray& sql : work.texts()) {
                EXPECT_FALSE(zelmtest::SortsBeforeFirstRowByCode(db().handle(), sql))
                    << sql.toStdString() << "\n"
                    << zelmtest::SqlitePlan(db().handle(), sql)
                           .join(QLatin1Char('\n'))
                           .toStdString();
            }
            EXPECT_LE(work.most(), kMostInstructions) << work.mostSql().toStdString();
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
                return out;
            };
            ASSERT_EQ(cursor->result()->names, whole.names);
            EXPECT_EQ(keys(*cursor->result()), keys(whole));
        }
        // Most columns have no index of their own: their orders are read by the keys.
        EXPECT_GT(readByKeys, columns.size() / 2);
    }
}

TEST_F(MovementKeysTest, TheKeysAreReadWithoutASortOnAFileOfManySmallDocuments) {
    readEveryOrder(Shape::ManySmall);
}

TEST_F(MovementKeysTest, TheKeysAreReadWithoutASortOnAFileOfFewLargeDocuments) {
    readEveryOrder(Shape::FewLarge);
}

TEST_F(MovementKeysTest, TheKeysAreReadWithoutASortOnAFileOfOneDate) {
    readEveryOrder(Shape::OneDate);
}

}  // namespace
}  // namespace warehousetest
