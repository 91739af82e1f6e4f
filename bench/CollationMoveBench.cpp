// Measures the start-up move of a database written before the Polish collation had its own
// name (platform::db::moveToPolishCollationName: the schema renamed, every index rebuilt,
// one transaction) on a large file: the analyses' data (100,000 machines, here with Polish
// names, 1,000,000 repairs, 200,000 inspections, 1,000,000 register rows), its schema
// written back to NOCASE as the earlier builds wrote it. Each run moves a fresh copy.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>

#include "bench/support/AnalysesData.h"
#include "bench/support/BenchHome.h"
#include "platform/db/Connection.h"
#include "platform/db/SchemaCollation.h"

namespace {

struct OldFile {
    bench::BenchHome home;
    QString path = home.filePath(QStringLiteral("stara.mdb"));

    OldFile() {
        bench::FillAnalysesData(home.databasePath(), false);
        platform::db::Connection db;
        db.open(home.databasePath());
        db.executeScript(
            QStringLiteral("UPDATE MASZYNY SET NAZWA_MAS = CASE id_mas % 4 WHEN 0 THEN 'Łopata ' "
                           "WHEN 1 THEN 'żuraw ' WHEN 2 THEN 'Ćwiartownica ' ELSE 'ściernica ' "
                           "END || id_mas, KOD_MAS = 'Ś' || KOD_MAS; "
                           "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = "
                           "replace(sql, 'COLLATE POLISH_NOCASE', 'COLLATE NOCASE'); "
                           "PRAGMA writable_schema = OFF"));
        db.close();
        QFile::rename(home.databasePath(), path);
    }
};

void BM_MoveToPolishCollationName(benchmark::State& state) {
    static OldFile old;
    const QString work = old.home.databasePath();
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(work);
        QFile::copy(old.path, work);
        state.ResumeTiming();
        platform::db::Connection db;
        db.open(work);
        if (!platform::db::moveToPolishCollationName(db))
            state.SkipWithError("nothing moved");
    }
    state.counters["file_MB"] = static_cast<double>(QFileInfo(old.path).size()) / 1e6;
}
BENCHMARK(BM_MoveToPolishCollationName)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
