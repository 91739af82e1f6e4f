// Measures the warehouse's stock work on a generated database: 20,000 parts, 3 warehouses,
// 1,000,000 movements over three years (400,000 receipt items on one receipt per warehouse
// and day, 600,000 issue items on one issue document per warehouse and day, each drawing
// 3 pieces from a lot of 10 received before it). One part has 100 lots of its own in
// warehouse 1. Measured: the stock value on a day read to its last row, an issue of one
// line from the part with 100 lots (rolled back after each run, so every run finds the
// same lots), and the first 100 rows of the stock view sorted by part code.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "bench/BenchHome.h"
#include "core/DMMaszynyUnit.h"
#include "core/NewDatabase.h"
#include "core/UserSession.h"
#include "core/uConst.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "warehouse/uLogMag.h"

namespace {

// The cases share one generated database, built on the first call of fixture() and kept until the
// program ends. The constructor fills the tables over a plain connection, closes it, and then
// opens the same file through the data module, whose connection the cases use. Because fixture()
// is called ahead of a case's timing loop, the fill is not in the measured time. The cases must
// leave the data as they found it, since the next one reads the same rows.
constexpr int kParts = 20000;
constexpr int kWarehouses = 3;
constexpr int kReceiptItems = 400000;
constexpr int kIssueItems = 600000;
// Gives 1095 days; counted from 2022-01-01 the last one is 2024-12-30, as 2024 is a leap year.
constexpr int kDays = 3 * 365;
constexpr int kBigPartLots = 100;

struct Fixture {
    // Declared before dm so that it is destroyed after it: the data module goes first, then the
    // folder with its database.
    bench::BenchHome home;
    std::unique_ptr<core::TDMMaszyny> dm;
    QString bigPart;
    QDate first = QDate(2022, 1, 1);

    Fixture() {
        const QString path = home.databasePath();
        platform::db::Connection db;
        db.open(path);
        // One transaction spans the whole fill; without it SQLite would commit each of the million
        // inserts on its own.
        db.beginTransaction();
        const QString format = QStringLiteral("yyyy-MM-dd");
        // Starts at 2 because the fill uses warehouses 1 to 3 and counts on the new database
        // already holding number 1.
        for (int w = 2; w <= kWarehouses; ++w)
            db.execute(
                QStringLiteral("insert into MAGAZYNY (NAZWA_MGZ) values ('Magazyn %1')").arg(w));

        platform::db::Query part(&db);
        part.setSql(
            QStringLiteral("insert into CZESCI (KOD_CZE, NAZWA_CZE, STAN_MIN_CZE, "
                           "JEDNOSTKA_CZE) values (:KOD, :NAZWA, :MIN, 'szt')"));
        // The fixed seed gives the same data in every run; adding or moving a draw changes all
        // values drawn after it.
        QRandomGenerator random(17);
        for (int i = 1; i <= kParts + 1; ++i) {
            // Six random digits followed by the part's number: a draw of 42 for part 7 gives
            // 0000427. The prefix has a fixed width, so the number keeps codes unique, while code
            // order differs from insertion order.
            part.setParam(QStringLiteral("KOD"), QStringLiteral("%1").arg(random.bounded(1000000),
                                                                          6, 10, QLatin1Char('0')) +
                                                     QString::number(i));
            part.setParam(QStringLiteral("NAZWA"), QStringLiteral("Część %1").arg(i));
            part.setParam(QStringLiteral("MIN"), static_cast<int>(random.bounded(10)));
            part.execSql();
        }
        // The extra part, 20001, lies outside the range the random lots draw from, so it gets only
        // the lots added for it below. This relies on the parts being numbered from 1 in insertion
        // order.
        bigPart = QString::number(kParts + 1);

        // One receipt and one issue document per warehouse and day.
        platform::db::Query header(&db);
        header.setSql(
            QStringLiteral("insert into PZ (ID_PZ, data_pz, typ_pz, id_mgz_pz, numer, "
                           "numer_pz) values (:ID, :DATA, 'PZ', :MGZ, :NR, :NUMER)"));
        platform::db::Query issueHeader(&db);
        issueHeader.setSql(
            QStringLiteral("insert into WZ (ID_WZ, DATA_WZ, TYP_WZ, ID_MGZ_WZ, "
                           "ID_MGZDOC_WZ, NUMER, NUMER_WZ) values (:ID, :DATA, "
                           "'RW', :MGZ, :MGZ, :NR, :NUMER)"));
        for (int day = 0; day < kDays; ++day) {
            for (int w = 1; w <= kWarehouses; ++w) {
                // Numbers documents from 1 without gaps: day 0 has 1 to 3, day 10 has 31 to 33.
                // The items below compute their document's id by the same formula.
                const int id = day * kWarehouses + w;
                const QString date = first.addDays(day).toString(format);
                // Both statements use the same parameter names, so a receipt and an issue with
                // equal id, date and warehouse come from one pass.
                for (platform::db::Query* q : {&header, &issueHeader}) {
                    q->setParam(QStringLiteral("ID"), id);
                    q->setParam(QStringLiteral("DATA"), date);
                    q->setParam(QStringLiteral("MGZ"), w);
                    q->setParam(QStringLiteral("NR"), id);
                    q->setParam(QStringLiteral("NUMER"), QStringLiteral("DOK %1").arg(id));
                    q->execSql();
                }
            }
        }

        platform::db::Query lot(&db);
        lot.setSql(
            QStringLiteral("insert into POZYCJE_PZ (id_pz_ppz, id_cze_ppz, sztuk_ppz, "
                           "cena_netto_ppz, kwota_vat_ppz, stawka_vat_ppz, cena_brutto_ppz, "
                           "jednostka_ppz, wydano_ppz) values (:PZ, :CZE, 10, :CENA, "
                           ":VAT, '23', :BRUTTO, 'szt', :WYD)"));
        platform::db::Query item(&db);
        item.setSql(
            QStringLiteral("insert into POZYCJE_WZ (ID_WZ_PWZ, ID_PPZ_PWZ, ID_CZE_PWZ, "
                           "SZTUK_PWZ, CZE_KOD_PWZ, CZE_NAZWA_PWZ) values (:WZ, :PPZ, "
                           ":CZE, 3, 'K', 'N')"));
        // Lots in date order; the first 200,000 lots get two issues, the others one.
        for (int i = 0; i < kReceiptItems; ++i) {
            // Spreads the lots over days 0 to 1064. The 30 days held back leave room for the
            // issues, which come 1 to 29 days later, at the latest on day 1093.
            const int day = static_cast<int>(static_cast<qint64>(i) * (kDays - 30) / kReceiptItems);
            const int w = 1 + static_cast<int>(random.bounded(kWarehouses));
            const int partId = 1 + static_cast<int>(random.bounded(kParts));
            const double price = 1 + random.bounded(10000) / 100.0;
            // 200,000 lots with two issues and 200,000 with one make the 600,000 issue items.
            const int issues = i < kIssueItems - kReceiptItems ? 2 : 1;
            lot.setParam(QStringLiteral("PZ"), day * kWarehouses + w);
            lot.setParam(QStringLiteral("CZE"), partId);
            lot.setParam(QStringLiteral("CENA"), price);
            lot.setParam(QStringLiteral("VAT"), price * 0.23);
            lot.setParam(QStringLiteral("BRUTTO"), price * 1.23);
            // Must agree with the issue items written below, 3 pieces each: 6 or 3 of the lot's 10
            // are given out, so 4 or 7 remain.
            lot.setParam(QStringLiteral("WYD"), 3 * issues);
            lot.execSql();
            // Read before the issue items are inserted, as their inserts would replace the
            // connection's last id.
            const qint64 lotId = db.lastInsertId();
            for (int k = 0; k < issues; ++k) {
                const int issueDay = day + 1 + static_cast<int>(random.bounded(29));
                // Keeps the issue in the lot's own warehouse: for w = 2, a lot of day 10 is on
                // receipt 32 and its issue of day 15 on document 47.
                item.setParam(QStringLiteral("WZ"), issueDay * kWarehouses + w);
                item.setParam(QStringLiteral("PPZ"), lotId);
                item.setParam(QStringLiteral("CZE"), partId);
                item.execSql();
            }
        }
        for (int i = 0; i < kBigPartLots; ++i) {
            // A receipt of warehouse 1 every tenth day, from id 1 on day 0 to id 2971 on day 990.
            lot.setParam(QStringLiteral("PZ"), (i * 10) * kWarehouses + 1);
            lot.setParam(QStringLiteral("CZE"), bigPart);
            lot.setParam(QStringLiteral("CENA"), 5 + i);
            lot.setParam(QStringLiteral("VAT"), 0);
            lot.setParam(QStringLiteral("BRUTTO"), 5 + i);
            // Nothing is given out yet, so the part has 100 × 10 = 1000 pieces in stock.
            lot.setParam(QStringLiteral("WYD"), 0);
            lot.execSql();
        }
        db.commit();
        // Runs once the rows are in, so that the planner's statistics describe the full tables.
        db.execute(QStringLiteral("ANALYZE"));
        db.close();
        dm = std::make_unique<core::TDMMaszyny>();
        core::DMMaszyny = dm.get();
        dm->DataModuleCreate();
        core::UserSession().Login = QStringLiteral("bench");
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// Steps through the whole result and returns its row count, 0 when it is empty; opening the query
// is part of the measured time.
int readAll(platform::db::Connection& db, const QString& sql) {
    platform::db::Query q(&db);
    q.setSql(sql);
    q.open();
    int rows = 0;
    for (; !q.eof(); q.next())
        ++rows;
    return rows;
}

// The stock on a day in the middle of the three years, every row read.
void BM_StockValueOnDay(benchmark::State& state) {
    Fixture& f = fixture();
    // The function's text is used as the source of a FROM, so it has to be a table expression. Day
    // 547 is 2023-07-02.
    const QString sql = QStringLiteral("select * from ") +
                        warehouse::StockValueOnDaySql(f.first.addDays(kDays / 2));
    for (auto _ : state)
        state.counters["rows"] = readAll(f.dm->ADOConnection, sql);
}

// One issue line from the part with 100 lots; state.range(0) pieces (10 per lot).
void BM_AddIssueItem(benchmark::State& state) {
    Fixture& f = fixture();
    const core::TStringMap line = {{QStringLiteral("SZTUK_PWZ"), QString::number(state.range(0))},
                                   {QStringLiteral("ID_CZE_PWZ"), f.bigPart},
                                   {QStringLiteral("ID_MAS_PWZ"), QStringLiteral("0")},
                                   {QStringLiteral("ID_NAPPRZ_PWZ"), QStringLiteral("0")},
                                   {QStringLiteral("SERIA_PWZ"), QString()},
                                   {QStringLiteral("CZE_KOD_PWZ"), QStringLiteral("K")},
                                   {QStringLiteral("CZE_NAZWA_PWZ"), QStringLiteral("N")},
                                   {QStringLiteral("TYP_NAP_PWZ"), QString()}};
    int result = 0;
    for (auto _ : state) {
        f.dm->DoStartTransaction();
        result = warehouse::AddIssueItem(QStringLiteral("1"), line);
        // Only the rollback is left out of the time; starting the transaction is measured with the
        // issue.
        state.PauseTiming();
        f.dm->DoBackTransaction();
        state.ResumeTiming();
    }
    state.counters["result"] = result;
}

// The first 100 rows of the stock view per part and warehouse, sorted by part code.
void BM_StockViewFirstRows(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state)
        state.counters["rows"] =
            readAll(f.dm->ADOConnection, QStringLiteral("SELECT TOP 100 * FROM qMagazyn WHERE "
                                                        "AKTYWNY_MGZ = true ORDER BY kod_cze"));
}

}  // namespace

BENCHMARK(BM_StockValueOnDay)->Unit(benchmark::kMillisecond);
// 25 pieces need at least three lots of 10, while 1000 take the part's entire stock, all 100 lots.
BENCHMARK(BM_AddIssueItem)->Arg(25)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockViewFirstRows)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The fixture is a static that still owns the data module and is destroyed after main returns,
    // so the global pointer is cleared first.
    core::DMMaszyny = nullptr;
    return 0;
}
