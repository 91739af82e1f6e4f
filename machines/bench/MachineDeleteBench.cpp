// Measures the machine delete cascade and the repair delete on a database of 10,000 and
// of 100,000 machines with ten dependent rows each (100,000 and 1,000,000 rows in the
// tables the cascade empties): the time of one delete should hardly grow with the size.
// Links only the data libraries, so it also shows that they build without Qt Widgets.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "bench/support/FixtureOfSize.h"
#include "core/DMMaszynyUnit.h"
#include "core/NewDatabase.h"
#include "core/uConst.h"
#include "machines/MaszynyFrameServices.h"
#include "platform/db/Connection.h"
#include "repairs/NaprawyFrameServices.h"

namespace {

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<core::TDMMaszyny> dm;
    int nextMachine = 1;
    int nextRepair = 1;

    explicit Fixture(int machines) {
        qputenv("ZELM_HOME", QFile::encodeName(dir.path()));
        QDir(dir.path()).mkpath(QStringLiteral("db"));
        const QString path = core::ProgramPath(core::DatabaseFile);
        core::CreateNewDatabase(path, QStringLiteral("haslo"));
        platform::db::Connection db;
        db.open(path);
        // One machine per number, then one row per machine in each of ten dependent tables
        // (the repair of machine n has id n, its reservation is a repair reservation).
        const QString series = QStringLiteral(
                                   "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s "
                                   "WHERE n < %1) ")
                                   .arg(machines);
        const QStringList inserts = {
            "INSERT INTO MASZYNY (kod_mas, nazwa_mas) SELECT 'K' || n, 'Maszyna ' || n FROM s",
            "INSERT INTO NAPRAWY (id_mas_nap, przyczyna_uszkodzenia_nap) SELECT n, 'awaria' FROM s",
            "INSERT INTO REZERWACJE (typ_rez, id_napprz_rez, wydane_rez) SELECT 'N', n, 'NIE' "
            "FROM s",
            "INSERT INTO PRZEGLADY (id_mas_prz, data_nastepnego_prz) SELECT n, '2024-03-05' FROM s",
            "INSERT INTO ZADANIA (id_mas_zad, id_fk_zad, id_tpz_zad) SELECT n, n, 2 FROM s",
            "INSERT INTO LOKALIZACJE (id_mas_lok, stala_lok) SELECT n, 'Tak' FROM s",
            "INSERT INTO WYPADKI (id_mas_wyp) SELECT n FROM s",
            "INSERT INTO WYP2PRA (id_wyp_w2p, id_pra_w2p) SELECT n, 1 FROM s",
            "INSERT INTO ZGLOSZENIE (id_mas_zgl, nr_zgloszenia_zgl) SELECT n, n FROM s",
            "INSERT INTO MEDIA (id_mas_med, id_nap_med, wartosc_med) SELECT n, n, 10 FROM s",
            "INSERT INTO MAS2MAS (id_mas_m2m, id_osp_m2m) SELECT n, 1 + n % 1000 FROM s",
        };
        QString script = QStringLiteral("BEGIN;");
        for (const QString& insert : inserts)
            script += series + insert + QLatin1Char(';');
        db.executeScript(script + QStringLiteral("COMMIT; ANALYZE;"));
        db.close();
        dm = std::make_unique<core::TDMMaszyny>();
        core::DMMaszyny = dm.get();
        dm->DataModuleCreate();
    }
};

Fixture& fixture(int machines) {
    return bench::FixtureOfSize<Fixture>(machines);
}

void BM_DeleteMachine(benchmark::State& state) {
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (machines::DeleteMachine(QString::number(f.nextMachine++)) != 1)
            state.SkipWithError("DeleteMachine failed");
    }
}
BENCHMARK(BM_DeleteMachine)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(500)
    ->Unit(benchmark::kMillisecond);

void BM_DeleteRepair(benchmark::State& state) {
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    // Repairs of machines the machine benchmark has not deleted.
    if (f.nextRepair < 5000)
        f.nextRepair = 5000;
    for (auto _ : state) {
        const QString id = QString::number(f.nextRepair++);
        if (repairs::DeleteRepair(id) != id.toInt())
            state.SkipWithError("DeleteRepair failed");
    }
}
BENCHMARK(BM_DeleteRepair)->Arg(10000)->Arg(100000)->Iterations(500)->Unit(benchmark::kMillisecond);

}  // namespace
