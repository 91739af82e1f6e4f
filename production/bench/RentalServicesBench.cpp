// Measures the availability test of a machine on 10,000 rental rows (1,000 machines) and on
// 1,000,000 rows (100,000 machines), ten rows a machine: four issues, the returns of three or
// four of them, and reservations; every tenth machine is out. One call should cost about
// the same on both. Also adds line components on the large database. Links only the
// contractor and production data libraries, so it shows that they build without Qt Widgets.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "bench/support/FixtureOfSize.h"
#include "contractors/uLogKontrahenci.h"
#include "core/DMMaszynyUnit.h"
#include "core/NewDatabase.h"
#include "core/uConst.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "production/uLogLinie.h"

namespace {

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<core::TDMMaszyny> dm;
    int machines;
    int next = 0;
    int line = 0;

    explicit Fixture(int machineCount) : machines(machineCount) {
        qputenv("ZELM_HOME", QFile::encodeName(dir.path()));
        QDir(dir.path()).mkpath(QStringLiteral("db"));
        const QString path = core::ProgramPath(core::DatabaseFile);
        core::CreateNewDatabase(path, QStringLiteral("haslo"));
        platform::db::Connection db;
        db.open(path);
        // Row k of machine n has id 2 + (n - 1) * 10 + k: issues k 0-3, returns k 4-7 of
        // issue k - 4 (machines n divisible by 10 keep issue 3 open), reservations k 8-9.
        const QString series = QStringLiteral(
                                   "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s "
                                   "WHERE n < %1), r(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM r "
                                   "WHERE k < 9) ")
                                   .arg(machineCount);
        const QString rows = QStringLiteral(
            "INSERT INTO WYPOZYCZENIA (ID_WYP, TYP_WYP, ID_MAS_WYP, ID_WYP_WYP, DATA_WYD_WYP, "
            "DATA_ZWR_WYP) SELECT 2 + (n - 1) * 10 + k, CASE WHEN k < 4 THEN 'W' WHEN k < 8 AND "
            "NOT (k = 7 AND n % 10 = 0) THEN 'Z' ELSE 'R' END, n, CASE WHEN k BETWEEN 4 AND 7 "
            "THEN 2 + (n - 1) * 10 + k - 4 ELSE 1 END, '2024-01-01', '2024-01-10' FROM s, r");
        db.executeScript(
            QStringLiteral("BEGIN;") + series +
            QStringLiteral("INSERT INTO MASZYNY (kod_mas, nazwa_mas) SELECT 'K' || n, 'M' || n "
                           "FROM s;") +
            series + rows +
            QStringLiteral(";INSERT INTO MASZYNY (kod_mas, nazwa_mas, rodzaj_mas) VALUES "
                           "('LINIA', 'Linia', 2); COMMIT; ANALYZE;"));
        platform::db::Query q(&db);
        q.setSql(QStringLiteral("select id_mas from maszyny where kod_mas = 'LINIA'"));
        q.open();
        line = q.field(0).asInteger();
        q.close();
        db.close();
        dm = std::make_unique<core::TDMMaszyny>();
        core::DMMaszyny = dm.get();
        dm->DataModuleCreate();
    }
};

Fixture& fixture(int machines) {
    return bench::FixtureOfSize<Fixture>(machines);
}

void BM_IsMachineAvailable(benchmark::State& state) {
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    int out = 0;
    for (auto _ : state) {
        // Strides over the whole table, so the large database is not read from one corner.
        const int machine = 1 + static_cast<int>((f.next++ * 7919LL) % f.machines);
        const bool available = contractors::IsMachineAvailable(QString::number(machine));
        if (available == (machine % 10 == 0))
            state.SkipWithError("wrong availability");
        out += available ? 0 : 1;
    }
    state.counters["rows"] = f.machines * 10;
    benchmark::DoNotOptimize(out);
}
BENCHMARK(BM_IsMachineAvailable)
    ->Arg(1000)
    ->Arg(100000)
    ->Iterations(20000)
    ->Unit(benchmark::kMicrosecond);

void BM_AddLineComponent(benchmark::State& state) {
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    int machine = 0;
    for (auto _ : state) {
        if (production::AddLineComponent(QString::number(f.line), QString::number(++machine)) <= 0)
            state.SkipWithError("AddLineComponent failed");
    }
}
BENCHMARK(BM_AddLineComponent)->Arg(100000)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
