// Measures the warehouse's stock work on a generated database: 20,000 parts, 3 warehouses,
// 1,000,000 movements over three years (400,000 receipt items on one receipt per warehouse
// and day, 600,000 issue items on one issue document per warehouse and day, each drawing
// 3 pieces from a lot of 10 received before it). One part has 100 lots of its own in
// warehouse 1. Measured: the stock value on a day read to its last row, an issue of one
// line from the part with 100 lots (rolled back after each run, so every run finds the
// same lots), and the first 100 rows of the stock view sorted by part code.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "bench/support/BenchHome.h"
#include "bench/support/WarehouseData.h"
#include "core/DMMaszynyUnit.h"
#include "core/NewDatabase.h"
#include "core/UserSession.h"
#include "core/uConst.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "warehouse/uLogMag.h"

namespace {

using bench::WarehouseData;
constexpr int kDays = WarehouseData::kDays;

struct Fixture {
    bench::BenchHome home;
    std::unique_ptr<core::TDMMaszyny> dm;
    QString bigPart;
    QDate first = WarehouseData::kFirst;

    Fixture() {
        bigPart = WarehouseData::fill(home.databasePath());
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
BENCHMARK(BM_AddIssueItem)->Arg(25)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockViewFirstRows)->Unit(benchmark::kMillisecond);
